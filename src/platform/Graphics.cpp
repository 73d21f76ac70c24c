/*
 * Records drawing calls as a list of commands and plays them back through Cairo. The drawing calls
 * go through push, which drops the cached bounds and takes a new version. walk turns the list into
 * paths both for replay, which paints, and for hitTest, which tests a point, so the two agree on
 * the outlines. render chooses between copying a kept picture, painting straight onto the target,
 * and painting into a layer when a colour transform or blend mode applies.
 */
#include "platform/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Raster.h"

namespace pf {
namespace {
constexpr double kPi = 3.14159265358979323846;

void SetRgba(cairo_t* cr, std::uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                        std::clamp(alpha, 0.0, 1.0));
}

// A one-pixel surface for hit tests, which only need paths.
cairo_t* ScratchContext() {
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  return cairo_create(s);
}

// Bounds that grow point by point. set tells an empty box from one at the origin, so (0, 0) is not
// counted unless it was added.
struct Box {
  double l = 0, t = 0, r = 0, b = 0;
  bool set = false;
  void add(double x, double y, double pad) {
    if (!set) {
      l = x - pad, t = y - pad, r = x + pad, b = y + pad;
      set = true;
      return;
    }
    l = std::min(l, x - pad), t = std::min(t, y - pad), r = std::max(r, x + pad), b = std::max(b, y + pad);
  }
};

// The points of a quadratic curve that bound it: its ends and extremes.
void AddCurve(Box& box, Point p0, Point c, Point p1, double pad) {
  box.add(p0.x, p0.y, pad);
  box.add(p1.x, p1.y, pad);
  // The t where the curve turns back along one axis, or -1 when the divisor is zero. Ends 0 and 0
  // with control 10 give -10 / -20 = 0.5, and the curve reaches 5 there, not 10.
  auto extreme = [&](double a, double b, double d) -> double {
    double den = a - 2 * b + d;
    return den == 0 ? -1 : (a - b) / den;
  };
  for (double t : {extreme(p0.x, c.x, p1.x), extreme(p0.y, c.y, p1.y)}) {
    if (!(t > 0 && t < 1)) continue;
    double u = 1 - t;
    box.add(u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y,
            pad);
  }
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double ew, double eh) {
  // ew and eh are full ellipse sizes, so the radii are half of them, but at most half the side: ew
  // 20 on a width of 100 gives 10, ew 300 gives 50.
  double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
  if (!(rx > 0) || !(ry > 0)) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  cairo_new_sub_path(cr);
  // Adds a quarter of a unit circle stretched to rx by ry. The restore undoes the stretch before
  // the path is stroked, so the pen keeps an even width.
  auto corner = [&](double cx, double cy, double a0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a0 + kPi / 2);
    cairo_restore(cr);
  };
  corner(x + w - rx, y + ry, -kPi / 2);
  corner(x + w - rx, y + h - ry, 0);
  corner(x + rx, y + h - ry, kPi / 2);
  corner(x + rx, y + ry, kPi);
  cairo_close_path(cr);
}
}  // namespace

void Graphics::push(Cmd c) {
  cmds_.push_back(std::move(c));
  bounds_[0].reset();
  bounds_[1].reset();
  version_ = NextDrawVersion();
  MarkDrawChanged();
}

void Graphics::clear() {
  cmds_.clear();
  bounds_[0].reset();
  bounds_[1].reset();
  version_ = NextDrawVersion();
  MarkDrawChanged();
}

// Bitmaps are added besides the version, because their pixels can change while the command list
// does not.
void Graphics::writeDrawState(DrawState& out) const {
  out.add(version_);
  for (const Cmd& c : cmds_)
    if (c.bitmap) out.add(c.bitmap.get());
}

// walk interprets the thickness: zero or less is a hairline one device pixel wide, and NaN or
// infinity means no line.
void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
  Cmd c(Op::Style);
  c.v[0] = thickness;
  c.rgb = rgb;
  c.alpha = alpha;
  push(c);
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
  Cmd c(Op::Fill);
  c.rgb = rgb;
  c.alpha = alpha;
  push(c);
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
  Cmd c(Op::BitmapFill);
  c.bitmap = std::move(bitmap);
  if (matrix) c.matrix = *matrix;
  c.repeat = repeat;
  c.smooth = smooth;
  push(c);
}

void Graphics::endFill() { push(Cmd(Op::EndFill)); }

void Graphics::moveTo(double x, double y) {
  Cmd c(Op::Move);
  c.v[0] = x, c.v[1] = y;
  push(c);
}

void Graphics::lineTo(double x, double y) {
  Cmd c(Op::Line);
  c.v[0] = x, c.v[1] = y;
  push(c);
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  Cmd c(Op::Curve);
  c.v[0] = cx, c.v[1] = cy, c.v[2] = x, c.v[3] = y;
  push(c);
}

void Graphics::drawRect(double x, double y, double w, double h) {
  Cmd c(Op::Rect);
  c.v[0] = x, c.v[1] = y, c.v[2] = w, c.v[3] = h;
  push(c);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
  Cmd c(Op::RoundRect);
  c.v[0] = x, c.v[1] = y, c.v[2] = w, c.v[3] = h, c.v[4] = ellipseW;
  c.v[5] = std::isnan(ellipseH) ? ellipseW : ellipseH;
  push(c);
}

void Graphics::drawCircle(double x, double y, double radius) {
  Cmd c(Op::Circle);
  c.v[0] = x, c.v[1] = y, c.v[2] = radius;
  push(c);
}

void Graphics::drawPolygon(const std::vector<Point>& points) {
  if (points.empty()) return;
  moveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); i++) lineTo(points[i].x, points[i].y);
  // The side back to the start is needed for the stroke; a fill would close the outline by itself.
  lineTo(points[0].x, points[0].y);
}

// One result is cached for each value of withStrokes. A line from (0, 0) to (10, 0) of thickness 4
// has pad 2 and gives x -2, y -2, width 14, height 4. Hairlines add no pad.
Rectangle Graphics::bounds(bool withStrokes) const {
  auto& cached = bounds_[withStrokes ? 1 : 0];
  if (cached) return *cached;
  Box box;
  Point pen;
  double pad = 0;
  for (auto& c : cmds_) {
    switch (c.op) {
      case Op::Style: pad = (withStrokes && std::isfinite(c.v[0])) ? std::max(0.0, c.v[0]) / 2 : 0; break;
      case Op::Move: pen = {c.v[0], c.v[1]}; break;
      case Op::Line:
        box.add(pen.x, pen.y, pad);
        pen = {c.v[0], c.v[1]};
        box.add(pen.x, pen.y, pad);
        break;
      case Op::Curve:
        AddCurve(box, pen, {c.v[0], c.v[1]}, {c.v[2], c.v[3]}, pad);
        pen = {c.v[2], c.v[3]};
        break;
      case Op::Rect:
      case Op::RoundRect:
        box.add(c.v[0], c.v[1], pad);
        box.add(c.v[0] + c.v[2], c.v[1] + c.v[3], pad);
        break;
      case Op::Circle:
        box.add(c.v[0] - c.v[2], c.v[1] - c.v[2], pad);
        box.add(c.v[0] + c.v[2], c.v[1] + c.v[2], pad);
        break;
      default: break;
    }
  }
  cached = box.set ? Rectangle{box.l, box.t, box.r - box.l, box.b - box.t} : Rectangle{};
  return *cached;
}

// Walks the commands in groups that share a fill. Each group's outlines are
// filled, then its lines are stroked over the fill. With hit set nothing is
// painted: the result tells whether (hx, hy) falls on a fill or a line.
bool Graphics::walk(cairo_t* cr, bool hit, double hx, double hy) const {
  // Each entry keeps the pen and style that held when its command was reached, as the group is
  // drawn only after later commands may have changed both.
  struct Entry {
    const Cmd* cmd;
    Point penBefore;
    const Cmd* style;
  };
  std::vector<Entry> group;
  const Cmd* fill = nullptr;
  const Cmd* style = nullptr;
  Point pen;

  auto addPath = [&](const Entry& e) {
    const Cmd& c = *e.cmd;
    switch (c.op) {
      case Op::Move: cairo_move_to(cr, c.v[0], c.v[1]); break;
      case Op::Line:
        // A run can begin in the middle of an outline, after a change of style; the path is then
        // empty and starts from the remembered pen.
        if (!cairo_has_current_point(cr)) cairo_move_to(cr, e.penBefore.x, e.penBefore.y);
        cairo_line_to(cr, c.v[0], c.v[1]);
        break;
      case Op::Curve: {
        if (!cairo_has_current_point(cr)) cairo_move_to(cr, e.penBefore.x, e.penBefore.y);
        Point p0 = e.penBefore, q{c.v[0], c.v[1]}, p1{c.v[2], c.v[3]};
        // Cairo has only cubic curves. The same quadratic has its control points two thirds of the
        // way from each end to q: for x of 0, 3 and 6 they are 2 and 4.
        cairo_curve_to(cr, p0.x + 2.0 / 3 * (q.x - p0.x), p0.y + 2.0 / 3 * (q.y - p0.y),
                       p1.x + 2.0 / 3 * (q.x - p1.x), p1.y + 2.0 / 3 * (q.y - p1.y), p1.x, p1.y);
        break;
      }
      case Op::Rect: cairo_rectangle(cr, c.v[0], c.v[1], c.v[2], c.v[3]); break;
      case Op::RoundRect: RoundRectPath(cr, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); break;
      case Op::Circle:
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.v[0], c.v[1], std::abs(c.v[2]), 0, 2 * kPi);
        cairo_close_path(cr);
        break;
      default: break;
    }
  };

  auto flush = [&]() -> bool {
    if (group.empty()) return false;
    if (fill) {
      cairo_new_path(cr);
      cairo_move_to(cr, group.front().penBefore.x, group.front().penBefore.y);
      for (auto& e : group) addPath(e);
      // Where outlines of one fill overlap an even number of times nothing is painted, so a circle
      // inside a rectangle cuts a hole.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      if (hit) {
        if (cairo_in_fill(cr, hx, hy)) return true;
      } else if (fill->op == Op::Fill) {
        SetRgba(cr, fill->rgb, fill->alpha);
        cairo_fill(cr);
      } else if (fill->bitmap && fill->bitmap->width() > 0 && fill->bitmap->height() > 0) {
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(fill->bitmap->cairoSurface());
        // Cairo wants the map from drawing to bitmap, the reverse of the fill's matrix. A matrix
        // that cannot be inverted, such as one with zero scale, paints no fill.
        Matrix inv = fill->matrix;
        if (inv.invert()) {
          cairo_matrix_t cm;
          cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
          cairo_pattern_set_matrix(pat, &cm);
          cairo_pattern_set_extend(pat, fill->repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
          cairo_pattern_set_filter(pat, fill->smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
          cairo_set_source(cr, pat);
          cairo_fill(cr);
        }
        cairo_pattern_destroy(pat);
      }
      cairo_new_path(cr);
    }
    // Lines: one stroke per run of segments that share a style.
    std::size_t i = 0;
    while (i < group.size()) {
      // Styles are compared by address, so each lineStyle call starts a new run; null means none
      // was set yet and nothing is stroked.
      const Cmd* s = group[i].style;
      std::size_t j = i;
      cairo_new_path(cr);
      while (j < group.size() && group[j].style == s) addPath(group[j++]);
      if (s && std::isfinite(s->v[0])) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        bool hairline = s->v[0] <= 0;
        // Taken before the matrix is reset: under the identity matrix cairo_in_stroke expects
        // device coordinates. The path was already transformed when it was built, so the reset
        // changes only the pen.
        double dx = hx, dy = hy;
        cairo_user_to_device(cr, &dx, &dy);
        cairo_save(cr);
        if (hairline) cairo_identity_matrix(cr);  // one device pixel wide
        cairo_set_line_width(cr, hairline ? 1 : s->v[0]);
        if (hit) {
          bool in = hairline ? cairo_in_stroke(cr, dx, dy) : cairo_in_stroke(cr, hx, hy);
          cairo_restore(cr);
          if (in) return true;
        } else {
          SetRgba(cr, s->rgb, s->alpha);
          cairo_stroke(cr);
          cairo_restore(cr);
        }
      }
      cairo_new_path(cr);
      i = j;
    }
    group.clear();
    return false;
  };

  for (auto& c : cmds_) {
    switch (c.op) {
      // A style change does not end the group, so one filled shape may have sides of different
      // styles.
      case Op::Style: style = &c; break;
      case Op::Fill:
      case Op::BitmapFill:
      case Op::EndFill:
        // The group must be flushed while fill still points to its own command. Only a hit returns
        // true.
        if (flush()) return true;
        fill = c.op == Op::EndFill ? nullptr : &c;
        break;
      default:
        group.push_back({&c, pen, style});
        if (c.op == Op::Move || c.op == Op::Line) pen = {c.v[0], c.v[1]};
        if (c.op == Op::Curve) pen = {c.v[2], c.v[3]};
        break;
    }
  }
  return flush();
}

void Graphics::replay(cairo_t* cr) const { walk(cr, false, 0, 0); }

bool Graphics::hitTest(double x, double y) const {
  // The cheap box check comes first; its margin of 1 covers hairlines, which bounds treats as
  // having no width.
  if (cmds_.empty() || !bounds(true).inflated(1, 1).contains(x, y)) return false;
  cairo_t* cr = ScratchContext();
  bool in = walk(cr, true, x, y);
  cairo_destroy(cr);
  return in;
}

const Graphics::Picture* Graphics::keptPicture(const Matrix& world) const {
  // Pictures up to 256 x 256 pixels' worth are kept.
  constexpr double kMaxPixels = 65536;
  // Only the fraction of the position is compared: at tx 10.25 and 37.25 the pixels are the same,
  // so a whole-pixel move reuses the picture. floor keeps the fraction positive: -0.25 gives 0.75.
  const double fx = world.tx - std::floor(world.tx), fy = world.ty - std::floor(world.ty);
  std::vector<std::uint64_t> versions{version_};
  for (const Cmd& c : cmds_)
    if (c.bitmap) versions.push_back(c.bitmap->version());
  Picture& p = picture_;
  if (p.bitmap && p.a == world.a && p.b == world.b && p.c == world.c && p.d == world.d && p.fx == fx &&
      p.fy == fy && p.versions == versions) {
    // A drawing that changes every frame is not worth encoding.
    if (!p.reused) p.bitmap->prepareForCopy();
    p.reused = true;
    return &p;
  }
  p = Picture{};
  Matrix m{world.a, world.b, world.c, world.d, fx, fy};
  raster::PixelRect box = raster::EnclosingPixels(m.transformRect(bounds(true)).inflated(1, 1));
  if (box.empty() || double(box.width()) * box.height() > kMaxPixels) return nullptr;
  p.bitmap = std::make_shared<BitmapData>(box.width(), box.height(), true, 0);
  // Puts the corner of the box at (0, 0) of the bitmap; x0 and y0 remember the shift for render.
  m.translate(-box.x0, -box.y0);
  cairo_t* cr = raster::CreateCairo(*p.bitmap, {0, 0, box.width(), box.height()}, m);
  if (!cr) {
    p = Picture{};
    return nullptr;
  }
  replay(cr);
  cairo_destroy(cr);
  p.x0 = box.x0, p.y0 = box.y0;
  p.a = world.a, p.b = world.b, p.c = world.c, p.d = world.d, p.fx = fx, p.fy = fy;
  p.versions = std::move(versions);
  return &p;
}

void Graphics::render(RenderContext& rc, const Matrix& world, const ColorTransform& ct) const {
  if (cmds_.empty()) return;
  if (ct.isIdentity() && rc.blend == BlendMode::Normal) {
    if (rc.cacheArt)
      if (const Picture* p = keptPicture(world)) {
        Matrix at;
        // Puts back the whole pixels that keptPicture left out: tx 37.25 with x0 -1 lands at 36.
        at.translate(std::floor(world.tx) + p->x0, std::floor(world.ty) + p->y0);
        rc.draw(p->bitmap, at, nullptr, BlendMode::Normal, false);
        return;
      }
    cairo_t* cr = raster::CreateCairo(rc.direct(), raster::EnclosingPixels(rc.clip), world);
    if (!cr) return;
    replay(cr);
    cairo_destroy(cr);
    return;
  }
  // Colour and blend apply to the finished picture.
  raster::ThroughLayer(
      rc.direct(), world.transformRect(bounds(true)).inflated(1, 1), rc.clip, &ct, rc.blend,
      [&](BitmapData& layer, const Matrix& shift) {
        cairo_t* cr = raster::CreateCairo(layer, {0, 0, layer.width(), layer.height()}, world.then(shift));
        replay(cr);
        cairo_destroy(cr);
      });
}

}  // namespace pf
