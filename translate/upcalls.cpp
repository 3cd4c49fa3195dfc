#include "translate/upcalls.h"

namespace translate {
namespace {

HWND DefaultCreateStatusWindow(HWND, int16_t) {
  return 0;
}

void DefaultShowTranslatorsWindow(int16_t) {}

constexpr TranslateUpcalls kDefaults = {DefaultCreateStatusWindow, DefaultShowTranslatorsWindow};

TranslateUpcalls& Table() {
  static TranslateUpcalls table = kDefaults;
  return table;
}

}  // namespace

const TranslateUpcalls& GetTranslateUpcalls() {
  return Table();
}

TranslateUpcalls SetTranslateUpcalls(const TranslateUpcalls& calls) {
  const TranslateUpcalls previous = Table();
  foundation::TakeCall(Table().createStatusWindow, calls.createStatusWindow,
                       kDefaults.createStatusWindow);
  foundation::TakeCall(Table().showTranslatorsWindow, calls.showTranslatorsWindow,
                       kDefaults.showTranslatorsWindow);
  return previous;
}

}  // namespace translate
