// A page of 5,000 symbols drawn through the rendering library's DRAWPAGE into a memory DC,
// beside the same page drawn by the engine directly (a context on the DC, the same fit, the
// page's walk) in the same run: what the library adds to a draw is its lookups and the
// saving and restoring of the client's DC.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "document/drawing.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "graphics/rendercontext.h"
#include "nativefile/drawingfile.h"
#include "renderlib/handletable.h"
#include "renderlib/include/trellic.h"
#include "renderlib/pageaccess.h"
#include "renderlib/pagedrawing.h"
#include "renderlib/renderlibapp.h"
#include "stream/drawingstream.h"
#include "win/windows.h"

namespace {

constexpr int kSymbols = 5000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Written and then read back by LoadPage, so the directory must exist and be writable for either
// benchmark to run.
constexpr char kPath[] = "C:\\TEMP\\BENCHPAGE.IK4";

// The library started in this process as its entry starts it, and the page written and loaded.
HDRAWING LoadPage() {
  // A function-local static, so the library is started and the file written and loaded once per
  // process, and both benchmarks get the same handle. A failure is kept as well: a zero handle is
  // returned on every later call, and the callers skip.
  static const HDRAWING drawing = [] {
    renderlib::InitRenderLibrary();
    if (!renderlib::StartRenderLibraryInstance(1)) return HDRAWING{0};
    document::CDrawing d;
    d.SetFileName(kPath);
    d.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
    auto list = std::make_unique<document::CPageListPart>();
    list->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
    auto page = std::make_unique<document::CPage>(0, 0, 0);
    auto layer = std::make_unique<document::CLayer>();
    // The fixed seed gives the same positions and sizes on every run, so timings can be compared
    // between runs. Each symbol takes seven draws, so adding or removing one changes all the
    // symbols after it.
    std::mt19937 rng(7);
    for (int i = 0; i < kSymbols; ++i) {
      // Left edges run from 0 to 249,999 and widths from 500 to 8,499, so no symbol reaches past
      // 258,498 across or 198,498 down.
      const int32_t x = int32_t(rng() % 250000), y = int32_t(rng() % 190000);
      const geometry::BoundsL r{x, y, x + 500 + int32_t(rng() % 8000),
                                y + 500 + int32_t(rng() % 8000)};
      // Odd indices give rectangles and even ones ellipses, 2,500 of each.
      document::CShape* shape = i % 2 ? static_cast<document::CShape*>(new document::CRectShape(r))
                                      : new document::CEllipseShape(r);
      auto* symbol = new document::CGroupSymbol(shape);
      const graphics::CSolidFill fill(
          graphics::MakeRgbColor(uint8_t(rng()), uint8_t(rng()), uint8_t(rng())));
      symbol->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
      (void)layer->Symbols().InsertSharedInList(nullptr, symbol);
    }
    (void)page->AppendLayer(std::move(layer));
    page->SetCurrentLayer(0);
    (void)list->AppendPage(std::move(page));
    list->SetCurrentPage(0);
    (void)d.AppendPart(std::move(list));
    // The handle comes from reading the file back, so the write has to succeed first; the local
    // drawing is gone once the lambda returns.
    if (!nativefile::WriteDrawingFile(d, 0, nullptr, 0x30000000)) return HDRAWING{0};
    return LOADDRAWING(kPath);
  }();
  return drawing;
}

struct Target {
  Target() {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, not the new memory DC, whose initial one-pixel monochrome
    // bitmap would yield a monochrome target.
    bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
  }
  ~Target() {
    // GDI does not delete a bitmap still selected into a DC, so the previous one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

void BM_DrawPageThroughLibrary(benchmark::State& state) {
  const HDRAWING drawing = LoadPage();
  if (!drawing) {
    state.SkipWithError("no drawing");
    return;
  }
  Target target;
  RECT dest{0, 0, kWidth, kHeight};
  for (auto _ : state) benchmark::DoNotOptimize(DRAWPAGE(drawing, target.dc, &dest, nullptr, 0));
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

void BM_DrawPageThroughEngine(benchmark::State& state) {
  const HDRAWING drawing = LoadPage();
  // Resolved once, ahead of the timed loop, to the drawing the other benchmark passes by handle.
  const document::CDrawing* d = drawing ? renderlib::Handles().FindDrawing(drawing) : nullptr;
  const document::CPage* page = d ? renderlib::FindCurrentPage(*d) : nullptr;
  if (!page) {
    state.SkipWithError("no page");
    return;
  }
  Target target;
  for (auto _ : state) {
    // The context, bounds and fit are made afresh in each iteration, so their cost counts in the
    // engine's time.
    graphics::CRenderContext ctx;
    ctx.InitFromDC(target.dc);
    ctx.SetUnitsPerInch(25400, false);
    const geometry::BoundsL bounds = renderlib::GetPageDrawingBounds(*page, nullptr);
    geometry::AffineMatrix view;
    (void)renderlib::FitPageToRect(view, {2, 2, kWidth - 2, kHeight - 2}, bounds, ctx);
    ctx.SetWorldToView(view);
    ctx.SetClipRectWorld(bounds);
    benchmark::DoNotOptimize(page->Enumerate(ctx, renderlib::kUnpaintedDrawMode));
    ctx.CloseDC();
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
}

BENCHMARK(BM_DrawPageThroughLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPageThroughEngine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
