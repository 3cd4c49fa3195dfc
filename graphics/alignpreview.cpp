/*
 * Paints the alignment preview into a render context, back to front, so that later shapes cover
 * earlier ones and the guides end up on top. Each step first sets the context's line, and where
 * needed its interior fill, and then draws with whatever is set, so paint calls must stay ahead of
 * their shapes. Frame sizes are worked out in 64 bits and brought back to 32 for drawing.
 */
#include "graphics/alignpreview.h"

#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

namespace {

// Solid outline and fill of one colour, copied into the context.
void SetSolidPaint(CRenderContext& ctx, uint8_t red, uint8_t green, uint8_t blue) {
  // These objects end with the function, so the context must not keep pointers to them; hence the
  // true below, where the stock objects in DrawShadowedPage go in with false.
  const CSolidLineFill line(MakeRgbColor(red, green, blue), 0);
  const CSolidFill fill(MakeRgbColor(red, green, blue), FILLRULE_ALTERNATE);
  ctx.SetLineFill(&line, true);
  ctx.SetInteriorFill(&fill, true);
}

void SetSolidOutline(CRenderContext& ctx, uint8_t grey) {
  const CSolidLineFill line(MakeRgbColor(grey, grey, grey), 0);
  ctx.SetLineFill(&line, true);
}

void DrawLine(CRenderContext& ctx, geometry::PointL a, geometry::PointL b) {
  const geometry::PointL points[2] = {a, b};
  ctx.DrawPolyline(points, 2, false);
}

}  // namespace

void DrawQuarterGrid(CRenderContext& ctx, const AlignPreview& preview) {
  const geometry::BoundsL& f = preview.frame;
  SetSolidOutline(ctx, 192);
  // In 64 bits, so that a frame spanning the whole coordinate range cannot overflow; a step
  // below one unit would never reach the far edge.
  const int64_t stepX = (int64_t(f.right) - f.left) / 4;
  const int64_t stepY = (int64_t(f.bottom) - f.top) / 4;
  if (stepX > 0) {
    // The far edge is left out: a frame from 0 to 100 has a step of 25 and gets lines at 25, 50
    // and 75.
    for (int64_t x = f.left + stepX; x < f.right; x += stepX)
      DrawLine(ctx, {int32_t(x), f.top + 1}, {int32_t(x), f.bottom});
  }
  if (stepY > 0) {
    for (int64_t y = f.top + stepY; y < f.bottom; y += stepY)
      DrawLine(ctx, {f.left + 1, int32_t(y)}, {f.right, int32_t(y)});
  }
}

void DrawShadowedPage(CRenderContext& ctx, const AlignPreview& preview) {
  const geometry::BoundsL& f = preview.frame;
  // For a frame from 0 to 1000 the inset is 100, so the page runs from 100 to 900; the offset is
  // then 800 / 20 = 40 and the shadow runs from 140 to 940.
  const int64_t insetX = (int64_t(f.right) - f.left) / 10;
  const int64_t insetY = (int64_t(f.bottom) - f.top) / 10;
  const geometry::BoundsL page = {
      geometry::ClampToLong(f.left + insetX), geometry::ClampToLong(f.top + insetY),
      geometry::ClampToLong(f.right - insetX), geometry::ClampToLong(f.bottom - insetY)};
  const int64_t offsetX = (int64_t(page.right) - page.left) / 20;
  const int64_t offsetY = (int64_t(page.bottom) - page.top) / 20;
  const geometry::BoundsL shadow = {
      geometry::ClampToLong(page.left + offsetX), geometry::ClampToLong(page.top + offsetY),
      geometry::ClampToLong(page.right + offsetX), geometry::ClampToLong(page.bottom + offsetY)};
  ctx.SetLineFill(StockInvisibleLine(), false);
  ctx.SetInteriorFill(StockLightGreyFill(), false);
  ctx.DrawRectangle(shadow);
  ctx.SetLineFill(StockBlackLine(), false);
  ctx.SetInteriorFill(StockWhiteFill(), false);
  ctx.DrawRectangle(page);
}

void DrawAlignGuides(CRenderContext& ctx, int32_t guideX, int32_t guideY,
                     const AlignPreview& preview) {
  const geometry::BoundsL& f = preview.frame;
  SetSolidOutline(ctx, 64);
  if (guideX != kNoAlignGuide) DrawLine(ctx, {guideX, f.top}, {guideX, f.bottom});
  if (guideY != kNoAlignGuide) DrawLine(ctx, {f.left, guideY}, {f.right, guideY});
}

void DrawAlignPreview(CRenderContext& ctx, int32_t guideX, int32_t guideY,
                      const AlignPreview& preview) {
  if (preview.background == ALIGNPREVIEW_GRID) {
    DrawQuarterGrid(ctx, preview);
  } else if (preview.background == ALIGNPREVIEW_PAGE) {
    DrawShadowedPage(ctx, preview);
  }
  SetSolidPaint(ctx, 255, 0, 0);
  ctx.DrawRectangle(preview.rectangleBox);
  SetSolidPaint(ctx, 0, 0, 255);
  ctx.DrawEllipse(preview.ellipseBox);
  SetSolidPaint(ctx, 0, 128, 0);
  const geometry::BoundsL& s = preview.starBox;
  const int32_t cx = int32_t((int64_t(s.left) + s.right) / 2);
  const int32_t cy = int32_t((int64_t(s.top) + s.bottom) / 2);
  // The star's size comes from the box's height alone; its left and right edges only set the
  // centre. A box from 0 to 100 down gives a centre at 50, a tip at 0 and a last argument of 25.
  ctx.DrawStar({cx, cy}, {cx, s.top}, 4, int32_t((int64_t(cy) - s.top) / 2));
  // With neither guide present the call is skipped, so the outline stays green instead of turning
  // grey.
  if (guideX != kNoAlignGuide || guideY != kNoAlignGuide)
    DrawAlignGuides(ctx, guideX, guideY, preview);
}

}  // namespace graphics
