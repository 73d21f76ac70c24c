#pragma once
// The options of the trundlewick binary.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
  // A picture to take: frame N of the run, or with a screen named, frame N
  // counted from the first frame on which that screen shows (0 for that one).
  struct Screenshot {
    std::string screen;
    std::int64_t frame = 0;
    std::string file;
  };

  bool help = false;
  bool headless = false;
  std::int64_t frames = -1;  // -1: until the window closes
  std::string inputFile;
  std::vector<Screenshot> screenshots;
  std::optional<std::uint64_t> seed;
  std::string saveDir;
  std::string soundDumpDir;  // debugging aid: every sound written there as WAV
  bool saveOnExit = false;   // a testing aid
  bool trace = false;        // the trace channel to stderr
  std::string printRoad;     // an XML file whose road is printed instead of a run
  std::string sceneTest;     // a directory for pictures of the scene renderer's test views
  // Art previews written instead of a run: (class, PNG) contact sheets and
  // (zone, PNG) mock scenes.
  std::vector<std::pair<std::string, std::string>> clipSheets;
  std::vector<std::pair<int, std::string>> mockScenes;
  // Testing aids: the screen to go to once the game has started up (in
  // place of the title), the game mode its runs are played in, and a screen
  // whose arrival ends the run (exit status 1 when the frames run out first).
  std::string screen;
  std::optional<std::int32_t> gameMode;
  std::string untilScreen;
  // Testing aid: a ride definition put in the hero's way once in a run.
  std::string rideAhead;
  // Debugging aids: the debug build's keys (the editor) and a 1200-wide
  // stage; the mode each editor opening enters; the file the headless
  // clipboard's last text goes to at exit.
  bool debug = false;
  std::optional<std::int32_t> editorMode;
  std::string clipboardOut;
  std::string levelsFile;  // a testing aid: the levels document read from here
  // A measuring aid: each frame's time and screen written here at exit.
  std::string frameTimesFile;

  // False with a message naming the bad option.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  // After Parse: false with a message when a path given cannot serve (a file
  // to read that is missing or a directory, a file to write where there is
  // a directory or no directory to hold it, a directory where there is a file).
  bool CheckPaths(std::string& error) const;
  static std::string Usage();
  // $XDG_DATA_HOME/trundlewick, or ~/.local/share/trundlewick.
  static std::string DefaultSaveDir();

  // The options the binary was started with.
  static inline CommandLine* current = nullptr;
};
