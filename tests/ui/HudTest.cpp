// The HUD over a run, the pause menu, the one-time help pages and the two
// movies, played through the game screen and the stage as the game does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/KeyReader.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/LaunchGauge.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Sound.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundOut.h"
#include "platform/TextField.h"
#include "support/RunFixture.h"
#include "ui/HelpPopups.h"
#include "ui/HudController.h"
#include "ui/PauseMenu.h"
#include "ui/UI.h"

namespace {

// The run brought up as in tests/game with the screens connected, a stage
// holding the root, a sound output that mixes, and no page seen yet.
class HudTest : public RunFixture {
 public:
  void SetUp() override {
    pf::SoundOut::Close();
    pf::SoundOut::Open(false, 16);
    UI::ConnectToGame();
    RunFixture::SetUp();
    UI::InitOnce();
    Audio::InitOnce();
    PauseMenu::InitOnce();
    stage_->addChild(root_);
    AppRoot::theStage = stage_.get();
    AppRoot::theRoot = root_.get();
    KeyReader::InitOnce(stage_.get());
  }
  void TearDown() override {
    if (PauseMenu::IsPaused()) PauseMenu::Unpause();
    UI::InitOnce();
    for (auto& s : Audio::activeSounds) s.Stop();
    pf::SoundOut::Close();
    AppRoot::theRoot = nullptr;
    AppRoot::theStage = nullptr;
    RunFixture::TearDown();
  }

  static HudController& Hud() { return *HudController::instance; }
  // A run on the game screen, its mode's help page (if any) already seen.
  static void StartRun(std::int32_t mode = 0, bool seen = true) {
    GameVars::gameMode = mode;
    if (seen) HelpPopups::viewedList = {1, 19, 20, 21, 22};
    UI::StartTransition("gamescreen");
  }
  // A key's press, read at the next tick as the frame loop would have it.
  static void Key(int code) {
    KeyReader::OnKeyDown(code);
    KeyReader::UpdateOncePerFrame();
    Tick();
    KeyReader::OnKeyUp(code);
    KeyReader::UpdateOncePerFrame();
  }
  void ClickOn(const pf::DisplayObject* obj) {
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(obj->visible);
    pf::Rectangle r = obj->getBounds(stage_.get());
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }
  void ClickPause(std::string_view name) {
    SCOPED_TRACE(std::string(name));
    ASSERT_NE(PauseMenu::Clip(), nullptr);
    ClickOn(PauseMenu::Clip()->getChildByName(name));
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) stage_->advanceFrame();
  }
  // A ride's loop sound, as a ride starts one.
  static void StartRideLoop() { Audio::Loop("sfx_beep", 99999999, 0, 0.5); }
  static bool RideLoopPlays() { return Audio::GetActiveSoundByName("sfx_beep") != nullptr; }

  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::Sprite> root_ = std::make_shared<pf::Sprite>();
};

// ---------------------------------------------------------------- the clips

TEST_F(HudTest, EveryChildTheCodeReadsIsInItsClip) {
  ASSERT_NE(Hud().hudMC, nullptr);
  for (const char* clip : {"btn_Pause",
                           "btn_Sound",
                           "btn_sfxMute",
                           "btn_MoreGames",
                           "hud_qte_big_win",
                           "hud_qte_big_fail",
                           "speedo",
                           "speedo.minspeed",
                           "speedo.pointer",
                           "speedo.topspeed",
                           "launcher",
                           "bombBar",
                           "bombBar.hud_rocket_button",
                           "bombBar.hud_rocket_text",
                           "zoneChangeFlash",
                           "hudMode",
                           "hudDistance",
                           "hudTime",
                           "hudScore",
                           "hudCrash",
                           "btn_Sound.toggleIcon",
                           "btn_sfxMute.toggleIcon",
                           "btn_Pause.buttonAnimation"})
    EXPECT_NE(Hud().ChildClip(clip), nullptr) << clip;
  for (const char* field : {"hudDistance.txtDistance", "hudTime.textTimetrialTime", "hudScore.textBiscuits",
                            "hudCrash.textCount", "textSpeed", "textDebug1"})
    EXPECT_NE(Hud().ChildText(field), nullptr) << field;
  EXPECT_EQ(Hud().ChildClip("hudMode")->totalFrames(), 5);
  EXPECT_EQ(Hud().ChildClip("btn_sfxMute")->totalFrames(), 3);
  EXPECT_GE(Hud().ChildClip("launcher")->totalFrames(), 21) << "a frame a step of the gauge";
  EXPECT_GT(Hud().ChildClip("bombBar")->totalFrames(), 1);
  EXPECT_EQ(Hud().hudMC->getChildAt(Hud().hudMC->numChildren() - 1), Hud().overlaySpr.get())
      << "the drawing layer is on top";
  for (const char* name : {"gfx_position", "vellupface_gfx"}) EXPECT_TRUE(pf::Library::Has(name)) << name;

  auto pause = pf::Library::Create("Screen_Pause");
  ASSERT_NE(pause, nullptr);
  for (const char* b : {"btn_Continue", "btn_Replay", "btn_MainMenu", "btn_Help"})
    EXPECT_NE(dynamic_cast<pf::MovieClip*>(pause->getChildByName(b)), nullptr) << b;

  // Every page constant has its frame, and each frame its close button.
  ASSERT_NE(HelpPopups::Clip(), nullptr);
  auto pages = pf::Library::Create("HelpOverlays");
  EXPECT_GE(pages->totalFrames(), 22);
  for (int page = 1; page <= pages->totalFrames(); page++) {
    pages->gotoAndStop(page);
    EXPECT_NE(dynamic_cast<pf::MovieClip*>(pages->getChildByName("buttonClose")), nullptr) << page;
  }
}

// Each labelled frame of the movies plays the sound of its label; every
// frame of the story carries its Continue.
TEST_F(HudTest, TheMoviesLabelsNameLibrarySoundsAndTheStoryAlwaysOffersContinue) {
  for (const char* movie : {"Screen_Story", "Screen_Ending"}) {
    SCOPED_TRACE(movie);
    auto clip = pf::Library::Create(movie);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->totalFrames(), 90) << "a few seconds at 30 frames a second";
    std::vector<pf::FrameLabel> labels = clip->currentLabels();
    EXPECT_GE(labels.size(), 3u);
    for (const pf::FrameLabel& l : labels) {
      EXPECT_TRUE(pf::SoundLibrary::Has(l.name)) << l.name;
      EXPECT_GT(l.frame, 1) << "frame 1 is never shown playing";
      EXPECT_LT(l.frame, clip->totalFrames()) << "a label on the last frame would sound every frame";
    }
    if (std::string_view(movie) != "Screen_Story") continue;
    for (int f = 1; f <= clip->totalFrames(); f++) {
      clip->gotoAndStop(f);
      ASSERT_NE(clip->getChildByName("btn_Continue"), nullptr) << f;
    }
  }
}

// ---------------------------------------------------------------- the gauge

// The game swings the value each tick of play; the HUD shows its frame.
TEST_F(HudTest, TheGaugeSwingsInStepsOfAdoublesTwentiethAndHoldsItsEnds) {
  StartRun();
  Game::RestartLevel();  // counted from the level start, without the screen's extra tick
  pf::MovieClip* gauge = Hud().ChildClip("launcher");
  struct Row {
    int update;
    double exactly;  // NaN: only the side of 0.95 counts
    bool fullBlast;
  } rows[] = {
      {1, 0.05, false}, {18, NAN, false},  {19, 0.9500000000000003, true},
      {20, 1, true},    {21, 0.95, true},  {22, NAN, false},
      {40, 0, false},   {41, 0.05, false},
  };
  int done = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.update);
    for (; done < r.update; done++) Tick();
    if (!std::isnan(r.exactly)) {
      EXPECT_EQ(LaunchGauge::launcherPos, r.exactly);
    }
    EXPECT_EQ(LaunchGauge::launcherPos >= 0.95, r.fullBlast) << LaunchGauge::launcherPos;
    EXPECT_TRUE(gauge->visible);
    EXPECT_EQ(gauge->currentFrame(), LaunchGauge::Frame(gauge->totalFrames()));
    if (r.update == 20) {
      EXPECT_EQ(gauge->currentFrame(), gauge->totalFrames());
    }
    if (r.update == 40) {
      EXPECT_EQ(gauge->currentFrame(), 1);
    }
  }
}

// A click in the tick after the twentieth update fires a full blast; the
// gauge then holds its last frame through 49 updates and hides at the 50th.
TEST_F(HudTest, AfterAFullBlastTheGaugeHoldsItsLastFrameThenHides) {
  StartRun();
  Game::RestartLevel();
  Tick(20);
  pf::MovieClip* gauge = Hud().ChildClip("launcher");
  Press();
  for (int i = 1; i <= 50; i++) {
    Tick();
    if (i == 1) Release();
    ASSERT_FALSE(GameVars::isLaunching);
    EXPECT_EQ(gauge->visible, i < 50) << i;
    EXPECT_EQ(gauge->currentFrame(), gauge->totalFrames()) << i;
  }
  EXPECT_EQ(LaunchGauge::launcherPos, 1);
  // The cave has no launch: hidden from the first update.
  StartRun(3);
  EXPECT_FALSE(gauge->visible);
}

// ---------------------------------------------------------------- the panels

TEST_F(HudTest, EachModeShowsItsPanelsAndNumbers) {
  struct Case {
    std::int32_t mode;
    int frame;
    bool bar, speedo, distance, time, score, crash, meter;
    const char* label;  // the mode panel's words, after the mode before it
  } cases[] = {
      {0, 1, true, true, true, false, true, false, true, ""},
      {1, 2, true, true, false, true, true, false, false, "TIME TRIAL"},
      {2, 3, true, true, false, false, false, true, false, "CREATURE CRASH"},
      {3, 4, false, false, false, false, true, false, false, "CAVE"},
      {4, 5, true, true, true, false, true, false, false, "UNLIMITED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    StartRun(c.mode);
    Game::goPlayer->xpos = 123456;
    GameVars::levelCash = 77;
    GameVars::creatureCrash_NumHit = 5;
    GameVars::caveGameNumCollected = 9;
    Hud().Update();
    EXPECT_EQ(Hud().ChildClip("hudMode")->currentFrame(), c.frame);
    std::string label;
    pf::MovieClip* panel = Hud().ChildClip("hudMode");
    for (int i = 0; i < panel->numChildren(); i++)
      if (auto* t = dynamic_cast<pf::TextField*>(panel->getChildAt(i))) label += std::string(t->text());
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(Hud().Child("bombBar")->visible, c.bar);
    EXPECT_EQ(Hud().Child("speedo")->visible, c.speedo);
    EXPECT_EQ(Hud().Child("hudDistance")->visible, c.distance);
    EXPECT_EQ(Hud().Child("hudTime")->visible, c.time);
    EXPECT_EQ(Hud().Child("hudScore")->visible, c.score);
    EXPECT_EQ(Hud().Child("hudCrash")->visible, c.crash);
    EXPECT_EQ(Hud().overlaySpr->getBounds(Hud().hudMC.get()).width > 0, c.meter) << "the distance meter";
    if (c.distance) {
      EXPECT_EQ(Hud().ChildText("hudDistance.txtDistance")->text(), "1234");
    }
    if (c.score) {
      EXPECT_EQ(Hud().ChildText("hudScore.textBiscuits")->text(), c.mode == 3 ? "9" : "77");
    }
    if (c.crash) {
      EXPECT_EQ(Hud().ChildText("hudCrash.textCount")->text(), "5");
    }
    EXPECT_TRUE(Hud().hudMC->visible);
  }
}

TEST_F(HudTest, TheTimeTrialClockShowsMinutesAndTwoFiguresOfSeconds) {
  StartRun(1);
  for (auto [ticks, shown] : {std::pair{3000, "1:00"}, {2950, "0:59"}, {450, "0:09"}, {3250, "1:05"}}) {
    GameVars::timetrial_timer = ticks;
    Hud().Update();
    EXPECT_EQ(Hud().ChildText("hudTime.textTimetrialTime")->text(), shown) << ticks;
  }
}

TEST_F(HudTest, TheSlowestSpeedMarkBlinksWhileTheHeroIsNearIt) {
  StartRun();
  GameVars::isLaunching = false;
  Game::goPlayer->xvel = 50 + 39;
  pf::DisplayObject* mark = Hud().Child("speedo.minspeed");
  std::string seen;
  for (Game::levelTimer = 0; Game::levelTimer < 16; Game::levelTimer++) {
    Hud().Update();
    seen += mark->visible ? 'o' : '-';
  }
  EXPECT_EQ(seen, "----oooo----oooo");
  Game::goPlayer->xvel = 50 + 40;
  Hud().Update();
  EXPECT_TRUE(mark->visible);
  EXPECT_NEAR(Hud().Child("speedo.minspeed")->rotation(), -140 + 240 * 50 / 500.0, 1e-9);
}

// What the HUD shows each frame of play is drawn from kept rasters: the
// needles turning to new angles paint nothing new, and the zone flash played
// again paints at most its stars' small rasters (its white over the screen
// is kept).
TEST_F(HudTest, TheDialAndTheZoneFlashAreNotPaintedAgainEachFrame) {
  StartRun();
  GameVars::isLaunching = false;
  GameVars::powerBarLevel = 0;  // the rocket call stays hidden and still
  pf::BitmapData frame(640, 480, false, 0);
  auto show = [&] {
    Hud().Update();
    stage_->advanceFrame();
    stage_->renderTo(frame);
  };
  std::size_t painted = 0;
  for (int pass = 0; pass < 2; pass++) {
    painted = pf::Library::ArtRasterisations();
    for (int i = 0; i < 40; i++) {
      Game::goPlayer->xvel = 100 + 25 * i + 7 * pass;
      show();
    }
  }
  EXPECT_EQ(pf::Library::ArtRasterisations(), painted) << "the needles at new angles";
  pf::MovieClip* flash = Hud().ChildClip("zoneChangeFlash");
  ASSERT_NE(flash, nullptr);
  for (int pass = 0; pass < 2; pass++) {
    painted = pf::Library::ArtRasterisations();
    const std::size_t kept = pf::Library::ArtCacheBytes();
    Hud().StartZoneChange();
    for (int f = 0; f < flash->totalFrames() + 1; f++) show();
    EXPECT_FALSE(flash->visible);
    if (pass == 1) {
      EXPECT_LE(pf::Library::ArtRasterisations() - painted, std::size_t(flash->totalFrames()));
      // Nothing near the size of the screen was painted again.
      EXPECT_LT(pf::Library::ArtCacheBytes(), kept + 640 * 480);
    }
  }
}

// The flash's art is rasterised in the frames before the hero reaches the
// next zone, one piece a frame, so that the flash's first frame paints none.
TEST_F(HudTest, TheZoneFlashIsRasterisedBeforeTheHeroReachesTheNextZone) {
  StartRun();
  GameVars::isLaunching = false;
  GameVars::powerBarLevel = 0;
  pf::MovieClip* flash = Hud().ChildClip("zoneChangeFlash");
  ASSERT_NE(flash, nullptr);
  pf::Library::SetArtCacheBudget(0);  // nothing kept from earlier tests or repeats
  pf::Library::SetArtCacheBudget(pf::Library::kDefaultArtCacheBudget);
  pf::BitmapData frame(640, 480, false, 0);
  // Rasterisations in one frame of the HUD's update and the stage's drawing.
  auto show = [&] {
    const std::size_t before = pf::Library::ArtRasterisations();
    Hud().Update();
    stage_->advanceFrame();
    stage_->renderTo(frame);
    return pf::Library::ArtRasterisations() - before;
  };
  Game::goPlayer->xvel = 0;
  Game::goPlayer->xpos = 100 * 100;
  for (int i = 0; i < 5; i++) show();
  EXPECT_EQ(show(), 0u) << "far from the zone's end";
  Game::goPlayer->xpos = (Zones::list[0].x1 - 20) * 100.0;
  std::size_t warmed = 0;
  for (int i = 0; i < 10; i++) {
    const std::size_t n = show();
    EXPECT_LE(n, 1u) << "frame " << i;
    warmed += n;
  }
  EXPECT_GE(warmed, 1u);
  // As the game's tick starts it: after the timelines moved on, before the
  // stage is drawn.
  const std::size_t before = pf::Library::ArtRasterisations();
  Hud().StartZoneChange();
  stage_->renderTo(frame);
  EXPECT_EQ(pf::Library::ArtRasterisations() - before, 0u) << "the flash's first frame";
}

// ---------------------------------------------------------------- ride overlays

TEST_F(HudTest, ARideOverlayRunsTwoUpdatesAFrameAndANewOneReplacesIt) {
  StartRun();
  pf::MovieClip* win = Hud().ChildClip("hud_qte_big_win");
  pf::MovieClip* fail = Hud().ChildClip("hud_qte_big_fail");
  const int n = win->totalFrames();
  Hud().StartGoodOverlay();
  Hud().Update();
  EXPECT_TRUE(win->visible);
  EXPECT_FALSE(fail->visible);
  EXPECT_EQ(win->currentFrame(), 1);
  for (int i = 2; i < 2 * n; i++) Hud().Update();
  EXPECT_TRUE(Hud().showGoodOverlay) << "one update short of its end";
  Hud().Update();
  EXPECT_FALSE(Hud().showGoodOverlay) << "ended after " << 2 * n << " updates";
  Hud().Update();
  EXPECT_FALSE(win->visible);

  Hud().StartGoodOverlay();
  for (int i = 0; i < 7; i++) Hud().Update();
  Hud().StartBadOverlay();
  Hud().Update();
  EXPECT_FALSE(win->visible);
  EXPECT_TRUE(fail->visible);
  EXPECT_EQ(fail->currentFrame(), 1) << "from its start";
  // The level start ends any overlay.
  Game::RestartLevel();
  EXPECT_FALSE(Hud().showBadOverlay);
  EXPECT_EQ(fail->currentFrame(), 1);
}

// The effects' mute sign takes no click, so it is drawn as a small status
// sign beside the sound button, clear of every button of the top row.
TEST_F(HudTest, TheEffectsMuteSignIsASmallSignBesideTheSoundButton) {
  StartRun();
  const pf::Rectangle sign = Hud().Child("btn_sfxMute")->getBounds(stage_.get());
  const pf::Rectangle sound = Hud().Child("btn_Sound")->getBounds(stage_.get());
  EXPECT_LE(sign.width * sign.height, 0.4 * sound.width * sound.height) << "as big as a button";
  EXPECT_LT(sound.x - (sign.x + sign.width), 12) << "not beside the sound button";
  EXPECT_LT(std::abs((sign.y + sign.height / 2) - (sound.y + sound.height / 2)), sound.height);
  for (const char* button : {"btn_Sound", "btn_Pause", "btn_MoreGames"}) {
    const pf::Rectangle b = Hud().Child(button)->getBounds(stage_.get());
    const bool apart = sign.x + sign.width <= b.x || b.x + b.width <= sign.x || sign.y + sign.height <= b.y ||
                       b.y + b.height <= sign.y;
    EXPECT_TRUE(apart) << "overlaps " << button;
  }
}

// The top row: the mode panel, an achievement popup at rest, the pause
// button, the effects sign, the sound button and more games each keep a
// little room from the others and stay on the screen.
TEST_F(HudTest, EachPieceOfTheTopRowHasRoomOfItsOwn) {
  StartRun();
  auto popup = pf::Library::Create("AchievementPopupMC2");
  ASSERT_TRUE(popup);
  stage_->addChild(popup);
  popup->gotoAndStop(8);
  struct Piece {
    std::string name;
    pf::Rectangle box;
  };
  std::vector<Piece> row;
  // More games by its label, whose box spans the face (the face's own label
  // clip holds a wider box than anything it draws).
  for (const char* name : {"hudMode", "btn_Pause", "btn_sfxMute", "btn_Sound", "btn_MoreGames.buttonName"})
    row.push_back({name, Hud().Child(name)->getBounds(stage_.get())});
  row.push_back({"achievement popup", popup->getChildByName("inner")->getBounds(stage_.get())});
  constexpr double kRoom = 6;
  for (std::size_t i = 0; i < row.size(); i++) {
    const pf::Rectangle& a = row[i].box;
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= 640) << row[i].name << " leaves the screen";
    for (std::size_t j = i + 1; j < row.size(); j++) {
      const pf::Rectangle& b = row[j].box;
      const bool apart = a.x + a.width + kRoom <= b.x || b.x + b.width + kRoom <= a.x ||
                         a.y + a.height + kRoom <= b.y || b.y + b.height + kRoom <= a.y;
      EXPECT_TRUE(apart) << row[i].name << " crowds " << row[j].name;
    }
  }
  stage_->removeChild(popup.get());
}

// ---------------------------------------------------------------- keys

TEST_F(HudTest, MFlipsTheEffectsAloneAndRRestartsMidRideWithItsSoundStopped) {
  StartRun();
  const bool music = Audio::IsMuteMusic();
  Key(KeyReader::KEY_M);
  EXPECT_TRUE(Audio::IsMuteSFX());
  EXPECT_EQ(Hud().ChildClip("btn_sfxMute")->currentFrame(), 3);
  EXPECT_TRUE(Hud().Child("btn_sfxMute.toggleIcon")->visible);
  Key(KeyReader::KEY_M);
  EXPECT_FALSE(Audio::IsMuteSFX());
  EXPECT_FALSE(Hud().Child("btn_sfxMute.toggleIcon")->visible);
  EXPECT_EQ(Audio::IsMuteMusic(), music);

  // Riding part way into the second zone, a ride's loop playing.
  Press();
  Tick();
  Release();
  Tick(30);
  GameObj* ride = GameObjects::AddObj(Game::goPlayer->xpos, -300, 220);
  Game::goPlayer->playerRidingGO = ride;
  StartRideLoop();
  ASSERT_TRUE(RideLoopPlays());
  Key(KeyReader::KEY_R);
  EXPECT_FALSE(RideLoopPlays());
  EXPECT_TRUE(GameVars::isLaunching);
  EXPECT_EQ(Game::goPlayer->playerRidingGO, nullptr);
  EXPECT_EQ(Game::goPlayer->xpos, 0);
  EXPECT_EQ(UI::CurrentScreenName(), "gamescreen") << "the same screen";
}

// ---------------------------------------------------------------- pause

TEST_F(HudTest, PHoldsTheRunAndTheMenusButtonsGoOnRestartLeaveOrHelp) {
  StartRun();
  Press();
  Tick();
  Release();
  Tick(10);
  Key(KeyReader::KEY_P);
  ASSERT_TRUE(PauseMenu::IsPaused());
  pf::MovieClip* menu = PauseMenu::Clip();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->parent(), stage_.get()) << "above the screens and the help page";
  const double x = Game::goPlayer->xpos;
  const std::int32_t timer = Game::levelTimer;
  Key(KeyReader::KEY_P);
  Tick(5);
  EXPECT_EQ(Game::goPlayer->xpos, x) << "held";
  EXPECT_EQ(Game::levelTimer, timer);
  EXPECT_EQ(PauseMenu::Clip(), menu) << "P with the menu open does nothing";

  // Help opens the paged help inside the menu, which stays open.
  ClickPause("btn_Help");
  ASSERT_NE(UI::HelpMC(), nullptr);
  EXPECT_EQ(UI::HelpMC()->parent(), menu);
  EXPECT_TRUE(PauseMenu::IsPaused());
  ClickOn(UI::HelpMC()->getChildByName("buttonOK"));
  EXPECT_EQ(UI::HelpMC(), nullptr);
  EXPECT_TRUE(PauseMenu::IsPaused());

  ClickPause("btn_Continue");
  EXPECT_FALSE(PauseMenu::IsPaused());
  EXPECT_EQ(menu->parent(), nullptr);
  Tick();
  EXPECT_GT(Game::goPlayer->xpos, x) << "on again";

  // Replay: a new run on the same screen, nothing of the old one heard.
  StartRideLoop();
  Key(KeyReader::KEY_P);
  ClickPause("btn_Replay");
  EXPECT_FALSE(PauseMenu::IsPaused());
  EXPECT_FALSE(RideLoopPlays());
  EXPECT_TRUE(GameVars::isLaunching);
  EXPECT_EQ(Game::levelTimer, 0);
  EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");

  // Main menu: the title, the run stopped.
  Tick(3);
  Key(KeyReader::KEY_P);
  ClickPause("btn_MainMenu");
  EXPECT_FALSE(PauseMenu::IsPaused());
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  EXPECT_EQ(Game::gameState, Game::gameState_UI);
}

// A held run draws only what still moves: nothing at all while the rocket
// call rests, and while it pulses only the call's box, on every other frame
// at most (each pose of the pulse shows for two frames).
TEST_F(HudTest, APausedRunDrawsOnlyWhatMoves) {
  struct Case {
    const char* what;
    bool barFull;
    int mostDrawn;
  };
  for (const Case& c : {Case{"call resting", false, 0}, Case{"call pulsing", true, 15}}) {
    SCOPED_TRACE(c.what);
    StartRun();
    Press();
    Tick();
    Release();
    GameVars::powerBarLevel = c.barFull ? GameVars::powerBarMax : 0;
    Tick(10);
    Key(KeyReader::KEY_P);
    ASSERT_TRUE(PauseMenu::IsPaused());
    pf::DisplayObject* call = Hud().Child("bombBar.hud_rocket_text");
    ASSERT_NE(call, nullptr);
    pf::BitmapData frame(640, 480, false, 0);
    for (int i = 0; i < 3; i++) {
      stage_->advanceFrame();
      stage_->renderIfChanged(frame);
    }
    int drawn = 0;
    pf::Rectangle callBox = call->getBounds(stage_.get());
    std::vector<pf::Rectangle> areas;
    for (int i = 0; i < 30; i++) {
      Tick();
      stage_->advanceFrame();
      callBox = callBox.unionWith(call->getBounds(stage_.get()));
      if (!stage_->renderIfChanged(frame)) continue;
      drawn++;
      for (const pf::Rectangle& a : stage_->drawnAreas()) areas.push_back(a);
    }
    EXPECT_LE(drawn, c.mostDrawn);
    for (const pf::Rectangle& a : areas) {
      // The call's box, with the few pixels its smoothed edges reach.
      const double m = 3;
      const bool inCall = c.barFull && a.x >= callBox.x - m && a.y >= callBox.y - m &&
                          a.x + a.width <= callBox.x + callBox.width + m &&
                          a.y + a.height <= callBox.y + callBox.height + m;
      EXPECT_TRUE(inCall) << "drew " << a.x << "," << a.y << " " << a.width << "x" << a.height;
    }
    PauseMenu::Unpause();
  }
}

TEST_F(HudTest, ThePauseButtonOpensTheMenuAndItsPressNeverReachesPlay) {
  StartRun();
  ClickOn(Hud().Child("btn_Pause"));
  EXPECT_TRUE(PauseMenu::IsPaused());
  EXPECT_FALSE(Game::buttonPressed) << "no launch from the button's press";
  ClickOn(Hud().Child("btn_Pause"));
  EXPECT_TRUE(PauseMenu::IsPaused());
  ClickPause("btn_Continue");
  EXPECT_FALSE(PauseMenu::IsPaused());
}

// ---------------------------------------------------------------- help pages

TEST_F(HudTest, AHelpPageFreezesPlayWhileItSlidesInWaitsAndSlidesOut) {
  StartRun(0, false);
  pf::MovieClip* page = HelpPopups::Clip();
  ASSERT_NE(page, nullptr);
  Tick();  // the second play tick shows the launcher's page
  ASSERT_TRUE(HelpPopups::IsActive());
  EXPECT_EQ(page->currentFrame(), HelpPopups::page_LAUNCHER);
  EXPECT_EQ(page->parent(), root_.get());
  EXPECT_EQ(root_->getChildAt(root_->numChildren() - 1), page) << "on top of the screen";
  // The tick that showed it moved it once already.
  EXPECT_NEAR(page->y(), 240 + 480 * std::pow(0.9, 3), 1e-9);
  const double pos = LaunchGauge::launcherPos;
  const std::int32_t timer = Game::levelTimer;
  std::vector<double> ys;
  for (int i = 0; i < 12; i++) {
    Tick();
    ys.push_back(page->y());
  }
  EXPECT_NEAR(ys[0], 240 + 480 * std::pow(0.8, 3), 1e-9);
  EXPECT_GT(ys[7], 240);
  EXPECT_EQ(ys[8], 240) << "at rest after ten ticks";
  EXPECT_EQ(ys[11], 240);
  EXPECT_EQ(LaunchGauge::launcherPos, pos) << "the gauge stands still";
  EXPECT_EQ(Game::levelTimer, timer);
  // A press on the stage meanwhile is kept for play, as any press is.
  ClickOn(page->getChildByName("buttonClose"));
  EXPECT_FALSE(Game::buttonPressed) << "the close button keeps its press";
  for (int i = 0; i < 9; i++) Tick();
  EXPECT_TRUE(HelpPopups::IsActive()) << "sliding down";
  EXPECT_NEAR(page->y(), 240 + 480 * std::pow(0.9, 3), 1e-9);
  Tick();
  EXPECT_FALSE(HelpPopups::IsActive());
  EXPECT_FALSE(page->visible);
  Tick();
  EXPECT_NE(LaunchGauge::launcherPos, pos) << "play goes on";
}

TEST_F(HudTest, APageIsShownOnceAcrossRunsAndANewPageReplacesOneShowing) {
  StartRun(0, false);
  Tick();
  ASSERT_TRUE(HelpPopups::IsActive());
  // A second trigger while the first shows: new frame, from below.
  Tick(5);
  HelpPopups::ShowOnce(HelpPopups::page_CREATURE_BADDIE);
  EXPECT_EQ(HelpPopups::Clip()->currentFrame(), HelpPopups::page_CREATURE_BADDIE);
  EXPECT_EQ(HelpPopups::timer, 0);
  EXPECT_EQ(HelpPopups::Clip()->y(), 240 + 480);
  HelpPopups::Hide();
  Tick(10);
  ASSERT_FALSE(HelpPopups::IsActive());
  EXPECT_EQ(HelpPopups::viewedList, (std::vector<std::int32_t>{1, 9}));
  // Neither comes back, in this run, after R, or on a new visit.
  HelpPopups::ShowOnce(HelpPopups::page_CREATURE_BADDIE);
  EXPECT_FALSE(HelpPopups::IsActive());
  Game::RestartLevel();
  Tick(3);
  EXPECT_FALSE(HelpPopups::IsActive());
  UI::StartTransition("gamescreen");
  Tick(3);
  EXPECT_FALSE(HelpPopups::IsActive());
  // Autoplay shows none and notes none.
  Game::autoPlay = true;
  HelpPopups::ShowOnce(HelpPopups::page_CREATURE_SHEEPPLANE);
  Game::autoPlay = false;
  EXPECT_FALSE(HelpPopups::IsActive());
  EXPECT_EQ(HelpPopups::viewedList.size(), 2u);
  // After clearing the data every page shows again.
  Game::ResetEverything();
  HelpPopups::ShowOnce(HelpPopups::page_CREATURE_BADDIE);
  EXPECT_TRUE(HelpPopups::IsActive());
}

// A page still up when the run is left goes with it: the next run is not
// frozen behind a page nobody can see.
TEST_F(HudTest, APageShowingWhenTheRunIsLeftIsClosedWithIt) {
  struct Case {
    const char* how;
    std::function<void(HudTest&)> leave;
  } cases[] = {
      // No key is read while a page shows: the HUD's pause button opens the menu.
      {"replay",
       [](HudTest& t) {
         t.ClickOn(Hud().Child("btn_Pause"));
         t.ClickPause("btn_Replay");
       }},
      {"main menu",
       [](HudTest& t) {
         t.ClickOn(Hud().Child("btn_Pause"));
         t.ClickPause("btn_MainMenu");
         UI::StartTransition("gamescreen");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    HelpPopups::viewedList.clear();
    StartRun(0, false);
    Tick();
    ASSERT_TRUE(HelpPopups::IsActive());
    c.leave(*this);
    EXPECT_FALSE(HelpPopups::IsActive());
    EXPECT_FALSE(HelpPopups::Clip()->visible);
    Press();
    Tick();
    Release();
    Tick();
    EXPECT_FALSE(GameVars::isLaunching) << "the new run plays";
  }
}

// ---------------------------------------------------------------- movies

TEST_F(HudTest, TheStoryWaitsOnItsLastFrameAndContinueGoesToTheRun) {
  UI::StartTransition("startmovie");
  auto* movie = dynamic_cast<pf::MovieClip*>(UI::CurrentScreenClip());
  ASSERT_NE(movie, nullptr);
  Frames(movie->totalFrames() + 30);
  EXPECT_EQ(movie->currentFrame(), movie->totalFrames());
  EXPECT_EQ(UI::CurrentScreenName(), "startmovie");
  ClickOn(movie->getChildByName("btn_Continue"));
  EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
  EXPECT_FALSE(movie->isPlaying());
}

TEST_F(HudTest, TheEndingGoesToTheResultsOnceByAClickOrByItsEnd) {
  for (bool click : {true, false}) {
    SCOPED_TRACE(click);
    UI::StartTransition("endmovie");
    auto* movie = dynamic_cast<pf::MovieClip*>(UI::CurrentScreenClip());
    ASSERT_NE(movie, nullptr);
    int results = 0;
    UI::transitionProbe = [&](std::string_view step) { results += step == "Enter levelcomplete"; };
    Frames(10);
    if (click) ClickOn(movie);
    Frames(movie->totalFrames() + 10);
    UI::transitionProbe = nullptr;
    EXPECT_EQ(results, 1);
    EXPECT_EQ(UI::CurrentScreenName(), "levelcomplete");
  }
}

}  // namespace

// ---------------------------------------------------------------- pieces nothing in play shows

namespace {

class HudPiecesTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    StartRun();
  }
  void TearDown() override {
    GameVars::tutorialPagesVisited.clear();
    GameVars::doingTutorial = false;
    HudController::numRacers = nullptr;
    HudTest::TearDown();
  }
  static pf::MovieClip* Piece(const char* name) { return Hud().ChildClip(name); }
  static bool Shown(const char* name) {
    pf::DisplayObject* d = Hud().Child(name);
    return d && d->visible;
  }
};

TEST_F(HudPiecesTest, TheyAreInTheClipAndStayHiddenInPlay) {
  const char* pieces[] = {"tutorial",  "tutorial.nextBtn", "raceOver",   "lapComplete",
                          "bendArrow", "lights",           "needle_rpm", "start_msg",
                          "extraTime", "startDrift",       "flipIt",     "driftChain"};
  for (const char* name : pieces) EXPECT_NE(Piece(name), nullptr) << name;
  for (const char* field : {"lap", "pos", "driftChain.textChain"})
    EXPECT_NE(Hud().ChildText(field), nullptr) << field;
  EXPECT_EQ(Piece("bendArrow")->totalFrames(), 6);
  EXPECT_GE(Piece("lights")->totalFrames(), 50) << "the last beep has its frame";
  for (int i = 0; i < 60; i++) Tick();
  for (const char* name : {"tutorial", "raceOver", "lapComplete", "bendArrow", "lights", "needle_rpm",
                           "start_msg", "extraTime", "startDrift", "flipIt", "driftChain", "lap", "pos"})
    EXPECT_FALSE(Shown(name)) << name;
}

// Pages 1, 3, 4 and 6 lead on to the next; a page seen in an earlier run
// is not shown again.
TEST_F(HudPiecesTest, TheTutorialShowsEachPageOnceAndLeadsOnFromSome) {
  struct Case {
    std::int32_t page;
    bool seenBefore;
    bool showing;           // after ShowTutorialPage
    std::int32_t afterEnd;  // the page after its end, 0: the tutorial stops
  } cases[] = {{1, false, true, 2}, {2, false, true, 0}, {3, false, true, 4}, {4, false, true, 5},
               {5, false, true, 0}, {6, false, true, 7}, {7, false, true, 0}, {2, true, false, 0}};
  Hud().InitTutorial();
  EXPECT_EQ(Hud().tutorialPage, 1);
  EXPECT_FALSE(GameVars::doingTutorial);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    GameVars::tutorialPagesVisited.clear();
    if (c.seenBefore) GameVars::AddVisitedTutorialPage(c.page);
    Hud().ShowTutorialPage(c.page);
    EXPECT_EQ(GameVars::doingTutorial, c.showing);
    EXPECT_TRUE(GameVars::HasTutorialPageBeenVisited(c.page));
    Hud().UpdateTutorial();
    EXPECT_EQ(Shown("tutorial"), c.showing);
    if (c.showing) {
      EXPECT_EQ(Piece("tutorial")->currentFrame(), c.page);
    }
    if (!c.showing) continue;
    Hud().EndTutorialPage();
    EXPECT_EQ(GameVars::doingTutorial, c.afterEnd != 0);
    if (c.afterEnd) {
      EXPECT_EQ(Hud().tutorialPage, c.afterEnd);
    }
  }
  // Its next button ends the page, and the press goes no further.
  GameVars::tutorialPagesVisited.clear();
  Hud().ShowTutorialPage(2);
  Hud().UpdateTutorial();
  int stagePresses = 0;
  stage_->addEventListener(pf::EventType::MOUSE_DOWN, [&](pf::Event&) { stagePresses++; });
  ClickOn(Piece("tutorial.nextBtn"));
  EXPECT_FALSE(GameVars::doingTutorial);
  EXPECT_EQ(stagePresses, 0);
}

TEST_F(HudPiecesTest, TheLapOverlayAndTheBendArrowShowForTheirTicks) {
  for (bool finished : {true, false}) {
    SCOPED_TRACE(finished);
    Hud().StartLapOverlay(finished);
    for (int i = 0; i < HudController::lapOverlayTicks; i++) {
      Hud().UpdateLapOverlay();
      ASSERT_EQ(Shown("raceOver"), finished) << i;
      ASSERT_EQ(Shown("lapComplete"), !finished) << i;
    }
    Hud().UpdateLapOverlay();
    EXPECT_FALSE(Shown("raceOver"));
    EXPECT_FALSE(Shown("lapComplete"));
    EXPECT_FALSE(Hud().lapOverlayActive);
  }
  Hud().StartLapOverlay(true);
  Hud().ResetLapOverlay();
  Hud().UpdateLapOverlay();
  EXPECT_FALSE(Shown("raceOver"));

  pf::MovieClip* arrow = Piece("bendArrow");
  Hud().SetBendArrow(4);
  EXPECT_TRUE(arrow->visible);
  EXPECT_EQ(arrow->currentFrame(), 4);
  double last = -1;
  for (int i = 1; i < HudController::bendArrowTimerMax; i++) {
    Hud().UpdateBendArrow();
    ASSERT_TRUE(arrow->visible) << i;
    if (i >= HudController::bendArrowGrowTicks) {
      EXPECT_DOUBLE_EQ(arrow->scaleX(), 1) << "grown in 20 ticks";
    } else {
      EXPECT_GT(arrow->scaleX(), 0);
    }
    last = arrow->scaleX();
  }
  EXPECT_DOUBLE_EQ(last, 1);
  Hud().UpdateBendArrow();
  EXPECT_FALSE(arrow->visible) << "gone after 60 ticks";
  EXPECT_EQ(arrow->currentFrame(), 1);
  Hud().SetBendArrow(2);
  Hud().SetBendArrow(0);
  EXPECT_FALSE(arrow->visible) << "frame 0 hides it at once";
}

TEST_F(HudPiecesTest, TheStartLightsStepAFrameATickAndBeepThreeTimes) {
  pf::MovieClip* lights = Piece("lights");
  Hud().StartStartLights();
  EXPECT_TRUE(lights->visible);
  std::vector<int> beeps;
  for (int t = 1; t <= lights->totalFrames(); t++) {
    pf::SoundOut::TheMixer()->stopAll();
    Hud().UpdateStartLights();
    if (pf::SoundOut::TheMixer()->voicesInUse() > 0) beeps.push_back(t);
    ASSERT_TRUE(lights->visible) << t;
    ASSERT_EQ(lights->currentFrame(), t);
  }
  EXPECT_EQ(beeps, (std::vector<int>{1, 23, 50}));
  Hud().UpdateStartLights();
  EXPECT_FALSE(lights->visible) << "hidden after its last frame";
  EXPECT_FALSE(Hud().startLightVisible);
}

TEST_F(HudPiecesTest, TheTextsAndTheirClipsFollowWhatTheyAreTold) {
  // The drift texts start from frame 1 when they come on, stop when they go.
  for (const char* name : {"startDrift", "flipIt", "driftChain"}) {
    SCOPED_TRACE(name);
    pf::MovieClip* text = Piece(name);
    auto show = [&](bool on) {
      if (std::string_view(name) == "startDrift") Hud().ShowStartDrifting(on);
      if (std::string_view(name) == "flipIt") Hud().ShowFlipIt(on);
      if (std::string_view(name) == "driftChain") Hud().ShowChain(on, 7);
    };
    show(true);
    EXPECT_TRUE(text->visible);
    EXPECT_TRUE(text->isPlaying());
    EXPECT_EQ(text->currentFrame(), 1);
    Frames(1);
    const int frame = text->currentFrame();
    show(true);
    EXPECT_EQ(text->currentFrame(), frame) << "already shown: not restarted";
    show(false);
    EXPECT_FALSE(text->visible);
    EXPECT_FALSE(text->isPlaying());
  }
  EXPECT_EQ(Hud().ChildText("driftChain.textChain")->text(), "x7");

  pf::MovieClip* extra = Piece("extraTime");
  Hud().ShowExtraTime(true);
  EXPECT_TRUE(extra->visible);
  Frames(extra->totalFrames() - 2);
  Hud().UpdateExtraTime();
  EXPECT_TRUE(extra->visible);
  Frames(1);
  Hud().UpdateExtraTime();
  EXPECT_FALSE(extra->visible) << "hidden at its last frame";

  Hud().InitStartPopup();
  EXPECT_FALSE(Shown("start_msg"));
  Hud().StartPopup();
  EXPECT_TRUE(Shown("start_msg"));
  EXPECT_EQ(Piece("start_msg")->currentFrame(), 1);

  struct Lap {
    std::int32_t lap, laps;
    const char* text;
  } laps[] = {{0, 3, "1/3"}, {1, 3, "1/3"}, {2, 3, "2/3"}, {5, 3, "3/3"}};
  for (const Lap& l : laps) {
    Game::goPlayer->currentLap = l.lap;
    GameVars::numLaps = l.laps;
    Hud().UpdateLap();
    EXPECT_EQ(Hud().ChildText("lap")->text(), l.text);
  }
  GameVars::numLaps = 1;
  Game::goPlayer->racePosition = 2;
  Hud().UpdatePosition();
  EXPECT_EQ(Hud().ChildText("pos")->text(), "3/0") << "no racing layer, no racers";
  HudController::numRacers = [] { return 8; };
  Hud().UpdatePosition();
  EXPECT_EQ(Hud().ChildText("pos")->text(), "3/8");
}

TEST_F(HudPiecesTest, TheRevNeedleEasesToItsGearAndTheBarMarksCheckpoints) {
  Game::goPlayer->zvel = 0;
  Game::goPlayer->turboVel = 0;
  Game::goPlayer->ypos = -10;  // airborne: the top gear timing
  const double target = (GameVars::GetGearTimeMax() - 1) * 320;
  Hud().tachoAngle = 0;
  Hud().UpdateTacho();
  EXPECT_NEAR(Hud().tachoAngle, target * 0.1, 1e-9);
  EXPECT_NEAR(Hud().Child("needle_rpm")->rotation(), target * 0.1 - 180, 1e-6);
  for (int i = 0; i < 300; i++) Hud().UpdateTacho();
  EXPECT_NEAR(Hud().tachoAngle, target, 1e-6);

  GameObj* a = GameObjects::AddObj(0, 0, 300);
  GameObj* b = GameObjects::AddObj(0, 0, 700);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->name = b->name = "checkpoint";
  Hud().InitProgressBarForLevel();
  EXPECT_EQ(Hud().progressBarCheckpoints, (std::vector<double>{300, 700}));
}

TEST_F(HudPiecesTest, TheUnwiredHandlersPauseOrOpenTheHelp) {
  Hud().ButtonMenuPressed();
  EXPECT_TRUE(PauseMenu::IsPaused());
  PauseMenu::Unpause();
  Hud().helpPressed();
  ASSERT_NE(UI::HelpMC(), nullptr);
  EXPECT_EQ(UI::HelpMC()->parent(), Hud().hudMC.get());
  EXPECT_TRUE(Game::pause);
  ClickOn(UI::HelpMC()->getChildByName("buttonOK"));
  EXPECT_FALSE(Game::pause);
}

// The rocket call rests while the bar is not full and pulses once it is.
TEST_F(HudPiecesTest, TheRocketCallRestsUntilTheBarIsFull) {
  pf::MovieClip* call = Hud().ChildClip("bombBar.hud_rocket_text");
  GameVars::isLaunching = false;
  GameVars::powerBarLevel = 0;
  Hud().Update();
  EXPECT_FALSE(call->isPlaying());
  EXPECT_FALSE(Hud().Child("bombBar.hud_rocket_button")->visible);
  GameVars::powerBarLevel = GameVars::powerBarMax;
  Hud().Update();
  EXPECT_TRUE(call->isPlaying());
  EXPECT_TRUE(Hud().Child("bombBar.hud_rocket_button")->visible);
}

}  // namespace
