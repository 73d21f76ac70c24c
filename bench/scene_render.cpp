// One frame render of a typical scene of play: the zone's sky, the sun, both
// parallax strips, the textured floor from the horizon down and 60
// depth-drawn objects (critters on the play lane, props behind it), from
// the play camera (height 400, depth 110). The floor's rows are also
// painted through the vector surface (Cairo), as a reference for the
// recorded bitmap fills the renderer uses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/Vars.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "road/RoadRender.h"

namespace {

struct Scene {
  pf::BitmapData screen{640, 480, true, 0};

  Scene() {
    ExternalData::Load(nullptr);
    GraphicObjects::InitOnce();
    Vars::InitOnce();
    Zones::InitOnce();
    GameObjects::InitOnce(800);
    Game::objectParameters.LoadObjectParams();
    PhysEditor::InitEditorObjectParameters();
    Game::InitBitmaps();
    Levels::LoadAll();
    RoadData::InitOnce();
    Game::road = std::make_unique<Road>();
    Game::road->InitOnce();
    Level* level = Levels::GetCurrent();
    if (level && level->roadLayout) Game::road->InitForLevel(level->roadLayout->GetBlocks(), 1);

    Game::gameState = Game::gameState_Play;
    Game::levelState = Game::levelState_Play;
    Game::pause = false;
    pf::Random::Seed(5);
    double heroX = 60000;
    auto add = [](const char* clip, int frame, double x, double y, double z, double scale) {
      GameObj* o = GameObjects::AddObj(x, y, z);
      o->dobj = GraphicObjects::GetDisplayObjByName(clip);
      o->frame = frame;
      o->scale = scale;
      o->is3DObject = true;
    };
    Game::goPlayer = GameObjects::AddObj(heroX, -330, GameVars::actionZpos);
    add("Test_Critter", 0, heroX, -330, GameVars::actionZpos, 2.6);
    for (int i = 0; i < 19; i++)
      add("Test_Critter", i % 3, heroX - 900 + 160 * i, -100 - 90 * (i % 4),
          GameVars::actionZpos + (i % 5) * 4 - 8, 2.2);
    const char* props[] = {"bb_foliage", "bb_rocks_big", "bb_rock_walls"};
    for (int i = 0; i < 40; i++) {
      double z = 240 + 20 * i;
      add(props[i % 3], i % 3, heroX + 300 + pf::Random::Next() * 3000 - 1500, 0, z, 2);
    }
    GameObj* moon = GameObjects::AddObj(0, 0, 0);
    moon->xpos = 340;
    moon->ypos = 110;
    GameVars::goMoon = moon;
    GameVars::moonFrame = 0;
    Game::camera.x = heroX + 300;
    Game::camera.y = 400;
    Game::camera.z = 110;
    RoadData::horizonX = 320;
    RoadData::horizonY = 300;
  }

  RoadRender_SideOn& renderer() { return static_cast<RoadRender_SideOn&>(*Game::road->GetRenderer()); }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_GameRender(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    Game::Render(scene.screen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GameRender)->Unit(benchmark::kMillisecond);

// The backgrounds and floor alone, as recorded by the frame above.
void BM_BackgroundAndFloorFills(benchmark::State& state) {
  Scene& scene = TheScene();
  Game::Render(scene.screen);
  const pf::BitmapFillList& fills = scene.renderer().g;
  state.counters["fills"] = double(fills.size());
  for (auto _ : state) {
    fills.drawInto(scene.screen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BackgroundAndFloorFills)->Unit(benchmark::kMillisecond);

// The same fills as one Cairo vector surface: a bitmap fill and a rectangle
// per fill.
void BM_BackgroundAndFloorCairo(benchmark::State& state) {
  Scene& scene = TheScene();
  Game::Render(scene.screen);
  const pf::BitmapFillList& fills = scene.renderer().g;
  pf::Shape shape;
  for (std::size_t i = 0; i < fills.size(); i++) {
    const pf::BitmapFill& f = fills[i];
    pf::Matrix m{f.sx, 0, 0, f.sy, f.tx, f.ty};
    shape.graphics.beginBitmapFill(std::const_pointer_cast<pf::BitmapData>(f.bitmap), &m, f.repeat, f.smooth);
    shape.graphics.drawRect(f.rect.x, f.rect.y, f.rect.width, f.rect.height);
    shape.graphics.endFill();
  }
  for (auto _ : state) {
    scene.screen.draw(shape);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BackgroundAndFloorCairo)->Unit(benchmark::kMillisecond);

}  // namespace
