// The page setups of pages: applying them, following a master page, the setup a new page
// gets, the stored defaults of the profile and the creation of pages.
#include "printing/pagesetup.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/propertylist.h"
#include "document/viewrecord.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/platform.h"

namespace printing {
namespace {

using document::CDrawing;
using document::CLayer;
using document::CPage;
using document::CPageListPart;
using document::PageSetup;
using geometry::BoundsL;

bool SameBounds(const BoundsL& a, const BoundsL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each test starts with its own profile holding an empty section list, so a default stored by one
// test never reaches the next.
class PageSetupTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(nativefile::AddProfilePart(nativefile::PROFILE_PART_SECTIONS,
                                           std::make_unique<CPageListPart>(), m_profile));
  }
  // A fault that is still armed when a test ends, as after the failed insertion below or an ASSERT
  // that returns early, would otherwise hit an allocation of the next test.
  void TearDown() override { platform::ClearFaults(); }

  // A page list of the role, appended to the drawing, with count pages.
  CPageListPart* AddList(CDrawing& drawing, int16_t role, int count) {
    auto list = std::make_unique<CPageListPart>();
    list->Props().StorePropertyNumber(document::PROP_PAGELIST_ROLE, role);
    for (int i = 0; i < count; ++i) EXPECT_TRUE(list->AppendPage(std::make_unique<CPage>()));
    // The plain pointer is taken before the move empties list. The drawing holds the page list
    // from then on, so the result is good only as long as the drawing lives.
    CPageListPart* kept = list.get();
    EXPECT_TRUE(drawing.AppendPart(std::move(list)));
    return kept;
  }
  // A master page of A4 landscape with crop marks and a solid fill.
  static void MakeMaster(CPage& master) {
    // Lengths run 1000 to the millimetre and 25400 to the inch: 297 mm is 297000, and the
    // printable area keeps 5 mm free on every side, 297000 - 5000 = 292000.
    PageSetup a4;
    a4.orientation = document::ORIENT_LANDSCAPE;
    a4.width = 297000;
    a4.height = 210000;
    a4.printable = {5000, 5000, 292000, 205000};
    // The 1 clears the link to a master page and the 0 leaves the fill alone, which is set by hand
    // below.
    ApplyPageSetup(master, a4, 1, 0);
    master.SetCropMarks(1);
    master.SetCropMarkLength(12700);
    master.SetCropMarkOffset(3175);
    master.SetAttr3(graphics::StockSolidFill(), 0);
  }
  // A target printer with a landscape Letter sheet, set by hand.
  static void LandscapePrinter(CTargetPrinter& t) {
    t.selection.device = "PostScript Printer";
    t.selection.driver = "PSCRIPT";
    // The printable area sits in the middle of the sheet: 279400 - 266700 = 12700, twice the
    // offset of 6350, and the same holds for the height.
    t.printableSize = {266700, 203200};
    t.physicalSize = {279400, 215900};
    t.printingOffset = {6350, 6350};
  }
  const CPage* Entry(uint16_t section) {
    return nativefile::ReadProfileListEntry(section, m_profile);
  }
  // Counts by walking the whole list, because a lookup that returns one entry could not show that
  // a second one with the same id was left behind.
  uint32_t EntriesWithId(uint16_t section) {
    uint32_t n = 0;
    const CPageListPart* list = nativefile::GetProfileSectionList(m_profile);
    for (uint32_t i = 0; i < list->PageCount(); ++i) {
      int16_t id = 0;
      // Pages without the id property are passed over. The section is cast because the id is read
      // as a signed 16-bit number: 0x8000 is read as -32768 and would not equal an unsigned 32768.
      if (list->PageAt(i)->Props().GetMappedPropertyValue(nativefile::PROFILE_PROP_ID, id) &&
          id == static_cast<int16_t>(section)) {
        ++n;
      }
    }
    return n;
  }

  nativefile::CProfileDocument m_profile;
  // Left as constructed, it stands for having no target printer.
  CTargetPrinter m_noPrinter;
};

TEST_F(PageSetupTest, ApplyingSetsTheSetupAndOptionallyTheFillAndTheLink) {
  const PageSetup letter = DefaultLetterSetup();
  EXPECT_EQ(letter.custom, 1);
  EXPECT_EQ(letter.orientation, 0);
  EXPECT_EQ(letter.width, 215900);
  EXPECT_EQ(letter.height, 279400);
  // Half an inch is kept free on each side: 215900 - 12700 = 203200 and 279400 - 12700 = 266700.
  EXPECT_TRUE(SameBounds(letter.printable, {12700, 12700, 203200, 266700}));

  CPage master, page;
  MakeMaster(master);
  const struct { int16_t clearLink, resetFill; } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const auto& c : cases) {
    // Fill, index and link are set again in each turn, since the turn before may have cleared
    // them; after {1, 0} the index would already be -1 when {0, 1} expects 0.
    page.SetAttr3(graphics::StockSolidFill(), 0);
    page.SetMasterIndex(0);
    page.SetMasterPage(&master);
    ApplyPageSetup(page, master.Setup(), c.clearLink, c.resetFill);
    EXPECT_EQ(page.Setup().width, 297000);
    EXPECT_EQ(page.Setup().custom, 1);  // not Letter
    EXPECT_EQ(page.MasterIndex(), c.clearLink ? -1 : 0);
    EXPECT_EQ(page.MasterPage(), c.clearLink ? nullptr : &master);
    EXPECT_TRUE(
        page.GetAttr3()->Equals(c.resetFill ? *DefaultPageFill() : *graphics::StockSolidFill()));
  }
  // The custom flag is worked out for the page and not copied: letter itself carries 1, yet the
  // page ends with 0 because its measures are those of Letter.
  ApplyPageSetup(page, letter, 0, 0);
  EXPECT_EQ(page.Setup().custom, 0);  // Letter is the reference
}

TEST_F(PageSetupTest, APageFollowsItsMastersSetupCropMarksAndFill) {
  CPage master, page;
  MakeMaster(master);
  // Without a master page the call returns 0 and the page keeps the Letter setup it was
  // constructed with.
  EXPECT_EQ(FollowMasterPage(page), 0);
  EXPECT_EQ(page.Setup().width, 215900);
  page.SetMasterPage(&master);
  EXPECT_EQ(FollowMasterPage(page), 1);
  EXPECT_EQ(page.Setup().orientation, document::ORIENT_LANDSCAPE);
  EXPECT_TRUE(SameBounds(page.Setup().printable, master.Setup().printable));
  EXPECT_EQ(page.CropMarks(), 1);
  EXPECT_EQ(page.CropMarkLength(), 12700);
  EXPECT_EQ(page.CropMarkOffset(), 3175);
  ASSERT_NE(page.GetAttr3(), nullptr);
  EXPECT_TRUE(page.GetAttr3()->Equals(*graphics::StockSolidFill()));
  EXPECT_NE(page.GetAttr3(), master.GetAttr3());  // a copy of its own
  // A master page that follows itself keeps what it has.
  master.SetMasterPage(&master);
  // Source and target are the same page here, so the fill must not be dropped before it has been
  // read.
  EXPECT_EQ(FollowMasterPage(master), 1);
  EXPECT_TRUE(master.GetAttr3()->Equals(*graphics::StockSolidFill()));

  CPage copy;
  // Starts away from -1, so that the check below can tell a copied index from one left untouched.
  copy.SetMasterIndex(3);
  // The link comes from the third argument and not from the source: page still points to master,
  // but copy gets none until master is passed.
  CopyPageSetupFrom(copy, page, nullptr);
  EXPECT_EQ(copy.Setup().width, 297000);
  EXPECT_EQ(copy.CropMarkOffset(), 3175);
  EXPECT_EQ(copy.MasterIndex(), -1);  // the source's
  EXPECT_EQ(copy.MasterPage(), nullptr);
  CopyPageSetupFrom(copy, page, &master);
  EXPECT_EQ(copy.MasterPage(), &master);
}

TEST_F(PageSetupTest, TheMasterPageIsTheFirstPageOfTheFirstMasterList) {
  CDrawing none;
  AddList(none, document::PAGELIST_PAGES, 2);
  EXPECT_EQ(FindMasterPage(none), nullptr);
  CDrawing empty;
  // A master list without pages gives no master page, just like a drawing without such a list.
  AddList(empty, document::PAGELIST_MASTER, 0);
  EXPECT_EQ(FindMasterPage(empty), nullptr);
  CDrawing two;
  AddList(two, document::PAGELIST_PAGES, 1);
  CPageListPart* masters = AddList(two, document::PAGELIST_MASTER, 2);
  AddList(two, document::PAGELIST_MASTER, 1);
  EXPECT_EQ(FindMasterPage(two), masters->PageAt(0));

  // After reading, every page with an index follows the first master, whatever the index.
  CPageListPart* pages = AddList(two, document::PAGELIST_PAGES, 3);
  // Set up only now, so that the A4 width on a page proves that relinking also copies the setup
  // and does not merely set the pointer.
  MakeMaster(*masters->PageAt(0));
  pages->PageAt(0)->SetMasterIndex(0);
  // The first master list has two pages, so index 2 names none of them, and the page is still
  // linked to the first. The third page has no index set and keeps its Letter setup.
  pages->PageAt(1)->SetMasterIndex(2);
  EXPECT_EQ(RelinkMasterPages(*pages, two), 1);
  EXPECT_EQ(pages->PageAt(0)->MasterPage(), masters->PageAt(0));
  EXPECT_EQ(pages->PageAt(1)->MasterPage(), masters->PageAt(0));
  EXPECT_EQ(pages->PageAt(1)->Setup().width, 297000);
  EXPECT_EQ(pages->PageAt(2)->MasterPage(), nullptr);
  EXPECT_EQ(pages->PageAt(2)->Setup().width, 215900);
}

TEST_F(PageSetupTest, NewPagesWithoutStoredDefaults) {
  // A regular page without a master: index 0, no master, the constructor's Letter.
  CPage regular;
  InitNewPageSetup(regular, 0, nullptr, m_noPrinter, m_profile);
  EXPECT_EQ(regular.MasterIndex(), 0);
  EXPECT_EQ(regular.MasterPage(), nullptr);
  EXPECT_EQ(regular.Setup().width, 215900);
  EXPECT_TRUE(SameBounds(regular.Setup().printable, {12700, 12700, 203200, 266700}));
  // With one it follows it.
  CPage master, follower;
  MakeMaster(master);
  InitNewPageSetup(follower, 0, &master, m_noPrinter, m_profile);
  EXPECT_EQ(follower.MasterPage(), &master);
  EXPECT_EQ(follower.Setup().width, 297000);
  // A master page on a landscape sheet: the printable area at the printing offset.
  CTargetPrinter printer;
  LandscapePrinter(printer);
  CPage onPrinter;
  // A link index set beforehand shows that setting up a master page writes -1 itself.
  onPrinter.SetMasterIndex(0);
  InitNewPageSetup(onPrinter, 1, nullptr, printer, m_profile);
  EXPECT_EQ(onPrinter.Setup().orientation, document::ORIENT_LANDSCAPE);
  EXPECT_EQ(onPrinter.Setup().width, 279400);
  EXPECT_EQ(onPrinter.Setup().height, 215900);
  // The area starts at the offset and has the printable size: 6350 + 266700 = 273050 and 6350 +
  // 203200 = 209550. The sheet is wider than high, hence landscape.
  EXPECT_TRUE(SameBounds(onPrinter.Setup().printable, {6350, 6350, 273050, 209550}));
  EXPECT_EQ(onPrinter.MasterIndex(), -1);
  // Without a physical sheet the printable size stands for it.
  printer.physicalSize = {0, 0};
  InitNewPageSetup(onPrinter, 1, nullptr, printer, m_profile);
  EXPECT_EQ(onPrinter.Setup().width, 266700);
  // Without a printer: the first page size of the table, half-inch margins.
  CPage bare;
  // A fill other than the default shows that the setup replaces it.
  bare.SetAttr3(graphics::StockSolidFill(), 0);
  InitNewPageSetup(bare, 1, nullptr, m_noPrinter, m_profile);
  EXPECT_EQ(bare.Setup().orientation, document::ORIENT_PORTRAIT);
  EXPECT_EQ(bare.Setup().width, 215900);
  EXPECT_TRUE(SameBounds(bare.Setup().printable, {12700, 12700, 203200, 266700}));
  EXPECT_TRUE(bare.GetAttr3()->Equals(*DefaultPageFill()));
  // Offsets near the end of the range saturate instead of wrapping.
  printer.printingOffset = {INT32_MAX - 10, 0};
  // The right edge would be INT32_MAX - 10 + 266700, past the 32-bit range; a wrapped sum would
  // put it far to the left of the left edge.
  InitNewPageSetup(onPrinter, 1, nullptr, printer, m_profile);
  EXPECT_EQ(onPrinter.Setup().printable.right, INT32_MAX);
}

TEST_F(PageSetupTest, StoredDefaultsReplaceEachOtherAndSetUpNewPages) {
  CPage master, source;
  MakeMaster(master);
  source.SetMasterPage(&master);
  source.SetMasterIndex(0);
  FollowMasterPage(source);
  // The layer is there to show that the stored entry takes the setup but none of the page's
  // contents.
  ASSERT_TRUE(source.AppendLayer(std::make_unique<CLayer>()));
  ASSERT_EQ(SaveDefaultPageSetup(source, 0, m_profile), 1);
  source.SetCropMarkLength(25400);
  // The second save has the same section id and must replace the first entry; the changed crop
  // mark length tells the two apart.
  ASSERT_EQ(SaveDefaultPageSetup(source, 0, m_profile), 1);
  EXPECT_EQ(EntriesWithId(PROFILE_SECTION_PAGE_SETUP), 1u);
  EXPECT_EQ(EntriesWithId(PROFILE_SECTION_MASTER_PAGE_SETUP), 0u);
  const CPage* entry = Entry(PROFILE_SECTION_PAGE_SETUP);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->LayerCount(), 0u);
  // The profile can outlive the drawing, and a kept pointer to its master page would then dangle.
  EXPECT_EQ(entry->MasterPage(), nullptr);  // no link into a drawing
  EXPECT_EQ(entry->CropMarkLength(), 25400);
  // The cache must name the entry saved last, since the one it replaced is no longer in the list.
  EXPECT_EQ(m_profile.SectionLookupCache().page, entry);

  CPage fresh;
  InitNewPageSetup(fresh, 0, nullptr, m_noPrinter, m_profile);
  EXPECT_EQ(fresh.Setup().width, 297000);
  EXPECT_EQ(fresh.CropMarkLength(), 25400);
  EXPECT_EQ(fresh.MasterIndex(), 0);
  EXPECT_TRUE(fresh.GetAttr3()->Equals(*graphics::StockSolidFill()));
  CPage freshMaster;
  // The two kinds of page have separate sections, so the default for regular pages does not reach
  // a master page.
  InitNewPageSetup(freshMaster, 1, nullptr, m_noPrinter, m_profile);
  EXPECT_EQ(freshMaster.Setup().width, 215900);  // no master default is stored

  // Memory that runs out keeps the default there is.
  for (int n = 1; n <= 3; ++n) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    // The length n marks this attempt. If the save succeeds despite the armed fault, the entry
    // holds n; if it fails, the 25400 from before must still be there.
    source.SetCropMarkLength(n);
    const int16_t saved = SaveDefaultPageSetup(source, 0, m_profile);
    // Cleared before the checks, so that a fault not yet used up cannot disturb them or the save
    // that follows.
    platform::ClearFaults();
    EXPECT_EQ(EntriesWithId(PROFILE_SECTION_PAGE_SETUP), 1u);
    EXPECT_EQ(Entry(PROFILE_SECTION_PAGE_SETUP)->CropMarkLength(), saved ? n : 25400);
    // Puts 25400 back in the profile, as a successful attempt has left n there and the next turn
    // compares with 25400.
    source.SetCropMarkLength(25400);
    ASSERT_EQ(SaveDefaultPageSetup(source, 0, m_profile), 1);
  }
  nativefile::CProfileDocument noSections;
  EXPECT_EQ(SaveDefaultPageSetup(source, 1, noSections), 0);
}

TEST_F(PageSetupTest, InsertedPagesFollowTheFirstMasterPage) {
  EXPECT_EQ(InsertNewPage(m_noPrinter, m_profile), -1);  // no active view
  CDrawing drawing;
  document::CViewRecord view;
  view.position.drawing = &drawing;
  document::SetActiveView(&view);
  EXPECT_EQ(InsertNewPage(m_noPrinter, m_profile), -1);  // no regular pages
  CPageListPart* pages = AddList(drawing, document::PAGELIST_PAGES, 1);
  CPageListPart* masters = AddList(drawing, document::PAGELIST_MASTER, 1);
  MakeMaster(*masters->PageAt(0));
  EXPECT_EQ(InsertNewPage(m_noPrinter, m_profile), 1);
  ASSERT_EQ(pages->PageCount(), 2u);
  const CPage* page = pages->PageAt(1);
  EXPECT_EQ(page->LayerCount(), 1u);
  EXPECT_EQ(page->CurrentLayer(), 0);
  EXPECT_EQ(page->MasterIndex(), 0);
  EXPECT_EQ(page->MasterPage(), masters->PageAt(0));
  EXPECT_EQ(page->Setup().width, 297000);
  // The first allocation fails, and the list must keep its two pages without a half-made third.
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  EXPECT_EQ(InsertNewPage(m_noPrinter, m_profile), -1);
  EXPECT_EQ(pages->PageCount(), 2u);
  // The view is local to this test, so the active view must be reset before it goes out of scope.
  document::SetActiveView(nullptr);
}

TEST_F(PageSetupTest, ANewDrawingGetsOnePageOfOneLayer) {
  CDrawing drawing;
  // The 1 asks for the setup of a master page, which is why the page ends with index -1 and not 0.
  CPageListPart* list = CreateNewDrawingPageList(drawing, 1, m_noPrinter, m_profile);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(document::FindPageList(drawing, document::PAGELIST_PAGES), list);
  EXPECT_EQ(list->CurrentPage(), 0);
  ASSERT_EQ(list->PageCount(), 1u);
  const CPage* page = list->PageAt(0);
  EXPECT_EQ(page->LayerCount(), 1u);
  EXPECT_EQ(page->CurrentLayer(), 0);
  EXPECT_EQ(page->MasterIndex(), -1);  // set up as a master page: no link
  EXPECT_TRUE(page->GetAttr3()->Equals(*DefaultPageFill()));
  for (int n = 1; n <= 6; ++n) {
    CDrawing failing;
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    CPageListPart* made = CreateNewDrawingPageList(failing, 0, m_noPrinter, m_profile);
    platform::ClearFaults();
    // Either a list is returned and the drawing holds it, or neither happens. Where n exceeds the
    // allocations made, the call succeeds and both sides are true.
    EXPECT_EQ(made != nullptr, !failing.Parts().empty()) << n;
  }
}

}  // namespace
}  // namespace printing
