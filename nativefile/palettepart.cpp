#include "nativefile/palettepart.h"

#include <string>
#include <vector>

#include "document/propertystream.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "graphics/attrstream.h"
#include "nativefile/partframe.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace nativefile {

namespace {

using imaging::PaletteEntry;
using imaging::PaletteRecord;

bool IsPaletteRecord(uint32_t token) {
  return !stream::IsMarker(token) && token >= RECORD_PALETTE_FORMAT && token <= RECORD_PALETTE_END;
}

// Text up to its first zero byte.
std::string TextOf(const uint8_t* bytes, size_t count) {
  size_t n = 0;
  while (n < count && bytes[n]) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

// What the records read so far hold: the palettes finished, the one being read and the
// current index.
struct PaletteReading {
  imaging::CColorPalette palettes;
  std::unique_ptr<PaletteRecord> open;
  uint16_t current = 0;
  bool memoryFailed = false;

  void Finish() {
    if (open && !palettes.AddPalette(std::move(open))) memoryFailed = true;
    open.reset();
  }
};

// Record 0x0A05: the 32-bit count, then typed values; those of the colour type are the
// palette's colours, others are passed over. Each typed value takes at least 8 bytes, so a
// count the record cannot hold is cut to what it holds.
bool ReadColors(foundation::ByteReader& in, PaletteRecord& palette) {
  uint32_t count = in.ReadU32();
  if (!in.Ok()) return true;
  count = std::min<uint32_t>(count, in.Remaining() / 8);
  if (!palette.Reserve(size_t(palette.Count()) + count)) return false;
  for (uint32_t i = 0; i < count && in.Remaining() >= 8; ++i) {
    const uint32_t type = in.ReadU32();
    const uint32_t length = in.ReadU32();
    if (length > in.Remaining()) break;
    std::vector<uint8_t> body(length);
    in.ReadBytes(body.data(), length);
    if (type != stream::TVAL_COLOR) continue;
    foundation::ByteReader value(body);
    PaletteEntry entry;
    if (!graphics::ReadColorSpec(value, entry.color)) continue;
    if (!palette.AppendEntry(std::move(entry))) return false;
  }
  return true;
}

// Record 0x0A04: per named colour a flag byte, the sub-record's length (the name, its zero
// and the four bytes before it), the colour's index and the name. Flag bit 0 clear: the
// bytes are a number (little-endian, at most four bytes), shown in decimal.
bool ReadColorNames(foundation::ByteReader& in, PaletteRecord& palette) {
  while (in.Remaining() >= 4) {
    const uint8_t flags = in.ReadU8();
    const uint8_t length = in.ReadU8();
    const uint16_t index = in.ReadU16();
    if (length < 4 || uint32_t(length - 4) > in.Remaining()) break;
    std::vector<uint8_t> bytes(length - 4u);
    in.ReadBytes(bytes.data(), uint32_t(bytes.size()));
    PaletteEntry* entry = palette.MutableEntry(index);
    if (!entry) continue;
    if (!foundation::TryAllocate([&] {
          if (flags & 1) {
            entry->name = TextOf(bytes.data(), bytes.size());
          } else {
            uint32_t number = 0;
            for (size_t i = 0; i < bytes.size() && i < 4; ++i)
              number |= uint32_t(bytes[i]) << (8 * i);
            entry->name = std::to_string(number);
          }
        })) {
      return false;
    }
  }
  return true;
}

// One record of the palette part, its number already read.
int16_t ReadPaletteRecord(stream::CDrawingStream& stream, uint32_t number,
                          PaletteReading& reading) {
  uint32_t length;
  if (!stream::ReadU32(stream, length)) return 0;
  std::vector<uint8_t> bytes;
  if (!stream::ReadByteString(stream, length, bytes)) return 0;
  foundation::ByteReader in(bytes);
  bool ok = true;
  switch (number) {
    case RECORD_PALETTE_CURRENT:
      if (length >= 2) reading.current = in.ReadU16();
      break;
    case RECORD_PALETTE_NAME: {
      reading.Finish();
      ok = foundation::TryAllocate([&] {
        reading.open = std::make_unique<PaletteRecord>(TextOf(bytes.data(), bytes.size()));
      });
      break;
    }
    case RECORD_PALETTE_COLORS:
      if (reading.open) ok = ReadColors(in, *reading.open);
      break;
    case RECORD_PALETTE_COLOR_NAMES:
      if (reading.open) ok = ReadColorNames(in, *reading.open);
      break;
    case RECORD_PALETTE_WORDS:
      if (reading.open && length >= 4) {
        reading.open->SetAttributeWord(0, in.ReadU16());
        reading.open->SetAttributeWord(1, in.ReadU16());
      }
      break;
    default:  // the format number, the end of the palettes, and records of newer writers
      break;
  }
  if (!ok || reading.memoryFailed) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  return 1;
}

void WriteColorNames(foundation::ByteWriter& out, const PaletteRecord& palette) {
  for (uint32_t i = 0; i < palette.Count(); ++i) {
    const std::string& name = palette.Entry(i)->name;
    if (name.empty()) continue;
    const size_t n = std::min(name.size(), kMaxPaletteColorName);
    out.WriteU8(1);
    out.WriteU8(uint8_t(n + 5));
    out.WriteU16(uint16_t(i));
    out.WriteBytes(reinterpret_cast<const uint8_t*>(name.data()), uint32_t(n));
    out.WriteU8(0);
  }
}

int16_t WritePalette(stream::CDrawingStream& stream, const PaletteRecord& palette) {
  foundation::ByteWriter name;
  name.WriteBytes(reinterpret_cast<const uint8_t*>(palette.Name().data()),
                  uint32_t(palette.Name().size()));
  name.WriteU8(0);
  foundation::ByteWriter colors;
  colors.WriteU32(palette.Count());
  for (uint32_t i = 0; i < palette.Count(); ++i) {
    const PaletteEntry& entry = *palette.Entry(i);
    colors.WriteU32(stream::TVAL_COLOR);
    colors.WriteU32(graphics::GetColorSpecStreamSize(entry.color));
    graphics::WriteColorSpec(colors, entry.color);
  }
  if (!stream::WriteRecord(stream, RECORD_PALETTE_NAME, name) ||
      !stream::WriteRecord(stream, RECORD_PALETTE_COLORS, colors)) {
    return 0;
  }
  if (palette.HasNamedEntries()) {
    foundation::ByteWriter names;
    WriteColorNames(names, palette);
    if (!stream::WriteRecord(stream, RECORD_PALETTE_COLOR_NAMES, names)) return 0;
  }
  foundation::ByteWriter words;
  words.WriteU16(palette.AttributeWord(0));
  words.WriteU16(palette.AttributeWord(1));
  return stream::WriteRecord(stream, RECORD_PALETTE_WORDS, words);
}

}  // namespace

int16_t CPalettePart::Read(stream::CDrawingStream& stream) {
  if (EnterPartBody(stream, kPaletteChunk, TOKEN_PALETTE_PART) != PARTENTRY_ENTERED) return 0;
  PaletteReading reading;
  const int16_t result =
      stream::ReadGroup(stream, TOKEN_PALETTE_PART_END, [&](uint32_t token) -> int16_t {
        if (token == stream::TOKEN_PART_PROPERTIES)
          return document::ReadPropertySection(stream, Props());
        if (IsPaletteRecord(token)) return ReadPaletteRecord(stream, token, reading);
        return -1;
      });
  stream.AscendChunk(-1);
  if (!result) return 0;
  reading.Finish();
  if (reading.memoryFailed || !imaging::AssignColorPalette(reading.palettes, *this)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  if (reading.current < PaletteCount()) SetCurrentPalette(reading.current);
  return 1;
}

int16_t CPalettePart::Write(stream::CDrawingStream& stream) const {
  if (!BeginPartBody(stream, kPaletteListType, kPaletteChunk, TOKEN_PALETTE_PART, Props()))
    return 0;
  foundation::ByteWriter format;
  format.WriteU32(kPaletteBodyFormat);
  foundation::ByteWriter current;
  current.WriteU16(CurrentPalette());
  if (!stream::WriteRecord(stream, RECORD_PALETTE_FORMAT, format) ||
      !stream::WriteRecord(stream, RECORD_PALETTE_CURRENT, current)) {
    return 0;
  }
  for (const auto& palette : Palettes()) {
    if (!palette || !WritePalette(stream, *palette)) return 0;
  }
  if (!stream::WriteRecord(stream, RECORD_PALETTE_END, nullptr, 0)) return 0;
  return EndPartBody(stream, TOKEN_PALETTE_PART_END);
}

std::unique_ptr<document::CDocumentPart> CPalettePart::Clone() const {
  return foundation::TryNew<CPalettePart>(*this);
}

std::unique_ptr<document::CDocumentPart> MakePalettePart(stream::CDrawingStream&, uint32_t) {
  return foundation::TryNew<CPalettePart>();
}

}  // namespace nativefile
