// Gradient colour ramps: the colours of the n bands of a gradient, straight between its start
// and end colours or through its colour stops. The ends keep their own records; the colours
// computed between them are RGB, interpolated per channel from each colour's RGB form.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"

namespace graphics {

// Through the stops when there are stops and n > 2, else between the two colours; empty when
// n is 0 or memory runs out.
std::vector<ColorSpec> GetGradientBandColor(const GradientSpec& spec, uint16_t n);
std::vector<ColorSpec> BuildTwoColorRamp(uint16_t n, const ColorSpec& first, const ColorSpec& last);
std::vector<ColorSpec> BuildStopRamp(uint16_t n, const GradientSpec& spec);
// The start colour at 0, the stops by ascending position (stable, positions above 100 taken
// as 100), the end colour at 100.
std::vector<GradientStop> BuildStopTable(const GradientSpec& spec);

}  // namespace graphics
