// Moving the caret and extending the selection by a numbered kind of move: word and letter
// steps, line and paragraph steps, frame steps. A move works on a normalised copy of the
// selection it is given and hands the result out through the context's record; a move that
// cannot be made (no word, line, paragraph or frame in that direction, or an unknown kind) is
// refused with 1 and hands nothing out.
#pragma once

#include <cstdint>

namespace textengine {

struct EngineContext;
struct TextCode;
struct TextPosition;
struct TextSelection;

enum : int16_t {
  CARET_PREVIOUS_WORD = 0,
  CARET_NEXT_WORD = 1,
  CARET_PREVIOUS_LETTERS = 2,
  CARET_NEXT_LETTERS = 3,
  CARET_WORD_START = 4,
  CARET_WORD_END = 5,
  CARET_LINE_UP = 6,
  CARET_LINE_DOWN = 7,
  CARET_SELECT_PREVIOUS_LINE = 8,
  CARET_SELECT_NEXT_LINE = 9,
  CARET_LINE_START = 10,
  CARET_LINE_END = 11,
  CARET_SELECT_PREVIOUS_PARAGRAPH = 12,
  CARET_SELECT_NEXT_PARAGRAPH = 13,
  CARET_PARAGRAPH_START = 14,
  CARET_PARAGRAPH_END = 15,
  CARET_SELECT_FIRST_PARAGRAPH = 16,
  CARET_SELECT_LAST_PARAGRAPH = 17,
  CARET_SELECT_PREVIOUS_FRAME = 18,
  CARET_SELECT_NEXT_FRAME = 19,
  CARET_FRAME_START = 20,
  CARET_FRAME_END = 21,
};

// Word characters: letters, digits, the em adjustment and every code of 256 and above; letter
// characters: letters and codes of 256 and above.
bool IsWordCode(uint16_t code);
bool IsLetterCode(uint16_t code);

// The index after stepping back over word (letter) codes before index; the index after
// stepping forward over them from the code at index (the terminator stops).
int32_t WordStart(const TextCode* codes, int32_t index);
int32_t WordEnd(const TextCode* codes, int32_t index);
int32_t LetterStart(const TextCode* codes, int32_t index);
int32_t LetterEnd(const TextCode* codes, int32_t index);
void WordBounds(const TextCode* codes, int32_t index, int32_t* start, int32_t* end);

// Steps the position to the nearest word (letter) code before it (the position then stands
// before that code) or after it (then behind it); the code's class bits, or 0 when the
// paragraph has none in that direction.
uint16_t ScanWordBack(TextPosition* position);
uint16_t ScanWordForward(TextPosition* position);
uint16_t ScanLetterBack(TextPosition* position);
uint16_t ScanLetterForward(TextPosition* position);

// The start or end of the position's line (the end before a closing space, else at the line's
// end); the first line's start or the last line's end of its frame.
void SetLineStart(TextPosition* position);
void SetLineEnd(TextPosition* position);
void SetFrameStart(TextPosition* position);
void SetFrameEnd(TextPosition* position);
// Index and x in the position's line at its desired x.
void HitInLine(EngineContext* context, TextPosition* position);

// 0 after handing the moved selection out (and revalidating it), 1 when the move is refused;
// -4 for a selection that is not a checked record of the context.
int16_t MoveCaretByKind(EngineContext* context, const TextSelection* selection, int16_t kind);

}  // namespace textengine
