// The text side of the CGM export device: a text run as CGM font, height, spacing,
// orientation and one text element.
#include <cmath>
#include <cstring>
#include <string>

#include "geometry/fixedtrig.h"
#include "graphics/fontrecord.h"
#include "translate/cgm/cgibinding.h"
#include "translate/cgm/cgidevice.h"

namespace translate {

using geometry::PointL;

namespace {

// Both factors carry 14 fraction bits, so 16384 leaves a value unchanged and Scaled(100, 8192)
// gives 50. The product is formed in 64 bits and divided before it is narrowed; the division drops
// the remainder towards zero.
int32_t Scaled(int64_t value, int32_t fixed) {
  return int32_t(value * fixed / 16384);
}

}  // namespace

// Measures the run first, then sends colour, background box, font and finally geometry with the
// text. The box has to go out before the text, or it would cover it. An empty run or a closed
// device also answers 1.
int16_t CCgiDevice::TextOut(const char* text, uint16_t length, PointL origin,
                            const int32_t* advances, const graphics::CInteriorFill* background,
                            const graphics::DrawState& state) {
  if (!m_open || !text || length == 0) return 1;
  // The measuring and output calls take a C string, while the caller's run is bounded only by its
  // length; the copy supplies the terminating zero.
  const std::string copy(text, length);
  const PointL extent = GetTextExtent(copy.c_str(), length, state);
  TEXTMETRIC tm{};
  GetTextMetrics(tm, state);
  char face[33] = "";
  GetTextFace(face, 32, state);
  face[32] = '\0';
  int32_t extra = 0;
  // One extra spacing serves the whole run, taken from its first character: an advance of 12
  // against a natural width of 10 gives 2.
  if (advances) extra = advances[0] - GetTextExtent(copy.c_str(), 1, state).x;
  const graphics::CInteriorFill* fill = state.fill;
  if (fill &&
      (fill->Kind() == graphics::FILLKIND_SOLID || fill->Kind() == graphics::FILLKIND_PATTERN ||
       fill->Kind() == graphics::FILLKIND_GRADIENT))
    SendColor(CGI_SET_TEXT_COLR, fill->GetForeColor(), m_state.textCache);
  const int16_t escapement = state.font ? state.font->angle : 0;
  if (background && background->Kind() != graphics::FILLKIND_NONE) {
    // The box is turned with the text: its height runs along (-s, c) and its width along (c, s).
    // With s = 0, c = 16384, origin (10, 10) and extent (200, 40) the corners are (10, 10), (10,
    // 50), (210, 50), (210, 10), in order round the outline.
    const int32_t s = geometry::FixedSin(escapement), c = geometry::FixedCos(escapement);
    const PointL p0 = origin;
    const PointL p1 = {origin.x - Scaled(extent.y, s), origin.y + Scaled(extent.y, c)};
    const PointL p2 = {p1.x + Scaled(extent.x, c), p1.y + Scaled(extent.x, s)};
    const PointL p3 = {origin.x + Scaled(extent.x, c), origin.y + Scaled(extent.x, s)};
    SendColor(CGI_SET_FILL_COLR, background->GetForeColor(), m_state.fillCache);
    SendEdgeAndLineColor(background->GetForeColor());
    SetEdgeVisible(0);
    SetInteriorStyle(1);
    const CgiPoint box[4] = {MakeCgiPoint(p0.x, p0.y), MakeCgiPoint(p1.x, p1.y),
                             MakeCgiPoint(p2.x, p2.y), MakeCgiPoint(p3.x, p3.y)};
    CallCgi<CgiPointsProc>(CGI_POLYGON, m_state.handle, int16_t(4),
                           static_cast<const CgiPoint*>(box));
  }
  const uint16_t style = state.font ? state.font->style : 0;
  // A font weight of 0 counts as unset, so the weight of the measured font stands in.
  const int16_t weight = state.font && state.font->weight ? state.font->weight : tm.tmWeight;
  SetCgiFontClass(int16_t((tm.tmPitchAndFamily >> 4) & 0x0F), style, weight, face);
  SetCgiTextGeometry(extra, escapement, copy.c_str(), origin, tm.tmAscent,
                     tm.tmHeight - tm.tmInternalLeading);
  return 1;
}

int16_t CgiUnderlineMode(uint16_t style) {
  const bool underline = style & graphics::FONTSTYLE_UNDERLINE;
  const bool strike = style & graphics::FONTSTYLE_STRIKEOUT;
  return underline && strike ? 6 : strike ? 4 : underline ? 2 : 0;
}

// The underline mode goes out before the name comparison, so a run that changes only its underline
// still updates it. The font itself is sent only when its name differs from the last one selected.
void CCgiDevice::SetCgiFontClass(int16_t family, uint16_t style, int16_t weight, const char* face) {
  const int16_t mode = CgiUnderlineMode(style);
  const CgiColor color = ColorIndex(m_state.lineCache);
  CallCgi<CgiUnderlineProc>(CGI_SET_UNDERLINE_MODE, m_state.handle, mode, &color);
  const std::string name =
      CgmFontName(family, weight, (style & graphics::FONTSTYLE_ITALIC) != 0, face);
  if (name == m_state.fontName) return;
  const uint16_t n = m_block && m_block->fonts ? m_block->fontCount : 0;
  for (uint16_t i = 0; i < n; ++i) {
    if (m_block->fonts[i] && name == m_block->fonts[i]) {
      // Remembered only on a match: a name that is not in the block's list leaves the selected
      // font alone and is looked up again next time. The index sent counts from 1.
      m_state.fontName = name;
      CallCgi<CgiWordProc>(CGI_SET_TEXT_FONT_IND, m_state.handle, int16_t(i + 1));
      return;
    }
  }
}

void CCgiDevice::SetCgiTextGeometry(int32_t extraSpacing, int16_t escapement, const char* text,
                                    PointL anchor, int32_t baseline, int32_t textHeight) {
  const int16_t h = m_state.handle;
  // The adjustment is a percentage: 70 with a text height of 200 gives 140. The spacing below is a
  // fraction of this result, so it depends on the rounded height.
  const int32_t height =
      int32_t(std::lround(double(m_state.capHeightAdjust) * 0.01 * double(textHeight)));
  const CgiVdc vh = MakeCgiVdc(height);
  CallCgi<CgiVdcProc>(CGI_SET_CHAR_HT, h, &vh);
  m_state.lastCharHeight = height;
  // A height that rounds to 0 has no spacing to speak of.
  if (height != 0)
    CallCgi<CgiRealProc>(CGI_SET_CHAR_SPACE, h, double(extraSpacing) / double(height));
  const int32_t s = geometry::FixedSin(escapement), c = geometry::FixedCos(escapement);
  // Dividing by 163 brings 16384 down to 100, so the up vector (s, -c) and the base vector (c, s)
  // keep two digits of direction and stay perpendicular.
  const CgiVdc ux = MakeCgiVdc(s / 163), uy = MakeCgiVdc(-c / 163), bx = MakeCgiVdc(c / 163),
               by = MakeCgiVdc(s / 163);
  CallCgi<CgiOrientationProc>(CGI_SET_CHAR_ORI, h, &ux, &uy, &bx, &by);
  m_state.lastTextAngle = escapement;
  // The origin is the top of the run, but the text is placed by its baseline, so the anchor moves
  // by the ascent along the same turned direction as the box height.
  const CgiPoint at = MakeCgiPoint(anchor.x - Scaled(baseline, s), anchor.y + Scaled(baseline, c));
  CallCgi<CgiTextOutProc>(CGI_TEXT, h, &at, int16_t(1), text);
}

}  // namespace translate
