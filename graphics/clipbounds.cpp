/*
 * Maps the rectangle to world units, adds it to the context's bounds whether or not it passes the
 * test, then compares in device space, where even one equal edge gives 1.
 */
#include "graphics/clipbounds.h"

#include "graphics/rendercontext.h"

namespace graphics {

int16_t TestBoundsAgainstClip(CRenderContext& ctx, const geometry::BoundsL& rect) {
  const geometry::BoundsL world = ctx.Transform().ObjectToWorldRect(rect);
  ctx.AddBounds(world);
  const geometry::BoundsL device = ctx.Transform().WorldToDeviceRect(world);
  const geometry::BoundsL clip = ctx.GetClipRectDevice();
  const bool inside = device.left > clip.left && device.top > clip.top &&
                      device.right < clip.right && device.bottom < clip.bottom;
  return inside ? 0 : 1;
}

}  // namespace graphics
