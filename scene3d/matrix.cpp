/*
 * Applies, combines, inverts and measures affine maps whose fourth column is implied to be (0, 0,
 * 0, 1). The inverse, the scalings and the rotations rewrite a matrix in place, and each rotation
 * acts after what the matrix already does. The turn about a free axis is composed of Y and Z
 * rotations, and the inverse divides the adjugate by the determinant. Nothing is kept between
 * calls.
 */
#include "scene3d/matrix.h"

#include <cmath>

#include "scene3d/bounds.h"

namespace scene3d {

namespace {

// std::cos gives about 6e-17 for a quarter turn, which would leave traces in entries that should
// be 0. One test can exclude the other because the cosine and sine of an angle are never both near
// 0.
void SnapRotation(double angle, double& c, double& s) {
  c = std::cos(angle);
  s = std::sin(angle);
  if (c > -1e-15 && c < 1e-15) {
    c = 0.0;
  } else if (s > -1e-15 && s < 1e-15) {
    s = 0.0;
  }
}

}  // namespace

void MatrixFromAxes(const C3DVector& u, const C3DVector& v, const C3DVector& w, C3DMatrix& out) {
  out = {{{u.x, v.x, w.x}, {u.y, v.y, w.y}, {u.z, v.z, w.z}, {0, 0, 0}}};
}

void TransformPointTo(C3DVector& out, const C3DVector& p, const C3DMatrix& m) {
  // The coordinates are copied first because TransformPoint passes one vector as both source and
  // result.
  const double x = p.x;
  const double y = p.y;
  const double z = p.z;
  MakeVector(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
             x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
             x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2], out);
}

void TransformPoint(C3DVector& p, const C3DMatrix& m) {
  TransformPointTo(p, p, m);
}

void MultiplyMatrix4x3(const C3DMatrix& a, const C3DMatrix& b, C3DMatrix& out) {
  C3DMatrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    }
  }
  // The implied 1 at the end of a's row 3 brings in b's translation: x moved by 5, then doubled
  // and moved by 1, ends at 5 x 2 + 1 = 11.
  for (int j = 0; j < 3; ++j) r.m[3][j] += b.m[3][j];
  out = r;
}

double Determinant3x3(double a, double b, double c, double d, double e, double f, double g,
                      double h, double i) {
  return (i * e - h * f) * a - (i * b - h * c) * d + (f * b - e * c) * g;
}

double MatrixDeterminant(const C3DMatrix& m) {
  // The determinant of the rows equals that of the columns.
  return Determinant3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0],
                        m.m[2][1], m.m[2][2]);
}

void Adjugate4x3(const C3DMatrix& m, C3DMatrix& out) {
  const double* r0 = m.m[0];
  const double* r1 = m.m[1];
  const double* r2 = m.m[2];
  const double* t = m.m[3];
  C3DMatrix a;
  a.m[0][0] = r1[1] * r2[2] - r1[2] * r2[1];
  a.m[0][1] = -(r0[1] * r2[2] - r0[2] * r2[1]);
  a.m[0][2] = r0[1] * r1[2] - r0[2] * r1[1];
  a.m[1][0] = -(r1[0] * r2[2] - r1[2] * r2[0]);
  a.m[1][1] = r0[0] * r2[2] - r0[2] * r2[0];
  a.m[1][2] = -(r0[0] * r1[2] - r0[2] * r1[0]);
  a.m[2][0] = r1[0] * r2[1] - r1[1] * r2[0];
  a.m[2][1] = -(r0[0] * r2[1] - r0[1] * r2[0]);
  a.m[2][2] = r0[0] * r1[1] - r0[1] * r1[0];
  // Row 3 is minus the translation times the adjugate. For a scaling by 2 with translation (6, 0,
  // 0) the first entry is -24; divided by the determinant 8 it is -3, and p / 2 - 3 undoes 2p + 6.
  a.m[3][0] = -Determinant3x3(r1[0], r1[1], r1[2], r2[0], r2[1], r2[2], t[0], t[1], t[2]);
  a.m[3][1] = Determinant3x3(r0[0], r0[1], r0[2], r2[0], r2[1], r2[2], t[0], t[1], t[2]);
  a.m[3][2] = -Determinant3x3(r0[0], r0[1], r0[2], r1[0], r1[1], r1[2], t[0], t[1], t[2]);
  out = a;
}

void InvertMatrix4x3(C3DMatrix& m) {
  const double det = MatrixDeterminant(m);
  // The caller gets no sign that nothing was inverted.
  if (det == 0.0) return;
  C3DMatrix a;
  Adjugate4x3(m, a);
  for (auto& row : a.m) {
    for (double& v : row) v /= det;
  }
  m = a;
}

void ScaleMatrix(double a, double b, double c, int16_t before, C3DMatrix& m) {
  const double s[3] = {a, b, c};
  // With a = 2 and an x translation of 5, scaling before keeps the 5 and scaling after makes it
  // 10.
  if (before) {
    for (int i = 0; i < 3; ++i) {
      for (double& v : m.m[i]) v *= s[i];
    }
    return;
  }
  for (auto& row : m.m) {
    for (int j = 0; j < 3; ++j) row[j] *= s[j];
  }
}

void RotateMatrixY(double angle, C3DMatrix& m) {
  double c;
  double s;
  SnapRotation(angle, c, s);
  for (auto& row : m.m) {
    // Both entries are read before either is written. A quarter turn takes the z axis to x and the
    // x axis to -z.
    const double x = row[0];
    const double z = row[2];
    row[0] = x * c + z * s;
    row[2] = z * c - x * s;
  }
}

void RotateMatrixZ(double angle, C3DMatrix& m) {
  double c;
  double s;
  SnapRotation(angle, c, s);
  for (auto& row : m.m) {
    const double x = row[0];
    const double y = row[1];
    row[0] = x * c - y * s;
    row[1] = y * c + x * s;
  }
}

void RotateMatrixAboutAxis(C3DMatrix& m, double angle, const C3DVector& axis,
                           const C3DVector& point) {
  // theta1 is the axis's direction in the xy plane and theta2 its tilt from z, so its length does
  // not matter. With the point moved to the origin, the first two rotations lay the axis on z, the
  // third turns by the angle, and the rest undo the first steps in reverse order.
  const double theta1 = std::atan2(double{axis.y}, double{axis.x});
  const double theta2 = std::atan2(std::hypot(double{axis.x}, double{axis.y}), double{axis.z});
  m.m[3][0] -= point.x;
  m.m[3][1] -= point.y;
  m.m[3][2] -= point.z;
  RotateMatrixZ(-theta1, m);
  RotateMatrixY(-theta2, m);
  RotateMatrixZ(angle, m);
  RotateMatrixY(theta2, m);
  RotateMatrixZ(theta1, m);
  m.m[3][0] += point.x;
  m.m[3][1] += point.y;
  m.m[3][2] += point.z;
}

void TransformBox(C3DBounds& box, const C3DMatrix& m) {
  const double lo[3] = {box.minimum.x, box.minimum.y, box.minimum.z};
  const double hi[3] = {box.maximum.x, box.maximum.y, box.maximum.z};
  double outLo[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
  double outHi[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // A negative entry swaps the ends, so the smaller product goes to the low side: entry -2
      // over 1 to 3 gives -2 and -6, adding -6 to the low and -2 to the high.
      const double e = m.m[i][j] * lo[i];
      const double f = m.m[i][j] * hi[i];
      outLo[j] += e < f ? e : f;
      outHi[j] += e < f ? f : e;
    }
  }
  MakeVector(outLo[0], outLo[1], outLo[2], box.minimum);
  box.centre = {0, 0, 0};
  MakeVector(outHi[0], outHi[1], outHi[2], box.maximum);
}

double MappedVectorLength(const C3DMatrix& m, double x, double y, double z) {
  const double u = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0];
  const double v = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1];
  const double w = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2];
  return std::sqrt(u * u + v * v + w * w);
}

}  // namespace scene3d
