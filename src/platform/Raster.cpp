#include "platform/Raster.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/Bitmap.h"
#include "platform/Pixel.h"

namespace pf::raster {
namespace {

int ClampToInt(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (!(v < 1e9)) return 1000000000;
  return int(v);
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

constexpr int kFracBits = 32;
constexpr double kOne = 4294967296.0;

inline std::int64_t ToFixed(double v) { return std::int64_t(std::llround(v * kOne)); }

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

template <bool kBilinear, class Ct, class Bl>
void DrawTransformed(BitmapData& dst, const BitmapData& src, const Matrix& inv, const PixelRect& area,
                     const Ct& ct, const Bl& bl, bool skipZero) {
  Source s{src.data(), src.width(), src.height()};
  const double w = s.w, h = s.h;
  const double lo = kBilinear ? -0.5 : 0.0;
  const double hiU = kBilinear ? w + 0.5 : w, hiV = kBilinear ? h + 0.5 : h;
  const double shift = kBilinear ? 0.5 : 0.0;
  const std::int64_t du = ToFixed(inv.a), dv = ToFixed(inv.b);
  for (int y = area.y0; y < area.y1; y++) {
    double cy = y + 0.5;
    // Texture coordinates of the centre of pixel x: (u0 + a x, v0 + b x).
    double u0 = inv.a * 0.5 + inv.c * cy + inv.tx, v0 = inv.b * 0.5 + inv.d * cy + inv.ty;
    double xa = area.x0, xb = area.x1;
    LimitSpan(u0, inv.a, lo, hiU, xa, xb);
    LimitSpan(v0, inv.b, lo, hiV, xa, xb);
    if (!(xb > xa)) continue;
    // One pixel of slack either side; the per-pixel tests below decide.
    int x0 = std::max(area.x0, ClampToInt(std::floor(xa)) - 1);
    int x1 = std::min(area.x1, ClampToInt(std::ceil(xb)) + 1);
    if (x1 <= x0) continue;
    std::int64_t fu = ToFixed(u0 + inv.a * x0 - shift), fv = ToFixed(v0 + inv.b * x0 - shift);
    std::uint32_t* out = dst.row(y);
    for (int x = x0; x < x1; x++, fu += du, fv += dv) {
      int iu = int(fu >> kFracBits), iv = int(fv >> kFracBits);
      std::uint32_t p;
      if constexpr (kBilinear) {
        if (iu < -1 || iv < -1 || iu >= s.w || iv >= s.h) continue;
        std::uint32_t fx = std::uint32_t(fu >> (kFracBits - 8)) & 0xFF;
        std::uint32_t fy = std::uint32_t(fv >> (kFracBits - 8)) & 0xFF;
        std::uint32_t t00, t10, t01, t11;
        if (unsigned(iu) < unsigned(s.w - 1) && unsigned(iv) < unsigned(s.h - 1)) {
          const std::uint32_t* q = s.px + std::size_t(iv) * s.w + iu;
          t00 = q[0];
          t10 = q[1];
          t01 = q[s.w];
          t11 = q[s.w + 1];
        } else {
          t00 = s.at(iu, iv);
          t10 = s.at(iu + 1, iv);
          t01 = s.at(iu, iv + 1);
          t11 = s.at(iu + 1, iv + 1);
        }
        if (skipZero && (t00 | t10 | t01 | t11) == 0) continue;
        p = Lerp(Lerp(t00, t10, fx), Lerp(t01, t11, fx), fy);
      } else {
        if (unsigned(iu) >= unsigned(s.w) || unsigned(iv) >= unsigned(s.h)) continue;
        p = s.px[std::size_t(iv) * s.w + iu];
        if (skipZero && p == 0) continue;
      }
      p = ct(p);
      if (Bl::kZeroSourceIsNoop && p == 0) continue;
      out[x] = bl(p, out[x]);
    }
  }
}

// Source pixel (u, v) lands on (u + dx, v + dy).
template <class Ct, class Bl>
void DrawShifted(BitmapData& dst, const BitmapData& src, int dx, int dy, const PixelRect& area, const Ct& ct,
                 const Bl& bl, bool skipZero) {
  for (int y = area.y0; y < area.y1; y++) {
    const std::uint32_t* in = src.row(y - dy) - dx;
    std::uint32_t* out = dst.row(y);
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
  for (int y = area.y0; y < area.y1; y++) {
    int sy = y - dy;
    const std::uint32_t* in = src.row(sy);
    std::uint32_t* out = dst.row(y) + dx;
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
        for (int x = x0; x < x1; x++) out[x] = pixel::Over(in[x], out[x]);
      } else {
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
                   int dx, int dy, const PixelRect& area, const Ct& ct, BlendMode blend, bool skipZero) {
  auto run = [&](const auto& bl) {
    using Bl = std::decay_t<decltype(bl)>;
    (void)m;
    if (mode == 0) {
      const RunTable* runs = src.runs();
      if (runs && skipZero)
        DrawShiftedRuns(dst, src, *runs, dx, dy, area, ct, bl);
      else
        DrawShifted(dst, src, dx, dy, area, ct, bl, skipZero);
    } else if (mode == 1) {
      DrawTransformed<false, Ct, Bl>(dst, src, inv, area, ct, bl, skipZero);
    } else {
      DrawTransformed<true, Ct, Bl>(dst, src, inv, area, ct, bl, skipZero);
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

void Draw(BitmapData& dst, const BitmapData& src, const Matrix& m, const ColorTransform* ct,
          BlendMode blend, const PixelRect& clip, bool smoothing) {
  if (src.width() == 0 || src.height() == 0 || dst.width() == 0) return;
  PixelRect full{0, 0, dst.width(), dst.height()};
  PixelRect area = clip.intersect(full);
  if (area.empty()) return;
  if (ct && ct->isIdentity()) ct = nullptr;

  // 0: a shift by whole pixels, 1: nearest sampling, 2: bilinear.
  int mode;
  int dx = 0, dy = 0;
  Matrix inv = m;
  if (!inv.invert()) return;
  bool unitAxes = m.b == 0 && m.c == 0 && std::abs(m.a) == 1 && std::abs(m.d) == 1;
  bool wholeShift = IsWhole(m.tx) && IsWhole(m.ty);
  if (m.isTranslationOnly() && (!smoothing || wholeShift)) {
    mode = 0;
    dx = Snap(m.tx);
    dy = Snap(m.ty);
    area = area.intersect({dx, dy, dx + src.width(), dy + src.height()});
  } else {
    // Pixel centres that land on texel centres sample exactly.
    mode = (smoothing && !(unitAxes && wholeShift)) ? 2 : 1;
    Rectangle reach = m.transformRect(src.rect());
    if (mode == 2) reach = reach.inflated(1, 1);
    area = area.intersect(EnclosingPixels(reach));
  }
  if (area.empty()) return;

  if (!ct) {
    DispatchBlend(dst, src, m, inv, mode, dx, dy, area, CtNone{}, blend, true);
  } else if (IsScaleOnly(*ct)) {
    DispatchBlend(dst, src, m, inv, mode, dx, dy, area, MakeScale(*ct), blend, true);
  } else {
    // A transform that makes transparent pixels visible must visit them.
    bool skip = pixel::Premultiply(ct->apply(0)) == 0;
    DispatchBlend(dst, src, m, inv, mode, dx, dy, area, CtGeneral{ct}, blend, skip);
  }
}

void Copy(BitmapData& dst, const BitmapData& src, const PixelRect& srcArea, int dx, int dy, bool merge) {
  PixelRect s = srcArea.intersect({0, 0, src.width(), src.height()});
  if (s.empty()) return;
  int ox = dx - s.x0, oy = dy - s.y0;  // source pixel (u, v) lands on (u + ox, v + oy)
  PixelRect d = PixelRect{s.x0 + ox, s.y0 + oy, s.x1 + ox, s.y1 + oy}.intersect({0, 0, dst.width(), dst.height()});
  if (d.empty()) return;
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
    std::uint32_t* out = dst.row(y) + d.x0;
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
  return t;
}

cairo_t* CreateCairo(BitmapData& bmp) {
  if (bmp.width() == 0 || bmp.height() == 0) return nullptr;
  bmp.data();  // drops the copy encoding: Cairo is about to write
  return cairo_create(bmp.cairoSurface());
}

}  // namespace pf::raster
