// The engine's process-wide state: the rendering switches of onx.ini [Onxgre], the
// engine pool, the default colours and stock font records, the screen's capability
// record, the shared memory DC, the stock GDI objects and the engine palette. It is
// built when the first module asks for the engine and torn down when the last one
// lets go; between those two points nothing but start-up changes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/matrix.h"
#include "graphics/colorrecord.h"
#include "graphics/dcstate.h"
#include "graphics/devicecaps.h"
#include "graphics/fontrecord.h"
#include "win/mempool.h"
#include "win/windows.h"

namespace graphics {

// Each a 16-bit integer read with GetPrivateProfileInt; a missing key keeps the default.
struct EngineSettings {
  int16_t debug = 1;
  int16_t enableSweepingPalette = 1;
  int16_t enablePSAdapt = 1;
  int16_t metafileResolution = 300;
  int16_t wmfGradientRes = 100;
  int16_t forceXISClipping = 0;
  int16_t wmfImageFill = 1;
  int16_t useGDIForBLTPrinting = 0;
  int16_t allowVerticalScans = 0;
  int16_t doNotInvertMonoBmps = 0;
  int16_t pclBorderTextAsCurves = 1;
  int16_t dontFilterDeviceFonts = 0;
  int16_t useAlternateBlt = 0;
};

enum : uint16_t {
  DEFCOLOR_BLACK,
  DEFCOLOR_BLUE,
  DEFCOLOR_GREEN,
  DEFCOLOR_RED,
  DEFCOLOR_WHITE,
  DEFCOLOR_DARKGREY,
  DEFCOLOR_GREY,
  DEFCOLOR_LIGHTGREY,
  DEFCOLOR_COUNT
};

// Order of the stock font records.
enum : uint16_t {
  STOCKFONT_SYSTEM,
  STOCKFONT_SYSTEM_FIXED,
  STOCKFONT_OEM_FIXED,
  STOCKFONT_ANSI_FIXED,
  STOCKFONT_ANSI_VAR,
  STOCKFONT_DEVICE_DEFAULT,
  STOCKFONT_COUNT
};

struct EngineGlobals {
  uint16_t userCount = 0;
  EngineSettings settings;
  MEM_POOL pool = nullptr;
  geometry::AffineMatrix identity{};
  ColorSpec defaultColors[DEFCOLOR_COUNT];
  FontRecord stockFonts[STOCKFONT_COUNT];
  FontRecord* defaultFontRecord = nullptr;
  DeviceCapsBlock screenCaps{};
  HDC memoryDC = 0;
  std::unique_ptr<CDCState> memoryDCState;
  HBITMAP defaultBitmap = 0;  // 1 x 1, compatible with the screen
  HBITMAP monoBitmap = 0;     // 1 x 1, one bit
  HBRUSH whiteBrush = 0;
  HPEN blackPen = 0;
  HFONT systemFont = 0;
  HRGN fullRegion = 0;  // (0, 0) to the device range's far corner: an unclipped device
  HPALETTE enginePalette = 0;
  bool screenIs16Bit = false;
  // PSExcludeDrivers as consecutive zero-terminated names ended by an empty one;
  // empty when the key is empty.
  std::string psExcludeList;
  std::string defaultFace = "Arial";
  uint8_t defaultCharSet = 0;
};

EngineGlobals& Engine();

// Counts the module in; the first one starts the engine. Every call also resets
// the stock font records' angles and points the default font record at SYSTEM_FONT's.
void AddEngineUser();
// Counts the module out; the last one shuts the engine down. A call with no user
// left does nothing.
void ReleaseEngineUser();
void EngineStartup();
void EngineShutdown();
// For a module that is unloaded while its process runs on (the rendering library): frees
// what the engine otherwise keeps to the process's end (its globals, the font list, the glyph
// cache), once its last user has gone; nothing while it has a user. The next use makes them
// afresh.
void FreeEngineProcessState();
// Reads [Onxgre] of onx.ini into the globals; screenDC (may be 0) answers the
// default face's character set.
void ReadEngineSettings(HDC screenDC);

}  // namespace graphics
