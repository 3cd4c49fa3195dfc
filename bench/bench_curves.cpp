// Curve stepping and arc conversion beside cairo's flattening of the same curves. Counters:
// segments per second and segments per curve; compare the cairo_ rows with ours.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/beziers.h"
#include "geometry/steppers.h"

using namespace geometry;

namespace {

constexpr int kCurves = 2000;

// A fixed pseudo-random set of cubics in device pixels (0..1000).
std::vector<PointL> Cubics() {
  std::vector<PointL> p(4 * kCurves);
  uint32_t s = 12345;
  for (PointL& q : p) {
    s = s * 1103515245u + 12345u;
    q.x = static_cast<int32_t>((s >> 8) % 1000);
    s = s * 1103515245u + 12345u;
    q.y = static_cast<int32_t>((s >> 8) % 1000);
  }
  return p;
}

int16_t Count(void* user, int32_t, int32_t) {
  ++*static_cast<int64_t*>(user);
  return 1;
}

void BM_StepCubicBezier(benchmark::State& state) {
  const std::vector<PointL> p = Cubics();
  int64_t points = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCurves; ++i) StepCubicBezier(&Count, &points, &p[4 * i]);
  }
  const double segments = double(points - int64_t(state.iterations()) * kCurves);
  state.counters["segments/s"] = benchmark::Counter(segments, benchmark::Counter::kIsRate);
  state.counters["segments/curve"] = segments / (double(state.iterations()) * kCurves);
}
BENCHMARK(BM_StepCubicBezier);

int CountFlat(cairo_t* cr) {
  cairo_path_t* path = cairo_copy_path_flat(cr);
  int segments = 0;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    if (path->data[i].header.type == CAIRO_PATH_LINE_TO) ++segments;
  }
  cairo_path_destroy(path);
  return segments;
}

void BM_CairoFlattenCubics(benchmark::State& state) {
  const std::vector<PointL> p = Cubics();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  int64_t segments = 0;
  for (auto _ : state) {
    cairo_new_path(cr);
    for (int i = 0; i < kCurves; ++i) {
      const PointL* c = &p[4 * i];
      cairo_move_to(cr, c[0].x, c[0].y);
      cairo_curve_to(cr, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y);
    }
    segments += CountFlat(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["segments/s"] = benchmark::Counter(double(segments), benchmark::Counter::kIsRate);
  state.counters["segments/curve"] = double(segments) / (double(state.iterations()) * kCurves);
}
BENCHMARK(BM_CairoFlattenCubics);

// Arcs of a 1000-unit circle with fixed pseudo-random ends.
std::vector<PointL> ArcEnds() {
  std::vector<PointL> p(2 * kCurves);
  for (int i = 0; i < 2 * kCurves; ++i) {
    const double a = (i * 2654435761u % 3600) * M_PI / 1800;
    p[i] = PointL{static_cast<int32_t>(std::lround(1000 * std::cos(a))),
                  static_cast<int32_t>(std::lround(-1000 * std::sin(a)))};
  }
  return p;
}

void BM_EllipticArcToBeziers(benchmark::State& state) {
  const std::vector<PointL> ends = ArcEnds();
  PointList list;
  if (!CPointList::Reserve(list, 64)) {
    state.SkipWithError("no memory");
    return;
  }
  int64_t segments = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCurves; ++i) {
      list.count = 0;
      benchmark::DoNotOptimize(EllipticArcToBeziers(list, {-1000, -1000, 1000, 1000}, ends[2 * i],
                                                    ends[2 * i + 1], 0, 0, 0));
      segments += (list.count - 1) / 3;
    }
  }
  state.counters["segments/s"] = benchmark::Counter(double(segments), benchmark::Counter::kIsRate);
  state.counters["segments/arc"] = double(segments) / (double(state.iterations()) * kCurves);
}
BENCHMARK(BM_EllipticArcToBeziers);

void BM_CairoArcToBeziers(benchmark::State& state) {
  const std::vector<PointL> ends = ArcEnds();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  int64_t segments = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCurves; ++i) {
      cairo_new_path(cr);
      // Our angles run counterclockwise with y down; cairo's run clockwise.
      const double a1 = std::atan2(ends[2 * i].y, ends[2 * i].x);
      double a2 = std::atan2(ends[2 * i + 1].y, ends[2 * i + 1].x);
      cairo_arc_negative(cr, 0, 0, 1000, a1, a2);
      cairo_path_t* path = cairo_copy_path(cr);
      for (int k = 0; k < path->num_data; k += path->data[k].header.length) {
        if (path->data[k].header.type == CAIRO_PATH_CURVE_TO) ++segments;
      }
      cairo_path_destroy(path);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["segments/s"] = benchmark::Counter(double(segments), benchmark::Counter::kIsRate);
  state.counters["segments/arc"] = double(segments) / (double(state.iterations()) * kCurves);
}
BENCHMARK(BM_CairoArcToBeziers);

}  // namespace

BENCHMARK_MAIN();
