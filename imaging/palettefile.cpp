/*
 * Reads and writes sets of colour palettes as a run of records, each a 16-bit length, a type byte
 * and its data, low byte first. Files, memory and a module resource are all read through one
 * reader, which fills a palette from the records that follow its name and merges it into the set
 * when the next name or the end record arrives. Writing mirrors this: the records are gathered in
 * memory and then go to the file in one piece. The order of records matters: version first, the
 * wide-hue marker before colours, a name before its colours, and colours before their names.
 */
#include "imaging/palettefile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/waitcursor.h"
#include "graphics/colorrecord.h"
#include "win/windows.h"

namespace imaging {

namespace {

using foundation::Le16;
using graphics::ColorSpec;

// Bytes up to the first zero, or all of them.
std::string TextOf(const uint8_t* p, size_t n) {
  size_t length = 0;
  while (length < n && p[length]) ++length;
  return std::string(reinterpret_cast<const char*>(p), length);
}

// The colour of an entry of records 100 and 101 (model, identity byte, four value bytes).
ColorSpec DecodeEntry(const uint8_t* e, bool wideHues) {
  ColorSpec color;
  const uint8_t* v = e + 2;
  switch (e[0] & graphics::kColorModelMask) {
    case graphics::COLORMODEL_CMYK:
      color = graphics::MakeCmykColor(v[0], v[1], v[2], v[3]);
      break;
    case graphics::COLORMODEL_HLS:
      // A hue runs past 255, so with the marker its high byte comes from the fourth value: 44 and
      // 1 give 44 + 256 = 300. Without the marker that byte is ignored.
      color = graphics::MakeHlsColor(uint16_t(v[0] + (wideHues ? v[3] << 8 : 0)), v[1], v[2]);
      break;
    case graphics::COLORMODEL_SPOT:
    case graphics::COLORMODEL_SPOT2: {
      const uint8_t model = e[0] & graphics::kColorModelMask;
      const int16_t palette = model == graphics::COLORMODEL_SPOT ? 0 : 1;
      // Read as signed, so a stored index of 0x8000 or more turns negative and falls back to entry
      // 0 as well.
      int32_t index = int16_t(Le16(v));
      // An index the bound spot library does not have would name no colour.
      if (index < 0 || index >= graphics::GetSpotColorCount(palette)) index = 0;
      color = graphics::MakeSpotColor(model, uint16_t(index), v[2]);
      break;
    }
    default:
      color = graphics::MakeRgbColor(v[0], v[1], v[2]);
      break;
  }
  // Set after the switch, because every case assigns the whole colour and would overwrite it.
  color.id = e[1];
  return color;
}

// An entry of the older record 8: a 16-bit model code and four value bytes b0-b3.
ColorSpec DecodeOldEntry(const uint8_t* e) {
  const uint8_t* v = e + 2;
  switch (Le16(e)) {
    case 1:
      return graphics::MakeRgbColor(v[0], v[0], v[0]);
    case 2:  // hue b0, lightness b1, saturation b2: the order of the newer entries
      // The bytes run from 0 to 255 and are scaled to degrees and percent, rounded down: 128
      // becomes hue 128 * 359 / 255 = 180 and lightness 12800 / 255 = 50.
      return graphics::MakeHlsColor(uint16_t(v[0] * 359 / 255), uint8_t(v[1] * 100 / 255),
                                    uint8_t(v[2] * 100 / 255));
    case 4:
      return graphics::MakeCmykColor(uint8_t(v[0] * 100 / 255), uint8_t(v[1] * 100 / 255),
                                     uint8_t(v[2] * 100 / 255), uint8_t(v[3] * 100 / 255));
    default:
      return graphics::MakeRgbColor(v[0], v[1], v[2]);
  }
}

// The largest record 3: its count's colours of 4 bytes each fill at most 32769 bytes.
constexpr uint16_t kMaxColorRefRecord = 32769;

// Reads one run of records into a set and serves for a single Read. The palette being filled is
// owned here until it is merged, so a failure drops that one, while palettes merged before it are
// not taken back.
class CRecordReader {
 public:
  // The set's count before reading marks where the file's own palettes are taken to begin; Read
  // adds the file's current index to it.
  CRecordReader(CPaletteRecordSource& source, CColorPalette& set)
      : m_source(source), m_set(set), m_first(set.PaletteCount()) {}

  bool Read() {
    // The version record is read whole: a 3-byte header with length 2 and the version word. It
    // must come first, and a version above the one written here is refused.
    uint8_t head[5];
    if (m_source.Read(head, 5) != 5 || Le16(head) != 2 || head[2] != PALREC_VERSION ||
        Le16(head + 3) > kPaletteFileVersion) {
      return false;
    }
    for (;;) {
      uint8_t header[3];
      // Running out of bytes before the end record is a failure, so a file cut short between two
      // records is noticed.
      if (m_source.Read(header, 3) != 3) return false;
      const uint16_t length = Le16(header);
      const uint8_t type = header[2];
      if (type == PALREC_END) break;
      // Types not handled are stepped over by their length, which lets a file carry additional
      // ones. The wide-hue marker is caught here too, since its type alone carries the meaning.
      if (!Known(type)) {
        if (type == PALREC_WIDE_HUES) m_wideHues = true;
        if (!m_source.Skip(length)) return false;
        continue;
      }
      // The buffer is reused from record to record; a length is at most 65535, and a failed
      // allocation ends the read.
      if (!foundation::TryAllocate([&] { m_data.resize(length); })) return false;
      if (m_source.Read(m_data.data(), length) != length) return false;
      if (!Record(type, m_data.data(), length)) return false;
    }
    // The last palette has no following name record to merge it, so that happens here.
    if (m_palette) {
      if (!MergePaletteIntoList(std::move(m_palette), m_set)) return false;
      m_readPalette = true;
    }
    // The current index counts the file's own palettes and is 0 unless record 102 gives one:
    // a file without it, of an older version or not a ".PL4" file, makes its first palette
    // current, also when it is read into a set that already holds palettes (an import).
    if (m_readPalette && size_t(m_first) + m_current < m_set.PaletteCount())
      m_set.SetCurrentPalette(uint16_t(m_first + m_current));
    return true;
  }

 private:
  // The version type is missing from the list, so a further version record after the first is
  // skipped like an unknown one.
  static bool Known(uint8_t type) {
    switch (type) {
      case PALREC_NAME:
      case PALREC_COLORREFS:
      case PALREC_SHORT_COLORS:
      case PALREC_COLORS:
      case PALREC_OLD_COLORS:
      case PALREC_WORDS:
      case PALREC_COLOR_NAMES:
      case PALREC_CURRENT:
        return true;
      default:
        return false;
    }
  }

  // Handles one record that lies whole in memory; false ends the entire read. Records that fill a
  // palette are refused while none has been named.
  bool Record(uint8_t type, const uint8_t* d, uint16_t length) {
    switch (type) {
      case PALREC_NAME:
        // A new name closes the palette before it. Moving it out leaves the pointer null, so it
        // cannot be merged twice.
        if (m_palette) {
          if (!MergePaletteIntoList(std::move(m_palette), m_set)) return false;
          m_readPalette = true;
        }
        m_palette = foundation::TryNew<PaletteRecord>(TextOf(d, length));
        return m_palette != nullptr;
      case PALREC_COLORREFS:
        // Exactly its count's colours.
        return m_palette && length >= 3 && length <= kMaxColorRefRecord &&
               size_t{length} == 2 + 4 * size_t{Le16(d)} &&
               Colors(d, length, 4,
                      [](const uint8_t* e) { return graphics::MakeRgbColor(e[0], e[1], e[2]); });
      case PALREC_SHORT_COLORS:
      case PALREC_COLORS: {
        const bool wide = type == PALREC_COLORS;
        // Both forms share their first six bytes, and only the 10-byte one adds an identity word
        // at offset 8. The marker's state is looked up as each entry is decoded, so it affects
        // just the colours after it.
        return m_palette && Colors(d, length, wide ? 10 : 8, [&](const uint8_t* e) {
                 ColorSpec color = DecodeEntry(e, m_wideHues);
                 if (wide) color.idWord = Le16(e + 8);
                 return color;
               });
      }
      case PALREC_OLD_COLORS:
        return m_palette && Colors(d, length, 6, &DecodeOldEntry);
      case PALREC_WORDS:
        if (!m_palette || length != 4) return false;
        m_palette->SetAttributeWord(0, Le16(d));
        m_palette->SetAttributeWord(1, Le16(d + 2));
        return true;
      case PALREC_COLOR_NAMES:
        return m_palette && length > 0 && Names(d, length);
      case PALREC_CURRENT:
        if (length != 2) return false;
        // Only remembered here, because the palettes it counts may still lie ahead; Read applies
        // it at the end.
        m_current = Le16(d);
        return true;
      default:
        return true;
    }
  }

  // A 16-bit count and that many entries of the size, all within the record; the palette
  // grows by the count once, and stays within 65535 colours.
  template <class Decode>
  bool Colors(const uint8_t* d, uint16_t length, size_t entryBytes, Decode&& decode) {
    // The length is tested first so that taking 2 from it cannot wrap below zero. Three entries of
    // 10 bytes need a length of at least 32; surplus bytes are ignored.
    if (length < 2) return false;
    const uint16_t count = Le16(d);
    if (size_t{count} * entryBytes > size_t{length} - 2) return false;
    // Several records may add to one palette, so the room asked for is what it holds already plus
    // this count.
    if (!m_palette->Reserve(size_t{m_palette->Count()} + count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
      if (!m_palette->AppendEntry(PaletteEntry{decode(d + 2 + i * entryBytes), {}})) return false;
    }
    return true;
  }

  bool Names(const uint8_t* d, uint16_t length) {
    // Name items refer to colours by position, so a name record ahead of the colours is refused.
    if (m_palette->Count() == 0) return false;
    return ReadColorNameItems(d, length, *m_palette);
  }

  CPaletteRecordSource& m_source;
  CColorPalette& m_set;
  std::vector<uint8_t> m_data;
  std::unique_ptr<PaletteRecord> m_palette;
  uint16_t m_first;
  // Counts from the file's first palette, not from the start of the set.
  uint16_t m_current = 0;
  // Set once a palette has been merged, so that a file without palettes leaves the set's current
  // one alone.
  bool m_readPalette = false;
  bool m_wideHues = false;
};

// A file open for reading as a record source.
class CFileRecordSource : public CPaletteRecordSource {
 public:
  // Does not own the file handle; ReadPaletteFile opens and closes it.
  explicit CFileRecordSource(HFILE file) : m_file(file) {}
  size_t Read(uint8_t* out, size_t n) override {
    uint32_t done = 0;
    // A failed read is reported as 0 bytes, which the reader treats like a short file.
    if (!foundation::ReadFileLarge(m_file, out, uint32_t(n), &done)) return 0;
    return done;
  }
  bool Skip(size_t n) override {
    // The file's size bounds every step: a step past the end is a short file.
    const int32_t at = foundation::SeekFile(m_file, 0, 0, 1);
    const uint32_t size = foundation::GetFileSize(m_file, nullptr);
    if (at < 0 || size == 0xFFFFFFFFu || n > size - uint32_t(at)) return false;
    return foundation::SeekFile(m_file, int32_t(n), 0, 1) >= 0;
  }

 private:
  HFILE m_file;
};

}  // namespace

// Each item is a flag byte, its whole length, a 16-bit colour index and the data: the text Red
// takes 4 + 3 + 1 = 8 bytes. An item that does not fit fails the read, but names set by earlier
// items stay.
bool ReadColorNameItems(const uint8_t* d, size_t length, PaletteRecord& palette) {
  size_t at = 0;
  while (at < length) {
    if (length - at < 4) return false;
    const uint8_t flags = d[at];
    const uint8_t itemLength = d[at + 1];
    const uint16_t index = Le16(d + at + 2);
    const bool text = (flags & 1) != 0;
    // A text holds at least its zero; a number its two bytes.
    if (itemLength < (text ? 5 : 6) || itemLength > length - at) return false;
    const uint8_t* data = d + at + 4;
    const size_t n = itemLength - 4u;
    // An index for which the palette has no entry is passed over without failing. A numeric item
    // is kept as its decimal text.
    if (PaletteEntry* entry = palette.MutableEntry(index)) {
      if (!foundation::TryAllocate(
              [&] { entry->name = text ? TextOf(data, n) : std::to_string(Le16(data)); })) {
        return false;
      }
    }
    at += itemLength;
  }
  return true;
}

size_t CMemoryRecordSource::Read(uint8_t* out, size_t n) {
  // The position never passes the size, so the difference cannot wrap. Near the end fewer bytes
  // than asked are given, and the caller compares the counts.
  const size_t count = std::min(n, m_size - m_at);
  if (count) std::memcpy(out, m_bytes + m_at, count);
  m_at += count;
  return count;
}

bool CMemoryRecordSource::Skip(size_t n) {
  // A step past the end is refused and leaves the position where it was.
  if (n > m_size - m_at) return false;
  m_at += n;
  return true;
}

bool ReadObjectRecords(CPaletteRecordSource& source, CColorPalette& set) {
  CRecordReader reader(source, set);
  return reader.Read();
}

bool ReadPaletteRecords(const uint8_t* bytes, size_t size, CColorPalette& set) {
  if (!bytes) return false;
  CMemoryRecordSource source(bytes, size);
  return ReadObjectRecords(source, set);
}

bool ReadPaletteFile(const char* fileName, CColorPalette& set) {
  if (!fileName || !*fileName) return false;
  const HFILE file = foundation::OpenFileMode(fileName, OF_READ);
  if (file == HFILE_ERROR) return false;
  CFileRecordSource source(file);
  // The result is held until the file has been closed, so the handle is released on failure too.
  const bool read = ReadObjectRecords(source, set);
  foundation::CloseFile(file);
  return read;
}

// Reads the files one after another into the same set. One that fails shows a message and the rest
// still follow; the result counts the files read in full.
int32_t ImportPaletteFiles(const char* const* fileNames, int32_t count, CColorPalette& set,
                           HWND owner) {
  if (!fileNames || count <= 0) return 0;
  foundation::CWaitCursorScope wait;
  int32_t read = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (ReadPaletteFile(fileNames[i], set)) {
      ++read;
    } else {
      foundation::ShowMessageFmt(kPaletteImportFailedMessage, nullptr, 0,
                                 MB_OK | MB_ICONEXCLAMATION, owner);
    }
  }
  return read;
}

bool IsPl4FileName(const char* fileName) {
  if (!fileName) return false;
  const char* dot = std::strrchr(fileName, '.');
  // A separator after the last dot means that the dot belongs to a folder, as in dir.pl4\name, and
  // the file itself has no extension.
  if (!dot || std::strpbrk(dot, "\\/:")) return false;
  return std::strlen(dot) == 4 && (dot[1] == 'p' || dot[1] == 'P') &&
         (dot[2] == 'l' || dot[2] == 'L') && dot[3] == '4';
}

namespace {

// A colour name takes one byte of sub-record length with its five bytes of framing.
constexpr size_t kMaxColorName = 250;
// The length field of a record has 16 bits, so callers of Record must keep their data within this;
// a longer one would be written with a truncated length.
constexpr size_t kMaxRecordData = 0xFFFF;

void Record(foundation::ByteWriter& out, uint8_t type, const std::vector<uint8_t>& data) {
  out.WriteU16(uint16_t(data.size()));
  out.WriteU8(type);
  out.WriteBytes(data.data(), uint32_t(data.size()));
}

void Put16(std::vector<uint8_t>& data, uint16_t v) {
  data.push_back(uint8_t(v));
  data.push_back(uint8_t(v >> 8));
}

// The 10-byte entry of record 101.
void PutEntry(std::vector<uint8_t>& data, const ColorSpec& color) {
  // The byte order must match DecodeEntry, which reads these entries back.
  const uint8_t model = color.Model();
  data.push_back(model);
  data.push_back(color.id);
  switch (model) {
    case graphics::COLORMODEL_CMYK: {
      const uint32_t c = graphics::ColorToCMYK(color);
      for (int k = 0; k < 4; ++k) data.push_back(uint8_t(c >> (8 * k)));
      break;
    }
    case graphics::COLORMODEL_HLS: {
      const uint32_t h = graphics::ColorToHls(color);
      // The packed value holds the hue in its low 16 bits and the two percentages above it. The
      // hue's high byte goes last: hue 300 is written as 44, the two percentages, then 1.
      data.push_back(uint8_t(h));
      data.push_back(uint8_t(h >> 16));
      data.push_back(uint8_t(h >> 24));
      data.push_back(uint8_t(h >> 8));
      break;
    }
    case graphics::COLORMODEL_SPOT:
    case graphics::COLORMODEL_SPOT2: {
      const graphics::SpotValue spot = graphics::GetSpotValue(color);
      Put16(data, spot.index);
      data.push_back(spot.tint);
      data.push_back(0);
      break;
    }
    default: {
      const graphics::RgbColor rgb = graphics::ColorToRGB(color);
      data.insert(data.end(), {rgb.red, rgb.green, rgb.blue, 0});
      break;
    }
  }
  // Fills bytes 6 and 7, which the reader ignores, so that the identity word lands at offset 8.
  Put16(data, 0);
  Put16(data, color.idWord);
}

// Records of one type holding a 16-bit count and entries, as many per record as fit.
template <class PutOne>
void CountedRecords(foundation::ByteWriter& out, uint8_t type, const PaletteRecord& palette,
                    size_t entryBytes, PutOne&& put) {
  const size_t recordData = type == PALREC_COLORREFS ? kMaxColorRefRecord : kMaxRecordData;
  // Two bytes go to the count: (65535 - 2) / 10 gives 6553 wide entries, and (32769 - 2) / 4 gives
  // 8191 of the short ones. A palette of 10000 wide entries therefore takes two records, of 6553
  // and 3447.
  const uint32_t perRecord = uint32_t((recordData - 2) / entryBytes);
  for (uint32_t first = 0; first < palette.Count(); first += perRecord) {
    const uint32_t n = std::min<uint32_t>(perRecord, palette.Count() - first);
    std::vector<uint8_t> data;
    Put16(data, uint16_t(n));
    for (uint32_t k = first; k < first + n; ++k) put(data, palette.Entry(k)->color);
    Record(out, type, data);
  }
}

void NameRecords(foundation::ByteWriter& out, const PaletteRecord& palette) {
  std::vector<uint8_t> data;
  for (uint32_t k = 0; k < palette.Count(); ++k) {
    const std::string& name = palette.Entry(k)->name;
    // Items carry their colour's index, so colours without a name can be left out.
    if (name.empty()) continue;
    // A longer name is cut to 250 bytes; with its framing the item is then 255, the most its
    // length byte can state.
    const size_t n = std::min(name.size(), kMaxColorName);
    // An item is never split: when the next one would not fit, the record gathered so far is
    // written and a new one begun.
    if (data.size() + n + 5 > kMaxRecordData) {
      Record(out, PALREC_COLOR_NAMES, data);
      data.clear();
    }
    data.push_back(1);
    data.push_back(uint8_t(n + 5));
    Put16(data, uint16_t(k));
    data.insert(data.end(), name.begin(), name.begin() + std::ptrdiff_t(n));
    data.push_back(0);
  }
  if (!data.empty()) Record(out, PALREC_COLOR_NAMES, data);
}

}  // namespace

// Writes the whole record by hand: length 2, the type and the index, low byte first.
int16_t WriteCurrentEntryRecord(foundation::ByteWriter& out, uint16_t current,
                                const CColorPalette&) {
  const uint8_t record[5] = {2, 0, PALREC_CURRENT, uint8_t(current), uint8_t(current >> 8)};
  out.WriteBytes(record, sizeof record);
  return 1;
}

// The record has no data. It must precede the colours, since the reader takes the high byte of a
// hue only after seeing it.
int16_t WriteExtendedMarkerRecord(foundation::ByteWriter& out, const CColorPalette&) {
  const uint8_t record[3] = {0, 0, PALREC_WIDE_HUES};
  out.WriteBytes(record, sizeof record);
  return 1;
}

int16_t WriteColorIdentityRecord(foundation::ByteWriter& out, const PaletteRecord& palette,
                                 const CColorPalette&) {
  const uint16_t first = palette.AttributeWord(0), second = palette.AttributeWord(1);
  const uint8_t record[7] = {4,
                             0,
                             PALREC_WORDS,
                             uint8_t(first),
                             uint8_t(first >> 8),
                             uint8_t(second),
                             uint8_t(second >> 8)};
  out.WriteBytes(record, sizeof record);
  return 1;
}

// Version 4 keeps colour models, identities and the current palette; the older form stores plain
// RGB values and leaves these out. Names and attribute words go into both.
void WritePaletteRecords(const CColorPalette& set, bool version4, foundation::ByteWriter& out) {
  std::vector<uint8_t> data;
  Put16(data, version4 ? kPaletteFileVersion : kPaletteFileVersion3);
  Record(out, PALREC_VERSION, data);
  if (version4) {
    WriteCurrentEntryRecord(out, set.CurrentPalette(), set);
    WriteExtendedMarkerRecord(out, set);
  }
  for (const auto& palette : set.Palettes()) {
    if (!palette) break;
    const std::string& name = palette->Name();
    // The name is cut one byte short of the record limit so that its closing zero still fits.
    data.assign(name.begin(),
                name.begin() + std::ptrdiff_t(std::min(name.size(), kMaxRecordData - 1)));
    data.push_back(0);
    Record(out, PALREC_NAME, data);
    if (palette->Count()) {
      if (version4) {
        CountedRecords(out, PALREC_COLORS, *palette, 10, &PutEntry);
      } else {
        // Four bytes per colour in red, green, blue order, as the reader's colour reference record
        // takes them apart; the top byte is written but not read back.
        CountedRecords(out, PALREC_COLORREFS, *palette, 4,
                       [](std::vector<uint8_t>& d, const ColorSpec& color) {
                         const COLORREF ref = graphics::ColorToCOLORREF(color);
                         d.insert(d.end(), {GetRValue(ref), GetGValue(ref), GetBValue(ref),
                                            uint8_t(ref >> 24)});
                       });
      }
    }
    // Written after the colours, because the reader refuses names for a palette that is still
    // empty.
    if (palette->HasNamedEntries()) NameRecords(out, *palette);
    WriteColorIdentityRecord(out, *palette, set);
  }
  Record(out, PALREC_END, {});
}

bool WritePaletteFile(const char* fileName, bool version4, const CColorPalette& set) {
  if (!fileName || !*fileName) return false;
  foundation::ByteWriter out;
  // All records are built before the file is opened, since opening with OF_CREATE empties an
  // existing file: running out of memory here leaves that file as it was.
  if (!foundation::TryAllocate([&] { WritePaletteRecords(set, version4, out); })) return false;
  const HFILE file = foundation::OpenFileMode(fileName, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return false;
  uint32_t done = 0;
  // Success needs the full byte count as well, so a partly written file, as on a full disk, is
  // reported as a failure.
  const bool written =
      foundation::WriteFileLarge(file, out.Bytes().data(), out.Size(), &done) && done == out.Size();
  foundation::CloseFile(file);
  return written;
}

// Adds the palettes stored in the module's resource to the set through the same reader as files.
// The resource's size bounds the reading, and its memory is released only after the reader has
// finished with it.
bool LoadDefaultPalettes(HINSTANCE module, CColorPalette& set) {
  const HRSRC found = FindResource(module, "DefaultPalette", "PALETTE");
  if (!found) return false;
  const HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return false;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  const bool read = bytes && ReadPaletteRecords(bytes, SizeofResource(module, found), set);
  if (bytes) UnlockResource(loaded);
  FreeResource(loaded);
  return read;
}

}  // namespace imaging
