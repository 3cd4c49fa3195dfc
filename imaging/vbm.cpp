/*
 * Keeps bitmaps in device pixel layouts in global memory: a header block holds the pixel
 * description, the colour table and the handles of separately allocated strips of whole rows, top
 * row first. CreateVbm lays this out; the other functions lock the header, find the strip of a row
 * by division and lock that strip while they touch its pixels. Conversions from and to DIBs,
 * screen bitmaps and other VBMs are built on those row locks. The display's 15-bit flag and colour
 * order come from one cached probe, run on first need and kept until it is reset.
 */
#include "imaging/vbm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/winrecords.h"
#include "imaging/packeddib.h"
#include "imaging/softblit.h"
#include "win/user.h"

namespace imaging {

namespace {

// The display as probed for this run.
struct DisplayProbe {
  bool done = false;
  // Holds -1 until known, then three 4-bit fields, one for each of the low three bytes of a pixel
  // value: 1 marks red, 2 green and 4 blue.
  int32_t layout = -1;
  // Here -1 is undecided, 0 no and 1 yes.
  int32_t is15Bit = -1;
};
// Nothing refreshes this by itself: a change of display depth or of the profile keys goes
// unnoticed until ResetDisplayColorProbe.
DisplayProbe g_probe;

// The format is planes * 256 + bits per pixel, and colors is the size of the colour table, or -1
// for layouts whose pixels carry their colour directly.
struct FormatRow {
  uint16_t format;
  int16_t colors;
  uint16_t kind;
};
// CreateVbm refuses a layout that has no row here.
constexpr FormatRow kFormats[] = {
    {LAYOUT_1, 2, COLORKIND_MONO},
    {LAYOUT_2, 4, COLORKIND_GREY4},
    {LAYOUT_2PLANES, 4, COLORKIND_GREY4},
    {LAYOUT_4, 16, COLORKIND_GREY16},
    {LAYOUT_4PLANES, 16, COLORKIND_GREY16},
    {LAYOUT_8, 256, COLORKIND_GREY256},
    {LAYOUT_8PLANES, 256, COLORKIND_GREY256},
    {LAYOUT_3PLANES, 8, COLORKIND_PLANES8},
    {LAYOUT_16, -1, COLORKIND_RGB16},
    {LAYOUT_24, -1, COLORKIND_RGB24},
    {LAYOUT_32, -1, COLORKIND_RGB24},
    {LAYOUT_3PLANES8, -1, COLORKIND_RGB24},
};

const FormatRow* FindFormat(uint16_t format) {
  for (const FormatRow& f : kFormats)
    if (f.format == format) return &f;
  return nullptr;
}

// Relies on colorCount being set already. Colours hold red in the lowest byte. The grey steps are
// 255 / (count - 1), so four entries give 0, 0x555555, 0xAAAAAA and 0xFFFFFF. A count of -1 leaves
// the table untouched.
void WriteDefaultColors(DevicePixelAccess& a) {
  switch (a.colorCount) {
    case 2:
      a.colors[0] = 0;
      a.colors[1] = 0xFFFFFF;
      break;
    case 4:
      for (uint32_t i = 0; i < 4; ++i) a.colors[i] = 0x010101u * (85 * i);
      break;
    case 16:
      for (uint32_t i = 0; i < 16; ++i) a.colors[i] = 0x010101u * (17 * i);
      break;
    case 256:
      for (uint32_t i = 0; i < 256; ++i) a.colors[i] = 0x010101u * i;
      break;
    // Bit 0 of the index is red, bit 1 green and bit 2 blue, so entry 3 is 0x00FFFF, yellow.
    case 8:
      for (uint32_t i = 0; i < 8; ++i)
        a.colors[i] = (i & 1 ? 0xFFu : 0) | (i & 2 ? 0xFF00u : 0) | (i & 4 ? 0xFF0000u : 0);
      break;
    default:
      break;
  }
}

// A table taken from elsewhere makes the default kinds of grey tables into their taken forms.
uint16_t TakenKind(uint16_t kind) {
  switch (kind) {
    case COLORKIND_GREY4:
      return COLORKIND_TAKEN4;
    case COLORKIND_GREY16:
      return COLORKIND_TAKEN16;
    case COLORKIND_GREY256:
      return COLORKIND_TAKEN256;
    // Kinds already taken pass through unchanged, so applying this twice does no harm.
    default:
      return kind;
  }
}

// The handles lie directly behind the header in the same block, so the pointer holds only while
// the header stays locked.
HGLOBAL* Strips(VbmHeader* h) {
  return reinterpret_cast<HGLOBAL*>(reinterpret_cast<uint8_t*>(h) + sizeof(VbmHeader));
}

// The field has 16 bits, so a strip of 65536 bytes is stored as 0 and has to be turned back here.
// Reading the field directly would give an empty strip.
uint32_t StripBytes(const VbmHeader& h) {
  return h.stripBytes ? h.stripBytes : 65536;
}

// The header for a scope; null when the handle cannot be locked.
class CVbmLock {
 public:
  explicit CVbmLock(DeviceBitmap vbm)
      : m_vbm(vbm), m_h(vbm ? static_cast<VbmHeader*>(GlobalLock(vbm)) : nullptr) {}
  // Global locks are counted, so a function holding this lock can call others here that lock the
  // same header again.
  ~CVbmLock() {
    if (m_h) GlobalUnlock(m_vbm);
  }
  // A copy would unlock the block a second time.
  CVbmLock(const CVbmLock&) = delete;
  CVbmLock& operator=(const CVbmLock&) = delete;
  VbmHeader* operator->() const { return m_h; }
  VbmHeader* Get() const { return m_h; }
  explicit operator bool() const { return m_h != nullptr; }

 private:
  DeviceBitmap m_vbm;
  VbmHeader* m_h;
};

// Reads a WIN.INI number of the section: -1 when the key is absent or holds no number.
int32_t ReadDisplayKey(const char* key) {
  char text[32] = {};
  // An absent key yields the empty default, which has no digit and so ends as -1 below.
  GetProfileString("dedoza", key, "", text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return -1;
  // The loop stops once the value reaches 0x10000, so a long row of digits cannot overflow;
  // anything above 0xFFFF then counts as absent. Text after the digits is ignored: "12abc" gives
  // 12.
  int64_t v = 0;
  while (*p >= '0' && *p <= '9' && v < 0x10000) v = v * 10 + (*p++ - '0');
  if (negative || v > 0xFFFF) return -1;
  return int32_t(v);
}

}  // namespace

// Returns 0 for an unknown format and -1 for one without a colour table.
int16_t GetVbmFormatColors(uint16_t format, uint32_t* colors) {
  const FormatRow* row = FindFormat(format);
  if (!row) return 0;
  DevicePixelAccess a;
  a.colorCount = row->colors;
  WriteDefaultColors(a);
  // The whole array is copied whatever the format's count, so the caller's buffer needs room for
  // all of its entries, not just for the number returned.
  if (colors) std::copy(std::begin(a.colors), std::end(a.colors), colors);
  return row->colors;
}

DeviceBitmap CreateVbm(const VbmBitmapHeader& d) {
  // The probe makes a VBM of its own; it marks itself done first, which ends the recursion here.
  if (!g_probe.done) ProbeDisplayColorLayout();
  if (!d.width || !d.height || !d.planes || !d.bitsPerPixel) return 0;
  // One plane of 8 bits gives 0x0108, four planes of 1 bit give 0x0401.
  const uint16_t format = uint16_t(d.planes * 256 + d.bitsPerPixel);
  const FormatRow* row = FindFormat(format);
  if (!row) return 0;
  // Each plane's row is rounded up to 16-bit words: 37 pixels of 4 bits are 148 bits, (148 + 15) /
  // 16 = 10 words, 20 bytes. The stride and total in the caller's header are not read.
  const uint32_t planeStride = (uint32_t(d.bitsPerPixel) * d.width + 15) / 16 * 2;
  const uint32_t rowBytes = planeStride * d.planes;
  // The sizes of the header are 16-bit; a longer row would make the strips too short.
  if (rowBytes > kVbmMaxRowBytes) return 0;
  uint32_t rowsPerStrip, stripBytes;
  if (rowBytes > kVbmStripBytes) {
    // A row longer than the usual strip gets a strip to itself, so no row is ever split.
    rowsPerStrip = 1;
    stripBytes = rowBytes;
  } else if (uint64_t(rowBytes) * d.height < kVbmStripBytes) {
    // A small picture takes one strip of exactly its own size.
    rowsPerStrip = d.height;
    stripBytes = rowBytes * d.height;
  } else {
    // Rounding down keeps whole rows in a strip; LockVbmRow depends on a row being contiguous.
    rowsPerStrip = kVbmStripBytes / rowBytes;
    stripBytes = rowsPerStrip * rowBytes;
  }
  // Rounds up so that a partly used last strip is counted: 10 rows at 4 a strip give (10 + 3) / 4
  // = 3 strips.
  const uint32_t stripCount = (d.height + rowsPerStrip - 1) / rowsPerStrip;
  const UINT flags = d.allocFlags;
  HGLOBAL block =
      GlobalAlloc(flags | GMEM_ZEROINIT, DWORD(sizeof(VbmHeader) + stripCount * sizeof(HGLOBAL)));
  if (!block) return 0;
  auto* h = static_cast<VbmHeader*>(GlobalLock(block));
  if (!h) {
    GlobalFree(block);
    return 0;
  }
  // This resets the header alone. The strip handles behind it stay zero from the allocation, which
  // is how FreeVbm finds the end of a half-built VBM.
  new (h) VbmHeader();
  DevicePixelAccess& a = h->access;
  a.allocFlags = uint16_t(flags | GMEM_ZEROINIT);
  a.width = d.width;
  a.height = d.height;
  a.planeStride = uint16_t(planeStride);
  a.planes = d.planes;
  a.bitsPerPixel = d.bitsPerPixel;
  // Counts full strips, including the unused rows at the end of the last one.
  a.totalBytes = stripCount * stripBytes;
  a.colorKind = row->kind;
  a.formatCode = format;
  a.colorCount = row->colors;
  // A 15-bit display changes how the pixels are read and written, while formatCode above stays
  // LAYOUT_16, so callers still see the 16-bit format.
  BuildDevicePixelAccess(a, format == LAYOUT_16 && Is15BitDisplay() ? uint16_t(LAYOUT_15) : format);
  WriteDefaultColors(a);
  h->stripCount = uint16_t(stripCount);
  // A strip of 65536 bytes becomes 0 here; StripBytes undoes that.
  h->stripBytes = uint16_t(stripBytes);
  h->rowsPerStrip = uint16_t(rowsPerStrip);
  h->rowBytes = uint16_t(rowBytes);
  HGLOBAL* strips = Strips(h);
  bool ok = true;
  for (uint32_t i = 0; i < stripCount && ok; ++i) {
    // The slack lies beyond stripBytes and is not counted in any size of the header.
    strips[i] = GlobalAlloc(flags | GMEM_ZEROINIT, stripBytes + kVbmStripSlack);
    ok = strips[i] != 0;
  }
  // Has to come before FreeVbm, which takes its own lock and cannot free a block that is still
  // locked.
  GlobalUnlock(block);
  if (!ok) {
    FreeVbm(block);
    return 0;
  }
  return block;
}

DeviceBitmap CreateVbmSized(uint16_t width, uint16_t height, uint8_t planes, uint8_t bits,
                            UINT flags) {
  VbmBitmapHeader d;
  d.allocFlags = uint16_t(flags);
  d.width = width;
  d.height = height;
  d.planes = planes;
  d.bitsPerPixel = bits;
  return CreateVbm(d);
}

void FreeVbm(DeviceBitmap vbm) {
  if (!vbm) return;
  if (auto* h = static_cast<VbmHeader*>(GlobalLock(vbm))) {
    HGLOBAL* strips = Strips(h);
    for (uint16_t i = 0; i < h->stripCount; ++i) {
      // Strips are allocated from the front and creation stops at the first failure, so a zero
      // handle means that none follow.
      if (!strips[i]) break;
      if (GlobalFree(strips[i])) break;
      strips[i] = 0;
    }
    GlobalUnlock(vbm);
  }
  GlobalFree(vbm);
}

// A result of 0 can mean a null handle, a failed lock or an unknown item. The colour count is -1
// for layouts without a table.
int32_t GetVbmInfo(DeviceBitmap vbm, int16_t item) {
  CVbmLock h(vbm);
  if (!h) return 0;
  const DevicePixelAccess& a = h->access;
  switch (item) {
    case VBMINFO_FLAGS:
      return a.allocFlags;
    case VBMINFO_WIDTH:
      return a.width;
    case VBMINFO_HEIGHT:
      return a.height;
    case VBMINFO_PLANES:
      return a.planes;
    case VBMINFO_BITS:
      return a.bitsPerPixel;
    case VBMINFO_TOTAL_BYTES:
      return int32_t(a.totalBytes);
    case VBMINFO_COLOR_KIND:
      return a.colorKind;
    case VBMINFO_FORMAT:
      return a.formatCode;
    case VBMINFO_COLOR_COUNT:
      return a.colorCount;
    case VBMINFO_STRIP_COUNT:
      return h->stripCount;
    case VBMINFO_STRIP_BYTES:
      return int32_t(StripBytes(*h.Get()));
    case VBMINFO_ROWS_PER_STRIP:
      return h->rowsPerStrip;
    case VBMINFO_PLANE_STRIDE:
      return a.planeStride;
    case VBMINFO_ROW_BYTES:
      return h->rowBytes;
    default:
      return 0;
  }
}

bool GetVbmBitmapHeader(DeviceBitmap vbm, VbmBitmapHeader& out) {
  CVbmLock h(vbm);
  if (!h) return false;
  const DevicePixelAccess& a = h->access;
  // These flags include GMEM_ZEROINIT, which CreateVbm adds to what its caller asked for.
  out.allocFlags = a.allocFlags;
  out.width = a.width;
  out.height = a.height;
  out.planeStride = a.planeStride;
  out.planes = a.planes;
  out.bitsPerPixel = a.bitsPerPixel;
  out.totalBytes = a.totalBytes;
  return true;
}

// The header stays locked on return, even when a copy was asked for, so the caller owes one
// GlobalUnlock of the handle. The copy does not include the strip handles.
VbmHeader* GetVbmHeader(DeviceBitmap vbm, VbmHeader* out) {
  auto* h = vbm ? static_cast<VbmHeader*>(GlobalLock(vbm)) : nullptr;
  if (h && out) *out = *h;
  return h;
}

int16_t GetVbmColors(DeviceBitmap vbm, uint16_t first, uint16_t count, uint32_t* out) {
  CVbmLock h(vbm);
  if (!h || !out) return 0;
  const int32_t colors = h->access.colorCount;
  // All or nothing: entries 250 to 259 of a 256-colour table give 0, not the six that exist. The
  // sum is taken in 32 bits so that it cannot wrap.
  if (colors <= 0 || uint32_t(first) + count > uint32_t(colors)) return 0;
  std::memcpy(out, h->access.colors + first, size_t(count) * 4);
  return int16_t(count);
}

int16_t SetVbmColors(DeviceBitmap vbm, uint16_t first, uint16_t count, const uint32_t* entries) {
  CVbmLock h(vbm);
  if (!h || !entries) return 0;
  DevicePixelAccess& a = h->access;
  if (a.colorCount <= 0 || uint32_t(first) + count > uint32_t(a.colorCount)) return 0;
  for (uint16_t i = 0; i < count; ++i) a.colors[first + i] = entries[i] & 0xFFFFFF;
  // The table no longer holds the default greys, so the kind has to say so.
  a.colorKind = TakenKind(a.colorKind);
  return int16_t(count);
}

// True means that the whole table was replaced. A smaller source still overwrites the first
// entries and returns false: 16 colours into a table of 256 change 16 entries. A larger source
// changes nothing.
bool CopyVbmColors(DeviceBitmap target, DeviceBitmap source, HDC hdc) {
  CVbmLock t(target);
  if (!t) return false;
  DevicePixelAccess& a = t->access;
  // Monochrome tables are fixed, and component layouts have no table to fill.
  if (a.colorKind == COLORKIND_MONO || (a.colorKind & COLORKIND_COMPONENTS)) return false;
  // The colours are gathered here first, so the target stays as it was when the source turns out
  // unusable.
  uint32_t table[256];
  int32_t count = 0;
  if (source) {
    CVbmLock s(source);
    if (!s) return false;
    count = s->access.colorCount;
    if (count > 0) std::memcpy(table, s->access.colors, size_t(count) * 4);
  } else {
    // A context of the display stands for the screen, whose colours it shows.
    CScreenDC screen;
    HDC dc = hdc;
    if (!dc || GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) dc = screen.Get();
    if (!dc) return false;
    // Deep displays report -1 colours, which ends in false below.
    count = std::min<int32_t>(GetDeviceColorCount(dc), 256);
    for (int32_t i = 0; i < count; ++i) table[i] = GetDeviceColorEntry(dc, uint16_t(i));
  }
  if (count <= 0 || count > a.colorCount) return false;
  std::memcpy(a.colors, table, size_t(count) * 4);
  a.colorKind = TakenKind(a.colorKind);
  return count == a.colorCount;
}

// On success the strip stays locked and the caller must call UnlockVbmRow with a row of the same
// strip; the header lock ends on return. With 4 rows a strip, row 9 is row 1 of strip 2.
uint8_t* LockVbmRow(DeviceBitmap vbm, int32_t y) {
  CVbmLock h(vbm);
  if (!h || y < 0 || y >= h->access.height || !h->rowsPerStrip) return nullptr;
  const uint32_t strip = uint32_t(y) / h->rowsPerStrip;
  if (strip >= h->stripCount) return nullptr;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(Strips(h.Get())[strip]));
  if (!bytes) return nullptr;
  return bytes + size_t(uint32_t(y) % h->rowsPerStrip) * h->rowBytes;
}

int16_t UnlockVbmRow(DeviceBitmap vbm, int32_t y) {
  CVbmLock h(vbm);
  if (!h || y < 0 || y >= h->access.height || !h->rowsPerStrip) return -1;
  const uint32_t strip = uint32_t(y) / h->rowsPerStrip;
  if (strip >= h->stripCount) return -1;
  // The strip is worked out again from y, so an unmatched call would drop a lock that someone else
  // holds on that strip.
  GlobalUnlock(Strips(h.Get())[strip]);
  return 1;
}

namespace {

// Passes rows to the callback one at a time, with the row's address, its offset in the caller's
// buffer and its length. A buffer too small for all rows moves nothing: 3 rows of 20 bytes need
// 60. A row that cannot be locked, such as one past the last, ends the loop, and the bytes moved
// so far are returned.
template <class Move>
uint32_t MoveRows(DeviceBitmap vbm, int32_t firstRow, int32_t count, uint32_t maxBytes,
                  Move&& move) {
  const int32_t rowBytes = GetVbmInfo(vbm, VBMINFO_ROW_BYTES);
  if (rowBytes <= 0 || count <= 0 || uint64_t(count) * uint32_t(rowBytes) > maxBytes) return 0;
  uint32_t moved = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* row = LockVbmRow(vbm, firstRow + i);
    if (!row) break;
    move(row, moved, uint32_t(rowBytes));
    UnlockVbmRow(vbm, firstRow + i);
    moved += uint32_t(rowBytes);
  }
  return moved;
}

}  // namespace

// In the buffer the rows follow one another without gaps, rowBytes each, with all planes of a row
// together.
uint32_t WriteVbmRows(DeviceBitmap vbm, int32_t firstRow, int32_t count, const uint8_t* data,
                      uint32_t maxBytes) {
  if (!data) return 0;
  return MoveRows(vbm, firstRow, count, maxBytes, [data](uint8_t* row, uint32_t at, uint32_t n) {
    std::memcpy(row, data + at, n);
  });
}

uint32_t ReadVbmRows(DeviceBitmap vbm, int32_t firstRow, int32_t count, uint8_t* data,
                     uint32_t maxBytes) {
  if (!data) return 0;
  return MoveRows(vbm, firstRow, count, maxBytes, [data](uint8_t* row, uint32_t at, uint32_t n) {
    std::memcpy(data + at, row, n);
  });
}

// Treats the strips as one run of bytes. With strips of 80 bytes, offset 100 is byte 20 of strip
// 1. The result is short of count when the strips end first.
uint32_t WriteVbmBytes(DeviceBitmap vbm, uint32_t offset, const uint8_t* data, uint32_t count) {
  CVbmLock h(vbm);
  if (!h || !data) return 0;
  const uint32_t rowArea = uint32_t(h->rowsPerStrip) * h->rowBytes;
  const uint32_t stripBytes = StripBytes(*h.Get());
  uint32_t copied = 0;
  while (copied < count) {
    const uint32_t at = offset + copied;
    const uint32_t strip = at / stripBytes, within = at % stripBytes;
    // The limit is the strips, not the picture's height, so bytes may also land in the unused rows
    // of the last strip.
    if (strip >= h->stripCount || within >= rowArea) break;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(Strips(h.Get())[strip]));
    if (!bytes) break;
    // Stops at the strip's last whole row, because the next strip is a separate block at an
    // unrelated address.
    const uint32_t n = std::min(count - copied, rowArea - within);
    std::memcpy(bytes + within, data + copied, n);
    GlobalUnlock(Strips(h.Get())[strip]);
    copied += n;
    // The rest of a strip beyond its whole rows holds no pixels; the next strip goes on.
    if (within + n == rowArea && rowArea < stripBytes) offset += stripBytes - rowArea;
  }
  return copied;
}

// Writes raw bytes, so the colour that results depends on the layout and the table. A strip that
// cannot be locked is passed over.
void FillVbm(DeviceBitmap vbm, uint8_t value) {
  CVbmLock h(vbm);
  if (!h) return;
  for (uint16_t i = 0; i < h->stripCount; ++i) {
    HGLOBAL s = Strips(h.Get())[i];
    if (auto* bytes = static_cast<uint8_t*>(GlobalLock(s))) {
      std::memset(bytes, value, StripBytes(*h.Get()));
      GlobalUnlock(s);
    }
  }
}

int32_t GetVbmPixel(DeviceBitmap vbm, int32_t x, int32_t y) {
  CVbmLock h(vbm);
  if (!h || x < 0 || x >= h->access.width) return -1;
  // LockVbmRow checks y, which is why only x is tested above.
  const uint8_t* row = LockVbmRow(vbm, y);
  if (!row) return -1;
  const uint32_t color = DeviceValueToColor(h->access, GetDevicePixel(h->access, row, x));
  UnlockVbmRow(vbm, y);
  // The mask keeps a colour from being negative, so -1 can only mean failure.
  return int32_t(color & 0xFFFFFF);
}

int32_t SetVbmPixel(DeviceBitmap vbm, int32_t x, int32_t y, uint32_t color) {
  CVbmLock h(vbm);
  if (!h || x < 0 || x >= h->access.width) return -1;
  uint8_t* row = LockVbmRow(vbm, y);
  if (!row) return -1;
  SetDevicePixel(h->access, row, x, ColorToDeviceValue(h->access, color));
  UnlockVbmRow(vbm, y);
  return 1;
}

bool GetVbmPrimaryPixels(DeviceBitmap vbm, uint32_t out[8]) {
  CVbmLock h(vbm);
  if (!h) return false;
  // Bit 0 of the index is red, bit 1 green and bit 2 blue, as in the default table of eight
  // colours.
  static constexpr uint32_t kPrimaries[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                             0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int i = 0; i < 8; ++i)
    out[i] = ColorToDeviceValue(h->access, NearestDeviceColor(h->access, kPrimaries[i]));
  return true;
}

DeviceBitmap CopyVbm(DeviceBitmap vbm, UINT flags) {
  VbmBitmapHeader d;
  if (!GetVbmBitmapHeader(vbm, d)) return 0;
  // Only the memory flags are the caller's. Equal dimensions give an equal strip layout, which
  // lets the strips be copied one to one below.
  d.allocFlags = uint16_t(flags);
  DeviceBitmap copy = CreateVbm(d);
  if (!copy) return 0;
  CVbmLock s(vbm), t(copy);
  if (!s || !t) {
    FreeVbm(copy);
    return 0;
  }
  // The colours and their kind go over as they stand, the default tables included.
  std::memcpy(t->access.colors, s->access.colors, sizeof s->access.colors);
  t->access.colorKind = s->access.colorKind;
  const uint32_t bytes = StripBytes(*s.Get());
  for (uint16_t i = 0; i < s->stripCount; ++i) {
    HGLOBAL from = Strips(s.Get())[i], to = Strips(t.Get())[i];
    auto* a = static_cast<uint8_t*>(GlobalLock(from));
    // The target is locked only when the source lock worked, so a null b covers both failures and
    // each lock taken is given back.
    auto* b = a ? static_cast<uint8_t*>(GlobalLock(to)) : nullptr;
    if (b) std::memcpy(b, a, bytes);
    if (a) GlobalUnlock(from);
    if (b) GlobalUnlock(to);
    if (!b) {
      FreeVbm(copy);
      return 0;
    }
  }
  return copy;
}

DeviceBitmap VbmFromBitmap(HBITMAP bitmap, UINT flags, VbmBitmapHeader* headerOut) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return 0;
  DeviceBitmap vbm = CreateVbmSized(uint16_t(bm.bmWidth), uint16_t(bm.bmHeight), bm.bmPlanes,
                                    bm.bmBitsPixel, flags);
  if (!vbm) return 0;
  CScreenDC screen;
  HDC mem = screen.Get() ? CreateCompatibleDC(screen.Get()) : 0;
  bool ok = mem != 0;
  if (ok) {
    // The colours have to be in place before the blit, which stores pixels in terms of this table.
    // The result is ignored, since a partial table or none is acceptable here.
    CopyVbmColors(vbm, 0, mem);
    HGDIOBJ old = SelectObject(mem, bitmap);
    ok = old && BlitImage(0, vbm, mem, 0, {bm.bmWidth, bm.bmHeight}, {0, 0},
                          {bm.bmWidth, bm.bmHeight}, {0, 0}, SRCCOPY, 0, nullptr) == 1;
    // The caller's bitmap has to leave the context before this is deleted; while selected it could
    // not be selected elsewhere.
    if (old) SelectObject(mem, old);
    DeleteDC(mem);
  }
  if (!ok) {
    FreeVbm(vbm);
    return 0;
  }
  if (headerOut) GetVbmBitmapHeader(vbm, *headerOut);
  return vbm;
}

// Rows are written in the order they are encoded, and pixels that the data skips keep what the
// buffer held. Only the end-of-bitmap code gives true. Data or rows running out gives false, with
// everything decoded so far left in the buffer.
bool DecodeDibRle(const uint8_t* rle, size_t size, uint32_t compression, int32_t width,
                  int32_t height, uint32_t stride, uint8_t* out) {
  if (!rle || !out || width <= 0 || height <= 0 || (compression != 1 && compression != 2))
    return false;
  const bool four = compression == 2;
  int32_t x = 0, y = 0;
  auto put = [&](uint8_t index) {
    if (x < width && y < height) {
      uint8_t* row = out + size_t(y) * stride;
      if (four) {
        uint8_t& b = row[x / 2];
        // An even x is the high nibble and an odd x the low one; the other half is kept. Index 5
        // at x = 3 sets the low nibble of byte 1.
        b = x & 1 ? uint8_t((b & 0xF0) | (index & 0x0F)) : uint8_t((b & 0x0F) | (index << 4));
      } else {
        row[x] = index;
      }
    }
    // Moves on even when nothing was written, so a run past the right edge is clipped and does not
    // wrap into the next row.
    ++x;
  };
  size_t at = 0;
  while (at + 2 <= size && y < height) {
    const uint8_t count = rle[at], value = rle[at + 1];
    at += 2;
    // In 4 bits the pair 05 37 gives the pixels 3, 7, 3, 7, 3.
    if (count) {
      // An encoded run: in 4 bits the two nibbles of the value alternate.
      for (int i = 0; i < count && x < width; ++i)
        put(four ? uint8_t(i & 1 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      if (at + 2 > size) return false;
      // The jump may leave the picture: put drops pixels beyond the width, and the loop ends once
      // y reaches the height.
      x += rle[at];
      y += rle[at + 1];
      at += 2;
    } else {  // an absolute run of value pixels, padded to a word
      const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
      if (at + bytes > size) {
        // The data ends inside the run: what is there is taken.
        for (size_t i = 0; at + i / (four ? 2 : 1) < size && i < value; ++i) {
          const uint8_t b = rle[at + (four ? i / 2 : i)];
          put(four ? uint8_t(i & 1 ? b & 0x0F : b >> 4) : b);
        }
        return false;
      }
      for (size_t i = 0; i < value; ++i) {
        const uint8_t b = rle[at + (four ? i / 2 : i)];
        put(four ? uint8_t(i & 1 ? b & 0x0F : b >> 4) : b);
      }
      // Five pixels of 4 bits take 3 bytes and move on by 4. Without the pad the next code would
      // be read one byte off.
      at += (bytes + 1) & ~size_t(1);
    }
  }
  return false;
}

DeviceBitmap CreateBitmapFromDib(int32_t width, int32_t height, const uint8_t* packed,
                                 size_t size) {
  const PackedDibLayout layout = CheckPackedDib(packed, size);
  if (!layout.valid) return 0;
  const BITMAPINFOHEADER& hd = layout.header;
  // The caller's size has to repeat the DIB's own; this function does not scale.
  if (width != hd.biWidth || height != hd.biHeight || width > 0xFFFF || height > 0xFFFF) return 0;
  const uint16_t bits = hd.biBitCount;
  // The VBM takes the DIB's depth in one plane, whatever the display uses.
  DeviceBitmap vbm =
      CreateVbmSized(uint16_t(width), uint16_t(height), 1, uint8_t(bits), GMEM_MOVEABLE);
  if (!vbm) return 0;
  // DIB rows are rounded up to 32 bits: 37 pixels of 1 bit take 8 bytes here but 6 in the VBM.
  const uint32_t stride = uint32_t((int64_t(bits) * width + 31) / 32 * 4);
  const uint8_t* rows = packed + layout.bitsOffset;
  std::vector<uint8_t> decoded;
  if (hd.biCompression) {
    if (!foundation::TryResize(decoded, size_t(stride) * size_t(height))) {
      FreeVbm(vbm);
      return 0;
    }
    // The result is not looked at, so data that breaks off early still gives a picture with the
    // pixels it held.
    DecodeDibRle(rows, size_t(layout.rowBytes), hd.biCompression, width, height, stride,
                 decoded.data());
    rows = decoded.data();
  }
  CVbmLock h(vbm);
  if (!h) {
    FreeVbm(vbm);
    return 0;
  }
  DevicePixelAccess& a = h->access;
  if (bits <= 8) {
    // A DIB with fewer colours than the format leaves the default entries in place after its own.
    const uint32_t entries = std::min<uint32_t>(layout.colorCount, uint32_t(a.colorCount));
    const uint8_t* table = packed + layout.tableOffset;
    // Table entries are blue, green, red and a spare byte: 10 20 30 00 becomes 0x102030, with red
    // lowest.
    for (uint32_t i = 0; i < entries; ++i)
      a.colors[i] = uint32_t(table[4 * i + 2]) | uint32_t(table[4 * i + 1]) << 8 |
                    uint32_t(table[4 * i]) << 16;
    if (entries) a.colorKind = TakenKind(a.colorKind);
  }
  // The two row roundings differ, so the shorter length keeps the copy within both rows.
  const uint32_t copy = std::min<uint32_t>(stride, h->rowBytes);
  for (int32_t y = 0; y < height; ++y) {
    // A DIB stores its bottom row first: with 23 rows, row 0 of the VBM comes from row 22.
    const uint8_t* from = rows + size_t(height - 1 - y) * stride;
    uint8_t* to = LockVbmRow(vbm, y);
    if (!to) continue;
    if (bits <= 8) {
      std::memcpy(to, from, copy);
    } else {
      // Deeper DIB pixels are blue, green, red (16 bits: 5-5-5 with blue lowest); the VBM
      // holds each as its device value.
      for (int32_t x = 0; x < width; ++x) {
        uint32_t color;
        if (bits == 16) {
          // Each 5-bit part moves to the top of its byte with the low three bits zero, so full red
          // 0x7C00 becomes 0xF8, not 0xFF.
          const uint32_t w = uint32_t(from[2 * x]) | uint32_t(from[2 * x + 1]) << 8;
          color = ((w >> 10) & 0x1F) << 3 | ((w >> 5) & 0x1F) << 11 | (w & 0x1F) << 19;
        } else {
          // The step is 3 or 4 bytes; the fourth byte of a 32-bit pixel is ignored.
          const uint8_t* p = from + size_t(x) * (bits / 8);
          color = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
        }
        SetDevicePixel(a, to, x, ColorToDeviceValue(a, color));
      }
    }
    UnlockVbmRow(vbm, y);
  }
  return vbm;
}

HGLOBAL VbmToPackedDib(DeviceBitmap vbm, UINT flags) {
  CVbmLock h(vbm);
  if (!h) return 0;
  const DevicePixelAccess& a = h->access;
  const uint32_t width = a.width, height = a.height;
  // One plane of 1, 4 or 8 bits keeps its values and its colour table; every other layout
  // becomes the colours of its pixels.
  const bool indexed = a.planes == 1 &&
                       (a.bitsPerPixel == 1 || a.bitsPerPixel == 4 || a.bitsPerPixel == 8) &&
                       a.colorCount > 0;
  const uint16_t bits = indexed ? a.bitsPerPixel : 24;
  const uint32_t colors = indexed ? uint32_t(a.colorCount) : 0;
  const uint32_t stride = ((width * bits + 31) / 32) * 4;
  // Header, table and rows in one block: 37 by 23 at 8 bits is 40 + 1024 + 40 * 23 = 1984 bytes.
  // Zeroed memory takes care of the row padding and the spare byte of each table entry.
  const size_t bytes = 40 + 4 * size_t(colors) + size_t(stride) * height;
  HGLOBAL out = GlobalAlloc(flags | GMEM_ZEROINIT, DWORD(bytes));
  auto* p = out ? static_cast<uint8_t*>(GlobalLock(out)) : nullptr;
  if (!p) {
    if (out) GlobalFree(out);
    return 0;
  }
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = int32_t(width);
  header.biHeight = int32_t(height);
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biSizeImage = stride * height;
  header.biClrUsed = colors;
  foundation::WriteBitmapInfoHeader(header, p);
  for (uint32_t i = 0; i < colors; ++i) {
    p[40 + 4 * i] = uint8_t(a.colors[i] >> 16);
    p[40 + 4 * i + 1] = uint8_t(a.colors[i] >> 8);
    p[40 + 4 * i + 2] = uint8_t(a.colors[i]);
  }
  uint8_t* rows = p + 40 + 4 * size_t(colors);
  // A VBM row is rounded to 16 bits and a DIB row to 32, so a DIB row can be longer; the rest of
  // it stays zero.
  const uint32_t copy = std::min<uint32_t>(stride, h->rowBytes);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = LockVbmRow(vbm, int32_t(y));
    if (!row) {
      // A row that cannot be locked gives up the whole result, so no DIB with missing rows is
      // returned.
      GlobalUnlock(out);
      GlobalFree(out);
      return 0;
    }
    // DIB rows run bottom first; deep pixels are blue, green, red.
    uint8_t* to = rows + size_t(height - 1 - y) * stride;
    if (indexed) {
      std::memcpy(to, row, copy);
    } else {
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t color = DeviceValueToColor(a, GetDevicePixel(a, row, int32_t(x)));
        to[3 * x] = uint8_t(color >> 16);
        to[3 * x + 1] = uint8_t(color >> 8);
        to[3 * x + 2] = uint8_t(color);
      }
    }
    UnlockVbmRow(vbm, int32_t(y));
  }
  GlobalUnlock(out);
  return out;
}

bool IsPaletteDevice(HDC hdc) {
  return hdc && GetDeviceCaps(hdc, DRIVERVERSION) > 767 &&
         (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE);
}

int16_t GetDeviceColorCount(HDC hdc) {
  if (!hdc) return 0;
  // On a palette device NUMCOLORS does not describe the palette, so its size is asked for instead.
  return int16_t(IsPaletteDevice(hdc) ? GetDeviceCaps(hdc, SIZEPALETTE)
                                      : GetDeviceCaps(hdc, NUMCOLORS));
}

uint32_t GetDeviceColorEntry(HDC hdc, uint16_t index) {
  if (!hdc) return 0;
  if (IsPaletteDevice(hdc)) {
    PALETTEENTRY e{};
    // Entries with flags set are treated like a failed query. Both return 0, which a caller cannot
    // tell from black.
    if (!GetSystemPaletteEntries(hdc, index, 1, &e) || e.peFlags) return 0;
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  const int16_t in = int16_t(index);
  COLORREF c = 0;
  if (Escape(hdc, GETCOLORTABLE, 2, reinterpret_cast<LPCSTR>(&in), &c) <= 0) return 0;
  return c & 0xFFFFFF;
}

bool GetDeviceInfo(HDC hdc, DeviceInfo& out) {
  if (!hdc) return false;
  out = DeviceInfo{};
  out.dc = hdc;
  CScreenDC screen;
  HDC q = hdc;
  // Any context of the raster display, a memory context included, is answered for by the screen
  // itself, while out.dc keeps the handle that was passed in.
  if (GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASDISPLAY && screen.Get()) q = screen.Get();
  out.driverVersion = int16_t(GetDeviceCaps(q, DRIVERVERSION));
  out.technology = int16_t(GetDeviceCaps(q, TECHNOLOGY));
  out.rasterCaps = uint16_t(GetDeviceCaps(q, RASTERCAPS));
  out.bitsPerPixel = uint8_t(GetDeviceCaps(q, BITSPIXEL));
  out.planes = uint8_t(GetDeviceCaps(q, PLANES));
  out.formatCode = uint16_t(out.planes * 256 + out.bitsPerPixel);
  out.colorCount = GetDeviceColorCount(q);
  const int16_t rows = kEscDeviceRows;
  // The driver is asked whether it knows the escape before any use is made of it; a driver that
  // does not leaves the flag unset.
  if (Escape(q, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&rows), nullptr) > 0)
    out.flags |= DEVINFO_ROW_ESCAPE;
  const int16_t ext = 4099;
  if (Escape(q, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&ext), nullptr) > 0) {
    const int16_t index = 11;
    int32_t value = 0;
    if (Escape(q, ext, 2, reinterpret_cast<LPCSTR>(&index), &value) > 0) out.extendedCaps = value;
  }
  return true;
}

void SaveDcMapping(HDC hdc, DcMapping& out) {
  if (!hdc) return;
  out.mapMode = int16_t(GetMapMode(hdc));
  GetViewportOrgEx(hdc, &out.viewportOrg);
  GetViewportExtEx(hdc, &out.viewportExt);
  GetWindowOrgEx(hdc, &out.windowOrg);
  GetWindowExtEx(hdc, &out.windowExt);
  // From here one logical unit is one pixel from the top left corner. This has to follow the
  // queries above, since it overwrites what they read.
  SetMapMode(hdc, MM_TEXT);
  SetViewportOrgEx(hdc, 0, 0, nullptr);
  SetWindowOrgEx(hdc, 0, 0, nullptr);
}

void RestoreDcMapping(HDC hdc, const DcMapping& saved) {
  if (!hdc) return;
  // The mode goes first because setting it resets the extents. Extents can be set only in the two
  // modes tested below, and an isotropic mode needs the window extent before the viewport extent.
  SetMapMode(hdc, saved.mapMode);
  if (saved.mapMode == MM_ISOTROPIC || saved.mapMode == MM_ANISOTROPIC) {
    SetWindowExtEx(hdc, saved.windowExt.cx, saved.windowExt.cy, nullptr);
    SetViewportExtEx(hdc, saved.viewportExt.cx, saved.viewportExt.cy, nullptr);
  }
  SetWindowOrgEx(hdc, saved.windowOrg.x, saved.windowOrg.y, nullptr);
  SetViewportOrgEx(hdc, saved.viewportOrg.x, saved.viewportOrg.y, nullptr);
}

uint16_t GetDevicePColor(int16_t which) {
  if (which == 1) {
    if (!g_probe.done) ProbeDisplayColorLayout();
    return g_probe.layout >= 0 ? uint16_t(g_probe.layout) : kPlainColorOrder;
  }
  // The printer's value is read from the profile at each call and is not cached; only the
  // display's is.
  const int32_t printer = ReadDisplayKey("PrinterPColor");
  return printer >= 0 ? uint16_t(printer) : kPlainColorOrder;
}

bool Is15BitDisplay() {
  if (!g_probe.done) ProbeDisplayColorLayout();
  return g_probe.is15Bit == 1;
}

void ResetDisplayColorProbe() {
  g_probe = DisplayProbe{};
}

// Numbers in the profile win, and just the values missing there are measured by drawing three
// pixels on the screen and reading them back.
void ProbeDisplayColorLayout() {
  // Marked first: the layout's own probe makes a VBM.
  g_probe.done = true;
  g_probe.layout = ReadDisplayKey("DisplayPColor");
  const int32_t is15 = ReadDisplayKey("Is15BitDevice");
  // Any number other than 0 counts as yes.
  g_probe.is15Bit = is15 < 0 ? -1 : is15 ? 1 : 0;
  if (g_probe.layout >= 0 && g_probe.is15Bit >= 0) return;
  CScreenDC screen;
  HDC dc = screen.Get();
  if (!dc) {
    // Without a screen to measure, the defaults stand until the next reset.
    if (g_probe.layout < 0) g_probe.layout = kPlainColorOrder;
    if (g_probe.is15Bit < 0) g_probe.is15Bit = 0;
    return;
  }
  static constexpr COLORREF kProbe[3] = {0x0000FF, 0x00FF00, 0xFF0000};
  COLORREF saved[3];
  if (g_probe.is15Bit < 0) {
    g_probe.is15Bit = 0;
    if (GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) == 16) {
      COLORREF seen = 0;
      // The pixels drawn over are kept and put back, so the test leaves no mark on the screen.
      for (int i = 0; i < 3; ++i) saved[i] = GetPixel(dc, i, 0);
      for (int i = 0; i < 3; ++i) SetPixel(dc, i, 0, kProbe[i]);
      for (int i = 0; i < 3; ++i) seen |= GetPixel(dc, i, 0);
      for (int i = 0; i < 3; ++i) SetPixel(dc, i, 0, saved[i]);
      // Full green of 5 bits reads back as 0xF8, with its low three bits clear, while 6 bits give
      // 0xFC, which leaves 4 under the mask. This counts on low bits being returned as zero.
      g_probe.is15Bit = (seen & 0x070707) == 0 ? 1 : 0;
    }
  }
  if (g_probe.layout >= 0) return;
  // The early returns below leave this default. The 15-bit flag is settled by now, which matters
  // because CreateVbm consults it for a 16-bit format.
  g_probe.layout = kPlainColorOrder;
  DeviceInfo info;
  if (!GetDeviceInfo(dc, info)) return;
  DeviceBitmap vbm = CreateVbmSized(3, 1, info.planes, info.bitsPerPixel, GMEM_MOVEABLE);
  if (!vbm) return;
  CopyVbmColors(vbm, 0, dc);
  for (int i = 0; i < 3; ++i) saved[i] = GetPixel(dc, i, 0);
  for (int i = 0; i < 3; ++i) SetPixel(dc, i, 0, kProbe[i]);
  const int16_t copied =
      BlitImage(0, vbm, dc, 0, {3, 1}, {0, 0}, {3, 1}, {0, 0}, SRCCOPY, 0, nullptr);
  for (int i = 0; i < 3; ++i) SetPixel(dc, i, 0, saved[i]);
  const uint8_t* row = copied == 1 ? LockVbmRow(vbm, 0) : nullptr;
  if (row) {
    VbmHeader* h = GetVbmHeader(vbm, nullptr);
    int byteOf[3] = {0, 0, 0};
    for (int i = 0; i < 3 && h; ++i) {
      const uint32_t v = GetDevicePixel(h->access, row, i);
      // Finds the byte of the pixel value that a pure red, green or blue lights up.
      byteOf[i] = v & 0xFF ? 0 : v & 0xFF00 ? 1 : 2;
    }
    if (h) {
      // Gives back the lock that GetVbmHeader left on the header.
      GlobalUnlock(vbm);
      // Red in byte 0, green in 1 and blue in 2 give 1 | 2 << 4 | 4 << 8 = 0x421; with red and
      // blue exchanged it is 0x124.
      g_probe.layout = (1 << 4 * byteOf[0]) | (2 << 4 * byteOf[1]) | (4 << 4 * byteOf[2]);
    }
    // The strip has to be unlocked before FreeVbm, which cannot free it while a lock is held.
    UnlockVbmRow(vbm, 0);
  }
  FreeVbm(vbm);
}

}  // namespace imaging
