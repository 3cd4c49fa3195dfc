// A drawing from anywhere through the library as a client drives it: LOADDRAWING of the
// bytes as a file, then every page (at most four) drawn with DRAWPAGE into a small bitmap,
// painted and not, with and without the background page, its content measured, a point
// tested on every layer and its symbols walked, and FREEDRAWING, which must leave nothing.
#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/dimension.h"
#include "document/drawing.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertystream.h"
#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "nativefile/drawingfile.h"
#include "renderlib/include/trellic.h"
#include "renderlib/measurelabel.h"
#include "renderlib/renderlibapp.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "win/windows.h"

namespace {

// One name serves the write, the load and the delete in Run, and _lcreat truncates, so no input
// sees bytes of an earlier one.
constexpr char kPath[] = "C:\\FUZZ.IK4";

// The library started once in this process, as its entry starts it when it is loaded.
void StartLibrary() {
  // The static's initialiser runs on the first call alone; its result is kept, so after a failed
  // start every later call fails the check too.
  static const bool started = [] {
    renderlib::InitRenderLibrary();
    return renderlib::StartRenderLibraryInstance(1) != 0;
  }();
  FUZZ_CHECK(started);
}

// True only when the file holds the whole input. For an empty input _lcreat alone makes the
// zero-length file, and data is not touched.
bool WriteInput(const uint8_t* data, size_t size) {
  HFILE file = _lcreat(kPath, 0);
  if (file == HFILE_ERROR) return false;
  const bool whole = size == 0 || _lwrite(file, data, UINT(size)) == UINT(size);
  _lclose(file);
  return whole;
}

// Pages count from 1. A count of -1 or 0 skips the loop, and the limit of 4 bounds the time spent
// on one input.
void Drive(HDRAWING drawing) {
  const int16_t pages = GETNUMBEROFPAGES(drawing);
  for (int16_t page = 1; page <= pages && page <= 4; ++page) {
    FUZZ_CHECK(SETCURRENTPAGE(drawing, page) == 1);
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen, not dc: a new memory DC holds a 1 by 1 monochrome bitmap, and a
    // bitmap compatible with it would be monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 40);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT dest{0, 0, 48, 40};
    RECT clip{4, 4, 30, 30};
    // 0 draws the page alone and unclipped; 3 is TRELLIC_DRAW_PAINT | TRELLIC_DRAW_BACKGROUND,
    // drawn with the clip. Results are ignored, since a damaged page may fail to draw.
    for (const WORD flags : {WORD(0), WORD(3)})
      (void)DRAWPAGE(drawing, dc, &dest, flags ? &clip : nullptr, flags);
    RECT size{};
    WORD perInch = 0;
    (void)GETSYMBOLUNION(drawing, dc, &size, &perInch);
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // The middle of the 48 by 40 target. Points are read in the mapping of the latest DRAWPAGE, so
    // the test has to follow the drawing.
    POINT point{24, 20};
    int16_t layer = TRELLIC_ALL_LAYERS;
    const HSYMBOL hit = SYMBOLFROMPOINT(drawing, &point, &layer, 0);
    if (hit) {
      // 0 means nothing was hit. Any other value must resolve for this same drawing, and its
      // rectangle must keep to the 16-bit range the interface promises.
      FUZZ_CHECK(ISVALIDSYMBOL(drawing, hit) == 1);
      RECT r{};
      FUZZ_CHECK(GETSYMBOLRECT(drawing, hit, &r) == 1);
      FUZZ_CHECK(r.left >= -32767 && r.right <= 32767 && r.top >= -32767 && r.bottom <= 32767);
    }
    int count = 0;
    (void)ENUMSYMBOLS(
        drawing,
        [](HSYMBOL, LPARAM data) -> int16_t {
          ++*reinterpret_cast<int*>(data);
          // Zero continues the walk; a nonzero answer would end it at the first symbol.
          return 0;
        },
        reinterpret_cast<LPARAM>(&count), 0);
  }
}

void Run(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) return;
  const HDRAWING drawing = LOADDRAWING(kPath);
  if (drawing) {
    Drive(drawing);
    FUZZ_CHECK(FREEDRAWING(drawing) == 1);
    // The freed id must now be unknown, which this entry reports as -1; a page count here would
    // mean the handle table still held the drawing.
    FUZZ_CHECK(GETNUMBEROFPAGES(drawing) == -1);
  }
  OFSTRUCT of{};
  OpenFile(kPath, &of, OF_DELETE);
}

document::CSymbol* Rect(const geometry::BoundsL& r, bool filled) {
  auto* symbol = new document::CGroupSymbol(new document::CRectShape(r));
  if (filled) {
    const graphics::CSolidFill fill(graphics::MakeRgbColor(10, 20, 30));
    // The mask of attributes to set travels in the upper 16 bits of the flags argument.
    symbol->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
  }
  return symbol;
}

// Builds a list for the given role. Each page gets two layers with a rectangle and an ellipse; the
// rectangle is filled on the lower layer only, and the upper one also carries a measure label.
std::unique_ptr<document::CPageListPart> PageList(int16_t role, int pages) {
  auto list = std::make_unique<document::CPageListPart>();
  list->Props().SetProperty(document::PROP_PAGELIST_ROLE, role);
  for (int p = 0; p < pages; ++p) {
    auto page = std::make_unique<document::CPage>(0, 0, 0);
    const graphics::CSolidFill fill(graphics::MakeRgbColor(200, 200, uint8_t(p)));
    // Only the first page has a fill of its own, so the two-page list also covers a page without
    // one.
    if (p == 0) page->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
    for (int l = 0; l < 2; ++l) {
      auto layer = std::make_unique<document::CLayer>();
      (void)layer->Symbols().InsertSharedInList(nullptr, Rect({0, 0, 25400, 12700}, l == 0));
      (void)layer->Symbols().InsertSharedInList(
          nullptr,
          new document::CGroupSymbol(new document::CEllipseShape({5000, 5000, 9000, 20000})));
      if (l == 1) {
        auto* label = foundation::TryNewShared<renderlib::CMeasureLabel>();
        // Without memory the label is left out and the rest of the page is still built.
        if (label) {
          (void)renderlib::LoadUnitDefinition(13, label->unit);
          label->prefix = "L=";
          (void)layer->Symbols().InsertSharedInList(nullptr, label);
        }
      }
      (void)page->AppendLayer(std::move(layer));
    }
    // Indexes are 0-based here, unlike the client's numbers: layer 0 is the client's layer 1. It
    // is chosen once the layers exist.
    page->SetCurrentLayer(0);
    (void)list->AppendPage(std::move(page));
  }
  list->SetCurrentPage(0);
  return list;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  StartLibrary();
  // Writes the drawing to a memory block, with the block method in the upper 16 bits of the flags
  // and the stream flag below. A failed write adds no seed.
  const auto add = [&](const char* name, const document::CDrawing& drawing, uint16_t method) {
    HGLOBAL block = 0;
    if (!nativefile::WriteDrawingFile(
            drawing, 0, nullptr, uint32_t{method} << 16 | stream::STREAMFLAG_MEMORY_ARG, &block))
      return;
    seeds.push_back({name, streamkit::FormBytesOf(block)});
    GlobalFree(block);
  };
  document::CDrawing pages;
  pages.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  (void)pages.AppendPart(PageList(document::PAGELIST_PAGES, 2));
  (void)pages.AppendPart(PageList(document::PAGELIST_MASTER, 1));
  // The same drawing is written compressed and stored, so the seeds cover both block methods.
  add("pages-and-background", pages, stream::BLOCKMETHOD_LZW11);
  add("pages-stored", pages, stream::BLOCKMETHOD_STORED);
  // A drawing with no parts, and so no page list.
  document::CDrawing empty;
  add("empty", empty, stream::BLOCKMETHOD_STORED);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  // Comes before the run, so that what the library allocates once and keeps, such as its handle
  // table, is not first made inside it.
  StartLibrary();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
