/*
 * Runs each submitted job either at once under the caller or from a background task that takes the
 * target's pending jobs from the head of the list. The target's busy flag keeps the task's loop
 * alive, and the foreground path sets it too while its job runs. Cancelling only marks a job:
 * PollPrintAbort turns the mark into an answer of 0, and the job then unwinds by itself. The
 * foreground job is also kept in g_foregroundJob, so that a request to close the program can
 * cancel it, be refused, and be repeated once the job is deleted.
 */
#include "printing/printqueue.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/waitcursor.h"
#include "printing/backgroundtask.h"
#include "printing/printjob.h"
#include "printing/upcalls.h"
#include "win/kernel.h"
#include "win/user.h"

namespace printing {

namespace {

// The job SubmitPrintJob runs in the foreground, null otherwise.
CPrintJob* g_foregroundJob = nullptr;
// A close refused while a foreground job ran: asked for again once it has ended.
bool g_closeAfterJob = false;

uint32_t g_progressTotal = 0;
uint32_t g_progressSteps = 0;

bool IsKeyMessage(UINT message) {
  return message >= WM_KEYFIRST && message <= 0x108;
}

// WM_COMMAND is not counted as input here, so the pump tests for it separately.
bool IsInputMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= 0x209) ||
         (message >= WM_NCMOUSEMOVE && message <= 0xA9) || IsKeyMessage(message);
}

void EnablePrintMenuItems(bool enable) {
  const PrintingUpcalls& calls = GetPrintingUpcalls();
  HMENU menu = calls.frameMenu();
  if (!menu) return;
  const UINT on = MF_BYCOMMAND | MF_ENABLED, off = MF_BYCOMMAND | MF_GRAYED;
  EnableMenuItem(menu, kPrintCurrentPageItem, enable ? on : off);
  const document::CViewRecord* view = document::GetActiveView();
  const bool selection = view && view->selection.count > 0;
  EnableMenuItem(menu, kPrintSelectionItem, enable && selection ? on : off);
  EnableMenuItem(menu, kPrintDocumentItem, enable ? on : off);
  EnableMenuItem(menu, kTargetPrinterItem, enable ? on : off);
}

}  // namespace

void SubmitPrintJob(std::unique_ptr<CPrintJob> job, int16_t background, CTargetPrinter& target) {
  if (!job || !job->IsValid() || !target.IsPrinterSet()) return;
  if (background) {
    // A live task is reused. One that has already left its loop has cleared queueTaskStarted, so
    // the job then runs in the foreground instead of joining a list that nothing drains.
    if (!target.queueTask.task) target.queueTaskStarted = StartPrintQueue(target);
    if (target.queueTaskStarted) {
      if (foundation::TryAppend(target.pendingJobs, std::move(job))) return;
      // A failed append may still have consumed the job; only a job still held here can go on to
      // the foreground.
      if (!job) return;
    }
  }
  if (strcasecmp(target.selection.device.c_str(), kPostScriptDriverName) == 0 &&
      foundation::ShowMessageFmt(kPostScriptDriverWarning, foundation::FormatArg(), 0,
                                 MB_OKCANCEL | MB_ICONEXCLAMATION, 0) != IDOK)
    return;
  const int16_t queueBusy = target.busy;
  CPrintJob* const outer = g_foregroundJob;
  g_foregroundJob = job.get();
  target.busy = 1;
  job->Run(target);
  // The queue task, when it still has work, keeps running.
  target.busy = queueBusy && target.queueTask.task ? 1 : 0;
  // The pump may dispatch a message that submits another job, so the outer job is put back and a
  // refused close waits until the outermost one has ended.
  g_foregroundJob = outer;
  job.reset();
  if (g_closeAfterJob && !g_foregroundJob) {
    g_closeAfterJob = false;
    GetPrintingUpcalls().repeatClose();
  }
}

int16_t StartPrintQueue(CTargetPrinter& target) {
  target.busy = 1;
  auto create = [&] {
    return CreateBackgroundTask(0, &PrintQueueTask, reinterpret_cast<uintptr_t>(&target),
                                &target.queueTask, kPrintQueueStack);
  };
  if (create()) return 1;
  // Finished tasks give their stacks back; when none does, the job runs in the foreground.
  foundation::CWaitCursorScope wait;
  // With the first try above, this makes up to 65 attempts, each retry following one scheduler
  // step.
  for (int step = 0; step < kPrintQueueCreateSteps; ++step) {
    RunBackgroundTasks();
    if (create()) return 1;
  }
  target.busy = 0;
  return 0;
}

void PrintQueueTask(uintptr_t argument) {
  CTargetPrinter& target = *reinterpret_cast<CTargetPrinter*>(argument);
  EnablePrintMenuItems(false);
  while (target.busy) {
    if (target.pendingJobs.empty()) {
      target.busy = 0;
      break;
    }
    std::unique_ptr<CPrintJob> job = std::move(target.pendingJobs.front());
    // The job leaves the list before it runs, so removing pending jobs cannot delete the one that
    // is printing.
    target.pendingJobs.erase(target.pendingJobs.begin());
    job->Run(target);
    job.reset();
  }
  target.queueTaskStarted = 0;
  EnablePrintMenuItems(true);
}

void CancelRunningJob(CTargetPrinter& target) {
  if (target.runningJob) target.runningJob->cancelled = 1;
  if (target.pendingJobs.empty()) target.busy = 0;
}

void RemovePendingJob(CTargetPrinter& target, size_t index) {
  if (index >= target.pendingJobs.size()) return;
  std::unique_ptr<CPrintJob> job = std::move(target.pendingJobs[index]);
  // The local pointer keeps the job alive past the erase, so its deletion on return meets a
  // consistent list.
  target.pendingJobs.erase(target.pendingJobs.begin() + std::ptrdiff_t(index));
}

void DeleteAllPendingJobs(std::vector<std::unique_ptr<CPrintJob>>& jobs) {
  // A job's deletion may show a message, whose pump must not find the list half emptied.
  std::vector<std::unique_ptr<CPrintJob>> taken;
  taken.swap(jobs);
  taken.clear();
}

int16_t QueryCancelPrintJobs(CTargetPrinter& target) {
  if (!target.busy) return 1;
  if (foundation::ShowMessageFmt(kCancelPrintJobsQuestion, foundation::FormatArg(), 0,
                                 MB_YESNO | MB_ICONEXCLAMATION, 0) != IDYES)
    return 0;
  DeleteAllPendingJobs(target.pendingJobs);
  if (target.runningJob) target.runningJob->cancelled = 1;
  if (g_foregroundJob) {
    g_foregroundJob->cancelled = 1;
    g_closeAfterJob = true;
    return 0;
  }
  // Each resume lets the cancelled job reach its next poll; the pending list is already empty, so
  // the task ends after that job.
  while (target.queueTask.task) {
    if (!ResumeBackgroundTask(&target.queueTask) && target.queueTask.task) {
      // The task cannot be switched into from here (it waits under this very step).
      CancelBackgroundTask(&target.queueTask);
      break;
    }
  }
  target.busy = 0;
  return 1;
}

bool IsWindowPrinting(const CTargetPrinter& target, HWND window) {
  return window && target.runningJob && target.runningJob->owner == window;
}

int16_t PollPrintAbort() {
  CPrintJob* job = CurrentPrintJob();
  if (job && job->cancelled) return 0;
  if (CurrentBackgroundTask()) {
    const foundation::TaskHandler saved = foundation::LookupTaskHandler(kPrintProgressKey);
    foundation::RegisterHandler(kPrintProgressKey, &UpdatePrintProgress);
    const int16_t result = PollAbortProc();
    foundation::RegisterHandler(kPrintProgressKey, saved);
    // A cancelled task is recorded in the job, so later polls answer 0 at the first test without
    // yielding again.
    if (!result && job) job->cancelled = 1;
    return result;
  }
  PumpPrintStatusMessages(GetPrintingUpcalls().printStatusWindow());
  // The pump may have delivered a press of Cancel, so the flag is read again after it.
  return job && job->cancelled ? 0 : 1;
}

int16_t PumpPrintStatusMessages(HWND status) {
  if (status && !IsWindow(status)) status = 0;
  bool beeped = false;
  auto beepOnce = [&] {
    if (beeped) return;
    MessageBeep(MB_ICONEXCLAMATION);
    beeped = true;
  };
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message is reposted and the loop left at once, since another peek would fetch the
      // same message again.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    const bool ours = status && (msg.hwnd == status || IsChild(status, msg.hwnd));
    if (ours) {
      if (IsKeyMessage(msg.message)) {
        if (msg.message == WM_KEYUP && msg.wParam == VK_ESCAPE)
          SendMessage(status, WM_COMMAND, kPrintStatusCancelId, 0);
        else
          beepOnce();
        continue;
      }
      DispatchMessage(&msg);
      continue;
    }
    if (IsInputMessage(msg.message) || msg.message == WM_COMMAND) {
      const UINT m = msg.message;
      if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_NCLBUTTONDOWN ||
          m == WM_NCRBUTTONDOWN || IsKeyMessage(m))
        beepOnce();
      // Mouse moves and button releases are dropped without a beep.
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

void ResetPrintProgress(uint32_t total) {
  g_progressTotal = total;
  g_progressSteps = 0;
}

int16_t ProgressPercent(uint64_t steps, uint64_t total) {
  if (!total) return 100;
  // 3 steps of 8 give 300 / 8 = 37, and 9 of 8 give 112, cut to 100.
  return int16_t(std::min<uint64_t>(steps * 100 / total, 100));
}

void UpdatePrintProgress() {
  if (g_progressTotal) ++g_progressSteps;
  GetPrintingUpcalls().setPrintGauge(ProgressPercent(g_progressSteps, g_progressTotal));
}

}  // namespace printing
