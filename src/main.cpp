// trundlewick: the game in a window, or headless for tests and tools.

#include "shell/Main.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <system_error>

#include "core/BuildFlags.h"
#include "core/ClipPreview.h"
#include "core/Defs.h"
#include "core/ExternalData.h"
#include "core/SaveData.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/SceneTest.h"
#include "objects/rides/PlaceRide.h"
#include "platform/Backend.h"
#include "platform/Files.h"
#include "platform/InputScript.h"
#include "platform/Png.h"
#include "platform/QuitSignals.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SoundLibrary.h"
#include "platform/Trace.h"
#include "road/RoadPrint.h"
#include "road/S3d.h"
#include "shell/CommandLine.h"
#include "shell/Connect.h"
#include "sponsor/AdHolder.h"
#include "sponsor/Lic.h"
#include "sponsor/LicAds.h"
#include "ui/UI.h"

namespace {

// Makes the directory when it is missing; false with a message when it cannot.
bool MakeDirectory(const char* option, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec) return true;
  std::fprintf(stderr, "trundlewick: %s: cannot make the directory %s: %s\n", option, dir.c_str(),
               ec.message().c_str());
  return false;
}

// Caps on the files the options name, far above what each holds.
constexpr std::size_t kMaxLevelsBytes = std::size_t(16) << 20;
constexpr std::size_t kMaxInputBytes = std::size_t(8) << 20;

// The text to the file as the save is written; false with a message when it
// cannot.
bool WriteWhole(const char* option, const std::string& path, const std::string& text) {
  std::string why;
  if (pf::files::WriteWhole(path, text, why)) return true;
  std::fprintf(stderr, "trundlewick: %s: cannot write %s: %s\n", option, path.c_str(), why.c_str());
  return false;
}

// The file an option names, as text; false with a message when it cannot be
// read.
bool ReadOption(const char* option, const std::string& path, std::size_t max, std::string& text) {
  std::string why;
  if (pf::files::ReadRegular(path, max, text, why)) return true;
  std::fprintf(stderr, "trundlewick: %s: %s %s\n", option, path.c_str(), why.c_str());
  return false;
}

// Debugging aid: every library sound as a WAV file, with its levels.
int DumpSounds(const std::string& dir) {
  if (!MakeDirectory("--dump-sounds", dir)) return 1;
  int status = 0;
  std::printf("%-28s %9s %9s %12s\n", "sound", "ms", "peak dB", "loudest dB");
  for (auto& name : pf::SoundLibrary::Names()) {
    auto sound = pf::SoundLibrary::Get(name);
    std::string why;
    if (!sound || !pf::WriteWav(*sound, dir + "/" + name + ".wav", &why)) {
      std::fprintf(stderr, "trundlewick: %s: %s\n", name.c_str(), sound ? why.c_str() : "no sound");
      status = 1;
      continue;
    }
    auto lv = pf::MeasureLevels(*sound);
    std::printf("%-28s %9.1f %9.1f %12.1f\n", name.c_str(), sound->lengthMs(),
                20 * std::log10(lv.peak + 1e-9), 20 * std::log10(lv.loudest + 1e-9));
  }
  return status;
}

// Debugging aid: the art previews asked for, then exit.
int WritePreviews(const CommandLine& options) {
  int status = 0;
  auto report = [&](bool ok, const std::string& why) {
    if (ok) return;
    std::fprintf(stderr, "trundlewick: %s\n", why.c_str());
    status = 1;
  };
  std::string why;
  for (auto& [cls, file] : options.clipSheets)
    report(ClipPreview::WriteClipSheet(cls, file, std::cout, &why), why);
  for (auto& [zone, file] : options.mockScenes) report(ClipPreview::WriteMockScene(zone, file, &why), why);
  return status;
}

int Run(int argc, char** argv) {
  CommandLine options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::fprintf(stderr, "trundlewick: %s\n\n%s", error.c_str(), CommandLine::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (!options.CheckPaths(error)) {
    std::fprintf(stderr, "trundlewick: %s\n", error.c_str());
    return 2;
  }
  pf::SetTraceToStderr(options.trace);
  if (!options.soundDumpDir.empty()) return DumpSounds(options.soundDumpDir);
  if (!options.printRoad.empty()) return PrintRoad(options.printRoad, std::cout, std::cerr);
  if (!options.clipSheets.empty() || !options.mockScenes.empty()) return WritePreviews(options);
  CommandLine::current = &options;
  if (options.debug) BuildFlags::usedebug = true;
  PhysEditor::openingMode = options.editorMode;
  if (!options.levelsFile.empty()) {
    if (!ReadOption("--levels", options.levelsFile, kMaxLevelsBytes, ExternalData::levelsText)) return 2;
    if (ExternalData::levelsText.empty()) {
      std::fprintf(stderr, "trundlewick: --levels: %s is empty\n", options.levelsFile.c_str());
      return 2;
    }
    if (!ExternalData::CheckLevelsText(ExternalData::levelsText, error)) {
      std::fprintf(stderr, "trundlewick: --levels: %s %s\n", options.levelsFile.c_str(), error.c_str());
      return 2;
    }
  }
  SaveData::directory = options.saveDir;
  Shell::ConnectLayers();
  if (options.seed) pf::Random::Seed(*options.seed);

  std::vector<pf::HeadlessBackend::Scheduled> script;
  if (!options.inputFile.empty()) {
    std::string text;
    if (!ReadOption("--input", options.inputFile, kMaxInputBytes, text)) return 2;
    if (!pf::ParseInputScript(text, script, &error, UI::IsScreenName)) {
      std::fprintf(stderr, "trundlewick: %s: %s\n", options.inputFile.c_str(), error.c_str());
      return 2;
    }
  }

  if (!options.sceneTest.empty() && !MakeDirectory("--scene-test", options.sceneTest)) return 1;
  // A kill asks the frame loop to stop, so the run ends (and saves) as when
  // the window is closed. The scene test runs no frames and keeps the default.
  if (options.sceneTest.empty()) pf::CatchQuitSignals();

  // A debugging build shows the editor's panel right of the game.
  const int stageW = options.debug ? Defs::editor_total_w : Defs::displayarea_w;
  auto stage = std::make_shared<pf::Stage>(stageW, Defs::displayarea_h);
  std::unique_ptr<pf::Backend> backend;
  pf::HeadlessBackend* headlessBackend = nullptr;
  if (options.headless) {
    auto headless = std::make_unique<pf::HeadlessBackend>(std::move(script));
    headless->setScreenProbe([] { return UI::CurrentScreenName(); });
    headlessBackend = headless.get();
    backend = std::move(headless);
  } else {
    backend = pf::MakeSdlBackend("Trundlewick", stageW, Defs::displayarea_h, &error);
    if (!backend) {
      std::fprintf(stderr, "trundlewick: cannot open a window: %s; try --headless\n", error.c_str());
      return 1;
    }
  }

  // Testing aids: where the game goes once started up, and when to stop.
  if (!options.screen.empty() || options.gameMode) {
    UI::whenPrepared = [&options] {
      if (options.gameMode) GameVars::gameMode = *options.gameMode;
      UI::StartTransition(options.screen.empty() ? "title" : options.screen);
    };
  }

  if (!options.rideAhead.empty()) {
    PlaceRide::definition = options.rideAhead;
    Game::tickProbe = PlaceRide::OnTickStep;
  }

  pf::Runtime runtime(*backend, *stage);
  int status = 0;
  // Each frame's time, from the end of the one before (a measuring aid).
  struct FrameTime {
    double ms;
    std::string screen;
  };
  std::vector<FrameTime> frameTimes;
  auto lastFrameEnd = std::chrono::steady_clock::now();
  if (!options.frameTimesFile.empty())
    runtime.onFrameDone([&](std::int64_t, const pf::BitmapData&) {
      auto now = std::chrono::steady_clock::now();
      frameTimes.push_back(
          {std::chrono::duration<double, std::milli>(now - lastFrameEnd).count(), UI::CurrentScreenName()});
      lastFrameEnd = now;
    });
  bool reachedUntilScreen = false;
  // The first frame on which each screen showed, for the pictures counted
  // from a screen.
  std::map<std::string, std::int64_t> firstShown;
  runtime.onFrameDone([&](std::int64_t frame, const pf::BitmapData& picture) {
    const std::string& now = UI::CurrentScreenName();
    if (!now.empty()) firstShown.emplace(now, frame);
    for (auto& shot : options.screenshots) {
      std::int64_t at = shot.frame;
      if (!shot.screen.empty()) {
        auto it = firstShown.find(shot.screen);
        if (it == firstShown.end()) continue;
        at += it->second;
      }
      if (at != frame) continue;
      std::string why;
      if (!pf::png::Write(picture, shot.file, &why)) {
        std::fprintf(stderr, "trundlewick: screenshot: %s\n", why.c_str());
        status = 1;
      }
      // For tests that match a picture with what the trace says of play.
      pf::Trace("screenshot " + shot.file + " at tick " + std::to_string(Game::levelTimer));
    }
  });

  // The preloader step runs on a root of its own: it hands that root to the
  // sponsor layer, fills the ad lists and shows the pre-game ad screen; only
  // its completion puts the game's root on the stage, which starts the game
  // up. The game runs from a local file, with no loader parameters.
  auto preloader = std::make_shared<pf::Sprite>();
  stage->addChild(preloader);
  auto root = std::make_shared<Main>();
  std::error_code noPath;
  LicDef::InitFromPreloader(preloader.get(), "file://" + std::filesystem::absolute(argv[0], noPath).string(),
                            {});
  s3d::stageRoot = root.get();
  AdHolder::InitOnce([&] { LicAds::ShowAd([&] { stage->addChild(root); }); });

  // Joining the stage has started the intro; the game starts up at its end.
  // The scene test draws its views once it has.
  if (!options.sceneTest.empty()) {
    runtime.onFrameDone([&](std::int64_t, const pf::BitmapData&) {
      if (AppRoot::screenBD) runtime.requestQuit();
    });
    runtime.run(options.frames > 0 ? options.frames : 3000);
    return AppRoot::screenBD ? SceneTest::WritePictures(options.sceneTest, *AppRoot::screenBD) : 1;
  }

  if (!options.untilScreen.empty())
    runtime.onFrameDone([&](std::int64_t, const pf::BitmapData&) {
      if (UI::CurrentScreenName() != options.untilScreen) return;
      reachedUntilScreen = true;
      runtime.requestQuit();
    });

  lastFrameEnd = std::chrono::steady_clock::now();
  runtime.run(options.frames);
  if (options.saveOnExit && !SaveData::Save()) status = 1;
  if (!options.frameTimesFile.empty()) {
    std::ostringstream out;
    for (std::size_t i = 0; i < frameTimes.size(); i++)
      out << i + 1 << ' ' << frameTimes[i].ms << ' '
          << (frameTimes[i].screen.empty() ? "-" : frameTimes[i].screen) << '\n';
    if (!WriteWhole("--frame-times", options.frameTimesFile, out.str())) status = 1;
  }
  if (!options.clipboardOut.empty() && headlessBackend &&
      !WriteWhole("--clipboard-out", options.clipboardOut, headlessBackend->clipboard()))
    status = 1;
  if (!options.untilScreen.empty() && !reachedUntilScreen) {
    std::fprintf(stderr, "trundlewick: screen %s did not come up within the frames\n",
                 options.untilScreen.c_str());
    if (status == 0) status = 1;
  }
  for (auto& shot : options.screenshots) {
    auto shown = firstShown.find(shot.screen);
    if (!shot.screen.empty() && shown == firstShown.end()) {
      std::fprintf(stderr, "trundlewick: no screenshot %s: screen %s did not show within the frames\n",
                   shot.file.c_str(), shot.screen.c_str());
      if (status == 0) status = 1;
      continue;
    }
    const std::int64_t n = shot.frame + (shot.screen.empty() ? 0 : shown->second);
    if (n <= runtime.framesDone()) continue;
    std::fprintf(stderr, "trundlewick: no screenshot %s: the run ended at frame %lld, before frame %lld\n",
                 shot.file.c_str(), static_cast<long long>(runtime.framesDone()), static_cast<long long>(n));
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace

// Anything thrown that nothing else caught ends the program with its message,
// never with an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trundlewick: %s\n", e.what());
    return 1;
  }
}
