// The palette of a device-independent bitmap as its header describes it: how many colour
// entries follow the header and how many bytes they take. Headers come from files and the
// clipboard, so they are read from bytes, little-endian, and checked for their length.
#pragma once

#include <cstdint>
#include <span>

namespace imaging {

// The size of the old core header (its entries are three bytes), and of the info header.
inline constexpr uint32_t kDibCoreHeaderSize = 12;
inline constexpr uint32_t kDibInfoHeaderSize = 40;

// The number of palette entries: for a core header by its bit count, otherwise the header's
// used-colour count when it is not 0, else by its bit count (1, 4 and 8 bits give 2, 16 and
// 256; other depths none). 0 for bytes too short for the header they announce.
uint32_t DibColorCount(std::span<const uint8_t> header);
// The palette's size in bytes: three per entry after a core header, four otherwise.
uint64_t DibPaletteSize(std::span<const uint8_t> header);

}  // namespace imaging
