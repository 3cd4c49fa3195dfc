// The scheduler over the platform's fibers: the queue, the suspended list of the tasks that
// wait under a nested step, and the current task. Each fiber keeps its own exception state, so
// a task may yield inside a catch block without disturbing the stack that runs it.
#include "printing/backgroundtask.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "platform/tasks.h"
#include "win/kernel.h"

namespace printing {
namespace {

struct SchedulerState {
  // The queue, head first. Both lists have room for every live task, reserved when a task is
  // created, so that requeuing a task or suspending one never needs memory.
  std::vector<BackgroundTask*> queue;
  std::vector<BackgroundTask*> suspended;
  BackgroundTask* current = nullptr;
  size_t live = 0;
};

// Alive until the process ends, so that owners destroyed at exit (the target printer cancels
// its queue task then) still find the scheduler.
SchedulerState& State() {
  static SchedulerState* state = new SchedulerState;
  return *state;
}

void RemoveFromQueue(BackgroundTask* task) {
  auto& queue = State().queue;
  auto it = std::find(queue.begin(), queue.end(), task);
  if (it != queue.end()) queue.erase(it);
}

// The fiber's entry: the task's own, with nothing let out of the task's stack.
void RunEntry(uintptr_t argument) {
  auto* task = reinterpret_cast<BackgroundTask*>(argument);
  try {
    task->entry(task->argument);
  } catch (const std::exception& e) {
    OutputDebugString(
        ("background task ended by an exception: " + std::string(e.what()) + "\r\n").c_str());
  } catch (...) {
    OutputDebugString("background task ended by an exception\r\n");
  }
}

}  // namespace

uint32_t BackgroundTaskStackSize(uint32_t requested) {
  const uint32_t even = requested & ~1u;
  return even < 1024 ? 1024 : even;
}

int16_t CreateBackgroundTask(uint16_t flags, BackgroundTaskEntry entry, uintptr_t argument,
                             BackgroundTaskHandle* handle, uint32_t stackBytes) {
  if (!entry) return 0;
  SchedulerState& s = State();
  if (!foundation::TryReserve(s.queue, s.live + 1) ||
      !foundation::TryReserve(s.suspended, s.live + 1)) {
    return 0;
  }
  std::unique_ptr<BackgroundTask> task = foundation::TryNew<BackgroundTask>();
  if (!task) return 0;
  task->flags = flags & TASK_REQUEUE_AT_HEAD;
  task->entry = entry;
  task->argument = argument;
  task->stackBytes = BackgroundTaskStackSize(stackBytes);
  task->fiber =
      platform::FiberCreate(&RunEntry, reinterpret_cast<uintptr_t>(task.get()), task->stackBytes);
  if (!task->fiber) return 0;
  if (handle) {
    handle->cancel = 0;
    handle->task = task.get();
    task->handle = handle;
  }
  s.queue.insert(s.queue.begin(), task.release());
  ++s.live;
  return 1;
}

int16_t SwitchToBackgroundTask(BackgroundTask* task) {
  if (!task || !task->fiber || (task->flags & TASK_RUNNING) ||
      platform::FiberFinished(task->fiber)) {
    return -1;
  }
  SchedulerState& s = State();
  BackgroundTask* outer = s.current;
  if (outer) s.suspended.push_back(outer);  // room reserved at creation
  s.current = task;
  task->flags |= TASK_RUNNING;
  const int result = platform::FiberRun(task->fiber);
  task->flags &= static_cast<uint16_t>(~TASK_RUNNING);
  if (outer) s.suspended.pop_back();
  s.current = outer;
  if (result == platform::FIBER_REFUSED) return -1;
  return result == platform::FIBER_FINISHED ? 0 : 1;
}

int16_t RunBackgroundTasks() {
  SchedulerState& s = State();
  if (s.queue.empty()) return 0;
  BackgroundTask* task = s.queue.front();
  s.queue.erase(s.queue.begin());
  task->flags |= TASK_STARTED;
  const int16_t result = SwitchToBackgroundTask(task);
  // Room for every live task is reserved, so neither insertion allocates.
  if (result == 1 && (task->flags & TASK_REQUEUE_AT_HEAD)) {
    s.queue.insert(s.queue.begin(), task);
  } else if (result == 1 || (result < 0 && (task->flags & TASK_RUNNING))) {
    // A task whose stack is in use (switched into directly) waits for a later step.
    s.queue.push_back(task);
  } else {
    FreeBackgroundTask(task);
  }
  return s.queue.empty() ? 0 : 1;
}

int16_t YieldBackgroundTask() {
  BackgroundTask* task = State().current;
  if (!task) return 1;
  platform::FiberYield();
  return task->handle && task->handle->cancel ? 0 : 1;
}

int16_t ResumeBackgroundTask(BackgroundTaskHandle* handle) {
  if (!handle || !handle->task) return 0;
  BackgroundTask* task = handle->task;
  if (task->flags & TASK_RUNNING) return 0;
  auto& queue = State().queue;
  auto it = std::find(queue.begin(), queue.end(), task);
  if (it == queue.end()) return 0;
  if (it != queue.begin()) std::rotate(queue.begin(), it, it + 1);
  return RunBackgroundTasks();
}

void CancelBackgroundTask(BackgroundTaskHandle* handle) {
  if (!handle || !handle->task) return;
  handle->cancel = 1;
  BackgroundTask* task = handle->task;
  if (task->flags & TASK_RUNNING) return;
  if (task->flags & TASK_STARTED) {
    ResumeBackgroundTask(handle);
  } else {
    FreeBackgroundTask(task);
  }
}

void FreeBackgroundTask(BackgroundTask* task) {
  if (!task || (task->flags & TASK_RUNNING)) return;
  SchedulerState& s = State();
  RemoveFromQueue(task);
  if (task->handle && task->handle->task == task) task->handle->task = nullptr;
  platform::FiberDestroy(task->fiber);
  delete task;
  --s.live;
}

int16_t PollAbortProc() {
  return YieldBackgroundTask();
}

BackgroundTask* CurrentBackgroundTask() {
  return State().current;
}

int16_t PollWhenAborting() {
  return CurrentBackgroundTask() ? PollAbortProc() : 1;
}

int16_t TickDeadlineNotPassed(uint32_t deadline) {
  return int32_t(GetTickCount() - deadline) > 0 ? 0 : 1;
}

size_t QueuedBackgroundTaskCount() {
  return State().queue.size();
}

}  // namespace printing
