#pragma once
// A heading and a length: things that move along a heading and turn toward a
// target at a limited rate. Angles are radians; with y growing downward a
// growing angle turns clockwise on screen.
#include "platform/Geom.h"

struct Vec {
  double rot = 0;
  double speed = 0;

  void Set(double r, double s) {
    rot = r;
    speed = s;
  }
  void SetAng(double r) { rot = r; }
  // The length and atan2 heading of (dx, dy).
  void SetFromDxDy(double dx, double dy);
  double X() const;
  double Y() const;
  double UnitX() const;
  double UnitY() const;
  // Adds the other as x and y parts and keeps the sum in polar form.
  void Add(const Vec& other);
  // The unit vector a quarter turn clockwise from the heading.
  pf::Point GetUnitTangent() const;
  // The cosine of the angle between the heading and a.
  double dotRot(double a) const;
  void AddRot(double a);
  // Into 0..2 pi, both ends included (Utils::NormalizeRot).
  void NormalizeRot();
  // Within tolerance of the angle. A difference above pi is taken a turn
  // the other way; one below -pi is not, so the test is not symmetric.
  bool NearRot(double angle, double tolerance) const;
  // One step of rate toward the target; on arriving the heading becomes the
  // target exactly (not brought into 0..2 pi) and the answer is true.
  bool RotateToRequiredRot(double rate, double target);
  bool RotateToRequiredRotDxDy(double rate, double x0, double y0, double x1, double y1);
};
