/*
 * Turns the records of a palette part into palettes of the caller's set. Numbers that
 * IsPaletteToken accepts go to ReadPaletteToken, which loads the record's data and applies it to
 * the palette open in PaletteTokenState. A palette stays open until the next name record merges
 * it, so FinishPaletteTokens has to run after the last record, or the last palette and the current
 * index are lost.
 */
#include "stream/palettetokens.h"

#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/bytestream.h"
#include "graphics/attrstream.h"
#include "imaging/palettefile.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace stream {

namespace {

using imaging::PaletteEntry;
using imaging::PaletteRecord;

// The smallest colour value: its type and its length.
constexpr uint32_t kSmallestColorValue = 8;
constexpr size_t kMaxPaletteColors = 0xFFFF;

std::string TextOf(const std::vector<uint8_t>& bytes) {
  size_t n = 0;
  while (n < bytes.size() && bytes[n]) ++n;
  return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

bool ReadColors(foundation::ByteReader& in, uint32_t length, PaletteRecord& palette,
                bool& memoryFailed) {
  if (length == 0) return true;
  const uint32_t count = in.ReadU32();
  // A length of 1 to 3 fails Ok() first, so length - 4 cannot wrap. With length 20 the count may
  // be at most (20 - 4) / 8 = 2, which ties the reservation below to the data present.
  if (!in.Ok() || count > (length - 4) / kSmallestColorValue ||
      size_t{palette.Count()} + count > kMaxPaletteColors) {
    return false;
  }
  if (!palette.IsGenerated() && !palette.Reserve(size_t{palette.Count()} + count)) {
    memoryFailed = true;
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t type = in.ReadU32();
    const uint32_t size = in.ReadU32();
    if (!in.Ok() || size > in.Remaining()) return false;
    // The value is taken out whole and parsed by its own reader, so a skipped one leaves the outer
    // reader at the next colour. It leaves no gap: three values with another type in the middle
    // append at most two colours.
    std::vector<uint8_t> body(size);
    in.ReadBytes(body.data(), size);
    if (type != TVAL_COLOR) continue;
    foundation::ByteReader value(body);
    PaletteEntry entry;
    if (!graphics::ReadColorSpec(value, entry.color)) continue;
    // A generated palette takes no colours; they are passed over.
    (void)palette.AppendEntry(std::move(entry));
  }
  return true;
}

}  // namespace

bool IsPaletteToken(uint32_t token) {
  return !IsMarker(token) && token >= PALTOKEN_FORMAT && token <= PALTOKEN_LAST;
}

int16_t ReadPaletteToken(PaletteTokenState& state, CDrawingStream& stream, uint32_t token,
                         imaging::CColorPalette& palettes) {
  uint32_t length;
  if (!ReadU32(stream, length)) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadByteString(stream, length, bytes)) return 0;
  foundation::ByteReader in(bytes);
  bool memoryFailed = false;
  bool ok = true;
  switch (token) {
    case PALTOKEN_FORMAT: {
      const uint32_t format = in.ReadU32();
      ok = length == 4 && (format >> 16) == 0 && (format & 0xFFFF) <= kHighestPaletteFormat;
      break;
    }
    case PALTOKEN_CURRENT:
      ok = length == 2;
      // Not compared with the set here, since more palettes may follow.
      if (ok) state.current = in.ReadU16();
      break;
    case PALTOKEN_NAME: {
      if (state.open && !imaging::MergePaletteIntoList(std::move(state.open), palettes)) {
        memoryFailed = true;
        break;
      }
      state.open.reset();
      // TextOf runs inside TryAllocate as well, so its string is covered along with SetName's.
      state.open = foundation::TryNew<PaletteRecord>();
      if (!state.open || !foundation::TryAllocate([&] { state.open->SetName(TextOf(bytes)); }))
        memoryFailed = true;
      break;
    }
    case PALTOKEN_WORDS:
      ok = state.open && length == 4;
      if (ok) {
        state.open->SetAttributeWord(0, in.ReadU16());
        state.open->SetAttributeWord(1, in.ReadU16());
      }
      break;
    case PALTOKEN_COLOR_NAMES:
      ok = state.open && imaging::ReadColorNameItems(bytes.data(), bytes.size(), *state.open);
      break;
    case PALTOKEN_COLORS:
      ok = state.open && ReadColors(in, length, *state.open, memoryFailed);
      break;
    default:  // the end of the palettes, and records of newer writers
      break;
  }
  if (memoryFailed) {
    stream.SetError(STREAMERR_MEMORY);
    return 0;
  }
  return ok ? 1 : 0;
}

bool FinishPaletteTokens(PaletteTokenState& state, imaging::CColorPalette& palettes) {
  // Merging first lets the last palette count when the index is checked; -1 or an index past the
  // set changes nothing.
  if (state.open && !imaging::MergePaletteIntoList(std::move(state.open), palettes)) return false;
  state.open.reset();
  if (state.current >= 0 && state.current < palettes.PaletteCount())
    palettes.SetCurrentPalette(uint16_t(state.current));
  return true;
}

}  // namespace stream
