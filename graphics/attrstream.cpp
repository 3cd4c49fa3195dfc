#include "graphics/attrstream.h"

namespace graphics {

uint32_t GetColorSpecStreamSize(const ColorSpec& color) {
  return 4u + GetColorValueSize(color);
}

void WriteColorSpec(foundation::ByteWriter& out, const ColorSpec& color) {
  out.WriteU8(color.flags);
  out.WriteU8(color.id);
  out.WriteU16(color.idWord);
  out.WriteBytes(color.value, GetColorValueSize(color));
}

bool ReadColorSpec(foundation::ByteReader& in, ColorSpec& color) {
  // The pieces go into the colour as they arrive, so that a short read leaves what it got.
  uint8_t header[4];
  const bool whole = in.ReadBytes(header, 4);
  if (whole) {
    color.flags = header[0];
    color.id = header[1];
    color.idWord = foundation::Le16(header + 2);
  }
  const bool value = whole && in.ReadBytes(color.value, GetColorValueSize(color));
  // A colour never comes back palette-relative from a stream.
  color.flags &= static_cast<uint8_t>(~kColorPaletteRelative);
  return value;
}

namespace {

uint8_t CompactMatrixFlags(const geometry::AffineMatrix& m) {
  uint8_t f = 0;
  if (m.m11 != 1.0) f |= 1;
  if (m.m12 != 0.0) f |= 2;
  if (m.m21 != 0.0) f |= 4;
  if (m.m22 != 1.0) f |= 8;
  if (m.dx != 0.0) f |= 16;
  if (m.dy != 0.0) f |= 32;
  return f;
}

}  // namespace

uint32_t GetCompactMatrixSize(const geometry::AffineMatrix& m) {
  return 1u + 8u * static_cast<uint32_t>(__builtin_popcount(CompactMatrixFlags(m)));
}

void WriteCompactMatrix(foundation::ByteWriter& out, const geometry::AffineMatrix& m) {
  const uint8_t f = CompactMatrixFlags(m);
  out.WriteU8(f);
  const double values[6] = {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
  for (int i = 0; i < 6; ++i) {
    if (f & (1 << i)) out.WriteDouble(values[i]);
  }
}

bool ReadCompactMatrix(foundation::ByteReader& in, geometry::AffineMatrix& m) {
  m = geometry::kIdentityMatrix;
  const uint8_t f = in.ReadU8();
  if (f & 0xC0) in.Fail();
  if (!in.Ok()) return false;
  double values[6] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) {
    if (!(f & (1 << i))) continue;
    values[i] = in.ReadDouble();
    // A stored -0 is the 0 the writer leaves out: read as that, the matrix
    // writes back to the same bytes and compares equal to what they read as.
    if (values[i] == 0.0) values[i] = 0.0;
  }
  if (!in.Ok()) return false;
  m = {values[0], values[1], values[2], values[3], values[4], values[5]};
  return true;
}

}  // namespace graphics
