#include "ole/upcalls.h"

namespace ole {
namespace {

int16_t DefaultInsertIntoEditedText(const char*, size_t, int16_t) {
  return 0;
}

constexpr OleUpcalls kDefaults = {DefaultInsertIntoEditedText};

OleUpcalls& Table() {
  static OleUpcalls table = kDefaults;
  return table;
}

}  // namespace

const OleUpcalls& GetOleUpcalls() {
  return Table();
}

OleUpcalls SetOleUpcalls(const OleUpcalls& calls) {
  const OleUpcalls previous = Table();
  foundation::TakeCall(Table().insertIntoEditedText, calls.insertIntoEditedText,
                       kDefaults.insertIntoEditedText);
  return previous;
}

}  // namespace ole
