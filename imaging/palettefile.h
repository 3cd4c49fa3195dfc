// Palette files: colour palettes exchanged between programs and the default palette the
// settings file names ([PALETTE] DefaultPalette). A file is a run of records, each a 16-bit
// data length, a record type byte and the data (little-endian):
//   1 the format version (3, or 4 for the extended form); always first
//   4 a palette's name with its terminating zero; starts a new palette
//   3 colours as a 16-bit count and 4-byte COLORREFs (red, green, blue, flags)
//   101 colours as a count and 10-byte entries (model, identity byte, four value bytes,
//     two reserved bytes, the identity word); 100 the same without the identity word
//   8 older colours as a count and 6-byte entries (a 16-bit model code, four value bytes:
//     1 a grey, 2 hue, saturation and lightness, 4 CMYK, others red, green and blue)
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

// Where the records come from: a file, a resource or bytes in memory.
class CPaletteRecordSource {
 public:
  virtual ~CPaletteRecordSource() = default;
  // Up to n bytes into out; the number read (fewer only at the end).
  virtual size_t Read(uint8_t* out, size_t n) = 0;
  // Moves n bytes forward from the current position; false when that passes the end.
  virtual bool Skip(size_t n) = 0;
};

// Bytes in memory as a record source.
class CMemoryRecordSource : public CPaletteRecordSource {
 public:
  CMemoryRecordSource(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
  size_t Read(uint8_t* out, size_t n) override;
  bool Skip(size_t n) override;

 private:
  const uint8_t* m_bytes;
  size_t m_size;
  size_t m_at = 0;
};

// Reads the records into the set: each palette goes in with MergePaletteIntoList (a palette
// named like one the set holds adds its new colours to it), and the current index of record
// 102 is taken when it is below the set's count. False when the source does not start with
// the version record, ends before the end record, or holds a record that fails its checks:
// every count lies within its record (a record 3 is exactly its count's colours), the
// palette's colours stay within 65535, a name sub-record holds its text and zero (at least 5
// bytes) or its number (at least 6) within its record, and colours, names and attribute words
// follow a palette's name. The palette being read is then dropped and those merged before stay.
[[nodiscard]] bool ReadObjectRecords(CPaletteRecordSource& source, CColorPalette& set);
// The name items of record 6 (and of the drawing's palette part): each a flag byte (bit 0:
// the data is text), the item's whole length, the colour's index and the data, a text cut at
// its zero or the item's end, else a 16-bit number shown in decimal. An item for an index the
// palette does not have is passed over; false for an item that breaks the rules above.
[[nodiscard]] bool ReadColorNameItems(const uint8_t* items, size_t length, PaletteRecord& palette);
// ReadObjectRecords over bytes in memory.
[[nodiscard]] bool ReadPaletteRecords(const uint8_t* bytes, size_t size, CColorPalette& set);

// The file's records into the set (ReadObjectRecords over the open file); false when it
// cannot be opened or its records are refused (the palettes merged before then stay).
[[nodiscard]] bool ReadPaletteFile(const char* fileName, CColorPalette& set);
// The palette window's import: each file read into the set with ReadPaletteFile under the wait
// cursor; a file that fails shows message 28755 (owned by owner) and the next is read. The
// number of files read.
int32_t ImportPaletteFiles(const char* const* fileNames, int32_t count, CColorPalette& set,
                           HWND owner);
inline constexpr uint16_t kPaletteImportFailedMessage = 28755;

// Whether the name's extension is "PL4" (in any case): such files are written in version 4.
bool IsPl4FileName(const char* fileName);

// The record writers of WritePaletteRecords, each handing its whole record (head and data) to
// the writer in one call; each gives 1. Record 102, the current index (5 bytes); record 103,
// the wide-hue marker (3 bytes); record 5, the four bytes that carry a palette's identity, its
// two attribute words (7 bytes).
int16_t WriteCurrentEntryRecord(foundation::ByteWriter& out, uint16_t current,
                                const CColorPalette& set);
int16_t WriteExtendedMarkerRecord(foundation::ByteWriter& out, const CColorPalette& set);
int16_t WriteColorIdentityRecord(foundation::ByteWriter& out, const PaletteRecord& palette,
                                 const CColorPalette& set);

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
