#pragma once
// Rectangles filled with a bitmap under a transform of scale and
// translation only, the bitmap repeated or its edge pixels continued beyond
// it, composited over the target. A fill list records such fills and draws
// them into a target in one pass; each fill is one pass over its pixels
// (whole-pixel placements at scale 1 are straight copies), with no vector
// rasteriser in between. A row that a later fill paints opaque all across
// is left out of the earlier ones, and a list that paints every row opaque
// and repeats the last one drawn is copied from that drawing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geom.h"
#include "platform/Raster.h"

namespace pf {

class BitmapData;

struct BitmapFill {
  Rectangle rect;  // target pixels whose centres lie inside are painted
  std::shared_ptr<const BitmapData> bitmap;
  // Bitmap point (u, v) lands on (sx u + tx, sy v + ty).
  double sx = 1, sy = 1, tx = 0, ty = 0;
  bool repeat = true;
  bool smooth = false;  // bilinear between texel centres, else nearest
};

// Paints one fill into the target. A fill with a zero or non-finite scale,
// or an empty bitmap, paints nothing.
void PaintFill(BitmapData& target, const BitmapFill& fill);

class BitmapFillList {
 public:
  // Forgets the fills (keeping the room they took).
  void clear() { fills_.clear(); }
  bool empty() const { return fills_.empty(); }
  std::size_t size() const { return fills_.size(); }
  const BitmapFill& operator[](std::size_t i) const { return fills_[i]; }

  void add(const BitmapFill& fill) { fills_.push_back(fill); }
  // The same with a matrix; a matrix that turns or skews is not recorded.
  void add(const Rectangle& rect, std::shared_ptr<const BitmapData> bitmap, const Matrix& m, bool repeat,
           bool smooth);

  // Paints every fill into the target in the order recorded.
  void drawInto(BitmapData& target) const;
  // The same in two steps, for drawing in bands of rows on several threads:
  // prepareDraw on one thread, then drawRows for bands that do not overlap,
  // at once, until the next prepareDraw. The target's pixels are taken for
  // writing by the caller.
  void prepareDraw(const BitmapData& target) const;
  void drawRows(BitmapData& target, int y0, int y1) const;

  // Off: every fill paints all its rows, and nothing is kept from the last
  // drawing (tests and benchmarks compare).
  bool skipCovered = true;
  bool reuseUnchanged = true;

 private:
  // The bitmaps as they were when last drawn.
  struct Drawn {
    BitmapFill fill;
    std::uint64_t version;
  };
  bool sameAsLastDrawn() const;

  std::vector<BitmapFill> fills_;
  enum class Plan { PaintWhole, Paint, PaintAndKeep, CopyKept };
  mutable Plan plan_ = Plan::PaintWhole;
  // For each target row, the last fill that paints it opaque all across.
  mutable std::vector<int> cover_;
  // Each fill's target pixels, worked out once for all the bands (empty:
  // the fill paints nothing).
  mutable std::vector<raster::PixelRect> areas_;
  mutable std::vector<Drawn> lastDrawn_;
  mutable std::shared_ptr<BitmapData> kept_;  // the last drawing, when kept
};

}  // namespace pf
