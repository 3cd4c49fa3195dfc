// Background tasks: the program's only concurrency. A task is a function that runs on a stack
// of its own, gives control back at its poll points (YieldBackgroundTask) and is resumed by a
// later scheduler step. The application's idle step and every mouse move run one step
// (RunBackgroundTasks); long loops in the foreground run steps themselves to keep the tasks
// moving. The view repaint, the print queue, previews, the loading of profile lists, the
// spelling check and the refresh of the command buttons run this way.
//
// Nothing is pre-empted and nothing is stopped by force: cancelling a task makes its pending
// and every later yield answer 0 and runs it once, so that it can end on its own stack.
// Steps nest: a task may run a step itself (directly or through a message loop); it waits
// meanwhile and is the current task again when that step ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
struct Fiber;
}

namespace printing {

struct BackgroundTask;

// The creator's two words. A task counts as alive exactly while task is not null; the
// scheduler clears it when it frees the task, which is how an owner learns that it is gone.
struct BackgroundTaskHandle {
  int16_t cancel = 0;  // 1 once CancelBackgroundTask was called
  BackgroundTask* task = nullptr;
};

// The flag word of a task.
enum : uint16_t {
  TASK_REQUEUE_AT_HEAD = 0x0001,  // the creation option: a yield puts it back at the head
  TASK_STARTED = 0x0002,          // the scheduler took it once (never cleared)
  TASK_RUNNING = 0x0004,          // its stack is active, or waits under a step it runs
};

// The entry of a task, run on the task's own stack with the creator's argument. An exception
// that leaves it ends the task; it is reported to the debugger output.
using BackgroundTaskEntry = void (*)(uintptr_t argument);

struct BackgroundTask {
  uint16_t flags = 0;
  BackgroundTaskHandle* handle = nullptr;
  BackgroundTaskEntry entry = nullptr;
  uintptr_t argument = 0;
  // The stack size kept (even, at least 1024 bytes); the fiber's stack is far larger.
  uint32_t stackBytes = 0;
  platform::Fiber* fiber = nullptr;
};

// The stack size a task asking for requested bytes keeps: even (the lowest bit cleared) and
// at least 1024.
uint32_t BackgroundTaskStackSize(uint32_t requested);

// Queues a new task at the head of the queue (the most recently created task runs first).
// flags: TASK_REQUEUE_AT_HEAD or 0. A given handle is set to (0, the task). 0 when the task
// or its stack cannot be had; the handle is then untouched.
int16_t CreateBackgroundTask(uint16_t flags, BackgroundTaskEntry entry, uintptr_t argument,
                             BackgroundTaskHandle* handle, uint32_t stackBytes);

// One scheduler step: the head task runs until it yields or ends. A task that ended is freed
// in this step; one that yielded goes back to the head (TASK_REQUEUE_AT_HEAD) or the tail.
// 1 when tasks are still queued afterwards.
int16_t RunBackgroundTasks();

// At a poll point of task code: gives control back to the step that runs the task and
// answers, once resumed, 0 when the task was cancelled (the task then ends), else 1.
// Outside any task it does nothing and answers 1, so foreground code shares the poll points.
int16_t YieldBackgroundTask();

// Runs the handle's task now: moves it to the head of the queue and runs one step; the
// step's result. 0 without a task, and for a task that is running or waits under a step it
// runs (its stack is in use: it is never switched into twice).
int16_t ResumeBackgroundTask(BackgroundTaskHandle* handle);

// Nothing without a task. Sets the cancel word; a task that never started is taken out of
// the queue and freed, a started one is resumed once so that its pending yield answers 0.
// A running task is not resumed: it sees the cancel word at its next yield.
void CancelBackgroundTask(BackgroundTaskHandle* handle);

// Clears the task word of the task's handle, takes the task out of the queue and frees it.
// Refused for a running task. A started task that did not end is freed without running the
// rest of its entry (its stack objects are not destroyed): cancel it to let it end.
void FreeBackgroundTask(BackgroundTask* task);

// The switch onto the task's stack and back: 0 when its entry returned, 1 when it yielded,
// -1 when it cannot be run (it ended, or its stack is in use). A task current before is kept
// on the suspended list and is current again afterwards.
int16_t SwitchToBackgroundTask(BackgroundTask* task);

// The yield and abort procedure of task code: each stack keeps its own exception state, so
// this is the plain yield.
int16_t PollAbortProc();

// The task whose stack is active, null on the program's own stack.
BackgroundTask* CurrentBackgroundTask();
// The abort poll of drawing code that may run either way: inside a task the task's yield
// (PollAbortProc), on the program's own stack 1.
int16_t PollWhenAborting();
// 1 while the tick count has not gone past the deadline, else 0. Compared as a difference, so
// that the wrap of the tick count does not end a wait early.
int16_t TickDeadlineNotPassed(uint32_t deadline);
// The number of queued tasks (not the running ones).
size_t QueuedBackgroundTaskCount();

}  // namespace printing
