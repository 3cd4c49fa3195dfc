/*
 * Gathers copies of path pieces into groups and later joins each group into a single outline. Open
 * groups form a stack threaded through the group array: a group remembers which one was current
 * before it, and ending it restores that one. Entries keep the piece untransformed beside its
 * matrix, which is applied only at conversion. FlattenPathCollection walks the groups in creation
 * order and passes each to the polyline or the Bezier converter.
 */
#include "graphics/pathcollection.h"

#include "foundation/alloc.h"
#include "geometry/beziers.h"
#include "geometry/pathops.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::CPointList;
using geometry::FlattenParams;
using geometry::Path;
using geometry::PathPiece;
using geometry::PointL;
using geometry::PointList;

int16_t InitPathCollection(uint16_t flags, uint16_t kind, PathCollection& c) {
  // FreePathCollection empties only the group array; the assignment also resets depth and nesting,
  // so the first group opens at depth 1.
  FreePathCollection(c);
  c = PathCollection{};
  c.flags = flags;
  c.kind = kind;
  return BeginPathGroup(true, c);
}

int16_t BeginPathGroup(bool forceNew, PathCollection& c) {
  if (!forceNew && !c.groups.empty()) {
    ++c.nesting;
  } else {
    std::unique_ptr<PathGroup> g = foundation::TryNew<PathGroup>();
    // Groups are indexed and counted in 16 bits, so the array stops at 0xFFFF groups and the last
    // index is 0xFFFE.
    if (!g || c.groups.size() >= 0xFFFF) return 0;
    // Saved before the current group changes. With group 0 at nesting 2, a forced begin makes
    // group 1 with nesting 1 and stores 0 and 2; one end then brings back group 0 at nesting 2.
    g->previousGroup = c.currentGroup;
    g->previousNesting = c.nesting;
    if (!foundation::TryAppend(c.groups, std::move(g))) return 0;
    c.currentGroup = uint16_t(c.groups.size() - 1);
    c.nesting = 1;
  }
  ++c.depth;
  return 1;
}

uint16_t EndPathGroup(PathCollection& c) {
  // An end without a begin (a caller's imbalance) leaves the collection as it is.
  if (c.depth == 0 || c.groups.empty()) return 0;
  // Nesting counts the begins open on the current group, depth those of the whole collection. A
  // closed group stays in the array for flattening; only the current index moves back.
  if (c.nesting > 0 && --c.nesting == 0) {
    const PathGroup& g = *c.groups[c.currentGroup];
    c.currentGroup = g.previousGroup;
    c.nesting = g.previousNesting;
  }
  return --c.depth;
}

int16_t AppendPieceToGroup(const PathPiece& piece, const AffineMatrix* matrix, PathGroup& g) {
  // The slot comes first, so 0 means the list could not grow. If the entry or its matrix cannot be
  // allocated, the slot stays null and the call still returns 1.
  if (!foundation::TryAppend(g.entries)) return 0;
  std::unique_ptr<PathPieceEntry> e = foundation::TryNew<PathPieceEntry>();
  if (e && matrix) e->matrix = foundation::TryNew<AffineMatrix>(*matrix);
  // Without its matrix the piece would be drawn in the wrong place, so the entry is dropped whole.
  if (e && matrix && !e->matrix) e.reset();
  if (e) geometry::CopyPathPiece(piece, e->piece);
  g.entries.back() = std::move(e);
  return 1;
}

int16_t AddPathToGroup(const Path& path, const AffineMatrix* matrix, PathGroup& g) {
  for (const auto& p : path.pieces)
    if (p && !AppendPieceToGroup(*p, matrix, g)) return 0;
  return 1;
}

int16_t AddPieceToCollection(const PathPiece& piece, const AffineMatrix* matrix,
                             PathCollection& c) {
  if ((c.flags & PATHCOLL_CLOSED_GROUPS) && piece.closed) {
    if (!BeginPathGroup(true, c)) return 0;
    int16_t ok = AppendPieceToGroup(piece, matrix, *c.groups[c.currentGroup]);
    // The end runs even when the append failed, so that the previously current group is restored
    // either way.
    EndPathGroup(c);
    return ok;
  }
  // A collection with no groups gets one here, and it stays open for later pieces.
  if (c.groups.empty() && !BeginPathGroup(true, c)) return 0;
  return AppendPieceToGroup(piece, matrix, *c.groups[c.currentGroup]);
}

int16_t AddPathToCollection(const Path& path, const AffineMatrix* matrix, PathCollection& c) {
  for (const auto& p : path.pieces)
    if (p && !AddPieceToCollection(*p, matrix, c)) return 0;
  return 1;
}

int16_t FlattenPathCollection(Path& out, bool keepCurves, const FlattenParams& params,
                              const PathCollection& c) {
  for (uint16_t i = 0; i < c.groupCount(); ++i) {
    const PathGroup* g = c.groups[i].get();
    if (!g || g->entries.empty()) continue;
    std::unique_ptr<PathPiece> piece = foundation::TryNew<PathPiece>();
    if (!piece) return 0;
    // The test uses the group's index, not the number of pieces made: if group 0 is empty, group 1
    // is still closed although it yields the first piece.
    int16_t closed = (i > 0 || (c.flags & PATHCOLL_AREAS)) ? 1 : 0;
    int16_t made = keepCurves ? GroupToBezierPiece(*piece, closed, true, *g)
                              : GroupToPolylinePiece(*piece, closed, true, params, *g);
    // A failure stops the walk, and pieces appended before it remain in out. A group with too few
    // points is merely passed over.
    if (made < 0) return 0;
    if (made == 0) continue;
    if (!geometry::AppendPathPiece(std::move(piece), out)) return 0;
  }
  return 1;
}

void FreePathGroup(PathGroup& g) {
  g.entries.clear();
}

void FreePathCollection(PathCollection& c) {
  while (!c.groups.empty()) {
    if (c.groups.back()) FreePathGroup(*c.groups.back());
    c.groups.pop_back();
  }
}

namespace {

// The piece of an entry, transformed by its matrix when asked, into a temporary; null
// when memory ran out.
const PathPiece* EntryPiece(const PathPieceEntry& entry, bool applyMatrices, PathPiece& temp) {
  // With nothing to apply, the entry's own piece is returned uncopied, so the result is valid only
  // while both the entry and temp live.
  if (!applyMatrices || !entry.matrix) return &entry.piece;
  geometry::CopyPathPiece(entry.piece, temp);
  // A copy that lost its points is recognised by its count, zero where the source has some.
  if (entry.piece.points.count && !temp.points.count) return nullptr;
  return geometry::TransformPathPieceByMatrix(*entry.matrix, temp) ? &temp : nullptr;
}

}  // namespace

int16_t GroupToPolylinePiece(PathPiece& out, int16_t closed, bool applyMatrices,
                             const FlattenParams& params, const PathGroup& group) {
  // All pieces flatten into one list, so the end of one piece and the start of the next are joined
  // by a straight edge.
  PointList list;
  for (const auto& e : group.entries) {
    if (!e) continue;
    PathPiece temp;
    const PathPiece* piece = EntryPiece(*e, applyMatrices, temp);
    if (!piece || !geometry::AppendFlattenedPathPiece(list, *piece, params)) return -1;
  }
  uint16_t n = list.count;
  if (n == 0) return 0;
  // A closed piece implies its last edge, so A B C A is stored as the three points A B C.
  if (closed && n > 2 && list[uint16_t(n - 1)] == list[0]) --n;
  if (n < 2) return 0;
  // Only these short lists are checked for repeats. If two points remain the piece is made open,
  // since two points enclose no area; one point makes no piece.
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
    PathPiece part;
    // The transform and the Bezier conversion rewrite the piece in place, so they work on a copy
    // and the group stays unchanged.
    geometry::CopyPathPiece(e->piece, part);
    if (e->piece.points.count && !part.points.count) return -1;
    if (applyMatrices && e->matrix && !geometry::TransformPathPieceByMatrix(*e->matrix, part))
      return -1;
    if (!geometry::PathPieceToBeziers(part)) return -1;
    if (list.count && part.points.count) {
      PointL first = part.points[0];
      if (!(first == list[uint16_t(list.count - 1)]) && !geometry::AppendLineFromLast(list, first))
        return -1;
    }
    // A piece continuing from the current end drops its own start point.
    const PointList& bez = part.points;
    // Cubic segments share end points: a list of 4 points followed by a 4-point piece starting at
    // its end gives 7, not 8.
    uint16_t skip = list.count && bez.count && bez[0] == list[uint16_t(list.count - 1)];
    if (!CPointList::Append(list, bez.points + skip, bez.count - skip)) return -1;
  }
  if (list.count == 0) return 0;
  PointL first = list[0], last = list[uint16_t(list.count - 1)];
  if (closed && !(first == last)) {
    // The closing line is a cubic with control points at its thirds: from (0,0) to (9,3) it adds
    // (3,1), (6,2) and (9,3). The differences are taken in 64 bits so that distant coordinates do
    // not overflow.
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
