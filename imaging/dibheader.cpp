#include "imaging/dibheader.h"

#include "foundation/byteorder.h"

namespace imaging {

namespace {

uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
  return foundation::Le32(b.subspan(at, 4).data());
}

uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
  return foundation::Le16(b.subspan(at, 2).data());
}

// The header's own size, or 0 when the bytes do not hold the fields read here.
uint32_t HeaderSize(std::span<const uint8_t> b) {
  if (b.size() < 4) return 0;
  const uint32_t size = ReadU32(b, 0);
  if (size == kDibCoreHeaderSize) return b.size() >= kDibCoreHeaderSize ? size : 0;
  // The info header and its later, longer forms share the fields up to the used count.
  return size >= kDibInfoHeaderSize && b.size() >= kDibInfoHeaderSize ? size : 0;
}

uint32_t ColorsOfDepth(uint16_t bits) {
  switch (bits) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

}  // namespace

uint32_t DibColorCount(std::span<const uint8_t> header) {
  const uint32_t size = HeaderSize(header);
  if (size == 0) return 0;
  if (size == kDibCoreHeaderSize) return ColorsOfDepth(ReadU16(header, 10));
  const uint32_t used = ReadU32(header, 32);
  return used != 0 ? used : ColorsOfDepth(ReadU16(header, 14));
}

uint64_t DibPaletteSize(std::span<const uint8_t> header) {
  const uint64_t colors = DibColorCount(header);
  return colors * (HeaderSize(header) == kDibCoreHeaderSize ? 3 : 4);
}

}  // namespace imaging
