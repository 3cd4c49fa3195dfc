// Clipping through a clip group on a 4K off-screen bitmap (3840 x 2160, 32 bits): 10,000
// random filled and outlined polygons per iteration drawn inside a clip group whose outline
// is a 24-point star, beside cairo without antialiasing clipping the same polygons to the
// same outline in an ARGB32 buffer on the bitmap's page kind. BM_SoftwareClippedAgainstCairo
// has the software clipper do the work (the device could clip to a polygon itself, so the
// engine is told to clip in software, as it does for devices that cannot);
// BM_DeviceClippedAgainstCairo leaves the clip to the device's region. Each compares the two
// pictures, then times the two round by round and prints the ratio.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench_pages.h"
#include "bench_shapes.h"
#include "bench_timing.h"
#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"
#include "platform/surface.h"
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

// The two pictures may differ in at most this share of their pixels (edges: GDI's pen and
// half-open fill against cairo's pixel centres, on the polygons and on the clip's outline).
constexpr double kMostDifferingShare = 0.02;

// The render context on the 4K bitmap with the star clip in force through the software
// clipper: the device would clip to a polygon itself, so the engine is told to clip in
// software (ForceXISClipping), as it does for devices that cannot.
class COursSide {
 public:
  // software: the star through the software clipper, else through the device's clip.
  explicit COursSide(bool software = true) {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    m_forced = graphics::Engine().settings.forceXISClipping;
    graphics::Engine().settings.forceXISClipping = software ? 1 : 0;
    m_dc = CreateCompatibleDC(0);
    m_bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    m_old = HBITMAP(SelectObject(m_dc, m_bitmap));
    // White outside the clip, where nothing draws: a clear through the device's clip
    // reaches only the inside.
    PatBlt(m_dc, 0, 0, kW, kH, WHITENESS);
    m_ctx.emplace();
    m_ctx->InitFromDC(m_dc);
    m_ctx->SetLineFill(&m_outline, false);
    const std::vector<geometry::PointL> clip = ClipOutline();
    m_ctx->BeginClipPath(1, graphics::PATHCOLL_AREAS | graphics::PATHCOLL_CLOSED_GROUPS);
    m_ctx->DrawPolyline(clip.data(), static_cast<uint16_t>(clip.size()), true);
    m_pushed = m_ctx->EndClipPath(false);
    m_clipped = m_pushed && (m_ctx->SoftwareClipper() != nullptr) == software;
  }
  ~COursSide() {
    if (m_pushed) m_ctx->PopClip();
    m_ctx->SetInteriorFill(nullptr, false);
    m_ctx->SetLineFill(nullptr, false);
    m_ctx.reset();  // before its DC goes
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    graphics::Engine().settings.forceXISClipping = m_forced;
    graphics::ReleaseEngineUser();
  }
  bool Clipped() const { return m_clipped; }
  void Draw(const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) {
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
  int16_t m_forced = 0;
  HDC m_dc;
  HBITMAP m_bitmap, m_old;
  std::optional<graphics::CRenderContext> m_ctx;
  graphics::CSolidLineFill m_outline{graphics::MakeRgbColor(0, 0, 0), 0};
  bool m_pushed = false;
  bool m_clipped = false;
};

// cairo without antialiasing, the same polygons filled (even-odd) and stroked inside the same
// outline as its clip.
class CCairoSide {
 public:
  CCairoSide() {
    // On the page kind of the bitmap the other side draws into.
    m_surface =
        cairo_image_surface_create_for_data(m_pixels.Data(), CAIRO_FORMAT_ARGB32, kW, kH, kStride);
    m_cr = cairo_create(m_surface);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);  // the solid fill's alternate rule
    cairo_set_line_width(m_cr, 1.0);
    const std::vector<geometry::PointL> clip = ClipOutline();
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, clip[0].x + 0.5, clip[0].y + 0.5);
    for (size_t i = 1; i < clip.size(); ++i) cairo_line_to(m_cr, clip[i].x + 0.5, clip[i].y + 0.5);
    cairo_close_path(m_cr);
    cairo_clip(m_cr);
  }
  ~CCairoSide() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  void Draw(const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) {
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
  // White inside the clip; outside it the buffer stays white from its clearing below.
  void Clear() {
    cairo_save(m_cr);
    cairo_reset_clip(m_cr);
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

void BM_SoftwareClippedDrawPath(benchmark::State& state) {
  const std::vector<Shape> shapes = RandomShapes();
  COursSide ours;
  if (!ours.Clipped()) {
    state.SkipWithError("no clipper");
    return;
  }
  for (auto _ : state) ours.Draw(shapes);
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_SoftwareClippedDrawPath)->Unit(benchmark::kMillisecond);

// Each iteration is one round of both sides, in turn, after the two pictures were compared.
void ClippedAgainstCairo(benchmark::State& state, bool software) {
  const std::vector<Shape> shapes = RandomShapes();
  COursSide ours(software);
  CCairoSide cairo;
  if (!ours.Clipped()) {
    state.SkipWithError(software ? "no clipper" : "the device did not take the clip");
    return;
  }
  ours.Clear();
  cairo.Clear();
  ours.Draw(shapes);
  cairo.Draw(shapes);
  const std::vector<uint32_t> a = ours.Pixels(), b = cairo.Pixels();
  int64_t differing = 0, inked = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    differing += a[i] != b[i];
    inked += b[i] != 0xFFFFFF;
  }
  std::printf(
      "clipped draw: %lld of %zu pixels differ from cairo's (%lld inked); ours hash %016llx\n",
      static_cast<long long>(differing), a.size(), static_cast<long long>(inked),
      static_cast<unsigned long long>(bench::PictureHash(a)));
  if (a.empty() || a.size() != b.size() || inked == 0 ||
      static_cast<double>(differing) > kMostDifferingShare * double(a.size())) {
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
  std::printf("clipped draw: the bitmap on %s, cairo's buffer on %s\n", ours.PageKind().c_str(),
              cairo.PageKind().c_str());
  bench::PrintRatio("bench_clip",
                    software ? "10,000 polygons in a 12-point star clip, software clipper / cairo"
                             : "10,000 polygons in a 12-point star clip, device clip / cairo",
                    rounds, software ? "<= 1.0" : "<= 0.8");
}

void BM_SoftwareClippedAgainstCairo(benchmark::State& state) {
  ClippedAgainstCairo(state, true);
}
BENCHMARK(BM_SoftwareClippedAgainstCairo)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_DeviceClippedAgainstCairo(benchmark::State& state) {
  ClippedAgainstCairo(state, false);
}
BENCHMARK(BM_DeviceClippedAgainstCairo)->Unit(benchmark::kMillisecond)->Iterations(9);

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
  CCairoSide cairo;
  for (auto _ : state) cairo.Draw(shapes);
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_CairoClippedFillStroke)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
