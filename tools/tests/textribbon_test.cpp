// The text ribbon and the text attribute commands in the running program: the keys and the
// ribbon's buttons with nothing selected (the defaults and the profile's default style), with
// a selected text (one undo step), the size steps, the typeface combo and the ribbon's look.
#include "app/textribbon.h"

#include <gtest/gtest.h>

#include <map>

#include "app/ribbons.h"
#include "app/textattrcommand.h"
#include "app/textattrdialog.h"
#include "buildpaths/testpaths.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "platform/platform.h"
#include "text/applytext.h"
#include "text/fontlist.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

using app::CTextRibbon;

class TextRibbonProgram : public testing::RunningProgram {
 protected:
  void SetUp() override {
    // The attributes are the program's for the whole run: each test starts from the start's.
    text::ResetTextAttributeContexts();
    // So are the faces recalled: none.
    text::FontRecallList().Clear();
    RunningProgram::SetUp();
    if (HasFatalFailure()) return;
    // The text tool: its ribbon shows.
    Command(CMD_TEXT_BUTTON);
    ribbon = app::GetTextRibbon();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_TRUE(ribbon->IsShown());
  }
  void TearDown() override {
    RunningProgram::TearDown();
    // The next test finds the attributes as a fresh program does.
    text::ResetTextAttributeContexts();
  }
  HWND Item(uint16_t id) const {
    HWND panel = GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_FONT_PANEL);
    return GetDlgItem(panel, id);
  }
  static void Keys(UINT key, bool shift = false) {
    testkit::KeyDown(VK_CONTROL);
    if (shift) testkit::KeyDown(VK_SHIFT);
    testkit::KeyDown(key);
    testkit::KeyUp(key);
    if (shift) testkit::KeyUp(VK_SHIFT);
    testkit::KeyUp(VK_CONTROL);
    app::PumpThroughTheApplicationForTests();
  }
  static const graphics::FontRecord* FontOf(const document::CSymbol* symbol) {
    const auto* block = text::AsTextBlock(document::GetSymbolTextBlock(symbol));
    return block ? block->Record().font.get() : nullptr;
  }
  static const document::CSymbol* FirstSelected(document::CViewRecord& view) {
    const document::CSymbol* first = nullptr;
    document::EnumSelection(
        [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          first = symbol;
          return 0;
        },
        view.selection);
    return first;
  }
  // A notification of the combo to the ribbon, as the box sends it.
  void Notify(uint16_t code) const {
    SendMessage(GetParent(ribbon->FontList().m_hWnd), WM_COMMAND, app::TEXTRIBBON_FONT_LIST,
                MAKELPARAM(ribbon->FontList().m_hWnd, code));
  }
  // The ribbon of a selector brought into the ribbon area, as its button does.
  static void ShowRibbon(uint16_t selector) {
    app::CRibbon* shown = app::ProgramRibbon(selector);
    ASSERT_NE(shown, nullptr);
    (void)shown->HandleEvent(selector, framework::EVT_EXECUTE, nullptr, nullptr);
    Settle();
  }
  CTextRibbon* ribbon = nullptr;
};

std::map<HWND, WNDPROC> g_pagesProcs;
app::CVariantFlyout* g_pagesFlyout = nullptr;
uint16_t g_page = 0;

// While the flyout runs, its owner's idle message presses a button in it.
LRESULT CALLBACK PressPageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && g_page && g_pagesFlyout) {
    HWND choice = GetDlgItem(g_pagesFlyout->m_hWnd, g_page);
    g_page = 0;
    if (choice) testkit::ClickClient(choice, 5, 5);
    return 0;
  }
  return CallWindowProc(g_pagesProcs[hwnd], hwnd, msg, wp, lp);
}

// The Pages button runs the flyout of the Text Attributes dialog's pages; the button pressed in
// it opens the dialog on its page.
TEST_F(TextRibbonProgram, ThePagesFlyoutOpensTheTextAttributesDialogOnThePageChosen) {
  HWND pages = Item(app::TEXTRIBBON_PAGES);
  ASSERT_TRUE(pages);
  ASSERT_TRUE(IsWindowVisible(pages));
  const struct {
    uint16_t button;
    int16_t page;
  } cases[] = {{2824, app::TEXTPAGE_SPACING},
               {2825, app::TEXTPAGE_TABS},
               {2823, app::TEXTPAGE_MARGINS},
               {2822, app::TEXTPAGE_FONTS}};
  g_pagesFlyout = &ribbon->PagesButton().Flyout();
  for (const auto& c : cases) {
    g_page = c.button;
    for (HWND w : {pages, GetParent(pages), ribbon->m_hWnd, frame}) {
      g_pagesProcs[w] = WNDPROC(GetWindowPtr(w, GWL_WNDPROC));
      SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(&PressPageProc));
    }
    testkit::ClickClient(pages, 10, 10);
    Settle();
    for (auto& [w, proc] : g_pagesProcs)
      if (IsWindow(w)) SetWindowPtr(w, GWL_WNDPROC, LONG_PTR(proc));
    g_pagesProcs.clear();
    EXPECT_EQ(g_page, 0) << "the flyout ran for " << c.button;
    EXPECT_FALSE(IsWindow(g_pagesFlyout->m_hWnd)) << c.button;
    app::CTextAttrDialog* dialog = app::GetTextAttrDialog();
    ASSERT_NE(dialog, nullptr) << c.button;
    EXPECT_TRUE(dialog->m_hWnd && IsWindowVisible(dialog->m_hWnd)) << c.button;
    EXPECT_EQ(app::TextAttrDialogPage(), c.page) << c.button;
    EXPECT_TRUE(IsWindowVisible(dialog->Item(uint16_t(app::TEXTDLG_FONTS_PAGE + c.page))))
        << c.button;
  }
  g_pagesFlyout = nullptr;
}

// With the pick tool current the ribbon's selector brings the text ribbon, and its buttons
// act as they do under the text tool: Bold makes the defaults bold, Attributes opens the
// dialog.
TEST_F(TextRibbonProgram, TheFontPanelWorksWhenItsSelectorBringsItOverThePickTool) {
  framework::SetCurrentTool(nullptr);
  Command(316);  // the pick tool
  HWND selectors = GetDlgItem(frame, 19);
  ASSERT_TRUE(selectors);
  HWND type = GetDlgItem(selectors, app::RIBBON_TEXT);
  ASSERT_TRUE(type);
  if (ribbon->IsShown()) {
    // Another ribbon first, as after a start with the pick tool.
    ClickControl(GetDlgItem(selectors, app::RIBBON_DRAW));
    ASSERT_FALSE(ribbon->IsShown());
  }
  ClickControl(type);
  ASSERT_TRUE(ribbon->IsShown());
  ASSERT_EQ(text::CharAttrContext().bold, 0);
  ClickControl(Item(app::TEXTCMD_BOLD));
  EXPECT_EQ(text::CharAttrContext().bold, 1);
  EXPECT_EQ(SendMessage(Item(app::TEXTCMD_BOLD), WM_USER + 0, 0, 0), 1);
  ClickControl(Item(app::TEXTCMD_ATTRIBUTES));
  app::CTextAttrDialog* dialog = app::GetTextAttrDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->m_hWnd && IsWindowVisible(dialog->m_hWnd));
}

TEST_F(TextRibbonProgram, CtrlBWithNothingSelectedMakesTheDefaultsBold) {
  ASSERT_EQ(text::CharAttrContext().bold, 0);
  Keys('B');
  EXPECT_EQ(text::CharAttrContext().bold, 1);
  EXPECT_EQ(int(text::CharAttrContext().stored.weight), 700);
  EXPECT_EQ(SendMessage(Item(app::TEXTCMD_BOLD), WM_USER + 0, 0, 0), 1);
  // The profile's default text style is bold now.
  text::DefaultTextStyle style;
  ASSERT_NE(text::LoadDefaultTextStyle(false, style), nullptr);
  ASSERT_TRUE(style.font);
  EXPECT_EQ(int(style.font->weight), 700);
  // So is the next text.
  Command(CMD_TEXT_BUTTON);
  const document::CSymbol* made =
      CreateTextSymbol(framework::GetActiveToolView(), {1000, 1000}, "bold");
  ASSERT_NE(FontOf(made), nullptr);
  EXPECT_EQ(int(FontOf(made)->weight), 700);
}

TEST_F(TextRibbonProgram, TheRibbonShowsTheProfilesDefaultStyleUnlessATextIsSelected) {
  // The profile's default style is bold while the program's defaults are not (as after
  // another profile was taken); the ribbon made again shows the profile's style.
  text::SetCharBold(1);
  text::DefaultTextStyle bold;
  ASSERT_TRUE(text::SaveDefaultTextStyle(bold));
  text::SetCharBold(0);
  ShowRibbon(app::RIBBON_STYLE);
  ASSERT_FALSE(ribbon->IsShown());
  ASSERT_EQ(text::CharAttrContext().bold, 0);
  ShowRibbon(app::RIBBON_TEXT);
  ASSERT_TRUE(ribbon->IsShown());
  EXPECT_EQ(text::CharAttrContext().bold, 1);
  // Over a selected regular text the ribbon keeps showing that text.
  const document::CSymbol* made =
      CreateTextSymbol(framework::GetActiveToolView(), {1000, 1000}, "regular");
  ASSERT_NE(made, nullptr);
  framework::SetCurrentTool(nullptr);
  Command(316);
  ASSERT_TRUE(app::TextSelectionCase());
  text::SetCharBold(0);
  ShowRibbon(app::RIBBON_STYLE);
  ShowRibbon(app::RIBBON_TEXT);
  ASSERT_TRUE(ribbon->IsShown());
  EXPECT_EQ(text::CharAttrContext().bold, 0);
}

TEST_F(TextRibbonProgram, SizeStepsScriptsAndCheckedStates) {
  app::CTextAttrCommand& command = app::TextAttrCommand();
  text::SetCharSize(1000);
  command.Run(app::TEXTCMD_REDUCE);
  EXPECT_EQ(text::CharAttrContext().size, text::kMinTextSize);
  command.Run(app::TEXTCMD_ENLARGE);
  EXPECT_EQ(text::CharAttrContext().size, 2 * text::kMinTextSize);
  EXPECT_EQ(
      command.HandleEvent(app::TEXTCMD_ENLARGE, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  // Superscript turns subscript off, in the context and in the stored style.
  Keys('K', true);
  ASSERT_EQ(text::TextFlagsContext().subscript, 1);
  Keys('K');
  EXPECT_EQ(text::TextFlagsContext().superscript, 1);
  EXPECT_EQ(text::TextFlagsContext().subscript, 0);
  EXPECT_EQ(text::TextFlagsContext().stored.flags & textengine::TEXTSTYLE_SUBSCRIPT, 0);
  EXPECT_NE(text::TextFlagsContext().stored.flags & textengine::TEXTSTYLE_SUPERSCRIPT, 0);
  EXPECT_EQ(
      command.HandleEvent(app::TEXTCMD_SUPERSCRIPT, framework::EVT_QUERY_CHECKED, nullptr, nullptr),
      1);
  // The size field shows the size in points, and a typed size runs the size command.
  HWND edit = Item(app::TEXTCMD_SIZE_EDIT);
  ASSERT_TRUE(edit);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  testkit::TypeText("12");
  Settle();
  platform::ClockAdvance(1100);
  Settle();
  EXPECT_NEAR(text::CharAttrContext().size, 12 * 25400 / 72, 2);
  // A size past 3000 points is taken as 3000.
  command.Run(app::TEXTCMD_SIZE_EDIT, 2000000000);
  EXPECT_EQ(text::CharAttrContext().size, app::kMaxTextSize);
}

TEST_F(TextRibbonProgram, BoldOnASelectedTextIsOneUndoStep) {
  const document::CSymbol* made =
      CreateTextSymbol(framework::GetActiveToolView(), {1000, 1000}, "plain");
  ASSERT_NE(made, nullptr);
  framework::SetCurrentTool(nullptr);
  Command(316);  // the pick tool; the text stays selected
  Settle();
  ASSERT_TRUE(app::TextSelectionCase());
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  const uint32_t records = history->RecordCount();
  Keys('B');
  document::CViewRecord* view = document::GetActiveView();
  ASSERT_NE(view, nullptr);
  const document::CSymbol* bold = FirstSelected(*view);
  ASSERT_NE(FontOf(bold), nullptr);
  EXPECT_EQ(int(FontOf(bold)->weight), 700);
  EXPECT_GT(history->RecordCount(), records);
  ASSERT_NE(history->Current(), nullptr);
  EXPECT_EQ(history->Current()->nameId, document::UNDO_TEXT_STYLE_CHANGE);
  // The defaults stayed as they were.
  EXPECT_NE(int(text::CharAttrContext().stored.weight), 700);
  Command(512);
  const document::CSymbol* back = FirstSelected(*view);
  ASSERT_NE(FontOf(back), nullptr);
  EXPECT_EQ(int(FontOf(back)->weight), 400);
}

TEST_F(TextRibbonProgram, TheComboListsTheFacesAndTellsTheFaceCommandWhenItCloses) {
  HWND combo = ribbon->FontList().m_hWnd;
  ASSERT_TRUE(combo);
  ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), LRESULT(text::FontList().size()));
  ASSERT_GE(text::FontList().size(), 2u);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Settle();
  RECT r;
  GetWindowRect(ribbon->m_hWnd, &r);
  // The ribbon with its list open: the list hangs below the ribbon.
  const RECT shot = {r.left, r.top, r.right, int16_t(r.bottom + 160)};
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(shot),
                                          INKSTRA_TEST_DATA + "/text/textribbon.png"),
            "");
  // Choosing the second face and closing the list: the face command takes it.
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  Notify(CBN_SELENDOK);
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  Notify(CBN_CLOSEUP);
  Settle();
  EXPECT_EQ(text::CharAttrContext().face, 1);
  EXPECT_TRUE(ribbon->FontList().ChoiceConfirmed());
  Notify(CBN_SELENDCANCEL);
  Notify(CBN_SETFOCUS);
  EXPECT_FALSE(ribbon->FontList().ChoiceConfirmed());
  EXPECT_TRUE(ribbon->FontList().HasFocus());
  EXPECT_EQ(ribbon->FontList().SelectionAtFocus(), 1);
}

}  // namespace
}  // namespace tools
