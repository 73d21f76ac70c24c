// The sky high up in the day zones: the hero held at height in the golden
// hills and the red canyon, the scene drawn at two moments a few ticks apart.
// The sky must deepen toward the top rather than lie flat, and clouds must
// be there and move past as the hero flies. The pictures go to the test
// output for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/DisplayObj.h"
#include "core/GraphicObjects.h"
#include "game/Zones.h"
#include "platform/Bitmap.h"
#include "road/Road.h"
#include "road/RoadRender.h"
#include "support/RunFixture.h"
#include "ui/HelpPopups.h"

namespace {

struct Rgb {
  double r, g, b;
};

Rgb Mean(const pf::BitmapData& b, int y0, int y1) {
  Rgb m{0, 0, 0};
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = 0; x < b.width(); x += 4) {
      std::uint32_t p = b.getPixel(x, y);
      m.r += (p >> 16) & 255;
      m.g += (p >> 8) & 255;
      m.b += p & 255;
      n++;
    }
  return {m.r / n, m.g / n, m.b / n};
}

// Cloud white: bright and nearly grey (the sky is blue or cream, the sun
// yellow, the hero orange).
bool Cloud(std::uint32_t p) {
  int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  return r > 238 && g > 238 && b > 238;
}

// The cloud pixels above the rows `below`, as a mask.
std::vector<bool> CloudMask(const pf::BitmapData& b, int below) {
  std::vector<bool> m(std::size_t(b.width() * b.height()), false);
  for (int y = 0; y < std::min(below, b.height()); y++)
    for (int x = 0; x < b.width(); x++) m[std::size_t(y * b.width() + x)] = Cloud(b.getPixel(x, y));
  return m;
}

int Count(const std::vector<bool>& m) {
  int n = 0;
  for (bool v : m) n += v;
  return n;
}

// Cloud pixels of a shown again in b moved left by dx.
int Overlap(const std::vector<bool>& a, const std::vector<bool>& b, int w, int h, int dx) {
  int n = 0;
  for (int y = 0; y < h; y++)
    for (int x = dx; x < w; x++) n += a[std::size_t(y * w + x)] && b[std::size_t(y * w + x - dx)];
  return n;
}

class HighSkyTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    for (std::int32_t page = 1; page <= 22; page++) HelpPopups::viewedList.push_back(page);
  }
  // Flies the hero through zone `zone` at height, the way clear of
  // creatures, until the clouds ahead have been made.
  void FlyHigh(std::int32_t zone, double height) {
    GameVars::gameMode = 0;
    LaunchAt(1);
    Tick(20);
    const Zone& z = Zones::GetZoneByIndex(zone);
    GameObj* hero = Game::goPlayer;
    hero->xpos = (z.x0 + 200) * 100;
    for (auto* gen : {&Game::GenAdders, &Game::GenAddersA})
      for (double& a : *gen) a = gen == &Game::GenAdders ? hero->xpos - 10000 : 0;
    for (int i = 0; i < 150; i++) Hold(height);
  }
  static void Hold(double height) {
    GameObj* hero = Game::goPlayer;
    hero->ypos = -height;
    hero->yvel = 0;
    hero->xvel = 120;
    ClearTheWay();
    Tick();
  }
};

TEST_F(HighSkyTest, TheSkyDeepensUpwardAndCloudsGoPastInTheDayZones) {
  struct Case {
    std::int32_t zone;
    double height;
    const char* name;
  } cases[] = {{1, 6000, "zone2"}, {2, 6000, "zone3"}, {1, 9500, "zone2_higher"}, {2, 9500, "zone3_higher"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlyHigh(c.zone, c.height);
    ASSERT_EQ(Zones::GetZoneIndexFromXpos(Game::goPlayer->xpos / 100), c.zone);
    auto a = Shot("high_sky_" + std::string(c.name) + "_a.png");
    for (int i = 0; i < 8; i++) Hold(c.height);
    auto b = Shot("high_sky_" + std::string(c.name) + "_b.png");

    // No floor or scenery in view: it is all sky, and it grows bluer and
    // darker toward the top.
    Rgb top = Mean(*a, 0, 40), middle = Mean(*a, 200, 240), low = Mean(*a, 400, 440);
    EXPECT_GT(top.b - top.r, middle.b - middle.r + 30);
    EXPECT_GT(middle.b - middle.r, low.b - low.r);
    EXPECT_LT(top.r + top.g, middle.r + middle.g - 60);

    // Clouds up there, and they move left as the hero flies on: the cloud
    // pixels of the first picture match the second better shifted than in
    // place.
    // Above the far cloud strip, which stands on the horizon and hardly
    // moves.
    const Zone& zone = Zones::GetZoneByIndex(c.zone);
    auto strip = GraphicObjects::GetDisplayObjByName("bg_clouds")->GetBitmapData(zone.bg2 - 1);
    int above = Game::road->GetRenderer()->render_highestY - strip->height();
    ASSERT_GT(above, 200);
    auto ma = CloudMask(*a, above), mb = CloudMask(*b, above);
    ASSERT_GT(Count(ma), 1500) << "no clouds high up";
    int still = Overlap(ma, mb, 640, 480, 0), best = 0, bestDx = 0;
    for (int dx = 2; dx < 200; dx++) {
      int o = Overlap(ma, mb, 640, 480, dx);
      if (o > best) best = o, bestDx = dx;
    }
    EXPECT_GT(best, still * 3 / 2) << "best shift " << bestDx;
  }
}

}  // namespace
