// A ride's rope: the rope end at its length from the ride's attach point
// toward the hero, and the pieces spread along it, shown or hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Utils.h"
#include "support/RunFixture.h"

namespace {

// The tests stretch a rope between a ride and the hero and check where its end and its pieces come
// to lie. The fixture starts a level, which fills the pool with rope pieces, and adds a ride with
// plain scale and heading. A test then places both objects, calls InitRope with the attach offset
// and the length, and calls UpdateRope, which returns the hero's end. The pieces are found by name
// in the shared object pool, so what one step does to them is still there in the next.
class RopeTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    Game::StartLevel();
    ride_ = GameObjects::AddObj(0, 0, 0);
    ride_->scale = 1;
    ride_->dir = 0;
    ride_->zpos = 220;
    Hero().scale = 1;
    Hero().dir = 0;
  }
  static GameObj& Hero() { return *Game::goPlayer; }
  static std::vector<GameObj*> Pieces() { return GameObjects::GetGameObjListByName("ropeObject"); }
  GameObj* ride_ = nullptr;
};

TEST_F(RopeTest, TheHeroIsPutAtTheRopesLengthFromTheRidesAttachPoint) {
  struct Case {
    const char* what;
    double rideX, rideY, rideDir, offX, offY;
    double heroX, heroY;
    double wantX, wantY;    // the rope end
    double wantBX, wantBY;  // the ride's attach point
  } cases[] = {
      {"hero on the attach point: straight right", 0, 0, 0, 0, 0, 0, 0, 400, 0, 0, 0},
      {"hero far to the left", 0, 0, 0, 0, 0, -1000, 0, -400, 0, 0, 0},
      {"hero straight below", 0, -400, 0, 0, 0, 0, 100, 0, 0, 0, -400},
      {"ride turned a quarter", 0, 0, Utils::PI / 2, -24, 72, -72, 1000, -72, 376, -72, -24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ride_->xpos = c.rideX;
    ride_->ypos = c.rideY;
    ride_->dir = c.rideDir;
    Hero().xpos = c.heroX;
    Hero().ypos = c.heroY;
    // The offset turns with the ride: at a quarter turn (-24, 72) becomes (-72, -24). The hero is
    // straight below that point, so the end lies 400 further down, at y = 376. The hero's distance
    // does not matter, just the direction.
    ride_->InitRope(0, 0, c.offX, c.offY, 400);
    const pf::Point e = ride_->UpdateRope();
    EXPECT_NEAR(e.x, c.wantX, 1e-9);
    EXPECT_NEAR(e.y, c.wantY, 1e-9);
    EXPECT_NEAR(ride_->rope->GetRopePosB().x, c.wantBX, 1e-9);
    EXPECT_NEAR(ride_->rope->GetRopePosB().y, c.wantBY, 1e-9);
    EXPECT_EQ(ride_->rope->GetRopePosA().x, e.x);
  }
}

TEST_F(RopeTest, PiecesSpreadFromTheHerosEndToTheRide) {
  ASSERT_EQ(Pieces().size(), 10u) << "the level start makes ten";
  ride_->xpos = 0;
  ride_->ypos = -400;
  Hero().xpos = 0;
  Hero().ypos = 0;
  ride_->InitRope(0, 0, 0, 0, 400);
  ride_->UpdateRope();
  const auto pieces = Pieces();
  for (std::size_t i = 0; i < pieces.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(pieces[i]->xpos, 0, 1e-9);
    // Ten pieces leave nine gaps, so piece 0 is on the hero's end at 0, piece 3 at -133.3 and
    // piece 9 on the ride at -400.
    EXPECT_NEAR(pieces[i]->ypos, -400.0 * double(i) / 9, 1e-9);
    EXPECT_EQ(pieces[i]->zpos, 220 - 0.1);
    EXPECT_TRUE(pieces[i]->visible);
  }
}

TEST_F(RopeTest, PiecesShowOrHideAsTheRideAsks) {
  struct Step {
    const char* what;
    int action;  // 0 a hidden update, 1 a shown one, 2 hide them all
    bool wantVisible;
  } steps[] = {{"a badger's hidden rope", 0, false},
               {"a glider's rope shows them again", 1, true},
               {"the boss hides them", 2, false}};
  ride_->InitRope(0, 0, 0, 0, 400);
  // The steps share the same pieces and their order matters: the shown update has to bring back
  // pieces that the step before it hid.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.action == 2)
      ride_->MakeRopeInvisible();
    else
      ride_->UpdateRope(s.action == 1);
    for (GameObj* p : Pieces()) EXPECT_EQ(p->visible, s.wantVisible);
  }
}

// However many pieces the pool could give, the hero is placed at the end.
TEST_F(RopeTest, FewPiecesStillPlaceTheHero) {
  struct Case {
    std::size_t keep;
  } cases[] = {{1}, {0}};
  Hero().xpos = 1000;
  Hero().ypos = 0;
  ride_->xpos = 0;
  ride_->ypos = 0;
  ride_->InitRope(0, 0, 0, 0, 400);
  // The counts go down because a piece switched off here is not switched on again. With one piece
  // left, a spread by i / (count - 1) would divide 0 by 0, hence the check for finite positions.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep);
    auto pieces = Pieces();
    for (std::size_t i = c.keep; i < pieces.size(); i++) pieces[i]->active = false;
    const pf::Point e = ride_->UpdateRope();
    EXPECT_EQ(e.x, 400);
    EXPECT_EQ(e.y, 0);
    for (GameObj* p : Pieces()) {
      EXPECT_TRUE(std::isfinite(p->xpos) && std::isfinite(p->ypos));
      EXPECT_EQ(p->xpos, 400) << "a single piece sits on the hero's end";
    }
  }
}

}  // namespace
