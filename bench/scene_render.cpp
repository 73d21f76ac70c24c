// Frame renders of play: the zone's sky, the sun, both parallax strips, the
// textured floor from the horizon down and N depth-drawn objects (a third
// of them critters on the play lane, the rest props behind it), from the
// play camera (height 400, depth 110) as it moves along, so that the strips
// scroll and the sprites fall on new fractions of a pixel every frame.
//
// Each benchmark runs today's paths as its reference in the same run: no
// wide kernels, every fill painted whole, nothing kept from the frame
// before, one thread. The floor's rows are also painted through the vector surface
// (Cairo), as a reference for the recorded bitmap fills.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "SideBySide.h"
#include "core/ExternalData.h"
#include "core/GraphicObjects.h"
#include "core/Vars.h"
#include "editor/PhysEditor.h"
#include "game/Game.h"
#include "game/GameVars.h"
#include "game/Levels.h"
#include "game/RoadLayout.h"
#include "game/RoadObjects.h"
#include "game/Zones.h"
#include "objects/GameObj.h"
#include "objects/GameObjects.h"
#include "platform/Bitmap.h"
#include "platform/DrawList.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Raster.h"
#include "platform/WorkerPool.h"
#include "road/Road.h"
#include "road/RoadData.h"
#include "road/RoadRender.h"

namespace {

constexpr double kHeroX = 60000;

struct Scene {
  pf::BitmapData screen{640, 480, true, 0};
  int frame = 0;

  Scene() {
    ExternalData::Load(nullptr);
    GraphicObjects::InitOnce();
    RoadData::CacheUnmarginedClips();  // as the preparing screen does
    Vars::InitOnce();
    Zones::InitOnce();
    GameObjects::InitOnce(1000);
    Game::objectParameters.LoadObjectParams();
    PhysEditor::InitEditorObjectParameters();
    Game::InitBitmaps();
    Levels::LoadAll();
    RoadData::InitOnce();
    Game::road = std::make_unique<Road>();
    Game::road->InitOnce();
    RoadObjects::Connect();  // the renderer draws game objects through the game
    Level* level = Levels::GetCurrent();
    if (level && level->roadLayout) Game::road->InitForLevel(level->roadLayout->GetBlocks(), 1);
    Game::gameState = Game::gameState_Play;
    Game::levelState = Game::levelState_Play;
    Game::pause = false;
    RoadData::horizonX = 320;
    RoadData::horizonY = 300;
  }

  // The hero, the moon and n objects; the same n gives the same scene.
  void populate(int n) {
    GameObjects::InitOnce(1000);
    pf::Random::Seed(5);
    auto add = [](const char* clip, int frame, double x, double y, double z, double scale) {
      GameObj* o = GameObjects::AddObj(x, y, z);
      o->dobj = GraphicObjects::GetDisplayObjByName(clip);
      o->frame = frame;
      o->scale = scale;
      o->is3DObject = true;
    };
    Game::goPlayer = GameObjects::AddObj(kHeroX, -330, GameVars::actionZpos);
    const char* props[] = {"bb_foliage", "bb_rocks_big", "bb_rock_walls"};
    int critters = n / 3;
    for (int i = 0; i < critters; i++)
      add("Test_Critter", i % 3, kHeroX - 900 + 2000.0 * i / std::max(1, critters), -100 - 90 * (i % 4),
          GameVars::actionZpos + (i % 5) * 4 - 8, 2.2);
    for (int i = 0; i < n - critters; i++) {
      double z = 240 + 780.0 * i / std::max(1, n - critters);
      add(props[i % 3], i % 3, kHeroX + 300 + pf::Random::Next() * 3000 - 1500, 0, z, 2);
    }
    GameObj* moon = GameObjects::AddObj(0, 0, 0);
    moon->xpos = 340;
    moon->ypos = 110;
    GameVars::goMoon = moon;
    GameVars::moonFrame = 0;
    frame = 0;
    place();
  }

  // The camera for the next frame: along 16 frames and back.
  void place(bool moving = true) {
    Game::camera.x = kHeroX + 300 + (moving ? (frame++ % 16) * 37.3 : 0);
    Game::camera.y = 400;
    Game::camera.z = 110;
  }

  RoadRender_SideOn& renderer() { return static_cast<RoadRender_SideOn&>(*Game::road->GetRenderer()); }

  // Today's paths, or the ones built to spare the frame.
  void paths(bool today) {
    pf::raster::SetWideKernels(!today);
    renderer().g.skipCovered = !today;
    renderer().g.reuseUnchanged = !today;
    renderer().banded = !today;
  }

  void backdrop() {
    RoadRender_SideOn& r = renderer();
    r.SetCameraPos(Game::camera.x, Game::camera.y, Game::camera.z);
    r.SetupRender(&screen, Game::road->roadSegs);
    r.scene = RoadRender_SideOn::Scene{};
    r.scene.moon = true;
    r.scene.moonX = 340;
    r.scene.moonY = 110;
    r.DrawBackdrop();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Game::Render with its painting: on several threads the scene is painted
// when its pixels are next used (in play, by the stage's compose).
void RenderNow(pf::BitmapData& screen) {
  Game::Render(screen);
  pf::DrawList::Settle();
}

// Game::Render with 0, 60, 200 and 800 objects. Goals: 200 objects at most
// 0.8 ms, 800 at most 2.5 ms (ours_us).
void BM_GameRender(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.populate(int(state.range(0)));
  bench::SideBySide(
      state,
      [&] {
        scene.paths(false);
        scene.place();
        RenderNow(scene.screen);
      },
      [&] {
        scene.paths(true);
        RenderNow(scene.screen);
      });
  scene.paths(false);
  state.counters["objects"] = double(state.range(0));
  state.counters["threads"] = pf::WorkerPool::Threads();
  state.SetLabel("ratio: x today's paths; goal ours_us: 200 <= 800, 800 <= 2500");
}
BENCHMARK(BM_GameRender)->Arg(0)->Arg(60)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same drawn in bands on the worker pool against one pass on the
// calling thread (the same recorded drawing).
void BM_GameRender_AgainstOneThread(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.populate(int(state.range(0)));
  scene.paths(false);
  bench::SideBySide(
      state,
      [&] {
        scene.renderer().banded = true;
        scene.place();
        RenderNow(scene.screen);
      },
      [&] {
        scene.renderer().banded = false;
        RenderNow(scene.screen);
      });
  scene.renderer().banded = true;
  state.counters["objects"] = double(state.range(0));
  state.counters["threads"] = pf::WorkerPool::Threads();
  state.SetLabel("ratio: x one thread");
}
// 200 objects in bands on 2, 4 and 6 threads, against one.
void BM_GameRender_Threads(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.populate(200);
  scene.paths(false);
  pf::WorkerPool::SetThreads(int(state.range(0)));
  bench::SideBySide(
      state,
      [&] {
        scene.renderer().banded = true;
        scene.place();
        RenderNow(scene.screen);
      },
      [&] {
        scene.renderer().banded = false;
        RenderNow(scene.screen);
      });
  scene.renderer().banded = true;
  pf::WorkerPool::SetThreads(0);
  state.counters["threads"] = double(state.range(0));
  state.SetLabel("ratio: x one thread");
}
BENCHMARK(BM_GameRender_Threads)->Arg(2)->Arg(4)->Arg(6)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GameRender_AgainstOneThread)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);

// The backgrounds and floor of a play frame alone. Goal: at most 0.5x
// today's time.
void BM_PlayFrameFills(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.populate(0);
  bench::SideBySide(
      state,
      [&] {
        scene.paths(false);
        scene.place();
        scene.backdrop();
      },
      [&] {
        scene.paths(true);
        scene.backdrop();
      });
  scene.paths(false);
  state.counters["fills"] = double(scene.renderer().g.size());
  state.SetLabel("ratio: x today's paths, goal <= 0.5");
}
BENCHMARK(BM_PlayFrameFills)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same with the camera standing still: the fills repeat and the frame
// before is copied.
void BM_PlayFrameFills_Still(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.populate(0);
  scene.place(false);
  bench::SideBySide(
      state,
      [&] {
        scene.paths(false);
        scene.backdrop();
      },
      [&] {
        scene.paths(true);
        scene.backdrop();
      });
  scene.paths(false);
  state.SetLabel("ratio: x today's paths");
}
BENCHMARK(BM_PlayFrameFills_Still)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The recorded fills, painted whole, against one Cairo vector surface of
// them: a bitmap fill and a rectangle per fill.
void BM_BackgroundAndFloorCairo(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.populate(0);
  scene.place(false);
  scene.backdrop();
  pf::BitmapFillList& fills = scene.renderer().g;
  fills.reuseUnchanged = false;
  pf::Shape shape;
  for (std::size_t i = 0; i < fills.size(); i++) {
    const pf::BitmapFill& f = fills[i];
    pf::Matrix m{f.sx, 0, 0, f.sy, f.tx, f.ty};
    shape.graphics.beginBitmapFill(std::const_pointer_cast<pf::BitmapData>(f.bitmap), &m, f.repeat, f.smooth);
    shape.graphics.drawRect(f.rect.x, f.rect.y, f.rect.width, f.rect.height);
    shape.graphics.endFill();
  }
  bench::SideBySide(
      state, [&] { fills.drawInto(scene.screen); }, [&] { scene.screen.draw(shape); });
  fills.reuseUnchanged = true;
  state.SetLabel("ratio: recorded fills x Cairo");
}
BENCHMARK(BM_BackgroundAndFloorCairo)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
