// Image drawing on every repaint of a bitmap symbol: a 2000 x 1500 RGB frame drawn through
// DrawFrameScaled (the banded output over the device colour map) at 33 % and at 200 % onto a
// 32-bit and an 8-bit memory DC, beside StretchDIBits of the same picture as a 24-bit DIB onto
// the same DC, round by round. ratio is the median of the rounds' ratios of wall time (ours
// over StretchDIBits), cpu_ratio the same in processor time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_timing.h"
#include "graphics/imageref.h"
#include "imaging/dibimage.h"
#include "imaging/framedib.h"
#include "imaging/frameimage.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace {

using namespace imaging;

constexpr int32_t kW = 2000, kH = 1500;

FrameImage Picture() {
  FrameImage image;
  CreateFrameImage(FRAMETYPE_RGB, kW, kH, 96, image);
  for (int32_t y = 0; y < kH; ++y) {
    uint8_t* row = LoadFrameLine(image.frame.get(), 0, y, true);
    for (int32_t x = 0; x < kW; ++x) {
      row[3 * x] = uint8_t(x * 255 / (kW - 1));
      row[3 * x + 1] = uint8_t(y * 255 / (kH - 1));
      row[3 * x + 2] = uint8_t((x * 7 + y * 13) ^ (x >> 3));
    }
  }
  return image;
}

// A memory DC of the depth over a bitmap of the size.
class CMemoryTarget {
 public:
  CMemoryTarget(int bits, int32_t w, int32_t h) {
    HDC screen = GetDC(0);
    m_dc = CreateCompatibleDC(screen);
    m_bitmap = bits == 8 ? CreateBitmap(w, h, 1, 8, nullptr) : CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~CMemoryTarget() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc = 0;
  HBITMAP m_bitmap = 0;
  HGDIOBJ m_old = 0;
};

void Against(benchmark::State& state) {
  const int bits = int(state.range(0));
  const int32_t percent = int32_t(state.range(1));
  const int32_t w = kW * percent / 100, h = kH * percent / 100;
  FrameImage picture = Picture();
  DibImage dib;
  {
    HGLOBAL packed = FrameToDib(picture.frame.get(), nullptr);
    DibImageFromPackedDib(packed, dib);
    GlobalFree(packed);
  }
  CMemoryTarget target(bits, w, h);
  graphics::FrameOutputBuffers buffers;
  graphics::ImageOutput out;
  out.hdc = target.dc();
  out.buffers = &buffers;
  const geometry::BoundsL dest = {0, 0, w, h}, source = {0, 0, kW, kH};
  bench::CAlternation rounds;
  for (auto _ : state) {
    rounds.Round(
        [&] { benchmark::DoNotOptimize(DrawFrameScaled(picture, dest, source, out)); },
        [&] { benchmark::DoNotOptimize(StretchDibImage(out, dest, source, SRCCOPY, dib)); });
  }
  graphics::FreeFrameOutputBuffers(buffers);
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["stretchdibits_ms"] = rounds.MedianB() * 1e3;
  state.counters["ratio"] = rounds.WallRatio();
  state.counters["cpu_ratio"] = rounds.CpuRatio();
  char row[112];
  std::snprintf(row, sizeof row, "frame drawn at %d%%, %d bits, banded / StretchDIBits",
                int(state.range(1)), int(state.range(0)));
  bench::PrintRatio("bench_imagedraw", row, rounds, "none");
}
BENCHMARK(Against)
    ->ArgNames({"bits", "percent"})
    ->Args({32, 33})
    ->Args({32, 200})
    ->Args({8, 33})
    ->Args({8, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
