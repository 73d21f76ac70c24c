#pragma once
// Plane geometry of the display tree: points, rectangles, affine matrices and
// colour transforms.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pf {

struct Point {
  double x = 0;
  double y = 0;

  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  Point operator*(double k) const { return {x * k, y * k}; }
  bool operator==(const Point&) const = default;
  double length() const { return std::sqrt(x * x + y * y); }
};

struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  Rectangle unionWith(const Rectangle& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
  }
  // The common part; empty (all zero) when they do not overlap.
  Rectangle intersection(const Rectangle& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (!(r > l) || !(b > t)) return {};
    return {l, t, r - l, b - t};
  }
  bool intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }
  // Grown by dx on the left and right and dy at the top and bottom.
  Rectangle inflated(double dx, double dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }
  Rectangle offset(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
  bool operator==(const Rectangle&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix Identity() { return {}; }

  void identity() { *this = Matrix{}; }
  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }
  void scale(double sx, double sy) {
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
  }
  // Turns by angle radians after what the matrix already does.
  void rotate(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    Matrix r{cs, sn, -sn, cs, 0, 0};
    concat(r);
  }
  // This matrix followed by m.
  void concat(const Matrix& m) {
    Matrix r;
    r.a = a * m.a + b * m.c;
    r.b = a * m.b + b * m.d;
    r.c = c * m.a + d * m.c;
    r.d = c * m.b + d * m.d;
    r.tx = tx * m.a + ty * m.c + m.tx;
    r.ty = tx * m.b + ty * m.d + m.ty;
    *this = r;
  }
  // The matrix that applies this one and then parent.
  Matrix then(const Matrix& parent) const {
    Matrix r = *this;
    r.concat(parent);
    return r;
  }
  Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // False (and the matrix unchanged) when it cannot be inverted.
  bool invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    Matrix r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    *this = r;
    return true;
  }
  bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
  bool operator==(const Matrix&) const = default;
  // The axis-aligned bounds of a rectangle after the transform.
  Rectangle transformRect(const Rectangle& r) const {
    Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                  transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rr = std::max(rr, q.x);
      bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
  }
};

// Per channel: value * multiplier + offset, clamped to 0..255, applied to
// unpremultiplied colour.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool operator==(const ColorTransform&) const = default;
  bool isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  // This transform applied after inner (as a child's inside its parent's).
  ColorTransform then(const ColorTransform& outer) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * outer.redMultiplier;
    r.greenMultiplier = greenMultiplier * outer.greenMultiplier;
    r.blueMultiplier = blueMultiplier * outer.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * outer.alphaMultiplier;
    r.redOffset = redOffset * outer.redMultiplier + outer.redOffset;
    r.greenOffset = greenOffset * outer.greenMultiplier + outer.greenOffset;
    r.blueOffset = blueOffset * outer.blueMultiplier + outer.blueOffset;
    r.alphaOffset = alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
    return r;
  }
  // Applies to one unpremultiplied 0xAARRGGBB colour.
  std::uint32_t apply(std::uint32_t argb) const {
    auto ch = [](double v, double m, double o) {
      double r = v * m + o;
      if (!(r > 0)) return 0u;
      if (r >= 255) return 255u;
      return static_cast<unsigned>(r);
    };
    unsigned a = ch((argb >> 24) & 0xFF, alphaMultiplier, alphaOffset);
    unsigned r = ch((argb >> 16) & 0xFF, redMultiplier, redOffset);
    unsigned g = ch((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
    unsigned b = ch(argb & 0xFF, blueMultiplier, blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
  }
};

}  // namespace pf
