#include "geometry/ellipse.h"

#include "geometry/fixedtrig.h"

namespace geometry {

namespace {

// The tilted sums are divided by twice these; they are fixed at 1.
constexpr int64_t kTiltDivisorX = 1;
constexpr int64_t kTiltDivisorY = 1;

// floor((f * r + 8192) / 16384): the product of a 14-bit ratio and a 16-bit extent.
inline int32_t Scale(int32_t f, int32_t r) {
  return (f * r + 8192) >> 14;
}

inline int32_t ReduceTiltedSum(int64_t sum, int64_t divisor) {
  const int64_t s = (sum + 8192) >> 14;
  const int64_t mag = ((s < 0 ? -s : s) + divisor) / (2 * divisor);
  const int64_t q = s < 0 ? -mag : mag;
  if (q > 32767) return 32767;
  if (q < -32768) return -32768;
  return static_cast<int32_t>(q);
}

}  // namespace

void EllipsePointAt(PointL& out, int32_t width, int32_t height, int16_t a, int16_t p) {
  const int32_t w = static_cast<int16_t>(width);
  const int32_t h = static_cast<int16_t>(height);
  int32_t x, y;
  if (p == 0) {
    x = Scale(FixedCos(a), w);
    y = Scale(FixedSin(a), h);
  } else {
    const int16_t plus = static_cast<int16_t>(a + p);
    const int16_t minus = static_cast<int16_t>(a - p);
    const int64_t sum = int64_t{w} + h;
    const int64_t sy = FixedSin(plus) * sum + FixedSin(minus) * (int64_t{h} - w);
    const int64_t sx = FixedCos(plus) * sum + FixedCos(minus) * (int64_t{w} - h);
    x = ReduceTiltedSum(sx, kTiltDivisorX);
    y = ReduceTiltedSum(sy, kTiltDivisorY);
  }
  out.x = (x + 1) >> 1;
  out.y = (y + 1) >> 1;
}

}  // namespace geometry
