// Little-endian record bodies, field by field. The writer appends to a growable buffer; the
// reader walks a fixed span and keeps a sticky failure flag, so a body that is cut short fails
// once and reads zeros from then on, and its caller checks Ok() once after a run of fields
// instead of after each. Every layer that stores records reads and writes their fields here
// or through the single-field helpers of foundation/byteorder.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/byteorder.h"

namespace foundation {

class ByteWriter {
 public:
  ByteWriter() = default;

  void WriteU8(uint8_t v) { m_bytes.push_back(v); }
  void WriteU16(uint16_t v) {
    uint8_t b[2];
    PutLe16(b, v);
    Append(b, 2);
  }
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteU32(uint32_t v) {
    uint8_t b[4];
    PutLe32(b, v);
    Append(b, 4);
  }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteDouble(double v) {
    uint8_t b[8];
    PutLeDouble(b, v);
    Append(b, 8);
  }
  void WriteBytes(const uint8_t* bytes, uint32_t count) {
    if (count) Append(bytes, count);
  }

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

 private:
  void Append(const uint8_t* bytes, uint32_t count) {
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
  }

  std::vector<uint8_t> m_bytes;
};

class ByteReader {
 public:
  ByteReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
  explicit ByteReader(const std::vector<uint8_t>& bytes)
      : m_data(bytes.data()), m_size(static_cast<uint32_t>(bytes.size())) {}

  // Each read fails (and yields 0) when fewer bytes remain than the field needs, or when an
  // earlier read failed; a failed read does not move the position.
  uint8_t ReadU8() { return Take(1) ? m_data[m_pos++] : 0; }
  uint16_t ReadU16() { return Take(2) ? Le16(Advance(2)) : 0; }
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32() { return Take(4) ? Le32(Advance(4)) : 0; }
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  double ReadDouble() { return Take(8) ? LeDouble(Advance(8)) : 0; }
  // Leaves out untouched when it fails.
  bool ReadBytes(uint8_t* out, uint32_t count) {
    if (!Take(count)) return false;
    if (count) std::memcpy(out, Advance(count), count);
    return true;
  }

  uint32_t Remaining() const { return m_ok ? m_size - m_pos : 0; }
  uint32_t Position() const { return m_pos; }
  bool Ok() const { return m_ok; }
  // Marks the body as unusable (a value out of range, an allocation that failed).
  void Fail() { m_ok = false; }

 private:
  bool Take(uint32_t count) {
    if (!m_ok || m_size - m_pos < count) {
      m_ok = false;
      return false;
    }
    return true;
  }
  const uint8_t* Advance(uint32_t count) {
    const uint8_t* at = m_data + m_pos;
    m_pos += count;
    return at;
  }

  const uint8_t* m_data;
  uint32_t m_size;
  uint32_t m_pos = 0;
  bool m_ok = true;
};

}  // namespace foundation
