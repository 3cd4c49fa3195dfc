// Font objects and the font calls: creation, the stock fonts, enumeration,
// metrics, the face name and glyph outlines.
#include "platform/gdi/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/module.h"

namespace platform::gdi {

// Keeps logical fonts as objects in the GDI object table and answers the text calls about them
// through the font engine. A font object stores only the request; RealizedFont takes the one
// selected into a DC, carries its size through the mapping mode and asks the engine for the
// realised font. The metrics, face name and outline calls start from that font, and the two
// metrics calls turn its device pixels back into logical units. Enumeration runs the other way:
// Enumerate picks installed faces, Describe realises each pick to fill a record, and the caller's
// callback receives it until it answers 0.
void SetStockObject(int index, HGDIOBJ h);

namespace {

LOGFONT MakeLog(int16_t height, int16_t weight, uint8_t charSet, uint8_t pitchAndFamily,
                const char* face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charSet;
  lf.lfPitchAndFamily = pitchAndFamily;
  strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// The last byte of the name is forced to zero because a caller's LOGFONT may fill the whole array
// without a terminator.
HFONT NewFont(const LOGFONT& lf, bool systemCharSet = false) {
  auto f = std::make_unique<FontObject>();
  f->log = lf;
  f->log.lfFaceName[LF_FACESIZE - 1] = 0;
  f->systemCharSet = systemCharSet;
  return AddObject(std::move(f));
}

// Works on the magnitude, rounds halves up and caps at 32767 so that the result fits the 16-bit
// fields it is stored in. For example v = -7 with 1/2 gives 3.5 and so 4. Callers that need the
// sign must put it back. A zero denominator returns v as it came.
int32_t Scale(int32_t v, int32_t num, int32_t den) {
  if (den == 0) return v;
  double r = std::fabs(double(v) * num / den);
  return int32_t(std::min(std::floor(r + 0.5), 32767.0));
}

}  // namespace

// Copies from Log() rather than the stored record, so the caller sees the character set in force
// now. A short buffer gets the leading bytes only.
int FontObject::GetRecord(int bytes, void* buffer) const {
  LOGFONT lf = Log();
  int n = std::min<int>(bytes, sizeof(LOGFONT));
  if (n > 0) memcpy(buffer, &lf, size_t(n));
  return n;
}

LOGFONT FontObject::Log() const {
  LOGFONT lf = log;
  // Worked out on each call, not at creation, so a stock font follows the code page without being
  // made again.
  if (systemCharSet) lf.lfCharSet = AnsiCodePage() == 932 ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  return lf;
}

// The six stock fonts, made with the other stock objects.
void MakeStockFonts() {
  const uint8_t var = VARIABLE_PITCH | FF_SWISS, fixed = FIXED_PITCH | FF_MODERN;
  // The flag true marks the fonts whose character set Log() replaces; their ANSI_CHARSET here is
  // only a starting value. The last three stock fonts keep the set they are given.
  SetStockObject(SYSTEM_FONT, NewFont(MakeLog(16, FW_BOLD, ANSI_CHARSET, var, "System"), true));
  SetStockObject(DEVICE_DEFAULT_FONT,
                 NewFont(MakeLog(16, FW_BOLD, ANSI_CHARSET, var, "System"), true));
  SetStockObject(SYSTEM_FIXED_FONT,
                 NewFont(MakeLog(16, FW_NORMAL, ANSI_CHARSET, fixed, "Fixedsys"), true));
  SetStockObject(ANSI_VAR_FONT,
                 NewFont(MakeLog(12, FW_NORMAL, ANSI_CHARSET, var, "MS Sans Serif")));
  SetStockObject(ANSI_FIXED_FONT, NewFont(MakeLog(12, FW_NORMAL, ANSI_CHARSET, fixed, "Courier")));
  SetStockObject(OEM_FIXED_FONT, NewFont(MakeLog(12, FW_NORMAL, OEM_CHARSET, fixed, "Terminal")));
}

// In MM_TEXT one unit is one pixel, so only the sign is dropped. Otherwise window over viewport
// leads to logical units, and the LogToDev pair uses the inverse ratio.
int32_t DevToLogX(const DC& dc, int32_t v) {
  return dc.s.mapMode == MM_TEXT ? std::abs(v) : Scale(v, dc.s.windowExt.cx, dc.s.viewportExt.cx);
}
int32_t DevToLogY(const DC& dc, int32_t v) {
  return dc.s.mapMode == MM_TEXT ? std::abs(v) : Scale(v, dc.s.windowExt.cy, dc.s.viewportExt.cy);
}
int32_t LogToDevX(const DC& dc, int32_t v) {
  return dc.s.mapMode == MM_TEXT ? std::abs(v) : Scale(v, dc.s.viewportExt.cx, dc.s.windowExt.cx);
}
int32_t LogToDevY(const DC& dc, int32_t v) {
  return dc.s.mapMode == MM_TEXT ? std::abs(v) : Scale(v, dc.s.viewportExt.cy, dc.s.windowExt.cy);
}

std::shared_ptr<fonts::Font> RealizedFont(const DC& dc) {
  const FontObject* f = Get<FontObject>(dc.s.font, KIND_FONT);
  // A handle that is not a font object falls back to the bold System request, so text calls still
  // have something to realise.
  LOGFONT lf = f ? f->Log() : MakeLog(16, FW_BOLD, ANSI_CHARSET, 0, "System");
  if (dc.s.mapMode != MM_TEXT) {
    int32_t h = LogToDevY(dc, lf.lfHeight), w = LogToDevX(dc, lf.lfWidth);
    // A height of 0 asks for the default size, so a small height that rounds to nothing is raised
    // to 1. With a viewport to window ratio of 1/100, -12 becomes 0.12, then 0, then 1, and
    // finally -1.
    if (lf.lfHeight != 0 && h == 0) h = 1;
    // A negative height means character height and a positive one cell height; the conversion lost
    // the sign, so it is restored here.
    lf.lfHeight = int16_t(lf.lfHeight < 0 ? -h : h);
    lf.lfWidth = int16_t(w);
  }
  int dpi = dc.driver ? dc.driver->DeviceCaps(dc, LOGPIXELSY) : 96;
  if (dpi <= 0) dpi = 96;
  return fonts::Font::Realize(lf, dpi);
}

}  // namespace platform::gdi

using namespace platform::gdi;
using platform::fonts::Font;

namespace {

// The enumeration record of a face: its LOGFONT at the face's usual size and
// its metrics there.
struct Enumerated {
  ENUMLOGFONT elf{};
  NEWTEXTMETRIC tm{};
  int type = 0;
};

bool Describe(const platform::fonts::FaceEntry& face, int dpi, Enumerated& out) {
  LOGFONT lf{};
  // Twelve points in pixels, with 36 added to round to the nearest: 96 dpi gives -16, and 100 dpi
  // gives 1236 / 72, so -17.
  lf.lfHeight = int16_t(-(12 * dpi + 36) / 72);
  lf.lfWeight = int16_t(face.weight);
  lf.lfItalic = face.italic ? 1 : 0;
  strncpy(lf.lfFaceName, face.family.c_str(), LF_FACESIZE - 1);
  auto font = Font::Realize(lf, dpi);
  if (!font) return false;
  out.tm = font->Metrics();
  out.elf = ENUMLOGFONT{};
  LOGFONT& e = out.elf.elfLogFont;
  // From here the record describes the realised font, not the request above: lfHeight becomes the
  // positive cell height.
  e.lfHeight = out.tm.tmHeight;
  e.lfWidth = out.tm.tmAveCharWidth;
  e.lfWeight = out.tm.tmWeight;
  e.lfItalic = out.tm.tmItalic;
  e.lfCharSet = out.tm.tmCharSet;
  e.lfOutPrecision = OUT_STROKE_PRECIS;
  e.lfClipPrecision = CLIP_STROKE_PRECIS;
  e.lfQuality = DRAFT_QUALITY;
  // TMPF_FIXED_PITCH is set for variable pitch fonts, contrary to its name, hence the apparent
  // swap. The high four bits carry the family over.
  e.lfPitchAndFamily =
      uint8_t((out.tm.tmPitchAndFamily & 0xF0) |
              ((out.tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH));
  strncpy(e.lfFaceName, face.family.c_str(), LF_FACESIZE - 1);
  strncpy(out.elf.elfFullName, face.fullName.c_str(), LF_FULLFACESIZE - 1);
  strncpy(out.elf.elfStyle, face.style.c_str(), LF_FACESIZE - 1);
  out.type = (out.tm.tmPitchAndFamily & TMPF_TRUETYPE) ? TRUETYPE_FONTTYPE : 0;
  return true;
}

// Calls back for every face the enumeration reports, until a callback answers 0.
template <class F>
int Enumerate(int dpi, LPCSTR family, bool trueTypeOnly, F&& callback) {
  // Stays 1 when nothing is reported, so an empty enumeration differs from one stopped by a
  // callback. Otherwise the last callback's answer is returned.
  int result = 1;
  if (!family || !*family) {
    for (const std::string& name : platform::fonts::Families()) {
      if (name.empty() || name[0] == '@') continue;
      auto faces = platform::fonts::FacesOf(name);
      // The family's regular face stands for it, else its first face.
      const platform::fonts::FaceEntry* pick = faces.empty() ? nullptr : faces.front();
      int best = INT32_MAX;
      for (auto* f : faces) {
        // Lowest score wins. An upright bold of weight 700 scores 300, an italic of weight 400
        // scores 1000, and a width of 75 adds 250. The format adds at most 3, so between otherwise
        // equal faces TrueType wins; a full tie keeps the earlier face.
        int score = std::abs(f->weight - FW_NORMAL) + (f->italic ? 1000 : 0) +
                    std::abs(f->width - 100) * 10 + int(f->format);
        if (score < best) best = score, pick = f;
      }
      Enumerated e;
      if (!pick || !Describe(*pick, dpi, e)) continue;
      if (trueTypeOnly && e.type != TRUETYPE_FONTTYPE) continue;
      result = callback(e);
      if (result == 0) return 0;
    }
    return result;
  }
  if (family[0] == '@') return result;
  // The faces of the family's usual width: narrower or wider ones are families
  // of their own.
  auto faces = platform::fonts::FacesOf(family);
  int widthDistance = INT32_MAX;
  // The nearest width the family has, not strictly 100: a family with only faces of width 75 has
  // distance 25 and still reports them.
  for (auto* f : faces) widthDistance = std::min(widthDistance, std::abs(f->width - 100));
  std::set<std::string> styles;
  for (auto* f : faces) {
    if (std::abs(f->width - 100) != widthDistance) continue;
    // Each style name is reported once, by the first face that carries it.
    if (!styles.insert(f->style).second) continue;
    Enumerated e;
    if (!Describe(*f, dpi, e)) continue;
    if (trueTypeOnly && e.type != TRUETYPE_FONTTYPE) continue;
    result = callback(e);
    if (result == 0) return 0;
  }
  return result;
}

// Returns 0 only for an invalid DC, which callers use as their check; an unusable answer from the
// driver becomes 96.
int DpiOf(HDC hdc) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  int dpi = dc->driver ? dc->driver->DeviceCaps(*dc, LOGPIXELSY) : 96;
  return dpi > 0 ? dpi : 96;
}

// GDI's ordinal 300: the TrueType engine's enumeration, without a device.
extern "C" int EngineEnumerateFont(LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  if (!proc) return 0;
  // The answer is cut to 16 bits, so one whose low 16 bits are zero ends the enumeration.
  return Enumerate(96, family, true,
                   [&](const Enumerated& e) { return int16_t(proc(&e.elf, &e.tm, e.type, data)); });
}

}  // namespace

namespace platform::gdi {
// The exports of the built-in module GDI (builtin_modules.cpp).
extern const ExportEntry kGdiExports[] = {
    {300, "ENGINEENUMERATEFONT", AsExport(&EngineEnumerateFont)},
};
// Must equal the number of entries in the table above.
extern const uint32_t kGdiExportCount = 1;
}  // namespace platform::gdi

// The numeric arguments are narrowed to 16 bits. A null face leaves the name empty, and the engine
// then chooses by the other fields.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = int16_t(height);
  lf.lfWidth = int16_t(width);
  lf.lfEscapement = int16_t(escapement);
  lf.lfOrientation = int16_t(orientation);
  lf.lfWeight = int16_t(weight);
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return 0;
  return NewFont(*logFont);
}

int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  int dpi = DpiOf(dc);
  if (!proc || !dpi) return 0;
  // A printer's outline faces that are not TrueType are its own device faces.
  const DC* d = GetDC(dc);
  const bool printer = d && d->driver && d->driver->Kind() == DRIVER_PRINTER;
  return Enumerate(dpi, family, false, [&](const Enumerated& e) {
    const int type = printer && e.type != TRUETYPE_FONTTYPE ? DEVICE_FONTTYPE : e.type;
    return int16_t(proc(&e.elf, &e.tm, type, data));
  });
}

int EnumFonts(HDC dc, LPCSTR face, OLDFONTENUMPROC proc, LPARAM data) {
  int dpi = DpiOf(dc);
  if (!proc || !dpi) return 0;
  return Enumerate(dpi, face, false, [&](const Enumerated& e) {
    TEXTMETRIC tm;
    // TEXTMETRIC matches the start of NEWTEXTMETRIC, so copying its size gives old callbacks the
    // layout they expect.
    memcpy(&tm, &e.tm, sizeof tm);
    return int16_t(proc(&e.elf.elfLogFont, &tm, e.type, data));
  });
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DC* dc = GetDC(hdc);
  if (!dc || !metrics) return FALSE;
  auto font = RealizedFont(*dc);
  if (!font) return FALSE;
  const NEWTEXTMETRIC& n = font->Metrics();
  TEXTMETRIC tm;
  memcpy(&tm, &n, sizeof tm);
  if (dc->s.mapMode != MM_TEXT) {
    tm.tmHeight = int16_t(DevToLogY(*dc, n.tmHeight));
    tm.tmAscent = int16_t(DevToLogY(*dc, n.tmAscent));
    // Taken by subtraction so that ascent and descent still add up to the height after rounding.
    // At half scale, 16 = 13 + 3 would round to 8, 7 and 2; this gives 1 instead.
    tm.tmDescent = int16_t(tm.tmHeight - tm.tmAscent);
    tm.tmInternalLeading = int16_t(DevToLogY(*dc, n.tmInternalLeading));
    tm.tmExternalLeading = int16_t(DevToLogY(*dc, n.tmExternalLeading));
    tm.tmAveCharWidth = int16_t(DevToLogX(*dc, n.tmAveCharWidth));
    tm.tmMaxCharWidth = int16_t(DevToLogX(*dc, n.tmMaxCharWidth));
  }
  memcpy(metrics, &tm, sizeof tm);
  return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
  DC* dc = GetDC(hdc);
  if (!dc || !face || count <= 0) return 0;
  auto font = RealizedFont(*dc);
  if (!font) return 0;
  // count includes the terminator, the result does not: with count 8, "Helvetica" is cut to seven
  // characters and 7 is returned.
  size_t n = std::min<size_t>(font->FaceName().size(), size_t(count - 1));
  memcpy(face, font->FaceName().data(), n);
  face[n] = 0;
  return int(n);
}

UINT GetOutlineTextMetrics(HDC hdc, UINT bytes, OUTLINETEXTMETRIC* metrics) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  auto font = RealizedFont(*dc);
  if (!font) return 0;
  const platform::fonts::FaceEntry& face = font->Face();
  const std::string names[4] = {font->FaceName(), face.fullName, face.style, face.fullName};
  size_t total = sizeof(OUTLINETEXTMETRIC);
  // The size covers the structure and four names with their terminators; a call without a buffer
  // gets just this number.
  for (const std::string& n : names) total += n.size() + 1;
  if (total > 0xFFFF) return 0;
  if (!metrics) return UINT(total);
  // Zero filled, so the names copied in below need no terminators written.
  std::vector<uint8_t> block(total, 0);
  OUTLINETEXTMETRIC otm{};
  otm.otmSize = UINT(total);
  if (!GetTextMetrics(hdc, &otm.otmTextMetrics)) return 0;
  const NEWTEXTMETRIC& n = font->Metrics();
  // DevToLogY returns magnitudes, so the sign is put back for positions below the baseline.
  auto logY = [&](int32_t v) {
    const int32_t m = dc->s.mapMode == MM_TEXT ? std::abs(v) : DevToLogY(*dc, v);
    return int16_t(v < 0 ? -m : m);
  };
  const TEXTMETRIC& tm = otm.otmTextMetrics;
  otm.otmfsSelection = UINT((tm.tmItalic ? 1 : 0) | (tm.tmUnderlined ? 2 : 0) |
                            (tm.tmStruckOut ? 16 : 0) | (tm.tmWeight >= FW_BOLD ? 32 : 0));
  otm.otmsCharSlopeRise = 1;
  otm.otmEMSquare = UINT(n.ntmSizeEM);
  otm.otmAscent = tm.tmAscent;
  otm.otmDescent = int16_t(-tm.tmDescent);
  otm.otmLineGap = UINT(tm.tmExternalLeading);
  otm.otmMacAscent = otm.otmAscent;
  otm.otmMacDescent = otm.otmDescent;
  otm.otmMacLineGap = otm.otmLineGap;
  otm.otmsStrikeoutSize = UINT(logY(font->StrikeOutThickness()));
  // The engine measures offsets downwards and this structure upwards: an underline 2 pixels below
  // the baseline is reported as -2 in MM_TEXT.
  otm.otmsStrikeoutPosition = logY(-font->StrikeOutOffset());
  otm.otmsUnderscoreSize = logY(font->UnderlineThickness());
  otm.otmsUnderscorePosition = logY(-font->UnderlineOffset());
  size_t at = sizeof otm;
  UINT* offsets[4] = {&otm.otmpFamilyName, &otm.otmpFaceName, &otm.otmpStyleName,
                      &otm.otmpFullName};
  for (int i = 0; i < 4; ++i) {
    *offsets[i] = UINT(at);
    memcpy(block.data() + at, names[i].data(), names[i].size());
    at += names[i].size() + 1;
  }
  // Copied last, since the loop has only now filled in the name offsets, which count from the
  // start of the block.
  memcpy(block.data(), &otm, sizeof otm);
  // A short buffer receives a truncated block, while otmSize still states the full size.
  memcpy(metrics, block.data(), std::min<size_t>(bytes, total));
  return 1;
}

DWORD GetGlyphOutline(HDC hdc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bytes,
                      void* buffer, const MAT2* matrix) {
  DC* dc = GetDC(hdc);
  if (!dc) return GDI_ERROR;
  auto font = RealizedFont(*dc);
  if (!font) return GDI_ERROR;
  // The outline comes from the font at device size, so its measurements are in device pixels even
  // under a scaling mapping mode.
  return font->GlyphOutline(uint16_t(character), uint16_t(format), metrics, bytes, buffer, matrix);
}
