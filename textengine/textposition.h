// Carets and selections of an edited text, as the engine keeps them: a position is a
// paragraph and a code index in it, with the line and frame that show that index; two
// positions make a selection record, which carries the selection tag so that records that are
// not the engine's are refused. Positions stay consistent with the composed lines through
// UpdatePosition, which every move and every edit ends with.
//
// Records handed in by callers are checked before use: the paragraph must be one of the
// context's, and a frame or line the context no longer has is dropped and found again from
// the paragraph and index.
#pragma once

#include <cstdint>

#include "textengine/enginenode.h"

namespace textengine {

struct ContentNode;
struct EngineContext;
struct TextFrame;
struct TextLine;

// Index values that ask for a move by one line; they stand until the position is updated.
inline constexpr int32_t kMoveLineDown = 0x7FFFFFFF;
inline constexpr int32_t kMoveLineUp = int32_t(0x80000001);
// A move that only brings the positions in line with the composed lines again.
inline constexpr int32_t kRevalidateMove = 0x7FFFFFFE;
// Values of a position that is not shown: x and desired x of a start, and of an end.
inline constexpr int32_t kUnshownStart = int32_t(0x80000001);
inline constexpr int32_t kUnshownEnd = 0x7FFFFFFF;
// The owner reference of a position is its frame's id plus this: the frame rectangle inside
// the text layer's frame descriptor.
inline constexpr uintptr_t kOwnerReferenceOffset = 12;

// InitPosition kinds.
enum : int16_t {
  POSITION_END = 1,
  POSITION_START = 2,
};

struct TextPosition {
  TextFrame* frame = nullptr;
  ContentNode* content = nullptr;
  TextLine* line = nullptr;
  // The frame's place in its chain: the first key of ComparePositions.
  int32_t chainIndex = 0;
  // The paragraph's number: the first key of IsSelectionOrdered.
  int32_t paragraphNumber = 0;
  int32_t lineNumber = 0;
  // 0 is before the first code, the code count behind the last (or a line move request).
  int32_t index = 0;
  int32_t x = 0;
  // What vertical moves aim for; it follows x after every other move.
  int32_t desiredX = 0;
  uintptr_t ownerReference = 0;
  // 1 when shown at the end of a hyphenated line rather than at the start of the next one.
  int16_t atLineEnd = 0;
  bool operator==(const TextPosition&) const = default;
};

// A highlighter that marks the codes of a line's span itself, in place of the rectangles
// the selection highlight inverts; start or end null for the line's own ends.
using SpanHighlightFn = void (*)(EngineContext* context, TextLine* line, const TextPosition* start,
                                 const TextPosition* end, uintptr_t ownerReference);

struct TextSelection {
  uint32_t tag = kSelectionTag;
  TextPosition start;
  TextPosition end;
  bool operator==(const TextSelection&) const = default;
};

// Frame, line, owner reference and at-line-end become 0; chain index, line number, x and
// desired x the unshown value of the kind; with clear also content, paragraph number and
// index 0.
void InitPosition(TextPosition* position, int16_t kind, int16_t clear);

// 1 when the paragraph is one of the context's (a paragraph of a chain of its frames).
int16_t IsContextParagraph(const EngineContext* context, const ContentNode* content);
// Checks a position handed in: -4 unless its paragraph is the context's (or it has none);
// a frame or line the context does not show it in is dropped. 0.
int16_t CheckPosition(const EngineContext* context, TextPosition* position);
// -4 without the tag, else CheckPosition on both positions.
int16_t CheckSelection(const EngineContext* context, TextSelection* selection);

// Brings frame, line, numbers and x in line with the paragraph and index (or performs a
// line move request); 0, or -4 for a paragraph that is not the context's.
int16_t UpdatePosition(EngineContext* context, TextPosition* position);
// Moves both positions by move (codes, or a line move request; kRevalidateMove only
// revalidates); with caretFlag a single step of 1 or -1 goes by at-line-end first. -4 for a
// record that is not a checked selection of the context; else 0.
int16_t MoveSelection(EngineContext* context, TextSelection* selection, int32_t move,
                      int16_t caretFlag);
// The move of a typed caret code (1 to 4), 0 for any other code.
int32_t CaretMoveOfCode(uint16_t code);

// Start first: a smaller paragraph number, or a smaller index, or at-line-end not below.
int16_t IsSelectionOrdered(const TextSelection* selection);
// Swaps a selection that is not ordered, then clamps numbers and indices to at least 0.
int16_t NormaliseSelection(TextSelection* selection);
// 1 when start lies after end (by chain index, paragraph number, line number), 2 when both
// lie on one line of one paragraph, else 3.
int16_t ComparePositions(const TextSelection* selection);
// 1 when both starts and both ends have the same paragraph, number, index and at-line-end.
int16_t SelectionsEqual(const TextSelection* a, const TextSelection* b);

// The caret of a layout as a selection: the source as it is when both ends are shown; 0 and
// an unshown selection when its start is not; an end that is not shown goes to the end of the
// text. 1 otherwise.
int16_t BuildSelectionRecord(const TextSelection& source, TextSelection* out);
// The context's handed-out record: a copy of the selection with the tag; its address.
TextSelection* HandOutSelection(EngineContext* context, TextSelection** out,
                                const TextSelection& selection);
TextSelection* MakeSelection(EngineContext* context, TextSelection** out, const TextPosition& start,
                             const TextPosition& end);
// Updates both positions of the handed-out record, or clears it when a paragraph is gone.
int16_t RevalidateSelection(EngineContext* context);
// The selection collapses to its start; when index is below b's code count the start first
// becomes index 0 of a.
int16_t CollapseSelection(TextSelection* selection, ContentNode* a, const ContentNode* b,
                          int32_t index);
// Whether the content is one of the paragraphs from first on; only addresses are compared.
bool InContentChain(const ContentNode* first, const ContentNode* content);
// Clears the handed-out record when either position lies in the content's text.
int16_t ForgetSelectionInContent(EngineContext* context, const ContentNode* content);
// Clears the handed-out, drag and previous drag records when either position lies in this one
// paragraph. Only addresses are compared, so the paragraph's neighbours may be gone already.
void ForgetSelectionInParagraph(EngineContext* context, const ContentNode* paragraph);

// The 1-based number of the start's line within its frame's lines; -1 for a record without the
// tag, frame or line, or whose line is not one of its frame's.
int32_t GetLineIndexOfSelection(const TextSelection* selection);

// The line placement table: 32-byte entries (line, x, y, width, then zeros). The table of at
// least count entries, or null (and a count of 0) when memory runs out.
struct LinePlacement {
  TextLine* line = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  uint8_t reserved[16] = {};
};
LinePlacement* EnsureLinePlacementTable(EngineContext* context, uint16_t count, uint16_t* outCount);
void FreeLinePlacementTable(EngineContext* context);

// Frame, line, numbers, index and x of the position from the line that shows it.
void ShowPositionOnLine(TextPosition* position, TextLine* line, int32_t index, int32_t x);

// The lines of one paragraph, across the frames of its chain: the line that shows the
// index (start <= index < end; the end of the paragraph's last line too; with atEnd set on
// entry also the end of a line that breaks at a hyphen or inside a word, atEnd staying 1), and
// the x of the index in it.
// 1, or 0 with x = kUnshownStart when no line shows it.
int16_t FindLineForIndex(EngineContext* context, const ContentNode* content, int32_t index,
                         int16_t* atEnd, TextLine** line, int32_t* x);

}  // namespace textengine
