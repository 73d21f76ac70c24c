#include "platform/Raster.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#define TW_SSE2 1
#endif
#if TW_SSE2 && defined(__x86_64__)
#define TW_AVX2 1
#endif

#include "platform/Bitmap.h"
#include "platform/Pixel.h"

namespace pf::raster {
namespace {

bool ProcessorHasAvx2() {
#if defined(__x86_64__)
  __builtin_cpu_init();  // may run before the constructors that set it up
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}
bool g_wide = ProcessorHasAvx2();

int ClampToInt(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (!(v < 1e9)) return 1000000000;
  return int(v);
}

thread_local bool t_sharedTarget = false;

// A target row for writing. The change is counted once a draw (Touch), or
// by whoever shares the target out to several threads.
inline std::uint32_t* Out(BitmapData& dst, int y) {
  return dst.pixelsForBand() + std::size_t(y) * dst.width();
}
inline void Touch(BitmapData& dst) {
  if (!t_sharedTarget) dst.data();
}

inline std::uint32_t Div255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// ---------------------------------------------------------------- blends

struct BlendOver {
  static constexpr bool kZeroSourceIsNoop = true;
  std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const { return pixel::Over(s, d); }
};

struct BlendAdd {
  static constexpr bool kZeroSourceIsNoop = true;
  std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
    // Two channels per word; a lane that carries past 255 saturates.
    std::uint32_t rb = (s & 0x00FF00FF) + (d & 0x00FF00FF);
    std::uint32_t ag = ((s >> 8) & 0x00FF00FF) + ((d >> 8) & 0x00FF00FF);
    rb = (rb | (((rb & 0x01000100u) >> 8) * 0xFF)) & 0x00FF00FF;
    ag = (ag | (((ag & 0x01000100u) >> 8) * 0xFF)) & 0x00FF00FF;
    return rb | (ag << 8);
  }
};

// The separable modes in premultiplied form:
// result = s (1 - da) + d (1 - sa) + B(s, d), alpha = sa + da - sa da.
struct BlendSeparable {
  static constexpr bool kZeroSourceIsNoop = true;
  BlendMode mode;
  std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const {
    std::uint32_t sa = s >> 24, da = d >> 24;
    if (sa == 0) return d;
    if (mode == BlendMode::Erase) return MulAll(d, 255 - sa);
    if (mode == BlendMode::Alpha) return MulAll(d, sa);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      int sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
      int b;
      switch (mode) {
        case BlendMode::Multiply: b = sc * dc; break;
        case BlendMode::Screen: b = sc * int(da) + dc * int(sa) - sc * dc; break;
        default:  // overlay
          b = 2 * dc <= int(da) ? 2 * sc * dc : int(sa * da) - 2 * (int(da) - dc) * (int(sa) - sc);
          break;
      }
      int v = sc * (255 - int(da)) + dc * (255 - int(sa)) + b;
      v = std::clamp(v, 0, 255 * 255);
      out |= Div255(std::uint32_t(v)) << shift;
    }
    std::uint32_t a = sa + da - Div255(sa * da);
    // Keep every channel within the alpha (premultiplied form).
    std::uint32_t r = std::min((out >> 16) & 0xFF, a), g = std::min((out >> 8) & 0xFF, a),
                  bl = std::min(out & 0xFF, a);
    return (a << 24) | (r << 16) | (g << 8) | bl;
  }
  static std::uint32_t MulAll(std::uint32_t p, std::uint32_t k) {
    std::uint32_t o = 0;
    for (int shift = 0; shift < 32; shift += 8) o |= Div255(((p >> shift) & 0xFF) * k) << shift;
    return o;
  }
};

// ---------------------------------------------------------------- colour

struct CtNone {
  std::uint32_t operator()(std::uint32_t s) const { return s; }
};

// Multipliers in 0..1 and no offsets: scaling the premultiplied channels
// equals transforming the unpremultiplied colour.
struct CtScale {
  std::uint32_t fr, fg, fb, fa;  // 0..256
  std::uint32_t operator()(std::uint32_t s) const {
    std::uint32_t a = ((s >> 24) * fa) >> 8, r = (((s >> 16) & 0xFF) * fr) >> 8,
                  g = (((s >> 8) & 0xFF) * fg) >> 8, b = ((s & 0xFF) * fb) >> 8;
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
  }
};

struct CtGeneral {
  const ColorTransform* ct;
  std::uint32_t operator()(std::uint32_t s) const {
    return pixel::Premultiply(ct->apply(pixel::Unpremultiply(s)));
  }
};

// Any colour multipliers and offsets with an alpha multiplier in 0..1 and no
// alpha offset, in premultiplied form without a division:
// c' = clamp(c m + o a / 255, 0, a) am, a' = a am.
struct CtAffine {
  int m[3], o[3];  // b, g, r: multiplier x 256, offset x 256 / 255
  int am;          // 0..256
#if TW_SSE2
  __m128i weights;  // (m, o) per colour, then (256, 0) for alpha
  __m128i alphaScale;
#endif
  std::uint32_t operator()(std::uint32_t s) const {
    int a = int(s >> 24);
    if (a == 0) return 0;
    int a2 = (a * am) >> 8;
    std::uint32_t out = std::uint32_t(a2) << 24;
    for (int i = 0; i < 3; i++) {
      int c = int((s >> (8 * i)) & 0xFF);
      int v = std::clamp((c * m[i] + o[i] * a + 128) >> 8, 0, a);
      out |= std::uint32_t(std::min((v * am) >> 8, a2)) << (8 * i);
    }
    return out;
  }
};

bool IsAffine(const ColorTransform& ct) {
  auto small = [](double v, double limit) { return std::abs(v) < limit; };
  return ct.alphaOffset == 0 && ct.alphaMultiplier >= 0 && ct.alphaMultiplier <= 1 &&
         small(ct.redMultiplier, 64) && small(ct.greenMultiplier, 64) && small(ct.blueMultiplier, 64) &&
         small(ct.redOffset, 1024) && small(ct.greenOffset, 1024) && small(ct.blueOffset, 1024);
}

CtAffine MakeAffine(const ColorTransform& ct) {
  auto k = [](double v) { return int(std::lround(v * 256)); };
  auto o = [](double v) { return int(std::lround(v * 256 / 255)); };
  CtAffine a {
    {k(ct.blueMultiplier), k(ct.greenMultiplier), k(ct.redMultiplier)},
        {o(ct.blueOffset), o(ct.greenOffset), o(ct.redOffset)}, k(ct.alphaMultiplier)
#if TW_SSE2
                                                                    ,
        _mm_setzero_si128(), _mm_setzero_si128()
#endif
  };
#if TW_SSE2
  a.weights = _mm_setr_epi16(short(a.m[0]), short(a.o[0]), short(a.m[1]), short(a.o[1]), short(a.m[2]),
                             short(a.o[2]), 256, 0);
  a.alphaScale = _mm_set1_epi16(short(a.am));
#endif
  return a;
}

bool IsScaleOnly(const ColorTransform& ct) {
  auto in01 = [](double m) { return m >= 0 && m <= 1; };
  return ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0 &&
         in01(ct.redMultiplier) && in01(ct.greenMultiplier) && in01(ct.blueMultiplier) &&
         in01(ct.alphaMultiplier);
}

CtScale MakeScale(const ColorTransform& ct) {
  auto k = [](double m) { return std::uint32_t(std::lround(m * 256)); };
  double am = ct.alphaMultiplier;
  return {k(ct.redMultiplier * am), k(ct.greenMultiplier * am), k(ct.blueMultiplier * am), k(am)};
}

// ---------------------------------------------------------------- sampling

inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  std::uint32_t g = 256 - f;
  std::uint32_t rb = (((a & 0x00FF00FF) * g + (b & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
  std::uint32_t ag = (((a >> 8) & 0x00FF00FF) * g + ((b >> 8) & 0x00FF00FF) * f) & 0xFF00FF00;
  return rb | ag;
}

struct Source {
  const std::uint32_t* px;
  int w, h;
  std::uint32_t at(int x, int y) const {
    if (unsigned(x) >= unsigned(w) || unsigned(y) >= unsigned(h)) return 0;
    return px[std::size_t(y) * w + x];
  }
};

// ---------------------------------------------------------------- SSE2

#if TW_SSE2
// Four premultiplied source pixels over four destination pixels.
inline __m128i Over4(__m128i sv, __m128i dv) {
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
  __m128i sl = _mm_unpacklo_epi8(sv, zero), sh = _mm_unpackhi_epi8(sv, zero);
  __m128i dl = _mm_unpacklo_epi8(dv, zero), dh = _mm_unpackhi_epi8(dv, zero);
  __m128i il = _mm_sub_epi16(k255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF));
  __m128i ih = _mm_sub_epi16(k255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF));
  __m128i pl = _mm_add_epi16(_mm_mullo_epi16(dl, il), k128);
  __m128i ph = _mm_add_epi16(_mm_mullo_epi16(dh, ih), k128);
  pl = _mm_srli_epi16(_mm_add_epi16(pl, _mm_srli_epi16(pl, 8)), 8);
  ph = _mm_srli_epi16(_mm_add_epi16(ph, _mm_srli_epi16(ph, 8)), 8);
  return _mm_packus_epi16(_mm_add_epi16(pl, sl), _mm_add_epi16(ph, sh));
}

// Source over destination at four pixel indices at once; an index may
// repeat (it is then stored twice with the same value).
inline void OverAt(std::uint32_t* d, const std::uint32_t* s, int i0, int i1, int i2, int i3) {
  __m128i r = Over4(_mm_setr_epi32(int(s[i0]), int(s[i1]), int(s[i2]), int(s[i3])),
                    _mm_setr_epi32(int(d[i0]), int(d[i1]), int(d[i2]), int(d[i3])));
  d[i3] = std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(r, 0xFF)));
  d[i2] = std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(r, 0xAA)));
  d[i1] = std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(r, 0x55)));
  d[i0] = std::uint32_t(_mm_cvtsi128_si32(r));
}

// A short run (1 to 4 pixels) without a loop: indices past the end repeat
// the last pixel.
inline void OverShort(std::uint32_t* d, const std::uint32_t* s, int n) {
  int last = n - 1;
  OverAt(d, s, 0, std::min(1, last), std::min(2, last), std::min(3, last));
}

// Source over destination for a run of pixels, four at a time.
inline void OverSpan(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(sv, dv));
  }
  if (i < n) OverShort(d + i, s + i, n - i);
}

// Source over destination for the pixel pairs at p and p + 1, q and q + 1;
// the pairs may overlap.
inline void OverPairs(std::uint32_t* d, const std::uint32_t* s, int p, int q) {
  auto pair = [](const std::uint32_t* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)); };
  __m128i r =
      Over4(_mm_unpacklo_epi64(pair(s + p), pair(s + q)), _mm_unpacklo_epi64(pair(d + p), pair(d + q)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + q), _mm_unpackhi_epi64(r, r));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + p), r);
}

// The bilinear sample of four texels as 16-bit lanes (b, g, r, a), with
// weights in 128ths.
inline __m128i Bilerp(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01, std::uint32_t t11, int fx,
                      int fy) {
  const __m128i zero = _mm_setzero_si128();
  __m128i top =
      _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(t00)), _mm_cvtsi32_si128(int(t10))), zero);
  __m128i bot =
      _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(t01)), _mm_cvtsi32_si128(int(t11))), zero);
  __m128i v = _mm_add_epi16(
      top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bot, top), _mm_set1_epi16(short(fy))), 7));
  __m128i right = _mm_srli_si128(v, 8);
  return _mm_add_epi16(
      v, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, v), _mm_set1_epi16(short(fx))), 7));
}

// The same from the two texel pairs as loaded together (left in the low
// half of each).
inline __m128i BilerpPairs(std::uint64_t top, std::uint64_t bot, int fx, int fy) {
  const __m128i zero = _mm_setzero_si128();
  __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(top)), zero);
  __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(bot)), zero);
  __m128i v =
      _mm_add_epi16(t, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, t), _mm_set1_epi16(short(fy))), 7));
  __m128i right = _mm_srli_si128(v, 8);
  return _mm_add_epi16(
      v, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, v), _mm_set1_epi16(short(fx))), 7));
}

// A sample in lanes over one destination pixel. No branch: the arithmetic
// gives the source at alpha 255 and the destination at alpha 0.
inline std::uint32_t OverLanes(__m128i h, std::uint32_t d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(h, 0xFF));
  __m128i dl = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d)), zero);
  __m128i p = _mm_add_epi16(_mm_mullo_epi16(dl, inv), _mm_set1_epi16(128));
  p = _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(p, h), zero)));
}

template <class Ct>
constexpr bool kLaneCt =
    std::is_same_v<Ct, CtNone> || std::is_same_v<Ct, CtScale> || std::is_same_v<Ct, CtAffine>;

inline __m128i Lanes(std::uint32_t p) {
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), _mm_setzero_si128());
}

template <class Ct>
inline __m128i CtLanes(const Ct& ct, __m128i h) {
  if constexpr (std::is_same_v<Ct, CtScale>) {
    return _mm_srli_epi16(_mm_mullo_epi16(h, _mm_setr_epi16(short(ct.fb), short(ct.fg), short(ct.fr),
                                                            short(ct.fa), 0, 0, 0, 0)),
                          8);
  } else if constexpr (std::is_same_v<Ct, CtAffine>) {
    __m128i a = _mm_shufflelo_epi16(h, 0xFF);
    __m128i v = _mm_madd_epi16(_mm_unpacklo_epi16(h, a), ct.weights);
    v = _mm_srai_epi32(_mm_add_epi32(v, _mm_set1_epi32(128)), 8);
    __m128i c = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128()), a);
    return _mm_srli_epi16(_mm_mullo_epi16(c, ct.alphaScale), 8);
  } else {
    return h;
  }
}
// The same for two pixels: lanes 0..3 and 4..7.
template <class Ct>
inline __m128i CtLanes2(const Ct& ct, __m128i h) {
  if constexpr (std::is_same_v<Ct, CtScale>) {
    return _mm_srli_epi16(
        _mm_mullo_epi16(h, _mm_setr_epi16(short(ct.fb), short(ct.fg), short(ct.fr), short(ct.fa),
                                          short(ct.fb), short(ct.fg), short(ct.fr), short(ct.fa))),
        8);
  } else if constexpr (std::is_same_v<Ct, CtAffine>) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(h, 0xFF), 0xFF);
    __m128i round = _mm_set1_epi32(128);
    __m128i lo =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(h, a), ct.weights), round), 8);
    __m128i hi =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(h, a), ct.weights), round), 8);
    __m128i c = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128()), a);
    return _mm_srli_epi16(_mm_mullo_epi16(c, ct.alphaScale), 8);
  } else {
    return h;
  }
}

// Two samples in lanes over two neighbouring destination pixels.
inline void OverLanes2(__m128i h, std::uint32_t* d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(h, 0xFF), 0xFF));
  __m128i dl = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
  __m128i p = _mm_add_epi16(_mm_mullo_epi16(dl, inv), _mm_set1_epi16(128));
  p = _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(_mm_add_epi16(p, h), zero));
}

// Weights 0..127 broadcast to eight lanes, ready to load.
struct WeightTable {
  __m128i v[128];
  WeightTable() {
    for (int i = 0; i < 128; i++) v[i] = _mm_set1_epi16(short(i));
  }
};
const WeightTable kWeights;

inline __m128i Weight(int w) { return kWeights.v[w]; }

// Two bilinear samples, each from its two texel pairs.
inline __m128i BilerpPairs2(std::uint64_t topA, std::uint64_t botA, std::uint64_t topB, std::uint64_t botB,
                            int fxA, int fyA, int fxB, int fyB) {
  const __m128i zero = _mm_setzero_si128();
  __m128i tA = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(topA)), zero);
  __m128i bA = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(botA)), zero);
  __m128i tB = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(topB)), zero);
  __m128i bB = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(botB)), zero);
  __m128i vA = _mm_add_epi16(tA, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bA, tA), Weight(fyA)), 7));
  __m128i vB = _mm_add_epi16(tB, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bB, tB), Weight(fyB)), 7));
  __m128i left = _mm_unpacklo_epi64(vA, vB), right = _mm_unpackhi_epi64(vA, vB);
  __m128i wx = _mm_unpacklo_epi64(Weight(fxA), Weight(fxB));
  return _mm_add_epi16(left, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, left), wx), 7));
}
#else
template <class Ct>
constexpr bool kLaneCt = false;

inline void OverSpan(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int i = 0; i < n; i++) d[i] = pixel::Over(s[i], d[i]);
}
#endif

constexpr int kFracBits = 32;
constexpr double kOne = 4294967296.0;

// llround(v * kOne), without the library call where the product fits: the
// truncated value and what it leaves are exact there.
inline std::int64_t ToFixed(double v) {
  const double x = v * kOne;
  if (!(std::abs(x) < 4e18)) return std::int64_t(std::llround(x));
  std::int64_t i = std::int64_t(x);
  const double f = x - double(i);
  return f >= 0.5 ? i + 1 : f <= -0.5 ? i - 1 : i;
}

// Limits [xa, xb) to the x where lo <= u0 + du x < hi.
void LimitSpan(double u0, double du, double lo, double hi, double& xa, double& xb) {
  if (du == 0) {
    if (!(u0 >= lo && u0 < hi)) xb = xa;
    return;
  }
  double p = (lo - u0) / du, q = (hi - u0) / du;
  if (p > q) std::swap(p, q);
  xa = std::max(xa, p);
  xb = std::min(xb, q);
}

// Nearest sampling: each pixel takes the texel under its centre.
template <class Ct, class Bl>
void DrawNearest(BitmapData& dst, const BitmapData& src, const Matrix& inv, const PixelRect& area,
                 const Ct& ct, const Bl& bl, bool skipZero) {
  Source s{src.data(), src.width(), src.height()};
  const std::int64_t du = ToFixed(inv.a), dv = ToFixed(inv.b);
  for (int y = area.y0; y < area.y1; y++) {
    double cy = y + 0.5;
    // Texture coordinates of the centre of pixel x: (u0 + a x, v0 + b x).
    double u0 = inv.a * 0.5 + inv.c * cy + inv.tx, v0 = inv.b * 0.5 + inv.d * cy + inv.ty;
    double xa = area.x0, xb = area.x1;
    LimitSpan(u0, inv.a, 0, s.w, xa, xb);
    LimitSpan(v0, inv.b, 0, s.h, xa, xb);
    if (!(xb > xa)) continue;
    // One pixel of slack either side; the per-pixel test decides.
    int x0 = std::max(area.x0, ClampToInt(std::floor(xa)) - 1);
    int x1 = std::min(area.x1, ClampToInt(std::ceil(xb)) + 1);
    std::int64_t fu = ToFixed(u0 + inv.a * x0), fv = ToFixed(v0 + inv.b * x0);
    std::uint32_t* out = Out(dst, y);
    for (int x = x0; x < x1; x++, fu += du, fv += dv) {
      int iu = int(fu >> kFracBits), iv = int(fv >> kFracBits);
      if (unsigned(iu) >= unsigned(s.w) || unsigned(iv) >= unsigned(s.h)) continue;
      std::uint32_t p = s.px[std::size_t(iv) * s.w + iu];
      if (skipZero && p == 0) continue;
      p = ct(p);
      if (Bl::kZeroSourceIsNoop && p == 0) continue;
      out[x] = bl(p, out[x]);
    }
  }
}

#if TW_AVX2
// The interior of a turned bilinear row from pixel x, four pixels a step
// while four fit before end; gives the pixel it stopped at and moves fu, fv
// along.
template <class Ct>
__attribute__((target("avx2"))) int TurnedRow4(std::uint32_t* out, const Source& s, int x, int end,
                                               std::int64_t& fu, std::int64_t& fv, std::int64_t du,
                                               std::int64_t dv, const Ct& ct);
#endif

// Bilinear sampling, texels outside the bitmap transparent. Each row's span
// is cut into edges, where the four texels are checked against the bitmap,
// and an interior, where they need no check.
template <class Ct, class Bl>
void DrawBilinear(BitmapData& dst, const BitmapData& src, const Matrix& inv, const PixelRect& area,
                  const Ct& ct, const Bl& bl, bool skipZero) {
  Source s{src.data(), src.width(), src.height()};
  const double w = s.w, h = s.h;
  const std::int64_t du = ToFixed(inv.a), dv = ToFixed(inv.b);
  for (int y = area.y0; y < area.y1; y++) {
    double cy = y + 0.5;
    double u0 = inv.a * 0.5 + inv.c * cy + inv.tx, v0 = inv.b * 0.5 + inv.d * cy + inv.ty;
    double xa = area.x0, xb = area.x1;
    LimitSpan(u0, inv.a, -0.5, w + 0.5, xa, xb);
    LimitSpan(v0, inv.b, -0.5, h + 0.5, xa, xb);
    if (!(xb > xa)) continue;
    int x0 = std::max(area.x0, ClampToInt(std::floor(xa)) - 1);
    int x1 = std::min(area.x1, ClampToInt(std::ceil(xb)) + 1);
    if (x1 <= x0) continue;
    double ia = area.x0, ib = area.x1;
    LimitSpan(u0, inv.a, 0.5, w - 0.5, ia, ib);
    LimitSpan(v0, inv.b, 0.5, h - 0.5, ia, ib);
    int xi0 = x1, xi1 = x1;
    if (ib > ia) {
      xi0 = std::clamp(ClampToInt(std::ceil(ia)) + 1, x0, x1);
      xi1 = std::clamp(ClampToInt(std::floor(ib)) - 1, xi0, x1);
    }
    std::int64_t fu = ToFixed(u0 + inv.a * x0 - 0.5), fv = ToFixed(v0 + inv.b * x0 - 0.5);
    std::uint32_t* out = Out(dst, y);
    auto put = [&](int x, std::uint32_t t00, std::uint32_t t10, std::uint32_t t01, std::uint32_t t11) {
      if (skipZero && (t00 | t10 | t01 | t11) == 0) return;
      std::uint32_t fx = std::uint32_t(fu >> (kFracBits - 8)) & 0xFF;
      std::uint32_t fy = std::uint32_t(fv >> (kFracBits - 8)) & 0xFF;
#if TW_SSE2
      if constexpr (std::is_same_v<Bl, BlendOver> && kLaneCt<Ct>) {
        out[x] = OverLanes(CtLanes(ct, Bilerp(t00, t10, t01, t11, int(fx >> 1), int(fy >> 1))), out[x]);
        return;
      }
#endif
      std::uint32_t p = ct(Lerp(Lerp(t00, t10, fx), Lerp(t01, t11, fx), fy));
      if (Bl::kZeroSourceIsNoop && p == 0) return;
      out[x] = bl(p, out[x]);
    };
    auto edge = [&](int from, int to) {
      for (int x = from; x < to; x++, fu += du, fv += dv) {
        int iu = int(fu >> kFracBits), iv = int(fv >> kFracBits);
        if (iu < -1 || iv < -1 || iu >= s.w || iv >= s.h) continue;
        put(x, s.at(iu, iv), s.at(iu + 1, iv), s.at(iu, iv + 1), s.at(iu + 1, iv + 1));
      }
    };
#if TW_AVX2
    edge(x0, xi0);
    if constexpr (std::is_same_v<Bl, BlendOver> && kLaneCt<Ct>) {
      if (g_wide) xi0 = TurnedRow4(out, s, xi0, xi1, fu, fv, du, dv, ct);
    }
#else
    edge(x0, xi0);
#endif
#if TW_SSE2
    if constexpr (std::is_same_v<Bl, BlendOver> && kLaneCt<Ct>) {
      // Two pixels a step; each texel pair is one 8-byte load.
      auto pairs = [&](std::int64_t u, std::int64_t v, std::uint64_t& top, std::uint64_t& bot) {
        const std::uint32_t* q = s.px + std::size_t(v >> kFracBits) * s.w + int(u >> kFracBits);
        std::memcpy(&top, q, 8);
        std::memcpy(&bot, q + s.w, 8);
      };
      auto frac = [](std::int64_t f) { return int(std::uint32_t(f >> (kFracBits - 7)) & 0x7F); };
      int x = xi0;
      for (; x + 1 < xi1; x += 2, fu += 2 * du, fv += 2 * dv) {
        std::uint64_t ta, ba, tb, bb;
        pairs(fu, fv, ta, ba);
        pairs(fu + du, fv + dv, tb, bb);
        if (skipZero && (ta | ba | tb | bb) == 0) continue;
        __m128i h = BilerpPairs2(ta, ba, tb, bb, frac(fu), frac(fv), frac(fu + du), frac(fv + dv));
        OverLanes2(CtLanes2(ct, h), out + x);
      }
      for (; x < xi1; x++, fu += du, fv += dv) {
        std::uint64_t top, bot;
        pairs(fu, fv, top, bot);
        if (skipZero && (top | bot) == 0) continue;
        out[x] = OverLanes(CtLanes(ct, BilerpPairs(top, bot, frac(fu), frac(fv))), out[x]);
      }
      edge(xi1, x1);
      continue;
    }
#endif
    for (int x = xi0; x < xi1; x++, fu += du, fv += dv) {
      const std::uint32_t* q = s.px + std::size_t(fv >> kFracBits) * s.w + int(fu >> kFracBits);
      put(x, q[0], q[1], q[s.w], q[s.w + 1]);
    }
    edge(xi1, x1);
  }
}

#if TW_AVX2

// CtLanes for four pixels, two in each half.
template <class Ct>
__attribute__((target("avx2"))) inline __m256i CtLanes4(const Ct& ct, __m256i h) {
  if constexpr (std::is_same_v<Ct, CtScale>) {
    __m128i k = _mm_setr_epi16(short(ct.fb), short(ct.fg), short(ct.fr), short(ct.fa), short(ct.fb),
                               short(ct.fg), short(ct.fr), short(ct.fa));
    return _mm256_srli_epi16(_mm256_mullo_epi16(h, _mm256_broadcastsi128_si256(k)), 8);
  } else if constexpr (std::is_same_v<Ct, CtAffine>) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(h, 0xFF), 0xFF);
    __m256i weights = _mm256_broadcastsi128_si256(ct.weights), round = _mm256_set1_epi32(128);
    __m256i lo = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(h, a), weights), round), 8);
    __m256i hi = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(h, a), weights), round), 8);
    __m256i c = _mm256_min_epi16(_mm256_max_epi16(_mm256_packs_epi32(lo, hi), _mm256_setzero_si256()), a);
    return _mm256_srli_epi16(_mm256_mullo_epi16(c, _mm256_broadcastsi128_si256(ct.alphaScale)), 8);
  } else {
    return h;
  }
}

__attribute__((target("avx2"))) inline __m256i Load256(const void* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The columns of a bilinear draw that neither turns nor skews, worked out
// as DrawBilinear does for every row (the row plays no part in them then):
// the pixels x0..x1, each column's texel and weight, the columns c0..c1
// whose texels lie inside, and those in groups of N (two to each 128-bit
// lane) with the byte shuffles that take their texels from a window of four
// texels a lane.
template <int N>
struct AxisColumns {
  struct Group {
    int base[N / 2];  // each lane's window; -1 in base[0]: texels one by one
    std::uint8_t ctlL[8 * N], ctlR[8 * N];
    int iu[N];
    std::int16_t wx[4 * N];  // each pixel's column weight in its four lanes
  };
  int x0 = 0, x1 = 0, c0 = 0, c1 = 0, groupsEnd = 0, tailEnd = 0;
  std::vector<int> iu, fx;
  std::vector<Group> groups;
  Group tail;
  std::int32_t tailMask[N];
  // For texel t (-2 .. w, at t + 2), the first of the grouped columns whose
  // texel lies at t or beyond it the way they run (falling: the way down).
  std::vector<int> reachAt;
  bool falling = false;

  // The grouped columns i in [a, b) whose texels iu[i], iu[i] + 1 reach
  // into texels lo .. hi - 1 (0 <= lo < hi <= w).
  void reaching(int lo, int hi, int& a, int& b) const {
    if (falling) {
      a = reachAt[std::size_t(hi - 1 + 2)];
      b = reachAt[std::size_t(lo - 2 + 2)];
    } else {
      a = reachAt[std::size_t(lo - 1 + 2)];
      b = reachAt[std::size_t(hi + 2)];
    }
  }

  // False when the draw paints nothing.
  bool make(const Source& s, const Matrix& inv, const PixelRect& area) {
    const double u0 = inv.a * 0.5 + inv.c * (area.y0 + 0.5) + inv.tx;
    double xa = area.x0, xb = area.x1;
    LimitSpan(u0, inv.a, -0.5, s.w + 0.5, xa, xb);
    if (!(xb > xa)) return false;
    x0 = std::max(area.x0, ClampToInt(std::floor(xa)) - 1);
    x1 = std::min(area.x1, ClampToInt(std::ceil(xb)) + 1);
    if (x1 <= x0) return false;
    const int n = x1 - x0;
    const std::int64_t du = ToFixed(inv.a), fu = ToFixed(u0 + inv.a * x0 - 0.5);
    iu.resize(std::size_t(n));
    fx.resize(std::size_t(n));
    c0 = c1 = n;
    for (int i = 0; i < n; i++) {
      std::int64_t f = fu + du * i;
      iu[std::size_t(i)] = int(f >> kFracBits);
      fx[std::size_t(i)] = int(std::uint32_t(f >> (kFracBits - 7)) & 0x7F);
      if (iu[std::size_t(i)] >= 0 && iu[std::size_t(i)] <= s.w - 2) {
        if (c0 == n) c0 = i;
        c1 = i + 1;
      }
    }
    if (c0 >= c1) c0 = c1 = n;
    groups.clear();
    auto group = [&](int i) {
      Group g;
      bool windows = true;
      for (int lane = 0; lane < N / 2; lane++) {
        int a = iu[std::size_t(i + 2 * lane)], b = iu[std::size_t(i + 2 * lane + 1)];
        int base = std::min(a, b);
        if (std::max(a, b) + 1 - base > 3 || base + 4 > s.w) windows = false;
        g.base[lane] = base;
        for (int k = 0; k < 2; k++) {
          // Bytes 4t + c for the texel's channels c, each followed by 0x80
          // (a zero byte); unused where the texels are not in one window.
          const std::uint64_t t = std::uint8_t(4 * (iu[std::size_t(i + 2 * lane + k)] - base));
          const std::uint64_t left = 0x8003800280018000ull + t * 0x0001000100010001ull;
          const std::uint64_t right = left + 4 * 0x0001000100010001ull;
          std::memcpy(g.ctlL + 16 * lane + 8 * k, &left, 8);
          std::memcpy(g.ctlR + 16 * lane + 8 * k, &right, 8);
        }
      }
      if (!windows) g.base[0] = -1;
      for (int k = 0; k < N; k++) {
        g.iu[k] = iu[std::size_t(i + k)];
        const std::uint64_t w4 = std::uint64_t(fx[std::size_t(i + k)]) * 0x0001000100010001ull;
        std::memcpy(g.wx + 4 * k, &w4, 8);
      }
      return g;
    };
    for (int i = c0; i + N <= c1; i += N) groups.push_back(group(i));
    groupsEnd = c0 + N * int(groups.size());
    // The columns left before c1 as the last N of them, painted only past
    // the groups.
    tailEnd = groupsEnd;
    if (groupsEnd < c1 && c1 - c0 >= N) {
      tail = group(c1 - N);
      for (int k = 0; k < N; k++) tailMask[k] = c1 - N + k >= groupsEnd ? -1 : 0;
      tailEnd = c1;
    }
    falling = groupsEnd > c0 && iu[std::size_t(groupsEnd - 1)] < iu[std::size_t(c0)];
    reachAt.resize(std::size_t(s.w) + 3);
    int i = c0;
    if (falling) {
      for (int t = s.w; t >= -2; t--) {
        while (i < groupsEnd && iu[std::size_t(i)] > t) i++;
        reachAt[std::size_t(t + 2)] = i;
      }
    } else {
      for (int t = -2; t <= s.w; t++) {
        while (i < groupsEnd && iu[std::size_t(i)] < t) i++;
        reachAt[std::size_t(t + 2)] = i;
      }
    }
    return true;
  }
};

}  // namespace

struct SharedColumns::Made {
  AxisColumns<4> cols;
  int x0 = 0, x1 = 0;
  bool paints = false;
};

struct ColumnsAccess {
  // The columns made for area's pixels across, or null where this thread
  // is to make its own (another is making them, or they were made for other
  // pixels); paints false when the draw paints nothing.
  static const AxisColumns<4>* Get(SharedColumns& sc, const Source& s, const Matrix& inv,
                                   const PixelRect& area, bool& paints) {
    SharedColumns::Made& m = *sc.made_;
    int st = sc.state_.load(std::memory_order_acquire);
    if (st == 0 && sc.state_.compare_exchange_strong(st, 1, std::memory_order_acq_rel)) {
      m.paints = m.cols.make(s, inv, area);
      m.x0 = area.x0;
      m.x1 = area.x1;
      sc.state_.store(2, std::memory_order_release);
      st = 2;
    }
    if (st != 2 || m.x0 != area.x0 || m.x1 != area.x1) return nullptr;
    paints = m.paints;
    return &m.cols;
  }
};

namespace {

// One row of an unturned bilinear draw: the pixels whose texels are not all
// inside one by one, the groups by kernel(group, pixel index, top and
// bottom bitmap rows, row weight). With the source's extents, the groups
// whose texels are all 0 in both rows are left out (they paint nothing).
template <int N, class Ct, class Kernel>
inline void AxisRow(const AxisColumns<N>& cols, const Source& s, const RunTable* runs, std::uint32_t* out,
                    int iv, int fy, const Ct& ct, const Kernel& kernel) {
  if (iv < -1 || iv >= s.h) return;
  const int n = cols.x1 - cols.x0;
  // The texels lo .. hi - 1 of the two rows that may not be 0.
  int lo = -1, hi = s.w + 1;
  if (runs) {
    lo = 0xFFFF;
    hi = 0;
    for (int r : {iv, iv + 1}) {
      if (r < 0 || r >= s.h) continue;
      const std::uint16_t* e = runs->extent.data() + 2 * r;
      if (e[1] == 0) continue;
      lo = std::min(lo, int(e[0]));
      hi = std::max(hi, int(e[1]));
    }
    if (hi <= lo) return;  // every texel either row gives is 0
  }
  auto one = [&](int i) {
    int iu = cols.iu[std::size_t(i)];
    if (iu < lo - 1 || iu >= hi || iu < -1 || iu >= s.w) return;
    std::uint32_t t00 = s.at(iu, iv), t10 = s.at(iu + 1, iv), t01 = s.at(iu, iv + 1),
                  t11 = s.at(iu + 1, iv + 1);
    if ((t00 | t10 | t01 | t11) == 0) return;
    out[i] = OverLanes(CtLanes(ct, Bilerp(t00, t10, t01, t11, cols.fx[std::size_t(i)], fy)), out[i]);
  };
  if (iv < 0 || iv > s.h - 2) {
    for (int i = 0; i < n; i++) one(i);
    return;
  }
  std::size_t g0 = 0, g1 = cols.groups.size();
  if (runs) {
    int a, b;
    cols.reaching(lo, hi, a, b);
    if (b <= a) {
      g0 = g1 = 0;
    } else {
      g0 = std::size_t((a - cols.c0) / N);
      g1 = std::size_t((b - cols.c0 + N - 1) / N);
    }
  }
  for (int i = 0; i < cols.c0; i++) one(i);
  const std::uint32_t* top = s.px + std::size_t(iv) * s.w;
  if (g1 > g0)
    kernel(cols.groups.data() + g0, cols.groups.data() + g1, out + cols.c0 + int(g0) * N, top, top + s.w, fy);
  if (cols.tailEnd != cols.groupsEnd)
    kernel.tail(cols.tail, cols.tailMask, out + cols.c1 - N, top, top + s.w, fy);
  for (int i = cols.tailEnd; i < n; i++) one(i);
}

// DrawBilinear over a normal blend for a matrix that neither turns nor
// skews, by groups of kernel, with the same arithmetic: every row samples
// one pair of bitmap rows, and every row the same columns.
template <int N, class Ct, class Kernel>
inline void DrawAxis(BitmapData& dst, const BitmapData& src, const Matrix& inv, const PixelRect& area,
                     const Ct& ct, const Kernel& kernel, SharedColumns* shared) {
  thread_local AxisColumns<N> own;
  Source s{src.data(), src.width(), src.height()};
  const AxisColumns<N>* made = nullptr;
  if constexpr (N == 4) {
    bool paints = true;
    if (shared) made = ColumnsAccess::Get(*shared, s, inv, area, paints);
    if (!paints) return;
  }
  if (!made) {
    if (!own.make(s, inv, area)) return;
    made = &own;
  }
  const AxisColumns<N>& cols = *made;
  const RunTable* runs = src.runs();
  if (runs && runs->extent.size() != 2 * std::size_t(s.h)) runs = nullptr;
  for (int y = area.y0; y < area.y1; y++) {
    double v0 = inv.b * 0.5 + inv.d * (y + 0.5) + inv.ty;
    if (!(v0 >= -0.5 && v0 < s.h + 0.5)) continue;
    std::int64_t fv = ToFixed(v0 + inv.b * cols.x0 - 0.5);
    std::uint32_t* out = Out(dst, y) + cols.x0;
    AxisRow(cols, s, runs, out, int(fv >> kFracBits), int(std::uint32_t(fv >> (kFracBits - 7)) & 0x7F), ct,
            kernel);
  }
}

// Four pixels' texels from one bitmap row as 16-bit lanes, the left texels
// in l and the right ones in r, pixels 0 and 1 in the low half.
struct Texels4 {
  __m256i l, r;
};
__attribute__((target("avx2"))) inline Texels4 Gather4(const std::uint32_t* row,
                                                       const AxisColumns<4>::Group& g) {
  if (g.base[0] >= 0) {
    __m256i win = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base[0]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + g.base[1])), 1);
    return {_mm256_shuffle_epi8(win, Load256(g.ctlL)), _mm256_shuffle_epi8(win, Load256(g.ctlR))};
  }
  const int* iu = g.iu;
  __m128i l = _mm_setr_epi32(int(row[iu[0]]), int(row[iu[1]]), int(row[iu[2]]), int(row[iu[3]]));
  __m128i r =
      _mm_setr_epi32(int(row[iu[0] + 1]), int(row[iu[1] + 1]), int(row[iu[2] + 1]), int(row[iu[3] + 1]));
  return {_mm256_cvtepu8_epi16(l), _mm256_cvtepu8_epi16(r)};
}

// Groups of four pixels of an unturned bilinear draw over the target, the
// first group's at out; the tail group's pixels only where its mask is set.
template <class Ct>
struct Axis4 {
  const Ct& ct;
  using Group = AxisColumns<4>::Group;

  __attribute__((target("avx2"))) inline __m256i sample(const Group& g, const std::uint32_t* top,
                                                        const std::uint32_t* bot, __m256i vfy,
                                                        bool& none) const {
    Texels4 t = Gather4(top, g), b = Gather4(bot, g);
    __m256i any = _mm256_or_si256(_mm256_or_si256(t.l, t.r), _mm256_or_si256(b.l, b.r));
    none = _mm256_testz_si256(any, any);
    __m256i vl =
        _mm256_add_epi16(t.l, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b.l, t.l), vfy), 7));
    __m256i vr =
        _mm256_add_epi16(t.r, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b.r, t.r), vfy), 7));
    __m256i px = _mm256_add_epi16(
        vl, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(vr, vl), Load256(g.wx)), 7));
    return CtLanes4(ct, px);
  }

  // The four samples over the target's four pixels, packed to bytes. Opaque
  // samples replace the pixels: the blend gives them as they are.
  __attribute__((target("avx2"))) static inline __m128i over(__m256i px, const std::uint32_t* out) {
    const __m256i k255 = _mm256_set1_epi16(255);
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, 0xFF), 0xFF);
    __m256i r;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(alpha, k255)) == -1) {
      r = _mm256_packus_epi16(px, _mm256_setzero_si256());
    } else {
      __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out)));
      __m256i p =
          _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(k255, alpha)), _mm256_set1_epi16(128));
      p = _mm256_srli_epi16(_mm256_add_epi16(p, _mm256_srli_epi16(p, 8)), 8);
      r = _mm256_packus_epi16(_mm256_add_epi16(p, px), _mm256_setzero_si256());
    }
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(r, 0x08));
  }

  __attribute__((target("avx2"))) void operator()(const Group* g, const Group* end, std::uint32_t* out,
                                                  const std::uint32_t* top, const std::uint32_t* bot,
                                                  int fy) const {
    const __m256i vfy = _mm256_set1_epi16(short(fy));
    for (; g != end; ++g, out += 4) {
      bool none;
      __m256i px = sample(*g, top, bot, vfy, none);
      if (none) continue;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), over(px, out));
    }
  }

  __attribute__((target("avx2"))) void tail(const Group& g, const std::int32_t* mask, std::uint32_t* out,
                                            const std::uint32_t* top, const std::uint32_t* bot,
                                            int fy) const {
    bool none;
    __m256i px = sample(g, top, bot, _mm256_set1_epi16(short(fy)), none);
    if (none) return;
    _mm_maskstore_epi32(reinterpret_cast<int*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask)),
                        over(px, out));
  }
};

// Four pixels of a turned draw as the two-pixel steps of DrawBilinear
// compute them: each pixel's texel pairs from its top and bottom bitmap
// rows, the same 16-bit arithmetic in twice the lanes.
template <class Ct>
__attribute__((target("avx2"))) int TurnedRow4(std::uint32_t* out, const Source& s, int x, int end,
                                               std::int64_t& fu, std::int64_t& fv, std::int64_t du,
                                               std::int64_t dv, const Ct& ct) {
  if (x + 4 > end) return x;
  __m256i u = _mm256_setr_epi64x(fu, fu + du, fu + 2 * du, fu + 3 * du);
  __m256i v = _mm256_setr_epi64x(fv, fv + dv, fv + 2 * dv, fv + 3 * dv);
  const __m256i du4 = _mm256_set1_epi64x(4 * du), dv4 = _mm256_set1_epi64x(4 * dv);
  const __m256i zero = _mm256_setzero_si256(), k255 = _mm256_set1_epi16(255), k128 = _mm256_set1_epi16(128);
  const __m256i k7f = _mm256_set1_epi64x(0x7F);
  // Each lane holds pixels (0, 1) or (2, 3), their weights in bytes 0 and 8:
  // the first's, the second's and both (four lanes each) spread to 16 bits.
  const __m256i first = _mm256_set1_epi16(short(0x8000)), second = _mm256_set1_epi16(short(0x8008));
  const __m256i both = _mm256_setr_epi16(short(0x8000), short(0x8000), short(0x8000), short(0x8000),
                                         short(0x8008), short(0x8008), short(0x8008), short(0x8008),
                                         short(0x8000), short(0x8000), short(0x8000), short(0x8000),
                                         short(0x8008), short(0x8008), short(0x8008), short(0x8008));
  for (; x + 4 <= end;
       x += 4, fu += 4 * du, fv += 4 * dv, u = _mm256_add_epi64(u, du4), v = _mm256_add_epi64(v, dv4)) {
    long long tt[4], bb[4];
    for (int k = 0; k < 4; k++) {
      const std::uint32_t* q =
          s.px + std::size_t((fv + dv * k) >> kFracBits) * s.w + int((fu + du * k) >> kFracBits);
      std::memcpy(&tt[k], q, 8);
      std::memcpy(&bb[k], q + s.w, 8);
    }
    __m256i t = _mm256_setr_epi64x(tt[0], tt[1], tt[2], tt[3]);
    __m256i b = _mm256_setr_epi64x(bb[0], bb[1], bb[2], bb[3]);
    __m256i any = _mm256_or_si256(t, b);
    if (_mm256_testz_si256(any, any)) continue;
    __m256i fx = _mm256_and_si256(_mm256_srli_epi64(u, kFracBits - 7), k7f);
    __m256i fy = _mm256_and_si256(_mm256_srli_epi64(v, kFracBits - 7), k7f);
    __m256i tl = _mm256_unpacklo_epi8(t, zero), th = _mm256_unpackhi_epi8(t, zero);
    __m256i bl = _mm256_unpacklo_epi8(b, zero), bh = _mm256_unpackhi_epi8(b, zero);
    __m256i vl = _mm256_add_epi16(
        tl,
        _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(bl, tl), _mm256_shuffle_epi8(fy, first)), 7));
    __m256i vh = _mm256_add_epi16(
        th,
        _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(bh, th), _mm256_shuffle_epi8(fy, second)), 7));
    __m256i left = _mm256_unpacklo_epi64(vl, vh), right = _mm256_unpackhi_epi64(vl, vh);
    __m256i px = _mm256_add_epi16(
        left, _mm256_srai_epi16(
                  _mm256_mullo_epi16(_mm256_sub_epi16(right, left), _mm256_shuffle_epi8(fx, both)), 7));
    px = CtLanes4(ct, px);
    __m128i* o = reinterpret_cast<__m128i*>(out + x);
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, 0xFF), 0xFF);
    __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(o));
    __m256i p = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(k255, alpha)), k128);
    p = _mm256_srli_epi16(_mm256_add_epi16(p, _mm256_srli_epi16(p, 8)), 8);
    __m256i r = _mm256_packus_epi16(_mm256_add_epi16(p, px), zero);
    _mm_storeu_si128(o, _mm256_castsi256_si128(_mm256_permute4x64_epi64(r, 0x08)));
  }
  return x;
}

template <class Ct>
__attribute__((target("avx2"))) void DrawBilinearAxisWide(BitmapData& dst, const BitmapData& src,
                                                          const Matrix& inv, const PixelRect& area,
                                                          const Ct& ct, SharedColumns* shared) {
  DrawAxis<4>(dst, src, inv, area, ct, Axis4<Ct>{ct}, shared);
}

#endif

// Source pixel (u, v) lands on (u + dx, v + dy).
template <class Ct, class Bl>
void DrawShifted(BitmapData& dst, const BitmapData& src, int dx, int dy, const PixelRect& area, const Ct& ct,
                 const Bl& bl, bool skipZero) {
  constexpr bool kPlain = std::is_same_v<Ct, CtNone> && std::is_same_v<Bl, BlendOver>;
  for (int y = area.y0; y < area.y1; y++) {
    const std::uint32_t* in = src.row(y - dy) - dx;
    std::uint32_t* out = Out(dst, y);
    if constexpr (kPlain) {
      OverSpan(out + area.x0, in + area.x0, area.width());
      continue;
    }
    for (int x = area.x0; x < area.x1; x++) {
      std::uint32_t p = in[x];
      if (skipZero && p == 0) continue;
      p = ct(p);
      if (Bl::kZeroSourceIsNoop && p == 0) continue;
      out[x] = bl(p, out[x]);
    }
  }
}

// The same through the encoded runs: transparent pixels cost nothing.
template <class Ct, class Bl>
void DrawShiftedRuns(BitmapData& dst, const BitmapData& src, const RunTable& runs, int dx, int dy,
                     const PixelRect& area, const Ct& ct, const Bl& bl) {
  constexpr bool kPlain = std::is_same_v<Ct, CtNone> && std::is_same_v<Bl, BlendOver>;
  const int sx0 = area.x0 - dx, sx1 = area.x1 - dx;
  std::uint32_t* base = Out(dst, 0);
  const int stride = dst.width();
#if TW_SSE2
  if constexpr (kPlain) {
    {
      // Each stretch is its edges composited and its middle copied; one cut
      // by the clip takes the careful way.
      for (int y = area.y0; y < area.y1; y++) {
        int sy = y - dy;
        const std::uint32_t* in = src.row(sy);
        std::uint32_t* out = base + std::size_t(y) * stride + dx;
        if (int x1 = runs.dense[2 * sy + 1]) {
          int x0 = std::max(int(runs.dense[2 * sy]), sx0);
          x1 = std::min(x1, sx1);
          if (x1 > x0) OverSpan(out + x0, in + x0, x1 - x0);
          continue;
        }
        const RunTable::Stretch* st = runs.stretches.data() + runs.stretchStart[sy];
        const RunTable::Stretch* se = runs.stretches.data() + runs.stretchStart[sy + 1];
        for (; st != se; ++st) {
          int b = st->before, a = st->after;
          int x = st->x, xm = x + b, xa = xm + st->opaque;
          if (x < sx0 || xa + a > sx1) {
            auto part = [&](int from, int to, bool opaque) {
              from = std::max(from, sx0);
              to = std::min(to, sx1);
              if (to <= from) return;
              if (opaque)
                std::memcpy(out + from, in + from, std::size_t(to - from) * 4);
              else
                OverSpan(out + from, in + from, to - from);
            };
            part(x, xm, false);
            part(xm, xa, true);
            part(xa, xa + a, false);
            continue;
          }
          // The edges first: their loads then never wait on the copy's stores.
          if (b <= 2 && a <= 2 && xa + a - x >= 2) {
            // Both ends in one go, as the first two and the last two pixels
            // of the stretch (an opaque pixel among them comes out as the
            // copy has it); an empty end repeats the other.
            if (a | b) OverPairs(out, in, b ? x : xa + a - 2, a ? xa + a - 2 : x);
          } else {
            if (b) OverShort(out + x, in + x, b);
            if (a) OverShort(out + xa, in + xa, a);
          }
          std::memcpy(out + xm, in + xm, std::size_t(st->opaque) * 4);
        }
      }
      return;
    }
  }
#endif
  for (int y = area.y0; y < area.y1; y++) {
    int sy = y - dy;
    const std::uint32_t* in = src.row(sy);
    std::uint32_t* out = base + std::size_t(y) * stride + dx;
#if TW_SSE2
    // The destination rows a few ahead are fetched while this one is drawn.
    if (y + 4 < area.y1) {
      const char* ahead = reinterpret_cast<const char*>(out + std::size_t(4) * stride + sx0);
      const char* end = reinterpret_cast<const char*>(out + std::size_t(4) * stride + sx1);
      for (; ahead < end; ahead += 64) _mm_prefetch(ahead, _MM_HINT_T0);
    }
#endif
    const std::uint32_t* sp = runs.spans.data() + runs.rowStart[sy];
    const std::uint32_t* se = runs.spans.data() + runs.rowStart[sy + 1];
    for (; sp != se; ++sp) {
      int x0 = int(*sp & 0x7FFF), len = int((*sp >> 15) & 0x7FFF);
      int x1 = x0 + len;
      if (x1 <= sx0) continue;
      if (x0 >= sx1) break;
      x0 = std::max(x0, sx0);
      x1 = std::min(x1, sx1);
      if (kPlain && (*sp & (1u << 30))) {
        std::memcpy(out + x0, in + x0, std::size_t(x1 - x0) * 4);
      } else if constexpr (kPlain) {
#if TW_SSE2
        if (x1 - x0 <= 4) {
          OverShort(out + x0, in + x0, x1 - x0);
          continue;
        }
#endif
        OverSpan(out + x0, in + x0, x1 - x0);
      } else {
#if TW_SSE2
        if constexpr (std::is_same_v<Bl, BlendOver> && kLaneCt<Ct>) {
          int x = x0;
          for (; x + 1 < x1; x += 2) {
            __m128i h = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)),
                                          _mm_setzero_si128());
            OverLanes2(CtLanes2(ct, h), out + x);
          }
          if (x < x1) out[x] = OverLanes(CtLanes(ct, Lanes(in[x])), out[x]);
          continue;
        }
#endif
        for (int x = x0; x < x1; x++) {
          std::uint32_t p = ct(in[x]);
          if (p != 0 || !Bl::kZeroSourceIsNoop) out[x] = bl(p, out[x]);
        }
      }
    }
  }
}

template <class Ct>
void DispatchBlend(BitmapData& dst, const BitmapData& src, const Matrix& m, const Matrix& inv, int mode,
                   int dx, int dy, const PixelRect& area, const Ct& ct, BlendMode blend, bool skipZero,
                   SharedColumns* shared) {
  (void)m;
  auto run = [&](const auto& bl) {
    if (mode == 0) {
      const RunTable* runs = src.runs();
      if (runs && skipZero)
        DrawShiftedRuns(dst, src, *runs, dx, dy, area, ct, bl);
      else
        DrawShifted(dst, src, dx, dy, area, ct, bl, skipZero);
    } else if (mode == 1) {
      DrawNearest(dst, src, inv, area, ct, bl, skipZero);
    } else {
#if TW_AVX2
      if constexpr (std::is_same_v<std::decay_t<decltype(bl)>, BlendOver> && kLaneCt<Ct>) {
        if (g_wide && inv.b == 0 && inv.c == 0) {
          DrawBilinearAxisWide(dst, src, inv, area, ct, shared);
          return;
        }
      }
#endif
      DrawBilinear(dst, src, inv, area, ct, bl, skipZero);
    }
  };
  switch (blend) {
    case BlendMode::Normal:
    case BlendMode::Layer: run(BlendOver{}); break;
    case BlendMode::Add: run(BlendAdd{}); break;
    default: run(BlendSeparable{blend}); break;
  }
}

bool IsWhole(double v) { return v == std::floor(v); }

}  // namespace

#if !TW_AVX2
struct SharedColumns::Made {};
#endif
SharedColumns::SharedColumns() : made_(std::make_unique<Made>()) {}
SharedColumns::~SharedColumns() = default;

bool WideKernels() { return g_wide; }
void SetWideKernels(bool on) { g_wide = on && ProcessorHasAvx2(); }

PixelRect PixelRect::intersect(const PixelRect& o) const {
  PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  if (r.empty()) return {};
  return r;
}

PixelRect CoveredPixels(const Rectangle& r) {
  return {ClampToInt(std::ceil(r.x - 0.5)), ClampToInt(std::ceil(r.y - 0.5)),
          ClampToInt(std::ceil(r.x + r.width - 0.5)), ClampToInt(std::ceil(r.y + r.height - 0.5))};
}

PixelRect EnclosingPixels(const Rectangle& r) {
  return {ClampToInt(std::floor(r.x)), ClampToInt(std::floor(r.y)), ClampToInt(std::ceil(r.x + r.width)),
          ClampToInt(std::ceil(r.y + r.height))};
}

int Snap(double v) { return ClampToInt(std::ceil(v - 0.5)); }

bool OpaqueOver(const BitmapData& src, int dx, int dy, const PixelRect& area) {
  if (area.empty()) return true;
  const PixelRect at{area.x0 - dx, area.y0 - dy, area.x1 - dx, area.y1 - dy};
  if (at.x0 < 0 || at.y0 < 0 || at.x1 > src.width() || at.y1 > src.height()) return false;
  if (!src.transparent()) return true;
  const RunTable* runs = src.runs();
  if (!runs) return false;
  for (int y = at.y0; y < at.y1; y++) {
    bool covered = false;
    for (std::uint32_t i = runs->rowStart[y]; i < runs->rowStart[y + 1] && !covered; i++) {
      const std::uint32_t span = runs->spans[i];
      const int x = int(span & 0x7FFF), len = int((span >> 15) & 0x7FFF);
      covered = (span >> 30 & 1) && x <= at.x0 && x + len >= at.x1;
    }
    if (!covered) return false;
  }
  return true;
}

SharedTarget::SharedTarget() : was_(t_sharedTarget) { t_sharedTarget = true; }
SharedTarget::~SharedTarget() { t_sharedTarget = was_; }
bool SharedTarget::Active() { return t_sharedTarget; }

void Draw(BitmapData& dst, const BitmapData& src, const Matrix& m, const ColorTransform* ct, BlendMode blend,
          const PixelRect& clip, bool smoothing, SharedColumns* columns) {
  if (src.width() == 0 || src.height() == 0 || dst.width() == 0) return;
  Touch(dst);
  PixelRect full{0, 0, dst.width(), dst.height()};
  PixelRect area = clip.intersect(full);
  if (area.empty()) return;
  if (ct && ct->isIdentity()) ct = nullptr;

  // 0: a shift by whole pixels, 1: nearest sampling, 2: bilinear.
  int mode;
  int dx = 0, dy = 0;
  Matrix inv = m;
  bool unitAxes = m.b == 0 && m.c == 0 && std::abs(m.a) == 1 && std::abs(m.d) == 1;
  bool wholeShift = IsWhole(m.tx) && IsWhole(m.ty);
  if (m.isTranslationOnly() && (!smoothing || wholeShift)) {
    mode = 0;
    dx = Snap(m.tx);
    dy = Snap(m.ty);
    area = area.intersect({dx, dy, dx + src.width(), dy + src.height()});
  } else {
    if (!inv.invert()) return;
    // Pixel centres that land on texel centres sample exactly.
    mode = (smoothing && !(unitAxes && wholeShift)) ? 2 : 1;
    Rectangle reach = m.transformRect(src.rect());
    if (mode == 2) reach = reach.inflated(1, 1);
    area = area.intersect(EnclosingPixels(reach));
  }
  if (area.empty()) return;

  if (!ct) {
    DispatchBlend(dst, src, m, inv, mode, dx, dy, area, CtNone{}, blend, true, columns);
  } else if (IsScaleOnly(*ct)) {
    DispatchBlend(dst, src, m, inv, mode, dx, dy, area, MakeScale(*ct), blend, true, columns);
  } else if (IsAffine(*ct)) {
    DispatchBlend(dst, src, m, inv, mode, dx, dy, area, MakeAffine(*ct), blend, true, columns);
  } else {
    // A transform that makes transparent pixels visible must visit them.
    bool skip = pixel::Premultiply(ct->apply(0)) == 0;
    DispatchBlend(dst, src, m, inv, mode, dx, dy, area, CtGeneral{ct}, blend, skip, columns);
  }
}

void Copy(BitmapData& dst, const BitmapData& src, const PixelRect& srcArea, int dx, int dy, bool merge) {
  PixelRect s = srcArea.intersect({0, 0, src.width(), src.height()});
  if (s.empty()) return;
  int ox = dx - s.x0, oy = dy - s.y0;  // source pixel (u, v) lands on (u + ox, v + oy)
  PixelRect d =
      PixelRect{s.x0 + ox, s.y0 + oy, s.x1 + ox, s.y1 + oy}.intersect({0, 0, dst.width(), dst.height()});
  if (d.empty()) return;
  Touch(dst);
  if (merge) {
    const RunTable* runs = src.runs();
    if (runs)
      DrawShiftedRuns(dst, src, *runs, ox, oy, d, CtNone{}, BlendOver{});
    else
      DrawShifted(dst, src, ox, oy, d, CtNone{}, BlendOver{}, true);
    return;
  }
  for (int y = d.y0; y < d.y1; y++) {
    const std::uint32_t* in = src.row(y - oy) + (d.x0 - ox);
    std::uint32_t* out = Out(dst, y) + d.x0;
    if (dst.transparent() || !src.transparent()) {
      std::memcpy(out, in, std::size_t(d.width()) * 4);
    } else {
      // Into a bitmap without alpha: as if composited over black.
      for (int i = 0; i < d.width(); i++) out[i] = in[i] | 0xFF000000u;
    }
  }
}

std::unique_ptr<RunTable> EncodeRuns(const BitmapData& bmp) {
  if (bmp.width() >= 0x7FFF) return nullptr;
  auto t = std::make_unique<RunTable>();
  t->rowStart.reserve(std::size_t(bmp.height()) + 1);
  for (int y = 0; y < bmp.height(); y++) {
    t->rowStart.push_back(std::uint32_t(t->spans.size()));
    const std::uint32_t* p = bmp.row(y);
    int x = 0, w = bmp.width();
    while (x < w) {
      std::uint32_t a = p[x] >> 24;
      if (a == 0) {
        x++;
        continue;
      }
      bool opaque = a == 255;
      int start = x;
      while (x < w && x - start < 0x7FFF) {
        std::uint32_t b = p[x] >> 24;
        if (b == 0 || (b == 255) != opaque) break;
        x++;
      }
      t->spans.push_back(std::uint32_t(start) | (std::uint32_t(x - start) << 15) | (opaque ? 1u << 30 : 0));
    }
  }
  t->rowStart.push_back(std::uint32_t(t->spans.size()));
  for (int y = 0; y < bmp.height(); y++) {
    t->stretchStart.push_back(std::uint32_t(t->stretches.size()));
    const std::uint32_t* p = bmp.row(y);
    int x = 0, w = bmp.width();
    auto partial = [&](int i) { return i < w && (p[i] >> 24) != 0 && (p[i] >> 24) != 255; };
    while (x < w) {
      if ((p[x] >> 24) == 0) {
        x++;
        continue;
      }
      RunTable::Stretch st{std::uint16_t(x), 0, 0, 0};
      while (st.before < 4 && partial(x)) st.before++, x++;
      while (x < w && (p[x] >> 24) == 255 && st.opaque < 0x7FFF) st.opaque++, x++;
      while (st.after < 4 && partial(x)) st.after++, x++;
      t->stretches.push_back(st);
    }
    // Dense when the extent, four pixels at a time, costs less than the
    // stretches one by one (about twelve pixels' worth each).
    std::size_t first = t->stretchStart.back(), n = t->stretches.size() - first;
    std::uint16_t x0 = 0, x1 = 0;
    if (n > 1) {
      const auto& a = t->stretches[first];
      const auto& b = t->stretches.back();
      int from = a.x, to = b.x + b.before + b.opaque + b.after;
      if ((to - from) / 4 < int(n) * 3) x0 = std::uint16_t(from), x1 = std::uint16_t(to);
    }
    t->dense.push_back(x0);
    t->dense.push_back(x1);
    int e0 = 0, e1 = w;
    while (e0 < w && p[e0] == 0) e0++;
    while (e1 > e0 && p[e1 - 1] == 0) e1--;
    t->extent.push_back(std::uint16_t(e1 > e0 ? e0 : 0));
    t->extent.push_back(std::uint16_t(e1 > e0 ? e1 : 0));
  }
  t->stretchStart.push_back(std::uint32_t(t->stretches.size()));
  return t;
}

cairo_t* CreateCairo(BitmapData& bmp) {
  if (bmp.width() == 0 || bmp.height() == 0) return nullptr;
  bmp.data();  // drops the copy encoding: Cairo is about to write
  return cairo_create(bmp.cairoSurface());
}

cairo_t* CreateCairo(BitmapData& bmp, const PixelRect& clip, const Matrix& m) {
  cairo_t* cr = CreateCairo(bmp);
  if (!cr) return nullptr;
  cairo_rectangle(cr, clip.x0, clip.y0, clip.width(), clip.height());
  cairo_clip(cr);
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
  return cr;
}

void ThroughLayer(BitmapData& target, const Rectangle& box, const Rectangle& clip, const ColorTransform* ct,
                  BlendMode blend, const std::function<void(BitmapData& layer, const Matrix& shift)>& paint) {
  PixelRect area = EnclosingPixels(box).intersect(EnclosingPixels(clip));
  if (area.empty()) return;
  BitmapData layer(area.width(), area.height(), true, 0);
  Matrix shift;
  shift.translate(-area.x0, -area.y0);
  paint(layer, shift);
  Matrix back;
  back.translate(area.x0, area.y0);
  Draw(target, layer, back, ct, blend, CoveredPixels(clip), false);
}

bool CopyOpaqueRows(const BitmapData& src, BitmapData& dst, int y0, int y1) {
  const int w = dst.width();
  std::uint32_t* out = dst.pixelsForBand();
  if (!src.transparent()) {
    for (int y = y0; y < y1; y++) std::memcpy(out + std::size_t(y) * w, src.row(y), std::size_t(w) * 4);
    return true;
  }
  for (int y = y0; y < y1; y++) {
    const std::uint32_t* in = src.row(y);
    std::uint32_t* o = out + std::size_t(y) * w;
    std::uint32_t all = 0xFFFFFFFFu;
    int x = 0;
#if defined(__SSE2__)
    __m128i acc = _mm_set1_epi32(-1);
    for (; x + 8 <= w; x += 8) {
      __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x + 4), b);
      acc = _mm_and_si128(acc, _mm_and_si128(a, b));
    }
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, 0x4E));
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, 0xB1));
    all = std::uint32_t(_mm_cvtsi128_si32(acc));
#endif
    for (; x < w; x++) {
      o[x] = in[x];
      all &= in[x];
    }
    if ((all >> 24) != 0xFF) return false;
  }
  return true;
}

}  // namespace pf::raster
