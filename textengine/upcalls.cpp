/*
 * Keeps one process-wide table of replaceable functions, which starts out with defaults that do no
 * work and return true or 1.
 */
#include "textengine/upcalls.h"

namespace textengine {
namespace {

bool DefaultBreakerTables(bool) {
  return true;
}

int16_t DefaultWalkWords(CStyledString&, WordHandlerFn, void*, void*) {
  return 1;
}

constexpr TextEngineUpcalls kDefaults = {DefaultBreakerTables, DefaultWalkWords};

// Being local to the function, the table is set up on first use, even during static
// initialization.
TextEngineUpcalls& Table() {
  static TextEngineUpcalls table = kDefaults;
  return table;
}

}  // namespace

const TextEngineUpcalls& GetTextEngineUpcalls() {
  return Table();
}

TextEngineUpcalls SetTextEngineUpcalls(const TextEngineUpcalls& calls) {
  // Copied by value before the table changes.
  const TextEngineUpcalls previous = Table();
  TextEngineUpcalls& t = Table();
  foundation::TakeCall(t.breakerTables, calls.breakerTables, kDefaults.breakerTables);
  foundation::TakeCall(t.walkWords, calls.walkWords, kDefaults.walkWords);
  return previous;
}

}  // namespace textengine
