// The arithmetic of blends: numbers, angles, points, matrices, colours, line fills and
// interior fills at step i of n, from a (step 0) to b (step n). Every result is returned as
// the caller's own value or object, so two results never share storage.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace graphics {

// a when a equals b, else (i b + a (n - i) + n / 2) / n. A step count of 0 gives a.
uint16_t InterpolateByte(uint16_t a, uint16_t b, uint16_t i, uint16_t n);
// b when a equals b, else a (n - i) + b i divided by n, rounded half away from zero.
int32_t InterpolateLong(int32_t a, int32_t b, uint16_t i, uint16_t n);
double InterpolateDouble(double a, double b, uint16_t i, uint16_t n);
// Tenths of a degree, through the plain interpolation of the two numbers (3500 to 100 runs
// through 1800), normalized.
int16_t InterpolateAngle(int16_t a, int16_t b, uint16_t i, uint16_t n);
geometry::PointL InterpolatePoint(geometry::PointL a, geometry::PointL b, uint16_t i, uint16_t n);
geometry::AffineMatrix InterpolateMatrix(const geometry::AffineMatrix& a,
                                         const geometry::AffineMatrix& b, uint16_t i, uint16_t n);

// Equal colours give a. Otherwise, with i and n halved until n is at most 255: two HLS
// colours blend in HLS, two spot colours of one model and index in their tint, two CMYK
// colours or two spot colours of one model in CMYK, anything else in RGB.
ColorSpec InterpolateColor(const ColorSpec& a, const ColorSpec& b, uint16_t i, uint16_t n);

// A missing side gives the stock black line; lines of different kinds or equal lines give b;
// hairlines blend their colour, weighted lines their widths, nib angle and paint, with b's
// dash style and style bits. Null only when memory runs out.
[[nodiscard]] std::unique_ptr<CLineFill> InterpolateLineFill(const CLineFill* a, const CLineFill* b,
                                                             uint16_t i, uint16_t n);
// A missing side gives the stock solid fill. A solid fill against a hatch or a gradient
// blends as that fill in the solid colour; other fills of different kinds give b. Solid
// fills blend their colour, hatches both colours, gradients both colours, their centre and
// angle with b's kind; symbol, image and invisible fills give b. Null only when memory runs
// out.
[[nodiscard]] std::unique_ptr<CInteriorFill> InterpolateFill(const CInteriorFill* a,
                                                             const CInteriorFill* b, uint16_t i,
                                                             uint16_t n);

}  // namespace graphics
