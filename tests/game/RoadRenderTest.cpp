// The base renderer: projection of road segments into draw strips, the
// bucketing of billboards and game objects, the per-strip slot cap and the
// perspective sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/RoadObjects.h"
#include "objects/GameObj.h"
#include "platform/Bitmap.h"
#include "road/RoadFixture.h"
#include "road/RoadRender.h"
#include "road/SceneClips.h"

namespace {

class RoadRenderTest : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    RoadObjects::Connect();
    saved_ = {RoadData::horizonX, RoadData::horizonY, double(RoadData::realZStep)};
    RoadData::horizonX = 320;
    RoadData::horizonY = 300;
    renderer.InitOnce();
    renderer.road = &road;
  }
  void TearDown() override {
    RoadData::horizonX = saved_[0];
    RoadData::horizonY = saved_[1];
    RoadData::realZStep = std::int32_t(saved_[2]);
    RoadFixture::TearDown();
  }

  // A flat road of the given length, 500 wide.
  void FlatRoad(int length) {
    Build(R"(<block btype="width" z="0" dist=")" + std::to_string(length) +
          R"(" params="width_width=500,width_changeDist=0" />)");
  }
  void Project(double x, double y, double z) {
    renderer.SetCameraPos(x, y, z);
    renderer.SetupRender(&screen, road.roadSegs);
  }
  GameObj& Obj(double x, double y, double z) {
    auto& o = objs.emplace_back(std::make_unique<GameObj>());
    o->Init(0);  // as the pool hands it out
    o->active = true;
    o->is3DObject = true;
    o->xpos = x;
    o->ypos = y;
    o->zpos = z;
    return *o;
  }
  // The strip and slot a game object went to, or null.
  const RoadObj* SlotOf(const GameObj& g, int* strip = nullptr) const {
    for (int k = 0; k < renderer.render_count; k++) {
      const RoadDrawSeg& s = renderer.roadDrawSegs[std::size_t(k)];
      for (int i = 0; i < s.nextFreeObj; i++)
        if (s.objs[std::size_t(i)].gameObject == &g) {
          if (strip) *strip = k;
          return &s.objs[std::size_t(i)];
        }
    }
    return nullptr;
  }

  std::array<double, 3> saved_{};
  RoadRender renderer;
  pf::BitmapData screen{640, 480, true, 0};
  std::vector<std::unique_ptr<GameObj>> objs;
};

TEST_F(RoadRenderTest, StripsStepThreeViewUnitsFromTheCamera) {
  FlatRoad(2406);
  struct Case {
    double camZ;
    double offset;
    std::vector<std::pair<int, double>> depths;  // strip, view depth
  } cases[] = {
      {110, 0, {{0, 0}, {1, 3}, {999, 2997}}},
      {110.5, -1.5, {{0, -1.5}, {1, 1.5}, {999, 2995.5}}},
  };
  for (const auto& c : cases) {
    Project(300, 400, c.camZ);
    EXPECT_DOUBLE_EQ(renderer.ZStepOffset, c.offset) << c.camZ;
    EXPECT_EQ(renderer.render_z0, 110);
    EXPECT_EQ(renderer.render_count, 1000);
    for (auto [k, z] : c.depths)
      EXPECT_DOUBLE_EQ(renderer.roadDrawSegs[std::size_t(k)].z, z) << c.camZ << " " << k;
  }
  // The floor line of strip 1 (scale 25) and the road's edges around the
  // vanishing point shifted by the camera's x.
  Project(300, 400, 110);
  const RoadDrawSeg& s1 = renderer.roadDrawSegs[1];
  EXPECT_DOUBLE_EQ(s1.ypos, 400 * 25 + 300);
  EXPECT_DOUBLE_EQ(s1.x0, (-300 - 500) * 25 + 320);
  EXPECT_DOUBLE_EQ(s1.x1, (-300 + 500) * 25 + 320);
  EXPECT_DOUBLE_EQ(s1.wz, 111 * 3);
  EXPECT_DOUBLE_EQ(renderer.roadDrawSegs[0].ypos, 400 * 100 + 300) << "strip 0 at scale 100";
  EXPECT_EQ(renderer.render_highestY, 313) << "the farthest strip's floor line, 313.34";
}

TEST_F(RoadRenderTest, TheLastSegmentIsNeverProjected) {
  FlatRoad(2406);  // built as 4812 segments
  ASSERT_EQ(road.roadSegs.size(), 4812u);
  Project(0, 400, 4000);
  EXPECT_EQ(renderer.render_z0, 4000);
  EXPECT_EQ(renderer.render_z1, 4811);
  EXPECT_EQ(renderer.render_count, 811);
  EXPECT_EQ(renderer.roadDrawSegs[810].rs, &road.roadSegs[4810]);
}

TEST_F(RoadRenderTest, GameObjectsGoToTheStripOfTheirDepth) {
  FlatRoad(2406);
  GameObj& lane = Obj(0, -330, 220);
  GameObj& fraction = Obj(100, 0, 220.7);
  GameObj& flat = Obj(0, 0, 220);
  flat.is3DObject = false;
  GameObj& idle = Obj(0, 0, 220);
  idle.active = false;
  GameObj& behind = Obj(0, 0, 109.9);
  GameObj& beyond = Obj(0, 0, 1110);
  struct Case {
    double camZ;
    const GameObj* obj;
    int strip;
    double depth;
  } cases[] = {
      {110, &lane, 110, 330}, {110.5, &lane, 110, 328.5}, {110, &fraction, 110, 332.1}, {110, &beyond, -1, 0},
      {110, &behind, -1, 0},  {110, &flat, -1, 0},        {110, &idle, -1, 0},
  };
  for (const auto& c : cases) {
    Project(300, 400, c.camZ);
    RoadObjects::AddGameObjects(renderer, objs);
    int strip = -1;
    const RoadObj* slot = SlotOf(*c.obj, &strip);
    EXPECT_EQ(strip, c.strip) << c.camZ << " " << c.obj->zpos;
    if (!slot) continue;
    EXPECT_NEAR(slot->zpos, c.depth, 1e-9);
  }
  Project(300, 400, 110);
  RoadObjects::AddGameObjects(renderer, objs);
  const RoadObj* slot = SlotOf(lane);
  ASSERT_NE(slot, nullptr);
  double s = 100.0 / 331;
  EXPECT_DOUBLE_EQ(slot->xpos, (0 - 300) * s + 320);
  EXPECT_DOUBLE_EQ(slot->ypos, (400 - 330) * s + 300);
  EXPECT_DOUBLE_EQ(slot->ypos1, 400 * s + 300) << "the play lane's floor line, 420.85";
  EXPECT_EQ(slot->scale, 1);
  EXPECT_FALSE(slot->xflip);
}

TEST_F(RoadRenderTest, AnObjectIsAlsoDrawnOneLapOnWhenThatStripIsInView) {
  FlatRoad(50);
  GameObj& o = Obj(0, 0, 20.5);
  Project(0, 400, 0);
  ASSERT_EQ(renderer.render_count, 99);
  RoadObjects::AddGameObjects(renderer, objs);
  std::vector<std::pair<int, double>> found;
  for (int k = 0; k < renderer.render_count; k++) {
    const RoadDrawSeg& s = renderer.roadDrawSegs[std::size_t(k)];
    for (int i = 0; i < s.nextFreeObj; i++)
      if (s.objs[std::size_t(i)].gameObject == &o) found.emplace_back(k, s.objs[std::size_t(i)].zpos);
  }
  // The second entry sits at the whole-number depth.
  EXPECT_EQ(found, (std::vector<std::pair<int, double>>{{20, 61.5}, {70, 210}}));
}

TEST_F(RoadRenderTest, BillboardsAreCopiedFromTheirSegment) {
  FlatRoad(2406);
  BillboardDef def;
  def.name = "sign";
  road.roadSegs[150].AddObj(200, 30, 150, 4, nullptr, 2, 1.5, true, false, &def);
  road.roadSegs[150].AddObj(-100, 0, 150, 5, nullptr, 0, 1, false, false, &def);
  Project(300, 400, 110);
  const RoadDrawSeg& s = renderer.roadDrawSegs[40];
  ASSERT_EQ(s.nextFreeObj, 2);
  const RoadObj& o = s.objs[0];
  double sc = 100.0 / (1 + 120);
  EXPECT_DOUBLE_EQ(o.xpos, (-300 + 200) * sc + 320);
  EXPECT_DOUBLE_EQ(o.ypos, 30 * sc + 300);
  EXPECT_DOUBLE_EQ(o.ypos1, 30 * sc);
  EXPECT_EQ(o.billboard, &def);
  EXPECT_EQ(o.type, 4);
  EXPECT_EQ(o.frame, 2);
  EXPECT_EQ(o.scale, 1.5);
  EXPECT_TRUE(o.xflip);
  EXPECT_EQ(o.gameObject, nullptr);
  EXPECT_EQ(s.objs[1].type, 5);
}

TEST_F(RoadRenderTest, AStripDrawsAtMost199Things) {
  FlatRoad(2406);
  BillboardDef def;
  scene_clips::RegisterSolid("rr_sign", 2, 2, {0xFF00FF00u});
  def.dobj = GraphicObjects::dict["rr_sign"].get();
  def.origScale = 1;
  for (int i = 0; i < 3; i++) road.roadSegs[220].AddObj(0, 0, 220, 0, def.dobj, 0, 1, false, false, &def);
  std::vector<int> drawn;
  for (int i = 0; i < 247; i++) {
    GameObj& o = Obj(0, 0, 220.5);
    o.renderFunction = [&drawn, i](RoadObj&, RoadDrawSeg&, RoadRender&) { drawn.push_back(i); };
  }
  Project(0, 400, 110);
  RoadObjects::AddGameObjects(renderer, objs);
  RoadDrawSeg& strip = renderer.roadDrawSegs[110];
  EXPECT_EQ(strip.nextFreeObj, 199);
  renderer.RenderRDSObjects(strip);
  // Three billboards, then the first 196 objects in list order; the later
  // ones all went to the undrawn last slot.
  std::vector<int> expected;
  for (int i = 0; i < 196; i++) expected.push_back(i);
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(strip.objs[199].gameObject, objs.back().get());
}

TEST_F(RoadRenderTest, StripsBehindTheEyeStayFiniteAndDrawNothing) {
  FlatRoad(2406);
  RoadData::realZStep = 4;  // camera a quarter segment on: strip 0 at view depth -1
  bool drawn = false;
  GameObj& o = Obj(0, -100, 110.1);
  o.renderFunction = [&](RoadObj&, RoadDrawSeg&, RoadRender&) { drawn = true; };
  Project(0, 400, 110.25);
  RoadObjects::AddGameObjects(renderer, objs);
  const RoadDrawSeg& s0 = renderer.roadDrawSegs[0];
  ASSERT_EQ(s0.z, -1);
  for (double v : {s0.ypos, s0.x0, s0.x1}) EXPECT_TRUE(std::isfinite(v)) << v;
  const RoadObj* slot = SlotOf(o);
  ASSERT_NE(slot, nullptr);
  for (double v : {slot->xpos, slot->ypos, slot->ypos1}) EXPECT_TRUE(std::isfinite(v)) << v;
  renderer.RenderRDSObjects(renderer.roadDrawSegs[0]);
  EXPECT_FALSE(drawn);
  // Nor does a sprite asked for at such a depth.
  DisplayObj* dobj = scene_clips::RegisterSolid("rr_block", 10, 10, {0xFFFFFFFFu});
  renderer.RenderBlockColorTransform(renderer.roadDrawSegs[0], -2, dobj, 0, 320, 240, 0, 1, false, nullptr);
  renderer.RenderBlockColorTransform(renderer.roadDrawSegs[0], -1, dobj, 0, 320, 240, 0, 1, false, nullptr);
  EXPECT_EQ(screen.getPixel32(320, 240), 0u);
}

TEST_F(RoadRenderTest, AnEmptyRoadLeavesNoStripsToDraw) {
  FlatRoad(100);
  Project(0, 400, 10);
  ASSERT_GT(renderer.render_count, 0);
  road.ClearRoad();
  Project(0, 400, 10);
  EXPECT_EQ(renderer.render_count, 0);
}

// The box of drawn pixels (alpha above half) of the screen.
pf::Rectangle Drawn(const pf::BitmapData& bmp) {
  int x0 = bmp.width(), y0 = bmp.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < bmp.height(); y++)
    for (int x = 0; x < bmp.width(); x++)
      if ((bmp.getPixel32(x, y) >> 24) > 128) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

TEST_F(RoadRenderTest, PerspectiveSpritesStandOnTheirRegistrationPoint) {
  // A 20 x 10 frame whose top-left lies at (-5, -10) from its registration
  // point, drawn at view depth 99 (scale 1).
  scene_clips::Register("rr_sprite", {{scene_clips::Solid(20, 10, 0xFFFF0000u), -5, -10},
                                      {scene_clips::Solid(20, 10, 0xFF0000FFu), -5, -10},
                                      {nullptr, 0, 0}});
  DisplayObj* d = GraphicObjects::dict["rr_sprite"].get();
  RoadDrawSeg strip;
  renderer.bd = &screen;
  struct Case {
    int frame;
    double scale;
    bool xflip;
    pf::Rectangle box;  // empty: nothing drawn
    std::uint32_t colour;
  } cases[] = {
      {0, 1, false, {95, 190, 21, 11}, 0xFFFF0000u},
      {1, 2, false, {90, 180, 41, 21}, 0xFF0000FFu},
      // Mirrored about the registration point: offsets -(w + ox).
      {0, 1, true, {85, 190, 21, 11}, 0xFFFF0000u},
      {3, 1, false, {95, 190, 21, 11}, 0xFFFF0000u},  // past the last frame: frame 0
      {2, 1, false, {}, 0},                           // an empty frame
      {0, 0, false, {}, 0},                           // scale 0
      {-1, 1, false, {}, 0},                          // no such frame
  };
  for (const auto& c : cases) {
    screen.fillRect(screen.rect(), 0);
    renderer.RenderBlockColorTransform(strip, 99, d, c.frame, 100, 205, 5, c.scale, c.xflip, nullptr);
    pf::Rectangle got = Drawn(screen);
    EXPECT_EQ(got, c.box) << c.frame << " " << c.scale << " " << c.xflip;
    if (!c.box.isEmpty()) {
      EXPECT_EQ(screen.getPixel32(int(c.box.x) + 2, int(c.box.y) + 2), c.colour);
    }
  }
  // The placement without drawing: the transform's translation.
  pf::Point p = renderer.GetScreenPos(strip, 99, d, 0, 100, 205, 5, 1, false, nullptr);
  EXPECT_EQ(p, (pf::Point{95, 190}));
  EXPECT_EQ(renderer.GetScreenPos(strip, 99, d, 2, 100, 205, 5, 1, false, nullptr), (pf::Point{0, 0}));
  // No target: nothing drawn, no failure.
  renderer.bd = nullptr;
  renderer.RenderBlockColorTransform(strip, 99, d, 0, 100, 205, 5, 1, false, nullptr);
}

// Things beyond the screen are not drawn, but one that reaches a pixel in
// draws it: every placement gives the pixels of its straight drawing.
TEST_F(RoadRenderTest, SpritesAtTheScreensEdgesDrawWhatTheyReach) {
  scene_clips::Register("rr_edge", {{scene_clips::Solid(20, 10, 0xFFFF0000u), -5, -10}});
  DisplayObj* d = GraphicObjects::dict["rr_edge"].get();
  RoadDrawSeg strip;
  renderer.bd = &screen;
  // At view depth 99 (scale 1) the frame lies over (x - 5, y - 15) to
  // (x + 16, y - 4), a pixel wider and taller than it.
  struct Case {
    double x, y, scale, rot;
    bool reaches;
  } cases[] = {
      {-13.8, 205, 1, 0, true}, {-17, 205, 1, 0, false},   {644.5, 205, 1, 0, true},  {646, 205, 1, 0, false},
      {100, 5.8, 1, 0, true},   {100, 3, 1, 0, false},     {100, 494.4, 1, 0, true},  {100, 496, 1, 0, false},
      {-18, 205, 2, 0.6, true}, {-40, 205, 1, 0.6, false}, {652, 100, 3, -2.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " scale " << c.scale << " turned " << c.rot);
    screen.fillRect(screen.rect(), 0);
    renderer.RenderBlockColorTransform(strip, 99, d, 0, c.x, c.y, 5, c.scale, false, nullptr, 0, 0,
                                       std::nullopt, c.rot);
    pf::BitmapData straight(640, 480, true, 0);
    straight.draw(*d->GetBitmapData(0), &renderer.block_m, nullptr, pf::BlendMode::Normal, nullptr, true);
    bool same = true, any = false;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        same = same && screen.getPixel32(x, y) == straight.getPixel32(x, y);
        any = any || straight.getPixel32(x, y) != 0;
      }
    EXPECT_TRUE(same);
    EXPECT_EQ(any, c.reaches);
  }
}

TEST_F(RoadRenderTest, ObjectsWithoutARenderSlotDrawTheirCurrentFrame) {
  FlatRoad(2406);
  DisplayObj* d = scene_clips::RegisterSolid("rr_plain", 30, 30, {0xFF00FF00u, 0xFFFF00FFu}, -15, -15);
  GameObj& o = Obj(300, -400, 220);
  o.dobj = d;
  o.frame = 1.9;  // cut to frame 1
  o.scale = 2;
  o.visible = false;  // the default draw does not look
  int before = 0;
  o.road_preRenderCallback = [&](RoadObj&, RoadDrawSeg&) { before++; };
  Project(300, 400, 110);
  RoadObjects::AddGameObjects(renderer, objs);
  renderer.RenderRDSObjects(renderer.roadDrawSegs[110]);
  EXPECT_EQ(before, 1);
  // At view depth 330 the 60-pixel sprite is 100 / 331 of it, about its
  // registration point at (320, 300).
  pf::Rectangle box = Drawn(screen);
  EXPECT_NEAR(box.x + box.width / 2, 320, 1);
  EXPECT_NEAR(box.y + box.height / 2, 300, 1);
  EXPECT_NEAR(box.width, 60 * 100.0 / 331, 1.5);
  EXPECT_EQ(screen.getPixel32(320, 300), 0xFFFF00FFu);
}

}  // namespace
