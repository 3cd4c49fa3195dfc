// The Coordinates dialog in the started program: the methods in their order, the current
// tool's method chosen, the system menu relabelling the fields, the guide methods with one
// field, and the live values of the selection's bounds.
#include "app/coordinatesdialog.h"

#include <gtest/gtest.h>

#include <string>

#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "chrome/readoutoptions.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/toolcontexts.h"
#include "framework/trackposition.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

std::string Text(HWND window) {
  char text[64] = "";
  GetWindowText(window, text, sizeof text);
  return text;
}

// Each test gets its window from Open and steers it by messages alone, so the command routing is
// exercised too. Open, Choose and the closing Cancel are followed by SettleForTests, and the
// windows are read only after that.
class CoordinatesDialogTest : public NewDrawingTest {
 protected:
  // The readout options outlive a single test, and one test sets their mode, so they are reset
  // here once the base fixture has taken its drawing down.
  void TearDown() override {
    NewDrawingTest::TearDown();
    chrome::ReadoutOptions().Reset();
  }
  // Returns 0 when the command left no live dialog window; callers assert on the result before
  // using it.
  HWND Open() {
    SendMessage(frame, WM_COMMAND, kCoordinatesPane, MAKELONG(0, 1));
    SettleForTests();
    CCoordinatesDialog* dialog = GetCoordinatesDialog();
    return dialog && IsWindow(dialog->m_hWnd) ? dialog->m_hWnd : HWND(0);
  }
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's pick would cause is
  // sent by hand. Without it the list would show the new item while the dialog kept its old
  // method.
  static void Choose(HWND dialog, int item) {
    SendDlgItemMessage(dialog, COORDDLG_METHOD, CB_SETCURSEL, WPARAM(item), 0);
    SendMessage(dialog, WM_COMMAND, COORDDLG_METHOD,
                MAKELONG(GetDlgItem(dialog, COORDDLG_METHOD), CBN_SELCHANGE));
    SettleForTests();
  }
  // Labels are 256 ids apart: i = 2 gives 8192 + 512 = 8704. A hidden label reads as an empty
  // string, which lets a table of expected labels state that a field is absent.
  static std::string Label(HWND dialog, int i) {
    const HWND label = GetDlgItem(dialog, uint16_t(8192 + 256 * i));
    return IsWindowVisible(label) ? Text(label) : "";
  }
  static std::string Item(HWND dialog, int i) {
    char text[64] = "";
    SendDlgItemMessage(dialog, COORDDLG_METHOD, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    return text;
  }
};

TEST_F(CoordinatesDialogTest, TheMethodsAndSystemsLabelTheFields) {
  // The mode has to be set before the dialog opens, because the test expects the opening choice to
  // come from it: mode 10 selects item 2.
  chrome::ReadoutOptions().SetReadoutMode(10);
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  const char* order[] = {"Width/Height", "Length/Angle", "Range",   "Current Position", "Click",
                         "Double Click", "Ruler Origin", "X Guide", "Y Guide"};
  ASSERT_EQ(SendDlgItemMessage(dialog, COORDDLG_METHOD, CB_GETCOUNT, 0, 0), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Item(dialog, i), order[i]);
  // The current tool's method (Range) is chosen.
  EXPECT_EQ(SendDlgItemMessage(dialog, COORDDLG_METHOD, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetCoordinatesDialog()->Method(), 10);
  Choose(dialog, 0);
  RECT w;
  GetWindowRect(dialog, &w);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(w),
                                          INKSTRA_TEST_DATA + "/attrdialogs/coordinates.png"),
            "");
  const struct {
    int item;
    uint16_t system;
    // Window text keeps its ampersands, so the mnemonics are compared as well.
    const char* labels[4];
  } cases[] = {
      {0, COORDDLG_CARTESIAN, {"&X", "&Y", "&W", "&H"}},
      {0, COORDDLG_POLAR_DEGREES, {"&R", "&A", "&W", "&H"}},
      {2, COORDDLG_POLAR_RADIANS, {"R&1", "A1", "R&2", "A2"}},
      {7, COORDDLG_CARTESIAN, {"&X", "", "", ""}},
      {8, COORDDLG_CARTESIAN, {"", "&Y", "", ""}},
  };
  for (const auto& c : cases) {
    SendMessage(dialog, WM_COMMAND, c.system, 0);
    Choose(dialog, c.item);
    // The system number is the command's distance from the Cartesian one, so Cartesian itself
    // gives 0.
    EXPECT_EQ(GetCoordinatesDialog()->System(), c.system - COORDDLG_CARTESIAN);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Label(dialog, i), c.labels[i]) << c.item << " " << i;
  }
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
  SettleForTests();
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(CoordinatesDialogTest, WidthAndHeightShowTheSelectionsBounds) {
  document::SymbolList& symbols = view->Page()->LayerAt(0)->Symbols();
  auto* rect = new document::CGroupSymbol(new document::CRectShape({1000, 2000, 3000, 6000}));
  symbols.InsertSharedInList(nullptr, rect);
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  Choose(dialog, 0);
  // Id 8705 is 8192 + 2 * 256 + 1, the field next to the third label, which is the width under
  // this method. Its text is taken while nothing is selected, to compare with later.
  const std::string empty = Text(GetDlgItem(dialog, 8705));
  ToggleSymbolSelection(*view, 0, rect, view->Page()->LayerAt(0));
  // The selection is committed before the listeners are told, so that whoever reads it on the
  // notice finds the finished bounds.
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  SettleForTests();
  const geometry::BoundsL b = view->selection.selBounds;
  ASSERT_GT(b.right - b.left, 0);
  // The width field follows the selection; the ruler origin is the page's corner here.
  EXPECT_NE(Text(GetDlgItem(dialog, 8705)), empty);
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
  SettleForTests();
}

TEST_F(CoordinatesDialogTest, CurrentPositionFollowsThePositionTheToolsTrack) {
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  const struct {
    int item;
    bool follows;
  } cases[] = {{3, true}, {0, false}, {2, false}};
  int32_t x = 2540;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Choose(dialog, c.item);
    // Read after the method is chosen, since that choice may itself change the field; only the
    // published position can then account for a difference.
    const std::string before = Text(GetDlgItem(dialog, 8193));
    // Every pass publishes a new x (27940, 53340, 78740), so an unchanged text cannot come from an
    // unchanged position.
    x += 25400;
    framework::PublishTrackPosition({x, 5080}, {0, 0, 0, 0}, nullptr);
    SettleForTests();
    EXPECT_EQ(Text(GetDlgItem(dialog, 8193)) != before, c.follows);
  }
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
  SettleForTests();
}

// A dialog window destroyed without a Close (its owner's end) leaves every context it heard.
TEST_F(CoordinatesDialogTest, ADestroyedWindowLeavesTheContexts) {
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  // Held as the base type the contexts list, and only compared as an address, so the check stays
  // valid after the window is destroyed.
  const foundation::CStateListener* listener = GetCoordinatesDialog();
  auto listens = [&](const foundation::CStateContext& context) {
    for (const foundation::CStateListener* l : context.Listeners())
      if (l == listener) return true;
    return false;
  };
  ASSERT_TRUE(listens(framework::PositionContext()));
  ASSERT_TRUE(listens(document::ActiveViewContext()));
  // Destroyed directly, without the Cancel command the other tests close with.
  DestroyWindow(dialog);
  SettleForTests();
  EXPECT_FALSE(listens(framework::PositionContext()));
  EXPECT_FALSE(listens(document::ActiveViewContext()));
  // The next change of the position reaches no window-less dialog.
  framework::PositionContext().NotifyChange(nullptr);
  // It opens again and listens again.
  ASSERT_TRUE(Open());
  EXPECT_TRUE(listens(framework::PositionContext()));
}

}  // namespace
}  // namespace app
