// The Print Status panel in the running main window and its cancel choice, driven as a user
// drives them: the panel opened and closed, its texts, gauge and the document window's title,
// the Cancel button's cancel choice with its lines and buttons, and how both look.
#include "ui/printing/printstatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/documentwindow.h"
#include "buildpaths/testpaths.h"
#include "platform/platform.h"
#include "printing/upcalls.h"
#include "ui/printing/statustexts.h"
#include "ui/printing/tests/uifixture.h"

namespace printing::uitest {
namespace {

// Fixture for driving the panel as a user would: real window messages go in, and window texts,
// handles and the target printer's job state are read back. Tests queue jobs with Pend, or set a
// running job, before the cancel choice opens, because the dialog's lines and enabled buttons are
// judged against that state.
class PrintStatusTest : public PrintWindowsTest {
 protected:
  void SetUp() override {
    Start(true);
    panel = GetPrintStatusPanel();
    ASSERT_TRUE(panel);
  }
  void TearDown() override {
    // The test hook is static, so a predicate installed by one test would still answer in the next
    // unless it is cleared here.
    CCancelChoiceDialog::SetMultipleFilesOpenTest(nullptr);
    PrintWindowsTest::TearDown();
  }
  // Needs a closed panel: EVT_EXECUTE toggles, so calling this while the panel is open would close
  // it and fail the handle check.
  void Open() {
    ASSERT_EQ(panel->HandleEvent(kPrintStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr),
              1);
    ASSERT_TRUE(panel->m_hWnd);
    testkit::PumpMessages();
  }
  // Looked up on each call, since the panel's window handle goes back to 0 on closing and a stored
  // button handle would go stale.
  HWND CancelButton() const { return GetDlgItem(panel->m_hWnd, STATUSITEM_CANCEL); }
  // The queue owns its jobs through unique_ptr, unlike runningJob, which the tests point at jobs
  // on their own stack.
  void Pend(const std::string& file) {
    GetTargetPrinter().pendingJobs.push_back(std::make_unique<CPrintFileJob>(file));
  }
  // Clicks the panel's Cancel button and runs `look` in the cancel choice it opens.
  bool ChooseCancel(const std::function<void(HWND)>& look) {
    // Set up before the click, so that it is already in place when the dialog opens. Each look
    // must also get the dialog closed, by a button, a key or a posted WM_CLOSE. The result tells
    // whether the look ran; without checking it, expectations inside the look could be skipped
    // unnoticed.
    CModalLook modal([this] { return panel->CancelChoice().m_hWnd; }, look);
    testkit::ClickClient(CancelButton(), 10, 8);
    testkit::PumpMessages();
    return modal.Looked();
  }
  static std::vector<std::string> Lines(HWND dialog) {
    HWND list = GetDlgItem(dialog, CANCELITEM_LIST);
    std::vector<std::string> lines;
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXT takes no buffer size, so a line must stay under 256 characters to fit with its
      // terminator.
      char text[256] = "";
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      lines.push_back(text);
    }
    return lines;
  }
  static void Click(HWND dialog, int id) { testkit::ClickClient(GetDlgItem(dialog, id), 10, 8); }

  CPrintStatusPanel* panel = nullptr;
};

TEST_F(PrintStatusTest, ExecutingThePanelDocksItInTheMainWindowAndExecutingAgainClosesIt) {
  EXPECT_EQ(
      panel->HandleEvent(kPrintStatusTemplate, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 0);
  Open();
  EXPECT_TRUE(IsChild(main, panel->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(panel->m_hWnd));
  EXPECT_EQ(ItemText(panel->m_hWnd, STATUSITEM_LABEL), "Print Status:  ");
  EXPECT_EQ(ItemText(panel->m_hWnd, STATUSITEM_TEXT), "Printing...");
  EXPECT_EQ(GetPrintingUpcalls().printStatusWindow(), panel->m_hWnd);
  EXPECT_EQ(
      panel->HandleEvent(kPrintStatusTemplate, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 1);

  // The gauge follows print progress.
  ResetPrintProgress(4);
  UpdatePrintProgress();
  // One step done out of the four set by the reset gives 100 * 1 / 4 = 25.
  EXPECT_EQ(SendMessage(GetDlgItem(panel->m_hWnd, STATUSITEM_GAUGE), WM_USER + 530, 0, 0), 25);

  EXPECT_EQ(panel->HandleEvent(kPrintStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(panel->m_hWnd, HWND(0));
  EXPECT_EQ(GetPrintingUpcalls().printStatusWindow(), HWND(0));
}

// What the print loops reach the panel through.
TEST_F(PrintStatusTest, ThePrintLoopsOpenTheirPanelAndSetItsTextThroughPrintingsCalls) {
  const PrintingUpcalls& calls = GetPrintingUpcalls();
  calls.showPrintStatus(1);
  ASSERT_TRUE(panel->m_hWnd);
  // A repeated 1 leaves the panel open, unlike EVT_EXECUTE, which would toggle it shut; the
  // repeated 0 below is just as harmless.
  calls.showPrintStatus(1);
  EXPECT_TRUE(panel->m_hWnd);
  calls.setPrintStatusText("PLAN.IK4", 0);
  EXPECT_EQ(ItemText(panel->m_hWnd, STATUSITEM_TEXT), "Printing PLAN.IK4.");
  calls.showPrintStatus(0);
  EXPECT_EQ(panel->m_hWnd, HWND(0));
  calls.showPrintStatus(0);
  EXPECT_EQ(panel->m_hWnd, HWND(0));
}

TEST_F(PrintStatusTest, ThePrintStatusTextStandsInForTheDrawingsTitleUntilThePanelCloses) {
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  ASSERT_TRUE(window);
  // Taken before the panel opens, as the title that each later close has to bring back.
  const std::string title = TextOf(window->m_hWnd);
  Open();
  // With 0 as the second argument only the panel's text changes; with 1, as below, the document
  // window's title changes too.
  SetPrintStatusText("LOGO.IK4", 0, *panel);
  EXPECT_EQ(ItemText(panel->m_hWnd, STATUSITEM_TEXT), "Printing LOGO.IK4.");
  EXPECT_EQ(TextOf(window->m_hWnd), title);

  SetPrintStatusText("LOGO.IK4", 1, *panel);
  // A second text in the same run must not replace the remembered title: the close below has to
  // restore the drawing's own title, not "Printing LOGO.IK4.".
  SetPrintStatusText("PAGE 2", 1, *panel);
  EXPECT_EQ(TextOf(window->m_hWnd), "Printing PAGE 2.");
  panel->HandleEvent(kPrintStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
  EXPECT_EQ(TextOf(window->m_hWnd), title);

  // Also when the run was cancelled from the panel.
  Open();
  SetPrintStatusText("LOGO.IK4", 1, *panel);
  EXPECT_TRUE(ChooseCancel([](HWND dialog) { Click(dialog, CANCELITEM_CURRENT); }));
  panel->HandleEvent(kPrintStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
  EXPECT_EQ(TextOf(window->m_hWnd), title);

  // A name of any length is cut to the text's 255 characters.
  Open();
  SetPrintStatusText(std::string(600, 'N'), 0, *panel);
  // "Printing " takes 9 characters, which leaves 255 - 9 = 246 for the name, so the closing full
  // stop is cut off as well.
  EXPECT_EQ(ItemText(panel->m_hWnd, STATUSITEM_TEXT), "Printing " + std::string(246, 'N'));
}

// A drawing window stays while a job it issued prints it, and closes once the job is gone.
TEST_F(PrintStatusTest, ADrawingWindowRefusesToCloseWhileItsJobRuns) {
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  ASSERT_TRUE(window);
  const HWND hwnd = window->m_hWnd;
  CTargetPrinter& target = GetTargetPrinter();
  {
    // The job is tied to the window by its handle and drawing; a window with no document gives a
    // null drawing.
    CPrintPageJob job(window->Document() ? window->Document()->Drawing() : nullptr, hwnd, nullptr);
    target.runningJob = &job;
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    testkit::PumpMessages();
    EXPECT_TRUE(IsWindow(hwnd));
    // Cleared before the block ends, because the job lives on the stack and the printer would
    // otherwise keep a dangling pointer.
    target.runningJob = nullptr;
  }
  // The refused close must not leave the window disabled, or the user could not go on with the
  // drawing.
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  testkit::PumpMessages();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(PrintStatusTest, TheCancelChoiceListsTheWaitingFilesInUpperCase) {
  Pend("C:\\ART\\logo.ik4");
  // The folder is dropped and the rest is put in upper case, so this becomes "FLOOR 2.IK4"; a name
  // without a folder keeps its whole length.
  Pend("D:\\plans\\Floor 2.ik4");
  Pend("bare.ik4");
  Open();
  std::vector<std::string> lines;
  LRESULT selected = -1;
  EXPECT_TRUE(ChooseCancel([&](HWND dialog) {
    lines = Lines(dialog);
    selected = SendMessage(GetDlgItem(dialog, CANCELITEM_LIST), LB_GETCURSEL, 0, 0);
    // Posted, not sent, so the look finishes reading the dialog before the close is handled.
    PostMessage(dialog, WM_CLOSE, 0, 0);
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{"LOGO.IK4", "FLOOR 2.IK4", "BARE.IK4"}));
  EXPECT_EQ(selected, 0);
  // Closed with jobs waiting: nothing is cancelled, and the button pops up again.
  EXPECT_EQ(GetTargetPrinter().pendingJobs.size(), 3u);
  EXPECT_EQ(SendMessage(CancelButton(), WM_USER + 0, 0, 0), 0);
}

TEST_F(PrintStatusTest, CancelCurrentWithTwoWaitingStopsOnlyTheRunningJob) {
  CTargetPrinter& target = GetTargetPrinter();
  CPrintFileJob running("C:\\RUN.IK4");
  target.runningJob = &running;
  target.busy = 1;
  Pend("C:\\A.IK4");
  Pend("C:\\B.IK4");
  Open();
  EXPECT_TRUE(ChooseCancel([](HWND dialog) { Click(dialog, CANCELITEM_CURRENT); }));
  // The look only clicks the button, so this shows that the choice closes the dialog by itself.
  EXPECT_EQ(panel->CancelChoice().m_hWnd, HWND(0));
  EXPECT_EQ(running.cancelled, 1);
  EXPECT_EQ(target.pendingJobs.size(), 2u);
  // The printer stays busy because two jobs still wait; cancelling all, tested further down,
  // brings this to 0.
  EXPECT_EQ(target.busy, 1);
  target.runningJob = nullptr;
}

TEST_F(PrintStatusTest, CancelSelectedRemovesThatJobAndTheLastOneDisablesTheList) {
  CTargetPrinter& target = GetTargetPrinter();
  Pend("C:\\A.IK4");
  Pend("C:\\B.IK4");
  Open();
  std::vector<std::string> afterFirst;
  // These start as the opposite of what is expected, so the checks at the end fail if the look
  // never runs.
  bool listEnabled = true, buttonEnabled = true;
  EXPECT_TRUE(ChooseCancel([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, CANCELITEM_LIST);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    // Sent straight to the dialog, so the removal is complete when the call returns and the list
    // can be read at once. The dialog stays open after it.
    SendMessage(dialog, WM_COMMAND, CANCELITEM_SELECTED, 0);
    afterFirst = Lines(dialog);
    EXPECT_EQ(target.pendingJobs.size(), 1u);
    // EXPECT_EQ does not stop the test, so this guard keeps a wrong count from indexing an empty
    // queue.
    if (target.pendingJobs.size() == 1) {
      EXPECT_EQ(target.pendingJobs[0]->fileName, "C:\\A.IK4");
    }
    // No line is selected again by hand: after B.IK4 goes, the dialog itself must have A.IK4
    // selected for this second cancel to work.
    SendMessage(dialog, WM_COMMAND, CANCELITEM_SELECTED, 0);
    listEnabled = IsWindowEnabled(list);
    buttonEnabled = IsWindowEnabled(GetDlgItem(dialog, CANCELITEM_SELECTED));
    PostMessage(dialog, WM_CLOSE, 0, 0);
  }));
  EXPECT_EQ(afterFirst, (std::vector<std::string>{"A.IK4"}));
  EXPECT_TRUE(target.pendingJobs.empty());
  EXPECT_FALSE(listEnabled);
  EXPECT_FALSE(buttonEnabled);
}

TEST_F(PrintStatusTest, CancelAllDeletesTheWaitingJobsAndStopsTheRunningOne) {
  CTargetPrinter& target = GetTargetPrinter();
  CPrintFileJob running("C:\\RUN.IK4");
  target.runningJob = &running;
  target.busy = 1;
  Pend("C:\\A.IK4");
  Open();
  EXPECT_TRUE(ChooseCancel([](HWND dialog) { Click(dialog, CANCELITEM_ALL); }));
  EXPECT_TRUE(target.pendingJobs.empty());
  EXPECT_EQ(running.cancelled, 1);
  EXPECT_EQ(target.busy, 0);
  // The running job is a local, so the printer must let go of it before the test returns and
  // TearDown runs.
  target.runningJob = nullptr;
}

TEST_F(PrintStatusTest, WithNothingWaitingOnlyTheCurrentJobCanBeCancelled) {
  CTargetPrinter& target = GetTargetPrinter();
  CPrintFileJob running("C:\\RUN.IK4");
  target.runningJob = &running;
  Open();
  // Each starts as the opposite of its expected value, so a look that never ran cannot pass.
  bool listEnabled = true, selectedEnabled = true, currentEnabled = false;
  EXPECT_TRUE(ChooseCancel([&](HWND dialog) {
    listEnabled = IsWindowEnabled(GetDlgItem(dialog, CANCELITEM_LIST));
    selectedEnabled = IsWindowEnabled(GetDlgItem(dialog, CANCELITEM_SELECTED));
    currentEnabled = IsWindowEnabled(GetDlgItem(dialog, CANCELITEM_CURRENT));
    // Closing it with nothing waiting stops the running job.
    testkit::KeyPress(VK_ESCAPE);
  }));
  EXPECT_FALSE(listEnabled);
  EXPECT_FALSE(selectedEnabled);
  EXPECT_TRUE(currentEnabled);
  EXPECT_EQ(running.cancelled, 1);
  target.runningJob = nullptr;
}

TEST_F(PrintStatusTest, WithPrintMultipleFilesOpenTheCancelChoiceOnlyBeeps) {
  CCancelChoiceDialog::SetMultipleFilesOpenTest([] { return true; });
  Pend("C:\\A.IK4");
  Open();
  // The counter runs on across calls, so the check compares against its value just before the
  // event.
  const uint32_t beeps = platform::MessageBeepCount();
  // The event goes directly to the dialog object, without the panel's button. It answers 1,
  // handled, even though no window opens.
  EXPECT_EQ(panel->CancelChoice().HandleEvent(STATUSITEM_CANCEL, framework::EVT_EXECUTE, nullptr,
                                              nullptr),
            1);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 1);
  EXPECT_EQ(platform::LastMessageBeepType(), 0);
  EXPECT_EQ(panel->CancelChoice().m_hWnd, HWND(0));
  EXPECT_EQ(GetTargetPrinter().pendingJobs.size(), 1u);
}

TEST_F(PrintStatusTest, ThePanelAndTheCancelChoiceLookAsTheyShould) {
  Open();
  SetPrintStatusText("C:\\ART\\LOGO.IK4", 0, *panel);
  SetStatusGauge(40, *panel);
  // Paints at once, children included, since the comparison reads the pixels on the screen and a
  // pending repaint would show old contents.
  RedrawWindow(panel->m_hWnd, nullptr, 0,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(panel->m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/printing/printstatus.png"),
            "");

  Pend("C:\\ART\\logo.ik4");
  Pend("D:\\PLANS\\floor2.ik4");
  // Stays in place if the look never runs, so the final comparison fails with a readable reason.
  std::string compared = "not shown";
  EXPECT_TRUE(ChooseCancel([&](HWND dialog) {
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT d;
    GetWindowRect(dialog, &d);
    // Compared inside the look, while the dialog is still on the screen; the result is checked
    // after it has closed.
    compared = testkit::CompareWithReference(testkit::ScreenArea(d),
                                             INKSTRA_TEST_DATA + "/printing/cancelchoice.png");
    PostMessage(dialog, WM_CLOSE, 0, 0);
  }));
  EXPECT_EQ(compared, "");
}

}  // namespace
}  // namespace printing::uitest
