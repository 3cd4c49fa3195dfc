/*
 * Builds, inverts, classifies and applies affine matrices. A point maps to x' = m11 x + m21 y + dx
 * and y' = m12 x + m22 y + dy, and the products and mapping loops below keep to that layout. The
 * transform functions first classify the matrix, then hand the kind to a mapping routine that does
 * only the arithmetic this kind needs. The vector and linear forms clear the translation first,
 * and the inverse forms build the inverse and run the forward function with it.
 */
#include "geometry/matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/fixedtrig.h"

namespace geometry {

namespace {

// Both limits are included. A NaN fails the test, so a NaN in m12 or m21 is classified as GENERAL.
inline bool NearZero(double v, double t) {
  return v >= -t && v <= t;
}

}  // namespace

void SetIdentityMatrix(AffineMatrix& m) {
  m = kIdentityMatrix;
}

AffineMatrix& SetMatrix(double m11, double m12, double m21, double m22, double dx, double dy,
                        AffineMatrix& m) {
  m = AffineMatrix{m11, m12, m21, m22, dx, dy};
  return m;
}

// The result applies b first and then a. With a scaling by 2 and b moving by 5, dx becomes 10, and
// x = 1 goes to 12 = 2 * (1 + 5). The product is built in r so that dst may be a or b.
void MultiplyMatrices(AffineMatrix& dst, const AffineMatrix& a, const AffineMatrix& b) {
  const AffineMatrix r{a.m11 * b.m11 + a.m21 * b.m12,      a.m12 * b.m11 + a.m22 * b.m12,
                       a.m11 * b.m21 + a.m21 * b.m22,      a.m12 * b.m21 + a.m22 * b.m22,
                       a.m11 * b.dx + a.m21 * b.dy + a.dx, a.m12 * b.dx + a.m22 * b.dy + a.dy};
  dst = r;
}

// Adds a as the last step after everything m already does; m is both operand and result here.
void PremultiplyMatrix(const AffineMatrix& a, AffineMatrix& m) {
  MultiplyMatrices(m, a, m);
}

namespace {

// Writes only the four linear members and leaves dst's translation alone. A determinant within
// kMatrixEpsilon of zero, on either side, is not divided by: the source's linear part is then
// copied unchanged and the caller is not told.
void InvertLinearPart(AffineMatrix& dst, const AffineMatrix& src) {
  const double det = src.m22 * src.m11 - src.m12 * src.m21;
  if (det >= kMatrixEpsilon || det <= -kMatrixEpsilon) {
    const double k = 1 / det;
    // The copy keeps the source values readable when dst and src are the same matrix.
    const AffineMatrix s = src;
    dst.m11 = k * s.m22;
    dst.m12 = -k * s.m12;
    dst.m21 = -k * s.m21;
    dst.m22 = k * s.m11;
    return;
  }
  dst.m11 = src.m11;
  dst.m12 = src.m12;
  dst.m21 = src.m21;
  dst.m22 = src.m22;
}

}  // namespace

// The translation is saved before dst is written, as the two may be one object. The new offset is
// the old one sent through the inverted linear part and negated: scale 2 with dx 10 gives scale
// 0.5 with dx -5, so 3 goes to 16 and back to 3.
void InvertMatrix(AffineMatrix& dst, const AffineMatrix& src) {
  const double dx = src.dx, dy = src.dy;
  InvertLinearPart(dst, src);
  dst.dx = -(dx * dst.m11 + dy * dst.m21);
  dst.dy = -(dx * dst.m12 + dy * dst.m22);
}

void InvertMatrixLinear(AffineMatrix& dst, const AffineMatrix& src) {
  InvertLinearPart(dst, src);
}

// Shifting dx and dy by the centre is the same as adding a translation after m, so the turn
// happens about the origin and the last two lines move it back. A quarter turn takes (1,0) to
// (0,-1), which is counterclockwise where y points down.
void RotateMatrixAbout(const PointD& centre, double radians, AffineMatrix& m) {
  m.dx -= centre.x;
  m.dy -= centre.y;
  const double c = std::cos(radians), s = std::sin(radians);
  PremultiplyMatrix(AffineMatrix{c, -s, s, c, 0, 0}, m);
  m.dx += centre.x;
  m.dy += centre.y;
}

// The centre stays fixed: for an identity matrix, centre x 10 and sx 2, dx goes -10, -20, -10, and
// 10 still maps to 10.
void ScaleMatrixAbout(const PointD& centre, double sx, double sy, AffineMatrix& m) {
  m.dx -= centre.x;
  m.dy -= centre.y;
  PremultiplyMatrix(AffineMatrix{sx, 0, 0, sy, 0, 0}, m);
  m.dx += centre.x;
  m.dy += centre.y;
}

// The two directions have opposite signs: along x a point gets x - t y, along y it gets y + t x.
void ShearMatrixAbout(const PointD& centre, double t, bool alongX, AffineMatrix& m) {
  m.dx -= centre.x;
  m.dy -= centre.y;
  PremultiplyMatrix(alongX ? AffineMatrix{1, 0, -t, 1, 0, 0} : AffineMatrix{1, t, 0, 1, 0, 0}, m);
  m.dx += centre.x;
  m.dy += centre.y;
}

bool IsFiniteMatrix(const AffineMatrix& m) {
  return std::isfinite(m.m11) && std::isfinite(m.m12) && std::isfinite(m.m21) &&
         std::isfinite(m.m22) && std::isfinite(m.dx) && std::isfinite(m.dy);
}

void SetLinearMatrix(LinearMatrix& m, double m11, double m12, double m21, double m22) {
  m = {m11, m12, m21, m22};
}

// Uses the same order as MultiplyMatrices, b before a, and a local result because
// AppendLinearMatrix passes m as both operand and target.
void MultiplyLinearMatrix(LinearMatrix& result, const LinearMatrix& a, const LinearMatrix& b) {
  const LinearMatrix r{a.m11 * b.m11 + a.m21 * b.m12, a.m12 * b.m11 + a.m22 * b.m12,
                       a.m11 * b.m21 + a.m21 * b.m22, a.m12 * b.m21 + a.m22 * b.m22};
  result = r;
}

void AppendLinearMatrix(const LinearMatrix& a, LinearMatrix& m) {
  MultiplyLinearMatrix(m, a, m);
}

void RotateLinearMatrix(double radians, LinearMatrix& m) {
  const double c = std::cos(radians), s = std::sin(radians);
  AppendLinearMatrix(LinearMatrix{c, -s, s, c}, m);
}

void ScaleLinearMatrix(double sx, double sy, LinearMatrix& m) {
  AppendLinearMatrix(LinearMatrix{sx, 0, 0, sy}, m);
}

void ShearLinearMatrix(double factor, bool alongX, LinearMatrix& m) {
  AppendLinearMatrix(alongX ? LinearMatrix{1, 0, -factor, 1} : LinearMatrix{1, factor, 0, 1}, m);
}

// SCALE means any diagonal matrix that is not the identity, so negative factors (mirrors) fall
// under it too.
int16_t ClassifyMatrixLinear(const AffineMatrix& m) {
  if (!NearZero(m.m21, kMatrixEpsilon) || !NearZero(m.m12, kMatrixEpsilon)) {
    return MATRIXKIND_GENERAL;
  }
  if (NearZero(m.m11 - 1, kMatrixEpsilon) && NearZero(m.m22 - 1, kMatrixEpsilon)) {
    return MATRIXKIND_IDENTITY;
  }
  return MATRIXKIND_SCALE;
}

// Adding 1 relies on the order of the constants: TRANSLATE must directly follow IDENTITY, and
// SCALE_TRANSLATE must directly follow SCALE. GENERAL needs no second kind, as its formula adds
// the offsets anyway. The translation is compared with exact zero, without a tolerance.
int16_t ClassifyMatrix(const AffineMatrix& m) {
  const int16_t kind = ClassifyMatrixLinear(m);
  if (kind == MATRIXKIND_GENERAL || (m.dx == 0 && m.dy == 0)) return kind;
  return static_cast<int16_t>(kind + 1);
}

// Exact comparison, unlike ClassifyMatrixLinear: a matrix that is off by rounding can be
// classified as IDENTITY and still fail here.
bool IsLinearPartIdentity(const AffineMatrix& m) {
  return m.m11 == 1 && m.m22 == 1 && m.m12 == 0 && m.m21 == 0;
}

bool IsIdentityMatrix(const AffineMatrix& m) {
  return IsLinearPartIdentity(m) && m.dx == 0 && m.dy == 0;
}

namespace {

// Sends both axis vectors through the linear part and checks the angle from the first to the
// second, in tenths of a degree. Lengths are not compared, so a rotation combined with a scale
// passes as well. The angle of the first axis is stored even when the test fails.
bool RotationTest(int16_t& angleOut, const AffineMatrix& m, int32_t low, int32_t high) {
  // Long vectors keep the rounding to whole units from disturbing the measured angle.
  PointL v[2] = {{100000, 0}, {0, 100000}};
  TransformVectors(v, 2, m);
  const int32_t a0 = VectorAngle(v[0].x, v[0].y, 1, 1);
  const int32_t a1 = VectorAngle(v[1].x, v[1].y, 1, 1);
  angleOut = static_cast<int16_t>(a0);
  int32_t diff = a1 - a0;
  // Brings the difference into one turn: angles 1000 and 100 give -900, which becomes 2700.
  if (diff < 0) diff += 3600;
  return diff >= low && diff <= high;
}

constexpr double kExtendedTolerance = 5e-7;

// With axes set, angleOut starts at 0 and a diagonal matrix with a negative factor is MIRROR at
// once. Without it, such a matrix is tested for rotation first: two factors of -1 are a half turn
// and give GENERAL, a single one gives MIRROR. Without axes, angleOut keeps the caller's value for
// IDENTITY and SCALE.
int16_t ClassifyExtended(int16_t& angleOut, const AffineMatrix& m, bool axes) {
  if (axes) angleOut = 0;
  const double t = kExtendedTolerance;
  if (std::fabs(m.m12) <= t && std::fabs(m.m21) <= t) {
    if (m.m11 < 0 || m.m22 < 0) {
      if (axes) return MATRIXKIND_MIRROR;
      return RotationTest(angleOut, m, 2698, 2702) ? MATRIXKIND_GENERAL : MATRIXKIND_MIRROR;
    }
    if (std::fabs(1 - m.m11) <= t && std::fabs(1 - m.m22) <= t) return MATRIXKIND_IDENTITY;
    return MATRIXKIND_SCALE;
  }
  // Off the diagonal, GENERAL means that the axes still meet at a right angle without mirroring;
  // anything else is SKEW.
  return RotationTest(angleOut, m, 2698, 2702) ? MATRIXKIND_GENERAL : MATRIXKIND_SKEW;
}

// Only these two kinds have a translated partner. Adding 1 to MIRROR, SKEW or GENERAL would name
// something else, so they come back unchanged even with an offset.
int16_t WithTranslation(int16_t kind, const AffineMatrix& m) {
  if ((kind == MATRIXKIND_IDENTITY || kind == MATRIXKIND_SCALE) && (m.dx != 0 || m.dy != 0)) {
    return static_cast<int16_t>(kind + 1);
  }
  return kind;
}

}  // namespace

// Accepts 0.2 degrees either side of 270; the strict form below accepts 0.1.
bool IsPureRotation(int16_t& angleOut, const AffineMatrix& m) {
  return RotationTest(angleOut, m, 2698, 2702);
}

bool IsPureRotationStrict(int16_t& angleOut, const AffineMatrix& m) {
  return RotationTest(angleOut, m, 2699, 2701);
}

int16_t ClassifyMatrixLinearExtended(int16_t& angleOut, const AffineMatrix& m) {
  return ClassifyExtended(angleOut, m, false);
}

int16_t ClassifyMatrixLinearExtendedAxes(int16_t& angleOut, const AffineMatrix& m) {
  return ClassifyExtended(angleOut, m, true);
}

int16_t ClassifyMatrixExtended(int16_t& angleOut, const AffineMatrix& m) {
  return WithTranslation(ClassifyExtended(angleOut, m, false), m);
}

int16_t ClassifyMatrixExtendedAxes(int16_t& angleOut, const AffineMatrix& m) {
  return WithTranslation(ClassifyExtended(angleOut, m, true), m);
}

namespace {

// The translation path adds the converted offsets; the sum saturates instead of wrapping.
inline int32_t AddOffset(int32_t v, int32_t offset) {
  return ClampToLong(int64_t{v} + offset);
}

// The kind must fit the matrix, since each case ignores the members it takes to be trivial.
// Results are written over the input points.
void MapPoints(PointL* p, uint16_t count, const AffineMatrix& m, int16_t kind) {
  switch (kind) {
    case MATRIXKIND_IDENTITY:
      return;
    case MATRIXKIND_TRANSLATE: {
      // The offset is rounded once, so all points move by the same whole amount and keep their
      // distances unless a sum saturates.
      const int32_t ox = RoundToLong(m.dx), oy = RoundToLong(m.dy);
      for (uint16_t i = 0; i < count; ++i) {
        p[i].x = AddOffset(p[i].x, ox);
        p[i].y = AddOffset(p[i].y, oy);
      }
      return;
    }
    case MATRIXKIND_SCALE:
      for (uint16_t i = 0; i < count; ++i) {
        p[i].x = RoundToLong(p[i].x * m.m11);
        p[i].y = RoundToLong(p[i].y * m.m22);
      }
      return;
    case MATRIXKIND_SCALE_TRANSLATE:
      for (uint16_t i = 0; i < count; ++i) {
        // Product and offset are rounded together: 1 * 1.3 + 0.3 gives 2, while rounding each part
        // would give 1.
        p[i].x = RoundToLong(p[i].x * m.m11 + m.dx);
        p[i].y = RoundToLong(p[i].y * m.m22 + m.dy);
      }
      return;
    default:
      for (uint16_t i = 0; i < count; ++i) {
        // Both coordinates are read first because the y line still needs the old x.
        const double x = p[i].x, y = p[i].y;
        p[i].x = RoundToLong(x * m.m11 + y * m.m21 + m.dx);
        p[i].y = RoundToLong(x * m.m12 + y * m.m22 + m.dy);
      }
  }
}

void MapDoublePoints(PointD* p, uint16_t count, const AffineMatrix& m, int16_t kind) {
  switch (kind) {
    case MATRIXKIND_IDENTITY:
      return;
    case MATRIXKIND_TRANSLATE:
      for (uint16_t i = 0; i < count; ++i) {
        p[i].x += m.dx;
        p[i].y += m.dy;
      }
      return;
    case MATRIXKIND_SCALE:
      for (uint16_t i = 0; i < count; ++i) {
        p[i].x *= m.m11;
        p[i].y *= m.m22;
      }
      return;
    case MATRIXKIND_SCALE_TRANSLATE:
      for (uint16_t i = 0; i < count; ++i) {
        p[i].x = p[i].x * m.m11 + m.dx;
        p[i].y = p[i].y * m.m22 + m.dy;
      }
      return;
    default:
      for (uint16_t i = 0; i < count; ++i) {
        const double x = p[i].x, y = p[i].y;
        p[i].x = x * m.m11 + y * m.m21 + m.dx;
        p[i].y = x * m.m12 + y * m.m22 + m.dy;
      }
  }
}

// The kind of the linear part with the translation ignored.
inline int16_t LinearKind(const AffineMatrix& m) {
  return ClassifyMatrixLinear(m);
}

// Clearing the offsets is necessary besides choosing a linear kind: the general case and the
// rectangle scaling add dx and dy whatever the kind says.
inline AffineMatrix LinearOnly(const AffineMatrix& m) {
  return AffineMatrix{m.m11, m.m12, m.m21, m.m22, 0, 0};
}

template <typename Rect>
void OrderRect(Rect& r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
}

// A negative scale swaps edges, so the rectangle is put in order at the end; the identity case
// returns earlier and leaves an unordered rectangle as it is.
void MapRect(BoundsL& r, const AffineMatrix& m, int16_t kind) {
  switch (kind) {
    case MATRIXKIND_IDENTITY:
      return;
    case MATRIXKIND_TRANSLATE: {
      const int32_t ox = RoundToLong(m.dx), oy = RoundToLong(m.dy);
      r.left = AddOffset(r.left, ox);
      r.right = AddOffset(r.right, ox);
      r.top = AddOffset(r.top, oy);
      r.bottom = AddOffset(r.bottom, oy);
      break;
    }
    case MATRIXKIND_SCALE:
    case MATRIXKIND_SCALE_TRANSLATE:
      r.left = RoundToLong(r.left * m.m11 + m.dx);
      r.right = RoundToLong(r.right * m.m11 + m.dx);
      r.top = RoundToLong(r.top * m.m22 + m.dy);
      r.bottom = RoundToLong(r.bottom * m.m22 + m.dy);
      break;
    default: {
      // The result is not the bounding box but an upright rectangle at the mapped top left corner
      // with the mapped side lengths. Under x' = y, y' = -x the rectangle 0,0,30,10 stays
      // 0,0,30,10, though its corners now span x 0..10 and y -30..0. TransformRectBounds gives
      // that span.
      PointL c[3] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}};
      MapPoints(c, 3, m, MATRIXKIND_GENERAL);
      r.left = c[0].x;
      r.top = c[0].y;
      r.right = ClampToLong(int64_t{c[0].x} + PointDistance(c[0], c[2]));
      r.bottom = ClampToLong(int64_t{c[0].y} + PointDistance(c[0], c[1]));
    }
  }
  OrderRect(r);
}

void MapDoubleRect(BoundsD& r, const AffineMatrix& m, int16_t kind) {
  switch (kind) {
    case MATRIXKIND_IDENTITY:
      return;
    case MATRIXKIND_TRANSLATE:
      r.left += m.dx;
      r.right += m.dx;
      r.top += m.dy;
      r.bottom += m.dy;
      break;
    case MATRIXKIND_SCALE:
    case MATRIXKIND_SCALE_TRANSLATE:
      r.left = r.left * m.m11 + m.dx;
      r.right = r.right * m.m11 + m.dx;
      r.top = r.top * m.m22 + m.dy;
      r.bottom = r.bottom * m.m22 + m.dy;
      break;
    default: {
      PointD c[3] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}};
      MapDoublePoints(c, 3, m, MATRIXKIND_GENERAL);
      // The sides are measured between corners cut to whole units, while the position keeps its
      // fraction: corners at x 0.9 and 10.1 on one level give a width of 10 and a right edge of
      // 10.9.
      const PointL t0{TruncToLong(c[0].x), TruncToLong(c[0].y)};
      const PointL t1{TruncToLong(c[1].x), TruncToLong(c[1].y)};
      const PointL t2{TruncToLong(c[2].x), TruncToLong(c[2].y)};
      r.left = c[0].x;
      r.top = c[0].y;
      r.right = c[0].x + PointDistance(t0, t2);
      r.bottom = c[0].y + PointDistance(t0, t1);
    }
  }
  OrderRect(r);
}

}  // namespace

void TransformPoints(PointL* points, uint16_t count, const AffineMatrix& m) {
  MapPoints(points, count, m, ClassifyMatrix(m));
}

void TransformDoublePoints(PointD* points, uint16_t count, const AffineMatrix& m) {
  MapDoublePoints(points, count, m, ClassifyMatrix(m));
}

void TransformRect(BoundsL& rect, const AffineMatrix& m) {
  MapRect(rect, m, ClassifyMatrix(m));
}

void TransformDoubleRect(BoundsD& rect, const AffineMatrix& m) {
  MapDoubleRect(rect, m, ClassifyMatrix(m));
}

void TransformVectors(PointL* vectors, uint16_t count, const AffineMatrix& m) {
  MapPoints(vectors, count, LinearOnly(m), LinearKind(m));
}

void TransformDoubleVectors(PointD* vectors, uint16_t count, const AffineMatrix& m) {
  MapDoublePoints(vectors, count, LinearOnly(m), LinearKind(m));
}

void TransformRectLinear(BoundsL& rect, const AffineMatrix& m) {
  MapRect(rect, LinearOnly(m), LinearKind(m));
}

void TransformDoubleRectLinear(BoundsD& rect, const AffineMatrix& m) {
  MapDoubleRect(rect, LinearOnly(m), LinearKind(m));
}

namespace {

inline AffineMatrix Inverse(const AffineMatrix& m) {
  AffineMatrix r;
  InvertMatrix(r, m);
  return r;
}

inline AffineMatrix InverseLinear(const AffineMatrix& m) {
  // Starts from cleared offsets because InvertMatrixLinear does not write them.
  AffineMatrix r = LinearOnly(m);
  InvertMatrixLinear(r, m);
  return r;
}

}  // namespace

void TransformPointsInverse(PointL* points, uint16_t count, const AffineMatrix& m) {
  TransformPoints(points, count, Inverse(m));
}
void TransformDoublePointsInverse(PointD* points, uint16_t count, const AffineMatrix& m) {
  TransformDoublePoints(points, count, Inverse(m));
}
void TransformRectInverse(BoundsL& rect, const AffineMatrix& m) {
  TransformRect(rect, Inverse(m));
}
void TransformDoubleRectInverse(BoundsD& rect, const AffineMatrix& m) {
  TransformDoubleRect(rect, Inverse(m));
}
void TransformVectorsInverse(PointL* vectors, uint16_t count, const AffineMatrix& m) {
  TransformVectors(vectors, count, InverseLinear(m));
}
void TransformDoubleVectorsInverse(PointD* vectors, uint16_t count, const AffineMatrix& m) {
  TransformDoubleVectors(vectors, count, InverseLinear(m));
}
void TransformRectLinearInverse(BoundsL& rect, const AffineMatrix& m) {
  TransformRectLinear(rect, InverseLinear(m));
}
void TransformDoubleRectLinearInverse(BoundsD& rect, const AffineMatrix& m) {
  TransformDoubleRectLinear(rect, InverseLinear(m));
}

BoundsL TransformRectBounds(const BoundsL& r, const AffineMatrix& m) {
  // An empty rectangle comes back untouched, since its corners would otherwise be gathered into
  // bounds like real points.
  if (IsRectEmptyL(r)) return r;
  // All four corners are needed: after a turn or shear any of them can be the extreme one.
  PointL corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  TransformPoints(corners, 4, m);
  BoundsL out = kEmptyBounds;
  ExtendBoundsByPoints(out, corners, 4);
  return out;
}

BoundsL TransformRectBoundsInverse(const BoundsL& r, const AffineMatrix& m) {
  return TransformRectBounds(r, Inverse(m));
}

BoundsD TransformDoubleRectBounds(const BoundsD& r, const AffineMatrix& m) {
  PointD corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  TransformDoublePoints(corners, 4, m);
  // Starts from a real corner, so unordered input also comes out ordered. There is no empty test
  // here, unlike the integer form.
  BoundsD out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const PointD& p : corners) {
    out.left = std::min(out.left, p.x);
    out.top = std::min(out.top, p.y);
    out.right = std::max(out.right, p.x);
    out.bottom = std::max(out.bottom, p.y);
  }
  return out;
}

BoundsL TransformRectBoundsLinear(const BoundsL& r, const AffineMatrix& m) {
  return TransformRectBounds(r, LinearOnly(m));
}

BoundsL TransformRectBoundsLinearInverse(const BoundsL& r, const AffineMatrix& m) {
  return TransformRectBounds(r, InverseLinear(m));
}

PointD PointDFromPointL(const PointL& p) {
  return PointD{double(p.x), double(p.y)};
}

// Drops the fraction, whereas TransformPoints rounds.
PointL PointLFromPointD(const PointD& p) {
  return PointL{TruncToLong(p.x), TruncToLong(p.y)};
}

BoundsD BoundsDFromBoundsL(const BoundsL& b) {
  return {double(b.left), double(b.top), double(b.right), double(b.bottom)};
}

void RotateMatrixTenths(AffineMatrix& m, int16_t tenths, const PointD& centre) {
  // Angles above a half turn become the equal negative one: 2700 turns into -900.
  const int32_t a = tenths > 1800 ? tenths - 3600 : tenths;
  RotateMatrixAbout(centre, a * kRadiansPerTenth, m);
}

}  // namespace geometry
