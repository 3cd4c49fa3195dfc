// Drawing paths through the render context on a 4K off-screen bitmap (3840 x 2160, 32
// bits): 10,000 random filled and outlined polygons per iteration through DrawPath, beside
// cairo filling (even-odd, as the solid fill's alternate rule) and stroking the same
// polygons into an ARGB32 buffer on the bitmap's page kind without antialiasing.
// BM_DrawPathAgainstCairo runs the two round by round and reports the ratio of their median times,
// and how many pixels the two pictures differ in (the rules differ only on edges: GDI's pen and
// half-open fill against cairo's pixel centres). ratio is the median of 9 rounds' ratios of wall
// time, cpu_ratio the same in processor time (steadier on a loaded machine).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench_pages.h"
#include "bench_shapes.h"
#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "platform/surface.h"
#include "win/windows.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kPaths = 10000;
// The two pictures may differ in at most this share of their pixels.
constexpr double kMostDifferingShare = 0.02;

using Shapes = std::vector<bench::RandomPolygon>;

class COursSide {
 public:
  COursSide() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    m_dc = CreateCompatibleDC(0);
    m_bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    m_old = HBITMAP(SelectObject(m_dc, m_bitmap));
    m_ctx.emplace();
    m_ctx->InitFromDC(m_dc);
    m_ctx->SetLineFill(&m_outline, false);
  }
  ~COursSide() {
    m_ctx->SetInteriorFill(nullptr, false);
    m_ctx->SetLineFill(nullptr, false);
    m_ctx.reset();  // before its DC goes
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    graphics::ReleaseEngineUser();
  }
  void Draw(const Shapes& shapes) {
    for (const bench::RandomPolygon& s : shapes) {
      graphics::CSolidFill fill(graphics::MakeRgbColor(s.r, s.g, s.b),
                                graphics::FILLRULE_ALTERNATE);
      m_ctx->SetInteriorFill(&fill, false);
      m_ctx->DrawPolyline(s.points.data(), static_cast<uint16_t>(s.points.size()), true);
    }
    m_ctx->SetInteriorFill(nullptr, false);
    benchmark::ClobberMemory();
  }
  void Clear() { PatBlt(m_dc, 0, 0, kW, kH, WHITENESS); }
  std::string PageKind() const {
    const platform::Surface& s = *platform::SurfaceOfDC(m_dc);
    return bench::PageKind(s.Row(0), s.Bytes().size());
  }
  // The picture as 0xRRGGBB per pixel, row by row.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> p(size_t{kW} * kH);
    if (GetBitmapBits(m_bitmap, static_cast<LONG>(p.size() * 4), p.data()) == 0) p.clear();
    for (uint32_t& v : p) v &= 0xFFFFFF;
    return p;
  }

 private:
  HDC m_dc;
  HBITMAP m_bitmap, m_old;
  std::optional<graphics::CRenderContext> m_ctx;
  graphics::CSolidLineFill m_outline{graphics::MakeRgbColor(0, 0, 0), 0};
};

class CCairoSide {
 public:
  CCairoSide() {
    // On the page kind of the bitmap the other side draws into.
    m_surface =
        cairo_image_surface_create_for_data(m_pixels.Data(), CAIRO_FORMAT_ARGB32, kW, kH, kStride);
    m_cr = cairo_create(m_surface);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(m_cr, 1.0);
  }
  ~CCairoSide() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  void Draw(const Shapes& shapes) {
    for (const bench::RandomPolygon& s : shapes) {
      cairo_new_path(m_cr);
      cairo_move_to(m_cr, s.points[0].x + 0.5, s.points[0].y + 0.5);
      for (size_t i = 1; i < s.points.size(); ++i) {
        cairo_line_to(m_cr, s.points[i].x + 0.5, s.points[i].y + 0.5);
      }
      cairo_close_path(m_cr);
      cairo_set_source_rgb(m_cr, s.r / 255.0, s.g / 255.0, s.b / 255.0);
      cairo_fill_preserve(m_cr);
      cairo_set_source_rgb(m_cr, 0, 0, 0);
      cairo_stroke(m_cr);
    }
    cairo_surface_flush(m_surface);
    benchmark::ClobberMemory();
  }
  void Clear() {
    cairo_save(m_cr);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
  }
  std::string PageKind() const { return bench::PageKind(m_pixels.Data(), m_pixels.Size()); }
  std::vector<uint32_t> Pixels() {
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    std::vector<uint32_t> p(size_t{kW} * kH);
    for (int y = 0; y < kH; ++y) {
      std::memcpy(&p[size_t{kW} * y], data + size_t(stride) * y, size_t{kW} * 4);
    }
    for (uint32_t& v : p) v &= 0xFFFFFF;
    return p;
  }

 private:
  static constexpr int kStride = kW * 4;
  bench::CPageBuffer m_pixels{size_t{kStride} * kH};
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
};

void BM_DrawPath(benchmark::State& state) {
  const Shapes shapes = bench::RandomPolygons(kPaths, kW, kH);
  COursSide ours;
  for (auto _ : state) ours.Draw(shapes);
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_DrawPath)->Unit(benchmark::kMillisecond);

void BM_CairoFillStroke(benchmark::State& state) {
  const Shapes shapes = bench::RandomPolygons(kPaths, kW, kH);
  CCairoSide cairo;
  for (auto _ : state) cairo.Draw(shapes);
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_CairoFillStroke)->Unit(benchmark::kMillisecond);

// Each iteration is one round of both sides, in turn; the reported time is the round's.
void BM_DrawPathAgainstCairo(benchmark::State& state) {
  const Shapes shapes = bench::RandomPolygons(kPaths, kW, kH);
  COursSide ours;
  CCairoSide cairo;
  ours.Clear();
  cairo.Clear();
  ours.Draw(shapes);
  cairo.Draw(shapes);
  const std::vector<uint32_t> a = ours.Pixels(), b = cairo.Pixels();
  int64_t differing = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) differing += a[i] != b[i];
  if (a.empty() || a.size() != b.size() ||
      static_cast<double>(differing) > kMostDifferingShare * a.size()) {
    state.SkipWithError("the two sides drew different pictures");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round([&] { ours.Draw(shapes); }, [&] { cairo.Draw(shapes); });
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["cairo_ms"] = rounds.MedianB() * 1e3;
  state.counters["ratio"] = rounds.WallRatio();
  state.counters["cpu_ratio"] = rounds.CpuRatio();
  state.counters["pixels_differing"] = static_cast<double>(differing);
  std::printf(
      "fill + stroke %d paths: %lld pixels differ; ours hash %016llx; the bitmap on %s, cairo's "
      "buffer on %s\n",
      kPaths, static_cast<long long>(differing),
      static_cast<unsigned long long>(bench::PictureHash(a)), ours.PageKind().c_str(),
      cairo.PageKind().c_str());
  bench::PrintRatio("bench_graphics", "fill and stroke 10,000 random paths, 4K / cairo", rounds,
                    "<= 0.22");
}
BENCHMARK(BM_DrawPathAgainstCairo)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
