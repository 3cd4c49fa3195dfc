// File > Import and File > Export in the running program: the translators' formats in the
// dialogs, a dump read into the active drawing as one undoable step, the page written back
// through the module, and the two dialogs as their pictures show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/editcommands.h"
#include "app/importexportdialogs.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "dialogs/commandpanel.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "document/bitmapsymbol.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"
#include "text/textblock.h"
#include "textengine/paragraph.h"
#include "translate/filtertranslator.h"
#include "translate/translatecommands.h"
#include "translate/translationlog.h"
#include "translate/translationstatus.h"
#include "translate/translatorlibrary.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kImportCommandId = 337;
constexpr uint16_t kExportCommandId = 338;

// A picture of one red rectangle, as the dump module writes its records.
const char kDump[] =
    "BLOCK 1 6\n"
    "4308 UNITS_PER_INCH 480.000\n"
    "4120 EXTENTS 0.000,0.000,480.000,480.000\n"
    "0504 LAYER_BEGIN 1 1\n"
    "5602 FILL_STYLE 1\n"
    "4504 FILL_COLOR DC1E1E\n"
    "8A20 RECTANGLE 48.000,48.000,240.000,192.000\n"
    "BLOCK 2 2\n"
    "0600 LAYER_END\n"
    "0400 END\n";

WNDPROC g_frameProc = nullptr;
std::function<void(HWND)> g_onIdle;
// Posted before a nested dialog opens: its loop hands it over with the dialog active.
constexpr UINT kSetupStepMessage = WM_USER + 0x321;
std::function<void(HWND)> g_onSetup;
LRESULT CALLBACK IdleFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kSetupStepMessage && g_onSetup) {
    auto step = std::move(g_onSetup);
    g_onSetup = nullptr;
    step(GetActiveWindow());
    return 0;
  }
  if (msg == WM_ENTERIDLE && g_onIdle) {
    auto step = std::move(g_onIdle);
    g_onIdle = nullptr;
    step(HWND(LOWORD(lp)));
  }
  return CallWindowProc(g_frameProc, hwnd, msg, wp, lp);
}

std::vector<std::string> TypesOf(HWND dialog) {
  std::vector<std::string> types;
  HWND combo = GetDlgItem(dialog, dialogs::FILEDLG_TYPES);
  for (LRESULT i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
    char text[128] = {};
    SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    types.push_back(text);
  }
  return types;
}

class ImportExportTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    // The program's texts, as its start sets them.
    foundation::SetMessageModule(AfxGetInstanceHandle());
    const fs::path libs = testkit::DriveC("LIBS/VECDUMP.KMX");
    fs::create_directories(libs.parent_path());
    fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / "VECDUMP.KMX", libs,
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "Libraries", "C:\\LIBS", "onx.ini"));
    foundation::WriteSettingsString(foundation::ProductSettings(), "Translation", "EnableAltTrans",
                                    "1");
    fs::create_directories(testkit::DriveC("IN"));
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("IN/PIC.TXT"), kDump));
    g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&IdleFrameProc)));
  }
  void TearDown() override {
    if (g_frameProc) SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
    g_frameProc = nullptr;
    foundation::SetMessageModule(0);
    StartedProgramTest::TearDown();
  }
  void NewWindow() {
    SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
    PumpThroughTheApplicationForTests();
  }
  // The command as the menu sends it; at the dialog's first idle moment the step runs, then
  // the name is typed and confirmed.
  void Command(uint16_t id, const std::string& typed, std::function<void(HWND)> step = nullptr) {
    g_onIdle = [typed, step](HWND dialog) {
      if (step) step(dialog);
      SetDlgItemText(dialog, dialogs::FILEDLG_NAME, typed.c_str());
      SendMessage(dialog, WM_COMMAND, IDOK, LPARAM(GetDlgItem(dialog, IDOK)));
    };
    PostMessage(frame, WM_COMMAND, id, 0);
    PumpThroughTheApplicationForTests();
  }
  static uint32_t PageSymbols() {
    document::CViewRecord* view = document::GetActiveView();
    const document::CLayer* layer = view ? view->CurrentLayer() : nullptr;
    return layer ? layer->Symbols().GetCount() : 0;
  }
};

// Each dialog's Toolbox button puts its own command's pane onto the toolbox and takes it off.
TEST_F(ImportExportTest, TheToolboxButtonsToggleTheImportAndExportPanes) {
  dialogs::CCommandPanel* panel = dialogs::GetCommandPanel();
  ASSERT_NE(panel, nullptr);
  NewWindow();
  for (uint16_t command : {kImportCommandId, kExportCommandId}) {
    SCOPED_TRACE(command);
    std::vector<int16_t> positions;
    const auto toggle = [&](HWND dialog) {
      for (int i = 0; i < 2; ++i) {
        SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_TOOLBOX,
                    MAKELONG(GetDlgItem(dialog, dialogs::FILEDLG_TOOLBOX), BN_CLICKED));
        positions.push_back(panel->FindOpenPane(command));
        positions.push_back(panel->FindOpenPane(22));
      }
    };
    Command(command, command == kImportCommandId ? "c:\\in\\pic.txt" : "c:\\out.txt", toggle);
    EXPECT_EQ(positions.size(), 4u);
    if (positions.size() < 4) continue;
    EXPECT_GE(positions[0], 0);
    EXPECT_EQ(positions[1], -1);
    EXPECT_EQ(positions[2], -1);
    EXPECT_EQ(positions[3], -1);
  }
}

// The translator's Setup button gives its hint in both dialogs.
TEST_F(ImportExportTest, TheSetupButtonHasItsHint) {
  NewWindow();
  for (uint16_t command : {kImportCommandId, kExportCommandId}) {
    DWORD hint = 0;
    Command(command, command == kImportCommandId ? "c:\\in\\pic.txt" : "c:\\out.txt",
            [&](HWND dialog) { hint = QMGETHELPHINT(dialog, 30); });
    EXPECT_EQ(HIWORD(hint), 31114) << command;
  }
}

// Both dialogs' dropped type list shows more than four formats, each line whole: a whole
// number of lines, as wide as the longest format.
TEST_F(ImportExportTest, TheDroppedTypeListShowsItsFormatsWhole) {
  NewWindow();
  // Something to export.
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 1u);
  for (uint16_t command : {kImportCommandId, kExportCommandId}) {
    SCOPED_TRACE(command);
    int lines = 0, spare = -1, narrowest = -1;
    Command(command, "c:\\nothing\\", [&](HWND d) {
      const HWND list = GetDlgItem(d, dialogs::FILEDLG_TYPES);
      SendMessage(list, CB_SHOWDROPDOWN, TRUE, 0);
      RECT field, dropped;
      GetWindowRect(list, &field);
      SendMessage(list, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
      const int item = int(SendMessage(list, CB_GETITEMHEIGHT, 0, 0));
      const int height = int(dropped.bottom - field.bottom) - 2;
      lines = height / item;
      spare = height % item;
      // The room beside the scroll bar less the widest format.
      HDC dc = GetDC(list);
      HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(list, WM_GETFONT, 0, 0)));
      narrowest = int(dropped.right - dropped.left) - GetSystemMetrics(SM_CXVSCROLL) - 4;
      for (const std::string& t : TypesOf(d)) {
        SIZE extent{};
        GetTextExtentPoint(dc, t.c_str(), int(t.size()), &extent);
        narrowest = std::min<int>(narrowest, int(dropped.right - dropped.left) -
                                                 GetSystemMetrics(SM_CXVSCROLL) - 4 - extent.cx);
      }
      SelectObject(dc, old);
      ReleaseDC(list, dc);
      SendMessage(list, CB_SHOWDROPDOWN, FALSE, 0);
      SendMessage(d, WM_COMMAND, IDCANCEL, LPARAM(GetDlgItem(d, IDCANCEL)));
    });
    EXPECT_GT(lines, 4);
    EXPECT_EQ(spare, 0);
    EXPECT_GE(narrowest, 0);
  }
}

TEST_F(ImportExportTest, ImportReadsADumpIntoTheDrawingAndExportWritesItBack) {
  // Without a drawing window neither command runs.
  EXPECT_EQ(SendMessage(frame, WM_COMMAND, kImportCommandId, 0), 0);
  NewWindow();
  std::vector<std::string> types;
  Command(kImportCommandId, "c:\\in\\pic.txt", [&](HWND d) { types = TypesOf(d); });
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types[0], "TXT - Translator record dump (onx)");
  EXPECT_EQ(types[1], "CGM - Computer Graphics Metafile");
  EXPECT_EQ(types[2], "BMP - Windows Bitmap");
  EXPECT_EQ(types[10], "WMF - Microsoft Windows Metafile (onx)");
  EXPECT_EQ(types[11], "DRW - Ornivex Drawing");
  ASSERT_EQ(PageSymbols(), 1u);
  EXPECT_EQ(document::CountSelected(document::GetActiveView()->selection), 1u);
  const document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_TRUE(history && history->Current());
  EXPECT_EQ(history->Current()->nameId, document::UNDO_IMPORT);

  Command(kExportCommandId, "c:\\out.txt", [&](HWND d) { types = TypesOf(d); });
  EXPECT_EQ(types, (std::vector<std::string>{"TXT - Translator record dump (onx)",
                                             "SVG - Scalable Vector Graphics (onx)",
                                             "CGM - Computer Graphics Metafile",
                                             "CGM - Computer Graphics Metafile, all elements",
                                             "BMP - Windows Bitmap",
                                             "GIF - GIF Image",
                                             "JPG - JPEG Image",
                                             "PCX - PCX Image",
                                             "TGA - TARGA Image",
                                             "TIF - TIFF Image",
                                             "PNG - PNG Image",
                                             "WMF - Microsoft Windows Metafile (onx)",
                                             "IK4 - Ornivex Inkstra 4.1",
                                             "IK4 - Ornivex Inkstra 4.0",
                                             "EPS - Encapsulated PostScript No Header or Preview",
                                             "EPS - Encapsulated PostScript, No Preview",
                                             "EPS - Encapsulated PostScript, TIFF Preview",
                                             "EPS - Encapsulated PostScript, WMF Preview",
                                             "TXT - ASCII Text",
                                             "RTF - Rich Text Format"}));
  const std::string dump = testkit::ReadHostFile(testkit::DriveC("OUT.TXT"));
  EXPECT_NE(dump.find("8A20 RECTANGLE"), std::string::npos) << dump;
  EXPECT_NE(dump.find("4504 FILL_COLOR DC1E1E"), std::string::npos);

  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(PageSymbols(), 0u);
  // Nothing on the page: nothing to export.
  EXPECT_EQ(SendMessage(frame, WM_COMMAND, kExportCommandId, 0), 0);
}

// "Export the selected symbols only" writes the selection alone, from a page of its own: the
// drawing keeps its symbols as they were.
TEST_F(ImportExportTest, ExportOfTheSelectionAloneWritesTheSelectedSymbolsOnly) {
  NewWindow();
  // Without a selection the box is grey.
  bool enabled = true;
  Command(kImportCommandId, "c:\\in\\pic.txt");
  document::GetActiveView()->selection.Clear();
  Command(kExportCommandId, "c:\\all.txt", [&](HWND d) {
    enabled = IsWindowEnabled(GetDlgItem(d, CTranslatorFileDialog::kSelectionOnlyId));
    CheckDlgButton(d, CTranslatorFileDialog::kSelectionOnlyId, BST_CHECKED);
  });
  EXPECT_FALSE(enabled);
  // Two rectangles, the second imported selected.
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 2u);
  ASSERT_EQ(document::CountSelected(document::GetActiveView()->selection), 1u);
  Command(kExportCommandId, "c:\\selected.txt", [&](HWND d) {
    enabled = IsWindowEnabled(GetDlgItem(d, CTranslatorFileDialog::kSelectionOnlyId));
    CheckDlgButton(d, CTranslatorFileDialog::kSelectionOnlyId, BST_CHECKED);
  });
  EXPECT_TRUE(enabled);
  EXPECT_EQ(PageSymbols(), 2u);
  Command(kExportCommandId, "c:\\page.txt");
  const auto rectangles = [](const char* name) {
    const std::string dump = testkit::ReadHostFile(testkit::DriveC(name));
    size_t n = 0;
    for (size_t at = dump.find("8A20 RECTANGLE"); at != std::string::npos;
         at = dump.find("8A20 RECTANGLE", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(rectangles("SELECTED.TXT"), 1u);
  EXPECT_EQ(rectangles("PAGE.TXT"), 2u);
  EXPECT_EQ(rectangles("ALL.TXT"), 1u);
}

// Once a translator dialog has been opened, the translations' messages, and the translator
// library's own boxes, come in the program's message box over the main window.
TEST_F(ImportExportTest, TheTranslatorLibrarysMessagesComeInTheProgramsBox) {
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  static std::vector<std::pair<std::string, HWND>> shown;
  shown.clear();
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND owner) -> int16_t {
    shown.push_back({text, owner});
    return IDOK;
  };
  foundation::CScopedUpcalls scoped(calls);
  EXPECT_EQ(translate::ShowTranslatorErrorBox(0, "The module is damaged.", 0, MB_ICONSTOP, ""),
            IDOK);
  EXPECT_EQ(translate::ShowMessage("Could not import.", MB_ICONSTOP), IDOK);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, "The module is damaged.");
  EXPECT_EQ(shown[0].second, frame);
  EXPECT_EQ(shown[1].first, "Could not import.");
  EXPECT_EQ(shown[1].second, frame);
}

TEST_F(ImportExportTest, TheTextFormatsExportTheTextsOfThePage) {
  NewWindow();
  // A rectangle and no text: nothing to export, no file, and the user is told.
  Command(kImportCommandId, "c:\\in\\pic.txt");
  static std::vector<std::string> messages;
  messages.clear();
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    messages.push_back(text);
    return 1;
  };
  foundation::CScopedUpcalls scoped(calls);
  const auto exportAs = [&](const char* type, const std::string& name) {
    Command(kExportCommandId, name, [type](HWND d) {
      SendDlgItemMessage(d, dialogs::FILEDLG_TYPES, CB_SELECTSTRING, WPARAM(-1), LPARAM(type));
    });
  };
  exportAs("RTF - Rich Text Format", "c:\\none.rtf");
  EXPECT_FALSE(fs::exists(testkit::DriveC("NONE.RTF")));
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Nothing to export. There was no text among the available symbols."});
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 4233;
  textengine::ParagraphRecord paragraph;
  auto* symbol = new document::CTextSymbol();
  text::AttachTextBlock(
      foundation::TryNewShared<text::CTextBlock>("Hi there", &font, nullptr, nullptr, nullptr,
                                                 &paragraph, nullptr, nullptr, nullptr, true),
      *symbol);
  ASSERT_NE(
      document::GetActiveView()->CurrentLayer()->Symbols().InsertSharedInList(nullptr, symbol),
      nullptr);
  exportAs("RTF - Rich Text Format", "c:\\words.rtf");
  const std::string rtf = testkit::ReadHostFile(testkit::DriveC("WORDS.RTF"));
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi ", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("Liberation Sans;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Hi there}}\r\n"), std::string::npos) << rtf;
  exportAs("TXT - ASCII Text", "c:\\words.txt");
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("WORDS.TXT")), "Hi there\r\n");
  EXPECT_EQ(messages.size(), 1u);
}

// A text file imported by "TXT - ASCII Text" becomes one text symbol of its lines, as one step.
TEST_F(ImportExportTest, ATextFileImportsAsOneTextSymbol) {
  NewWindow();
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("IN/NOTES.TXT"), "first line\r\nsecond"));
  Command(kImportCommandId, "c:\\in\\notes.txt", [&](HWND d) {
    HWND combo = GetDlgItem(d, dialogs::FILEDLG_TYPES);
    const LRESULT index =
        SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("TXT - ASCII Text"));
    ASSERT_GE(index, 0);
    SendMessage(combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(d, WM_COMMAND, dialogs::FILEDLG_TYPES, MAKELPARAM(combo, CBN_SELCHANGE));
  });
  ASSERT_EQ(PageSymbols(), 1u);
  const document::CSymbol* symbol = document::SymbolList::GetAt(
      document::GetActiveView()->CurrentLayer()->Symbols().GetHeadPosition());
  EXPECT_EQ(symbol->Type(), document::SYMTYPE_TEXT);
  const document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_TRUE(history && history->Current());
  EXPECT_EQ(history->Current()->nameId, document::UNDO_IMPORT);
  // The log frames the import.
  const std::string log = testkit::ReadHostFile(testkit::DriveC("WINDOWS/VUVIZAVE.ROR"));
  EXPECT_NE(log.find("ASCII Text from C:\\IN\\NOTES.TXT"), std::string::npos) << log;
}

// Options > Find in the Import and Export dialogs: the search of the dialog's directory, then
// the files picked from the files found. Each message is answered with answer; once the
// search has ended, pick runs in the Find File dialog.
std::vector<std::string> g_told;
int16_t g_answer = IDYES;
std::function<void()> g_onSearched;
int16_t TellAndGoOn(const char* text, int16_t, uint16_t style, HWND) {
  g_told.push_back(text);
  if (std::string(text).rfind("Search completed.", 0) == 0 && g_onSearched) g_onSearched();
  // Kept open after No: Escape closes it.
  if (std::string(text).rfind("File ", 0) == 0 && g_answer == IDNO) testkit::KeyPress(VK_ESCAPE);
  return (style & 0x0F) == MB_OK ? IDOK : g_answer;
}

void FindFrom(HWND frame, uint16_t command, const char* directory, const char* pattern) {
  PostMessage(frame, WM_COMMAND, command, 0);
  testkit::Chord({VK_CONTROL}, 'A');
  testkit::TypeText(directory);
  testkit::KeyPress(VK_RETURN);    // into the directory
  testkit::Chord({VK_MENU}, 'O');  // the Options button drops the file menu
  testkit::KeyPress('F');          // &Find...
  testkit::Chord({VK_CONTROL}, 'A');
  testkit::TypeText(pattern);
  testkit::Chord({VK_MENU}, 'S');  // &Search
  PumpThroughTheApplicationForTests();
}

// Import's Find reads every file picked, with the Import dialog's type, each as its own step,
// and Import ends.
TEST_F(ImportExportTest, ImportsFindReadsEachFilePickedAsItsOwnStep) {
  NewWindow();
  fs::create_directories(testkit::DriveC("IN/DEEP"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("IN/DEEP/PIC2.TXT"), kDump));
  g_told.clear();
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = &TellAndGoOn;
  foundation::CScopedUpcalls scoped(calls);
  // Both files found: the dialog as its picture shows it; the first, the second with it,
  // then Import.
  static std::string picture;
  picture = "not taken";
  g_onSearched = [] {
    if (HWND find = FindWindow(nullptr, "Find File")) {
      SettleForTests();
      RECT r;
      GetWindowRect(find, &r);
      picture = testkit::CompareWithReference(
          testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/dialogs/find_import.png");
    }
    testkit::Chord({VK_MENU}, 'F');
    testkit::KeyPress(VK_HOME);
    testkit::Chord({VK_SHIFT}, VK_END);
    testkit::KeyPress(VK_RETURN);
  };
  FindFrom(frame, kImportCommandId, "c:\\in\\", "pic*.txt");
  g_onSearched = nullptr;
  EXPECT_EQ(g_told, std::vector<std::string>{"Search completed.  2 file(s) found."});
  EXPECT_EQ(picture, "");
  EXPECT_FALSE(dialogs::SearchPanelWindow());
  EXPECT_EQ(PageSymbols(), 2u);
  const document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_TRUE(history && history->Current());
  EXPECT_EQ(history->Current()->nameId, document::UNDO_IMPORT);
  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(PageSymbols(), 1u);
  // Import has ended with the Find: no dialog is left over the frame.
  EXPECT_EQ(GetActiveWindow(), frame);
}

// Export's Find picks the file the page is written into, after the question of a file that
// exists; No leaves the file as it was and keeps Export open.
TEST_F(ImportExportTest, ExportsFindWritesThePageIntoTheFilePicked) {
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 1u);
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = &TellAndGoOn;
  foundation::CScopedUpcalls scoped(calls);
  g_onSearched = [] {
    testkit::Chord({VK_MENU}, 'F');
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  const struct {
    int16_t answer;
    bool written;
  } cases[] = {{IDNO, false}, {IDYES, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("IN/OLD.TXT"), "x"));
    g_told.clear();
    g_answer = c.answer;
    FindFrom(frame, kExportCommandId, "c:\\in\\", "old.txt");
    EXPECT_EQ(g_told,
              (std::vector<std::string>{"Search completed.  1 file(s) found.",
                                        "File C:\\IN\\OLD.TXT already exists.  Overwrite?"}))
        << c.answer;
    const std::string dump = testkit::ReadHostFile(testkit::DriveC("IN/OLD.TXT"));
    EXPECT_EQ(dump.find("8A20 RECTANGLE") != std::string::npos, c.written) << dump;
    EXPECT_EQ(GetActiveWindow(), frame) << c.answer;
  }
  g_onSearched = nullptr;
  g_answer = IDYES;
}

// The CGM entry of File > Export writes the page through the CGI library and its filter.
TEST_F(ImportExportTest, ExportToCgmWritesThePageAsOnePicture) {
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 1u);
  Command(kExportCommandId, "c:\\page.cgm", [](HWND d) {
    HWND combo = GetDlgItem(d, dialogs::FILEDLG_TYPES);
    const LRESULT index = SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                      LPARAM("CGM - Computer Graphics Metafile"));
    ASSERT_GE(index, 0);
    SendMessage(combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(d, WM_COMMAND, dialogs::FILEDLG_TYPES, MAKELONG(WORD(combo), CBN_SELCHANGE));
  });
  const std::string cgm = testkit::ReadHostFile(testkit::DriveC("PAGE.CGM"));
  // Begin metafile "CGM EXPORT", and a rectangle (class 4, element 11) in it.
  ASSERT_GE(cgm.size(), 12u);
  EXPECT_EQ(cgm.substr(0, 13), std::string("\x00\x2B\x0A"
                                           "CGM EXPORT",
                                           13));
  EXPECT_NE(cgm.find(std::string("\x41\x68", 2)), std::string::npos);
}

// The CGM filter both ways: the page out as a metafile and its shapes back in as one undoable
// import; the filter's options, from Setup... of the Import dialog, toggle the two switches.
TEST_F(ImportExportTest, ACgmFileImportsAsItsShapesAndItsOptionsToggleTheSwitches) {
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 1u);
  const auto pick = [](HWND d) {
    SendDlgItemMessage(d, dialogs::FILEDLG_TYPES, CB_SELECTSTRING, WPARAM(-1),
                       LPARAM("CGM - Computer Graphics Metafile"));
    SendMessage(d, WM_COMMAND, dialogs::FILEDLG_TYPES,
                MAKELONG(WORD(GetDlgItem(d, dialogs::FILEDLG_TYPES)), CBN_SELCHANGE));
  };
  Command(kExportCommandId, "c:\\page.cgm", pick);
  Command(kImportCommandId, "c:\\page.cgm", pick);
  EXPECT_EQ(PageSymbols(), 2u);
  const document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_TRUE(history && history->Current());
  EXPECT_EQ(history->Current()->nameId, document::UNDO_IMPORT);
  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(PageSymbols(), 1u);

  // Setup...: the filter's set-up dialog with the program's boxes 500 and 501.
  translate::CTranslationSettings& settings = AppTranslationSettings();
  std::string picture = "not taken";
  bool checkedBefore = true;
  g_onIdle = [&](HWND dialog) {
    pick(dialog);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CTranslatorFileDialog::kSetupId)));
    g_onSetup = [&](HWND setup) {
      checkedBefore = IsDlgButtonChecked(setup, 500) != 0;
      SendMessage(setup, WM_COMMAND, 500, MAKELONG(WORD(GetDlgItem(setup, 500)), BN_CLICKED));
      SettleForTests();
      RECT r;
      GetWindowRect(setup, &r);
      picture = testkit::CompareWithReference(
          testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/dialogs/cgm_options.png");
      SendMessage(setup, WM_COMMAND, IDOK, LPARAM(GetDlgItem(setup, IDOK)));
    };
    PostMessage(frame, kSetupStepMessage, 0, 0);
    SendMessage(dialog, WM_COMMAND, CTranslatorFileDialog::kSetupId,
                LPARAM(GetDlgItem(dialog, CTranslatorFileDialog::kSetupId)));
    SendMessage(dialog, WM_COMMAND, IDCANCEL, LPARAM(GetDlgItem(dialog, IDCANCEL)));
  };
  PostMessage(frame, WM_COMMAND, kImportCommandId, 0);
  PumpThroughTheApplicationForTests();
  EXPECT_FALSE(checkedBefore);
  EXPECT_EQ(picture, "");
  const int16_t index = translate::FindTranslator("Computer Graphics Metafile", 2, 0, settings);
  ASSERT_GE(index, 0);
  auto* entry =
      static_cast<translate::CFilterTranslator*>(translate::TranslatorAt(index, settings));
  EXPECT_EQ(entry->gradients, 1);
  EXPECT_EQ(entry->textConversion, 0);
}

// The metafile translator: the page out as a placeable metafile and back in as one picture.
TEST_F(ImportExportTest, AMetafileExportedComesBackAsOnePicture) {
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 1u);
  const auto pick = [](HWND d) {
    SendDlgItemMessage(d, dialogs::FILEDLG_TYPES, CB_SELECTSTRING, WPARAM(-1),
                       LPARAM("WMF - Microsoft Windows Metafile (onx)"));
    SendMessage(d, WM_COMMAND, dialogs::FILEDLG_TYPES,
                MAKELONG(WORD(GetDlgItem(d, dialogs::FILEDLG_TYPES)), CBN_SELCHANGE));
  };
  Command(kExportCommandId, "c:\\page.wmf", pick);
  const std::string wmf = testkit::ReadHostFile(testkit::DriveC("PAGE.WMF"));
  ASSERT_GE(wmf.size(), 22u);
  EXPECT_EQ(wmf.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
  Command(kImportCommandId, "c:\\page.wmf", pick);
  EXPECT_EQ(PageSymbols(), 2u);
  const document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_TRUE(history && history->Current());
  EXPECT_EQ(history->Current()->nameId, document::UNDO_IMPORT);
}

// The type of the file dialog, chosen as the user chooses it.
void PickType(HWND d, const char* type) {
  SendDlgItemMessage(d, dialogs::FILEDLG_TYPES, CB_SELECTSTRING, WPARAM(-1), LPARAM(type));
  SendMessage(d, WM_COMMAND, dialogs::FILEDLG_TYPES,
              MAKELONG(WORD(GetDlgItem(d, dialogs::FILEDLG_TYPES)), CBN_SELCHANGE));
}

// The file exported takes the chosen type's extension: a name typed with another type's, or
// with none, is written in the chosen type under its own extension, and choosing a type
// gives the name in the field that type's extension, the directory typed kept.
TEST_F(ImportExportTest, TheExportedNameTakesTheChosenTypesExtension) {
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 1u);
  const auto cgm = [](HWND d) { PickType(d, "CGM - Computer Graphics Metafile"); };
  for (const char* typed : {"c:\\out.png", "c:\\out"}) {
    SCOPED_TRACE(typed);
    fs::remove(testkit::DriveC("OUT.CGM"));
    Command(kExportCommandId, typed, cgm);
    EXPECT_FALSE(fs::exists(testkit::DriveC("OUT.PNG")));
    const std::string written = testkit::ReadHostFile(testkit::DriveC("OUT.CGM"));
    ASSERT_GE(written.size(), 13u);
    EXPECT_EQ(written.substr(2, 11),
              "\x0A"
              "CGM EXPORT");
  }
  std::string field;
  g_onIdle = [&field](HWND d) {
    SetDlgItemText(d, dialogs::FILEDLG_NAME, "c:\\in\\Picture.PNG");
    PickType(d, "CGM - Computer Graphics Metafile");
    char text[128] = {};
    GetDlgItemText(d, dialogs::FILEDLG_NAME, text, sizeof text);
    field = text;
    SendMessage(d, WM_COMMAND, IDCANCEL, LPARAM(GetDlgItem(d, IDCANCEL)));
  };
  PostMessage(frame, WM_COMMAND, kExportCommandId, 0);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(field, "c:\\in\\picture.cgm");
}

TEST_F(ImportExportTest, ABitmapFileImportsAsOneBitmapSymbolAndThePageExportsAsABitmap) {
  NewWindow();
  std::string output;
  ASSERT_EQ(testkit::RunTool({"convert", "-size", "64x32", "xc:blue", "-units", "PixelsPerInch",
                              "-density", "96", "BMP3:" + testkit::DriveC("IN/BLUE.BMP")},
                             output),
            0)
      << output;
  Command(kImportCommandId, "c:\\in\\blue.bmp",
          [](HWND d) { PickType(d, "BMP - Windows Bitmap"); });
  ASSERT_EQ(PageSymbols(), 1u);
  const document::CSymbol* symbol = document::SharedList<document::CSymbol>::GetAt(
      document::GetActiveView()->CurrentLayer()->Symbols().GetHeadPosition());
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->Type(), document::SYMTYPE_BITMAP);
  const document::CUndoManager* history = document::GetActiveHistory();
  ASSERT_TRUE(history && history->Current());
  EXPECT_EQ(history->Current()->nameId, document::UNDO_IMPORT);

  // The page as a PNG at the resolution of the setting: at 96 dots per inch the pixels the
  // bitmap's box touches.
  const auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(symbol);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->DestinationRect().right - bitmap->DestinationRect().left, 64 * 25400 / 96);
  geometry::BoundsL box;
  ASSERT_TRUE(translate::PageExportBounds(*document::GetActivePage(), box));
  const auto pixels = [](int32_t from, int32_t to) {
    return std::to_string((int64_t(96) * to + 25399) / 25400 - int64_t(96) * from / 25400 + 1);
  };
  ASSERT_TRUE(WritePrivateProfileString("Translation", "BitmapResolution", "96", "onx.ini"));
  Command(kExportCommandId, "c:\\page.png", [](HWND d) { PickType(d, "PNG - PNG Image"); });
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w %h", testkit::DriveC("PAGE.PNG")}, output),
            0)
      << output;
  EXPECT_EQ(output, pixels(box.left, box.right) + " " + pixels(box.top, box.bottom));

  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(PageSymbols(), 0u);
}

// A step for the box that a button is about to open: a timer that its dialog loop delivers
// once the box is the active window.
std::function<void(HWND)> g_onBox;
void CALLBACK BoxTimerProc(HWND, UINT, UINT id, DWORD) {
  KillTimer(0, id);
  if (auto step = std::move(g_onBox)) step(GetActiveWindow());
}

TEST_F(ImportExportTest, TheBitmapFormatsOptionsAreTheLibrarysBoxes) {
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  ASSERT_EQ(PageSymbols(), 1u);
  const struct {
    const char* type;
    const char* picture;
    int quality;  // typed into the JPEG box; 0 for the others
  } cases[] = {{"JPG - JPEG Image", "zaravo_jpeg_options.png", 90},
               {"TIF - TIFF Image", "zaravo_tiff_options.png", 0},
               {"BMP - Windows Bitmap", "zaravo_no_options.png", 0}};
  for (const auto& c : cases) {
    std::string picture = "not taken";
    const int quality = c.quality;
    const char* const reference = c.picture;
    g_onIdle = [&](HWND dialog) {
      PickType(dialog, c.type);
      g_onBox = [&](HWND box) {
        UpdateWindow(box);
        RECT r;
        GetWindowRect(box, &r);
        picture = testkit::CompareWithReference(
            testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/dialogs/" + reference);
        if (quality) SetDlgItemInt(box, 110, UINT(quality), FALSE);
        SendMessage(box, WM_COMMAND, IDOK, LPARAM(GetDlgItem(box, IDOK)));
      };
      SetTimer(0, 0, 10, &BoxTimerProc);
      SendMessage(dialog, WM_COMMAND, CTranslatorFileDialog::kSetupId,
                  LPARAM(GetDlgItem(dialog, CTranslatorFileDialog::kSetupId)));
      testkit::KeyPress(VK_ESCAPE);
    };
    PostMessage(frame, WM_COMMAND, kExportCommandId, 0);
    PumpThroughTheApplicationForTests();
    EXPECT_EQ(picture, "") << c.picture;
  }
  EXPECT_EQ(GetPrivateProfileInt("Bitmap Filters", "JpegQuality", 0, "onx.ini"), 90);
}

TEST_F(ImportExportTest, TheDialogsLookAsTheirPictures) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "ImportFileDialog", "LastDir",
                                  "c:\\in");
  foundation::WriteSettingsString(foundation::ProductSettings(), "ExportFileDialog", "LastDir",
                                  "c:\\in");
  NewWindow();
  Command(kImportCommandId, "c:\\in\\pic.txt");
  const struct {
    uint16_t command;
    const char* picture;
  } cases[] = {{kImportCommandId, "import_dialog.png"}, {kExportCommandId, "export_dialog.png"}};
  for (const auto& c : cases) {
    std::string picture = "not taken";
    g_onIdle = [&](HWND dialog) {
      // The free space is the host's: left out of the picture.
      SetDlgItemText(dialog, dialogs::FILEDLG_SPACE, "");
      UpdateWindow(GetDlgItem(dialog, dialogs::FILEDLG_SPACE));
      UpdateWindow(dialog);
      RECT r;
      GetWindowRect(dialog, &r);
      picture = testkit::CompareWithReference(
          testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/dialogs/" + c.picture);
      testkit::KeyPress(VK_ESCAPE);
    };
    PostMessage(frame, WM_COMMAND, c.command, 0);
    PumpThroughTheApplicationForTests();
    EXPECT_EQ(picture, "") << c.picture;
  }
}

TEST_F(ImportExportTest, TheExportStatusShowsItsProgressAndCancelStopsTheTranslation) {
  translate::TranslationStatus status;
  translate::OpenTranslationStatus(frame, "c:\\out.txt", false, 1, status, "untitled");
  HWND window = translate::GetStatusWindow();
  ASSERT_TRUE(window);
  EXPECT_FALSE(IsWindowEnabled(frame));
  char text[64] = {};
  GetDlgItemText(window, translate::STATUSCTL_FILE, text, sizeof text);
  EXPECT_STREQ(text, "C:\\OUT.TXT");
  GetDlgItemText(window, translate::STATUSCTL_DOCUMENT, text, sizeof text);
  EXPECT_STREQ(text, "UNTITLED");
  translate::StartTranslationProgress(translate::PROGRESS_FILE, 100, status);
  translate::UpdateTranslationProgress(50, 100, status);
  SettleForTests();
  UpdateWindow(window);
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(
      testkit::CompareWithReference(
          testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/translate/export_status.png"),
      "");
  // Cancel, as a click sends it.
  SendMessage(window, WM_COMMAND, WPARAM(IDCANCEL), LPARAM(GetDlgItem(window, IDCANCEL)));
  EXPECT_TRUE(translate::IsTranslationCancelled());
  translate::EndTranslationProgress(status);
  EXPECT_EQ(translate::CloseTranslationStatus(status), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(IsWindowEnabled(frame));
}

// The status windows of an import and of an export open in the middle of their owner's client
// area, not at its corner.
TEST_F(ImportExportTest, TheStatusWindowsStandInTheMiddleOfTheirOwner) {
  for (bool import : {true, false}) {
    SCOPED_TRACE(import ? "import" : "export");
    translate::TranslationStatus status;
    translate::OpenTranslationStatus(frame, "c:\\in.txt", import, 1, status, "untitled");
    HWND window = translate::GetStatusWindow();
    ASSERT_TRUE(window);
    RECT area, r;
    GetClientRect(frame, &area);
    MapWindowPoints(frame, 0, LPPOINT(&area), 2);
    GetWindowRect(window, &r);
    EXPECT_NEAR((r.left + r.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (area.top + area.bottom) / 2, 1);
    translate::CloseTranslationStatus(status);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(ImportExportTest, TheTranslatorsWindowStandsOverTheMainWindowWhileTheListIsBuilt) {
  ShowTranslatorsWindow(1);
  HWND window = TranslatorsWindow();
  ASSERT_TRUE(window);
  SettleForTests();
  UpdateWindow(window);
  RECT r, main;
  GetWindowRect(window, &r);
  GetWindowRect(frame, &main);
  EXPECT_NEAR((r.left + r.right) / 2, (main.left + main.right) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, (main.top + main.bottom) / 2, 1);
  EXPECT_EQ(testkit::CompareWithReference(
                testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/translate/traninit.png"),
            "");
  ShowTranslatorsWindow(0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(TranslatorsWindow(), HWND(0));
}

}  // namespace
}  // namespace app
