// Throw: leaves every scope up to the CatchScope of its buffer.
#include "win/kernel.h"

namespace platform {
// Out of line, so that the type's identity lives in the platform library and a
// Throw made in one module is recognised by a scope in another.
ThrowSignal::~ThrowSignal() = default;
}  // namespace platform

void Throw(const int16_t* catchBuf, int value) {
  throw platform::ThrowSignal(catchBuf, value);
}
