// The engine lays out arrays of typed 8-byte codes, not character strings. Every paragraph is
// a content node that owns two parallel arrays: its text codes, one per character or control
// code, each carrying the advance width the measuring pass stored in it, and its code runs,
// which say from which code index on which text run (font and format) applies. Frames and
// lines point into these arrays by code index.
//
// Counts, capacities and indices are 32-bit; growth that would pass them is refused with -3.
#pragma once

#include <cstdint>

#include "textengine/enginenode.h"

namespace textengine {

class CTextRun;
struct EngineContext;
struct TextLine;

// Control codes below 32. Typed-only codes arrive in typed input and are never stored.
enum : uint16_t {
  CODE_END = 0,
  CODE_CARET_BACK = 1,
  CODE_CARET_FORWARD = 2,
  CODE_CARET_UP = 3,
  CODE_CARET_DOWN = 4,
  CODE_SPLIT = 5,
  CODE_BACKSPACE = 6,
  CODE_INDENT_HERE = 7,
  CODE_BACKSPACE_KEY = 8,
  CODE_TAB = 9,
  CODE_LINE_BREAK = 10,
  CODE_BREAK_CANDIDATE = 11,
  CODE_DELETE = 12,
  CODE_RETURN = 13,
  CODE_INLINE_OBJECT = 14,
  CODE_PLACED_OBJECT = 15,
  CODE_MARKER = 16,
  CODE_PLAIN_17 = 17,
  CODE_PARAGRAPH_END = 18,
  CODE_ALIGN_CENTRE = 19,
  CODE_ALIGN_LEFT = 20,
  CODE_ALIGN_RIGHT = 21,
  CODE_ALIGN_JUSTIFY = 22,
  CODE_ADJUST_UNITS = 23,
  CODE_ADJUST_EM = 24,
  CODE_FILL_TAB = 25,
  CODE_HYPHEN_WIDTH = 26,
  CODE_HYPHEN_POINT = 27,
  CODE_FIGURE_SPACE = 28,
  CODE_SPACE_167 = 29,
  CODE_SPACE_500 = 30,
  CODE_SPACE_1000 = 31,
  CODE_SPACE = 32,
};

// Flag bits of a code.
enum : uint16_t {
  CODEFLAG_BREAKER_A = 0x0001,
  CODEFLAG_BREAKER_B = 0x0002,
  // A hyphenation point follows the code.
  CODEFLAG_HYPHEN_POINT = 0x0004,
  // The value includes a pair-kerning amount.
  CODEFLAG_KERNED = 0x0010,
  // The line breaker's mark; on a paragraph's first code, its drop capital.
  CODEFLAG_DROP_CAP = 0x0020,
  // A line breaks after the code.
  CODEFLAG_LINE_BROKE = 0x0040,
  // Working state, cleared before widths are computed and when codes are read back.
  CODEFLAG_WORKING = 0x0033,
};

// Bit 15 of a type: the low byte is a character, the high byte (0xF7 to 0xFF) its script
// variant.
inline constexpr uint16_t kVariantTypeBit = 0x8000;

struct TextCode {
  uint16_t type = CODE_END;
  uint16_t flags = 0;
  // The advance width; for 23 and 24 the adjustment amount.
  int32_t value = 0;
};
static_assert(sizeof(TextCode) == 8, "text code");

// The code with any variant removed.
inline uint16_t CodeOfType(uint16_t type) {
  return (type & kVariantTypeBit) ? uint16_t(type & 0xFF) : uint16_t(type & 0x7FFF);
}
inline uint16_t CodeOf(const TextCode& code) {
  return CodeOfType(code.type);
}
// The variant byte of a type (0 without).
inline uint8_t VariantOfType(uint16_t type) {
  return (type & kVariantTypeBit) ? uint8_t(type >> 8) : 0;
}
// What is stored for a typed type: a control code is always stored bare.
inline uint16_t StoredType(uint16_t type) {
  return CodeOfType(type) < CODE_SPACE ? CodeOfType(type) : type;
}
inline bool IsAdjustmentCode(uint16_t code) {
  return code == CODE_ADJUST_UNITS || code == CODE_ADJUST_EM;
}

// The start of the entry that ends every run array.
inline constexpr int32_t kRunEndStart = 0x7FFFFFFF;

struct CodeRun {
  int32_t start = kRunEndStart;
  CTextRun* style = nullptr;
};

// Header flag of a content node: its widths are not measured yet (NODEFLAG_CHANGED: its
// codes changed and need composing).
inline constexpr uint16_t CONTENTFLAG_UNMEASURED = 0x0001;

inline constexpr int32_t kNewCodeCapacity = 30;
inline constexpr int32_t kNewRunCapacity = 10;

// One paragraph. Its header links chain the paragraphs of one text in order.
struct ContentNode {
  EngineNodeHeader header;
  // Kept for node streams, which store it and read it back; no operation uses it.
  int32_t firstField = 0;
  TextLine* firstLine = nullptr;
  int32_t runCount = 0;
  int32_t runCapacity = 0;
  CodeRun* runs = nullptr;
  int32_t codeCount = 0;
  int32_t codeCapacity = 0;
  TextCode* codes = nullptr;
  int32_t spare[2] = {0, 0};
  // Unique within the context.
  uint32_t paragraphId = 0;
  // The paragraph's 0-based place in its text.
  int32_t paragraphNumber = 0;
};

inline constexpr uint16_t kContentNodeSize = sizeof(ContentNode);

inline ContentNode* NextParagraph(const ContentNode* node) {
  return node ? reinterpret_cast<ContentNode*>(node->header.next) : nullptr;
}
inline ContentNode* PreviousParagraph(const ContentNode* node) {
  return node ? reinterpret_cast<ContentNode*>(node->header.prev) : nullptr;
}

// A new paragraph: codes ended at 0 in a capacity of 30, runs ((0, run)) in a capacity of 10,
// flagged unmeasured, with the next paragraph id of the context and the number low + 65536 x
// high, linked behind previous. Null when memory runs out (previous is left as it was).
ContentNode* CreateContentNode(EngineContext* context, CTextRun* run, ContentNode* previous,
                               uint16_t numberLow, uint16_t numberHigh);
// Frees the node's arrays and the node (it is not unlinked).
void FreeContentNode(EngineContext* context, ContentNode* node);
// Frees both arrays and clears their pointers, counts and capacities.
void FreeContentArrays(ContentNode* node);

// One typed input as the editor queues it: what the engine reads and writes back when it
// applies the entry to a paragraph.
struct TextInputEntry {
  uint16_t inputCode = 0;
  // Written by the engine: the code that undoes the entry.
  uint16_t undoCode = 0;
  // The adjustment of 23 and 24; on a delete, the removed adjustment.
  int32_t value = 0;
  // The run the inserted character takes; on a delete, the removed code's run.
  CTextRun* style = nullptr;
  uint16_t skip = 0;
  // On a forward delete: the caret stood before the removed code (an insertion with it set
  // is undone by a forward delete).
  uint16_t caretBefore = 0;
  // The caret position a caret move saved, in its external form.
  uint8_t position[61] = {};
};

// Code arrays. The entry behind the last used one is always an all-zero code.
int16_t InitCodeArray(TextCode* codes);
inline void SetEndCode(TextCode* code) {
  if (code) *code = TextCode{};
}
// Grows the array by n entries (a null array gets a new one); 0, or -3 with the array as it
// was when memory runs out or the capacity would pass 32 bits.
[[nodiscard]] int16_t GrowCodeArray(TextCode*& codes, int32_t& capacity, int32_t n);
// n entries copied in at index (the tail, terminator included, moves up), growing by exactly
// the shortfall first; 0, -3, or -7 for an index outside [0, count] or a negative n.
[[nodiscard]] int16_t InsertCodeRange(TextCode*& codes, int32_t& count, int32_t& capacity,
                                      const TextCode* source, int32_t n, int32_t index);
// Removes [a, b); 0, or -7 unless 0 <= a <= b <= count.
int16_t RemoveCodeRange(TextCode* codes, int32_t& count, int32_t a, int32_t b);
// [start, end) of source into destination, ended; -7 for a range that is not ordered or
// starts below 0.
[[nodiscard]] int16_t CopyCodeRange(TextCode*& destination, int32_t& count, int32_t& capacity,
                                    const TextCode* source, int32_t start, int32_t end);
// The first n codes of source, in an array of at least n + 10 entries.
[[nodiscard]] int16_t CopyCodeArray(TextCode*& destination, int32_t& count, int32_t& capacity,
                                    const TextCode* source, int32_t n);

// Where codes are built from: one byte at a time with the run that applies to it. 1 for a
// byte, 0 at the end of the text (the style is then the last run's).
class CCharacterSource {
 public:
  virtual ~CCharacterSource() = default;
  virtual int16_t ReadCharacter(uint8_t& character, CTextRun*& style) = 0;
};

// Where codes are written to as characters: 0, or a negative result that stops the writer.
class CCharacterSink {
 public:
  virtual ~CCharacterSink() = default;
  virtual int16_t WriteCharacter(uint8_t character, CTextRun* style) = 0;
};

// Applies one typed code at index b (below); 0, -3 (nothing changed), or -7 for an index
// outside [0, count]. moved: 1 a code was added, -1 one was removed, 0 neither. The entry
// receives the undo code, and on a delete the removed adjustment and run.
[[nodiscard]] int16_t EditCodeArray(EngineContext* context, int8_t* moved, TextCode*& codes,
                                    int32_t& count, int32_t& capacity, CodeRun*& runs,
                                    int32_t& runCount, int32_t& runCapacity, int32_t b,
                                    TextInputEntry& entry, bool noDelete);

// Reads one paragraph (up to code 18 or the end of the source) into fresh codes and runs; a
// byte 27 marks a hyphenation point on the code before it, and a lead byte in a double-byte
// font is read with its trail byte. last receives 18, or 0 at the end of the source. 0 or -3
// (the caller frees both arrays then).
[[nodiscard]] int16_t BuildCodesFromCharacters(EngineContext* context, CCharacterSource& source,
                                               TextCode*& codes, int32_t& count, int32_t& capacity,
                                               CodeRun*& runs, int32_t& runCount,
                                               int32_t& runCapacity, uint8_t* last);
// The reverse: every code as its bytes with its run, then an 18; the sink's first failure.
int16_t WriteCodesAsCharacters(EngineContext* context, const TextCode* codes, int32_t count,
                               const CodeRun* runs, CCharacterSink& sink);

// The code typed input turns a typed character into: 3 and 13 split the paragraph (5), 8
// deletes back (6), 9, 10, 14, 16, 18 and 27 stay, other control codes become '.', the rest
// stay.
uint16_t MapTextCodeType(uint16_t character);

}  // namespace textengine
