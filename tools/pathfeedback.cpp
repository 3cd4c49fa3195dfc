#include "tools/pathfeedback.h"

#include "document/groupsymbol.h"
#include "document/symbol.h"
#include "framework/tool.h"
#include "graphics/rendercontext.h"
#include "tools/feedback.h"

namespace tools {

namespace {

// The feedback pen of paths: no interior, the feedback line.
constexpr int16_t kPathFeedbackPen = 6;
// Every part of the shape.
constexpr uint32_t kFullDrawFlags = 0x3FFF;

}  // namespace

void DrawPathFeedback(framework::CToolView* view, const document::CSymbol* path) {
  const document::CShape* shape = document::GetShapeOfShapeSymbol(path);
  if (!view || !view->context || !shape) return;
  graphics::CRenderContext& ctx = *view->context;
  const int16_t rop = ctx.RasterOp();
  SelectFeedbackPen(view, kPathFeedbackPen);
  if (ctx.PushTransform(path->GetTransform().matrix)) {
    shape->Draw(ctx, kFullDrawFlags);
    ctx.PopTransform();
  }
  ctx.SetRasterOp(rop);
}

}  // namespace tools
