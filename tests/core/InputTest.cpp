// Keyboard and mouse state as the game polls it once per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KeyReader.h"
#include "core/MouseControl.h"
#include "platform/Display.h"

namespace {

// One frame of key events followed by the frame's update, and what the
// game then reads.
struct KeyFrame {
  std::string events;  // 'd' key down, 'u' key up, in order
  bool pressed;
  bool down;
};

class KeyReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<pf::Stage>();
    KeyReader::InitOnce(stage.get());
  }
  void TearDown() override { KeyReader::Reset(); }

  // Plays the frames in order on one reader, so a key held in one frame is still held in the next.
  // The update comes after the frame's events and before the reads, because Pressed changes only
  // there.
  void Run(const std::vector<KeyFrame>& frames, int code = KeyReader::KEY_P) {
    for (std::size_t i = 0; i < frames.size(); i++) {
      for (char e : frames[i].events) stage->deliverKey(e == 'd', code);
      KeyReader::UpdateOncePerFrame();
      EXPECT_EQ(KeyReader::Pressed(code), frames[i].pressed) << "frame " << i;
      EXPECT_EQ(KeyReader::Down(code), frames[i].down) << "frame " << i;
    }
  }

  // KeyReader is given a plain pointer, so the fixture keeps the stage alive; TearDown resets the
  // reader before this member is destroyed.
  std::shared_ptr<pf::Stage> stage;
};

TEST_F(KeyReaderTest, HeldKeyWithAutoRepeatIsPressedOnce) {
  // Four key-downs arrive while the key is held, yet only the first is a press, and a single
  // key-up ends the hold however many repeats came before it.
  Run({{"d", true, true}, {"d", false, true}, {"dd", false, true}, {"", false, true}, {"u", false, false}});
}

// The key is up again by the time of the update, so the poll sees neither a press nor a hold.
TEST_F(KeyReaderTest, DownAndUpInsideOneFrameIsLost) { Run({{"du", false, false}, {"", false, false}}); }

TEST_F(KeyReaderTest, ReleaseAndPressBetweenFramesIsANewPress) {
  // The key is down at the end of every frame here, so comparing one frame with the last would
  // miss the new presses. A key-up followed by a key-down starts the count again, even after a
  // repeat in the same frame.
  Run({{"d", true, true}, {"", false, true}, {"ud", true, true}, {"dud", true, true}});
}

TEST_F(KeyReaderTest, DownReadsTheLiveCounterBeforeTheUpdate) {
  stage->deliverKey(true, KeyReader::KEY_R);
  EXPECT_TRUE(KeyReader::Down(KeyReader::KEY_R));
  // Pressed is settled by the update, so it still says no while Down already says yes.
  EXPECT_FALSE(KeyReader::Pressed(KeyReader::KEY_R));
}

TEST_F(KeyReaderTest, ReinitListensOnceAndForgetsHeldKeys) {
  KeyReader::InitOnce(stage.get());
  KeyReader::InitOnce(stage.get());
  stage->deliverKey(true, KeyReader::KEY_M);
  // SetUp and the two calls above make three; a listener left from each would count this key-down
  // three times.
  EXPECT_EQ(KeyReader::keysDown[KeyReader::KEY_M], 1) << "one key-down adds exactly one";
  KeyReader::UpdateOncePerFrame();
  KeyReader::InitOnce(stage.get());  // a level start while M is held
  KeyReader::UpdateOncePerFrame();
  EXPECT_FALSE(KeyReader::Down(KeyReader::KEY_M));
  // The player never let go, but the count was cleared, so the repeat looks like a fresh press.
  stage->deliverKey(true, KeyReader::KEY_M);  // the next auto-repeat counts from 0 to 1
  KeyReader::UpdateOncePerFrame();
  EXPECT_TRUE(KeyReader::Pressed(KeyReader::KEY_M));
  EXPECT_EQ(stage->focus(), nullptr) << "the stage itself has the focus";
}

TEST_F(KeyReaderTest, DisabledReaderAnswersFalseAndIgnoresEvents) {
  KeyReader::Disable();
  stage->deliverKey(true, KeyReader::KEY_A);
  KeyReader::UpdateOncePerFrame();
  EXPECT_FALSE(KeyReader::Pressed(KeyReader::KEY_A));
  EXPECT_FALSE(KeyReader::Down(KeyReader::KEY_A));
  KeyReader::Enable();
  // The event was dropped, not put off: enabling the reader does not bring the key back.
  EXPECT_EQ(KeyReader::keysDown[KeyReader::KEY_A], 0);
}

TEST_F(KeyReaderTest, CodesOutsideTheTableAreIgnored) {
  // Codes index the key table, and these lie above and below it, so both the event and the reads
  // must check the range.
  stage->deliverKey(true, 300);
  stage->deliverKey(true, -1);
  KeyReader::UpdateOncePerFrame();
  EXPECT_FALSE(KeyReader::Pressed(300));
  EXPECT_FALSE(KeyReader::Down(-1));
}

TEST(KeyCodes, DotAndPeriodAreOneKey) {
  EXPECT_EQ(KeyReader::KEY_DOT, KeyReader::KEY_PERIOD);
  // The letters have consecutive codes, 25 steps from A to Z.
  EXPECT_EQ(KeyReader::KEY_Z - KeyReader::KEY_A, 25);
  EXPECT_EQ(KeyReader::KEY_F9, 120);
  EXPECT_EQ(KeyReader::KEY_NUM_9, 105);
}

class MouseControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<pf::Stage>();
    MouseControl::InitOnce(stage.get());
    MouseControl::Reset();
    // Deltas are measured from the last position, and these statics outlive a test, so each test
    // starts at the origin.
    MouseControl::ox = MouseControl::oy = MouseControl::x = MouseControl::y = 0;
  }
  std::shared_ptr<pf::Stage> stage;
};

TEST_F(MouseControlTest, MovesButtonsAndWheel) {
  stage->deliverMouseMove(100, 50);
  stage->deliverMouseMove(130, 40);
  EXPECT_EQ(MouseControl::x, 130);
  // 130 - 100 = 30 across and 40 - 50 = -10 down, measured from the event before.
  EXPECT_EQ(MouseControl::dx, 30);
  EXPECT_EQ(MouseControl::dy, -10);
  EXPECT_EQ(MouseControl::mouseVelX, 30);
  // The old position has already caught up, ready for the next delta.
  EXPECT_EQ(MouseControl::ox, 130);

  stage->deliverMouseButton(true, 200, 200);
  EXPECT_TRUE(MouseControl::buttonPressed);
  EXPECT_EQ(MouseControl::x, 130) << "a button event does not move the position";
  stage->deliverMouseButton(false, 200, 200);
  EXPECT_FALSE(MouseControl::buttonPressed);
  EXPECT_TRUE(MouseControl::buttonReleased);

  int got = 0;
  MouseControl::SetWheelHandler([&](int d) { got = d; });
  stage->deliverMouseWheel(-3, 0, 0);
  EXPECT_EQ(MouseControl::delta, -3);
  EXPECT_EQ(got, -3);
}

TEST_F(MouseControlTest, ReinitDoesNotListenTwice) {
  MouseControl::InitOnce(stage.get());
  stage->deliverMouseMove(10, 0);
  // The first listener sets ox to 10, so a second one would work out 10 - 10.
  EXPECT_EQ(MouseControl::dx, 10) << "a second listener would see dx 0";
  // No wheel handler survives setup, so one that refers to another test's locals cannot be called.
  EXPECT_FALSE(MouseControl::wheelFunction);
}

}  // namespace
