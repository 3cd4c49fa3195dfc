// The CRC-32 of the archive formats (reflected polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>

namespace foundation {

// Continues a running CRC over more bytes: start with 0, pass the previous
// result for the next block; the result of the last block is the checksum.
uint32_t UpdateCrc32(uint32_t crc, const uint8_t* bytes, size_t count);

}  // namespace foundation
