// The edition's intro clips at start-up: which play, at what rate, where,
// what a click on them opens and when the start-up goes on.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "sponsor/Lic.h"

namespace {

// Plays an edition's intro on a headless runtime and watches what it does to the stage. A test
// starts an edition on root_, hands ShowIntro a callback that raises done_, then steps frames or
// delivers clicks and looks at the clip, the frame rate and the opened links. Lic and LicDef keep
// static state, so Start clears the intro before it changes the edition and TearDown clears both.
// The stage begins at 30 frames a second, which is the rate expected back after an intro.
class LicIntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_->frameRate = 30;
    stage_->addChild(root_);
  }
  void TearDown() override {
    Lic::ResetIntro();
    LicDef::Reset();
  }
  void Start(int edition) {
    // Start can run several times in one test, and the scaling test leaves its intro playing, so
    // the old clip goes before the edition changes.
    Lic::ResetIntro();
    ASSERT_TRUE(LicDef::Reset(edition));
    LicDef::InitFromPreloader(root_.get(), "file:///trundlewick", {});
  }
  // Steps frames until the intro is done; the number stepped.
  int RunUntilDone(int most = 400) {
    int n = 0;
    // The cap stops an endless intro from hanging the test: done_ then stays 0 and the caller's
    // check fails. A done_ left above 0 would end the loop before its first step, so loops over
    // editions zero it first.
    while (done_ == 0 && n < most) {
      runtime_.step();
      n++;
    }
    return n;
  }
  void Click() {
    // The point is where the intro is centred. The move comes first so that the pointer is over
    // the clip when the button goes down.
    stage_->deliverMouseMove(320, 240);
    stage_->deliverMouseButton(true, 320, 240);
    stage_->deliverMouseButton(false, 320, 240);
  }

  int done_ = 0;
  std::shared_ptr<pf::Stage> stage_ = std::make_shared<pf::Stage>();
  std::shared_ptr<pf::Sprite> root_ = std::make_shared<pf::Sprite>();
  pf::HeadlessBackend backend_;
  pf::Runtime runtime_{backend_, *stage_};
};

TEST_F(LicIntroTest, EditionsWithoutAnIntroGoOnBeforeShowIntroReturns) {
  for (int edition : {LICENSOR_DEVELOPMENT, LICENSOR_NOBRANDING, LICENSOR_QUILLBEAM, LICENSOR_QUILLBEAM_NOADS,
                      LICENSOR_GRISTWELL}) {
    Start(edition);
    done_ = 0;
    Lic::ShowIntro([this] { done_++; });
    EXPECT_EQ(done_, 1) << edition;
    EXPECT_EQ(Lic::Intro(), nullptr);
    EXPECT_EQ(root_->numChildren(), 0);
  }
}

TEST_F(LicIntroTest, ThisBuildsIntroPlaysCentredAtFiftyThenTheRateComesBack) {
  Start(LicDef::buildLicensor);
  Lic::ShowIntro([this] { done_++; });
  ASSERT_NE(Lic::Intro(), nullptr);
  EXPECT_EQ(Lic::Intro()->parent(), root_.get());
  EXPECT_EQ(Lic::Intro()->x(), 320);
  EXPECT_EQ(Lic::Intro()->y(), 240);
  EXPECT_EQ(stage_->frameRate, 50);
  int total = Lic::Intro()->totalFrames();
  EXPECT_GE(total, 100) << "about three seconds";

  Click();
  Click();
  ASSERT_EQ(backend_.openedUrls().size(), 2u) << "each click opens the link again";
  EXPECT_EQ(backend_.openedUrls()[0], "https://plenwoodgames.example/MoreGames") << "no referral query";

  int frames = RunUntilDone();
  EXPECT_EQ(done_, 1);
  // A clip starts on frame 1, so one of 150 frames needs 149 steps to reach its last.
  EXPECT_EQ(frames, total - 1) << "ends on its last frame";
  EXPECT_EQ(Lic::Intro(), nullptr);
  EXPECT_EQ(root_->numChildren(), 0);
  EXPECT_EQ(stage_->frameRate, 30);
  // One more frame would show a frame listener that outlived the clip, as done_ would go to 2.
  runtime_.step();
  EXPECT_EQ(done_, 1) << "once";
}

TEST_F(LicIntroTest, PortalVsIntroPlaysAtSixty) {
  Start(LICENSOR_VANDOREL);
  Lic::ShowIntro([this] { done_++; });
  EXPECT_EQ(stage_->frameRate, 60);
  RunUntilDone();
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(stage_->frameRate, 30);
}

TEST_F(LicIntroTest, AnIntroWithoutAMainLinkShowsTheHandAndOpensNothing) {
  for (int edition : {LICENSOR_VANDOREL_ONSITE, LICENSOR_RAVELTON, LICENSOR_BRENNOX, LICENSOR_OLVU}) {
    Start(edition);
    done_ = 0;
    Lic::ShowIntro([this] { done_++; });
    ASSERT_NE(Lic::Intro(), nullptr) << edition;
    EXPECT_TRUE(Lic::Intro()->buttonMode);
    Click();
    EXPECT_TRUE(backend_.openedUrls().empty()) << edition;
    RunUntilDone();
    EXPECT_EQ(done_, 1) << edition;
  }
}

TEST_F(LicIntroTest, AScalingEditionFitsItsIntroToANarrowDisplayOnly) {
  struct Case {
    int edition;
    int displayWidth;
    bool scaled;
  } cases[] = {
      {LICENSOR_KESTRUNE, 480, true},
      {LICENSOR_KESTRUNE, 640, false},
      {LICENSOR_ZANDREL, 480, false},  // its intro does not scale
  };
  for (const Case& c : cases) {
    Start(c.edition);
    Lic::displayAreaWidth = c.displayWidth;
    Lic::ShowIntro([this] { done_++; });
    ASSERT_NE(Lic::Intro(), nullptr) << c.edition;
    // width() includes the scale, so dividing by scaleX gives the clip's own width. A natural
    // width of 800 would then need 640 / 800 = 0.8 to fill the stage, whose width stays 640 on a
    // 480 display.
    double natural = Lic::Intro()->width() / Lic::Intro()->scaleX();
    ASSERT_GT(natural, 0);
    double want = c.scaled ? 640 / natural : 1;
    EXPECT_DOUBLE_EQ(Lic::Intro()->scaleX(), want) << c.edition << " at " << c.displayWidth;
    EXPECT_DOUBLE_EQ(Lic::Intro()->scaleY(), want) << c.edition << " at " << c.displayWidth;
  }
}

TEST_F(LicIntroTest, AOneFrameIntroEndsAtItsFirstFrameEvent) {
  ASSERT_TRUE(pf::Library::Define(
      "Intro_TestOneFrame",
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:tw="urn:trundlewick:clip")"
      R"( viewBox="-10 -10 20 20"><g tw:frame="1"><rect width="5" height="5"/></g></svg>)"));
  Start(LICENSOR_NOBRANDING);
  // This edition has no intro, so the callback runs at once, yet it stays stored. AddIntro below
  // uses it again, which is why done_ goes from 1 to 2.
  Lic::ShowIntro([this] { done_++; });
  ASSERT_EQ(done_, 1);
  Lic::AddIntro("Intro_TestOneFrame", 0);
  ASSERT_NE(Lic::Intro(), nullptr);
  EXPECT_EQ(stage_->frameRate, 30) << "rate 0 keeps the stage's";
  runtime_.step();
  EXPECT_EQ(done_, 2);
  EXPECT_EQ(Lic::Intro(), nullptr);
}

TEST_F(LicIntroTest, AMissingIntroClipOrRootGoesOnAtOnce) {
  Start(LICENSOR_NOBRANDING);
  Lic::ShowIntro([this] { done_++; });
  // The asked rate of 60 must not reach the stage when the clip can't be made, since no intro
  // would end and put 30 back.
  Lic::AddIntro("Intro_NoSuchClip", 60);
  EXPECT_EQ(done_, 2) << "no such clip";
  EXPECT_EQ(stage_->frameRate, 30);

  Lic::ResetIntro();
  LicDef::Reset();
  LicDef::InitFromPreloader(nullptr, "file:///trundlewick", {});
  Lic::ShowIntro([this] { done_++; });
  EXPECT_EQ(done_, 3) << "no root clip to show it on";
}

}  // namespace
