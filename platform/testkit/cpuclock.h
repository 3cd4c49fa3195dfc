// A clock of the calling thread's own CPU time, for tests that bound how long a piece of
// work takes: what other processes on a busy machine do, and the time this thread spends
// waiting for a core, do not count, so such a bound fails only when the work itself grows.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>

namespace testkit {

struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;

  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
  }
};

}  // namespace testkit
