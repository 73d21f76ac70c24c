// The shell's frame loop: one tick per frame, the render dropped after a
// frame that ran over 20 ms, autoplay, and the frame-rate measurement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/KeyReader.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "platform/Clock.h"
#include "shell/Main.h"
#include "support/TestSupport.h"

namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::Clock::SetSource([this] { return now; });
    root = std::make_shared<Main>();
    root->InitDrawScreen();
    // Each tick takes the time the test says for the frame it runs in.
    root->updateGameplay = [this] {
      ticks++;
      now += tickMs;
    };
    root->renderGame = [this](pf::BitmapData&) {
      renders++;
      now += renderMs;
    };
  }
  void TearDown() override {
    pf::Clock::SetSource(nullptr);
    Game::autoPlay = false;
    Game::usedebug = false;
    KeyReader::Reset();
  }

  // Runs one frame and says whether it rendered.
  bool Frame(double tick, double render = 0) {
    tickMs = tick;
    renderMs = render;
    int before = renders;
    root->MainLoop();
    return renders > before;
  }

  double now = 5000;
  double tickMs = 0, renderMs = 0;
  int ticks = 0, renders = 0;
  std::shared_ptr<Main> root;
};

TEST_F(MainLoopTest, RenderIsDroppedOnlyAfterAFrameOverTwentyMs) {
  // Each row: this frame's tick and render time, and whether it renders.
  struct Step {
    double tick, render;
    bool renders;
  } steps[] = {
      {5, 15, true},   // 20 ms exactly: the next frame still renders
      {5, 10, true},   // 15 ms
      {12, 9, true},   // 21 ms
      {3, 0, false},   // ...so this one skips; it measures only its tick, 3 ms
      {25, 5, true},   // renders, then measures 30 ms
      {21, 0, false},  // skipped, and its tick alone took 21 ms
      {1, 0, false},   // so this one skips again
      {1, 1, true},    // and renders once a tick is quick again
  };
  for (std::size_t i = 0; i < std::size(steps); i++)
    EXPECT_EQ(Frame(steps[i].tick, steps[i].render), steps[i].renders) << "frame " << i;
  EXPECT_EQ(ticks, int(std::size(steps))) << "a tick runs in every frame, skipped or not";
}

TEST_F(MainLoopTest, AutoplayRunsManyTicksAndNeverSkipsAgain) {
  {
    testing_support::TraceCapture quiet;  // the "VAR " lines
    Vars::InitOnce();
  }
  const int steps = Vars::GetVarAsInt("autoplay_num_steps");
  ASSERT_GT(steps, 1);
  Game::autoPlay = true;
  EXPECT_TRUE(Frame(30, 30));
  EXPECT_EQ(ticks, steps);
  EXPECT_TRUE(Frame(30, 30)) << "autoplay renders every frame";
  Game::autoPlay = false;
  EXPECT_TRUE(Frame(40, 0)) << "frame skip stays off after autoplay ends";
  EXPECT_TRUE(Frame(40, 0));
  EXPECT_EQ(ticks, 2 * steps + 2);
  EXPECT_FALSE(root->useFrameSkip);
}

TEST_F(MainLoopTest, FrameRateMeasurement) {
  // The first interval is the time since start, capped at a second.
  root->calcFrameTime();
  EXPECT_EQ(root->secondCounter, 1000);
  EXPECT_EQ(root->framecounter, 1);
  EXPECT_TRUE(std::isnan(root->fps)) << "no measurement until more than a second is summed";

  // A clock that goes backwards counts as 100 ms.
  now -= 50;
  root->calcFrameTime();
  EXPECT_DOUBLE_EQ(root->fps, 2 / 1100.0 * 1000) << "1000 + 100 ms: measured once past a second";
  EXPECT_EQ(root->secondCounter, 0);
  EXPECT_EQ(root->framecounter, 0);

  // Twenty-five frames of 40 ms make exactly a second: not yet more than one.
  for (int i = 0; i < 25; i++) {
    now += 40;
    root->calcFrameTime();
  }
  EXPECT_EQ(root->framecounter, 25);
  now += 40;
  root->calcFrameTime();
  EXPECT_DOUBLE_EQ(root->fps, 26 / 1040.0 * 1000);
}

TEST_F(MainLoopTest, SingleStepNeedsAPressOfAForEachFrame) {
  Game::usedebug = true;
  auto press = [](int code) { KeyReader::OnKeyDown(code); };
  auto release = [](int code) { KeyReader::OnKeyUp(code); };

  press(KeyReader::KEY_S);
  root->MainLoop();  // S turns single-step on; this frame is skipped already
  release(KeyReader::KEY_S);
  EXPECT_TRUE(root->singleStep);
  EXPECT_EQ(ticks, 0);
  root->MainLoop();
  EXPECT_EQ(ticks, 0) << "no tick without A";
  press(KeyReader::KEY_A);
  root->MainLoop();
  release(KeyReader::KEY_A);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(renders, 1);
  press(KeyReader::KEY_S);  // the key state still updates, so S turns it off
  root->MainLoop();
  EXPECT_FALSE(root->singleStep);
  EXPECT_EQ(ticks, 2);
}

TEST_F(MainLoopTest, SingleStepIsOffWhileTheEditorIsOpen) {
  Game::usedebug = true;
  Game::levelState = Game::levelState_Editor;
  KeyReader::OnKeyDown(KeyReader::KEY_S);
  root->MainLoop();
  KeyReader::OnKeyUp(KeyReader::KEY_S);
  root->MainLoop();
  Game::levelState = Game::levelState_Null;
  EXPECT_FALSE(root->singleStep);
  EXPECT_EQ(ticks, 2);
}

TEST_F(MainLoopTest, DebugKeysDoNothingInAReleaseBuild) {
  KeyReader::OnKeyDown(KeyReader::KEY_S);
  root->MainLoop();
  EXPECT_FALSE(root->singleStep);
  EXPECT_EQ(ticks, 1);
}

TEST(MainStage, ClearStageRemovesEveryChild) {
  auto root = std::make_shared<Main>();
  root->ClearStage();  // nothing to remove
  EXPECT_EQ(root->numChildren(), 0);
  for (int i = 0; i < 3; i++) root->addChild(std::make_shared<pf::Sprite>());
  root->ClearStage();
  EXPECT_EQ(root->numChildren(), 0);
}

}  // namespace
