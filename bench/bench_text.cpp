// Text turned into glyph outlines: 200 runs of "Hamburgefonts 42" per iteration at sizes
// from 10 to 100 units, by the render context through its glyph cache (outlines fetched
// once per character and scaled per use), beside cairo's text path of the same face and
// sizes, which asks its font for every glyph at every size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>

#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/outlinefonts.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace {

constexpr const char* kText = "Hamburgefonts 42";
constexpr int kRuns = 200;

int32_t SizeOf(int run) {
  return 10 + (run * 7) % 91;
}

void BM_EngineTextToPaths(benchmark::State& state) {
  graphics::AddEngineUser();
  graphics::CreateStockAttributes();
  {
    graphics::CRenderContext ctx;
    ctx.InitWithoutDevice();
    graphics::FontRecord font;
    font.weight = 400;
    std::strcpy(font.faceName, "Liberation Sans");
    size_t pieces = 0;
    for (auto _ : state) {
      for (int run = 0; run < kRuns; ++run) {
        font.height = SizeOf(run);
        ctx.SetFont(font);
        geometry::Path path;
        ctx.DrawTextRun(graphics::OUTLINE_BEZIERS, nullptr, -1, kText, {0, 0}, path);
        pieces += path.count();
      }
    }
    benchmark::DoNotOptimize(pieces);
  }
  graphics::DestroyStockAttributes();
  graphics::ReleaseEngineUser();
}
BENCHMARK(BM_EngineTextToPaths)->Unit(benchmark::kMillisecond);

void BM_CairoTextPath(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  size_t segments = 0;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      cairo_set_font_size(cr, SizeOf(run));
      cairo_new_path(cr);
      cairo_move_to(cr, 0, 0);
      cairo_text_path(cr, kText);
      cairo_path_t* path = cairo_copy_path(cr);
      segments += size_t(path->num_data);
      cairo_path_destroy(path);
    }
  }
  benchmark::DoNotOptimize(segments);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoTextPath)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
