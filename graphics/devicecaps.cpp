/*
 * Fills a DeviceCapsBlock from GetDeviceCaps values and the answers to printer escapes. A failed
 * or unsupported escape becomes zero or false, so a driver that knows none of them still gives a
 * complete block. BuildDeviceCaps zeroes the block and then sets flags in an order that matters,
 * because later lines withdraw flags that earlier ones granted. The driver's name plays no part in
 * the block; it counts in the check against the engine's exclude list.
 */
#include "graphics/devicecaps.h"

#include <cstring>

#include "graphics/dcstate.h"
#include "graphics/engine.h"

namespace graphics {

namespace {

// Folds the letters a to z by subtracting 32 ('a' is 97, 'A' is 65) and leaves other bytes alone,
// so the result does not depend on the locale. Neither pointer may be null.
bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  // The loop stops at the end of the shorter string, so both must end here to be equal: "WPS"
  // against "WPS2" compares 0 with '2' and fails.
  return *a == *b;
}

bool TechnologyTextIs(HDC hdc, const char* name) {
  if (!QueryEscapeSupport(hdc, kEscGetTechnology)) return false;
  char text[81] = {};
  if (Escape(hdc, kEscGetTechnology, 0, nullptr, text) <= 0) return false;
  // Forces an end inside the buffer, so the comparison stops even if all 81 bytes were filled.
  text[80] = 0;
  return EqualsIgnoringCase(text, name);
}

// The two 16-bit results of a page escape, sign-extended; zero unless supported and
// answered positively.
void PageEscape(HDC hdc, int16_t escape, int32_t& a, int32_t& b) {
  a = b = 0;
  if (!QueryEscapeSupport(hdc, escape)) return;
  POINT p{0, 0};
  if (Escape(hdc, escape, 0, nullptr, &p) <= 0) return;
  a = p.x;
  b = p.y;
}

}  // namespace

bool QueryEscapeSupport(HDC hdc, int16_t escape) {
  return Escape(hdc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) >
         0;
}

int32_t GetExtDeviceCaps(HDC hdc, int16_t index) {
  int32_t out = 0;
  // A failed escape and a capability whose value is 0 look the same to the caller.
  if (Escape(hdc, kEscExtDeviceCaps, sizeof index, reinterpret_cast<LPCSTR>(&index), &out) <= 0)
    return 0;
  return out;
}

bool IsPostScriptDriver(HDC hdc) {
  return TechnologyTextIs(hdc, "PostScript");
}
bool IsWpsDriver(HDC hdc) {
  return TechnologyTextIs(hdc, "WPS");
}

// Walks a list of names that each end in a zero byte; an empty name or the end of the string ends
// it. Whole names must match, and a null driver is never excluded.
bool IsExcludedPostScriptDriver(const char* driver) {
  if (!driver) return false;
  const std::string& list = Engine().psExcludeList;
  for (size_t at = 0; at < list.size() && list[at];) {
    const char* name = list.c_str() + at;
    if (EqualsIgnoringCase(name, driver)) return true;
    // Steps over the name and its zero byte: after "AB" at 0 the next name starts at 3.
    at += std::strlen(name) + 1;
  }
  return false;
}

// The tests stop at the first refusal, so a driver whose technology is not PostScript is asked
// about none of the other escapes.
bool CanUsePostScriptAdaptation(HDC hdc, const char* driver) {
  return IsPostScriptDriver(hdc) && QueryEscapeSupport(hdc, kEscGetFaceName) &&
         QueryEscapeSupport(hdc, kEscPostScriptIgnore) &&
         QueryEscapeSupport(hdc, kEscPostScriptData) && !IsExcludedPostScriptDriver(driver);
}

void BuildDeviceCaps(HDC hdc, int16_t technology, DeviceCapsBlock& block) {
  // Lets each branch set just what applies: a metafile block keeps 0 in its colour count, palette
  // and page fields and in isPostScript.
  std::memset(&block, 0, sizeof block);
  block.technology = technology;
  if (technology == DT_METAFILE) {
    const EngineGlobals& e = Engine();
    int32_t r = e.settings.metafileResolution > 0 ? e.settings.metafileResolution : 300;
    HDC mem = e.memoryDC;
    int32_t hres = GetDeviceCaps(mem, HORZRES), vres = GetDeviceCaps(mem, VERTRES);
    int32_t lpx = GetDeviceCaps(mem, LOGPIXELSX), lpy = GetDeviceCaps(mem, LOGPIXELSY);
    // Scales the memory DC's pixels to the wanted resolution: 1920 pixels at 96 per inch become
    // 1920 * 300 / 96 = 6000 at 300. A LOGPIXELS value of 0 yields 32767, which forces the
    // fallback below.
    double w = lpx > 0 ? double(hres) * r / lpx : 32767.0;
    double h = lpy > 0 ? double(vres) * r / lpy : 32767.0;
    if (w >= 32767.0 || h >= 32767.0) {
      // A page that 16-bit coordinates cannot hold is described as 8 by 6 inches.
      block.horzSize = 203;
      block.vertSize = 152;
      block.horzRes = int16_t(8 * r);
      block.vertRes = int16_t(6 * r);
    } else {
      block.horzSize = int16_t(GetDeviceCaps(mem, HORZSIZE));
      block.vertSize = int16_t(GetDeviceCaps(mem, VERTSIZE));
      block.horzRes = int16_t(w);
      block.vertRes = int16_t(h);
    }
    block.logPixelsX = block.logPixelsY = int16_t(r);
    block.bitsPixel = block.planes = block.aspectX = block.aspectY = 1;
    SetDevCap(block, DEVCAPS_METAFILE, true);
    SetDevCap(block, DEVCAPS_RASTER, true);
    SetDevCap(block, DEVCAPS_DEVICE_TEXT, true);
    SetDevCap(block, DEVCAPS_TRUETYPE_TEXT, true);
    SetDevCap(block, DEVCAPS_TYPE1_TEXT, true);
    SetDevCap(block, DEVCAPS_OTHER_TEXT, true);
    return;
  }
  block.horzSize = int16_t(GetDeviceCaps(hdc, HORZSIZE));
  block.vertSize = int16_t(GetDeviceCaps(hdc, VERTSIZE));
  block.horzRes = int16_t(GetDeviceCaps(hdc, HORZRES));
  block.vertRes = int16_t(GetDeviceCaps(hdc, VERTRES));
  block.logPixelsX = int16_t(GetDeviceCaps(hdc, LOGPIXELSX));
  block.logPixelsY = int16_t(GetDeviceCaps(hdc, LOGPIXELSY));
  block.bitsPixel = int16_t(GetDeviceCaps(hdc, BITSPIXEL));
  block.planes = int16_t(GetDeviceCaps(hdc, PLANES));
  block.numColors = int16_t(GetDeviceCaps(hdc, NUMCOLORS));
  block.aspectX = int16_t(GetDeviceCaps(hdc, ASPECTX));
  block.aspectY = int16_t(GetDeviceCaps(hdc, ASPECTY));
  block.sizePalette = int16_t(GetDeviceCaps(hdc, SIZEPALETTE));
  block.numReserved = int16_t(GetDeviceCaps(hdc, NUMRESERVED));
  block.colorRes = int16_t(GetDeviceCaps(hdc, COLORRES));
  block.isPostScript = IsPostScriptDriver(hdc) ? 1 : 0;
  int32_t a, b;
  // PageEscape zeroes both results before it asks, so a and b can be reused for the next pair
  // without carrying old values over.
  PageEscape(hdc, kEscGetPhysPageSize, a, b);
  block.physPageWidth = a;
  block.physPageHeight = b;
  PageEscape(hdc, kEscGetPrintingOffset, a, b);
  block.printingOffsetX = a;
  block.printingOffsetY = b;

  if (technology == DT_RASDISPLAY) {
    // 0xD9 is 0x80 + 0x40 + 0x10 + 0x08 + 0x01: round rectangles, rectangles, polylines, wide
    // lines and ellipses. A raster display is given these without being asked.
    block.flags[0] = 0xD9;
  } else {
    int curve = GetDeviceCaps(hdc, CURVECAPS);
    SetDevCap(block, DEVCAPS_ELLIPSES, curve & CC_ELLIPSES);
    SetDevCap(block, DEVCAPS_WIDE_LINES, curve & CC_WIDE);
    SetDevCap(block, DEVCAPS_ROUNDRECTS, curve & CC_ROUNDRECT);
    SetDevCap(block, DEVCAPS_POLYLINES, GetDeviceCaps(hdc, LINECAPS) & LC_POLYLINE);
    SetDevCap(block, DEVCAPS_RECTANGLES, GetDeviceCaps(hdc, POLYGONALCAPS) & PC_RECTANGLE);
  }
  int raster = GetDeviceCaps(hdc, RASTERCAPS);
  SetDevCap(block, DEVCAPS_RASTER, raster & RC_BITBLT);
  SetDevCap(block, DEVCAPS_PALETTE, raster & RC_PALETTE);
  SetDevCap(block, DEVCAPS_PROBED, true);
  SetDevCap(block, DEVCAPS_BEZIER_ESCAPE, QueryEscapeSupport(hdc, kEscSetPolyMode));
  block.flags[1] &= uint8_t(~0x08);
  SetDevCap(block, DEVCAPS_LINE_CAPS,
            QueryEscapeSupport(hdc, kEscSetLineCap) && QueryEscapeSupport(hdc, kEscSetLineJoin) &&
                QueryEscapeSupport(hdc, kEscSetMiterLimit));
  // Both bits of the mask must be set: an answer of 7 passes, an answer of 4 does not.
  bool paths = QueryEscapeSupport(hdc, kEscExtDeviceCaps) && (GetExtDeviceCaps(hdc, 3) & 5) == 5;
  SetDevCap(block, DEVCAPS_PATHS, paths);
  SetDevCap(block, DEVCAPS_CLIP_TO_PATH, paths && QueryEscapeSupport(hdc, kEscClipToPath));
  SetDevCap(block, DEVCAPS_DEVICE_TEXT, true);
  SetDevCap(block, DEVCAPS_TRUETYPE_TEXT, true);
  SetDevCap(block, DEVCAPS_TYPE1_TEXT, true);
  SetDevCap(block, DEVCAPS_OTHER_TEXT, true);
  SetDevCap(block, DEVCAPS_DEVICE_FONTS, GetDeviceCaps(hdc, TEXTCAPS) != 0);
  block.flags[2] &= uint8_t(~0x80);
  // Has to follow the line that grants Type 1 text, which it takes back.
  if (IsWpsDriver(hdc)) SetDevCap(block, DEVCAPS_TYPE1_TEXT, false);
  if (technology == DT_PLOTTER) {
    SetDevCap(block, DEVCAPS_TRUETYPE_TEXT, false);
    SetDevCap(block, DEVCAPS_TYPE1_TEXT, false);
  }
}

}  // namespace graphics
