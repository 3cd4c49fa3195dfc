#include "dialoglib/libraryreset.h"

#include <vector>

namespace quilmar {

namespace {

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> r;
  return r;
}

}  // namespace

void AddLibraryReset(void (*reset)()) {
  if (reset) Resets().push_back(reset);
}

int16_t ResetLibraryHandles(int16_t exitCode) {
  (void)exitCode;
  for (auto it = Resets().rbegin(); it != Resets().rend(); ++it) (*it)();
  return 1;
}

}  // namespace quilmar
