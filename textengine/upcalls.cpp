#include "textengine/upcalls.h"

namespace textengine {
namespace {

bool DefaultBreakerTables(bool) {
  return true;
}

constexpr TextEngineUpcalls kDefaults = {DefaultBreakerTables};

TextEngineUpcalls& Table() {
  static TextEngineUpcalls table = kDefaults;
  return table;
}

}  // namespace

const TextEngineUpcalls& GetTextEngineUpcalls() {
  return Table();
}

TextEngineUpcalls SetTextEngineUpcalls(const TextEngineUpcalls& calls) {
  const TextEngineUpcalls previous = Table();
  TextEngineUpcalls& t = Table();
  foundation::TakeCall(t.breakerTables, calls.breakerTables, kDefaults.breakerTables);
  return previous;
}

}  // namespace textengine
