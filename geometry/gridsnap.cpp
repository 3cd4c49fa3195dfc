#include "geometry/gridsnap.h"

#include "geometry/bounds.h"

namespace geometry {

int32_t SnapValueToGrid(int32_t value, int32_t origin, int32_t spacing, int16_t subdivisions,
                        GridHalfway rule) {
  // Twice the subdivisions is a count of half steps that must itself be a 16-bit number.
  if (spacing <= 0 || subdivisions <= 0 || subdivisions > INT16_MAX / 2) return value;
  const int64_t halfSteps = int64_t{2} * subdivisions;
  const int64_t rel = int64_t{value} - origin;
  // Division and remainder truncate toward zero, so the cell boundary lies on the origin's
  // side of the value and negative values mirror positive ones.
  const int64_t r = rel % spacing;
  const int64_t base = rel - r;
  const int64_t scaled = r * halfSteps;
  const int64_t q = scaled / spacing;
  // An odd count of half steps moves one half step further from the boundary, so that the
  // count is even: the nearest whole step, a tie going away from the boundary.
  int64_t h = q + q % 2;
  if (rule == GridHalfway::kDown && q > 0 && q % 2 != 0 && scaled % spacing == 0) h = q - 1;
  const int64_t adjust = h > 0 ? subdivisions : -subdivisions;
  const int64_t offset = (h * spacing + adjust) / halfSteps;
  return ClampToLong(int64_t{origin} + base + offset);
}

}  // namespace geometry
