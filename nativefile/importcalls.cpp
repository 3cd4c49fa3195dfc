/*
 * Keeps one process-wide table of text calls and swaps it on request. A null call becomes the
 * default on installation, so readers of the table can call through it untested.
 */
#include "nativefile/importcalls.h"

namespace nativefile {
namespace {

document::CSymbol* DefaultTextSymbolOf(const CImportedText&) {
  return nullptr;
}

ImportTextCalls& Calls() {
  static ImportTextCalls calls = {&DefaultTextSymbolOf};
  return calls;
}

}  // namespace

const ImportTextCalls& GetImportTextCalls() {
  return Calls();
}

ImportTextCalls SetImportTextCalls(const ImportTextCalls& calls) {
  const ImportTextCalls previous = Calls();
  Calls().textSymbolOf = calls.textSymbolOf ? calls.textSymbolOf : &DefaultTextSymbolOf;
  return previous;
}

}  // namespace nativefile
