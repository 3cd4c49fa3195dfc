// The ruler control and the font callback with which the first ruler picks
// its label font.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace quilmar {

// Ruler styles (low word).
enum : uint16_t {
  RLS_VERTICAL = 0x01,  // clear: a horizontal ruler
  RLS_MARKERS = 0x02,   // the markers are shown
};

#define RLM_SETINTERVAL (WM_USER + 501)  // these five answer the previous value
#define RLM_SETLABELSTEP (WM_USER + 502)
#define RLM_SETEND (WM_USER + 503)
#define RLM_SETSUBDIVISIONS (WM_USER + 504)
#define RLM_SETSHOWN (WM_USER + 505)     // without drawing
#define RLM_SETMAPPING (WM_USER + 507)   // lParam the mapping record to copy in
#define RLM_GETMAPPING (WM_USER + 508)   // lParam where to copy it out
#define RLM_MOVEMARKERS (WM_USER + 509)  // wParam position, lParam MAKELONG(dc, second)
#define RLM_SHOWMARKERS (WM_USER + 510)  // draws or takes them off

// The ruler's mapping: 18 bytes, as its creation data carries it.
struct RulerMappingRecord {
  int16_t mode;
  int16_t windowOrgX, windowOrgY, windowExtX, windowExtY;
  int16_t viewportOrgX, viewportOrgY, viewportExtX, viewportExtY;
};
static_assert(sizeof(RulerMappingRecord) == 18);

LRESULT RulerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace quilmar

WINAPI_BEGIN
WINAPI_EXPORT int CALLBACK RULER_ENUM_FONTS(const LOGFONT* logFont, const TEXTMETRIC* metrics,
                                            int fontType, LPARAM data);
WINAPI_END
