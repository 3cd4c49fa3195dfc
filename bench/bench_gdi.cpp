// The software GDI on a 4K surface (3840 x 2160, 32 bits): solid polygon fills,
// BitBlt SRCCOPY and StretchDIBits, each beside memset/memcpy of the same bytes
// and, for the fills, cairo filling the same polygons without antialiasing.
// Bytes are those of the pixels written.
//
// BM_FillAgainstMemset fills a large polygon (argument 0: the 64-sided one; 1: the whole
// surface) round by round beside a memset of exactly the runs it covers, row by row, beside
// the same runs written with streaming stores (the limit of a fill that goes to memory), and
// beside one memset of the same byte count; run_ratio, stream_ratio and block_ratio are
// medians of the rounds' ratios (wall time; cpu_ in processor time). Every buffer the
// contenders write lies on the page kind of the surface (2 MiB pages), and cairo draws into
// such a buffer too.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <emmintrin.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_pages.h"
#include "bench_timing.h"
#include "platform/surface.h"
#include "win/windows.h"

namespace {

constexpr int kW = 3840, kH = 2160;

// A memory DC with a 4K bitmap.
struct Target {
  HDC dc;
  HBITMAP bm, old;
  Target() {
    dc = CreateCompatibleDC(0);
    bm = CreateBitmap(kW, kH, 1, 32, nullptr);
    old = HBITMAP(SelectObject(dc, bm));
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
};

// A 64-sided polygon inscribed in the surface, and a 5-pointed star.
std::vector<POINT> Shape(bool star) {
  std::vector<POINT> pts;
  int n = star ? 5 : 64;
  for (int i = 0; i < n; ++i) {
    double a = (star ? i * 4.0 * M_PI / 5 : i * 2.0 * M_PI / n) - M_PI / 2;
    pts.push_back(POINT{int16_t(kW / 2 + std::cos(a) * (kH / 2 - 2)),
                        int16_t(kH / 2 + std::sin(a) * (kH / 2 - 2))});
  }
  return pts;
}

int64_t Covered(const std::vector<POINT>& pts) {
  HRGN r = CreatePolygonRgn(pts.data(), int(pts.size()), WINDING);
  int64_t n = 0;
  RECT box;
  GetRgnBox(r, &box);
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; x += 1) n += PtInRegion(r, x, y) ? 1 : 0;
  DeleteObject(r);
  return n;
}

void BM_GdiPolygonFill(benchmark::State& state) {
  Target t;
  std::vector<POINT> pts = Shape(state.range(0) == 1);
  HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
  SelectObject(t.dc, b);
  SelectObject(t.dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(t.dc, WINDING);
  for (auto _ : state) Polygon(t.dc, pts.data(), int(pts.size()));
  state.SetBytesProcessed(state.iterations() * Covered(pts) * 4);
  SelectObject(t.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
}
BENCHMARK(BM_GdiPolygonFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CairoPolygonFill(benchmark::State& state) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kW);
  bench::CPageBuffer pixels(size_t(stride) * kH);
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(pixels.Data(), CAIRO_FORMAT_RGB24, kW, kH, stride);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_source_rgb(cr, 10 / 255.0, 200 / 255.0, 30 / 255.0);
  std::vector<POINT> pts = Shape(state.range(0) == 1);
  for (auto _ : state) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  state.SetBytesProcessed(state.iterations() * Covered(pts) * 4);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}
BENCHMARK(BM_CairoPolygonFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 64-sided polygon, or the whole surface as a polygon.
std::vector<POINT> LargeShape(int which) {
  if (which == 0) return Shape(false);
  return {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
}

struct Run {
  int32_t y, x0, x1;
};

// The runs a fill covers: the changed pixels of each row, found on a cleared surface.
std::vector<Run> CoveredRuns(Target& t, const std::vector<POINT>& pts) {
  PatBlt(t.dc, 0, 0, kW, kH, BLACKNESS);
  Polygon(t.dc, pts.data(), int(pts.size()));
  const platform::Surface& s = *platform::SurfaceOfDC(t.dc);
  std::vector<Run> runs;
  for (int32_t y = 0; y < kH; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(s.Row(y));
    for (int32_t x = 0; x < kW;) {
      if (!(row[x] & 0xFFFFFF)) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < kW && (row[x] & 0xFFFFFF)) ++x;
      runs.push_back(Run{y, start, x});
    }
  }
  return runs;
}

void BM_FillAgainstMemset(benchmark::State& state) {
  Target t;
  const std::vector<POINT> pts = LargeShape(int(state.range(0)));
  HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
  SelectObject(t.dc, b);
  SelectObject(t.dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(t.dc, WINDING);
  const std::vector<Run> runs = CoveredRuns(t, pts);
  int64_t pixels = 0;
  for (const Run& r : runs) pixels += r.x1 - r.x0;
  // The surface's rows are its width apart, as the memset target's are.
  const platform::Surface& surface = *platform::SurfaceOfDC(t.dc);
  if (surface.Stride() != kW * 4) {
    state.SkipWithError("the surface's rows are not 4 x its width apart");
    return;
  }
  bench::CPageBuffer targetBytes(size_t(kW) * kH * 4), blockBytes(size_t(pixels) * 4);
  uint32_t* const target = targetBytes.Data<uint32_t>();
  uint32_t* const block = blockBytes.Data<uint32_t>();
  std::printf("pages: the surface on %s, the runs' target on %s, the block on %s\n",
              bench::PageKind(surface.Row(0), surface.Bytes().size()).c_str(),
              bench::PageKind(target, targetBytes.Size()).c_str(),
              bench::PageKind(block, blockBytes.Size()).c_str());
  bench::CAlternation againstRuns, againstStream, againstBlock;
  int value = 1;
  const auto ours = [&] {
    Polygon(t.dc, pts.data(), int(pts.size()));
    benchmark::ClobberMemory();
  };
  const auto memsetRuns = [&] {
    for (const Run& r : runs)
      std::memset(&target[size_t(r.y) * kW + size_t(r.x0)], value, size_t(r.x1 - r.x0) * 4);
    ++value;
    benchmark::ClobberMemory();
  };
  // The same runs stored past the cache, 64 bytes at a time between the aligned ends.
  const auto streamRuns = [&] {
    const uint32_t v = uint32_t(value++);
    const __m128i q = _mm_set1_epi32(int32_t(v));
    for (const Run& r : runs) {
      uint32_t* p = &target[size_t(r.y) * kW + size_t(r.x0)];
      uint32_t* const e = p + (r.x1 - r.x0);
      for (; p < e && (reinterpret_cast<uintptr_t>(p) & 63); ++p) *p = v;
      for (; p + 16 <= e; p += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), q);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 4), q);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 8), q);
        _mm_stream_si128(reinterpret_cast<__m128i*>(p + 12), q);
      }
      for (; p < e; ++p) *p = v;
    }
    _mm_sfence();
    benchmark::ClobberMemory();
  };
  const auto memsetBlock = [&] {
    std::memset(block, value++, size_t(pixels) * 4);
    benchmark::ClobberMemory();
  };
  for (auto _ : state) {
    againstRuns.Round(ours, memsetRuns);
    againstStream.Round(ours, streamRuns);
    againstBlock.Round(ours, memsetBlock);
  }
  state.counters["ours_ms"] = againstRuns.MedianA() * 1e3;
  state.counters["runs_ms"] = againstRuns.MedianB() * 1e3;
  state.counters["stream_ms"] = againstStream.MedianB() * 1e3;
  state.counters["block_ms"] = againstBlock.MedianB() * 1e3;
  state.counters["run_ratio"] = againstRuns.WallRatio();
  state.counters["stream_ratio"] = againstStream.WallRatio();
  state.counters["block_ratio"] = againstBlock.WallRatio();
  state.counters["cpu_run_ratio"] = againstRuns.CpuRatio();
  state.counters["cpu_stream_ratio"] = againstStream.CpuRatio();
  state.counters["cpu_block_ratio"] = againstBlock.CpuRatio();
  state.counters["MB"] = double(pixels) * 4 / 1e6;
  const std::string shape = state.range(0) ? "whole-surface fill" : "64-sided polygon fill";
  char mb[32];
  std::snprintf(mb, sizeof mb, " (%.1f MB)", double(pixels) * 4 / 1e6);
  bench::PrintRatio("bench_gdi", (shape + mb + " / memset of its runs").c_str(), againstRuns,
                    state.range(0) ? "<= 0.85" : "none");
  bench::PrintRatio("bench_gdi", (shape + mb + " / streaming stores of its runs").c_str(),
                    againstStream, "none (the limit)");
  bench::PrintRatio("bench_gdi", (shape + mb + " / one memset of as many bytes").c_str(),
                    againstBlock, "none");
  SelectObject(t.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
}
BENCHMARK(BM_FillAgainstMemset)->Arg(0)->Arg(1)->Iterations(41)->Unit(benchmark::kMillisecond);

void BM_Memset(benchmark::State& state) {
  bench::CPageBuffer buf(size_t(kW) * kH * 4);
  for (auto _ : state) {
    std::memset(buf.Data(), int(state.iterations() & 0xFF), buf.Size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.Size()));
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
  bench::CPageBuffer a(size_t(kW) * kH * 4), b(a.Size());
  std::memset(a.Data(), 1, a.Size());
  for (auto _ : state) {
    std::memcpy(b.Data(), a.Data(), a.Size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.Size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_GdiBitBltSrcCopy(benchmark::State& state) {
  Target a, b;
  PatBlt(a.dc, 0, 0, kW, kH, WHITENESS);
  for (auto _ : state) BitBlt(b.dc, 0, 0, kW, kH, a.dc, 0, 0, SRCCOPY);
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_GdiBitBltSrcCopy)->Unit(benchmark::kMillisecond);

void BM_GdiStretchDIBits(benchmark::State& state) {
  Target t;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = kW;
  bi.bmiHeader.biHeight = kH;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  std::vector<uint8_t> bits(size_t((kW * 3 + 3) & ~3) * kH);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(i * 7);
  // Argument 1 draws at half size, so that every pixel is sampled.
  int div = int(state.range(0));
  SetStretchBltMode(t.dc, COLORONCOLOR);
  for (auto _ : state)
    StretchDIBits(t.dc, 0, 0, kW / div, kH / div, 0, 0, kW, kH, bits.data(), &bi, DIB_RGB_COLORS,
                  SRCCOPY);
  state.SetBytesProcessed(int64_t(state.iterations()) * (kW / div) * (kH / div) * 4);
}
BENCHMARK(BM_GdiStretchDIBits)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
