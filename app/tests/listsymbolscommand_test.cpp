// The Symbol menu's "L&ist..." in the started program: the List Symbols dialog opens over the
// main window with its help topic, its Titles button runs the Titles dialog, and Close ends it
// with the topic before it current again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/modallook.h"
#include "app/tests/programstart.h"
#include "attrdialogs/symbollistdialog.h"
#include "buildpaths/testpaths.h"
#include "chrome/hintmanager.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "dialogs/listsymbols.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertystream.h"
#include "document/rectshape.h"
#include "foundation/statecontext.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"
#include "printing/targetprinter.h"

namespace app {
namespace {

// The List Symbols window's own procedure, kept while a test procedure stands in its place.
// ListWindowProc and SaveAsProc share it, which works because only one of them is installed at a
// time. It has to be set before the swap, since both pass on through it every message they do not
// handle.
WNDPROC g_listProc = nullptr;
// Makes the idle step run once. It is set before anything is sent to the Titles dialog, so a
// further idle message does not confirm it again, and the test reads it afterwards to know that
// the dialog really ran.
bool g_titlesShown = false;
std::string g_mainTitle;

// While the Titles dialog runs over the List Symbols window, its idle message confirms a new
// main title.
LRESULT CALLBACK ListWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A modal dialog sends WM_ENTERIDLE to its owner when its queue is empty. This code therefore
  // runs inside the SendMessage that opened the dialog, and that call comes back only once the OK
  // below has ended it.
  if (msg == WM_ENTERIDLE && !g_titlesShown) {
    g_titlesShown = true;
    HWND titles = HWND(LOWORD(lp));
    char text[64] = "";
    // The title is read before it is overwritten, so that the test can check what the dialog
    // offered at first.
    GetDlgItemText(titles, dialogs::TITLES_MAIN, text, sizeof text);
    g_mainTitle = text;
    SetDlgItemText(titles, dialogs::TITLES_MAIN, "Doors");
    SendMessage(titles, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(titles, IDOK), BN_CLICKED));
    return 0;
  }
  return CallWindowProc(g_listProc, hwnd, msg, wp, lp);
}

TEST(ListSymbolsCommand, TheSymbolMenusListOpensTheDialogAndItsTitles) {
  testkit::FreshHome();
  StartQuietlyForTests(true);
  ConstructGlobalObjects();
  ASSERT_TRUE(StartProgramForTests());
  HWND frame = GetMainFrame()->m_hWnd;
  SettleForTests();
  chrome::CHintManager* manager = chrome::GetHintManager();
  ASSERT_NE(manager, nullptr);
  const uint16_t before = manager->CurrentTopic();

  // The dialog is modeless: the command returns while the window is still open, and the test goes
  // on by sending messages to it.
  SendMessage(frame, WM_COMMAND, 309, 0);
  SettleForTests();
  dialogs::CListSymbolsDialog* dialog = dialogs::GetListSymbolsDialog();
  ASSERT_NE(dialog, nullptr);
  HWND list = dialog->m_hWnd;
  ASSERT_TRUE(IsWindow(list));
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(manager->CurrentTopic(), dialogs::kListSymbolsHelpTopic);

  // The old procedure is saved first, then replaced. The button's SendMessage returns after Titles
  // has closed, so the old procedure can be put back straight away and the later Cancel runs
  // without the hook.
  g_listProc = WNDPROC(GetWindowPtr(list, GWL_WNDPROC));
  SetWindowPtr(list, GWL_WNDPROC, LONG_PTR(&ListWindowProc));
  SendMessage(list, WM_COMMAND, dialogs::LISTSYM_TITLES,
              MAKELONG(GetDlgItem(list, dialogs::LISTSYM_TITLES), BN_CLICKED));
  SetWindowPtr(list, GWL_WNDPROC, LONG_PTR(g_listProc));
  EXPECT_TRUE(g_titlesShown);
  EXPECT_EQ(g_mainTitle, "Symbol List");
  EXPECT_EQ(dialog->Titles().Title(dialogs::TITLE_MAIN), "Doors");
  // Titles has ended by now, and the topic has to be that of the list window, not the one from
  // before it opened.
  EXPECT_EQ(manager->CurrentTopic(), dialogs::kListSymbolsHelpTopic);

  SendMessage(list, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(list, IDCANCEL), BN_CLICKED));
  SettleForTests();
  // Close destroys the window; hiding it would leave IsWindow true.
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(manager->CurrentTopic(), before);
  StopProgramForTests(frame);
}

// While the symbol list's Save As dialog runs over the List Symbols window, its idle message
// names the file, chooses SYLK and confirms.
bool g_saveAsShown = false;
std::vector<std::string> g_boxes;
// Works as ListWindowProc does, with its own flag, for the dialog that the Save button opens.
LRESULT CALLBACK SaveAsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && !g_saveAsShown) {
    g_saveAsShown = true;
    HWND saveAs = HWND(LOWORD(lp));
    // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so the chosen type counts only because
    // the combo box itself holds it when OK comes.
    SendDlgItemMessage(saveAs, dialogs::FILEDLG_TYPES, CB_SETCURSEL, 2, 0);
    SetDlgItemText(saveAs, dialogs::FILEDLG_NAME, "C:\\TEMP\\PARTS.SLK");
    SendMessage(saveAs, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(saveAs, IDOK), BN_CLICKED));
    return 0;
  }
  return CallWindowProc(g_listProc, hwnd, msg, wp, lp);
}

// Returns the whole memory block of one clipboard format, or an empty string when the clipboard
// does not open or lacks the format. The handle stays the clipboard's, so it is unlocked but not
// freed.
std::string ClipboardText(UINT format) {
  std::string text;
  if (!OpenClipboard(0)) return text;
  if (HANDLE data = GetClipboardData(format)) {
    const char* p = static_cast<const char*>(GlobalLock(HGLOBAL(data)));
    // The length is the block's size, not that of a C string, so the closing null is part of the
    // result. The comparison with the copied text adds one for that reason.
    if (p) text.assign(p, GlobalSize(HGLOBAL(data)));
    GlobalUnlock(HGLOBAL(data));
  }
  CloseClipboard();
  return text;
}

TEST(ListSymbolsCommand, TheSelectionsNamesAreListedCopiedAndSaved) {
  testkit::FreshHome();
  StartQuietlyForTests(false);
  ConstructGlobalObjects();
  ASSERT_TRUE(StartProgramForTests());
  HWND frame = GetMainFrame()->m_hWnd;
  SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
  SettleForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CDrawView& view = DocumentWindowList().front()->View();
  document::CLayer& layer = *view.Page()->LayerAt(0);
  // Five symbols: three named Bolt, one Nut and one left without the name property. The list must
  // show Bolt with 3 and Nut with 1, and count 1 as other.
  const char* names[] = {"Nut", "Bolt", nullptr, "Bolt", "Bolt"};
  for (int i = 0; i < 5; ++i) {
    auto* s =
        new document::CGroupSymbol(new document::CRectShape({i * 2000, 0, i * 2000 + 1000, 1000}));
    if (names[i]) {
      ASSERT_TRUE(s->Props().SetPropertyText(names[i], document::PROP_NAME));
    }
    ASSERT_NE(layer.Symbols().InsertSharedInList(nullptr, s), nullptr);
    ToggleSymbolSelection(view, 0, s, &layer);
  }
  // The five toggles share one Commit, and it comes before the dialog opens, so that the list
  // starts from the finished selection.
  view.selection.Commit();

  SendMessage(frame, WM_COMMAND, 309, 0);
  SettleForTests();
  dialogs::CListSymbolsDialog* dialog = dialogs::GetListSymbolsDialog();
  ASSERT_NE(dialog, nullptr);
  HWND list = dialog->m_hWnd;
  ASSERT_TRUE(IsWindow(list));
  // "Name" is the first property; the values come sorted with their counts, the unnamed one
  // counts as other.
  char text[64] = "";
  GetDlgItemText(list, dialogs::LISTSYM_PROPERTY, text, sizeof text);
  EXPECT_STREQ(text, "Name");
  const HWND values = GetDlgItem(list, dialogs::LISTSYM_VALUES);
  ASSERT_EQ(SendMessage(values, LB_GETCOUNT, 0, 0), 2);
  SendMessage(values, LB_GETTEXT, 0, LPARAM(text));
  EXPECT_STREQ(text, "Bolt");
  EXPECT_EQ(SendMessage(values, LB_GETITEMDATA, 0, 0), 3) << "the count, drawn at the right";
  GetDlgItemText(list, dialogs::LISTSYM_OTHER, text, sizeof text);
  EXPECT_STREQ(text, "1");

  SendMessage(list, WM_COMMAND, dialogs::LISTSYM_COPY,
              MAKELONG(GetDlgItem(list, dialogs::LISTSYM_COPY), BN_CLICKED));
  SettleForTests();
  const std::string copied = ClipboardText(CF_TEXT);
  // Each row is 21 characters wide: "Bolt", 16 blanks and "3". The title of 11 characters is
  // centred over that, (21 - 11) / 2 = 5 blanks in.
  EXPECT_EQ(copied, std::string("     Symbol List\r\n\r\nValue        Quantity\r\n"
                                "Bolt                3\r\nNut                 1\r\n") +
                        std::string(1, '\0'));
  // Twenty characters are just the first SYLK record with its CR and LF; the rest of that format
  // is checked in the saved file below.
  EXPECT_EQ(ClipboardText(CF_SYLK).substr(0, 20), "ID;Ornivex Inkstra\r\n");

  g_listProc = WNDPROC(GetWindowPtr(list, GWL_WNDPROC));
  SetWindowPtr(list, GWL_WNDPROC, LONG_PTR(&SaveAsProc));
  SendMessage(list, WM_COMMAND, dialogs::LISTSYM_SAVE,
              MAKELONG(GetDlgItem(list, dialogs::LISTSYM_SAVE), BN_CLICKED));
  SetWindowPtr(list, GWL_WNDPROC, LONG_PTR(g_listProc));
  EXPECT_TRUE(g_saveAsShown);
  const std::string saved = testkit::ReadHostFile(testkit::HostPath("C:\\TEMP\\PARTS.SLK"));
  // In SYLK, Y is the row, X the column and K the value. "C;X2;K3" names no row and so stays in
  // row 2, beside "Bolt". Texts are quoted, counts are not, and E ends the file.
  EXPECT_NE(saved.find("C;Y2;X1;K\"Bolt\"\r\nC;X2;K3\r\nC;Y3;X1;K\"Nut\"\r\nC;X2;K1\r\nE\r\n"),
            std::string::npos)
      << saved;

  // Find in the list's Save As only picks the file: the list goes to it after the question of
  // a file that exists, and the drawing is saved nowhere.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEMP/PICKED.TXT"), "old"));
  {
    // Two copies of the table: one gets the test's message box, the other is put back at the end
    // of the block, so that later boxes do not land in g_boxes and get answered Yes.
    foundation::Upcalls calls = foundation::GetUpcalls();
    const foundation::Upcalls saved = calls;
    calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
      g_boxes.push_back(text);
      return IDYES;
    };
    foundation::SetUpcalls(calls);
    // The two looks are nested like the dialogs: the outer one acts in Save As, the inner one in
    // Find File. The inner one has to exist before FILEDLG_FIND is sent, because that message does
    // not return until Find File has closed.
    CModalLook saveAs([] { return FindWindow(nullptr, "Save As"); },
                      [](HWND window) {
                        SendDlgItemMessage(window, dialogs::FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
                        CModalLook find([] { return FindWindow(nullptr, "Find File"); },
                                        [](HWND found) {
                                          SetDlgItemText(found, dialogs::FIND_PATTERN,
                                                         "picked.txt");
                                          SetDlgItemText(found, dialogs::FIND_PATH, "c:\\temp");
                                          SendMessage(found, WM_COMMAND, dialogs::FIND_SEARCH, 0);
                                          // Pending messages are handled between the search and
                                          // the choice, so that the found file is in the list
                                          // before row 0 is selected.
                                          testkit::PumpMessages();
                                          HWND files = GetDlgItem(found, dialogs::FIND_FOUND);
                                          SendMessage(files, LB_SETCURSEL, 0, 0);
                                          SendMessage(found, WM_COMMAND, IDOK, 0);
                                        });
                        SendMessage(window, WM_COMMAND, dialogs::FILEDLG_FIND, 0);
                      });
    SendMessage(list, WM_COMMAND, dialogs::LISTSYM_SAVE,
                MAKELONG(GetDlgItem(list, dialogs::LISTSYM_SAVE), BN_CLICKED));
    EXPECT_TRUE(saveAs.Looked());
    foundation::SetUpcalls(saved);
  }
  // The order matters too: the search reports its one hit first, and the overwrite question
  // follows when Save As takes the picked name.
  EXPECT_EQ(g_boxes,
            (std::vector<std::string>{"Search completed.  1 file(s) found.",
                                      "File C:\\TEMP\\PICKED.TXT already exists.  Overwrite?"}));
  // The file held "old", so finding the title at its start proves that it was overwritten, and as
  // plain text: 5 blanks and 11 letters make the 16 characters.
  EXPECT_EQ(testkit::ReadHostFile(testkit::HostPath("C:\\TEMP\\PICKED.TXT")).substr(0, 16),
            "     Symbol List");
  EXPECT_TRUE(DocumentWindowList().front()->Document()->Drawing()->FileName().empty());

  // The target printer is the process's: back to none for the tests after this one.
  struct NoPrinterAfter {
    // A destructor does this because a failing ASSERT returns from the test at once, and a plain
    // call at the end would then be skipped.
    ~NoPrinterAfter() { printing::GetTargetPrinter().SetTargetPrinter("", "", ""); }
  } noPrinterAfter;
  ASSERT_EQ(printing::GetTargetPrinter().SetTargetPrinter("PostScript Printer", "PSCRIPT", "LPT1:"),
            1);
  const std::string spool = testkit::DriveC("SPOOL");
  // Emptied first, so that what is read back below comes from this print job alone.
  std::filesystem::remove_all(spool);
  SendMessage(list, WM_COMMAND, dialogs::LISTSYM_PRINT,
              MAKELONG(GetDlgItem(list, dialogs::LISTSYM_PRINT), BN_CLICKED));
  SettleForTests();
  std::string printed;
  // Without a spool directory the iterator would throw; this way the text stays empty and the
  // expectations below fail with a readable message.
  if (std::filesystem::exists(spool))
    for (const auto& entry : std::filesystem::directory_iterator(spool))
      printed += testkit::ReadHostFile(entry.path().string());
  // One page named after the list, with its text.
  EXPECT_NE(printed.find("%%Title: Symbol List"), std::string::npos);
  EXPECT_NE(printed.find("%%Pages: 1"), std::string::npos);
  // The list's text is looked for as imagemask operators, with which PostScript paints bitmaps,
  // and not as readable characters. One is enough.
  size_t lines = 0;
  for (size_t at = printed.find("imagemask"); at != std::string::npos;
       at = printed.find("imagemask", at + 1))
    ++lines;
  EXPECT_GE(lines, 1u);

  SendMessage(list, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(list, IDCANCEL), BN_CLICKED));
  StopProgramForTests(frame);
}

// The values of the list box, one string per row: the value, "=" and its count (the item's
// data, which the list draws at the right).
std::vector<std::string> Rows(HWND list) {
  std::vector<std::string> rows;
  const HWND values = GetDlgItem(list, dialogs::LISTSYM_VALUES);
  const auto count = int(SendMessage(values, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // LB_GETTEXT is given no buffer size, so the buffer must be larger than the longest row the
    // list holds.
    char text[300] = "";
    SendMessage(values, LB_GETTEXT, WPARAM(i), LPARAM(text));
    // The item "Bolt" with the data 3 becomes "Bolt=3", so one comparison covers value, count and
    // order.
    rows.push_back(std::string(text) + "=" +
                   std::to_string(SendMessage(values, LB_GETITEMDATA, WPARAM(i), 0)));
  }
  return rows;
}

std::string Other(HWND list) {
  char text[32] = "";
  GetDlgItemText(list, dialogs::LISTSYM_OTHER, text, sizeof text);
  return text;
}

// True only if all three buttons are enabled. False does not tell which one is off, so the test
// that expects them disabled asks each one separately.
bool ButtonsEnabled(HWND list) {
  return IsWindowEnabled(GetDlgItem(list, dialogs::LISTSYM_COPY)) &&
         IsWindowEnabled(GetDlgItem(list, dialogs::LISTSYM_PRINT)) &&
         IsWindowEnabled(GetDlgItem(list, dialogs::LISTSYM_SAVE));
}

// Tests on a new drawing: Add fills the page without selecting anything, Open then shows the
// dialog on it, and Choose switches the listed property.
class ListSymbolsPage : public NewDrawingTest {
 protected:
  // Puts a square at place i, 1000 wide with a gap of 1000 to the next. A null name or colour
  // leaves that property out altogether. The checks are EXPECT because ASSERT works only in
  // functions that return void.
  const document::CSymbol* Add(const char* name, int i, const char* colour = nullptr) {
    auto* s =
        new document::CGroupSymbol(new document::CRectShape({i * 2000, 0, i * 2000 + 1000, 1000}));
    if (name) {
      EXPECT_TRUE(s->Props().SetPropertyText(name, document::PROP_NAME));
    }
    if (colour) {
      EXPECT_TRUE(document::SetPropertyTextByName("Colour", colour, s->Props()));
    }
    EXPECT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  // Gives 0 when no dialog window is there, which callers check before they send it anything.
  HWND Open() {
    SendMessage(frame, WM_COMMAND, 309, 0);
    SettleForTests();
    dialogs::CListSymbolsDialog* dialog = dialogs::GetListSymbolsDialog();
    return dialog && IsWindow(dialog->m_hWnd) ? dialog->m_hWnd : HWND(0);
  }
  // The user picks the property by its name in the combo box.
  void Choose(HWND list, const char* name) {
    const HWND combo = GetDlgItem(list, dialogs::LISTSYM_PROPERTY);
    // The -1 starts the search at the first entry, and the whole name has to match, not just its
    // beginning.
    const LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
    ASSERT_NE(at, CB_ERR) << name;
    SendMessage(combo, CB_SETCURSEL, WPARAM(at), 0);
    // Setting the selection by message does not notify the dialog as a user's click would, so the
    // notification is sent by hand.
    SendMessage(list, WM_COMMAND, dialogs::LISTSYM_PROPERTY, MAKELONG(combo, CBN_SELCHANGE));
    SettleForTests();
  }
};

TEST_F(ListSymbolsPage, WithNothingSelectedThePageIsListedAndASelectionNarrowsIt) {
  const document::CSymbol* first = Add("A", 0, "red");
  Add("A", 1);
  Add("B", 2, "blue");
  const HWND list = Open();
  ASSERT_TRUE(list);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"A=2", "B=1"}));
  EXPECT_EQ(Other(list), "0");
  EXPECT_TRUE(ButtonsEnabled(list));
  // By colour there are two values, red and blue, and the second "A" has none, hence one other.
  Choose(list, "Colour");
  EXPECT_EQ(Rows(list).size(), 2u);
  EXPECT_EQ(Other(list), "1");

  // The picture is compared while Colour is chosen; the selection below resets the list to "Name".
  RECT r;
  GetWindowRect(list, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/app/listsymbols.png"),
            "");

  // A selection of one symbol: the dialog follows it, "Name" chosen again.
  ToggleSymbolSelection(*view, 0, first, view->Page()->LayerAt(0));
  view->selection.Commit();
  // The selection was changed by direct calls, so the notice that makes the open dialog list again
  // is given here.
  foundation::SelectionStateContext().NotifyChange(nullptr);
  SettleForTests();
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"A=1"}));
  EXPECT_EQ(Other(list), "0");
  SendMessage(list, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(list, IDCANCEL), BN_CLICKED));
}

TEST_F(ListSymbolsPage, SymbolsWithoutTheNameCountAsOtherAndLeaveNothingToCopy) {
  Add(nullptr, 0);
  Add(nullptr, 1);
  const HWND list = Open();
  ASSERT_TRUE(list);
  EXPECT_TRUE(Rows(list).empty());
  EXPECT_EQ(Other(list), "2");
  for (uint16_t id : {dialogs::LISTSYM_COPY, dialogs::LISTSYM_PRINT, dialogs::LISTSYM_SAVE})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(list, id))) << id;
  SendMessage(list, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(list, IDCANCEL), BN_CLICKED));
}

TEST_F(ListSymbolsPage, AValueFromAFileIsCutToTheField) {
  Add(std::string(4000, 'x').c_str(), 0);
  const HWND list = Open();
  ASSERT_TRUE(list);
  const std::vector<std::string> rows = Rows(list);
  ASSERT_EQ(rows.size(), 1u);
  // Two checks fix the cut exactly: the first kMaxListedValue characters are all x, and directly
  // after them comes "=1". A longer value would leave an x there, a shorter one would break the
  // first check.
  EXPECT_EQ(rows[0].substr(0, attrdialogs::kMaxListedValue),
            std::string(attrdialogs::kMaxListedValue, 'x'));
  EXPECT_EQ(rows[0].substr(attrdialogs::kMaxListedValue), "=1");
  SendMessage(list, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(list, IDCANCEL), BN_CLICKED));
}

}  // namespace
}  // namespace app
