// The palette records of a drawing's palette part: between the part's begin token
// 0xC0000A00 and its end token 0xC0000A01, records 0x0A00 to 0x0AFF, each its 32-bit number,
// a 32-bit length and the data:
//   0x0A00 the body's format (4 bytes; high word 0, low word at most 4)
//   0x0A02 a palette's name (its text up to a zero or the data's end); starts a palette
//   0x0A03 the palette's two attribute words (4 bytes)
//   0x0A04 the names of its colours, as the name items of the palette files
//   0x0A05 its colours: a 32-bit count, then per colour a 32-bit type, a 32-bit length and
//          the value; values of type 222 are colours, others are passed over
//   0x0A06 the index of the current palette (2 bytes)
//   others (0x0A01, 0x0AFF, numbers of newer writers) stepped over by their length.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/colorpalette.h"
#include "stream/drawingstream.h"

namespace stream {

enum : uint32_t {
  PALTOKEN_FORMAT = 0x0A00,
  PALTOKEN_NAME = 0x0A02,
  PALTOKEN_WORDS = 0x0A03,
  PALTOKEN_COLOR_NAMES = 0x0A04,
  PALTOKEN_COLORS = 0x0A05,
  PALTOKEN_CURRENT = 0x0A06,
  PALTOKEN_LAST = 0x0AFF,
};
inline constexpr uint32_t kHighestPaletteFormat = 4;

// Whether token is a palette record's number (not a marker, 0x0A00 to 0x0AFF).
bool IsPaletteToken(uint32_t token);

// What the records read so far leave: the palette being read (none before the first name)
// and the current index of 0x0A06 (-1 while none was read).
struct PaletteTokenState {
  std::unique_ptr<imaging::PaletteRecord> open;
  int32_t current = -1;
};

// Reads the data of one palette record whose number (token) was just read. A new name merges
// the palette being read into palettes (imaging::MergePaletteIntoList). 0 when the record
// breaks its rules: a format, attribute words or current index of another length or a newer
// format; attribute words, names or colours before any name; a colour count the record
// cannot hold (8 bytes a colour at least) or one that takes the palette past 65535 colours;
// a name item that breaks the items' rules (imaging::ReadColorNameItems); a record past the
// chunk. Memory that runs out sets STREAMERR_MEMORY.
[[nodiscard]] int16_t ReadPaletteToken(PaletteTokenState& state, CDrawingStream& stream,
                                       uint32_t token, imaging::CColorPalette& palettes);

// After the end token: the palette being read is merged, and the current index taken when it
// is below the set's count. False when memory runs out.
[[nodiscard]] bool FinishPaletteTokens(PaletteTokenState& state, imaging::CColorPalette& palettes);

}  // namespace stream
