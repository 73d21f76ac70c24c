// The scene art has the sizes, frame counts and registration the scene
// renderer and the road data rely on; the previews write what they say.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "core/ClipPreview.h"
#include "core/DisplayObj.h"
#include "platform/Library.h"
#include "platform/Png.h"
#include "support/TestSupport.h"

namespace {

std::unique_ptr<DisplayObj> CacheWithoutMargin(const std::string& name) {
  auto clip = pf::Library::Create(name);
  return clip ? std::make_unique<DisplayObj>(clip, 1, 2) : nullptr;
}

// Backgrounds and textures are drawn from their top-left pixel, repeated by
// their bitmap's width: every frame must be exactly its artwork.
TEST(SceneArt, BackgroundsAndTexturesFillTheirArtworkExactly) {
  struct Case {
    const char* name;
    int frames, width, minHeight, maxHeight;
  } cases[] = {
      {"bg_gradients", 6, 640, 480, 480}, {"bg_clouds", 6, 1280, 120, 200}, {"bg", 6, 1280, 120, 220},
      {"bg_cave", 1, 640, 480, 480},      {"floor_tex", 12, 256, 256, 256}, {"edge_tex", 2, 64, 8, 8},
      {"scenery_sunmoon", 2, 90, 90, 90},
  };
  for (const auto& c : cases) {
    auto dobj = CacheWithoutMargin(c.name);
    ASSERT_TRUE(dobj) << c.name;
    ASSERT_EQ(dobj->GetNumFrames(), c.frames) << c.name;
    for (int f = 0; f < c.frames; f++) {
      auto bmp = dobj->GetBitmapData(f);
      ASSERT_TRUE(bmp) << c.name << " frame " << f + 1;
      EXPECT_EQ(bmp->width(), c.width) << c.name << " frame " << f + 1;
      EXPECT_GE(bmp->height(), c.minHeight) << c.name << " frame " << f + 1;
      EXPECT_LE(bmp->height(), c.maxHeight) << c.name << " frame " << f + 1;
      EXPECT_EQ(dobj->GetXOffset(f), 0) << c.name << " frame " << f + 1;
      EXPECT_EQ(dobj->GetYOffset(f), 0) << c.name << " frame " << f + 1;
    }
  }
}

// Props stand on the floor line: their feet on y 0, centred on x 0, as tall
// as they are drawn for. Air scenery and particles float: registered at their
// middle, their longer side the size they are drawn for.
TEST(SceneArt, ScenerySitsOnItsRegistrationPoint) {
  enum Anchor { Feet, Centre };
  struct Case {
    const char* name;
    int frames;
    Anchor anchor;
    int minSize, maxSize;
  } cases[] = {
      {"bb_foliage", 6, Feet, 90, 150},
      {"bb_rocks_big", 4, Feet, 150, 255},
      {"bb_rock_walls", 3, Feet, 200, 265},
      {"scenery_tree_oak", 2, Feet, 340, 420},
      {"scenery_tree_apple", 2, Feet, 300, 370},
      {"scenery_bush_round", 2, Feet, 110, 150},
      {"scenery_flowers", 3, Feet, 60, 95},
      {"scenery_fence", 1, Feet, 80, 100},
      {"scenery_haybale", 1, Feet, 95, 125},
      {"scenery_barn", 1, Feet, 330, 400},
      {"scenery_windmill", 1, Feet, 440, 520},
      {"scenery_tree_poplar", 2, Feet, 380, 460},
      {"scenery_wheat", 2, Feet, 95, 130},
      {"scenery_rock_red_big", 1, Feet, 230, 290},
      {"scenery_rock_red_small", 2, Feet, 95, 125},
      {"scenery_cactus", 2, Feet, 200, 245},
      {"scenery_mesa", 1, Feet, 460, 540},
      {"scenery_tree_pine_snow", 2, Feet, 370, 440},
      {"scenery_rock_snow", 1, Feet, 130, 170},
      {"scenery_snowman", 1, Feet, 155, 195},
      {"scenery_peak_snow", 1, Feet, 650, 750},
      {"scenery_tree_twilight", 1, Feet, 350, 420},
      {"scenery_mushroom_glow", 2, Feet, 105, 165},
      {"scenery_lantern", 1, Feet, 190, 240},
      {"scenery_moonstone", 1, Feet, 420, 490},
      {"scenery_cloud_puff", 2, Centre, 180, 230},
      {"scenery_cloud_long", 1, Centre, 360, 440},
      {"scenery_star_far", 2, Centre, 50, 75},
      // Air particles are drawn at scale 1 to 2 on the play lane, a third of
      // their size on screen: none smaller than 24 pixels, so they show there.
      {"particle_dandelion", 4, Centre, 36, 75},
      {"particle_leaf", 4, Centre, 40, 75},
      {"particle_pollen", 4, Centre, 36, 56},
      {"particle_dust", 4, Centre, 28, 52},
      {"particle_snowflake", 4, Centre, 32, 48},
      {"particle_firefly", 4, Centre, 44, 72},
      {"particle_star", 4, Centre, 34, 52},
      {"particle_cloudwisp", 3, Centre, 150, 200},  // long streaks
  };
  for (const auto& c : cases) {
    auto dobj = CacheWithoutMargin(c.name);
    ASSERT_TRUE(dobj) << c.name;
    ASSERT_EQ(dobj->GetNumFrames(), c.frames) << c.name;
    for (int f = 0; f < c.frames; f++) {
      double top = dobj->GetYOffset(f), left = dobj->GetXOffset(f);
      double h = dobj->GetHeight(f), w = dobj->GetWidth(f);
      double size = c.anchor == Feet ? -top : std::max(w, h);
      EXPECT_GE(size, c.minSize) << c.name << " frame " << f + 1;
      EXPECT_LE(size, c.maxSize) << c.name << " frame " << f + 1;
      EXPECT_NEAR(left + w / 2, 0, std::max(2.0, w * 0.15)) << c.name << " frame " << f + 1;
      if (c.anchor == Feet)
        EXPECT_NEAR(top + h, 0, 4) << c.name << " frame " << f + 1;
      else
        EXPECT_NEAR(top + h / 2, 0, std::max(2.0, h * 0.15)) << c.name << " frame " << f + 1;
    }
  }
}

// The shadow under the hero and the creatures, cached as the game caches it
// (with the margin): the whole translucent ellipse, its centre on the
// registration point, darkest there and fading evenly to every side.
TEST(SceneArt, TheShadowIsTheWholeEllipseAroundItsRegistrationPoint) {
  auto clip = pf::Library::Create("GenericShadow");
  ASSERT_TRUE(clip);
  DisplayObj shadow(clip, 1, 0);
  ASSERT_EQ(shadow.GetNumFrames(), 1);
  auto bmp = shadow.GetBitmapData(0);
  ASSERT_TRUE(bmp);
  int w = bmp->width(), h = bmp->height();
  EXPECT_GE(w, 80);
  EXPECT_GE(h, 16);
  // The registration point is the top-left corner of pixel (-xoffset,
  // -yoffset): the middle. Pixel (cx + d) mirrors pixel (cx - 1 - d).
  int cx = int(-shadow.GetXOffset(0)), cy = int(-shadow.GetYOffset(0));
  EXPECT_NEAR(cx, w / 2.0, 1);
  EXPECT_NEAR(cy, h / 2.0, 1);
  auto alpha = [&](int x, int y) { return int(bmp->getPixel32(x, y) >> 24); };
  int centre = alpha(cx, cy);
  EXPECT_GT(centre, 40);
  EXPECT_LT(centre, 160);  // a shadow, not a blot
  EXPECT_EQ(alpha(cx - 1, cy - 1), centre);
  // Out along each half-axis: as dark as its mirror image, fading towards
  // the rim, and clear beyond it.
  for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
    int reach = dx ? cx - 2 : cy - 2;  // the margin aside
    int last = centre;
    for (int step = 1; step <= 4; step++) {
      int d = reach * step / 5;
      int a = alpha(cx + dx * d, cy + dy * d), b = alpha(cx - dx * (d + 1), cy - dy * (d + 1));
      std::string at = "at " + std::to_string(d) + (dx ? " across" : " down");
      EXPECT_NEAR(a, b, 2) << at;
      EXPECT_GT(a, 0) << at;
      EXPECT_LE(a, last) << at;
      last = a;
    }
    EXPECT_EQ(alpha(cx + dx * (reach + 1), cy + dy * (reach + 1)), 0);
    EXPECT_EQ(alpha(cx - dx * (reach + 2), cy - dy * (reach + 2)), 0);
  }
  // Every quarter holds as much of the shadow.
  long quarter[2][2] = {{0, 0}, {0, 0}};
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) quarter[y < cy][x < cx] += alpha(x, y);
  long least = std::min({quarter[0][0], quarter[0][1], quarter[1][0], quarter[1][1]});
  long most = std::max({quarter[0][0], quarter[0][1], quarter[1][0], quarter[1][1]});
  EXPECT_GT(least, 0);
  EXPECT_LE(double(most - least), 0.02 * double(most));
}

TEST(ClipPreview, WritesASheetLineAndPictureForEveryFrame) {
  testing_support::TempDir dir;
  std::ostringstream out;
  std::string why;
  ASSERT_TRUE(ClipPreview::WriteClipSheet("Test_Critter", dir.file("sheet.png"), out, &why)) << why;
  auto sheet = pf::png::Read(dir.file("sheet.png"));
  ASSERT_TRUE(sheet);
  int lines = 0;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    int frame = 0, x = 0, y = 0, w = 0, h = 0;
    std::string label;
    std::istringstream fields(line);
    ASSERT_TRUE(fields >> frame >> label >> x >> y >> w >> h) << line;
    EXPECT_EQ(frame, ++lines);
    EXPECT_LE(x + w, sheet->width()) << line;
    EXPECT_LE(y + h, sheet->height()) << line;
  }
  EXPECT_EQ(lines, 5);
  EXPECT_NE(out.str().find("1 idle "), std::string::npos);

  EXPECT_FALSE(ClipPreview::WriteClipSheet("no_such_clip", dir.file("x.png"), out, &why));
  EXPECT_NE(why.find("no_such_clip"), std::string::npos);
}

TEST(ClipPreview, MockSceneIsAScreenWithFloorBelowTheHorizon) {
  testing_support::TempDir dir;
  std::string why;
  ASSERT_TRUE(ClipPreview::WriteMockScene(1, dir.file("zone1.png"), &why)) << why;
  auto shot = pf::png::Read(dir.file("zone1.png"));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 640);
  EXPECT_EQ(shot->height(), 480);
  // Green floor under the horizon, blue sky at the top.
  std::uint32_t floor = shot->getPixel(320, 330), sky = shot->getPixel(20, 5);
  EXPECT_GT((floor >> 8) & 255, (floor >> 16) & 255);
  EXPECT_GT(sky & 255, (sky >> 16) & 255);
  EXPECT_FALSE(ClipPreview::WriteMockScene(7, dir.file("zone7.png"), &why));
}

}  // namespace
