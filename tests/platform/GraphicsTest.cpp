/*
 * Draws with pf::Graphics and checks the result in three ways: by its bounds and hit tests, by
 * single pixels of a bitmap it is painted into, and against a stored picture. Bounds and hit tests
 * need only the Graphics itself, while the painting tests put it in a Shape and draw that into a
 * BitmapData. The last test compares two routes to the same picture, through the stage and
 * straight into a bitmap, allowing small rounding differences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "support/TestSupport.h"

namespace {

using pf::Graphics;
using pf::Rectangle;

// The expected boxes are given as x, y, width and height: one for the bare outline, one with the
// thickness of the lines added.
struct BoundsCase {
  const char* what;
  std::function<void(Graphics&)> draw;
  Rectangle without, with;
};

TEST(Graphics, BoundsWithAndWithoutStrokes) {
  BoundsCase cases[] = {
      {"filled rect",
       [](Graphics& g) {
         g.beginFill(0xFF0000);
         g.drawRect(10, 20, 30, 40);
       },
       {10, 20, 30, 40},
       {10, 20, 30, 40}},
      {"outlined rect",
       [](Graphics& g) {
         // A line lies half on each side of its path. Width 4 adds 2 all round, so 10 becomes 8
         // and 30 becomes 34.
         g.lineStyle(4, 0);
         g.drawRect(10, 20, 30, 40);
       },
       {10, 20, 30, 40},
       {8, 18, 34, 44}},
      {"circle",
       [](Graphics& g) {
         g.lineStyle(2, 0);
         g.drawCircle(0, 0, 10);
       },
       {-10, -10, 20, 20},
       {-11, -11, 22, 22}},
      // A curve's box holds its extreme, not its control point.
      {"curve",
       [](Graphics& g) {
         g.moveTo(0, 0);
         g.lineStyle(0, 0);
         // The curve peaks halfway, at 0.5 * 100 = 50, while its control point lies at 100. The
         // zero width line adds nothing to the box.
         g.curveTo(50, 100, 100, 0);
       },
       {0, 0, 100, 50},
       {0, 0, 100, 50}},
      {"line style changes",
       [](Graphics& g) {
         // Only the first segment is stroked. With half its width, 5, it spans -5 to 15 across and
         // -5 to 5 down; the unstroked one reaches down to 30. Together that is 20 by 35, so the
         // margin must be added per segment and not to the whole box.
         g.lineStyle(10, 0);
         g.moveTo(0, 0);
         g.lineTo(10, 0);
         g.lineStyle();
         g.lineTo(10, 30);
       },
       {0, 0, 10, 30},
       {-5, -5, 20, 35}},
      {"nothing drawn", [](Graphics& g) { g.moveTo(5, 5); }, {}, {}},
  };
  for (auto& c : cases) {
    Graphics g;
    c.draw(g);
    EXPECT_EQ(g.bounds(false), c.without) << c.what;
    EXPECT_EQ(g.bounds(true), c.with) << c.what;
  }
}

TEST(Graphics, HitTestOnFillsAndLines) {
  Graphics g;
  g.beginFill(0x00FF00);
  g.drawRect(0, 0, 40, 40);
  g.drawRect(10, 10, 20, 20);  // overlapping outlines fill even-odd: a hole
  g.endFill();
  g.lineStyle(6, 0);
  g.moveTo(60, 0);
  g.lineTo(60, 40);
  // The line at x = 60 is 6 wide and covers 57 to 63, so 62 hits and 66 misses. The point (20, 20)
  // lies in the hole.
  struct Case {
    double x, y;
    bool hit;
  } cases[] = {{5, 5, true},   {20, 20, false}, {35, 20, true},
               {62, 20, true}, {66, 20, false}, {50, 50, false}};
  for (auto& c : cases) EXPECT_EQ(g.hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Graphics, ClearForgetsTheDrawing) {
  Graphics g;
  g.beginFill(0xFF0000);
  g.drawRect(0, 0, 10, 10);
  g.clear();
  EXPECT_TRUE(g.empty());
  EXPECT_TRUE(g.bounds(true).isEmpty());
  EXPECT_FALSE(g.hitTest(5, 5));
}

TEST(Graphics, BitmapFillRepeatsOrStretchesItsEdge) {
  auto tile = std::make_shared<pf::BitmapData>(2, 1, true, 0);
  tile->setPixel32(0, 0, 0xFFFF0000);
  tile->setPixel32(1, 0, 0xFF0000FF);
  // The tile is one red and one blue pixel. Column 4 is red when repeated, as 4 mod 2 = 0, and
  // blue otherwise, because the last column is carried on.
  for (bool repeat : {true, false}) {
    pf::Shape s;
    s.graphics.beginBitmapFill(tile, nullptr, repeat, false);
    s.graphics.drawRect(0, 0, 6, 1);
    pf::BitmapData out(6, 1, true, 0);
    out.draw(s);
    EXPECT_EQ(out.getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(out.getPixel32(1, 0), 0xFF0000FFu);
    EXPECT_EQ(out.getPixel32(4, 0), repeat ? 0xFFFF0000u : 0xFF0000FFu) << repeat;
  }
}

TEST(Graphics, DrawsThroughTheWorldTransformAndColour) {
  pf::Shape s;
  s.graphics.beginFill(0xFFFFFF);
  s.graphics.drawRect(0, 0, 10, 10);
  // Scaled first and moved after, the square covers 5 to 25. The pixels at 24 and 26 lie on either
  // side of its far edge; the other order would shift it by 10.
  pf::Matrix m;
  m.scale(2, 2);
  m.translate(5, 5);
  // The first four numbers multiply red, green, blue and alpha. White keeps its red and its alpha
  // and loses the rest.
  pf::ColorTransform red{1, 0, 0, 1, 0, 0, 0, 0};
  pf::BitmapData out(30, 30, true, 0);
  out.draw(s, &m, &red);
  EXPECT_EQ(out.getPixel32(6, 6), 0xFFFF0000u);
  EXPECT_EQ(out.getPixel32(24, 24), 0xFFFF0000u);
  EXPECT_EQ(out.getPixel32(26, 26), 0u);
  EXPECT_EQ(out.getPixel32(4, 4), 0u);
}

// Overlapping kinds of drawing in one picture: fills with strokes, a half transparent fill, and a
// zero width curve without a fill.
TEST(Graphics, Shapes) {
  pf::Shape s;
  auto& g = s.graphics;
  g.beginFill(0x3A7BD5);
  g.lineStyle(3, 0x2B1A12);
  g.drawRoundRect(4, 4, 56, 28, 16);
  g.lineStyle(2, 0x2B1A12);
  g.beginFill(0xFFB13B);
  g.drawCircle(80, 18, 13);
  g.beginFill(0x55C043, 0.7);
  g.drawPolygon({{100, 32}, {116, 4}, {132, 32}});
  g.endFill();
  g.lineStyle(0, 0xFFFFFF);
  g.moveTo(4, 40);
  g.curveTo(68, 20, 132, 40);
  pf::BitmapData out(136, 44, true, 0xFFF0E6D2);
  out.draw(s);
  EXPECT_TRUE(testing_support::MatchesGolden(out, "tests/platform/golden/shapes.png"));
}

}  // namespace

namespace {

// The largest difference in any 8-bit channel of any pixel, alpha included. Each channel is made
// an int before subtracting, since an unsigned difference would wrap. The loops take their size
// from the first bitmap, so the second must be at least as large.
int WorstChannel(const pf::BitmapData& a, const pf::BitmapData& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      for (int s = 0; s < 32; s += 8)
        worst = std::max(worst, std::abs(int((a.row(y)[x] >> s) & 0xFF) - int((b.row(y)[x] >> s) & 0xFF)));
  return worst;
}

// The stage draws a vector drawing from a picture it keeps: drawn again
// unchanged, moved by a fraction of a pixel or changed, it lands where
// painting it straight into the frame puts it.
TEST(Graphics, TheStagesKeptPictureMatchesAStraightPainting) {
  pf::Stage stage(120, 80);
  // The same colour fills the straight painting below, so any difference comes from the shape and
  // not from the background.
  stage.color = 0xFF203040;
  auto shape = std::make_shared<pf::Shape>();
  stage.addChild(shape);
  pf::Graphics& g = shape->graphics;
  g.lineStyle(2, 0xFFFFFF);
  g.beginFill(0x000000);
  g.drawRoundRect(5, 5, 60, 15, 10);
  g.endFill();
  g.lineStyle();
  g.beginFill(0xE03020, 0.7);
  g.drawCircle(40, 12, 9);
  g.endFill();
  // The shape is kept from step to step. The positions have different fractions, so a picture kept
  // for one cannot simply be shifted by whole pixels to serve the other.
  struct Step {
    const char* what;
    double x, y;
    bool change;
  } steps[] = {{"first", 10.3, 12.6, false},
               {"again", 10.3, 12.6, false},
               {"moved", 30.5, 20.25, false},
               {"changed", 30.5, 20.25, true}};
  for (const Step& s : steps) {
    shape->setX(s.x);
    shape->setY(s.y);
    // Adds to the drawing without clearing it, so a kept picture is out of date although the shape
    // has not moved.
    if (s.change) {
      g.lineStyle(3, 0x30E060);
      g.moveTo(0, 30);
      g.lineTo(70, 0);
    }
    pf::BitmapData shown(120, 80, false, 0), straight(120, 80, false, 0xFF203040);
    stage.renderTo(shown);
    pf::Matrix at = shape->matrix();
    straight.draw(*shape, &at);
    EXPECT_LE(WorstChannel(shown, straight), 2) << s.what;
  }
}

}  // namespace
