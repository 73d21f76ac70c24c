#pragma once
// A 3 x 3 matrix, made and reset as the identity; (x0, y0, z0) is the image
// of the x axis.
struct Matrix3 {
  double x0 = 1, y0 = 0, z0 = 0;
  double x1 = 0, y1 = 1, z1 = 0;
  double x2 = 0, y2 = 0, z2 = 1;

  void Init() { *this = Matrix3{}; }
  struct Point3 {
    double x, y, z;
  };
  Point3 Transform(double x, double y, double z) const {
    return {x * x0 + y * x1 + z * x2, x * y0 + y * y1 + z * y2, x * z0 + y * z1 + z * z2};
  }
};
