// Colours and the span painter: colour mapping to device pixels, realised pens
// and brushes, clipped span filling with binary raster operations, and the scan
// conversion of polygons and rounded boxes that every filled shape ends in.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display.h"
#include "platform/gdi/internal.h"

namespace platform::gdi {

int NearestIndex(const uint32_t* table, int count, uint32_t rgb) {
  int best = 0;
  int64_t bestD = INT64_MAX;
  int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
  for (int i = 0; i < count; ++i) {
    int dr = r - int((table[i] >> 16) & 0xFF), dg = g - int((table[i] >> 8) & 0xFF),
        db = b - int(table[i] & 0xFF);
    int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
    if (d < bestD) {
      bestD = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

uint32_t PixelMask(int bpp) {
  switch (bpp) {
    case 1:
      return 1;
    case 4:
      return 0xF;
    case 8:
      return 0xFF;
    default:
      return 0x00FFFFFF;
  }
}

uint32_t RgbToPixel(const Surface& s, uint32_t rgb) {
  rgb &= 0x00FFFFFF;
  switch (s.Bpp()) {
    case 1:
      return uint32_t(NearestIndex(kMono2, 2, rgb));
    case 4:
      return uint32_t(NearestIndex(s.Palette() ? s.Palette() : kVga16, 16, rgb));
    case 8:
      if (s.PaletteManaged() || !s.Palette()) {
        // Plain colours map to the static colours of the system palette.
        int i = NearestIndex(kStatic20, 20, rgb);
        return uint32_t(i < 10 ? i : i + 236);
      }
      return uint32_t(NearestIndex(s.Palette(), 256, rgb));
    default:
      return rgb;
  }
}

namespace {

Palette* DCPalette(const DC& dc) {
  return Get<Palette>(dc.s.palette, KIND_PALETTE);
}

uint32_t EntryRgb(const PALETTEENTRY& e) {
  return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

}  // namespace

uint32_t ColorToRgb(const DC& dc, COLORREF c) {
  uint8_t flag = uint8_t(c >> 24);
  if (flag == 1) {
    Palette* p = DCPalette(dc);
    if (!p || p->entries.empty()) return 0;
    size_t i = c & 0xFFFF;
    if (i >= p->entries.size()) i = 0;
    return EntryRgb(p->entries[i]);
  }
  return RefToRgb(c & 0x00FFFFFF);
}

uint32_t ColorToPixel(const DC& dc, const Surface& s, COLORREF c) {
  uint8_t flag = uint8_t(c >> 24);
  Palette* p = flag ? DCPalette(dc) : nullptr;
  bool paletteDevice = s.Bpp() == 8 && s.PaletteManaged();
  if (p && !p->entries.empty() && (flag == 1 || flag == 2)) {
    size_t i = c & 0xFFFF;
    if (flag == 2) {
      std::vector<uint32_t> t;
      t.reserve(p->entries.size());
      for (const PALETTEENTRY& e : p->entries) t.push_back(EntryRgb(e));
      i = size_t(NearestIndex(t.data(), int(t.size()), RefToRgb(c & 0xFFFFFF)));
    } else if (i >= p->entries.size()) {
      i = 0;
    }
    if (paletteDevice && p->realized && i < p->map.size()) return p->map[i];
    if (paletteDevice) {
      // An unrealised palette's entries fall on the nearest system colours.
      return uint32_t(NearestIndex(SystemPalette(), 256, EntryRgb(p->entries[i])));
    }
    return RgbToPixel(s, EntryRgb(p->entries[i]));
  }
  return RgbToPixel(s, RefToRgb(c & 0x00FFFFFF));
}

uint32_t ImageRgbToPixel(const DC& dc, const Surface& s, uint32_t rgb) {
  Palette* p = DCPalette(dc);
  if (s.Bpp() != 8 || !s.PaletteManaged() || !p || p->stock || !p->realized)
    return RgbToPixel(s, rgb);
  rgb &= 0x00FFFFFF;
  uint32_t best = RgbToPixel(s, rgb);
  auto dist = [](uint32_t a, uint32_t b) {
    int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
  };
  int bestD = dist(SystemPalette()[best], rgb);
  for (size_t i = 0; i < p->entries.size() && i < p->map.size() && bestD > 0; ++i) {
    int d = dist(EntryRgb(p->entries[i]), rgb);
    if (d < bestD) {
      bestD = d;
      best = p->map[i];
    }
  }
  return best;
}

InverseColorMap::InverseColorMap(const uint32_t* table, int count)
    : m_table(table, table + count), m_cellStart(32 * 32 * 32, -1) {}

bool InverseColorMap::Holds(const uint32_t* table, int count) const {
  return size_t(count) == m_table.size() && std::equal(m_table.begin(), m_table.end(), table);
}

int InverseColorMap::Nearest(uint32_t rgb) {
  int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
  size_t cell = size_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
  if (m_cellStart[cell] < 0) {
    // An entry can be the nearest to a colour of the cell only when its least
    // distance to the cell is no more than the greatest distance of the entry
    // that is farthest from no point of the cell; ties keep every such entry.
    int lo[3] = {(r >> 3) << 3, (g >> 3) << 3, (b >> 3) << 3};
    auto channel = [](uint32_t c, int k) { return int(c >> (16 - 8 * k)) & 0xFF; };
    std::vector<int64_t> least(m_table.size());
    int64_t bound = INT64_MAX;
    for (size_t i = 0; i < m_table.size(); ++i) {
      int64_t near = 0, far = 0;
      for (int k = 0; k < 3; ++k) {
        int v = channel(m_table[i], k), a = lo[k], z = lo[k] + 7;
        int dn = v < a ? a - v : v > z ? v - z : 0;
        int df = std::max(std::abs(v - a), std::abs(v - z));
        near += int64_t(dn) * dn;
        far += int64_t(df) * df;
      }
      least[i] = near;
      bound = std::min(bound, far);
    }
    m_cellStart[cell] = int32_t(m_candidates.size());
    m_candidates.push_back(0);
    for (size_t i = 0; i < m_table.size(); ++i)
      if (least[i] <= bound) m_candidates.push_back(uint16_t(i));
    m_candidates[size_t(m_cellStart[cell])] =
        uint16_t(m_candidates.size() - size_t(m_cellStart[cell]) - 1);
  }
  const uint16_t* c = m_candidates.data() + m_cellStart[cell];
  int best = 0;
  int64_t bestD = INT64_MAX;
  for (uint16_t k = 0; k < c[0]; ++k) {
    uint32_t e = m_table[c[1 + k]];
    int dr = r - int((e >> 16) & 0xFF), dg = g - int((e >> 8) & 0xFF), db = b - int(e & 0xFF);
    int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
    if (d < bestD) {
      bestD = d;
      best = c[1 + k];
    }
  }
  return best;
}

std::shared_ptr<InverseColorMap> InverseMapFor(const uint32_t* table, int count) {
  static std::vector<std::shared_ptr<InverseColorMap>> cache;
  for (size_t i = 0; i < cache.size(); ++i) {
    if (!cache[i]->Holds(table, count)) continue;
    std::rotate(cache.begin(), cache.begin() + long(i), cache.begin() + long(i) + 1);
    return cache.front();
  }
  if (cache.size() >= 8) cache.pop_back();
  cache.insert(cache.begin(), std::make_shared<InverseColorMap>(table, count));
  return cache.front();
}

PixelMapper::PixelMapper(const DC& dc, const Surface& s) : m_dc(&dc), m_surf(&s) {
  Palette* p = DCPalette(dc);
  auto useTable = [&](const uint32_t* table, int count, Kind kind) {
    m_map = InverseMapFor(table, count);
    m_kind = kind;
  };
  if (s.Bpp() != 8 || !s.PaletteManaged() || !p || p->stock || !p->realized) {
    switch (s.Bpp()) {
      case 1:
        useTable(kMono2, 2, TABLE);
        break;
      case 4:
        useTable(s.Palette() ? s.Palette() : kVga16, 16, TABLE);
        break;
      case 8:
        if (s.PaletteManaged() || !s.Palette()) {
          useTable(kStatic20, 20, STATICS);
          for (int i = 0; i < 20; ++i) m_values.push_back(uint8_t(i < 10 ? i : i + 236));
        } else {
          useTable(s.Palette(), 256, TABLE);
        }
        break;
      default:
        m_kind = DIRECT;
        break;
    }
    return;
  }
  // A realised palette on a palette device: the static colours first, then the
  // palette's own, as ImageRgbToPixel weighs them; the statics must be where
  // the system palette keeps them, else every colour takes the long way.
  const uint32_t* sys = SystemPalette();
  for (int i = 0; i < 20; ++i)
    if (sys[i < 10 ? i : i + 236] != kStatic20[i]) {
      m_kind = SLOW;
      return;
    }
  std::vector<uint32_t> table(kStatic20, kStatic20 + 20);
  for (int i = 0; i < 20; ++i) m_values.push_back(uint8_t(i < 10 ? i : i + 236));
  for (size_t i = 0; i < p->entries.size() && i < p->map.size(); ++i) {
    table.push_back(EntryRgb(p->entries[i]));
    m_values.push_back(p->map[i]);
  }
  useTable(table.data(), int(table.size()), PALETTE);
}

uint32_t PixelMapper::Map(uint32_t rgb) {
  switch (m_kind) {
    case DIRECT:
      return rgb;
    case TABLE:
      return uint32_t(m_map->Nearest(rgb));
    case STATICS:
    case PALETTE:
      return m_values[size_t(m_map->Nearest(rgb))];
    default:
      return ImageRgbToPixel(*m_dc, *m_surf, rgb);
  }
}

uint8_t Rop2ToRop3(int rop2) {
  int idx = (rop2 - 1) & 15;
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) {
    int p = (i >> 2) & 1, d = i & 1;
    if ((idx >> (p * 2 + d)) & 1) r |= uint8_t(1 << i);
  }
  return r;
}

namespace {

// 8 x 8 hatch patterns, one byte a row, most significant bit leftmost.
const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // horizontal
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal, top left to bottom right
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

}  // namespace

namespace {

// A solid brush on a mono surface is a pattern of black and white pixels as
// light as the colour, by an 8 x 8 ordered dither.
void DitherMono(const DC& dc, COLORREF color, Paint& p) {
  static const uint8_t kBayer[64] = {
      0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
      6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
      49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
  uint32_t rgb = ColorToRgb(dc, color);
  int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
  int level = (r * 30 + g * 59 + b * 11 + 50) / 100;  // 0..255
  int on = (level * 64 + 127) / 255;                  // white pixels of 64
  if (on == 0 || on == 64) return;
  p.pattern = true;
  for (int i = 0; i < 64; ++i) p.pat[i] = kBayer[i] < on ? 1 : 0;
}

// On the 16-colour device a solid brush between its colours mixes the two
// nearest ones in the proportion that comes closest to the colour.
void DitherVga(const DC& dc, const Surface& s, COLORREF color, Paint& p) {
  static const uint8_t kBayer[64] = {
      0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
      6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
      49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
  const uint32_t* t = s.Palette() ? s.Palette() : kVga16;
  uint32_t rgb = ColorToRgb(dc, color);
  auto comp = [](uint32_t c, int k) { return double((c >> (16 - 8 * k)) & 0xFF); };
  int first = NearestIndex(t, 16, rgb);
  if (t[first] == rgb) return;
  // The second colour: the one whose mix with the first passes nearest the colour.
  int second = first;
  double bestD = 1e18, bestA = 0;
  for (int i = 0; i < 16; ++i) {
    if (i == first) continue;
    double num = 0, den = 0;
    for (int k = 0; k < 3; ++k) {
      double d = comp(t[i], k) - comp(t[first], k);
      num += (comp(rgb, k) - comp(t[first], k)) * d;
      den += d * d;
    }
    double a = den > 0 ? std::clamp(num / den, 0.0, 1.0) : 0;
    double dist = 0;
    for (int k = 0; k < 3; ++k) {
      double m = comp(t[first], k) + a * (comp(t[i], k) - comp(t[first], k)) - comp(rgb, k);
      dist += m * m;
    }
    // On a tie the colour nearer to the one asked for mixes better.
    double own = 0, best = 0;
    for (int k = 0; k < 3; ++k) {
      own += (comp(t[i], k) - comp(rgb, k)) * (comp(t[i], k) - comp(rgb, k));
      best += (comp(t[second], k) - comp(rgb, k)) * (comp(t[second], k) - comp(rgb, k));
    }
    if (dist < bestD - 1e-6 || (dist < bestD + 1e-6 && own < best)) {
      bestD = dist;
      second = i;
      bestA = a;
    }
  }
  int on = int(bestA * 64 + 0.5);
  if (on == 0 || second == first) return;
  p.pattern = true;
  for (int i = 0; i < 64; ++i) p.pat[i] = uint32_t(kBayer[i] < on ? second : first);
}

}  // namespace

Paint SolidPaint(const DC& dc, COLORREF color, int rop2) {
  Paint p;
  p.rop3 = Rop2ToRop3(rop2);
  if (dc.surface) p.color = ColorToPixel(dc, *dc.surface, color);
  return p;
}

Paint BrushPaint(const DC& dc, HBRUSH hb, int rop2) {
  Paint p;
  p.rop3 = Rop2ToRop3(rop2);
  Brush* b = Get<Brush>(hb, KIND_BRUSH);
  if (!b || !dc.surface || b->log.lbStyle == BS_NULL) {
    p.none = true;
    return p;
  }
  const Surface& s = *dc.surface;
  p.orgX = dc.s.brushOrg.x;
  p.orgY = dc.s.brushOrg.y;
  switch (b->log.lbStyle) {
    case BS_SOLID:
      p.color = ColorToPixel(dc, s, b->log.lbColor);
      if (s.Bpp() == 1) DitherMono(dc, b->log.lbColor, p);
      if (s.Bpp() == 4) DitherVga(dc, s, b->log.lbColor, p);
      return p;
    case BS_HATCHED: {
      p.pattern = true;
      uint32_t fg = ColorToPixel(dc, s, b->log.lbColor);
      uint32_t bg = ColorToPixel(dc, s, dc.s.bkColor);
      int h = std::clamp<int>(b->log.lbHatch, 0, 5);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          bool on = (kHatch[h][y] >> (7 - x)) & 1;
          p.pat[y * 8 + x] = on ? fg : bg;
          if (!on && dc.s.bkMode == TRANSPARENT) p.patSkip |= uint64_t(1) << (y * 8 + x);
        }
      return p;
    }
    case BS_PATTERN: {
      p.pattern = true;
      const Surface& ps = *b->pattern;
      uint32_t fg = ColorToPixel(dc, s, dc.s.textColor);
      uint32_t bg = ColorToPixel(dc, s, dc.s.bkColor);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          uint32_t v = ps.Get(x, y);
          if (ps.Bpp() == 1)
            v = v ? bg : fg;
          else if (ps.Bpp() != s.Bpp() || ps.Palette() != s.Palette())
            v = RgbToPixel(s, ps.IndexToRgb(v));
          p.pat[y * 8 + x] = v;
        }
      return p;
    }
    case BS_DIBPATTERN: {
      p.pattern = true;
      for (int i = 0; i < 64; ++i)
        p.pat[i] = b->dibPalIndices ? ColorToPixel(dc, s, PALETTEINDEX(b->dibColors[size_t(i)]))
                                    : RgbToPixel(s, b->dibColors[size_t(i)]);
      return p;
    }
    default:
      p.none = true;
      return p;
  }
}

namespace {

// A run of 32-bit pixels of one value. Short runs, the most common, are a few
// 16-byte stores that may overlap each other, with no call and no loop; longer runs
// go to the C library's wide-character fill, a 32-bit word fill tuned for this
// machine (its widest stores, string instructions on long runs).
static_assert(sizeof(wchar_t) == sizeof(uint32_t));
using Pixels4 = uint32_t __attribute__((vector_size(16)));
inline void Store4(uint32_t* p, Pixels4 v) {
  std::memcpy(p, &v, sizeof v);
}
constexpr size_t kLibraryFillRun = 64;

inline void Fill32(uint32_t* p, size_t n, uint32_t v) {
  if (n < 4) {
    if (n == 0) return;
    p[0] = v;
    p[n - 1] = v;
    p[n >> 1] = v;
    return;
  }
  const Pixels4 q = {v, v, v, v};
  if (n <= 8) {
    Store4(p, q);
    Store4(p + n - 4, q);
    return;
  }
  if (n <= 16) {
    Store4(p, q);
    Store4(p + 4, q);
    Store4(p + n - 8, q);
    Store4(p + n - 4, q);
    return;
  }
  if (n < kLibraryFillRun) {
    for (size_t i = 0; i + 16 <= n; i += 16) {
      Store4(p + i, q);
      Store4(p + i + 4, q);
      Store4(p + i + 8, q);
      Store4(p + i + 12, q);
    }
    uint32_t* e = p + n - 16;
    Store4(e, q);
    Store4(e + 4, q);
    Store4(e + 8, q);
    Store4(e + 12, q);
    return;
  }
  std::wmemset(reinterpret_cast<wchar_t*>(p), wchar_t(v), n);
}

// The size of a cache level of the first processor as the kernel describes it (0 when it
// says nothing). The C library's figure on a virtual machine is the host's total, which
// is several times what this machine can use.
uint64_t CacheBytes(int level) {
  for (int index = 0; index < 8; ++index) {
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index);
    std::ifstream levelFile(dir + "/level"), typeFile(dir + "/type"), sizeFile(dir + "/size");
    int l = 0;
    std::string type, size;
    if (!(levelFile >> l)) break;
    if (l != level || !(typeFile >> type) || type == "Instruction" || !(sizeFile >> size)) continue;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(size.c_str(), &end, 10);
    const uint64_t unit = *end == 'K' ? 1024 : *end == 'M' ? 1024 * 1024 : 1;
    return uint64_t(n) * unit;
  }
  return 0;
}

// Fills that would replace most of the processor's last cache are stored past it: the
// stores then need no read of the line they replace, the fill could not have kept its
// lines in the cache for the next drawing anyway (the cache is shared with the other cores
// and holds the rest of the program too), and it no longer evicts everything else. A 4K
// surface (31.6 MiB) over a 32 MiB cache fills in 0.6-0.7 of the time of a memset of its
// runs so, and a 64-sided polygon with a 17.7 MiB box in 0.8 of it. Fills that touch less
// than that are the other way round (measured 2 to 10 times slower streamed when the lines
// are in the cache, and a fill whose lines are drawn over at once, as a shape's outline
// after its interior, then reads them back from memory), so only fills whose box covers
// half the last cache or more stream, and only their long runs. Without a figure from the
// kernel, 16 MiB.
// String stores (rep stos) were measured too: no faster than the library fill going to
// memory, and several times slower in the cache (17 against 3 ns for 64 pixels).
uint64_t StreamFillBytes() {
  static const uint64_t bytes = [] {
    const uint64_t last = CacheBytes(3) ? CacheBytes(3) : CacheBytes(2);
    return last ? last / 2 : uint64_t{16} << 20;
  }();
  return bytes;
}
constexpr size_t kStreamRun = 256;

// Between the second-level cache and the last one, a fill's lines come from the last
// cache or from memory, and there string stores of 8 bytes over whole 64-byte lines fill
// long runs in 0.6 of the library fill's time (a 2156-pixel polygon, 14.6 MB: 0.43 against
// 0.73 ms); in the first caches they are 1.4 to 2.3 times slower, so only fills whose box
// passes twice the 1 MiB second-level cache use them, and only on runs of 512 pixels or
// more (the library's own memset takes string stores above 2048 bytes).
constexpr uint64_t kStringFillBytes = uint64_t{2} << 20;
constexpr size_t kStringRun = 512;

#if defined(__x86_64__)
inline void StringFill32(uint32_t* p, size_t n, uint32_t v) {
  const Pixels4 q = {v, v, v, v};
  uint32_t* e = p + n - 16;
  Store4(p, q);
  Store4(p + 4, q);
  Store4(p + 8, q);
  Store4(p + 12, q);
  uint32_t* a = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(p) + 64) & ~uintptr_t{63});
  const uintptr_t z = reinterpret_cast<uintptr_t>(p + n) & ~uintptr_t{63};
  size_t words = (z - reinterpret_cast<uintptr_t>(a)) / 8;
  const uint64_t w = (uint64_t{v} << 32) | v;
  asm volatile("rep stosq" : "+D"(a), "+c"(words) : "a"(w) : "memory");
  Store4(e, q);
  Store4(e + 4, q);
  Store4(e + 8, q);
  Store4(e + 12, q);
}
#else
inline void StringFill32(uint32_t* p, size_t n, uint32_t v) {
  Fill32(p, n, v);
}
#endif

// Asks for the lines of the pixels [p, e), to be written.
inline void PrefetchRun(const uint32_t* p, const uint32_t* e) {
  const uintptr_t end = reinterpret_cast<uintptr_t>(e);
  for (uintptr_t q = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63}; q < end; q += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(q), 1, 3);
}

// The runs of one fill, each stored kDelayedRuns runs after its lines were asked for (a
// shape's next rows, which a prefetch a fixed number of rows ahead at the same columns only
// guesses): 0.95 of the time for 10,000 random polygons on a 4K surface. The runs of a fill
// never overlap, so the order they are stored in changes no pixel; Finish stores the last.
constexpr size_t kDelayedRuns = 32;
class DelayedRuns {
 public:
  explicit DelayedRuns(uint32_t color) : m_color(color) {}
  void Add(uint32_t* p, size_t n) {
    PrefetchRun(p, p + n);
    if (m_held < kDelayedRuns) {
      m_runs[m_held++] = Run{p, n};
      return;
    }
    Fill32(m_runs[m_next].p, m_runs[m_next].n, m_color);
    m_runs[m_next] = Run{p, n};
    m_next = (m_next + 1) % kDelayedRuns;
  }
  void Finish() {
    for (size_t i = 0; i < m_held; ++i) {
      const Run& r = m_runs[(m_next + i) % kDelayedRuns];
      Fill32(r.p, r.n, m_color);
    }
    m_held = 0;
    m_next = 0;
  }

 private:
  struct Run {
    uint32_t* p;
    size_t n;
  };
  uint32_t m_color;
  size_t m_held = 0, m_next = 0;
  Run m_runs[kDelayedRuns];
};

#if defined(__SSE2__)
// Only whole 64-byte lines are streamed: a line written in part past the cache costs a read
// of the rest of it from memory, so the pieces before the first whole line and after the
// last are stored as usual.
inline void StreamFill32(uint32_t* p, size_t n, uint32_t v) {
  const size_t head = ((64 - (reinterpret_cast<uintptr_t>(p) & 63)) & 63) / 4;
  if (head >= n || (reinterpret_cast<uintptr_t>(p) & 3)) {
    Fill32(p, n, v);
    return;
  }
  if (head) Fill32(p, head, v);
  p += head;
  n -= head;
  const __m128i q = _mm_set1_epi32(int32_t(v));
  for (; n >= 16; n -= 16, p += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), q);
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + 4), q);
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + 8), q);
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + 12), q);
  }
  if (n) Fill32(p, n, v);
}
// Streamed stores are ordered with later ones only after a fence.
inline void StreamFence() {
  _mm_sfence();
}
#else
inline void StreamFill32(uint32_t* p, size_t n, uint32_t v) {
  Fill32(p, n, v);
}
inline void StreamFence() {}
#endif

}  // namespace

namespace {

void FillRun(Surface& s, int32_t y, int32_t x0, int32_t x1, const Paint& p) {
  const uint32_t mask = PixelMask(s.Bpp());
  const uint8_t rop = p.rop3;
  if (rop == 0xAA) return;  // the destination unchanged
  if (!p.pattern) {
    uint32_t c = p.color & mask;
    if (rop == 0xF0 || rop == 0x00 || rop == 0xFF) {
      if (rop == 0x00) c = 0;
      if (rop == 0xFF) c = mask;
      if (s.Bpp() == 32) {
        uint32_t* row = reinterpret_cast<uint32_t*>(s.Row(y));
        Fill32(row + x0, size_t(x1 - x0), c);
        return;
      }
      if (s.Bpp() == 8) {
        std::memset(s.Row(y) + x0, int(c), size_t(x1 - x0));
        return;
      }
      for (int32_t x = x0; x < x1; ++x) s.Put(x, y, c);
      return;
    }
    if (s.Bpp() == 32) {
      uint32_t* row = reinterpret_cast<uint32_t*>(s.Row(y));
      for (int32_t x = x0; x < x1; ++x) row[x] = EvalRop3(rop, c, 0, row[x]) & mask;
      return;
    }
    for (int32_t x = x0; x < x1; ++x) s.Put(x, y, EvalRop3(rop, c, 0, s.Get(x, y)) & mask);
    return;
  }
  int32_t rowBase = ((y - p.orgY) & 7) * 8;
  for (int32_t x = x0; x < x1; ++x) {
    int32_t i = rowBase + ((x - p.orgX) & 7);
    if ((p.patSkip >> i) & 1) continue;
    uint32_t c = p.pat[i] & mask;
    if (rop == 0xF0)
      s.Put(x, y, c);
    else
      s.Put(x, y, EvalRop3(rop, c, 0, s.Get(x, y)) & mask);
  }
}

}  // namespace

void NoteDrawing(const DC& dc) {
  if (dc.surface == &DesktopSurface()) DesktopChanged();
}

ClipPainter::ClipPainter(DC& dc, const Paint& paint) : m_paint(paint) {
  if (paint.none || !dc.surface) return;
  NoteDrawing(dc);
  m_surface = dc.surface;
  m_clip = &EffectiveClip(dc);
  m_orgX = dc.orgX;
  m_orgY = dc.orgY;
  const uint8_t rop = paint.rop3;
  if (!paint.pattern && m_surface->Bpp() == 32 && (rop == 0xF0 || rop == 0x00 || rop == 0xFF)) {
    const uint32_t mask = PixelMask(32);
    m_direct = true;
    m_color = rop == 0x00 ? 0 : rop == 0xFF ? mask : paint.color & mask;
  }
}

void ClipPainter::Find(int32_t y) {
  const std::vector<Band>& bands = m_clip->bands;
  // The first band whose bottom lies below y: a step or two from the last one for the rows
  // of a shape, else found by halving.
  auto below = [](int32_t v, const Band& b) { return v < b.bottom; };
  // Band i is the one when y lies in [bottom of band i - 1, bottom of band i).
  const size_t n = bands.size();
  auto firstBelow = [&](size_t i) {
    return i <= n && (i == n || y < bands[i].bottom) && (i == 0 || y >= bands[i - 1].bottom);
  };
  std::vector<Band>::const_iterator it;
  const size_t next = m_next < n ? m_next : n;
  if (firstBelow(next + 1)) {
    it = bands.begin() + ptrdiff_t(next + 1);
  } else if (next > 0 && firstBelow(next - 1)) {
    it = bands.begin() + ptrdiff_t(next - 1);
  } else if (firstBelow(next)) {
    it = bands.begin() + ptrdiff_t(next);
  } else {
    it = std::upper_bound(bands.begin(), bands.end(), y, below);
  }
  m_next = size_t(it - bands.begin());
  if (it != bands.end() && y >= it->top) {
    m_band = &*it;
    m_top = it->top;
    m_bottom = it->bottom;
    return;
  }
  m_band = nullptr;
  m_top = it == bands.begin() ? INT32_MIN : (it - 1)->bottom;
  m_bottom = it == bands.end() ? INT32_MAX : it->top;
}

void ClipPainter::Run(int32_t y, int32_t x0, int32_t x1) {
  if (!m_surface || x0 >= x1) return;
  y += m_orgY;
  x0 += m_orgX;
  x1 += m_orgX;
  const Band* b = BandOf(y);
  if (!b) return;
  const int32_t* xs = b->xs.data();
  const size_t n = b->xs.size();
  for (size_t i = 0; i + 1 < n; i += 2) {
    if (xs[i] >= x1) break;  // intervals are sorted
    int32_t a = std::max(x0, xs[i]), e = std::min(x1, xs[i + 1]);
    if (a >= e) continue;
    if (m_direct) {
      uint32_t* row = reinterpret_cast<uint32_t*>(m_surface->Row(y));
      Fill32(row + a, size_t(e - a), m_color);
    } else {
      FillRun(*m_surface, y, a, e, m_paint);
    }
  }
}

bool ClipPainter::Holds(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!m_surface || !m_direct) return false;
  const int64_t top = int64_t{y0} + m_orgY, bottom = int64_t{y1} + m_orgY;
  const int64_t left = int64_t{x0} + m_orgX, right = int64_t{x1} + m_orgX;
  if (top < INT32_MIN || bottom >= INT32_MAX) return false;
  const Band* b = BandOf(int32_t(top));
  if (!b || bottom >= m_bottom) return false;
  const int32_t* xs = b->xs.data();
  for (size_t i = 0; i + 1 < b->xs.size(); i += 2) {
    if (xs[i] > left) return false;
    if (right < xs[i + 1]) return true;
  }
  return false;
}

void ClipPainter::ClipRows(int32_t& top, int32_t& bottom) const {
  top = bottom = 0;
  if (!m_clip || m_clip->bands.empty()) return;
  top = int32_t(
      std::clamp<int64_t>(int64_t{m_clip->bands.front().top} - m_orgY, INT32_MIN, INT32_MAX));
  bottom = int32_t(
      std::clamp<int64_t>(int64_t{m_clip->bands.back().bottom} - m_orgY, INT32_MIN, INT32_MAX));
}

bool ClipPainter::OneRectangle(int32_t& left, int32_t& right) const {
  if (!m_surface || !m_direct || m_clip->bands.size() != 1 || m_clip->bands[0].xs.size() != 2)
    return false;
  const std::vector<int32_t>& xs = m_clip->bands[0].xs;
  left = int32_t(std::clamp<int64_t>(int64_t{xs[0]} - m_orgX, INT32_MIN, INT32_MAX));
  right = int32_t(std::clamp<int64_t>(int64_t{xs[1]} - m_orgX, INT32_MIN, INT32_MAX));
  return left < right;
}

void ClipPainter::StoreRun(int32_t y, int32_t x0, int32_t x1) {
  Fill32(reinterpret_cast<uint32_t*>(m_surface->Row(y + m_orgY)) + (x0 + m_orgX), size_t(x1 - x0),
         m_color);
}

void ClipPainter::Pixel(int32_t x, int32_t y) {
  if (!m_surface) return;
  y += m_orgY;
  x += m_orgX;
  const Band* b = BandOf(y);
  if (!b) return;
  const int32_t* xs = b->xs.data();
  const size_t n = b->xs.size();
  for (size_t i = 0; i + 1 < n; i += 2) {
    if (xs[i] > x) return;
    if (x < xs[i + 1]) {
      if (m_direct)
        reinterpret_cast<uint32_t*>(m_surface->Row(y))[x] = m_color;
      else
        FillRun(*m_surface, y, x, x + 1, m_paint);
      return;
    }
  }
}

void PaintSpan(DC& dc, int32_t y, int32_t x0, int32_t x1, const Paint& paint) {
  if (paint.none || !dc.surface || x0 >= x1) return;
  ClipPainter(dc, paint).Run(y, x0, x1);
}

void PaintSpans(DC& dc, const std::vector<Span>& spans, const Paint& paint) {
  if (paint.none || !dc.surface || spans.empty()) return;
  ClipPainter painter(dc, paint);
  // Spans wholly inside one clip rectangle (a shape inside the surface) are stored at once.
  int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  bool empty = false;
  for (const Span& s : spans) {
    left = std::min(left, s.x0);
    right = std::max(right, s.x1);
    top = std::min(top, s.y);
    bottom = std::max(bottom, s.y);
    empty |= s.x0 >= s.x1;
  }
  if (!empty && painter.Holds(left, top, right - 1, bottom)) {
    for (const Span& s : spans) painter.StoreRun(s.y, s.x0, s.x1);
    return;
  }
  for (const Span& s : spans) painter.Run(s.y, s.x0, s.x1);
}

void FillBoxes32(Surface& s, const FillBox* boxes, size_t count, uint32_t value) {
  // Boxes this many places on are asked for: the runs of a shape's rows, one or two a row.
  constexpr size_t kAhead = 6;
  uint8_t* const bits = s.Row(0);
  const ptrdiff_t stride = ptrdiff_t(s.Stride());
  auto row = [bits, stride](int32_t y) {
    return reinterpret_cast<uint32_t*>(bits + ptrdiff_t{y} * stride);
  };
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) {
      const FillBox& next = boxes[i + kAhead];
      uint32_t* const r = row(next.y0);
      PrefetchRun(r + next.x0, r + next.x1);
    }
    const FillBox& b = boxes[i];
    for (int32_t y = b.y0; y < b.y1; ++y) Fill32(row(y) + b.x0, size_t(b.x1 - b.x0), value);
  }
}

void PaintPixel(DC& dc, int32_t x, int32_t y, const Paint& paint) {
  PaintSpan(dc, y, x, x + 1, paint);
}

void PaintRegion(DC& dc, const RegionData& rgn, const Paint& paint) {
  if (paint.none || !dc.surface) return;
  const RegionData& clip = EffectiveClip(dc);
  if (clip.Empty()) return;
  // Only the rows of the clip box; the painter cuts each row to the clip.
  RECT box = clip.Box();
  const int64_t top = int64_t(box.top) - dc.orgY, bottom = int64_t(box.bottom) - dc.orgY;
  ClipPainter painter(dc, paint);
  for (const Band& b : rgn.bands) {
    int32_t y0 = int32_t(std::max<int64_t>(b.top, top));
    int32_t y1 = int32_t(std::min<int64_t>(b.bottom, bottom));
    for (int32_t y = y0; y < y1; ++y)
      for (size_t i = 0; i + 1 < b.xs.size(); i += 2) painter.Run(y, b.xs[i], b.xs[i + 1]);
  }
}

namespace {

// Appends the spans of one row's sorted crossings (pixel x, direction),
// joining a span that touches the row's last one.
template <class X>
void EmitRow(const std::vector<std::pair<X, int>>& xs, bool winding, int32_t y,
             std::vector<Span>& out, int32_t (*pixel)(X)) {
  int count = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    count += winding ? xs[i].second : 1;
    bool inside = winding ? count != 0 : (count & 1) != 0;
    if (!inside) continue;
    int32_t a = pixel(xs[i].first), b = pixel(xs[i + 1].first);
    if (a < b) {
      if (!out.empty() && out.back().y == y && out.back().x1 >= a)
        out.back().x1 = std::max(out.back().x1, b);
      else
        out.push_back(Span{y, a, b});
    }
  }
}

int32_t CentrePixel(double x) {
  return int32_t(std::ceil(x - 0.5));
}

// Vertices within this range take the integer path: there the exact pixel of
// every crossing equals what the floating-point formula rounds to, because a
// crossing that is not exactly on a pixel boundary stays at least 1 / (2 dy)
// away from it, far more than the rounding error.
constexpr double kIntLimit = 1 << 20;

bool AllIntegral(const std::vector<std::vector<std::pair<double, double>>>& polys) {
  for (const auto& poly : polys)
    for (const auto& p : poly)
      if (!(std::abs(p.first) <= kIntLimit && std::abs(p.second) <= kIntLimit &&
            p.first == std::floor(p.first) && p.second == std::floor(p.second)))
        return false;
  return true;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}

// Integer vertices: an active-edge table stepping each edge's pixel exactly.
// Row y's crossing of an edge is at x0 + (y + 0.5 - y0) dx / dy, its first
// pixel at or right of the centre ceil(x - 0.5) = ceil(N / D) with D = 2 dy and
// N = 2 x0 dy - dy + (2 (y - y0) + 1) dx; N grows by 2 dx a row.
//
// AddEdges puts the edges of polygons (of integer-valued points of any pair type) in the
// table; ScanEdges hands each span of each row to emit(y, x0, x1) in increasing x.
template <class Poly>
void AddEdges(ScanTables& t, const Poly& poly) {
  const size_t n = poly.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    auto a = poly[i], b = poly[i + 1 == n ? 0 : i + 1];
    if (a.second == b.second) continue;
    int dir = b.second > a.second ? 1 : -1;
    if (dir < 0) std::swap(a, b);
    t.edges.push_back(ScanEdge{int32_t(a.second), int32_t(b.second), int64_t(a.first),
                               int64_t(b.first) - int64_t(a.first), dir});
  }
}

template <class Emit>
void ScanEdges(ScanTables& t, bool winding, int32_t rowMin, int32_t rowMax, Emit&& emit) {
  std::vector<ScanEdge>& edges = t.edges;
  if (edges.empty()) return;
  int32_t ymin = INT32_MAX, ymax = INT32_MIN;
  for (const ScanEdge& e : edges) {
    ymin = std::min(ymin, e.y0);
    ymax = std::max(ymax, e.y1);
  }
  std::sort(edges.begin(), edges.end(),
            [](const ScanEdge& a, const ScanEdge& b) { return a.y0 < b.y0; });
  const int32_t yStart = std::max(ymin, rowMin), yEnd = std::min(ymax, rowMax);
  std::vector<ScanActive>& active = t.active;
  active.clear();
  size_t next = 0;
  int32_t nextEnd = INT32_MAX;  // the first row no longer crossed by some active edge
  for (int32_t y = yStart; y < yEnd; ++y) {
    // Every edge steps on (without a branch: the carry is rarely predictable); edges
    // ending above the row leave; edges starting here join.
    if (y != yStart) {
      for (ScanActive& a : active) {
        a.r += a.stepR;
        const int64_t carry = a.r >= a.d;
        a.x += int32_t(a.stepQ + carry);
        a.r -= a.d & -carry;
      }
    }
    if (y >= nextEnd) {
      size_t keep = 0;
      nextEnd = INT32_MAX;
      for (size_t i = 0, n = active.size(); i < n; ++i) {
        if (active[i].y1 <= y) continue;
        nextEnd = std::min(nextEnd, active[i].y1);
        if (keep != i) active[keep] = active[i];
        ++keep;
      }
      active.resize(keep);
    }
    while (next < edges.size() && edges[next].y0 <= y) {
      const ScanEdge& e = edges[next++];
      if (e.y1 <= y) continue;
      int64_t dy = int64_t(e.y1) - e.y0, d = 2 * dy;
      int64_t m = 2 * e.x0 * dy - dy + (2 * (int64_t(y) - e.y0) + 1) * e.dx + d - 1;
      int64_t q = FloorDiv(m, d), sq = FloorDiv(2 * e.dx, d);
      active.push_back(ScanActive{int32_t(q), e.y1, e.dir, m - q * d, d, sq, 2 * e.dx - sq * d});
      nextEnd = std::min(nextEnd, e.y1);
    }
    // Nearly sorted from the last row: insertion sort.
    for (size_t i = 1; i < active.size(); ++i) {
      if (active[i - 1].x <= active[i].x) continue;
      ScanActive a = active[i];
      size_t j = i;
      for (; j > 0 && active[j - 1].x > a.x; --j) active[j] = active[j - 1];
      active[j] = a;
    }
    // Crossings on one pixel may come in either order: what lies between them
    // is empty, and the count after them is the same.
    int count = 0;
    for (size_t i = 0; i + 1 < active.size(); ++i) {
      count += winding ? active[i].dir : 1;
      bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside) continue;
      int32_t a = active[i].x, b = active[i + 1].x;
      if (a < b) emit(y, a, b);
    }
  }
}

// Appends a row's span, joining a span that touches the row's last one.
struct SpanAppender {
  std::vector<Span>& out;
  void operator()(int32_t y, int32_t a, int32_t b) const {
    if (!out.empty() && out.back().y == y && out.back().x1 >= a)
      out.back().x1 = std::max(out.back().x1, b);
    else
      out.push_back(Span{y, a, b});
  }
};

}  // namespace

void PolygonSpans(const std::vector<std::vector<std::pair<double, double>>>& polys, bool winding,
                  std::vector<Span>& out, int32_t rowMin, int32_t rowMax) {
  if (AllIntegral(polys)) {
    ScanTables t;
    for (const auto& poly : polys) AddEdges(t, poly);
    ScanEdges(t, winding, rowMin, rowMax, SpanAppender{out});
    return;
  }
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double ymin = 1e18, ymax = -1e18;
  for (const auto& poly : polys) {
    size_t n = poly.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      auto a = poly[i], b = poly[(i + 1) % n];
      if (a.second == b.second) continue;
      int dir = b.second > a.second ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      edges.push_back(Edge{a.first, a.second, b.first, b.second, dir});
      ymin = std::min(ymin, a.second);
      ymax = std::max(ymax, b.second);
    }
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  int32_t yStart = int32_t(std::ceil(ymin - 0.5)), yEnd = int32_t(std::ceil(ymax - 0.5));
  yStart = std::max(yStart, rowMin);
  yEnd = std::min(yEnd, rowMax);
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> xs;
  size_t next = 0;
  for (int32_t y = yStart; y < yEnd; ++y) {
    double yc = y + 0.5;
    while (next < edges.size() && edges[next].y0 <= yc) {
      if (edges[next].y1 > yc) active.push_back(&edges[next]);
      ++next;
    }
    active.erase(
        std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->y1 <= yc; }),
        active.end());
    xs.clear();
    for (const Edge* e : active) {
      if (e->y0 > yc) continue;
      double x = e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
      xs.emplace_back(x, e->dir);
    }
    std::sort(xs.begin(), xs.end());
    EmitRow(xs, winding, y, out, CentrePixel);
  }
}

void IntegerPolygonSpans(ScanTables& t, std::span<const std::span<const DevPoint>> polys,
                         bool winding, std::vector<Span>& out, int32_t rowMin, int32_t rowMax) {
  t.edges.clear();
  for (std::span<const DevPoint> poly : polys) AddEdges(t, poly);
  ScanEdges(t, winding, rowMin, rowMax, SpanAppender{out});
}

bool StoreIntegerPolygons(DC& dc, ScanTables& t, std::span<const std::span<const DevPoint>> polys,
                          bool winding, const Paint& paint) {
  if (paint.none || !dc.surface) return true;
  int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  for (std::span<const DevPoint> poly : polys)
    for (const DevPoint& p : poly) {
      left = std::min(left, p.first);
      right = std::max(right, p.first);
      top = std::min(top, p.second);
      bottom = std::max(bottom, p.second);
    }
  if (left > right) return true;  // no points, no pixels
  // Spans lie within the vertices' columns and rows, their last pixel and row short of the
  // right and bottom ones.
  ClipPainter painter(dc, paint);
  if (!painter.Holds(left, top, std::max(left, right - 1), std::max(top, bottom - 1))) {
    // Cut by the clip: each run of a row is stored where the row's clip intervals show it,
    // as it is scanned (the spans PaintSpans would be given, cut the same way).
    if (!painter.Stores()) return false;
    int32_t rowMin = 0, rowMax = 0;
    painter.ClipRows(rowMin, rowMax);
    if (rowMin >= rowMax) return true;
    t.edges.clear();
    for (std::span<const DevPoint> poly : polys) AddEdges(t, poly);
    int32_t clipLeft = 0, clipRight = 0;
    if (painter.OneRectangle(clipLeft, clipRight)) {
      // A shape across the edge of a surface without a clip of its own: its runs are cut to
      // the surface's columns and stored as those of a shape inside it.
      const ClipPainter::DirectStore store = painter.Direct();
      DelayedRuns runs(store.color);
      ScanEdges(t, winding, rowMin, rowMax,
                [store, clipLeft, clipRight, &runs](int32_t y, int32_t a, int32_t b) {
                  a = std::max(a, clipLeft);
                  b = std::min(b, clipRight);
                  if (a < b) runs.Add(store.Row(y) + a, size_t(b - a));
                });
      runs.Finish();
      return true;
    }
    ScanEdges(t, winding, rowMin, rowMax,
              [&painter](int32_t y, int32_t a, int32_t b) { painter.Run(y, a, b); });
    return true;
  }
  t.edges.clear();
  for (std::span<const DevPoint> poly : polys) AddEdges(t, poly);
  // The row address from locals: stores through the pixels could otherwise alias the
  // painter's fields and reload them for every span.
  const ClipPainter::DirectStore store = painter.Direct();
  const uint64_t bytes = uint64_t(int64_t{right} - left) * uint64_t(int64_t{bottom} - top) * 4;
  if (bytes >= StreamFillBytes()) {
    ScanEdges(t, winding, INT32_MIN, INT32_MAX, [store](int32_t y, int32_t a, int32_t b) {
      if (size_t(b - a) >= kStreamRun)
        StreamFill32(store.Row(y) + a, size_t(b - a), store.color);
      else
        Fill32(store.Row(y) + a, size_t(b - a), store.color);
    });
    StreamFence();
    return true;
  }
  if (bytes >= kStringFillBytes) {
    ScanEdges(t, winding, INT32_MIN, INT32_MAX, [store](int32_t y, int32_t a, int32_t b) {
      if (size_t(b - a) >= kStringRun)
        StringFill32(store.Row(y) + a, size_t(b - a), store.color);
      else
        Fill32(store.Row(y) + a, size_t(b - a), store.color);
    });
    return true;
  }
  // Each row of a shape starts on lines no store has touched for a while (the surface's
  // rows lie a page or more apart, too far for the processor's own prefetch), so the lines
  // of each run are asked for as it is scanned and the run is stored a few dozen runs later.
  DelayedRuns runs(store.color);
  ScanEdges(t, winding, INT32_MIN, INT32_MAX, [store, &runs](int32_t y, int32_t a, int32_t b) {
    runs.Add(store.Row(y) + a, size_t(b - a));
  });
  runs.Finish();
  return true;
}

void RoundBoxSpans(double l, double t, double r, double b, double rx, double ry,
                   std::vector<Span>& out, int32_t rowMin, int32_t rowMax) {
  if (r <= l || b <= t) return;
  int32_t y0 = int32_t(std::ceil(t - 0.5)), y1 = int32_t(std::ceil(b - 0.5));
  y0 = std::max(y0, rowMin);
  y1 = std::min(y1, rowMax);
  for (int32_t y = y0; y < y1; ++y) {
    double yc = y + 0.5, d = 0;
    if (rx > 0 && ry > 0) {
      if (yc < t + ry)
        d = (t + ry - yc) / ry;
      else if (yc > b - ry)
        d = (yc - (b - ry)) / ry;
    }
    if (d > 1) continue;
    double inset = rx > 0 && ry > 0 ? rx * (1 - std::sqrt(1 - d * d)) : 0;
    int32_t a = int32_t(std::ceil(l + inset - 0.5));
    int32_t e = int32_t(std::floor(r - inset - 0.5)) + 1;
    if (inset == 0) e = int32_t(std::ceil(r - 0.5));
    if (a < e) out.push_back(Span{y, a, e});
  }
}

}  // namespace platform::gdi
