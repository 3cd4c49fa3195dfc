// Wide lines on a 4K off-screen bitmap (3840 x 2160, 32 bits): 10,000 random polylines per
// iteration with mixed caps, joins, widths and dashes, stroked by the engine's wide line
// stroker into polygons that the software GDI fills; beside cairo's stroker without
// antialiasing on the same polylines in an ARGB32 buffer.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "graphics/engine.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "win/windows.h"

namespace {

// Times two strokers on one seeded list of polylines, so their rates compare like for like. Each
// benchmark builds the list, the drawing target and the drawing state before its timed loop,
// strokes the whole list once per iteration, and frees the target afterwards. Both report
// polylines as items, which makes items per second the figure to compare.
constexpr int kW = 3840, kH = 2160;
constexpr int kPaths = 10000;

struct Stroke {
  std::vector<geometry::PointL> points;
  int32_t width;
  uint8_t cap, join,
      dash;  // engine codes: cap 0 round 1 butt 2 square, join 0 round 1 bevel 2 miter
  uint8_t r, g, b;
};

// The fixed seed gives both benchmarks the same list. Every value comes from one generator, so
// adding, removing or reordering a call to next changes all the strokes after it.
std::vector<Stroke> RandomStrokes() {
  uint32_t seed = 4711;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of a generator modulo 2^32 repeat after short periods, so the lowest eight are
    // dropped.
    return (seed >> 8) % n;
  };
  std::vector<Stroke> strokes(kPaths);
  for (Stroke& s : strokes) {
    int32_t x = static_cast<int32_t>(next(kW)), y = static_cast<int32_t>(next(kH));
    const uint32_t n = 2 + next(6);
    for (uint32_t i = 0; i < n; ++i) {
      s.points.push_back({x, y});
      // Each step is -80 to 80 on either axis, so a line that starts near an edge can run off the
      // bitmap.
      x += static_cast<int32_t>(next(161)) - 80;
      y += static_cast<int32_t>(next(161)) - 80;
    }
    s.width = 2 + static_cast<int32_t>(next(15));
    s.cap = static_cast<uint8_t>(next(3));
    s.join = static_cast<uint8_t>(next(3));
    // About one stroke in four is dashed, with style 1 to 3; 0 means solid.
    s.dash = next(4) == 0 ? static_cast<uint8_t>(1 + next(3)) : 0;
    s.r = static_cast<uint8_t>(next(256));
    s.g = static_cast<uint8_t>(next(256));
    s.b = static_cast<uint8_t>(next(256));
  }
  return strokes;
}

void BM_EngineWideLines(benchmark::State& state) {
  graphics::AddEngineUser();
  graphics::CreateStockAttributes();
  const std::vector<Stroke> strokes = RandomStrokes();
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
  HBITMAP old = HBITMAP(SelectObject(dc, bitmap));
  {
    graphics::CRenderContext ctx;
    ctx.InitFromDC(dc);
    ctx.SetFlags(ctx.GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
    ctx.SetInteriorFill(graphics::StockInvisibleFill(), false);
    // Sized once and filled before timing: the addresses handed to ctx stay valid and the paint
    // allocations are not measured.
    std::vector<graphics::CWideLineFill> lines(strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i) {
      const Stroke& s = strokes[i];
      lines[i].widthX = lines[i].widthY = s.width;
      // The join sits above the cap from bit 3: cap 2 with join 1 gives 2 | 8 = 10.
      lines[i].flags = static_cast<uint8_t>(s.cap | (s.join << 3));
      lines[i].dashStyle = s.dash;
      lines[i].SetPaint(
          std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(s.r, s.g, s.b)));
    }
    for (auto _ : state) {
      for (size_t i = 0; i < strokes.size(); ++i) {
        ctx.SetLineFill(&lines[i], false);
        ctx.DrawPolyline(strokes[i].points.data(), static_cast<uint16_t>(strokes[i].points.size()),
                         false);
      }
      benchmark::ClobberMemory();
    }
    // lines is declared after ctx and so destroyed first; this keeps ctx from being left with one
    // of its elements.
    ctx.SetLineFill(nullptr, false);
  }
  // GDI does not delete a bitmap still selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  graphics::ReleaseEngineUser();
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_EngineWideLines)->Unit(benchmark::kMillisecond);

void BM_CairoWideLines(benchmark::State& state) {
  const std::vector<Stroke> strokes = RandomStrokes();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Indexed by the engine's cap codes, so the order must match them; the same holds for joins.
  const cairo_line_cap_t caps[3] = {CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_BUTT,
                                    CAIRO_LINE_CAP_SQUARE};
  const cairo_line_join_t joins[3] = {CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL,
                                      CAIRO_LINE_JOIN_MITER};
  for (auto _ : state) {
    for (const Stroke& s : strokes) {
      cairo_set_source_rgb(cr, s.r / 255.0, s.g / 255.0, s.b / 255.0);
      cairo_set_line_width(cr, s.width);
      cairo_set_line_cap(cr, caps[s.cap]);
      cairo_set_line_join(cr, joins[s.join]);
      // The engine's patterns: one bit a line width (style 1: 4 on 1 off, 2: 1 on 1 off,
      // 3: 4 on 1 off 1 on 1 off).
      static const double p1[] = {4, 1}, p2[] = {1, 1}, p3[] = {4, 1, 1, 1};
      const double* p = s.dash == 1 ? p1 : s.dash == 2 ? p2 : p3;
      const int n = s.dash == 3 ? 4 : 2;
      double d[4];
      // Cairo takes dash lengths in user units: style 1 at width 5 becomes 20 on, 5 off. A solid
      // stroke fills d too, but the count of 0 below turns dashing off.
      for (int i = 0; i < n; ++i) d[i] = p[i] * s.width;
      cairo_set_dash(cr, d, s.dash ? n : 0, 0);
      cairo_move_to(cr, s.points[0].x, s.points[0].y);
      for (size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr, s.points[i].x, s.points[i].y);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_CairoWideLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
