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
#include "foundation/statecontext.h"
#include "graphics/currentattributes.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Works the Select dialog with simulated clicks over a new drawing of four named squares, and
// compares the view's selection with the symbols expected. The tests name the squares by their
// place in the fixture's list: 0 Door, 1 Wall, 2 Doormat, 3 Roof. The helpers reach the controls
// through the program's one dialog object, so the Select command has to be sent before they are
// used. Within a test the steps build on each other, as the selection and the typed value carry
// over from one to the next.
class SelectDialogTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // A fatal failure in the base class ends only that function, so it is asked for here; without
    // a started program there would be no drawing window to take below.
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
      // The squares are 500 wide and start at 0, 1000, 2000 and 3000, so none touches another.
      x += 1000;
    }
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  HWND Item(uint16_t id) const { return GetDlgItem(GetSelectDialog()->m_hWnd, id); }
  // Presses the control with the mouse near its top left corner, then lets the application handle
  // the queued messages, so the caller can read the result at once.
  void Click(uint16_t id) {
    testkit::ClickClient(Item(id), 5, 5);
    PumpThroughTheApplicationForTests();
  }
  // Gives the selected symbols in the order of the fixture's list, not in the order they were
  // selected, so the results compare directly with lists written by index.
  std::vector<const document::CSymbol*> Selected() {
    std::vector<const document::CSymbol*> out;
    for (const document::CSymbol* s : symbols)
      if (view->selection.IsSelected(s)) out.push_back(s);
    return out;
  }

  CDrawView* view = nullptr;
  // Plain pointers to symbols in the drawing's layer, good only while that drawing is open.
  std::vector<const document::CSymbol*> symbols;
};

TEST_F(SelectDialogTest, AllMatchingSymbolsOrTheNextOneWhichWrapsRound) {
  SendMessage(frame, WM_COMMAND, kSelectCommand, 0);
  SettleForTests();
  ASSERT_NE(GetSelectDialog(), nullptr);
  ASSERT_TRUE(IsWindow(GetSelectDialog()->m_hWnd));
  RECT shown;
  // Compared before anything is typed, since the reference picture shows the dialog as it first
  // opens.
  GetWindowRect(GetSelectDialog()->m_hWnd, &shown);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(shown),
                                          INKSTRA_TEST_DATA + "/app/selectdialog.png"),
            "");
  // The star also stands for no characters at all: "Door*" finds Door as well as Doormat.
  SetWindowText(Item(SELECTDLG_VALUE), "Door*");
  Click(SELECTDLG_SELECT);
  EXPECT_EQ(Selected(), (std::vector<const document::CSymbol*>{symbols[0], symbols[2]}));

  // Next: one at a time, front to back, and round again; nothing to append to.
  Click(SELECTDLG_NEXT);
  EXPECT_FALSE(IsWindowEnabled(Item(SELECTDLG_APPEND)));
  EXPECT_TRUE(IsWindowEnabled(Item(SELECTDLG_VALUE)));
  std::vector<const document::CSymbol*> picked;
  // Two symbols match "Door*", so three runs must give one, the other, and the first again. Which
  // of them comes first is left open.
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
  // The search comes round to the symbol it started from. Roof stays selected after the last run,
  // which the Append step below relies on.
  for (int run = 0; run < 3; ++run) {
    Click(SELECTDLG_SELECT);
    EXPECT_EQ(Selected(), (std::vector<const document::CSymbol*>{symbols[3]})) << run;
  }
  // Append keeps what is selected.
  Click(SELECTDLG_ALL);
  SetWindowText(Item(SELECTDLG_VALUE), "Wall");
  // Append is disabled while Next is chosen, hence the click on All before it. Wall joins the Roof
  // left selected above.
  Click(SELECTDLG_APPEND);
  EXPECT_EQ(Selected(), (std::vector<const document::CSymbol*>{symbols[1], symbols[3]}));
  // Reset selects nothing and keeps what was typed.
  Click(SELECTDLG_RESET);
  EXPECT_EQ(Selected(), (std::vector<const document::CSymbol*>{}));
  char typed[16] = {};
  GetWindowText(Item(SELECTDLG_VALUE), typed, sizeof typed);
  EXPECT_STREQ(typed, "Wall");
  Click(IDCANCEL);
  // The dialog object outlives its window, so the handle is tested and not the pointer.
  EXPECT_FALSE(IsWindow(GetSelectDialog()->m_hWnd));

  // Opened again: the value typed last, all of it selected, and the mode chosen last.
  SendMessage(frame, WM_COMMAND, kSelectCommand, 0);
  SettleForTests();
  ASSERT_TRUE(IsWindow(GetSelectDialog()->m_hWnd));
  GetWindowText(Item(SELECTDLG_VALUE), typed, sizeof typed);
  EXPECT_STREQ(typed, "Wall");
  // The low word is the start of the marked text and the high word its end: 0 and 4 cover the four
  // letters of "Wall".
  const LRESULT range = SendMessage(Item(SELECTDLG_VALUE), EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(range), 0);
  EXPECT_EQ(HIWORD(range), 4);
  EXPECT_EQ(IsDlgButtonChecked(GetSelectDialog()->m_hWnd, SELECTDLG_ALL), 1u);
  Click(IDCANCEL);
}

// Without a drawing window only Close is left; a drawing opened again brings the rest back.
TEST_F(SelectDialogTest, WithoutADrawingOnlyCloseIsEnabled) {
  SendMessage(frame, WM_COMMAND, kSelectCommand, 0);
  SettleForTests();
  ASSERT_NE(GetSelectDialog(), nullptr);
  const uint16_t buttons[] = {SELECTDLG_SELECT, SELECTDLG_APPEND, SELECTDLG_RESET, SELECTDLG_ALL,
                              SELECTDLG_NEXT};
  for (uint16_t id : buttons) EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
  // Marked as unmodified, so that closing the window does not stop to ask about saving.
  DocumentWindowList().front()->Document()->SetModified(0);
  SendMessage(DocumentWindowList().front()->m_hWnd, WM_CLOSE, 0, 0);
  SettleForTests();
  ASSERT_TRUE(DocumentWindowList().empty());
  for (uint16_t id : buttons) EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
  EXPECT_TRUE(IsWindowEnabled(Item(IDCANCEL)));
  // The Select command is not sent again: the dialog that stayed open has to enable its buttons
  // itself when a drawing appears.
  SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
  SettleForTests();
  for (uint16_t id : buttons) EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
  Click(IDCANCEL);
}

// The attributes marked in the Attributes list must each equal the current one; the value,
// when one is typed, must match as well.
TEST_F(SelectDialogTest, TheMarkedAttributesMustEqualTheCurrentOnes) {
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
  const graphics::CSolidFill green(graphics::MakeRgbColor(0, 255, 0));
  const graphics::CSolidLineFill dashed(graphics::MakeRgbColor(0, 0, 0), 3);
  const graphics::CSolidLineFill plain(graphics::MakeRgbColor(0, 0, 0), 0);
  // One look for each symbol, by index: Door red and dashed, Wall green and dashed, Doormat red
  // and plain, Roof dashed with no fill.
  const struct {
    const graphics::CInteriorFill* fill;
    const graphics::CLineFill* line;
  } looks[] = {{&red, &dashed}, {&green, &dashed}, {&red, &plain}, {nullptr, &dashed}};
  for (size_t i = 0; i < symbols.size(); ++i) {
    auto* symbol = const_cast<document::CSymbol*>(symbols[i]);
    symbol->SetAttr3(looks[i].fill, 0);
    symbol->SetAttr1(looks[i].line, 0);
  }
  // The current attributes are the program's: put back afterwards.
  foundation::CStateContext& fills = foundation::CurrentFillContext();
  foundation::CStateContext& lines = foundation::CurrentLineContext();
  // Cloned, because the calls below replace what the contexts hold.
  const std::unique_ptr<graphics::CAttribute> oldFill =
      graphics::HeldFill(fills) ? graphics::HeldFill(fills)->Clone() : nullptr;
  const std::unique_ptr<graphics::CAttribute> oldLine =
      graphics::HeldLine(lines) ? graphics::HeldLine(lines)->Clone() : nullptr;
  // Red and dashed is exactly the look of symbol 0, so with both fill and line marked it is the
  // one symbol left.
  fills.SetObjectClone<graphics::CInteriorFill>(&red, nullptr);
  lines.SetObjectClone<graphics::CLineFill>(&dashed, nullptr);

  SendMessage(frame, WM_COMMAND, kSelectCommand, 0);
  SettleForTests();
  ASSERT_NE(GetSelectDialog(), nullptr);
  const HWND list = Item(SELECTDLG_ATTRIBUTES);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 7);
  char text[64] = {};
  // The cases below mark entries by index, so the texts at both ends of the list are checked first
  // to pin its order.
  SendMessage(list, LB_GETTEXT, 0, LPARAM(text));
  EXPECT_STREQ(text, "Interior Fill Style");
  SendMessage(list, LB_GETTEXT, 6, LPARAM(text));
  EXPECT_STREQ(text, "Font Size");

  // An empty value sets no condition on the name, and with nothing marked either, all four are
  // selected. Marking 0 leaves the red ones, 0 and 2; adding "Doormat" leaves 2. Marking 0 and 2
  // leaves Door, which "Wall" does not match, so the result is empty.
  const struct {
    std::vector<int> marked;
    const char* value;
    std::vector<size_t> selected;
  } cases[] = {
      {{}, "", {0, 1, 2, 3}}, {{0}, "", {0, 2}},     {{2}, "", {0, 1, 3}}, {{0, 2}, "", {0}},
      {{0}, "Door*", {0, 2}}, {{0}, "Doormat", {2}}, {{4}, "", {0, 1, 3}}, {{0, 2}, "Wall", {}},
  };
  for (const auto& c : cases) {
    // An index of -1 clears the whole list; otherwise the marks of the previous case would still
    // count.
    SendMessage(list, LB_SETSEL, FALSE, LPARAM(-1));
    for (int k : c.marked) SendMessage(list, LB_SETSEL, TRUE, LPARAM(k));
    SetWindowText(Item(SELECTDLG_VALUE), c.value);
    Click(SELECTDLG_SELECT);
    std::vector<const document::CSymbol*> want;
    for (size_t k : c.selected) want.push_back(symbols[k]);
    EXPECT_EQ(Selected(), want) << c.value << " " << c.marked.size();
  }
  Click(IDCANCEL);
  if (oldFill)
    fills.SetObjectClone<graphics::CInteriorFill>(
        static_cast<const graphics::CInteriorFill*>(oldFill.get()), nullptr);
  if (oldLine)
    lines.SetObjectClone<graphics::CLineFill>(
        static_cast<const graphics::CLineFill*>(oldLine.get()), nullptr);
}

}  // namespace
}  // namespace app
