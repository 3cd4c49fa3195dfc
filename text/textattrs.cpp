/*
 * Keeps the text attributes that are being edited (character, script flags, paragraph and
 * background) in shared contexts, and moves them between engine records, the selected text and the
 * profile's default style. Setters write one field, note it in the context's change mask, clear
 * its mixed bit and notify listeners; appliers feed whole records through those setters, and
 * getters build records back. A selected text symbol is scanned run by run into a scan state,
 * which is then poured into the contexts. With no single text selected, the contexts return to
 * their stored defaults. The apply masks leave out changed fields that are still mixed.
 */
#include "text/textattrs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/dimension.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "document/transformqueries.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "graphics/engine.h"
#include "graphics/fontlist.h"
#include "graphics/stockattributes.h"
#include "nativefile/profiledocument.h"
#include "text/fontlist.h"
#include "text/linelengthlabel.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textrecord.h"

namespace text {

using foundation::CStateContext;
using textengine::ParagraphRecord;
using textengine::TabStop;
using textengine::TextStyleRecord;

namespace {

// Where the profile document keeps the default text style.
constexpr uint16_t kDefaultStyleSection = 109;
constexpr uint16_t kDefaultStyleEntry = 100;
constexpr uint16_t kDefaultStyleItem = 1002;

// The common rule of the setters: a new value, or any value over a mixed one, is stored with
// the field's change bits; the mixed bit is cleared; the context is marked changed in any case.
template <class Context, class Mask, class Mixed, class T>
int16_t SetField(Context& c, Mask& mask, Mixed& mixed, T& field, T value, Mask bits, Mixed mixedBit,
                 const CStateListener* sender, bool reset) {
  // Callers such as SetSuperscript open a batch of their own around this one, so batches nest and
  // each token has to go back to the context that issued it.
  const CStateContext::BatchToken token = c.BeginBatch();
  // The clearing comes before the comparison, so after a reset the mask holds this field's bits if
  // the value changed and nothing otherwise. Without a reset the bits add up over several calls.
  if (reset) mask = 0;
  // The old mixed state is read before it is cleared, because a mixed field counts as changed even
  // when the new value equals the stored one: choosing bold over partly bold text whose context
  // already says 1 must still mark the field.
  const bool wasMixed = (mixed & mixedBit) != 0;
  if (value != field || wasMixed) {
    field = value;
    mask = Mask(mask | bits);
  }
  if (wasMixed) mixed = Mixed(mixed & ~mixedBit);
  c.NotifyChange(sender);
  return c.EndBatch(token, sender);
}

// The value has to have exactly the field's type, since T is deduced from both. That is why
// callers cast computed values before they pass them.
template <class T>
int16_t SetChar(T& field, T value, uint16_t bits, uint8_t mixedBit, const CStateListener* sender,
                bool reset) {
  CCharAttrContext& c = CharAttrContext();
  return SetField(c, c.changeMask, c.mixed, field, value, bits, mixedBit, sender, reset);
}

template <class T>
int16_t SetFlag(T& field, T value, uint16_t bits, uint8_t mixedBit, const CStateListener* sender,
                bool reset) {
  CTextFlagsContext& c = TextFlagsContext();
  return SetField(c, c.changeMask, c.mixed, field, value, bits, mixedBit, sender, reset);
}

// Paragraph changes use a 32-bit mask and 16 mixed bits, wider than those of the other two
// contexts. The upper half of the mask is read separately by GetParagraphExtraApplyMask.
template <class T>
int16_t SetParagraph(T& field, T value, uint32_t bits, uint16_t mixedBit,
                     const CStateListener* sender, bool reset) {
  CParagraphAttrContext& c = ParagraphAttrContext();
  return SetField(c, c.changeMask, c.mixed, field, value, bits, mixedBit, sender, reset);
}

// The default font record of the engine, the base of drop-cap fonts.
graphics::FontRecord DefaultFont() {
  const graphics::FontRecord* standard = graphics::Engine().defaultFontRecord;
  return standard ? *standard : graphics::FontRecord{};
}

int16_t StyleBit(const TextStyleRecord& style, uint8_t bit) {
  return int16_t((style.flags & bit) ? 1 : 0);
}

}  // namespace

CParagraphAttrContext::CParagraphAttrContext() {
  InitParagraphContext(*this);
}

// Serves both the constructor and ResetTextAttributeContexts, so it writes the fields directly,
// with no notification and no change bits. Listeners hear nothing of a reset made this way.
void InitParagraphContext(CParagraphAttrContext& paragraph) {
  paragraph.storedVertical = 0;
  textengine::InitParagraphRecord(paragraph.stored);
  paragraph.changeMask = 0;
  paragraph.rightMargin = paragraph.leftMargin = paragraph.spaceBefore = paragraph.spaceAfter = 0;
  paragraph.leading = paragraph.firstIndent = 0;
  paragraph.alignment = HALIGN_LEFT;
  paragraph.paragraphWord = 1;
  paragraph.vertical = VCODE_TOP;
  paragraph.hyphenation = 0;
  paragraph.tabs.clear();
  // Without memory for them the context has no tab stops.
  (void)foundation::TryAllocate([&] {
    paragraph.tabs.resize(kDefaultTabCount);
    // The stops are evenly spaced from zero: index 0 lies at 0, index 1 at one step, index 2 at
    // two steps.
    for (int16_t i = 0; i < kDefaultTabCount; ++i)
      paragraph.tabs[size_t(i)].position = i * kDefaultTabStep;
  });
  // The count is taken from the vector rather than from the constant, so it is 0 after a failed
  // allocation. TabStopsDiffer indexes the vector by this count and relies on the two agreeing.
  paragraph.tabCount = int16_t(paragraph.tabs.size());
  paragraph.mixed = 0;
}

CTextBackgroundContext::CTextBackgroundContext() {
  // A clone of the engine's default solid fill, until the first change.
  const graphics::CInteriorFill* fill = graphics::StockAttributes().solidFill.get();
  if (fill) SetObjectClone(fill, nullptr);
}

// The contexts are function-local statics: each is built on first use and is the one instance
// shared by the setters, appliers and scan. A reference taken from here stays valid between calls,
// but its fields change with any setter.
CCharAttrContext& CharAttrContext() {
  static CCharAttrContext context;
  return context;
}

CTextFlagsContext& TextFlagsContext() {
  static CTextFlagsContext context;
  return context;
}

CParagraphAttrContext& ParagraphAttrContext() {
  static CParagraphAttrContext context;
  return context;
}

CTextBackgroundContext& TextBackgroundContext() {
  static CTextBackgroundContext context;
  return context;
}

CStateContext& FontListState() {
  static CStateContext context;
  return context;
}

// The character setters.

int16_t SetCharFace(int16_t index, const CStateListener* sender, bool reset) {
  CCharAttrContext& c = CharAttrContext();
  const CStateContext::BatchToken token = c.BeginBatch();
  if (reset) c.changeMask = 0;
  const bool wasMixed = (c.mixed & CHARMIXED_FACE) != 0;
  if (index != c.face || wasMixed) {
    c.face = index;
    const FontListEntry* entry = GetFontListEntry(index);
    c.family = entry ? entry->face.fontClass : 0;
    c.changeMask |= CHARCHANGE_FACE;
  }
  if (wasMixed) c.mixed &= uint8_t(~CHARMIXED_FACE);
  c.NotifyChange(sender);
  return c.EndBatch(token, sender);
}

// Sizes under the minimum are raised before the comparison, so a repeated request for a too small
// size finds the clamped value already stored and sets no change bit.
int16_t SetCharSize(int32_t size, const CStateListener* sender, bool reset) {
  if (size < kMinTextSize) size = kMinTextSize;
  return SetChar(CharAttrContext().size, size, CHARCHANGE_SIZE, CHARMIXED_SIZE, sender, reset);
}

int16_t SetCharBold(int16_t bold, const CStateListener* sender, bool reset) {
  return SetChar(CharAttrContext().bold, bold, CHARCHANGE_BOLD, CHARMIXED_BOLD, sender, reset);
}

int16_t SetCharItalic(int16_t italic, const CStateListener* sender, bool reset) {
  return SetChar(CharAttrContext().italic, italic, CHARCHANGE_ITALIC, CHARMIXED_ITALIC, sender,
                 reset);
}

int16_t SetCharUnderline(int16_t underline, const CStateListener* sender, bool reset) {
  return SetChar(CharAttrContext().underline, underline, CHARCHANGE_UNDERLINE, CHARMIXED_UNDERLINE,
                 sender, reset);
}

// The flags setters.

int16_t SetSmallCaps(int16_t on, const CStateListener* sender, bool reset) {
  return SetFlag(TextFlagsContext().smallCaps, on, FLAGSCHANGE_SCRIPT, FLAGSMIXED_SMALL_CAPS,
                 sender, reset);
}

// Superscript and subscript exclude each other. Switching one on clears the other within the same
// batch; switching one off leaves the other as it is. Both report through the same change bit, so
// a receiver has to take the script flags together.
int16_t SetSuperscript(int16_t on, const CStateListener* sender, bool reset) {
  CTextFlagsContext& c = TextFlagsContext();
  const CStateContext::BatchToken token = c.BeginBatch();
  SetFlag(c.superscript, on, FLAGSCHANGE_SCRIPT, FLAGSMIXED_SUPERSCRIPT, sender, reset);
  if (on && c.subscript) {
    c.subscript = 0;
    c.changeMask |= FLAGSCHANGE_SCRIPT;
  }
  return c.EndBatch(token, sender);
}

int16_t SetSubscript(int16_t on, const CStateListener* sender, bool reset) {
  CTextFlagsContext& c = TextFlagsContext();
  const CStateContext::BatchToken token = c.BeginBatch();
  SetFlag(c.subscript, on, FLAGSCHANGE_SCRIPT, FLAGSMIXED_SUBSCRIPT, sender, reset);
  if (on && c.superscript) {
    c.superscript = 0;
    c.changeMask |= FLAGSCHANGE_SCRIPT;
  }
  return c.EndBatch(token, sender);
}

int16_t SetWordSpacing(int32_t value, const CStateListener* sender, bool reset) {
  return SetFlag(TextFlagsContext().wordSpacing, value, FLAGSCHANGE_WORD_SPACING,
                 FLAGSMIXED_WORD_SPACING, sender, reset);
}

int16_t SetTracking(int32_t value, const CStateListener* sender, bool reset) {
  return SetFlag(TextFlagsContext().tracking, value, FLAGSCHANGE_TRACKING, FLAGSMIXED_TRACKING,
                 sender, reset);
}

int16_t SetDropCapHeight(int16_t percent, const CStateListener* sender, bool reset) {
  return SetFlag(TextFlagsContext().dropCapHeight, percent, FLAGSCHANGE_DROP_CAP,
                 FLAGSMIXED_DROP_CAP_HEIGHT, sender, reset);
}

// Unlike the setters built on SetField, this one returns 0 and notifies nobody when the value is
// unchanged, and it has no reset: its change bit is added to whatever the mask already holds.
int16_t SetDropCapFlag(int16_t on, const CStateListener* sender) {
  CTextFlagsContext& c = TextFlagsContext();
  if (on == c.dropCap) return 0;
  c.dropCap = on;
  c.changeMask |= FLAGSCHANGE_DROP_CAP;
  return c.NotifyChange(sender);
}

// The paragraph setters.

int16_t SetRightMargin(int32_t value, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().rightMargin, value,
                      uint32_t(textengine::PARAMASK_RIGHT_MARGIN), PARAMIXED_RIGHT_MARGIN, sender,
                      reset);
}

int16_t SetLeftMargin(int32_t value, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().leftMargin, value,
                      uint32_t(textengine::PARAMASK_LEFT_MARGIN), PARAMIXED_LEFT_MARGIN, sender,
                      reset);
}

int16_t SetSpaceBefore(int32_t value, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().spaceBefore, value,
                      uint32_t(textengine::PARAMASK_SPACE_BEFORE), PARAMIXED_SPACE_BEFORE, sender,
                      reset);
}

int16_t SetSpaceAfter(int32_t value, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().spaceAfter, value,
                      uint32_t(textengine::PARAMASK_SPACE_AFTER), PARAMIXED_SPACE_AFTER, sender,
                      reset);
}

// Negative leading is stored as 0, so the value in the context is never below zero after this
// call.
int16_t SetLeading(int32_t value, const CStateListener* sender, bool reset) {
  if (value < 0) value = 0;
  return SetParagraph(ParagraphAttrContext().leading, value, uint32_t(textengine::PARAMASK_LEADING),
                      PARAMIXED_LEADING, sender, reset);
}

// Only the low byte of the code is kept: 0x0102 becomes 2, and -1 becomes 255. CodeToAlignment
// later reads any code of 5 or more as left alignment.
int16_t SetHorizontalAlignment(int16_t code, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().alignment, int16_t(uint16_t(code) % 256),
                      uint32_t(textengine::PARAMASK_ALIGNMENT), PARAMIXED_ALIGNMENT, sender, reset);
}

int16_t SetFirstIndent(int32_t value, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().firstIndent, value,
                      uint32_t(textengine::PARAMASK_FIRST_INDENT), PARAMIXED_FIRST_INDENT, sender,
                      reset);
}

int16_t SetParagraphWord(int16_t value, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().paragraphWord, value,
                      uint32_t(textengine::PARAMASK_PARAGRAPH_WORD), PARAMIXED_PARAGRAPH_WORD,
                      sender, reset);
}

int16_t SetVerticalAlignment(int16_t code, const CStateListener* sender, bool reset) {
  return SetParagraph(ParagraphAttrContext().vertical, int16_t(uint16_t(code) % 256),
                      uint32_t(PARACHANGE_VERTICAL), PARAMIXED_VERTICAL, sender, reset);
}

// Hyphenation has no mixed bit, so only a real difference sets the change bit. Listeners are
// notified even when the value stays the same.
int16_t SetHyphenation(int16_t on, const CStateListener* sender) {
  CParagraphAttrContext& c = ParagraphAttrContext();
  if (on != c.hyphenation) {
    c.hyphenation = on;
    c.changeMask |= PARACHANGE_HYPHENATION;
  }
  return c.NotifyChange(sender);
}

// Stops are compared in order, so the same positions in another order count as different. A null
// array with a positive count also differs, while a count of 0 against an empty list is equal
// whatever the pointer.
bool TabStopsDiffer(const TabStop* tabs, int16_t count) {
  const CParagraphAttrContext& c = ParagraphAttrContext();
  if (count != c.tabCount) return true;
  for (int16_t i = 0; i < count; ++i) {
    if (!tabs || !(tabs[i] == c.tabs[size_t(i)])) return true;
  }
  return false;
}

// The reset takes effect even when the stops turn out equal and the method returns early, in which
// case there is no notification. A negative count is treated as 0, which empties the list.
int16_t SetTabStops(const TabStop* tabs, int16_t count, const CStateListener* sender, bool reset) {
  CParagraphAttrContext& c = ParagraphAttrContext();
  if (reset) c.changeMask = 0;
  if (count < 0) count = 0;
  if (!TabStopsDiffer(tabs, count)) return 0;
  const CStateContext::BatchToken token = c.BeginBatch();
  // The old stops are dropped before the new ones are copied. A null array or a failed allocation
  // therefore leaves an empty list, and this still counts as a change.
  c.tabs.clear();
  if (count > 0 && tabs && !foundation::TryAllocate([&] { c.tabs.assign(tabs, tabs + count); })) {
    c.tabs.clear();
  }
  // The count follows what was really stored, not what was asked for, which keeps the indexing in
  // TabStopsDiffer within the vector.
  c.tabCount = int16_t(c.tabs.size());
  c.changeMask |= textengine::PARAMASK_TABS;
  c.NotifyChange(sender);
  return c.EndBatch(token, sender);
}

// The background.

void SetTextBackground(const graphics::CInteriorFill* fill, const CStateListener* sender) {
  CTextBackgroundContext& c = TextBackgroundContext();
  // The background has a single mixed bit. Clearing it is notified here on its own, so that
  // listeners learn of it whatever the replacement of the fill reports.
  if (c.mixed & 1) {
    c.mixed &= uint8_t(~1);
    c.NotifyChange(sender);
  }
  c.SetObjectClone(fill, sender);
}

// Falls back to the fill last kept by StoreTextBackgroundDefault. Until a default exists, a null
// fill is passed on.
void ResetTextBackground(const CStateListener* sender) {
  CTextBackgroundContext& c = TextBackgroundContext();
  SetTextBackground(c.defaultObject.get(), sender);
}

void StoreTextBackgroundDefault() {
  CTextBackgroundContext& c = TextBackgroundContext();
  const graphics::CInteriorFill* current = c.Current();
  if (!current) return;
  // The clone is made first and replaces the default only if it succeeded, so a failed copy keeps
  // the previous default.
  std::unique_ptr<graphics::CInteriorFill> copy = graphics::CloneOf(*current);
  if (copy) c.defaultObject = std::move(copy);
}

// The tables.

int16_t AlignmentToCode(int16_t alignment) {
  static const int16_t kCodes[7] = {HALIGN_CENTRE, HALIGN_LEFT, HALIGN_RIGHT,        HALIGN_JUSTIFY,
                                    HALIGN_RIGHT,  HALIGN_LEFT, HALIGN_FORCE_JUSTIFY};
  return kCodes[uint16_t(alignment) % 7];
}

// The reverse table for the context's codes. The high byte is ignored, and a low byte of 5 or more
// falls back to left, so a context value can always be written into a record.
int16_t CodeToAlignment(int16_t code) {
  static const int16_t kAlignments[5] = {textengine::ALIGN_LEFT, textengine::ALIGN_CENTRE,
                                         textengine::ALIGN_RIGHT, textengine::ALIGN_JUSTIFY,
                                         textengine::ALIGN_FORCE_JUSTIFY};
  const uint16_t at = uint16_t(code) % 256;
  return at < 5 ? kAlignments[at] : int16_t(textengine::ALIGN_LEFT);
}

// Wraps the mode into the six entries: 7 reads entry 1, the middle. Modes 0 and 2 both mean top,
// and 4 and 5 both mean justify.
int16_t ModeToVerticalCode(int16_t mode) {
  static const int16_t kCodes[6] = {VCODE_TOP,    VCODE_MIDDLE,  VCODE_TOP,
                                    VCODE_BOTTOM, VCODE_JUSTIFY, VCODE_JUSTIFY};
  return kCodes[uint16_t(mode) % 6];
}

// Returns one mode for each code, and any unknown code gives 2, the top. Codes survive the round
// trip through ModeToVerticalCode, but modes may not: 0 comes back as 2 and 5 comes back as 4.
int16_t VerticalCodeToMode(int16_t code) {
  switch (code) {
    case VCODE_MIDDLE:
      return 1;
    case VCODE_BOTTOM:
      return 3;
    case VCODE_JUSTIFY:
      return 4;
    default:
      return 2;
  }
}

// Appliers.

void ApplyFontToCharContext(const graphics::FontRecord* font, const CStateListener* sender) {
  if (!font) return;
  const uint16_t all = 0xFFFF;
  ApplyFontMaskToCharContext(font, &all, sender);
}

// Sends the chosen font fields through the character setters. A null mask means all fields; a null
// font or a zero mask returns before any batch or notification.
void ApplyFontMaskToCharContext(const graphics::FontRecord* font, const uint16_t* mask,
                                const CStateListener* sender) {
  if (!font) return;
  const uint16_t m = mask ? *mask : 0xFFFF;
  if (m == 0) return;
  CCharAttrContext& c = CharAttrContext();
  const CStateContext::BatchToken token = c.BeginBatch();
  // Only the first setter that runs clears the change mask, and the later ones add to it. With
  // size and italic chosen, SetCharSize clears and SetCharItalic adds, so afterwards the mask
  // describes this call alone.
  bool reset = true;
  if (m & textengine::FONTMASK_FACE) {
    // The family is written directly because SetCharFace leaves it alone when the index is
    // unchanged and not mixed. When the face does change, SetCharFace replaces it with the class
    // of the list entry.
    c.family = font->fontClass;
    graphics::FontRecord face = *font;
    graphics::SanitizeFontRecord(face);
    int32_t index = FindFontIndex(face.faceName, face.fontClass, true, &face);
    // A face that cannot be found falls back to the first list entry, so a negative index never
    // reaches the context.
    if (index < 0) index = 0;
    SetCharFace(int16_t(index), sender, reset);
    reset = false;
  }
  if (m & textengine::FONTMASK_SIZE) {
    SetCharSize(font->height, sender, reset);
    reset = false;
  }
  if (m & textengine::FONTMASK_WEIGHT) {
    // Weights reduce to two states: 700 and above is bold, 699 and below is not.
    // ApplyCharAttrsToFont writes back 700 or 400, so a weight of 600 returns as 400.
    SetCharBold(int16_t(font->weight > 699 ? 1 : 0), sender, reset);
    reset = false;
  }
  if (m & textengine::FONTMASK_ITALIC) {
    SetCharItalic(int16_t(font->style & 1), sender, reset);
    reset = false;
  }
  if (m & textengine::FONTMASK_UNDERLINE)
    SetCharUnderline(int16_t((font->style >> 1) & 1), sender, reset);
  c.EndBatch(token, sender);
}

// Writes the character context into a font record. If the font is null or the face has no list
// entry, the record is left exactly as it was, so callers prepare it with usable values first. The
// change mask is returned in either case.
uint16_t ApplyCharAttrsToFont(graphics::FontRecord* font) {
  const CCharAttrContext& c = CharAttrContext();
  const FontListEntry* entry = GetFontListEntry(c.face);
  if (font && entry) {
    std::memcpy(font->faceName, entry->face.faceName, sizeof font->faceName);
    // The name is copied as a full fixed-size block, so the last byte is forced to zero to
    // guarantee termination.
    font->faceName[sizeof font->faceName - 1] = '\0';
    font->height = c.size;
    font->width = 0;
    font->weight = int16_t(c.bold ? 700 : 400);
    // Only the two lowest style bits are replaced, italic in bit 0 and underline in bit 1. The
    // other style bits of the caller's record survive.
    font->style = uint16_t((font->style & ~3u) | (c.italic ? 1u : 0u) | (c.underline ? 2u : 0u));
    font->charSet = entry->face.charSet;
    font->fontClass = FamilyCodeOf(entry->metrics.flags);
  }
  return c.changeMask;
}

void ApplyTextStyleToFlags(const TextStyleRecord* style, const CStateListener* sender) {
  if (!style) return;
  CTextFlagsContext& c = TextFlagsContext();
  const CStateContext::BatchToken token = c.BeginBatch();
  uint8_t flags = style->flags;
  // Both script bits at once mean neither.
  if ((flags & 3) == 3) flags = uint8_t(flags & ~3);
  // This first setter clears the change mask and the ones below add to it, so it has to stay
  // first. Bit 2 of the flags is small caps, bit 1 superscript and bit 0 subscript.
  SetSmallCaps(int16_t((flags >> 2) & 1), sender, true);
  SetSuperscript(int16_t((flags >> 1) & 1), sender);
  SetSubscript(int16_t(flags & 1), sender);
  SetWordSpacing(style->wordSpacing, sender);
  SetTracking(style->tracking, sender);
  SetDropCapFlag(int16_t(style->dropCapFont ? 1 : 0), sender);
  if (style->dropCapFont) {
    // The context keeps the drop cap as a percentage of the normal size, measured against the
    // character context as it stands during this call. A drop cap 10000 high over a normal height
    // of 4000 gives 250. The default font is the base in case the current face has no list entry.
    graphics::FontRecord normal = DefaultFont();
    ApplyCharAttrsToFont(&normal);
    // A zero height would make the division meaningless, so the previous percentage is kept.
    if (normal.height != 0) {
      const double percent = double(style->dropCapFont->height) / double(normal.height) * 100.0;
      // The result is cut to the 16-bit range before the cast, since converting an out-of-range
      // double to an integer is undefined. A ratio of 400 to 1 would be 40000 percent and is
      // stored as 32767.
      SetDropCapHeight(int16_t(std::clamp(std::trunc(percent), -32768.0, 32767.0)), sender);
    }
  }
  c.EndBatch(token, sender);
}

// The counterpart of ApplyTextStyleToFlags. It replaces the three script bits and keeps the other
// flag bits of the record, so a caller may pass a record that already holds some.
uint16_t GetTextStyleFromFlags(TextStyleRecord& style) {
  const CTextFlagsContext& c = TextFlagsContext();
  style.flags =
      uint8_t((style.flags & ~0x07) | (c.smallCaps ? textengine::TEXTSTYLE_SMALL_CAPS : 0) |
              (c.superscript ? textengine::TEXTSTYLE_SUPERSCRIPT : 0) |
              (c.subscript ? textengine::TEXTSTYLE_SUBSCRIPT : 0));
  style.wordSpacing = c.wordSpacing;
  style.tracking = c.tracking;
  // The old drop-cap font is released in every case, so a record that had one loses it when the
  // context has no drop cap.
  style.dropCapFont.reset();
  if (c.dropCap) {
    graphics::FontRecord font = DefaultFont();
    ApplyCharAttrsToFont(&font);
    // Turns the percentage back into a height, truncating: 250 percent of 4000 gives 10000. The
    // clamp keeps the conversion to a 32-bit integer defined for extreme sizes.
    font.height = int32_t(std::clamp(std::trunc(c.dropCapHeight * 0.01 * font.height),
                                     double(INT32_MIN), double(INT32_MAX)));
    style.dropCapFont = textengine::DuplicateFontRecord(font);
  }
  return c.changeMask;
}

void ApplyParagraphToContext(const ParagraphRecord* paragraph, const CStateListener* sender) {
  if (!paragraph) return;
  ApplyParagraphMaskToContext(paragraph, nullptr, sender);
}

// Sends the chosen paragraph fields through the setters, with a null mask meaning all of them.
// Hyphenation and vertical alignment are not part of this path and have to be set by the caller,
// as ApplyScaledParagraph does. A zero mask returns without a notification.
void ApplyParagraphMaskToContext(const ParagraphRecord* paragraph, const uint32_t* mask,
                                 const CStateListener* sender) {
  if (!paragraph) return;
  const uint32_t m = mask ? *mask : 0xFFFFFFFFu;
  if (m == 0) return;
  CParagraphAttrContext& c = ParagraphAttrContext();
  const CStateContext::BatchToken token = c.BeginBatch();
  // Only the first setter, the right margin's, clears the mask.
  if (m & textengine::PARAMASK_RIGHT_MARGIN) SetRightMargin(paragraph->rightMargin, sender, true);
  if (m & textengine::PARAMASK_LEFT_MARGIN) SetLeftMargin(paragraph->leftMargin, sender);
  if (m & textengine::PARAMASK_ALIGNMENT)
    SetHorizontalAlignment(AlignmentToCode(paragraph->alignment), sender);
  if (m & textengine::PARAMASK_SPACE_BEFORE) SetSpaceBefore(paragraph->spaceBefore, sender);
  if (m & textengine::PARAMASK_SPACE_AFTER) SetSpaceAfter(paragraph->spaceAfter, sender);
  if (m & textengine::PARAMASK_LEADING) SetLeading(paragraph->leading, sender);
  if (m & textengine::PARAMASK_FIRST_INDENT) SetFirstIndent(paragraph->firstIndent, sender);
  if (m & textengine::PARAMASK_PARAGRAPH_WORD) SetParagraphWord(paragraph->paragraphWord, sender);
  if (m & textengine::PARAMASK_TABS) {
    // A record with no tab array or with a negative count is passed on as 0 stops. That clears the
    // context's list instead of keeping stops from an earlier paragraph.
    const int16_t count = paragraph->tabs ? std::max<int16_t>(paragraph->tabCount, 0) : 0;
    SetTabStops(paragraph->tabs.get(), count, sender);
  }
  c.EndBatch(token, sender);
}

// Loads a paragraph as it appears at the symbol's scale. Hyphenation and vertical alignment are
// applied even when the paragraph is null.
void ApplyScaledParagraph(const ParagraphRecord* paragraph, int16_t hyphenation,
                          int16_t verticalCode, const uint32_t* mask, double scale,
                          const CStateListener* sender) {
  CParagraphAttrContext& c = ParagraphAttrContext();
  const CStateContext::BatchToken token = c.BeginBatch();
  if (paragraph) {
    // A scale within rounding distance of 1 uses the record as it is, which avoids the copy and
    // any truncation of the leading.
    if (std::fabs(scale - 1.0) <= 2.220446049250313e-16) {
      ApplyParagraphMaskToContext(paragraph, mask, sender);
    } else {
      // The caller's record is constant, so the scaling is done on a private copy that is freed
      // after use. Of the paragraph fields only the leading is scaled: 300 at scale 1.5 becomes
      // 450, while margins, spacing and indents pass unchanged.
      ParagraphRecord scaled;
      textengine::CopyParagraphRecord(scaled, *paragraph);
      scaled.leading = int32_t(std::clamp(std::trunc(double(paragraph->leading) * scale),
                                          double(INT32_MIN), double(INT32_MAX)));
      ApplyParagraphMaskToContext(&scaled, mask, sender);
      textengine::FreeParagraphRecord(scaled);
    }
  }
  SetHyphenation(hyphenation, sender);
  SetVerticalAlignment(verticalCode, sender);
  c.EndBatch(token, sender);
}

// Fills a record from the context, translating the alignment code back to the engine's number.
// Vertical alignment and hyphenation are left out, so callers fetch them from the context. The
// return value is just the low 16 bits of the change mask, and a null record may be passed to get
// only that.
uint16_t GetCurrentTextAttributes(ParagraphRecord* paragraph) {
  const CParagraphAttrContext& c = ParagraphAttrContext();
  if (paragraph) {
    paragraph->rightMargin = c.rightMargin;
    paragraph->leftMargin = c.leftMargin;
    paragraph->spaceBefore = c.spaceBefore;
    paragraph->spaceAfter = c.spaceAfter;
    paragraph->leading = c.leading;
    paragraph->firstIndent = c.firstIndent;
    paragraph->alignment = CodeToAlignment(c.alignment);
    paragraph->paragraphWord = c.paragraphWord;
    (void)textengine::SetParagraphTabs(c.tabs.empty() ? nullptr : c.tabs.data(),
                                       int16_t(c.tabs.size()), *paragraph);
  }
  return uint16_t(c.changeMask & 0xFFFF);
}

// The stored records.

int16_t ToggleStoredSmallCaps(const CStateListener* sender) {
  // The toggles flip the stored record, not the current value, and then set the context to match.
  // If the context shows something else at the time, for example from a selection, the result
  // still follows the stored flag.
  TextStyleRecord& stored = TextFlagsContext().stored;
  stored.flags ^= textengine::TEXTSTYLE_SMALL_CAPS;
  return SetSmallCaps(StyleBit(stored, textengine::TEXTSTYLE_SMALL_CAPS), sender, true);
}

int16_t ToggleStoredSuperscript(const CStateListener* sender) {
  TextStyleRecord& stored = TextFlagsContext().stored;
  stored.flags ^= textengine::TEXTSTYLE_SUPERSCRIPT;
  // The stored record keeps the same exclusion as the context: turning superscript on drops a
  // stored subscript. SetSuperscript below does the same for the current values.
  if (stored.flags & textengine::TEXTSTYLE_SUPERSCRIPT)
    stored.flags &= uint8_t(~textengine::TEXTSTYLE_SUBSCRIPT);
  return SetSuperscript(StyleBit(stored, textengine::TEXTSTYLE_SUPERSCRIPT), sender, true);
}

int16_t ToggleStoredSubscript(const CStateListener* sender) {
  TextStyleRecord& stored = TextFlagsContext().stored;
  stored.flags ^= textengine::TEXTSTYLE_SUBSCRIPT;
  if (stored.flags & textengine::TEXTSTYLE_SUBSCRIPT)
    stored.flags &= uint8_t(~textengine::TEXTSTYLE_SUPERSCRIPT);
  return SetSubscript(StyleBit(stored, textengine::TEXTSTYLE_SUBSCRIPT), sender, true);
}

// Changes the default and the current value together. The reset leaves alignment as the only
// possible change in the mask.
int16_t SetStoredHorizontalAlignment(int16_t code, const CStateListener* sender) {
  ParagraphAttrContext().stored.alignment = CodeToAlignment(code);
  return SetHorizontalAlignment(code, sender, true);
}

// The apply masks.

uint16_t GetCharApplyMask() {
  const CCharAttrContext& c = CharAttrContext();
  uint16_t m = c.changeMask;
  if (c.mixed & CHARMIXED_FACE) m &= uint16_t(~CHARCHANGE_FACE);
  if (c.mixed & CHARMIXED_SIZE) m &= uint16_t(~CHARCHANGE_SIZE);
  if (c.mixed & CHARMIXED_BOLD) m &= uint16_t(~CHARCHANGE_BOLD);
  if (c.mixed & CHARMIXED_ITALIC) m &= uint16_t(~CHARCHANGE_ITALIC);
  if (c.mixed & CHARMIXED_UNDERLINE) m &= uint16_t(~CHARCHANGE_UNDERLINE);
  return m;
}

uint16_t GetFlagsApplyMask() {
  const CTextFlagsContext& c = TextFlagsContext();
  uint16_t m = c.changeMask;
  const uint8_t scripts = FLAGSMIXED_SMALL_CAPS | FLAGSMIXED_SUPERSCRIPT | FLAGSMIXED_SUBSCRIPT;
  // Small caps, superscript and subscript share one change bit, so that bit is dropped only when
  // all three are mixed. If only small caps is mixed, the script change still goes through.
  if ((c.mixed & scripts) == scripts) m &= uint16_t(~FLAGSCHANGE_SCRIPT);
  if (c.mixed & FLAGSMIXED_WORD_SPACING) m &= uint16_t(~FLAGSCHANGE_WORD_SPACING);
  if (c.mixed & FLAGSMIXED_TRACKING) m &= uint16_t(~FLAGSCHANGE_TRACKING);
  if (c.mixed & FLAGSMIXED_DROP_CAP_HEIGHT) m &= uint16_t(~FLAGSCHANGE_DROP_CAP);
  return m;
}

// Covers the low half of the change mask, pairing each mixed bit with the change bits it
// suppresses. The upper half is handled by GetParagraphExtraApplyMask.
uint16_t GetParagraphApplyMask() {
  const CParagraphAttrContext& c = ParagraphAttrContext();
  uint16_t m = uint16_t(c.changeMask & 0xFFFF);
  const struct {
    uint16_t mixed;
    uint16_t bits;
  } kFields[] = {{PARAMIXED_RIGHT_MARGIN, textengine::PARAMASK_RIGHT_MARGIN},
                 {PARAMIXED_LEFT_MARGIN, textengine::PARAMASK_LEFT_MARGIN},
                 {PARAMIXED_SPACE_BEFORE, textengine::PARAMASK_SPACE_BEFORE},
                 {PARAMIXED_SPACE_AFTER, textengine::PARAMASK_SPACE_AFTER},
                 {PARAMIXED_LEADING, textengine::PARAMASK_LEADING},
                 {PARAMIXED_ALIGNMENT, textengine::PARAMASK_ALIGNMENT},
                 {PARAMIXED_TABS, textengine::PARAMASK_TABS},
                 {PARAMIXED_FIRST_INDENT, textengine::PARAMASK_FIRST_INDENT},
                 {PARAMIXED_PARAGRAPH_WORD, textengine::PARAMASK_PARAGRAPH_WORD},
                 {PARAMIXED_VERTICAL, 0x8000}};
  for (const auto& f : kFields) {
    if (c.mixed & f.mixed) m &= uint16_t(~f.bits);
  }
  return m;
}

// Moves the upper half of the change mask down, so bit 16 arrives as bit 0. That bit is removed
// while the vertical alignment is mixed.
uint16_t GetParagraphExtraApplyMask() {
  const CParagraphAttrContext& c = ParagraphAttrContext();
  uint16_t m = uint16_t(c.changeMask >> 16);
  if (c.mixed & PARAMIXED_VERTICAL) m &= uint16_t(~1u);
  return m;
}

// Start-up.

void InitCharContextFromStyle(const graphics::FontRecord* font) {
  if (font) {
    ApplyFontToCharContext(font);
  } else {
    SetCharSize(kDefaultTextSize);
  }
  CCharAttrContext& c = CharAttrContext();
  // A stored record without a face name gets the engine's default as its base, so the fields that
  // ApplyCharAttrsToFont does not write have sensible values.
  if (c.stored.faceName[0] == '\0') c.stored = DefaultFont();
  ApplyCharAttrsToFont(&c.stored);
  // The height is written again because ApplyCharAttrsToFont changes nothing when the current face
  // has no list entry.
  c.stored.height = c.size;
}

// Runs after InitCharContextFromStyle at start-up, because both the drop-cap percentage and the
// font rebuilt from it depend on the current character size. A null style records the context's
// present values as the default.
void InitFlagsContextFromStyle(const TextStyleRecord* style) {
  if (style) ApplyTextStyleToFlags(style);
  CTextFlagsContext& c = TextFlagsContext();
  GetTextStyleFromFlags(c.stored);
  c.storedDropCap = c.dropCap;
}

void InitParagraphContextFromStyle(const ParagraphRecord* paragraph, int16_t hyphenation,
                                   int16_t alignmentMode) {
  CParagraphAttrContext& c = ParagraphAttrContext();
  if (paragraph) {
    ApplyParagraphToContext(paragraph);
    SetHyphenation(hyphenation);
    // The reset on this last setter discards the change bits gathered by the two calls before it,
    // leaving at most the vertical one.
    SetVerticalAlignment(ModeToVerticalCode(alignmentMode), nullptr, true);
  }
  // The snapshot is taken whether or not a paragraph was given, so the stored record always
  // matches the context here. The vertical code is kept beside it because the record does not
  // receive it.
  GetCurrentTextAttributes(&c.stored);
  c.storedVertical = c.vertical;
}

// Copies the default style out of the profile's sample symbol and returns that symbol. If the
// sample has no text block, it returns null before the set is touched. The set owns its copies,
// and a member stays null when the sample lacks it or its allocation fails, so each has to be
// tested before use.
const document::CSymbol* LoadDefaultTextStyle(bool withContexts, DefaultTextStyle& set,
                                              nativefile::CProfileDocument* profile) {
  const document::CSymbol* symbol =
      nativefile::GetProfileSample(kDefaultStyleSection, kDefaultStyleEntry, kDefaultStyleItem,
                                   profile ? *profile : nativefile::GetProfileDocument());
  auto* block = const_cast<CTextBlock*>(AsTextBlock(document::GetSymbolTextBlock(symbol)));
  if (!block) return nullptr;
  // The block has to take over its stored text before its record is read. This changes the block,
  // hence the cast away from const above.
  block->TakeStoredText();
  const TextRecord& r = block->Record();
  set.font = r.font ? textengine::DuplicateFontRecord(*r.font) : nullptr;
  // The profile is a file: its face and size are made safe before they are used.
  if (set.font) graphics::SanitizeFontRecord(*set.font);
  set.paragraph.reset();
  if (r.paragraph) {
    set.paragraph = foundation::TryNew<ParagraphRecord>();
    if (set.paragraph) textengine::CopyParagraphRecord(*set.paragraph, *r.paragraph);
  }
  set.style.reset();
  if (r.style) {
    set.style = foundation::TryNew<TextStyleRecord>();
    if (set.style) textengine::CopyTextStyle(*r.style, *set.style);
  }
  set.alignment = GetTextAlignment(r);
  set.hyphenation = r.hyphenation;
  if (withContexts) {
    // The font goes first, since the style's drop-cap percentage is computed against the character
    // size that the font sets.
    if (set.font) ApplyFontToCharContext(set.font.get());
    if (set.style) ApplyTextStyleToFlags(set.style.get());
    if (set.paragraph) {
      ApplyParagraphToContext(set.paragraph.get());
      SetHyphenation(set.hyphenation);
      SetVerticalAlignment(ModeToVerticalCode(set.alignment), nullptr, true);
    }
  }
  return symbol;
}

// Writes the current contexts into the set and stores them in the profile as a sample text symbol
// with empty text. Missing members of the set are allocated and existing ones overwritten. The set
// is updated even when the method returns false, for instance because a later allocation failed.
bool SaveDefaultTextStyle(DefaultTextStyle& set, nativefile::CProfileDocument* profile) {
  if (!set.font) {
    set.font = foundation::TryNew<graphics::FontRecord>();
    // The stored font serves as the base, so that the record is complete even if
    // ApplyCharAttrsToFont finds no list entry and writes nothing.
    if (set.font) *set.font = CharAttrContext().stored;
  }
  if (!set.style) set.style = foundation::TryNew<TextStyleRecord>();
  if (!set.paragraph) set.paragraph = foundation::TryNew<ParagraphRecord>();
  if (set.font) ApplyCharAttrsToFont(set.font.get());
  if (set.style) GetTextStyleFromFlags(*set.style);
  if (set.paragraph) GetCurrentTextAttributes(set.paragraph.get());
  const CParagraphAttrContext& paragraph = ParagraphAttrContext();
  set.alignment = VerticalCodeToMode(paragraph.vertical);
  set.hyphenation = paragraph.hyphenation;
  if (!set.font || !set.style || !set.paragraph) return false;

  constexpr int32_t kFrameSide = 254000;
  foundation::SharedRef<document::CShape> frame(foundation::TryNewShared<document::CRectShape>(
      geometry::BoundsL{0, 0, kFrameSide, kFrameSide}));
  foundation::SharedRef<document::CSymbol> symbol(
      foundation::TryNewShared<document::CTextSymbol>());
  if (!frame || !symbol) return false;
  foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "", set.font.get(), nullptr, nullptr, nullptr, set.paragraph.get(), set.style.get(),
      frame.Get(), nullptr, true));
  if (!block) return false;
  CTextBlock* own = block.Mutable();
  // Hyphenation and vertical alignment are not among the constructor's arguments, so they are put
  // on the finished block. The alignment is set only after the block has been attached to its
  // symbol.
  own->Record().hyphenation = set.hyphenation;
  if (!AttachTextBlock(own, *static_cast<document::CTextSymbol*>(symbol.Mutable()))) return false;
  SetTextAlignment(set.alignment, *own);
  return nativefile::LookupProfileEntry(kDefaultStyleSection, kDefaultStyleEntry, kDefaultStyleItem,
                                        symbol,
                                        profile ? *profile : nativefile::GetProfileDocument());
}

void ReleaseDefaultTextStyle(nativefile::CProfileDocument* profile) {
  (void)nativefile::RemoveProfileSample(kDefaultStyleSection, kDefaultStyleEntry, kDefaultStyleItem,
                                        profile ? *profile : nativefile::GetProfileDocument());
}

// The style is loaded without touching the contexts, because the init functions below both apply
// it and record it as the stored default. With no sample the set's pointers are null, and the
// contexts mostly keep their built-in values. The character context comes before the flags because
// drop-cap sizes depend on it.
void InitTextContextsFromProfile() {
  DefaultTextStyle set;
  const bool found = LoadDefaultTextStyle(false, set) != nullptr;
  InitCharContextFromStyle(set.font.get());
  InitFlagsContextFromStyle(set.style.get());
  InitParagraphContextFromStyle(set.paragraph.get(), found ? set.hyphenation : 0,
                                found ? set.alignment : 0);
}

// The scan of runs.

AttrScanState& TextScanState() {
  static AttrScanState state;
  return state;
}

// Takes in one run. The first run of a scan becomes the reference, and each later run only sets
// mixed bits where it differs. A run without a font counts as face 0, size 0 and no bold, italic
// or underline.
void ScanRunAttributes(const graphics::FontRecord* font, const TextStyleRecord* style,
                       const graphics::CInteriorFill* background, double scale, int16_t reason) {
  AttrScanState& s = TextScanState();
  int16_t face = 0;
  int32_t size = 0;
  int16_t bold = 0, italic = 0, underline = 0;
  if (font) {
    graphics::FontRecord safe = *font;
    graphics::SanitizeFontRecord(safe);
    const int32_t index = FindFontIndex(safe.faceName, safe.fontClass);
    face = int16_t(index < 0 ? 0 : index);
    size = int32_t(
        std::clamp(std::trunc(double(safe.height) * scale), double(INT32_MIN), double(INT32_MAX)));
    bold = int16_t(safe.weight > 699 ? 1 : 0);
    italic = int16_t(safe.style & 1);
    underline = int16_t((safe.style >> 1) & 1);
  }
  const int16_t smallCaps = style ? StyleBit(*style, textengine::TEXTSTYLE_SMALL_CAPS) : 0;
  const int16_t superscript = style ? StyleBit(*style, textengine::TEXTSTYLE_SUPERSCRIPT) : 0;
  const int16_t subscript = style ? StyleBit(*style, textengine::TEXTSTYLE_SUBSCRIPT) : 0;
  if (s.first) {
    s.face = face;
    s.size = size;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    s.smallCaps = smallCaps;
    s.superscript = superscript;
    s.subscript = subscript;
    // The drop cap is taken from the first run alone and has no mixed bit in the scan.
    s.dropCap = int16_t(style && style->dropCapFont ? 1 : 0);
    s.background = background ? graphics::CloneOf(*background) : nullptr;
    s.mixed = 0;
    s.first = false;
  } else {
    if (face != s.face) s.mixed |= CHARMIXED_FACE;
    // Sizes may differ by up to 10 units before they count as mixed, which absorbs small
    // differences from scaling: 1000 and 1010 agree, 1000 and 1011 do not. The subtraction is done
    // in 64 bits, so extreme sizes cannot overflow.
    if (std::abs(int64_t(size) - s.size) > 10) s.mixed |= CHARMIXED_SIZE;
    if (bold != s.bold) s.mixed |= CHARMIXED_BOLD;
    if (italic != s.italic) s.mixed |= CHARMIXED_ITALIC;
    if (underline != s.underline) s.mixed |= CHARMIXED_UNDERLINE;
    // A later run without a style says nothing about the script flags and does not make them
    // mixed. The bits 0x20 to 0x100 share the word with the character bits, and
    // ApplyScannedAttributes reads them by the same numbers.
    if (style) {
      if (smallCaps != s.smallCaps) s.mixed |= 0x20;
      if (superscript != s.superscript) s.mixed |= 0x40;
      if (subscript != s.subscript) s.mixed |= 0x80;
    }
    // The first part catches a fill on one side only. The second is reached when both are null or
    // both present, so the reference fill is never null when it is dereferenced.
    const bool differ = (background == nullptr) != (s.background == nullptr) ||
                        (background && !background->Equals(*s.background));
    if (differ) s.mixed |= 0x100;
  }
  s.pending = true;
  // Reason 4 marks the last run: the next call starts a new reference. The collected values stay
  // in place until they are applied.
  if (reason == 4) s.first = true;
}

// Moves a finished scan into the contexts and does nothing when no run has been scanned since the
// last time. All three contexts are held in batches until every value and mixed bit is in place.
void ApplyScannedAttributes() {
  AttrScanState& s = TextScanState();
  if (!s.pending) return;
  CCharAttrContext& chars = CharAttrContext();
  CTextBackgroundContext& background = TextBackgroundContext();
  CTextFlagsContext& flags = TextFlagsContext();
  const CStateContext::BatchToken charToken = chars.BeginBatch();
  const CStateContext::BatchToken backgroundToken = background.BeginBatch();
  const CStateContext::BatchToken flagsToken = flags.BeginBatch();
  // Sets or clears one mixed bit and notifies only on a real change. The flag is a bool, so a test
  // such as 0x100 arrives as true and is not cut down to 8 bits.
  const auto markMixed = [](CStateContext& c, uint8_t& bits, uint8_t bit, bool mixed) {
    if (((bits & bit) != 0) == mixed) return;
    bits = uint8_t(mixed ? bits | bit : bits & ~bit);
    c.NotifyChange(nullptr);
  };
  // Each setter clears the mixed bit of its field, so the matching mark has to follow it; in the
  // reverse order every field would end up as uniform. The reset on each call stops change bits
  // from piling up across the fields.
  SetCharFace(s.face, nullptr, true);
  markMixed(chars, chars.mixed, CHARMIXED_FACE, s.mixed & CHARMIXED_FACE);
  SetCharSize(s.size, nullptr, true);
  markMixed(chars, chars.mixed, CHARMIXED_SIZE, s.mixed & CHARMIXED_SIZE);
  SetCharBold(s.bold, nullptr, true);
  markMixed(chars, chars.mixed, CHARMIXED_BOLD, s.mixed & CHARMIXED_BOLD);
  SetCharItalic(s.italic, nullptr, true);
  markMixed(chars, chars.mixed, CHARMIXED_ITALIC, s.mixed & CHARMIXED_ITALIC);
  SetCharUnderline(s.underline, nullptr, true);
  markMixed(chars, chars.mixed, CHARMIXED_UNDERLINE, s.mixed & CHARMIXED_UNDERLINE);
  SetTextBackground(s.background.get());
  markMixed(background, background.mixed, 1, s.mixed & 0x100);
  SetSmallCaps(s.smallCaps, nullptr, true);
  markMixed(flags, flags.mixed, FLAGSMIXED_SMALL_CAPS, s.mixed & 0x20);
  SetSuperscript(s.superscript, nullptr, true);
  markMixed(flags, flags.mixed, FLAGSMIXED_SUPERSCRIPT, s.mixed & 0x40);
  SetSubscript(s.subscript, nullptr, true);
  markMixed(flags, flags.mixed, FLAGSMIXED_SUBSCRIPT, s.mixed & 0x80);
  SetDropCapFlag(s.dropCap);
  // Compares the scanned size, not the one SetCharSize may have raised, so a scan without a font
  // or with a too small size adds no entry to the recent fonts.
  if (s.size >= kMinTextSize) AddRecentFont(s.face, s.size, FontRecallList());
  s.pending = false;
  flags.EndBatch(flagsToken, nullptr);
  background.EndBatch(backgroundToken, nullptr);
  chars.EndBatch(charToken, nullptr);
}

// Loads the contexts from a text symbol: paragraph and style from the record at the head of its
// chain, character attributes and background from a scan of that record's runs. A symbol without a
// text block leaves the contexts unchanged.
void LoadContextsFromTextSymbol(const document::CSymbol& symbol) {
  auto* block = const_cast<CTextBlock*>(AsTextBlock(document::GetSymbolTextBlock(&symbol)));
  if (!block) return;
  block->TakeStoredText();
  const CTextBlock& head = ChainHeadOf(*block);
  const TextRecord& r = head.Record();
  const double scale = document::GetObjectScaleFactor(&symbol);
  ApplyScaledParagraph(r.paragraph.get(), r.hyphenation, ModeToVerticalCode(GetTextAlignment(r)),
                       nullptr, scale);
  ApplyTextStyleToFlags(r.style.get());
  AttrScanState& s = TextScanState();
  // Drops whatever an earlier scan left behind, so that the first run below becomes the reference.
  s.pending = false;
  s.first = true;
  const size_t runs = r.runs ? r.runs->Count() : 0;
  // Plain text, or text without runs, is scanned as a single run with the record's own font, style
  // and fill. It passes 4 at once, being both the first and the last.
  if (r.plain || runs == 0) {
    ScanRunAttributes(r.font.get(), r.style.get(), r.attribute2.get(), scale, 4);
  } else {
    for (size_t i = 0; i < runs; ++i) {
      const textengine::CTextRun* run = r.runs->At(i);
      // A run without a font uses the record's, but a missing style or fill is passed as null.
      // Only the last run carries 4: three runs pass 0, 0 and 4.
      ScanRunAttributes(run->m_font ? run->m_font.get() : r.font.get(), run->m_style.get(),
                        run->m_background.get(), scale, int16_t(i + 1 == runs ? 4 : 0));
    }
  }
  ApplyScannedAttributes();
}

namespace {

// The symbol the selection holds alone.
const document::CSymbol* SingleSelectedSymbol() {
  const document::CViewRecord* view = document::GetActiveView();
  if (!view) return nullptr;
  const document::CSelection& selection = view->selection;
  if (selection.count != 1) return nullptr;
  for (const auto& [layer, entry] : selection.layerMap) {
    if (const document::CSymbol* symbol =
            entry ? document::SymbolList::GetAt(entry->symbols.GetHeadPosition()) : nullptr)
      return symbol;
  }
  return nullptr;
}

// Ignores which context changed and reads the selection afresh, so it needs no state of its own.
class CSelectionFollower : public CStateListener {
 public:
  void OnChange(CStateContext*) override { UpdateContextsFromSelection(); }
};

// Adding and removing the listener must use the same address, which this single static object
// provides.
CSelectionFollower& SelectionFollower() {
  static CSelectionFollower follower;
  return follower;
}

}  // namespace

// Finds the text whose attributes stand for a symbol: a text symbol itself, the text of a
// dimension, or the first text child of a picture that carries the length-label property. Other
// symbols, and pictures without the property, give null.
const document::CSymbol* AttributeTextOf(const document::CSymbol* symbol) {
  if (!symbol) return nullptr;
  if (symbol->Type() == document::SYMTYPE_TEXT) return symbol;
  if (const auto* dimension = dynamic_cast<const document::CDimensionSymbol*>(symbol))
    return dimension->Text();
  // A picture that is a line's length label shows its text.
  const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(symbol);
  if (!picture || !picture->Props().HasKey(PROP_LENGTH_PREFIX)) return nullptr;
  for (auto at = picture->Children().GetHeadPosition(); at; at = document::SymbolList::Next(at)) {
    const document::CSymbol* child = document::SymbolList::GetAt(at);
    if (child && child->Type() == document::SYMTYPE_TEXT) return child;
  }
  return nullptr;
}

// With nothing selected, several symbols selected or a symbol that has no text, the contexts show
// the stored defaults rather than the last text's values.
void UpdateContextsFromSelection() {
  if (const document::CSymbol* text = AttributeTextOf(SingleSelectedSymbol())) {
    LoadContextsFromTextSymbol(*text);
    return;
  }
  ResetTextContextsToStored();
}

void FollowSelectionWithTextContexts(bool follow) {
  if (follow) {
    foundation::SelectionStateContext().AddListenerOnce(&SelectionFollower());
  } else {
    foundation::SelectionStateContext().RemoveListener(&SelectionFollower());
  }
}

// Puts the stored defaults back as current values. The change masks are zeroed after each apply,
// because the setters mark what they alter, and a return to the defaults must not look like an
// edit to the apply masks.
void ResetTextContextsToStored() {
  CCharAttrContext& chars = CharAttrContext();
  // Works from a copy, so the source stays the same while the setters change the context and
  // notify its listeners.
  const graphics::FontRecord font = chars.stored;
  ApplyFontToCharContext(&font);
  chars.changeMask = 0;
  CTextFlagsContext& flags = TextFlagsContext();
  ApplyTextStyleToFlags(&flags.stored);
  flags.changeMask = 0;
  CParagraphAttrContext& paragraph = ParagraphAttrContext();
  // The vertical code is assigned directly because ApplyParagraphToContext does not handle it. It
  // is in place before the setters notify, so listeners already see it.
  paragraph.vertical = paragraph.storedVertical;
  ParagraphRecord stored;
  textengine::CopyParagraphRecord(stored, paragraph.stored);
  ApplyParagraphToContext(&stored);
  textengine::FreeParagraphRecord(stored);
  paragraph.changeMask = 0;
  ResetTextBackground();
}

// Returns the contexts and the scan to their initial state, stored defaults included, whereas
// ResetTextContextsToStored keeps those. The fields are written directly, bypassing the setters
// and their notifications.
void ResetTextAttributeContexts() {
  CCharAttrContext& chars = CharAttrContext();
  chars.stored = graphics::FontRecord{};
  chars.changeMask = 0;
  chars.face = 0;
  chars.size = 0;
  chars.bold = chars.italic = chars.underline = 0;
  chars.family = 0;
  chars.mixed = 0;
  CTextFlagsContext& flags = TextFlagsContext();
  flags.storedDropCap = 0;
  textengine::InitTextStyle(0, 0, 0, 0, 0, 0, nullptr, flags.stored);
  flags.changeMask = 0;
  flags.smallCaps = flags.superscript = flags.subscript = 0;
  flags.wordSpacing = flags.tracking = 0;
  flags.dropCap = 0;
  // 100 percent makes a drop cap as high as the normal text until another height is set.
  flags.dropCapHeight = 100;
  flags.mixed = 0;
  InitParagraphContext(ParagraphAttrContext());
  AttrScanState& scan = TextScanState();
  scan.first = true;
  scan.pending = false;
  scan.background.reset();
  scan.mixed = 0;
  CTextBackgroundContext& background = TextBackgroundContext();
  // The default fill is dropped too, so ResetTextBackground has none to return to until
  // StoreTextBackgroundDefault is called again. The current fill becomes a fresh clone of the
  // engine's solid fill, or null if there is none or the copy fails.
  background.defaultObject.reset();
  background.mixed = 0;
  const graphics::CInteriorFill* fill = graphics::StockAttributes().solidFill.get();
  std::unique_ptr<graphics::CInteriorFill> clone = fill ? graphics::CloneOf(*fill) : nullptr;
  background.SetObject(std::move(clone));
}

}  // namespace text
