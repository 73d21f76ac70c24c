/*
 * Draws a fixed set of staged game scenes and can write each one out as a PNG. Views works out the
 * list of scenes from the zones, and Run prepares the current level's road once, then stages,
 * renders and hands over one view at a time. Stage overwrites the shared game state (objects,
 * hero, moon, camera and horizon), so whatever was being played is lost. WritePictures is a caller
 * of Run that saves the screen from within the callback.
 */
#include "game/SceneTest.h"

#include <cmath>
#include <cstdio>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "core/Num.h"
#include "core/Utils.h"
#include "core/Vars.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "platform/Png.h"
#include "platform/Random.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "road/RoadRender.h"

namespace {

GameObj* AddSprite(const char* clip, std::int32_t frame, double x, double y, double z, double scale) {
  GameObj* o = GameObjects::AddObj(x, y, z);
  o->dobj = GraphicObjects::GetDisplayObjByName(clip);
  o->frame = frame;
  o->scale = scale;
  // RoadObjects::AddGameObjects skips objects without this flag, so a sprite would not reach the
  // strips.
  o->is3DObject = true;
  return o;
}

// Drawn with the object's own mirroring, as props are.
void DrawMirrored(RoadObj& r, RoadDrawSeg& strip, RoadRender& renderer) {
  GameObj& g = *r.gameObject;
  renderer.RenderBlockColorTransform(strip, r.zpos, g.dobj, ToInt32(g.frame), r.xpos, r.ypos, 0,
                                     r.scale * g.scale, g.xflip, nullptr);
}

// Props of the road data standing behind the play lane, from near to the
// horizon, spread over the width of the view: the zone's own group, or any
// billboard.
void AddProps(double heroX, std::int32_t sky) {
  // A sky of 3 looks for "group_props_zone3". A group that is missing or empty makes pick choose
  // from all billboards instead.
  const BillboardGroup* group = RoadData::GetBillboardGroupByName("group_props_zone" + std::to_string(sky));
  auto pick = [&]() -> const BillboardDef* {
    if (group && !group->billboards.empty())
      return RoadData::GetBillboardByName(group->billboards[std::size_t(
          Utils::RandBetweenInt(0, std::int32_t(group->billboards.size()) - 1))]);
    if (RoadData::billboardDefs.empty()) return nullptr;
    return RoadData::GetBillboardByIndex(
        Utils::RandBetweenInt(0, std::int32_t(RoadData::billboardDefs.size()) - 1));
  };
  struct Band {
    double z0, z1;
    std::int32_t count;
  } bands[] = {{270, 330, 2}, {330, 560, 6}, {560, 850, 7}, {850, 1100, 7}};
  for (const Band& b : bands)
    for (std::int32_t i = 0; i < b.count; i++) {
      const BillboardDef* def = pick();
      // Returns from the whole function, so the remaining bands get no props either.
      if (!def) return;
      // The depth decides the sideways range below: at 330 the spread is 1800 * 220 / 330 = 1200
      // either way, and at 1100 it is 5400.
      double z = Utils::RandBetweenFloat(b.z0, b.z1);
      // Wider rows further back, so that props fill the view.
      double spread = 1800 * (z - 110) / 330;
      double x = heroX + 300 + Utils::RandBetweenFloat(-spread, spread);
      GameObj* o = AddSprite(def->mcName.c_str(), def->frame, x, 0, z,
                             def->origScale * Utils::RandBetweenFloat(0.8, 1.2));
      o->xflip = def->useXFlip && Utils::RandBetweenInt(0, 1) == 1;
      // RenderDefault takes its mirroring from the draw slot, which AddGameObjects sets to false,
      // so the object's own xflip needs this function to show.
      o->renderFunction = DrawMirrored;
    }
}

}  // namespace

std::vector<SceneTestView> SceneTest::Views() {
  std::vector<SceneTestView> views;
  views.push_back({"start", 0, -330, 0, 0});
  // The play zones, then the catch-all (the zone of creature crash).
  std::int32_t last = Zones::LastPlayZoneIndex();
  // Going to last + 1 takes in the catch-all, and the size test ends the loop early when the list
  // has no such entry.
  for (std::int32_t i = 0; i <= last + 1 && std::size_t(i) < Zones::list.size(); i++) {
    const Zone& z = Zones::list[std::size_t(i)];
    bool catchAll = i == last + 1;
    // In metres: a zone from 200 with length 300 gives 350, which becomes a heroX of 35000 below.
    // The catch-all uses a fixed 500 instead of its own extent.
    double middle = catchAll ? 500 : z.x0 + z.length / 2.0;
    std::int32_t moon = z.bg0 >= 5 ? 1 : 0;
    views.push_back(
        {"zone" + std::to_string(i + 1) + "_" + z.name, middle * 100, -330, catchAll ? 2 : 0, moon});
  }
  views.push_back({"high_sky", 80000, -4000, 0, 0});
  return views;
}

void SceneTest::Stage(const SceneTestView& v) {
  // The seed depends only on the view, so a heroX of 80000 gives 80981 on each run. It has to be
  // set before AddProps makes its random choices.
  pf::Random::Seed(981 + std::uint64_t(std::abs(v.heroX)));
  // goPlayer and goMoon may still refer to the previous view's objects after this, so both are set
  // again below before anything is rendered.
  GameObjects::ClearAll();
  GameVars::gameMode = v.gameMode;
  GameVars::caveGameActive = false;
  GameVars::dreamMode = false;

  // The hero and a few critters on the play lane.
  Game::goPlayer = AddSprite("Test_Critter", 0, v.heroX, v.heroY, GameVars::actionZpos, 2.6);
  Game::goPlayer->name = "player";
  Game::goPlayer->colFlag_isPlayer = true;
  for (std::int32_t i = 0; i < 4; i++)
    AddSprite("Test_Critter", i % 3, v.heroX + 450 + 520 * i, -100, GameVars::actionZpos + 16 * (i % 2) - 8,
              2.2);
  AddSprite("Test_Critter", 4, v.heroX + 900, -900, GameVars::actionZpos, 2.2);
  // Zones are looked up only when there are at least two, the same condition SceneNow uses;
  // otherwise the props of sky 1 are taken.
  AddProps(v.heroX, Zones::list.size() < 2 ? 1 : Zones::GetZoneFromXpos_Hacked(v.heroX / 100).bg0);

  // The sun or moon on its arc.
  GameObj* moon = GameObjects::AddObj(0, 0, 0);
  // A fixed point on the arc: 260 gives xpos 340 and ypos of about 115.
  double t = 260;
  moon->xpos = 600 - t;
  moon->ypos = 200 - std::sin(M_PI * t / 800) * 100;
  GameVars::goMoon = moon;
  GameVars::moonFrame = v.moonFrame;

  // The hero's camera: ahead of the hero, rising as it climbs.
  double miny = Vars::GetVarAsNumber("camera_normal_miny");
  double ymin = Vars::GetVarAsNumber("camera_ymin"), yrange = Vars::GetVarAsNumber("camera_yrange");
  Game::camera.x = v.heroX + Vars::GetVarAsNumber("camera_normal_x");
  // Height is negative y. With camera_ymin at 400, a hero at -330 keeps the camera at miny, while
  // one at -4000 is scaled from miny at -400 towards miny + yrange at -yrange.
  Game::camera.y = v.heroY > -ymin ? miny : Utils::ScaleTo(miny, miny + yrange, -ymin, -yrange, v.heroY);
  Game::camera.z = GameVars::actionZpos + Vars::GetVarAsNumber("camera_normal_z");
  RoadData::horizonX = Vars::GetVarAsNumber("camera_normal_vanish_x");
  RoadData::horizonY = Vars::GetVarAsNumber("camera_normal_horizon");
}

bool SceneTest::Run(pf::BitmapData& screen, const std::function<void(const SceneTestView&)>& drawn) {
  // What the preparing screen does before the first run.
  RoadData::InitOnce();
  // GetCurrent loads the level's content first, which is what fills roadLayout.
  Level* level = Levels::GetCurrent();
  if (!level || !level->roadLayout || !Game::road) return false;
  // Once is enough, since the views differ in objects and camera but share this road.
  Game::road->InitForLevel(level->roadLayout->GetBlocks(), level->laps);
  Game::gameState = Game::gameState_Play;
  Game::levelState = Game::levelState_Play;
  Game::pause = false;
  for (const SceneTestView& v : Views()) {
    Stage(v);
    Game::Render(screen);
    // Must be called before the next pass, because each view is rendered into the same screen.
    drawn(v);
  }
  return true;
}

int SceneTest::WritePictures(const std::string& dir, pf::BitmapData& screen) {
  int status = 0, n = 0;
  bool ran = Run(screen, [&](const SceneTestView& v) {
    char number[16];
    // Numbers start at 1 and are padded to two digits, so the first picture is 01_start.png and
    // the files sort in view order.
    std::snprintf(number, sizeof number, "%02d", ++n);
    std::string path = dir + "/" + number + "_" + v.name + ".png", why;
    if (!pf::png::Write(screen, path, &why)) {
      std::fprintf(stderr, "trundlewick: %s: %s\n", path.c_str(), why.c_str());
      // A failed write is remembered but does not stop the run, so the remaining pictures are
      // still attempted and the result is 1.
      status = 1;
    }
  });
  if (!ran) {
    std::fprintf(stderr, "trundlewick: the first level has no road to draw\n");
    return 1;
  }
  return status;
}
