// File > Print in the running program: the range checks and the sorter's range texts, the
// connection test, the Print Document dialog opened from the menu (its description, its
// options kept in the profile, a bad range refused, Print printing the drawing to a file
// that gs renders page by page), the print commands with and without a connection, and the
// Target Printer dialog's lines and choice.
#include "ui/printing/printdocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/commandmaps.h"
#include "app/drawview.h"
#include "buildpaths/testpaths.h"
#include "dialogs/commandpanel.h"
#include "dialogs/controltext.h"
#include "dialogs/filedialogbase.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/viewrecord.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"
#include "nativefile/profiledocument.h"
#include "platform/printers.h"
#include "printing/pagesetup.h"
#include "ui/printing/printcommands.h"
#include "ui/printing/printfiledialogs.h"
#include "ui/printing/targetprinterdialog.h"
#include "ui/printing/tests/uifixture.h"

namespace printing::uitest {
namespace {

// "Nonesuch" shows that the whole port name is compared and not just its beginning. The target is
// shared with other tests, so its port is put back at the end.
TEST(PrintTarget, APortNamedNoneInAnyCaseIsNoConnection) {
  const struct {
    const char* port;
    bool connected;
  } cases[] = {{"LPT1:", true}, {"", false}, {"None", false}, {"nOnE", false}, {"Nonesuch", true}};
  CTargetPrinter& target = GetTargetPrinter();
  const std::string kept = target.selection.port;
  for (const auto& c : cases) {
    target.selection.port = c.port;
    EXPECT_EQ(IsTargetConnected(target), c.connected) << c.port;
  }
  target.selection.port = kept;
}

// Runs the program with a drawing view, and offers printers on chosen ports, pages with something
// on them and a look into the Print Document dialog. The results are judged by the files that turn
// up in the SPOOL folder.
class PrintDocumentTest : public PrintWindowsTest {
 protected:
  void SetUp() override {
    Start(true);
    view = app::GetActiveDrawView();
    ASSERT_TRUE(view);
    // Files left by an earlier test would be counted by Spooled().
    std::filesystem::remove_all(testkit::DriveC("SPOOL"));
  }
  void TearDown() override {
    // The printer is taken away while the program is still up, before the base class ends it.
    GetTargetPrinter().SetTargetPrinter("", "", "");
    PrintWindowsTest::TearDown();
  }
  // Three empty names mean no printer; setting that counts as a success and answers 1.
  static void NoPrinter() { ASSERT_EQ(GetTargetPrinter().SetTargetPrinter("", "", ""), 1); }
  void SetPrinter(const char* port) {
    ASSERT_EQ(GetTargetPrinter().SetTargetPrinter("PostScript Printer", "PSCRIPT", port), 1);
  }
  // One rectangle on the view's page, and one more page with one.
  void TwoPages() {
    AddRectangle(*view->Page());
    ASSERT_EQ(InsertNewPage(), 1);
    document::CPageListPart* list = document::GetActivePageList(document::PAGELIST_PAGES);
    ASSERT_TRUE(list && list->PageCount() == 2);
    AddRectangle(*list->PageAt(1));
  }
  // The ASSERT inside ends only this helper, not the test that called it, so a page that took no
  // rectangle shows up as a failure here and again in whatever the test prints.
  static void AddRectangle(document::CPage& page) {
    auto* symbol =
        new document::CGroupSymbol(new document::CRectShape({25400, 25400, 76200, 50800}));
    ASSERT_NE(page.LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol), nullptr);
  }
  // Chooses File > Print... and runs `look` in the dialog it opens.
  bool InPrintDocument(const std::function<void(HWND)>& look) {
    // The dialog is found through the command that opened it and not by its title; the handle is 0
    // until it is open. As the dialog is modal, `look` has to close it before SendMessage below
    // can return.
    CModalLook modal(
        [] {
          CPrintDocumentCommand* command = GetPrintDocumentCommand();
          return command && command->Open() ? command->Open()->m_hWnd : HWND(0);
        },
        look);
    SendMessage(main, WM_COMMAND, kPrintDocumentCommand, 0);
    testkit::PumpMessages();
    return modal.Looked();
  }
  static void Click(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
  }
  // The files the printers wrote, by name.
  static std::vector<std::string> Spooled() {
    std::vector<std::string> files;
    const std::string spool = testkit::DriveC("SPOOL");
    // No folder means that nothing was printed, which gives an empty list instead of an error.
    if (std::filesystem::exists(spool))
      for (const auto& entry : std::filesystem::directory_iterator(spool))
        files.push_back(entry.path().string());
    // A directory is walked in no set order; sorted, the files can be compared by position.
    std::sort(files.begin(), files.end());
    return files;
  }
  // The number of pages gs renders of a PostScript file.
  static int RenderedPages(const std::string& file) {
    const std::string out = testkit::Home() + "/rendered";
    // The folder is emptied first, since pages left from an earlier rendering would be counted
    // too.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    std::string output;
    // %d in the output name makes gs write one image per page, which is what gets counted below.
    // The low resolution keeps this quick, and the batch switches make gs end without waiting for
    // a key.
    const int status =
        testkit::RunTool({"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=png16m", "-r20",
                          "-sOutputFile=" + out + "/p%d.png", file},
                         output);
    EXPECT_EQ(status, 0) << output;
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      (void)entry;
      ++pages;
    }
    return pages;
  }

  app::CDrawView* view = nullptr;
};

TEST_F(PrintDocumentTest, PrintToAFilePortWritesPostScriptThatRendersAsTwoPages) {
  SetPrinter("FILE:");
  TwoPages();
  std::string description;
  bool clipEnabled = true;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    description = ItemText(dialog, PRINTDOC_DESCRIPTION);
    // Read into variables while the dialog is open and tested after it has closed, when its
    // controls are gone.
    clipEnabled = IsWindowEnabled(GetDlgItem(dialog, PRINTDOC_CLIP));
    EXPECT_EQ(dialogs::GetControlValue(dialog, PRINTDOC_ALL), 1);
    Click(dialog, IDOK);
  }));
  EXPECT_EQ(description, "PostScript Printer (PSCRIPT) on FILE:");
  EXPECT_FALSE(clipEnabled);  // no plotter
  const std::vector<std::string> files = Spooled();
  // Both pages go into one job and so into one file. The page count is checked twice: as the file
  // declares it and as gs renders it.
  ASSERT_EQ(files.size(), 1u);
  const std::string ps = testkit::ReadHostFile(files[0]);
  EXPECT_NE(ps.find("%%Pages: 2"), std::string::npos);
  EXPECT_EQ(RenderedPages(files[0]), 2);
}

namespace {
// Counts the calls of the prompt below, so that a test can tell one set-up run from none.
int g_setupPrompts = 0;
// The driver's set-up dialog, answered: landscape, confirmed.
bool TurnToLandscape(HWND, const char*, DEVMODE* dm) {
  ++g_setupPrompts;
  // The settings are changed in place in the caller's DEVMODE, and true confirms them as OK would.
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  return true;
}
}  // namespace

TEST_F(PrintDocumentTest, TheTypingStartsInTheRangeFieldAndEnterPrints) {
  SetPrinter("FILE:");
  TwoPages();
  HWND focus = 0;
  HWND range = 0;
  bool mirror = true;
  bool all = false;
  bool rangeChosen = false;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    range = GetDlgItem(dialog, PRINTDOC_RANGE_TEXT);
    focus = GetFocus();
    // Keys through the dialog's own keyboard handling, as its modal loop takes them.
    const auto type = [dialog](const std::string& text) {
      testkit::TypeText(text);
      MSG msg;
      // IsDialogMessage gets each message first, so Tab, Enter and button letters act as they do
      // for a user. What it does not take is translated, which is what turns key presses into
      // characters for the edit.
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dialog, &msg)) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
        }
    };
    // Letters typed by mistake neither toggle an option nor choose a range.
    type("mvl");
    // Had a button the focus, plain letters like these could act as its neighbours' access keys.
    // In the edit they are characters, which the field drops, so neither the option nor the choice
    // of All changes.
    mirror = IsDlgButtonChecked(dialog, PRINTDOC_MIRROR) != 0;
    all = IsDlgButtonChecked(dialog, PRINTDOC_ALL) != 0;
    // A page number typed into the field chooses the range.
    type("2");
    rangeChosen = IsDlgButtonChecked(dialog, PRINTDOC_RANGE) != 0;
    // This Enter is not pumped here: it stays queued for the dialog's own modal loop, which takes
    // it once this function has returned.
    if (GetFocus() == range)
      testkit::KeyPress(VK_RETURN);
    else
      Click(dialog, IDCANCEL);  // Enter would open whatever button holds the focus
  }));
  EXPECT_EQ(focus, range);
  EXPECT_FALSE(mirror);
  EXPECT_TRUE(all);
  EXPECT_TRUE(rangeChosen);
  const std::vector<std::string> files = Spooled();
  ASSERT_EQ(files.size(), 1u);
  // The typed "2" prints one of the two pages.
  EXPECT_NE(testkit::ReadHostFile(files[0]).find("%%Pages: 1"), std::string::npos);
}

TEST_F(PrintDocumentTest, SetupRunsTheTargetPrintersSetUpAndTheTargetTakesIt) {
  SetPrinter("LPT1:");
  const geometry::PointL portrait = GetTargetPrinter().printableSize;
  // The prompt stands in for the driver's own dialog, which would otherwise wait for a user. It is
  // taken out again after the run so that later tests do not meet it.
  platform::SetPrinterSetupPrompt(&TurnToLandscape);
  g_setupPrompts = 0;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    Click(dialog, PRINTDOC_SETUP);
    // Cancel closes the Print Document dialog but does not undo the set-up, as the sizes tested
    // below show.
    Click(dialog, IDCANCEL);
  }));
  platform::SetPrinterSetupPrompt(nullptr);
  EXPECT_EQ(g_setupPrompts, 1);
  // The driver's new defaults: the target's contexts were built again on a landscape sheet.
  EXPECT_EQ(GetTargetPrinter().printableSize.x, portrait.y);
  EXPECT_EQ(GetTargetPrinter().printableSize.y, portrait.x);
  EXPECT_EQ(GetTargetPrinter().selection.driver, "PSCRIPT");
  // Without a printer there is no set-up to run.
  NoPrinter();
  EXPECT_EQ(RunTargetPrinterSetup(GetTargetPrinter()), 0);
}

TEST_F(PrintDocumentTest, ABadRangeIsRefusedWithItsTextSelectedAndARangePrintsItsPages) {
  SetPrinter("FILE:");
  TwoPages();
  bool stayed = false;
  DWORD selection = 0;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    Click(dialog, PRINTDOC_RANGE);
    // The click only notifies the dialog, so the radio buttons are set here: every button from the
    // first id to the second is cleared except the last one named.
    CheckRadioButton(dialog, PRINTDOC_CURRENT, PRINTDOC_RANGE, PRINTDOC_RANGE);
    SetDlgItemText(dialog, PRINTDOC_RANGE_TEXT, "2,1");
    Click(dialog, IDOK);
    stayed = IsWindow(dialog) && IsWindowVisible(dialog);
    // EM_GETSEL packs the start into the low word and the end into the high word. For "2,1" the
    // expected 0 and 3 mean that the whole text is selected, ready to be typed over.
    selection = DWORD(SendDlgItemMessage(dialog, PRINTDOC_RANGE_TEXT, EM_GETSEL, 0, 0));
    SetDlgItemText(dialog, PRINTDOC_RANGE_TEXT, "2");
    // The same dialog takes OK a second time, now with a range it accepts, so the refusal left it
    // usable.
    Click(dialog, IDOK);
  }));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 3);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Invalid range specification.  Please enter valid page range.");
  const std::vector<std::string> files = Spooled();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(testkit::ReadHostFile(files[0]).find("%%Pages: 1"), std::string::npos);
}

TEST_F(PrintDocumentTest, FromThePageSorterItsSelectedPagesAreTheRange) {
  SetPrinter("FILE:");
  TwoPages();
  // TwoPages made the pages with index 0 and 1; these are the third and fourth.
  for (int32_t page : {2, 3}) {
    ASSERT_EQ(InsertNewPage(), page);
    AddRectangle(*document::GetActivePageList(document::PAGELIST_PAGES)->PageAt(uint32_t(page)));
  }
  // The first, second and fourth page are selected. Neighbours join into a run, so the text
  // becomes "1-2,4", and three pages print.
  ShowSorter("1101");
  std::string range;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    EXPECT_EQ(dialogs::GetControlValue(dialog, PRINTDOC_RANGE), 1);
    EXPECT_EQ(dialogs::GetControlValue(dialog, PRINTDOC_ALL), 0);
    range = ItemText(dialog, PRINTDOC_RANGE_TEXT);
    Click(dialog, IDOK);
  }));
  EXPECT_EQ(range, "1-2,4");
  const std::vector<std::string> files = Spooled();
  ASSERT_EQ(files.size(), 1u);
  const std::string ps = testkit::ReadHostFile(files[0]);
  EXPECT_NE(ps.find("%%Pages: 3"), std::string::npos);
  // Without the sorter the dialog starts on All again.
  if (app::CMDIChildFrame* window = app::ActiveDocumentWindow()) app::SyncPageLayerBars(0, *window);
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    // The range taken from the sorter is not remembered once the sorter is gone.
    EXPECT_EQ(dialogs::GetControlValue(dialog, PRINTDOC_ALL), 1);
    Click(dialog, IDCANCEL);
  }));
}

TEST_F(PrintDocumentTest, TheRangeFieldTakesOnlyWhatAPageRangeIsWrittenWith) {
  SetPrinter("FILE:");
  TwoPages();
  std::string typed;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    const HWND edit = GetDlgItem(dialog, PRINTDOC_RANGE_TEXT);
    // Emptied first, so that what is read back consists of the typed keys alone.
    SetWindowText(edit, "");
    for (const char c : std::string("1a-2.,3:1 x"))
      SendMessage(edit, WM_CHAR, WPARAM(uint8_t(c)), 1);
    typed = ItemText(dialog, PRINTDOC_RANGE_TEXT);
    Click(dialog, IDCANCEL);
  }));
  // The letters, the full stop and the space are dropped; digits, hyphen, comma and colon stay in
  // the order typed.
  EXPECT_EQ(typed, "1-2,3:1");
  EXPECT_TRUE(Spooled().empty());
}

TEST_F(PrintDocumentTest, TheKeptOptionsComeFromTheProfileAndPrintStoresThem) {
  SetPrinter("FILE:");
  AddRectangle(*view->Page());
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  const uint16_t section = nativefile::PROFILE_SECTION_PREFERENCES;
  // The page label is turned on and collating off in the profile before the dialog opens, so the
  // dialog must show them that way.
  ASSERT_TRUE(nativefile::WriteSettingValue(section, kPageLabelKey, 1, profile));
  ASSERT_TRUE(nativefile::WriteSettingValue(section, kCollateKey, 0, profile));
  std::vector<uint16_t> shown;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    // The order of the ids here is the order of the expected list below: reduce, label, collate,
    // centre.
    for (uint16_t id : {PRINTDOC_REDUCE, PRINTDOC_LABEL, PRINTDOC_COLLATE, PRINTDOC_CENTRE})
      shown.push_back(dialogs::GetControlValue(dialog, id));
    Click(dialog, PRINTDOC_CENTRE);
    // Centre is the one option changed in the dialog. Afterwards the profile must hold all four
    // values, the three untouched ones included.
    SendDlgItemMessage(dialog, PRINTDOC_CENTRE, BM_SETCHECK, 1, 0);
    Click(dialog, IDOK);
  }));
  EXPECT_EQ(shown, (std::vector<uint16_t>{0, 1, 0, 0}));
  int16_t value = -1;
  for (const auto& [key, expected] : {std::pair{kReduceToFitKey, 0}, std::pair{kPageLabelKey, 1},
                                      std::pair{kCollateKey, 0}, std::pair{kCentreKey, 1}}) {
    EXPECT_TRUE(nativefile::GetProfileEntryValue(section, key, &value, profile)) << key;
    EXPECT_EQ(value, expected) << key;
  }
  // The options are stored on the way to a real print, which leaves its one file.
  EXPECT_EQ(Spooled().size(), 1u);
}

TEST_F(PrintDocumentTest, TheProgramStartsWithThePrinterWinIniNames) {
  // This test sets no printer itself, so it sees the target as the program's start left it.
  EXPECT_EQ(GetTargetPrinter().selection.device, "PostScript Printer");
  EXPECT_EQ(GetTargetPrinter().selection.port, "LPT1:");
  // Its new pages take the printer's sheet.
  EXPECT_EQ(view->Page()->Setup().width, GetTargetPrinter().SheetSize().x);
  EXPECT_EQ(view->Page()->Setup().printable.left, GetTargetPrinter().printingOffset.x);
}

TEST_F(PrintDocumentTest, WithoutAPrinterTheDialogSaysSoAndPrintIsDisabled) {
  // Comes after the start, which has already chosen a printer of its own.
  NoPrinter();
  std::string description;
  bool printEnabled = true;
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    description = ItemText(dialog, PRINTDOC_DESCRIPTION);
    // Cancel is the way out here: with no target the Print button must be disabled.
    printEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
    Click(dialog, IDCANCEL);
  }));
  EXPECT_EQ(description, "No valid target output device.");
  EXPECT_FALSE(printEnabled);
}

TEST_F(PrintDocumentTest, PrintCommandsAskForAPrinterAndAConnection) {
  // The command object the program has bound is asked, not a fresh one, so the queries and the
  // menu messages below reach the same object.
  CPrintCommand& commands =
      *static_cast<CPrintCommand*>(app::BoundCommandTarget(app::CommandTarget::kPrintCommand));
  // No printer: greyed, and executing does nothing.
  NoPrinter();
  for (uint16_t id : {kPrintCurrentPageCommand, kPrintViewCommand, kPrintSelectionCommand}) {
    EXPECT_EQ(commands.HandleEvent(id, framework::EVT_QUERY, nullptr, nullptr), 0) << id;
    EXPECT_EQ(commands.HandleEvent(id, framework::EVT_EXECUTE, nullptr, nullptr), 0) << id;
  }
  EXPECT_TRUE(Messages().empty());
  AddRectangle(*view->Page());
  // The port counts as unconnected in either spelling. The commands still answer 1 to the query: a
  // printer without a connection is reported when printing is tried and not by greying.
  for (const char* port : {"None", "nOnE"}) {
    SetPrinter(port);
    // Emptied for each port, so the expected count of 2 is one message for each of the two
    // commands.
    Messages().clear();
    for (uint16_t id : {kPrintCurrentPageCommand, kPrintViewCommand}) {
      EXPECT_EQ(commands.HandleEvent(id, framework::EVT_QUERY, nullptr, nullptr), 1) << id;
      SendMessage(main, WM_COMMAND, id, 0);
    }
    ASSERT_EQ(Messages().size(), 2u) << port;
    // Only the first 57 characters, up to "port", are compared; the rest of the message is left
    // open.
    EXPECT_EQ(Messages()[0].text.substr(0, 57),
              "The target device is not connected to a valid output port");
    EXPECT_EQ(Messages()[0].style, MB_ICONEXCLAMATION);
  }
  EXPECT_TRUE(Spooled().empty());
  // Selection needs a selected symbol.
  EXPECT_EQ(commands.HandleEvent(kPrintSelectionCommand, framework::EVT_QUERY, nullptr, nullptr),
            0);
  // The same command with a connected port, as the counterpart: it prints, and one file appears.
  SetPrinter("LPT1:");
  SendMessage(main, WM_COMMAND, kPrintCurrentPageCommand, 0);
  testkit::PumpMessages();
  EXPECT_EQ(Spooled().size(), 1u);
}

TEST_F(PrintDocumentTest, PrintViewPrintsTheDraggedAreaAndEscPrintsNothing) {
  SetPrinter("LPT1:");
  AddRectangle(*view->Page());
  framework::CToolBase* before = framework::GetCurrentTool();
  SendMessage(main, WM_COMMAND, kPrintViewCommand, 0);
  testkit::PumpMessages();
  // Choosing the command prints nothing yet; it only makes its tool the current one, and the drag
  // that follows supplies the area.
  EXPECT_EQ(framework::GetCurrentTool(), &PrintViewTool());
  EXPECT_NE(PrintViewTool().GetCursor(), HCURSOR(0));
  EXPECT_NE(PrintViewTool().LoadedCursor(), HCURSOR(0));  // its own, 1057
  RECT client;
  GetClientRect(view->m_hWnd, &client);
  // A quarter and half of the way across the client area, so the dragged rectangle lies well
  // inside the view. The mouse helpers work in screen coordinates, hence the conversion.
  POINT a{int16_t(client.right / 4), int16_t(client.bottom / 4)};
  POINT b{int16_t(client.right / 2), int16_t(client.bottom / 2)};
  ClientToScreen(view->m_hWnd, &a);
  ClientToScreen(view->m_hWnd, &b);
  // Esc during the drag: nothing.
  testkit::MouseDown(a.x, a.y);
  testkit::MouseMove(b.x, b.y);
  testkit::PumpMessages();
  // Pressed while the button is still down, so the release that follows ends a drag that was given
  // up. The tool stays current after it, since the next drag prints without the command being
  // chosen again.
  testkit::KeyPress(VK_ESCAPE);
  testkit::MouseUp(b.x, b.y);
  testkit::PumpMessages();
  EXPECT_TRUE(Spooled().empty());
  // A drag: the area, and the tool before.
  testkit::MouseDown(a.x, a.y);
  // A point on the way makes this a drag in steps, not a single jump.
  testkit::MouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
  testkit::MouseMove(b.x, b.y);
  testkit::MouseUp(b.x, b.y);
  testkit::PumpMessages();
  EXPECT_EQ(Spooled().size(), 1u);
  // The finished drag hands back the tool that was current before the command.
  EXPECT_EQ(framework::GetCurrentTool(), before);
}

// Adds control over the printers that WIN.INI declares, and a look into the Target Printer dialog
// that records its state before the test acts on it.
class TargetPrinterTest : public PrintDocumentTest {
 protected:
  void SetUp() override {
    PrintDocumentTest::SetUp();
    winIni = testkit::DriveC("WINDOWS/WIN.INI");
    // A null key removes the whole section, so each test declares exactly the printers it expects
    // to see. The start has run by then and has already taken its printer.
    WriteProfileString("devices", nullptr, nullptr);
  }
  // The dialog through File > Print > Target Printer...: its lines, the selected one and
  // whether Setup is enabled, then `act`.
  struct Seen {
    std::vector<std::string> lines;
    int selected = -1;
    bool setup = false;
  };
  Seen InTargetPrinter(const std::function<void(HWND)>& act) {
    Seen seen;
    CModalLook modal([] { return FindWindow(nullptr, "Target Printer"); },
                     [&](HWND dialog) {
                       // All of this is read before `act` runs, because `act` closes the dialog
                       // and its controls go with it.
                       HWND list = GetDlgItem(dialog, TARGETDLG_LIST);
                       const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
                       for (LRESULT i = 0; i < count; ++i) {
                         char text[256] = "";
                         SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
                         seen.lines.push_back(text);
                       }
                       seen.selected = int(SendMessage(list, LB_GETCURSEL, 0, 0));
                       seen.setup = IsWindowEnabled(GetDlgItem(dialog, TARGETDLG_SETUP));
                       act(dialog);
                     });
    // Returns once `act` has closed the dialog, so `seen` is complete by the time it is handed
    // back.
    SendMessage(main, WM_COMMAND, kTargetPrinterItem, 0);
    testkit::PumpMessages();
    EXPECT_TRUE(modal.Looked());
    return seen;
  }
  std::string winIni;
};

TEST_F(TargetPrinterTest, EveryPortOfAPrinterIsALineAndOkMakesTheChoiceTheTargetForTheRun) {
  // The value is the driver followed by its ports: two ports give two lines, with the driver's
  // name shown in capitals.
  WriteProfileString("devices", "PostScript Printer", "pscript,LPT1:,FILE:");
  // An entry without a port after its driver gives no line at all.
  WriteProfileString("devices", "Odd", "no ports here");
  SetPrinter("file:");
  // Kept to show that OK changes the target for this run without writing to WIN.INI.
  const std::string iniBefore = testkit::ReadHostFile(winIni);
  Seen seen = InTargetPrinter([](HWND dialog) {
    SendDlgItemMessage(dialog, TARGETDLG_LIST, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification that a user's click would cause is
    // sent here.
    SendMessage(dialog, WM_COMMAND, TARGETDLG_LIST,
                MAKELONG(GetDlgItem(dialog, TARGETDLG_LIST), LBN_SELCHANGE));
    Click(dialog, IDOK);
  });
  EXPECT_EQ(seen.lines,
            (std::vector<std::string>{"PostScript Printer (PSCRIPT) on LPT1:",
                                      "PostScript Printer (PSCRIPT) on FILE:", "None"}));
  EXPECT_EQ(seen.selected, 1);  // the current target, whatever the case of its port
  EXPECT_TRUE(seen.setup);
  EXPECT_EQ(GetTargetPrinter().selection.port, "LPT1:");
  EXPECT_EQ(testkit::ReadHostFile(winIni), iniBefore);

  // "None": the display, and no Setup.
  seen = InTargetPrinter([](HWND dialog) {
    HWND list = GetDlgItem(dialog, TARGETDLG_LIST);
    // "None" is the last line, here the one with index 2.
    SendMessage(list, LB_SETCURSEL, WPARAM(SendMessage(list, LB_GETCOUNT, 0, 0) - 1), 0);
    SendMessage(dialog, WM_COMMAND, TARGETDLG_LIST, MAKELONG(list, LBN_SELCHANGE));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, TARGETDLG_SETUP)));
    Click(dialog, IDOK);
  });
  EXPECT_EQ(seen.selected, 0);
  EXPECT_FALSE(GetTargetPrinter().IsPrinterSet());
  seen = InTargetPrinter([](HWND dialog) { Click(dialog, IDCANCEL); });
  EXPECT_EQ(seen.selected, 2);
  EXPECT_FALSE(seen.setup);
}

TEST_F(TargetPrinterTest, APrinterTheDriverRefusesKeepsTheTargetAndSaysSo) {
  // The line is listed as declared; that there is no such driver comes out only when the printer
  // is made the target.
  WriteProfileString("devices", "Laser", "NOSUCH,LPT2:");
  SetPrinter("LPT1:");
  InTargetPrinter([](HWND dialog) {
    SendDlgItemMessage(dialog, TARGETDLG_LIST, LB_SETCURSEL, 0, 0);
    // OK reads the selection from the list itself, so no notification is needed before it. The
    // refusal must leave the dialog open, and Cancel then ends the run.
    Click(dialog, IDOK);
    EXPECT_TRUE(IsWindowVisible(dialog));
    Click(dialog, IDCANCEL);
  });
  ASSERT_EQ(Messages().size(), 1u);
  // The refused choice leaves the target as it was, port included.
  EXPECT_EQ(GetTargetPrinter().selection.device, "PostScript Printer");
  EXPECT_EQ(GetTargetPrinter().selection.port, "LPT1:");
}

}  // namespace
}  // namespace printing::uitest

namespace printing::uitest {
namespace {

// Repaints the dialog and its children before the screen is copied, then answers an empty string
// when the picture matches the reference.
std::string CompareDialog(HWND dialog, const char* reference) {
  RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(dialog, &r);
  return testkit::CompareWithReference(testkit::ScreenArea(r), reference);
}

TEST_F(TargetPrinterTest, TheDialogsLookAsTheyShould) {
  // The printers are declared here, so the lines in the picture do not depend on the WIN.INI of
  // the machine.
  WriteProfileString("devices", "PostScript Printer", "PSCRIPT,LPT1:,FILE:");
  SetPrinter("LPT1:");
  std::string compared = "not shown";
  EXPECT_TRUE(InPrintDocument([&](HWND dialog) {
    compared = CompareDialog(dialog, (INKSTRA_TEST_DATA + "/printing/printdocument.png").c_str());
    Click(dialog, IDCANCEL);
  }));
  EXPECT_EQ(compared, "");
  // Set back, or the empty result of the first comparison would hide a second dialog that never
  // opened.
  compared = "not shown";
  InTargetPrinter([&](HWND dialog) {
    compared = CompareDialog(dialog, (INKSTRA_TEST_DATA + "/printing/targetprinter.png").c_str());
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(compared, "");
}

}  // namespace
}  // namespace printing::uitest

namespace printing::uitest {
namespace {

// Adds drawing files on disk and the Print Multiple Files dialog. Its tests look first at the
// queue of pending jobs and then, after letting the program settle, at what was printed.
class PrintMultipleTest : public PrintDocumentTest {
 protected:
  void SetUp() override {
    // The task's handlers, which the start fills with the drawing files' readers.
    foundation::CreateTaskRegistry(m_registry);
    // Starts the program, so the registry above has to exist by now.
    PrintDocumentTest::SetUp();
    std::filesystem::remove_all(testkit::DriveC("ART"));
    std::filesystem::create_directories(testkit::DriveC("ART"));
  }
  // Chooses File > Print > Multiple..., shows the files of C:\ART and selects every one, or
  // types `typed` as the one file, then OK.
  bool ChooseFiles(const char* typed = nullptr) {
    CModalLook modal([] { return FindWindow(nullptr, "Print Multiple Files"); },
                     [&](HWND dialog) {
                       SetDlgItemText(dialog, dialogs::FILEDLG_NAME,
                                      typed ? typed : "C:\\ART\\*.IK4");
                       if (!typed) {
                         // The first OK, with a wildcard in the name field, lists the matching
                         // files and leaves the dialog open; the second accepts the selection. A
                         // typed file name needs only the second.
                         Click(dialog, IDOK);
                         HWND list = GetDlgItem(dialog, dialogs::FILEDLG_FILES);
                         const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
                         // The range is packed as the first index in the low word and the last in
                         // the high word, so 0 to count - 1 covers every file.
                         SendMessage(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, count - 1));
                       }
                       Click(dialog, IDOK);
                     });
    // No messages are pumped after this, unlike in the other helpers, so the jobs just queued are
    // still there for PendingFiles() to read.
    SendMessage(main, WM_COMMAND, kPrintMultipleCommand, 0);
    return modal.Looked();
  }
  // A drawing file of one page holding one rectangle.
  static void WriteDrawing(const char* name) {
    document::CDrawing drawing;
    ASSERT_TRUE(CreateNewDrawingPageList(drawing, 0));
    document::CPageListPart* list = document::FindPageList(drawing, document::PAGELIST_PAGES);
    ASSERT_TRUE(list && list->PageAt(0));
    AddRectangle(*list->PageAt(0));
    drawing.SetFileName(std::string("C:\\ART\\") + name);
    ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0));
  }
  void TearDown() override {
    // The reverse of SetUp: the program ends first, and only then does the registry it was using
    // go.
    PrintDocumentTest::TearDown();
    foundation::DestroyTaskRegistry(m_registry);
  }
  static std::vector<std::string> PendingFiles() {
    std::vector<std::string> files;
    for (const auto& job : GetTargetPrinter().pendingJobs) files.push_back(job->fileName);
    return files;
  }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(PrintMultipleTest, EveryChosenFileIsAJobOfItsOwnPrintedInOrder) {
  SetPrinter("LPT1:");
  // Written out of order on purpose: the jobs must follow the sorted file list and not the order
  // in which the files were made.
  for (const char* name : {"C.IK4", "A.IK4", "B.IK4"}) WriteDrawing(name);
  ASSERT_TRUE(ChooseFiles());
  EXPECT_EQ(PendingFiles(),
            (std::vector<std::string>{"C:\\ART\\a.ik4", "C:\\ART\\b.ik4", "C:\\ART\\c.ik4"}));
  // Lets the queued jobs run; up to here they were only pending.
  app::SettleForTests();
  const std::vector<std::string> files = Spooled();
  ASSERT_EQ(files.size(), 3u);
  const char* titles[] = {"a.ik4", "b.ik4", "c.ik4"};
  // The spool files, sorted by name, must carry the titles in the order of the jobs, so each file
  // is a print of its own and none is merged or swapped.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(
        testkit::ReadHostFile(files[i]).find(std::string("%%Title: Inkstra 4.1 - ") + titles[i]),
        std::string::npos)
        << files[i];
  EXPECT_TRUE(Messages().empty());
}

// The Toolbox button puts the Print Multiple Files pane onto the toolbox and takes it off.
TEST_F(PrintMultipleTest, TheToolboxButtonTogglesItsPane) {
  dialogs::CCommandPanel* panel = dialogs::GetCommandPanel();
  ASSERT_NE(panel, nullptr);
  std::vector<int16_t> positions;
  CModalLook modal([] { return FindWindow(nullptr, "Print Multiple Files"); },
                   [&](HWND dialog) {
                     // The first click opens the pane and the second closes it.
                     for (int i = 0; i < 2; ++i) {
                       Click(dialog, dialogs::FILEDLG_TOOLBOX);
                       // An open pane is found at a position of 0 or more; -1 means that it is not
                       // on the toolbox.
                       positions.push_back(panel->FindOpenPane(23));
                     }
                     Click(dialog, IDCANCEL);
                   });
  SendMessage(main, WM_COMMAND, kPrintMultipleCommand, 0);
  ASSERT_TRUE(modal.Looked());
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_GE(positions[0], 0);
  EXPECT_EQ(positions[1], -1);
  // Toggling the pane and cancelling must not have queued anything.
  EXPECT_TRUE(PendingFiles().empty());
}

// Options > Find: the files picked among those found print, and the dialog stays open.
TEST_F(PrintMultipleTest, FilesPickedThroughFindPrintAndTheDialogStaysOpen) {
  SetPrinter("LPT1:");
  std::filesystem::create_directories(testkit::DriveC("ART/MORE"));
  // The second file lies in a subfolder, so it turns up only if the search goes below the path
  // given.
  for (const char* name : {"A.IK4", "MORE\\B.IK4"}) WriteDrawing(name);
  bool stayedOpen = false;
  bool printEnabled = false;
  CModalLook modal([] { return FindWindow(nullptr, "Print Multiple Files"); },
                   [&](HWND dialog) {
                     // The Find File dialog opens modally on top of this one, so its watcher is
                     // nested and set up before the button's message is sent.
                     app::CModalLook find(
                         [] { return FindWindow(nullptr, "Find File"); },
                         [&](HWND window) {
                           SetDlgItemText(window, dialogs::FIND_PATTERN, "*.ik4");
                           SetDlgItemText(window, dialogs::FIND_PATH, "c:\\art");
                           Click(window, dialogs::FIND_SEARCH);
                           testkit::PumpMessages();
                           HWND list = GetDlgItem(window, dialogs::FIND_FOUND);
                           SendMessage(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1));
                           SendMessage(window, WM_COMMAND, dialogs::FIND_FOUND,
                                       MAKELONG(list, LBN_SELCHANGE));
                           // Read after the selection notification, which is what tells the dialog
                           // that there is something to print.
                           printEnabled = IsWindowEnabled(GetDlgItem(window, IDOK));
                           Click(window, IDOK);
                         });
                     SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_FIND, 0);
                     // Reached once Find File has closed: the dialog beneath must still be there,
                     // and Cancel then closes it without touching the jobs already queued.
                     stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
                     Click(dialog, IDCANCEL);
                   });
  SendMessage(main, WM_COMMAND, kPrintMultipleCommand, 0);
  ASSERT_TRUE(modal.Looked());
  EXPECT_TRUE(printEnabled);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(PendingFiles(), (std::vector<std::string>{"C:\\ART\\A.IK4", "C:\\ART\\MORE\\B.IK4"}));
}

TEST_F(PrintMultipleTest, WithoutAConnectionOneMessageAndNothingQueued) {
  SetPrinter("None");
  for (const char* name : {"A.IK4", "B.IK4"}) WriteDrawing(name);
  ASSERT_TRUE(ChooseFiles());
  // Two files were chosen and one message came, so the connection is tested once for the whole
  // choice and not once per file.
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(PendingFiles().empty());
}

TEST_F(PrintMultipleTest, AFileThatCannotBeReadPrintsNothingAndTheNextStillPrints) {
  SetPrinter("LPT1:");
  // A text file under a drawing's name: it passes the file dialog and fails only when it is read.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("ART/A.IK4"), "not a drawing"));
  WriteDrawing("B.IK4");
  ASSERT_TRUE(ChooseFiles());
  // Both files are queued, as queuing does not read them; the bad one drops out when its job runs.
  EXPECT_EQ(PendingFiles().size(), 2u);
  app::SettleForTests();
  const std::vector<std::string> files = Spooled();
  // One file, and its title is that of the second drawing: the failed job left nothing behind and
  // did not stop the queue.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(testkit::ReadHostFile(files[0]).find("%%Title: Inkstra 4.1 - b.ik4"),
            std::string::npos);
}

}  // namespace
}  // namespace printing::uitest
