// Text style records: the character effects a font record does not hold (subscript,
// superscript, small capitals, word spacing, tracking, drop caps), with the mask that selects
// fields to change. The drop cap font is always the record's own copy.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/fontrecord.h"

namespace textengine {

enum : uint8_t {
  TEXTSTYLE_SUBSCRIPT = 0x01,
  TEXTSTYLE_SUPERSCRIPT = 0x02,
  TEXTSTYLE_SMALL_CAPS = 0x04,
};

// The fields an application of a style changes; no mask means every field.
enum : uint16_t {
  STYLEMASK_WORD_SPACING = 0x01,
  STYLEMASK_TRACKING = 0x02,
  STYLEMASK_VALUE16 = 0x04,
  STYLEMASK_DROP_CAP = 0x08,
  STYLEMASK_FLAGS = 0x10,
};
using TextStyleMask = uint16_t;

struct TextStyleRecord {
  TextStyleRecord() = default;
  TextStyleRecord(const TextStyleRecord&) = delete;
  TextStyleRecord& operator=(const TextStyleRecord&) = delete;

  uint8_t flags = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t wordSpacing = 0;
  int32_t tracking = 0;
  int16_t value16 = 0;
  // Drop caps are on while there is one; their height is its size.
  std::unique_ptr<graphics::FontRecord> dropCapFont;
};

// A heap copy of a font record; null when memory runs out.
std::unique_ptr<graphics::FontRecord> DuplicateFontRecord(const graphics::FontRecord& font);

TextStyleRecord& InitTextStyle(uint8_t flags, int32_t first, int32_t second, int32_t wordSpacing,
                               int32_t tracking, int16_t value16,
                               const graphics::FontRecord* dropCapFont, TextStyleRecord& record);
TextStyleRecord& ZeroTextStyle(TextStyleRecord& record);
TextStyleRecord& CopyTextStyle(const TextStyleRecord& source, TextStyleRecord& target);
// Drop cap fonts compare as pointers: two records that both have one are unequal.
bool TextStylesEqual(const TextStyleRecord& a, const TextStyleRecord& b);
void SetStyleFont(const graphics::FontRecord* font, TextStyleRecord& record);
int16_t FreeTextStyleFont(TextStyleRecord& record);

// The script variant a style asks characters to be measured in: 0x01 superscript, 0x02
// subscript, 0x04 small capitals (the measuring functions' bits, not the style's).
enum : uint8_t {
  VARIANT_SUPERSCRIPT = 0x01,
  VARIANT_SUBSCRIPT = 0x02,
  VARIANT_SMALL_CAPS = 0x04,
};
uint8_t ScriptVariantOfStyle(const TextStyleRecord* style);

}  // namespace textengine
