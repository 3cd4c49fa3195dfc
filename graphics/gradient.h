// Gradient fills painted by the engine: the band size, how the bands stay inside the shape
// (band slicing, a clip group, or the exclusive-or method), and the three band generators
// (linear bands, elliptical rings, square rings) with their colour tables.
#pragma once

#include <cstdint>

#include "geometry/path.h"
#include "graphics/interiorfill.h"

namespace graphics {

class CRenderContext;

// Fills a description: the colours copied, no stops.
GradientSpec& InitGradientSpec(const ColorSpec& start, const ColorSpec& end, uint16_t kind,
                               uint16_t reserved, uint8_t centreX, uint8_t centreY, uint16_t angle,
                               uint8_t step, GradientSpec& spec);

// Paints the gradient inside a device-space path through the context; 0 when the abort
// callback stopped it or memory ran out, else 1.
int16_t RenderGradientFill(const GradientSpec& spec, const geometry::Path& path,
                           CRenderContext& ctx);

}  // namespace graphics
