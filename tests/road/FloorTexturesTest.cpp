// The floor as the player sees it: the game's floor textures painted by the
// side-on renderer over the level's layout (one surface, the second of the
// zone's pair over the band around the play lane). Near the camera a strip
// spans several screen rows that all show one texture row, and the next
// strip shows the texture three rows on, so the textures must change softly
// from row to row; and where the far surface gives way to the second one,
// the picture must change no more than within either texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DisplayObj.h"
#include "platform/Bitmap.h"
#include "platform/Library.h"
#include "road/RoadFixture.h"
#include "road/RoadRender.h"

namespace {

using Colour = std::array<double, 3>;

double Difference(const Colour& a, const Colour& b) {
  double d = 0;
  for (int c = 0; c < 3; c++) d = std::max(d, std::abs(a[std::size_t(c)] - b[std::size_t(c)]));
  return d;
}

Colour Pixel(const pf::BitmapData& b, int x, int y) {
  std::uint32_t p = b.getPixel32(x, y);
  return {double((p >> 16) & 255), double((p >> 8) & 255), double(p & 255)};
}

class FloorTexturesTest : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    RoadData::horizonX = 320;
    RoadData::horizonY = 300;
    auto clip = pf::Library::Create("floor_tex");
    ASSERT_TRUE(clip);
    floor = std::make_unique<DisplayObj>(clip, 1, 2);
    ASSERT_EQ(floor->GetNumFrames(), 12);
    static const char* kNames[] = {"a", "b"};
    for (int i = 0; i < 12; i++) {
      RoadSurfaceDef s;
      s.name = "zone" + std::to_string(i / 2 + 1) + "_" + kNames[i % 2];
      s.origBD = floor->GetBitmapData(i);
      RoadData::AddRoadSurface(s);
    }
    renderer.InitOnce();
    renderer.road = &road;
    Build(R"(<block btype="width" z="0" dist="2406" params="width_width=500,width_changeDist=100" />
             <block btype="surface" z="0" dist="168" params="surface_type=zone1_a" />
             <block btype="surface" z="168" dist="90" params="surface_type=zone1_b" />
             <block btype="surface" z="258" dist="2148" params="surface_type=zone1_a" />)");
  }
  void TearDown() override {
    RoadData::horizonY = 240;
    RoadFixture::TearDown();
  }

  // What a screen row of the floor shows: a row of one texture.
  struct Row {
    const pf::BitmapData* texture = nullptr;  // null above the floor
    int v = 0;
    double sx = 1, tx = 0;  // texture column u lands on sx u + tx
  };
  // The floor of the zone from a camera at the height, row by row.
  std::vector<Row> Draw(int zone, double camY) {
    renderer.scene.bg0 = zone;
    screen.fillRect(screen.rect(), 0);
    renderer.SetCameraPos(0, camY, 110);
    renderer.SetupRender(&screen, road.roadSegs);
    renderer.Render();
    std::vector<Row> rows(480);
    for (std::size_t i = 0; i < renderer.g.size(); i++) {
      const pf::BitmapFill& f = renderer.g[i];
      if (f.rect.height == 1 && f.rect.y >= 0 && f.rect.y < 480)
        rows[std::size_t(f.rect.y)] = {f.bitmap.get(), int(f.rect.y - f.ty), f.sx, f.tx};
    }
    return rows;
  }

  std::unique_ptr<DisplayObj> floor;
  RoadRender_SideOn renderer;
  pf::BitmapData screen{640, 480, true, 0};
};

constexpr double kCameraHeights[] = {400, 650};

// Down the near floor, along the lines that run into the distance (through
// the vanishing point at the horizon), an edge of the texture (a change of
// at least kEdge within six rows) never happens in one step: it takes
// several rows, as a smoothed picture does.
TEST_F(FloorTexturesTest, NearRowsBlendAcrossEdges) {
  constexpr double kEdge = 32, kMostInOneStep = 0.75;
  std::vector<Row> rows;
  // The colour at row y + k of the texture column that pixel (x, y) shows:
  // the copy of it nearest the line through the vanishing point (the
  // texture repeats across the screen), between the two pixels it falls.
  auto along = [&](int x, int y, int k) {
    const Row &from = rows[std::size_t(y)], &to = rows[std::size_t(y + k)];
    double hx = RoadData::horizonX, hy = RoadData::horizonY;
    double line = hx + (x + 0.5 - hx) * (y + k + 0.5 - hy) / (y + 0.5 - hy);
    double at = (x + 0.5 - from.tx) / from.sx * to.sx + to.tx, period = 256 * to.sx;
    at += std::round((line - at) / period) * period;
    at -= 0.5;
    int x0 = int(std::floor(at));
    double f = at - x0;
    if (x0 < 0 || x0 + 1 > 639) return std::optional<Colour>();
    Colour a = Pixel(screen, x0, y + k), b = Pixel(screen, x0 + 1, y + k);
    for (int c = 0; c < 3; c++) a[std::size_t(c)] += (b[std::size_t(c)] - a[std::size_t(c)]) * f;
    return std::optional<Colour>(a);
  };
  for (int zone = 1; zone <= 6; zone++) {
    for (double camY : kCameraHeights) {
      rows = Draw(zone, camY);
      int edges = 0, hard = 0, worstX = -1, worstY = -1;
      for (int y = 3; y + 4 < 480; y++) {
        // Rows of one texture, each strip at least a row high (farther up
        // a row skips texture rows); the seam is the other test's.
        bool near = true;
        for (int k = -2; k <= 3; k++) {
          const Row &a = rows[std::size_t(y + k - 1)], &b = rows[std::size_t(y + k)];
          near = near && a.texture && a.texture == b.texture && ((a.v - b.v) & 255) <= 3;
        }
        if (!near) continue;
        for (int x = 0; x < 640; x++) {
          // Six rows down the column; none where it leaves the screen.
          std::array<Colour, 6> run;
          bool inside = true;
          for (int k = -2; k <= 3 && inside; k++) {
            std::optional<Colour> p = along(x, y, k);
            inside = p.has_value();
            if (inside) run[std::size_t(k + 2)] = *p;
          }
          if (!inside) continue;
          Colour lo{255, 255, 255}, hi{0, 0, 0};
          for (const Colour& p : run)
            for (int c = 0; c < 3; c++) {
              lo[std::size_t(c)] = std::min(lo[std::size_t(c)], p[std::size_t(c)]);
              hi[std::size_t(c)] = std::max(hi[std::size_t(c)], p[std::size_t(c)]);
            }
          double range = Difference(lo, hi);
          if (range < kEdge) continue;
          edges++;
          double step = Difference(run[2], run[3]);
          if (step > kMostInOneStep * range && hard++ == 0) worstX = x, worstY = y;
        }
      }
      EXPECT_GT(edges, 500) << "zone " << zone << ", camera at " << camY;
      EXPECT_EQ(hard, 0) << "zone " << zone << ", camera at " << camY << ": " << hard << " of " << edges
                         << " edge pixels step at once, the first at " << worstX << "," << worstY;
    }
  }
}

// The average colour of a texture row.
Colour RowMean(const pf::BitmapData& texture, int v) {
  Colour m{0, 0, 0};
  for (int u = 0; u < texture.width(); u++) {
    Colour p = Pixel(texture, u, v & 255);
    for (int c = 0; c < 3; c++) m[std::size_t(c)] += p[std::size_t(c)] / texture.width();
  }
  return m;
}

// Where the far surface gives way to the second one of the pair, the two
// texture rows either side differ (in their average colour) no more than
// neighbouring strips of either texture ever do.
TEST_F(FloorTexturesTest, TheSecondSurfaceMeetsTheFirstWithoutASeam) {
  for (int zone = 1; zone <= 6; zone++) {
    const pf::BitmapData& first = *floor->GetBitmapData((zone - 1) * 2);
    const pf::BitmapData& second = *floor->GetBitmapData((zone - 1) * 2 + 1);
    double within = 0;
    for (const pf::BitmapData* texture : {&first, &second})
      for (int v = 0; v < 256; v++)
        within = std::max(within, Difference(RowMean(*texture, v), RowMean(*texture, v + 3)));
    for (double camY : kCameraHeights) {
      std::vector<Row> rows = Draw(zone, camY);
      int seam = -1;
      for (int y = 1; y < 480 && seam < 0; y++)
        if (rows[std::size_t(y) - 1].texture == &first && rows[std::size_t(y)].texture == &second) seam = y;
      ASSERT_GT(seam, 0) << "zone " << zone << ", camera at " << camY;
      double across = Difference(RowMean(first, rows[std::size_t(seam) - 1].v),
                                 RowMean(second, rows[std::size_t(seam)].v));
      EXPECT_LE(across, within) << "zone " << zone << ", camera at " << camY << ": row " << seam;
    }
  }
}

}  // namespace
