/*
 * Applies a drop shadow or a colour matrix to a bitmap's pixels in place, and works out how far a
 * shadow spreads so that callers can make room for it. The shadow is built from the alpha channel
 * alone: blurred by repeated box passes, shifted, tinted and laid under the content. The reach is
 * computed from the same radius, pass count and rounded offset as the drawing, so the two must
 * change together.
 */
#include "platform/Filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Pixel.h"

namespace pf {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Whole pixels on each side of the centre: 4 and 5 both give 2, and anything from 255 up gives
// 127. The negated test also sends NaN to 0.
int BlurRadius(double blur) {
  if (!(blur > 1)) return 0;
  return int(std::min(blur, 255.0) / 2);
}

// One box-blur pass over rows (step 1) or columns (step w) of v, with
// transparent pixels beyond the edges.
void BoxPass(std::vector<int>& v, int w, int h, int radius, bool horizontal) {
  if (radius <= 0) return;
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  std::size_t step = horizontal ? 1 : std::size_t(w);
  int span = 2 * radius + 1;
  std::vector<int> line(static_cast<std::size_t>(n));
  for (int l = 0; l < lines; l++) {
    std::size_t base = horizontal ? std::size_t(l) * w : std::size_t(l);
    // The pass overwrites v as it goes, so the sum has to add and drop values from an untouched
    // copy.
    for (int i = 0; i < n; i++) line[i] = v[base + i * step];
    int sum = 0;
    for (int i = 0; i <= std::min(radius, n - 1); i++) sum += line[i];
    for (int i = 0; i < n; i++) {
      v[base + i * step] = (sum + span / 2) / span;
      int add = i + radius + 1, drop = i - radius;
      if (add < n) sum += line[add];
      if (drop >= 0) sum -= line[drop];
    }
  }
}

void DropShadow(BitmapData& bmp, const DropShadowFilter& f) {
  int w = bmp.width(), h = bmp.height();
  if (w == 0 || h == 0) return;
  std::vector<int> a(std::size_t(w) * h);
  const std::uint32_t* px = bmp.data();
  for (std::size_t i = 0; i < a.size(); i++) a[i] = int(px[i] >> 24);
  int rx = BlurRadius(f.blurX), ry = BlurRadius(f.blurY);
  for (int q = 0; q < std::clamp(f.quality, 0, 15); q++) {
    BoxPass(a, w, h, rx, true);
    BoxPass(a, w, h, ry, false);
  }
  double angle = f.angle * kPi / 180;
  // Rounded to whole pixels, y growing downwards: distance 4 at 45 degrees gives 2.83, so 3 right
  // and 3 down.
  int ox = int(std::lround(f.distance * std::cos(angle))),
      oy = int(std::lround(f.distance * std::sin(angle)));
  // Strength may exceed 1 and thicken a faint blurred edge; the product is capped at 255 for each
  // pixel below.
  double k = std::max(0.0, f.strength) * std::clamp(f.alpha, 0.0, 1.0);
  std::uint32_t rgb = f.color & 0xFFFFFF;
  std::vector<std::uint32_t> out(a.size());
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // Looks back from the output pixel to the alpha that casts its shadow; outside the bitmap
      // there is none.
      int sx = x - ox, sy = y - oy;
      std::uint32_t shadow = 0;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
        double sa = std::min(255.0, a[std::size_t(sy) * w + sx] * k);
        shadow = pixel::Premultiply((std::uint32_t(sa) << 24) | rgb);
      }
      std::size_t i = std::size_t(y) * w + x;
      out[i] = pixel::Over(px[i], shadow);
    }
  }
  std::copy(out.begin(), out.end(), bmp.data());
}

void ColorMatrix(BitmapData& bmp, const ColorMatrixFilter& f) {
  const auto& m = f.matrix;
  std::uint32_t* px = bmp.data();
  std::size_t n = std::size_t(bmp.width()) * bmp.height();
  auto clampByte = [](double v) -> std::uint32_t {
    // Written so that NaN becomes 0 too, since converting it to an integer is undefined.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return std::uint32_t(v + 0.5);
  };
  for (std::size_t i = 0; i < n; i++) {
    // The weights apply to straight colour, so the premultiplied pixel is undone first and redone
    // after.
    std::uint32_t u = pixel::Unpremultiply(px[i]);
    double r = (u >> 16) & 0xFF, g = (u >> 8) & 0xFF, b = u & 0xFF, al = u >> 24;
    std::uint32_t c[4];
    for (int row = 0; row < 4; row++) {
      const double* k = &m[std::size_t(row) * 5];
      c[row] = clampByte(k[0] * r + k[1] * g + k[2] * b + k[3] * al + k[4]);
    }
    std::uint32_t argb = (c[3] << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
    // An opaque bitmap keeps alpha 255 whatever the fourth row yields.
    px[i] = bmp.transparent() ? pixel::Premultiply(argb) : (argb | 0xFF000000u);
  }
}

}  // namespace

void ApplyFilter(BitmapData& bmp, const BitmapFilter& filter) {
  if (auto* d = std::get_if<DropShadowFilter>(&filter)) DropShadow(bmp, *d);
  if (auto* c = std::get_if<ColorMatrixFilter>(&filter)) ColorMatrix(bmp, *c);
}

// A colour matrix changes pixels where they are and reaches nowhere. For the default shadow, blur
// 4 gives 2 pixels in one pass and the offset is 3, so left and top are max(0, 2 - 3) = 0 and
// right and bottom are 5.
FilterReach ReachOf(const BitmapFilter& filter) {
  auto* d = std::get_if<DropShadowFilter>(&filter);
  if (!d) return {};
  int q = std::clamp(d->quality, 0, 15);
  double bx = BlurRadius(d->blurX) * q, by = BlurRadius(d->blurY) * q;
  double angle = d->angle * kPi / 180;
  double ox = std::lround(d->distance * std::cos(angle)), oy = std::lround(d->distance * std::sin(angle));
  return {std::max(0.0, bx - ox), std::max(0.0, by - oy), std::max(0.0, bx + ox), std::max(0.0, by + oy)};
}

// Reaches add up because each filter works on the output of the one before.
Rectangle GrownByFilters(const Rectangle& box, const std::vector<BitmapFilter>& filters) {
  FilterReach reach;
  for (const auto& f : filters) {
    FilterReach r = ReachOf(f);
    reach.left += r.left;
    reach.top += r.top;
    reach.right += r.right;
    reach.bottom += r.bottom;
  }
  return {box.x - reach.left, box.y - reach.top, box.width + reach.left + reach.right,
          box.height + reach.top + reach.bottom};
}

}  // namespace pf
