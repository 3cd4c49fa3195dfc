// Single pixels of device-format bitmaps: the layouts in which GetBitmapBits and
// SetBitmapBits exchange bits with a device (one to eight planes, packed pixels of 1 to 32
// bits), and the conversion between a device's pixel values and colours. One record
// describes such a bitmap and carries the routines chosen for its layout once, so that the
// per-pixel callers (the display probe, the blit engine, image code) never look at the
// layout again.
//
// Colours are 32-bit values with red in the lowest byte, green in the next and blue in the
// third; device values are 32-bit as well.
#pragma once

#include <cstdint>

namespace imaging {

struct DevicePixelAccess;

using DevicePixelGetRoutine = uint32_t (*)(const DevicePixelAccess& access, const uint8_t* row,
                                           int32_t x);
using DevicePixelSetRoutine = void (*)(const DevicePixelAccess& access, uint8_t* row, int32_t x,
                                       uint32_t value);
using DeviceColorRoutine = uint32_t (*)(const DevicePixelAccess& access, uint32_t in);
// Places the components of a colour (red, green, blue in bytes 0, 1, 2) into the bytes of a
// device value; unpack is the way back.
struct DeviceComponentOrder {
  uint32_t (*pack)(uint32_t color) = nullptr;
  uint32_t (*unpack)(uint32_t value) = nullptr;
};

// Colour kinds (the VBM's colour classes): indexed kinds with default tables, the same once a
// table was taken from a device or a caller, and the kinds that hold colour components.
enum : uint16_t {
  COLORKIND_MONO = 1,
  COLORKIND_TAKEN4 = 0x30,
  COLORKIND_TAKEN16 = 0x50,
  COLORKIND_TAKEN256 = 0x90,
  COLORKIND_GREY4 = 0x300,
  COLORKIND_GREY16 = 0x500,
  COLORKIND_GREY256 = 0x900,
  COLORKIND_PLANES8 = 0x3000,
  COLORKIND_RGB16 = 0x5000,
  COLORKIND_RGB24 = 0x9000,
  COLORKIND_COMPONENTS = 0x1000,  // the bit of the kinds that hold components
};

// The layout codes: planes x 256 + bits per pixel; 271 is the 5-5-5 form of 16 bits.
enum : uint16_t {
  LAYOUT_1 = 0x101,
  LAYOUT_2 = 0x102,
  LAYOUT_2PLANES = 0x201,
  LAYOUT_3PLANES = 0x301,
  LAYOUT_4PLANES = 0x401,
  LAYOUT_8PLANES = 0x801,
  LAYOUT_4 = 0x104,
  LAYOUT_8 = 0x108,
  LAYOUT_15 = 0x10F,
  LAYOUT_16 = 0x110,
  LAYOUT_24 = 0x118,
  LAYOUT_32 = 0x120,
  LAYOUT_3PLANES8 = 0x308,
};

// The order codes: nibble k names the component in byte k (1 red, 2 green, 4 blue).
inline constexpr uint16_t kPlainColorOrder = 0x421;

struct DevicePixelAccess {
  // The bitmap description in the order of a GDI BITMAP: the allocation flags in the place of
  // its type, then the sizes, the plane stride (bytes per row of one plane), the planes and
  // the bits per pixel, and the total pixel bytes in the place of its bits pointer.
  uint16_t allocFlags = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t planeStride = 0;
  uint8_t planes = 0;
  uint8_t bitsPerPixel = 0;
  uint32_t totalBytes = 0;
  uint16_t colorKind = 0;
  uint16_t formatCode = 0;
  int16_t colorCount = 0;  // -1 for the kinds without a colour table
  DevicePixelGetRoutine getPixel = nullptr;
  DevicePixelSetRoutine setPixel = nullptr;
  DeviceColorRoutine valueToColor = nullptr;
  DeviceColorRoutine colorToValue = nullptr;
  DeviceColorRoutine nearestColor = nullptr;
  DeviceComponentOrder order;
  uint32_t colors[256] = {};
};

// Installs the routines of the layout and the plain component order: 1, or 0 for a layout
// that has none (the record is then unchanged).
int16_t BuildDevicePixelAccess(DevicePixelAccess& access, uint16_t layout);
// The component order of an order code, for the kinds that hold components; every other kind
// and every code that is not a permutation keep the plain order. A code that moves all three
// components is undone by its inverse, so that a colour packed and read again comes back.
void SetDeviceColorOrder(DevicePixelAccess& access, uint16_t orderCode);

// For planar layouts the row is plane 0 of the scan line; plane k starts k x the plane stride
// later. A record without routines answers 0 and writes nothing.
uint32_t GetDevicePixel(const DevicePixelAccess& access, const uint8_t* row, int32_t x);
void SetDevicePixel(const DevicePixelAccess& access, uint8_t* row, int32_t x, uint32_t value);
uint32_t DeviceValueToColor(const DevicePixelAccess& access, uint32_t value);
// A colour the table does not hold gives 0 in the indexed layouts.
uint32_t ColorToDeviceValue(const DevicePixelAccess& access, uint32_t color);
// The colour the device shows for the colour.
uint32_t NearestDeviceColor(const DevicePixelAccess& access, uint32_t color);

}  // namespace imaging
