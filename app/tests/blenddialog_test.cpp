// The Blend dialog in the started program: Apply is enabled only for two symbols that blend,
// blends them with the dialog's steps as one undo step, and the steps and direction are kept
// for the next opening and for Blend Now.
#include "app/blenddialog.h"

#include <gtest/gtest.h>

#include "app/blendcommand.h"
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

// Works the Blend dialog while it stays open beside the drawing: the selection changes under it,
// Apply and Blend Now both read its fields, and Cancel closes it. Select replaces the selection
// and notifies its listeners, which is what makes the dialog update its buttons. The single test
// is one long sequence, so each symbol count builds on the one before.
class BlendDialogTest : public NewDrawingTest {
 protected:
  void TearDown() override {
    NewDrawingTest::TearDown();
    // The reset follows the base teardown, so values stored by a dialog that closes during it are
    // cleared too.
    GetBlendSettings() = BlendSettings{};
  }
  document::SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  const document::CSymbol* Add(geometry::BoundsL r) {
    auto* s = new document::CGroupSymbol(new document::CRectShape(r));
    Symbols().InsertSharedInList(nullptr, s);
    return s;
  }
  void Select(std::initializer_list<const document::CSymbol*> symbols) {
    // Each toggle below only adds, so the old selection is cleared first.
    DeselectAllSymbols(view->selection);
    for (const document::CSymbol* s : symbols)
      ToggleSymbolSelection(*view, 0, s, view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
  }
  HWND Open() {
    SendMessage(frame, WM_COMMAND, 307, MAKELONG(0, 1));
    SettleForTests();
    CBlendDialog* dialog = GetBlendDialog();
    // The window is checked as well as the object, so a dialog object without a live window counts
    // as not open.
    return dialog && IsWindow(dialog->m_hWnd) ? dialog->m_hWnd : HWND(0);
  }
  static void Press(HWND dialog, uint16_t id) {
    // The message goes straight to the dialog and would arrive even with the button disabled, so
    // the tests check the enabled state separately.
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
    SettleForTests();
  }
};

TEST_F(BlendDialogTest, ApplyBlendsTwoSymbolsAndTheValuesAreKept) {
  const document::CSymbol* a = Add({0, 0, 1000, 1000});
  const document::CSymbol* b = Add({5000, 0, 6000, 1000});
  const document::CSymbol* c = Add({9000, 0, 9500, 500});
  Select({a});
  HWND dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetDlgItemInt(dialog, BLENDDLG_STEPS, nullptr, FALSE), 1u);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, BLENDDLG_ORIGINS)));
  // One symbol is too few and three are too many; only the pair selected next enables Apply.
  Select({a, b, c});
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  Select({a, b});
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, BLENDDLG_ORIGINS)));
  RECT w;
  GetWindowRect(dialog, &w);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(w),
                                          INKSTRA_TEST_DATA + "/attrdialogs/blend.png"),
            "");

  SetDlgItemText(dialog, BLENDDLG_STEPS, "4");
  Press(dialog, IDOK);
  // Apply leaves the dialog open, and its window is used again below.
  EXPECT_EQ(Symbols().GetCount(), 3u + 4u);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_BLEND);
  // Blend Now takes the open dialog's steps.
  Select({a, b});
  // The field now differs from the 4 applied before, so two more symbols prove that Blend Now
  // reads the open dialog.
  SetDlgItemText(dialog, BLENDDLG_STEPS, "2");
  SendMessage(frame, WM_COMMAND, CMD_BLEND_NOW, MAKELONG(0, 1));
  SettleForTests();
  EXPECT_EQ(Symbols().GetCount(), 3u + 4u + 2u);
  // Checked only after the last blend, so it affects nothing but the stored option.
  SendDlgItemMessage(dialog, BLENDDLG_REVERSE, BM_SETCHECK, 1, 0);
  Press(dialog, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog));
  // Cancel stores the fields as well: the steps are the 2 typed last.
  EXPECT_EQ(GetBlendSettings().lastSteps, 2);
  EXPECT_EQ(GetBlendSettings().lastOption, 1);
  // Reopened: the kept values.
  dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetDlgItemInt(dialog, BLENDDLG_STEPS, nullptr, FALSE), 2u);
  EXPECT_EQ(SendDlgItemMessage(dialog, BLENDDLG_REVERSE, BM_GETCHECK, 0, 0), 1);
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app
