/*
 * Carries a job from its pages down to the device. A loop names the document, opens it with
 * StartPrintDocument, sends its content and closes it with EndPrintDocument. The page loops turn
 * the paper first and go through PrintPage, which places a page or cuts it into tiles, and
 * PrintSheet, which draws one sheet per copy. The area loop places its rectangle itself and calls
 * PrintSheet directly, while the selection loop draws its symbols on a single sheet. The
 * background page is looked up once and kept in the job, and a set cancelled flag makes the
 * closing step abort the document.
 */
#include "printing/printloops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/drawing.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/walkflags.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "geometry/matrix.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"
#include "nativefile/drawingfile.h"
#include "nativefile/preferencestartup.h"
#include "printing/devicemodes.h"
#include "printing/pagerange.h"
#include "printing/printqueue.h"
#include "printing/upcalls.h"
#include "stream/drawingstream.h"
#include "text/labeltext.h"
#include "win/windows.h"

namespace printing {

using document::CDrawing;
using document::CPage;

namespace {

// LoadString returns 0 for a missing resource and for an empty one, so both give the fallback. The
// buffer limits a loaded text to 255 characters.
std::string LoadText(uint16_t id, const char* fallback) {
  char text[256] = {};
  if (LoadString(foundation::GetMessageModule(), id, text, sizeof text) <= 0) return fallback;
  return text;
}

std::string Cut(std::string text) {
  if (text.size() > kMaxLabelBytes) text.resize(kMaxLabelBytes);
  return text;
}

// The colon counts as a separator too, so "C:PLAN" gives "PLAN". A path that ends in a separator
// gives an empty name, which GetJobDocumentName replaces.
std::string BaseName(const std::string& path) {
  const size_t at = path.find_last_of("\\/:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Null stands for a drawing without master pages, for an empty list and for a first entry that
// holds no page.
const CPage* FirstBackgroundPage(const CDrawing& drawing) {
  const document::CPageListPart* list = document::FindPageList(drawing, document::PAGELIST_MASTER);
  if (!list || list->Pages().empty()) return nullptr;
  return list->Pages().front().get();
}

// The symbols a page prints: its own and its background page's.
uint32_t PrintedSymbols(const CPage& page, CPrintJob& job) {
  uint32_t n = document::CountPageSymbols(page);
  if (const CPage* background = GetBackgroundPage(page, job))
    n += document::CountPageSymbols(*background);
  return n;
}

// The upcalls are optional: where none is installed the status calls do nothing and printing goes
// on.
void ShowStatus(int16_t open) {
  if (auto show = GetPrintingUpcalls().showPrintStatus) show(open);
}

void StatusText(const std::string& name) {
  if (auto text = GetPrintingUpcalls().setPrintStatusText) text(name, 1);
  if (auto gauge = GetPrintingUpcalls().setPrintGauge) gauge(0);
}

// The pages of one loop in print order: each page once per pass (collated) or repeats times
// in a row. visit returns false to stop.
template <class Visit>
void WalkCopies(size_t pages, int16_t copies, int16_t collate, const CPrintJob& job,
                Visit&& visit) {
  // One of the two counts is 1, so their product is the number of copies. With three pages and two
  // copies the collated order is 0 1 2 0 1 2 and the other 0 0 1 1 2 2. Copies below 1 count as
  // one.
  const int passes = collate ? std::max<int>(copies, 1) : 1;
  const int repeats = collate ? 1 : std::max<int>(copies, 1);
  for (int pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i < pages; ++i) {
      if (job.cancelled) return;
      for (int r = 0; r < repeats; ++r)
        if (!visit(i)) return;
    }
}

}  // namespace

void GetJobDocumentName(const CDrawing* drawing, std::string& title, std::string& name,
                        const CPrintJob& job) {
  name.clear();
  if (drawing && !drawing->FileName().empty()) name = BaseName(drawing->FileName());
  // The sources are tried in order: the drawing's file name without its path, the caption of the
  // owner window, and last a fixed text. An untitled drawing or a job without an owner therefore
  // still gets a name.
  if (name.empty() && job.owner) {
    char caption[256] = {};
    GetWindowText(job.owner, caption, sizeof caption);
    name = caption;
  }
  if (name.empty()) name = LoadText(kNoFileNameString, "Drawing");
  name = Cut(name);
  char text[512];
  const std::string format = LoadText(kJobTitleString, "Inkstra 4.1 - %s");
  foundation::FormatText(text, sizeof text, format.c_str(), name.c_str());
  title = Cut(text);
}

std::string BuildPageLabel(const CDrawing& drawing, const CPage& page, int32_t pageNumber,
                           const char* fileText) {
  std::string pageText;
  if (FirstBackgroundPage(drawing) == &page) {
    pageText = LoadText(kMasterPageString, "Master Page");
  } else {
    if (pageNumber == -1) {
      // -1 asks for the page to be looked up in the regular page list. The third entry gives 3,
      // and a page that is not in the list keeps 0.
      pageNumber = 0;
      if (const document::CPageListPart* list =
              document::FindPageList(drawing, document::PAGELIST_PAGES)) {
        for (size_t i = 0; i < list->Pages().size(); ++i)
          if (list->Pages()[i].get() == &page) pageNumber = int32_t(i + 1);
      }
    }
    const std::string number = std::to_string(pageNumber);
    std::string pageName;
    page.GetPropertyString(5, pageName);
    pageName = Cut(pageName);
    char text[512];
    if (pageName.empty()) {
      const std::string format = LoadText(kPageNumberString, "Page: %[0]s");
      foundation::FormatText(text, sizeof text, format.c_str(), number.c_str());
    } else {
      const std::string format = LoadText(kNamedPageString, "Page Name: %[0]s Page: %[1]s");
      foundation::FormatText(text, sizeof text, format.c_str(), pageName.c_str(), number.c_str());
    }
    pageText = text;
  }
  // The label keeps the path of the file name, unlike the document title. A given fileText, even
  // an empty one, takes precedence over the drawing's name.
  std::string file = fileText ? fileText : drawing.FileName();
  if (file.empty()) file = LoadText(kNoFileNameString, "Drawing");
  file = Cut(file);
  char label[1024];
  const std::string format = LoadText(kPageLabelString, "%[0]s - %[1]s");
  foundation::FormatText(label, sizeof label, format.c_str(), file.c_str(), pageText.c_str());
  return Cut(label);
}

CPage* GetBackgroundPage(const CPage& page, CPrintJob& job) {
  // Only a page with master index 0 has a background. The first lookup is cached in the job, so
  // the cached page must belong to job.drawing for as long as it is used. The background page
  // itself gets null, or it would be drawn twice.
  if (page.MasterIndex() != 0 || !job.drawing) return nullptr;
  if (!job.backgroundPage)
    job.backgroundPage = const_cast<CPage*>(FirstBackgroundPage(*job.drawing));
  return job.backgroundPage == &page ? nullptr : job.backgroundPage;
}

// On success the progress handler is replaced, and the caller must call EndPrintDocument to put
// the old one back. On failure no handler has been touched and the caller must not call it.
int16_t StartPrintDocument(CTargetPrinter& target, const std::string& title, CPrintJob& job) {
  graphics::CRenderContext* ctx = target.TargetContext();
  graphics::COutputDevice* device = ctx ? ctx->Device() : nullptr;
  if (!device || !device->StartDoc(title.c_str())) {
    // The driver says nothing of its own: the user is told.
    const std::string text =
        LoadText(kStartDocFailedString, "The document could not be started on the printer.");
    if (auto box = foundation::GetUpcalls().messageBox)
      box(text.c_str(), 0, MB_OK | MB_ICONEXCLAMATION, 0);
    return 0;
  }
  job.savedProgressHandler = foundation::LookupTaskHandler(kPrintProgressKey);
  foundation::RegisterHandler(kPrintProgressKey, &UpdatePrintProgress);
  return 1;
}

int16_t EndPrintDocument(CTargetPrinter& target, bool cancelled, CPrintJob& job) {
  graphics::CRenderContext* ctx = target.TargetContext();
  graphics::COutputDevice* device = ctx ? ctx->Device() : nullptr;
  int16_t result = 0;
  if (device) result = cancelled ? device->AbortDoc() : device->EndDoc();
  // HandOffPrintFile relies on this flag: it stays 0 after an abort or a failed EndDoc, and the
  // print file then does not go to the separation program.
  if (!cancelled && result) job.printed = 1;
  foundation::RegisterHandler(kPrintProgressKey, job.savedProgressHandler);
  job.savedProgressHandler = nullptr;
  return result;
}

int16_t PageFitsPaper(const CPage& page, const CTargetPrinter& target) {
  // The whole sheet is measured and not its printable part. A page 5100 wide fits paper 5100 wide
  // even when only 4800 of it can be printed, so PrintPage does not cut it into tiles.
  const document::PageSetup& s = page.Setup();
  return s.width <= target.physicalSize.x && s.height <= target.physicalSize.y ? 1 : 0;
}

int32_t CropMarkLengthOf(const CPage& page) {
  return page.CropMarkLength() > 0 ? page.CropMarkLength() : nativefile::GetCropMarkLength();
}

int32_t CropMarkOffsetOf(const CPage& page) {
  return page.CropMarkOffset() > 0 ? page.CropMarkOffset() : nativefile::GetCropMarkOffset();
}

void DrawCropMarks(graphics::CRenderContext& ctx, const CPage& page) {
  // The sums run in 64 bits and are clamped at the end, so a printable edge near the 32-bit limit
  // cannot wrap. With left 500, offset 100 and length 200, the horizontal marks on the left run
  // from 400 to 200, leaving a gap beside the corner.
  const int64_t length = CropMarkLengthOf(page), offset = CropMarkOffsetOf(page);
  const geometry::BoundsL& r = page.Setup().printable;
  auto c = [](int64_t v) { return geometry::ClampToLong(v); };
  const int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  const geometry::PointL marks[8][2] = {
      {{c(l - offset), c(t)}, {c(l - offset - length), c(t)}},
      {{c(l - offset), c(b)}, {c(l - offset - length), c(b)}},
      {{c(rt + offset), c(t)}, {c(rt + offset + length), c(t)}},
      {{c(rt + offset), c(b)}, {c(rt + offset + length), c(b)}},
      {{c(l), c(t - offset)}, {c(l), c(t - offset - length)}},
      {{c(rt), c(t - offset)}, {c(rt), c(t - offset - length)}},
      {{c(l), c(b + offset)}, {c(l), c(b + offset + length)}},
      {{c(rt), c(b + offset)}, {c(rt), c(b + offset + length)}},
  };
  ctx.SetInteriorFill(nullptr, false);
  for (const auto& mark : marks) ctx.DrawPolyline(mark, 2, false);
}

int16_t PrintSheet(CPrintJob& job, int16_t copies, const std::string* label, CPage& page,
                   CTargetPrinter& target) {
  graphics::CRenderContext* ctx = target.TargetContext();
  graphics::COutputDevice* device = ctx ? ctx->Device() : nullptr;
  if (!device) return 0;
  CPage* background = GetBackgroundPage(page, job);
  // A page with no symbols of its own or from its background returns before StartPage, so no sheet
  // is used for it, even if it has a paper fill, a label or crop marks.
  if (document::CountPageSymbols(page) == 0 &&
      (!background || document::CountPageSymbols(*background) == 0))
    return 0;
  int16_t sheets = 0;
  const geometry::BoundsL& r = page.Setup().printable;
  for (int16_t copy = 0; copy < std::max<int16_t>(copies, 1) && !job.cancelled; ++copy) {
    device->StartPage();
    const geometry::AffineMatrix kept = ctx->Transform().WorldToView();
    if (job.mirror) {
      // Mirrors top to bottom about the middle of the printable rectangle. With top 100 and bottom
      // 900, cy is 500 and y becomes 1000 - y, so 100 lands on 900 and the rectangle covers the
      // same place. The former transform returns after EndPage.
      const double cy = double((int64_t{r.top} + r.bottom) / 2);
      const geometry::AffineMatrix flip = {1, 0, 0, -1, 0, 2 * cy};
      geometry::AffineMatrix m;
      geometry::MultiplyMatrices(m, kept, flip);
      ctx->SetWorldToView(m);
    }
    // The paper's fill: the background page's, else the page's own.
    const graphics::CInteriorFill* paper = background ? background->GetAttr3() : page.GetAttr3();
    auto paintPaper = [&] {
      if (!paper || paper->Kind() == graphics::FILLKIND_NONE) return;
      ctx->SetInteriorFill(paper, false);
      ctx->SetLineFill(graphics::StockInvisibleLine(), false);
      ctx->DrawRectangle({0, 0, page.Setup().width, page.Setup().height});
      ctx->SetInteriorFill(nullptr, false);
      ctx->SetLineFill(nullptr, false);
    };
    const uint32_t flags = document::WALK_SKIP_NOPRINT;
    if (job.softwareClip) {
      // Front to back: what is drawn first clips what follows.
      const uint32_t reversed = flags | document::WALK_BACK_TO_FRONT;
      // The order is the reverse of the plain branch: page, background, paper. Painting the paper
      // first would clip away everything after it. In both branches the second walk is skipped
      // when the first returns false.
      if (page.Enumerate(*ctx, reversed) && background) background->Enumerate(*ctx, reversed);
      paintPaper();
    } else {
      paintPaper();
      if (!background || background->Enumerate(*ctx, flags)) page.Enumerate(*ctx, flags);
    }
    if (job.pageLabel && label && !label->empty()) {
      // The label stands at the printing offset (the top left of the printable area).
      foundation::SharedRef<document::CSymbol> text = text::MakeLabelTextSymbol(*label);
      if (document::CSymbol* symbol = text.Mutable()) {
        symbol->MoveToL(target.printingOffset);
        symbol->Enumerate(*ctx, flags);
      }
    }
    if (page.CropMarks()) DrawCropMarks(*ctx, page);
    device->EndPage();
    if (job.mirror) ctx->SetWorldToView(kept);
    ++sheets;
  }
  return sheets;
}

void PrintPage(CTargetPrinter& target, CPage& page, const std::string* label, int16_t copies,
               const char* tileMask, CPrintJob& job) {
  graphics::CRenderContext* ctx = target.TargetContext();
  if (!ctx) return;
  const document::PageSetup& setup = page.Setup();
  const int64_t W = setup.width, H = setup.height;
  // A page of no size is skipped: nothing to place, and no scale from a zero divisor.
  if (W <= 0 || H <= 0) return;
  const int64_t pw = target.printableSize.x, ph = target.printableSize.y;
  const int64_t ox = target.printingOffset.x, oy = target.printingOffset.y;
  const bool fits = PageFitsPaper(page, target) != 0;
  // Crop marks lie outside the printable rectangle, so such a page is centred. The option is
  // changed in the job itself and stays set for the pages that follow.
  if (!job.centre && page.CropMarks()) job.centre = 1;
  const geometry::AffineMatrix saved = ctx->Transform().WorldToView();
  auto printPlaced = [&](const geometry::AffineMatrix& placement) {
    geometry::AffineMatrix m;
    geometry::MultiplyMatrices(m, saved, placement);
    ctx->SetWorldToView(m);
    PrintSheet(job, copies, label, page, target);
    ctx->SetWorldToView(saved);
  };
  if (job.reduceToFit && pw > 0 && ph > 0) {
    // The smaller ratio keeps both sides inside the printable area. A page of 12000 by 16000 on
    // 6000 by 9000 gives min(0.5, 0.5625) = 0.5. Centring then shares out the 1000 left over in
    // height, 500 above and 500 below.
    const double s = std::min(double(pw) / double(W), double(ph) / double(H));
    double tx = double(ox), ty = double(oy);
    if (job.centre) {
      tx += double((pw - int64_t(double(W) * s)) / 2);
      ty += double((ph - int64_t(double(H) * s)) / 2);
    }
    printPlaced({s, 0, 0, s, tx, ty});
  } else if (fits && job.centre) {
    // The difference may be negative, as a page can fit the sheet yet exceed its printable part.
    // With pw 4800, W 5100 and ox 150 the shift is -150 + 150 = 0, so a page as wide as the sheet
    // starts at its edge.
    printPlaced({1, 0, 0, 1, double((pw - W) / 2 + ox), double((ph - H) / 2 + oy)});
  } else if (fits) {
    if (setup.printable.left >= ox && setup.printable.top >= oy) {
      PrintSheet(job, copies, label, page, target);
    } else {
      // Moves the page just far enough for its printable corner to reach the printer's: with ox
      // 150 and left 100 it goes 50 to the right. An axis that already starts far enough in is not
      // moved.
      printPlaced({1, 0, 0, 1, double(setup.printable.left < ox ? ox - setup.printable.left : 0),
                   double(setup.printable.top < oy ? oy - setup.printable.top : 0)});
    }
  } else if (pw > 0 && ph > 0) {
    const PageTileGrid grid = GetPageTileGrid(setup, target);
    // Tiles are numbered and chosen in 16 bits: a page that needs more is not printed in
    // part, and the user is told once a job.
    if (int64_t{grid.columns} * grid.rows > kMaxSelectionNumber) {
      if (!job.refusedTiles) {
        job.refusedTiles = 1;
        const std::string text = LoadText(
            kTooManyTilesString, "A page is too large to print in tiles: it is not printed.");
        if (auto box = foundation::GetUpcalls().messageBox)
          box(text.c_str(), 0, MB_OK | MB_ICONEXCLAMATION, 0);
      }
      return;
    }
    const geometry::BoundsL savedClip = ctx->GetClipRectWorld();
    const size_t maskLength = tileMask ? std::strlen(tileMask) : 0;
    size_t index = 0;
    // Tiles are counted down each column before the next one begins. In a grid of 2 columns and 3
    // rows, mask position 3 is the top tile of the second column. Swapping the loops would make a
    // range text pick other tiles.
    for (int32_t col = 0; col < grid.columns && !job.cancelled; ++col)
      for (int32_t row = 0; row < grid.rows && !job.cancelled; ++row) {
        bool print = true;
        if (tileMask) {
          // A mask shorter than the grid leaves the remaining tiles unprinted, while a null mask
          // prints them all. The index moves on for skipped tiles too, keeping mask and grid in
          // step.
          print = index < maskLength && tileMask[index] == '1';
          if (index < maskLength) ++index;
        }
        if (!print) continue;
        const int64_t x = col * pw, y = row * ph;
        ctx->SetWorldToView({1, 0, 0, 1, double(-x), double(-y)});
        // The clip follows the tile in page coordinates. With pw 4800 and ox 150, the second
        // column is shifted left by 4800 and clipped from 4800 to 9750, so the strip covers the
        // printing offset as well as the printable width.
        ctx->SetClipRectWorld({geometry::ClampToLong(x), geometry::ClampToLong(y),
                               geometry::ClampToLong(x + pw + ox),
                               geometry::ClampToLong(y + ph + oy)});
        PrintSheet(job, copies, label, page, target);
      }
    ctx->SetWorldToView(geometry::kIdentityMatrix);
    ctx->SetClipRectWorld(savedClip);
  }
}

namespace {

struct LoopSetup {
  std::string title, name;
  const document::CPageListPart* pages = nullptr;
};

// False means there is no drawing or no regular page list. It comes before any change to the
// printer or the status panel, so the loops can simply return 0.
bool BeginLoop(CPrintJob& job, LoopSetup& setup) {
  if (!job.drawing) return false;
  setup.pages = document::FindPageList(*job.drawing, document::PAGELIST_PAGES);
  if (!setup.pages) return false;
  GetJobDocumentName(job.drawing, setup.title, setup.name, job);
  return true;
}

}  // namespace

int16_t PrintPageList(CTargetPrinter& target, CPrintJob& job) {
  LoopSetup setup;
  if (!BeginLoop(job, setup)) return 0;
  const auto& pages = setup.pages->Pages();
  if (job.kind == PRINTJOB_PAGE || job.selection.pageMask.empty()) {
    // A range job leaves page null, so an empty page mask ends here with nothing printed.
    if (!job.page) return 1;
    const std::string label =
        job.pageLabel ? BuildPageLabel(*job.drawing, *job.page, -1, nullptr) : "";
    ResetPrintProgress(PrintedSymbols(*job.page, job));
    CJobOrientation orientation(target);
    const int16_t copies = orientation.TakeCopies(job.copies, job.collate);
    // The paper is turned before the document is started. From here on each way out has to call
    // Restore, the failed start included, or the printer would keep this job's orientation.
    orientation.TurnFor(*job.page);
    if (!StartPrintDocument(target, setup.title, job)) {
      orientation.Restore();
      return 1;
    }
    ShowStatus(1);
    StatusText(setup.name);
    const int16_t sheets = job.collate ? 1 : copies;
    if (job.collate) {
      for (int16_t pass = 0; pass < std::max<int16_t>(job.copies, 1) && !job.cancelled; ++pass)
        PrintPage(target, *job.page, job.pageLabel ? &label : nullptr, 1, nullptr, job);
    } else {
      PrintPage(target, *job.page, job.pageLabel ? &label : nullptr, sheets, nullptr, job);
    }
    EndPrintDocument(target, job.cancelled != 0, job);
    ShowStatus(0);
    orientation.Restore();
    return 1;
  }
  const std::string& mask = job.selection.pageMask;
  // Mask and page list may differ in length; the shorter one bounds every index used below.
  const size_t count = std::min(mask.size(), pages.size());
  uint32_t total = 0;
  bool any = false;
  for (size_t i = 0; i < count; ++i)
    if (mask[i] == '1' && pages[i]) {
      any = true;
      total += PrintedSymbols(*pages[i], job);
    }
  // With no selected page present, the loop leaves before a document is opened, so no empty one
  // reaches the printer.
  if (!any) return 1;
  CJobOrientation orientation(target);
  const int16_t copies = orientation.TakeCopies(job.copies, job.collate);
  // The total covers the copies: 40 symbols and a copy count of 3 give 120.
  ResetPrintProgress(total * uint32_t(std::max<int16_t>(copies, 1)));
  for (size_t i = 0; i < count; ++i)
    if (mask[i] == '1' && pages[i]) {
      orientation.TurnFor(*pages[i]);
      break;
    }
  if (!StartPrintDocument(target, setup.title, job)) {
    orientation.Restore();
    return 1;
  }
  ShowStatus(1);
  StatusText(setup.name);
  WalkCopies(count, copies, job.collate, job, [&](size_t i) {
    // Returning true passes over an unselected or missing page and lets the walk continue; false
    // would end it for all remaining pages and copies.
    if (mask[i] != '1' || !pages[i]) return true;
    // Between two pages of the open document.
    orientation.TurnFor(*pages[i]);
    const std::string label =
        job.pageLabel ? BuildPageLabel(*job.drawing, *pages[i], int32_t(i + 1), nullptr) : "";
    const std::string* tiles =
        i < job.selection.tileMasks.size() ? &job.selection.tileMasks[i] : nullptr;
    // A tile mask that is absent, empty or begins with 'A' becomes null, which PrintPage takes as
    // all tiles. Other masks are handed over as they are.
    const char* tileMask =
        tiles && !tiles->empty() && (*tiles)[0] != 'A' ? tiles->c_str() : nullptr;
    PrintPage(target, *pages[i], job.pageLabel ? &label : nullptr, 1, tileMask, job);
    return !job.cancelled;
  });
  ShowStatus(0);
  EndPrintDocument(target, job.cancelled != 0, job);
  orientation.Restore();
  return 1;
}

int16_t PrintAllPages(CTargetPrinter& target, int16_t showStatus, CPrintJob& job) {
  LoopSetup setup;
  if (!BeginLoop(job, setup)) return 0;
  const auto& pages = setup.pages->Pages();
  uint32_t total = 0;
  for (const auto& p : pages)
    if (p) total += PrintedSymbols(*p, job);
  CJobOrientation orientation(target);
  const int16_t copies = orientation.TakeCopies(job.copies, job.collate);
  ResetPrintProgress(total * uint32_t(std::max<int16_t>(copies, 1)));
  for (const auto& p : pages)
    if (p) {
      // Only the first existing page is turned for before the document starts. For separations the
      // result of TurnFor sets mixedOrientation, which later makes HandOffPrintFile show its
      // message.
      if (orientation.TurnFor(*p, job.separate != 0) && job.separate) job.mixedOrientation = 1;
      break;
    }
  // A document that does not start opens no status panel.
  const bool started = StartPrintDocument(target, setup.title, job) != 0;
  if (started && showStatus) {
    ShowStatus(1);
    StatusText(setup.name);
  }
  if (started) {
    WalkCopies(pages.size(), copies, job.collate, job, [&](size_t i) {
      if (!pages[i]) return true;
      // Separations keep one orientation: the job only learns that its pages differ.
      if (orientation.TurnFor(*pages[i], job.separate != 0) && job.separate)
        job.mixedOrientation = 1;
      const std::string label =
          job.pageLabel ? BuildPageLabel(*job.drawing, *pages[i], int32_t(i + 1), nullptr) : "";
      PrintPage(target, *pages[i], job.pageLabel ? &label : nullptr, 1, nullptr, job);
      return !job.cancelled;
    });
    EndPrintDocument(target, job.cancelled != 0, job);
  }
  if (started && showStatus) ShowStatus(0);
  orientation.Restore();
  return 1;
}

int16_t UpdateSelectionProgress(const document::CSymbol* symbol, graphics::CRenderContext& ctx,
                                SelectionProgress& progress) {
  ++progress.drawn;
  if (symbol) symbol->Enumerate(ctx, document::WALK_SKIP_NOPRINT);
  if (auto gauge = GetPrintingUpcalls().setPrintGauge) {
    // The product is formed in 64 bits because drawn times 100 can exceed 32. Three of eight
    // symbols give 37, a count of 0 gives 100, and the cap keeps the gauge from passing its end.
    const uint64_t percent =
        progress.count ? uint64_t(progress.drawn) * 100 / progress.count : uint64_t(100);
    gauge(int16_t(std::min<uint64_t>(percent, 100)));
  }
  return 1;
}

int16_t PrintSelectedSymbols(CTargetPrinter& target, CPrintSelectionJob& job) {
  graphics::CRenderContext* ctx = target.TargetContext();
  graphics::COutputDevice* device = ctx ? ctx->Device() : nullptr;
  if (!device || !job.drawing || !job.selected) return 0;
  auto& selection = const_cast<document::CSelection&>(*job.selected);
  const uint32_t count = document::CountSelected(selection);
  if (count == 0) return 0;
  const document::CPageListPart* list =
      document::FindPageList(*job.drawing, document::PAGELIST_PAGES);
  if (!list) return 0;
  const int64_t pw = target.printableSize.x, ph = target.printableSize.y;
  const geometry::BoundsL b = selection.selBounds;
  const geometry::AffineMatrix saved = ctx->Transform().WorldToView();
  bool scaled = false;
  // The placement is chosen from the selection's bounds. Touching the printable area is enough to
  // stay in place, even when part of the selection lies outside it.
  if (b.right >= 0 && b.bottom >= 0 && b.left <= pw && b.top <= ph) {
    // Overlapping the printable area: in place.
  } else if (int64_t{b.right} - b.left < pw && int64_t{b.bottom} - b.top < ph) {
    // Moves the middle of the selection to the middle of the printable area. With pw 6000 and
    // bounds from 7000 to 8000, dx is 3000 - 7500 = -4500, and the selection lands on 2500 to
    // 3500.
    const double dx = double(pw / 2 - (int64_t{b.left} + b.right) / 2);
    const double dy = double(ph / 2 - (int64_t{b.top} + b.bottom) / 2);
    geometry::AffineMatrix m;
    geometry::MultiplyMatrices(m, saved, {1, 0, 0, 1, dx, dy});
    ctx->SetWorldToView(m);
  } else {
    // A large selection off the printable area is scaled by what its page would need to fit, not
    // by its own size. The first page serves when the current index is outside the list.
    const CPage* current = list->Pages().empty() ? nullptr : list->Pages().front().get();
    if (list->CurrentPage() >= 0 && size_t(list->CurrentPage()) < list->Pages().size())
      current = list->Pages()[size_t(list->CurrentPage())].get();
    const int64_t W = current ? current->Setup().width : 0,
                  H = current ? current->Setup().height : 0;
    if (W > 0 && H > 0 && pw > 0 && ph > 0) {
      const double s = std::min(double(pw) / double(W), double(ph) / double(H));
      // Records whether the push succeeded, so that the pop below removes only a transform pushed
      // here.
      scaled = ctx->PushTransform({s, 0, 0, s, 0, 0}) != 0;
    }
  }
  std::string title, name;
  GetJobDocumentName(job.drawing, title, name, job);
  int16_t result = 0;
  if (StartPrintDocument(target, title, job)) {
    ShowStatus(1);
    StatusText(name);
    device->StartPage();
    SelectionProgress progress;
    progress.count = count;
    document::ForEachSelected(
        [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          return UpdateSelectionProgress(symbol, *ctx, progress);
        },
        selection);
    device->EndPage();
    EndPrintDocument(target, job.cancelled != 0, job);
    ShowStatus(0);
    result = 1;
  }
  if (scaled) ctx->PopTransform();
  ctx->SetWorldToView(saved);
  return result;
}

int16_t PrintArea(CTargetPrinter& target, const geometry::BoundsL& area, CPrintJob& job) {
  graphics::CRenderContext* ctx = target.TargetContext();
  if (!ctx || !ctx->Device() || !job.page) return 0;
  const int64_t aw = int64_t{area.right} - area.left, ah = int64_t{area.bottom} - area.top;
  // Under one device pixel there is nothing to enlarge (and no scale without a divisor).
  geometry::BoundsL probe = {0, 0, geometry::ClampToLong(aw), geometry::ClampToLong(ah)};
  // The probe has the area's size but starts at the origin, and is turned into device units in
  // place. Its sides are compared as absolute values because a transform may flip an axis.
  geometry::TransformRect(probe, ctx->Transform().WorldToDevice());
  if (aw <= 0 || ah <= 0 || std::abs(int64_t{probe.right} - probe.left) < 1 ||
      std::abs(int64_t{probe.bottom} - probe.top) < 1)
    return 0;
  const int64_t pw = target.printableSize.x, ph = target.printableSize.y;
  if (pw <= 0 || ph <= 0) return 0;
  std::string title, name;
  GetJobDocumentName(job.drawing, title, name, job);
  if (!StartPrintDocument(target, title, job)) return 0;
  ShowStatus(1);
  StatusText(name);
  const bool paperKnown = target.physicalSize.x > 0 && target.physicalSize.y > 0;
  const int64_t paperW = paperKnown ? target.physicalSize.x : pw;
  const int64_t paperH = paperKnown ? target.physicalSize.y : ph;
  const double s = std::min(double(pw) / double(aw), double(ph) / double(ah));
  // Centred on the paper, then scaled about the paper's centre.
  const double cx = double(paperW / 2), cy = double(paperH / 2);
  // The first shift centres the unscaled area on the paper; the placement then scales about the
  // paper's centre. With paper 8000 wide, an area from 1000 to 3000 and s = 2, tx is 3000 - 1000 =
  // 2000 and the final shift (2000 - 4000) * 2 + 4000 = 0. The area lands on 2000 to 6000, around
  // the centre 4000.
  const double tx = double((paperW - aw) / 2 - area.left),
               ty = double((paperH - ah) / 2 - area.top);
  const geometry::AffineMatrix placement = {s, 0, 0, s, (tx - cx) * s + cx, (ty - cy) * s + cy};
  const geometry::BoundsL savedClip = ctx->GetClipRectWorld();
  ctx->SetWorldToView(placement);
  // PrintSheet draws the whole page, so this clip is what keeps symbols outside the chosen
  // rectangle off the paper.
  ctx->SetClipRectWorld(area);
  PrintSheet(job, 1, nullptr, *job.page, target);
  ctx->SetClipRectWorld(savedClip);
  ctx->SetWorldToView(geometry::kIdentityMatrix);
  if (auto gauge = GetPrintingUpcalls().setPrintGauge) gauge(100);
  EndPrintDocument(target, job.cancelled != 0, job);
  ShowStatus(0);
  return 1;
}

// The jobs' bodies.

void CPrintDocumentJob::PrintBody(CTargetPrinter& target) {
  PrintAllPages(target, 1, *this);
}

void CPrintFileJob::PrintBody(CTargetPrinter& target) {
  PrintFileJobRun(target, *this);
}

namespace {

// The drawing reader's yield while a queued file is read: reading goes on without a pause.
int16_t ContinueReading() {
  return 0;
}

}  // namespace

int16_t PrintFileJobRun(CTargetPrinter& target, CPrintJob& job) {
  // The drawing is read for the run and let go after it.
  std::unique_ptr<CDrawing> loaded = foundation::TryNew<CDrawing>();
  if (!loaded) return 1;
  loaded->SetFileName(job.fileName);
  const PrintingUpcalls& calls = GetPrintingUpcalls();
  ShowStatus(1);
  const std::string name = BaseName(job.fileName);
  if (calls.setLoadingStatusText) calls.setLoadingStatusText(name);
  int16_t result = 0;
  {
    foundation::CWaitCursorScope wait;
    // The yield handler is exchanged for the read alone and put back whether or not the read
    // succeeded, so later readers find their own again.
    const auto saved =
        foundation::LookupTaskHandlerAs<stream::StreamYieldHandler>(stream::kStreamYieldKey);
    foundation::RegisterHandlerAs<stream::StreamYieldHandler>(stream::kStreamYieldKey,
                                                              &ContinueReading);
    result = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, *loaded);
    foundation::RegisterHandlerAs<stream::StreamYieldHandler>(stream::kStreamYieldKey, saved);
  }
  if (calls.setPrintStatusText) calls.setPrintStatusText(name, 0);
  // A file that could not be read has no pages, and nothing prints.
  if (result) {
    job.drawing = loaded.get();
    // Status is passed as 0 because this function opens and closes the panel itself, around the
    // loading as well as the printing.
    PrintAllPages(target, 0, job);
    // The drawing dies when this function returns, but the job lives on. Both pointers lead into
    // that drawing, the second through the cache in GetBackgroundPage, so both are cleared.
    job.drawing = nullptr;
    job.backgroundPage = nullptr;
  }
  ShowStatus(0);
  return result;
}

void CPrintSelectionJob::PrintBody(CTargetPrinter& target) {
  PrintSelectedSymbols(target, *this);
}

void CPrintAreaJob::PrintBody(CTargetPrinter& target) {
  PrintArea(target, area, *this);
}

void CPrintPageJob::PrintBody(CTargetPrinter& target) {
  // A page job takes the single-page branch, by its kind alone.
  PrintPageList(target, *this);
}

void CPrintRangeJob::PrintBody(CTargetPrinter& target) {
  // A range job takes the branch driven by the page and tile masks that its constructor parsed.
  PrintPageList(target, *this);
}

}  // namespace printing
