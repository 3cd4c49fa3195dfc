/*
 * Tests the platform's fibers, first through a small cooperative scheduler and then through direct
 * create, run, yield and destroy calls. Running a fiber switches to its stack until it yields or
 * finishes, and the result tells the caller which. Fiber entries take a single integer, so the
 * tests share state through global pointers to their own locals; a pointer must be set before the
 * fiber runs, and the fiber must end before the test returns. The last test covers the process's
 * single task handle.
 */
#include "platform/tasks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "win/kernel.h"

namespace {

// A small scheduler of the shape the program's background tasks have: new tasks
// at the head, one step runs the head task until it polls, a poll reports
// whether the task was cancelled, and cancelling runs a started task once more
// so that it can end.
struct Task {
  platform::Fiber* fiber = nullptr;
  bool cancel = false;
};

struct Scheduler {
  std::deque<Task*> queue;
  Task* current = nullptr;

  Task* Create(platform::FiberEntry entry, uintptr_t arg, uint32_t stack) {
    auto* t = new Task;
    t->fiber = platform::FiberCreate(entry, arg, stack);
    if (!t->fiber) {
      delete t;
      return nullptr;
    }
    queue.push_front(t);
    return t;
  }
  // Takes the head task out of the queue before running it, so the queue holds only waiting tasks.
  // The previous current is restored because a task may itself call Step, through Cancel for
  // example. A task that yields goes to the back; one that finishes is destroyed here.
  bool Step() {
    if (queue.empty()) return false;
    Task* t = queue.front();
    queue.pop_front();
    Task* outer = current;
    current = t;
    int r = platform::FiberRun(t->fiber);
    current = outer;
    if (r == platform::FIBER_YIELDED) {
      queue.push_back(t);
    } else {
      EXPECT_TRUE(platform::FiberDestroy(t->fiber));
      delete t;
    }
    return !queue.empty();
  }
  // At a poll point: false once the task was cancelled.
  bool Poll() {
    // Kept in a local because current changes while this task is suspended. The flag is read after
    // the yield, so a cancel made in the meantime is seen on return. Outside a task there is
    // nothing to switch to and the answer is true.
    Task* t = current;
    if (!t) return true;
    platform::FiberYield();
    return !t->cancel;
  }
  // Moves the task from its place in the queue to the head, so that the single Step runs this one.
  // The task should end in that run; if it polls again it is only queued at the back. Once it has
  // ended, t is deleted and must not be used.
  void Cancel(Task* t) {
    t->cancel = true;
    for (auto it = queue.begin(); it != queue.end(); ++it)
      if (*it == t) {
        queue.erase(it);
        break;
      }
    queue.push_front(t);
    Step();
  }
};

Scheduler* g_sched;
std::string g_log;

// Ignores what Poll returns and so takes four runs: three that end in a poll and one that writes
// the end mark.
void PollThreeTimes(uintptr_t arg) {
  char name = char(arg);
  for (int i = 0; i < 3; ++i) {
    g_log += name;
    g_log += char('0' + i);
    g_sched->Poll();
  }
  g_log += name;
  g_log += "end ";
}

TEST(Fibers, TasksInterleaveWithTheMainLoop) {
  Scheduler s;
  g_sched = &s;
  g_log.clear();
  // The queue is b, a after both calls, and each yield sends the head to the back, so the two
  // alternate. The last Step empties the queue and returns false, which is why no bar follows
  // aend.
  ASSERT_NE(s.Create(PollThreeTimes, 'a', 4096), nullptr);
  ASSERT_NE(s.Create(PollThreeTimes, 'b', 9216), nullptr);  // created last, runs first
  int idle = 0;
  while (s.Step()) g_log += "| ";
  (void)idle;
  EXPECT_EQ(g_log, "b0| a0| b1| a1| b2| a2| bend | aend ");
  EXPECT_EQ(platform::FiberCurrent(), nullptr);
}

struct LoopState {
  int polls = 0;
  bool reachedEnd = false;
  std::string cleanup;
};

void LoopUntilCancelled(uintptr_t arg) {
  auto* st = reinterpret_cast<LoopState*>(arg);
  // Its destructor runs only if the function really returns, so it shows that the stack was not
  // just thrown away.
  struct Cleanup {
    std::string& log;
    ~Cleanup() { log = "destroyed"; }
  } c{st->cleanup};
  while (g_sched->Poll()) ++st->polls;
  st->reachedEnd = true;
}

TEST(Fibers, CancellingRunsATaskToItsEnd) {
  Scheduler s;
  g_sched = &s;
  LoopState st;
  Task* t = s.Create(LoopUntilCancelled, reinterpret_cast<uintptr_t>(&st), 1024);
  ASSERT_NE(t, nullptr);
  // The first step runs up to the first Poll, and each of the other four returns from one and
  // counts it: 4 polls for 5 steps.
  for (int i = 0; i < 5; ++i) s.Step();
  EXPECT_EQ(st.polls, 4);
  EXPECT_FALSE(st.reachedEnd);
  s.Cancel(t);
  EXPECT_TRUE(st.reachedEnd);
  EXPECT_EQ(st.cleanup, "destroyed");
  EXPECT_TRUE(s.queue.empty());
}

struct NestState {
  platform::Fiber* self = nullptr;
  platform::Fiber* inner = nullptr;
  platform::Fiber* currentAfterInnerYield = nullptr;
  int innerResult = -2, selfRunResult = -2;
  std::string log;
};
NestState* g_nest;

void Inner(uintptr_t) {
  g_nest->log += "i1 ";
  platform::FiberYield();
  g_nest->log += "i2 ";
}

void Outer(uintptr_t) {
  g_nest->log += "o1 ";
  g_nest->selfRunResult = platform::FiberRun(g_nest->self);  // its own stack is active
  // The inner fiber's yield comes back here and not to the test, so the current fiber must be this
  // one again.
  g_nest->innerResult = platform::FiberRun(g_nest->inner);
  g_nest->currentAfterInnerYield = platform::FiberCurrent();
  g_nest->log += "o2 ";
  platform::FiberYield();
  g_nest->log += "o3 ";
}

TEST(Fibers, RunsNestAndTheInnerYieldReturnsToTheOuterFiber) {
  NestState st;
  g_nest = &st;
  st.self = platform::FiberCreate(Outer, 0, 2048);
  st.inner = platform::FiberCreate(Inner, 0, 2048);
  ASSERT_TRUE(st.self && st.inner);
  EXPECT_FALSE(platform::FiberYield());  // not inside a fiber
  EXPECT_EQ(platform::FiberRun(st.self), platform::FIBER_YIELDED);
  EXPECT_EQ(st.selfRunResult, platform::FIBER_REFUSED);
  EXPECT_EQ(st.innerResult, platform::FIBER_YIELDED);
  EXPECT_EQ(st.currentAfterInnerYield, st.self);
  EXPECT_EQ(st.log, "o1 i1 o2 ");
  // The test may resume the inner fiber itself, although the outer one started it. Once finished,
  // it is refused.
  EXPECT_EQ(platform::FiberRun(st.inner), platform::FIBER_FINISHED);
  EXPECT_EQ(platform::FiberRun(st.inner), platform::FIBER_REFUSED);
  EXPECT_EQ(platform::FiberRun(st.self), platform::FIBER_FINISHED);
  EXPECT_EQ(st.log, "o1 i1 o2 i2 o3 ");
  EXPECT_TRUE(platform::FiberDestroy(st.self));
  EXPECT_TRUE(platform::FiberDestroy(st.inner));
}

struct EhCheck {
  std::string caughtAgain;
  bool sawNoActiveException = false;
};
EhCheck* g_eh;

void YieldInsideCatch(uintptr_t) {
  try {
    try {
      throw std::runtime_error("task's own");
    } catch (...) {
      platform::FiberYield();  // the handler stays open across the switch
      throw;                   // rethrows this stack's exception, not the caller's
    }
  } catch (const std::runtime_error& e) {
    g_eh->caughtAgain = e.what();
  }
}

TEST(Fibers, EachStackKeepsItsOwnExceptionState) {
  EhCheck st;
  g_eh = &st;
  platform::Fiber* f = platform::FiberCreate(YieldInsideCatch, 0, 1024);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(platform::FiberRun(f), platform::FIBER_YIELDED);
  // The fiber is suspended inside its catch block; its exception must not appear as current on the
  // caller's stack.
  st.sawNoActiveException = std::current_exception() == nullptr;
  try {
    throw std::logic_error("caller's");
  } catch (const std::logic_error&) {
    EXPECT_EQ(platform::FiberRun(f), platform::FIBER_FINISHED);
    // Our own handler's exception is still the current one.
    try {
      throw;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "caller's");
    }
  }
  EXPECT_TRUE(st.sawNoActiveException);
  EXPECT_EQ(st.caughtAgain, "task's own");
  EXPECT_TRUE(platform::FiberDestroy(f));
}

int Deep(int n) {
  // Volatile keeps the frame in memory, and reading it after the inner call keeps the recursion
  // from becoming a loop. The innermost frame is filled with 0, so the result is 0.
  volatile char frame[1024];
  std::memset(const_cast<char*>(frame), n, sizeof frame);
  return n == 0 ? frame[0] : Deep(n - 1) + frame[1] - frame[1];
}
int g_deep = -1;

TEST(Fibers, StacksAreFarLargerThanAskedFor) {
  EXPECT_GE(platform::FiberStackBytes(100), 256u * 1024);
  EXPECT_GE(platform::FiberStackBytes(9216), 9216u * 16);
  // The product needs more than 32 bits, so the size must not be computed in 32-bit arithmetic.
  EXPECT_GE(platform::FiberStackBytes(0xFFFFFFFFu), 0xFFFFFFFFull * 16);
  // 100 frames of 1 KB on a stack asked for 1024 bytes.
  platform::Fiber* f = platform::FiberCreate([](uintptr_t) { g_deep = Deep(100); }, 0, 1024);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(platform::FiberRun(f), platform::FIBER_FINISHED);
  EXPECT_EQ(g_deep, 0);
  EXPECT_TRUE(platform::FiberDestroy(f));
  EXPECT_EQ(platform::FiberCreate(nullptr, 0, 1024), nullptr);
}

TEST(Fibers, AStackFaultRefusesOneCreation) {
  // The second creation from here on fails, and only that one: the third must succeed again.
  platform::FailNth(platform::FAULT_TASK_STACK, 2);
  platform::Fiber* first = platform::FiberCreate([](uintptr_t) {}, 0, 1024);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(platform::FiberCreate([](uintptr_t) {}, 0, 1024), nullptr);
  platform::Fiber* third = platform::FiberCreate([](uintptr_t) {}, 0, 1024);
  EXPECT_NE(third, nullptr);
  EXPECT_TRUE(platform::FiberDestroy(first));
  EXPECT_TRUE(platform::FiberDestroy(third));
}

TEST(Tasks, OneTaskPerProcessAndATestSwitch) {
  HTASK own = GetCurrentTask();
  EXPECT_NE(own, 0);
  platform::SetCurrentTaskForTests(0x1234);
  EXPECT_EQ(GetCurrentTask(), 0x1234);
  // Setting 0 ends the override and brings back the process's own handle.
  platform::SetCurrentTaskForTests(0);
  EXPECT_EQ(GetCurrentTask(), own);
  Yield();
  EXPECT_EQ(GetCurrentTask(), own);
}

}  // namespace
