/*
 * Builds, hands out and tears down the one set of globals that the engine shares. AddEngineUser
 * and ReleaseEngineUser keep a count: its step from 0 to 1 runs EngineStartup, and its step back
 * to 0 runs EngineShutdown, which empties the globals in place. Engine() makes the object on first
 * use, and a reference from it holds until FreeEngineProcessState deletes the object. Start-up
 * reads the settings before the steps that depend on them, such as the palette.
 */
#include "graphics/engine.h"

#include <cstring>

#include "foundation/alloc.h"
#include "graphics/currentattributes.h"
#include "graphics/dcstate.h"
#include "graphics/ditherbrush.h"
#include "graphics/fontlist.h"
#include "graphics/glyphcache.h"
#include "graphics/outlinefonts.h"
#include "graphics/stockattributes.h"

namespace graphics {

namespace {

constexpr const char* kIniFile = "onx.ini";
constexpr const char* kSection = "Onxgre";

// Indexed by the DEFCOLOR_ values, as red, green, blue: entry 1, DEFCOLOR_BLUE, is {0, 0, 255}. A
// change to the enum's order must be made here too.
constexpr uint8_t kDefaultColors[DEFCOLOR_COUNT][3] = {
    {0, 0, 0},       {0, 0, 255},  {0, 255, 0},     {255, 0, 0},
    {255, 255, 255}, {64, 64, 64}, {128, 128, 128}, {192, 192, 192}};

// Follows the order of the STOCKFONT_ values, since start-up fills stockFonts[i] from entry i.
constexpr int kStockFontIds[STOCKFONT_COUNT] = {SYSTEM_FONT,    SYSTEM_FIXED_FONT,
                                                OEM_FIXED_FONT, ANSI_FIXED_FONT,
                                                ANSI_VAR_FONT,  DEVICE_DEFAULT_FONT};

// A 16-bit setting; values outside the 16-bit range (a damaged onx.ini) keep the default.
int16_t ReadInt(const char* key, int16_t def) {
  UINT v = GetPrivateProfileInt(kSection, key, def, kIniFile);
  return int16_t(v);
}

// The owner of the engine's state: the process keeps one, made on first use.
EngineGlobals* g_globals = nullptr;

EngineGlobals& Globals() {
  if (!g_globals) g_globals = new EngineGlobals;
  return *g_globals;
}

void ResetStockFontRecords(EngineGlobals& e) {
  for (FontRecord& f : e.stockFonts) f.angle = 0;
  // Points into the same object's array, so the globals must not be moved elsewhere in memory
  // while this is in use.
  e.defaultFontRecord = &e.stockFonts[STOCKFONT_SYSTEM];
}

// The character set the screen realises for a face, or -1 when no such font exists.
int ScreenCharSetOf(HDC screen, const std::string& face) {
  if (!screen) return -1;
  LOGFONT lf{};
  lf.lfWeight = 400;
  lf.lfCharSet = 1;  // DEFAULT_CHARSET
  // At most one character less than the field is copied; lf starts zeroed, so a longer name is cut
  // and still ends in a zero.
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  HFONT font = CreateFontIndirect(&lf);
  if (!font) return -1;
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRIC tm{};
  int cs = GetTextMetrics(screen, &tm) ? tm.tmCharSet : -1;
  // GDI does not delete a font that is selected into a DC, so the old one goes back first.
  SelectObject(screen, old);
  DeleteObject(font);
  return cs;
}

}  // namespace

EngineGlobals& Engine() {
  return Globals();
}

void ReadEngineSettings(HDC screenDC) {
  EngineGlobals& e = Engine();
  EngineSettings& s = e.settings;
  // The current value is passed as the default, so a second reading keeps it where the key is
  // missing; only the two resolutions fall back to fixed numbers.
  s.debug = ReadInt("Debug", s.debug);
  s.enableSweepingPalette = ReadInt("EnableSweepingPalette", s.enableSweepingPalette);
  s.enablePSAdapt = ReadInt("EnablePSAdapt", s.enablePSAdapt);
  s.metafileResolution = ReadInt("MetafileResolution", 300);
  s.wmfGradientRes = ReadInt("WMFGradientRes", 100);
  s.forceXISClipping = ReadInt("ForceXISClipping", s.forceXISClipping);
  s.wmfImageFill = ReadInt("WMFImageFill", s.wmfImageFill);
  s.useGDIForBLTPrinting = ReadInt("UseGDIForBLTPrinting", s.useGDIForBLTPrinting);
  s.allowVerticalScans = ReadInt("AllowVerticalScans", s.allowVerticalScans);
  s.doNotInvertMonoBmps = ReadInt("DoNotInvertMonoBmps", s.doNotInvertMonoBmps);
  s.pclBorderTextAsCurves = ReadInt("PCLBorderTextAsCurves", s.pclBorderTextAsCurves);
  s.dontFilterDeviceFonts = ReadInt("DontFilterDeviceFonts", s.dontFilterDeviceFonts);
  s.useAlternateBlt = ReadInt("UseAlternateBlt", s.useAlternateBlt);
  // A resolution that is not positive would divide by zero when a metafile page is
  // described; it takes the default.
  if (s.metafileResolution <= 0) s.metafileResolution = 300;

  char buf[81] = {};
  int n = GetPrivateProfileString(kSection, "PSExcludeDrivers", "", buf, 81, kIniFile);
  e.psExcludeList.clear();
  if (n > 0) {
    e.psExcludeList.assign(buf, size_t(n));
    // Commas become terminators and two zeros follow: "A,B" is stored as A 0 B 0 0, the last zero
    // being the empty name that ends the list.
    for (char& c : e.psExcludeList)
      if (c == ',') c = 0;
    e.psExcludeList.push_back(0);
    e.psExcludeList.push_back(0);
  }

  e.defaultFace = "Arial";
  e.defaultCharSet = 0;
  char face[81] = {};
  n = GetPrivateProfileString(kSection, "DefaultFont", "", face, 81, kIniFile);
  if (n > 0) {
    // Face and character set change together or not at all: without a screen DC the answer is -1,
    // and Arial with character set 0 stays.
    int cs = ScreenCharSetOf(screenDC, face);
    if (cs >= 0) {
      e.defaultFace = face;
      e.defaultCharSet = uint8_t(cs);
    }
  }
}

void EngineStartup() {
  EngineGlobals& e = Engine();
  e.pool = MemPoolInit(MEM_POOL_DEFAULT);
  // The screen's own DC, given back at the end of start-up.
  HDC screen = GetDC(0);
  ReadEngineSettings(screen);
  geometry::SetIdentityMatrix(e.identity);
  for (uint16_t i = 0; i < DEFCOLOR_COUNT; ++i)
    e.defaultColors[i] =
        MakeRgbColor(kDefaultColors[i][0], kDefaultColors[i][1], kDefaultColors[i][2]);
  for (uint16_t i = 0; i < STOCKFONT_COUNT; ++i) {
    LOGFONT lf{};
    HGDIOBJ font = GetStockObject(kStockFontIds[i]);
    // Cleared first, so that a stock font GDI cannot describe leaves a default record.
    e.stockFonts[i] = FontRecord{};
    if (font && GetObject(font, sizeof lf, &lf) > 0) e.stockFonts[i] = FontRecordFromLogFont(lf);
  }
  e.defaultFontRecord = &e.stockFonts[STOCKFONT_SYSTEM];
  // A stock object that cannot be made stays null; its users treat it as absent.
  CreateStockAttributes();
  InitCurrentAttributes();

  e.defaultBitmap = screen ? CreateCompatibleBitmap(screen, 1, 1) : 0;
  e.monoBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
  e.whiteBrush = HBRUSH(GetStockObject(WHITE_BRUSH));
  e.blackPen = HPEN(GetStockObject(BLACK_PEN));
  e.systemFont = HFONT(GetStockObject(SYSTEM_FONT));
  e.fullRegion = CreateRectRgn(0, 0, geometry::kDeviceCoordMax, geometry::kDeviceCoordMax);
  if (screen) BuildDeviceCaps(screen, DT_RASDISPLAY, e.screenCaps);

  e.enginePalette = 0;
  if (e.settings.enableSweepingPalette && HasDevCap(e.screenCaps, DEVCAPS_PALETTE)) {
    // Converted to signed before subtracting, so more reserved entries than the palette holds
    // gives a negative number, not a huge one. With 256 entries and 20 reserved, 236 are free.
    int32_t free = int32_t(e.screenCaps.sizePalette) - e.screenCaps.numReserved;
    e.enginePalette = CreateEnginePalette(free);
  }
  e.screenIs16Bit = e.screenCaps.bitsPixel == 16;

  // With a null screen DC, CreateCompatibleDC still makes a DC compatible with the screen.
  e.memoryDC = CreateCompatibleDC(screen);
  if (e.memoryDC) e.memoryDCState = foundation::TryNew<CDCState>(e.memoryDC);
  // The outline manager is bound before the font list asks it about faces.
  BindAtmEntryPoints();
  BuildFontList(screen);
  if (screen) ReleaseDC(0, screen);
}

void EngineShutdown() {
  EngineGlobals& e = Engine();
  DestroyStockAttributes();
  FreeFontList();
  UnbindAtm();
  e.psExcludeList.clear();
  if (e.memoryDCState) {
    // The state was built on memoryDC, so it is restored and destroyed while that DC still exists.
    e.memoryDCState->RestoreDC();
    e.memoryDCState.reset();
  }
  if (e.defaultBitmap) DeleteObject(e.defaultBitmap);
  if (e.monoBitmap) DeleteObject(e.monoBitmap);
  if (e.enginePalette) DeleteObject(e.enginePalette);
  if (e.memoryDC) DeleteDC(e.memoryDC);
  if (e.fullRegion) DeleteObject(e.fullRegion);
  e.defaultBitmap = e.monoBitmap = 0;
  e.enginePalette = 0;
  e.memoryDC = 0;
  e.fullRegion = 0;
  // Stock objects belong to the system: their handles are forgotten, not deleted.
  e.whiteBrush = 0;
  e.blackPen = 0;
  e.systemFont = 0;
  if (e.pool) MemPoolFree(e.pool);
  e.pool = nullptr;
  // The assignment below would zero the count as well, so it is carried across. Everything else
  // returns to its initial value, including the settings, which the next start-up passes as
  // defaults.
  uint16_t users = e.userCount;
  e = EngineGlobals{};
  e.userCount = users;
}

void AddEngineUser() {
  EngineGlobals& e = Engine();
  // The count is already 1 while EngineStartup runs. Later users skip start-up but still reset the
  // font records they share.
  if (e.userCount++ == 0) EngineStartup();
  ResetStockFontRecords(e);
}

void ReleaseEngineUser() {
  EngineGlobals& e = Engine();
  if (e.userCount == 0) return;
  if (--e.userCount == 0) EngineShutdown();
}

void FreeEngineProcessState() {
  // Looks at g_globals directly, because Engine() would create the object just to delete it. With
  // no globals, the font list and glyph cache are still freed.
  if (g_globals && g_globals->userCount > 0) return;
  delete g_globals;
  g_globals = nullptr;
  DestroyFontList();
  FreeGlyphCache();
}

}  // namespace graphics
