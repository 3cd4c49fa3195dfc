// The document windows as the user meets them: New, Open and Add View make windows with
// their titles, the nine-window limit, the failures of opening, the close questions, and the
// window as it looks.
#include "app/documentwindow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/commandmaps.h"
#include "app/globalobjects.h"
#include "app/mainmenu.h"
#include "app/namedfile.h"
#include "app/tests/programstart.h"
#include "app/upcalls.h"
#include "app/viewtransform.h"
#include "buildpaths/testpaths.h"
#include "document/page.h"
#include "document/undohistory.h"
#include "foundation/format.h"
#include "foundation/measuresettings.h"
#include "foundation/settings.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "framework/rulergrid.h"
#include "framework/tool.h"
#include "nativefile/drawingfile.h"
#include "nativefile/profiledocument.h"
#include "nativefile/savedocument.h"
#include "nativefile/streamerrors.h"
#include "nativefile/thumbnailpart.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"
#include "printing/pagesetup.h"
#include "stream/drawingstream.h"

namespace app {
namespace {

// The messages shown, with their help contexts, and the answers the test gives.
struct Shown {
  std::string text;
  int16_t help;
};
// The message call is a plain function pointer that can carry no data, so the record and the
// prepared answers live at file level. SetUp empties both, or one test would see the messages of
// another.
std::vector<Shown> g_shown;
std::vector<int16_t> g_answers;

// Takes the place of the program's message box, so no test waits for a user. Each call uses up the
// first prepared answer, and when none is left the answer is IDOK: with {IDCANCEL} the first
// question is cancelled and a second would get IDOK.
int16_t RecordMessage(const char* text, int16_t help, uint16_t, HWND) {
  g_shown.push_back({text ? text : "", help});
  if (g_answers.empty()) return IDOK;
  const int16_t answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

// Starts the program without a drawing and sends it commands as its menus would. Tests look at the
// window list, the titles and the recorded messages, and call Settle wherever the outcome depends
// on posted messages or background work.
class DocumentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    // No untitled drawing at the start: each test opens its own.
    StartQuietlyForTests(false);
    g_shown.clear();
    g_answers.clear();
    // The present calls are copied and the message box alone is replaced, so everything else the
    // program asks of them works as before.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &RecordMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    // The task's handlers, which the start-up fills with the drawing file's.
    foundation::CreateTaskRegistry(m_registry);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
    Settle();
  }
  // The program stops while its message call and task registry are still in place, since closing
  // may use them; they are taken down afterwards, in the reverse of their setting up.
  void TearDown() override {
    StopProgramForTests(frame);
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }
  // Paints, background tasks and posted messages run out.
  static void Settle() {
    // A round ends the loop when no background task ran and a further pump found no message. A
    // task may post messages and a message may start a task, hence the repetition; the limit of 50
    // keeps work that renews itself from hanging the test.
    for (int i = 0; i < 50; ++i) {
      testkit::PumpMessages();
      if (!printing::RunBackgroundTasks() && !testkit::PumpMessages()) break;
    }
  }
  // The message is sent, not posted, so the command's handler has returned before Settle deals
  // with what it left behind.
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    Settle();
  }
  // The titles come in the order of the window list, so comparing the whole vector checks the
  // number of windows and their order too.
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (CMDIChildFrame* w : DocumentWindowList()) {
      char text[256] = "";
      GetWindowText(w->m_hWnd, text, sizeof text);
      titles.push_back(text);
    }
    return titles;
  }
  // Builds the expected text from the program's own message strings, so the tests name an id and
  // do not repeat the wording. An id without a string gives an empty text.
  static std::string Message(uint16_t id, const std::string& argument = std::string()) {
    char pattern[256] = "", text[300] = "";
    LoadString(foundation::GetMessageModule(), id, pattern, sizeof pattern);
    foundation::FormatText(text, sizeof text, pattern, argument.c_str());
    return text;
  }
  // A drawing file written from a new drawing with one page and one layer.
  static std::string WriteDrawing(const std::string& dosName) {
    CMDIChildFrame* w = OpenDocumentWindow("scratch", nullptr, false);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is noted
    // and the function leaves by hand. The name is returned either way.
    EXPECT_NE(w, nullptr);
    if (!w) return dosName;
    w->Document()->Drawing()->SetFileName(dosName);
    EXPECT_TRUE(nativefile::WriteDrawingFile(*w->Document()->Drawing(), 0, nullptr, 0));
    w->Close(0);
    Settle();
    return dosName;
  }

  HWND frame = 0;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(DocumentWindowTest, NewNumbersItsDrawingsAndTheNinthWindowIsTheLast) {
  Command(kNewCommandId);
  Command(kNewCommandId);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Untitled1", "Untitled2"}));
  // Seven more windows on the second drawing reach the limit of nine.
  for (int i = 0; i < 7; ++i) ASSERT_NE(AddViewWindow(*DocumentWindowList().back()), nullptr);
  // Two new drawings and seven added views make nine, and views count towards the limit just as
  // drawings do.
  ASSERT_EQ(DocumentWindowList().size(), 9u);
  g_shown.clear();
  Command(kNewCommandId);
  ASSERT_TRUE(AddViewWindow(*DocumentWindowList().front()) == nullptr);
  EXPECT_EQ(OpenDocumentWindow("C:\\ANY.IK4", "C:\\ANY.IK4", true), nullptr);
  // New, Add View and opening a file were each refused once, with one message apiece.
  ASSERT_EQ(g_shown.size(), 3u);
  for (const Shown& s : g_shown) {
    EXPECT_EQ(s.text, Message(MSG_TOO_MANY_DOCUMENTS));
    EXPECT_EQ(s.help, 20008);
  }
  EXPECT_EQ(DocumentWindowList().size(), 9u);
  // The refused New gave its number back.
  DocumentWindowList().front()->Close(0);
  Settle();
  Command(kNewCommandId);
  // Two drawings had been made before the refusal, so the next is number 3. Had the refused
  // command used up its number, this title would be Untitled4.
  EXPECT_EQ(Titles().back(), "Untitled3");
}

TEST_F(DocumentWindowTest, ANewDrawingHasOnePageOneLayerAMasterPageAndThumbnails) {
  Command(kNewCommandId);
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CMDIChildFrame& window = *DocumentWindowList().front();
  document::CDrawing& drawing = *window.Document()->Drawing();
  const document::CPageListPart* pages = document::FindPageList(drawing, document::PAGELIST_PAGES);
  const document::CPageListPart* masters =
      document::FindPageList(drawing, document::PAGELIST_MASTER);
  ASSERT_TRUE(pages && masters);
  ASSERT_EQ(pages->PageCount(), 1u);
  EXPECT_EQ(pages->PageAt(0)->LayerCount(), 1u);
  ASSERT_EQ(masters->PageCount(), 1u);
  std::string name;
  // Property 5 of a page holds its name.
  EXPECT_TRUE(masters->PageAt(0)->Props().GetPropertyText(5, name));
  EXPECT_EQ(name, "Master Page");
  // Counts over all parts instead of stopping at the first, so a second thumbnail part would be
  // noticed as well.
  int thumbnails = 0;
  for (const auto& part : drawing.Parts())
    if (part && part->Kind() == document::PARTKIND_THUMBNAILS) {
      ++thumbnails;
      // The cast is sound because the part's kind was tested just before.
      EXPECT_EQ(static_cast<const nativefile::CThumbnailPart&>(*part).Count(), 0u);
    }
  EXPECT_EQ(thumbnails, 1);
  // The view shows the page and is the active view.
  EXPECT_EQ(window.View().position.page, pages->PageAt(0));
  EXPECT_EQ(GetActiveDrawView(), &window.View());
}

TEST_F(DocumentWindowTest, AddViewNumbersTheWindowsAndClosingOneGivesTheBareNameBack) {
  // Runs the whole sequence for both values of the setting: "0" cascades an added view and "1"
  // tiles it.
  for (const char* tile : {"0", "1"}) {
    SCOPED_TRACE(tile);
    foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences",
                                    "TileOrCascadeAddedViews", tile);
    CMDIChildFrame* first = OpenDocumentWindow("C:\\T\\A.IK4", nullptr, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"C:\\T\\A.IK4"}));
    Command(4104);
    ASSERT_EQ(DocumentWindowList().size(), 2u);
    CMDIChildFrame* second = DocumentWindowList().back();
    // Both windows show one document object, so an edit made in either belongs to the same
    // drawing.
    EXPECT_EQ(second->Document(), first->Document());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"C:\\T\\A.IK4:1", "C:\\T\\A.IK4:2"}));
    // Tiled windows stand side by side or one above the other; cascaded ones overlap.
    RECT a, b, overlap;
    GetWindowRect(first->m_hWnd, &a);
    GetWindowRect(second->m_hWnd, &b);
    // IntersectRect answers nonzero if the rectangles share an area. That must hold for the
    // cascade, setting "0", and must not hold for tiles, so the two truth values are compared.
    EXPECT_EQ(IntersectRect(&overlap, &a, &b) != 0, std::string(tile) == "0");
    second->Close(0);
    Settle();
    // Closing one of two windows must also retitle the one that stays, as its number no longer
    // tells anything apart.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"C:\\T\\A.IK4"}));
    first->Close(0);
    Settle();
    EXPECT_TRUE(DocumentWindowList().empty());
  }
}

TEST_F(DocumentWindowTest, OnlyTheLastWindowOfAModifiedDrawingAsksAndCancelKeepsItAsking) {
  CMDIChildFrame* first = OpenDocumentWindow("Untitled7", nullptr, true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(AddViewWindow(*first), nullptr);
  CMDIChildFrame* second = DocumentWindowList().back();
  // The modified mark belongs to the document that both windows share, so either of them could
  // have asked.
  first->Document()->SetModified(1);
  SendMessage(first->m_hWnd, WM_CLOSE, 0, 0);
  Settle();
  // The drawing lives on in the second window, so closing the first loses nothing and asks
  // nothing.
  EXPECT_TRUE(g_shown.empty());
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  // The last window asks with the bare title; Cancel keeps it.
  g_answers = {IDCANCEL};
  SendMessage(second->m_hWnd, WM_CLOSE, 0, 0);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, Message(MSG_SAVE_CHANGES, "Untitled7"));
  EXPECT_EQ(g_shown[0].help, 20010);
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  // Cancel must also take back the count of views that are closing, since this view stays open and
  // has to count as a remaining one.
  EXPECT_EQ(second->Document()->ClosingViews(), 0);
  // The next close asks again; No closes without saving.
  g_answers = {IDNO};
  SendMessage(second->m_hWnd, WM_CLOSE, 0, 0);
  Settle();
  // The record was not cleared in between, so 2 means one question for each of the two attempts.
  EXPECT_EQ(g_shown.size(), 2u);
  EXPECT_TRUE(DocumentWindowList().empty());
}

TEST_F(DocumentWindowTest, AFileThatCannotBeOpenedIsToldAndOpensNoWindow) {
  // Written before the failing cases, and used after them to show that opening still works.
  const std::string valid = WriteDrawing("C:\\VALID.IK4");
  ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath("C:\\JUNK.IK4"), "not a drawing at all"));
  // A drawing whose only page list is not the pages' list.
  {
    CMDIChildFrame* w = OpenDocumentWindow("scratch", nullptr, false);
    ASSERT_NE(w, nullptr);
    document::CDrawing& d = *w->Document()->Drawing();
    // Every page list part gets role 7, so a search for the pages' list by its role finds none,
    // although the file itself reads without error.
    for (const auto& part : d.Parts())
      if (part && part->Kind() == document::PARTKIND_PAGELIST)
        (void)part->Props().StorePropertyNumber(document::PROP_PAGELIST_ROLE, 7);
    d.SetFileName("C:\\NOPAGES.IK4");
    ASSERT_TRUE(nativefile::WriteDrawingFile(d, 0, nullptr, 0));
    w->Close(0);
    Settle();
  }
  struct Case {
    const char* name;
    uint16_t message;
    std::string argument;
  };
  // The three files fail at different stages: not there, not readable as a drawing, and readable
  // but without pages. The first name also shows that a typed name is put in upper case and gets
  // the extension, as "c:\\missing" is reported as "C:\\MISSING.IK4".
  const Case cases[] = {
      {"c:\\missing", 28687, "C:\\MISSING.IK4"},
      {"C:\\JUNK.IK4", MSG_UNREADABLE_FILE, "C:\\JUNK.IK4"},
      {"C:\\NOPAGES.IK4", MSG_NOT_A_DRAWING, "C:\\NOPAGES.IK4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_shown.clear();
    EXPECT_FALSE(OpenFileByName(c.name));
    Settle();
    ASSERT_FALSE(g_shown.empty());
    // The last message is compared because a more detailed one may come before it, as with a
    // stream error.
    EXPECT_EQ(g_shown.back().text, Message(c.message, c.argument));
    EXPECT_TRUE(DocumentWindowList().empty());
  }
  // A read-only file opens, read-only, after its message, also for a user the host lets
  // write anything: the file's read-only attribute is what counts.
  ASSERT_EQ(chmod(testkit::HostPath(valid).c_str(), 0444), 0);
  g_shown.clear();
  EXPECT_TRUE(OpenFileByName(valid));
  Settle();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  EXPECT_EQ(Titles(), (std::vector<std::string>{valid}));
  EXPECT_TRUE(DocumentWindowList().front()->Document()->ReadOnly());
  ASSERT_FALSE(g_shown.empty());
  EXPECT_EQ(g_shown.front().text, Message(28712));
  (void)chmod(testkit::HostPath(valid).c_str(), 0644);
}

// Every error the drawing stream reports has its text in the program's messages, and a damaged
// drawing tells its stream error in words before the file's own message.
TEST_F(DocumentWindowTest, AStreamErrorIsToldInWordsBeforeTheFileCannotBeRead) {
  const uint32_t errors[] = {
      stream::STREAMERR_MINOR_VERSION, stream::STREAMERR_UNKNOWN_METHOD,  stream::STREAMERR_IO,
      stream::STREAMERR_MEMORY,        stream::STREAMERR_TOO_BIG_FOR_OLE, stream::STREAMERR_ABORTED,
      stream::STREAMERR_NEWER_VERSION, stream::MakeStreamError(2, 99)};
  for (uint32_t e : errors) {
    // An error packs two 16-bit numbers. The shift takes the upper one, the cast to uint16_t keeps
    // the lower one, and the message is looked up by the pair.
    const nativefile::StreamErrorMessage m =
        nativefile::StreamErrorMessageOf(uint16_t(e >> 16), uint16_t(e));
    EXPECT_NE(Message(m.messageId), "") << m.messageId;
  }
  std::string bytes = testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/app/shapes.ik4");
  ASSERT_GT(bytes.size(), 483u);
  // Guards the offset: if the sample file were ever replaced, the test would stop here and not go
  // on to damage some other byte with an unknown effect.
  ASSERT_EQ(bytes[483], 0x21);  // the 484th byte
  bytes[483] = 0x31;
  ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath("C:\\DAMAGED.IK4"), bytes));
  g_shown.clear();
  (void)OpenFileByName("C:\\DAMAGED.IK4");
  Settle();
  // At least two messages are needed, the stream's error and then the file's. The exact number is
  // left open, but none may be empty and the file's must be last.
  ASSERT_GE(g_shown.size(), 2u);
  for (const Shown& shown : g_shown) EXPECT_NE(shown.text, "");
  EXPECT_EQ(g_shown.back().text, Message(MSG_UNREADABLE_FILE, "C:\\DAMAGED.IK4"));
  for (CMDIChildFrame* w : DocumentWindowList()) w->Close(0);
  Settle();
}

TEST_F(DocumentWindowTest, ANamedDrawingOpensUpperCasedAndAMissingOneIsTold) {
  WriteDrawing("C:\\PLAN.IK4");
  g_shown.clear();
  EXPECT_EQ(OpenNamedDocument("C:\\OLD.IK4"), 0);
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0].text, "File C:\\OLD.IK4 not found.");
  EXPECT_TRUE(DocumentWindowList().empty());
  EXPECT_NE(OpenNamedDocument("c:\\plan.ik4"), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{"C:\\PLAN.IK4"});
  // Still the one message from the missing file, so the successful opening told the user nothing.
  EXPECT_EQ(g_shown.size(), 1u);
  nativefile::RecentFileList().clear();
}

TEST_F(DocumentWindowTest, ClosingTheLastWindowLeavesNoActiveHistory) {
  Command(kNewCommandId);
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CMDIChildFrame& window = *DocumentWindowList().front();
  // The active history is the document's own object and not a copy, which is why it must be let go
  // when the document's last window closes.
  EXPECT_EQ(document::GetActiveHistory(), &window.Document()->Undo());
  // As an edit would have published it.
  foundation::EditStateContext().canUndo = 1;
  foundation::EditStateContext().canRedo = 1;
  Command(278);
  EXPECT_TRUE(DocumentWindowList().empty());
  EXPECT_EQ(document::GetActiveHistory(), nullptr);
  EXPECT_EQ(document::GetActiveView(), nullptr);
  EXPECT_EQ(foundation::EditStateContext().canUndo, 0);
  EXPECT_EQ(foundation::EditStateContext().canRedo, 0);
  // The menu items are brought up to date from the edit state on request, so this call has to come
  // before their grey state is read.
  UpdateUndoRedoMenuItems(*GetMainMenu());
  for (uint16_t id : {512, 513})
    EXPECT_NE(GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
  // Add View waits for a window.
  EXPECT_NE(GetMenuState(GetMenu(frame), 4104, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(DocumentWindowTest, TheViewMenuZoomsTheActiveWindowWithItsHistory) {
  Command(kNewCommandId);
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CDrawView& view = DocumentWindowList().front()->View();
  // The view may already have entries in its history, so the steps are compared with this count
  // and not with fixed numbers.
  const int16_t count = view.HistoryCount();
  Command(4099);  // Actual Size
  EXPECT_STREQ(ZoomPercentText(), "100 %");
  EXPECT_EQ(view.HistoryCount(), count + 1);
  Command(4098);  // Previous View
  // Previous View takes its entry off the history and does not add one of its own. The full page
  // flag comes back with it, as the new drawing started out showing the whole page.
  EXPECT_EQ(view.HistoryCount(), count);
  EXPECT_EQ(view.FullPageFlag(), 1);
  Command(4097);  // Zoom Out
  EXPECT_EQ(view.HistoryCount(), count + 1);
  EXPECT_EQ(view.FullPageFlag(), 0);
  // The menu's items follow the commands' answers.
  UpdateMenuItemStates(*GetMainMenu());
  // Zoom Out left an entry to go back to, so Previous View must be available.
  EXPECT_EQ(GetMenuState(GetMenu(frame), 4098, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(DocumentWindowTest, ADrawingAtActualSizeWithRulersAndGridLooksAsItShould) {
  std::string bytes;
  {
    FILE* f = fopen((INKSTRA_TEST_DATA + "/app/shapes.ik4").c_str(), "rb");
    ASSERT_TRUE(f);
    char buffer[4096];
    // Reads in pieces of up to 4096 bytes and appends exactly the number read, so the last,
    // shorter piece adds no leftover bytes from the buffer.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    fclose(f);
  }
  ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath("C:\\SHAPES.IK4"), bytes));
  ASSERT_TRUE(OpenFileByName("c:\\shapes.ik4"));
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CMDIChildFrame& window = *DocumentWindowList().front();
  EXPECT_TRUE(IsZoomed(window.m_hWnd));
  Command(4099);
  EXPECT_STREQ(ZoomPercentText(), "100 %");
  // The grid has to be on for the picture to match, so its flag is checked first and a failure
  // here explains a differing image.
  EXPECT_NE(window.View().DisplayFlags() & VIEWFLAG_GRID, 0);
  Settle();
  RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  // The whole screen is compared, so the frame, the menu and the status bar must match as well as
  // the drawing. The result is a text, and an empty one means that the pictures agree.
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(screen),
                                          INKSTRA_TEST_DATA + "/app/shapesactualsize.png"),
            "");
}

TEST(ResourceMonitorTest, AWarningComesWhenResourcesHalveOrFallBelowTwentyPerCent) {
  struct Case {
    ResourceSnapshot before, now;
    bool low;
  };
  // Half of 90 is 45, so 44 warns and 46 does not, and one of the two resources is enough. 19 is
  // below twenty and warns. From 30 to 20 nothing is said, as 20 is neither below twenty nor below
  // the half, 15. A start of 0 gives no warning either.
  const Case cases[] = {
      {{90, 90}, {90, 90}, false}, {{90, 90}, {44, 90}, true},  {{90, 90}, {46, 90}, false},
      {{90, 90}, {90, 19}, true},  {{30, 30}, {20, 20}, false}, {{0, 0}, {50, 50}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResourcesTooLow(c.before, c.now), c.low) << c.now.user << " " << c.now.gdi;
}

TEST_F(DocumentWindowTest, AnActivatedDrawingGivesTheToolsItsSnapsPerUnit) {
  // Horizontally the drawing's own property, vertically the profile's entry; without
  // either the ruler unit's subdivisions (inches: 16).
  framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  Command(kNewCommandId);
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  EXPECT_EQ(grid.horizontalSubdivisions, 16);
  EXPECT_EQ(grid.verticalSubdivisions, 16);
  CWindowDocument& doc = *DocumentWindowList().front()->Document();
  // Property 202 of the drawing is the horizontal number of snaps and entry 1045 of the profile
  // the vertical one. Different values, 4 and 6, show that each direction reads its own source.
  ASSERT_EQ(doc.Drawing()->Props().StorePropertyNumber(202, 4), 1);
  ASSERT_TRUE(nativefile::WriteSettingValue(104, 1045, 6, nativefile::GetProfileDocument()));
  // Storing the values does not move the tools' settings by itself; activating the document is
  // what reads them.
  doc.OnActivate(1);
  EXPECT_EQ(grid.horizontalSubdivisions, 4);
  EXPECT_EQ(grid.verticalSubdivisions, 6);
}

TEST_F(DocumentWindowTest, TheActiveDrawingsRulersGiveTheSettingsTheirUnitAndFollowThem) {
  framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  // The settings outlast the test's windows, so a copy is kept and put back at the end.
  const framework::RulerGridSettings saved = grid;
  foundation::UnitDef cm;
  ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_CENTIMETERS, cm));
  // The ruler answers this message with the address of a double, not with a number, so the result
  // has to be cast to a pointer and read through it.
  auto labelStep = [](CMDIChildFrame* w) {
    return *reinterpret_cast<const double*>(
        SendMessage(w->View().HorizontalRuler(), WM_USER + 1115, 0, 0));
  };
  Command(kNewCommandId);
  Command(kNewCommandId);
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  CMDIChildFrame* first = DocumentWindowList()[0];
  CMDIChildFrame* second = DocumentWindowList()[1];
  // The second drawing is the active one, having been opened last. Its ruler alone listens to the
  // settings, which keeps a change of unit from reaching other drawings.
  EXPECT_TRUE(second->HorizontalRulerObject().Listening());
  EXPECT_FALSE(first->HorizontalRulerObject().Listening());
  // The first drawing's rulers measure in centimetres; activated, they give the settings
  // their unit, and the tools snap to its tenths.
  first->HorizontalRulerObject().SetUnit(cm);
  // Lengths count 25400 to the inch and an inch is 2.54 cm, so a label at each centimetre stands
  // 25400 / 2.54 = 10000 apart. The inch rulers further down give 25400.
  EXPECT_DOUBLE_EQ(labelStep(first), 10000);
  const HWND client = GetParent(first->m_hWnd);
  // The MDI client is the parent of the document windows, and this message to it activates the
  // child whose handle it gets, as a click on that window would.
  SendMessage(client, WM_MDIACTIVATE, WPARAM(first->m_hWnd), 0);
  Settle();
  EXPECT_EQ(grid.horizontalUnit.name, cm.name);
  EXPECT_EQ(grid.horizontalSubdivisions, 10);
  // Only the horizontal ruler was given centimetres, so the vertical settings still have the
  // sixteen subdivisions of the inch.
  EXPECT_EQ(grid.verticalSubdivisions, 16);
  // Another view of it takes the unit; the other drawing, active again, gives its own back
  // and leaves the centimetres to the first drawing's windows.
  Command(4104);
  ASSERT_EQ(DocumentWindowList().size(), 3u);
  CMDIChildFrame* added = DocumentWindowList()[2];
  EXPECT_EQ(added->HorizontalRulerObject().Unit().name, cm.name);
  EXPECT_DOUBLE_EQ(labelStep(added), 10000);
  SendMessage(client, WM_MDIACTIVATE, WPARAM(second->m_hWnd), 0);
  Settle();
  EXPECT_EQ(grid.horizontalUnit.name, saved.horizontalUnit.name);
  EXPECT_EQ(grid.horizontalSubdivisions, 16);
  // The settings now hold the other unit, but the first drawing's ruler no longer listens and so
  // keeps its centimetres.
  EXPECT_EQ(first->HorizontalRulerObject().Unit().name, cm.name);
  EXPECT_DOUBLE_EQ(labelStep(first), 10000);
  EXPECT_DOUBLE_EQ(labelStep(second), 25400);
  std::string kept, expected;
  foundation::FormatUnitDefText(expected, saved.horizontalUnit);
  EXPECT_TRUE(foundation::GetProfileEntryString(foundation::kProfileMeasureUnitsEntry,
                                                framework::kRulerUnitProfileKey, kept));
  // The profile also holds the unit of the drawing that is active now, written in the text form of
  // a unit.
  EXPECT_EQ(kept, expected);
  // The first drawing's windows, active again as the others close, would keep centimetres.
  for (CMDIChildFrame* w : DocumentWindowList()) w->Close(0);
  Settle();
  // Each ruler must leave the list of listeners when its window closes, or the settings would
  // later call an object that is gone.
  EXPECT_TRUE(framework::RulerSettingsContext().Listeners().empty());
  grid = saved;
}

// The documents whose links the installed call was asked to bring up to date.
std::vector<CWindowDocument*> g_linksUpdated;
// Stands in for the call that updates links and notes which document it was given.
void NoteLinksOnOpen(CWindowDocument& doc) {
  g_linksUpdated.push_back(&doc);
}

TEST_F(DocumentWindowTest, OnlyADrawingReadFromAFileHasItsLinksBroughtUpToDate) {
  // Makes a drawing with its pages and the given file name. The file name is the one thing that
  // differs between the cases, so it alone decides whether the links are updated.
  auto drawingNamed = [](const char* file) {
    auto drawing = std::make_unique<document::CDrawing>();
    EXPECT_TRUE(printing::CreateNewDrawingPageList(*drawing, 0));
    drawing->SetFileName(file);
    return drawing;
  };
  // Without the object commands nothing is asked, and the drawing opens all the same.
  CMDIChildFrame* plain = OpenDocumentWindowOn("plain", drawingNamed("C:\\PLAIN.IK4"), true);
  ASSERT_TRUE(plain);
  AppUpcalls calls = GetAppUpcalls();
  calls.linksOnOpen = &NoteLinksOnOpen;
  // Installed from here to the end of the test, so the window opened before it went without the
  // call.
  CScopedAppUpcalls installed(calls);
  g_linksUpdated.clear();
  CMDIChildFrame* untitled = OpenDocumentWindowOn("untitled", drawingNamed(""), true);
  ASSERT_TRUE(untitled);
  EXPECT_TRUE(g_linksUpdated.empty());
  CMDIChildFrame* read = OpenDocumentWindowOn("read", drawingNamed("C:\\READ.IK4"), true);
  ASSERT_TRUE(read);
  // Comparing the whole vector shows that the call came once and for this document.
  EXPECT_EQ(g_linksUpdated, std::vector<CWindowDocument*>{read->Document()});
  for (CMDIChildFrame* window : DocumentWindowList()) window->Close(0);
  Settle();
}

TEST_F(DocumentWindowTest, AnOpenedDrawingBringsItsRulersUnitsAndOriginElseTheProfiles) {
  framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  const framework::RulerGridSettings saved = grid;
  foundation::UnitDef cm, mm;
  ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_CENTIMETERS, cm));
  ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_MILLIMETERS, mm));
  std::string cmText, mmText;
  foundation::FormatUnitDefText(cmText, cm);
  foundation::FormatUnitDefText(mmText, mm);
  // Horizontally the drawing's own unit and origin, vertically the profile's.
  auto drawing = std::make_unique<document::CDrawing>();
  ASSERT_TRUE(printing::CreateNewDrawingPageList(*drawing, 0));
  ASSERT_EQ(drawing->Props().SetPropertyText(cmText.c_str(), PROP_HRULER_UNIT), 1);
  // The drawing keeps its origin as text, while the profile below keeps a number. At 25400 to the
  // inch, 12700 is half an inch and -254 is a hundredth of an inch the other way.
  ASSERT_EQ(drawing->Props().SetPropertyText("12700", PROP_HRULER_ORIGIN), 1);
  ASSERT_TRUE(foundation::SetProfileEntryText(foundation::kProfileMeasureUnitsEntry,
                                              framework::kRulerUnitProfileKey + 1, mmText.c_str()));
  ASSERT_TRUE(nativefile::WriteSettingValue(104, PROFILE_VRULER_ORIGIN, -254,
                                            nativefile::GetProfileDocument()));
  // The window's document takes over the drawing, so its properties had to be set before this
  // line; the local pointer is empty afterwards.
  CMDIChildFrame* w = OpenDocumentWindowOn("ruled", std::move(drawing), true);
  ASSERT_TRUE(w);
  Settle();
  EXPECT_EQ(grid.horizontalUnit.name, cm.name);
  EXPECT_EQ(grid.verticalUnit.name, mm.name);
  EXPECT_EQ(w->HorizontalRulerObject().Unit().name, cm.name);
  EXPECT_EQ(w->VerticalRulerObject().Unit().name, mm.name);
  EXPECT_EQ(w->View().PageOrigin().x, 12700);
  EXPECT_EQ(w->View().PageOrigin().y, -254);
  // The subdivisions come from the unit here, ten for a centimetre, because the drawing has no
  // number of its own.
  EXPECT_EQ(grid.horizontalSubdivisions, 10);
  // Another view of the drawing starts from the same origin.
  Command(4104);
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  EXPECT_EQ(DocumentWindowList()[1]->View().PageOrigin().x, 12700);
  for (CMDIChildFrame* window : DocumentWindowList()) window->Close(0);
  Settle();
  std::string inches;
  foundation::FormatUnitDefText(inches, saved.verticalUnit);
  ASSERT_TRUE(foundation::SetProfileEntryText(foundation::kProfileMeasureUnitsEntry,
                                              framework::kRulerUnitProfileKey + 1, inches.c_str()));
  grid = saved;
}

TEST_F(DocumentWindowTest, TheProfileSettingsReachBothRulersOfEveryViewAndZeroNeverDoes) {
  framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  const framework::RulerGridSettings saved = grid;
  int16_t changed = 0;
  geometry::BoundsL rect = {0, 0, 0, 0};
  // Without a drawing nothing is applied.
  EXPECT_EQ(ApplyProfileSettingsToWindow(nullptr, changed, rect), 0);
  EXPECT_EQ(changed, 0);
  Command(kNewCommandId);
  Command(4104);  // a second view of the drawing
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  CWindowDocument& doc = *DocumentWindowList().front()->Document();
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  // The horizontal value from the profile, the vertical 0 from the drawing (never sent);
  // the horizontal subdivisions from the drawing, the vertical from the unit (inches: 16).
  ASSERT_TRUE(nativefile::WriteSettingValue(104, PROFILE_HRULER_ORIGIN, 3, profile));
  ASSERT_EQ(doc.Drawing()->Props().SetPropertyText("0", PROP_VRULER_ORIGIN), 1);
  ASSERT_EQ(doc.Drawing()->Props().StorePropertyNumber(202, 4), 1);
  // A custom unit that nobody defines is registered in its scope.
  foundation::UnitDef cubits;
  // The unit is derived from the centimetre with a factor of 0.5. Only its text is stored in the
  // drawing, so applying the settings has to build the unit again from that text and register it.
  cubits.name = "cubits";
  cubits.firstFactor = 0.5;
  cubits.abbreviation = "cu";
  cubits.decimals = 2;
  cubits.flags =
      foundation::UNITF_LINEAR | foundation::UNITF_DERIVED | foundation::UNIT_CENTIMETERS;
  std::string text;
  foundation::FormatUnitDefText(text, cubits);
  ASSERT_EQ(doc.Drawing()->Props().SetPropertyText(text.c_str(), PROP_HRULER_UNIT), 1);
  ASSERT_FALSE(foundation::IsUnitDefined(foundation::UNITSCOPE_PROFILE, "cubits"));
  // The vertical origin is read beforehand, because the stored 0 must not be sent and the rulers
  // are expected to keep whatever they had.
  const LRESULT verticalBefore =
      SendMessage(DocumentWindowList()[1]->View().VerticalRuler(), WM_USER + 1116, 0, 0);
  EXPECT_EQ(ApplyProfileSettingsToWindow(nullptr, changed, rect), 1);
  EXPECT_EQ(changed, 1);
  // New subdivisions set the rectangle to the empty bounds, which is the sign for the caller that
  // they changed.
  EXPECT_EQ(rect.left, geometry::kEmptyBoundsLow);
  EXPECT_TRUE(foundation::IsUnitDefined(foundation::UNITSCOPE_PROFILE, "cubits"));
  EXPECT_EQ(foundation::CInheritedSettings::RootUnitsSettings().primaryUnit.name, "cubits");
  EXPECT_EQ(grid.horizontalUnit.name, "cubits");
  for (CMDIChildFrame* w : DocumentWindowList()) {
    EXPECT_EQ(SendMessage(w->View().HorizontalRuler(), WM_USER + 1116, 0, 0), 3);
    EXPECT_EQ(SendMessage(w->View().VerticalRuler(), WM_USER + 1116, 0, 0), verticalBefore);
    EXPECT_EQ(SendMessage(w->View().HorizontalRuler(), WM_USER + 1114, 0, 0), 4);
    EXPECT_EQ(SendMessage(w->View().VerticalRuler(), WM_USER + 1114, 0, 0), 16);
  }
  // Subdivisions as stored leave the rectangle alone.
  rect = {0, 0, 0, 0};
  // The same values are applied a second time, now with the document named. Nothing differs from
  // what the rulers have, so the rectangle stays as it was set above, while the call still reports
  // success with 1.
  EXPECT_EQ(ApplyProfileSettingsToWindow(&doc, changed, rect), 1);
  EXPECT_EQ(rect.left, 0);
  for (CMDIChildFrame* window : DocumentWindowList()) window->Close(0);
  Settle();
  (void)foundation::GetUnitsRecord(foundation::UNITSCOPE_PROFILE).Remove("cubits");
  grid = saved;
}

TEST_F(DocumentWindowTest, ANewDrawingLooksAsItShould) {
  Command(kNewCommandId);
  Settle();
  RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(screen),
                                          INKSTRA_TEST_DATA + "/app/newdrawing.png"),
            "");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(DocumentWindowTest, ADoubleClickOnARulerPutsTheOriginOfEveryViewBackAtTheCorner) {
  Command(kNewCommandId);
  Command(4104);
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  // Both views start away from the corner, so each of them has to move for the check to hold.
  for (CMDIChildFrame* w : DocumentWindowList()) w->View().SetPageOrigin({1000, 2000});
  CMDIChildFrame* first = DocumentWindowList()[0];
  HWND ruler = first->View().HorizontalRuler();
  ASSERT_TRUE(ruler);
  RECT r;
  GetClientRect(ruler, &r);
  // Aims at the middle of the ruler, given in screen coordinates, since the double click is made
  // as mouse input and not sent to the window.
  const POINT at = testkit::ClientPoint(ruler, r.right / 2, r.bottom / 2);
  testkit::DoubleClick(at.x, at.y);
  Settle();
  // The click fell on the first window's ruler, yet the second view of the drawing must be back at
  // the corner too.
  for (CMDIChildFrame* w : DocumentWindowList()) {
    EXPECT_EQ(w->View().PageOrigin().x, 0);
    EXPECT_EQ(w->View().PageOrigin().y, 0);
  }
  // A view that shows no page keeps its origin.
  first->View().SetPageOrigin({5, 6});
  // The page is taken away just for this call and put back before the windows close, since the
  // view goes on using it.
  document::CPage* page = first->View().position.page;
  first->View().position.page = nullptr;
  EXPECT_EQ(ResetRulerOrigin(*first), 0);
  EXPECT_EQ(first->View().PageOrigin().x, 5);
  first->View().position.page = page;
  for (CMDIChildFrame* w : DocumentWindowList()) w->Close(0);
  Settle();
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(DocumentWindowTest, TileWithShiftStacksTheWindowsAndWithoutSetsThemSideBySide) {
  Command(kNewCommandId);
  Command(kNewCommandId);
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  for (bool shift : {true, false}) {
    if (shift) testkit::KeyDown(VK_SHIFT);
    Settle();
    // GetKeyState is negative while the key is down. It follows the messages taken from the queue,
    // so Settle has to run between pressing the key and this check.
    ASSERT_EQ(GetKeyState(VK_SHIFT) < 0, shift);
    SendMessage(GetMainFrame()->m_hWnd, WM_COMMAND, 0xFE01, 0);
    // Released after the command has returned, for the command looks at the key while it runs;
    // left down, it would turn the second round into a stacking one as well.
    if (shift) testkit::KeyUp(VK_SHIFT);
    Settle();
    RECT a, b;
    GetWindowRect(DocumentWindowList()[0]->m_hWnd, &a);
    GetWindowRect(DocumentWindowList()[1]->m_hWnd, &b);
    if (shift) {
      EXPECT_EQ(a.left, b.left);
      EXPECT_NE(a.top, b.top);
    } else {
      EXPECT_EQ(a.top, b.top);
      EXPECT_NE(a.left, b.left);
    }
  }
  for (CMDIChildFrame* w : DocumentWindowList()) w->Close(0);
  Settle();
}

TEST_F(DocumentWindowTest, AfterTileANewWindowTakesTheDefaultSizeAndPlace) {
  Command(kNewCommandId);
  Command(kNewCommandId);
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  SendMessage(GetMainFrame()->m_hWnd, WM_COMMAND, 0xFE01, 0);
  Settle();
  Command(kNewCommandId);
  Settle();
  ASSERT_EQ(DocumentWindowList().size(), 3u);
  const HWND client = GetParent(DocumentWindowList()[2]->m_hWnd);
  RECT area, made;
  GetClientRect(client, &area);
  GetWindowRect(DocumentWindowList()[2]->m_hWnd, &made);
  // The window's rectangle is in screen coordinates and the expected place is relative to the
  // client. Mapping two points converts both corners of the rectangle.
  MapWindowPoints(0, client, reinterpret_cast<POINT*>(&made), 2);
  // Three quarters of the client, at the cascade's step for a third window.
  EXPECT_EQ(made.right - made.left, area.right * 3 / 4);
  EXPECT_EQ(made.bottom - made.top, area.bottom * 3 / 4);
  // One step is the height of a caption and a frame, so the title of the window beneath stays in
  // view. The third window stands two steps from the corner, the first having taken none.
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  EXPECT_EQ(made.left, 2 * step);
  EXPECT_EQ(made.top, 2 * step);
  EXPECT_FALSE(IsZoomed(DocumentWindowList()[2]->m_hWnd));
  for (CMDIChildFrame* w : DocumentWindowList()) w->Close(0);
  Settle();
}

}  // namespace
}  // namespace app
