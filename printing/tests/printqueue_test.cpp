// Print submission and the print queue: what is dropped, the PostScript driver warning, busy
// during a foreground run, the queue task's order, menu and cancels, the shut-down question,
// the abort callback, the foreground pump and the progress percentages.
#include "printing/printqueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/viewrecord.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"
#include "printing/tests/printfixtures.h"
#include "printing/upcalls.h"

namespace printing {
namespace {

using namespace fixtures;

// The upcalls are lambdas without captures, so what they return or record must live outside the
// fixture. SetUp has to reset it, or counts and gauge readings would carry over into the next
// test.
HMENU g_menu = 0;
document::CViewRecord g_view;
int g_repeatedCloses = 0;
HWND g_status = 0;
std::vector<int16_t> g_gauge;

// Each test gets a target with a named printer, an empty job log, a menu with the four print items
// and a view without a selection. Jobs write "run n" and "gone n" to the log, so one comparison
// shows order, execution and deletion together.
class PrintQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    JobLog().clear();
    Seen().clear();
    g_menu = CreatePopupMenu();
    for (UINT id :
         {kPrintDocumentItem, kPrintCurrentPageItem, kPrintSelectionItem, kTargetPrinterItem})
      AppendMenu(g_menu, MF_STRING, id, "item");
    g_view.selection.count = 0;
    document::SetActiveView(&g_view);
    g_repeatedCloses = 0;
    g_status = 0;
    g_gauge.clear();
    PrintingUpcalls calls;
    calls.frameMenu = [] { return g_menu; };
    calls.repeatClose = [] { ++g_repeatedCloses; };
    calls.printStatusWindow = [] { return g_status; };
    calls.setPrintGauge = [](int16_t percent) { g_gauge.push_back(percent); };
    m_calls = std::make_unique<CScopedPrintingUpcalls>(calls);
    NamePrinter(target);
  }
  void TearDown() override {
    // A test may stop early with its queue still alive. The task is cancelled and the scheduler
    // run dry before the waiting jobs are deleted, and the upcalls go before the menu they hand
    // out.
    CancelBackgroundTask(&target.queueTask);
    while (RunBackgroundTasks()) {
    }
    DeleteAllPendingJobs(target.pendingJobs);
    m_calls.reset();
    document::SetActiveView(nullptr);
    DestroyMenu(g_menu);
  }
  bool Greyed(UINT id) const { return (GetMenuState(g_menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  // Gives the scheduler up to 100 steps while the queue task exists. The bound turns a queue that
  // does not end into failed expectations instead of a hang.
  void RunQueue() {
    for (int i = 0; i < 100 && target.queueTask.task; ++i) RunBackgroundTasks();
  }

  CTargetPrinter target;
  CMessageCapture messages;
  std::unique_ptr<CScopedPrintingUpcalls> m_calls;
};

using Log = std::vector<std::string>;

TEST_F(PrintQueueTest, InvalidJobsAndAnUnsetPrinterDeleteTheJobUnrun) {
  // Five submissions give four log entries, as the null job has nothing to delete. Job 2 asks for
  // the background, and its refusal must still leave no queue task. Job 4 shows that a device name
  // alone does not make a printer set.
  SubmitPrintJob(nullptr, 0, target);
  SubmitPrintJob(std::make_unique<CTestJob>(1, PRINTJOB_INVALID), 0, target);
  SubmitPrintJob(std::make_unique<CTestJob>(2, 7), 1, target);
  CTargetPrinter none;
  SubmitPrintJob(std::make_unique<CTestJob>(3), 0, none);
  none.selection.device = "Laser";
  SubmitPrintJob(std::make_unique<CTestJob>(4), 0, none);
  EXPECT_EQ(JobLog(), (Log{"gone 1", "gone 2", "gone 3", "gone 4"}));
  EXPECT_EQ(target.queueTask.task, nullptr);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(PrintQueueTest, ThePostScriptDriverOfAnyCaseAsksFirstAndCancelDeletesTheJob) {
  // The whole name is compared without regard to case, so the last row, with " 2" added, is a
  // different driver. Its answer is IDCANCEL: if the question were asked by mistake, the job would
  // not run either.
  const struct {
    const char* device;
    int16_t answer;
    bool asked, ran;
  } cases[] = {
      {"PostScript (Ornivex)", IDOK, true, true},
      {"postscript (ornivex)", IDCANCEL, true, false},
      {"POSTSCRIPT (ORNIVEX)", IDOK, true, true},
      {"PostScript (Ornivex) 2", IDCANCEL, false, true},
  };
  for (const auto& c : cases) {
    JobLog().clear();
    Shown().clear();
    Answer() = c.answer;
    NamePrinter(target, c.device);
    SubmitPrintJob(std::make_unique<CTestJob>(1), 0, target);
    ASSERT_EQ(Shown().size(), c.asked ? 1u : 0u) << c.device;
    if (c.asked) {
      EXPECT_EQ(Shown()[0].text, MessageText(kPostScriptDriverWarning));
      EXPECT_EQ(Shown()[0].style, MB_OKCANCEL | MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(JobLog(), c.ran ? (Log{"run 1", "gone 1"}) : (Log{"gone 1"})) << c.device;
  }
  // The check in the loop takes its expected text from MessageText too, so a missing string would
  // match an empty box. This rules that out.
  EXPECT_NE(MessageText(kPostScriptDriverWarning), "");
}

TEST_F(PrintQueueTest, BusyIsSetWhileAForegroundJobRuns) {
  auto job = std::make_unique<CTestJob>(1);
  int16_t busy = -1;
  job->body = [&](CTestJob&, CTargetPrinter& t) { busy = t.busy; };
  SubmitPrintJob(std::move(job), 0, target);
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(target.busy, 0);
  EXPECT_EQ(JobLog(), (Log{"run 1", "gone 1"}));
}

TEST_F(PrintQueueTest, BackgroundJobsRunInSubmissionOrderWithThePrintItemsGreyed) {
  std::vector<bool> greyed;
  auto first = std::make_unique<CTestJob>(1);
  first->body = [&](CTestJob&, CTargetPrinter& t) {
    for (UINT id :
         {kPrintCurrentPageItem, kPrintSelectionItem, kPrintDocumentItem, kTargetPrinterItem})
      greyed.push_back(Greyed(id));
    // Submitted while the queue runs: appended behind the job waiting already.
    SubmitPrintJob(std::make_unique<CTestJob>(3), 1, t);
  };
  SubmitPrintJob(std::move(first), 1, target);
  SubmitPrintJob(std::make_unique<CTestJob>(2), 1, target);
  // Submitting to the background just fills the list: busy is already 1 and two jobs wait, but
  // none runs until RunQueue steps the scheduler.
  EXPECT_TRUE(JobLog().empty());
  EXPECT_EQ(target.busy, 1);
  EXPECT_EQ(target.pendingJobs.size(), 2u);
  RunQueue();
  EXPECT_EQ(JobLog(), (Log{"run 1", "gone 1", "run 2", "gone 2", "run 3", "gone 3"}));
  EXPECT_EQ(greyed, std::vector<bool>(4, true));
  EXPECT_EQ(target.busy, 0);
  EXPECT_EQ(target.queueTaskStarted, 0);
  EXPECT_EQ(target.queueTask.task, nullptr);
  EXPECT_FALSE(Greyed(kPrintCurrentPageItem));
  EXPECT_FALSE(Greyed(kPrintDocumentItem));
  EXPECT_FALSE(Greyed(kTargetPrinterItem));
  // The selection item follows the view: selection.count is 0 here, so it stays greyed after the
  // queue ends. With a count of 1 the next run enables it.
  EXPECT_TRUE(Greyed(kPrintSelectionItem));

  g_view.selection.count = 1;
  SubmitPrintJob(std::make_unique<CTestJob>(4), 1, target);
  RunQueue();
  EXPECT_FALSE(Greyed(kPrintSelectionItem));
}

// A body that polls like a print loop until the abort callback says stop.
void PollUntilStopped(CTestJob& job, CTargetPrinter&) {
  // A queued job's poll hands control back to the scheduler, which lets a test act while this loop
  // is still going. The limit of 1000 polls ends the loop if a cancel is missed, and the log then
  // says "ran out".
  int polls = 0;
  while (PollPrintAbort() && ++polls < 1000) {
  }
  JobLog().push_back(job.cancelled ? "stopped" : "ran out");
}

TEST_F(PrintQueueTest, CancelRunningJobStopsOnlyTheRunningJob) {
  auto first = std::make_unique<CTestJob>(1);
  first->body = PollUntilStopped;
  SubmitPrintJob(std::move(first), 1, target);
  SubmitPrintJob(std::make_unique<CTestJob>(2), 1, target);
  SubmitPrintJob(std::make_unique<CTestJob>(3), 1, target);
  RunBackgroundTasks();
  RunBackgroundTasks();
  ASSERT_NE(target.runningJob, nullptr);
  CancelRunningJob(target);
  EXPECT_EQ(target.busy, 1);
  RunQueue();
  EXPECT_EQ(JobLog(), (Log{"run 1", "stopped", "gone 1", "run 2", "gone 2", "run 3", "gone 3"}));
}

TEST_F(PrintQueueTest, RemovingPendingJobsDeletesThemAndCancellingTheLastClearsBusy) {
  auto first = std::make_unique<CTestJob>(1);
  first->body = PollUntilStopped;
  SubmitPrintJob(std::move(first), 1, target);
  for (int n : {2, 3, 4}) SubmitPrintJob(std::make_unique<CTestJob>(n), 1, target);
  RunBackgroundTasks();
  // The index counts the waiting jobs {2, 3, 4}; the running job 1 has left the list, so index 1
  // is job 3. Index 9 is past the end and removes nothing.
  RemovePendingJob(target, 1);
  RemovePendingJob(target, 9);
  EXPECT_EQ(JobLog(), (Log{"run 1", "gone 3"}));
  DeleteAllPendingJobs(target.pendingJobs);
  EXPECT_TRUE(target.pendingJobs.empty());
  // With no job waiting, the cancel clears busy straight away, before RunQueue gives the queue
  // task another step.
  CancelRunningJob(target);
  EXPECT_EQ(target.busy, 0);
  RunQueue();
  EXPECT_EQ(JobLog(), (Log{"run 1", "gone 3", "gone 2", "gone 4", "stopped", "gone 1"}));
  EXPECT_EQ(target.queueTask.task, nullptr);
}

TEST_F(PrintQueueTest, TheShutDownQuestionIsAskedOnlyWhileBusyAndNoKeepsTheQueueRunning) {
  EXPECT_EQ(QueryCancelPrintJobs(target), 1);
  EXPECT_TRUE(Shown().empty());

  auto first = std::make_unique<CTestJob>(1);
  first->body = PollUntilStopped;
  SubmitPrintJob(std::move(first), 1, target);
  SubmitPrintJob(std::make_unique<CTestJob>(2), 1, target);
  RunBackgroundTasks();
  Answer() = IDNO;
  EXPECT_EQ(QueryCancelPrintJobs(target), 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, "Cancel print job(s)?");
  EXPECT_EQ(Shown()[0].style, MB_YESNO | MB_ICONEXCLAMATION);
  EXPECT_EQ(target.pendingJobs.size(), 1u);
  EXPECT_NE(target.queueTask.task, nullptr);

  Answer() = IDYES;
  // Yes completes the shut-down inside this call, without a scheduler step by the test. The log
  // gives the order: waiting job 2 is deleted first, then job 1's body sees the cancel and that
  // job goes.
  EXPECT_EQ(QueryCancelPrintJobs(target), 1);
  EXPECT_EQ(target.queueTask.task, nullptr);
  EXPECT_EQ(target.busy, 0);
  EXPECT_EQ(JobLog(), (Log{"run 1", "gone 2", "stopped", "gone 1"}));
}

TEST_F(PrintQueueTest, AForegroundJobIsCancelledAndTheCloseAskedAgainOnceItEnded) {
  auto job = std::make_unique<CTestJob>(1);
  int16_t answer = -1;
  int repeatedDuringJob = -1;
  job->body = [&](CTestJob& self, CTargetPrinter& t) {
    Answer() = IDYES;
    // The question comes from within the job's own body, so the job cannot end before the call
    // returns. The answer is therefore 0 even after Yes: the job is marked cancelled, and the
    // close is repeated once the job is over.
    answer = QueryCancelPrintJobs(t);
    repeatedDuringJob = g_repeatedCloses;
    EXPECT_EQ(self.cancelled, 1);
    EXPECT_EQ(PollPrintAbort(), 0);
  };
  SubmitPrintJob(std::move(job), 0, target);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(repeatedDuringJob, 0);
  EXPECT_EQ(g_repeatedCloses, 1);
  EXPECT_EQ(QueryCancelPrintJobs(target), 1);
  EXPECT_EQ(g_repeatedCloses, 1);
}

TEST_F(PrintQueueTest, TheWindowOfARunningJobIsPrinting) {
  HWND window = NotingWindow();
  auto job = std::make_unique<CTestJob>(1, PRINTJOB_PAGE, window);
  bool during = false;
  job->body = [&](CTestJob&, CTargetPrinter& t) { during = IsWindowPrinting(t, window); };
  SubmitPrintJob(std::move(job), 0, target);
  EXPECT_TRUE(during);
  EXPECT_FALSE(IsWindowPrinting(target, window));
  EXPECT_FALSE(IsWindowPrinting(target, 0));
  DestroyWindow(window);
}

TEST_F(PrintQueueTest, ThePumpDropsInputForOtherWindowsWithOneBeepAndEscCancels) {
  HWND status = NotingWindow();
  HWND button = NotingWindow(status);
  HWND other = NotingWindow();
  // Messages from creating the windows are delivered and forgotten first, so the checks below see
  // just what the test posts. Beeps are compared as a difference from the count taken here.
  testkit::PumpMessages();
  Seen().clear();
  const uint32_t beeps = platform::MessageBeepCount();
  PostMessage(other, WM_LBUTTONDOWN, 0, 0);
  PostMessage(other, WM_KEYDOWN, 'A', 0);
  PostMessage(other, WM_RBUTTONDOWN, 0, 0);
  PostMessage(other, WM_COMMAND, 5, 0);
  PostMessage(other, WM_USER + 7, 0, 0);
  PostMessage(button, WM_USER + 8, 0, 0);
  // Esc released on a child of the status window becomes the cancel command for the status window
  // itself, and the key message is not passed on.
  PostMessage(button, WM_KEYUP, VK_ESCAPE, 0);
  EXPECT_EQ(PumpPrintStatusMessages(status), 0);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 1);
  EXPECT_EQ(platform::LastMessageBeepType(), MB_ICONEXCLAMATION);
  for (UINT m : {UINT(WM_LBUTTONDOWN), UINT(WM_KEYDOWN), UINT(WM_RBUTTONDOWN), UINT(WM_COMMAND)})
    EXPECT_FALSE(WasSeen(other, m)) << m;
  EXPECT_TRUE(WasSeen(other, WM_USER + 7));
  EXPECT_TRUE(WasSeen(button, WM_USER + 8));
  EXPECT_FALSE(WasSeen(button, WM_KEYUP));
  EXPECT_TRUE(WasSeen(status, WM_COMMAND, kPrintStatusCancelId));

  // A second pump beeps again; the status window's own keys are dropped with it.
  PostMessage(status, WM_KEYDOWN, 'B', 0);
  PostMessage(other, WM_KEYDOWN, 'B', 0);
  PumpPrintStatusMessages(status);
  EXPECT_EQ(platform::MessageBeepCount(), beeps + 2);
  EXPECT_FALSE(WasSeen(status, WM_KEYDOWN));
  for (HWND w : {other, status}) DestroyWindow(w);
}

TEST_F(PrintQueueTest, TheForegroundAbortPumpsTheStatusWindowAndSeesACancel) {
  g_status = NotingWindow();
  testkit::PumpMessages();
  auto job = std::make_unique<CTestJob>(1);
  std::vector<int16_t> answers;
  job->body = [&](CTestJob& self, CTargetPrinter&) {
    // The first poll delivers this message, which shows that polling in the foreground pumps, and
    // answers 1 to go on. Setting cancelled makes the second answer 0.
    PostMessage(g_status, WM_USER + 9, 0, 0);
    answers.push_back(PollPrintAbort());
    self.cancelled = 1;
    answers.push_back(PollPrintAbort());
  };
  SubmitPrintJob(std::move(job), 0, target);
  EXPECT_EQ(answers, (std::vector<int16_t>{1, 0}));
  EXPECT_TRUE(WasSeen(g_status, WM_USER + 9));
  DestroyWindow(g_status);
}

// A task that makes the next task stack fail again at every scheduler step.
void KeepStacksFailing(uintptr_t) {
  // FailNth refuses one stack, so the fault is armed again before each yield. The loop leaves when
  // YieldBackgroundTask returns zero, here once the task is cancelled.
  do {
    platform::FailNth(platform::FAULT_TASK_STACK, 1);
  } while (YieldBackgroundTask());
}

TEST_F(PrintQueueTest, AQueueThatCannotStartRetriesABoundedTimeThenPrintsInTheForeground) {
  // One stack refused: a scheduler step later the queue starts.
  platform::FailNth(platform::FAULT_TASK_STACK, 1);
  SubmitPrintJob(std::make_unique<CTestJob>(1), 1, target);
  EXPECT_NE(target.queueTask.task, nullptr);
  EXPECT_TRUE(JobLog().empty());
  RunQueue();
  EXPECT_EQ(JobLog(), (Log{"run 1", "gone 1"}));

  // Never a stack: the job prints at once instead of the program waiting for ever.
  BackgroundTaskHandle failing;
  ASSERT_TRUE(CreateBackgroundTask(TASK_REQUEUE_AT_HEAD, &KeepStacksFailing, 0, &failing, 4096));
  // This step arms the fault before the job is submitted. The failing task had to be created
  // earlier, while a stack could still be had.
  RunBackgroundTasks();
  SubmitPrintJob(std::make_unique<CTestJob>(2), 1, target);
  // The task goes first and the faults second; in the other order a fault it armed last could hit
  // a later stack.
  CancelBackgroundTask(&failing);
  platform::ClearFaults();
  EXPECT_EQ(JobLog(), (Log{"run 1", "gone 1", "run 2", "gone 2"}));
  EXPECT_EQ(target.queueTask.task, nullptr);
  EXPECT_EQ(target.queueTaskStarted, 0);
  EXPECT_EQ(target.busy, 0);
}

TEST_F(PrintQueueTest, ProgressIsAPercentageOfTheTotalInSixtyFourBits) {
  // A total of 0 counts as finished, and steps beyond the total stay at 100. Fractions are cut
  // off, so 2999999999 of 3000000000 gives 99. The large rows need more than 32 bits: 1500000000 *
  // 100 is 150000000000.
  const struct {
    uint64_t steps, total;
    int16_t percent;
  } cases[] = {{0, 0, 100},
               {5, 0, 100},
               {1, 4, 25},
               {4, 4, 100},
               {9, 4, 100},
               {1500000000, 3000000000u, 50},
               {2999999999u, 3000000000u, 99},
               {30000000, 3000000000u, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(ProgressPercent(c.steps, c.total), c.percent) << c.steps << "/" << c.total;

  ResetPrintProgress(4);
  // One step more than the total of 4: the gauge reads 25, 50, 75, 100 and then holds at 100.
  for (int i = 0; i < 5; ++i) UpdatePrintProgress();
  EXPECT_EQ(g_gauge, (std::vector<int16_t>{25, 50, 75, 100, 100}));
  g_gauge.clear();
  ResetPrintProgress(0);
  UpdatePrintProgress();
  EXPECT_EQ(g_gauge, (std::vector<int16_t>{100}));
}

}  // namespace
}  // namespace printing
