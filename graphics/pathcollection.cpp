#include "graphics/pathcollection.h"

#include <new>

namespace graphics {

int16_t InitPathCollection(uint16_t flags, uint16_t kind, PathCollection& c) {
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
    std::unique_ptr<PathGroup> g(new (std::nothrow) PathGroup);
    if (!g || c.groups.size() >= 0xFFFF) return 0;
    g->previousGroup = c.currentGroup;
    g->previousNesting = c.nesting;
    try {
      c.groups.push_back(std::move(g));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    c.currentGroup = uint16_t(c.groups.size() - 1);
    c.nesting = 1;
  }
  ++c.depth;
  return 1;
}

uint16_t EndPathGroup(PathCollection& c) {
  // An end without a begin (a caller's imbalance) leaves the collection as it is.
  if (c.depth == 0 || c.groups.empty()) return 0;
  if (c.nesting > 0 && --c.nesting == 0) {
    const PathGroup& g = *c.groups[c.currentGroup];
    c.currentGroup = g.previousGroup;
    c.nesting = g.previousNesting;
  }
  return --c.depth;
}

int16_t AppendPieceToGroup(const PathPiece& piece, const AffineMatrix* matrix, PathGroup& g) {
  try {
    g.entries.emplace_back();
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::unique_ptr<PathPieceEntry> e(new (std::nothrow) PathPieceEntry);
  if (e && matrix) e->matrix.reset(new (std::nothrow) AffineMatrix(*matrix));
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
    EndPathGroup(c);
    return ok;
  }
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
    std::unique_ptr<PathPiece> piece(new (std::nothrow) PathPiece);
    if (!piece) return 0;
    InitPathPieceHeader(geometry::PIECE_POLYLINE, 0, 3, *piece);
    int16_t closed = (i > 0 || (c.flags & PATHCOLL_AREAS)) ? 1 : 0;
    int16_t made = keepCurves ? GroupToBezierPiece(*piece, closed, true, *g)
                              : GroupToPolylinePiece(*piece, closed, true, params, *g);
    if (made < 0) return 0;
    if (made == 0) continue;
    if (!AppendPathPiece(piece.get(), out)) return 0;
    piece.release();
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

}  // namespace graphics
