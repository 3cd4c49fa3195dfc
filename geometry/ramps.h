// Gradient colour ramps: the colours of the n bands of a gradient, straight between two end
// colours or through colour stops. Colours are the graphics engine's 8-byte colour records,
// handled here as bytes; computed entries are RGB (model byte 0, red, green, blue in bytes
// 4 to 6).
#pragma once

#include <cstdint>
#include <vector>

namespace geometry {

struct RampColor {
  uint8_t bytes[8];
  friend bool operator==(const RampColor&, const RampColor&) = default;
};
static_assert(sizeof(RampColor) == 8, "colour record");

struct RampStop {
  RampColor color;
  int16_t position;  // percent, 0..100
};

// What a ramp reads of a gradient fill.
struct GradientRampSource {
  uint8_t stopCount = 0;
  RampColor first{};
  RampColor last{};
  const RampStop* stops = nullptr;
};

// The red, green and blue of a colour of any model (the engine's ColorToRGB).
using ColorToRgbFn = void (*)(const RampColor& color, uint8_t rgb[3]);

RampColor MakeRampRgb(uint8_t red, uint8_t green, uint8_t blue);

// Through the stops when there are stops and n > 2, else between the two colours; empty when
// n is 0 or memory runs out.
std::vector<RampColor> GetGradientBandColor(const GradientRampSource& fill, uint16_t n,
                                            ColorToRgbFn toRgb);
std::vector<RampColor> BuildTwoColorRamp(uint16_t n, const RampColor& first, const RampColor& last,
                                         ColorToRgbFn toRgb);
std::vector<RampColor> BuildStopRamp(uint16_t n, const GradientRampSource& fill,
                                     ColorToRgbFn toRgb);
// The first colour at 0, the stops by ascending position (stable), the last colour at 100.
std::vector<RampStop> BuildStopTable(const GradientRampSource& fill);

}  // namespace geometry
