// Frames on the hot path of every image drawn: a 2000 x 500 RGB frame converted to 8-bit
// indices with the error diffusion to the 6 x 6 x 6 cube, and every row of a frame of the
// same size read while it swaps to its cache file (a tenth of its rows in memory), beside the
// ordered dither of device bitmaps (OrderedDither24To8) on the same image as a packed DIB. The
// Against benchmarks run the two round by round; ratio is the median of the rounds' ratios of
// wall time (ours over the ordered dither), cpu_ratio the same in processor time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_timing.h"
#include "imaging/devicebitmap.h"
#include "imaging/framedib.h"
#include "imaging/packeddib.h"
#include "imaging/rowconvert.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace {

using namespace imaging;

constexpr int32_t kW = 2000, kH = 500;
constexpr double kPixels = double(kW) * kH;

// A picture with gradients and detail, so that every level of the cube occurs.
FramePtr Picture() {
  FramePtr f = CreateFrame(FRAMETYPE_RGB, kW, kH, 96);
  for (int32_t y = 0; y < kH; ++y) {
    uint8_t* row = LoadFrameLine(f.get(), 0, y, true);
    for (int32_t x = 0; x < kW; ++x) {
      row[3 * x] = uint8_t(x * 255 / (kW - 1));
      row[3 * x + 1] = uint8_t(y * 255 / (kH - 1));
      row[3 * x + 2] = uint8_t((x * 7 + y * 13) ^ (x >> 3));
    }
  }
  return f;
}

// The picture as the ordered dither takes it.
class COrderedSide {
 public:
  explicit COrderedSide(FrameHeader* picture) : m_block(FrameToDib(picture, nullptr)) {
    m_packed = static_cast<const uint8_t*>(GlobalLock(m_block));
    m_layout = CheckPackedDib(m_packed, GlobalSize(m_block));
    m_dc = CreateCompatibleDC(0);
  }
  ~COrderedSide() {
    DeleteDC(m_dc);
    GlobalUnlock(m_block);
    GlobalFree(m_block);
  }
  void Run() {
    HBITMAP bitmap = OrderedDither24To8(m_packed, m_layout, m_dc, {0, 0});
    benchmark::DoNotOptimize(bitmap);
    DeleteObject(bitmap);
  }

 private:
  HGLOBAL m_block;
  const uint8_t* m_packed = nullptr;
  PackedDibLayout m_layout;
  HDC m_dc = 0;
};

// A frame of the picture's size that holds a tenth of its rows in memory and swaps the rest
// to its cache file. Rows of 6000 bytes come ten to a 64 KB piece, so the memory beyond the
// fewest rows is counted in whole pieces.
FramePtr SwappingFrame(FrameHeader* picture) {
  InitFrameStore(nullptr, 0, 100);
  platform::SetMemoryBudgetForTests(0x4000000);
  const uint32_t used = 0x4000000 - GetFreeSpace(0);
  platform::SetMemoryBudgetForTests(
      uint32_t(used + FrameMinimumNeed(FRAMETYPE_RGB, kW, kH) + 3 * 65536));
  FramePtr f = CreateFrame(FRAMETYPE_RGB, kW, kH, 96);
  platform::SetMemoryBudgetForTests(0);
  InitFrameStore(nullptr, 1024, 75);
  if (!f) return nullptr;
  for (int32_t y = 0; y < kH; ++y) CopyFrameRow(picture, f.get(), y);
  return f;
}

// The buffers a frame holds rows in.
double RowsInMemory(const FrameHeader& f) {
  int32_t n = int32_t(f.stackEnd - f.stackPosition);
  for (int32_t y = 0; y < kH; ++y) n += f.rowPointers[y] ? 1 : 0;
  return double(n);
}

uint32_t ReadEveryRow(FrameHeader* f) {
  uint32_t sum = 0;
  for (int32_t y = 0; y < kH; ++y) sum += LoadFrameLine(f, 0, y, false)[y % (3 * kW)];
  return sum;
}

void BM_ConvertToIndexedDiffused(benchmark::State& state) {
  FramePtr picture = Picture();
  for (auto _ : state) {
    FramePtr indexed = ConvertFrame(picture.get(), FRAMETYPE_INDEXED, nullptr);
    benchmark::DoNotOptimize(indexed.get());
  }
  state.counters["pixels/s"] =
      benchmark::Counter(kPixels * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertToIndexedDiffused)->Unit(benchmark::kMillisecond);

void BM_OrderedDither24To8(benchmark::State& state) {
  FramePtr picture = Picture();
  COrderedSide ordered(picture.get());
  for (auto _ : state) ordered.Run();
  state.counters["pixels/s"] =
      benchmark::Counter(kPixels * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrderedDither24To8)->Unit(benchmark::kMillisecond);

void BM_ReadRowsThroughTheCache(benchmark::State& state) {
  FramePtr picture = Picture();
  FramePtr swapping = SwappingFrame(picture.get());
  if (!swapping) {
    state.SkipWithError("no swapping frame");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryRow(swapping.get()));
  state.counters["pixels/s"] =
      benchmark::Counter(kPixels * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rows_in_memory"] = RowsInMemory(*swapping);
}
BENCHMARK(BM_ReadRowsThroughTheCache)->Unit(benchmark::kMillisecond);

void BM_DiffusedAgainstOrdered(benchmark::State& state) {
  FramePtr picture = Picture();
  COrderedSide ordered(picture.get());
  bench::CAlternation rounds;
  for (auto _ : state) {
    rounds.Round(
        [&] {
          FramePtr indexed = ConvertFrame(picture.get(), FRAMETYPE_INDEXED, nullptr);
          benchmark::DoNotOptimize(indexed.get());
        },
        [&] { ordered.Run(); });
  }
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["ordered_ms"] = rounds.MedianB() * 1e3;
  state.counters["ratio"] = rounds.WallRatio();
  state.counters["cpu_ratio"] = rounds.CpuRatio();
  bench::PrintRatio("bench_imaging", "error diffusion to 8 bits / ordered dither of device bitmaps",
                    rounds, "none");
}
BENCHMARK(BM_DiffusedAgainstOrdered)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_CacheReadsAgainstOrdered(benchmark::State& state) {
  FramePtr picture = Picture();
  COrderedSide ordered(picture.get());
  FramePtr swapping = SwappingFrame(picture.get());
  if (!swapping) {
    state.SkipWithError("no swapping frame");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) {
    rounds.Round([&] { benchmark::DoNotOptimize(ReadEveryRow(swapping.get())); },
                 [&] { ordered.Run(); });
  }
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["ordered_ms"] = rounds.MedianB() * 1e3;
  state.counters["ratio"] = rounds.WallRatio();
  state.counters["cpu_ratio"] = rounds.CpuRatio();
  bench::PrintRatio("bench_imaging",
                    "every row read through the frame cache / ordered dither of device bitmaps",
                    rounds, "none");
}
BENCHMARK(BM_CacheReadsAgainstOrdered)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
