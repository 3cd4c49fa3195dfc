// What the shape classes share to turn their geometry into outlines: measuring by drawing in
// bounds mode, setting drawing flags for a scope, drawing one piece, and appending one piece
// to a path in Bezier form or flattened.
#pragma once

#include <cstdint>
#include <memory>

#include "document/pathshape.h"
#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/path.h"
#include "geometry/pathops.h"
#include "graphics/rendercontext.h"

namespace document {

// Sets bits of the context's flags (and clears others) until the scope ends.
class CDrawFlagsScope {
 public:
  CDrawFlagsScope(graphics::CRenderContext& ctx, uint16_t set, uint16_t clear = 0)
      : m_ctx(ctx), m_saved(ctx.GetFlags()) {
    ctx.SetFlags(static_cast<uint16_t>((m_saved & ~clear) | set));
  }
  ~CDrawFlagsScope() { m_ctx.SetFlags(m_saved); }
  CDrawFlagsScope(const CDrawFlagsScope&) = delete;
  CDrawFlagsScope& operator=(const CDrawFlagsScope&) = delete;

 private:
  graphics::CRenderContext& m_ctx;
  uint16_t m_saved;
};

// The bounds of what draw paints: drawn with output off and bounds gathered, into out (empty
// when nothing is drawn); the context's flags are put back. The result is draw's.
template <class Draw>
int16_t GatherShapeBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, Draw draw) {
  int16_t result;
  {
    CDrawFlagsScope scope(ctx, graphics::RCFLAG_GATHER_BOUNDS, graphics::RCFLAG_OUTPUT);
    ctx.ResetBounds();
    result = draw();
    out = ctx.GetBounds();
  }
  return result;
}

// Draws the one piece that fill makes; 0 when memory runs out or fill fails.
template <class Fill>
int16_t DrawShapePiece(graphics::CRenderContext& ctx, Fill fill) {
  geometry::TempPath temp;
  if (!geometry::InitTempPath(temp) || !fill(temp.piece())) return 0;
  return ctx.DrawPath(temp.path);
}

// Appends the piece that fill makes to the path: in Bezier form with asBeziers, else
// flattened with the default tolerance (unless flatten is false: the piece is kept as made).
// 0, the path unchanged, when memory runs out or fill fails.
template <class Fill>
int16_t AppendShapePiece(geometry::Path& path, int16_t asBeziers, Fill fill, bool flatten = true) {
  std::unique_ptr<geometry::PathPiece> piece = foundation::TryNew<geometry::PathPiece>();
  if (!piece || !fill(*piece)) return 0;
  if (asBeziers) {
    if (!geometry::PathPieceToBeziers(*piece)) return 0;
  } else if (flatten) {
    if (!geometry::FlattenPathPiece(*piece)) return 0;
  }
  return geometry::AppendPathPiece(std::move(piece), path) ? 1 : 0;
}

// A new path shape of the points (CPathShape's constructor); null unless it holds at least
// all of them.
inline CPathShape* NewPathShape(int16_t kind, const geometry::PointL* points, int32_t count,
                                int16_t closeRequest) {
  std::unique_ptr<CPathShape> path =
      foundation::TryNew<CPathShape>(kind, points, count, closeRequest);
  if (!path || path->GetPointCount() < count) return nullptr;
  return path.release();
}

// A copy-constructed duplicate of a shape; null when memory runs out.
template <class T>
[[nodiscard]] T* DuplicateShape(const T& shape) {
  return foundation::TryNew<T>(shape).release();
}

}  // namespace document
