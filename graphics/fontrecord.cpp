/*
 * Converts between GDI's LOGFONT and the packed FontRecord. The trip is not lossless: sizes
 * saturate on the way out, and LOGFONT fields without a counterpart in the record come back as 0.
 */
#include "graphics/fontrecord.h"

#include <algorithm>
#include <cstring>

namespace graphics {

FontRecord FontRecordFromLogFont(const LOGFONT& lf) {
  FontRecord r;
  r.width = lf.lfWidth;
  r.height = lf.lfHeight;
  r.weight = lf.lfWeight;
  r.angle = lf.lfEscapement;
  r.charSet = lf.lfCharSet;
  r.style =
      uint16_t((lf.lfItalic ? FONTSTYLE_ITALIC : 0) | (lf.lfUnderline ? FONTSTYLE_UNDERLINE : 0) |
               (lf.lfStrikeOut ? FONTSTYLE_STRIKEOUT : 0));
  // Copies the full 32 bytes, terminated or not; the next line cuts an unterminated name to 31
  // characters.
  std::memcpy(r.faceName, lf.lfFaceName, sizeof r.faceName);
  r.faceName[sizeof r.faceName - 1] = 0;
  return r;
}

LOGFONT FontRecordToLogFont(const FontRecord& r) {
  LOGFONT lf{};
  // Sizes beyond GDI's 16 bits saturate rather than wrap.
  const int32_t height = r.height, width = r.width;
  // The range is symmetric, so 40000 gives 32767 and -40000 gives -32767, keeping the sign.
  lf.lfHeight = int16_t(std::clamp(height, -32767, 32767));
  lf.lfWidth = int16_t(std::clamp(width, -32767, 32767));
  lf.lfEscapement = lf.lfOrientation = r.angle;
  lf.lfWeight = r.weight;
  lf.lfItalic = (r.style & FONTSTYLE_ITALIC) ? 1 : 0;
  lf.lfUnderline = (r.style & FONTSTYLE_UNDERLINE) ? 1 : 0;
  lf.lfStrikeOut = (r.style & FONTSTYLE_STRIKEOUT) ? 1 : 0;
  lf.lfCharSet = r.charSet;
  // Guards the copy below, which writes the record's whole name array into the LOGFONT.
  static_assert(sizeof lf.lfFaceName >= sizeof r.faceName);
  std::memcpy(lf.lfFaceName, r.faceName, sizeof r.faceName);
  lf.lfFaceName[sizeof r.faceName - 1] = 0;
  return lf;
}

}  // namespace graphics
