// Print submission and the print queue. A submitted job either runs at once in the
// foreground, the Print Status window kept alive by a private message pump at each poll of the
// target context, or waits in the target printer's pending jobs for the print queue task, a
// background task that runs them in submission order. Cancelling only sets flags that the
// jobs see at their next poll; jobs end themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/taskregistry.h"
#include "printing/targetprinter.h"
#include "win/wintypes.h"

namespace printing {

class CPrintJob;

// The messages and texts of printing (the program's string table).
inline constexpr const char* kPostScriptDriverName = "PostScript (Ornivex)";
inline constexpr uint16_t kMixedOrientationMessage = 190;
inline constexpr uint16_t kPostScriptDriverWarning = 191;
inline constexpr uint16_t kCancelPrintJobsQuestion = 28752;

// The menu items the print queue greys while it runs: Current Page, Selection, Document...
// and Target Printer....
inline constexpr uint16_t kPrintCurrentPageItem = 297;
inline constexpr uint16_t kPrintSelectionItem = 300;
inline constexpr uint16_t kPrintDocumentItem = 296;
inline constexpr uint16_t kTargetPrinterItem = 299;

// The task handler key of print progress (UpdatePrintProgress while a document prints).
inline constexpr uint32_t kPrintProgressKey = foundation::MakeHandlerKey(5, 0x1A);
// The Print Status window's Cancel button.
inline constexpr uint16_t kPrintStatusCancelId = 13;
// The print queue task's stack, and how many scheduler steps a failed creation waits before
// the job runs in the foreground instead.
inline constexpr uint32_t kPrintQueueStack = 9216;
inline constexpr int kPrintQueueCreateSteps = 64;

// Runs, queues or drops the job (null does nothing). A job of no kind, or a target without a
// printer, is deleted. background queues the job for the print queue task (started when none
// is alive; when it cannot be started the job runs in the foreground). In the foreground a
// target named kPostScriptDriverName (any case) first shows message 191 with OK and Cancel,
// Cancel deleting the job; busy is 1 while the job runs. The job is deleted afterwards.
void SubmitPrintJob(std::unique_ptr<CPrintJob> job, int16_t background, CTargetPrinter& target);

// Starts the print queue task (busy set first); 1 when it was created, 0 (busy cleared) when
// the heap had no room even after kPrintQueueCreateSteps scheduler steps.
int16_t StartPrintQueue(CTargetPrinter& target);
// The task's entry (argument: the target printer): greys the print items, runs and deletes
// the pending jobs from the head while busy, then enables the items again (Selection only
// when the selection holds a symbol).
void PrintQueueTask(uintptr_t target);

// Sets the running job's cancelled flag; clears busy when no job is pending.
void CancelRunningJob(CTargetPrinter& target);
// Deletes the pending job at a 0-based index; nothing for an index out of range.
void RemovePendingJob(CTargetPrinter& target, size_t index);
// Deletes every pending job and empties the list.
void DeleteAllPendingJobs(std::vector<std::unique_ptr<CPrintJob>>& jobs);

// The question asked before the program closes: 1 (close) when nothing prints; else message
// 28752 with Yes and No, No answering 0. Yes deletes the pending jobs and cancels the running
// one; when the queue task prints, it is run until it has ended and 1 comes back. A job that
// runs in the foreground cannot end under its own poll: it is cancelled, 0 comes back and the
// close is asked for again (repeatClose) once the job has ended.
int16_t QueryCancelPrintJobs(CTargetPrinter& target);

// Whether a job that the window issued is running (a document window refuses to close then).
bool IsWindowPrinting(const CTargetPrinter& target, HWND window);

// The abort callback of the target context: 0 when the current job was cancelled. Inside a
// background task it yields once (with UpdatePrintProgress as the print progress handler),
// a cancelled task cancelling the current job; in the foreground it pumps the Print Status
// window's messages and answers 1.
int16_t PollPrintAbort();

// The foreground pump: takes every waiting message. Input and commands for other windows are
// dropped, the first button press or key of one pump beeping; the status window's keys are
// dropped too, but the release of Esc presses its Cancel button (WM_COMMAND 13). Everything
// else is dispatched. A WM_QUIT is put back and ends the pump. Always 0.
int16_t PumpPrintStatusMessages(HWND statusWindow);

// The print loops' progress: the number of steps a document takes (0 when unknown) and one
// step more; the gauge shows steps x 100 / total, at most 100 (100 without a total).
void ResetPrintProgress(uint32_t total);
void UpdatePrintProgress();
// The percentage of steps out of total (64-bit products; 100 without a total).
int16_t ProgressPercent(uint64_t steps, uint64_t total);

}  // namespace printing
