// Software clipping through a clip group on a 4K off-screen bitmap (3840 x 2160, 32 bits):
// 10,000 random filled and outlined polygons per iteration drawn inside a clip group whose
// outline (a 24-point star) the device cannot clip to, so the software clipper does the
// work; beside cairo without antialiasing clipping the same polygons to the same outline in
// an ARGB32 buffer.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_shapes.h"
#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"
#include "win/windows.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kPaths = 10000;

using Shape = bench::RandomPolygon;

std::vector<Shape> RandomShapes() {
  return bench::RandomPolygons(kPaths, kW, kH);
}

// A twelve-pointed star over most of the bitmap: an outline no rectangle clip can express.
std::vector<geometry::PointL> ClipOutline() {
  std::vector<geometry::PointL> points;
  for (int i = 0; i < 24; ++i) {
    const double a = i * M_PI / 12, r = (i % 2) ? 700.0 : 1050.0;
    points.push_back({static_cast<int32_t>(std::lround(kW / 2 + 1.6 * r * std::cos(a))),
                      static_cast<int32_t>(std::lround(kH / 2 + r * std::sin(a)))});
  }
  return points;
}

void BM_SoftwareClippedDrawPath(benchmark::State& state) {
  graphics::AddEngineUser();
  graphics::CreateStockAttributes();
  const std::vector<Shape> shapes = RandomShapes();
  const std::vector<geometry::PointL> clip = ClipOutline();
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
  HBITMAP old = HBITMAP(SelectObject(dc, bitmap));
  {
    graphics::CRenderContext ctx;
    ctx.InitFromDC(dc);
    graphics::CSolidLineFill outline(graphics::MakeRgbColor(0, 0, 0), 0);
    ctx.SetLineFill(&outline, false);
    ctx.BeginClipPath(1, graphics::PATHCOLL_AREAS | graphics::PATHCOLL_CLOSED_GROUPS);
    ctx.DrawPolyline(clip.data(), static_cast<uint16_t>(clip.size()), true);
    if (!ctx.EndClipPath(false) || !ctx.SoftwareClipper()) state.SkipWithError("no clipper");
    for (auto _ : state) {
      for (const Shape& s : shapes) {
        graphics::CSolidFill fill(graphics::MakeRgbColor(s.r, s.g, s.b), 1);
        ctx.SetInteriorFill(&fill, false);
        ctx.DrawPolyline(s.points.data(), static_cast<uint16_t>(s.points.size()), true);
      }
      benchmark::ClobberMemory();
    }
    ctx.PopClip();
    ctx.SetInteriorFill(nullptr, false);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  graphics::ReleaseEngineUser();
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_SoftwareClippedDrawPath)->Unit(benchmark::kMillisecond);

// The span engine alone: the same requests with callbacks that only count what they get.
class CountingEngine : public graphics::SpanEngine {
 public:
  int16_t DrawPolyline(const geometry::PointL*, uint16_t count, int16_t) override {
    points += count;
    return 1;
  }
  int16_t Blit(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) override {
    return 1;
  }
  int16_t StretchBlit(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) override {
    return 1;
  }
  int16_t FillRect(const geometry::BoundsL&) override {
    ++rects;
    return 1;
  }
  void SetInteriorFill(const graphics::CInteriorFill*) override {}
  void SetLineFill(const graphics::CLineFill*) override {}
  int64_t points = 0, rects = 0;
};

void BM_SpanEngineOnly(benchmark::State& state) {
  const std::vector<Shape> shapes = RandomShapes();
  const std::vector<geometry::PointL> clip = ClipOutline();
  CountingEngine engine;
  graphics::DeviceCapsBlock caps{};
  caps.technology = 1;
  if (!engine.Init(caps)) state.SkipWithError("no engine");
  engine.SetMode(3);
  engine.SetScanLimits({0, 0, kW - 1, kH - 1});
  const geometry::PolygonView outline(clip);
  engine.SetCurrentClip(engine.AddClipRegion(std::span(&outline, 1), 1, nullptr));
  graphics::CSolidLineFill line(graphics::MakeRgbColor(0, 0, 0), 0);
  for (auto _ : state) {
    for (const Shape& s : shapes) {
      graphics::CSolidFill fill(graphics::MakeRgbColor(s.r, s.g, s.b), 1);
      const geometry::PolygonView polygon(s.points);
      engine.FillPolygons(std::span(&polygon, 1), nullptr, fill, line, false);
    }
    benchmark::ClobberMemory();
  }
  state.counters["rects"] = double(engine.rects) / double(state.iterations());
  state.counters["points"] = double(engine.points) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_SpanEngineOnly)->Unit(benchmark::kMillisecond);

void BM_CairoClippedFillStroke(benchmark::State& state) {
  const std::vector<Shape> shapes = RandomShapes();
  const std::vector<geometry::PointL> clip = ClipOutline();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // the solid fill's alternate rule
  cairo_set_line_width(cr, 1.0);
  cairo_new_path(cr);
  cairo_move_to(cr, clip[0].x + 0.5, clip[0].y + 0.5);
  for (size_t i = 1; i < clip.size(); ++i) cairo_line_to(cr, clip[i].x + 0.5, clip[i].y + 0.5);
  cairo_close_path(cr);
  cairo_clip(cr);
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
BENCHMARK(BM_CairoClippedFillStroke)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
