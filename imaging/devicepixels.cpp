/*
 * Gives a device bitmap record the routines that read and write its pixels and turn pixel values
 * into colours and back. BuildDevicePixelAccess looks the layout up once and stores function
 * pointers in the record; SetDeviceColorOrder may then replace the component order, so it has to
 * run second. The public accessors at the end guard against missing pointers and call through
 * them. A colour goes through the record's toValue routine and then its set routine, and reading
 * takes the same path backwards. The routines keep no state of their own: planes, plane stride,
 * table and order come from the record on each call.
 */
#include "imaging/devicepixels.h"

#include "imaging/pixelroutines.h"

namespace imaging {

namespace {

// Drops the fourth byte of a colour or value, so that whatever it holds cannot disturb a
// comparison, a table search or the component order.
constexpr uint32_t kRgbMask = 0x00FFFFFF;

// A count of -1 or 0 means no table. The upper limit is the size of the colors array, so an index
// below the result stays inside it.
uint16_t TableCount(const DevicePixelAccess& a) {
  return a.colorCount <= 0 ? 0 : uint16_t(a.colorCount > 256 ? 256 : a.colorCount);
}

// Packed layouts of 1, 2, 4 and 8 bits: the first pixel in the high bits of a byte.
template <int Bits>
uint32_t GetPacked(const DevicePixelAccess&, const uint8_t* row, int32_t x) {
  constexpr int kPerByte = 8 / Bits;
  // For 2 bits and x = 5 the pixel is the second of byte 1, so the shift is (3 - 1) * 2 = 4.
  const int shift = (kPerByte - 1 - x % kPerByte) * Bits;
  return (row[x / kPerByte] >> shift) & ((1u << Bits) - 1);
}
template <int Bits>
void SetPacked(const DevicePixelAccess&, uint8_t* row, int32_t x, uint32_t value) {
  constexpr int kPerByte = 8 / Bits;
  constexpr uint32_t kMask = (1u << Bits) - 1;
  const int shift = (kPerByte - 1 - x % kPerByte) * Bits;
  uint8_t& b = row[x / kPerByte];
  // Clears only this pixel's bits, which keeps its neighbours in the byte. Excess high bits of the
  // value are masked off for the same reason.
  b = uint8_t((b & ~(kMask << shift)) | ((value & kMask) << shift));
}

// Planar layouts of one bit a plane: plane k gives bit k of the value.
uint32_t GetPlanar1(const DevicePixelAccess& a, const uint8_t* row, int32_t x) {
  uint32_t v = 0;
  // Pixel 10 is in byte 1 of each plane under the bit 0x80 >> 2 = 0x20.
  const uint8_t bit = uint8_t(0x80 >> (x & 7));
  for (int k = 0; k < a.planes; ++k)
    if (row[size_t(k) * a.planeStride + size_t(x >> 3)] & bit) v |= 1u << k;
  return v;
}
void SetPlanar1(const DevicePixelAccess& a, uint8_t* row, int32_t x, uint32_t value) {
  const uint8_t bit = uint8_t(0x80 >> (x & 7));
  for (int k = 0; k < a.planes; ++k) {
    uint8_t& b = row[size_t(k) * a.planeStride + size_t(x >> 3)];
    // Clears the bit as well as setting it, so the new value fully replaces the old one.
    b = (value >> k) & 1 ? uint8_t(b | bit) : uint8_t(b & ~bit);
  }
}

// Three planes of a byte each: plane k gives byte k.
uint32_t GetPlanar8(const DevicePixelAccess& a, const uint8_t* row, int32_t x) {
  uint32_t v = 0;
  // The limit of four planes keeps the shift within the 32-bit result.
  for (int k = 0; k < a.planes && k < 4; ++k)
    v |= uint32_t(row[size_t(k) * a.planeStride + size_t(x)]) << (8 * k);
  return v;
}
void SetPlanar8(const DevicePixelAccess& a, uint8_t* row, int32_t x, uint32_t value) {
  for (int k = 0; k < a.planes && k < 4; ++k)
    row[size_t(k) * a.planeStride + size_t(x)] = uint8_t(value >> (8 * k));
}

uint32_t GetWord(const DevicePixelAccess&, const uint8_t* row, int32_t x) {
  const uint8_t* p = row + size_t(x) * 2;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
// Goes byte by byte, low byte first, so neither the row's alignment nor the host's byte order
// matters.
void SetWord(const DevicePixelAccess&, uint8_t* row, int32_t x, uint32_t value) {
  uint8_t* p = row + size_t(x) * 2;
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}
uint32_t Get24(const DevicePixelAccess&, const uint8_t* row, int32_t x) {
  const uint8_t* p = row + size_t(x) * 3;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}
void Set24(const DevicePixelAccess&, uint8_t* row, int32_t x, uint32_t value) {
  uint8_t* p = row + size_t(x) * 3;
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  p[2] = uint8_t(value >> 16);
}
uint32_t Get32(const DevicePixelAccess&, const uint8_t* row, int32_t x) {
  const uint8_t* p = row + size_t(x) * 4;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Set32(const DevicePixelAccess&, uint8_t* row, int32_t x, uint32_t value) {
  uint8_t* p = row + size_t(x) * 4;
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  p[2] = uint8_t(value >> 16);
  p[3] = uint8_t(value >> 24);
}

// The one-bit device: white and black only.
uint32_t MonoToColor(const DevicePixelAccess&, uint32_t v) {
  return v & 1 ? kRgbMask : 0;
}
// Only pure white gives 1; 0xFEFFFF already becomes black.
uint32_t MonoToValue(const DevicePixelAccess&, uint32_t c) {
  return (c & kRgbMask) == kRgbMask ? 1 : 0;
}
uint32_t MonoNearest(const DevicePixelAccess&, uint32_t c) {
  return (c & kRgbMask) == kRgbMask ? kRgbMask : 0;
}

// Indexed layouts: the value is an index of the colour table.
uint32_t TableToColor(const DevicePixelAccess& a, uint32_t v) {
  // An index beyond the table reads as black instead of a stale entry.
  return v < TableCount(a) ? a.colors[v] : 0;
}
uint32_t TableToValue(const DevicePixelAccess& a, uint32_t c) {
  return FindColorEntry(c & kRgbMask, a.colors, TableCount(a));
}
uint32_t TableNearest(const DevicePixelAccess& a, uint32_t c) {
  const uint16_t n = TableCount(a);
  // Without a table there is no entry to return, so the search is skipped.
  if (n == 0) return 0;
  return a.colors[FindNearestColorEntry(c & kRgbMask, a.colors, n)];
}

// Component layouts: the order places red, green and blue into the value's bytes.
uint32_t Unchanged(const DevicePixelAccess&, uint32_t c) {
  return c & kRgbMask;
}
uint32_t ComponentsToColor(const DevicePixelAccess& a, uint32_t v) {
  return a.order.unpack(v & kRgbMask);
}
uint32_t ColorToComponents(const DevicePixelAccess& a, uint32_t c) {
  return a.order.pack(c & kRgbMask);
}
// Moves each 5-bit field to the top of its own byte and leaves the low three bits 0: a field of 31
// becomes 248, not 255.
uint32_t Expand555(uint32_t v) {
  return ((v & 0x1F) << 3) | (((v >> 5) & 0x1F) << 11) | (((v >> 10) & 0x1F) << 19);
}
uint32_t Value15ToColor(const DevicePixelAccess& a, uint32_t v) {
  return a.order.unpack(Expand555(v));
}
// Component 0 lands in the low five bits, the opposite end from the 5-6-5 word. In the plain order
// pure red, 0x0000FF, gives 0x001F here and 0xF800 in ColorToValue16.
uint32_t ColorToValue15(const DevicePixelAccess& a, uint32_t c) {
  const uint32_t o = a.order.pack(c & kRgbMask);
  return ((o & 0xFF) >> 3) | (((o >> 8) & 0xFF) >> 3) << 5 | (((o >> 16) & 0xFF) >> 3) << 10;
}
// The 5-6-5 word keeps component 0 in its top five bits and component 2 in its low five;
// reading it takes the fields where packing put them, so that a colour comes back as the
// device shows it.
uint32_t Value16ToColor(const DevicePixelAccess& a, uint32_t v) {
  const uint32_t c0 = ((v >> 11) & 0x1F) << 3, c1 = ((v >> 5) & 0x3F) << 2, c2 = (v & 0x1F) << 3;
  return a.order.unpack(c0 | c1 << 8 | c2 << 16);
}
uint32_t ColorToValue16(const DevicePixelAccess& a, uint32_t c) {
  const uint32_t o = a.order.pack(c & kRgbMask);
  const uint32_t c0 = o & 0xFF, c1 = (o >> 8) & 0xFF, c2 = (o >> 16) & 0xFF;
  return (c2 >> 3) | (c1 >> 2) << 5 | (c0 >> 3) << 11;
}

struct LayoutRoutines {
  uint16_t layout;
  DevicePixelGetRoutine get;
  DevicePixelSetRoutine set;
  DeviceColorRoutine toColor;
  DeviceColorRoutine toValue;
  DeviceColorRoutine nearest;
};

// The one-bit planar layouts share one pair of routines because these loop over the record's plane
// count, which must therefore agree with the layout code.
constexpr LayoutRoutines kLayouts[] = {
    {LAYOUT_1, GetPacked<1>, SetPacked<1>, MonoToColor, MonoToValue, MonoNearest},
    {LAYOUT_2, GetPacked<2>, SetPacked<2>, TableToColor, TableToValue, TableNearest},
    {LAYOUT_2PLANES, GetPlanar1, SetPlanar1, TableToColor, TableToValue, TableNearest},
    {LAYOUT_3PLANES, GetPlanar1, SetPlanar1, TableToColor, TableToValue, TableNearest},
    {LAYOUT_4PLANES, GetPlanar1, SetPlanar1, TableToColor, TableToValue, TableNearest},
    {LAYOUT_8PLANES, GetPlanar1, SetPlanar1, TableToColor, TableToValue, TableNearest},
    {LAYOUT_4, GetPacked<4>, SetPacked<4>, TableToColor, TableToValue, TableNearest},
    {LAYOUT_8, GetPacked<8>, SetPacked<8>, TableToColor, TableToValue, TableNearest},
    {LAYOUT_15, GetWord, SetWord, Value15ToColor, ColorToValue15, Unchanged},
    {LAYOUT_16, GetWord, SetWord, Value16ToColor, ColorToValue16, Unchanged},
    {LAYOUT_24, Get24, Set24, ComponentsToColor, ColorToComponents, Unchanged},
    {LAYOUT_32, Get32, Set32, ComponentsToColor, ColorToComponents, Unchanged},
    {LAYOUT_3PLANES8, GetPlanar8, SetPlanar8, ComponentsToColor, ColorToComponents, Unchanged},
};

uint32_t Byte(uint32_t c, int k) {
  return (c >> (8 * k)) & 0xFF;
}
// Each argument must be below 256, or it would spill into the next byte.
uint32_t Place(uint32_t b0, uint32_t b1, uint32_t b2) {
  return b0 | b1 << 8 | b2 << 16;
}

uint32_t Identity(uint32_t c) {
  return c & kRgbMask;
}
// 0x124: blue, green, red.
uint32_t Swap02(uint32_t c) {
  return Place(Byte(c, 2), Byte(c, 1), Byte(c, 0));
}
// 0x241: red, blue, green.
uint32_t Swap12(uint32_t c) {
  return Place(Byte(c, 0), Byte(c, 2), Byte(c, 1));
}
// 0x412: green, red, blue.
uint32_t Swap01(uint32_t c) {
  return Place(Byte(c, 1), Byte(c, 0), Byte(c, 2));
}
// 0x142: green, blue, red; read back by moving each byte the other way.
uint32_t Rotate142(uint32_t c) {
  return Place(Byte(c, 1), Byte(c, 2), Byte(c, 0));
}
uint32_t Unrotate142(uint32_t v) {
  return Place(Byte(v, 2), Byte(v, 0), Byte(v, 1));
}
// 0x214: blue, red, green.
uint32_t Rotate214(uint32_t c) {
  return Place(Byte(c, 2), Byte(c, 0), Byte(c, 1));
}
uint32_t Unrotate214(uint32_t v) {
  return Place(Byte(v, 1), Byte(v, 2), Byte(v, 0));
}

}  // namespace

// The layout's plane count, stride, colour kind and table are left for the caller to fill in; only
// the routines and the order are written.
int16_t BuildDevicePixelAccess(DevicePixelAccess& access, uint16_t layout) {
  for (const LayoutRoutines& r : kLayouts) {
    if (r.layout != layout) continue;
    access.getPixel = r.get;
    access.setPixel = r.set;
    access.valueToColor = r.toColor;
    access.colorToValue = r.toValue;
    access.nearestColor = r.nearest;
    // Resets any order set earlier, so a rebuilt record needs SetDeviceColorOrder again.
    access.order = {Identity, Identity};
    return 1;
  }
  return 0;
}

// Reads colorKind, which must be set beforehand. The order is replaced on every call, falling back
// to the plain one.
void SetDeviceColorOrder(DevicePixelAccess& access, uint16_t orderCode) {
  DeviceComponentOrder order{Identity, Identity};
  if (access.colorKind & COLORKIND_COMPONENTS) {
    switch (orderCode) {
      case 0x124:
        // Exchanging two bytes undoes itself, so one function serves as both pack and unpack; the
        // two rotations need a pair.
        order = {Swap02, Swap02};
        break;
      case 0x142:
        order = {Rotate142, Unrotate142};
        break;
      case 0x214:
        order = {Rotate214, Unrotate214};
        break;
      case 0x241:
        order = {Swap12, Swap12};
        break;
      case 0x412:
        order = {Swap01, Swap01};
        break;
      default:
        break;
    }
  }
  access.order = order;
}

// x is not compared with the width: the caller must keep it inside the row.
uint32_t GetDevicePixel(const DevicePixelAccess& access, const uint8_t* row, int32_t x) {
  return access.getPixel && row ? access.getPixel(access, row, x) : 0;
}

void SetDevicePixel(const DevicePixelAccess& access, uint8_t* row, int32_t x, uint32_t value) {
  if (access.setPixel && row) access.setPixel(access, row, x, value);
}

// Needs the order even for table and one-bit layouts, which do not use it; BuildDevicePixelAccess
// sets both together.
uint32_t DeviceValueToColor(const DevicePixelAccess& access, uint32_t value) {
  return access.valueToColor && access.order.unpack ? access.valueToColor(access, value) : 0;
}

uint32_t ColorToDeviceValue(const DevicePixelAccess& access, uint32_t color) {
  return access.colorToValue && access.order.pack ? access.colorToValue(access, color) : 0;
}

// No order is checked because none of the nearest routines uses one: they take and return plain
// colours.
uint32_t NearestDeviceColor(const DevicePixelAccess& access, uint32_t color) {
  return access.nearestColor ? access.nearestColor(access, color) : 0;
}

}  // namespace imaging
