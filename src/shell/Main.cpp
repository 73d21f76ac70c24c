/*
 * Starts the game through a chain of steps and then runs it from the frame event. Being added to
 * the stage leads to the intro, whose callback does the one-time set-up; loading the external data
 * calls back in turn, and only then is the frame listener added. From there MainLoop drives input,
 * audio, gameplay and drawing, and the time one frame took decides whether the next is drawn.
 */
#include "shell/Main.h"

#include "core/Audio.h"
#include "core/Defs.h"
#include "core/EngineDebug.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "objects/GameObjects.h"
#include "objects/Particles.h"
#include "platform/Clock.h"
#include "road/TexturePages.h"
#include "sponsor/Lic.h"
#include "ui/PauseMenu.h"
#include "ui/UI.h"

Main::Main() {
  updateGameplay = [] { Game::UpdateGameplay(); };
  renderGame = [](pf::BitmapData& bmp) { Game::Render(bmp); };
  addedId_ = addEventListener(pf::EventType::ADDED_TO_STAGE, [this](pf::Event&) { added_to_stage(); });
}

void Main::added_to_stage() {
  // Removed first, so that adding the root to a stage again does not repeat the start-up.
  removeEventListener(addedId_);
  Lic::InitFromMain();
  Lic::Playtomic_Log();
  Lic::ShowIntro([this] { NewInit4(); });
}

void Main::NewInit4() {
  // Set before the set-up steps, because the key and mouse readers are given this stage.
  AppRoot::theRoot = this;
  AppRoot::theStage = stage();
  SetEverythingUpOnce();
}

void Main::SetEverythingUpOnce() { SetEverythingUpOnce2(); }

void Main::SetEverythingUpOnce2() {
  TexturePages::InitOnce();
  GraphicObjects::InitOnce();
  EngineDebug::InitOnce();
  KeyReader::InitOnce(AppRoot::theStage);
  MouseControl::InitOnce(AppRoot::theStage);
  Audio::InitOnce();
  PauseMenu::InitOnce();
  Particles::InitOnce(Defs::maxParticles);
  GameObjects::InitOnce(Defs::maxGameObjects);
  UI::InitOnce();
  InitDrawScreen();
  ExternalData::Load([this] { SetEverythingUpOnce4(); });
}

void Main::InitDrawScreen() {
  AppRoot::screenBD = std::make_shared<pf::BitmapData>(Defs::displayarea_w, Defs::displayarea_h, true, 0);
  AppRoot::screenB = std::make_shared<pf::Bitmap>(AppRoot::screenBD);
  screen_ = AppRoot::screenB;
}

void Main::SetEverythingUpOnce4() {
  ClearStage();
  Game::InitOnce(this);
  loopId_ = addEventListener(pf::EventType::ENTER_FRAME, [this](pf::Event&) { MainLoop(); });
}

Main::~Main() {
  // Clears the shared pointers only while they are still this object's, so a root made later keeps
  // its own.
  if (AppRoot::theRoot == this) {
    AppRoot::theRoot = nullptr;
    AppRoot::theStage = nullptr;
  }
  if (screen_ && AppRoot::screenB == screen_) {
    AppRoot::screenBD.reset();
    AppRoot::screenB.reset();
  }
}

void Main::ClearStage() {
  // Counts down because each removal shifts the children above it.
  for (int i = numChildren() - 1; i >= 0; i--) removeChildAt(i);
}

void Main::Render(pf::BitmapData& bmp) {
  setX(0);
  setY(0);
  rendersDone++;
  renderGame(bmp);
}

void Main::RunLevel() {
  double t0 = pf::Clock::Now();
  if (Game::autoPlay) {
    std::int32_t steps = Vars::GetVarAsInt("autoplay_num_steps");
    useFrameSkip = false;
    for (std::int32_t i = 0; i < steps; i++) updateGameplay();
  } else {
    updateGameplay();
  }
  // timeForUpdate still holds the previous frame's time here. At the 20 ms limit, a frame of 25 ms
  // makes this one skip its render; the time stored next then covers the tick alone, so drawing
  // resumes if that was short enough.
  if (!useFrameSkip || !(timeForUpdate > 1000.0 / Defs::fps)) Render(*AppRoot::screenBD);
  timeForUpdate = pf::Clock::Now() - t0;
}

void Main::MainLoop() {
  framesRun++;
  KeyReader::UpdateOncePerFrame();
  // The single-step switch is off in the editor, whose modes read S.
  if (Game::usedebug && Game::levelState != Game::levelState_Editor) {
    if (KeyReader::Pressed(KeyReader::KEY_S)) singleStep = !singleStep;
    // While stepping, a frame without A ends here, before audio, gameplay and timing. The keys
    // were read above, so S can still leave the mode.
    if (singleStep && !KeyReader::Pressed(KeyReader::KEY_A)) return;
  }
  Audio::UpdateOncePerFrame();
  RunLevel();
  calcFrameTime();
}

void Main::calcFrameTime() {
  double previous = currentTime;
  currentTime = pf::Clock::Now();
  // A clock that went backwards counts as 100 ms, and the next line caps a long gap at 1000 ms.
  if (currentTime < previous) previous = currentTime - 100;
  if (currentTime > previous + 1000) previous = currentTime - 1000;
  framecounter += 1;
  secondCounter += currentTime - previous;
  if (secondCounter > 1000) {
    // Frames over milliseconds, scaled to a second: 51 frames in 1020 ms give 50.
    fps = framecounter / secondCounter * 1000;
    AppRoot::fps = fps;
    framecounter = 0;
    secondCounter = 0;
  }
}
