// Font realisation, measurement and enumeration of the render context.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/fixedtrig.h"
#include "graphics/engine.h"
#include "graphics/fontlist.h"
#include "graphics/outlinefonts.h"
#include "graphics/rendercontext.h"

namespace graphics {

using geometry::PointL;

namespace {

// The built-in Japanese default face, in Shift-JIS.
constexpr char kJapaneseDefaultFace[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";

// GDI's metrics and extents are 16-bit: measurement happens at no more than this.
constexpr int32_t kMeasureSize = 1000;

bool SameFace(const FontRecord& a, const FontRecord& b) {
  return std::strncmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

void SetFace(FontRecord& r, const char* face) {
  std::memset(r.faceName, 0, sizeof r.faceName);
  std::strncpy(r.faceName, face, sizeof r.faceName - 1);
}

// The LOGFONT that asks for the record's character height.
LOGFONT CharacterHeightLogFont(const FontRecord& r) {
  LOGFONT lf = FontRecordToLogFont(r);
  lf.lfHeight = int16_t(-lf.lfHeight);
  return lf;
}

// The record's font in the engine's memory DC; false without one.
bool SelectInMemoryDC(const FontRecord& r) {
  EngineGlobals& e = Engine();
  if (!e.memoryDC || !e.memoryDCState) return false;
  e.memoryDCState->SelectFont(CharacterHeightLogFont(r));
  return true;
}

bool MeasuredTextMetrics(const FontRecord& r, TEXTMETRIC& tm) {
  return SelectInMemoryDC(r) && GetTextMetrics(Engine().memoryDC, &tm) != 0;
}

// The record brought to at most 1000 units along its larger size, and the factor
// (larger / 1000) that results are multiplied back by: 1000 when nothing was scaled.
struct MeasureScale {
  FontRecord record;
  int32_t larger = kMeasureSize;
  int32_t Up(int32_t v) const { return int32_t(int64_t{v} * larger / kMeasureSize); }
};

MeasureScale ClampForMeasuring(const FontRecord& r) {
  MeasureScale s;
  s.record = r;
  const int32_t w = std::abs(r.width), h = std::abs(r.height);
  const int32_t larger = std::max(w, h);
  if (larger > kMeasureSize) {
    s.larger = larger;
    if (w >= h) {
      s.record.width = kMeasureSize;
      s.record.height = int32_t(int64_t{h} * kMeasureSize / larger);
    } else {
      s.record.height = kMeasureSize;
      s.record.width = int32_t(int64_t{w} * kMeasureSize / larger);
    }
  }
  return s;
}

}  // namespace

int32_t CRenderContext::WorldToDeviceLength(int32_t v, bool vertical) const {
  const geometry::AffineMatrix& m = m_transform.ObjectToDevice();
  const double scale = vertical ? std::hypot(m.m21, m.m22) : std::hypot(m.m11, m.m12);
  return int32_t(std::clamp(std::lround(double(v) * scale), -0x7FFFFFFFL, 0x7FFFFFFFL));
}

int32_t CRenderContext::DeviceToWorldLength(int32_t v, bool vertical) const {
  const geometry::AffineMatrix& m = m_transform.ObjectToDevice();
  const double scale = vertical ? std::hypot(m.m21, m.m22) : std::hypot(m.m11, m.m12);
  if (scale <= 0) return v;
  return int32_t(std::clamp(std::lround(double(v) / scale), -0x7FFFFFFFL, 0x7FFFFFFFL));
}

// Steps 4 to 7 of realisation: the face's class and the text mode for it. The record may
// have its face replaced by the default.
int16_t CRenderContext::SearchFace(FontRecord& r, int16_t rotation, bool forOutlines) {
  COutputDevice* device = m_device.Get();
  const DeviceCapsBlock caps = device ? device->m_caps : DeviceCapsBlock{};
  auto mode = [&](DevCap cap) {
    return device && HasDevCap(caps, cap) ? TEXTMODE_DEVICE : TEXTMODE_OUTLINES;
  };
  if (FindFontInSection(FONTSECTION_TRUETYPE, r.faceName)) {
    m_fontClass = FOUNDCLASS_TRUETYPE;
    return mode(DEVCAPS_TRUETYPE_TEXT);
  }
  if (FindFontInSection(FONTSECTION_ATM, r.faceName)) {
    m_fontClass = FOUNDCLASS_ATM;
    return mode(DEVCAPS_TYPE1_TEXT);
  }
  if (!forOutlines && FindFontInSection(FONTSECTION_OTHER, r.faceName)) {
    m_fontClass = FOUNDCLASS_OTHER;
    return mode(DEVCAPS_OTHER_TEXT);
  }
  if (Engine().settings.dontFilterDeviceFonts) {
    m_fontClass = FOUNDCLASS_DEVICE;
    return TEXTMODE_DEVICE;
  }
  if (device && HasDevCap(caps, DEVCAPS_DEVICE_FONTS) &&
      (rotation == 0 || HasDevCap(caps, DEVCAPS_ROTATED_DEVICE_FONTS))) {
    DrawState state = MakeDrawState(nullptr, nullptr);
    state.font = &r;
    TEXTMETRIC tm{};
    if (device->GetTextMetrics(tm, state)) {
      const int32_t charHeight = int32_t(tm.tmHeight) - tm.tmInternalLeading;
      const int32_t wanted = std::abs(r.height);
      char face[LF_FACESIZE] = {};
      device->GetTextFace(face, sizeof face, state);
      if (charHeight >= wanted * 3 / 4 && charHeight <= wanted + 1 &&
          (std::strncmp(face, r.faceName, sizeof r.faceName) == 0 ||
           r.charSet == SHIFTJIS_CHARSET)) {
        m_fontClass = FOUNDCLASS_DEVICE;
        return TEXTMODE_DEVICE;
      }
    }
  }
  // Not found anywhere: the default face stands in.
  if (r.charSet == SHIFTJIS_CHARSET) {
    SetFace(r, kJapaneseDefaultFace);
  } else {
    SetFace(r, Engine().defaultFace.c_str());
    r.charSet = Engine().defaultCharSet;
  }
  TEXTMETRIC tm{};
  const MeasureScale scale = ClampForMeasuring(r);
  bool have = false;
  if (device && HasDevCap(caps, DEVCAPS_DEVICE_TEXT)) {
    DrawState state = MakeDrawState(nullptr, nullptr);
    state.font = &scale.record;
    have = device->GetTextMetrics(tm, state) != 0;
  }
  if (!have) have = MeasuredTextMetrics(scale.record, tm);
  const FontMetrics m = TextMetricsToFontMetrics(tm, CharacterHeightLogFont(r));
  if (m.flags & FONTMETRIC_TRUETYPE) {
    m_fontClass = FOUNDCLASS_TRUETYPE;
    return mode(DEVCAPS_TRUETYPE_TEXT);
  }
  if (m.flags & FONTMETRIC_ATM) {
    m_fontClass = FOUNDCLASS_ATM;
    return mode(DEVCAPS_TYPE1_TEXT);
  }
  if (m.flags & FONTMETRIC_DEVICE) {
    m_fontClass = FOUNDCLASS_DEVICE;
    return mode(DEVCAPS_DEVICE_FONTS);
  }
  m_fontClass = FOUNDCLASS_OTHER;
  return mode(DEVCAPS_OTHER_TEXT);
}

int16_t CRenderContext::RealizeTextFont(int16_t rotation, bool forOutlines) {
  FontRecord copy = m_font;
  SanitizeFontRecord(copy);
  const bool deviceCoords = (m_flags & RCFLAG_DEVICE_COORDS) != 0;
  if (!deviceCoords && !forOutlines) {
    copy.width = copy.width ? WorldToDeviceLength(copy.width, false) : 0;
    copy.height = WorldToDeviceLength(copy.height, true);
    // The device draws the text turned with the context.
    if (rotation != 0) copy.angle = geometry::NormalizeAngleSum(copy.angle, rotation);
  }
  if (copy.width == 0 && copy.height == 0) {
    m_textMode = TEXTMODE_NOTHING;
    return m_textMode;
  }
  const bool decided = m_textMode == TEXTMODE_DEVICE || m_textMode == TEXTMODE_OUTLINES;
  if (decided && rotation == 0 && rotation == m_textRotation &&
      forOutlines == m_realizedForOutlines &&
      std::memcmp(&copy, &m_lastRequestedFont, sizeof copy) == 0) {
    return m_textMode;
  }
  COutputDevice* device = m_device.Get();
  const bool rotatedDeviceFonts = device && HasDevCap(device->m_caps, DEVCAPS_ROTATED_DEVICE_FONTS);
  if (decided && forOutlines == m_realizedForOutlines && SameFace(copy, m_lastRequestedFont) &&
      copy.charSet == m_lastRequestedFont.charSet &&
      (m_fontClass != FOUNDCLASS_DEVICE || rotation == 0 || rotatedDeviceFonts)) {
    m_realizedFont.width = copy.width;
    m_realizedFont.height = copy.height;
    m_realizedFont.weight = copy.weight;
    m_realizedFont.angle = copy.angle;
    m_realizedFont.style = copy.style;
    m_lastRequestedFont = copy;
  } else {
    m_lastRequestedFont = copy;
    m_realizedFont = copy;
    m_textMode = SearchFace(m_realizedFont, rotation, forOutlines);
  }
  m_textRotation = rotation;
  m_realizedForOutlines = forOutlines;
  if (copy.width == 0) {
    if (m_fontClass == FOUNDCLASS_OTHER) {
      m_realizedFont.width = int32_t((8 * int64_t{m_realizedFont.height} + 7) / 14);
    } else {
      const MeasureScale scale = ClampForMeasuring(m_realizedFont);
      TEXTMETRIC tm{};
      if (MeasuredTextMetrics(scale.record, tm))
        m_realizedFont.width = std::max(1, scale.Up(tm.tmAveCharWidth));
      else
        m_realizedFont.width = int32_t((8 * int64_t{m_realizedFont.height} + 7) / 14);
    }
  }
  return m_textMode;
}

PointL CRenderContext::MeasureText(const char* text, int32_t count) {
  PointL result{0, 0};
  if (!text) return result;
  if (count < 0) count = int32_t(std::strlen(text));
  const int16_t mode = RealizeTextFont(m_textRotation, false);
  if (mode == TEXTMODE_NOTHING) return result;
  const MeasureScale scale = ClampForMeasuring(m_realizedFont);
  const FontRecord saved = m_realizedFont;
  m_realizedFont = scale.record;
  const bool doubleByte = m_realizedFont.charSet == SHIFTJIS_CHARSET;
  COutputDevice* device = m_device.Get();
  const bool useDevice = mode == TEXTMODE_DEVICE && device;
  const bool inMemory = !useDevice && SelectInMemoryDC(m_realizedFont);
  while (count > 0) {
    const TextLine line = ScanTextLine(text, count, doubleByte);
    PointL extent{0, 0};
    if (useDevice) {
      if (line.length > 0) {
        const DrawState state = MakeDrawState(nullptr, nullptr);
        extent = device->GetTextExtent(text, uint16_t(std::min(line.length, 0xFFFF)), state);
      }
    } else if (inMemory) {
      SIZE size{0, 0};
      if (line.length > 0 &&
          GetTextExtentPoint(Engine().memoryDC, text, std::min(line.length, 0x7FFF), &size)) {
        extent = {size.cx, size.cy};
      }
    }
    extent = {scale.Up(extent.x), scale.Up(extent.y)};
    if (!(m_flags & RCFLAG_DEVICE_COORDS))
      extent = {DeviceToWorldLength(extent.x, false), DeviceToWorldLength(extent.y, true)};
    result.x = std::max(result.x, extent.x);
    result.y = std::max(result.y, extent.y);
    if (line.step == 0) break;
    text += line.length + line.step;
    count -= line.length + line.step;
  }
  m_realizedFont = saved;
  return result;
}

FontMetrics CRenderContext::GetFontMetricsFromRecord(bool realiseFirst) {
  int16_t mode = m_textMode;
  if (realiseFirst || mode == TEXTMODE_UNDECIDED) mode = RealizeTextFont(m_textRotation, false);
  FontMetrics m;
  if (mode == TEXTMODE_NOTHING) return m;
  const MeasureScale scale = ClampForMeasuring(m_realizedFont);
  TEXTMETRIC tm{};
  bool have = false;
  COutputDevice* device = m_device.Get();
  if (mode == TEXTMODE_DEVICE && device) {
    DrawState state = MakeDrawState(nullptr, nullptr);
    state.font = &scale.record;
    have = device->GetTextMetrics(tm, state) != 0;
  }
  if (!have) have = MeasuredTextMetrics(scale.record, tm);
  if (!have) return m;
  m = TextMetricsToFontMetrics(tm, CharacterHeightLogFont(scale.record));
  const bool world = !(m_flags & RCFLAG_DEVICE_COORDS) && !m_realizedForOutlines;
  auto y = [&](int32_t v) {
    v = scale.Up(v);
    return world ? DeviceToWorldLength(v, true) : v;
  };
  auto x = [&](int32_t v) {
    v = scale.Up(v);
    return world ? DeviceToWorldLength(v, false) : v;
  };
  m.height = y(m.height);
  m.ascent = y(m.ascent);
  m.descent = y(m.descent);
  m.internalLeading = y(m.internalLeading);
  m.externalLeading = y(m.externalLeading);
  m.aveCharWidth = x(m.aveCharWidth);
  m.maxCharWidth = x(m.maxCharWidth);
  m.overhang = x(m.overhang);
  return m;
}

int16_t CRenderContext::GetTextFace(char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (RealizeTextFont(m_textRotation, false) == TEXTMODE_NOTHING) return 0;
  COutputDevice* device = m_device.Get();
  if (device) {
    const DrawState state = MakeDrawState(nullptr, nullptr);
    if (int16_t n = device->GetTextFace(buffer, size, state); n > 0) return n;
  }
  const size_t n = std::min<size_t>(size_t(size) - 1, strnlen(m_realizedFont.faceName, 31));
  std::memcpy(buffer, m_realizedFont.faceName, n);
  buffer[n] = 0;
  return int16_t(n);
}

namespace {

struct DeviceFaceThunkData {
  FaceEnumProc callback;
  LPARAM data;
};

int CALLBACK DeviceFaceThunk(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int type,
                             LPARAM data) {
  if (!font || !metrics) return 1;
  auto& d = *reinterpret_cast<DeviceFaceThunkData*>(data);
  const bool trueType = (type & TRUETYPE_FONTTYPE) != 0;
  FontDescription face =
      FontDescriptionFromLogFont(font->elfLogFont, trueType ? font->elfFullName : nullptr,
                                 trueType ? font->elfStyle : nullptr);
  face.record.fontClass = trueType ? FONTCLASS_TRUETYPE : FONTCLASS_DEVICE;
  const FontMetrics m = NewTextMetricsToFontMetrics(*metrics, font->elfLogFont);
  return d.callback(&face, &m, int16_t(type), d.data);
}

}  // namespace

int16_t CRenderContext::EnumFonts(FaceEnumProc callback, LPARAM data, const char* family) {
  if (!callback) return 0;
  COutputDevice* device = m_device.Get();
  DeviceFaceThunkData thunk{callback, data};
  if (family && *family) {
    if (!device) return 0;
    return device->EnumFonts(family, &DeviceFaceThunk, reinterpret_cast<LPARAM>(&thunk));
  }
  const bool display = device && device->m_caps.technology == DT_RASDISPLAY;
  const bool other = display || (device && HasDevCap(device->m_caps, DEVCAPS_OTHER_TEXT));
  const uint16_t total = FontListCount();
  uint16_t index = 0;
  for (uint16_t section = 0; section < FONTSECTION_COUNT; ++section) {
    const uint16_t n = FontListSectionCount(section);
    const bool wanted = section <= FONTSECTION_ATM ||
                        (section == FONTSECTION_OTHER && device && other) ||
                        (section == FONTSECTION_DEVICE && display);
    for (uint16_t i = 0; i < n && index < total; ++i, ++index) {
      if (!wanted) continue;
      const FontListEntry* e = GetFontListNode(index);
      if (!e) return 0;
      if (callback(&e->description, &e->metrics, e->fontType, data) == 0) return 0;
    }
  }
  if (device && !display && HasDevCap(device->m_caps, DEVCAPS_DEVICE_FONTS))
    return device->EnumFonts(nullptr, &DeviceFaceThunk, reinterpret_cast<LPARAM>(&thunk));
  return 1;
}

}  // namespace graphics
