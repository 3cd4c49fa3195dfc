// Drawing paths through the render context on a 4K off-screen bitmap (3840 x 2160, 32
// bits): 10,000 random filled and outlined polygons per iteration through DrawPath, beside
// cairo filling and stroking the same polygons into an ARGB32 buffer without antialiasing.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "win/windows.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kPaths = 10000;

struct Shape {
  std::vector<geometry::PointL> points;
  uint8_t r, g, b;
};

std::vector<Shape> RandomShapes() {
  uint32_t seed = 2024;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::vector<Shape> shapes(kPaths);
  for (Shape& s : shapes) {
    const int32_t cx = static_cast<int32_t>(next(kW)), cy = static_cast<int32_t>(next(kH));
    const int32_t size = 8 + static_cast<int32_t>(next(200));
    const uint32_t n = 3 + next(6);
    for (uint32_t i = 0; i < n; ++i) {
      s.points.push_back({cx + static_cast<int32_t>(next(2 * size)) - size,
                          cy + static_cast<int32_t>(next(2 * size)) - size});
    }
    s.r = static_cast<uint8_t>(next(256));
    s.g = static_cast<uint8_t>(next(256));
    s.b = static_cast<uint8_t>(next(256));
  }
  return shapes;
}

void BM_DrawPath(benchmark::State& state) {
  graphics::AddEngineUser();
  graphics::CreateStockAttributes();
  const std::vector<Shape> shapes = RandomShapes();
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
  HBITMAP old = HBITMAP(SelectObject(dc, bitmap));
  {
    graphics::CRenderContext ctx;
    ctx.InitFromDC(dc);
    graphics::CSolidLineFill outline(graphics::MakeRgbColor(0, 0, 0), 0);
    ctx.SetLineFill(&outline, false);
    for (auto _ : state) {
      for (const Shape& s : shapes) {
        graphics::CSolidFill fill(graphics::MakeRgbColor(s.r, s.g, s.b), 1);
        ctx.SetInteriorFill(&fill, false);
        ctx.DrawPolyline(s.points.data(), static_cast<uint16_t>(s.points.size()), true);
      }
      benchmark::ClobberMemory();
    }
    ctx.SetInteriorFill(nullptr, false);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  graphics::ReleaseEngineUser();
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_DrawPath)->Unit(benchmark::kMillisecond);

void BM_CairoFillStroke(benchmark::State& state) {
  const std::vector<Shape> shapes = RandomShapes();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  for (auto _ : state) {
    for (const Shape& s : shapes) {
      cairo_new_path(cr);
      cairo_move_to(cr, s.points[0].x + 0.5, s.points[0].y + 0.5);
      for (size_t i = 1; i < s.points.size(); ++i) {
        cairo_line_to(cr, s.points[i].x + 0.5, s.points[i].y + 0.5);
      }
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, s.r / 255.0, s.g / 255.0, s.b / 255.0);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_CairoFillStroke)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
