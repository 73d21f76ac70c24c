#include "platform/BitmapFill.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TW_FILL_SSE2 1
#endif

#include "platform/Bitmap.h"
#include "platform/Pixel.h"
#include "platform/Raster.h"

namespace pf {
namespace {

using raster::PixelRect;

bool IsWhole(double v) { return v == std::floor(v); }

// Floor division and a remainder in [0, n).
std::int64_t FloorDiv(std::int64_t a, std::int64_t n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }
int Wrap(std::int64_t i, int n) {
  std::int64_t r = i % n;
  return int(r < 0 ? r + n : r);
}
int Clamp(std::int64_t i, int n) { return int(i < 0 ? 0 : i >= n ? n - 1 : i); }
int Index(std::int64_t i, int n, bool repeat) { return repeat ? Wrap(i, n) : Clamp(i, n); }

// a + (b - a) f / 128 (f in 0..127) on premultiplied pixels, two channels
// at a time; the vector rows below give the same values.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  std::uint32_t g = 128 - f;
  std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 7) & 0x00FF00FFu;
  std::uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) << 1) & 0xFF00FF00u;
  return rb | ag;
}

inline void Put(std::uint32_t* d, std::uint32_t c) { *d = (c >> 24) == 255 ? c : pixel::Over(c, *d); }

// Whether row y of the bitmap is opaque all across (from its copy
// encoding: one opaque run).
bool OpaqueRow(const BitmapData& bmp, int y) {
  const raster::RunTable* rt = bmp.runs();
  if (!rt || std::size_t(y) + 1 >= rt->rowStart.size()) return false;
  std::uint32_t a = rt->rowStart[std::size_t(y)], b = rt->rowStart[std::size_t(y) + 1];
  if (b - a != 1) return false;
  std::uint32_t span = rt->spans[a];
  return (span & (1u << 30)) && (span & 0x7FFF) == 0 && ((span >> 15) & 0x7FFF) == std::uint32_t(bmp.width());
}

// A walk across a bitmap row of width w that wraps: texel index and a
// 16-bit fraction, stepped in 16.16 fixed point.
struct Walk {
  int w, iu, stepInt;
  std::uint32_t fu, stepFrac;
  Walk(int width, double u0, double du) : w(width) {
    double start = std::fmod(u0, double(w));
    if (start < 0) start += w;
    std::int64_t pos = std::llround(start * 65536);
    iu = Wrap(pos >> 16, w);
    fu = std::uint32_t(pos & 0xFFFF);
    std::int64_t step = std::llround(std::fmod(du, double(w)) * 65536);
    if (step < 0) step += std::int64_t(w) << 16;
    stepInt = Wrap(step >> 16, w);
    stepFrac = std::uint32_t(step & 0xFFFF);
  }
  int next() const { return iu + 1 == w ? 0 : iu + 1; }
  std::uint32_t weight() const { return fu >> 9; }  // 0..127
  void advance() {
    fu += stepFrac;
    iu += stepInt + int(fu >> 16);
    fu &= 0xFFFF;
    if (iu >= w) iu -= w;
  }
};

#if TW_FILL_SSE2
// Weights 0..127 broadcast to eight 16-bit lanes.
struct WeightTable {
  __m128i v[128];
  WeightTable() {
    for (int i = 0; i < 128; i++) v[i] = _mm_set1_epi16(short(i));
  }
};
const WeightTable kWeights;

// Two smoothed samples as 16-bit lanes, the walk moved on past both.
inline __m128i LerpPair(const std::uint32_t* r, Walk& walk) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a0 = _mm_cvtsi32_si128(int(r[walk.iu])), b0 = _mm_cvtsi32_si128(int(r[walk.next()]));
  __m128i w0 = kWeights.v[walk.weight()];
  walk.advance();
  __m128i a1 = _mm_cvtsi32_si128(int(r[walk.iu])), b1 = _mm_cvtsi32_si128(int(r[walk.next()]));
  __m128i w1 = kWeights.v[walk.weight()];
  walk.advance();
  __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(a0, a1), zero);
  __m128i right = _mm_unpacklo_epi8(_mm_unpacklo_epi32(b0, b1), zero);
  __m128i w = _mm_unpacklo_epi64(w0, w1);
  return _mm_add_epi16(left, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, left), w), 7));
}

// The smoothed samples of one texture row for n pixels, four at a time;
// returns how many it did (a multiple of four).
int LerpRow4(std::uint32_t* d, int n, const std::uint32_t* r, Walk& walk, bool opaque) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i lo = LerpPair(r, walk);
    __m128i hi = LerpPair(r, walk);
    __m128i c = _mm_packus_epi16(lo, hi);
    if (opaque) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), c);
      continue;
    }
    alignas(16) std::uint32_t px[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(px), c);
    for (int k = 0; k < 4; k++) Put(d + i + k, px[k]);
  }
  return i;
}
#endif

// At scale 1 on whole pixels the fill is copies of the bitmap, when few.
bool PaintTiles(BitmapData& target, const BitmapData& src, const BitmapFill& f, const PixelRect& area) {
  int w = src.width(), h = src.height();
  std::int64_t tx = std::int64_t(f.tx), ty = std::int64_t(f.ty);
  std::int64_t kx0 = 0, kx1 = 0, ky0 = 0, ky1 = 0;
  if (f.repeat) {
    kx0 = FloorDiv(area.x0 - tx, w);
    kx1 = FloorDiv(area.x1 - 1 - tx, w);
    ky0 = FloorDiv(area.y0 - ty, h);
    ky1 = FloorDiv(area.y1 - 1 - ty, h);
    if ((kx1 - kx0 + 1) * (ky1 - ky0 + 1) > 16) return false;
  } else if (tx > area.x0 || ty > area.y0 || tx + w < area.x1 || ty + h < area.y1) {
    return false;  // the edge pixels continue beyond the bitmap
  }
  for (std::int64_t ky = ky0; ky <= ky1; ky++)
    for (std::int64_t kx = kx0; kx <= kx1; kx++) {
      Matrix m;
      m.translate(double(tx + kx * w), double(ty + ky * h));
      raster::Draw(target, src, m, nullptr, BlendMode::Normal, area, false);
    }
  return true;
}

// One row of a repeated fill, stepping across the bitmap in 16.16 fixed
// point; rows r0 and r1 are blended by wy / 256 when smooth.
void RepeatRow(std::uint32_t* d, int n, const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t wy,
               int w, double u0, double du, bool smooth, bool opaque) {
  Walk walk(w, u0, du);
  int i = 0;
#if TW_FILL_SSE2
  if (smooth && !wy) i = LerpRow4(d, n, r0, walk, opaque);
#else
  (void)opaque;
#endif
  for (; i < n; i++) {
    std::uint32_t c;
    if (smooth) {
      int iu1 = walk.next();
      std::uint32_t fx = walk.weight();
      c = Lerp(r0[walk.iu], r0[iu1], fx);
      if (wy) c = Lerp(c, Lerp(r1[walk.iu], r1[iu1], fx), wy);
    } else {
      c = r0[walk.iu];
    }
    Put(d + i, c);
    walk.advance();
  }
}

// The same without repeat: edge pixels continue (not a hot path).
void ClampRow(std::uint32_t* d, int n, const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t wy,
              int w, double u0, double du, bool smooth) {
  for (int i = 0; i < n; i++) {
    double u = u0 + du * i;
    double fl = std::floor(u);
    std::int64_t iu = fl < -1e15 ? -1 : fl > 1e15 ? w : std::int64_t(fl);
    std::uint32_t c;
    if (smooth) {
      int a = Clamp(iu, w), b = Clamp(iu + 1, w);
      std::uint32_t fx = std::uint32_t((u - fl) * 128);
      c = Lerp(r0[a], r0[b], fx);
      if (wy) c = Lerp(c, Lerp(r1[a], r1[b], fx), wy);
    } else {
      c = r0[Clamp(iu, w)];
    }
    Put(d + i, c);
  }
}

void PaintSpans(BitmapData& target, const BitmapData& src, const BitmapFill& f, const PixelRect& area) {
  int w = src.width(), h = src.height();
  double du = 1 / f.sx;
  double u0 = (area.x0 + 0.5 - f.tx) * du - (f.smooth ? 0.5 : 0);
  for (int y = area.y0; y < area.y1; y++) {
    double v = (y + 0.5 - f.ty) / f.sy - (f.smooth ? 0.5 : 0);
    double fl = std::floor(v);
    if (!(std::abs(fl) < 1e15)) continue;
    std::int64_t iv = std::int64_t(fl);
    std::uint32_t wy = f.smooth ? std::uint32_t((v - fl) * 128) : 0;
    int y0 = Index(iv, h, f.repeat), y1 = Index(iv + 1, h, f.repeat);
    const std::uint32_t* r0 = src.row(y0);
    const std::uint32_t* r1 = src.row(y1);
    std::uint32_t* d = target.row(y) + area.x0;
    if (f.repeat)
      RepeatRow(d, area.width(), r0, r1, wy, w, u0, du, f.smooth, !wy && OpaqueRow(src, y0));
    else
      ClampRow(d, area.width(), r0, r1, wy, w, u0, du, f.smooth);
  }
}

}  // namespace

void PaintFill(BitmapData& target, const BitmapFill& f) {
  const BitmapData* src = f.bitmap.get();
  if (!src || src->width() == 0 || src->height() == 0 || target.width() == 0 || target.height() == 0) return;
  for (double v : {f.sx, f.sy, f.tx, f.ty})
    if (!std::isfinite(v)) return;
  if (f.sx == 0 || f.sy == 0) return;
  PixelRect area = raster::CoveredPixels(f.rect).intersect({0, 0, target.width(), target.height()});
  if (area.empty()) return;
  bool whole = f.sx == 1 && f.sy == 1 && IsWhole(f.tx) && IsWhole(f.ty) && std::abs(f.tx) < 1e9 &&
               std::abs(f.ty) < 1e9;
  if (whole && PaintTiles(target, *src, f, area)) return;
  PaintSpans(target, *src, f, area);
}

void BitmapFillList::add(const Rectangle& rect, std::shared_ptr<const BitmapData> bitmap, const Matrix& m,
                         bool repeat, bool smooth) {
  if (m.b != 0 || m.c != 0) return;
  fills_.push_back({rect, std::move(bitmap), m.a, m.d, m.tx, m.ty, repeat, smooth});
}

void BitmapFillList::drawInto(BitmapData& target) const {
  for (const BitmapFill& f : fills_) PaintFill(target, f);
}

}  // namespace pf
