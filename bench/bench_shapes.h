// What the drawing benchmarks share: the random polygons both contenders draw (and the
// timing of bench_timing.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_timing.h"
#include "geometry/bounds.h"

namespace bench {

struct RandomPolygon {
  std::vector<geometry::PointL> points;
  uint8_t r, g, b;
};

// count polygons of 3 to 8 points, each within a square of 16 to 414 pixels about a centre
// anywhere in width x height, with a random colour; the same list on every call.
inline std::vector<RandomPolygon> RandomPolygons(int count, int width, int height) {
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::vector<RandomPolygon> shapes(static_cast<size_t>(count));
  for (RandomPolygon& s : shapes) {
    const int32_t cx = static_cast<int32_t>(next(static_cast<uint32_t>(width)));
    const int32_t cy = static_cast<int32_t>(next(static_cast<uint32_t>(height)));
    const int32_t size = 8 + static_cast<int32_t>(next(200));
    const uint32_t n = 3 + next(6);
    for (uint32_t i = 0; i < n; ++i) {
      s.points.push_back({cx + static_cast<int32_t>(next(2 * size)) - size,
                          cy + static_cast<int32_t>(next(2 * size)) - size});
    }
    s.r = static_cast<uint8_t>(next(256));
    s.g = static_cast<uint8_t>(next(256));
    s.b = static_cast<uint8_t>(next(256));
  }
  return shapes;
}

// FNV-1a of a picture's pixels: the same picture draws the same hash from one build to the
// next, so that a change meant to keep every pixel can be checked.
inline uint64_t PictureHash(const std::vector<uint32_t>& pixels) {
  uint64_t h = 14695981039346656037ull;
  for (const uint32_t p : pixels) {
    for (int i = 0; i < 4; ++i) h = (h ^ ((p >> (8 * i)) & 0xFF)) * 1099511628211ull;
  }
  return h;
}

}  // namespace bench
