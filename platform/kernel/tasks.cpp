// Fibers on ucontext over mmap'ed stacks, and the task identity.
//
// Every switch goes through SwitchContext, which carries what belongs to a stack
// rather than to the thread: libstdc++'s exception state (the chain of caught
// exceptions and the count of uncaught ones) and, under AddressSanitizer, the
// fiber annotations that tell it which stack is active.
#include "platform/tasks.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/platform.h"
#include "win/kernel.h"

#if defined(INKSTRA_SANITIZE)
#include <sanitizer/common_interface_defs.h>
#endif

// libstdc++'s per-thread exception state; its layout is part of the C++ ABI.
namespace __cxxabiv1 {
struct __cxa_eh_globals;
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept;
}  // namespace __cxxabiv1

namespace platform {
namespace {

struct EhState {
  void* caughtExceptions = nullptr;
  unsigned int uncaughtExceptions = 0;
};

EhState* CurrentEhState() {
  return reinterpret_cast<EhState*>(__cxxabiv1::__cxa_get_globals());
}

struct Context {
  ucontext_t uc{};
  EhState eh;
  void* fakeStack = nullptr;     // the sanitizer's fake stack of this context
  const void* bottom = nullptr;  // stack bounds, for the sanitizer
  size_t size = 0;
};

}  // namespace

struct Fiber {
  Context ctx;
  FiberEntry entry = nullptr;
  uintptr_t arg = 0;
  void* mapping = nullptr;  // guard page + stack
  size_t mappingBytes = 0;
  Context* caller = nullptr;  // the context of the FiberRun running it
  Fiber* callerFiber = nullptr;
  bool started = false, finished = false, active = false;
};

namespace {

constexpr size_t kMinStack = 256 * 1024;
#if defined(INKSTRA_SANITIZE)
constexpr size_t kSanitizerFactor = 4;
#else
constexpr size_t kSanitizerFactor = 1;
#endif

Context g_main;
Context* g_currentContext = &g_main;
Fiber* g_currentFiber = nullptr;
Fiber* g_starting = nullptr;
HTASK g_taskOverride = 0;
// The process's own task handle: odd and below 0x0200, so that it never equals a
// module handle (even values from 0x0200 on).
constexpr HTASK kProcessTask = 0x0101;

size_t PageSize() {
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return page;
}

void FinishSwitch(Context* self) {
#if defined(INKSTRA_SANITIZE)
  const void* fromBottom = nullptr;
  size_t fromSize = 0;
  __sanitizer_finish_switch_fiber(self ? self->fakeStack : nullptr, &fromBottom, &fromSize);
  // The program's own stack is learnt the first time it is left.
  if (g_main.bottom == nullptr && g_main.size == 0 && fromBottom != nullptr) {
    g_main.bottom = fromBottom;
    g_main.size = fromSize;
  }
#else
  (void)self;
#endif
}

void SwitchContext(Context* from, Context* to, bool fromEnds) {
  EhState* eh = CurrentEhState();
  from->eh = *eh;
  *eh = to->eh;
  g_currentContext = to;
#if defined(INKSTRA_SANITIZE)
  __sanitizer_start_switch_fiber(fromEnds ? nullptr : &from->fakeStack, to->bottom, to->size);
#else
  (void)fromEnds;
#endif
  if (swapcontext(&from->uc, &to->uc) != 0) std::abort();
  FinishSwitch(from);
}

void Trampoline() {
  Fiber* f = g_starting;
  g_starting = nullptr;
  FinishSwitch(nullptr);
  try {
    f->entry(f->arg);
  } catch (const std::exception& e) {
    DebugLog("an exception left a fiber's entry: %s", e.what());
    std::fputs("inkstra: an exception left a background task\n", stderr);
    std::abort();
  } catch (...) {
    std::fputs("inkstra: an exception left a background task\n", stderr);
    std::abort();
  }
  f->finished = true;
  SwitchContext(&f->ctx, f->caller, true);
  std::abort();  // a finished fiber is never switched into again
}

}  // namespace

size_t FiberStackBytes(uint32_t requested) {
  size_t bytes = size_t(requested) * 16;
  if (bytes < kMinStack) bytes = kMinStack;
  bytes *= kSanitizerFactor;
  size_t page = PageSize();
  return (bytes + page - 1) / page * page;
}

Fiber* FiberCreate(FiberEntry entry, uintptr_t arg, uint32_t requestedStack) {
  if (!entry || ShouldFail(FAULT_TASK_STACK)) return nullptr;
  size_t stackBytes = FiberStackBytes(requestedStack);
  size_t total = stackBytes + PageSize();
  void* mem =
      mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mem == MAP_FAILED) return nullptr;
  // The guard page sits below the stack, which grows down towards it.
  if (mprotect(mem, PageSize(), PROT_NONE) != 0) {
    munmap(mem, total);
    return nullptr;
  }
  Fiber* f = new (std::nothrow) Fiber;
  if (!f) {
    munmap(mem, total);
    return nullptr;
  }
  f->entry = entry;
  f->arg = arg;
  f->mapping = mem;
  f->mappingBytes = total;
  f->ctx.bottom = static_cast<char*>(mem) + PageSize();
  f->ctx.size = stackBytes;
  if (getcontext(&f->ctx.uc) != 0) {
    munmap(mem, total);
    delete f;
    return nullptr;
  }
  f->ctx.uc.uc_stack.ss_sp = const_cast<void*>(f->ctx.bottom);
  f->ctx.uc.uc_stack.ss_size = stackBytes;
  f->ctx.uc.uc_link = nullptr;
  makecontext(&f->ctx.uc, Trampoline, 0);
  return f;
}

int FiberRun(Fiber* f) {
  if (!f || f->finished || f->active) return FIBER_REFUSED;
  if (!f->started) g_starting = f;
  f->started = true;
  f->active = true;
  f->caller = g_currentContext;
  f->callerFiber = g_currentFiber;
  g_currentFiber = f;
  SwitchContext(f->caller, &f->ctx, false);
  g_currentFiber = f->callerFiber;
  f->active = false;
  f->caller = nullptr;
  f->callerFiber = nullptr;
  return f->finished ? FIBER_FINISHED : FIBER_YIELDED;
}

bool FiberYield() {
  Fiber* f = g_currentFiber;
  if (!f) return false;
  SwitchContext(&f->ctx, f->caller, false);
  return true;
}

Fiber* FiberCurrent() {
  return g_currentFiber;
}
bool FiberStarted(const Fiber* f) {
  return f && f->started;
}
bool FiberFinished(const Fiber* f) {
  return f && f->finished;
}
bool FiberActive(const Fiber* f) {
  return f && f->active;
}

bool FiberDestroy(Fiber* f) {
  if (!f) return true;
  if (f->active) return false;
  munmap(f->mapping, f->mappingBytes);
  delete f;
  return true;
}

void SetCurrentTaskForTests(HTASK task) {
  g_taskOverride = task;
}

}  // namespace platform

HTASK GetCurrentTask(void) {
  return platform::g_taskOverride ? platform::g_taskOverride : platform::kProcessTask;
}

// There is one task per process, so there is nobody to yield to; background work
// of the program runs on its own fibers, at the program's own poll points.
void Yield(void) {}
