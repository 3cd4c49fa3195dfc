// Little-endian fields of the bytes the program reads from its files.
#pragma once

#include <cstdint>

namespace foundation {

[[nodiscard]] inline uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace foundation
