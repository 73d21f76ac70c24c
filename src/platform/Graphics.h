#pragma once
// A vector drawing surface: recorded drawing commands (lines, curves, fills,
// shapes) rasterised with Cairo, at whatever transform. Shape shows one in
// the display tree; every Sprite has one too. The stage draws a small
// drawing from a picture of it, kept until the drawing, the bitmaps it
// fills with or its transform (a fraction of a pixel aside) change.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Display.h"
#include "platform/Geom.h"

typedef struct _cairo cairo_t;

namespace pf {

class BitmapData;

class Graphics {
 public:
  static constexpr double kNoLine = std::numeric_limits<double>::quiet_NaN();

  // Forgets everything drawn, the fill and the line style.
  void clear();
  // The line for the segments that follow; NaN thickness means none and 0
  // a hairline one pixel wide at any scale.
  void lineStyle(double thickness = kNoLine, std::uint32_t rgb = 0, double alpha = 1);
  // A fill for the shapes that follow, until endFill or the next fill. An
  // open outline is closed back to its start; overlaps fill even-odd.
  void beginFill(std::uint32_t rgb, double alpha = 1);
  // A fill with a bitmap: matrix maps bitmap pixels into this space;
  // without repeat its edge pixels stretch outward.
  void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                       bool smooth = false);
  void endFill();

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // A quadratic curve from the pen through control point (cx, cy) to (x, y).
  void curveTo(double cx, double cy, double x, double y);
  void drawRect(double x, double y, double w, double h);
  // Corners rounded by ellipses of ellipseW x ellipseH (ellipseH defaults
  // to ellipseW).
  void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = kNoLine);
  void drawCircle(double x, double y, double radius);
  // A closed outline through the points.
  void drawPolygon(const std::vector<Point>& points);

  bool empty() const { return cmds_.empty(); }
  // The drawn outlines' box; with strokes it grows by half each line.
  Rectangle bounds(bool withStrokes) const;
  // Whether the point falls on a fill or a line.
  bool hitTest(double x, double y) const;

  // Draws into the context's target through world.
  void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) const;
  // Replays the drawing on a Cairo context with its current matrix.
  void replay(cairo_t* cr) const;
  // What the drawing is drawn from: its commands' version and the pixels'
  // versions of the bitmaps it fills with.
  void writeDrawState(DrawState& out) const;

 private:
  enum class Op { Move, Line, Curve, Rect, RoundRect, Circle, Fill, BitmapFill, EndFill, Style };
  struct Cmd {
    explicit Cmd(Op o) : op(o) {}
    Op op;
    double v[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t rgb = 0;
    double alpha = 1;
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;
    bool repeat = true, smooth = false;
  };
  void push(Cmd c);
  bool walk(cairo_t* cr, bool hit, double hx, double hy) const;
  // The drawing painted at world's turn, scale and fraction of a pixel, or
  // null when it is too large to keep.
  struct Picture {
    std::shared_ptr<BitmapData> bitmap;
    int x0 = 0, y0 = 0;  // its top left, less world's whole pixels
    double a = 0, b = 0, c = 0, d = 0, fx = -1, fy = -1;
    std::vector<std::uint64_t> versions;  // the drawing's and its bitmaps'
    bool reused = false;                  // drawn again: encoded for merged copies
  };
  const Picture* keptPicture(const Matrix& world) const;

  std::vector<Cmd> cmds_;
  mutable std::optional<Rectangle> bounds_[2];
  std::uint64_t version_ = NextDrawVersion();  // new with every change
  mutable Picture picture_;
};

// A display object showing a vector drawing.
class Shape : public DisplayObject {
 public:
  Graphics graphics;

  Rectangle localBounds(bool withStrokes) const override { return graphics.bounds(withStrokes); }
  bool hitTestLocal(double lx, double ly) const override { return graphics.hitTest(lx, ly); }
  void render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) override {
    graphics.render(rc, world, ct);
  }

 private:
  void writeContentState(DrawState& out) const override { graphics.writeDrawState(out); }
};

}  // namespace pf
