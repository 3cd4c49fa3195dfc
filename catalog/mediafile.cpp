/*
 * Turns a file name and a kind number into an object that counts, hands out and draws the file's
 * items. CreateMediaFile picks the class by kind and wraps it in a holder, which passes each call
 * on after an optional scheduler step. A drawing is read in its constructor, an image when IsOpen
 * is first asked. A drawing's item is held in m_item, which the next GetItem empties; its DrawItem
 * goes through GetItem too, so drawing also ends the hold on an item handed out earlier.
 */
#include "catalog/mediafile.h"

#include <algorithm>

#include "document/metafilesymbol.h"
#include "document/page.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "graphics/imageref.h"
#include "graphics/rendercontext.h"
#include "nativefile/drawingfile.h"
#include "printing/backgroundtask.h"
#include "stream/drawingstream.h"
#include "translate/bitmapfileview.h"
#include "win/windows.h"

namespace catalog {

namespace {

using document::CLayer;
using document::CPage;
using document::CPageListPart;
using document::CSymbol;

// Takes the place of the stream's yield handler during a read: it does no work, and its constant 0
// lets the read go on.
int16_t KeepReading() {
  return 0;
}

// One scheduler step when the caller lets background tasks run.
void StepWhen(bool runTasks) {
  if (runTasks) (void)printing::RunBackgroundTasks();
}

// Page counts above 32767 answer 32767 instead of turning negative: 40000 gives 32767, 12 stays
// 12.
int16_t Clamp16(uint32_t n) {
  return int16_t(std::min<uint32_t>(n, 0x7FFF));
}

// Whether the symbol takes part in an item, and whether its copy loses property 116.
bool TakesPart(const CSymbol& symbol, bool& dropRole) {
  int16_t role = 0;
  dropRole = false;
  // A symbol with no such value takes part and its copy is left as it is. So does one with a value
  // that none of the tests below name, such as 0 or 5.
  if (!symbol.Props().GetMappedPropertyValue(kMediaItemRoleProperty, role)) return true;
  if (role == 3 || role == 7) return false;
  if (role == 1 || role == 2) {
    if (document::GetSymbolType(&symbol) == 5) return false;
    dropRole = true;
  }
  return true;
}

// Copies of the page's symbols that take part, appended to the list; false when memory ran
// out.
bool CopyPageSymbols(const CPage& page, document::SharedList<CSymbol>& out) {
  for (const auto& layer : page.Layers()) {
    if (!layer) continue;
    const auto& symbols = layer->Symbols();
    for (auto pos = symbols.GetHeadPosition(); pos; pos = symbols.Next(pos)) {
      const CSymbol* symbol = symbols.GetAt(pos);
      bool dropRole = false;
      if (!symbol || !TakesPart(*symbol, dropRole)) continue;
      foundation::SharedRef<CSymbol> copy(symbol->Copy());
      // Copies already appended stay in the list on failure; GetItem then drops the whole list and
      // answers null.
      if (!copy) return false;
      if (dropRole) {
        // The property goes from the copy only; the drawing's own symbol keeps it, so the next
        // GetItem decides the same way.
        CSymbol* own = copy.Mutable();
        if (!own) return false;
        own->Props().RemoveKey(kMediaItemRoleProperty);
      }
      if (!out.InsertRefBefore(nullptr, copy)) return false;
    }
  }
  return true;
}

// The matrix that draws bounds into rect fitted, centred, with the proportions kept.
geometry::AffineMatrix FitBoundsMatrix(const geometry::BoundsL& bounds,
                                       const geometry::BoundsL& rect) {
  // The edges are widened to 64 bits before the subtraction, which could overflow 32. The floor of
  // 1 keeps the division for s valid when the bounds have no width.
  const double bw = std::max<double>(1.0, double(int64_t{bounds.right} - bounds.left));
  const double bh = std::max<double>(1.0, double(int64_t{bounds.bottom} - bounds.top));
  // The cap of 2.0e9 keeps the conversion to int32_t in range, as its largest value is 2147483647.
  const geometry::BoundsL fit =
      translate::FitImageRect(rect, int32_t(std::min(bw, 2.0e9)), int32_t(std::min(bh, 2.0e9)));
  const double s = double(int64_t{fit.right} - fit.left) / bw;
  // One scale serves both axes, and the shift moves the scaled corner onto the fitted one. With
  // bounds from 100 to 300 across and a fit from 10 to 110, s is 100 / 200 = 0.5 and the shift 10
  // - 100 * 0.5 = -40, so 100 lands on 10 and 300 on 110.
  return {s, 0, 0, s, fit.left - bounds.left * s, fit.top - bounds.top * s};
}

}  // namespace

CMediaFile::~CMediaFile() = default;

// --- Drawings ------------------------------------------------------------------------------

int16_t LoadMediaDrawing(const char* fileName, CMediaDrawing& drawing) {
  drawing.SetFileName(fileName ? fileName : "");
  // At first the word only says that the file exists; the result of the read replaces it below.
  drawing.SetLoaded(fileName && foundation::FileExists(fileName) == 1);
  if (!drawing.Loaded()) return 0;
  StepWhen(drawing.RunsTasks());
  // The handler is swapped only around the read and put back whatever the read answers. Both
  // scheduler steps lie outside the swap, so background tasks run with the handler that was there
  // before.
  const auto before = foundation::LookupTaskHandler(stream::kStreamYieldKey);
  foundation::RegisterHandlerAs<stream::StreamYieldHandler>(stream::kStreamYieldKey, &KeepReading);
  const int16_t read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing);
  foundation::RegisterHandler(stream::kStreamYieldKey, before);
  StepWhen(drawing.RunsTasks());
  drawing.SetLoaded(read != 0);
  return read ? 1 : 0;
}

const CSymbol* FindNamedSymbol(const char* name, int16_t occurrence, bool add,
                               CMediaDrawing& drawing) {
  if (!name) return nullptr;
  const bool steps = drawing.RunsTasks();
  const CSymbol* found = nullptr;
  int32_t count = 0;
  std::string symbolName;
  for (const auto& part : drawing.Parts()) {
    const auto* pages = dynamic_cast<const CPageListPart*>(part.get());
    if (pages) {
      for (const auto& page : pages->Pages()) {
        if (page) {
          for (const auto& layer : page->Layers()) {
            if (!layer) continue;
            const auto& symbols = layer->Symbols();
            for (auto pos = symbols.GetHeadPosition(); pos; pos = symbols.Next(pos)) {
              const CSymbol* symbol = symbols.GetAt(pos);
              // The string is reused for the whole walk, so it is emptied lest a symbol be
              // compared by the name of the one before.
              symbolName.clear();
              if (symbol && symbol->Props().GetPropertyText(document::PROP_NAME, symbolName) &&
                  symbolName == name) {
                found = symbol;
                // The count is tested before it grows. For occurrence 1 the first match compares 0
                // and goes on, the second compares 1 and leaves all four loops. For occurrence 5
                // with two matches the walk runs out and found keeps the second. A negative
                // occurrence stops at the first match.
                if (count++ >= occurrence) goto done;
              }
              // The walk keeps its iterators across the step, so a background task must not change
              // this drawing's parts, pages, layers or symbols.
              StepWhen(steps);
            }
            StepWhen(steps);
          }
        }
        StepWhen(steps);
      }
    }
    StepWhen(steps);
  }
done:
  // The list holds a reference of its own, and nothing looks for duplicates: adding the same
  // symbol twice stores it twice.
  if (found && add) {
    foundation::SharedRef<CSymbol> ref;
    ref.Share(found);
    drawing.found.push_back(std::move(ref));
  }
  return found;
}

CDrawingMediaFile::CDrawingMediaFile(const char* fileName, bool runTasks) {
  // Set before the load, which reads this word to decide on its scheduler steps.
  m_drawing.SetRunsTasks(runTasks);
  if (LoadMediaDrawing(fileName, m_drawing))
    m_pages = document::FindPageList(m_drawing, document::PAGELIST_PAGES);
}

CDrawingMediaFile::~CDrawingMediaFile() {
  // m_item sits in the base class and would otherwise be destroyed after m_drawing, so the symbol
  // is let go while its drawing still stands.
  m_item = {};
  m_drawing.found.clear();
}

int16_t CDrawingMediaFile::GetItemCount() {
  return m_pages ? Clamp16(m_pages->PageCount()) : 0;
}

const CSymbol* CDrawingMediaFile::GetItem(int16_t index, const char* name, int16_t occurrence) {
  m_item = {};
  if (!m_pages) return nullptr;
  if (name) {
    // A name wins over the index, which is then ignored. The symbol found is shared, not copied,
    // so its property 116 is neither tested nor removed.
    m_item.Share(FindNamedSymbol(name, occurrence, false, m_drawing));
    return m_item.Get();
  }
  // The range comes from the main page list: with 3 pages, -1 to 2 pass, while 3 and -2 answer
  // null.
  if (index < -1 || (index >= 0 && uint32_t(index) >= m_pages->PageCount())) return nullptr;
  document::SharedList<CSymbol> copies;
  for (const auto& part : m_drawing.Parts()) {
    const auto* pages = dynamic_cast<const CPageListPart*>(part.get());
    if (!pages) continue;
    // Preset to 1 so that a page list without a role passes the test.
    int16_t role = 1;
    if (pages->Props().GetMappedPropertyValue(document::PROP_PAGELIST_ROLE, role) && role != 1)
      continue;
    for (uint32_t p = 0; p < pages->PageCount(); ++p) {
      // The index counts within each list that passes, so index 2 gathers the third page of every
      // one of them into a single item.
      if (index >= 0 && p != uint32_t(index)) continue;
      const CPage* page = pages->PageAt(p);
      if (page && !CopyPageSymbols(*page, copies)) return nullptr;
    }
  }
  m_item =
      foundation::SharedRef<CSymbol>(foundation::TryNewShared<document::CMetafileSymbol>(copies));
  return m_item.Get();
}

int16_t CDrawingMediaFile::DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                                    int16_t index, const char* name, int16_t occurrence) {
  // Index -1, all pages, is for GetItem only; without a name it is not drawn.
  if (index < 0 && !name) return 0;
  const CSymbol* item = GetItem(index, name, occurrence);
  if (!item) return 0;
  geometry::BoundsL bounds = item->GetBounds();
  // Inverted bounds leave nothing to draw, yet the item exists, so the answer is 1. Equal edges
  // pass, and FitBoundsMatrix counts them as 1 wide or high.
  if (bounds.right < bounds.left || bounds.bottom < bounds.top) return 1;
  if (!ctx.PushTransform(FitBoundsMatrix(bounds, rect))) return 0;
  (void)item->Enumerate(ctx, 0);
  ctx.PopTransform();
  return 1;
}

// --- Metafiles, images, named files ----------------------------------------------------------

CMetafileMediaFile::CMetafileMediaFile(const char* fileName) : m_loader(fileName ? fileName : "") {}

const CSymbol* CMetafileMediaFile::GetItem(int16_t, const char*, int16_t) {
  return IsOpen() ? m_loader.MakeSymbol("", 0) : nullptr;
}

int16_t CMetafileMediaFile::DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                                     int16_t, const char*, int16_t) {
  return IsOpen() ? m_loader.DrawFitted(ctx, rect) : 0;
}

CImageMediaFile::CImageMediaFile(const char* fileName, int16_t kind)
    : m_view(foundation::TryNew<translate::CBitmapFileView>(fileName ? fileName : "", kind)) {}

CImageMediaFile::~CImageMediaFile() = default;

int16_t CImageMediaFile::IsOpen() {
  // m_read starts at -1, and the first call turns it into 0 or 1 for good, so a failed image is
  // not tried again. GetItem and DrawItem must ask here first: a 1 also proves that m_view is not
  // null.
  if (m_read < 0) m_read = m_view && m_view->IsReady() && m_view->ReadImage().image ? 1 : 0;
  return m_read;
}

const CSymbol* CImageMediaFile::GetItem(int16_t, const char*, int16_t) {
  return IsOpen() ? m_view->MakeBitmapSymbol() : nullptr;
}

int16_t CImageMediaFile::DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                                  int16_t, const char*, int16_t) {
  if (!IsOpen()) return 0;
  // A picture of its own for the drawing, freed afterwards.
  const graphics::ImageRef image = m_view->ReadImage();
  return DrawFittedImage(ctx, rect, image);
}

int16_t CNamedMediaFile::IsOpen() {
  // The disk is asked at each call, so the answer follows a file that comes or goes.
  return !m_name.empty() && foundation::FileExists(m_name.c_str()) == 1 ? 1 : 0;
}

// --- Holder and factory ----------------------------------------------------------------------

void CMediaFileHolder::Step() const {
  StepWhen(runTasks != 0);
}

int16_t CMediaFileHolder::GetItemCount() {
  Step();
  return m_file ? m_file->GetItemCount() : 0;
}

const CSymbol* CMediaFileHolder::GetItem(int16_t index, const char* name, int16_t occurrence) {
  Step();
  return m_file ? m_file->GetItem(index, name, occurrence) : nullptr;
}

int16_t CMediaFileHolder::DrawItem(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                                   int16_t index, const char* name, int16_t occurrence) {
  Step();
  return m_file ? m_file->DrawItem(ctx, rect, index, name, occurrence) : 0;
}

int16_t CMediaFileHolder::IsOpen() {
  Step();
  return m_file ? m_file->IsOpen() : 0;
}

std::unique_ptr<CMediaFileHolder> CreateMediaFile(const char* fileName, int16_t kind,
                                                  const int16_t* value) {
  // No run-tasks word is handed to the drawing, so it loads here without scheduler steps, whatever
  // the holder's runTasks is set to later.
  std::unique_ptr<CMediaFile> file;
  if (kind >= MEDIA_DRAWING_FIRST && kind <= MEDIA_DRAWING_LAST)
    file = foundation::TryNew<CDrawingMediaFile>(fileName);
  else if (kind == MEDIA_METAFILE)
    file = foundation::TryNew<CMetafileMediaFile>(fileName);
  else if (kind >= MEDIA_IMAGE_FIRST && kind <= MEDIA_IMAGE_LAST)
    file = foundation::TryNew<CImageMediaFile>(fileName, kind);
  else if (kind == MEDIA_NAMED)
    file = foundation::TryNew<CNamedMediaFile>(fileName, value ? *value : 0);
  return foundation::TryNew<CMediaFileHolder>(std::move(file));
}

int16_t OpenMediaFile(const char* fileName, int16_t kind, std::unique_ptr<CMediaFileHolder>& slot) {
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  slot = CreateMediaFile(fileName, kind);
  // Asked before the error mode goes back, because an image is first read here. The slot keeps its
  // holder even when the answer is 0.
  const int16_t open = slot ? slot->IsOpen() : 0;
  SetErrorMode(before);
  return open;
}

void ReleaseMediaDrawing(CMediaFileHolder& holder) {
  StepWhen(holder.runTasks != 0);
  // Symbols held only by the file go with it, and the holder answers 0 or null from now on.
  holder.ReleaseFile();
}

// For a rectangle 0,0 to 300,200 and an image of 100 by 50, the square runs from 50,0 to 250,200.
// The height becomes 50 / 100 * 200 = 100 and the top (200 - 100) / 2 = 50, giving 50,50 to
// 250,150.
geometry::BoundsL FittedImageRect(const geometry::BoundsL& rect, int32_t iw, int32_t ih) {
  geometry::BoundsL square = rect;
  const int32_t w = square.right - square.left, h = square.bottom - square.top;
  if (h > w) {
    square.top += (h - w) / 2;
    square.bottom -= (h - w) / 2;
  } else if (w > h) {
    square.left += (w - h) / 2;
    square.right -= (w - h) / 2;
  }
  if (iw <= 0 || ih <= 0) return square;
  // Halving an odd difference leaves the square one unit off: 201 by 200 takes 0 from each side
  // and stays so. The smaller side keeps the image inside.
  const int32_t side = std::min(square.right - square.left, square.bottom - square.top);
  geometry::BoundsL dest = square;
  if (ih < iw) {
    const int32_t u = int32_t(double(ih) / double(iw) * side);
    dest.top = square.top + (side - u) / 2;
    dest.bottom = dest.top + u;
  } else {
    const int32_t u = int32_t(double(iw) / double(ih) * side);
    dest.left = square.left + (side - u) / 2;
    dest.right = dest.left + u;
  }
  return dest;
}

int16_t DrawFittedImage(graphics::CRenderContext& ctx, const geometry::BoundsL& rect,
                        const graphics::ImageRef& image) {
  if (!image.image) return 0;
  const int32_t iw = graphics::GetImageRefWidth(image), ih = graphics::GetImageRefHeight(image);
  if (iw <= 0 || ih <= 0) return 0;
  // The source edges are inclusive: an image of 100 by 50 gives 0,0 to 99,49.
  const geometry::BoundsL source{0, 0, iw - 1, ih - 1};
  return ctx.DrawImage(FittedImageRect(rect, iw, ih), image, &source, SRCCOPY);
}

}  // namespace catalog
