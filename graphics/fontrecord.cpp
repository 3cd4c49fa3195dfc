#include "graphics/fontrecord.h"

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
  std::memcpy(r.faceName, lf.lfFaceName, sizeof r.faceName);
  r.faceName[sizeof r.faceName - 1] = 0;
  return r;
}

}  // namespace graphics
