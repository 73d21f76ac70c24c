// Quick-time events: the idle manager and the button-mashing event.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/AppRoot.h"
#include "game/Game.h"
#include "game/QTEs.h"
#include "objects/GameObj.h"
#include "platform/Bitmap.h"
#include "platform/Events.h"
#include "platform/MovieClip.h"
#include "platform/Png.h"
#include "platform/Random.h"
#include "support/TestSupport.h"
#include "ui/UI.h"

namespace {

// Drives the button-mashing event through its manager without a frame loop: a test starts an
// event, dispatches clicks straight at its buttons and calls Update itself, once for each tick.
// SetUp supplies what the event works on, a root sprite for its panel and a hero whose velocity it
// sets. Both are lent to globals as raw pointers, so TearDown resets the manager first and clears
// the pointers after.
class QTEsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UI::ConnectToGame();
    pf::Random::Seed(11);
    hero.Init(0);  // as the pool hands it out
    root = std::make_shared<pf::Sprite>();
    AppRoot::theRoot = root.get();
    Game::goPlayer = &hero;
    QTEs::InitOnce();
  }
  void TearDown() override {
    QTEs::InitOnce();
    Game::goPlayer = nullptr;
    AppRoot::theRoot = nullptr;
  }
  // Unchecked, so it needs a started event. The reference lasts only as long as the event, which
  // the manager lets go when it ends.
  static QTE_Test1& Active() { return *static_cast<QTE_Test1*>(QTEs::currentActive.get()); }
  static void Click(pf::MovieClip* button) {
    pf::MouseEvent e(pf::EventType::CLICK, true, 0, 0);
    button->dispatchEvent(e);
  }
  static int LitCount(const QTE_Test1& q) {
    int lit = 0;
    // Checks as well as counts: a lit button whose index differs from currentButton fails here, so
    // a result of 1 means the current button alone is lit.
    for (int i = 0; i < 4; i++) {
      bool on = q.buttons[std::size_t(i)]->getChildByName("color")->visible;
      lit += on;
      if (on) {
        EXPECT_EQ(i, q.currentButton);
      }
    }
    return lit;
  }
  static int BarFrame(const QTE_Test1& q) {
    return static_cast<pf::MovieClip*>(q.titleMC->getChildByName("bar"))->currentFrame();
  }

  std::shared_ptr<pf::Sprite> root;
  GameObj hero;
};

TEST_F(QTEsTest, NothingIsActiveAndNothingPauses) {
  EXPECT_FALSE(QTEs::ShouldPauseGameplay());
  QTEs::Update();
  QTEs::Stop();
  EXPECT_EQ(QTEs::currentActive, nullptr);
  EXPECT_EQ(hero.xvel, 0);
}

TEST_F(QTEsTest, StartShowsThePanelWithOneLitButton) {
  QTEs::Start(7);  // any kind makes the button-mashing event
  ASSERT_NE(QTEs::currentActive, nullptr);
  QTE_Test1& q = Active();
  EXPECT_TRUE(QTEs::ShouldPauseGameplay());
  ASSERT_NE(q.titleMC, nullptr);
  EXPECT_EQ(q.titleMC->parent(), root.get());
  EXPECT_EQ(q.titleMC->currentFrame(), 1);
  ASSERT_EQ(q.buttons.size(), 4u);
  for (pf::MovieClip* b : q.buttons) ASSERT_NE(b, nullptr);
  EXPECT_EQ(LitCount(q), 1);
  EXPECT_EQ(BarFrame(q), 1);
  EXPECT_EQ(q.energy, 0);

  // For a look: the panel after three good clicks.
  for (int k = 0; k < 3; k++) Click(q.buttons[std::size_t(q.currentButton)]);
  pf::BitmapData picture(640, 480, false, 0xFF6FBFEA);
  picture.draw(*q.titleMC);
  pf::png::Write(picture, testing_support::OutputDir() + "/qte_panel.png");
}

TEST_F(QTEsTest, OnlyTheLitButtonAddsEnergy) {
  QTEs::Start(0);
  QTE_Test1& q = Active();
  int lit = q.currentButton;
  Click(q.buttons[std::size_t((lit + 1) % 4)]);
  EXPECT_EQ(q.energy, 0);
  EXPECT_EQ(q.currentButton, lit);
  for (int k = 1; k <= 11; k++) {
    Click(q.buttons[std::size_t(q.currentButton)]);
    EXPECT_NEAR(q.energy, 0.1 * k, 1e-9);
    EXPECT_EQ(LitCount(q), 1);
    // Frames 1 to 11 follow the energy; past full the bar stays full.
    EXPECT_EQ(BarFrame(q), std::min(11, int(1 + 10 * q.energy)));
  }
}

TEST_F(QTEsTest, AfterSixSecondsTheEnergySetsTheHerosSpeedAndTheEventEnds) {
  QTEs::Start(0);
  auto event = QTEs::currentActive;  // kept to look at once it has stopped
  QTE_Test1& q = Active();
  auto panel = q.titleMC;
  for (int k = 0; k < 11; k++) Click(q.buttons[std::size_t(q.currentButton)]);
  // 299 updates leave the event running and the hero still; the 300th ends it, which makes six
  // seconds at 50 updates a second.
  for (int t = 1; t < 300; t++) QTEs::Update();
  EXPECT_EQ(hero.xvel, 0);
  EXPECT_TRUE(QTEs::ShouldPauseGameplay());
  QTEs::Update();
  // The two factors form a direction of length 1, and 110 is 100 times the 1.1 energy of eleven
  // clicks, so energy past full still counts here though the bar stopped at 11.
  EXPECT_NEAR(hero.xvel, 0.6333 * 110, 0.05);
  EXPECT_NEAR(hero.yvel, -0.7739 * 110, 0.05);
  EXPECT_EQ(QTEs::currentActive, nullptr);
  EXPECT_FALSE(QTEs::ShouldPauseGameplay());
  EXPECT_EQ(panel->parent(), nullptr);
  // Its buttons click no more.
  for (pf::MovieClip* b : q.buttons) EXPECT_FALSE(b->hasEventListener(pf::EventType::CLICK));
}

}  // namespace
