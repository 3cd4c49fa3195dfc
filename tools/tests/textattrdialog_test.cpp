// The Text Attributes dialog in the running program: the page its commands open with the
// page's title, the tab list's items and questions, Apply with nothing selected (the defaults,
// no undo step) and over a selected text (mixed values left alone), and its look.
#include "app/textattrdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/modallook.h"
#include "app/textattrcommand.h"
#include "attrdialogs/filldialog.h"
#include "buildpaths/testpaths.h"
#include "chrome/hintmanager.h"
#include "chrome/unitdisplay.h"
#include "dialogs/commandpanel.h"
#include "document/undohistory.h"
#include "graphics/interiorfill.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "textengine/hyphenation.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

using app::CTextAttrDialog;

// The tab list keeps its stops as text, so TabItemText and ParseTabItem have to agree on one form:
// the position, a kind and a leader, parted by commas. The percentages are pinned here by exact
// values.
TEST(TextAttrDialogValues, TabItemsAndPercentages) {
  // The position is padded with zeros to eight digits, so 12700 becomes 00012700 and 127000
  // becomes 00127000. Items of equal length also sort as text in the order of their positions, as
  // long as these are not negative.
  EXPECT_EQ(app::TabItemText(12700, 0, 0), "00012700,0,0");
  EXPECT_EQ(app::TabItemText(127000, 3, 2), "00127000,3,2");
  int32_t position = 0;
  int16_t kind = 0, leader = 0;
  ASSERT_TRUE(app::ParseTabItem("00025400,2,1", position, kind, leader));
  EXPECT_EQ(position, 25400);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(leader, 1);
  // Text without the kind and the leader is refused, and so is a complete item whose kind is out
  // of range, here 9. Both are told apart from success by the result alone; the outputs are not
  // looked at after a failure.
  EXPECT_FALSE(app::ParseTabItem("12700", position, kind, leader));
  EXPECT_FALSE(app::ParseTabItem("00012700,9,0", position, kind, leader));
  // Tracking is 100 plus the share of the reference: 5556 over 2778 gives 100 + 200 = 300, and 0
  // gives 100. Word spacing is the share itself, 200 for the same pair, but a value of 0 reads as
  // 100. Minus one half is pinned at -49 and 51, so a change of rounding that gives -50 and 50
  // fails here. A reference of 0 must not be divided by and yields 100 for both.
  const struct {
    int32_t value, reference, word, tracking;
  } cases[] = {
      {0, 2778, 100, 100},    {2778, 2778, 100, 200}, {-1389, 2778, -49, 51},
      {5556, 2778, 200, 300}, {1000, 0, 100, 100},  // a blank of no width
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::WordSpacingPercent(c.value, c.reference), c.word)
        << c.value << "/" << c.reference;
    EXPECT_EQ(app::TrackingPercent(c.value, c.reference), c.tracking)
        << c.value << "/" << c.reference;
  }
}

// A frame bounds an indent on both sides and a margin from above: width 254000 allows indents from
// -254000 to 254000 and margins up to 254000. Width 0 does not mean a range of nothing; it is
// treated like the unbounded width. The open minimum is -2147483647, the exact negative of the
// maximum, and not the lowest int32_t.
TEST(TextAttrDialogValues, MarginRangesFollowTheFrameWidth) {
  const struct {
    int32_t width, indentMinimum, indentMaximum, marginMaximum;
  } cases[] = {
      {254000, -254000, 254000, 254000},
      {1, -1, 1, 1},
      {text::kUnboundedFrameWidth, -2147483647, 2147483647, 2147483647},  // no bound
      {0, -2147483647, 2147483647, 2147483647},                           // no frame
  };
  for (const auto& c : cases) {
    const app::MarginRanges r = app::MarginRangesForWidth(c.width);
    EXPECT_EQ(r.indentMinimum, c.indentMinimum) << c.width;
    EXPECT_EQ(r.indentMaximum, c.indentMaximum) << c.width;
    EXPECT_EQ(r.marginMaximum, c.marginMaximum) << c.width;
  }
}

// A hyphenation session whose language can or cannot be hyphenated.
class LanguageSession : public textengine::CHyphenationSession {
 public:
  // The flag is fixed for the life of a session, so a test that needs both answers makes two
  // sessions and switches between them.
  explicit LanguageSession(bool available) : m_available(available) {}
  // No break is ever reported and the output array stays untouched; the tests with this session
  // depend only on HyphenationAvailable.
  int16_t HyphenateWord(const char*, uint16_t*) override { return 0; }
  bool HyphenationAvailable() const override { return m_available; }

 private:
  bool m_available;
};

// Runs the program for each test and drives the dialog through commands and window messages. The
// text attribute contexts are shared by the whole process, which is why they are reset on both
// sides of a test: a test that applies tabs or a leading as defaults would otherwise change what
// the next one starts from.
class TextAttrDialogProgram : public testing::RunningProgram {
 protected:
  void SetUp() override {
    // Reset before the program starts, so that whatever it reads from the contexts while starting
    // is already the fresh state.
    text::ResetTextAttributeContexts();
    RunningProgram::SetUp();
  }
  void TearDown() override {
    // The program goes first and the reset comes last, so nothing that closing the program does to
    // the contexts can outlive the test.
    RunningProgram::TearDown();
    // The next test finds the attributes as a fresh program does.
    text::ResetTextAttributeContexts();
  }
  // The checks here are EXPECT because the ASSERT macros need a function returning void. A null
  // dialog can therefore be returned, and callers have to assert on it before they use it.
  CTextAttrDialog* Open(uint16_t command) {
    Command(command);
    CTextAttrDialog* dialog = app::GetTextAttrDialog();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog && dialog->m_hWnd && IsWindowVisible(dialog->m_hWnd));
    return dialog;
  }
  // Sends the click notification to the item's parent, which may be a page inside the dialog and
  // not the dialog itself. The button does not see a real click, so its check state does not
  // change: a test that toggles a check box sets BM_SETCHECK first. A missing item ends only this
  // helper, not the calling test.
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
      // LB_GETTEXT takes no buffer size, so the buffer must be large enough by itself. An item
      // such as 00012700,0,0 needs 13 bytes with its terminator.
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
  // A text made with the text tool and selected with the pick tool.
  const document::CSymbol* SelectedText(const char* chars) {
    Command(CMD_TEXT_BUTTON);
    const document::CSymbol* made =
        CreateTextSymbol(framework::GetActiveToolView(), {2000, 2000}, chars);
    EXPECT_NE(made, nullptr);
    framework::SetCurrentTool(nullptr);
    Command(316);
    EXPECT_TRUE(app::TextSelectionCase());
    return made;
  }
  // Reads the block from the current selection and not from the symbol a test created, because a
  // change to the text may put another symbol in its place. With an empty selection the symbol
  // stays null and is passed on as null.
  static const text::CTextBlock* FirstSelectedBlock() {
    const document::CSymbol* shown = nullptr;
    document::EnumSelection(
        [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          shown = symbol;
          return 0;
        },
        document::GetActiveView()->selection);
    return text::AsTextBlock(document::GetSymbolTextBlock(shown));
  }
};

TEST_F(TextAttrDialogProgram, TheSpacingCommandOpensTheSpacingPage) {
  // The page commands are numbered in page order from the Fonts command, so the page index is
  // added to it. The page windows and page buttons of the dialog follow the same scheme from their
  // own first ids.
  CTextAttrDialog* dialog = Open(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_SPACING)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Title(dialog->m_hWnd), "Text - Spacing");
  EXPECT_TRUE(IsWindowVisible(
      dialog->Item(uint16_t(app::TEXTDLG_FONTS_PAGE + int(app::TEXTPAGE_SPACING)))));
  EXPECT_FALSE(IsWindowVisible(dialog->Item(app::TEXTDLG_FONTS_PAGE)));
  // The page is changed by its button this time, without a new command, and the same dialog window
  // has to take the new title.
  Press(*dialog, uint16_t(app::TEXTDLG_FONTS_BUTTON + int(app::TEXTPAGE_TABS)));
  EXPECT_EQ(Title(dialog->m_hWnd), "Text - Tab Stops");
  EXPECT_EQ(app::TextAttrDialogPage(), app::TEXTPAGE_TABS);
}

TEST_F(TextAttrDialogProgram, RepeatTabsFillTheListAndAnExistingPositionAsksFirst) {
  CTextAttrDialog* dialog = Open(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_TABS)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowEnabled(dialog->Item(app::TEXTDLG_VALIGN_FIRST)));  // nothing selected
  Press(*dialog, app::TEXTDLG_EMPTY_TABS);
  // With the list emptied there is nothing to delete, and the button has to show that.
  EXPECT_FALSE(IsWindowEnabled(dialog->Item(app::TEXTDLG_DELETE_TAB)));
  // The value in the position field serves as the step of the repeat, so the expected list below
  // rests on it: ten stops at 12700, 25400 and so on up to 127000.
  ASSERT_EQ(dialog->TabPosition().GetValue(), 12700);
  Press(*dialog, app::TEXTDLG_REPEAT_TAB);
  std::vector<std::string> expected;
  for (int32_t i = 1; i <= 10; ++i) expected.push_back(app::TabItemText(12700 * i, 0, 0));
  EXPECT_EQ(Tabs(*dialog), expected);
  EXPECT_EQ(Tabs(*dialog).front(), "00012700,0,0");
  // One more at 12700: the question is answered No (the box of the tests answers OK), and
  // the list stays as it was.
  SendMessage(dialog->Item(app::TEXTDLG_TAB_LIST), LB_SETCURSEL, WPARAM(-1), 0);
  // The field still holds 12700, which is the first stop of the list, so this add meets an
  // existing position.
  Press(*dialog, app::TEXTDLG_ADD_TAB);
  EXPECT_EQ(Tabs(*dialog), expected);
  // Apply with nothing selected: the defaults take the tabs, no undo step is recorded.
  document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_NE(history, nullptr);
  // Counted just before Apply, so that the equality after it speaks of Apply alone.
  const uint32_t records = history->RecordCount();
  Press(*dialog, app::TEXTDLG_APPLY);
  EXPECT_EQ(history->RecordCount(), records);
  ASSERT_EQ(text::ParagraphAttrContext().tabs.size(), 10u);
  EXPECT_EQ(text::ParagraphAttrContext().tabs.back().position, 127000);
  // Delete takes the selected tab and selects the next; nothing without a selection.
  Press(*dialog, app::TEXTDLG_DELETE_TAB);
  // The selection was cleared before the add and nothing has set it since, so the delete had no
  // tab to take and all ten remain.
  EXPECT_EQ(Tabs(*dialog).size(), 10u);
  SendMessage(dialog->Item(app::TEXTDLG_TAB_LIST), LB_SETCURSEL, 0, 0);
  Press(*dialog, app::TEXTDLG_DELETE_TAB);
  // Deleting index 0 moves the stop at 25400 up to that index. The selection index is 0 again, but
  // it now means the following tab, so repeated deletes walk down the list.
  EXPECT_EQ(Tabs(*dialog).front(), "00025400,0,0");
  EXPECT_EQ(SendMessage(dialog->Item(app::TEXTDLG_TAB_LIST), LB_GETCURSEL, 0, 0), 0);
}

// The indeterminate state of a check box must mean "leave alone" on Apply. Italic is set in the
// same Apply to show that the dialog does write the settled values while it passes over the mixed
// one.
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
    // The mixed flag is set by hand in place of building runs of different weight. The change is
    // made inside a batch and announced before the batch ends, which is how the open dialog learns
    // of it.
    const auto batch = chars.BeginBatch();
    // Only the bold bit is added; other mixed bits already set are kept.
    chars.mixed = uint8_t(chars.mixed | text::CHARMIXED_BOLD);
    chars.NotifyChange(nullptr);
    chars.EndBatch(batch, nullptr);
  }
  Settle();
  // A check state of 2 is BST_INDETERMINATE, neither on nor off.
  EXPECT_EQ(SendMessage(dialog->Item(app::TEXTDLG_BOLD), BM_GETCHECK, 0, 0), 2);
  // BM_SETCHECK sends no click notification, so Apply has to read the italic state from the button
  // itself.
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
  // The masked value is compared with 1, which holds only while FONTSTYLE_ITALIC is the lowest
  // bit.
  EXPECT_EQ(int(block->Record().font->style & graphics::FONTSTYLE_ITALIC), 1);
  // 400 is the normal weight. Had the indeterminate box been taken for a checked one, the weight
  // would have been raised here.
  EXPECT_EQ(int(block->Record().font->weight), 400);
  // The dialog over the selected text.
  RedrawWindow(dialog->m_hWnd, nullptr, 0,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(dialog->m_hWnd, &r);
  // The comparison returns a text that is empty on a match, so a failure prints what differed. The
  // dialog was repainted at once before this, and the area is the whole window with its frame and
  // title.
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/text/textattrdialog.png"),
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
  // The selection was changed directly and not by a command, so the change is announced here by
  // hand; the dialog then brings its buttons up to date.
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  EXPECT_TRUE(IsWindowEnabled(dialog->Item(app::TEXTDLG_DROP_CAPS)));
}

TEST_F(TextAttrDialogProgram, ATypedLeadingTurnsDefaultOffAndDefaultShowsTheAutomaticLeading) {
  CTextAttrDialog* dialog = Open(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_SPACING)));
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(text::ParagraphAttrContext().leading, 0);
  HWND automatic = dialog->Item(app::TEXTDLG_DEFAULT_LEADING);
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 1) << "opening leaves the leading automatic";
  // A leading of 0 in the attributes means automatic, yet the field shows a real height, larger
  // than the character size. The number is kept to be compared when Default is chosen again.
  const int32_t shown = dialog->Leading().GetValue();
  EXPECT_GT(shown, text::CharAttrContext().size) << "the automatic leading in the field";
  // 14 points typed and committed.
  HWND edit = dialog->Leading().EditWindow();
  ASSERT_TRUE(edit);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  testkit::TypeText("14");
  Settle();
  // The typed digits are handled first, then the program's clock is moved on, and the second
  // Settle lets whatever was waiting for that time run. The test thus needs no real delay.
  platform::ClockAdvance(1100);
  Settle();
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 0);
  Press(*dialog, app::TEXTDLG_APPLY);
  // 25400 units make an inch and 72 points do too, so 14 points are 355600 / 72 = 4938 in whole
  // numbers. The tolerance of 2 leaves room for rounding on the way through the field's unit.
  EXPECT_NEAR(text::ParagraphAttrContext().leading, 14 * 25400 / 72, 2);
  // Default again: the field shows the automatic leading and Apply makes it automatic.
  SendMessage(automatic, BM_SETCHECK, 1, 0);
  // The check set above is only the state of the box; this notification is what makes the dialog
  // act on it.
  Press(*dialog, app::TEXTDLG_DEFAULT_LEADING);
  EXPECT_EQ(dialog->Leading().GetValue(), shown);
  Press(*dialog, app::TEXTDLG_APPLY);
  // The height shown in the field must not be stored: while Default is checked, Apply writes 0.
  EXPECT_EQ(text::ParagraphAttrContext().leading, 0);
}

TEST_F(TextAttrDialogProgram, EachPagesUnitSelectorChangesTheUnitOfItsFields) {
  CTextAttrDialog* dialog = Open(app::TEXTCMD_FONTS_PAGE);
  ASSERT_NE(dialog, nullptr);
  // One row per page with its unit button and one field that stands for the page. The fields are
  // held by reference, so the rows show their units and values as they are at the moment of
  // reading.
  const struct {
    int16_t page;
    uint16_t selector;
    dialogs::CMeasureValue& field;
  } cases[] = {
      {app::TEXTPAGE_FONTS, app::TEXTDLG_FONT_UNITS, dialog->SizeField()},
      {app::TEXTPAGE_MARGINS, app::TEXTDLG_MARGIN_UNITS, dialog->LeftMargin()},
      {app::TEXTPAGE_SPACING, app::TEXTDLG_SPACING_UNITS, dialog->Leading()},
      {app::TEXTPAGE_TABS, app::TEXTDLG_TAB_UNITS, dialog->TabPosition()},
  };
  auto units = [&] {
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.field.Unit().name);
    return names;
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    const auto& c = cases[n];
    Press(*dialog, uint16_t(app::TEXTDLG_FONTS_BUTTON + c.page));
    // Taken anew on each pass, because the fields of the pages already visited keep the units they
    // were given.
    std::vector<std::string> others = units();
    HWND selector = dialog->Item(c.selector);
    ASSERT_TRUE(selector) << c.selector;
    const std::string before = c.field.Unit().name;
    const int32_t value = c.field.GetValue();
    char shown[32] = "";
    GetWindowText(selector, shown, sizeof shown);
    EXPECT_EQ(shown, chrome::UnitDisplayText(c.field.Unit())) << c.selector;
    // The popup's second unit, chosen by its number.
    testkit::KeyPress('2');
    // The key is sent before the press because the popup holds up SendMessage until a choice is
    // made; a key sent afterwards would come too late.
    Press(*dialog, c.selector);
    // This needs a starting unit other than the second of the popup; with the second one the
    // choice would change nothing.
    EXPECT_NE(c.field.Unit().name, before) << c.selector;
    EXPECT_EQ(c.field.GetValue(), value) << "the value stays, shown in the new unit";
    GetWindowText(selector, shown, sizeof shown);
    EXPECT_EQ(shown, chrome::UnitDisplayText(c.field.Unit())) << c.selector;
    // The other pages' fields kept their units.
    others[n] = c.field.Unit().name;
    // The row's own entry was replaced by its new unit, so the comparison fails if any of the
    // other three fields changed along with it.
    EXPECT_EQ(units(), others) << c.selector;
  }
}

TEST_F(TextAttrDialogProgram, TheToolboxButtonPutsTheCommandOnTheToolboxAndHelpShowsHelp) {
  CTextAttrDialog* dialog = Open(app::TEXTCMD_ATTRIBUTES);
  ASSERT_NE(dialog, nullptr);
  dialogs::CCommandPanel* panel = dialogs::GetCommandPanel();
  ASSERT_NE(panel, nullptr);
  // The button toggles, so the starting state is read and not assumed. The first press must invert
  // it and the second must bring it back.
  const bool before = panel->FindOpenPane(app::TEXTCMD_ATTRIBUTES) >= 0;
  Press(*dialog, app::TEXTDLG_TOOLBOX);
  EXPECT_NE(panel->FindOpenPane(app::TEXTCMD_ATTRIBUTES) >= 0, before);
  Press(*dialog, app::TEXTDLG_TOOLBOX);
  EXPECT_EQ(panel->FindOpenPane(app::TEXTCMD_ATTRIBUTES) >= 0, before);
  // What Help goes through: the program's hints with its main window and the help file of
  // the fixture's help folder, so that a failure below says which of them went.
  const chrome::CHintManager* hints = chrome::GetHintManager();
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints->MainWindow(), frame);
  EXPECT_EQ(hints->MainHelpPath(), "C:\\HELP\\ik41.hlp");
  EXPECT_NE(foundation::GetUpcalls().showHelp, nullptr);
  // Earlier calls are dropped, so that the count of one below belongs to this press.
  platform::ClearWinHelpCalls();
  Press(*dialog, app::TEXTDLG_HELP);
  // Has to be an ASSERT: front() on an empty list would be undefined.
  ASSERT_EQ(platform::WinHelpCalls().size(), 1u);
  EXPECT_EQ(platform::WinHelpCalls().front().file, hints->MainHelpPath());
}

TEST_F(TextAttrDialogProgram, ABackgroundPickedGoesIntoTheSelectedTextAsOneStep) {
  ASSERT_NE(SelectedText("On a colour"), nullptr);
  CTextAttrDialog* dialog = Open(app::TEXTCMD_FONTS_PAGE);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Background(), nullptr) << "a new text has no background";
  const graphics::CSolidFill yellow(graphics::MakeRgbColor(255, 255, 0));
  // Set up before the button is pressed, because the press returns only when the picker has
  // closed. The first function finds the picker's window, or 0 while there is none, and the second
  // plays the user: it sets the fill and sends OK.
  app::CModalLook picker(
      [] { return attrdialogs::GetFillPicker() ? attrdialogs::GetFillPicker()->m_hWnd : HWND(0); },
      [&](HWND fill) {
        attrdialogs::GetFillPicker()->SetResultFill(yellow);
        SendMessage(fill, WM_COMMAND, IDOK, 0);
      });
  Press(*dialog, app::TEXTDLG_BACKGROUND);
  // Shows that the picker really opened and was answered; without this the checks below could fail
  // for a reason that is hard to tell.
  ASSERT_TRUE(picker.Looked());
  ASSERT_NE(dialog->Background(), nullptr);
  EXPECT_TRUE(dialog->Background()->Equals(yellow));
  EXPECT_TRUE(dialog->BackgroundPicked());
  document::CUndoManager* history = document::GetActiveHistory();
  const uint32_t records = history->RecordCount();
  Press(*dialog, app::TEXTDLG_APPLY);
  EXPECT_GT(history->RecordCount(), records);
  const text::CTextBlock* block = FirstSelectedBlock();
  // The picked background is stored in the block record as attribute2. It is compared by Equals,
  // so the block may hold its own fill object.
  ASSERT_TRUE(block && block->Record().attribute2);
  EXPECT_TRUE(block->Record().attribute2->Equals(yellow));
  Command(512);
  // Looked up again, since the command may have put another symbol into the selection and the old
  // pointer must not be relied on.
  block = FirstSelectedBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Record().attribute2, nullptr);
}

TEST_F(TextAttrDialogProgram, MarginsFollowTheFrameAndHyphenationNeedsALanguageThatHasIt) {
  ASSERT_NE(SelectedText("Margins"), nullptr);
  CTextAttrDialog* dialog = Open(uint16_t(app::TEXTCMD_FONTS_PAGE + int(app::TEXTPAGE_MARGINS)));
  ASSERT_NE(dialog, nullptr);
  // A frame of 50000 units: no margin beyond it.
  auto* block = const_cast<text::CTextBlock*>(FirstSelectedBlock());
  ASSERT_NE(block, nullptr);
  block->Record().frameWidth = 50000;
  // The width is also held by the linked descriptor when there is one, and both are set so that
  // they agree whichever is read.
  if (block->Record().frameLink && block->Record().frameLink->descriptor)
    block->Record().frameLink->descriptor->width = 50000;
  // Declared before the guard that follows. Locals are destroyed in reverse order, so the earlier
  // session is put back before these two cease to exist.
  LanguageSession none(false), some(true);
  // Remembers the session at its construction, so it has to stand before the first
  // SetHyphenationSession. Its destructor also restores it when an ASSERT leaves the test early.
  struct Kept {
    textengine::CHyphenationSession* session = textengine::GetHyphenationSession();
    ~Kept() { textengine::SetHyphenationSession(session); }
  } kept;
  textengine::SetHyphenationSession(&none);
  // Neither the width written into the record nor the new session announces itself; this
  // notification makes the dialog read both.
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  // The same rule as for MarginRangesForWidth: a width of 50000 gives a largest margin of 50000
  // and a smallest indent of -50000.
  EXPECT_EQ(dialog->LeftMargin().Maximum(), 50000);
  EXPECT_EQ(dialog->FirstIndent().Minimum(), -50000);
  EXPECT_FALSE(IsWindowEnabled(dialog->Item(app::TEXTDLG_HYPHENATION)));
  EXPECT_EQ(SendMessage(dialog->Item(app::TEXTDLG_HYPHENATION), BM_GETCHECK, 0, 0), 0);
  textengine::SetHyphenationSession(&some);
  // Nothing selected: no frame bounds the margins.
  document::GetActiveView()->selection.Clear();
  document::GetActiveView()->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  EXPECT_TRUE(IsWindowEnabled(dialog->Item(app::TEXTDLG_HYPHENATION)));
  EXPECT_EQ(dialog->LeftMargin().Maximum(), 2147483647);
  EXPECT_EQ(dialog->FirstIndent().Minimum(), -2147483647);
}

}  // namespace
}  // namespace tools
