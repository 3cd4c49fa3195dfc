/*
 * Shrinks the cell to the frame's outer rectangle, then paints inward. The pressed, framed look is
 * built from filled strips, four to a ring; the other looks are nested unfilled rectangles with
 * line colours listed from the outside in. One attribute saver spans all the fill and line
 * changes.
 */
#include "chrome/sortercellframe.h"

#include <initializer_list>
#include <memory>

#include "graphics/attrmakers.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace chrome {

namespace {

// Outlines each one border inside the one before, in the colours given.
void Outlines(graphics::CRenderContext& ctx, geometry::BoundsL r, int32_t b,
              std::initializer_list<const graphics::CLineFill*> lines) {
  for (const graphics::CLineFill* line : lines) {
    ctx.SetLineFill(line, false);
    ctx.DrawRectangle(r);
    // r is a copy, so the caller's rectangle keeps its size. With b = 1, sides at 5 and 94 become
    // 6 and 93 for the next line.
    r = {r.left + b, r.top + b, r.right - b, r.bottom - b};
  }
}

}  // namespace

void DrawSorterCellFrame(graphics::CRenderContext& ctx, const geometry::BoundsL& cell, bool pressed,
                         bool framed) {
  const int32_t b = GetSystemMetrics(SM_CXBORDER);
  geometry::BoundsL r{cell.left + 5 * b, cell.top + 2 * b, cell.right - 5 * b, cell.bottom - 2 * b};
  // The bevel uses stock fills, so it is drawn even when one of these paints is null.
  const std::unique_ptr<graphics::CSolidLineFill> lightGrey =
      graphics::NewSolidLineFill(RGB(192, 192, 192));
  const std::unique_ptr<graphics::CSolidLineFill> grey =
      graphics::NewSolidLineFill(RGB(128, 128, 128));
  // The context's own attributes come back before the two paints go.
  const graphics::CRenderContext::AttributeSaver saved(ctx);
  if (framed && pressed) {
    // Pattern blits take their right and bottom edges in: each line covers b pixels.
    for (int32_t i = 0; i < 4 * b; ++i) {
      const int32_t o = i * b;
      const bool outer = i < 2 * b;
      ctx.SetInteriorFill(outer ? graphics::StockWhiteFill() : graphics::StockGreyFill(), false);
      ctx.PatBltRect({r.left + o, r.top + o, r.right - o - 1, r.top + o + b - 1}, PATCOPY);
      ctx.PatBltRect({r.left + o, r.top + o, r.left + o + b - 1, r.bottom - o - 1}, PATCOPY);
      // Drawn second, so the bottom left and top right corners, which both pairs of strips cover,
      // take this colour.
      ctx.SetInteriorFill(outer ? graphics::StockGreyFill() : graphics::StockWhiteFill(), false);
      ctx.PatBltRect({r.left + o, r.bottom - o - b, r.right - o - 1, r.bottom - o - 1}, PATCOPY);
      ctx.PatBltRect({r.right - o - b, r.top + o, r.right - o - 1, r.bottom - o - 1}, PATCOPY);
    }
  } else if (lightGrey && grey) {
    ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
    // The far edges step back by one, to the last column and row that the bevel's strips reach.
    --r.right;
    --r.bottom;
    if (framed) {
      Outlines(ctx, r, b, {lightGrey.get(), grey.get(), grey.get(), lightGrey.get()});
    } else {
      Outlines(ctx, r, b, {lightGrey.get(), lightGrey.get(), lightGrey.get(), lightGrey.get()});
    }
  }
}

}  // namespace chrome
