// Symbol > Select... in the started program: the dialog selects the symbols whose name has the
// value typed, all at once or one after the other, wrapping round to the front.
#include "app/selectdialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

class SelectDialogTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
    SettleForTests();
    view = &DocumentWindowList().front()->View();
    int32_t x = 0;
    for (const char* name : {"Door", "Wall", "Doormat", "Roof"}) {
      auto* symbol = new document::CGroupSymbol(new document::CRectShape({x, 0, x + 500, 500}));
      ASSERT_EQ(symbol->Props().SetPropertyText(name, 5), 1);
      ASSERT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol), nullptr);
      symbols.push_back(symbol);
      x += 1000;
    }
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  HWND Item(uint16_t id) const { return GetDlgItem(GetSelectDialog()->m_hWnd, id); }
  void Click(uint16_t id) {
    testkit::ClickClient(Item(id), 5, 5);
    PumpThroughTheApplicationForTests();
  }
  std::vector<const document::CSymbol*> Selected() {
    std::vector<const document::CSymbol*> out;
    for (const document::CSymbol* s : symbols)
      if (view->selection.IsSelected(s)) out.push_back(s);
    return out;
  }

  CDrawView* view = nullptr;
  std::vector<const document::CSymbol*> symbols;
};

TEST_F(SelectDialogTest, AllMatchingSymbolsOrTheNextOneWhichWrapsRound) {
  SendMessage(frame, WM_COMMAND, kSelectCommand, 0);
  SettleForTests();
  ASSERT_NE(GetSelectDialog(), nullptr);
  ASSERT_TRUE(IsWindow(GetSelectDialog()->m_hWnd));
  RECT shown;
  GetWindowRect(GetSelectDialog()->m_hWnd, &shown);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(shown),
                                          INKSTRA_TEST_DATA + "/app/selectdialog.png"),
            "");
  SetWindowText(Item(SELECTDLG_VALUE), "Door*");
  Click(SELECTDLG_SELECT);
  EXPECT_EQ(Selected(), (std::vector<const document::CSymbol*>{symbols[0], symbols[2]}));

  // Next: one at a time, front to back, and round again.
  Click(SELECTDLG_NEXT);
  EXPECT_FALSE(IsWindowEnabled(Item(SELECTDLG_VALUE)));
  std::vector<const document::CSymbol*> picked;
  for (int run = 0; run < 3; ++run) {
    Click(SELECTDLG_SELECT);
    const auto now = Selected();
    ASSERT_EQ(now.size(), 1u);
    picked.push_back(now[0]);
  }
  EXPECT_NE(picked[0], picked[1]);
  EXPECT_EQ(picked[0], picked[2]);

  // With one matching symbol, every run selects it.
  Click(SELECTDLG_ALL);
  SetWindowText(Item(SELECTDLG_VALUE), "Roof");
  Click(SELECTDLG_NEXT);
  for (int run = 0; run < 3; ++run) {
    Click(SELECTDLG_SELECT);
    EXPECT_EQ(Selected(), (std::vector<const document::CSymbol*>{symbols[3]})) << run;
  }
  // Append keeps what is selected.
  Click(SELECTDLG_ALL);
  SetWindowText(Item(SELECTDLG_VALUE), "Wall");
  Click(SELECTDLG_APPEND);
  EXPECT_EQ(Selected(), (std::vector<const document::CSymbol*>{symbols[1], symbols[3]}));
  Click(IDCANCEL);
  EXPECT_FALSE(IsWindow(GetSelectDialog()->m_hWnd));
}

}  // namespace
}  // namespace app
