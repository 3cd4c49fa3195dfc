// Flattening of 80,000 random cubics at tolerances of 0.1, 0.25 and 1 device pixel, beside
// cairo's flattening of the same curves. Our curves are integer, so a pixel is scaled to
// k / tolerance units and the integer tolerance is k (k = 1 and 3). Counters: cubics per second,
// segments per cubic, the ratio to the analytic minimum (the integral of sqrt(curvature / (8 tol))
// over arc length) and the largest distance of densely sampled curve points from the polyline, in
// pixels, over the first 2000 cubics.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/flatten.h"

using namespace geometry;

namespace {

constexpr int kCubics = 80000;
constexpr int kChecked = 2000;
const double kTolerances[] = {0.1, 0.25, 1.0};

struct Cubic {
  double x[4], y[4];
};

const std::vector<Cubic>& Cubics() {
  static const std::vector<Cubic> cubics = [] {
    std::vector<Cubic> c(kCubics);
    uint32_t s = 2024;
    auto next = [&] {
      s = s * 1664525u + 1013904223u;
      return (s >> 8) % 100000 / 100.0;  // 0 .. 1000 px in 0.01 px steps
    };
    for (Cubic& q : c) {
      for (int i = 0; i < 4; ++i) {
        q.x[i] = next();
        q.y[i] = next();
      }
    }
    return c;
  }();
  return cubics;
}

void Eval(const Cubic& c, double t, double& x, double& y) {
  const double s = 1 - t;
  const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
  x = b0 * c.x[0] + b1 * c.x[1] + b2 * c.x[2] + b3 * c.x[3];
  y = b0 * c.y[0] + b1 * c.y[1] + b2 * c.y[2] + b3 * c.y[3];
}

double MinimumSegments(const Cubic& c, double tol) {
  const int steps = 2000;
  double sum = 0;
  for (int i = 0; i < steps; ++i) {
    const double t = (i + 0.5) / steps, s = 1 - t;
    const double dx =
        3 * (s * s * (c.x[1] - c.x[0]) + 2 * s * t * (c.x[2] - c.x[1]) + t * t * (c.x[3] - c.x[2]));
    const double dy =
        3 * (s * s * (c.y[1] - c.y[0]) + 2 * s * t * (c.y[2] - c.y[1]) + t * t * (c.y[3] - c.y[2]));
    const double ddx =
        6 * (s * (c.x[2] - 2 * c.x[1] + c.x[0]) + t * (c.x[3] - 2 * c.x[2] + c.x[1]));
    const double ddy =
        6 * (s * (c.y[2] - 2 * c.y[1] + c.y[0]) + t * (c.y[3] - 2 * c.y[2] + c.y[1]));
    const double speed = std::hypot(dx, dy);
    if (speed < 1e-12) continue;
    const double curvature = std::fabs(dx * ddy - dy * ddx) / (speed * speed * speed);
    sum += std::sqrt(curvature / (8 * tol)) * speed / steps;
  }
  return sum;
}

double DistanceToPolyline(double x, double y, const std::vector<double>& px,
                          const std::vector<double>& py) {
  double best = 1e300;
  for (size_t k = 0; k + 1 < px.size(); ++k) {
    const double ax = px[k], ay = py[k], bx = px[k + 1] - ax, by = py[k + 1] - ay;
    const double len2 = bx * bx + by * by;
    double u = len2 > 0 ? ((x - ax) * bx + (y - ay) * by) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    best = std::min(best, std::hypot(x - ax - u * bx, y - ay - u * by));
  }
  return best;
}

double MaxError(const Cubic& c, const std::vector<double>& px, const std::vector<double>& py) {
  double worst = 0;
  for (int i = 0; i <= 256; ++i) {
    double x, y;
    Eval(c, i / 256.0, x, y);
    worst = std::max(worst, DistanceToPolyline(x, y, px, py));
  }
  return worst;
}

// The cubics in integer units of tol / k pixels (the integer tolerance is then k).
std::vector<PointL> Scaled(double tol, int k) {
  std::vector<PointL> p(4 * kCubics);
  const std::vector<Cubic>& c = Cubics();
  for (int i = 0; i < kCubics; ++i) {
    for (int j = 0; j < 4; ++j) {
      p[4 * i + j] = PointL{static_cast<int32_t>(std::lround(c[i].x[j] * k / tol)),
                            static_cast<int32_t>(std::lround(c[i].y[j] * k / tol))};
    }
  }
  return p;
}

// Distinct consecutive points minus one: the repeated end point is not a segment.
int64_t Segments(const PointList& l) {
  int64_t n = 0;
  for (uint16_t i = 1; i < l.count; ++i) n += !(l[i] == l[i - 1]);
  return n;
}

void BM_FlattenCubic(benchmark::State& state) {
  const double tol = kTolerances[state.range(0)];
  const int k = static_cast<int>(state.range(1));
  const double unit = tol / k;
  const std::vector<PointL> p = Scaled(tol, k);
  PointList list;
  if (!CPointList::Reserve(list, 4096)) {
    state.SkipWithError("no memory");
    return;
  }
  int64_t segments = 0;
  for (auto _ : state) {
    segments = 0;
    for (int i = 0; i < kCubics; ++i) {
      list.count = 0;
      benchmark::DoNotOptimize(FlattenCubic(list, &p[4 * i], k));
      segments += Segments(list);
    }
  }
  double minimum = 0, worst = 0;
  const std::vector<Cubic>& c = Cubics();
  for (int i = 0; i < kCubics; ++i) minimum += MinimumSegments(c[i], tol);
  for (int i = 0; i < kChecked; ++i) {
    list.count = 0;
    if (!FlattenCubic(list, &p[4 * i], k)) continue;
    std::vector<double> px, py;
    for (const PointL& q : list) {
      px.push_back(q.x * unit);
      py.push_back(q.y * unit);
    }
    worst = std::max(worst, MaxError(c[i], px, py));
  }
  state.counters["cubics/s"] =
      benchmark::Counter(double(kCubics) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["segments/cubic"] = double(segments) / kCubics;
  state.counters["x_minimum"] = double(segments) / minimum;
  state.counters["max_error_px"] = worst;
}
BENCHMARK(BM_FlattenCubic)
    ->ArgsProduct({{0, 1, 2}, {1, 3}})
    ->ArgNames({"tol", "units_per_tol"})
    ->Unit(benchmark::kMillisecond);

void BM_CairoFlatten(benchmark::State& state) {
  const double tol = kTolerances[state.range(0)];
  const std::vector<Cubic>& c = Cubics();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, tol);
  int64_t segments = 0;
  for (auto _ : state) {
    segments = 0;
    for (int start = 0; start < kCubics; start += 1000) {
      cairo_new_path(cr);
      for (int i = start; i < start + 1000; ++i) {
        cairo_move_to(cr, c[i].x[0], c[i].y[0]);
        cairo_curve_to(cr, c[i].x[1], c[i].y[1], c[i].x[2], c[i].y[2], c[i].x[3], c[i].y[3]);
      }
      cairo_path_t* path = cairo_copy_path_flat(cr);
      for (int k = 0; k < path->num_data; k += path->data[k].header.length) {
        segments += path->data[k].header.type == CAIRO_PATH_LINE_TO;
      }
      cairo_path_destroy(path);
    }
  }
  double minimum = 0;
  for (int i = 0; i < kCubics; ++i) minimum += MinimumSegments(c[i], tol);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["cubics/s"] =
      benchmark::Counter(double(kCubics) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["segments/cubic"] = double(segments) / kCubics;
  state.counters["x_minimum"] = double(segments) / minimum;
}
BENCHMARK(BM_CairoFlatten)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
