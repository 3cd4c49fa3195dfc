// The cancel request of long operations: one for the whole program, set by the Cancel of the
// progress dialog those operations show, polled and cleared by the operation that opened it.
#pragma once

#include <cstdint>

namespace foundation {

int16_t& CancelRequestFlag();

}  // namespace foundation
