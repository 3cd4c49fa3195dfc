// The page setups of pages: their size, orientation and printable rectangle, with what travels
// with them (the crop marks, the page fill, the link to a master page). A regular page can
// follow the first master page of its drawing and then takes the master's setup, crop marks
// and fill. New pages take a stored default of the profile document (section 106 for master
// pages, 107 for regular ones), else their master's setup, else the target printer's sheet,
// else Letter.
#pragma once

#include <cstdint>
#include <memory>

#include "document/drawing.h"
#include "document/page.h"
#include "document/selection.h"
#include "graphics/interiorfill.h"
#include "nativefile/profiledocument.h"
#include "printing/targetprinter.h"

namespace printing {

// The profile sections that hold the default page of new master and regular pages.
enum : uint16_t {
  PROFILE_SECTION_MASTER_PAGE_SETUP = 106,
  PROFILE_SECTION_PAGE_SETUP = 107,
};

// Letter, 8.5 by 11 inches, portrait, with a half-inch margin on every side.
document::PageSetup DefaultLetterSetup();
// The fill that stands for no page fill (the invisible fill).
const graphics::CInteriorFill* DefaultPageFill();

// Sets the page's setup from the record (its first word computed against Letter); with
// resetFill the page's fill becomes the default page fill, with clearMasterLink the page
// follows no master.
void ApplyPageSetup(document::CPage& page, const document::PageSetup& setup,
                    int16_t clearMasterLink, int16_t resetFill);
// When the page has a master page: the master's setup, crop marks and fill. 1 when it had one.
int16_t FollowMasterPage(document::CPage& page);
// The source's setup, crop marks, fill and master index; a given master becomes the page's.
void CopyPageSetupFrom(document::CPage& page, const document::CPage& source,
                       const document::CPage* master);
// The first page of the drawing's master pages (its first page list of role 3); null when it
// has none.
const document::CPage* FindMasterPage(const document::CDrawing& drawing);
// The setup of a new page (see the file comment). A regular page without a stored default
// follows master (index 0, possibly no page); a master page takes the target's sheet with
// its printable area at the printing offset, or Letter without a printer.
void InitNewPageSetup(document::CPage& page, int16_t isMasterPage, const document::CPage* master,
                      const CTargetPrinter& target = GetTargetPrinter(),
                      nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// Stores a copy of the page without its layers and without its master link as the default of
// new pages of its kind, in place of the one before. 0, the old default kept, when the
// profile has no section list or memory runs out.
int16_t SaveDefaultPageSetup(
    const document::CPage& page, int16_t isMasterPage,
    nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// After a drawing is read: every page of the list with a master index of 0 or more follows
// the drawing's first master page, whatever the index. 1.
int16_t RelinkMasterPages(document::CPageListPart& list, const document::CDrawing& drawing);

// The page an export of the selection writes: one layer holding the selected symbols in their
// drawing order (shared, not copied), set up as a new page following the page the selection
// is on and then following nothing, so that it carries that page's setup without a lasting
// link. Null without a selection or when memory runs out.
std::unique_ptr<document::CPage> NewSelectionExportPage(
    const document::CPage& page, document::CSelection& selection,
    const CTargetPrinter& target = GetTargetPrinter(),
    nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());

// A new regular page with one empty layer at the end of the active view's drawing, set up as
// a new page following the drawing's first master page: its index, -1 without an active view
// or a page list of regular pages, or when memory runs out.
int32_t InsertNewPage(const CTargetPrinter& target = GetTargetPrinter(),
                      nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// The page list of a new drawing: one page with one empty layer and the default page fill,
// set up as a new page (of the master kind when isMasterPage is 1), appended to the drawing
// as its regular pages. Null, the drawing unchanged, when memory runs out.
document::CPageListPart* CreateNewDrawingPageList(
    document::CDrawing& drawing, int16_t isMasterPage,
    const CTargetPrinter& target = GetTargetPrinter(),
    nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());

}  // namespace printing
