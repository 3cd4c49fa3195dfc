/*
 * Turns a numbered kind of move into a new caret or selection in the text. MoveCaretByKind checks
 * and normalises a copy of the caller's selection, MoveByKind changes that copy, and the context
 * gets the result only if the move succeeded, so a refused move may leave the copy half changed.
 * Word and letter moves share one set of scanners, which take IsWordCode or IsLetterCode as a
 * function pointer. Line and frame moves first choose a line and then take frame, paragraph and
 * index from it.
 */
#include "textengine/caretmove.h"

#include <algorithm>

#include "textengine/charclass.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/glyphrun.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"

namespace textengine {

namespace {

using ClassTest = bool (*)(uint16_t code);

constexpr int16_t kRefused = 1;

// Walks down while the code just before index passes the test, so the result is the first code of
// the run. In "ab cd" index 5 gives 3, and 3 stays 3 because the blank before it fails.
int32_t StepBack(const TextCode* codes, int32_t index, ClassTest test) {
  while (index > 0 && test(CodeOf(codes[index - 1]))) --index;
  return index;
}

// Takes no count and stops only at a failing code or the CODE_END record, so the array needs that
// terminator and index must not lie behind it. In "ab cd" index 3 gives 5.
int32_t StepForward(const TextCode* codes, int32_t index, ClassTest test) {
  while (codes[index].type != CODE_END && test(CodeOf(codes[index]))) ++index;
  return index;
}

// The scans call this only for a code that passed a word or letter test, so the result is never 0
// there and 0 is free to mean that nothing was found.
uint16_t ClassBits(uint16_t code) {
  return code >= 256 ? uint16_t(CHARCLASS_WORD | CHARCLASS_LETTER) : GetCharClass(code);
}

uint16_t ScanBack(TextPosition* position, ClassTest test) {
  const ContentNode* c = position ? position->content : nullptr;
  if (!c || !c->codes) return 0;
  const int32_t i = std::clamp(position->index, 0, std::max(c->codeCount, 0));
  for (int32_t j = i - 1; j >= 0; --j) {
    const uint16_t code = CodeOf(c->codes[j]);
    if (test(code)) {
      position->index = j;
      return ClassBits(code);
    }
  }
  // A miss leaves the position at the paragraph's start, while a miss in ScanForward leaves the
  // index as it was.
  position->index = 0;
  return 0;
}

uint16_t ScanForward(TextPosition* position, ClassTest test) {
  const ContentNode* c = position ? position->content : nullptr;
  if (!c || !c->codes) return 0;
  const int32_t n = std::max(c->codeCount, 0);
  for (int32_t j = std::max(position->index, 0); j < n; ++j) {
    const uint16_t code = CodeOf(c->codes[j]);
    if (test(code)) {
      position->index = j + 1;
      return ClassBits(code);
    }
  }
  return 0;
}

// Line, frame and x keep their earlier values and may belong to another place. MoveCaretByKind
// revalidates the selection once it is handed out.
void PlaceInParagraph(TextPosition* position, ContentNode* content, int32_t index) {
  position->content = content;
  position->paragraphNumber = content->paragraphNumber;
  position->index = index;
  position->atLineEnd = 0;
}

// The index clamped into its paragraph: moves work on records that may come from callers.
int32_t ClampedIndex(const TextPosition& position) {
  return std::clamp(position.index, 0, std::max(position.content->codeCount, 0));
}

// A line without content still sets line, frame and numbers, but the old paragraph and index stay.
void ShowOnLineStart(TextPosition* position, TextLine* line) {
  position->line = line;
  position->frame = line->frame;
  if (line->content) PlaceInParagraph(position, line->content, line->start);
  position->lineNumber = line->lineNumber;
  position->chainIndex = line->frame ? line->frame->chainIndex : 0;
}

// Kinds 0 to 3: the word (letter run) before S or after E, across paragraphs.
int16_t StepToWord(TextSelection* w, bool forward, ClassTest test,
                   int32_t (*start)(const TextCode*, int32_t),
                   int32_t (*end)(const TextCode*, int32_t)) {
  TextPosition& s = w->start;
  TextPosition& e = w->end;
  if (!forward) {
    s.index = ClampedIndex(s);
    // A caret inside a word or right behind it goes to that word's start first, or the scan would
    // find the same word again. With the caret at 4 in "ab cd" it goes to 3, the scan finds b at
    // 1, and the selection becomes 0 to 2.
    if (s.index > 0 && test(CodeOf(s.content->codes[s.index - 1])))
      s.index = start(s.content->codes, s.index);
    // A paragraph that is empty or has no matching code also gives 0, so the walk passes over it
    // and ends at a match or at the end of the paragraph chain.
    while (ScanBack(&s, test) == 0) {
      ContentNode* prev = PreviousParagraph(s.content);
      if (!prev) return kRefused;
      PlaceInParagraph(&s, prev, prev->codeCount);
    }
    e = s;
  } else {
    e.index = ClampedIndex(e);
    // Only the code before the caret counts. From 1 in "ab cd" the caret first goes to 2 and cd is
    // selected; from 0 nothing precedes it, so ab itself is selected.
    if (e.index > 0 && test(CodeOf(e.content->codes[e.index - 1])))
      e.index = end(e.content->codes, e.index);
    while (ScanForward(&e, test) == 0) {
      ContentNode* next = NextParagraph(e.content);
      if (!next) return kRefused;
      PlaceInParagraph(&e, next, 0);
    }
    s = e;
  }
  // Both ends now stand next to the code found, before it after a backward scan and behind it
  // after a forward one. Stepping outwards from there covers the whole run in either case.
  s.index = start(s.content->codes, s.index);
  e.index = end(e.content->codes, e.index);
  s.atLineEnd = e.atLineEnd = 0;
  return 0;
}

// The reference p may be one of the ends of w. Writing start first is harmless then: it either
// assigns start to itself or copies end, and p keeps its value for the second assignment.
void Caret(TextSelection* w, const TextPosition& p) {
  w->start = p;
  w->end = p;
}

void SelectParagraph(TextSelection* w, ContentNode* p) {
  PlaceInParagraph(&w->start, p, 0);
  PlaceInParagraph(&w->end, p, p->codeCount);
}

ContentNode* FirstParagraph(ContentNode* p) {
  while (PreviousParagraph(p)) p = PreviousParagraph(p);
  return p;
}

ContentNode* LastParagraph(ContentNode* p) {
  while (NextParagraph(p)) p = NextParagraph(p);
  return p;
}

// The frame a position is in: its own, else the frame of its paragraph's lines.
TextFrame* FrameOf(const TextPosition& p) {
  if (p.frame) return p.frame;
  return p.content && p.content->firstLine ? p.content->firstLine->frame : nullptr;
}

// Shows the position on a line of the frame, as `set` places it; false when the frame has no
// lines.
bool PlaceInFrame(TextPosition* p, TextFrame* frame, void (*set)(TextPosition*)) {
  // The setters return silently for a frame without lines, so this test is what lets the caller
  // refuse the move.
  if (!frame || !frame->firstLine) return false;
  p->frame = frame;
  set(p);
  return true;
}

// Expects both ends to have content and to be in order. Backward moves and moves to a start begin
// at the selection's start, the others at its end; some line moves fall back on the other end when
// the preferred one has no line.
int16_t MoveByKind(EngineContext* context, TextSelection* w, int16_t kind) {
  TextPosition& s = w->start;
  TextPosition& e = w->end;
  switch (kind) {
    case CARET_PREVIOUS_WORD:
      return StepToWord(w, false, IsWordCode, WordStart, WordEnd);
    case CARET_NEXT_WORD:
      return StepToWord(w, true, IsWordCode, WordStart, WordEnd);
    case CARET_PREVIOUS_LETTERS:
      return StepToWord(w, false, IsLetterCode, LetterStart, LetterEnd);
    case CARET_NEXT_LETTERS:
      return StepToWord(w, true, IsLetterCode, LetterStart, LetterEnd);
    case CARET_WORD_START:
      s.index = WordStart(s.content->codes, ClampedIndex(s));
      s.atLineEnd = 0;
      Caret(w, s);
      return 0;
    case CARET_WORD_END:
      e.index = WordEnd(e.content->codes, ClampedIndex(e));
      e.atLineEnd = 0;
      Caret(w, e);
      return 0;
    case CARET_LINE_UP:
    case CARET_LINE_DOWN: {
      const bool up = kind == CARET_LINE_UP;
      // Copying the whole position carries its desired x along to the new line.
      TextPosition p = up ? (s.line ? s : e) : (e.line ? e : s);
      if (!p.line) return kRefused;
      TextLine* target = up ? PrevLineInChain(p.line) : NextLineInChain(p.line);
      // The target only proves that there is a line to go to; p keeps its old line, from which
      // UpdatePosition makes the move.
      if (!target || !target->content) return kRefused;
      // The update moves by the line and keeps the desired x.
      p.index = up ? kMoveLineUp : kMoveLineDown;
      if (UpdatePosition(context, &p) != ENGINE_OK) return kRefused;
      Caret(w, p);
      return 0;
    }
    case CARET_SELECT_PREVIOUS_LINE:
    case CARET_SELECT_NEXT_LINE: {
      const bool previous = kind == CARET_SELECT_PREVIOUS_LINE;
      const TextLine* from = previous ? s.line : (e.line ? e.line : s.line);
      TextLine* target = previous ? PrevLineInChain(from) : NextLineInChain(from);
      if (!from || !target || !target->content) return kRefused;
      // Both ends need the new line before the setters run, as these derive frame, paragraph and
      // index from it.
      s.line = e.line = target;
      SetLineStart(&s);
      SetLineEnd(&e);
      return 0;
    }
    case CARET_LINE_START:
      if (!s.line || !s.line->content) return kRefused;
      SetLineStart(&s);
      Caret(w, s);
      return 0;
    case CARET_LINE_END: {
      // The line may come from the start when the end has none, so a copy is placed and then
      // written to both ends, with its atLineEnd flag.
      TextPosition p = e.line ? e : s;
      if (!p.line || !p.line->content) return kRefused;
      SetLineEnd(&p);
      Caret(w, p);
      return 0;
    }
    case CARET_SELECT_PREVIOUS_PARAGRAPH: {
      ContentNode* prev = PreviousParagraph(s.content);
      if (!prev) return kRefused;
      SelectParagraph(w, prev);
      return 0;
    }
    case CARET_SELECT_NEXT_PARAGRAPH: {
      ContentNode* next = NextParagraph(e.content);
      if (!next) return kRefused;
      SelectParagraph(w, next);
      return 0;
    }
    case CARET_PARAGRAPH_START:
      PlaceInParagraph(&s, s.content, 0);
      Caret(w, s);
      return 0;
    case CARET_PARAGRAPH_END:
      PlaceInParagraph(&e, e.content, e.content->codeCount);
      Caret(w, e);
      return 0;
    case CARET_SELECT_FIRST_PARAGRAPH:
      SelectParagraph(w, FirstParagraph(s.content));
      return 0;
    case CARET_SELECT_LAST_PARAGRAPH:
      SelectParagraph(w, LastParagraph(e.content));
      return 0;
    case CARET_SELECT_PREVIOUS_FRAME:
    case CARET_SELECT_NEXT_FRAME: {
      const bool previous = kind == CARET_SELECT_PREVIOUS_FRAME;
      TextFrame* from = FrameOf(previous ? s : e);
      if (!from) return kRefused;
      TextFrame* target =
          previous ? reinterpret_cast<TextFrame*>(from->header.prev) : NextFrameInChain(from);
      // Going past the first or last frame gives a null target, which PlaceInFrame answers with
      // false.
      if (!PlaceInFrame(&s, target, SetFrameStart) || !PlaceInFrame(&e, target, SetFrameEnd))
        return kRefused;
      return 0;
    }
    case CARET_FRAME_START:
      if (!PlaceInFrame(&s, FrameOf(s), SetFrameStart)) return kRefused;
      Caret(w, s);
      return 0;
    case CARET_FRAME_END:
      if (!PlaceInFrame(&e, FrameOf(e), SetFrameEnd)) return kRefused;
      Caret(w, e);
      return 0;
    default:
      return kRefused;
  }
}

}  // namespace

// CHARCLASS_WORD combines the joiner, letter and digit bits, and any one of them is enough. The
// apostrophe has none of them, so don't is stepped over as two words, don and t.
bool IsWordCode(uint16_t code) {
  return code >= 256 || (GetCharClass(code) & CHARCLASS_WORD) != 0;
}

// Digits and code 24 are word codes without the letter bit: ab12 is one word, but its letter run
// ends after ab.
bool IsLetterCode(uint16_t code) {
  return code >= 256 || (GetCharClass(code) & CHARCLASS_LETTER) != 0;
}

int32_t WordStart(const TextCode* codes, int32_t index) {
  return codes ? StepBack(codes, index, IsWordCode) : index;
}
int32_t WordEnd(const TextCode* codes, int32_t index) {
  return codes ? StepForward(codes, index, IsWordCode) : index;
}
int32_t LetterStart(const TextCode* codes, int32_t index) {
  return codes ? StepBack(codes, index, IsLetterCode) : index;
}
int32_t LetterEnd(const TextCode* codes, int32_t index) {
  return codes ? StepForward(codes, index, IsLetterCode) : index;
}

// Both bounds are measured from the same index, so between two blanks they are equal and the range
// is empty. Either output may be null.
void WordBounds(const TextCode* codes, int32_t index, int32_t* start, int32_t* end) {
  if (start) *start = WordStart(codes, index);
  if (end) *end = WordEnd(codes, index);
}

uint16_t ScanWordBack(TextPosition* position) {
  return ScanBack(position, IsWordCode);
}
uint16_t ScanWordForward(TextPosition* position) {
  return ScanForward(position, IsWordCode);
}
uint16_t ScanLetterBack(TextPosition* position) {
  return ScanBack(position, IsLetterCode);
}
uint16_t ScanLetterForward(TextPosition* position) {
  return ScanForward(position, IsLetterCode);
}

void SetLineStart(TextPosition* position) {
  if (!position || !position->line) return;
  ShowOnLineStart(position, position->line);
}

void SetLineEnd(TextPosition* position) {
  if (!position || !position->line) return;
  TextLine* line = position->line;
  // Sets paragraph, frame and line number; the line start it stores as index is replaced below.
  ShowOnLineStart(position, line);
  const ContentNode* c = line->content;
  const int32_t end = c ? std::clamp(line->end, 0, std::max(c->codeCount, 0)) : line->end;
  // Comparing end with the line's start keeps an empty line from testing a code that belongs to
  // the line before. For "hello " from 0 to 6, code 5 is a blank, so the index becomes 5 with the
  // flag clear.
  if (c && c->codes && end > 0 && end > line->start &&
      (GetCharClass(CodeOf(c->codes[end - 1])) & CHARCLASS_SPACE) &&
      CodeOf(c->codes[end - 1]) < 256) {
    position->index = end - 1;
    position->atLineEnd = 0;
  } else {
    // A following line may start at this same index; the flag records that the end of this line is
    // meant.
    position->index = end;
    position->atLineEnd = 1;
  }
}

void SetFrameStart(TextPosition* position) {
  if (!position || !position->frame || !position->frame->firstLine) return;
  position->line = position->frame->firstLine;
  SetLineStart(position);
}

void SetFrameEnd(TextPosition* position) {
  if (!position || !position->frame || !position->frame->firstLine) return;
  position->line = GetFrameLastLine(position->frame);
  SetLineEnd(position);
}

void HitInLine(EngineContext* context, TextPosition* position) {
  if (!position || !position->line) return;
  TextLine* line = position->line;
  // These starting values stand if IndexAtXInLine stores nothing, since its result is not looked
  // at.
  int32_t index = line->start;
  int32_t x = line->x;
  IndexAtXInLine(context, line, position->desiredX, ClampEngineInt(int64_t(line->y) + line->offset),
                 &index, &x);
  // Has to come before index is stored, because it resets the index to the line's start.
  ShowOnLineStart(position, line);
  position->index = index;
  position->x = x;
}

int16_t MoveCaretByKind(EngineContext* context, const TextSelection* selection, int16_t kind) {
  if (!context || !selection) return ENGINE_INVALID;
  TextSelection w = *selection;
  if (CheckSelection(context, &w) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  NormaliseSelection(&w);
  // The moves read content without testing it, so a selection lacking it at either end is refused
  // here.
  if (!w.start.content || !w.end.content) return kRefused;
  const int16_t result = MoveByKind(context, &w, kind);
  if (result != 0) return result;
  HandOutSelection(context, nullptr, w);
  RevalidateSelection(context);
  // Done after revalidation, so that a desired x stored by that call does not replace this one.
  // Repeated moves through a short line thus do not lose the column.
  if (kind == CARET_LINE_UP || kind == CARET_LINE_DOWN) {
    // A vertical move keeps aiming at the x it started from.
    context->handedOut.start.desiredX = w.start.desiredX;
    context->handedOut.end.desiredX = w.end.desiredX;
  }
  return 0;
}

}  // namespace textengine
