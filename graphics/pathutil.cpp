#include "graphics/pathutil.h"

#include <algorithm>
#include <memory>
#include <new>

#include "geometry/beziers.h"
#include "geometry/flatten.h"
#include "geometry/splines.h"
#include "graphics/pathcollection.h"

namespace graphics {

using geometry::CPointList;

namespace {

bool IsPointKind(uint16_t kind) {
  return kind == geometry::PIECE_BEZIER || kind == geometry::PIECE_SPLINE ||
         kind == geometry::PIECE_POLYLINE || kind == geometry::PIECE_CURVE_THROUGH;
}

// The point of the quadratic spline of a triple at t / 1024 over the span from the
// middle of AB to the middle of BC (t 256 to 768 covers it).
int32_t TriplePoint(int32_t u, int32_t v, int32_t w, int32_t t) {
  double s = (t - 256) / 512.0;
  double m0 = (double(u) + v) / 2, m1 = (double(v) + w) / 2;
  return geometry::RoundToLong((1 - s) * (1 - s) * m0 + 2 * s * (1 - s) * v + s * s * m1);
}

void WidenByTriple(int32_t u, int32_t v, int32_t w, int32_t& lo, int32_t& hi) {
  lo = std::min({lo, u, v, w});
  hi = std::max({hi, u, v, w});
  int64_t l = int64_t(u) + w - 2 * int64_t(v);
  if (l == 0) return;
  int64_t t = (256 * (3 * int64_t(u) + w - 4 * int64_t(v)) + l / 2) / l;
  if (t <= 0 || t > 1024) return;
  int32_t p = TriplePoint(u, v, w, int32_t(t));
  lo = std::min(lo, p);
  hi = std::max(hi, p);
}

BoundsL TripleBounds(PointL a, PointL b, PointL c) {
  BoundsL r = geometry::kEmptyBounds;
  WidenByTriple(a.x, b.x, c.x, r.left, r.right);
  WidenByTriple(a.y, b.y, c.y, r.top, r.bottom);
  return r;
}

PointL FirstPointOf(const PathPiece& piece) {
  switch (piece.kind) {
    case geometry::PIECE_ARC:
      return piece.start;
    case geometry::PIECE_RECT:
    case geometry::PIECE_ROUNDRECT:
      return PointL{piece.rect.left, piece.rect.top};
    default:
      return piece.points.count ? piece.points[0] : PointL{0, 0};
  }
}

}  // namespace

void CopyPath(const Path& source, Path& destination) {
  geometry::FreePath(destination);
  destination.pieces.reserve(source.pieces.size());
  for (const auto& p : source.pieces) {
    std::unique_ptr<PathPiece> copy(p ? new (std::nothrow) PathPiece : nullptr);
    if (copy) geometry::CopyPathPiece(*p, *copy);
    destination.pieces.push_back(std::move(copy));
  }
}

void GetPathPieceBounds(BoundsL& bounds, const PathPiece& piece) {
  BoundsL b;
  if (IsPointKind(piece.kind)) {
    b = ComputePointsBounds(piece.points.points, piece.points.count);
  } else {
    b = piece.rect;
    if (b.left > b.right) std::swap(b.left, b.right);
    if (b.top > b.bottom) std::swap(b.top, b.bottom);
  }
  geometry::UnionBounds(bounds, b, bounds);
}

void ForEachPathPiece(const Path& path, BoundsL& bounds) {
  for (const auto& p : path.pieces)
    if (p) GetPathPieceBounds(bounds, *p);
}

void TransformPathPieceByMatrix(const AffineMatrix& m, PathPiece& piece) {
  if (IsPointKind(piece.kind)) {
    geometry::TransformPoints(piece.points.points, piece.points.count, m);
    return;
  }
  int16_t kind = geometry::ClassifyMatrix(m);
  bool axisAligned = kind == geometry::MATRIXKIND_IDENTITY ||
                     kind == geometry::MATRIXKIND_TRANSLATE || kind == geometry::MATRIXKIND_SCALE ||
                     kind == geometry::MATRIXKIND_SCALE_TRANSLATE;
  if (axisAligned && piece.kind != geometry::PIECE_ARC) {
    geometry::TransformRect(piece.rect, m);
    PointL r = piece.radii;
    geometry::TransformVectors(&r, 1, m);
    piece.radii = PointL{std::abs(r.x), std::abs(r.y)};
    return;
  }
  // A rotated or skewed shape keeps its outline as Bezier points.
  PointList list;
  if (!AppendPieceBeziers(list, piece)) return;
  geometry::TransformPoints(list.points, list.count, m);
  int16_t closed = piece.kind == geometry::PIECE_ARC ? piece.closed : int16_t(1);
  geometry::SetBezierPathPiece(list.points, list.count, closed, 3, piece);
}

void TransformPath(const AffineMatrix& matrix, Path& path) {
  for (auto& p : path.pieces)
    if (p) TransformPathPieceByMatrix(matrix, *p);
}

int16_t AppendPathPiece(PathPiece* piece, Path& path) {
  if (!piece || path.pieces.size() >= geometry::kMaxPathPieces) return 0;
  try {
    path.pieces.emplace_back(piece);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

BoundsL ComputePointsBounds(const PointL* points, uint16_t count) {
  BoundsL b = geometry::kEmptyBounds;
  if (points) geometry::ExtendBoundsByPoints(b, points, count);
  return b;
}

BoundsL ComputeSplineBounds(const PointL* p, uint16_t n) {
  if (n < 3 || !p) return ComputePointsBounds(p, n);
  BoundsL result = geometry::kEmptyBounds;
  if (p[0] == p[n - 1]) result = TripleBounds(p[n - 2], p[0], p[1]);
  for (uint16_t i = 0; i + 2 < n; ++i)
    geometry::UnionBounds(result, TripleBounds(p[i], p[i + 1], p[i + 2]), result);
  return result;
}

PointL GetRectAnchor(uint8_t anchor, const BoundsL& r) {
  uint8_t v = anchor & 0x0F, h = anchor >> 4;
  int32_t x = h == 0 ? r.left : h == 2 ? r.right : int32_t((int64_t(r.left) + r.right) / 2);
  int32_t y = v == 0 ? r.top : v == 2 ? r.bottom : int32_t((int64_t(r.top) + r.bottom) / 2);
  return PointL{x, y};
}

bool FlattenPieceInto(PointList& list, const PathPiece& piece, const FlattenParams& f) {
  const PointL* pts = piece.points.points;
  int32_t n = piece.points.count;
  switch (piece.kind) {
    case geometry::PIECE_ARC:
      return geometry::FlattenArcPiece(list, piece.rect, piece.start, piece.end, piece.pie,
                                       piece.closed, piece.direction, f.fast, f.keepRepeats);
    case geometry::PIECE_BEZIER:
      return geometry::FlattenPolyBezier(list, pts, n, piece.degree ? piece.degree : 3, f.fast,
                                         f.keepRepeats, f.tolerance);
    case geometry::PIECE_SPLINE:
      return geometry::FlattenBSpline(list, pts, n, f.fast, f.keepRepeats, piece.option);
    case geometry::PIECE_ELLIPSE:
      return geometry::FlattenEllipse(list, piece.rect, f.fast, f.keepRepeats);
    case geometry::PIECE_CURVE_THROUGH:
      return geometry::FlattenCurveThrough(list, pts, n, f.keepRepeats, piece.option);
    case geometry::PIECE_RECT:
      return geometry::FlattenRectangle(list, piece.rect);
    case geometry::PIECE_ROUNDRECT:
      return geometry::FlattenRoundRect(list, piece.rect, 2 * piece.radii.x, 2 * piece.radii.y,
                                        f.fast);
    default:
      return f.keepRepeats ? CPointList::Append(list, pts, n)
                           : CPointList::AppendSkipDuplicates(list, pts, n);
  }
}

bool AppendPieceBeziers(PointList& list, const PathPiece& piece) {
  const PointL* pts = piece.points.points;
  int32_t n = piece.points.count;
  switch (piece.kind) {
    case geometry::PIECE_ARC:
      return geometry::EllipticArcToBeziers(list, piece.rect, piece.start, piece.end, piece.pie,
                                            piece.closed, piece.direction);
    case geometry::PIECE_BEZIER:
      return CPointList::Append(list, pts, n);
    case geometry::PIECE_SPLINE:
      return geometry::BSplineToBeziers(list, pts, n);
    case geometry::PIECE_ELLIPSE:
      return geometry::EllipseToBeziers(list, piece.rect);
    case geometry::PIECE_CURVE_THROUGH:
      return geometry::InterpolatingSplineToBeziers(list, pts, n, piece.closed);
    case geometry::PIECE_RECT:
      return geometry::RectangleToBeziers(list, piece.rect);
    case geometry::PIECE_ROUNDRECT:
      return geometry::RoundRectToBeziers(list, piece.rect, 2 * piece.radii.x, 2 * piece.radii.y);
    default:
      return geometry::PolylineToBeziers(list, pts, n);
  }
}

void InitPathPieceHeader(uint16_t kind, int16_t closed, int16_t option, PathPiece& piece) {
  CPointList::Free(piece.points);
  piece.kind = kind;
  piece.closed = closed;
  piece.option = option;
  piece.degree = piece.reserved1 = piece.pie = piece.direction = piece.reserved2 = 0;
}

void FreePieceStorage(PathPiece& piece) {
  CPointList::Free(piece.points);
}

namespace {

// The piece of an entry, transformed by its matrix when asked, into a temporary.
const PathPiece* EntryPiece(const PathPieceEntry& entry, bool applyMatrices, PathPiece& temp) {
  if (!applyMatrices || !entry.matrix) return &entry.piece;
  geometry::CopyPathPiece(entry.piece, temp);
  TransformPathPieceByMatrix(*entry.matrix, temp);
  return &temp;
}

}  // namespace

int16_t GroupToPolylinePiece(PathPiece& out, int16_t closed, bool applyMatrices,
                             const FlattenParams& params, const PathGroup& group) {
  PointList list;
  for (const auto& e : group.entries) {
    if (!e) continue;
    PathPiece temp;
    const PathPiece* piece = EntryPiece(*e, applyMatrices, temp);
    if (!FlattenPieceInto(list, *piece, params)) return -1;
  }
  uint16_t n = list.count;
  if (n == 0) return 0;
  if (closed && n > 2 && list[uint16_t(n - 1)] == list[0]) --n;
  if (n < 2) return 0;
  if (n <= 3) {
    n = geometry::RemoveRepeatedPoints(list.points, n);
    if (n < 2) return 0;
    int16_t c = n == 2 ? int16_t(0) : closed;
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, list.points, n, c, 0, 0, out);
  } else {
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, list.points, n, closed, 0, 0, out);
  }
  return out.points.count == n ? 1 : -1;
}

int16_t GroupToBezierPiece(PathPiece& out, int16_t closed, bool applyMatrices,
                           const PathGroup& group) {
  PointList list;
  for (const auto& e : group.entries) {
    if (!e) continue;
    PathPiece temp;
    const PathPiece* piece = EntryPiece(*e, applyMatrices, temp);
    if (list.count) {
      PointL first = FirstPointOf(*piece);
      if (!(first == list[uint16_t(list.count - 1)]) && !geometry::AppendLineFromLast(list, first))
        return -1;
    }
    PointList part;
    if (!AppendPieceBeziers(part, *piece)) return -1;
    // A piece continuing from the current end drops its own start point.
    uint16_t skip = list.count && part.count && part[0] == list[uint16_t(list.count - 1)];
    if (!CPointList::Append(list, part.points + skip, part.count - skip)) return -1;
  }
  if (list.count == 0) return 0;
  PointL first = list[0], last = list[uint16_t(list.count - 1)];
  if (closed && !(first == last)) {
    PointL seg[3] = {{int32_t(last.x + (int64_t(first.x) - last.x) / 3),
                      int32_t(last.y + (int64_t(first.y) - last.y) / 3)},
                     {int32_t(last.x + 2 * (int64_t(first.x) - last.x) / 3),
                      int32_t(last.y + 2 * (int64_t(first.y) - last.y) / 3)},
                     first};
    if (!CPointList::Append(list, seg, 3)) return -1;
  }
  geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, list.points, list.count, closed, 3, 0,
                                    out);
  return out.points.count == list.count ? 1 : -1;
}

}  // namespace graphics
