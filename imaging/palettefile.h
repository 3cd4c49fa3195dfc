// Palette files: colour palettes exchanged between programs and the default palette the
// settings file names ([PALETTE] DefaultPalette). A file is a run of records, each a 16-bit
// data length, a record type byte and the data (little-endian):
//   1 the format version (3, or 4 for the extended form); always first
//   4 a palette's name with its terminating zero; starts a new palette
//   3 colours as a 16-bit count and 4-byte COLORREFs (red, green, blue, flags)
//   101 colours as a count and 10-byte entries (model, identity byte, four value bytes,
//     two reserved bytes, the identity word); 100 the same without the identity word
//   8 older colours as a count and 6-byte entries (a 16-bit model code, four value bytes)
//   6 the colours' names as sub-records (flags, sub-record length, colour index, the text)
//   5 the palette's two attribute words
//   102 the index of the current palette; 103 from here on HLS hues have 16 bits
//   254 the end of the file
// Records of other types are stepped over by their length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/colorpalette.h"

namespace imaging {

enum : uint8_t {
  PALREC_VERSION = 1,
  PALREC_COLORREFS = 3,
  PALREC_NAME = 4,
  PALREC_WORDS = 5,
  PALREC_COLOR_NAMES = 6,
  PALREC_OLD_COLORS = 8,
  PALREC_SHORT_COLORS = 100,
  PALREC_COLORS = 101,
  PALREC_CURRENT = 102,
  PALREC_WIDE_HUES = 103,
  PALREC_END = 254,
};

// The highest format version read.
inline constexpr uint16_t kPaletteFileVersion = 4;

// Reads the records into the set: each palette goes in with AddPalette (a palette named like
// one the set holds adds its new colours to it), and the current index of record 102 is taken
// when it is below the set's count. False when the bytes do not start with the version record,
// end before the end record, or hold a record that fails its length checks; the palette being
// read is then dropped and those added before stay.
[[nodiscard]] bool ReadPaletteRecords(const uint8_t* bytes, size_t size, CColorPalette& set);

// The file's records into the set (ReadPaletteRecords); false when it cannot be read whole
// or is larger than any palette file (kMaxPaletteFileBytes).
inline constexpr uint32_t kMaxPaletteFileBytes = 16u << 20;
[[nodiscard]] bool LoadPaletteFile(const char* fileName, CColorPalette& set);

}  // namespace imaging
