// Hot paths of the geometry core: point-list appends, matrix transforms of point arrays
// and the fixed-point trigonometry. Items are points (or angles) per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"
#include "geometry/pointlist.h"

using namespace geometry;

namespace {

// Neighbours always differ because x grows by 7 at each step, while y wraps within 0 to 100: i = 8
// gives (56, 3), since 104 % 101 is 3.
std::vector<PointL> Zigzag(int n) {
  std::vector<PointL> pts(n);
  for (int i = 0; i < n; ++i) pts[i] = PointL{i * 7, (i * 13) % 101};
  return pts;
}

void BM_PointListAppend(benchmark::State& state) {
  const std::vector<PointL> pts = Zigzag(4096);
  PointList list;
  if (!CPointList::Reserve(list, 4096)) {
    state.SkipWithError("no memory");
    return;
  }
  for (auto _ : state) {
    list.count = 0;  // capacity stays reserved: no allocation inside the loop
    for (const PointL& p : pts) benchmark::DoNotOptimize(CPointList::AppendPoint(list, p));
    benchmark::DoNotOptimize(list.points);
  }
  state.SetItemsProcessed(state.iterations() * pts.size());
}
BENCHMARK(BM_PointListAppend);

// The zigzag repeats no point, so this times the pass with nothing to skip.
void BM_PointListAppendSkipDuplicates(benchmark::State& state) {
  const std::vector<PointL> pts = Zigzag(4096);
  PointList list;
  if (!CPointList::Reserve(list, 4096)) {
    state.SkipWithError("no memory");
    return;
  }
  for (auto _ : state) {
    // Without the reset, the second iteration would add to a list already holding the first one's
    // 4096 points.
    list.count = 0;
    benchmark::DoNotOptimize(
        CPointList::AppendSkipDuplicates(list, pts.data(), static_cast<int32_t>(pts.size())));
    benchmark::DoNotOptimize(list.points);
  }
  state.SetItemsProcessed(state.iterations() * pts.size());
}
BENCHMARK(BM_PointListAppendSkipDuplicates);

// Arg: 0 translation, 1 scale, 2 scale and translation, 3 rotation.
void BM_TransformPoints(benchmark::State& state) {
  // Each matrix must be invertible because the loop also runs the inverse; the determinants are 1,
  // 6.25, 3.75 and about 1.
  const AffineMatrix kinds[] = {{1, 0, 0, 1, 250, -40},
                                {2.5, 0, 0, 2.5, 0, 0},
                                {2.5, 0, 0, 1.5, 10, 20},
                                {0.866, -0.5, 0.5, 0.866, 100, 200}};
  const AffineMatrix& m = kinds[state.range(0)];
  std::vector<PointL> pts = Zigzag(4096);
  for (auto _ : state) {
    // The count is passed as 16 bits, so the array must stay below 65536 points; 65536 itself
    // would become 0.
    TransformPoints(pts.data(), static_cast<uint16_t>(pts.size()), m);
    // Undoing the forward pass keeps coordinates near their start. With the 2.5 scale alone, the
    // largest x, 28665, would pass 2^31 after 13 iterations.
    TransformPointsInverse(pts.data(), static_cast<uint16_t>(pts.size()), m);
    benchmark::DoNotOptimize(pts.data());
  }
  state.SetItemsProcessed(state.iterations() * pts.size() * 2);
}
// The range must match the rows of kinds, which is indexed unchecked.
BENCHMARK(BM_TransformPoints)->DenseRange(0, 3);

void BM_FixedSinCos(benchmark::State& state) {
  int32_t sum = 0;
  for (auto _ : state) {
    for (int a = -3600; a < 3600; ++a) {
      sum += FixedCos(static_cast<int16_t>(a)) + FixedSin(static_cast<int16_t>(a));
    }
    benchmark::DoNotOptimize(sum);
  }
  // 7200 angles with a cosine and a sine each make 14400 items per iteration.
  state.SetItemsProcessed(state.iterations() * 7200 * 2);
}
BENCHMARK(BM_FixedSinCos);

// The points are not restored between iterations, so each pass rotates the previous result.
void BM_RotatePoints(benchmark::State& state) {
  std::vector<PointL> pts = Zigzag(4096);
  for (auto _ : state) {
    RotatePointsAbout(pts.data(), static_cast<uint16_t>(pts.size()), 100, 100, 300, 1, 1);
    benchmark::DoNotOptimize(pts.data());
  }
  state.SetItemsProcessed(state.iterations() * pts.size());
}
BENCHMARK(BM_RotatePoints);

}  // namespace

BENCHMARK_MAIN();
