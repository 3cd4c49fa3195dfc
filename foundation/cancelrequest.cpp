#include "foundation/cancelrequest.h"

namespace foundation {

int16_t& CancelRequestFlag() {
  static int16_t requested = 0;
  return requested;
}

}  // namespace foundation
