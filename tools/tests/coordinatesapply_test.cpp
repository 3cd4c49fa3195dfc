// The Coordinates dialog's Apply in the running program: the select tool fits the selection
// into the typed Width/Height box or the Range, or moves it to the Current Position, as one
// undo step; a box without area changes nothing. A value typed into the status bar's
// coordinate fields reaches the tool the same way.
#include <gtest/gtest.h>

#include "app/coordinatesdialog.h"
#include "app/displaymenu.h"
#include "app/editoperations.h"
#include "attrdialogs/statusbar.h"
#include "chrome/readoutoptions.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "framework/trackposition.h"
#include "tools/programtools.h"
#include "tools/selecttool.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

class CoordinatesApply : public testing::RunningProgram {
 protected:
  static void Field(HWND dialog, int i, const char* text) {
    SetDlgItemText(dialog, uint16_t(8193 + 256 * i), text);
  }
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
    Settle();
  }
};

TEST_F(CoordinatesApply, TheSelectToolTakesTheTypedBoxAsOneStep) {
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramSelectTool());
  document::SymbolList& list = view->CurrentLayer()->Symbols();
  auto* s = new document::CGroupSymbol(new document::CRectShape({1000, 1000, 2000, 3000}));
  list.InsertSharedInList(nullptr, s);
  app::ToggleSymbolSelection(*view, 0, s, view->CurrentLayer());
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Command(app::kCoordinatesPane);
  app::CCoordinatesDialog* dialog = app::GetCoordinatesDialog();
  ASSERT_NE(dialog, nullptr);
  const HWND window = dialog->m_hWnd;
  ASSERT_TRUE(IsWindow(window));
  const geometry::PointL o = view->PageOrigin();
  const auto bounds = [&] {
    view->selection.Commit();
    const geometry::BoundsL b = view->selection.selBounds;
    return geometry::BoundsL{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
  };
  const geometry::BoundsL before = bounds();
  // An inch is 25400 units.
  struct Case {
    int item;
    const char* fields[4];
    geometry::BoundsL want;
  };
  const Case cases[] = {
      {0, {"1 in", "2 in", "2 in", "1 in"}, {25400, 50800, 76200, 76200}},           // Width/Height
      {2, {"0.5 in", "0.5 in", "1.5 in", "4.5 in"}, {12700, 12700, 38100, 114300}},  // Range
      {3, {"3 in", "1 in", "", ""}, {76200, 25400, 101600, 127000}},  // Current Position
  };
  for (const Case& c : cases) {
    SendDlgItemMessage(window, app::COORDDLG_METHOD, CB_SETCURSEL, WPARAM(c.item), 0);
    SendMessage(window, WM_COMMAND, app::COORDDLG_METHOD,
                MAKELONG(GetDlgItem(window, app::COORDDLG_METHOD), CBN_SELCHANGE));
    for (int i = 0; i < 4; ++i)
      if (*c.fields[i]) Field(window, i, c.fields[i]);
    Press(window, IDOK);
    const geometry::BoundsL got = bounds();
    EXPECT_NEAR(got.left, c.want.left, 30) << c.item;
    EXPECT_NEAR(got.top, c.want.top, 30) << c.item;
    EXPECT_NEAR(got.right, c.want.right, 30) << c.item;
    EXPECT_NEAR(got.bottom, c.want.bottom, 30) << c.item;
    EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TRANSFORMATION);
  }
  // A box without width changes nothing.
  const geometry::BoundsL kept = bounds();
  SendDlgItemMessage(window, app::COORDDLG_METHOD, CB_SETCURSEL, 0, 0);
  SendMessage(window, WM_COMMAND, app::COORDDLG_METHOD,
              MAKELONG(GetDlgItem(window, app::COORDDLG_METHOD), CBN_SELCHANGE));
  Field(window, 2, "0 in");
  Press(window, IDOK);
  EXPECT_EQ(bounds(), kept);
  // Three steps back to the start.
  for (int i = 0; i < 3; ++i) Command(512);
  EXPECT_EQ(bounds(), before);
  Press(window, IDCANCEL);
}

// A double click on a status bar coordinate value opens an edit there: Enter hands the typed
// value, with the other fields as shown, to the current tool (the selection takes the new
// width, one undo step); Escape drops it and changes nothing.
TEST_F(CoordinatesApply, AValueTypedIntoTheStatusBarReachesTheToolAndEscapeDropsIt) {
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramSelectTool());
  const HWND bar = app::StatusBar().Window();
  auto* panel = dynamic_cast<attrdialogs::CStatusBarPanel*>(app::StatusBar().Panel());
  ASSERT_TRUE(bar && panel);
  document::SymbolList& list = view->CurrentLayer()->Symbols();
  auto* s = new document::CGroupSymbol(new document::CRectShape({1000, 1000, 2000, 3000}));
  list.InsertSharedInList(nullptr, s);
  app::ToggleSymbolSelection(*view, 0, s, view->CurrentLayer());
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  const geometry::PointL o = view->PageOrigin();
  const auto bounds = [&] {
    view->selection.Commit();
    const geometry::BoundsL b = view->selection.selBounds;
    return geometry::BoundsL{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
  };
  const geometry::BoundsL before = bounds();
  // The pointer over the selection's corner, its box as the drag.
  chrome::ReadoutOptions().SetReadoutMode(chrome::READOUT_WIDTH_HEIGHT);
  framework::PublishTrackPosition({before.left, before.top}, before, view);
  Settle();
  const auto valueField = [&](int i) {
    return GetDlgItem(bar, uint16_t(attrdialogs::SB_COORD_LABEL + 256 * i + 1));
  };
  const auto openEntry = [&](int i) {
    RECT r;
    GetClientRect(valueField(i), &r);
    const POINT at = testkit::ClientPoint(valueField(i), r.right / 2, r.bottom / 2);
    testkit::DoubleClick(at.x, at.y);
    app::PumpThroughTheApplicationForTests();
    return panel->CoordinateEntry();
  };
  char shown[64] = "";
  GetWindowText(valueField(2), shown, sizeof shown);
  ASSERT_NE(shown[0], 0);

  // Escape: the edit goes, nothing moves.
  HWND entry = openEntry(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(GetFocus(), entry);
  testkit::TypeText("9");
  // Delete and the arrows edit the text; they neither delete nor nudge the selection.
  testkit::KeyPress(VK_LEFT);
  testkit::KeyPress(VK_DELETE);
  app::PumpThroughTheApplicationForTests();
  EXPECT_EQ(panel->CoordinateEntry(), entry);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_EQ(bounds(), before);
  testkit::KeyPress(VK_ESCAPE);
  app::PumpThroughTheApplicationForTests();
  EXPECT_FALSE(panel->CoordinateEntry());
  EXPECT_FALSE(IsWindow(entry));
  EXPECT_EQ(bounds(), before);

  // One press is no double click.
  ClickControl(valueField(3));
  EXPECT_FALSE(panel->CoordinateEntry());

  // Enter: 3 inches wide, with the height and the corner as shown.
  entry = openEntry(2);
  ASSERT_TRUE(entry);
  char held[64] = "";
  GetWindowText(entry, held, sizeof held);
  EXPECT_STREQ(held, shown);
  testkit::TypeText("3");
  testkit::KeyPress(VK_RETURN);
  app::PumpThroughTheApplicationForTests();
  EXPECT_FALSE(panel->CoordinateEntry());
  const geometry::BoundsL after = bounds();
  EXPECT_NEAR(after.left, before.left, 30);
  EXPECT_NEAR(after.top, before.top, 30);
  EXPECT_NEAR(after.right, before.left + 76200, 30);
  EXPECT_NEAR(after.bottom, before.bottom, 30);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TRANSFORMATION);
  GetWindowText(valueField(2), shown, sizeof shown);
  EXPECT_STREQ(shown, "3.00 in");
  Command(512);
  EXPECT_EQ(bounds(), before);
  chrome::ReadoutOptions().Reset();
}

}  // namespace
}  // namespace tools
