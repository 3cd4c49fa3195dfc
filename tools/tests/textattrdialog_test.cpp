// The Text Attributes dialog in the running program: the page its commands open with the
// page's title, the tab list's items and questions, Apply with nothing selected (the defaults,
// no undo step) and over a selected text (mixed values left alone), and its look.
#include "app/textattrdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/textattrcommand.h"
#include "document/undohistory.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

using app::CTextAttrDialog;

TEST(TextAttrDialogValues, TabItemsAndPercentages) {
  EXPECT_EQ(app::TabItemText(12700, 0, 0), "00012700,0,0");
  EXPECT_EQ(app::TabItemText(127000, 3, 2), "00127000,3,2");
  int32_t position = 0;
  int16_t kind = 0, leader = 0;
  ASSERT_TRUE(app::ParseTabItem("00025400,2,1", position, kind, leader));
  EXPECT_EQ(position, 25400);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(leader, 1);
  EXPECT_FALSE(app::ParseTabItem("12700", position, kind, leader));
  EXPECT_FALSE(app::ParseTabItem("00012700,9,0", position, kind, leader));
  const struct {
    int32_t value, reference, word, tracking;
  } cases[] = {
      {0, 2778, 100, 100},   {2778, 2778, 100, 200}, {-1389, 2778, -49, 51},
      {5556, 2778, 200, 300}, {1000, 0, 100, 100},  // a blank of no width
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::WordSpacingPercent(c.value, c.reference), c.word) << c.value << "/" << c.reference;
    EXPECT_EQ(app::TrackingPercent(c.value, c.reference), c.tracking) << c.value << "/" << c.reference;
  }
}

class TextAttrDialogProgram : public testing::RunningProgram {
 protected:
  void SetUp() override {
    text::ResetTextAttributeContexts();
    RunningProgram::SetUp();
  }
  void TearDown() override {
    RunningProgram::TearDown();
    // The next test finds the attributes as a fresh program does.
    text::ResetTextAttributeContexts();
  }
  CTextAttrDialog* Open(uint16_t command) {
    Command(command);
    CTextAttrDialog* dialog = app::GetTextAttrDialog();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog && dialog->m_hWnd && IsWindowVisible(dialog->m_hWnd));
    return dialog;
  }
  static void Press(CTextAttrDialog& dialog, uint16_t id) {
    HWND item = dialog.Item(id);
    ASSERT_TRUE(item) << id;
    SendMessage(GetParent(item), WM_COMMAND, id, MAKELPARAM(item, BN_CLICKED));
    Settle();
  }
  static std::vector<std::string> Tabs(CTextAttrDialog& dialog) {
    HWND list = dialog.Item(app::TEXTDLG_TAB_LIST);
    std::vector<std::string> items;
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[40] = "";
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      items.push_back(text);
    }
    return items;
  }
  static std::string Title(HWND window) {
    char text[64] = "";
    GetWindowText(window, text, sizeof text);
    return text;
  }
};

TEST_F(TextAttrDialogProgram, TheSpacingCommandOpensTheSpacingPage) {
  CTextAttrDialog* dialog = Open(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_SPACING)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Title(dialog->m_hWnd), "Text - Spacing");
  EXPECT_TRUE(IsWindowVisible(dialog->Item(uint16_t(app::TEXTDLG_FONTS_PAGE + int(app::TEXTPAGE_SPACING)))));
  EXPECT_FALSE(IsWindowVisible(dialog->Item(app::TEXTDLG_FONTS_PAGE)));
  Press(*dialog, uint16_t(app::TEXTDLG_FONTS_BUTTON + int(app::TEXTPAGE_TABS)));
  EXPECT_EQ(Title(dialog->m_hWnd), "Text - Tab Stops");
  EXPECT_EQ(app::TextAttrDialogPage(), app::TEXTPAGE_TABS);
}

TEST_F(TextAttrDialogProgram, RepeatTabsFillTheListAndAnExistingPositionAsksFirst) {
  CTextAttrDialog* dialog = Open(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_TABS)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowEnabled(dialog->Item(app::TEXTDLG_VALIGN_FIRST)));  // nothing selected
  Press(*dialog, app::TEXTDLG_EMPTY_TABS);
  EXPECT_FALSE(IsWindowEnabled(dialog->Item(app::TEXTDLG_DELETE_TAB)));
  ASSERT_EQ(dialog->TabPosition().GetValue(), 12700);
  Press(*dialog, app::TEXTDLG_REPEAT_TAB);
  std::vector<std::string> expected;
  for (int32_t i = 1; i <= 10; ++i) expected.push_back(app::TabItemText(12700 * i, 0, 0));
  EXPECT_EQ(Tabs(*dialog), expected);
  EXPECT_EQ(Tabs(*dialog).front(), "00012700,0,0");
  // One more at 12700: the question is answered No (the box of the tests answers OK), and
  // the list stays as it was.
  SendMessage(dialog->Item(app::TEXTDLG_TAB_LIST), LB_SETCURSEL, WPARAM(-1), 0);
  Press(*dialog, app::TEXTDLG_ADD_TAB);
  EXPECT_EQ(Tabs(*dialog), expected);
  // Apply with nothing selected: the defaults take the tabs, no undo step is recorded.
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  const uint32_t records = history->RecordCount();
  Press(*dialog, app::TEXTDLG_APPLY);
  EXPECT_EQ(history->RecordCount(), records);
  ASSERT_EQ(text::ParagraphAttrContext().tabs.size(), 10u);
  EXPECT_EQ(text::ParagraphAttrContext().tabs.back().position, 127000);
  // Delete takes the selected tab and selects the next; nothing without a selection.
  Press(*dialog, app::TEXTDLG_DELETE_TAB);
  EXPECT_EQ(Tabs(*dialog).size(), 10u);
  SendMessage(dialog->Item(app::TEXTDLG_TAB_LIST), LB_SETCURSEL, 0, 0);
  Press(*dialog, app::TEXTDLG_DELETE_TAB);
  EXPECT_EQ(Tabs(*dialog).front(), "00025400,0,0");
  EXPECT_EQ(SendMessage(dialog->Item(app::TEXTDLG_TAB_LIST), LB_GETCURSEL, 0, 0), 0);
}

TEST_F(TextAttrDialogProgram, AMixedBoldShowsIndeterminateAndApplyLeavesIt) {
  Command(CMD_TEXT_BUTTON);
  const document::CSymbol* made =
      CreateTextSymbol(framework::GetActiveToolView(), {2000, 2000}, "Mixed text");
  ASSERT_NE(made, nullptr);
  framework::SetCurrentTool(nullptr);
  Command(316);
  ASSERT_TRUE(app::TextSelectionCase());
  CTextAttrDialog* dialog = Open(app::TEXTCMD_FONTS_PAGE);
  ASSERT_NE(dialog, nullptr);
  // A text in its own frame aligns in it; drop caps are for texts.
  EXPECT_TRUE(IsWindowEnabled(dialog->Item(app::TEXTDLG_VALIGN_FIRST)));
  EXPECT_TRUE(IsWindowEnabled(dialog->Item(app::TEXTDLG_DROP_CAPS)));
  // As for a text whose runs differ in weight.
  text::CCharAttrContext& chars = text::CharAttrContext();
  {
    const auto batch = chars.BeginBatch();
    chars.mixed = uint8_t(chars.mixed | text::CHARMIXED_BOLD);
    chars.NotifyChange(nullptr);
    chars.EndBatch(batch, nullptr);
  }
  Settle();
  EXPECT_EQ(SendMessage(dialog->Item(app::TEXTDLG_BOLD), BM_GETCHECK, 0, 0), 2);
  SendMessage(dialog->Item(app::TEXTDLG_ITALIC), BM_SETCHECK, 1, 0);
  document::CUndoManager* history = document::GetActiveHistory();
  const uint32_t records = history->RecordCount();
  Press(*dialog, app::TEXTDLG_APPLY);
  EXPECT_GT(history->RecordCount(), records);
  ASSERT_NE(history->Current(), nullptr);
  EXPECT_EQ(history->Current()->nameId, document::UNDO_TEXT_STYLE_CHANGE);
  // Italic went into the text; bold stayed as the text had it.
  const document::CSymbol* shown = nullptr;
  document::EnumSelection(
      [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        shown = symbol;
        return 0;
      },
      document::GetActiveView()->selection);
  const auto* block = text::AsTextBlock(document::GetSymbolTextBlock(shown));
  ASSERT_TRUE(block && block->Record().font);
  EXPECT_EQ(int(block->Record().font->style & graphics::FONTSTYLE_ITALIC), 1);
  EXPECT_EQ(int(block->Record().font->weight), 400);
  // The dialog over the selected text.
  RedrawWindow(dialog->m_hWnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(dialog->m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA "/text/textattrdialog.png"),
            "");
}

TEST_F(TextAttrDialogProgram, DropCapsAreOffWhileASymbolThatIsNoTextIsSelected) {
  AddSelectedPath();
  CTextAttrDialog* dialog = Open(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_SPACING)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowEnabled(dialog->Item(app::TEXTDLG_DROP_CAPS)));
  EXPECT_FALSE(IsWindowEnabled(dialog->Item(app::TEXTDLG_VALIGN_FIRST)));
  // Nothing selected: the defaults may have drop caps.
  document::GetActiveView()->selection.Clear();
  document::GetActiveView()->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  EXPECT_TRUE(IsWindowEnabled(dialog->Item(app::TEXTDLG_DROP_CAPS)));
}

}  // namespace
}  // namespace tools
