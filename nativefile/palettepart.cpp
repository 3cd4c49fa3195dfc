/*
 * Moves a drawing's colour palettes between memory and the tagged records of their chunk. Writing
 * opens the part's frame, then emits the format, the current index and the records of each palette
 * in turn, with contents collected in byte buffers before WriteRecord gets them. Reading hands
 * each token to the property section or to the palette reader, gathers the palettes in a local set
 * and gives them to the part only at the end. The factory function makes the empty part that Read
 * then fills.
 */
#include "nativefile/palettepart.h"

#include <string>
#include <vector>

#include "document/propertystream.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "graphics/attrstream.h"
#include "nativefile/partframe.h"
#include "stream/palettetokens.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace nativefile {

namespace {

using imaging::PaletteEntry;
using imaging::PaletteRecord;

// Each item is a byte 1, a length byte, a 16-bit colour index, the name and a closing zero. The
// length counts the whole item, 1 + 1 + 2 + n + 1 = n + 5: "Red" gives 8, and a name of 250 gives
// 255, the most a byte holds. Unnamed colours are left out, so the index is needed to tell which
// colour a name belongs to.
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
    // The size goes ahead of the colour data, so it must equal what WriteColorSpec appends next.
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
  // Read into a set of its own, so that a body that is refused leaves the part as it was.
  imaging::CColorPalette palettes;
  stream::PaletteTokenState state;
  const int16_t result =
      stream::ReadGroup(stream, TOKEN_PALETTE_PART_END, [&](uint32_t token) -> int16_t {
        if (token == stream::TOKEN_PART_PROPERTIES)
          return document::ReadPropertySection(stream, Props());
        if (stream::IsPaletteToken(token))
          return stream::ReadPaletteToken(state, stream, token, palettes);
        return -1;
      });
  // Leaves the data chunk before the result is looked at, so that a refused body does not keep the
  // stream inside it.
  stream.AscendChunk(-1);
  if (!result) return 0;
  // The token state is finished on the local set first; the part is touched only when that
  // succeeded.
  if (!stream::FinishPaletteTokens(state, palettes) ||
      !imaging::AssignColorPalette(palettes, *this)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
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
