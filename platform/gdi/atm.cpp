// The outline font manager stand-in: the module "ATM", resident from start-up
// like the platform's own modules, with its ten entry points bound by name.
// It serves the installed Type 1 faces through the font engine; ATM.INI and
// the metrics files it lists are written from the same faces, so what the
// program reads there and what the module confirms always agree.
//
// Sections: outlines; the entry points; ATM.INI and PFM files; the module.
#include "win/atm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/core/internal.h"
#include "platform/gdi/fonts.h"
#include "platform/kernel/modules.h"
#include "platform/module.h"
#include "platform/outlinefonts.h"
#include "win/kernel.h"

namespace {

using platform::fonts::FaceEntry;

int32_t RoundFixed(double v) {
  double r = v < 0 ? -std::floor(-v * 65536.0 + 0.5) : std::floor(v * 65536.0 + 0.5);
  return int32_t(std::clamp(r, -2147483647.0, 2147483647.0));
}

// ---- Outlines ------------------------------------------------------------------

// Maps font units through the caller's matrix (one em = 1) to its callbacks.
struct CallbackSink : platform::fonts::OutlineSink {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  int em = 1000;  // set by the engine before the walk
  ATMMOVETOPROC moveTo;
  ATMLINETOPROC lineTo;
  ATMCURVETOPROC curveTo;
  ATMCLOSEPATHPROC closePath;
  LPVOID data;
  ATMFIXEDPOINT Map(double x, double y) const {
    x /= em > 0 ? em : 1000;
    y /= em > 0 ? em : 1000;
    return {RoundFixed(a * x + c * y + tx), RoundFixed(b * x + d * y + ty)};
  }
  bool MoveTo(double x, double y) override {
    ATMFIXEDPOINT p = Map(x, y);
    return moveTo(&p, data) != 0;
  }
  bool LineTo(double x, double y) override {
    ATMFIXEDPOINT p = Map(x, y);
    return lineTo(&p, data) != 0;
  }
  bool CurveTo(double x1, double y1, double x2, double y2, double x, double y) override {
    ATMFIXEDPOINT p1 = Map(x1, y1), p2 = Map(x2, y2), p = Map(x, y);
    return curveTo(&p1, &p2, &p, data) != 0;
  }
  bool ClosePath() override { return closePath(data) != 0; }
};

std::string FaceOf(const char* face) {
  size_t n = 0;
  while (face && n < LF_FACESIZE - 1 && face[n]) ++n;
  return std::string(face ? face : "", n);
}

// ---- The entry points -------------------------------------------------------------

extern "C" WORD ATMGetVersion(void) {
  return 0x0300;
}

extern "C" BOOL ATMFontAvailable(LPCSTR face, int16_t weight, BYTE italic, BYTE underline,
                                 BYTE strikeOut, BOOL* fromOutline) {
  (void)underline;
  (void)strikeOut;
  if (fromOutline) *fromOutline = FALSE;
  if (!face) return FALSE;
  const FaceEntry* e =
      platform::fonts::FindFace(FaceOf(face), platform::fonts::FORMAT_TYPE1, weight, italic != 0);
  if (!e) return FALSE;
  if (fromOutline) *fromOutline = TRUE;
  return TRUE;
}

extern "C" int16_t ATMGetOutline(HDC hdc, char character, const ATMFIXEDMATRIX* matrix,
                                 ATMMOVETOPROC moveTo, ATMLINETOPROC lineTo, ATMCURVETOPROC curveTo,
                                 ATMCLOSEPATHPROC closePath, LPVOID data) {
  if (!matrix || !moveTo || !lineTo || !curveTo || !closePath) return ATM_BADPARAMETER;
  platform::gdi::DC* dc = platform::gdi::GetDC(hdc);
  if (!dc) return ATM_BADPARAMETER;
  const platform::gdi::FontObject* f =
      platform::gdi::Get<platform::gdi::FontObject>(dc->s.font, platform::gdi::KIND_FONT);
  if (!f) return ATM_INVALIDFONT;
  LOGFONT lf = f->Log();
  const FaceEntry* e = platform::fonts::FindFace(
      FaceOf(lf.lfFaceName), platform::fonts::FORMAT_TYPE1, lf.lfWeight, lf.lfItalic != 0);
  if (!e) return ATM_INVALIDFONT;
  CallbackSink sink;
  sink.a = matrix->a / 65536.0;
  sink.b = matrix->b / 65536.0;
  sink.c = matrix->c / 65536.0;
  sink.d = matrix->d / 65536.0;
  sink.tx = matrix->tx / 65536.0;
  sink.ty = matrix->ty / 65536.0;
  sink.moveTo = moveTo;
  sink.lineTo = lineTo;
  sink.curveTo = curveTo;
  sink.closePath = closePath;
  sink.data = data;
  uint32_t cp = platform::fonts::CharToUnicode(uint8_t(character), ANSI_CHARSET);
  switch (platform::fonts::DecomposeGlyph(*e, cp, sink, &sink.em)) {
    case platform::fonts::OUTLINE_OK:
      return ATM_NOERR;
    case platform::fonts::OUTLINE_NO_CHAR:
      return ATM_NOCHAR;
    case platform::fonts::OUTLINE_STOPPED:
      return ATM_CANCELLED;
    default:
      return ATM_INVALIDFONT;
  }
}

// Text output and filling through the manager are not offered: the program
// binds these names but draws through GDI and its own fill code.
extern "C" int16_t ATMXYShowText(HDC, int16_t, int16_t, LPCSTR, int16_t) {
  return ATM_NOTSUPPORTED;
}
extern "C" int16_t ATMFillStart(HDC) {
  return ATM_NOTSUPPORTED;
}
extern "C" int16_t ATMFillMoveTo(const ATMFIXEDPOINT*) {
  return ATM_NOTSUPPORTED;
}
extern "C" int16_t ATMFillLineTo(const ATMFIXEDPOINT*) {
  return ATM_NOTSUPPORTED;
}
extern "C" int16_t ATMFillCurveTo(const ATMFIXEDPOINT*, const ATMFIXEDPOINT*,
                                  const ATMFIXEDPOINT*) {
  return ATM_NOTSUPPORTED;
}
extern "C" int16_t ATMFillClosePath(void) {
  return ATM_NOTSUPPORTED;
}
extern "C" int16_t ATMFillEnd(void) {
  return ATM_NOTSUPPORTED;
}

// ---- ATM.INI and PFM files ------------------------------------------------------------

struct Bytes {
  std::vector<uint8_t> b;
  void U8(uint32_t v) { b.push_back(uint8_t(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void Str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    U8(0);
  }
  void Set16(size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
  }
  void Set32(size_t at, uint32_t v) {
    Set16(at, v);
    Set16(at + 2, v >> 16);
  }
};

// A printer font metrics file in the layout PostScript drivers read: the
// 117-byte header, its 30-byte extension (extent table offset at byte 123,
// driver information, the PostScript name, at byte 139), the extended text
// metrics, the names and the widths of characters 32..255 in thousandths of an
// em, padded so that 512 bytes follow the extent table's start.
std::vector<uint8_t> MakePfm(const FaceEntry& face, const std::string& psName) {
  const int first = 32, last = 255;
  std::vector<int16_t> widths;
  platform::fonts::AnsiWidths1000(face, first, last, widths);
  LOGFONT lf{};
  lf.lfHeight = -1000;
  lf.lfWeight = int16_t(face.weight);
  lf.lfItalic = face.italic;
  strncpy(lf.lfFaceName, face.family.c_str(), LF_FACESIZE - 1);
  auto font = platform::fonts::Font::Realize(lf);
  NEWTEXTMETRIC tm{};
  if (font) tm = font->Metrics();
  int16_t maxW = 0;
  int32_t sum = 0;
  for (int16_t w : widths) maxW = std::max(maxW, w), sum += w;
  int16_t avg = widths.empty() ? 500 : int16_t(sum / int32_t(widths.size()));

  Bytes p;
  p.U16(0x0100);  // version
  p.U32(0);       // size, set below
  std::string copyright = "Made from the installed face " + face.fullName;
  copyright.resize(60, '\0');
  p.b.insert(p.b.end(), copyright.begin(), copyright.end());
  p.U16(0x0081);  // PostScript type
  p.U16(10);      // points
  p.U16(300);     // vertical and horizontal resolution
  p.U16(300);
  p.U16(uint16_t(tm.tmAscent));
  p.U16(uint16_t(tm.tmInternalLeading));
  p.U16(uint16_t(tm.tmExternalLeading));
  p.U8(face.italic ? 1 : 0);
  p.U8(0);  // underline
  p.U8(0);  // strike-out
  p.U16(uint16_t(face.weight));
  p.U8(uint8_t(tm.tmCharSet));
  p.U16(0);  // pixel width
  p.U16(uint16_t(tm.tmHeight));
  p.U8(uint8_t((tm.tmPitchAndFamily & 0xF0) | (face.fixedPitch ? 0 : 1)));
  p.U16(uint16_t(avg));
  p.U16(uint16_t(maxW));
  p.U8(first);
  p.U8(last);
  p.U8(0x95 - first);  // default character, relative to the first
  p.U8(0);             // break character (the space), relative to the first
  p.U16(0);            // width bytes
  size_t deviceAt = p.b.size();
  p.U32(0);
  size_t faceAt = p.b.size();
  p.U32(0);
  p.U32(0);  // bits pointer
  p.U32(0);  // bits offset
  // The extension.
  p.U16(30);
  size_t extMetricsAt = p.b.size();
  p.U32(0);
  size_t extentAt = p.b.size();
  p.U32(0);
  p.U32(0);  // origin table
  p.U32(0);  // pair kerning
  p.U32(0);  // track kerning
  size_t driverAt = p.b.size();
  p.U32(0);
  p.U32(0);  // reserved
  // Extended text metrics.
  p.Set32(extMetricsAt, uint32_t(p.b.size()));
  int16_t capHeight = int16_t(tm.tmAscent - tm.tmInternalLeading);
  int16_t etm[26] = {52,
                     240,
                     0,
                     1000,
                     3,
                     1000,
                     1000,
                     capHeight,
                     int16_t(capHeight * 2 / 3),
                     capHeight,
                     int16_t(tm.tmDescent),
                     int16_t(face.italic ? -120 : 0),
                     -500,
                     250,
                     500,
                     500,
                     100,
                     50,
                     0,
                     0,
                     0,
                     0,
                     300,
                     50,
                     0,
                     0};
  for (int16_t v : etm) p.U16(uint16_t(v));
  p.Set32(deviceAt, uint32_t(p.b.size()));
  p.Str("PostScript");
  p.Set32(faceAt, uint32_t(p.b.size()));
  p.Str(face.family);
  p.Set32(driverAt, uint32_t(p.b.size()));
  p.Str(psName);
  p.Set32(extentAt, uint32_t(p.b.size()));
  size_t tableStart = p.b.size();
  for (int16_t w : widths) p.U16(uint16_t(w));
  if (p.b.size() < tableStart + 512) p.b.resize(tableStart + 512, 0);
  p.Set32(2, uint32_t(p.b.size()));
  return p.b;
}

// Writes a file under C:, making the folders of its DOS path on the way.
bool WriteHost(const std::string& dos, const std::vector<uint8_t>& bytes) {
  std::string host;
  for (size_t at = dos.find('\\', 3); at != std::string::npos; at = dos.find('\\', at + 1)) {
    if (!platform::DosToHostPath(dos.substr(0, at), platform::NameCodePage::Ansi, host, nullptr))
      return false;
    platform::internal::MakeHostDirs(host);
  }
  if (!platform::DosToHostPath(dos, platform::NameCodePage::Ansi, host, nullptr)) return false;
  FILE* f = fopen(host.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

// ---- The module ------------------------------------------------------------------------

const platform::ExportEntry kAtmExports[] = {
    {1, "ATMGetVersion", platform::AsExport(&ATMGetVersion)},
    {2, "ATMFontAvailable", platform::AsExport(&ATMFontAvailable)},
    {3, "ATMXYShowText", platform::AsExport(&ATMXYShowText)},
    {4, "ATMGetOutline", platform::AsExport(&ATMGetOutline)},
    {5, "ATMFillStart", platform::AsExport(&ATMFillStart)},
    {6, "ATMFillMoveTo", platform::AsExport(&ATMFillMoveTo)},
    {7, "ATMFillLineTo", platform::AsExport(&ATMFillLineTo)},
    {8, "ATMFillCurveTo", platform::AsExport(&ATMFillCurveTo)},
    {9, "ATMFillClosePath", platform::AsExport(&ATMFillClosePath)},
    {10, "ATMFillEnd", platform::AsExport(&ATMFillEnd)},
};

const platform::ModuleInfo kAtmInfo = {
    platform::kModuleInfoVersion,      "ATM", nullptr, 0, kAtmExports,
    platform::ExportCount(kAtmExports)};

int16_t AtmLibEntry(HINSTANCE, WORD, WORD, LPSTR) {
  platform::BuildAtmIni();
  return 1;  // the fonts are served even when ATM.INI could not be written
}

const platform::ModuleProcs kAtmProcs = {nullptr, 0, &AtmLibEntry, nullptr};

HMODULE g_atm = 0;

void RegisterAtm() {
  if (g_atm) return;
  g_atm = platform::RegisterModule(&kAtmInfo);
  if (platform::internal::Module* m = platform::internal::GetModule(g_atm)) m->builtin = true;
  platform::SetModuleProcs(g_atm, &kAtmProcs);
}

struct AtmRegistration {
  AtmRegistration() { RegisterAtm(); }
  ~AtmRegistration() {
    if (g_atm) platform::UnregisterModule(g_atm);
    g_atm = 0;
  }
} g_atmRegistration;

}  // namespace

namespace platform {

void SetAtmAvailable(bool on) {
  if (on) {
    RegisterAtm();
  } else if (g_atm) {
    UnregisterModule(g_atm);
    g_atm = 0;
  }
}

bool AtmAvailable() {
  return g_atm != 0 && GetModuleInfo(g_atm) != nullptr;
}

bool BuildAtmIni() {
  // One entry per face name and style; the face nearest the style's weight wins.
  struct Pick {
    const FaceEntry* face;
    int distance;
  };
  std::map<std::string, Pick> keys;
  std::vector<std::string> order;
  for (const std::string& family : fonts::Families()) {
    for (const FaceEntry* e : fonts::FacesOf(family)) {
      if (e->format != fonts::FORMAT_TYPE1 || e->width != 100) continue;
      bool bold = e->weight >= FW_SEMIBOLD;
      std::string key = e->family;
      if (bold || e->italic) key += bold ? (e->italic ? ",BOLDITALIC" : ",BOLD") : ",ITALIC";
      int distance = std::abs(e->weight - (bold ? FW_BOLD : FW_NORMAL));
      auto it = keys.find(key);
      if (it == keys.end()) {
        keys[key] = {e, distance};
        order.push_back(key);
      } else if (distance < it->second.distance) {
        it->second = {e, distance};
      }
    }
  }
  // The section is written anew, so that faces removed since are forgotten.
  WritePrivateProfileString("Fonts", nullptr, nullptr, "ATM.INI");
  bool ok = true;
  for (const std::string& key : order) {
    const FaceEntry& face = *keys[key].face;
    std::string ps = fonts::PostScriptName(face);
    if (ps.empty()) continue;
    std::string pfm = "C:\\PSFONTS\\PFM\\" + ps + ".PFM";
    if (!WriteHost(pfm, MakePfm(face, ps))) {
      ok = false;
      continue;
    }
    std::string value = pfm + "," + HostToDosPath(face.file);
    ok = WritePrivateProfileString("Fonts", key.c_str(), value.c_str(), "ATM.INI") && ok;
  }
  return ok;
}

}  // namespace platform
