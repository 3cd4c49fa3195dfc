/*
 * Declares the tables for bytes 0x80 to 0xFF, indexed by byte - 0x80.
 */
#pragma once

#include <cstdint>

namespace platform::cp {

extern const uint16_t kCp1252[128];
extern const uint16_t kCp850[128];
extern const uint16_t kCp437[128];

}  // namespace platform::cp
