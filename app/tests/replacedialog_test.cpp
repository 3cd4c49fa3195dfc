// The Replace dialog in the started program: Apply needs a selection and drawing symbols on
// the clipboard, Scale to Fit greys the origin, Apply stores the four options in the replace
// command and replaces as one undo step, and the options come back on reopening.
#include "app/replacedialog.h"

#include <gtest/gtest.h>

#include "app/commandmaps.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Runs the Replace dialog from an empty clipboard through copying, applying, undoing and
// reopening. Symbols are added to layer 0 and selected through the view, while the dialog is
// worked by messages sent to its window handle. The chosen options live in the replace command,
// not in the dialog, so they last beyond the window and have to be reset between tests.
class ReplaceDialogTest : public NewDrawingTest {
 protected:
  void TearDown() override {
    NewDrawingTest::TearDown();
    ReplaceCommand().Options() = {};
  }
  document::SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  const document::CSymbol* Add(geometry::BoundsL r) {
    auto* s = new document::CGroupSymbol(new document::CRectShape(r));
    Symbols().InsertSharedInList(nullptr, s);
    return s;
  }
  void Select(std::initializer_list<const document::CSymbol*> symbols) {
    DeselectAllSymbols(view->selection);
    for (const document::CSymbol* s : symbols)
      ToggleSymbolSelection(*view, 0, s, view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
  }
  // Returns a null handle when there is no dialog or its window is gone, so callers assert on it.
  // It can be called again after Cancel.
  HWND Open() {
    SendMessage(frame, WM_COMMAND, kReplacePane, MAKELONG(0, 1));
    SettleForTests();
    CReplaceDialog* dialog = GetReplaceDialog();
    return dialog && IsWindow(dialog->m_hWnd) ? dialog->m_hWnd : HWND(0);
  }
  // The click goes to the dialog as a notification, which arrives even if the button is greyed.
  // Enabled states are therefore checked separately.
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
    SettleForTests();
  }
  static bool Enabled(HWND dialog, uint16_t id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
};

TEST_F(ReplaceDialogTest, ApplyReplacesWithTheOptionsChosenAndTheyAreKept) {
  const document::CSymbol* small = Add({0, 0, 500, 500});
  const document::CSymbol* big = Add({4000, 0, 8000, 2000});
  // With a symbol selected, the empty clipboard is the only reason left for Apply to be greyed.
  Select({big});
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  // An empty clipboard: nothing to replace with.
  EXPECT_FALSE(Enabled(dialog, IDOK));
  EXPECT_EQ(SendDlgItemMessage(dialog, REPLDLG_ALIGN, BM_GETCHECK, 0, 0), 1);
  EXPECT_TRUE(Enabled(dialog, REPLDLG_ORIGIN));
  EXPECT_EQ(SendDlgItemMessage(dialog, REPLDLG_ORIGIN, CB_GETCOUNT, 0, 0), 10);
  RECT w;
  GetWindowRect(dialog, &w);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(w),
                                          INKSTRA_TEST_DATA + "/attrdialogs/replace.png"),
            "");
  // The small symbol is selected just long enough to be copied, then the selection moves to the
  // big one, which is the symbol to be replaced.
  Select({small});
  Press(dialog, REPLDLG_COPY);
  Select({big});
  EXPECT_TRUE(Enabled(dialog, IDOK));
  Press(dialog, REPLDLG_SCALE_TO_FIT);
  EXPECT_FALSE(Enabled(dialog, REPLDLG_ORIGIN));
  // BM_SETCHECK sends no click notification, so the dialog has to read this box itself when Apply
  // is pressed.
  SendDlgItemMessage(dialog, REPLDLG_LEAVE, BM_SETCHECK, 1, 0);
  Press(dialog, IDOK);
  const ole::ReplaceOptions& options = ReplaceCommand().Options();
  EXPECT_EQ(options.scaleToFit, 1);
  EXPECT_EQ(options.leaveOriginal, 1);
  EXPECT_EQ(options.group, 0);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_REPLACE);
  // Both originals stay and the copy of the small one fills the big one's box.
  ASSERT_EQ(Symbols().GetCount(), 3u);
  // The copy is taken from the tail of the list, after the two originals.
  const document::CSymbol* made = document::SymbolList::GetAt(Symbols().GetTailPosition());
  const geometry::BoundsL got = made->GetBounds(), want = big->GetBounds();
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  // The 500 by 500 square is stretched to 4000 by 2000, factors of 8 and 4. The left and top edges
  // must match exactly, while the right and bottom may differ by up to 10.
  EXPECT_NEAR(got.right, want.right, 10);
  EXPECT_NEAR(got.bottom, want.bottom, 10);
  SendMessage(frame, WM_COMMAND, 512, MAKELONG(0, 1));
  SettleForTests();
  EXPECT_EQ(Symbols().GetCount(), 2u);

  Press(dialog, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog));
  dialog = Open();
  ASSERT_TRUE(dialog);
  // Undo took back the replacement but not the options, and neither did Cancel.
  EXPECT_EQ(SendDlgItemMessage(dialog, REPLDLG_SCALE_TO_FIT, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessage(dialog, REPLDLG_LEAVE, BM_GETCHECK, 0, 0), 1);
  EXPECT_FALSE(Enabled(dialog, REPLDLG_ORIGIN));
  // Choosing Align gives up Scale to Fit, so the origin can be picked again.
  Press(dialog, REPLDLG_ALIGN);
  EXPECT_TRUE(Enabled(dialog, REPLDLG_ORIGIN));
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app
