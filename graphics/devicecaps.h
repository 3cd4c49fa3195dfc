// What a device can do, probed once per device context: the GetDeviceCaps values,
// the PostScript and page escapes, and the capability flags that the drawing code
// consults before it leaves work to the device.
#pragma once

#include <cstdint>

#include "win/gdi.h"

namespace graphics {

// The printer escapes the probe asks about.
inline constexpr int16_t kEscGetPhysPageSize = 12;
inline constexpr int16_t kEscGetPrintingOffset = 13;
inline constexpr int16_t kEscGetTechnology = 20;
inline constexpr int16_t kEscSetLineCap = 21;
inline constexpr int16_t kEscSetLineJoin = 22;
inline constexpr int16_t kEscSetMiterLimit = 23;
inline constexpr int16_t kEscPostScriptData = 37;
inline constexpr int16_t kEscPostScriptIgnore = 38;
inline constexpr int16_t kEscGetFaceName = 513;
inline constexpr int16_t kEscClipToPath = 4097;
inline constexpr int16_t kEscExtDeviceCaps = 4099;
inline constexpr int16_t kEscSetPolyMode = 4104;

#pragma pack(push, 1)
struct DeviceCapsBlock {
  int16_t technology;
  int16_t horzSize, vertSize;
  int16_t horzRes, vertRes;
  int16_t logPixelsX, logPixelsY;
  int16_t bitsPixel, planes, numColors;
  int16_t aspectX, aspectY;
  int16_t sizePalette, numReserved, colorRes;
  uint8_t reserved[3];
  int16_t isPostScript;
  int32_t physPageWidth, physPageHeight;
  int32_t printingOffsetX, printingOffsetY;
  uint8_t flags[3];  // flags A, B and C
  uint8_t spare;
};
#pragma pack(pop)
static_assert(sizeof(DeviceCapsBlock) == 55, "capability block");

// A capability flag: the flag byte (0 A, 1 B, 2 C) in the high byte, the bit mask in
// the low byte.
enum DevCap : uint16_t {
  DEVCAPS_ELLIPSES = 0x0001,
  DEVCAPS_BEZIER_ESCAPE = 0x0002,
  DEVCAPS_WIDE_LINES = 0x0008,
  DEVCAPS_POLYLINES = 0x0010,
  DEVCAPS_RECTANGLES = 0x0040,
  DEVCAPS_ROUNDRECTS = 0x0080,
  DEVCAPS_PATHS = 0x0101,
  DEVCAPS_CLIP_TO_PATH = 0x0102,
  DEVCAPS_METAFILE = 0x0104,
  DEVCAPS_LINE_CAPS = 0x0120,
  DEVCAPS_PROBED = 0x0140,  // every probed device but metafiles
  DEVCAPS_RASTER = 0x0180,
  DEVCAPS_PALETTE = 0x0201,
  DEVCAPS_DEVICE_TEXT = 0x0202,
  DEVCAPS_TRUETYPE_TEXT = 0x0204,
  DEVCAPS_TYPE1_TEXT = 0x0208,
  DEVCAPS_OTHER_TEXT = 0x0210,
  DEVCAPS_DEVICE_FONTS = 0x0220,
  DEVCAPS_ROTATED_DEVICE_FONTS = 0x0240,
};

inline bool HasDevCap(const DeviceCapsBlock& b, DevCap cap) {
  return (b.flags[cap >> 8] & (cap & 0xFF)) != 0;
}
inline void SetDevCap(DeviceCapsBlock& b, DevCap cap, bool on) {
  uint8_t& f = b.flags[cap >> 8];
  f = on ? uint8_t(f | (cap & 0xFF)) : uint8_t(f & ~(cap & 0xFF));
}

// Escape QUERYESCSUPPORT for one escape number.
bool QueryEscapeSupport(HDC hdc, int16_t escape);
// The EXT_DEVICE_CAPS value of an index, 0 when the escape fails.
int32_t GetExtDeviceCaps(HDC hdc, int16_t index);
bool IsPostScriptDriver(HDC hdc);
bool IsWpsDriver(HDC hdc);
// The driver is named in the PSExcludeDrivers setting (letters compared without case).
bool IsExcludedPostScriptDriver(const char* driver);
// A PostScript driver with the escapes the engine's own PostScript output needs, not
// excluded by the settings.
bool CanUsePostScriptAdaptation(HDC hdc, const char* driver);
// Fills the block for a DC of the given technology (metafiles are described from the
// shared memory DC and the MetafileResolution setting, never asked).
void BuildDeviceCaps(HDC hdc, int16_t technology, DeviceCapsBlock& block);

}  // namespace graphics
