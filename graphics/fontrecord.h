// The engine's description of a font: what the render contexts realise and the
// stock font records made at engine start-up from the Windows stock fonts.
#pragma once

#include <cstdint>

#include "win/font.h"

namespace graphics {

enum : uint16_t {
  FONTSTYLE_ITALIC = 0x0001,
  FONTSTYLE_UNDERLINE = 0x0002,
  FONTSTYLE_STRIKEOUT = 0x0004,
};

#pragma pack(push, 1)
struct FontRecord {
  int32_t width = 0;
  int32_t height = 0;
  int16_t weight = 0;
  int16_t angle = 0;  // tenths of a degree
  uint8_t charSet = 0;
  uint16_t style = 0;
  char faceName[32] = {};
  int16_t fontClass = 0;  // 1 TrueType, 2 ATM, 3 other listed face, 4 device face
};
#pragma pack(pop)
static_assert(sizeof(FontRecord) == 49, "font record");

// A record from a LOGFONT: sizes sign-extended, the three style bytes as style bits,
// the face name always terminated, font class 0.
FontRecord FontRecordFromLogFont(const LOGFONT& lf);
// A zeroed LOGFONT with the record's sizes (saturated to 16 bits), its angle as escapement and
// orientation, weight, style bytes, character set and face; precision, quality and pitch 0.
LOGFONT FontRecordToLogFont(const FontRecord& record);

}  // namespace graphics
