/*
 * Paints the preview through the render context in device pixels: a filled frame, a line through
 * its centre and, if asked, a mark at each end. The context is first switched to device
 * coordinates and temporary attributes; after that, each drawing call is made only if the one
 * before it succeeded.
 */
#include "graphics/directionpreview.h"

#include <algorithm>
#include <cmath>

#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

int16_t DrawDirectionPreview(CRenderContext& ctx, const DirectionPreview& p) {
  CRenderContext::AttributeSaver saver(ctx);
  // Put back on the single way out, also after a failed drawing call.
  const uint16_t flags = ctx.GetFlags();
  ctx.SetFlags(static_cast<uint16_t>((flags | RCFLAG_DEVICE_COORDS) &
                                     ~(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS)));
  ctx.SetInteriorFill(p.background ? p.background : StockWhiteFill(), false);
  ctx.SetLineFill(p.line ? p.line : StockBlackLine(), false);
  int16_t ok = ctx.DrawRectangle(p.item);
  BoundsL inner = {p.item.left + 2, p.item.top + 2, p.item.right - 2, p.item.bottom - 2};
  geometry::NormalizeRect(inner);
  // The smaller side becomes the line's full length, so it fits at any angle: an inner area of 100
  // by 40 gives 20 pixels each way from the centre.
  const double side = std::min(double(inner.right) - inner.left, double(inner.bottom) - inner.top);
  // The direction of the two points, rotated by the angle (y grows downwards, so a positive
  // angle turns up the page); points that coincide give the horizontal.
  const double dx = double(p.to.x) - p.from.x, dy = double(p.to.y) - p.from.y;
  const double length = std::hypot(dx, dy);
  const int32_t tenths = p.angle > 1800 ? p.angle - 3600 : p.angle;
  const double a = tenths * 3.141592654 / 1800;
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  // The direction (1, 0) turned by 900 tenths gives (0, -1), straight up.
  const double rx = ux * std::cos(a) + uy * std::sin(a);
  const double ry = -ux * std::sin(a) + uy * std::cos(a);
  const double cx = (double(inner.left) + inner.right) / 2,
               cy = (double(inner.top) + inner.bottom) / 2;
  const PointL ends[2] = {
      {geometry::RoundToDevice(cx - rx * side / 2), geometry::RoundToDevice(cy - ry * side / 2)},
      {geometry::RoundToDevice(cx + rx * side / 2), geometry::RoundToDevice(cy + ry * side / 2)}};
  if (ok) ok = ctx.DrawPolyline(ends, 2, false);
  // The start gets a square and the end a circle, each reaching 2 pixels from its point.
  if (ok && (p.flags & 0x07)) {
    constexpr int32_t r = 2;
    ctx.SetInteriorFill(StockSolidFill(), false);
    ok = ctx.DrawRectangle({ends[0].x - r, ends[0].y - r, ends[0].x + r, ends[0].y + r});
    if (ok) ok = ctx.DrawEllipse({ends[1].x - r, ends[1].y - r, ends[1].x + r, ends[1].y + r});
  }
  ctx.SetFlags(flags);
  return ok;
}

}  // namespace graphics
