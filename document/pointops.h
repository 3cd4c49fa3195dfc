// Small operations on points, rectangles and matrices shared by the symbol code
// and its callers. Coordinates are 32-bit page units.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"

#include <memory>
#include <vector>

namespace document {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointD;
using geometry::PointL;

PointL& SetPointL(PointL& p, int32_t x, int32_t y);
void SetPointD(PointD& p, double x, double y);
void PointDFromPointL(PointD& out, const PointL& p);
// Truncates toward zero, clamped to the 32-bit coordinate range.
void PointLFromPointD(PointL& out, const PointD& p);
void ZeroPoint(PointL& p);
void CopyPoint(PointL& dst, const PointL& src);
// out = b - a.
void PointDifference(PointL& out, const PointL& a, const PointL& b);
void AddPointL(const PointL& vector, PointL& p);
void OffsetPoints(const PointL& vector, uint16_t first, uint16_t count, PointL* points);
void OffsetRectL(const PointL& vector, BoundsL& r);

PointL* RectTopLeft(BoundsL& r);
PointL* RectBottomRight(BoundsL& r);
void RectTopRight(PointL& out, const BoundsL& r);
void RectBottomLeft(PointL& out, const BoundsL& r);
// 0 for an empty rectangle, never a negative width (unlike geometry::RectWidthL,
// which wraps); call these qualified, since both take a BoundsL.
int32_t RectWidthL(const BoundsL& r);
int32_t RectHeightL(const BoundsL& r);
// Touching edges meet.
int16_t RectsOverlap(const BoundsL& a, const BoundsL& b);
// r becomes the intersection (1), or the empty rectangle when they do not meet (0).
int16_t IntersectBoundsInPlace(const BoundsL& other, BoundsL& r);
void NormalizeRect(BoundsL& r);

inline int32_t MaxL(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t MinL(int32_t a, int32_t b) { return a < b ? a : b; }
inline double MaxD(double a, double b) { return a > b ? a : b; }
// value * percent / 100, rounded half away from zero.
int32_t ScalePercent(int32_t value, int16_t percent);

inline double GetMatrixDX(const AffineMatrix& m) { return m.dx; }
inline double GetMatrixDY(const AffineMatrix& m) { return m.dy; }
inline void SetMatrixDX(AffineMatrix& m, double v) { m.dx = v; }
inline void SetMatrixDY(AffineMatrix& m, double v) { m.dy = v; }
inline double GetMatrixM22(const AffineMatrix& m) { return m.m22; }
// An angle above 1800 tenths is taken as the angle minus 3600.
void RotateMatrixTenths(AffineMatrix& m, int16_t tenths, const PointD& centre);

// Transform records of a symbol's record array.
using geometry::TransformRecord;
using TransformArray = std::vector<std::unique_ptr<TransformRecord>>;

// destination starts as a copy of source: its matrix and its own copy of the extras.
void InitTransformCopy(TransformRecord& destination, const TransformRecord& source);
int16_t TransformHasExtras(const TransformRecord& record);
// Frees every record from the last down, then empties the array.
void DestroyTransformArray(TransformArray& array);
// The entry at index (the last one), or the shared identity record when the index is
// beyond the count (the array is empty).
const TransformRecord& TransformArrayAt(uint16_t index, const TransformArray& array);
const TransformRecord& TransformArrayLast(const TransformArray& array);

inline int32_t DerefOrNull(const int32_t* p) { return p ? *p : 0; }
void ClearRecordOf26Bytes(void* record);

}  // namespace document
