// The palette part of a drawing (kind 2): the drawing's colour palettes in the chunk "palt"
// of its LIST "dipl". Between the begin token 0xC0000A00 and the end token 0xC0000A01
// (which carry bit 30, yet no value follows them) the part property section and the
// palette records 0x0A00 to 0x0AFF:
//   0x0A00 the body's format number (4), 0x0A06 the current palette's index, then per
//   palette 0x0A02 its name, 0x0A05 its colours (a 32-bit count and as many colour typed
//   values), 0x0A04 the names of its named colours (only when some colour has a name) and
//   0x0A03 its two attribute words; 0x0AFF once after the last palette.
#pragma once

#include <cstdint>
#include <memory>

#include "document/drawing.h"
#include "imaging/colorpalette.h"
#include "win/mmsystem.h"

namespace nativefile {

inline constexpr FOURCC kPaletteListType = mmioFOURCC('d', 'i', 'p', 'l');
inline constexpr FOURCC kPaletteChunk = mmioFOURCC('p', 'a', 'l', 't');

enum : uint32_t {
  TOKEN_PALETTE_PART = 0xC0000A00,
  TOKEN_PALETTE_PART_END = 0xC0000A01,
  RECORD_PALETTE_FORMAT = 0x0A00,
  RECORD_PALETTE_NAME = 0x0A02,
  RECORD_PALETTE_WORDS = 0x0A03,
  RECORD_PALETTE_COLOR_NAMES = 0x0A04,
  RECORD_PALETTE_COLORS = 0x0A05,
  RECORD_PALETTE_CURRENT = 0x0A06,
  RECORD_PALETTE_END = 0x0AFF,
};
inline constexpr uint32_t kPaletteBodyFormat = 4;
// A colour's name takes one byte of length with its five bytes of framing.
inline constexpr size_t kMaxPaletteColorName = 250;

class CPalettePart : public document::CDocumentPart, public imaging::CColorPalette {
 public:
  CPalettePart() : CDocumentPart(document::PARTKIND_PALETTE, 0) {}
  CPalettePart(const CPalettePart&) = default;

  // The palettes read (stream::ReadPaletteToken, a palette whose name comes again merged
  // into the first of that name) replace the part's; the current index is taken when it is
  // below the palette count. A data chunk of another id is not read, and a body whose records
  // break their rules is refused (false); the part is then left as it was.
  int16_t Read(stream::CDrawingStream& stream) override;
  // False, without record 0x0AFF, when a palette slot is empty. Colour names longer than
  // kMaxPaletteColorName are cut there.
  int16_t Write(stream::CDrawingStream& stream) const override;
  [[nodiscard]] std::unique_ptr<document::CDocumentPart> Clone() const override;
};

// The part factory of kind 2.
std::unique_ptr<document::CDocumentPart> MakePalettePart(stream::CDrawingStream& stream,
                                                         uint32_t listType);

}  // namespace nativefile
