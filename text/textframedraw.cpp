/*
 * Draws the rectangular frame around a text block and works out the area it covers. TextFrameRect
 * supplies the frame in the coordinates the text transform leads to, and an empty rectangle there
 * means no frame, which the other functions test for. Drawing and area both widen the frame before
 * the symbol transform applies, so the margin scales and turns with the symbol.
 */
#include "text/textframedraw.h"

#include "document/rectshape.h"
#include "geometry/matrix.h"
#include "graphics/attrmakers.h"
#include "graphics/clipbounds.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "text/textblock.h"
#include "text/textrecord.h"

namespace text {

using geometry::BoundsL;

namespace {

BoundsL Widened(const BoundsL& rect, int64_t by) {
  // The 64-bit operand keeps the sums from overflowing before they are clamped.
  return {geometry::ClampToLong(rect.left - by), geometry::ClampToLong(rect.top - by),
          geometry::ClampToLong(rect.right + by), geometry::ClampToLong(rect.bottom + by)};
}

}  // namespace

BoundsL TextFrameRect(const CTextBlock& block) {
  const TextRecord& r = block.Record();
  const document::CShape* shape = r.flowShape.Get();
  // The type test must precede the cast below; plain text, path text and other shapes have no
  // frame.
  if (r.plain || IsPathText(&r) || !shape || shape->ShapeType() != document::SHAPE_RECT)
    return geometry::kEmptyBounds;
  const BoundsL& rect = static_cast<const document::CRectShape*>(shape)->Rect();
  return geometry::TransformRectBounds(rect, r.textTransform.matrix);
}

graphics::ColorSpec TextOwnColour(const CTextBlock& block) {
  const graphics::CInteriorFill* paint = block.Record().attribute1.get();
  if (const graphics::ColorSpec* colour = paint ? paint->GetForeColor() : nullptr) return *colour;
  return graphics::Engine().defaultColors[graphics::DEFCOLOR_BLACK];
}

int16_t DrawTextSymbolFrame(graphics::CRenderContext& ctx, const BoundsL& frame, bool drawFrame,
                            const geometry::TransformRecord& transform, bool highlighted,
                            const graphics::ColorSpec& colour, int32_t margin) {
  // Nothing to draw counts as success; 0 is left for failures.
  if (!drawFrame || frame.right <= frame.left || frame.bottom <= frame.top) return 1;
  const graphics::ColorSpec& stroke =
      highlighted ? graphics::Engine().defaultColors[graphics::DEFCOLOR_BLUE] : colour;
  const std::unique_ptr<graphics::CSolidLineFill> line = graphics::NewSolidLineFill(stroke);
  if (!line) return 0;
  // A frame from 100 to 200 with margin 5 gives 95 to 205.
  const BoundsL outline = Widened(frame, margin);
  if (!ctx.PushTransformRecord(transform)) return 0;
  (void)graphics::TestBoundsAgainstClip(ctx, outline);
  int16_t drawn = 0;
  {
    // The inner scope ends the saver before the transform is popped and while the line fill still
    // exists.
    graphics::CRenderContext::AttributeSaver saver(ctx);
    (void)ctx.SetLineFill(line.get(), false);
    (void)ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
    (void)ctx.SetLineStyle(graphics::StockPlainStyle(), false);
    drawn = ctx.DrawRectangle(outline);
  }
  ctx.PopTransform();
  return drawn;
}

BoundsL TextFrameArea(const CTextBlock& block, const geometry::AffineMatrix& symbol) {
  const BoundsL frame = TextFrameRect(block);
  if (frame.right <= frame.left || frame.bottom <= frame.top) return geometry::kEmptyBounds;
  // One unit beyond the margin; an empty frame has returned already, as widening would give it an
  // area.
  return geometry::TransformRectBounds(Widened(frame, int64_t(kTextFrameMargin) + 1), symbol);
}

}  // namespace text
