// Flattening of 80,000 random cubics at tolerances of 0.1, 0.25 and 1 device pixel, beside
// cairo's flattening of the same curves. Our curves are integer, so a pixel is scaled to
// k / tolerance units and the integer tolerance is k (k = 1 and 3). Counters: cubics per second,
// segments per cubic, the ratio to the analytic minimum (the integral of sqrt(curvature / (8 tol))
// over arc length) and the largest distance of the curve from its polyline, in pixels, over
// every cubic (max_error_px), with the cubics farther than the tolerance (over_tolerance). Each
// side is measured against the curve it was given: cairo the cubic, ours the cubic rounded to
// our units.
//
// BM_FlattenAgainstCairo runs both round by round. cairo_copy_path_flat flattens every curve
// twice, once to count the path's data and once to write it (in a profile the count pass is
// 45% of the call and the write pass 54%), so cairo's single flattening pass is an estimate:
// its round less half of the time of its cairo_copy_path_flat calls, which are timed inside
// the round (building the path, reading the copy and freeing it happen once either way; they
// are about 7% of the round). ratio is ours over that estimate, and the first of its two
// RATIO lines says so; the second sets ours against cairo's whole round as measured.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench_polyline.h"
#include "bench_shapes.h"
#include "bench_timing.h"
#include "geometry/flatten.h"

using namespace geometry;
using bench::Cubic;
using bench::ErrorCheck;
using bench::MaxError;

namespace {

constexpr int kCubics = 80000;
const double kTolerances[] = {0.1, 0.25, 1.0};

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

// Flattens every cubic once; returns the segments.
int64_t FlattenOurs(const std::vector<PointL>& p, int k, PointList& list) {
  int64_t segments = 0;
  for (int i = 0; i < kCubics; ++i) {
    list.count = 0;
    benchmark::DoNotOptimize(FlattenCubic(list, &p[4 * i], k));
    segments += Segments(list);
  }
  return segments;
}

// Each polyline against the curve it was given: the cubic's control points rounded to our units.
ErrorCheck CheckOurs(const std::vector<PointL>& p, int k, double tol, PointList& list) {
  const double unit = tol / k;
  std::vector<Cubic> c(kCubics);
  for (int i = 0; i < kCubics; ++i)
    for (int j = 0; j < 4; ++j) {
      c[i].x[j] = p[4 * i + j].x * unit;
      c[i].y[j] = p[4 * i + j].y * unit;
    }
  ErrorCheck check;
  std::vector<double> px, py;
  for (int i = 0; i < kCubics; ++i) {
    list.count = 0;
    if (!FlattenCubic(list, &p[4 * i], k)) {
      check.Add(1e9, tol);
      continue;
    }
    px.clear();
    py.clear();
    for (const PointL& q : list) {
      px.push_back(q.x * unit);
      py.push_back(q.y * unit);
    }
    check.Add(MaxError(c[i], px, py, tol), tol);
  }
  return check;
}

// cairo's flattening of every cubic, 1000 to a path; check, when given, gets every curve's error,
// and copyWall and copyCpu, when given, gain the seconds its cairo_copy_path_flat calls take.
int64_t FlattenCairo(cairo_t* cr, double tol, ErrorCheck* check, double* copyWall = nullptr,
                     double* copyCpu = nullptr) {
  const std::vector<Cubic>& c = Cubics();
  int64_t segments = 0;
  std::vector<double> px, py;
  for (int start = 0; start < kCubics; start += 1000) {
    cairo_new_path(cr);
    for (int i = start; i < start + 1000; ++i) {
      cairo_move_to(cr, c[i].x[0], c[i].y[0]);
      cairo_curve_to(cr, c[i].x[1], c[i].y[1], c[i].x[2], c[i].y[2], c[i].x[3], c[i].y[3]);
    }
    cairo_path_t* path = nullptr;
    if (copyWall && copyCpu) {
      double cpu = 0;
      *copyWall += bench::TimeOnce(
          [&] { cpu = bench::CpuTimeOnce([&] { path = cairo_copy_path_flat(cr); }); });
      *copyCpu += cpu;
    } else {
      path = cairo_copy_path_flat(cr);
    }
    int curve = start - 1;
    for (int k = 0; k < path->num_data; k += path->data[k].header.length) {
      const cairo_path_data_t* d = &path->data[k];
      if (d->header.type == CAIRO_PATH_LINE_TO) ++segments;
      if (!check) continue;
      if (d->header.type == CAIRO_PATH_MOVE_TO) {
        if (curve >= start) check->Add(MaxError(c[curve], px, py, tol), tol);
        ++curve;
        px.clear();
        py.clear();
      }
      if (d->header.type == CAIRO_PATH_MOVE_TO || d->header.type == CAIRO_PATH_LINE_TO) {
        px.push_back(d[1].point.x);
        py.push_back(d[1].point.y);
      }
    }
    if (check && curve >= start) check->Add(MaxError(c[curve], px, py, tol), tol);
    cairo_path_destroy(path);
  }
  return segments;
}

double Minimum(double tol) {
  double minimum = 0;
  for (const Cubic& c : Cubics()) minimum += MinimumSegments(c, tol);
  return minimum;
}

void BM_FlattenCubic(benchmark::State& state) {
  const double tol = kTolerances[state.range(0)];
  const int k = static_cast<int>(state.range(1));
  const std::vector<PointL> p = Scaled(tol, k);
  PointList list;
  if (!CPointList::Reserve(list, 4096)) {
    state.SkipWithError("no memory");
    return;
  }
  int64_t segments = 0;
  for (auto _ : state) segments = FlattenOurs(p, k, list);
  const ErrorCheck check = CheckOurs(p, k, tol, list);
  state.counters["cubics/s"] =
      benchmark::Counter(double(kCubics) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["segments/cubic"] = double(segments) / kCubics;
  state.counters["x_minimum"] = double(segments) / Minimum(tol);
  state.counters["max_error_px"] = check.worst;
  state.counters["over_tolerance"] = check.over;
}
BENCHMARK(BM_FlattenCubic)
    ->ArgsProduct({{0, 1, 2}, {1, 3}})
    ->ArgNames({"tol", "units_per_tol"})
    ->Unit(benchmark::kMillisecond);

void BM_CairoFlatten(benchmark::State& state) {
  const double tol = kTolerances[state.range(0)];
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, tol);
  int64_t segments = 0;
  for (auto _ : state) segments = FlattenCairo(cr, tol, nullptr);
  ErrorCheck check;
  FlattenCairo(cr, tol, &check);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["cubics/s"] =
      benchmark::Counter(double(kCubics) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["segments/cubic"] = double(segments) / kCubics;
  state.counters["x_minimum"] = double(segments) / Minimum(tol);
  state.counters["max_error_px"] = check.worst;
  state.counters["over_tolerance"] = check.over;
}
BENCHMARK(BM_CairoFlatten)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Ours at 3 units per tolerance and cairo, 9 alternating rounds at each tolerance.
void BM_FlattenAgainstCairo(benchmark::State& state) {
  const double tol = kTolerances[state.range(0)];
  constexpr int k = 3;
  const std::vector<PointL> p = Scaled(tol, k);
  PointList list;
  if (!CPointList::Reserve(list, 4096)) {
    state.SkipWithError("no memory");
    return;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, tol);
  const ErrorCheck ours = CheckOurs(p, k, tol, list);
  ErrorCheck theirs;
  FlattenCairo(cr, tol, &theirs);
  // rounds sets ours against cairo's whole round, single against the round less half its
  // copies.
  bench::CAlternation rounds, single;
  for (auto _ : state) {
    double copyWall = 0, copyCpu = 0;
    const bench::CAlternation::Times t =
        rounds.Round([&] { FlattenOurs(p, k, list); },
                     [&] {
                       copyWall = copyCpu = 0;
                       FlattenCairo(cr, tol, nullptr, &copyWall, &copyCpu);
                     });
    single.Record(t.aWall, t.aCpu, t.bWall - copyWall / 2, t.bCpu - copyCpu / 2);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["cairo_ms"] = rounds.MedianB() * 1e3;
  state.counters["cairo_single_pass_ms"] = single.MedianB() * 1e3;
  state.counters["ratio"] = single.WallRatio();
  state.counters["cpu_ratio"] = single.CpuRatio();
  state.counters["max_error_px"] = ours.worst;
  state.counters["over_tolerance"] = ours.over;
  state.counters["cairo_max_error_px"] = theirs.worst;
  state.counters["cairo_over_tolerance"] = theirs.over;
  std::printf(
      "flatten %d cubics at %.2f px: %.2fx cairo's single pass taken as its round less half its "
      "copies (cpu %.2fx); largest error ours %.3f px, cairo's %.3f px\n",
      kCubics, tol, single.WallRatio(), single.CpuRatio(), ours.worst, theirs.worst);
  char row[160];
  std::snprintf(row, sizeof row,
                "flatten 80,000 cubics at %.2f px / cairo's single pass, estimated as its round "
                "less half of cairo_copy_path_flat",
                tol);
  bench::PrintRatio("bench_flatten", row, single, "<= 0.4");
  std::snprintf(row, sizeof row,
                "flatten 80,000 cubics at %.2f px / the whole cairo_copy_path_flat", tol);
  bench::PrintRatio("bench_flatten", row, rounds, "none");
}
BENCHMARK(BM_FlattenAgainstCairo)
    ->DenseRange(0, 2)
    ->ArgName("tol")
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
