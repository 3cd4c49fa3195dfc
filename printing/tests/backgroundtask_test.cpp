// The scheduler of background tasks: creation and stack sizes, the order of the queue,
// yields and cancellation, nested steps, refusals, exception state per stack and the
// fallbacks of creators when a task cannot be had.
#include "printing/backgroundtask.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "win/kernel.h"

namespace printing {
namespace {

std::string g_log;

// Logs its name and yields until it has yielded `count` times or is cancelled.
struct Yielder {
  char name;
  int count;
  int yields = 0;
  bool cancelled = false;
  bool ended = false;
};

void YieldLoop(uintptr_t arg) {
  auto* y = reinterpret_cast<Yielder*>(arg);
  for (;;) {
    g_log += y->name;
    if (y->yields == y->count) break;
    ++y->yields;
    if (!YieldBackgroundTask()) {
      y->cancelled = true;
      break;
    }
  }
  y->ended = true;
}

uintptr_t Arg(void* p) {
  return reinterpret_cast<uintptr_t>(p);
}

// Every test starts and ends with an empty queue: the tasks of its handles that are still
// alive are cancelled, then the queue is stepped until nothing is left.
class TaskTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (BackgroundTaskHandle* h : {&a, &b}) CancelBackgroundTask(h);
    for (int i = 0; i < 100 && RunBackgroundTasks(); ++i) {
    }
    EXPECT_EQ(QueuedBackgroundTaskCount(), 0u);
    EXPECT_EQ(CurrentBackgroundTask(), nullptr);
    platform::ClearFaults();
  }

  // What the tasks of the handles work on, alive as long as the tasks may be.
  BackgroundTaskHandle a, b;
  Yielder ya{'a', 0}, yb{'b', 0};
};

TEST_F(TaskTest, StackSizesAreMadeEvenWithAFloorOf1024) {
  const struct {
    uint32_t asked, kept;
  } cases[] = {{0, 1024}, {100, 1024}, {1023, 1024}, {1024, 1024}, {4097, 4096}, {9217, 9216}};
  for (const auto& c : cases) {
    EXPECT_EQ(BackgroundTaskStackSize(c.asked), c.kept) << c.asked;
    BackgroundTaskHandle h;
    Yielder y{'x', 0};
    ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&y), &h, c.asked));
    ASSERT_NE(h.task, nullptr);
    EXPECT_EQ(h.task->stackBytes, c.kept) << c.asked;
    EXPECT_EQ(h.task->handle, &h);
    EXPECT_EQ(h.task->flags, 0);
    CancelBackgroundTask(&h);
    EXPECT_EQ(h.task, nullptr);
  }
}

TEST_F(TaskTest, NewTasksRunFirstAndYieldedOnesWaitAtTheTail) {
  g_log.clear();
  ya = Yielder{'a', 2};
  yb = Yielder{'b', 1};
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&ya), &a, 2048));
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&yb), &b, 2048));
  EXPECT_EQ(QueuedBackgroundTaskCount(), 2u);
  while (RunBackgroundTasks()) g_log += '|';
  EXPECT_EQ(g_log, "b|a|b|a|a");
  EXPECT_TRUE(ya.ended && yb.ended);
  EXPECT_EQ(a.task, nullptr);
  EXPECT_EQ(b.task, nullptr);
}

TEST_F(TaskTest, ATaskRequeuedAtTheHeadRunsEveryStepUntilItEnds) {
  g_log.clear();
  ya = Yielder{'n', 1};
  yb = Yielder{'r', 3};
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&ya), &a, 2048));
  ASSERT_TRUE(CreateBackgroundTask(TASK_REQUEUE_AT_HEAD | 0x0100, YieldLoop, Arg(&yb), &b, 2048));
  ASSERT_NE(b.task, nullptr);
  EXPECT_EQ(b.task->flags, TASK_REQUEUE_AT_HEAD);  // other bits of the option word are dropped
  RunBackgroundTasks();
  EXPECT_EQ(b.task->flags, TASK_REQUEUE_AT_HEAD | TASK_STARTED);
  while (RunBackgroundTasks()) {
  }
  EXPECT_EQ(g_log, "rrrrnn");
}

TEST_F(TaskTest, ATaskThatReturnsAtOnceIsFreedInItsStep) {
  Yielder y{'x', 0};
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&y), &a, 1024));
  EXPECT_EQ(RunBackgroundTasks(), 0);
  EXPECT_TRUE(y.ended);
  EXPECT_EQ(a.task, nullptr);
  EXPECT_EQ(QueuedBackgroundTaskCount(), 0u);
  // Without a handle too.
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&y), nullptr, 1024));
  EXPECT_EQ(RunBackgroundTasks(), 0);
}

TEST_F(TaskTest, PollPointsOutsideAnyTaskAnswerGoOn) {
  EXPECT_EQ(YieldBackgroundTask(), 1);
  EXPECT_EQ(PollAbortProc(), 1);
  EXPECT_EQ(RunBackgroundTasks(), 0);
  BackgroundTaskHandle none;
  EXPECT_EQ(ResumeBackgroundTask(&none), 0);
  EXPECT_EQ(ResumeBackgroundTask(nullptr), 0);
  CancelBackgroundTask(&none);
  CancelBackgroundTask(nullptr);
  EXPECT_EQ(none.cancel, 0);
  FreeBackgroundTask(nullptr);
}

// Inside a task the poll is the task's yield, so a cancel reaches drawing code through it.
int16_t g_pollAnswers[2] = {-1, -1};
void PollTwice(uintptr_t) {
  g_pollAnswers[0] = PollWhenAborting();
  g_pollAnswers[1] = PollWhenAborting();
}

TEST_F(TaskTest, DrawingPollsGoOnOutsideTasksAndStopInACancelledOne) {
  g_pollAnswers[0] = g_pollAnswers[1] = -1;
  EXPECT_EQ(PollWhenAborting(), 1);
  ASSERT_TRUE(CreateBackgroundTask(0, PollTwice, 0, &a, 2048));
  RunBackgroundTasks();
  EXPECT_EQ(g_pollAnswers[0], -1) << "the first poll yielded";
  CancelBackgroundTask(&a);
  EXPECT_EQ(g_pollAnswers[0], 0);
}

TEST(TickDeadline, HoldsUntilTheTickCountPassesItAcrossTheWrap) {
  const bool wasVirtual = platform::ClockIsVirtual();
  platform::ClockSetVirtual(true);
  const uint32_t now = GetTickCount();
  EXPECT_EQ(TickDeadlineNotPassed(now), 1);
  EXPECT_EQ(TickDeadlineNotPassed(now + 10), 1);
  EXPECT_EQ(TickDeadlineNotPassed(now - 1), 0);
  // A deadline just past the wrap is still ahead of a tick count just before it.
  EXPECT_EQ(TickDeadlineNotPassed(now + 0x7FFFFFF0u), 1);
  platform::ClockSetVirtual(wasVirtual);
}

TEST_F(TaskTest, CancellingAnUnstartedTaskFreesItAndTheNextStepRunsTheNext) {
  g_log.clear();
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&ya), &a, 2048));
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&yb), &b, 2048));
  CancelBackgroundTask(&b);
  EXPECT_EQ(b.task, nullptr);
  EXPECT_EQ(b.cancel, 1);
  EXPECT_EQ(QueuedBackgroundTaskCount(), 1u);
  RunBackgroundTasks();
  EXPECT_EQ(g_log, "a");
  EXPECT_FALSE(yb.ended);  // it never ran
}

TEST_F(TaskTest, CancellingAStartedTaskMakesItsYieldAnswerStop) {
  ya = Yielder{'x', 1000};
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&ya), &a, 2048));
  for (int i = 0; i < 3; ++i) RunBackgroundTasks();
  EXPECT_EQ(ya.yields, 3);
  CancelBackgroundTask(&a);
  EXPECT_TRUE(ya.cancelled);
  EXPECT_TRUE(ya.ended);
  EXPECT_EQ(a.task, nullptr);
  EXPECT_EQ(QueuedBackgroundTaskCount(), 0u);
}

TEST_F(TaskTest, ResumingRunsThatTaskNow) {
  g_log.clear();
  ya = Yielder{'a', 5};
  yb = Yielder{'b', 5};
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&ya), &a, 2048));
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&yb), &b, 2048));
  EXPECT_EQ(ResumeBackgroundTask(&a), 1);
  EXPECT_EQ(ResumeBackgroundTask(&a), 1);
  RunBackgroundTasks();
  EXPECT_EQ(g_log, "aab");
}

// A task that runs a step itself: the inner task runs on its own stack and the outer one is
// current again afterwards; neither can be switched into while its stack is in use.
struct Nest {
  BackgroundTaskHandle outer, inner;
  BackgroundTask* currentBefore = nullptr;
  BackgroundTask* currentInInner = nullptr;
  BackgroundTask* currentAfter = nullptr;
  int16_t resumeSelf = -2, resumeOuterFromInner = -2, switchSelf = -2;
  int16_t yieldAfterSelfCancel = -2;
  uint16_t outerFlagsSeenByInner = 0;
};
Nest* g_nest;

void InnerTask(uintptr_t) {
  g_nest->currentInInner = CurrentBackgroundTask();
  g_nest->outerFlagsSeenByInner = g_nest->outer.task->flags;
  g_nest->resumeOuterFromInner = ResumeBackgroundTask(&g_nest->outer);
  CancelBackgroundTask(&g_nest->outer);  // it waits under this step: only marked
}

void OuterTask(uintptr_t) {
  g_nest->currentBefore = CurrentBackgroundTask();
  g_nest->resumeSelf = ResumeBackgroundTask(&g_nest->outer);
  g_nest->switchSelf = SwitchToBackgroundTask(g_nest->outer.task);
  FreeBackgroundTask(g_nest->outer.task);  // refused while it runs
  CreateBackgroundTask(0, InnerTask, 0, &g_nest->inner, 2048);
  RunBackgroundTasks();
  g_nest->currentAfter = CurrentBackgroundTask();
  g_nest->yieldAfterSelfCancel = YieldBackgroundTask();
}

TEST_F(TaskTest, StepsNestAndARunningTaskIsNeverEnteredTwice) {
  static Nest nest;
  nest = Nest{};
  g_nest = &nest;
  ASSERT_TRUE(CreateBackgroundTask(0, OuterTask, 0, &nest.outer, 2048));
  BackgroundTask* outer = nest.outer.task;
  RunBackgroundTasks();
  EXPECT_EQ(nest.currentBefore, outer);
  EXPECT_EQ(nest.resumeSelf, 0);
  EXPECT_EQ(nest.switchSelf, -1);
  EXPECT_NE(nest.currentInInner, nullptr);
  EXPECT_NE(nest.currentInInner, outer);
  EXPECT_EQ(nest.outerFlagsSeenByInner, TASK_STARTED | TASK_RUNNING);
  EXPECT_EQ(nest.resumeOuterFromInner, 0);
  EXPECT_EQ(nest.inner.task, nullptr);  // the inner task ended in the nested step
  EXPECT_EQ(nest.currentAfter, outer);
  // The cancel made from the inner task is what the outer one's next yield answers.
  RunBackgroundTasks();
  EXPECT_EQ(nest.yieldAfterSelfCancel, 0);
  EXPECT_EQ(nest.outer.task, nullptr);
  EXPECT_EQ(CurrentBackgroundTask(), nullptr);
}

void EnteredDirectly(uintptr_t) {
  g_log += 'd';
  RunBackgroundTasks();  // the queue's head is this very task, whose stack is in use
  g_log += 'e';
  YieldBackgroundTask();
  g_log += 'f';
}

TEST_F(TaskTest, AQueuedTaskSwitchedIntoDirectlyStaysQueued) {
  g_log.clear();
  ASSERT_TRUE(CreateBackgroundTask(0, EnteredDirectly, 0, &a, 2048));
  EXPECT_EQ(SwitchToBackgroundTask(a.task), 1);
  EXPECT_EQ(g_log, "de");
  EXPECT_EQ(QueuedBackgroundTaskCount(), 1u);
  EXPECT_EQ(RunBackgroundTasks(), 0);
  EXPECT_EQ(g_log, "def");
  EXPECT_EQ(a.task, nullptr);
}

// Each stack keeps its own exception state: a task that yields inside a catch block leaves
// the exception being handled on the stack that runs the step alone, and finds its own
// again when it is resumed.
struct Caught {
  std::string seenAfterYield;
  bool inTaskBeforeThrow = true;
};
Caught* g_caught;

std::string CurrentExceptionText() {
  std::exception_ptr p = std::current_exception();
  if (!p) return "none";
  try {
    std::rethrow_exception(p);
  } catch (const std::exception& e) {
    return e.what();
  }
}

void CatchAcrossAYield(uintptr_t) {
  g_caught->inTaskBeforeThrow = std::current_exception() == nullptr;
  try {
    throw std::runtime_error("task's");
  } catch (const std::exception&) {
    YieldBackgroundTask();
    g_caught->seenAfterYield = CurrentExceptionText();
  }
}

TEST_F(TaskTest, AnExceptionCaughtAcrossAYieldStaysWithItsTask) {
  Caught caught;
  g_caught = &caught;
  ASSERT_TRUE(CreateBackgroundTask(0, CatchAcrossAYield, 0, &a, 2048));
  try {
    throw std::logic_error("scheduler's");
  } catch (const std::exception&) {
    RunBackgroundTasks();
    EXPECT_EQ(CurrentExceptionText(), "scheduler's");
  }
  EXPECT_TRUE(caught.inTaskBeforeThrow);
  EXPECT_EQ(std::current_exception(), nullptr);
  EXPECT_EQ(std::uncaught_exceptions(), 0);
  RunBackgroundTasks();
  EXPECT_EQ(caught.seenAfterYield, "task's");
  EXPECT_EQ(a.task, nullptr);
}

void Throws(uintptr_t) {
  YieldBackgroundTask();
  throw std::runtime_error("left the entry");
}

TEST_F(TaskTest, AnExceptionThatLeavesTheEntryEndsOnlyThatTask) {
  yb = Yielder{'o', 2};
  ASSERT_TRUE(CreateBackgroundTask(0, YieldLoop, Arg(&yb), &b, 2048));
  ASSERT_TRUE(CreateBackgroundTask(0, Throws, 0, &a, 2048));
  while (RunBackgroundTasks()) {
  }
  EXPECT_EQ(a.task, nullptr);
  EXPECT_TRUE(yb.ended);
}

// Creation fails as a whole when the record or the stack cannot be had, and the caller's
// handle is left as it was, so that each creator's fallback runs.
TEST_F(TaskTest, ACreationThatCannotHaveItsTaskOrStackFailsAndLeavesTheHandle) {
  for (platform::FaultKind kind : {platform::FAULT_TASK_STACK, platform::FAULT_POOL_ALLOC}) {
    platform::FailNth(kind, 1);
    BackgroundTaskHandle h;
    h.cancel = 7;
    Yielder y{'x', 0};
    EXPECT_EQ(CreateBackgroundTask(0, YieldLoop, Arg(&y), &h, 9216), 0) << kind;
    EXPECT_EQ(h.cancel, 7);
    EXPECT_EQ(h.task, nullptr);
    EXPECT_EQ(QueuedBackgroundTaskCount(), 0u);
    platform::ClearFaults();
  }
  EXPECT_EQ(CreateBackgroundTask(0, nullptr, 0, nullptr, 1024), 0);
}

}  // namespace
}  // namespace printing
