// The row converters. Sections: colour arithmetic; palette caches (lookup tables and the
// black and white pair); the error row and the two dithers; the converter of each pair of
// types; whole frames.
#include "imaging/rowconvert.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "imaging/pixelroutines.h"

namespace imaging {

namespace {

// ---- Colour arithmetic ----

inline uint8_t Grey(uint32_t r, uint32_t g, uint32_t b) {
  // The weights add up to 100, so white gives 25500 / 100 = 255 and the result fits a byte. (200,
  // 100, 50) gives 12450 / 100 = 124.
  return uint8_t((30 * r + 59 * g + 11 * b) / 100);
}

inline uint8_t GreyOf(const uint8_t* rgb) {
  return Grey(rgb[0], rgb[1], rgb[2]);
}

// The colour of one ink byte under black: (255 - C) - K (255 - C) / 256.
inline uint8_t InkColor(uint32_t ink, uint32_t black) {
  // The part taken off stays below x whenever x is above 0, so the result cannot wrap. No ink
  // under black 255 loses 255 * 255 >> 8 = 254 and leaves 1.
  const uint32_t x = 255 - ink;
  return uint8_t(x - (black * x >> 8));
}

// ---- Palette caches ----

// A palette as it was when a cache was built from it: the address alone would keep a stale
// answer for a palette changed in place, or for a new one that took a freed one's place.
class PaletteKey {
 public:
  bool Matches(const FrameColorTable& p) const {
    return m_held && m_address == &p && m_count == p.count &&
           std::memcmp(m_entries, p.entries, sizeof m_entries) == 0;
  }
  void Take(const FrameColorTable& p) {
    m_held = true;
    m_address = &p;
    m_count = p.count;
    std::memcpy(m_entries, p.entries, sizeof m_entries);
  }

 private:
  bool m_held = false;
  const FrameColorTable* m_address = nullptr;
  uint16_t m_count = 0;
  uint8_t m_entries[256][3] = {};
};

enum class LookupKind { Grey, Threshold };

struct PaletteLookup {
  PaletteKey key;
  LookupKind kind = LookupKind::Grey;
  uint8_t table[256] = {};
};

// The 256-byte table of a palette's greys, or of its thresholds (255 for a grey above 127),
// over the entries in use.
const uint8_t* LookupFor(const FrameColorTable& palette, LookupKind kind) {
  // The table is shared by all calls, so the returned pointer holds the asked-for values only
  // until a call with another palette or kind rebuilds it.
  static PaletteLookup s_lookup;
  if (s_lookup.kind == kind && s_lookup.key.Matches(palette)) return s_lookup.table;
  const uint16_t count = std::min<uint16_t>(palette.count, 256);
  // Clears what the former palette left; a pixel whose index is at or past the count then reads 0,
  // black for either kind.
  std::memset(s_lookup.table, 0, sizeof s_lookup.table);
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t grey = GreyOf(palette.entries[i]);
    s_lookup.table[i] = kind == LookupKind::Grey ? grey : (grey > 127 ? 255 : 0);
  }
  s_lookup.kind = kind;
  s_lookup.key.Take(palette);
  return s_lookup.table;
}

// ---- The error row and the dithers ----

DitherErrorRow& TheDitherErrorRow() {
  static DitherErrorRow s_row;
  return s_row;
}

// The working position: 16 bytes into the row, so that the pixel left of the first has its
// three entries.
constexpr size_t kDitherLead = 8;

void FreeDitherErrorRow() {
  DitherErrorRow& row = TheDitherErrorRow();
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<int16_t>().swap(row.errors);
  row.length = 0;
}

// The error row for count pixels, zero when it is new; null when it cannot be had.
int16_t* DitherErrorsFor(int32_t count) {
  DitherErrorRow& row = TheDitherErrorRow();
  // A row of the same length is handed out as it stands, with the errors the previous row left for
  // this one. Another length starts afresh; if the allocation fails, the length is already 0, so
  // the next call tries again.
  if (row.length != count) {
    FreeDitherErrorRow();
    // For 100 pixels this is 348 entries. The last blue value sits at 8 + 299 = 307 and its right
    // share goes to 310, so the lead and the pixel past the end both fit.
    if (!foundation::TryResize(row.errors, (size_t(count) + 16) * 3)) return nullptr;
    row.length = count;
  }
  return row.errors.data() + kDitherLead;
}

// Spreads what is left of a channel's value: 19/64 to the right neighbour, 19/64 to the left
// one (which stands for the row below by now) and 26/64 to the pixel below, each share
// rounded toward zero.
inline void Spread(int16_t* e, int32_t v) {
  // A rest of 10 gives 2 to each side and 4 below; the 2 lost to rounding are dropped.
  const int32_t side = 19 * v / 64;
  e[3] = int16_t(e[3] + side);
  e[-3] = int16_t(e[-3] + side);
  // Assigned, not added: the old value has already gone into v, and from here on the entry belongs
  // to the row below. The next pixel then adds its left share to it.
  e[0] = int16_t(26 * v / 64);
}

// Picks one of six levels 51 apart and leaves in v the rest that Spread passes on. Values past
// either end keep their whole excess: 270 gives level 5 and rest 15, -8 gives level 0 and rest -8.
inline int32_t CubeLevel(int32_t& v) {
  if (v >= 255) {
    v -= 255;
    return 5;
  }
  if (v <= 0) return 0;
  // Adding 25 rounds to the nearest level: 100 gives 125 / 51 = 2 and a rest of 100 - 102 = -2.
  const int32_t level = (v + 25) / 51;
  v -= 51 * level;
  return level;
}

// Works from left to right, each sum read before Spread overwrites its error entry. The index is
// base 6 with red highest, from 0 to 36 * 5 + 6 * 5 + 5 = 215. If no error row can be had, the
// destination stays unwritten.
void DitherRgbToCube(const uint8_t* s, uint8_t* d, int32_t count) {
  int16_t* e = DitherErrorsFor(count);
  if (!e) return;
  for (int32_t x = 0; x < count; ++x, s += 3, e += 3) {
    int32_t r = s[0] + e[0];
    const int32_t lr = CubeLevel(r);
    Spread(e, r);
    int32_t g = s[1] + e[1];
    const int32_t lg = CubeLevel(g);
    Spread(e + 1, g);
    int32_t b = s[2] + e[2];
    const int32_t lb = CubeLevel(b);
    Spread(e + 2, b);
    d[x] = uint8_t(36 * lr + 6 * lg + lb);
  }
}

// Red and green in eight levels, blue in four.
inline int32_t Level332(int32_t& v, bool blue) {
  if (v >= 255) {
    v -= 255;
    return blue ? 3 : 7;
  }
  if (v < 0) return 0;
  if (blue) {
    const int32_t level = v / 64;
    v -= 85 * level;
    return level;
  }
  const int32_t level = v / 32;
  // Must give the same values as Fill332Table, or the rest would not match the colour shown: 100
  // gives level 3, which stands for 3 * 255 / 7 = 109, and a rest of -9.
  v -= level * 255 / 7;
  return level;
}

// Turns each pixel into red, green and blue by the same sum as InkColor, then dithers those, so
// four source bytes go with three error entries. The channels can run in turn because Spread
// reaches only entries of its own channel, three apart.
void DitherCmykTo332(const uint8_t* s, uint8_t* d, int32_t count) {
  int16_t* e = DitherErrorsFor(count);
  if (!e) return;
  for (int32_t x = 0; x < count; ++x, s += 4, e += 3) {
    const uint32_t k = s[3];
    int32_t level[3];
    for (int c = 0; c < 3; ++c) {
      uint32_t colour = 255u - s[c];
      if (k) colour -= k * colour / 256;
      int32_t v = int32_t(colour) + e[c];
      level[c] = Level332(v, c == 2);
      Spread(e + c, v);
    }
    d[x] = uint8_t(level[0] << 5 | level[1] << 2 | level[2]);
  }
}

// ---- The converters ----

inline bool Bit(const uint8_t* s, int32_t i) {
  return (s[i >> 3] >> (7 - (i & 7))) & 1;
}

// Packs count decisions into bits, the bits past the count clear.
template <class Set>
void PackBits(uint8_t* d, int32_t count, Set&& set) {
  // Each byte is put together in a local and stored once, so old destination bits never show
  // through. For 10 pixels the second round has n = 2 and can set only bits 7 and 6.
  for (int32_t i = 0; i < count; i += 8) {
    uint8_t byte = 0;
    const int32_t n = std::min<int32_t>(8, count - i);
    for (int32_t j = 0; j < n; ++j)
      if (set(i + j)) byte = uint8_t(byte | (0x80 >> j));
    d[i >> 3] = byte;
  }
}

// The indexed case dereferences the palette; ConvertFrameRow has turned an indexed destination
// without one into grey before it gets here.
void FromMono(const uint8_t* s, uint8_t* d, int16_t to, const FrameColorTable* palette, int32_t n) {
  switch (to) {
    case FRAMETYPE_MONO:
      std::memcpy(d, s, size_t((n + 7) / 8));
      break;
    case FRAMETYPE_GREY:
      for (int32_t i = 0; i < n; ++i) d[i] = Bit(s, i) ? 255 : 0;
      break;
    case FRAMETYPE_INDEXED: {
      const PaletteBlackWhite bw = FindPaletteBlackWhite(*palette);
      for (int32_t i = 0; i < n; ++i) d[i] = Bit(s, i) ? bw.white : bw.black;
      break;
    }
    case FRAMETYPE_RGB:
      for (int32_t i = 0; i < n; ++i) std::memset(d + 3 * i, Bit(s, i) ? 255 : 0, 3);
      break;
    case FRAMETYPE_CMYK:
      for (int32_t i = 0; i < n; ++i) {
        std::memset(d + 4 * i, Bit(s, i) ? 0 : 255, 3);
        d[4 * i + 3] = 0;
      }
      break;
  }
}

void FromGrey(const uint8_t* s, uint8_t* d, int16_t to, int32_t n) {
  switch (to) {
    case FRAMETYPE_MONO:
      PackBits(d, n, [s](int32_t i) { return s[i] >= 128; });
      break;
    case FRAMETYPE_GREY:
    // A grey becomes an index of the same number without a look at the palette, which fits a grey
    // ramp such as ConvertFrame gives to results from grey frames.
    case FRAMETYPE_INDEXED:
      std::memcpy(d, s, size_t(n));
      break;
    case FRAMETYPE_RGB:
      for (int32_t i = 0; i < n; ++i) std::memset(d + 3 * i, s[i], 3);
      break;
    case FRAMETYPE_CMYK:
      for (int32_t i = 0; i < n; ++i) {
        std::memset(d + 4 * i, 255 - s[i], 3);
        d[4 * i + 3] = 0;
      }
      break;
  }
}

void FromIndexed(const uint8_t* s, uint8_t* d, int16_t to, const FrameColorTable& palette,
                 int32_t n) {
  switch (to) {
    case FRAMETYPE_MONO: {
      const uint8_t* threshold = LookupFor(palette, LookupKind::Threshold);
      PackBits(d, n, [s, threshold](int32_t i) { return threshold[s[i]] != 0; });
      break;
    }
    case FRAMETYPE_GREY: {
      const uint8_t* grey = LookupFor(palette, LookupKind::Grey);
      for (int32_t i = 0; i < n; ++i) d[i] = grey[s[i]];
      break;
    }
    case FRAMETYPE_INDEXED:
      std::memcpy(d, s, size_t(n));
      break;
    case FRAMETYPE_RGB:
      for (int32_t i = 0; i < n; ++i) std::memcpy(d + 3 * i, palette.entries[s[i]], 3);
      break;
    case FRAMETYPE_CMYK:
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t* e = palette.entries[s[i]];
        d[4 * i] = uint8_t(255 - e[0]);
        d[4 * i + 1] = uint8_t(255 - e[1]);
        d[4 * i + 2] = uint8_t(255 - e[2]);
        d[4 * i + 3] = 0;
      }
      break;
  }
}

void FromRgb(const uint8_t* s, uint8_t* d, int16_t to, int32_t n) {
  switch (to) {
    case FRAMETYPE_MONO:
      PackBits(d, n, [s](int32_t i) { return GreyOf(s + 3 * i) > 127; });
      break;
    case FRAMETYPE_GREY:
      for (int32_t i = 0; i < n; ++i) d[i] = GreyOf(s + 3 * i);
      break;
    case FRAMETYPE_INDEXED:
      DitherRgbToCube(s, d, n);
      break;
    case FRAMETYPE_RGB:
      std::memcpy(d, s, size_t(n) * 3);
      break;
    case FRAMETYPE_CMYK:
      for (int32_t i = 0; i < n; ++i) {
        d[4 * i] = uint8_t(255 - s[3 * i]);
        d[4 * i + 1] = uint8_t(255 - s[3 * i + 1]);
        d[4 * i + 2] = uint8_t(255 - s[3 * i + 2]);
        d[4 * i + 3] = 0;
      }
      break;
  }
}

void FromCmyk(const uint8_t* s, uint8_t* d, int16_t to, int32_t n) {
  switch (to) {
    case FRAMETYPE_MONO:
      PackBits(d, n, [s](int32_t i) { return GetCmykPixelLightness(s + 4 * i) >= 128; });
      break;
    case FRAMETYPE_GREY:
      for (int32_t i = 0; i < n; ++i) d[i] = GetCmykPixelLightness(s + 4 * i);
      break;
    case FRAMETYPE_INDEXED:
      DitherCmykTo332(s, d, n);
      break;
    case FRAMETYPE_RGB:
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t* p = s + 4 * i;
        d[3 * i] = InkColor(p[0], p[3]);
        d[3 * i + 1] = InkColor(p[1], p[3]);
        d[3 * i + 2] = InkColor(p[2], p[3]);
      }
      break;
    case FRAMETYPE_CMYK:
      std::memcpy(d, s, size_t(n) * 4);
      break;
  }
}

bool KnownType(int16_t type) {
  return type >= FRAMETYPE_MONO && type <= FRAMETYPE_CMYK;
}

// Entry i holds red (i >> 5) and green ((i >> 2) & 7) in sevenths and blue (i & 3) in thirds,
// the values the 3-3-2 dither steps by.
void Fill332Table(FrameColorTable& table) {
  table.count = 256;
  for (int i = 0; i < 256; ++i) {
    table.entries[i][0] = uint8_t((i >> 5) * 255 / 7);
    table.entries[i][1] = uint8_t(((i >> 2) & 7) * 255 / 7);
    table.entries[i][2] = uint8_t((i & 3) * 85);
  }
}

}  // namespace

const DitherErrorRow& GetDitherErrorRow() {
  return TheDitherErrorRow();
}

PaletteBlackWhite FindPaletteBlackWhite(const FrameColorTable& palette) {
  static PaletteKey s_key;
  static PaletteBlackWhite s_pair;
  if (s_key.Matches(palette)) return s_pair;
  int32_t black = -1, white = -1;
  uint8_t darkest = 0, lightest = 0;
  uint8_t darkestGrey = 255, lightestGrey = 0;
  for (int32_t i = 0; i < 256 && (black < 0 || white < 0); ++i) {
    const uint8_t* e = palette.entries[i];
    // Exact black has to be looked for apart from the greys, as truncation makes (0, 0, 9) grey 0
    // too; at a lower index it would win over true black.
    if (black < 0 && e[0] == 0 && e[1] == 0 && e[2] == 0) black = i;
    if (white < 0 && e[0] == 255 && e[1] == 255 && e[2] == 255) white = i;
    const uint8_t grey = GreyOf(e);
    if (grey < darkestGrey) {
      darkestGrey = grey;
      darkest = uint8_t(i);
    }
    if (grey > lightestGrey) {
      lightestGrey = grey;
      lightest = uint8_t(i);
    }
  }
  s_pair.black = black >= 0 ? uint8_t(black) : darkest;
  s_pair.white = white >= 0 ? uint8_t(white) : lightest;
  s_key.Take(palette);
  return s_pair;
}

void ConvertFrameRow(const uint8_t* source, int16_t sourceType,
                     const FrameColorTable* sourcePalette, uint8_t* destination,
                     int16_t destinationType, const FrameColorTable* destinationPalette,
                     int32_t count) {
  // Also holds for a count of 0: a caller that wants the error row freed has to pass two real row
  // pointers, though nothing is read from them.
  if (!source || !destination || !KnownType(sourceType) || !KnownType(destinationType)) return;
  // Settled before the palettes are looked at, so the freeing call works with null palettes, as
  // ConvertFrame makes it.
  const bool dithers = destinationType == FRAMETYPE_INDEXED &&
                       (sourceType == FRAMETYPE_RGB || sourceType == FRAMETYPE_CMYK);
  if (count == 0 && dithers) FreeDitherErrorRow();
  if (count <= 0) return;
  // Equal types are left alone, so an indexed row without palettes is still copied as indices.
  // With RGB to indexed and no destination palette the type becomes grey here, and no dither runs.
  if (sourceType != destinationType) {
    // An indexed side without a palette stands for grey.
    if (sourceType == FRAMETYPE_INDEXED && !sourcePalette) sourceType = FRAMETYPE_GREY;
    if (destinationType == FRAMETYPE_INDEXED && !destinationPalette)
      destinationType = FRAMETYPE_GREY;
  }
  switch (sourceType) {
    case FRAMETYPE_MONO:
      FromMono(source, destination, destinationType, destinationPalette, count);
      break;
    case FRAMETYPE_GREY:
      FromGrey(source, destination, destinationType, count);
      break;
    case FRAMETYPE_INDEXED:
      // This test comes first because sourcePalette can still be null when both sides are indexed.
      if (destinationType == FRAMETYPE_INDEXED)
        std::memcpy(destination, source, size_t(count));
      else
        FromIndexed(source, destination, destinationType, *sourcePalette, count);
      break;
    case FRAMETYPE_RGB:
      FromRgb(source, destination, destinationType, count);
      break;
    case FRAMETYPE_CMYK:
      FromCmyk(source, destination, destinationType, count);
      break;
  }
}

void GetFrameRowRgb(const FrameHeader* frame, const uint8_t* source, uint8_t* destination,
                    int32_t count) {
  if (!frame) return;
  ConvertFrameRow(source, frame->depthType, frame->colorTable, destination, FRAMETYPE_RGB, nullptr,
                  count);
}

FramePtr ConvertFrame(FrameHeader* frame, int16_t newType, FrameProgressProc progress) {
  if (!frame) return nullptr;
  const int16_t type = frame->depthType;
  const int16_t width = frame->scalars.width, height = frame->scalars.height;
  FramePtr result = CreateFrame(newType, width, height, frame->scalars.resolution);
  if (!result) return nullptr;
  if (newType == FRAMETYPE_INDEXED) {
    FrameColorTablePtr table;
    if (type == FRAMETYPE_MONO || type == FRAMETYPE_GREY) {
      if ((table = NewFrameColorTable())) {
        table->count = 256;
        // Entry i is the grey i, so grey bytes copied as indices keep their meaning, and
        // FindPaletteBlackWhite finds black at 0 and white at 255 for 1-bit sources.
        for (int i = 0; i < 256; ++i) std::memset(table->entries[i], i, 3);
      }
    } else if (type == FRAMETYPE_INDEXED && frame->colorTable) {
      if ((table = NewFrameColorTable())) *table = *frame->colorTable;
    } else if (type == FRAMETYPE_CMYK) {
      if ((table = NewFrameColorTable())) Fill332Table(*table);
    } else {
      table = NewDefaultFrameColorTable();
    }
    if (!table || !SetFrameColorTable(result.get(), *table)) return nullptr;
  }
  const bool dithers =
      newType == FRAMETYPE_INDEXED && (type == FRAMETYPE_RGB || type == FRAMETYPE_CMYK);
  // The error of another image's last row must not flow into this one's first.
  if (dithers)
    ConvertFrameRow(frame->scratchRow, type, nullptr, result->scratchRow, newType, nullptr, 0);
  for (int16_t y = 0; y < height; ++y) {
    if (progress) progress(y, height, 0);
    const uint8_t* from = LoadFrameLine(frame, 0, y, false);
    uint8_t* to = LoadFrameLine(result.get(), 0, y, true);
    // An indexed result has its table by now, so colour rows dither instead of falling back to
    // grey. The rows must run from the top, as each takes up the errors of the one before.
    ConvertFrameRow(from, type, frame->colorTable, to, newType, result->colorTable, width);
  }
  // The error row is given back, so it does not stay allocated after the frame.
  if (dithers)
    ConvertFrameRow(frame->scratchRow, type, nullptr, result->scratchRow, newType, nullptr, 0);
  if (IsFrameDamaged(frame)) result->damaged = 1;
  return result;
}

}  // namespace imaging
