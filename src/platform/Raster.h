#pragma once
// The compositing core under every bitmap drawing call: a bitmap drawn into
// another through an affine matrix, with a colour transform, a blend mode, a
// clip and nearest or bilinear sampling. Pixels are premultiplied ARGB.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Geom.h"

typedef struct _cairo cairo_t;

namespace pf {
class BitmapData;
}

namespace pf::raster {

// A half-open box of whole pixels.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  PixelRect intersect(const PixelRect& o) const;
};

// The pixels whose centres lie inside r.
PixelRect CoveredPixels(const Rectangle& r);
// The smallest pixel box holding r.
PixelRect EnclosingPixels(const Rectangle& r);

// The whole pixel a fractional position snaps to when a bitmap is copied
// there without filtering: the same pixel nearest sampling would pick.
int Snap(double v);

// Kernels for wide vector units (AVX2), used where the processor has them;
// they give the same pixels as the plain ones. Turning them off makes the
// plain ones run (tests and benchmarks compare the two).
bool WideKernels();
void SetWideKernels(bool on);

// While one lives on a thread, that thread's drawing does not count a change
// of its target's pixels (BitmapData::version): for drawing that several
// threads share, where the thread that shared it out counted it once.
class SharedTarget {
 public:
  SharedTarget();
  ~SharedTarget();
  SharedTarget(const SharedTarget&) = delete;
  SharedTarget& operator=(const SharedTarget&) = delete;
  static bool Active();

 private:
  bool was_;
};

// What a smoothed draw that neither turns nor skews works out about its
// columns (each pixel's texels and weights): the same in every band of rows
// it is played in, so the first band that needs them makes them and the
// others read them. One a recorded draw; reset before it is played again.
class SharedColumns {
 public:
  SharedColumns();
  ~SharedColumns();
  SharedColumns(const SharedColumns&) = delete;
  SharedColumns& operator=(const SharedColumns&) = delete;
  void reset() { state_.store(0, std::memory_order_relaxed); }

  struct Made;

 private:
  friend struct ColumnsAccess;
  std::atomic<int> state_{0};  // 0 not made, 1 being made, 2 made
  std::unique_ptr<Made> made_;
};

// Draws src into dst: source pixel p lands at m * p. ct may be null. The
// same draw clipped to other rows may share columns.
void Draw(BitmapData& dst, const BitmapData& src, const Matrix& m, const ColorTransform* ct, BlendMode blend,
          const PixelRect& clip, bool smoothing, SharedColumns* columns = nullptr);

// Copies rows y0 .. y1 - 1 of src's top left, dst's width across, over
// dst's (taken for writing by the caller); false, leaving the rows from the
// first one that holds it partly copied, at a copied pixel that is not
// opaque.
bool CopyOpaqueRows(const BitmapData& src, BitmapData& dst, int y0, int y1);

// Copies src's pixels srcArea (in src coordinates) to dst with their top
// left at (dx, dy), composited by alpha when merge is set, else replacing.
void Copy(BitmapData& dst, const BitmapData& src, const PixelRect& srcArea, int dx, int dy, bool merge);

// Runs of transparent, opaque and partly transparent pixels, row by row, so
// that merged copies skip the transparent ones and move opaque ones whole.
struct RunTable {
  // Row y's spans are spans[rowStart[y]] .. spans[rowStart[y + 1] - 1]:
  // x in bits 0..14, length in bits 15..29, bit 30 set for opaque.
  std::vector<std::uint32_t> rowStart;
  std::vector<std::uint32_t> spans;
  // The same rows as stretches of visible pixels: up to 4 partly
  // transparent ones, then opaque ones, then up to 4 partly transparent.
  struct Stretch {
    std::uint16_t x, opaque;
    std::uint8_t before, after;
  };
  std::vector<std::uint32_t> stretchStart;
  std::vector<Stretch> stretches;
  // Rows of many short stretches (soft edges, shadows) are composited over
  // their visible extent instead: x0, x1 per row, x1 = 0 for a sparse row.
  std::vector<std::uint16_t> dense;
  // Each row's pixels that are not 0, x0 .. x1 - 1 (x1 = 0 for none).
  std::vector<std::uint16_t> extent;
};
// Null when the bitmap is too wide to encode.
std::unique_ptr<RunTable> EncodeRuns(const BitmapData& bmp);
// Whether src copied with its top-left pixel at (dx, dy) paints every pixel
// of area opaque. Known only for a bitmap without alpha or with its copy
// encoding; false otherwise.
bool OpaqueOver(const BitmapData& src, int dx, int dy, const PixelRect& area);

// A Cairo context drawing into the bitmap; null for an empty bitmap.
cairo_t* CreateCairo(BitmapData& bmp);
// The same, clipped to clip and drawing through m.
cairo_t* CreateCairo(BitmapData& bmp, const PixelRect& clip, const Matrix& m);

// Paints into a transparent layer over the pixels of box (in target pixels,
// within clip), then draws the layer into the target with the colour
// transform and blend. paint gets the layer and the shift to add after a
// target matrix so that it draws into the layer.
void ThroughLayer(BitmapData& target, const Rectangle& box, const Rectangle& clip, const ColorTransform* ct,
                  BlendMode blend, const std::function<void(BitmapData& layer, const Matrix& shift)>& paint);

}  // namespace pf::raster
