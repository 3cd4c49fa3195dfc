// Byte buffers for the bodies of attribute objects: little-endian, field by field. The
// writer appends to a growable buffer; the reader walks a fixed span and keeps a sticky
// failure flag, so a body that is cut short fails once and reads zeros from then on. The
// drawing stream adopts these bodies through the same two classes.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/matrix.h"
#include "graphics/colorrecord.h"

namespace graphics {

class AttrStreamWriter {
 public:
  AttrStreamWriter() = default;

  void WriteU8(uint8_t v);
  void WriteU16(uint16_t v);
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteDouble(double v);
  void WriteBytes(const uint8_t* bytes, uint32_t count);

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

 private:
  std::vector<uint8_t> m_bytes;
};

class AttrStreamReader {
 public:
  AttrStreamReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
  explicit AttrStreamReader(const std::vector<uint8_t>& bytes)
      : m_data(bytes.data()), m_size(static_cast<uint32_t>(bytes.size())) {}

  // Each read fails (and yields 0) when fewer bytes remain than the field needs.
  uint8_t ReadU8();
  uint16_t ReadU16();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  double ReadDouble();
  bool ReadBytes(uint8_t* out, uint32_t count);

  uint32_t Remaining() const { return m_ok ? m_size - m_pos : 0; }
  uint32_t Position() const { return m_pos; }
  bool Ok() const { return m_ok; }
  // Marks the body as unusable (a value out of range, an allocation that failed).
  void Fail() { m_ok = false; }

 private:
  bool Take(uint32_t count);

  const uint8_t* m_data;
  uint32_t m_size;
  uint32_t m_pos = 0;
  bool m_ok = true;
};

// The stream form of a colour: byte 0, byte 1, the identity word, then the model's value
// bytes (none for a model without a meaning).
uint32_t GetColorSpecStreamSize(const ColorSpec& color);
void WriteColorSpec(AttrStreamWriter& out, const ColorSpec& color);
// Clears the palette-relative bit; false on a short read (the colour is then cleared).
bool ReadColorSpec(AttrStreamReader& in, ColorSpec& color);

// The compact form of a matrix: one flag byte, then only the elements that differ from the
// identity (bit 0 m11 != 1, 1 m12 != 0, 2 m21 != 0, 3 m22 != 1, 4 dx != 0, 5 dy != 0).
uint32_t GetCompactMatrixSize(const geometry::AffineMatrix& m);
void WriteCompactMatrix(AttrStreamWriter& out, const geometry::AffineMatrix& m);
// Starts from the identity; flag bits 6 and 7 name no element and fail the read.
[[nodiscard]] bool ReadCompactMatrix(AttrStreamReader& in, geometry::AffineMatrix& m);

}  // namespace graphics
