// File > Page Setup... in the running program: the size choices, typed sizes matched to the
// named ones, the orientation swap, the tile counts, the checks of OK, what OK does to the
// page, and how the dialog looks.
#include "printing/pagesetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "attrdialogs/filldialog.h"
#include "buildpaths/testpaths.h"
#include "dialogs/controltext.h"
#include "document/drawdocument.h"
#include "ui/printing/pagesetupdialog.h"
#include "ui/printing/tests/uifixture.h"

namespace printing::uitest {
namespace {

// An inch is 25400 units here, so Letter, 8.5 by 11 in, is 215900 by 279400. A4, index 5, is found
// both at its exact 297000 by 210000 and one unit below; a square and the pair of -1 fall through
// to the custom entry.
TEST(PageSizes, TypedSizesMatchTheNamedOnesEitherWayRound) {
  const struct {
    int32_t width, height;
    int index;
  } cases[] = {
      {215900, 279400, 0},
      {279400, 215900, 0},
      {296999, 209999, 5},
      {297000, 210000, 5},
      {100000, 100000, PAGESIZE_CUSTOM},
      {-1, -1, PAGESIZE_CUSTOM},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchPageSize(c.width, c.height, 10, PAGESIZE_CUSTOM + 1), c.index)
        << c.width << " x " << c.height;
}

TEST(PageSizes, TileCountsFollowThePrintableArea) {
  EXPECT_DOUBLE_EQ(TileCount(215900, 215900, 215900), 1.0);
  EXPECT_DOUBLE_EQ(TileCount(431800, 215900, 215900), 2.0);
  EXPECT_DOUBLE_EQ(TileCount(100, 0, 215900), 1.0);  // no printer
  EXPECT_EQ(LengthOfTiles(2.0, 215900, 215900), 431800);
  // The first tile counts with the third argument and the remaining half with the second: 215900 +
  // 0.5 x 200000 = 315900.
  EXPECT_EQ(LengthOfTiles(1.5, 200000, 215900), 315900);
  // A step goes to the next whole count in its direction, so 1.5 goes up to 2 and 2.5 down to 2,
  // while a whole count moves by one.
  const struct {
    double count;
    bool up;
    double stepped;
  } steps[] = {{1.0, true, 2.0}, {1.5, true, 2.0}, {2.0, false, 1.0}, {2.5, false, 2.0}};
  for (const auto& c : steps) EXPECT_DOUBLE_EQ(StepTileCount(c.count, c.up), c.stepped) << c.count;
}

TEST(PageSizes, TileLinesStepByThePrintablePageAndNeverWithoutOne) {
  // The second page would end at 431800, which is the edge of the drawing itself, so only the line
  // at 215900 is given.
  EXPECT_EQ(TileLinePositions(431800, 215900, 100), (std::vector<int32_t>{215900}));
  EXPECT_EQ(TileLinePositions(500000, 200000, 100), (std::vector<int32_t>{200000, 400000}));
  EXPECT_TRUE(TileLinePositions(431800, 0, 100).empty());  // no printer
  EXPECT_TRUE(TileLinePositions(431800, -5, 100).empty());
  // A step of one unit over this length would ask for nearly a billion lines; the last argument
  // caps them at 10.
  EXPECT_EQ(TileLinePositions(1000000000, 1, 10).size(), 10u);  // bounded
}

// Values below 1 read as 1 and values above the maximum read as the maximum, while a fraction such
// as 2.5 within the bounds is kept.
TEST(PageSizes, ATileCountStaysBetweenOneAndItsMaximum) {
  const struct {
    double set, maximum, read;
  } cases[] = {{0.0, 999.0, 1.0},
               {-3.0, 999.0, 1.0},
               {2.5, 999.0, 2.5},
               {5000.0, 999.0, 999.0},
               {12.0, 10.0, 10.0}};
  for (const auto& c : cases) {
    CTileCountValue count;
    count.SetMaximum(c.maximum);
    count.SetValue(c.set);
    EXPECT_DOUBLE_EQ(count.GetValue(), c.read) << c.set;
  }
  // A lower maximum lowers the value with it.
  CTileCountValue count;
  count.SetValue(50.0);
  count.SetMaximum(20.0);
  EXPECT_DOUBLE_EQ(count.GetValue(), 20.0);
}

// Starts the program with a drawing view and replaces the target printer's geometry with a
// borderless Letter sheet, so that one tile is exactly one page. TearDown puts the three sizes
// back, because the target printer object is reached through a global accessor and is not the
// fixture's own.
class PageSetupTest : public PrintWindowsTest {
 protected:
  void SetUp() override {
    Start(true);
    view = app::GetActiveDrawView();
    ASSERT_TRUE(view && view->Page());
    // A printer whose printable area is its whole sheet, Letter.
    CTargetPrinter& target = GetTargetPrinter();
    kept[0] = target.printableSize;
    kept[1] = target.physicalSize;
    kept[2] = target.printingOffset;
    target.printableSize = target.physicalSize = {215900, 279400};
    target.printingOffset = {0, 0};
  }
  void TearDown() override {
    CTargetPrinter& target = GetTargetPrinter();
    target.printableSize = kept[0];
    target.physicalSize = kept[1];
    target.printingOffset = kept[2];
    PrintWindowsTest::TearDown();
  }
  // The command runs the dialog modally, so SendMessage returns only after the dialog has closed.
  // The watcher therefore has to exist before the command is sent, and `look` must close the
  // dialog itself. The answer tells whether `look` ran at all; without that check, expectations
  // inside it could be skipped unnoticed.
  bool InPageSetup(const std::function<void(HWND)>& look) {
    CModalLook modal([] { return FindWindow(nullptr, "Page Setup"); }, look);
    SendMessage(main, WM_COMMAND, kPageSetupCommand, 0);
    testkit::PumpMessages();
    return modal.Looked();
  }
  // Sends the notification straight to the dialog, in the 16-bit layout with the control's handle
  // in the low word and the code in the high word. The button itself is not pressed, so tests that
  // depend on a check state set it with BM_SETCHECK.
  static void Click(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
  }
  // Types into an edit and moves the focus on, as a user does.
  static void Type(HWND dialog, int id, const char* text) {
    SetFocus(GetDlgItem(dialog, id));
    SetDlgItemText(dialog, id, text);
    // Moving the focus to the crop-marks box makes the edit report that it lost it, and the pump
    // lets posted work finish before the caller reads other items back.
    SetFocus(GetDlgItem(dialog, PAGESETUP_CROP_MARKS));
    testkit::PumpMessages();
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification a user's choice would cause is sent
  // by hand.
  static void Choose(HWND dialog, int item) {
    SendDlgItemMessage(dialog, PAGESETUP_SIZES, CB_SETCURSEL, WPARAM(item), 0);
    SendMessage(dialog, WM_COMMAND, PAGESETUP_SIZES,
                MAKELONG(GetDlgItem(dialog, PAGESETUP_SIZES), CBN_SELCHANGE));
  }
  static int Selected(HWND dialog) {
    return int(SendDlgItemMessage(dialog, PAGESETUP_SIZES, CB_GETCURSEL, 0, 0));
  }

  app::CDrawView* view = nullptr;
  geometry::PointL kept[3];
};

TEST_F(PageSetupTest, SizesOrientationAndTilesFollowEachOther) {
  EXPECT_TRUE(InPageSetup([](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, PAGESETUP_USE_MASTER), "Use Master Page (8.50 in x 11.00 in)");
    EXPECT_EQ(Selected(dialog), 0);  // Letter is "A"
    EXPECT_EQ(dialogs::GetControlValue(dialog, PAGESETUP_USE_SIZE), 1);
    EXPECT_EQ(ItemText(dialog, PAGESETUP_COLUMNS_EDIT), "1.00");
    EXPECT_EQ(ItemText(dialog, PAGESETUP_ROWS_EDIT), "1.00");
    // A group's edit is addressed by the id group * 256 + 1, here and in the tests below.
    const std::string width = ItemText(dialog, PAGESETUP_WIDTH_GROUP * 256 + 1);
    // "Custom Size" changes nothing.
    Choose(dialog, PAGESIZE_CUSTOM);
    EXPECT_EQ(ItemText(dialog, PAGESETUP_WIDTH_GROUP * 256 + 1), width);
    // A4 chosen, then typed the other way round.
    Choose(dialog, 5);
    EXPECT_EQ(Selected(dialog), 5);
    Choose(dialog, 0);
    Type(dialog, PAGESETUP_WIDTH_GROUP * 256 + 1, "11.69");
    Type(dialog, PAGESETUP_HEIGHT_GROUP * 256 + 1, "8.27");
    // 11.69 in is 296926 units and 8.27 in is 210058, both less than 75 units off A4, so
    // two-decimal typing still selects item 5. Being wider than high, the size also switches the
    // dialog to landscape.
    EXPECT_EQ(Selected(dialog), 5);
    EXPECT_EQ(dialogs::GetControlValue(dialog, PAGESETUP_LANDSCAPE), 1);
    // Portrait swaps the sizes and the margins pairwise.
    Type(dialog, PAGESETUP_LEFT_GROUP * 256 + 1, "1.00");
    Type(dialog, PAGESETUP_BOTTOM_GROUP * 256 + 1, "0.25");
    Click(dialog, PAGESETUP_PORTRAIT);
    // 11.69 by 8.27 becomes 8.27 by 11.69, the left margin of 1.00 turns up as the top one and the
    // bottom .25 as the right one. Values below one are shown without a leading zero, hence the
    // shorter prefix.
    EXPECT_EQ(ItemText(dialog, PAGESETUP_WIDTH_GROUP * 256 + 1).substr(0, 4), "8.27");
    EXPECT_EQ(ItemText(dialog, PAGESETUP_TOP_GROUP * 256 + 1).substr(0, 4), "1.00");
    EXPECT_EQ(ItemText(dialog, PAGESETUP_RIGHT_GROUP * 256 + 1).substr(0, 3), ".25");
    EXPECT_EQ(dialogs::GetControlValue(dialog, PAGESETUP_PORTRAIT), 1);
    // Two columns of a printable area as wide as the sheet double Letter's width.
    Choose(dialog, 0);
    Type(dialog, PAGESETUP_COLUMNS_EDIT, "2.00");
    EXPECT_EQ(ItemText(dialog, PAGESETUP_WIDTH_GROUP * 256 + 1).substr(0, 5), "17.00");
    // Its spinner steps the rows: two rows double the height.
    SendMessage(dialog, WM_COMMAND, PAGESETUP_ROWS_SPIN,
                MAKELONG(GetDlgItem(dialog, PAGESETUP_ROWS_SPIN), 0));
    EXPECT_EQ(ItemText(dialog, PAGESETUP_ROWS_EDIT), "2.00");
    EXPECT_EQ(ItemText(dialog, PAGESETUP_HEIGHT_GROUP * 256 + 1).substr(0, 5), "22.00");
    Click(dialog, IDCANCEL);
  }));
  EXPECT_EQ(view->Page()->Setup().width, 215900);  // Cancel changes nothing
}

TEST_F(PageSetupTest, OkRefusesMarginsWiderThanThePageAndAppliesAGoodSetup) {
  bool stayed = false;
  EXPECT_TRUE(InPageSetup([&](HWND dialog) {
    // 4.25 + 4.25 in is the whole 8.50 in width of Letter, which leaves a printable width of
    // nothing.
    Type(dialog, PAGESETUP_LEFT_GROUP * 256 + 1, "4.25");
    Type(dialog, PAGESETUP_RIGHT_GROUP * 256 + 1, "4.25");
    // OK greys while the margins leave no room; pressed anyway, it says so.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    // A message sent to the dialog arrives even though the button is disabled, so this reaches
    // OK's own check behind the greying.
    Click(dialog, IDOK);
    // Noted here and tested after the run: the refused OK must have left the dialog open.
    stayed = IsWindowVisible(dialog);
    Type(dialog, PAGESETUP_RIGHT_GROUP * 256 + 1, "1.00");
    Click(dialog, PAGESETUP_LANDSCAPE);
    Click(dialog, PAGESETUP_CROP_MARKS);
    // Fixes the check at 1 whatever the click notification did to it, so that OK reads a known
    // state.
    SendDlgItemMessage(dialog, PAGESETUP_CROP_MARKS, BM_SETCHECK, 1, 0);
    Click(dialog, IDOK);
  }));
  EXPECT_TRUE(stayed);
  // One message for the refused OK and none for the accepted one.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Invalid page definition.  Please re-enter the definition.");
  const document::PageSetup& s = view->Page()->Setup();
  // Letter turned to landscape: width and height have changed places.
  EXPECT_EQ(s.width, 279400);
  EXPECT_EQ(s.height, 215900);
  EXPECT_EQ(s.orientation, document::ORIENT_LANDSCAPE);
  EXPECT_EQ(view->Page()->CropMarks(), 1);
  EXPECT_TRUE(view->Document()->Modified());
}

TEST_F(PageSetupTest, ThePageFillComesFromTheFillPickerAndGoesWhenUnchecked) {
  bool picked = false;
  EXPECT_TRUE(InPageSetup([&](HWND dialog) {
    EXPECT_EQ(dialogs::GetControlValue(dialog, PAGESETUP_PAGE_FILL), 0);  // no page fill
    // The fill picker runs modally inside the click below, so its watcher is set up first. Until
    // the picker exists, the handle given is 0.
    CModalLook picker(
        [] {
          return attrdialogs::GetFillPicker() ? attrdialogs::GetFillPicker()->m_hWnd : HWND(0);
        },
        [](HWND fill) { Click(fill, IDOK); });
    Click(dialog, PAGESETUP_SWATCH);
    picked = picker.Looked();
    // Picking a fill checks the page-fill box without a click on it.
    EXPECT_EQ(dialogs::GetControlValue(dialog, PAGESETUP_PAGE_FILL), 1);
    Click(dialog, IDOK);
  }));
  EXPECT_TRUE(picked);
  ASSERT_TRUE(view->Page()->GetAttr3());
  const graphics::CInteriorFill* chosen = view->Page()->GetAttr3();
  ASSERT_TRUE(attrdialogs::GetFillPicker()->GetResultFill());
  // The fills are compared by content, so the page may hold a fill object of its own.
  EXPECT_TRUE(chosen->Equals(*attrdialogs::GetFillPicker()->GetResultFill()));
  // Unchecked, the page has no fill again.
  EXPECT_TRUE(InPageSetup([&](HWND dialog) {
    SendDlgItemMessage(dialog, PAGESETUP_PAGE_FILL, BM_SETCHECK, 0, 0);
    Click(dialog, IDOK);
  }));
  // A page without a fill does not answer null: the attribute is there and equals
  // DefaultPageFill().
  EXPECT_TRUE(view->Page()->GetAttr3() && view->Page()->GetAttr3()->Equals(*DefaultPageFill()));
}

TEST_F(PageSetupTest, WithoutADocumentWindowTheCommandIsDisabled) {
  for (app::CMDIChildFrame* w : app::DocumentWindowList()) {
    // With the modified flag cleared, closing the window has no unsaved changes to deal with.
    if (w->Document()) w->Document()->SetModified(0);
    w->Close(0);
  }
  testkit::PumpMessages();
  CPageSetupCommand command;
  // The command is asked directly, without the menu: 0 to the query means disabled, and executing
  // must be refused as well.
  EXPECT_EQ(command.HandleEvent(kPageSetupCommand, framework::EVT_QUERY, nullptr, nullptr), 0);
  EXPECT_EQ(command.HandleEvent(kPageSetupCommand, framework::EVT_EXECUTE, nullptr, nullptr), 0);
}

TEST_F(PageSetupTest, TheCaptionButtonShowsAndHidesThePreview) {
  EXPECT_TRUE(InPageSetup([](HWND dialog) {
    const HWND frame = GetDlgItem(dialog, PAGESETUP_PREVIEW_FRAME);
    EXPECT_TRUE(IsWindowVisible(frame));
    RECT before;
    GetWindowRect(dialog, &before);
    // The dialog starts with its preview shown, so the first press hides it and must change the
    // dialog's size, and the second must bring back exactly the size it had before.
    for (bool shown : {false, true}) {
      SendMessage(dialog, WM_COMMAND, PAGESETUP_TOGGLE_PREVIEW, 0);
      EXPECT_EQ(IsWindowVisible(frame) != 0, shown);
      // The dialog is laid out again around what it shows.
      RECT now;
      GetWindowRect(dialog, &now);
      const bool same = now.right - now.left == before.right - before.left &&
                        now.bottom - now.top == before.bottom - before.top;
      EXPECT_EQ(same, shown) << now.right - now.left << " x " << now.bottom - now.top;
    }
    Click(dialog, IDCANCEL);
  }));
}

TEST_F(PageSetupTest, TypedTileCountsAreClampedAndShownWithTwoDecimals) {
  EXPECT_TRUE(InPageSetup([](HWND dialog) {
    // 0 and -4 are raised to 1 and 5000 is lowered to 999; 1.5 lies within the bounds and only
    // gains its second decimal.
    const struct {
      const char* typed;
      const char* shown;
    } cases[] = {{"0", "1.00"}, {"-4", "1.00"}, {"1.5", "1.50"}, {"5000", "999.00"}};
    for (const auto& c : cases) {
      Type(dialog, PAGESETUP_ROWS_EDIT, c.typed);
      EXPECT_EQ(ItemText(dialog, PAGESETUP_ROWS_EDIT), c.shown) << c.typed;
    }
    Click(dialog, IDCANCEL);
  }));
}

TEST_F(PageSetupTest, FromThePageSorterDifferingValuesStandEmptyAndEachPageKeepsItsOwn) {
  // InsertNewPage answers the new page's index counted from 0, so the drawing now has pages 0, 1
  // and 2.
  ASSERT_EQ(InsertNewPage(), 1);
  ASSERT_EQ(InsertNewPage(), 2);
  document::CPageListPart* list = document::GetActivePageList(document::PAGELIST_PAGES);
  ASSERT_TRUE(list && list->PageCount() == 3);
  // Page 2 is A4 with the same margins, and shows its crop marks.
  document::PageSetup a4 = list->PageAt(0)->Setup();
  // Moving the printable area's right and bottom edges by the change in size, -5901 and +17599,
  // keeps the margins as they were. This has to come before width and height are overwritten,
  // since the old values are needed for the difference.
  a4.printable.right += 209999 - a4.width;
  a4.printable.bottom += 296999 - a4.height;
  a4.width = 209999;
  a4.height = 296999;
  ApplyPageSetup(*list->PageAt(1), a4, 1, 0);
  list->PageAt(1)->SetCropMarks(1);
  const int32_t untouchedTop = list->PageAt(2)->Setup().printable.top;
  // Pages 1 and 2 are selected and page 3 is not, so page 3 serves as the control for what OK must
  // leave alone.
  ShowSorter("110");
  EXPECT_TRUE(InPageSetup([](HWND dialog) {
    // Sizes and tile counts differ between the two pages and stand empty; the left margin is the
    // same on both and is shown.
    for (int id : {PAGESETUP_WIDTH_GROUP * 256 + 1, PAGESETUP_HEIGHT_GROUP * 256 + 1,
                   int(PAGESETUP_COLUMNS_EDIT), int(PAGESETUP_ROWS_EDIT)})
      EXPECT_EQ(ItemText(dialog, id), "") << id;
    EXPECT_NE(ItemText(dialog, PAGESETUP_LEFT_GROUP * 256 + 1), "");
    // -1 is the combo box's answer for no selection, and check state 2 below is the undetermined
    // one, since only one of the pages has crop marks.
    EXPECT_EQ(Selected(dialog), -1);
    EXPECT_EQ(SendDlgItemMessage(dialog, PAGESETUP_CROP_MARKS, BM_GETCHECK, 0, 0), 2);
    EXPECT_EQ(dialogs::GetControlValue(dialog, PAGESETUP_PORTRAIT), 1);
    Type(dialog, PAGESETUP_TOP_GROUP * 256 + 1, "1.00");
    Click(dialog, IDOK);
  }));
  // Only the top margin was typed. A field left empty or undetermined must not overwrite a page's
  // own value, so the two widths still differ while both tops become 1.00 in, which is 25400.
  EXPECT_EQ(list->PageAt(0)->Setup().width, 215900);
  EXPECT_EQ(list->PageAt(1)->Setup().width, 209999);
  EXPECT_EQ(list->PageAt(1)->Setup().height, 296999);
  EXPECT_EQ(list->PageAt(0)->Setup().printable.top, 25400);
  EXPECT_EQ(list->PageAt(1)->Setup().printable.top, 25400);
  EXPECT_EQ(list->PageAt(2)->Setup().printable.top, untouchedTop);  // not selected
  EXPECT_EQ(list->PageAt(0)->CropMarks(), 0);
  EXPECT_EQ(list->PageAt(1)->CropMarks(), 1);
}

TEST_F(PageSetupTest, TheDialogLooksAsItShould) {
  // Stays in place if the dialog never opens, so that the last expectation fails instead of
  // passing on an empty string.
  std::string compared = "not shown";
  EXPECT_TRUE(InPageSetup([&](HWND dialog) {
    // Paints the dialog and all its children at once; otherwise the screen copy below could catch
    // controls whose painting is still pending.
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/printing/pagesetup.png");
    Click(dialog, IDCANCEL);
  }));
  EXPECT_EQ(compared, "");
}

}  // namespace
}  // namespace printing::uitest
