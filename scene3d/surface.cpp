/*
 * Supplies the surface behaviour that needs no material: turning float colours into bytes, setting
 * outline stroking on a pass's render context, and the plain surface. SetStrokeColour converts
 * each component through ColourComponentToByte before building the line colour.
 */
#include "scene3d/surface.h"

#include "foundation/alloc.h"
#include "geometry/bounds.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "scene3d/renderstate.h"

namespace scene3d {

uint8_t ColourComponentToByte(float component) {
  // Limited as an integer before the cast, which would otherwise wrap: 1.2 becomes 306 and then
  // 255, not 50. A component of 0.5 gives 127.
  const int32_t value = geometry::TruncToLong(double{component} * 255.0);
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

C3DSurface* AsSurface(C3DNamedObject* object) {
  return dynamic_cast<C3DSurface*>(object);
}

bool C3DSurface::SetStrokeColour(C3DRenderState& state, const SceneColour& colour) const {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  const graphics::CInvisibleFill nothing;
  // If the line fill fails afterwards, the invisible interior fill has already been set and is not
  // undone here.
  if (!context->SetInteriorFill(&nothing, true)) return false;
  const graphics::CSolidLineFill line(graphics::MakeRgbColor(ColourComponentToByte(colour.red),
                                                             ColourComponentToByte(colour.green),
                                                             ColourComponentToByte(colour.blue)));
  return context->SetLineFill(&line, true) != 0;
}

C3DPlainSurface* C3DPlainSurface::Clone() const {
  return foundation::TryNew<C3DPlainSurface>(*this).release();
}

bool C3DPlainSurface::Shade(const C3DVector&, const C3DVector&, const void*, const C3DVector&,
                            const C3DLightArray*, SceneColour&, SceneColour&) const {
  return true;
}

C3DNamedObject* CreatePlainSurface() {
  // The new object is unheld, so the caller must add a reference to keep it; null means memory ran
  // out.
  return foundation::TryNew<C3DPlainSurface>().release();
}

}  // namespace scene3d
