// Fields of the bytes the program reads from its files and writes to them: little-endian for
// the drawing formats, big-endian for the text engine's node streams.
#pragma once

#include <bit>
#include <cstdint>

namespace foundation {

[[nodiscard]] inline uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

[[nodiscard]] inline uint16_t Le16(const uint8_t* p) {
  return uint16_t(uint16_t{p[0]} | uint16_t{p[1]} << 8);
}

inline void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

inline void PutLe32(uint8_t* p, uint32_t v) {
  PutLe16(p, uint16_t(v));
  PutLe16(p + 2, uint16_t(v >> 16));
}

[[nodiscard]] inline uint64_t Le64(const uint8_t* p) {
  return uint64_t{Le32(p)} | uint64_t{Le32(p + 4)} << 32;
}

inline void PutLe64(uint8_t* p, uint64_t v) {
  PutLe32(p, uint32_t(v));
  PutLe32(p + 4, uint32_t(v >> 32));
}

// Floats and doubles are stored as the little-endian bytes of their IEEE bits.
[[nodiscard]] inline float LeFloat(const uint8_t* p) {
  return std::bit_cast<float>(Le32(p));
}

inline void PutLeFloat(uint8_t* p, float v) {
  PutLe32(p, std::bit_cast<uint32_t>(v));
}

[[nodiscard]] inline double LeDouble(const uint8_t* p) {
  return std::bit_cast<double>(Le64(p));
}

inline void PutLeDouble(uint8_t* p, double v) {
  PutLe64(p, std::bit_cast<uint64_t>(v));
}

[[nodiscard]] inline uint16_t Be16(const uint8_t* p) {
  return uint16_t(uint16_t{p[0]} << 8 | uint16_t{p[1]});
}

// Three bytes, most significant first (the hyphenation tables' break masks).
[[nodiscard]] inline uint32_t Be24(const uint8_t* p) {
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
}

[[nodiscard]] inline uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

inline void PutBe32(uint8_t* p, uint32_t v) {
  PutBe16(p, uint16_t(v >> 16));
  PutBe16(p + 2, uint16_t(v));
}

}  // namespace foundation
