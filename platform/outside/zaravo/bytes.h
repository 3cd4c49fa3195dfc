// Little-endian fields of the codecs' file formats, read from and written to byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/outside/zaravo/codecs.h"

namespace zaravo {

inline uint16_t Get16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Put8(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
}
inline void Put16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Bytes read front to back by a library's read callback.
struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  // Copies up to n of the bytes left; the count copied.
  size_t Take(void* out, size_t n) {
    const size_t take = n < size - at ? n : size - at;
    std::memcpy(out, data + at, take);
    at += take;
    return take;
  }
};

inline bool Fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

// A fixed reason makes no string of its own in the caller, so that the readers that recover
// from their library's errors through setjmp hold no object a longjmp could leave half made.
inline bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace zaravo
