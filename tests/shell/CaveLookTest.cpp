// How the cave game looks in flight: a pilot flies the tunnel and the scene is
// drawn along the way. Behind the walls the cave's own scenery stands at
// depth and goes past slower than the walls, so the flight reads as a
// flight through a cave and not over a still picture. The pictures go to
// the test output for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/DisplayObj.h"
#include "core/Vars.h"
#include "game/Zones.h"
#include "objects/PhysObjs.h"
#include "platform/Bitmap.h"
#include "support/RunFixture.h"
#include "ui/HelpPopups.h"

namespace {

class CaveLookTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    for (std::int32_t page = 1; page <= 22; page++) HelpPopups::viewedList.push_back(page);
    GameVars::gameMode = 3;
    Game::StartLevel();
  }
  void TearDown() override {
    Release();
    GameVars::gameMode = 0;
    RunFixture::TearDown();
  }
  // One tick of a pilot that holds while the hero is below the middle of the
  // gap some way ahead and lets go above it.
  static void Fly() {
    const GameObj& hero = *Game::goPlayer;
    const auto walls = GameObjects::GetGameObjListByName("cavewall");
    double columnX = 1e18;
    for (GameObj* w : walls)
      if (w->state == 0 && w->xpos > hero.xpos + 500) columnX = std::min(columnX, w->xpos);
    std::vector<double> ys;
    for (GameObj* w : walls)
      if (w->state == 0 && w->xpos == columnX) ys.push_back(w->ypos);
    std::sort(ys.begin(), ys.end());
    double middle = GameVars::caveGameCentreY;
    for (std::size_t i = 0; i + 1 < ys.size(); i++)
      if (ys[i] <= hero.ypos && hero.ypos <= ys[i + 1]) middle = (ys[i] + ys[i + 1]) / 2;
    const bool below = hero.ypos > middle;
    if (below && !Game::buttonPressed) Press();
    if (!below && Game::buttonPressed) Release();
    Tick();
  }
  // The cave's scenery (not walls, pickups or the hero) within a screen or
  // so of the hero, its height taken into account.
  static std::vector<GameObj*> SceneryNear() {
    std::vector<GameObj*> seen;
    const BackgroundGroup* group = Zones::GetBackgroundGroup("group_air6");
    const GameObj& hero = *Game::goPlayer;
    for (const auto& o : GameObjects::objs) {
      if (!o->active || !o->physobj || !group) continue;
      bool ofGroup = false;
      for (const auto& item : group->objects) ofGroup |= item.name == o->physobj->name;
      if (!ofGroup) continue;
      const double reach =
          o->dobj ? o->dobj->GetBitmapData(std::int32_t(o->frame))->height() * o->scale / 2 : 0;
      if (std::abs(o->xpos - hero.xpos) < 3000 && std::abs(o->ypos - hero.ypos) < 2500 + reach)
        seen.push_back(o.get());
    }
    return seen;
  }
};

TEST_F(CaveLookTest, TheCavesSceneryStandsBehindTheTunnelAndGoesPast) {
  // Through half a minute of flight the cave's scenery is near the hero at
  // most moments, and always deeper than the tunnel's lane.
  int moments = 0, withScenery = 0;
  for (int i = 0; i < 1500; i++) {
    Fly();
    if (i % 25 != 0) continue;
    const auto seen = SceneryNear();
    moments++;
    withScenery += !seen.empty();
    for (GameObj* o : seen) EXPECT_GT(o->zpos, Game::goPlayer->zpos + 20) << "scenery in the tunnel's lane";
  }
  ASSERT_EQ(Game::goPlayer->state, 0) << "the pilot crashed";
  EXPECT_GE(withScenery, moments / 2);

  // The picture is not the backdrop with a few walls on it: much of it
  // changes as the hero flies ten ticks on (a fifth to a quarter of it,
  // with what the tests before this one left in the art caches).
  auto a = Shot("cave_a.png");
  for (int i = 0; i < 10; i++) Fly();
  auto b = Shot("cave_b.png");
  for (int i = 0; i < 200; i++) Fly();
  Shot("cave_c.png");
  int changed = 0;
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2) changed += a->getPixel(x, y) != b->getPixel(x, y);
  EXPECT_GT(changed, 640 * 480 / 4 / 6);
}

}  // namespace
