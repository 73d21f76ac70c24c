// The binary's options.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/CommandLine.h"
#include "support/TestSupport.h"

namespace {

// Feeds argument lists to Parse, which either fills the fields or returns false with one exact
// message, and then has CheckPaths hold the parsed paths against the file system. Parsing comes
// first because CheckPaths works on the fields it filled. The remaining tests cover the options
// that lift the need for a frame count and the default save directory.
TEST(CommandLine, ReadsEveryOption) {
  CommandLine o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--headless",
                       "--frames",
                       "300",
                       "--input",
                       "in.txt",
                       "--screenshot",
                       "10:a.png",
                       "--screenshot",
                       "20:dir/b:c.png",
                       "--screenshot",
                       "title+0:t.png",
                       "--screenshot",
                       "levelcomplete+15:l.png",
                       "--seed",
                       "7",
                       "--save-dir",
                       "/tmp/s",
                       "--print-road",
                       "r.xml",
                       "--trace",
                       "--debug",
                       "--editor-mode",
                       "4",
                       "--clipboard-out",
                       "c.xml",
                       "--levels",
                       "l.xml",
                       "--ride-ahead",
                       "obj_ride_ufo"},
                      error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 300);
  EXPECT_EQ(o.inputFile, "in.txt");
  ASSERT_EQ(o.screenshots.size(), 4u);
  // An empty screen name marks a shot counted in frames of the whole run; a named one counts from
  // that screen and may be 0, which a plain frame may not.
  EXPECT_EQ(o.screenshots[1].screen, "");
  EXPECT_EQ(o.screenshots[1].frame, 20);
  // The value is split at its first colon only, so the file name may hold more of them:
  // "20:dir/b:c.png" is frame 20 and "dir/b:c.png".
  EXPECT_EQ(o.screenshots[1].file, "dir/b:c.png");
  EXPECT_EQ(o.screenshots[2].screen, "title");
  EXPECT_EQ(o.screenshots[2].frame, 0);
  EXPECT_EQ(o.screenshots[3].screen, "levelcomplete");
  EXPECT_EQ(o.screenshots[3].frame, 15) << "counted from the screen, so not past --frames 300 whatever it is";
  EXPECT_EQ(o.screenshots[3].file, "l.png");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.saveDir, "/tmp/s");
  EXPECT_EQ(o.printRoad, "r.xml");
  EXPECT_TRUE(o.trace);
  // A fresh object has the trace off, so the check above shows that the option turned it on.
  EXPECT_FALSE(CommandLine().trace);
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(o.editorMode, 4);
  EXPECT_EQ(o.clipboardOut, "c.xml");
  EXPECT_EQ(o.levelsFile, "l.xml");
  EXPECT_EQ(o.rideAhead, "obj_ride_ufo");
}

TEST(CommandLine, RejectsBadOptionsClearly) {
  // The message lists the accepted rides in this order, so adding, removing or reordering one has
  // to be matched here. A name outside the list gets the same answer whether it is obj_sheep or
  // the made-up obj_nosuch.
  const std::string rides =
      "(obj_badger, obj_blowup, obj_ceiling_shuttle, obj_glider, obj_ride_rocket, obj_ride_shark, "
      "obj_ride_sheepplane, obj_ride_trolley, obj_ride_ufo)";
  // The messages are compared whole, so a change of wording in the parser has to be made here too.
  // Limits are tried just outside their range: mode 5 where 4 is the highest, editor mode 15 where
  // 14 is. In the last case the shot at frame 10 of 10 is accepted and only the one at 11 is
  // named.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames needs a whole number of 1 or more, not '0'"},
      {{"--frames", "ten"}, "--frames needs a whole number of 1 or more, not 'ten'"},
      {{"--screenshot", "10"},
       "--screenshot needs FRAME:FILE (a frame of 1 or more) or SCREEN+N:FILE, not '10'"},
      {{"--screenshot", "0:a.png"},
       "--screenshot needs FRAME:FILE (a frame of 1 or more) or SCREEN+N:FILE, not '0:a.png'"},
      {{"--screenshot", "5:"},
       "--screenshot needs FRAME:FILE (a frame of 1 or more) or SCREEN+N:FILE, not '5:'"},
      {{"--screenshot", "+5:a.png"},
       "--screenshot needs FRAME:FILE (a frame of 1 or more) or SCREEN+N:FILE, not '+5:a.png'"},
      {{"--screenshot", "title+-1:a.png"},
       "--screenshot needs FRAME:FILE (a frame of 1 or more) or SCREEN+N:FILE, not 'title+-1:a.png'"},
      {{"--screenshot", "title:a.png"},
       "--screenshot needs FRAME:FILE (a frame of 1 or more) or SCREEN+N:FILE, not 'title:a.png'"},
      {{"--screenshot", "nowhere+3:a.png"},
       "--screenshot needs the name of a screen before '+', not 'nowhere'"},
      {{"--seed", "-1"}, "--seed needs a whole number of 0 or more, not '-1'"},
      {{"--save-dir", ""}, "--save-dir needs a directory"},
      {{"--dump-sounds", ""}, "--dump-sounds needs a directory"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--print-road"}, "--print-road needs a value"},
      {{"--scene-test", "pictures"}, "--scene-test needs --headless"},
      {{"--headless", "--scene-test", ""}, "--scene-test needs a directory"},
      {{"--screen", "nowhere"}, "--screen needs the name of a screen, not 'nowhere'"},
      {{"--until-screen"}, "--until-screen needs a value"},
      {{"--game-mode", "5"}, "--game-mode needs a mode from 0 to 4, not '5'"},
      {{"--game-mode", "-1"}, "--game-mode needs a mode from 0 to 4, not '-1'"},
      {{"--debug", "--editor-mode", "15"}, "--editor-mode needs a mode from 0 to 14, not '15'"},
      {{"--editor-mode", "4"}, "--editor-mode needs --debug"},
      {{"--clipboard-out", "c.xml"}, "--clipboard-out needs --headless"},
      // Options that would be dropped without a word.
      {{"--headless", "--frames", "5", "--input", ""}, "--input needs a file"},
      {{"--frames", "5", "--input", "in.txt"}, "--input needs --headless"},
      {{"--print-road", ""}, "--print-road needs a file"},
      {{"--levels", ""}, "--levels needs a file"},
      {{"--headless", "--frames", "5", "--clipboard-out", ""}, "--clipboard-out needs a file"},
      {{"--ride-ahead", ""}, "--ride-ahead needs the definition of a ride " + rides + ", not ''"},
      {{"--ride-ahead", "obj_nosuch"},
       "--ride-ahead needs the definition of a ride " + rides + ", not 'obj_nosuch'"},
      {{"--ride-ahead", "obj_sheep"},
       "--ride-ahead needs the definition of a ride " + rides + ", not 'obj_sheep'"},
      {{"--headless", "--frames", "10", "--screenshot", "10:a.png", "--screenshot", "11:b.png"},
       "--screenshot 11:b.png is past the last frame (--frames 10)"},
  };
  for (const auto& c : cases) {
    // A new object for each case, so no field set by an earlier list can satisfy or upset a later
    // one.
    CommandLine o;
    std::string error;
    EXPECT_FALSE(o.Parse(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

// Paths that cannot serve their option, found before anything runs.
TEST(CommandLine, ChecksThePathsGiven) {
  // The directory holds one of each kind of path the cases need: a directory, a plain file, a pipe
  // and a link. "none" and "new" are left out on purpose, as paths that don't exist.
  testing_support::TempDir tmp;
  const std::string d = tmp.path();
  std::filesystem::create_directory(tmp.file("dir"));
  testing_support::WriteFile(tmp.file("file"), "a file\n");
  const std::string fifo = d + "/fifo", link = d + "/link";
  // Opening a pipe to read waits for a writer, so a check that simply opened it would hang this
  // test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The link leads to a plain file that --clipboard-out accepts when named directly; the link
  // itself is refused.
  std::filesystem::create_symlink(tmp.file("file"), link);
  // An output file may be missing as long as its directory exists: new.png passes, none/a.png does
  // not. The save directory may be missing over two levels, as new/deeper is, but no directory can
  // lie below a plain file, so file/x/y fails with the part that is in the way named in the
  // message.
  struct Case {
    std::vector<std::string> args;
    std::string error;  // "" when the paths serve
  } cases[] = {
      {{"--input", d + "/file"}, ""},
      {{"--input", d + "/dir"}, "--input: " + d + "/dir is a directory, not a file"},
      {{"--input", d + "/none"}, "--input: cannot read " + d + "/none: No such file or directory"},
      {{"--print-road", d + "/dir"}, "--print-road: " + d + "/dir is a directory, not a file"},
      {{"--print-road", d + "/file/x"}, "--print-road: cannot read " + d + "/file/x: Not a directory"},
      {{"--screenshot", "1:" + d + "/new.png"}, ""},
      {{"--screenshot", "1:" + d + "/dir"}, "--screenshot: cannot write " + d + "/dir: it is a directory"},
      {{"--screenshot", "1:" + d + "/none/a.png"},
       "--screenshot: cannot write " + d + "/none/a.png: " + d + "/none: No such file or directory"},
      {{"--clip-sheet", "bg:" + d + "/file/a.png"},
       "--clip-sheet: cannot write " + d + "/file/a.png: " + d + "/file is not a directory"},
      {{"--mock-scene", "2:" + d + "/dir"}, "--mock-scene: cannot write " + d + "/dir: it is a directory"},
      {{"--save-dir", d + "/new/deeper"}, ""},
      {{"--save-dir", d + "/file"}, "--save-dir: " + d + "/file is not a directory"},
      {{"--dump-sounds", d + "/dir"}, ""},
      {{"--dump-sounds", d + "/file/x/y"},
       "--dump-sounds: cannot make the directory " + d + "/file/x/y: " + d + "/file is not a directory"},
      {{"--scene-test", d + "/file"}, "--scene-test: " + d + "/file is not a directory"},
      {{"--clipboard-out", d + "/dir"}, "--clipboard-out: cannot write " + d + "/dir: it is a directory"},
      // What would block, read without end, or be replaced by a plain file.
      {{"--input", fifo}, "--input: " + fifo + " is not a regular file"},
      {{"--input", "/dev/zero"}, "--input: /dev/zero is not a regular file"},
      {{"--levels", fifo}, "--levels: " + fifo + " is not a regular file"},
      {{"--levels", "/dev/zero"}, "--levels: /dev/zero is not a regular file"},
      {{"--levels", d + "/file"}, ""},
      {{"--print-road", fifo}, "--print-road: " + fifo + " is not a regular file"},
      {{"--clipboard-out", fifo}, "--clipboard-out: cannot write " + fifo + ": it is not a regular file"},
      {{"--clipboard-out", "/dev/full"}, "--clipboard-out: cannot write /dev/full: it is not a regular file"},
      {{"--clipboard-out", link}, "--clipboard-out: cannot write " + link + ": it is not a regular file"},
      {{"--clipboard-out", d + "/file"}, ""},
  };
  for (const auto& c : cases) {
    CommandLine o;
    // These options meet the needs that Parse itself checks, such as --headless for --input, so
    // that only the path under test can fail. The save directory points into the temporary one; a
    // case that gives its own comes later in the list and replaces it.
    std::vector<std::string> args = {"--headless", "--frames", "5", "--save-dir", d + "/save"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string error;
    // Parse must accept even the bad paths: it judges the form of the options, and CheckPaths
    // looks at the disk.
    ASSERT_TRUE(o.Parse(args, error)) << error;
    EXPECT_EQ(o.CheckPaths(error), c.error.empty()) << c.args[1];
    // The text is compared only for a case that should fail; for a path that serves, the return
    // value above is the whole test.
    EXPECT_EQ(c.error.empty() ? "" : error, c.error);
  }
}

TEST(CommandLine, ReadsTheRunAids) {
  CommandLine o;
  std::string error;
  // The mode is optional because 0 is a valid mode and could not also stand for "not given".
  EXPECT_FALSE(o.gameMode.has_value());
  ASSERT_TRUE(
      o.Parse({"--screen", "gamescreen", "--game-mode", "1", "--until-screen", "levelcomplete"}, error))
      << error;
  EXPECT_EQ(o.screen, "gamescreen");
  EXPECT_EQ(o.gameMode, 1);
  EXPECT_EQ(o.untilScreen, "levelcomplete");
}

// A plain --headless is refused without --frames, but the scene test lifts that rule. The frame
// count then keeps its -1, which tells that none was given.
TEST(CommandLine, TheSceneTestRunsHeadlessWithoutAFrameCount) {
  CommandLine o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--headless", "--scene-test", "out/views"}, error)) << error;
  EXPECT_EQ(o.sceneTest, "out/views");
  EXPECT_EQ(o.frames, -1);
}

TEST(CommandLine, DefaultSaveDirFollowsXdg) {
  // The last argument makes setenv replace a value already there, so the result doesn't depend on
  // the environment the tests run in. XDG_DATA_HOME is used when set; without it the path is built
  // from HOME.
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(CommandLine::DefaultSaveDir(), "/x/data/trundlewick");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(CommandLine::DefaultSaveDir(), "/home/p/.local/share/trundlewick");
  CommandLine o;
  std::string error;
  EXPECT_TRUE(o.Parse({"--help"}, error));
  EXPECT_TRUE(o.help);
  EXPECT_NE(CommandLine::Usage().find("--save-dir DIR"), std::string::npos);
}

// Both previews do without --frames, as the scene test does. The file name again keeps its later
// colons: "bg:out/a:b.png" is the class "bg" and the file "out/a:b.png".
TEST(CommandLine, ReadsArtPreviewsWithoutFrames) {
  CommandLine o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--headless", "--clip-sheet", "bg:out/a:b.png", "--mock-scene", "6:m.png"}, error))
      << error;
  ASSERT_EQ(o.clipSheets.size(), 1u);
  EXPECT_EQ(o.clipSheets[0].first, "bg");
  EXPECT_EQ(o.clipSheets[0].second, "out/a:b.png");
  ASSERT_EQ(o.mockScenes.size(), 1u);
  EXPECT_EQ(o.mockScenes[0].first, 6);
  EXPECT_EQ(o.mockScenes[0].second, "m.png");
  // No colon at all, nothing before it, and nothing after it.
  for (const char* bad : {"bg", ":a.png", "bg:"}) {
    // The error string is shared by the rounds, so Parse has to replace its text and not add to
    // it.
    CommandLine c;
    EXPECT_FALSE(c.Parse({"--clip-sheet", bad}, error)) << bad;
    EXPECT_EQ(error, std::string("--clip-sheet needs CLASS:FILE, not '") + bad + "'");
  }
  // 0 and 7 lie just outside the zones 1 to 6; the other two have no number and no file.
  for (const char* bad : {"0:a.png", "7:a.png", "x:a.png", "3"}) {
    CommandLine c;
    EXPECT_FALSE(c.Parse({"--mock-scene", bad}, error)) << bad;
    EXPECT_EQ(error, std::string("--mock-scene needs ZONE:FILE with a zone from 1 to 6, not '") + bad + "'");
  }
}

}  // namespace
