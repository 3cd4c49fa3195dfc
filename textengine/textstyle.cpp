/*
 * Creates, fills, copies and compares text style records and translates their script flags for
 * measuring. InitTextStyle is the one place that writes a whole record; clearing and copying both
 * go through it, so a new field has to be added there and in the comparison. Each record gets its
 * own duplicate of the drop cap font, and the old one is freed when it is replaced.
 */
#include "textengine/textstyle.h"

#include <cstring>

#include "foundation/alloc.h"

namespace textengine {

std::unique_ptr<graphics::FontRecord> DuplicateFontRecord(const graphics::FontRecord& font) {
  auto copy = foundation::TryNew<graphics::FontRecord>();
  // The byte copy relies on the font record being plain data that owns nothing.
  if (copy) std::memcpy(static_cast<void*>(copy.get()), &font, sizeof(graphics::FontRecord));
  return copy;
}

TextStyleRecord& InitTextStyle(uint8_t flags, int32_t first, int32_t second, int32_t wordSpacing,
                               int32_t tracking, int16_t value16,
                               const graphics::FontRecord* dropCapFont, TextStyleRecord& record) {
  record.flags = flags;
  record.first = first;
  record.second = second;
  record.wordSpacing = wordSpacing;
  record.tracking = tracking;
  record.value16 = value16;
  // If the duplicate cannot be made, the record ends up without drop caps and the caller is not
  // told.
  record.dropCapFont = dropCapFont ? DuplicateFontRecord(*dropCapFont) : nullptr;
  return record;
}

TextStyleRecord& ZeroTextStyle(TextStyleRecord& record) {
  return InitTextStyle(0, 0, 0, 0, 0, 0, nullptr, record);
}

TextStyleRecord& CopyTextStyle(const TextStyleRecord& source, TextStyleRecord& target) {
  // Skips a needless duplicate, whose failure would cost the record its own font.
  if (&source == &target) return target;
  return InitTextStyle(source.flags, source.first, source.second, source.wordSpacing,
                       source.tracking, source.value16, source.dropCapFont.get(), target);
}

bool TextStylesEqual(const TextStyleRecord& a, const TextStyleRecord& b) {
  return a.flags == b.flags && a.first == b.first && a.second == b.second &&
         a.wordSpacing == b.wordSpacing && a.tracking == b.tracking && a.value16 == b.value16 &&
         a.dropCapFont == b.dropCapFont;
}

void SetStyleFont(const graphics::FontRecord* font, TextStyleRecord& record) {
  // The copy is made before the old font goes, so a record's own font may be passed.
  std::unique_ptr<graphics::FontRecord> copy = font ? DuplicateFontRecord(*font) : nullptr;
  record.dropCapFont = std::move(copy);
}

int16_t FreeTextStyleFont(TextStyleRecord& record) {
  record.dropCapFont.reset();
  return 0;
}

// The two sets of bits are not interchangeable, as subscript and superscript swap values: style
// flags 0x05, subscript with small capitals, become 0x06. A null style means no variant.
uint8_t ScriptVariantOfStyle(const TextStyleRecord* style) {
  if (!style) return 0;
  uint8_t v = 0;
  if (style->flags & TEXTSTYLE_SUPERSCRIPT) v |= VARIANT_SUPERSCRIPT;
  if (style->flags & TEXTSTYLE_SUBSCRIPT) v |= VARIANT_SUBSCRIPT;
  if (style->flags & TEXTSTYLE_SMALL_CAPS) v |= VARIANT_SMALL_CAPS;
  return v;
}

}  // namespace textengine
