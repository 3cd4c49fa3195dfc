// Clipping a render context to a rectangle of device pixels for a scope, as the owner-drawn
// previews and samples do: the rectangle is collected as the outline of a clip group and put
// in force, and the clip is taken off again when the scope ends.
#pragma once

#include "geometry/bounds.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"

namespace chrome {

class CPreviewClip {
 public:
  CPreviewClip(graphics::CRenderContext& ctx, const geometry::BoundsL& rect) : m_ctx(ctx) {
    const uint16_t flags = ctx.GetFlags();
    ctx.SetFlags(uint16_t(flags | graphics::RCFLAG_DEVICE_COORDS));
    if (ctx.BeginClipPath(1, graphics::PATHCOLL_AREAS | graphics::PATHCOLL_CLOSED_GROUPS)) {
      ctx.DrawRectangle(rect);
      m_clipped = ctx.EndClipPath(false) != 0;
    }
    ctx.SetFlags(flags);
  }
  ~CPreviewClip() {
    if (m_clipped) m_ctx.PopClip();
  }
  CPreviewClip(const CPreviewClip&) = delete;
  CPreviewClip& operator=(const CPreviewClip&) = delete;

 private:
  graphics::CRenderContext& m_ctx;
  bool m_clipped = false;
};

}  // namespace chrome
