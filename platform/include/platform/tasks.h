// Cooperative fibers: the stacks that the program's background tasks run on.
// A fiber runs its entry on a stack of its own, from FiberRun until the entry
// calls FiberYield or returns; FiberRun may be called from inside another fiber,
// and the yield then goes back to that fiber. Nothing is pre-empted: a fiber
// switches only where it yields. No thread is involved.
//
// Each stack is mapped with a guard page below it and is far larger than the
// byte counts the program asks for (the program sizes its stacks for 16-bit
// code). Each fiber keeps its own C++ exception state, so a task can yield from
// inside a catch block. An exception must not leave a fiber's entry: the
// process stops with a message if one does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "win/wintypes.h"

namespace platform {

struct Fiber;
using FiberEntry = void (*)(uintptr_t arg);

// The stack reserved for a fiber that asks for `requested` bytes.
PLATFORM_API size_t FiberStackBytes(uint32_t requested);

// Null when the stack cannot be mapped (or FAULT_TASK_STACK says so). The fiber does not
// run until FiberRun.
PLATFORM_API Fiber* FiberCreate(FiberEntry entry, uintptr_t arg, uint32_t requestedStack);

enum FiberRunResult : int {
  FIBER_REFUSED = -1,  // finished, or its stack is active (running or under a nested run)
  FIBER_FINISHED = 0,  // the entry returned
  FIBER_YIELDED = 1,   // the entry called FiberYield
};
PLATFORM_API int FiberRun(Fiber* fiber);

// Inside a fiber: goes back to the FiberRun that runs it and returns true when
// the fiber is run again. Outside any fiber it does nothing and returns false.
PLATFORM_API bool FiberYield();

// The fiber whose stack is active, or null on the program's own stack.
PLATFORM_API Fiber* FiberCurrent();
PLATFORM_API bool FiberStarted(const Fiber* fiber);
PLATFORM_API bool FiberFinished(const Fiber* fiber);
// True while the fiber runs or waits under a nested FiberRun it made.
PLATFORM_API bool FiberActive(const Fiber* fiber);

// Releases the fiber and its stack. Refused (false) while the fiber is active.
// A fiber that yielded and is destroyed before it finished never runs the rest
// of its entry, so its stack objects are not destroyed: run it to its end first.
PLATFORM_API bool FiberDestroy(Fiber* fiber);

// The task the calling code runs as. There is one task per process; tests that
// exercise per-task registries act as another task with this switch (0 returns
// to the process's own task).
PLATFORM_API void SetCurrentTaskForTests(HTASK task);

}  // namespace platform
