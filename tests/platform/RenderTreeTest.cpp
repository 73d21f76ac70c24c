#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/DrawList.h"
#include "platform/Graphics.h"
#include "platform/Library.h"
#include "platform/Raster.h"
#include "platform/WorkerPool.h"
#include "support/TestSupport.h"

namespace {

int ChannelDiff(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

std::shared_ptr<pf::Shape> Square(double x, double y, std::uint32_t rgb) {
  auto s = std::make_shared<pf::Shape>();
  s->graphics.beginFill(rgb);
  s->graphics.drawRect(0, 0, 20, 20);
  s->setX(x);
  s->setY(y);
  return s;
}

// The stage keeps rasters of clip art between frames; a one-off draw
// rasterises afresh. Both must put the art in the same place.
TEST(RenderTree, CachedClipArtLandsWhereADirectDrawPutsIt) {
  struct Case {
    double x, y, scale, rotation;
  } cases[] = {{100, 80, 1, 0}, {100.4, 80.6, 1, 0}, {120, 90, 1.5, 20}, {90, 100, 0.5, -75}};
  for (auto& c : cases) {
    pf::Stage stage(240, 200);
    stage.color = 0xFF000000;
    auto mc = pf::Library::Create("Test_Critter");
    ASSERT_TRUE(mc);
    mc->stop();
    mc->setX(c.x);
    mc->setY(c.y);
    mc->setScaleX(c.scale);
    mc->setScaleY(c.scale);
    mc->setRotation(c.rotation);
    stage.addChild(mc);
    pf::BitmapData viaStage(240, 200, false, 0);
    stage.renderTo(viaStage);
    stage.renderTo(viaStage);  // the second time from the kept raster
    pf::BitmapData direct(240, 200, false, 0xFF000000);
    pf::Matrix m = mc->matrix();
    m.tx = pf::raster::Snap(m.tx);
    m.ty = pf::raster::Snap(m.ty);
    direct.draw(*mc, &m);
    int bad = 0;
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 240; x++)
        if (ChannelDiff(viaStage.getPixel32(x, y), direct.getPixel32(x, y)) > 8) bad++;
    EXPECT_EQ(bad, 0) << c.x << "," << c.y << " scale " << c.scale << " rotation " << c.rotation;
  }
}

// A clip of many full-size frames (a movie) keeps no more rasters than the
// art cache's budget, and a frame whose raster went draws the same again.
TEST(RenderTree, KeptArtStaysWithinItsBudget) {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='0 0 200 150'>";
  for (int f = 1; f <= 12; f++)
    svg += "<g tw:frame='" + std::to_string(f) + "'><rect x='" + std::to_string(f) +
           "' width='190' height='150' fill='#" + (f % 2 ? std::string("c04020") : std::string("2040c0")) +
           "'/></g>";
  svg += "</svg>";
  ASSERT_TRUE(pf::Library::Define("lib_movie", svg));
  const std::size_t budget = 4 * 200 * 150 * 4;  // four frames' worth
  pf::Library::SetArtCacheBudget(budget);
  pf::Stage stage(200, 150);
  stage.color = 0xFF000000;
  auto mc = pf::Library::Create("lib_movie");
  ASSERT_TRUE(mc);
  mc->stop();
  stage.addChild(mc);
  pf::BitmapData first(200, 150, false, 0), again(200, 150, false, 0);
  for (int f = 1; f <= 12; f++) {
    mc->gotoAndStop(f);
    stage.renderTo(f == 1 ? first : again);
    EXPECT_LE(pf::Library::ArtCacheBytes(), budget) << "frame " << f;
  }
  mc->gotoAndStop(1);
  stage.renderTo(again);
  int bad = 0;
  for (int y = 0; y < 150; y++)
    for (int x = 0; x < 200; x++) bad += first.getPixel32(x, y) != again.getPixel32(x, y);
  EXPECT_EQ(bad, 0);
  pf::Library::SetArtCacheBudget(pf::Library::kDefaultArtCacheBudget);
}

TEST(RenderTree, LayerBlendAppliesAlphaToTheWholeGroup) {
  for (auto mode : {pf::BlendMode::Normal, pf::BlendMode::Layer}) {
    pf::Stage stage(60, 40);
    stage.color = 0xFF000000;
    auto group = std::make_shared<pf::Sprite>();
    group->addChild(Square(0, 0, 0xFFFFFF));
    group->addChild(Square(10, 0, 0xFFFFFF));
    group->alpha = 0.5;
    group->blendMode = mode;
    stage.addChild(group);
    pf::BitmapData out(60, 40, false, 0);
    stage.renderTo(out);
    std::uint32_t single = out.getPixel32(5, 5) & 0xFF, both = out.getPixel32(15, 5) & 0xFF;
    EXPECT_NEAR(single, 128, 2);
    if (mode == pf::BlendMode::Layer)
      EXPECT_EQ(both, single);  // one picture at half alpha
    else
      EXPECT_GT(both, 180u);  // each square at half alpha, one over the other
  }
}

TEST(RenderTree, FiltersAndBlendsOnObjects) {
  pf::Stage stage(120, 60);
  stage.color = 0xFF406080;
  auto shadowed = Square(10, 10, 0xFFD23C);
  pf::DropShadowFilter f;
  f.distance = 4;
  f.blurX = f.blurY = 4;
  shadowed->filters.edit().push_back(f);
  stage.addChild(shadowed);
  auto grey = Square(50, 10, 0xFF0000);
  grey->filters.edit().push_back(
      pf::ColorMatrixFilter{{0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                             0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0}});
  stage.addChild(grey);
  auto added = Square(85, 10, 0x404040);
  added->blendMode = pf::BlendMode::Add;
  stage.addChild(added);
  pf::BitmapData out(120, 60, false, 0);
  stage.renderTo(out);
  EXPECT_EQ(out.getPixel32(20, 20), 0xFFFFD23Cu);
  EXPECT_LT(out.getPixel32(32, 32) & 0xFF, 0x60u);  // shadow below right, darker than the background
  std::uint32_t g = out.getPixel32(60, 20);
  EXPECT_EQ((g >> 16) & 0xFF, g & 0xFF);           // grey
  EXPECT_EQ(out.getPixel32(95, 20), 0xFF80A0C0u);  // background + 0x404040
  EXPECT_TRUE(testing_support::MatchesGolden(out, "tests/platform/golden/filters.png"));
}

TEST(RenderTree, HiddenAndTransparentObjectsDrawNothing) {
  pf::Stage stage(40, 40);
  stage.color = 0xFF000000;
  auto a = Square(0, 0, 0xFFFFFF);
  a->visible = false;
  auto b = Square(20, 20, 0xFFFFFF);
  b->alpha = 0;
  stage.addChild(a);
  stage.addChild(b);
  pf::BitmapData out(40, 40, false, 0);
  stage.renderTo(out);
  EXPECT_EQ(out.getPixel32(5, 5), 0xFF000000u);
  EXPECT_EQ(out.getPixel32(25, 25), 0xFF000000u);
}

// A bitmap that counts the times it is drawn.
struct CountingBitmap : pf::Bitmap {
  using pf::Bitmap::Bitmap;
  int drawn = 0;
  void render(pf::RenderContext& rc, const pf::Matrix& world, const pf::ColorTransform& ct) override {
    drawn++;
    pf::Bitmap::render(rc, world, ct);
  }
};

// A bitmap of partly transparent pixels, moved by a fraction and scaled.
std::shared_ptr<pf::Bitmap> Sprinkle(double x, double y, double scale) {
  auto px = std::make_shared<pf::BitmapData>(70, 50, true, 0);
  for (int y = 0; y < 50; y++)
    for (int x = 0; x < 70; x++)
      px->setPixel32(x, y, std::uint32_t((x * 7 + y * 3) % 256) << 24 | std::uint32_t(x * 3) << 16 | 0x3080u);
  auto b = std::make_shared<pf::Bitmap>(px);
  b->smoothing = true;
  b->setX(x);
  b->setY(y);
  b->setScaleX(scale);
  b->setScaleY(scale);
  return b;
}

// When an opaque bitmap covers the stage, the frame starts as a copy of it
// and only what lies above is drawn (on several threads, in bands: the
// bitmaps recorded, vector drawing painted in between); anything that keeps
// it from covering takes the whole drawing. Either way the picture is the
// same.
TEST(RenderTree, AStageCoveringBitmapGivesTheSamePictureAsTheWholeTree) {
  struct Case {
    const char* what;
    bool copied;  // the frame starts as a copy of the bitmap (else the bitmap is drawn, when shown)
    void (*change)(pf::BitmapData& pixels, CountingBitmap& cover, pf::Sprite& screen);
  } cases[] = {
      {"covering", true, [](pf::BitmapData&, CountingBitmap&, pf::Sprite&) {}},
      {"wider than the stage", true,
       [](pf::BitmapData& px, CountingBitmap& c, pf::Sprite&) {
         c.bitmapData = std::make_shared<pf::BitmapData>(px.width() + 30, px.height(), true, 0xFF203040);
       }},
      {"without alpha", true,
       [](pf::BitmapData& px, CountingBitmap& c, pf::Sprite&) {
         c.bitmapData = std::make_shared<pf::BitmapData>(px.width(), px.height(), false, 0xFF406020);
       }},
      {"one pixel see-through", false,
       [](pf::BitmapData& px, CountingBitmap&, pf::Sprite&) { px.setPixel32(70, 50, 0x80FF0000); }},
      {"moved a pixel", false, [](pf::BitmapData&, CountingBitmap& c, pf::Sprite&) { c.setX(1); }},
      {"screen moved", false, [](pf::BitmapData&, CountingBitmap&, pf::Sprite& s) { s.setY(-1); }},
      {"half alpha", false, [](pf::BitmapData&, CountingBitmap&, pf::Sprite& s) { s.alpha = 0.5; }},
      {"tinted", false,
       [](pf::BitmapData&, CountingBitmap& c, pf::Sprite&) { c.colorTransform.edit().redMultiplier = 0.5; }},
      {"added", false,
       [](pf::BitmapData&, CountingBitmap& c, pf::Sprite&) { c.blendMode = pf::BlendMode::Add; }},
      {"too small", false,
       [](pf::BitmapData& px, CountingBitmap& c, pf::Sprite&) {
         c.bitmapData = std::make_shared<pf::BitmapData>(px.width(), px.height() - 1, true, 0xFF203040);
       }},
      {"hidden", false, [](pf::BitmapData&, CountingBitmap& c, pf::Sprite&) { c.visible = false; }},
  };
  for (int threads : {1, 3, 6})
    for (auto& c : cases) {
      pf::WorkerPool::SetThreads(threads);
      pf::Stage stage(120, 90);
      stage.color = 0xFF102030;
      stage.addChild(Square(5, 5, 0xFF0000));  // under everything
      auto root = std::make_shared<pf::Sprite>();
      auto screen = std::make_shared<pf::Sprite>();
      auto pixels = std::make_shared<pf::BitmapData>(120, 90, true, 0);
      for (int y = 0; y < 90; y++)
        pixels->fillRect({0, double(y), 120, 1}, 0xFF000000u | std::uint32_t(y * 2));
      auto cover = std::make_shared<CountingBitmap>(pixels);
      screen->addChild(Square(40, 40, 0x00FF00));  // under the cover
      screen->addChild(cover);
      screen->addChild(Sprinkle(10.5, 20.25, 1));  // over it, in its container
      screen->addChild(Square(30, 30, 0xFFFF00));
      screen->addChild(Sprinkle(50.75, 33.5, 1.3));
      root->addChild(screen);
      auto hud = Square(60, 10, 0x0000FF);
      hud->alpha = 0.5;
      root->addChild(hud);
      stage.addChild(root);
      stage.addChild(Square(90, 60, 0xFFFFFF));  // on top of everything
      stage.addChild(Sprinkle(-20.5, 60.5, 0.7));
      c.change(*pixels, *cover, *screen);

      pf::BitmapData straight(120, 90, false, 0), whole(120, 90, false, 0);
      stage.renderTo(straight);
      EXPECT_EQ(cover->drawn, c.copied || !cover->visible ? 0 : 1) << c.what;
      stage.straightCompose = false;
      stage.renderTo(whole);
      int differ = 0;
      for (int y = 0; y < 90; y++)
        for (int x = 0; x < 120; x++) differ += straight.row(y)[x] != whole.row(y)[x];
      EXPECT_EQ(differ, 0) << c.what << " on " << threads << " threads";
    }
  pf::WorkerPool::SetThreads(0);
}

// A scene recorded for the covering bitmap and deferred is painted when its
// pixels are next used: by the compose, band by band before each band
// copies its rows, or whole by whoever reads them first. The picture is
// the one of the scene painted at once and composed after.
TEST(RenderTree, ADeferredSceneGivesThePictureOfOnePaintedAtOnce) {
  struct Case {
    const char* what;
    int coverWidth;
    bool readFirst;     // the cover's pixels read between the deferral and the compose
    bool drawnAgain;    // the cover also drawn small in the HUD
    bool deferAnother;  // another bitmap's scene deferred after this one
  } cases[] = {
      {"composed", 120, false, false, false},
      {"read first", 120, true, false, false},
      {"drawn again above", 120, false, true, false},
      {"wider than the stage", 150, false, false, false},
      {"another deferred after", 120, false, false, true},
  };
  auto sprite = std::make_shared<pf::BitmapData>(24, 16, true, 0);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 24; x++)
      sprite->setPixel32(x, y, (x + y) % 5 ? 0xFF000000u | std::uint32_t(x * 9 << 8) : 0x80FF2000);
  // The scene: a wash and sprites scaled and turned across the bands.
  auto record = [&](pf::DrawList& list) {
    list.fillRect({0, 0, 200, 90}, 0xFF304050);
    for (int i = 0; i < 12; i++) {
      pf::Matrix m;
      m.scale(1.3 + i * 0.1, 1.7);
      m.rotate(i * 0.4);
      m.translate(8.5 + i * 9.25, 3.75 + i * 6.5);
      list.draw(sprite, m, nullptr, pf::BlendMode::Normal, true);
    }
  };
  for (int threads : {1, 4})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
      pf::WorkerPool::SetThreads(threads);
      auto build = [&](std::shared_ptr<pf::BitmapData> pixels, pf::Stage& stage) {
        stage.color = 0xFF102030;
        stage.addChild(std::make_shared<pf::Bitmap>(pixels));
        stage.addChild(Square(60, 10, 0x0000FF));
        if (c.drawnAgain) {
          auto small = std::make_shared<pf::Bitmap>(pixels);
          small->setScaleX(0.25);
          small->setScaleY(0.25);
          small->setX(80);
          small->setY(60);
          stage.addChild(small);
        }
      };
      // Painted at once, then composed.
      auto once = std::make_shared<pf::BitmapData>(c.coverWidth, 90, false, 0);
      pf::Stage first(120, 90);
      build(once, first);
      pf::DrawList direct;
      record(direct);
      direct.playInto(*once);
      pf::BitmapData expected(120, 90, false, 0);
      first.renderTo(expected);

      auto pixels = std::make_shared<pf::BitmapData>(c.coverWidth, 90, false, 0);
      pf::Stage stage(120, 90);
      build(pixels, stage);
      pf::DrawList list;
      record(list);
      const std::uint64_t before = pixels->version();
      pf::DrawList::Defer(*pixels, list);
      EXPECT_TRUE(list.empty());
      EXPECT_NE(pixels->version(), before);  // the change is counted at once
      if (c.readFirst) {
        EXPECT_EQ(pixels->getPixel32(1, 1), once->getPixel32(1, 1));
      }
      pf::BitmapData other(30, 30, false, 0);
      if (c.deferAnother) {
        pf::DrawList more;
        more.fillRect({0, 0, 30, 30}, 0xFFFF0000);
        pf::DrawList::Defer(other, more);
      }
      pf::BitmapData frame(120, 90, false, 0);
      stage.renderTo(frame);
      int differ = 0;
      for (int y = 0; y < 90; y++)
        for (int x = 0; x < 120; x++) differ += frame.row(y)[x] != expected.row(y)[x];
      EXPECT_EQ(differ, 0);
      for (int y = 0; y < 90; y += 7)
        for (int x = 0; x < c.coverWidth; x += 5)
          ASSERT_EQ(pixels->row(y)[x], once->row(y)[x]) << x << "," << y;
      if (c.deferAnother) {
        EXPECT_EQ(other.getPixel32(10, 10), 0xFFFF0000u);
      }
    }
  // A bitmap freed while its scene waits takes the scene with it.
  {
    auto gone = std::make_shared<pf::BitmapData>(50, 50, false, 0);
    pf::DrawList list;
    list.fillRect({0, 0, 50, 50}, 0xFF00FF00);
    pf::DrawList::Defer(*gone, list);
    gone.reset();
    pf::DrawList::Settle();
    pf::BitmapData next(50, 50, false, 0);
    list.fillRect({0, 0, 50, 50}, 0xFF0000FF);
    pf::DrawList::Defer(next, list);
    EXPECT_EQ(next.getPixel32(5, 5), 0xFF0000FFu);
  }
  pf::WorkerPool::SetThreads(0);
}

}  // namespace

// Art the stage shows at ever new angles (a dial's needle) is painted once
// unturned and turned by the sprite kernels: at every angle it lands where
// a direct drawing puts it, and the painter runs no more than twice.
TEST(RenderTree, TurningArtIsPaintedOnceAndTurned) {
  ASSERT_TRUE(
      pf::Library::Define("lib_needle",
                          "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' "
                          "viewBox='-60 -60 120 120'><g tw:frame='1'><path d='M -4,0 L 0,-50 L 4,0 Z' "
                          "fill='#e03020' stroke='#200000' stroke-width='1.5'/><circle r='6' "
                          "fill='#303030'/></g></svg>"));
  struct Case {
    double scale, x, y;
  } cases[] = {{1, 100, 100}, {1.5, 100.5, 99.25}};
  for (const Case& c : cases) {
    pf::Stage stage(200, 200);
    stage.color = 0xFF000000;
    auto mc = pf::Library::Create("lib_needle");
    ASSERT_TRUE(mc);
    mc->setX(c.x);
    mc->setY(c.y);
    mc->setScaleX(c.scale);
    mc->setScaleY(c.scale);
    stage.addChild(mc);
    pf::BitmapData viaStage(200, 200, false, 0);
    const std::size_t paintedBefore = pf::Library::ArtRasterisations();
    for (double angle = -140; angle <= 100; angle += 7.3) {
      mc->setRotation(angle);
      stage.renderTo(viaStage);
      pf::BitmapData direct(200, 200, false, 0xFF000000);
      pf::Matrix m = mc->matrix();
      direct.draw(*mc, &m);
      // Edges are resampled, so they differ a little; a misplaced or
      // wrongly turned needle differs over its whole length.
      double off = 0, ink = 0;
      for (int y = 0; y < 200; y++)
        for (int x = 0; x < 200; x++) {
          std::uint32_t a = viaStage.getPixel32(x, y), b = direct.getPixel32(x, y);
          for (int s = 0; s < 24; s += 8) {
            off += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
            ink += (b >> s) & 0xFF;
          }
        }
      EXPECT_LT(off, 0.25 * ink) << "scale " << c.scale << " angle " << angle;
    }
    EXPECT_LE(pf::Library::ArtRasterisations() - paintedBefore, 2u) << "scale " << c.scale;
  }
}
