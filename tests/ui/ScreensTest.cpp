// The screen framework and the screens built so far: the names of the one
// table, the switch from one screen to the next, and what the title,
// credits, clear-data, preparing and help screens do when played through the
// stage as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/GraphicObjects.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "ui/ScreenFixture.h"
#include "ui/UI.h"
#include "ui/screens/UI_TitleScreen.h"

namespace {

// Plays the screens through a stage: a test starts a transition by name, presses and releases the
// mouse over the middle of an object, steps frames, then reads the current screen, its clip and
// the globals the handlers wrote. Find looks only inside the current screen's clip, so a path
// leads elsewhere after a switch, and pointers into a screen that was left last only until the
// next frame. Probes and callbacks given to UI can refer to a test's locals, so TearDown clears
// them before it resets UI; the list of saved sections is emptied before the base fixture goes
// down.
class ScreensTest : public ScreenFixture {
 protected:
  void TearDown() override {
    UI::transitionProbe = nullptr;
    UI::whenPrepared = nullptr;
    UI::InitOnce();
    SaveData::owners.clear();
    ScreenFixture::TearDown();
  }

  // A press and release at the middle of the object, through the stage.
  void ClickOn(const pf::DisplayObject* obj) {
    // ASSERT leaves only this helper: after a missing object the test itself goes on, with the
    // failure recorded.
    ASSERT_NE(obj, nullptr);
    // Bounds in the stage's own coordinates, which the mouse calls take: an object at x 100 and 40
    // wide is pressed at 120. The stage decides what lies there, so a click aimed at a hidden
    // object lands on what is behind it.
    pf::Rectangle r = obj->getBounds(stage_.get());
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }
  void ClickOn(std::string_view path) {
    SCOPED_TRACE(std::string(path));
    ClickOn(Find(path));
  }
  // Frames of the stage: the retired screens go, clips move on, the frame
  // handlers run.
};

TEST_F(ScreensTest, EveryNameOfTheTableMakesAScreenOnTopOfTheRoot) {
  // The names the game, its menus and the command line go by.
  const std::set<std::string> expected = {"title",           "achievements",    "levelselect",
                                          "levelcomplete",   "gamecomplete",    "areyousure_cleardata",
                                          "levelfailed",     "preparingscreen", "gamescreen",
                                          "credits",         "endmovie",        "startmovie",
                                          "seasonscreen",    "trackscreen",     "upgradescreen",
                                          "racestatsscreen", "trackinfoscreen", "shop",
                                          "bonusmodes"};
  const std::vector<std::string>& names = UI::ScreenNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  // The set hides repeats, so the size is compared too: with one name listed twice the sets would
  // still match, but 20 would differ from 19.
  EXPECT_EQ(names.size(), expected.size()) << "no name twice";

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(UI::IsScreenName(name));
    // No frame is stepped between names, so the child count below proves that the transition
    // itself takes the old clip off the root, without waiting for the frame that frees it.
    UI::StartTransition(name);
    EXPECT_EQ(UI::CurrentScreenName(), name);
    pf::DisplayObject* clip = UI::CurrentScreenClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->parent(), root_.get());
    // A run also puts the help pages' clip on the root.
    EXPECT_EQ(root_->numChildren(), name == "gamescreen" ? 2 : 1) << "the screen before is off the root";
  }
}

TEST_F(ScreensTest, AnUnknownNameIsRefusedBeforeTheCurrentScreenStops) {
  for (const char* name : {"Title", "gamescreen ", "game screen", "nosuchscreen"}) {
    EXPECT_FALSE(UI::IsScreenName(name)) << '"' << name << '"';
  }
  UI::StartTransition("credits");
  pf::DisplayObject* credits = UI::CurrentScreenClip();
  std::vector<std::string> steps;
  // Set after the credits are up, so the list holds only what the refused transition reports; an
  // Exit or Enter in it would mean the name was checked too late.
  UI::transitionProbe = [&](std::string_view step) { steps.emplace_back(step); };
  testing_support::TraceCapture trace;
  UI::StartTransition("nosuchscreen");
  EXPECT_TRUE(steps.empty()) << "the credits did not stop";
  EXPECT_EQ(UI::CurrentScreenName(), "credits");
  EXPECT_EQ(UI::CurrentScreenClip(), credits);
  EXPECT_EQ(credits->parent(), root_.get());
  EXPECT_TRUE(trace.contains("nosuchscreen")) << "the refusal is traced";
}

// Each step with the number of clips on the root and the current screen's
// name as it runs: the old clip is still on while its exit runs, no screen
// is current while the new one's entry runs, and its clip goes on after.
TEST_F(ScreensTest, TheOldScreenExitsBeforeTheNewOneEnters) {
  std::vector<std::string> steps;
  UI::transitionProbe = [&](std::string_view step) {
    steps.push_back(std::string(step) + " " + std::to_string(root_->numChildren()) + " '" +
                    UI::CurrentScreenName() + "'");
  };
  UI::StartTransition("title");  // the first: nothing to exit
  // (A run's help pages' clip is on the root with the game screen's.)
  UI::StartTransition("gamescreen");
  // The same name again isn't skipped: the old visit exits in full and a new one enters. If the
  // old stop ran after the new start, it would undo the state checked next.
  UI::StartTransition("gamescreen");
  EXPECT_EQ(Game::gameState, Game::gameState_Play) << "the new visit's level outlives the old one's stop";
  EXPECT_EQ(Game::levelState, Game::levelState_Play);
  EXPECT_EQ(Game::currentMC, UI::CurrentScreenClip());
  UI::StartTransition("shop");
  EXPECT_EQ(Game::gameState, Game::gameState_UI);
  EXPECT_EQ(Game::currentMC, nullptr);
  // Each entry is the step, the clips on the root and the current name. In "Exit title 1 ''" the
  // title's clip is still on the root but the name is already blank; the 2 at a gamescreen exit is
  // its own clip and the help pages'.
  const std::vector<std::string> expected = {
      "Enter title 0 ''",      "Exit title 1 ''",      "Enter gamescreen 0 ''", "Exit gamescreen 2 ''",
      "Enter gamescreen 0 ''", "Exit gamescreen 2 ''", "Enter shop 0 ''"};
  EXPECT_EQ(steps, expected);
}

TEST_F(ScreensTest, TheReturnNameIsTheLatestTransitionsAndNoNameOnlyStopsTheScreen) {
  // The third argument is the name to return to. Credits is started without one, which blanks the
  // name instead of keeping "title" from before.
  UI::StartTransition("achievements", nullptr, "title");
  EXPECT_EQ(UI::returnScreenName, "title");
  UI::StartTransition("credits");
  EXPECT_EQ(UI::returnScreenName, "");
  int done = 0;
  UI::StartTransition("title", [&] { done++; });
  EXPECT_EQ(done, 0) << "onDone runs only without a name";
  // An empty name is a request to stop: the clip leaves the root, nothing replaces it and the
  // callback has run by the time StartTransition returns. The count goes from 0 to 1, so the
  // callback passed along with "title" was dropped, not saved for later.
  UI::StartTransition("", [&] { done++; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(UI::CurrentScreenName(), "");
  EXPECT_EQ(UI::CurrentScreenClip(), nullptr);
  EXPECT_EQ(root_->numChildren(), 0);
}

TEST_F(ScreensTest, MenusRunAtThirtyFramesAndTheGameScreenAtFifty) {
  struct Case {
    const char* name;
    double frameRate;
  } cases[] = {{"title", 30}, {"gamescreen", 50}, {"levelcomplete", 30}, {"gamescreen", 50}, {"credits", 30}};
  for (const auto& c : cases) {
    // Values that no case expects, put back before each switch, so a rate of 30 left by an earlier
    // menu can't pass for one set by this transition. The order goes from menu to game and back
    // twice.
    stage_->frameRate = 12;
    stage_->quality = "low";
    UI::StartTransition(c.name);
    EXPECT_EQ(stage_->frameRate, c.frameRate) << c.name;
    EXPECT_EQ(stage_->quality, "high") << c.name;
  }
}

// A click handler that switches twice returns through its own button and
// screen, which live on until the next frame (the sanitizer build checks
// every touch of them).
TEST_F(ScreensTest, AHandlerThatSwitchesScreensReturnsThroughWholeObjects) {
  UI::StartTransition("title");
  auto* play = dynamic_cast<pf::MovieClip*>(Find("btn_PlayGame"));
  ASSERT_NE(play, nullptr);
  std::weak_ptr<pf::DisplayObject> titleClip = UI::CurrentScreenClip()->weak_from_this();
  std::weak_ptr<pf::DisplayObject> button = play->weak_from_this();
  // title and play are plain pointers that the handler follows after both switches; they are valid
  // there only because retired screens are held until the next frame.
  auto* title = static_cast<pf::DisplayObjectContainer*>(UI::CurrentScreenClip());
  int clicks = 0, titleChildren = 0;
  UI::AddAnimatedMCButton(play, [&](pf::MouseEvent&) {
    UI::StartTransition("credits");
    UI::StartTransition("areyousure_cleardata");
    // The old clips, touched after the switches.
    titleChildren = title->numChildren();
    clicks += play->currentFrame() > 0;
  });
  ClickOn(play);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(titleChildren, 10);
  EXPECT_EQ(UI::CurrentScreenName(), "areyousure_cleardata");
  EXPECT_FALSE(titleClip.expired()) << "kept while the handler unwinds";
  EXPECT_FALSE(button.expired());
  Frames(1);
  EXPECT_TRUE(titleClip.expired()) << "dropped at the next frame";
  EXPECT_TRUE(button.expired());
}

TEST_F(ScreensTest, TheTitleButtonsGoWhereTheySay) {
  // returnName is what the click leaves in returnScreenName: of these four only the achievements
  // are opened with a way back, and the empty entries check that no older name lingers.
  struct Case {
    const char* button;
    const char* screen;
    const char* returnName;
  } cases[] = {{"btn_Bonus", "bonusmodes", ""},
               {"btn_Achievements", "achievements", "title"},
               {"btn_Credits", "credits", ""},
               {"btn_ClearSave", "areyousure_cleardata", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    UI::StartTransition("title");
    ClickOn(c.button);
    EXPECT_EQ(UI::CurrentScreenName(), c.screen);
    EXPECT_EQ(UI::returnScreenName, c.returnName);
  }
  // Hidden in this build (and the top bar's home on the title): clicks on
  // them reach the title's clip and go nowhere.
  UI::StartTransition("title");
  for (const char* hidden : {"btn_Autoplay", "btn_Shop", "generic.btn_Home"}) {
    SCOPED_TRACE(hidden);
    ASSERT_NE(Find(hidden), nullptr);
    EXPECT_FALSE(Find(hidden)->visible);
    ClickOn(hidden);
    EXPECT_EQ(UI::CurrentScreenName(), "title");
  }
}

// The title's handlers that no button calls, reached from the title itself.
TEST_F(ScreensTest, TheTitleHandlersNoButtonCalls) {
  struct Run {
    void (*handler)(pf::MouseEvent&);
    std::int32_t mode;
  } runs[] = {{UI_TitleScreen::buttonTimetrialPressed, 1},
              {UI_TitleScreen::buttonCreatureCrashPressed, 2},
              {UI_TitleScreen::buttonCaveGamePressed, 3},
              {UI_TitleScreen::buttonUnlimitedGamePressed, 4}};
  pf::MouseEvent click(pf::EventType::CLICK, true, 0, 0);
  for (const Run& r : runs) {
    SCOPED_TRACE(r.mode);
    UI::StartTransition("title");
    // Each value is set to something the handler must change: mode 0 against 1 to 4, autoPlay on,
    // level index 2. A handler that left one alone would fail below.
    GameVars::gameMode = 0;
    Game::autoPlay = true;
    Levels::currentIndex = 2;
    r.handler(click);
    EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
    EXPECT_EQ(GameVars::gameMode, r.mode);
    EXPECT_FALSE(Game::autoPlay);
    EXPECT_EQ(Levels::currentIndex, 0);
  }
  Game::autoPlay = false;
  GameVars::gameMode = 0;

  UI::StartTransition("title");
  // The handlers from here on are mostly members, so the live title object is needed. title, tick,
  // name and local all point into this one visit and stay good because none of the calls below
  // leaves the title.
  auto* title = dynamic_cast<UI_TitleScreen*>(UI::currentScreen.get());
  ASSERT_NE(title, nullptr);
  // Hard mode flips, and the button's tick follows it.
  pf::DisplayObject* tick = Find("btn_HardMode.tick");
  ASSERT_NE(tick, nullptr);
  GameVars::hardMode = false;
  for (bool expected : {true, false}) {
    title->buttonHardModePressed(click);
    EXPECT_EQ(GameVars::hardMode, expected);
    EXPECT_EQ(tick->visible, expected);
  }
  // No end movie is ever available.
  title->buttonEndMoviePressed(click);
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  // The player's name into its field; the clip made visible.
  GameVars::playerName = "Pip";
  title->SetPlayerName();
  auto* name = dynamic_cast<pf::TextField*>(Find("textName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Pip");
  GameVars::playerName = "PLAYER";
  UI::CurrentScreenClip()->visible = false;
  pf::Event frame(pf::EventType::ENTER_FRAME);
  title->enterframe(frame);
  EXPECT_TRUE(UI::CurrentScreenClip()->visible);
  // Local music: the button hides while the file is chosen and shows again
  // when the choice completes; back to the game's music says so.
  std::vector<std::string> trace;
  // The sink writes into the local trace, so it has to be taken out again before the test ends;
  // the two lines are looked for after that.
  pf::SetTraceSink([&](std::string_view line) { trace.emplace_back(line); });
  pf::DisplayObject* local = Find("btn_localMusic");
  ASSERT_NE(local, nullptr);
  // (The platform offers no file dialog: the choice ends at once.)
  title->buttonUseLocalMusic(click);
  EXPECT_TRUE(local->visible);
  // With the choice over at once the button is already showing again, so it is hidden by hand to
  // give the completion handler something to undo.
  local->visible = false;
  title->ButtonPlayLocalMp3_Complete();
  EXPECT_TRUE(local->visible);
  Audio::playingLocalFile = true;
  UI_TitleScreen::buttonUseGameMusic(click);
  EXPECT_FALSE(Audio::playingLocalFile) << "the local file is forgotten";
  pf::SetTraceSink(nullptr);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "Play your own MP3 pressed"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "buttonUseGameMusic Pressed"), trace.end());
  EXPECT_EQ(UI::CurrentScreenName(), "title");
}

// Play starts a normal run from the first level, the first time through the
// start movie; dream mode stays as it was.
TEST_F(ScreensTest, PlayStartsANormalRunTheFirstTimeThroughTheStartMovie) {
  GameVars::startMoviePlayed = false;
  GameVars::dreamMode = true;
  for (int visit = 0; visit < 2; visit++) {
    SCOPED_TRACE(visit);
    // Set afresh on each visit to values a normal run doesn't have, so the second press, which
    // skips the movie, must reset mode, autoPlay and level as well.
    GameVars::gameMode = 3;
    Game::autoPlay = true;
    Levels::currentIndex = 2;
    UI::StartTransition("title");
    std::vector<std::string> entered;
    // Installed after the title is up, so the title's own entry isn't listed. substr(6) drops
    // "Enter ", turning "Enter startmovie" into "startmovie"; exits are ignored.
    UI::transitionProbe = [&](std::string_view step) {
      if (step.starts_with("Enter ")) entered.emplace_back(step.substr(6));
    };
    ClickOn("btn_PlayGame");
    // The first time the story plays until its Continue.
    if (visit == 0) {
      EXPECT_EQ(UI::CurrentScreenName(), "startmovie");
      Frames(3);
      ClickOn("btn_Continue");
    }
    // The probe refers to entered, which dies with this pass of the loop; left in place, the next
    // transition to the title would call it on a dead vector.
    UI::transitionProbe = nullptr;
    const std::vector<std::string> expected = visit == 0
                                                  ? std::vector<std::string>{"startmovie", "gamescreen"}
                                                  : std::vector<std::string>{"gamescreen"};
    EXPECT_EQ(entered, expected);
    EXPECT_EQ(UI::CurrentScreenName(), "gamescreen");
    EXPECT_TRUE(GameVars::startMoviePlayed);
    EXPECT_EQ(GameVars::gameMode, 0);
    EXPECT_FALSE(Game::autoPlay);
    EXPECT_EQ(Levels::currentIndex, 0);
    EXPECT_TRUE(GameVars::dreamMode);
  }
}

TEST_F(ScreensTest, TheTopBarShowsTheCashAndItsSoundButtonTogglesEffectsAndMusic) {
  GameVars::cash = 1234;
  UI::StartTransition("title");
  auto* cash = dynamic_cast<pf::TextField*>(Find("generic.textPlayerCash"));
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->text(), "1234");
  pf::DisplayObject* icon = Find("generic.btn_Sound.toggleIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->visible) << "the cross shows only while the effects are muted";

  // Each flag flips from its own state; the icon follows the effects.
  Audio::ToggleMuteSFX();
  UI::StartTransition("credits");
  EXPECT_TRUE(Find("generic.btn_Sound.toggleIcon")->visible);
  EXPECT_TRUE(Find("generic.btn_Home")->visible) << "the credits keep their home button";
  ClickOn("generic.btn_Sound");
  EXPECT_FALSE(Audio::IsMuteSFX());
  EXPECT_TRUE(Audio::IsMuteMusic());
  EXPECT_FALSE(Find("generic.btn_Sound.toggleIcon")->visible);
  ClickOn("generic.btn_Sound");
  EXPECT_TRUE(Audio::IsMuteSFX());
  EXPECT_FALSE(Audio::IsMuteMusic());
  EXPECT_EQ(UI::CurrentScreenName(), "credits") << "the sound button goes nowhere";

  GameVars::cash = 7;
  UI::UpdateGeneric();
  EXPECT_EQ(dynamic_cast<pf::TextField*>(Find("generic.textPlayerCash"))->text(), "7");
  ClickOn("generic.btn_Home");
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  UI::RemoveGeneric();
  UI::UpdateGeneric();  // no top bar: nothing
  UI::AddGeneric(nullptr);
  EXPECT_EQ(UI::GenericMC(), nullptr);
}

// The credit links open the makers' sites through the backend with the
// game's referral, and Back goes home.
TEST_F(ScreensTest, TheCreditLinksOpenWithTheReferral) {
  // The headless backend records the addresses asked for, and the test reads them back from it.
  // The runtime is declared after the backend it works with, so it is destroyed first.
  pf::HeadlessBackend backend;
  pf::Runtime runtime(backend, *stage_);
  UI::StartTransition("credits");
  ClickOn("btn_CreditCode");
  ClickOn("btn_CreditArt");
  ASSERT_EQ(backend.openedUrls().size(), 2u);
  for (const std::string& url : backend.openedUrls()) {
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(url.ends_with("/?gamereferral=vellup_credits")) << url;
  }
  EXPECT_NE(backend.openedUrls()[0], backend.openedUrls()[1]);
  EXPECT_EQ(UI::CurrentScreenName(), "credits");
  ClickOn("buttonBack");
  EXPECT_EQ(UI::CurrentScreenName(), "title");
}

TEST_F(ScreensTest, ClearingTheDataLeavesAFreshSaveAndNoKeepsEverything) {
  // The sections this test reads back, as the shell registers them.
  SaveData::owners = {{"gamevars", GameVars::ToSharedObject, GameVars::FromSharedObject},
                      {"stats", Stats::ToSharedObject, Stats::FromSharedObject}};
  auto progress = [] {
    GameVars::cash = 4321;
    GameVars::startMoviePlayed = true;
    Stats::Add("Total Launches", 3);
  };
  progress();
  UI::StartTransition("title");
  ClickOn("btn_ClearSave");
  ASSERT_EQ(UI::CurrentScreenName(), "areyousure_cleardata");
  ClickOn("btn_no");
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  EXPECT_EQ(GameVars::cash, 4321);
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "No writes nothing";

  ClickOn("btn_ClearSave");
  ClickOn("btn_yes");
  EXPECT_EQ(UI::CurrentScreenName(), "title");
  EXPECT_EQ(GameVars::cash, 0);
  EXPECT_FALSE(GameVars::startMoviePlayed) << "the next Play shows the start movie";
  EXPECT_EQ(Stats::GetValueByName("Total Launches"), 0);
  ASSERT_TRUE(std::filesystem::exists(SaveFile())) << "written at once";
  const std::string saved = testing_support::ReadFile(SaveFile());
  // Progress is made again in memory after the clear, so the zeros seen after Load come from the
  // file. Without this step they would be the ones the clear left, and a Load that did nothing
  // would go unnoticed.
  progress();
  SaveData::Load();
  EXPECT_EQ(GameVars::cash, 0) << saved;
  EXPECT_FALSE(GameVars::startMoviePlayed);
  EXPECT_EQ(Stats::GetValueByName("Total Launches"), 0);
}

TEST_F(ScreensTest, TheHelpOverlayPagesOverTheTitleAndGoesWithIt) {
  UI::StartTransition("title");
  ClickOn("btn_Help");
  pf::MovieClip* help = UI::HelpMC();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->parent(), UI::CurrentScreenClip()) << "over the title's clip";
  EXPECT_FALSE(help->getChildByName("generic")->visible);
  ASSERT_GE(UI::numHelpPages, 3);
  EXPECT_EQ(UI::numHelpPages, help->totalFrames());
  auto prev = [&] { return help->getChildByName("buttonPrev"); };
  auto next = [&] { return help->getChildByName("buttonNext"); };
  // Forward to the last page and one more, then back to the first.
  for (int page = 0; page < UI::numHelpPages; page++) {
    SCOPED_TRACE(page);
    EXPECT_EQ(UI::helpPage, page);
    EXPECT_EQ(help->currentFrame(), page + 1);
    EXPECT_EQ(prev()->visible, page > 0);
    EXPECT_EQ(next()->visible, page < UI::numHelpPages - 1);
    if (page < UI::numHelpPages - 1) ClickOn(next());
  }
  UI::helpPage = UI::numHelpPages;  // out of range: held to the last page
  // Next is hidden on the last page and a hidden button takes no click, so it is shown to let the
  // press through.
  next()->visible = true;
  ClickOn(next());
  EXPECT_EQ(UI::helpPage, UI::numHelpPages - 1);
  // Ends when Prev hides on page 0, at most numHelpPages - 1 clicks away; the count keeps a Prev
  // that never hides from looping for ever.
  for (int i = 0; i < UI::numHelpPages + 1 && prev()->visible; i++) ClickOn(prev());
  EXPECT_EQ(UI::helpPage, 0);

  Game::pause = true;
  ClickOn(help->getChildByName("buttonOK"));
  EXPECT_EQ(UI::HelpMC(), nullptr);
  EXPECT_FALSE(Game::pause);
  EXPECT_EQ(UI::CurrentScreenName(), "title");

  // Opened again and left with the title: its buttons go with the title's.
  const std::size_t titleButtons = UI::ButtonListSize();
  ClickOn("btn_Help");
  EXPECT_EQ(UI::ButtonListSize(), titleButtons + 3) << "the overlay's three land in the title's list";
  ClickOn(UI::HelpMC()->getChildByName("buttonNext"));
  EXPECT_EQ(UI::helpPage, 1);
  // The overlay is still open here. Its buttons share the title's list, so the one release on
  // leaving covers both, and no button of a removed clip stays registered.
  UI::StartTransition("gamescreen");
  EXPECT_FALSE(UI::IsButtonListOpen()) << "released with the title";
}

TEST_F(ScreensTest, TheYesNoDialogAnswersOnceAndGoes) {
  UI::StartTransition("credits");
  auto* parent = dynamic_cast<pf::DisplayObjectContainer*>(UI::CurrentScreenClip());
  std::vector<bool> answers;
  for (const char* button : {"btn_yes", "btn_no"}) {
    // Both dialogs append to the same answers, so exactly two entries at the end, true then false,
    // show that each button called back once.
    UI::AddAreYouSureDialog(parent, "Sell the cow?", [&](bool yes) { answers.push_back(yes); });
    pf::MovieClip* dialog = UI::DialogMC();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(parent->getChildIndex(dialog), parent->numChildren() - 1) << "on top";
    EXPECT_EQ(dynamic_cast<pf::TextField*>(dialog->getChildByName("textQuestion"))->text(), "Sell the cow?");
    ClickOn(dialog->getChildByName(button));
    EXPECT_EQ(UI::DialogMC(), nullptr);
    EXPECT_EQ(parent->getChildIndex(dialog), -1);
  }
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(ScreensTest, ThePreparingScreenFillsItsBarOneGraphicAFrameThenShowsTheTitle) {
  UI::StartTransition("preparingscreen");
  auto* bar = dynamic_cast<pf::MovieClip*>(Find("prepare_bar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(bar->totalFrames(), 10);
  EXPECT_EQ(bar->currentFrame(), 1);
  EXPECT_FALSE(Find("buttonPlayWithHighcores")->visible) << "this edition has no play-with-scores link";
  int last = 1;
  // One graphic a frame, 166 in all: after 165 frames the screen is still preparing and the bar
  // short of its end, and one more frame finishes the work and switches to the title.
  for (int step = 1; step <= 165; step++) {
    Frames(1);
    ASSERT_EQ(UI::CurrentScreenName(), "preparingscreen") << step;
    EXPECT_GE(bar->currentFrame(), last) << step;
    last = bar->currentFrame();
  }
  EXPECT_LT(last, bar->totalFrames());
  Frames(1);
  EXPECT_EQ(UI::CurrentScreenName(), "title") << "the 166th graphic done";
  // bar belongs to the screen just left. It can still be read because retired screens are kept
  // until the next frame; another Frames(1) before this line would leave it dangling.
  EXPECT_EQ(bar->currentFrame(), bar->totalFrames()) << "full while the last graphic rendered";
  // Looked up with count first, since the index operator of a map would insert an empty entry for
  // a missing name and the arrow would then follow a null pointer.
  ASSERT_NE(GraphicObjects::dict.count("bg"), 0u);
  ASSERT_NE(GraphicObjects::dict.count("GenericShadow"), 0u);
  EXPECT_EQ(GraphicObjects::dict["bg"]->flags, 2) << "no margin";
  EXPECT_EQ(GraphicObjects::dict["floor_tex"]->flags, 2);
  EXPECT_EQ(GraphicObjects::dict["GenericShadow"]->flags, 0) << "with the margin";

  // Tools start elsewhere, once.
  int prepared = 0;
  // With this callback set, finishing calls it in place of going to the title. 175 frames are nine
  // more than the 166 needed, which shows that later frames don't call it again.
  UI::whenPrepared = [&] { prepared++; };
  UI::StartTransition("preparingscreen");
  Frames(175);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(UI::CurrentScreenName(), "preparingscreen");
}

// Every child the screens read by name is in their authored clips, and
// every animated button among them has the three labels it plays.
TEST_F(ScreensTest, EveryNamedChildTheScreensReadIsInTheirClips) {
  const std::vector<std::string> topBar = {"generic", "generic.btn_Sound", "generic.btn_Home",
                                           "generic.textPlayerCash", "generic.btn_Sound.toggleIcon"};
  const std::set<std::string> withTopBar = {"Screen_Start", "Screen_Credits", "Screen_Achievements",
                                            "Screen_Bonus"};
  // animated lists buttons that need a buttonAnimation clip with its labels; others lists paths
  // that only have to exist, whatever their type.
  struct Case {
    const char* clip;
    std::vector<std::string> animated;  // animated buttons
    std::vector<std::string> others;
  } cases[] = {
      {"Screen_Start",
       {"btn_Autoplay", "btn_PlayGame", "btn_Bonus", "btn_Shop", "btn_ClearSave", "btn_Credits",
        "btn_Achievements", "btn_Help", "btn_MoreGame", "btn_AddSite", "generic.btn_Sound",
        "generic.btn_Home", "btn_HardMode", "btn_localMusic"},
       {"anim_title", "infoBonus", "infoBonus.popup", "infoBonus.popup.infoText", "btn_k4", "mainLogo",
        "mainLogo.plenwoodGames", "textName", "btn_HardMode.tick"}},
      {"Screen_Credits",
       {"buttonBack", "btn_CreditCode", "btn_CreditArt", "generic.btn_Sound", "generic.btn_Home"},
       {}},
      {"Screen_ClearSave", {"btn_yes", "btn_no"}, {}},
      {"Screen_Preparing", {}, {"prepare_bar", "buttonPlayWithHighcores"}},
      {"Screen_Help", {"buttonPrev", "buttonNext", "buttonOK"}, {"generic"}},
      {"Dialog_AreYouSure", {"btn_yes", "btn_no"}, {"textQuestion"}},
      {"Screen_Achievements",
       {"stats.inner.buttonNextPage", "stats.inner.btn_Stats", "btn_MainMenu", "btn_MoreGame",
        "generic.btn_Sound", "generic.btn_Home"},
       {"holder", "achievement.txt_AchNum", "achievement.txt_AchName", "achievement.txt_AchDesc",
        "achievement.tick", "stats.inner.txt_Name", "stats.inner.txt_Value", "awardimg"}},
      {"Button_Achieve_Num", {}, {"buttonName", "buttonAnimation.buttonText.buttonName"}},
      {"Transition", {}, {"screenA", "screenB"}},
      {"Screen_Bonus",
       {"buttonOK", "btn_TimeTrial", "btn_CreatureCrash", "btn_CaveGame", "btn_Unlimited", "btn_DreamMode",
        "btn_MoreGame", "generic.btn_Sound", "generic.btn_Home"},
       {"txtBonusScores", "info1.popup.infoText", "info2.popup.infoText", "info3.popup.infoText",
        "info4.popup.infoText", "info5.popup.infoText", "btn_DreamMode.tick", "randomPic"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    std::shared_ptr<pf::MovieClip> clip = pf::Library::Create(c.clip);
    ASSERT_NE(clip, nullptr);
    std::vector<std::string> others = c.others;
    if (withTopBar.count(c.clip)) others.insert(others.end(), topBar.begin(), topBar.end());
    for (const std::string& path : others) EXPECT_NE(clip->getChildByPath(path), nullptr) << path;
    for (const std::string& path : c.animated) {
      // A missing child gives null, and dynamic_cast of null is null, so one check covers both a
      // wrong path and a child that is no MovieClip.
      auto* button = dynamic_cast<pf::MovieClip*>(clip->getChildByPath(path));
      ASSERT_NE(button, nullptr) << path;
      auto* anim = dynamic_cast<pf::MovieClip*>(button->getChildByName("buttonAnimation"));
      ASSERT_NE(anim, nullptr) << path;
      std::set<std::string> labels;
      for (const pf::FrameLabel& l : anim->currentLabels()) labels.insert(l.name);
      for (const char* label : {"over", "out", "clicked"})
        EXPECT_TRUE(labels.count(label)) << path << " " << label;
    }
  }
  // The loop above checked only that the paths exist; these two are used as text fields, so their
  // type matters too. The first letter picks the clip: t for the dialog, otherwise the start
  // screen.
  for (const char* field : {"textQuestion", "generic.textPlayerCash"}) {
    std::shared_ptr<pf::MovieClip> clip =
        pf::Library::Create(field[0] == 't' ? "Dialog_AreYouSure" : "Screen_Start");
    EXPECT_NE(dynamic_cast<pf::TextField*>(clip->getChildByPath(field)), nullptr) << field;
  }
}

}  // namespace
