// The GDI device: binding to a DC, its attributes as brushes and pens, and its slots other
// than the geometry (gdigeometry.cpp) and the raster ones (gdiraster.cpp): metafile
// playback, rectangles, text and fonts, documents and pages, regions and scrolling.
#include "graphics/gdidevice.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/ditherbrush.h"
#include "graphics/engine.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "win/atm.h"
#include "win/print.h"
#include "win/windows.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

namespace {

int16_t Low16(int32_t v) {
  return static_cast<int16_t>(std::clamp(v, -32767, 32767));
}

// Whether ATM, when it is loaded, serves a face from an outline.
bool AtmServesFace(const LOGFONT& lf) {
  HMODULE atm = GetModuleHandle("ATM");
  if (!atm) return false;
  auto available = reinterpret_cast<ATMFONTAVAILABLEPROC>(GetProcAddress(atm, "ATMFontAvailable"));
  if (!available) return false;
  BOOL fromOutline = FALSE;
  return available(lf.lfFaceName, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
                   &fromOutline) != 0;
}

// One enumeration's state: the caller's callback and the faces already reported.
struct FontEnumeration {
  FONTENUMPROC callback;
  LPARAM data;
  bool filter;
  std::vector<std::string> seen;
};

int CALLBACK DeviceFontThunk(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int type,
                             LPARAM data) {
  auto& e = *reinterpret_cast<FontEnumeration*>(data);
  if (!font) return 1;
  const LOGFONT& lf = font->elfLogFont;
  if (e.filter) {
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    if ((type & TRUETYPE_FONTTYPE) || !(type & (RASTER_FONTTYPE | DEVICE_FONTTYPE)) ||
        name.empty() || name[0] == '@' || AtmServesFace(lf) ||
        std::find(e.seen.begin(), e.seen.end(), name) != e.seen.end()) {
      return 1;
    }
    // A face that cannot be remembered would be reported again: the enumeration stops.
    if (!foundation::TryAppend(e.seen, name)) return 0;
  }
  return e.callback(font, metrics, type, e.data);
}

}  // namespace

// Binding.

CGdiDevice::CGdiDevice() = default;

CGdiDevice::CGdiDevice(HDC hdc) {
  OpenDC(hdc);
}

CGdiDevice::~CGdiDevice() {
  CloseDC();
  if (m_pixelBrush) DeleteObject(m_pixelBrush);
  for (const ClipEntry& e : m_clipStack)
    if (e.owned && e.region) DeleteObject(e.region);
  FreeFrameOutputBuffers(m_frameBuffers);
}

bool CGdiDevice::OpenDC(HDC hdc) {
  if (m_state) CloseDC();
  m_hdc = 0;
  CDCState* state = AcquireDCState(hdc);
  if (!state) return false;
  m_state = state;
  m_hdc = hdc;
  m_caps = state->m_caps;
  return true;
}

bool CGdiDevice::CloseDC() {
  if (!m_state) {
    m_hdc = 0;
    return true;
  }
  const bool released = ReleaseDCState(m_hdc);
  m_state = nullptr;
  m_hdc = 0;
  return released;
}

COutputDevice* CGdiDevice::Clone() const {
  CGdiDevice* copy = foundation::TryNewShared<CGdiDevice>(m_hdc);
  if (!copy) return nullptr;
  copy->m_flags = m_flags;
  copy->m_clipRegion = m_clipRegion;
  copy->m_ownsClip = false;
  return copy;
}

void CGdiDevice::SetUp(int16_t rop2) {
  if (!m_state) return;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  m_state->SetROP2(rop2);
}

void CGdiDevice::ReplaceClipRegion(HRGN region, bool owned) {
  m_clipRegion = region;
  m_ownsClip = owned;
  if (m_state) m_state->SelectClipRgn(region);
}

void CGdiDevice::SetClipRegion(HRGN region) {
  if (m_ownsClip && m_clipRegion && m_clipRegion != region) DeleteObject(m_clipRegion);
  ReplaceClipRegion(region, false);
}

// Attributes.

bool CGdiDevice::CanBrush(const CInteriorFill* fill) const {
  if (!fill) return false;
  switch (fill->Kind()) {
    case FILLKIND_SOLID:
    case FILLKIND_NONE:
      return true;
    case FILLKIND_PATTERN: {
      const auto& pattern = static_cast<const CPatternFill&>(*fill);
      if (pattern.GetDeviceHatch() > 5) return false;
      // A hatched brush keeps the hatch in device pixels: only metafiles and opaque display
      // hatches may use one.
      if (m_caps.technology == DT_METAFILE) return true;
      return m_caps.technology == DT_RASDISPLAY && (pattern.Flags() & PATTERNFLAG_OPAQUE);
    }
    case FILLKIND_IMAGE: {
      const auto& image = static_cast<const CImageFill&>(*fill);
      const uint16_t kind = image.Image().kind;
      return (image.Flags() & IMAGEFLAG_DEVICE_PATTERN) &&
             (kind == IMAGEKIND_GDIBITMAP || kind == IMAGEKIND_DIB);
    }
    default:
      return false;
  }
}

bool CGdiDevice::CanPen(const CLineFill* line) {
  if (!line) return false;
  if (line->Kind() == LINEFILL_NONE) return true;
  if (line->Kind() != LINEFILL_SOLID) return false;
  const int16_t dash = static_cast<const CSolidLineFill&>(*line).DashStyle();
  return dash >= 0 && dash <= 4;
}

uint16_t CGdiDevice::SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                      int16_t combined) {
  if (!m_state) return 0;
  if (combined) {
    // A missing attribute counts as invisible.
    const uint16_t fk = fill ? fill->Kind() : uint16_t(FILLKIND_NONE);
    const uint16_t lk = line ? line->Kind() : uint16_t(LINEFILL_NONE);
    if (fk == FILLKIND_SOLID && lk == LINEFILL_NONE) return 3;
    if (fk == FILLKIND_NONE && lk == LINEFILL_NONE) return 3;
    if (fk == FILLKIND_SOLID && lk == LINEFILL_SOLID &&
        static_cast<const CSolidLineFill&>(*line).DashStyle() == 0 &&
        EqualColorSpecs(*fill->GetForeColor(), *line->GetForeColor())) {
      return 3;
    }
    return 0;
  }
  uint16_t mask = 0;
  if (CanBrush(fill)) mask |= DEVICE_DRAWS_FILL;
  if (CanPen(line)) mask |= DEVICE_DRAWS_LINE;
  return mask;
}

void CGdiDevice::SelectNullBrush() {
  if (m_state) m_state->SelectBrush(LOGBRUSH{BS_NULL, 0, 0});
}

void CGdiDevice::SelectInteriorBrush(const CInteriorFill* fill, bool area, const DrawState& state) {
  if (!m_state) return;
  LOGBRUSH brush = {BS_NULL, 0, 0};
  if (area && fill) {
    switch (fill->Kind()) {
      case FILLKIND_SOLID:
        // On a raster display the hatch word carries the engine palette, which asks for a
        // dithered brush.
        brush = {BS_SOLID, ColorToCOLORREF(*fill->GetForeColor()),
                 m_caps.technology == DT_RASDISPLAY ? int16_t(Engine().enginePalette) : int16_t(0)};
        break;
      case FILLKIND_PATTERN: {
        const auto& pattern = static_cast<const CPatternFill&>(*fill);
        const uint16_t hatch = pattern.GetDeviceHatch();
        brush = {BS_HATCHED, ColorToCOLORREF(*pattern.GetForeColor()),
                 int16_t(hatch <= 4 ? hatch : 5)};
        SetDeviceBkColor(ColorToCOLORREF(*pattern.GetBackColor()), *m_state);
        m_state->SetBkMode(OPAQUE);
        break;
      }
      case FILLKIND_IMAGE: {
        const ImageRef& image = static_cast<const CImageFill&>(*fill).Image();
        if (image.image && !image.image->PatternBrush(brush, *m_state)) brush = {BS_NULL, 0, 0};
        break;
      }
      default:
        break;
    }
  }
  m_state->SetPolyFillMode(state.fillRule == FILLRULE_WINDING ? WINDING : ALTERNATE);
  m_state->SelectBrush(brush);
  if (std::memcmp(&m_state->m_currentBrush, &brush, sizeof brush) != 0 &&
      (brush.lbStyle == BS_PATTERN || brush.lbStyle == BS_DIBPATTERN)) {
    // The cache did not take the pattern it would have owned.
    FreeBrushForKey(0, brush);
  }
}

void CGdiDevice::SelectLinePen(const CLineFill* line) {
  if (!m_state) return;
  LOGPEN pen = {PS_NULL, {0, 0}, 0};
  if (line && line->Kind() == LINEFILL_SOLID) {
    const auto& solid = static_cast<const CSolidLineFill&>(*line);
    const int16_t dash = solid.DashStyle();
    pen = {UINT(dash >= 0 && dash <= 4 ? dash : PS_SOLID),
           {0, 0},
           ColorToCOLORREF(*solid.GetForeColor())};
  } else if (line && line->Kind() != LINEFILL_NONE) {
    pen = {PS_SOLID, {0, 0}, 0};
  }
  // Dash gaps stay empty.
  if (pen.lopnStyle != PS_SOLID && pen.lopnStyle != PS_NULL) m_state->SetBkMode(TRANSPARENT);
  m_state->SelectPen(pen);
}

void CGdiDevice::RealizePalette() {
  const HPALETTE palette = Engine().enginePalette;
  if (!m_hdc || !palette) return;
  SelectPalette(m_hdc, palette, FALSE);
  ::RealizePalette(m_hdc);
}

// Metafiles, rectangles and regions.

int16_t CGdiDevice::PlayMetafile(HMETAFILE metafile, const BoundsL& dest, const BoundsL* source) {
  if (!m_state || !metafile) return 0;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  const int saved = SaveDC(m_hdc);
  if (!saved) return 0;
  const BoundsL& window = source ? *source : dest;
  SetMapMode(m_hdc, MM_ANISOTROPIC);
  SetViewportOrg(m_hdc, Low16(dest.left), Low16(dest.top));
  SetViewportExt(m_hdc, Low16(dest.right - dest.left), Low16(dest.bottom - dest.top));
  SetWindowOrg(m_hdc, Low16(window.left), Low16(window.top));
  SetWindowExt(m_hdc, Low16(window.right - window.left), Low16(window.bottom - window.top));
  // The metafile starts from GDI's defaults.
  ::SetBkMode(m_hdc, OPAQUE);
  ::SetPolyFillMode(m_hdc, ALTERNATE);
  ::SetROP2(m_hdc, R2_COPYPEN);
  SetTextCharacterExtra(m_hdc, 0);
  SetBkColor(m_hdc, 0x00FFFFFF);
  SetTextColor(m_hdc, 0);
  SetBrushOrg(m_hdc, 0, 0);
  const BOOL played = PlayMetaFile(m_hdc, metafile);
  // Also puts back every object the metafile selected.
  ::RestoreDC(m_hdc, saved);
  return played ? 1 : 0;
}

int16_t CGdiDevice::FillRect(const BoundsL& rect, const DrawState& state) {
  if (!m_state || !state.fill) return 0;
  SetUp(state.rop2);
  SelectInteriorBrush(state.fill, true, state);
  m_state->SelectPen(LOGPEN{PS_NULL, {0, 0}, 0});
  const int32_t l = Low16(rect.left), t = Low16(rect.top);
  const int32_t r = Low16(rect.right), b = Low16(rect.bottom);
  // The rectangle's right and bottom edges are painted too.
  return ::PatBlt(m_hdc, l, t, r - l + 1, b - t + 1, PATCOPY) ? 1 : 0;
}

int16_t CGdiDevice::FillRgnColor(const ColorSpec& color, HRGN region) {
  if (!m_state || !region) return 0;
  HBRUSH brush = CreateSolidBrush(ColorToCOLORREF(color));
  if (!brush) return 0;
  SetUp(m_state->m_rop2);
  UnrealizeObject(brush);
  const BOOL filled = FillRgn(m_hdc, region, brush);
  DeleteObject(brush);
  return filled ? 1 : 0;
}

BOOL CGdiDevice::ScrollDC(HWND window, int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip,
                          HRGN update, RECT* updateRect) {
  if (!m_state) return FALSE;
  if (m_state->m_selectedClip != m_clipRegion) m_state->SelectClipRgn(m_clipRegion);
  RECT pending = {0, 0, 0, 0};
  const bool hadPending = window && GetUpdateRect(window, &pending, TRUE);
  const BOOL scrolled = ::ScrollDC(m_hdc, dx, dy, scroll, clip, update, updateRect);
  if (hadPending && updateRect) {
    OffsetRect(&pending, dx, dy);
    UnionRect(updateRect, updateRect, &pending);
  }
  return scrolled;
}

BoundsL CGdiDevice::GetClipBounds() {
  if (!m_state || m_caps.technology == DT_METAFILE) return kFullClipBounds;
  RECT r;
  if (m_clipRegion) {
    if (GetRgnBox(m_clipRegion, &r) == ERROR) return kFullClipBounds;
  } else if (GetClipBox(m_hdc, &r) == ERROR) {
    return kFullClipBounds;
  }
  return {r.left, r.top, r.right - 1, r.bottom - 1};
}

// Text.

int16_t CGdiDevice::TextOut(const char* text, uint16_t length, PointL origin,
                            const int32_t* advances, const CInteriorFill* background,
                            const DrawState& state) {
  if (!m_state || !text) return 0;
  // Text is painted in the interior colour: an invisible interior shows nothing.
  if (!state.fill || state.fill->Kind() == FILLKIND_NONE) return 1;
  SetUp(state.rop2);
  m_state->SetBkMode(TRANSPARENT);
  if (state.fill->Kind() == FILLKIND_SOLID)
    SetDeviceTextColor(ColorToCOLORREF(*state.fill->GetForeColor()), *m_state);
  const FontRecord* record = state.font ? state.font : Engine().defaultFontRecord;
  if (record) {
    LOGFONT lf = FontRecordToLogFont(*record);
    // The character height rather than the cell height.
    lf.lfHeight = int16_t(-lf.lfHeight);
    m_state->SelectFont(lf);
  }
  std::vector<int16_t> packed;
  if (advances && length) {
    if (!foundation::TryResize(packed, length)) return 0;
    for (uint16_t i = 0; i < length; ++i) packed[i] = Low16(advances[i]);
  }
  if (background && background->Kind() == FILLKIND_SOLID) {
    m_state->SetBkMode(OPAQUE);
    SetDeviceBkColor(ColorToCOLORREF(*background->GetForeColor()), *m_state);
  }
  return ExtTextOut(m_hdc, Low16(origin.x), Low16(origin.y), 0, nullptr, text, length,
                    packed.empty() ? nullptr : packed.data())
             ? 1
             : 0;
}

namespace {

void SelectFontOf(CDCState& state, const DrawState& draw) {
  const FontRecord* record = draw.font ? draw.font : Engine().defaultFontRecord;
  if (!record) return;
  LOGFONT lf = FontRecordToLogFont(*record);
  lf.lfHeight = int16_t(-lf.lfHeight);
  state.SelectFont(lf);
}

}  // namespace

PointL CGdiDevice::GetTextExtent(const char* text, uint16_t length, const DrawState& state) {
  if (!m_state || !text) return PointL{1, 1};
  SelectFontOf(*m_state, state);
  const DWORD extent = length ? ::GetTextExtent(m_hdc, text, length) : 0;
  if (extent == 0) return PointL{1, 1};
  return PointL{LOWORD(extent), HIWORD(extent)};
}

int16_t CGdiDevice::GetTextFace(char* buffer, int16_t size, const DrawState& state) {
  if (!m_state || !buffer || size <= 0) return 0;
  SelectFontOf(*m_state, state);
  return int16_t(::GetTextFace(m_hdc, size, buffer));
}

int16_t CGdiDevice::GetTextMetrics(TEXTMETRIC& metrics, const DrawState& state) {
  if (m_state) {
    SelectFontOf(*m_state, state);
    if (::GetTextMetrics(m_hdc, &metrics)) return 1;
  }
  // Metrics a caller can divide by.
  metrics = TEXTMETRIC{};
  metrics.tmHeight = 2;
  metrics.tmAscent = metrics.tmDescent = 1;
  metrics.tmAveCharWidth = metrics.tmMaxCharWidth = 1;
  metrics.tmDigitizedAspectX = metrics.tmDigitizedAspectY = 1;
  return 0;
}

int16_t CGdiDevice::EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data) {
  if (!m_hdc || !callback) return 0;
  FontEnumeration e{callback, data, !face || !*face, {}};
  if (e.filter && !foundation::TryReserve(e.seen, 10)) return 0;
  return int16_t(EnumFontFamilies(m_hdc, e.filter ? nullptr : face, DeviceFontThunk,
                                  reinterpret_cast<LPARAM>(&e)));
}

// Documents and pages.

int16_t CGdiDevice::StartDoc(const char* documentName) {
  if (!m_hdc) return 0;
  DOCINFO info{10, documentName, nullptr};
  return ::StartDoc(m_hdc, &info) >= 0 ? 1 : 0;
}

int16_t CGdiDevice::StartPage() {
  if (!m_hdc) return 0;
  const int result = ::StartPage(m_hdc);
  // Drivers reset the DC at each page: nothing the state remembers is selected any more.
  if (m_state) m_state->ResetCaches();
  return result > 0 ? 1 : 0;
}

int16_t CGdiDevice::EndPage() {
  return m_hdc && ::EndPage(m_hdc) >= 0 ? 1 : 0;
}

int16_t CGdiDevice::EndDoc() {
  return m_hdc && ::EndDoc(m_hdc) >= 0 ? 1 : 0;
}

int16_t CGdiDevice::AbortDoc() {
  return m_hdc && ::AbortDoc(m_hdc) >= 0 ? 1 : 0;
}

ImageOutput CGdiDevice::MakeImageOutput(const DrawState& state) {
  return ImageOutput{m_hdc, m_state, &m_caps, state.context, &m_frameBuffers};
}

}  // namespace graphics
