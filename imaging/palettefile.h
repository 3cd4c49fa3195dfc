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

#include "foundation/bytestream.h"
#include "imaging/colorpalette.h"
#include "win/windows.h"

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

// The highest format version read; version 3 is the older form of colours as COLORREFs.
inline constexpr uint16_t kPaletteFileVersion = 4;
inline constexpr uint16_t kPaletteFileVersion3 = 3;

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

// The records of the set: the version record (4 with version4, else 3), with version4 the
// current index (102) and the wide-hue record (103); per palette its name (4), its colours
// (101 entries, or 3 COLORREFs, only when it has colours), the names of its named colours (6)
// and its attribute words (5); the end record (254). Colours and names that do not fit one
// record go on in further records of the same type. An empty palette slot ends the palettes.
void WritePaletteRecords(const CColorPalette& set, bool version4, foundation::ByteWriter& out);
// Creates the file and writes the records; false when it cannot be created or a write fails
// (the file is closed either way, without a message).
[[nodiscard]] bool WritePaletteFile(const char* fileName, bool version4, const CColorPalette& set);

// The built-in palette: the resource "DefaultPalette" of type "PALETTE" of the module, read
// through ReadPaletteRecords.
[[nodiscard]] bool LoadDefaultPalettes(HINSTANCE module, CColorPalette& set);

}  // namespace imaging
