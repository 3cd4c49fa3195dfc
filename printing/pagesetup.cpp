/*
 * Gives pages their size, printable area, crop marks and fill, and keeps the program's default
 * page setups in the profile. InitNewPageSetup is the centre: it takes a stored default first,
 * then the master page, and for a new master page the target printer or fixed sizes. The functions
 * that insert a page, create a page list or export a selection make a page with one layer and pass
 * it through there. Copies from another page go through ApplyPageSetup, which may reset the fill,
 * so the crop marks and the real fill are set after it.
 */
#include "printing/pagesetup.h"

#include <algorithm>
#include <memory>

#include "document/propertylist.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "graphics/stockattributes.h"

namespace printing {

using document::CDrawing;
using document::CLayer;
using document::CPage;
using document::CPageListPart;
using document::PageSetup;
using geometry::BoundsL;

namespace {

// The first entry of the page-size table of the Page Setup dialog, and the margin of a new
// master page without a printer.
constexpr int32_t kFirstTableWidth = 215900;
constexpr int32_t kFirstTableHeight = 279400;
constexpr int32_t kNewPageMargin = 12700;

// Brings a 64-bit sum back to 32 bits by stopping at the limits: 2147483000 + 1000 gives
// 2147483647 instead of overflowing.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Sets the page's fill, keeping its own override bits.
void SetPageFill(CPage& page, const graphics::CInteriorFill* fill) {
  page.SetAttr3(fill, page.AttributeWord());
}

// A new page with one empty layer, its current layer 0; null when memory runs out.
std::unique_ptr<CPage> NewPageWithLayer() {
  std::unique_ptr<CPage> page = foundation::TryNew<CPage>();
  if (!page) return nullptr;
  std::unique_ptr<CLayer> layer = foundation::TryNew<CLayer>();
  if (!layer || !page->AppendLayer(std::move(layer))) return nullptr;
  page->SetCurrentLayer(0);
  return page;
}

}  // namespace

PageSetup DefaultLetterSetup() {
  PageSetup setup;
  setup.custom = 1;
  setup.orientation = document::ORIENT_PORTRAIT;
  setup.width = document::kDefaultPageWidth;
  setup.height = document::kDefaultPageHeight;
  setup.printable = document::kDefaultPrintable;
  return setup;
}

const graphics::CInteriorFill* DefaultPageFill() {
  return graphics::StockInvisibleFill();
}

// The two flags are independent. Crop marks are not touched here, so a caller that copies a whole
// page must set them itself.
void ApplyPageSetup(CPage& page, const PageSetup& setup, int16_t clearMasterLink,
                    int16_t resetFill) {
  document::SetPageSetup(setup.orientation, setup.width, setup.height, setup.printable,
                         DefaultLetterSetup(), page.Setup());
  if (resetFill) SetPageFill(page, DefaultPageFill());
  if (clearMasterLink) {
    page.SetMasterIndex(-1);
    page.SetMasterPage(nullptr);
  }
}

// Returns 0 and changes nothing when the page has no master pointer, otherwise 1. The link itself
// stays, as clearMasterLink is passed as 0.
int16_t FollowMasterPage(CPage& page) {
  const CPage* master = page.MasterPage();
  if (!master) return 0;
  if (master == &page) return 1;  // a master page that follows itself has all it would take
  ApplyPageSetup(page, master->Setup(), 0, 1);
  page.SetCropMarks(master->CropMarks());
  page.SetCropMarkLength(master->CropMarkLength());
  page.SetCropMarkOffset(master->CropMarkOffset());
  // Must come after ApplyPageSetup, whose reset would otherwise replace the master's fill with the
  // default one.
  SetPageFill(page, master->GetAttr3());
  return 1;
}

void CopyPageSetupFrom(CPage& page, const CPage& source, const CPage* master) {
  // Without this test a page copied onto itself would lose its fill: the reset below would run
  // before the fill is read from source.
  if (&page == &source) return;
  ApplyPageSetup(page, source.Setup(), 0, 1);
  page.SetCropMarks(source.CropMarks());
  page.SetCropMarkLength(source.CropMarkLength());
  page.SetCropMarkOffset(source.CropMarkOffset());
  SetPageFill(page, source.GetAttr3());
  page.SetMasterIndex(source.MasterIndex());
  // The index is always copied but the pointer only when one is given; with null the page keeps
  // the master pointer it had.
  if (master) page.SetMasterPage(master);
}

const CPage* FindMasterPage(const CDrawing& drawing) {
  const CPageListPart* masters = document::FindPageList(drawing, document::PAGELIST_MASTER);
  if (!masters || masters->PageCount() == 0) return nullptr;
  return masters->PageAt(0);
}

void InitNewPageSetup(CPage& page, int16_t isMasterPage, const CPage* master,
                      const CTargetPrinter& target, nativefile::CProfileDocument& profile) {
  const uint16_t section =
      isMasterPage ? PROFILE_SECTION_MASTER_PAGE_SETUP : PROFILE_SECTION_PAGE_SETUP;
  // A stored default wins over both master and printer. Its own master pointer was cleared when it
  // was saved, so the caller's master is passed along.
  if (const CPage* stored = nativefile::ReadProfileListEntry(section, profile)) {
    CopyPageSetupFrom(page, *stored, master);
    return;
  }
  if (!isMasterPage) {
    // Index 0 is set even when master is null. The page then keeps its present setup, and
    // RelinkMasterPages can still link it later, as it skips only negative indexes.
    page.SetMasterIndex(0);
    page.SetMasterPage(master);
    FollowMasterPage(page);
    return;
  }
  PageSetup setup;
  setup.custom = 1;
  if (target.IsPrinterSet()) {
    const geometry::PointL sheet = target.SheetSize();
    const geometry::PointL offset = target.printingOffset;
    setup.width = sheet.x;
    setup.height = sheet.y;
    // The edges are measured from the sheet's corner, so the offset is added to the size: offset
    // 6000 and printable width 200000 give left 6000 and right 206000.
    setup.printable = {offset.x, offset.y, Saturated(int64_t{offset.x} + target.printableSize.x),
                       Saturated(int64_t{offset.y} + target.printableSize.y)};
  } else {
    setup.width = kFirstTableWidth;
    setup.height = kFirstTableHeight;
    // The printable area runs from 12700 to 203200 across and from 12700 to 266700 down.
    setup.printable = {kNewPageMargin, kNewPageMargin, kFirstTableWidth - kNewPageMargin,
                       kFirstTableHeight - kNewPageMargin};
  }
  // A square sheet counts as portrait.
  setup.orientation =
      setup.width > setup.height ? document::ORIENT_LANDSCAPE : document::ORIENT_PORTRAIT;
  ApplyPageSetup(page, setup, 1, 1);
}

// Each failure returns 0 before any older default is removed.
int16_t SaveDefaultPageSetup(const CPage& page, int16_t isMasterPage,
                             nativefile::CProfileDocument& profile) {
  CPageListPart* sections = nativefile::GetProfileSectionList(profile);
  if (!sections) return 0;
  const uint16_t section =
      isMasterPage ? PROFILE_SECTION_MASTER_PAGE_SETUP : PROFILE_SECTION_PAGE_SETUP;
  std::unique_ptr<CPage> copy = document::CopyPage(page);
  if (!copy) return 0;
  while (copy->LayerCount() > 0) copy->RemoveLayer(copy->LayerCount() - 1);
  copy->SetCurrentLayer(-1);
  // The pointer would tie the stored entry to a page of the drawing. The master index stays, and
  // CopyPageSetupFrom hands it on.
  copy->SetMasterPage(nullptr);
  if (!copy->Props().StorePropertyNumber(nativefile::PROFILE_PROP_ID,
                                         static_cast<int16_t>(section))) {
    return 0;
  }
  // Taken before the move, which leaves copy empty; the loop and the cache below need the address.
  CPage* kept = copy.get();
  // The new default goes in first, so that the old one is lost only once this one is kept.
  if (!sections->AppendPage(std::move(copy))) return 0;
  // Runs from the end so that a removal shifts only entries already checked. It does not stop at
  // the first match, so duplicates of the section go too.
  for (uint32_t i = sections->PageCount(); i-- > 0;) {
    const CPage* entry = sections->PageAt(i);
    int16_t id = 0;
    if (entry && entry != kept &&
        entry->Props().GetMappedPropertyValue(nativefile::PROFILE_PROP_ID, id) &&
        static_cast<uint16_t>(id) == section) {
      sections->RemovePage(i);
    }
  }
  // The entry cache may have named a layer of the page that went.
  profile.ClearSectionAndEntryCaches();
  // Must follow the clearing, which would otherwise wipe this entry.
  profile.SectionLookupCache() = {true, section, kept};
  return 1;
}

// Linked pages take the first master's setup again, losing their own. The index only tells linked
// from unlinked; its value selects no master. If the drawing has no master, the pointers become
// null and the setups stay.
int16_t RelinkMasterPages(CPageListPart& list, const CDrawing& drawing) {
  const CPage* master = FindMasterPage(drawing);
  for (uint32_t i = 0; i < list.PageCount(); ++i) {
    CPage* page = list.PageAt(i);
    if (!page || page->MasterIndex() < 0) continue;
    page->SetMasterPage(master);
    FollowMasterPage(*page);
  }
  return 1;
}

std::unique_ptr<CPage> NewSelectionExportPage(const CPage& page, document::CSelection& selection,
                                              const CTargetPrinter& target,
                                              nativefile::CProfileDocument& profile) {
  if (document::CountSelected(selection) == 0) return nullptr;
  std::unique_ptr<CPage> temporary = NewPageWithLayer();
  if (!temporary) return nullptr;
  // The page being exported acts as the master, so the temporary page takes its setup unless the
  // profile holds a default.
  InitNewPageSetup(*temporary, 0, &page, target, profile);
  // Only the pointer goes, so the temporary page does not refer to the exported one; the values
  // already copied stay.
  temporary->SetMasterPage(nullptr);
  document::SymbolList& symbols = temporary->LayerAt(0)->Symbols();
  bool held = true;
  document::ForEachSelected(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        held = symbols.InsertSharedInList(nullptr, symbol) != nullptr;
        return held ? 1 : 0;
      },
      selection);
  // Null both when a symbol could not be inserted and when none was.
  if (!held || symbols.GetCount() == 0) return nullptr;
  return temporary;
}

// Returns the new page's index from 0, or -1 on failure: with four pages before, the result is 4.
int32_t InsertNewPage(const CTargetPrinter& target, nativefile::CProfileDocument& profile) {
  document::CViewRecord* view = document::GetActiveView();
  if (!view || !view->position.drawing) return -1;
  CDrawing& drawing = *view->position.drawing;
  CPageListPart* pages = document::FindPageList(drawing, document::PAGELIST_PAGES);
  if (!pages) return -1;
  std::unique_ptr<CPage> page = NewPageWithLayer();
  if (!page) return -1;
  InitNewPageSetup(*page, 0, FindMasterPage(drawing), target, profile);
  if (!pages->AppendPage(std::move(page))) return -1;
  return static_cast<int32_t>(pages->PageCount() - 1);
}

CPageListPart* CreateNewDrawingPageList(CDrawing& drawing, int16_t isMasterPage,
                                        const CTargetPrinter& target,
                                        nativefile::CProfileDocument& profile) {
  std::unique_ptr<CPageListPart> list = foundation::TryNew<CPageListPart>();
  std::unique_ptr<CPage> page = NewPageWithLayer();
  if (!list || !page) return nullptr;
  // Set first because InitNewPageSetup gets no master here: for an ordinary page without a stored
  // default it leaves the fill as it is.
  SetPageFill(*page, DefaultPageFill());
  InitNewPageSetup(*page, isMasterPage, nullptr, target, profile);
  if (!list->AppendPage(std::move(page))) return nullptr;
  list->SetCurrentPage(0);
  if (!list->Props().StorePropertyNumber(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES)) {
    return nullptr;
  }
  // The drawing owns the list after the move, so the caller gets a pointer it must not delete.
  CPageListPart* kept = list.get();
  if (!drawing.AppendPart(std::move(list))) return nullptr;
  return kept;
}

}  // namespace printing
