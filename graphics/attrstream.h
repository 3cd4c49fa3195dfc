// The stream forms that attribute bodies share, over foundation's little-endian byte reader
// and writer: a colour and the compact form of a matrix.
#pragma once

#include <cstdint>

#include "foundation/bytestream.h"
#include "geometry/matrix.h"
#include "graphics/colorrecord.h"

namespace graphics {

// The stream form of a colour: byte 0, byte 1, the identity word, then the model's value
// bytes (none for a model without a meaning).
uint32_t GetColorSpecStreamSize(const ColorSpec& color);
void WriteColorSpec(foundation::ByteWriter& out, const ColorSpec& color);
// Clears the palette-relative bit, also after a short read, which answers false and leaves
// the pieces read before it in the colour.
bool ReadColorSpec(foundation::ByteReader& in, ColorSpec& color);

// The compact form of a matrix: one flag byte, then only the elements that differ from the
// identity (bit 0 m11 != 1, 1 m12 != 0, 2 m21 != 0, 3 m22 != 1, 4 dx != 0, 5 dy != 0).
uint32_t GetCompactMatrixSize(const geometry::AffineMatrix& m);
void WriteCompactMatrix(foundation::ByteWriter& out, const geometry::AffineMatrix& m);
// Starts from the identity; flag bits 6 and 7 name no element and fail the read.
[[nodiscard]] bool ReadCompactMatrix(foundation::ByteReader& in, geometry::AffineMatrix& m);

}  // namespace graphics
