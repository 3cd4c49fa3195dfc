// The program's start: the herald and its notices, the start-up steps, the
// main window's placement, the embedded and print starts, and the command
// routing and menu state of the frame that comes up.
#include "app/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/commandmaps.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/tests/programstart.h"
#include "app/upcalls.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "nativefile/profiledocument.h"
#include "platform/display.h"
#include "platform/oleserver.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "printing/targetprinter.h"
#include "text/fontlist.h"
#include "text/textattrs.h"

namespace app {
namespace {

struct TextChange {
  uint16_t item;
  std::string text;
  uint32_t tick;
  // What the screen showed as the text came: the dark pixels of the herald's title and status
  // items, and how many of the program's visible windows still waited to be painted.
  int titleInk = 0, statusInk = 0, unpainted = 0;
  // The colours of the main window's client area beside the windows over it.
  size_t frameColours = 0;
};

// The colours of the main window's client area where no other window (the herald, the
// floating palette) lies over it; 0 while it is hidden.
size_t FrameColours() {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd || !IsWindowVisible(frame->m_hWnd)) return 0;
  RECT client;
  GetClientRect(frame->m_hWnd, &client);
  MapWindowPoints(frame->m_hWnd, 0, reinterpret_cast<POINT*>(&client), 2);
  std::vector<RECT> over;
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
    if (top != frame->m_hWnd && IsWindowVisible(top)) {
      RECT r;
      GetWindowRect(top, &r);
      over.push_back(r);
    }
  const platform::Surface& s = platform::DesktopSurface();
  std::vector<uint32_t> colours;
  for (int y = std::max<int>(client.top, 0); y < std::min<int>(client.bottom, s.Height()); y += 3)
    for (int x = std::max<int>(client.left, 0); x < std::min<int>(client.right, s.Width());
         x += 3) {
      const POINT p{int16_t(x), int16_t(y)};
      if (std::none_of(over.begin(), over.end(), [&](const RECT& r) { return PtInRect(&r, p); }) &&
          std::find(colours.begin(), colours.end(), s.Rgb(x, y)) == colours.end())
        colours.push_back(s.Rgb(x, y));
    }
  return colours.size();
}

int InkOfItem(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return -1;
  RECT r;
  GetWindowRect(item, &r);
  const platform::Surface& s = platform::DesktopSurface();
  int ink = 0;
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, s.Height()); ++y)
    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, s.Width()); ++x)
      ink += s.Rgb(x, y) == 0;
  return ink;
}

BOOL CALLBACK CountUnpainted(HWND hwnd, LPARAM count) {
  RECT update;
  if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, &update, FALSE))
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}

int UnpaintedWindows(HWND herald) {
  int count = 0;
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
    if (top != herald && IsWindowVisible(top)) {
      CountUnpainted(top, LPARAM(&count));
      EnumChildWindows(top, &CountUnpainted, LPARAM(&count));
    }
  return count;
}

std::vector<TextChange>& HeraldTexts() {
  static std::vector<TextChange> texts;
  return texts;
}

// Records every text set on the herald's two items as the window gets it.
LRESULT CALLBACK WatchHeraldTexts(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == WM_SETTEXT) {
      uint16_t id = uint16_t(GetWindowWord(call->hwnd, GWW_ID));
      CHeraldDialog* herald = GetHeraldDialog();
      if (herald && herald->m_hWnd && GetParent(call->hwnd) == herald->m_hWnd &&
          (id == kHeraldStatusItem || id == kHeraldNoticeItem))
        HeraldTexts().push_back({id, reinterpret_cast<const char*>(call->lParam), GetTickCount(),
                                 InkOfItem(herald->m_hWnd, 117),
                                 InkOfItem(herald->m_hWnd, kHeraldStatusItem),
                                 UnpaintedWindows(herald->m_hWnd), FrameColours()});
    }
  }
  return CallNextHookEx(0, code, wParam, lParam);
}

std::string LoadString(uint16_t id) {
  char buffer[256] = {};
  int n = ::LoadString(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
  return std::string(buffer, size_t(n > 0 ? n : 0));
}

// The print job of the calls up, and the print queue's question at close (null: their
// defaults).
void InstallPrintJob(bool (*create)(const std::string& file)) {
  AppUpcalls calls = GetAppUpcalls();
  calls.createFilePrintJob = create;
  SetAppUpcalls(calls);
}
void InstallPrintQueueQuestion(bool (*query)()) {
  AppUpcalls calls = GetAppUpcalls();
  calls.queryCancelPrintJobs = query;
  SetAppUpcalls(calls);
}

// The program's global objects for one test, and its start with a command line.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    HeraldTexts().clear();
    ConstructGlobalObjects();
    ASSERT_TRUE(GetInkstraApp());
  }
  void TearDown() override {
    InstallPrintJob(nullptr);
    InstallPrintQueueQuestion(nullptr);
    framework::SetCurrentTool(nullptr);
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_hWnd) ::DestroyWindow(frame->m_hWnd);
    // The frame's end posts the quit of the loop, which the pump takes.
    testkit::PumpMessages();
    MSG quit;
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    GetInkstraApp()->ExitInstance();
    SetMainFrame(nullptr);
    DestroyGlobalObjects();
    CWnd::DeleteTempMap();
  }
  // The first start shows the notice dialog; Enter ends it.
  static void FirstStartNoticeAnswered() {
    foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Warning", "0");
    testkit::KeyPress(VK_RETURN);
  }
  static void NoNotice() {
    foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Warning", "1");
  }
  static BOOL Start(const std::string& commandLine, int show = SW_SHOWNORMAL) {
    return StartProgramForTests(commandLine, show);
  }
  static HWND Frame() {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->m_hWnd : 0;
  }
};

TEST_F(StartupTest, TheHeraldShowsEveryStepThenEachNoticeForTwoSeconds) {
  FirstStartNoticeAnswered();
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, &WatchHeraldTexts, 0, 0);
  uint32_t opened = GetTickCount();
  ASSERT_TRUE(Start(""));
  UnhookWindowsHookEx(hook);

  std::vector<std::string> statuses, expected;
  std::vector<TextChange> notices;
  for (const TextChange& t : HeraldTexts())
    (t.item == kHeraldStatusItem ? statuses.push_back(t.text) : notices.push_back(t));
  // The font enumeration runs inside "Initializing Contexts...", which then shows again.
  for (uint16_t id : {32768, 32769, 32770, 32781, 32770, 32780, 32770, 32771, 32772, 32773, 32774,
                      32775, 32779, 32776, 32777, 32778, 32818})
    expected.push_back(LoadString(uint16_t(id)));
  EXPECT_EQ(statuses, expected);
  // The faces were enumerated and the text attributes loaded.
  EXPECT_FALSE(text::FontList().empty());
  EXPECT_GE(text::CharAttrContext().size, text::kMinTextSize);
  // Each step's name was on the screen until the next came, under the herald's title. Once
  // the main window is shown it shows only its face beside the herald while the later steps
  // make, move and fill its bars and panes.
  int shownSteps = 0;
  for (size_t i = 1; i < HeraldTexts().size(); ++i) {
    const TextChange& t = HeraldTexts()[i];
    if (t.item != kHeraldStatusItem) continue;
    EXPECT_GT(t.statusInk, 20) << "before " << t.text;
    EXPECT_GT(t.titleInk, 20) << "before " << t.text;
    if (t.frameColours > 0) {
      ++shownSteps;
      EXPECT_EQ(t.frameColours, 1u) << "before " << t.text;
    }
  }
  EXPECT_GE(shownSteps, 5);
  ASSERT_EQ(notices.size(), 2u);
  // While the notices keep the herald up, it shows the last step under its title, and the
  // main window and the new drawing's window under it are painted whole.
  for (const TextChange& t : notices) {
    EXPECT_GT(t.statusInk, 20) << t.text;
    EXPECT_GT(t.titleInk, 20) << t.text;
    EXPECT_EQ(t.unpainted, 0) << t.text;
  }
  EXPECT_EQ(notices[0].text, "Precise technical illustration: symbols, layers and pages.");
  EXPECT_GE(notices[0].tick - opened, 2000u);
  EXPECT_GE(notices[1].tick - notices[0].tick, 2000u);
  // The herald is gone, no sooner than six seconds after it opened, and the
  // notice of the first start was shown once.
  EXPECT_EQ(GetHeraldDialog(), nullptr);
  EXPECT_GE(GetTickCount() - opened, 6000u);
  EXPECT_EQ(foundation::ReadSettingsInt(foundation::ProductSettings(), "Inkstra", "Warning", 0), 1);
  EXPECT_EQ(platform::PendingInput(), 0u);

  // The frame came up maximised, with its menu bar and both panes.
  ASSERT_TRUE(IsWindow(Frame()));
  EXPECT_TRUE(IsZoomed(Frame()));
  EXPECT_EQ(framework::GetMainWindow(), Frame());
  EXPECT_TRUE(GetMenu(Frame()));
  EXPECT_TRUE(GetDlgItem(Frame(), 19));
  EXPECT_TRUE(GetDlgItem(Frame(), 20));
  // The start's new drawing opened maximised, and the frame's title names it.
  char title[32] = {};
  GetWindowText(Frame(), title, sizeof title);
  EXPECT_STREQ(title, "Inkstra - [Untitled1]");
}

TEST_F(StartupTest, OnlyTheExactWordEmbeddingMakesAnEmbeddedStart) {
  struct Case {
    const char* line;
    bool embedded;
    const char* document;
  };
  const Case cases[] = {
      {"/Embedding", true, ""},
      {"-Embedding", true, ""},
      {"  -Embedding C:\\A.IK4", true, "C:\\A.IK4"},
      {"/embedding", false, ""},
      {"/Embeddin", false, ""},
      {"Embedding", false, ""},
      {"", false, ""},
      {"   ", false, ""},
  };
  for (const Case& c : cases) {
    std::string document = "unchanged";
    EXPECT_EQ(IsEmbeddedStart(c.line), c.embedded) << c.line;
    EXPECT_EQ(GetEmbeddingDocument(c.line, &document), c.embedded) << c.line;
    if (c.embedded) {
      EXPECT_EQ(document, c.document) << c.line;
    }
  }
}

TEST_F(StartupTest, AnEmbeddedStartShowsNoHeraldAndKeepsAHiddenFrameHidden) {
  platform::ClearOleServerRegistrations();
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, &WatchHeraldTexts, 0, 0);
  ASSERT_TRUE(Start("/Embedding", SW_HIDE));
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(HeraldTexts().empty());
  ASSERT_TRUE(IsWindow(Frame()));
  EXPECT_FALSE(IsWindowVisible(Frame()));
  // The registration database is left alone; the server is registered all the same.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("WINDOWS/REG.DAT")), "");
  ASSERT_FALSE(platform::OleServerRegistrations().empty());
  EXPECT_EQ(platform::OleServerRegistrations().back().className, "OnxInkstra");
  // No notice either: the first-start key is left as it was.
  EXPECT_EQ(foundation::ReadSettingsInt(foundation::ProductSettings(), "Inkstra", "Warning", 7), 7);
}

std::vector<std::string>& PrintJobs() {
  static std::vector<std::string> jobs;
  return jobs;
}

TEST_F(StartupTest, ThePrintModePrintsEachFileAndExitsBeforeTheLoop) {
  NoNotice();
  PrintJobs().clear();
  InstallPrintJob([](const std::string& file) {
    // The herald is gone before the first job.
    EXPECT_EQ(GetHeraldDialog(), nullptr);
    PrintJobs().push_back(file);
    return true;
  });
  ASSERT_TRUE(Start("/p A.IK4 B.IK4"));
  EXPECT_EQ(PrintJobs(), (std::vector<std::string>{"A.IK4", "B.IK4"}));
  // Exit was handled inside the start: the frame is gone, the loop's quit waits.
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(GetMainFrame()->m_hWnd, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// Without a creator of its own the print mode submits a real job per file to the target
// printer: here a driver that asks first, its warning answered Cancel each time.
TEST_F(StartupTest, ThePrintModeSubmitsAFileJobPerFileToTheTargetPrinter) {
  NoNotice();
  // The start takes WIN.INI's printer as the target.
  WriteProfileString("windows", "device", "PostScript (Ornivex),PSCRIPT,LPT1:");
  static std::vector<std::string> texts;
  texts.clear();
  foundation::Upcalls calls;
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    texts.push_back(text);
    return IDCANCEL;
  };
  foundation::SetMessageModule(AfxGetInstanceHandle());
  {
    foundation::CScopedUpcalls scoped(calls);
    ASSERT_TRUE(Start("/p A.IK4 B.IK4"));
  }
  foundation::SetMessageModule(0);
  EXPECT_EQ(printing::GetTargetPrinter().selection.device, "PostScript (Ornivex)");
  printing::GetTargetPrinter().SetTargetPrinter("", "", "");
  EXPECT_EQ(texts, std::vector<std::string>(2, LoadString(191)));
  EXPECT_EQ(Frame(), 0);
}

TEST(PrintMode, TheSwitchIsAWordOfItsOwn) {
  const struct {
    const char* line;
    bool print;
  } cases[] = {
      {"/p A.IK4", true},
      {"A.IK4 /P B.IK4", true},
      {"/home/me/pics/a.ik4", false},
      {"/print/a.ik4 /pa.ik4", false},
      {"", false},
      {"-p A.IK4", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPrintModeStart(c.line), c.print) << c.line;
}

TEST_F(StartupTest, ThePrintModeOpensNothingEvenWithoutAJob) {
  NoNotice();
  struct Case {
    const char* line;
    bool jobsMade;
  };
  // The switch alone, and files whose jobs cannot be made: no file is opened
  // (no "not found" for "/P.IK4" or the drawings), and Exit ends the program.
  static int messages = 0;
  foundation::Upcalls calls;
  calls.messageBox = [](const char*, int16_t, uint16_t, HWND) -> int16_t { return ++messages, 1; };
  foundation::CScopedUpcalls scoped(calls);
  for (const Case& c : {Case{"/P", true}, Case{"/p A.IK4", false}}) {
    InstallPrintJob(c.jobsMade ? +[](const std::string&) { return true; }
                               : +[](const std::string&) { return false; });
    messages = 0;
    ASSERT_TRUE(Start(c.line)) << c.line;
    EXPECT_EQ(messages, 0) << c.line;
    EXPECT_EQ(Frame(), 0) << c.line;
    TearDown();
    SetUp();
    NoNotice();
  }
}

}  // namespace
}  // namespace app
