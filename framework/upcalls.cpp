/*
 * Keeps the single table of upcalls, which starts with the defaults and is changed member by
 * member.
 */
#include "framework/upcalls.h"

namespace framework {
namespace {

bool DefaultGuidePress(HWND, uint16_t, int16_t, int16_t) {
  return false;
}

constexpr FrameworkUpcalls kDefaults = {DefaultGuidePress};

FrameworkUpcalls& Table() {
  static FrameworkUpcalls table = kDefaults;
  return table;
}

}  // namespace

const FrameworkUpcalls& GetFrameworkUpcalls() {
  return Table();
}

FrameworkUpcalls SetFrameworkUpcalls(const FrameworkUpcalls& calls) {
  using foundation::TakeCall;
  // A copy taken before TakeCall writes to the table, so the caller can later install it again.
  const FrameworkUpcalls previous = Table();
  FrameworkUpcalls& t = Table();
  TakeCall(t.guidePress, calls.guidePress, kDefaults.guidePress);
  return previous;
}

}  // namespace framework
