// The error of a flattening: how far a cubic strays from the polyline made of it, measured
// the same way for every contender of the curve benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

struct Cubic {
  double x[4], y[4];
};

void Eval(const Cubic& c, double t, double& x, double& y) {
  const double s = 1 - t;
  const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
  x = b0 * c.x[0] + b1 * c.x[1] + b2 * c.x[2] + b3 * c.x[3];
  y = b0 * c.y[0] + b1 * c.y[1] + b2 * c.y[2] + b3 * c.y[3];
}

// The distance of (x, y) from segment k of the polyline.
double SegmentDistance(double x, double y, const std::vector<double>& px,
                       const std::vector<double>& py, size_t k) {
  const double ax = px[k], ay = py[k], bx = px[k + 1] - ax, by = py[k + 1] - ay;
  const double len2 = bx * bx + by * by;
  double u = len2 > 0 ? ((x - ax) * bx + (y - ay) * by) / len2 : 0;
  u = std::clamp(u, 0.0, 1.0);
  return std::hypot(x - ax - u * bx, y - ay - u * by);
}

// The largest distance of the curve from its polyline: the curve is sampled in order, eight
// times a segment, and each sample is measured to the segment nearest to the sample before
// and the three after it (a polyline follows its curve in order); a sample farther than half
// the tolerance from those is measured to every segment, so that what is reported near or
// over the tolerance is the exact distance of the samples.
double MaxError(const Cubic& c, const std::vector<double>& px, const std::vector<double>& py,
                double tol) {
  if (px.size() < 2) return 0;
  const size_t segments = px.size() - 1, samples = std::max<size_t>(64, 8 * segments);
  size_t k = 0;
  double worst = 0;
  for (size_t i = 0; i <= samples; ++i) {
    double x, y;
    Eval(c, double(i) / double(samples), x, y);
    double best = SegmentDistance(x, y, px, py, k);
    size_t bestK = k;
    for (size_t j = k + 1; j < segments && j <= k + 3; ++j) {
      const double d = SegmentDistance(x, y, px, py, j);
      if (d <= best) {
        best = d;
        bestK = j;
      }
    }
    if (best > tol / 2) {
      for (size_t j = 0; j < segments; ++j) {
        const double d = SegmentDistance(x, y, px, py, j);
        if (d < best) {
          best = d;
          bestK = j;
        }
      }
    }
    k = bestK;
    worst = std::max(worst, best);
  }
  return worst;
}

struct ErrorCheck {
  double worst = 0;
  int over = 0;  // cubics farther than the tolerance
  void Add(double e, double tol) {
    worst = std::max(worst, e);
    over += e > tol;
  }
};

}  // namespace bench
