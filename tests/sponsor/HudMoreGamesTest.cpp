// The HUD's more-games button over runs: set up anew at every level start,
// one link a click whatever the number of runs, presses kept from the game.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/AppRoot.h"
#include "core/Audio.h"
#include "core/KeyReader.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "sponsor/Lic.h"
#include "sponsor/LicSettings.h"
#include "support/RunFixture.h"
#include "ui/HelpPopups.h"
#include "ui/HudController.h"
#include "ui/UI.h"

namespace {

// Plays short runs in which the HUD's button is clicked, and reads back the addresses the headless
// backend was asked to open. Begin picks the edition, runs the preloader entry and connects the
// sponsor and UI code before it builds the game, so it must be the first call in a test.
// Restarting the level within one test then shows whether a new start leaves the earlier click
// handling in place.
class HudMoreGamesTest : public RunFixture {
 protected:
  // The edition is settled before the HUD is made, as the preloader does.
  void Begin(int edition, const std::string& url) {
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(root_.get(), url, {});
    Lic::ConnectToGame();
    UI::ConnectToGame();
    RunFixture::SetUp();
    UI::InitOnce();
    Audio::InitOnce();
    stage_->addChild(root_);
    AppRoot::theStage = stage_.get();
    AppRoot::theRoot = root_.get();
    KeyReader::InitOnce(stage_.get());
    HelpPopups::viewedList = {1, 19, 20, 21, 22};
    GameVars::gameMode = 0;
    UI::StartTransition("gamescreen");
  }
  // Empty on purpose: the base setup must wait until Begin has chosen the edition, and Begin calls
  // it itself.
  void SetUp() override {}
  void TearDown() override {
    // These statics outlive the fixture, so the UI is reset and the root and stage pointers are
    // cleared while stage_ and root_ still exist.
    UI::InitOnce();
    AppRoot::theRoot = nullptr;
    AppRoot::theStage = nullptr;
    LicDef::Reset();
    RunFixture::TearDown();
  }
  static pf::MovieClip* Button() { return HudController::instance->ChildClip("btn_MoreGames"); }
  static std::string Label() {
    auto* field =
        dynamic_cast<pf::TextField*>(Button()->getChildByPath("buttonAnimation.buttonText.buttonName"));
    return field ? field->text() : "(none)";
  }
  void ClickOn(const pf::DisplayObject* obj) {
    // Bounds are taken in stage coordinates, so nesting and scaling are accounted for: x 100 with
    // width 40 gives a click at 120.
    pf::Rectangle r = obj->getBounds(stage_.get());
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage_->deliverMouseMove(x, y);
    stage_->deliverMouseButton(true, x, y);
    stage_->deliverMouseButton(false, x, y);
  }

  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::Sprite> root_ = std::make_shared<pf::Sprite>();
  pf::HeadlessBackend backend_;
  // Holds on to the backend and the stage, so it is declared after both and destroyed before them.
  pf::Runtime runtime_{backend_, *stage_};
};

TEST_F(HudMoreGamesTest, OnPortalVEveryLevelStartDrawsALabelAndAClickOpensItOnce) {
  Begin(LICENSOR_VANDOREL, "https://www.elsewhere.example/g");
  ASSERT_NE(Button(), nullptr);
  std::set<int> drawn;
  for (int run = 0; run < 12; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run > 0) Game::RestartLevel();
    Tick();
    ASSERT_TRUE(Button()->visible);
    const int index = Lic::MoreGamesOverrideIndex(Button());
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 5);
    drawn.insert(index);
    EXPECT_EQ(Label(), Lic::moreGamesText[index]);
    // Counted afresh each run, so an extra handler left by an earlier start would show as a growth
    // of two or more.
    const std::size_t before = backend_.openedUrls().size();
    ASSERT_TRUE(GameVars::isLaunching);
    ClickOn(Button());
    Tick();
    EXPECT_TRUE(GameVars::isLaunching) << "the press stopped at the button";
    ASSERT_EQ(backend_.openedUrls().size(), before + 1) << "one registration at a time";
    std::string from = Lic::moreGamesText[index];
    // Only the first space is replaced, and the label must contain one, since the result of find
    // is used directly as an index.
    from[from.find(' ')] = '_';
    EXPECT_EQ(backend_.openedUrls().back(),
              Lic::moreGamesTextLinks[index] + "?haref=trundlewick&src=spon&cm=trundlewick&from=" + from);
  }
  // Twelve starts share six possible indexes; a set of size one would mean the label never
  // changed.
  EXPECT_GT(drawn.size(), 1u) << "a label drawn anew at each start";
}

TEST_F(HudMoreGamesTest, ThisBuildsButtonOpensTheSponsorsLinkOnceARun) {
  Begin(LicDef::buildLicensor, "file:///trundlewick");
  for (int run = 0; run < 4; run++) {
    if (run > 0) Game::RestartLevel();
    Tick();
    ASSERT_TRUE(Button()->visible);
    ClickOn(Button());
  }
  // Compares the whole list: with handlers piling up over four starts it would hold 1 + 2 + 3 + 4
  // = 10 entries instead of 4.
  EXPECT_EQ(backend_.openedUrls(), std::vector<std::string>(4, std::string(LicSettings::plenwoodMoreGames)));
}

}  // namespace
