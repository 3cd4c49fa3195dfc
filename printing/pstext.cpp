// Text of the PostScript device: the PostScript font of the current font record (re-encoded
// to the Windows character set where needed, slanted when an italic is missing), shown at its
// positions, with opaque backgrounds, underlines and strike-outs; characters become outlines
// when the text is painted with anything but one solid colour. Fonts are downloaded once per
// document by the engine's font service.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/engine.h"
#include "graphics/psfonts.h"
#include "printing/psdevice.h"
#include "win/windows.h"

namespace printing {

using graphics::EmitFormat;
using graphics::FontRecord;
using graphics::PSWriter;

namespace {

// Show literals are cut into runs of this many characters, so that a token with its
// literal (at most four bytes a character) fits the formatting area.
constexpr uint16_t kRunChars = 200;

bool SameFace(const FontRecord& a, const FontRecord& b) {
  return a.height == b.height && a.width == b.width && a.weight == b.weight &&
         (a.style & graphics::FONTSTYLE_ITALIC) == (b.style & graphics::FONTSTYLE_ITALIC) &&
         std::strncmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

bool IsBold(int16_t weight) {
  return weight > 550;
}

// A name made only of the characters a PostScript name may hold.
std::string PSName(const std::string& name) {
  std::string out;
  for (char ch : name) {
    const auto c = uint8_t(ch);
    if (c <= 32 || c >= 127 || std::strchr("()<>[]{}/%", c)) continue;
    out += ch;
  }
  if (out.size() > 120) out.resize(120);
  return out.empty() ? "Courier" : out;
}

// The lead bytes of Shift-JIS, the character set of double-byte runs.
bool IsLeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The bytes of the character at i: 2 for a lead byte with a follower in a double-byte run (a
// run that ends in a lead byte takes it as one byte).
uint16_t CharBytes(const char* text, uint16_t length, uint16_t i, bool doubleByte) {
  return doubleByte && i + 1 < length && IsLeadByte(uint8_t(text[i])) ? 2 : 1;
}

}  // namespace

void CPostScriptDevice::RealizeFont(const FontRecord* record) {
  const FontRecord font =
      record ? *record
             : (graphics::Engine().defaultFontRecord ? *graphics::Engine().defaultFontRecord
                                                     : FontRecord{});
  if (m_haveRealized && std::memcmp(&font, &m_realized, sizeof font) == 0) return;
  m_realized = font;
  m_haveRealized = true;
  m_channel.m_currentFont = font;
  graphics::SelectPostScriptFont(m_channel);
  m_fontMetrics = graphics::FontMetrics{};
  m_xSize = graphics::GetScaledFontMetrics(graphics::Engine().memoryDC, font, m_fontMetrics);
  m_downloaded = graphics::FindPostScriptFont(font.faceName, IsBold(font.weight),
                                              (font.style & graphics::FONTSTYLE_ITALIC) != 0,
                                              m_channel.Fonts());
}

int32_t CPostScriptDevice::RunWidth(const char* text, uint16_t length) const {
  const bool doubleByte = m_realized.charSet == SHIFTJIS_CHARSET;
  int64_t width = 0;
  for (uint16_t i = 0; i < length;) {
    const uint16_t n = CharBytes(text, length, i, doubleByte);
    if (n == 2) {
      width += m_channel.m_widths[254];
    } else {
      uint8_t c = uint8_t(text[i]);
      if (c < m_fontMetrics.firstChar || c > m_fontMetrics.lastChar) c = m_fontMetrics.defaultChar;
      width += m_channel.m_widths[std::min<uint8_t>(c, 254)];
    }
    i = uint16_t(i + n);
  }
  return int32_t(std::clamp<int64_t>(width, -0x7FFFFFFF, 0x7FFFFFFF));
}

void CPostScriptDevice::SelectTextFont() {
  PSWriter& w = *Writer();
  if (SameFace(m_realized, m_state.font) && m_state.font.faceName[0]) return;
  std::string name;
  bool convertedTrueType = false;
  int16_t italic = 0;
  if (m_downloaded) {
    const int16_t kind =
        graphics::DownloadPostScriptFont(m_realized, m_channel, name, *m_downloaded);
    convertedTrueType = kind == graphics::PSFONTTYPE_TRUETYPE;
    if ((m_realized.style & graphics::FONTSTYLE_ITALIC) &&
        !(m_downloaded->flags & graphics::PSFONT_ITALIC))
      italic = 120;
  } else {
    name = m_channel.m_selectedName;
  }
  // A symbol face that cannot be sent (an installed face of another format) is shown in the
  // Symbol font every interpreter holds, in its own encoding, which is the character set's.
  const bool standardSymbol = name.empty() && m_realized.charSet == SYMBOL_CHARSET;
  if (standardSymbol) name = "Symbol";
  name = PSName(name);
  const bool reencode = !convertedTrueType && !standardSymbol &&
                        m_realized.charSet != SHIFTJIS_CHARSET &&
                        m_fontMetrics.family != (FF_DECORATIVE >> 4);
  const long em = long(m_fontMetrics.height - m_fontMetrics.internalLeading);
  if (reencode) {
    EmitFormat(w, true, "/%s/%sWE we %d %ld %ld %ld fnt ", name.c_str(), name.c_str(), int(italic),
               long(m_fontMetrics.ascent), long(m_xSize), em);
  } else {
    EmitFormat(w, true, "/%s %d %ld %ld %ld fnt ", name.c_str(), int(italic),
               long(m_fontMetrics.ascent), long(m_xSize), em);
  }
  m_state.font = m_realized;
}

int16_t CPostScriptDevice::TextOut(const char* text, uint16_t length, geometry::PointL origin,
                                   const int32_t* advances,
                                   const graphics::CInteriorFill* background,
                                   const graphics::DrawState& state) {
  PSWriter* w = Writer();
  if (!w || !text) return 0;
  const bool stroke = WantsStroke(state.line);
  const bool fill = state.fill && state.fill->Kind() != graphics::FILLKIND_NONE;
  if (!stroke && !fill) return 0;
  RealizeFont(state.font);
  SelectTextFont();

  // The text matrix: a rotation by the escapement about the origin, moved to the position.
  geometry::AffineMatrix matrix = geometry::kIdentityMatrix;
  int64_t x = origin.x, y = origin.y;
  if (m_realized.angle != 0) {
    int32_t angle = m_realized.angle;
    if (angle > 1800) angle -= 3600;
    geometry::RotateMatrixAbout({0, 0}, angle * 3.14159265358979323846 / 1800, matrix);
    matrix.dx += double(origin.x);
    matrix.dy += double(origin.y);
    x = y = 0;
  }
  SetPSMatrix(*this, &matrix);

  const graphics::ColorSpec* fillColor = state.fill ? state.fill->GetForeColor() : nullptr;
  bool solid = state.fill && state.fill->Kind() == graphics::FILLKIND_SOLID && fillColor;
  if (solid && stroke) {
    const auto* line = state.line;
    solid = line->Kind() == graphics::LINEFILL_SOLID &&
            static_cast<const graphics::CSolidLineFill*>(line)->DashStyle() == 0 &&
            graphics::EqualColorSpecs(*line->GetForeColor(), *fillColor);
  }
  // Outlines are painted with the fill, or with its colour when the device cannot fill
  // with it.
  graphics::DrawState paint = state;
  graphics::CSolidFill substitute(fillColor ? *fillColor : graphics::MakeRgbColor(0, 0, 0),
                                  graphics::FILLRULE_WINDING);
  if (fill && state.fill->Kind() != graphics::FILLKIND_SOLID &&
      state.fill->Kind() != graphics::FILLKIND_PATTERN &&
      state.fill->Kind() != graphics::FILLKIND_IMAGE)
    paint.fill = &substitute;
  paint.fillRule = graphics::FILLRULE_WINDING;

  const bool doubleByte = m_realized.charSet == SHIFTJIS_CHARSET;
  int64_t runWidth = 0;
  if (advances) {
    for (uint16_t i = 0; i < length; ++i) runWidth += advances[i];
  } else {
    runWidth = RunWidth(text, length);
  }
  const long width = long(std::clamp<int64_t>(runWidth, -0x7FFFFFFF, 0x7FFFFFFF));

  if (background && background->Kind() == graphics::FILLKIND_SOLID && length > 0) {
    SetPSColor(*this, *background->GetForeColor());
    const long height = long(m_fontMetrics.height);
    EmitFormat(*w, true, "%ld %ld %ld %ld %d rt ", height, width, long(x), long(y), 1);
    graphics::EmitString(*w, "f ", true, false);
  }
  auto rule = [&](int kind) {
    if (solid) SetPSColor(*this, *fillColor);
    EmitFormat(*w, true, "%ld %ld %ld %d %d ul ", width, long(x), long(y), solid ? 1 : 0, kind);
    if (!solid) PaintCurrentPath(fill, stroke, paint);
  };
  if (m_realized.style & graphics::FONTSTYLE_UNDERLINE) rule(1);

  const uint8_t lowest = doubleByte ? 0 : m_fontMetrics.firstChar;
  const uint8_t highest = doubleByte ? 255 : m_fontMetrics.lastChar;
  const uint8_t fallback = m_fontMetrics.defaultChar;
  char literal[4 * kRunChars + 8];
  int64_t at = x;
  if (solid) SetPSColor(*this, *fillColor);
  for (uint16_t i = 0; i < length;) {
    uint16_t n = CharBytes(text, length, i, doubleByte);
    int64_t step = 0;
    if (advances) {
      for (uint16_t k = 0; k < n; ++k) step += advances[i + k];
    } else if (solid) {
      // Without advances the run goes out whole, cut at character boundaries.
      uint16_t end = i;
      while (end < length && end - i < kRunChars)
        end = uint16_t(end + CharBytes(text, length, end, doubleByte));
      if (end - i > kRunChars) end = uint16_t(end - 2);  // a pair would pass the limit
      n = uint16_t(end - i);
      step = RunWidth(text + i, n);
    } else {
      step = RunWidth(text + i, n);
    }
    graphics::FormatPSString(literal, sizeof literal, text + i, n, lowest, highest, fallback);
    if (solid) {
      EmitFormat(*w, true, "%s%ld %ld to ", literal, long(at), long(y));
    } else {
      SetPSMatrix(*this, &matrix);
      EmitFormat(*w, true, "%s%ld %ld tp ", literal, long(at), long(y));
      PaintCurrentPath(fill, stroke, paint);
    }
    at += step;
    i = uint16_t(i + n);
  }
  if (m_realized.style & graphics::FONTSTYLE_STRIKEOUT) {
    SetPSMatrix(*this, &matrix);
    rule(0);
  }
  SetPSMatrix(*this, nullptr);
  return 1;
}

geometry::PointL CPostScriptDevice::GetTextExtent(const char* text, uint16_t length,
                                                  const graphics::DrawState& state) {
  RealizeFont(state.font);
  if (!text) return {0, m_fontMetrics.height};
  return {RunWidth(text, length), m_fontMetrics.height};
}

int16_t CPostScriptDevice::GetTextFace(char* buffer, int16_t size,
                                       const graphics::DrawState& state) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  RealizeFont(state.font);
  if (m_downloaded) {
    const size_t n = std::min<size_t>(m_downloaded->face.size(), size_t(size - 1));
    std::memcpy(buffer, m_downloaded->face.data(), n);
    buffer[n] = 0;
    return int16_t(n);
  }
  if (m_inner) return m_inner->GetTextFace(buffer, size, state);
  return 0;
}

int16_t CPostScriptDevice::GetTextMetrics(TEXTMETRIC& metrics, const graphics::DrawState& state) {
  RealizeFont(state.font);
  if (!graphics::GetRecordTextMetrics(graphics::Engine().memoryDC, m_realized, metrics))
    metrics = TEXTMETRIC{};
  return 1;
}

int16_t CPostScriptDevice::EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data) {
  return m_inner ? m_inner->EnumFonts(face, callback, data) : 0;
}

}  // namespace printing
