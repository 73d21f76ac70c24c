/*
 * Turns the program's arguments into the fields of CommandLine and refuses what cannot work, with
 * a message for the user. Parse goes first: it reads the options from left to right, checks each
 * value by itself, and then checks the options against one another. CheckPaths follows and holds
 * the paths that Parse stored against the file system, using three helpers that return a problem
 * as text, or an empty string when there is none. Both methods stop at the first problem.
 */
#include "shell/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "objects/rides/PlaceRide.h"
#include "ui/UI.h"

namespace {
// Accepts the text only when the number uses up all of it, so "12x", " 12" and "" fail, as does a
// value too large for T. An unsigned T refuses a minus sign too. The out value may already be
// changed when the result is false, as with "12x", which leaves 12 there.
template <class T>
bool ReadInt(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && p == text.data() + text.size();
}

namespace fs = std::filesystem;

// "" when path names a regular file that can be read (a FIFO would block,
// a device read without end).
std::string FileToReadProblem(const std::string& path) {
  std::error_code ec;
  // The status follows symbolic links, so a link to a regular file passes. The directory test
  // stands before the regular file test to give directories their own message.
  fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) return "cannot read " + path + ": " + ec.message();
  if (fs::is_directory(st)) return path + " is a directory, not a file";
  if (!fs::is_regular_file(st)) return path + " is not a regular file";
  return "";
}

// "" when a file can be written at path: it is no directory, and the
// directory to hold it is there.
std::string FileToWriteProblem(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "cannot write " + path + ": it is a directory";
  fs::path dir = fs::path(path).parent_path();
  // A bare name such as "out.png" has no parent part and goes to the current directory. For
  // "shots/out.png" the directory shots must already exist.
  if (dir.empty()) return "";
  fs::file_status st = fs::status(dir, ec);
  if (!fs::exists(st)) return "cannot write " + path + ": " + dir.string() + ": " + ec.message();
  if (!fs::is_directory(st)) return "cannot write " + path + ": " + dir.string() + " is not a directory";
  return "";
}

// "" when path is a directory or one can be made there: the path and its
// nearest existing ancestor are directories.
std::string DirectoryProblem(const std::string& path) {
  std::error_code ec;
  // Climbs from the path towards the root until something exists. For "a/b/c" where only a exists,
  // c and b are not found and a decides: a directory there is fine, a file there is the problem
  // reported. A relative path with no existing part runs out of parents and passes, since it can
  // start in the current directory.
  for (fs::path p = path; !p.empty(); p = p.parent_path()) {
    fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
      if (fs::is_directory(st)) return "";
      return p.string() == path
                 ? path + " is not a directory"
                 : "cannot make the directory " + path + ": " + p.string() + " is not a directory";
    }
    // Only a plain "not found" lets the climb go on. Any other failure, such as a refused lookup,
    // says nothing about what is there, so it is reported.
    if (st.type() != fs::file_type::not_found) return path + ": " + ec.message();
    // The parent of a root is the root itself, so without this stop the loop would not end.
    if (p == p.parent_path()) break;
  }
  return "";
}
}  // namespace

// The default save directory is worked out at the call, so the text shows the one that this
// environment gives.
std::string CommandLine::Usage() {
  return "Usage: trundlewick [options]\n"
         "\n"
         "Options:\n"
         "  --help               show this text and exit\n"
         "  --headless           run without a window or sound device (needs --frames)\n"
         "  --frames N           stop after N frames\n"
         "  --input FILE         with --headless: replay input from FILE, one event\n"
         "                       per line:\n"
         "                         <frame> mousemove|mousedown|mouseup <x> <y>\n"
         "                         <frame> keydown|keyup <key code>\n"
         "                         <frame> wheel <steps>\n"
         "                         <frame> text <characters>\n"
         "                         at <screen>\n"
         "                       after \"at <screen>\" the frames count from the first\n"
         "                       frame on which that screen shows (once the lines\n"
         "                       before have run): \"at title\", then \"10 mousedown\n"
         "                       320 250\" presses ten frames after the title shows\n"
         "  --screenshot N:FILE  write the picture of frame N to FILE (PNG); repeatable\n"
         "  --screenshot SCREEN+N:FILE\n"
         "                       the same for frame N counted from the first frame on\n"
         "                       which screen SCREEN shows (title+0: that frame)\n"
         "  --seed N             seed every random source, so a run repeats exactly\n"
         "  --save-dir DIR       keep the saved progress in DIR\n"
         "                       (default: " +
         DefaultSaveDir() +
         ")\n"
         "  --dump-sounds DIR    write every sound to DIR as WAV, list their levels, exit\n"
         "  --save-on-exit       save the progress when the program exits (for tests)\n"
         "  --trace              write the trace channel (data read, objects made,\n"
         "                       values held in range, achievements earned) to stderr\n"
         "  --print-road FILE    build the first road element of FILE and print it, one\n"
         "                       segment a line (z width changeX changeY surface edges)\n"
         "  --scene-test DIR     with --headless: draw the game scene from its test views\n"
         "                       (start, each zone's middle, high in the sky) into DIR\n"
         "                       as numbered PNG files, then exit\n"
         "  --clip-sheet CLASS:FILE  write every cached frame of a library clip to FILE\n"
         "                       (PNG), numbered and labelled; repeatable, then exit\n"
         "  --mock-scene ZONE:FILE   write a rough still of zone 1-6's scenery to FILE\n"
         "                       (PNG); repeatable, then exit\n"
         "  --screen NAME        go to screen NAME (gamescreen, title, ...) in place of\n"
         "                       the title once the game has started up\n"
         "  --game-mode N        play runs in game mode N: 0 normal, 1 time trial,\n"
         "                       2 creature crash, 3 cave game, 4 unlimited\n"
         "  --until-screen NAME  stop when screen NAME comes up; exit status 1 when\n"
         "                       the frames run out before it does\n"
         "  --ride-ahead DEF     put the ride of definition DEF in the hero's way once\n"
         "                       it flies (a testing aid)\n"
         "  --debug              a debugging build: SPACE in a run opens the level\n"
         "                       editor, and the window is 1200 wide for its panel\n"
         "  --editor-mode N      with --debug: every opening of the editor enters mode N\n"
         "  --clipboard-out FILE with --headless: the last text put on the clipboard is\n"
         "                       written to FILE at exit\n"
         "  --levels FILE        read the levels from FILE in place of the built-in ones\n"
         "                       (a file holding one level element is one level)\n"
         "  --frame-times FILE   write each frame's time to FILE at exit, one frame a\n"
         "                       line: its number, milliseconds and screen (to measure)\n";
}

std::string CommandLine::DefaultSaveDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset. With neither variable usable the result is
  // relative to the current directory.
  if (xdg && *xdg) return std::string(xdg) + "/trundlewick";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/trundlewick";
  return ".trundlewick";
}

// When this returns false, the fields read before the bad option keep their new values, so the
// object should not be used for a run. For an option given twice, a single-valued field keeps the
// last value, while screenshots, clip sheets and mock scenes add up.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  saveDir = DefaultSaveDir();
  for (std::size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    // Moves i on to the value, so the main loop does not read it as an option. The next argument
    // is taken whatever it looks like: "--input --headless" makes "--headless" the file name. The
    // reference a still names the option afterwards, which the messages rely on.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A value that names a file or a directory: never empty.
    auto path = [&](std::string& out, const char* what) {
      if (!value(out)) return false;
      if (!out.empty()) return true;
      error = a + " needs a " + what;
      return false;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      // The lower bound also keeps -1, the mark for no limit, from being typed in.
      if (!ReadInt(v, frames) || frames < 1) {
        error = "--frames needs a whole number of 1 or more, not '" + v + "'";
        return false;
      }
    } else if (a == "--input") {
      if (!path(inputFile, "file")) return false;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      // The first colon ends the frame part, so the file name may hold colons itself, and a plus
      // sign is looked for only before it. "title+10:a.png" gives the screen "title", frame 10 and
      // the file "a.png"; "5:a.png" gives no screen and frame 5.
      std::size_t colon = v.find(':');
      std::string when = v.substr(0, std::min(colon, v.size()));
      std::size_t plus = when.find('+');
      Screenshot shot;
      if (plus != std::string::npos) shot.screen = when.substr(0, plus);
      const std::string number = plus == std::string::npos ? when : when.substr(plus + 1);
      // Frames of the run count from 1, but frames after a screen's arrival count from 0, the
      // frame it first shows on.
      const std::int64_t least = shot.screen.empty() ? 1 : 0;
      // A plus sign with nothing before it, as in "+5:a.png", must be refused here, because an
      // empty screen name would otherwise pass for a plain frame of the run.
      if (colon == std::string::npos || !ReadInt(number, shot.frame) || shot.frame < least ||
          colon + 1 == v.size() || (plus != std::string::npos && shot.screen.empty())) {
        error = "--screenshot needs FRAME:FILE (a frame of 1 or more) or SCREEN+N:FILE, not '" + v + "'";
        return false;
      }
      if (!shot.screen.empty() && !UI::IsScreenName(shot.screen)) {
        error = "--screenshot needs the name of a screen before '+', not '" + shot.screen + "'";
        return false;
      }
      shot.file = v.substr(colon + 1);
      screenshots.push_back(std::move(shot));
    } else if (a == "--seed") {
      if (!value(v)) return false;
      std::uint64_t s = 0;
      if (!ReadInt(v, s)) {
        error = "--seed needs a whole number of 0 or more, not '" + v + "'";
        return false;
      }
      // The field is optional, so a seed of 0 differs from no seed given.
      seed = s;
    } else if (a == "--save-dir") {
      if (!path(saveDir, "directory")) return false;
    } else if (a == "--dump-sounds") {
      if (!path(soundDumpDir, "directory")) return false;
    } else if (a == "--save-on-exit") {
      saveOnExit = true;
    } else if (a == "--trace") {
      trace = true;
    } else if (a == "--frame-times") {
      if (!path(frameTimesFile, "file")) return false;
    } else if (a == "--print-road") {
      if (!path(printRoad, "file")) return false;
    } else if (a == "--scene-test") {
      if (!path(sceneTest, "directory")) return false;
    } else if (a == "--clip-sheet" || a == "--mock-scene") {
      if (!value(v)) return false;
      std::size_t colon = v.find(':');
      int zone = 0;
      bool sheet = a == "--clip-sheet";
      // Both options need text on either side of the colon, but only the zone has to be a number:
      // "3:out.png" is zone 3, while "7:out.png" is refused.
      if (colon == std::string::npos || colon == 0 || colon + 1 == v.size() ||
          (!sheet && (!ReadInt(v.substr(0, colon), zone) || zone < 1 || zone > 6))) {
        error = a + (sheet ? " needs CLASS:FILE" : " needs ZONE:FILE with a zone from 1 to 6") + ", not '" +
                v + "'";
        return false;
      }
      if (sheet)
        clipSheets.emplace_back(v.substr(0, colon), v.substr(colon + 1));
      else
        mockScenes.emplace_back(zone, v.substr(colon + 1));
    } else if (a == "--screen" || a == "--until-screen") {
      std::string& out = a == "--screen" ? screen : untilScreen;
      if (!value(out)) return false;
      if (!UI::IsScreenName(out)) {
        error = a + " needs the name of a screen, not '" + out + "'";
        return false;
      }
    } else if (a == "--ride-ahead") {
      if (!value(rideAhead)) return false;
      if (!PlaceRide::IsRide(rideAhead)) {
        // The message lists the names from the ride table itself, so it follows changes to that
        // table.
        std::string names;
        for (std::string_view ride : PlaceRide::rides)
          names += (names.empty() ? "" : ", ") + std::string(ride);
        error = "--ride-ahead needs the definition of a ride (" + names + "), not '" + rideAhead + "'";
        return false;
      }
    } else if (a == "--game-mode") {
      if (!value(v)) return false;
      // Read into a local first, so that the optional field is filled only with a mode in range,
      // and mode 0 stays distinct from none given.
      std::int32_t mode = 0;
      if (!ReadInt(v, mode) || mode < 0 || mode > 4) {
        error = "--game-mode needs a mode from 0 to 4, not '" + v + "'";
        return false;
      }
      gameMode = mode;
    } else if (a == "--debug") {
      debug = true;
    } else if (a == "--editor-mode") {
      if (!value(v)) return false;
      std::int32_t mode = 0;
      if (!ReadInt(v, mode) || mode < 0 || mode > 14) {
        error = "--editor-mode needs a mode from 0 to 14, not '" + v + "'";
        return false;
      }
      editorMode = mode;
    } else if (a == "--levels") {
      if (!path(levelsFile, "file")) return false;
    } else if (a == "--clipboard-out") {
      if (!path(clipboardOut, "file")) return false;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // Checks between options wait until every argument is read, so "--clipboard-out f --headless"
  // works in either order. Asking for help waives them, so that the usage text can still be had.
  if (!clipboardOut.empty() && !headless && !help) {
    error = "--clipboard-out needs --headless";
    return false;
  }
  // This asks whether a mode was given, not what it is, so mode 0 needs --debug as well.
  if (editorMode && !debug && !help) {
    error = "--editor-mode needs --debug";
    return false;
  }
  if (!sceneTest.empty() && !headless && !help) {
    error = "--scene-test needs --headless";
    return false;
  }
  if (!inputFile.empty() && !headless && !help) {
    error = "--input needs --headless";
    return false;
  }
  // Scene tests, clip sheets and mock scenes end by themselves, so they need no frame count.
  if (headless && frames < 0 && !help && sceneTest.empty() && clipSheets.empty() && mockScenes.empty()) {
    error = "--headless needs --frames N";
    return false;
  }
  for (auto& shot : screenshots) {
    // With no frame limit there is nothing to compare, and a shot tied to a screen counts from a
    // frame not known in advance. With --frames 100, a plain shot of frame 100 passes and one of
    // 101 is refused.
    if (frames < 0 || !shot.screen.empty() || shot.frame <= frames) continue;
    error = "--screenshot " + std::to_string(shot.frame) + ":" + shot.file +
            " is past the last frame (--frames " + std::to_string(frames) + ")";
    return false;
  }
  return true;
}

bool CommandLine::CheckPaths(std::string& error) const {
  // Puts the option's name before the problem, since the helpers know only the path.
  auto check = [&error](const char* option, const std::string& problem) {
    if (problem.empty()) return true;
    error = std::string(option) + ": " + problem;
    return false;
  };
  if (!inputFile.empty() && !check("--input", FileToReadProblem(inputFile))) return false;
  if (!printRoad.empty() && !check("--print-road", FileToReadProblem(printRoad))) return false;
  if (!levelsFile.empty() && !check("--levels", FileToReadProblem(levelsFile))) return false;
  if (!clipboardOut.empty()) {
    std::error_code ec;
    // Looks at the link itself, where the helper's check would follow it to its target. A
    // directory is let through to the helper, which has a message of its own for it.
    fs::file_status st = fs::symlink_status(clipboardOut, ec);
    // Written as the save is: a link, a FIFO or a device there is not replaced.
    if (fs::exists(st) && !fs::is_directory(st) && !fs::is_regular_file(st))
      return check("--clipboard-out", "cannot write " + clipboardOut + ": it is not a regular file");
    if (!check("--clipboard-out", FileToWriteProblem(clipboardOut))) return false;
  }
  if (!frameTimesFile.empty() && !check("--frame-times", FileToWriteProblem(frameTimesFile))) return false;
  for (auto& shot : screenshots)
    if (!check("--screenshot", FileToWriteProblem(shot.file))) return false;
  for (auto& [cls, file] : clipSheets)
    if (!check("--clip-sheet", FileToWriteProblem(file))) return false;
  for (auto& [zone, file] : mockScenes)
    if (!check("--mock-scene", FileToWriteProblem(file))) return false;
  if (!soundDumpDir.empty() && !check("--dump-sounds", DirectoryProblem(soundDumpDir))) return false;
  if (!sceneTest.empty() && !check("--scene-test", DirectoryProblem(sceneTest))) return false;
  // Checked without a test for empty, as Parse fills in a default when the option is absent.
  return check("--save-dir", DirectoryProblem(saveDir));
}
