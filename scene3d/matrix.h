// The scene's affine matrix: four rows of three doubles, rows 0 to 2 the linear part and row
// 3 the translation. Points are row vectors multiplied from the left (p' = p L + t), so the
// product A x B applies A first.
#pragma once

#include <cstdint>

#include "scene3d/vector.h"

namespace scene3d {

struct C3DBounds;

struct C3DMatrix {
  double m[4][3];
  friend bool operator==(const C3DMatrix&, const C3DMatrix&) = default;
};

inline constexpr C3DMatrix kIdentity3DMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};

// The matrix whose columns are u, v and w, without translation.
void MatrixFromAxes(const C3DVector& u, const C3DVector& v, const C3DVector& w, C3DMatrix& out);
// p = p x M, computed in doubles and stored as floats.
// The length of the vector (x, y, z) after the matrix's linear part (no translation): how
// long a length of the node's coordinates is drawn.
double MappedVectorLength(const C3DMatrix& m, double x, double y, double z);
void TransformPoint(C3DVector& p, const C3DMatrix& m);
void TransformPointTo(C3DVector& out, const C3DVector& p, const C3DMatrix& m);
// out = a x b; out may be a or b.
void MultiplyMatrix4x3(const C3DMatrix& a, const C3DMatrix& b, C3DMatrix& out);
// The determinant of the matrix whose columns are (a, b, c), (d, e, f) and (g, h, i).
double Determinant3x3(double a, double b, double c, double d, double e, double f, double g,
                      double h, double i);
// The determinant of the linear part.
double MatrixDeterminant(const C3DMatrix& m);
// The adjugate of the linear part, with the translation row that makes the result, divided
// by the determinant, the inverse affine map. out may be m.
void Adjugate4x3(const C3DMatrix& m, C3DMatrix& out);
// m becomes its inverse; a matrix whose determinant is exactly 0 is left unchanged.
void InvertMatrix4x3(C3DMatrix& m);
// With before set the rows of the linear part are scaled (the scaling happens before m's own
// map, the translation untouched); otherwise the columns of all four rows (after m).
void ScaleMatrix(double a, double b, double c, int16_t before, C3DMatrix& m);
// m = m x a rotation about the axis by the angle in radians. A cosine or sine within 1e-15 of
// zero is taken as exactly zero, so quarter and half turns give exact results.
void RotateMatrixY(double angle, C3DMatrix& m);
void RotateMatrixZ(double angle, C3DMatrix& m);
// m = m x the rotation about the line through the point along the axis.
void RotateMatrixAboutAxis(C3DMatrix& m, double angle, const C3DVector& axis,
                           const C3DVector& point);
// The box spanned by the transformed extents of the box; its centre becomes 0.
void TransformBox(C3DBounds& box, const C3DMatrix& m);

}  // namespace scene3d
