/*
 * Supplies whole-path operations, bounds, rectangle anchors and piece headers to the drawing code,
 * and joins the entries of a group into one piece. Spline bounds are built from overlapping
 * triples of control points, one axis at a time. Loops over pieces and entries tolerate null
 * pointers, which CopyPath itself leaves where an allocation failed. The polyline converter sends
 * each piece through FlattenPieceInto, which chooses the flattening routine by kind and tolerance.
 */
#include "graphics/pathutil.h"

#include <algorithm>
#include <memory>
#include <new>

#include "geometry/beziers.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "graphics/pathcollection.h"

namespace graphics {

using geometry::CPointList;

namespace {

// The point of the quadratic spline of a triple at t / 1024 over the span from the
// middle of AB to the middle of BC (t 256 to 768 covers it).
int32_t TriplePoint(int32_t u, int32_t v, int32_t w, int32_t t) {
  // Maps t 256 to s 0 and t 768 to s 1, then evaluates a quadratic Bezier whose ends are the two
  // midpoints and whose control point is v. For 0, 100, 0 at t 512, both midpoints are 50 and the
  // result is 75.
  double s = (t - 256) / 512.0;
  double m0 = (double(u) + v) / 2, m1 = (double(v) + w) / 2;
  return geometry::RoundToLong((1 - s) * (1 - s) * m0 + 2 * s * (1 - s) * v + s * s * m1);
}

void WidenByTriple(int32_t u, int32_t v, int32_t w, int32_t& lo, int32_t& hi) {
  lo = std::min({lo, u, v, w});
  hi = std::max({hi, u, v, w});
  int64_t l = int64_t(u) + w - 2 * int64_t(v);
  // A zero second difference means evenly spaced values: the curve has no turning point on this
  // axis, and the division below would be by zero.
  if (l == 0) return;
  // Solves for the t where the derivative is zero; adding l / 2 rounds the quotient. For 0, 100,
  // 0, l is -200 and the quotient is -102500 / -200, so t is 512.
  int64_t t = (256 * (3 * int64_t(u) + w - 4 * int64_t(v)) + l / 2) / l;
  if (t <= 0 || t > 1024) return;
  int32_t p = TriplePoint(u, v, w, int32_t(t));
  lo = std::min(lo, p);
  hi = std::max(hi, p);
}

BoundsL TripleBounds(PointL a, PointL b, PointL c) {
  // The axes are handled separately because x and y can turn at different t.
  BoundsL r = geometry::kEmptyBounds;
  WidenByTriple(a.x, b.x, c.x, r.left, r.right);
  WidenByTriple(a.y, b.y, c.y, r.top, r.bottom);
  return r;
}

}  // namespace

void CopyPath(const Path& source, Path& destination) {
  // The destination is emptied before the source is read, so the two must be different paths.
  geometry::FreePath(destination);
  destination.pieces.reserve(source.pieces.size());
  for (const auto& p : source.pieces) {
    std::unique_ptr<PathPiece> copy(p ? new (std::nothrow) PathPiece : nullptr);
    if (copy) geometry::CopyPathPiece(*p, *copy);
    // A null is stored too, so each copy keeps the index of its source piece.
    destination.pieces.push_back(std::move(copy));
  }
}

// Starts from whatever bounds already holds, so a caller wanting the path alone passes in empty
// bounds.
void ForEachPathPiece(const Path& path, BoundsL& bounds) {
  for (const auto& p : path.pieces)
    if (p) geometry::GetPathPieceBounds(bounds, *p);
}

int16_t TransformPath(const AffineMatrix& matrix, Path& path) {
  int16_t ok = 1;
  for (auto& p : path.pieces)
    if (p && !geometry::TransformPathPieceByMatrix(matrix, *p)) ok = 0;
  return ok;
}

int16_t AppendPathPiece(PathPiece* piece, Path& path) {
  if (!piece || path.pieces.size() >= geometry::kMaxPathPieces) return 0;
  try {
    // The raw pointer is passed so that its owner is built only once the vector has room. A
    // temporary unique_ptr would delete the caller's piece if growing threw.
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
  // Fewer than three points form no triple, so their plain box is used.
  if (n < 3 || !p) return ComputePointsBounds(p, n);
  BoundsL result = geometry::kEmptyBounds;
  // A closed polygon repeats its first point, and the loop below misses the triple across that
  // seam. For A B C A the loop takes A B C and B C A, and this line adds C A B.
  if (p[0] == p[n - 1]) result = TripleBounds(p[n - 2], p[0], p[1]);
  for (uint16_t i = 0; i + 2 < n; ++i)
    geometry::UnionBounds(result, TripleBounds(p[i], p[i + 1], p[i + 2]), result);
  return result;
}

PointL GetRectAnchor(uint8_t anchor, const BoundsL& r) {
  // The low half selects the vertical position and the high half the horizontal one. 0x12 on a
  // rectangle from (0,0) to (100,50) gives (50,50), the middle of the bottom edge. The centre sums
  // use 64 bits to avoid overflow.
  uint8_t v = anchor & 0x0F, h = anchor >> 4;
  int32_t x = h == 0 ? r.left : h == 2 ? r.right : int32_t((int64_t(r.left) + r.right) / 2);
  int32_t y = v == 0 ? r.top : v == 2 ? r.bottom : int32_t((int64_t(r.top) + r.bottom) / 2);
  return PointL{x, y};
}

bool FlattenPieceInto(PointList& list, const PathPiece& piece, const FlattenParams& f) {
  // Only poly-Beziers take a tolerance of their own.
  if (piece.kind == geometry::PIECE_BEZIER && f.tolerance != 1) {
    return geometry::FlattenPolyBezier(list, piece.points.points, piece.points.count, piece.degree,
                                       f.fast, f.keepRepeats, f.tolerance);
  }
  return geometry::AppendFlattenedPathPiece(list, f.fast, f.keepRepeats, piece);
}

void InitPathPieceHeader(uint16_t kind, int16_t closed, int16_t option, PathPiece& piece) {
  // Any points held are freed first, so the piece must already be constructed. The rectangle,
  // radii and arc points keep their old values for the caller to set.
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

// The piece of an entry, transformed by its matrix when asked, into a temporary; null
// when memory ran out.
const PathPiece* EntryPiece(const PathPieceEntry& entry, bool applyMatrices, PathPiece& temp) {
  // An entry without a matrix needs no copy; temp is then unused and the pointer refers into the
  // group.
  if (!applyMatrices || !entry.matrix) return &entry.piece;
  geometry::CopyPathPiece(entry.piece, temp);
  if (entry.piece.points.count && !temp.points.count) return nullptr;
  return geometry::TransformPathPieceByMatrix(*entry.matrix, temp) ? &temp : nullptr;
}

}  // namespace

int16_t GroupToPolylinePiece(PathPiece& out, int16_t closed, bool applyMatrices,
                             const FlattenParams& params, const PathGroup& group) {
  PointList list;
  for (const auto& e : group.entries) {
    if (!e) continue;
    PathPiece temp;
    const PathPiece* piece = EntryPiece(*e, applyMatrices, temp);
    // Each piece adds to the same list, so the order of the entries is the order of the outline.
    if (!piece || !FlattenPieceInto(list, *piece, params)) return -1;
  }
  uint16_t n = list.count;
  if (n == 0) return 0;
  // Drops the repeated start of a closed outline. The n > 2 test leaves a two-point list whole for
  // the repeat check below.
  if (closed && n > 2 && list[uint16_t(n - 1)] == list[0]) --n;
  if (n < 2) return 0;
  if (n <= 3) {
    n = geometry::RemoveRepeatedPoints(list.points, n);
    if (n < 2) return 0;
    // Two remaining points are a line, so the closed flag is not passed on.
    int16_t c = n == 2 ? int16_t(0) : closed;
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, list.points, n, c, 0, 0, out);
  } else {
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, list.points, n, closed, 0, 0, out);
  }
  // Initialising the piece reports no failure here, so a point count other than the one asked for
  // is taken as lack of memory.
  return out.points.count == n ? 1 : -1;
}

int16_t GroupToBezierPiece(PathPiece& out, int16_t closed, bool applyMatrices,
                           const PathGroup& group) {
  PointList list;
  for (const auto& e : group.entries) {
    if (!e) continue;
    PathPiece part;
    geometry::CopyPathPiece(e->piece, part);
    if (e->piece.points.count && !part.points.count) return -1;
    if (applyMatrices && e->matrix && !geometry::TransformPathPieceByMatrix(*e->matrix, part))
      return -1;
    if (!geometry::PathPieceToBeziers(part)) return -1;
    if (list.count && part.points.count) {
      PointL first = part.points[0];
      // A gap between pieces is bridged by a line segment, so the outline stays one connected
      // chain and the next piece can share its end point.
      if (!(first == list[uint16_t(list.count - 1)]) && !geometry::AppendLineFromLast(list, first))
        return -1;
    }
    // A piece continuing from the current end drops its own start point.
    const PointList& bez = part.points;
    uint16_t skip = list.count && bez.count && bez[0] == list[uint16_t(list.count - 1)];
    if (!CPointList::Append(list, bez.points + skip, bez.count - skip)) return -1;
  }
  if (list.count == 0) return 0;
  PointL first = list[0], last = list[uint16_t(list.count - 1)];
  // Unlike the polyline, a closed Bezier outline keeps its start point again at the end, because
  // the last segment needs an explicit end point.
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
