/*
 * Keeps a motion as heading and length, passing through x and y parts to add two of them, and
 * turns the heading by a fixed step until the target lies within one step.
 */
#include "objects/Vec.h"

#include <cmath>

#include "core/Utils.h"

void Vec::SetFromDxDy(double dx, double dy) {
  speed = std::sqrt(dx * dx + dy * dy);
  rot = std::atan2(dy, dx);
}

double Vec::X() const { return std::cos(rot) * speed; }
double Vec::Y() const { return std::sin(rot) * speed; }
double Vec::UnitX() const { return std::cos(rot); }
double Vec::UnitY() const { return std::sin(rot); }

void Vec::Add(const Vec& other) { SetFromDxDy(X() + other.X(), Y() + other.Y()); }

pf::Point Vec::GetUnitTangent() const {
  return {std::cos(rot + Utils::PI / 2), std::sin(rot + Utils::PI / 2)};
}

double Vec::dotRot(double a) const { return std::cos(rot) * std::cos(a) + std::sin(rot) * std::sin(a); }

void Vec::AddRot(double a) {
  rot += a;
  NormalizeRot();
}

void Vec::NormalizeRot() { rot = Utils::NormalizeRot(rot); }

bool Vec::NearRot(double angle, double tolerance) const {
  double d = rot - angle;
  if (d > Utils::PI) {
    angle += angle < rot ? Utils::PI2 : -Utils::PI2;
    d = rot - angle;
  }
  return std::abs(d) <= tolerance;
}

bool Vec::RotateToRequiredRot(double rate, double target) {
  // This dot product is the sine of rot minus target, so its sign tells which way to turn: with
  // rot 0 and target 1 it is about -0.84, and the step is added.
  double s = Utils::DotProduct(std::cos(rot), std::sin(rot), std::cos(target + Utils::PI / 2),
                               std::sin(target + Utils::PI / 2));
  if (NearRot(target, rate)) {
    rot = target;
    return true;
  }
  AddRot(s < 0 ? rate : -rate);
  return false;
}

bool Vec::RotateToRequiredRotDxDy(double rate, double x0, double y0, double x1, double y1) {
  return RotateToRequiredRot(rate, std::atan2(y1 - y0, x1 - x0));
}
