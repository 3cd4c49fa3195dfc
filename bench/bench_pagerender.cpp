// A page of 100,000 symbols (ten-pointed stars, rectangles and ellipses, each filled with a colour
// of its own and outlined in black) drawn by the engine into a 2000 x 2000 bitmap, beside librsvg
// rendering the same content, written as SVG with the same fit, into a cairo image of the same
// size without antialiasing (crisp edges) in the same run. The two pictures are compared first:
// a pixel on which they differ must lie on an edge, that is, its colour in either picture must
// appear within two pixels of it in the other (the two rasterisers place edges by rules of their
// own: half-open fills and the pen against pixel centres). Then both are timed round by round
// in thread processor time.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_pages.h"
#include "bench_shapes.h"
#include "bench_timing.h"
#include "document/drawing.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "platform/surface.h"
#include "renderlib/pageaccess.h"
#include "renderlib/pagedrawing.h"
#include "win/windows.h"

namespace {

constexpr int kSymbols = 100000;
constexpr int kSize = 2000;
constexpr int32_t kWorld = 200000;
constexpr int32_t kMargin = 2000;

// The page and its symbols' SVG elements, from the same numbers.
struct Content {
  std::unique_ptr<document::CPage> page;
  std::string svgBody;
};

Content MakeContent() {
  Content c;
  auto layer = std::make_unique<document::CLayer>();
  std::mt19937 rng(11);
  for (int i = 0; i < kSymbols; ++i) {
    const int32_t x = int32_t(rng() % kWorld), y = int32_t(rng() % kWorld);
    const int32_t size = 150 + int32_t(rng() % 900);
    const uint8_t r = uint8_t(rng()), g = uint8_t(rng()), b = uint8_t(rng());
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", r, g, b);
    document::CShape* shape = nullptr;
    if (i % 3 == 2) {
      const int32_t h = size / 2 + int32_t(rng() % 500);
      shape = new document::CEllipseShape(geometry::BoundsL{x, y, x + size, y + h});
      c.svgBody += "<ellipse fill='" + std::string(colour) + "' cx='" +
                   std::to_string(x + size / 2.0) + "' cy='" + std::to_string(y + h / 2.0) +
                   "' rx='" + std::to_string(size / 2.0) + "' ry='" + std::to_string(h / 2.0) +
                   "'/>\n";
    } else {
      std::vector<geometry::PointL> points;
      if (i % 3) {
        for (int k = 0; k < 10; ++k) {
          const double a = k * M_PI / 5, radius = (k % 2) ? size * 0.4 : size;
          points.push_back({x + int32_t(std::lround(radius * std::cos(a))),
                            y + int32_t(std::lround(radius * std::sin(a)))});
        }
      } else {
        const int32_t h = size / 2 + int32_t(rng() % 500);
        points = {{x, y}, {x + size, y}, {x + size, y + h}, {x, y + h}};
      }
      c.svgBody += "<polygon fill='" + std::string(colour) + "' points='";
      for (const geometry::PointL& p : points)
        c.svgBody += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
      c.svgBody += "'/>\n";
      shape =
          new document::CPathShape(int16_t(0), points.data(), int32_t(points.size()), int16_t(1));
    }
    auto* symbol = new document::CGroupSymbol(shape);
    const graphics::CSolidFill fill(graphics::MakeRgbColor(r, g, b));
    const graphics::CSolidLineFill line(graphics::MakeRgbColor(0, 0, 0), 0);
    symbol->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
    symbol->SetAttr1(&line, uint32_t{document::ATTRMASK_LINEFILL} << 16);
    (void)layer->Symbols().InsertSharedInList(nullptr, symbol);
  }
  c.page = std::make_unique<document::CPage>(0, 0, 0);
  (void)c.page->AppendLayer(std::move(layer));
  c.page->SetCurrentLayer(0);
  return c;
}

// The engine's side: a 32-bit bitmap on a memory DC, the page fitted to it.
class COurs {
 public:
  explicit COurs(const document::CPage& page) : m_page(page) {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    m_dc = CreateCompatibleDC(0);
    m_bitmap = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    m_old = HBITMAP(SelectObject(m_dc, m_bitmap));
    m_bounds = renderlib::GetPageDrawingBounds(page, nullptr);
  }
  ~COurs() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    graphics::DestroyStockAttributes();
    graphics::ReleaseEngineUser();
  }
  COurs(const COurs&) = delete;
  COurs& operator=(const COurs&) = delete;

  // White, then the page.
  bool Draw() {
    PatBlt(m_dc, 0, 0, kSize, kSize, WHITENESS);
    graphics::CRenderContext ctx;
    ctx.InitFromDC(m_dc);
    ctx.SetViewToDevice({1, 0, 0, 1, 0, 0});
    ctx.SetWorldToView(m_view);
    ctx.SetClipRectWorld(m_bounds);
    const int16_t ok = m_page.Enumerate(ctx, renderlib::kUnpaintedDrawMode);
    ctx.CloseDC();
    benchmark::ClobberMemory();
    return ok != 0;
  }
  const geometry::AffineMatrix& View() const { return m_view; }
  std::string PageKind() const {
    const platform::Surface& s = *platform::SurfaceOfDC(m_dc);
    return bench::PageKind(s.Row(0), s.Bytes().size());
  }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> p(size_t{kSize} * kSize);
    if (GetBitmapBits(m_bitmap, static_cast<LONG>(p.size() * 4), p.data()) == 0) p.clear();
    for (uint32_t& v : p) v &= 0xFFFFFF;
    return p;
  }

 private:
  const document::CPage& m_page;
  geometry::BoundsL m_bounds{};
  // The world with a margin of kMargin round it onto the bitmap.
  static constexpr double kScale = double(kSize) / (kWorld + 2 * kMargin);
  geometry::AffineMatrix m_view{kScale, 0, 0, kScale, kMargin* kScale, kMargin* kScale};
  HDC m_dc;
  HBITMAP m_bitmap, m_old;
};

// librsvg's side: the SVG parsed once, rendered into an ARGB32 image on the page kind of the
// engine's bitmap.
class CRsvg {
 public:
  CRsvg(const std::string& svg) {
    GError* error = nullptr;
    m_handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                         gsize(svg.size()), &error);
    if (error) g_error_free(error);
    m_surface = cairo_image_surface_create_for_data(m_pixels.Data(), CAIRO_FORMAT_ARGB32, kSize,
                                                    kSize, kSize * 4);
  }
  ~CRsvg() {
    cairo_surface_destroy(m_surface);
    if (m_handle) g_object_unref(m_handle);
  }
  CRsvg(const CRsvg&) = delete;
  CRsvg& operator=(const CRsvg&) = delete;

  bool Draw() {
    if (!m_handle) return false;
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const RsvgRectangle viewport{0, 0, kSize, kSize};
    const bool ok = rsvg_handle_render_document(m_handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(m_surface);
    benchmark::ClobberMemory();
    return ok;
  }
  std::string PageKind() const { return bench::PageKind(m_pixels.Data(), m_pixels.Size()); }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> p(size_t{kSize} * kSize);
    std::memcpy(p.data(), m_pixels.Data(), p.size() * 4);
    for (uint32_t& v : p) v &= 0xFFFFFF;
    return p;
  }

 private:
  bench::CPageBuffer m_pixels{size_t{kSize} * kSize * 4};
  RsvgHandle* m_handle = nullptr;
  cairo_surface_t* m_surface = nullptr;
};

// The SVG of the page as the engine fits it: the view's matrix on the world coordinates, a
// one-pixel black outline, crisp edges.
std::string Svg(const Content& content, const geometry::AffineMatrix& v) {
  char head[512];
  std::snprintf(head, sizeof head,
                "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' "
                "shape-rendering='crispEdges'>\n<g transform='matrix(%.9g %.9g %.9g %.9g %.9g "
                "%.9g)' stroke='black' stroke-width='%.9g'>\n",
                kSize, kSize, v.m11, v.m12, v.m21, v.m22, v.dx, v.dy, 1 / std::fabs(v.m11));
  return head + content.svgBody + "</g>\n</svg>\n";
}

// Pixels on which the pictures differ, and of those the ones off every edge: colour a is not
// within kEdgeReach pixels of the point in b, or b's not in a.
struct Difference {
  int64_t differ = 0, offEdge = 0;
};

constexpr int kEdgeReach = 2;

bool Near(const std::vector<uint32_t>& p, int x, int y, uint32_t colour) {
  for (int dy = -kEdgeReach; dy <= kEdgeReach; ++dy)
    for (int dx = -kEdgeReach; dx <= kEdgeReach; ++dx) {
      const int u = x + dx, w = y + dy;
      if (u >= 0 && w >= 0 && u < kSize && w < kSize && p[size_t(w) * kSize + u] == colour)
        return true;
    }
  return false;
}

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const size_t i = size_t(y) * kSize + x;
      if (a[i] == b[i]) continue;
      ++d.differ;
      if (!Near(b, x, y, a[i]) || !Near(a, x, y, b[i])) ++d.offEdge;
    }
  return d;
}

// At most this share of the pixels may differ off the edges: the smallest symbols are about
// a pixel and a half across, all edge, and one rasteriser may give one a pixel where the other
// gives none (about 1.5% of the pixels here).
constexpr double kMostOffEdgeShare = 0.02;

void BM_DrawPageAgainstRsvg(benchmark::State& state) {
  const Content content = MakeContent();
  COurs ours(*content.page);
  if (!ours.Draw()) {
    state.SkipWithError("the page did not draw");
    return;
  }
  CRsvg rsvg(Svg(content, ours.View()));
  if (!rsvg.Draw()) {
    state.SkipWithError("librsvg did not render the page");
    return;
  }
  const std::vector<uint32_t> a = ours.Pixels(), b = rsvg.Pixels();
  const Difference d = Compare(a, b);
  const double total = double(kSize) * kSize;
  std::printf(
      "page render: %lld of %.0f pixels differ from librsvg's, %lld of them off the edges; ours "
      "hash %016llx; the bitmap on %s, librsvg's image on %s\n",
      static_cast<long long>(d.differ), total, static_cast<long long>(d.offEdge),
      static_cast<unsigned long long>(bench::PictureHash(a)), ours.PageKind().c_str(),
      rsvg.PageKind().c_str());
  if (a.empty() || double(d.offEdge) > kMostOffEdgeShare * total) {
    state.SkipWithError("the pictures differ off the edges");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round([&] { ours.Draw(); }, [&] { rsvg.Draw(); });
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["rsvg_ms"] = rounds.MedianB() * 1e3;
  state.counters["differ"] = double(d.differ);
  state.counters["off_edge"] = double(d.offEdge);
  bench::PrintRatio(
      "bench_pagerender",
      "draw a 100,000-symbol page into a 2000 x 2000 bitmap / librsvg, no antialiasing", rounds,
      "<= 0.5");
}
BENCHMARK(BM_DrawPageAgainstRsvg)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
