#include "platform/BitmapFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TW_FILL_SSE2 1
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define TW_FILL_AVX2 1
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

#if TW_FILL_AVX2
// The same eight pixels at a time, for rows narrower than 16384 texels.
__attribute__((target("avx2"))) int LerpRow8(std::uint32_t* d, int n, const std::uint32_t* r, Walk& walk,
                                             bool opaque) {
  if (n < 8 || walk.w >= 16384) return 0;
  // Positions in texels times 65536 advance by the step and wrap at the
  // row's width, exactly as the walk does.
  const std::int32_t period = walk.w << 16;
  const std::int32_t step = (walk.stepInt << 16) | std::int32_t(walk.stepFrac);
  alignas(32) std::int32_t start[8];
  for (int k = 0; k < 8; k++) {
    start[k] = (walk.iu << 16) | std::int32_t(walk.fu);
    walk.advance();
  }
  std::int64_t step8 = (std::int64_t(step) * 8) % period;
  const __m256i vstep8 = _mm256_set1_epi32(std::int32_t(step8)), vperiod = _mm256_set1_epi32(period);
  const __m256i vwidth = _mm256_set1_epi32(walk.w), one = _mm256_set1_epi32(1), zero = _mm256_setzero_si256();
  const __m256i k255 = _mm256_set1_epi16(255), k128 = _mm256_set1_epi16(128);
  __m256i pos = _mm256_load_si256(reinterpret_cast<const __m256i*>(start));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i iu = _mm256_srli_epi32(pos, 16);
    __m256i next = _mm256_add_epi32(iu, one);
    next = _mm256_andnot_si256(_mm256_cmpeq_epi32(next, vwidth), next);
    __m256i w = _mm256_srli_epi32(_mm256_and_si256(pos, _mm256_set1_epi32(0xFFFF)), 9);
    __m256i a, b;
    // Within sixteen texels of the first one and before the row's end, the
    // texels come from two windows by permutes; else one by one.
    int base = _mm256_cvtsi256_si32(iu);
    __m256i off = _mm256_sub_epi32(iu, _mm256_set1_epi32(base));
    if (base + 17 <= walk.w && _mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_set1_epi32(15), off)) == -1 &&
        _mm256_movemask_epi8(_mm256_cmpgt_epi32(zero, off)) == 0) {
      const __m256i* q = reinterpret_cast<const __m256i*>(r + base);
      __m256i high = _mm256_cmpgt_epi32(off, _mm256_set1_epi32(7));
      a = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(_mm256_loadu_si256(q), off),
                             _mm256_permutevar8x32_epi32(_mm256_loadu_si256(q + 1), off), high);
      const __m256i* q1 = reinterpret_cast<const __m256i*>(r + base + 1);
      b = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(_mm256_loadu_si256(q1), off),
                             _mm256_permutevar8x32_epi32(
                                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + base + 9)), off),
                             high);
    } else {
      a = _mm256_i32gather_epi32(reinterpret_cast<const int*>(r), iu, 4);
      b = _mm256_i32gather_epi32(reinterpret_cast<const int*>(r), next, 4);
    }
    __m256i w16 = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    __m256i wlo = _mm256_unpacklo_epi32(w16, w16), whi = _mm256_unpackhi_epi32(w16, w16);
    __m256i alo = _mm256_unpacklo_epi8(a, zero), ahi = _mm256_unpackhi_epi8(a, zero);
    __m256i blo = _mm256_unpacklo_epi8(b, zero), bhi = _mm256_unpackhi_epi8(b, zero);
    __m256i lo =
        _mm256_add_epi16(alo, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(blo, alo), wlo), 7));
    __m256i hi =
        _mm256_add_epi16(ahi, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(bhi, ahi), whi), 7));
    if (opaque) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    } else {
      // Over the target, as Put does: (d (255 - a) + 128) / 255 + c.
      __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      __m256i dlo = _mm256_unpacklo_epi8(dv, zero), dhi = _mm256_unpackhi_epi8(dv, zero);
      __m256i ilo = _mm256_sub_epi16(k255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF));
      __m256i ihi = _mm256_sub_epi16(k255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF));
      __m256i pl = _mm256_add_epi16(_mm256_mullo_epi16(dlo, ilo), k128);
      __m256i ph = _mm256_add_epi16(_mm256_mullo_epi16(dhi, ihi), k128);
      pl = _mm256_srli_epi16(_mm256_add_epi16(pl, _mm256_srli_epi16(pl, 8)), 8);
      ph = _mm256_srli_epi16(_mm256_add_epi16(ph, _mm256_srli_epi16(ph, 8)), 8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                          _mm256_packus_epi16(_mm256_add_epi16(pl, lo), _mm256_add_epi16(ph, hi)));
    }
    pos = _mm256_add_epi32(pos, vstep8);
    pos = _mm256_sub_epi32(pos, _mm256_andnot_si256(_mm256_cmpgt_epi32(vperiod, pos), vperiod));
  }
  // The walk goes on from the first pixel not done.
  std::int32_t p = _mm256_extract_epi32(pos, 0);
  walk.iu = p >> 16;
  walk.fu = std::uint32_t(p & 0xFFFF);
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
#if TW_FILL_AVX2
  if (smooth && !wy && raster::WideKernels()) i = LerpRow8(d, n, r0, walk, opaque);
#endif
  if (smooth && !wy) i += LerpRow4(d + i, n - i, r0, walk, opaque);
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
    std::uint32_t* d = target.pixelsForBand() + std::size_t(y) * target.width() + area.x0;
    if (f.repeat)
      RepeatRow(d, area.width(), r0, r1, wy, w, u0, du, f.smooth, !wy && OpaqueRow(src, y0));
    else
      ClampRow(d, area.width(), r0, r1, wy, w, u0, du, f.smooth);
  }
}

// The rectangle of target pixels a fill paints; false when it paints
// nothing.
bool AreaOf(const BitmapData& target, const BitmapFill& f, PixelRect& area) {
  const BitmapData* src = f.bitmap.get();
  if (!src || src->width() == 0 || src->height() == 0 || target.width() == 0 || target.height() == 0)
    return false;
  for (double v : {f.sx, f.sy, f.tx, f.ty})
    if (!std::isfinite(v)) return false;
  if (f.sx == 0 || f.sy == 0) return false;
  area = raster::CoveredPixels(f.rect).intersect({0, 0, target.width(), target.height()});
  return !area.empty();
}

void PaintArea(BitmapData& target, const BitmapFill& f, const PixelRect& area) {
  const BitmapData& src = *f.bitmap;
  if (f.sx == 1 && f.sy == 1 && std::abs(f.tx) < 1e9 && std::abs(f.ty) < 1e9) {
    if (IsWhole(f.tx) && IsWhole(f.ty) && PaintTiles(target, src, f, area)) return;
    if (!f.smooth && !f.repeat) {
      // Unscaled nearest sampling takes texel x + floor(0.5 - tx) for pixel
      // x: the same as the whole-pixel placement it rounds to.
      BitmapFill snapped = f;
      snapped.tx = -std::floor(0.5 - f.tx);
      snapped.ty = -std::floor(0.5 - f.ty);
      if (PaintTiles(target, src, snapped, area)) return;
    }
  }
  PaintSpans(target, src, f, area);
}

// Whether the fill paints target row y opaque wherever it paints it: the
// bitmap rows it samples there are opaque all across.
bool PaintsRowOpaque(const BitmapFill& f, int y) {
  const BitmapData& src = *f.bitmap;
  double v = (y + 0.5 - f.ty) / f.sy - (f.smooth ? 0.5 : 0);
  double fl = std::floor(v);
  if (!(std::abs(fl) < 1e15)) return false;
  std::int64_t iv = std::int64_t(fl);
  bool blended = f.smooth && std::uint32_t((v - fl) * 128) != 0;
  int h = src.height();
  return OpaqueRow(src, Index(iv, h, f.repeat)) && (!blended || OpaqueRow(src, Index(iv + 1, h, f.repeat)));
}

bool SameFill(const BitmapFill& a, const BitmapFill& b) {
  return a.bitmap == b.bitmap && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
         a.rect.width == b.rect.width && a.rect.height == b.rect.height && a.sx == b.sx && a.sy == b.sy &&
         a.tx == b.tx && a.ty == b.ty && a.repeat == b.repeat && a.smooth == b.smooth;
}

}  // namespace

void PaintFill(BitmapData& target, const BitmapFill& f) {
  PixelRect area;
  if (!AreaOf(target, f, area)) return;
  if (!raster::SharedTarget::Active()) target.data();
  PaintArea(target, f, area);
}

void BitmapFillList::add(const Rectangle& rect, std::shared_ptr<const BitmapData> bitmap, const Matrix& m,
                         bool repeat, bool smooth) {
  if (m.b != 0 || m.c != 0) return;
  fills_.push_back({rect, std::move(bitmap), m.a, m.d, m.tx, m.ty, repeat, smooth});
}

bool BitmapFillList::sameAsLastDrawn() const {
  if (lastDrawn_.size() != fills_.size()) return false;
  for (std::size_t i = 0; i < fills_.size(); i++) {
    const Drawn& d = lastDrawn_[i];
    if (!SameFill(d.fill, fills_[i]) || (d.fill.bitmap && d.fill.bitmap->version() != d.version))
      return false;
  }
  return true;
}

void BitmapFillList::drawInto(BitmapData& target) const {
  target.data();
  prepareDraw(target);
  raster::SharedTarget shared;
  drawRows(target, 0, target.height());
}

void BitmapFillList::prepareDraw(const BitmapData& target) const {
  const int w = target.width(), h = target.height();
  // Bands on several threads read the bitmaps' copy encodings: made here.
  for (const BitmapFill& f : fills_)
    if (f.bitmap) f.bitmap->runs();
  areas_.resize(fills_.size());
  for (std::size_t i = 0; i < fills_.size(); i++)
    if (!AreaOf(target, fills_[i], areas_[i])) areas_[i] = {};
  plan_ = Plan::Paint;
  if (!skipCovered) {
    plan_ = Plan::PaintWhole;
    return;
  }
  // Which fill each row shows last, where it shows it all across.
  cover_.assign(std::size_t(std::max(0, h)), -1);
  for (std::size_t i = 0; i < fills_.size(); i++) {
    const BitmapFill& f = fills_[i];
    const PixelRect& area = areas_[i];
    if (area.empty() || area.x0 > 0 || area.x1 < w) continue;
    for (int y = area.y0; y < area.y1; y++)
      if (PaintsRowOpaque(f, y)) cover_[std::size_t(y)] = int(i);
  }
  // Rows painted opaque all across do not depend on what was there, so a
  // drawing of the same fills from the same bitmaps is the same picture.
  bool whole = std::find(cover_.begin(), cover_.end(), -1) == cover_.end();
  bool same = reuseUnchanged && whole && sameAsLastDrawn();
  if (same && kept_ && kept_->width() == w && kept_->height() == h) {
    plan_ = Plan::CopyKept;
    return;
  }
  // Kept from the second drawing of the same fills on, so that a frame
  // that changes pays nothing; what is kept is always the last drawing.
  if (same) {
    if (!kept_ || kept_->width() != w || kept_->height() != h)
      kept_ = std::make_shared<BitmapData>(w, h, true, 0);
    kept_->data();
    plan_ = Plan::PaintAndKeep;
  } else {
    kept_.reset();
  }
  lastDrawn_.clear();
  if (reuseUnchanged && whole)
    for (const BitmapFill& f : fills_) lastDrawn_.push_back({f, f.bitmap ? f.bitmap->version() : 0});
}

void BitmapFillList::drawRows(BitmapData& target, int y0, int y1) const {
  const int w = target.width();
  y0 = std::max(y0, 0);
  y1 = std::min(y1, target.height());
  if (y1 <= y0) return;
  const PixelRect band{0, y0, w, y1};
  auto rows = [&](const BitmapData& from, BitmapData& to) {
    std::memcpy(to.pixelsForBand() + std::size_t(y0) * w, from.row(y0), std::size_t(y1 - y0) * w * 4);
  };
  if (plan_ == Plan::CopyKept) {
    rows(*kept_, target);
    return;
  }
  for (std::size_t i = 0; i < fills_.size(); i++) {
    const BitmapFill& f = fills_[i];
    const PixelRect area = areas_[i].intersect(band);
    if (area.empty()) continue;
    if (plan_ == Plan::PaintWhole) {
      PaintArea(target, f, area);
      continue;
    }
    // The runs of rows that no later fill covers.
    for (int y = area.y0; y < area.y1;) {
      while (y < area.y1 && cover_[std::size_t(y)] > int(i)) y++;
      int end = y;
      while (end < area.y1 && cover_[std::size_t(end)] <= int(i)) end++;
      if (end > y) PaintArea(target, f, {area.x0, y, area.x1, end});
      y = end;
    }
  }
  if (plan_ == Plan::PaintAndKeep) rows(target, *kept_);
}

}  // namespace pf
