// The current text attributes: five program-wide state contexts that show what the selected
// text has, or, with no text selected, what new text gets. The character context (face, size,
// bold, italic, underline), the flags context (small capitals, superscript, subscript, word
// spacing, tracking, drop caps), the paragraph context (margins, indent, spacing, leading, the
// alignments, hyphenation, tab stops), the background context (the text's background fill)
// and the font list state (told when the font list grows).
//
// Every setter works in a batch of its context: it stores a new value (or any value over a
// mixed one) with the field's change bits, clears the field's mixed bit and marks the context
// changed, so that its listeners are told once when the outermost batch ends, also for an
// unchanged value; listeners read the change mask. The reset flag clears the change mask first.
// Each context keeps a stored record too: the attributes that apply while no text is selected.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/symbol.h"
#include "foundation/statecontext.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"

namespace nativefile {
class CProfileDocument;
}

namespace text {

using foundation::CStateListener;

// The character context's change bits and mixed bits.
enum : uint16_t {
  CHARCHANGE_SIZE = 0x0001,
  CHARCHANGE_BOLD = 0x0004,
  CHARCHANGE_ITALIC = 0x0010,
  CHARCHANGE_UNDERLINE = 0x0020,
  CHARCHANGE_FACE = 0x0180,
};
enum : uint8_t {
  CHARMIXED_FACE = 0x01,
  CHARMIXED_SIZE = 0x02,
  CHARMIXED_BOLD = 0x04,
  CHARMIXED_ITALIC = 0x08,
  CHARMIXED_UNDERLINE = 0x10,
};
// The least size of text: two points.
inline constexpr int32_t kMinTextSize = 705;
// The size of new text when no default style gives one: eight points.
inline constexpr int32_t kDefaultTextSize = 2823;

class CCharAttrContext : public foundation::CStateContext {
 public:
  graphics::FontRecord stored{};
  uint16_t changeMask = 0;
  int16_t face = 0;
  int32_t size = 0;
  int16_t bold = 0;
  int16_t italic = 0;
  int16_t underline = 0;
  int16_t family = 0;
  uint8_t mixed = 0;
};

enum : uint16_t {
  FLAGSCHANGE_WORD_SPACING = 0x01,
  FLAGSCHANGE_TRACKING = 0x02,
  FLAGSCHANGE_DROP_CAP = 0x08,
  FLAGSCHANGE_SCRIPT = 0x10,
};
enum : uint8_t {
  FLAGSMIXED_SMALL_CAPS = 0x01,
  FLAGSMIXED_SUPERSCRIPT = 0x02,
  FLAGSMIXED_SUBSCRIPT = 0x04,
  FLAGSMIXED_WORD_SPACING = 0x08,
  FLAGSMIXED_TRACKING = 0x10,
  FLAGSMIXED_DROP_CAP_HEIGHT = 0x20,
};

class CTextFlagsContext : public foundation::CStateContext {
 public:
  int16_t storedDropCap = 0;
  textengine::TextStyleRecord stored;
  uint16_t changeMask = 0;
  int16_t smallCaps = 0;
  int16_t superscript = 0;
  int16_t subscript = 0;
  int32_t wordSpacing = 0;
  int32_t tracking = 0;
  int16_t dropCap = 0;
  int16_t dropCapHeight = 100;
  uint8_t mixed = 0;
};

// The paragraph context's change bits: the low word as a paragraph record's mask
// (textengine/paragraph.h), the vertical alignment and hyphenation with 0x8000 and a bit of
// the high word each.
enum : uint32_t {
  PARACHANGE_VERTICAL = 0x8000 | 0x10000,
  PARACHANGE_HYPHENATION = 0x8000 | 0x20000,
};
enum : uint16_t {
  PARAMIXED_RIGHT_MARGIN = 0x0001,
  PARAMIXED_LEFT_MARGIN = 0x0002,
  PARAMIXED_SPACE_BEFORE = 0x0004,
  PARAMIXED_SPACE_AFTER = 0x0008,
  PARAMIXED_LEADING = 0x0010,
  PARAMIXED_ALIGNMENT = 0x0020,
  PARAMIXED_TABS = 0x0040,
  PARAMIXED_FIRST_INDENT = 0x0080,
  PARAMIXED_PARAGRAPH_WORD = 0x0100,
  PARAMIXED_VERTICAL = 0x0200,
};
// Horizontal alignment codes: left, centre, right, justify, force justify (the last line too).
enum : int16_t {
  HALIGN_LEFT = 0,
  HALIGN_CENTRE = 1,
  HALIGN_RIGHT = 2,
  HALIGN_JUSTIFY = 3,
  HALIGN_FORCE_JUSTIFY = 4,
};
// Vertical alignment codes.
enum : int16_t {
  VCODE_TOP = 0,
  VCODE_MIDDLE = 1,
  VCODE_BOTTOM = 2,
  VCODE_JUSTIFY = 3,
};
// New text's tab stops: ten, every half inch from 0, flush left with a blank leader.
inline constexpr int16_t kDefaultTabCount = 10;
inline constexpr int32_t kDefaultTabStep = 12700;

class CParagraphAttrContext : public foundation::CStateContext {
 public:
  CParagraphAttrContext();
  int16_t storedVertical = 0;
  textengine::ParagraphRecord stored;
  uint32_t changeMask = 0;
  int32_t rightMargin = 0;
  int32_t leftMargin = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t leading = 0;
  int16_t alignment = HALIGN_LEFT;
  int16_t tabCount = 0;
  int32_t firstIndent = 0;
  int16_t paragraphWord = 1;
  int16_t vertical = VCODE_TOP;
  int16_t hyphenation = 0;
  std::vector<textengine::TabStop> tabs;
  uint16_t mixed = 0;
};

// The text background: the current fill (the context's held object) and the default that
// applies when no text is selected (none until the Text Attributes dialog applies with no text
// selected).
class CTextBackgroundContext : public foundation::CStateContext {
 public:
  CTextBackgroundContext();
  const graphics::CInteriorFill* Current() const { return GetObjectAs<graphics::CInteriorFill>(); }
  std::unique_ptr<graphics::CInteriorFill> defaultObject;
  uint8_t mixed = 0;
};

// The paragraph context as it starts: the stored record with its defaults, every measure and
// code 0 but the paragraph word (1), ten left-aligned tab stops with blank leaders every half
// inch from 0 (none when they cannot be had), nothing mixed or changed.
void InitParagraphContext(CParagraphAttrContext& context);

CCharAttrContext& CharAttrContext();
CTextFlagsContext& TextFlagsContext();
CParagraphAttrContext& ParagraphAttrContext();
CTextBackgroundContext& TextBackgroundContext();
foundation::CStateContext& FontListState();

// The setters; each gives CStateContext::EndBatch's result.
int16_t SetCharFace(int16_t index, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetCharSize(int32_t size, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetCharBold(int16_t bold, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetCharItalic(int16_t italic, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetCharUnderline(int16_t underline, const CStateListener* sender = nullptr,
                         bool reset = false);
int16_t SetSmallCaps(int16_t on, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetSuperscript(int16_t on, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetSubscript(int16_t on, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetWordSpacing(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetTracking(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetDropCapHeight(int16_t percent, const CStateListener* sender = nullptr,
                         bool reset = false);
int16_t SetDropCapFlag(int16_t on, const CStateListener* sender = nullptr);
int16_t SetRightMargin(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetLeftMargin(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetSpaceBefore(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetSpaceAfter(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
// A negative leading would make the engine's search for a line's band move up forever: it
// is stored as 0 (automatic).
int16_t SetLeading(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetHorizontalAlignment(int16_t code, const CStateListener* sender = nullptr,
                               bool reset = false);
int16_t SetFirstIndent(int32_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetParagraphWord(int16_t value, const CStateListener* sender = nullptr, bool reset = false);
int16_t SetVerticalAlignment(int16_t code, const CStateListener* sender = nullptr,
                             bool reset = false);
int16_t SetHyphenation(int16_t on, const CStateListener* sender = nullptr);
// Nothing when the stops equal the context's; otherwise the context keeps a copy.
int16_t SetTabStops(const textengine::TabStop* tabs, int16_t count,
                    const CStateListener* sender = nullptr, bool reset = false);
bool TabStopsDiffer(const textengine::TabStop* tabs, int16_t count);
// The context's fill becomes a clone of the given one (null: none).
void SetTextBackground(const graphics::CInteriorFill* fill, const CStateListener* sender = nullptr);
// The fill becomes a clone of the default (none without a default).
void ResetTextBackground(const CStateListener* sender = nullptr);
// A copy of the current fill becomes the default; nothing without a fill or memory.
void StoreTextBackgroundDefault();

// The conversions between a paragraph record's alignment and the horizontal code, and
// between a text record's alignment mode and the vertical code.
int16_t AlignmentToCode(int16_t alignment);
int16_t CodeToAlignment(int16_t code);
int16_t ModeToVerticalCode(int16_t mode);
int16_t VerticalCodeToMode(int16_t code);

// Appliers and getters. A null record does nothing; for the mask forms a null mask applies
// every field and a zero mask none.
void ApplyFontToCharContext(const graphics::FontRecord* font,
                            const CStateListener* sender = nullptr);
void ApplyFontMaskToCharContext(const graphics::FontRecord* font, const uint16_t* mask,
                                const CStateListener* sender = nullptr);
// The record takes the context's face (from the font list), size, weight, italic and
// underline bits, character set and family code; left as it was without a record or without
// a font list entry at the face index. The character change mask.
uint16_t ApplyCharAttrsToFont(graphics::FontRecord* font);
void ApplyTextStyleToFlags(const textengine::TextStyleRecord* style,
                           const CStateListener* sender = nullptr);
uint16_t GetTextStyleFromFlags(textengine::TextStyleRecord& style);
void ApplyParagraphToContext(const textengine::ParagraphRecord* paragraph,
                             const CStateListener* sender = nullptr);
void ApplyParagraphMaskToContext(const textengine::ParagraphRecord* paragraph, const uint32_t* mask,
                                 const CStateListener* sender = nullptr);
// The paragraph with its leading scaled by the text's scale (unchanged within a rounding of
// 1.0), then the hyphenation and the vertical code.
void ApplyScaledParagraph(const textengine::ParagraphRecord* paragraph, int16_t hyphenation,
                          int16_t verticalCode, const uint32_t* mask, double scale,
                          const CStateListener* sender = nullptr);
// Fills the record from the context (null: none); the low word of the change mask.
uint16_t GetCurrentTextAttributes(textengine::ParagraphRecord* paragraph);

// While no text is selected: the stored record's bit or code changes, then the context with
// the reset flag. Superscript and subscript clear each other in the stored style.
int16_t ToggleStoredSmallCaps(const CStateListener* sender = nullptr);
int16_t ToggleStoredSuperscript(const CStateListener* sender = nullptr);
int16_t ToggleStoredSubscript(const CStateListener* sender = nullptr);
int16_t SetStoredHorizontalAlignment(int16_t code, const CStateListener* sender = nullptr);

// The change masks without the bits of mixed fields, for applying the contexts to selected
// text (a mixed field stays as each run has it).
uint16_t GetCharApplyMask();
uint16_t GetFlagsApplyMask();
uint16_t GetParagraphApplyMask();
uint16_t GetParagraphExtraApplyMask();

// The start-up loaders from the default text style (null: none), each filling its stored
// record afterwards.
void InitCharContextFromStyle(const graphics::FontRecord* font);
void InitFlagsContextFromStyle(const textengine::TextStyleRecord* style);
void InitParagraphContextFromStyle(const textengine::ParagraphRecord* paragraph,
                                   int16_t hyphenation, int16_t alignmentMode);
// The contexts as the stored records say, with the change masks cleared: what they show while
// no text is selected.
void ResetTextContextsToStored();

// The attribute set new text starts from.
struct DefaultTextStyle {
  std::unique_ptr<graphics::FontRecord> font;
  std::unique_ptr<textengine::ParagraphRecord> paragraph;
  std::unique_ptr<textengine::TextStyleRecord> style;
  // The vertical alignment mode and the hyphenation flag of the text.
  int16_t alignment = 0;
  int16_t hyphenation = 0;
};
// The default text style: the text symbol that the profile keeps (section 109, entry 100,
// item 1002), or null, the set then unchanged. The set takes copies of its text's font,
// paragraph and style records, its alignment and hyphenation; withContexts applies the set to
// the character, flags and paragraph contexts.
const document::CSymbol* LoadDefaultTextStyle(bool withContexts, DefaultTextStyle& set,
                                              nativefile::CProfileDocument* profile = nullptr);

// The contexts into the default text style and the style into the profile: the missing
// records made (the font from the stored font), the font, style and paragraph filled from the
// contexts, the vertical code as the record's mode, the hyphenation flag; then an empty text
// of these attributes in a frame of 254000 units square replaces item 1002. False when the
// text or its place in the profile could not be made (the style is filled all the same).
bool SaveDefaultTextStyle(DefaultTextStyle& set, nativefile::CProfileDocument* profile = nullptr);

// The default text style's text taken out of the profile in memory, at the program's end once
// the profile was saved: its composed text must go while there is a display to measure on.
void ReleaseDefaultTextStyle(nativefile::CProfileDocument* profile = nullptr);

// "Initializing Contexts...": the three loaders with the default text style (none without
// one).
void InitTextContextsFromProfile();

// The attributes of a text's runs as one scan collects them: each value of the first run,
// and where a later run differs (sizes within 10 units are equal), the value's mixed flag.
struct AttrScanState {
  bool first = true;
  bool pending = false;
  int16_t face = 0;
  int32_t size = 0;
  int16_t bold = 0;
  int16_t italic = 0;
  int16_t underline = 0;
  int16_t smallCaps = 0;
  int16_t superscript = 0;
  int16_t subscript = 0;
  int16_t dropCap = 0;
  std::unique_ptr<graphics::CInteriorFill> background;
  // Bits as the character context's mixed flags, then 0x20 small capitals, 0x40
  // superscript, 0x80 subscript, 0x100 the background.
  uint16_t mixed = 0;
};
AttrScanState& TextScanState();
// Adds one run (its font, style and background, any of them null) to the scan, its size
// scaled by the text's scale; reason 4 starts the next scan anew.
void ScanRunAttributes(const graphics::FontRecord* font, const textengine::TextStyleRecord* style,
                       const graphics::CInteriorFill* background, double scale, int16_t reason);
// The scan's values into the character, background and flags contexts, with their mixed bits.
void ApplyScannedAttributes();
// The contexts from a text symbol: its paragraph scaled by the symbol's scale, its style,
// then the attributes of its runs (of its record for plain text).
void LoadContextsFromTextSymbol(const document::CSymbol& symbol);
// The text symbol whose attributes a selected symbol shows: a text symbol itself, a
// dimension's label, the text of a line's length label; null for anything else.
const document::CSymbol* AttributeTextOf(const document::CSymbol* symbol);
// The contexts follow the selection of the active view: a single selected symbol with an
// attribute text (AttributeTextOf) loads them, anything else shows the stored records.
// Installed on the active-view context at start-up.
void UpdateContextsFromSelection();
void FollowSelectionWithTextContexts(bool follow);

// The contexts back at their construction state (each keeps its listeners).
void ResetTextAttributeContexts();

}  // namespace text
