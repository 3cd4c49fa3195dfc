// The software blit on the path of every VBM drawn on screen: a 1000 x 1000 24-bit VBM
// stretched to 1500 x 1500 onto a memory DC of the display at 32 and at 8 bits, beside the
// platform's StretchBlt of a GDI bitmap of the same pixels onto the same DC. The rounds
// alternate the two; ratio is the median of the rounds' ratios of wall time (the blit over
// StretchBlt), cpu_ratio the same in processor time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "imaging/softblit.h"
#include "imaging/vbm.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace {

using namespace imaging;

constexpr int kSource = 1000, kDest = 1500;

// The display settings and WIN.INI this program changes are those of a throwaway home unless
// one is given.
const bool g_home = [] {
  if (!std::getenv("INKSTRA_HOME")) {
    char dir[] = "/tmp/bench_blit.XXXXXX";
    if (mkdtemp(dir)) setenv("INKSTRA_HOME", dir, 1);
  }
  return true;
}();

// Restarts the display at a depth.
void SetDisplayBits(int bits) {
  std::ofstream(platform::HomeDir() + "/platform.ini")
      << "[display]\nBitsPerPixel=" << bits << "\nWidth=1024\nHeight=768\n";
  platform::ResetForTests();
}

uint32_t PictureColor(int x, int y) {
  return uint32_t(x * 255 / (kSource - 1)) | uint32_t(y * 255 / (kSource - 1)) << 8 |
         uint32_t((x * 7 + y * 13) & 0xFF) << 16;
}

// The same picture as a VBM and as a GDI bitmap, and the destination.
class CBlitSides {
 public:
  explicit CBlitSides(int bits) {
    SetDisplayBits(bits);
    // The probe is settled so that it does not write to the screen inside the timing.
    WriteProfileString("dedoza", "DisplayPColor", "292");
    WriteProfileString("dedoza", "Is15BitDevice", "0");
    ResetDisplayColorProbe();
    m_vbm = CreateVbmSized(kSource, kSource, 1, 24, GMEM_MOVEABLE);
    std::vector<uint8_t> row(size_t(GetVbmInfo(m_vbm, VBMINFO_ROW_BYTES)));
    std::vector<uint8_t> bits24(size_t((kSource * 3 + 1) / 2 * 2) * kSource);
    const size_t stride = bits24.size() / kSource;
    for (int y = 0; y < kSource; ++y) {
      for (int x = 0; x < kSource; ++x) {
        const uint32_t c = PictureColor(x, y);
        row[3 * x] = uint8_t(c);
        row[3 * x + 1] = uint8_t(c >> 8);
        row[3 * x + 2] = uint8_t(c >> 16);
        // GDI bitmaps hold blue, green, red.
        bits24[stride * y + 3 * x] = uint8_t(c >> 16);
        bits24[stride * y + 3 * x + 1] = uint8_t(c >> 8);
        bits24[stride * y + 3 * x + 2] = uint8_t(c);
      }
      WriteVbmRows(m_vbm, y, 1, row.data(), uint32_t(row.size()));
    }
    m_source = CreateBitmap(kSource, kSource, 1, 24, bits24.data());
    HDC screen = GetDC(0);
    m_sourceDc = CreateCompatibleDC(screen);
    m_destDc = CreateCompatibleDC(screen);
    m_dest = CreateCompatibleBitmap(screen, kDest, kDest);
    ReleaseDC(0, screen);
    m_oldSource = SelectObject(m_sourceDc, m_source);
    m_oldDest = SelectObject(m_destDc, m_dest);
    SetStretchBltMode(m_destDc, COLORONCOLOR);
  }
  ~CBlitSides() {
    SelectObject(m_sourceDc, m_oldSource);
    SelectObject(m_destDc, m_oldDest);
    DeleteDC(m_sourceDc);
    DeleteDC(m_destDc);
    DeleteObject(m_source);
    DeleteObject(m_dest);
    FreeVbm(m_vbm);
    WriteProfileString("dedoza", nullptr, nullptr);
    ResetDisplayColorProbe();
  }
  bool Ready() const { return m_vbm && m_source && m_dest && m_oldDest; }
  void Blit() {
    const int16_t ok = BlitImage(m_vbm, 0, 0, m_destDc, POINT{kSource, kSource}, POINT{0, 0},
                                 POINT{kDest, kDest}, POINT{0, 0}, SRCCOPY, 0, nullptr);
    benchmark::DoNotOptimize(ok);
  }
  void Stretch() {
    benchmark::DoNotOptimize(
        StretchBlt(m_destDc, 0, 0, kDest, kDest, m_sourceDc, 0, 0, kSource, kSource, SRCCOPY));
  }

 private:
  DeviceBitmap m_vbm = 0;
  HBITMAP m_source = 0, m_dest = 0;
  HDC m_sourceDc = 0, m_destDc = 0;
  HGDIOBJ m_oldSource = 0, m_oldDest = 0;
};

void BM_BlitAgainstStretchBlt(benchmark::State& state) {
  CBlitSides sides(int(state.range(0)));
  if (!sides.Ready()) {
    state.SkipWithError("no bitmaps");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round([&] { sides.Blit(); }, [&] { sides.Stretch(); });
  state.counters["blit_ms"] = rounds.MedianA() * 1e3;
  state.counters["stretchblt_ms"] = rounds.MedianB() * 1e3;
  state.counters["ratio"] = rounds.WallRatio();
  state.counters["cpu_ratio"] = rounds.CpuRatio();
  char row[96];
  std::snprintf(row, sizeof row, "software blit of a %d-bit VBM / StretchBlt of the same picture",
                int(state.range(0)));
  bench::PrintRatio("bench_blit", row, rounds, "none");
}
BENCHMARK(BM_BlitAgainstStretchBlt)
    ->Arg(32)
    ->Arg(8)
    ->ArgName("display_bits")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
