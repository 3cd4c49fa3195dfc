#include "app/upcalls.h"

#include "app/runstate.h"

namespace app {
namespace {

bool DefaultRulerPress(CDrawView&, int16_t, uint16_t, POINT) {
  return false;
}

constexpr AppUpcalls kDefaults = {DefaultRulerPress};

// What this file keeps for the run, in the program's state.
struct UpcallsKept : framework::CStatePart {
  AppUpcalls table = kDefaults;
};

AppUpcalls& Table() {
  return RunState<UpcallsKept>(RunPart::kUpcalls).table;
}

}  // namespace

const AppUpcalls& GetAppUpcalls() {
  return Table();
}

AppUpcalls SetAppUpcalls(const AppUpcalls& calls) {
  using foundation::TakeCall;
  const AppUpcalls previous = Table();
  AppUpcalls& t = Table();
  TakeCall(t.rulerPress, calls.rulerPress, kDefaults.rulerPress);
  return previous;
}

}  // namespace app
