// Curve stepping and arc conversion beside cairo's flattening of the same curves. Counters:
// segments per second and segments per curve; compare the cairo_ rows with ours.
//
// BM_StepCubicAgainstCairo sets cairo's tolerance so that cairo makes as many segments as our
// stepping (argument 0) or strays as far from the curves at most (argument 1), found by
// bisection, then times both round by round: ratio is ours over cairo's cairo_copy_path_flat
// (which flattens every curve twice, to count and to write), single_pass_ratio ours over half
// of it; the largest errors and segments per curve of both sides are reported. In the timed
// rounds each side pays the bench one cost a point: ours a callback that counts it, cairo's a
// pass over its path data that counts its lines (the points are kept only to measure errors).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench_polyline.h"
#include "bench_timing.h"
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

int16_t Collect(void* user, int32_t x, int32_t y) {
  static_cast<std::vector<PointL>*>(user)->push_back(PointL{x, y});
  return 1;
}

struct Flattened {
  int64_t segments = 0;
  double worst = 0;
};

// Our stepping of every curve, with its largest error.
Flattened OurStepping(const std::vector<PointL>& p) {
  Flattened f;
  std::vector<PointL> out;
  std::vector<double> px, py;
  for (int i = 0; i < kCurves; ++i) {
    out.clear();
    StepCubicBezier(&Collect, &out, &p[4 * i]);
    f.segments += int64_t(out.size()) - 1;
    px.clear();
    py.clear();
    for (const PointL& q : out) {
      px.push_back(q.x);
      py.push_back(q.y);
    }
    const bench::Cubic c{{double(p[4 * i].x), double(p[4 * i + 1].x), double(p[4 * i + 2].x),
                          double(p[4 * i + 3].x)},
                         {double(p[4 * i].y), double(p[4 * i + 1].y), double(p[4 * i + 2].y),
                          double(p[4 * i + 3].y)}};
    f.worst = std::max(f.worst, bench::MaxError(c, px, py, 0));
  }
  return f;
}

// cairo's flattening of every curve at its tolerance; with measure, its largest error too.
Flattened CairoFlattening(cairo_t* cr, const std::vector<PointL>& p, bool measure) {
  Flattened f;
  cairo_new_path(cr);
  for (int i = 0; i < kCurves; ++i) {
    const PointL* c = &p[4 * i];
    cairo_move_to(cr, c[0].x, c[0].y);
    cairo_curve_to(cr, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y);
  }
  cairo_path_t* path = cairo_copy_path_flat(cr);
  std::vector<double> px, py;
  int curve = -1;
  auto finish = [&] {
    if (!measure || curve < 0) return;
    const PointL* q = &p[4 * curve];
    const bench::Cubic c{{double(q[0].x), double(q[1].x), double(q[2].x), double(q[3].x)},
                         {double(q[0].y), double(q[1].y), double(q[2].y), double(q[3].y)}};
    f.worst = std::max(f.worst, bench::MaxError(c, px, py, 0));
  };
  for (int k = 0; k < path->num_data; k += path->data[k].header.length) {
    const cairo_path_data_t* d = &path->data[k];
    if (d->header.type == CAIRO_PATH_MOVE_TO) {
      finish();
      ++curve;
      px.clear();
      py.clear();
    }
    if (d->header.type == CAIRO_PATH_LINE_TO) ++f.segments;
    if (measure && (d->header.type == CAIRO_PATH_MOVE_TO || d->header.type == CAIRO_PATH_LINE_TO)) {
      px.push_back(d[1].point.x);
      py.push_back(d[1].point.y);
    }
  }
  finish();
  cairo_path_destroy(path);
  return f;
}

void BM_StepCubicAgainstCairo(benchmark::State& state) {
  const std::vector<PointL> p = Cubics();
  const Flattened ours = OurStepping(p);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  // Both measures fall as the tolerance falls: bisect its logarithm.
  const bool equalSize = state.range(0) == 0;
  double lo = 1e-4, hi = 100;
  for (int step = 0; step < 40; ++step) {
    const double mid = std::sqrt(lo * hi);
    cairo_set_tolerance(cr, mid);
    const Flattened f = CairoFlattening(cr, p, !equalSize);
    const bool tooFine = equalSize ? f.segments > ours.segments : f.worst < ours.worst;
    (tooFine ? lo : hi) = mid;
  }
  cairo_set_tolerance(cr, hi);
  const Flattened theirs = CairoFlattening(cr, p, true);
  int64_t points = 0;
  bench::CAlternation rounds;
  for (auto _ : state) {
    rounds.Round(
        [&] {
          for (int i = 0; i < kCurves; ++i) StepCubicBezier(&Count, &points, &p[4 * i]);
        },
        [&] { CairoFlattening(cr, p, false); });
  }
  benchmark::DoNotOptimize(points);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["ours_us"] = rounds.MedianA() * 1e6;
  state.counters["cairo_us"] = rounds.MedianB() * 1e6;
  state.counters["ratio"] = rounds.WallRatio();
  state.counters["single_pass_ratio"] = rounds.WallRatio() * 2;
  state.counters["cpu_ratio"] = rounds.CpuRatio();
  state.counters["cairo_tolerance"] = hi;
  state.counters["segments/curve"] = double(ours.segments) / kCurves;
  state.counters["cairo_segments/curve"] = double(theirs.segments) / kCurves;
  state.counters["largest_error"] = ours.worst;
  state.counters["cairo_largest_error"] = theirs.worst;
  std::printf(
      "cubic stepping at equal %s: %.3fx cairo's flattening (cpu %.3fx); largest "
      "error ours %.3f, cairo's %.3f; segments a curve ours %.1f, cairo's %.1f\n",
      equalSize ? "segment count" : "largest error", rounds.WallRatio(), rounds.CpuRatio(),
      ours.worst, theirs.worst, double(ours.segments) / kCurves, double(theirs.segments) / kCurves);
  bench::PrintRatio("bench_curves",
                    equalSize ? "cubic stepping at equal segment count / cairo_copy_path_flat"
                              : "cubic stepping at equal error / cairo_copy_path_flat",
                    rounds, equalSize ? "none" : "<= 0.08");
  bench::PrintRatio("bench_curves",
                    equalSize ? "cubic stepping at equal segment count / cairo's single pass, "
                                "estimated as half of cairo_copy_path_flat"
                              : "cubic stepping at equal error / cairo's single pass, estimated "
                                "as half of cairo_copy_path_flat",
                    rounds, "none", false, 2);
}
BENCHMARK(BM_StepCubicAgainstCairo)->Arg(0)->Arg(1)->Iterations(41);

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

// The largest distance from the 1000-unit circle of the cubic through p[0..3].
double RadialError(const double* x, const double* y) {
  double worst = 0;
  for (int i = 0; i <= 32; ++i) {
    const double t = i / 32.0, s = 1 - t;
    const double px =
        s * s * s * x[0] + 3 * s * s * t * x[1] + 3 * s * t * t * x[2] + t * t * t * x[3];
    const double py =
        s * s * s * y[0] + 3 * s * s * t * y[1] + 3 * s * t * t * y[2] + t * t * t * y[3];
    worst = std::max(worst, std::abs(std::hypot(px, py) - 1000));
  }
  return worst;
}

double OurLargestArcError(const std::vector<PointL>& ends) {
  PointList list;
  double worst = 0;
  for (int i = 0; i < kCurves; ++i) {
    list.count = 0;
    if (!EllipticArcToBeziers(list, {-1000, -1000, 1000, 1000}, ends[2 * i], ends[2 * i + 1], 0, 0,
                              0))
      continue;
    for (uint16_t k = 0; k + 3 < list.count; k += 3) {
      const double x[4] = {double(list[k].x), double(list[k + 1].x), double(list[k + 2].x),
                           double(list[k + 3].x)};
      const double y[4] = {double(list[k].y), double(list[k + 1].y), double(list[k + 2].y),
                           double(list[k + 3].y)};
      worst = std::max(worst, RadialError(x, y));
    }
  }
  return worst;
}

// Converts every arc with cairo at the given tolerance; returns the segments and, when
// worst is given, the largest distance of any segment from the circle.
int64_t CairoArcs(cairo_t* cr, const std::vector<PointL>& ends, double* worst) {
  int64_t segments = 0;
  for (int i = 0; i < kCurves; ++i) {
    cairo_new_path(cr);
    // Our angles run counterclockwise with y down; cairo's run clockwise.
    const double a1 = std::atan2(ends[2 * i].y, ends[2 * i].x);
    const double a2 = std::atan2(ends[2 * i + 1].y, ends[2 * i + 1].x);
    cairo_arc_negative(cr, 0, 0, 1000, a1, a2);
    cairo_path_t* path = cairo_copy_path(cr);
    double lx = 0, ly = 0;
    for (int k = 0; k < path->num_data; k += path->data[k].header.length) {
      const cairo_path_data_t* d = &path->data[k];
      if (d->header.type == CAIRO_PATH_CURVE_TO) {
        ++segments;
        if (worst) {
          const double x[4] = {lx, d[1].point.x, d[2].point.x, d[3].point.x};
          const double y[4] = {ly, d[1].point.y, d[2].point.y, d[3].point.y};
          *worst = std::max(*worst, RadialError(x, y));
        }
        lx = d[3].point.x;
        ly = d[3].point.y;
      } else if (d->header.type != CAIRO_PATH_CLOSE_PATH) {
        lx = d[1].point.x;
        ly = d[1].point.y;
      }
    }
    cairo_path_destroy(path);
  }
  return segments;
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
  state.counters["largest_error"] = OurLargestArcError(ends);
}
BENCHMARK(BM_EllipticArcToBeziers);

// Argument 0: cairo's default tolerance (0.1); 1: the tolerance set to our largest error, so
// both sides convert at equal accuracy.
void BM_CairoArcToBeziers(benchmark::State& state) {
  const std::vector<PointL> ends = ArcEnds();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  if (state.range(0) == 1) cairo_set_tolerance(cr, std::max(OurLargestArcError(ends), 0.001));
  int64_t segments = 0;
  for (auto _ : state) segments += CairoArcs(cr, ends, nullptr);
  double worst = 0;
  CairoArcs(cr, ends, &worst);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["segments/s"] = benchmark::Counter(double(segments), benchmark::Counter::kIsRate);
  state.counters["segments/arc"] = double(segments) / (double(state.iterations()) * kCurves);
  state.counters["largest_error"] = worst;
}
BENCHMARK(BM_CairoArcToBeziers)->Arg(0)->Arg(1);

// Both sides round by round at equal accuracy (cairo's tolerance set to our largest error).
// cairo gets its angles directly and builds the path in its context, as its users call it;
// ours writes the pieces into a point list. ratio is our median time over cairo's.
void BM_ArcToBeziersAgainstCairo(benchmark::State& state) {
  const std::vector<PointL> ends = ArcEnds();
  PointList list;
  if (!CPointList::Reserve(list, 64)) {
    state.SkipWithError("no memory");
    return;
  }
  // Our angles run counterclockwise with y down; cairo's run clockwise.
  std::vector<double> angles(2 * kCurves);
  for (int i = 0; i < 2 * kCurves; ++i) angles[i] = std::atan2(ends[i].y, ends[i].x);
  const double ourError = OurLargestArcError(ends);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, std::max(ourError, 0.001));
  double cairoError = 0;
  CairoArcs(cr, ends, &cairoError);
  int64_t ours = 0;
  auto our = [&] {
    for (int i = 0; i < kCurves; ++i) {
      list.count = 0;
      if (EllipticArcToBeziers(list, {-1000, -1000, 1000, 1000}, ends[2 * i], ends[2 * i + 1], 0, 0,
                               0))
        ours += list.count;
    }
    benchmark::DoNotOptimize(ours);
  };
  auto theirs = [&] {
    for (int i = 0; i < kCurves; ++i) {
      cairo_new_path(cr);
      cairo_arc_negative(cr, 0, 0, 1000, angles[2 * i], angles[2 * i + 1]);
    }
    benchmark::ClobberMemory();
  };
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round(our, theirs);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  const double wall = rounds.WallRatio(), cpu = rounds.CpuRatio();
  state.counters["ratio"] = wall;
  state.counters["cpu_ratio"] = cpu;
  state.counters["our_error"] = ourError;
  state.counters["cairo_error"] = cairoError;
  std::printf(
      "arcs to Beziers: %.2fx cairo_arc's time (cpu %.2fx); largest error ours %.2f, "
      "cairo's %.2f units of a 1000-unit circle\n",
      wall, cpu, ourError, cairoError);
  bench::PrintRatio("bench_curves", "arcs to Beziers / cairo_arc_negative", rounds, "<= 0.3");
}
BENCHMARK(BM_ArcToBeziersAgainstCairo)->Iterations(41);

}  // namespace

BENCHMARK_MAIN();
