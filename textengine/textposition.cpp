/*
 * Keeps carets and selections in step with the composed lines. A caller changes a position's index
 * or asks for a line move, and UpdatePosition then checks the pointers, carries an overrun into
 * the neighbouring paragraph, and has FindLineForIndex look up the line and x that
 * ShowPositionOnLine stores. MoveSelection does this for both ends of a record. The context owns
 * the handed-out and drag records, so code that removes paragraphs has to call the Forget
 * functions, which clear records still pointing there. The line placement table at the end is a
 * separate buffer, also held by the context.
 */
#include "textengine/textposition.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "textengine/charclass.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/glyphrun.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"

namespace textengine {

namespace {

// The two request values equal kUnshownEnd and kUnshownStart, so an unshown marker must not be
// stored in index: it would be taken for a line move. InitPosition therefore puts 0 there.
bool IsLineMove(int32_t index) {
  return index == kMoveLineDown || index == kMoveLineUp;
}

// The next line of the same paragraph, across the frames of the chain.
const TextLine* NextLineOfParagraph(const TextLine* line) {
  // The chain's lines run on into the following paragraph; the content comparison is what ends the
  // walk at the paragraph's last line.
  const TextLine* next = NextLineInChain(line);
  return next && next->content == line->content ? next : nullptr;
}

bool IsLineOfFrame(const TextFrame* frame, const TextLine* line) {
  for (const TextLine* l = frame->firstLine; l; l = NextLine(l))
    if (l == line) return true;
  return false;
}

// A line that the next one continues without a space or hyphen between them: a word too long
// for the line was broken there.
bool BreaksInsideWord(const TextLine* line) {
  const ContentNode* c = line->content;
  if (!c || !c->codes || line->end <= line->start || line->end > c->codeCount) return false;
  const uint16_t code = CodeOf(c->codes[line->end - 1]);
  // Codes from 256 up have no space class to ask for and count as a break inside a word; the test
  // order keeps them away from GetCharClass.
  return code >= 256 || !(GetCharClass(code) & CHARCLASS_SPACE);
}

// Moves by a line (or stays on the line when there is none in that direction), aiming at the
// desired x.
void MoveByLine(EngineContext* context, TextPosition* position) {
  TextLine* target = position->index == kMoveLineDown ? NextLineInChain(position->line)
                                                      : PrevLineInChain(position->line);
  // With no usable line in that direction the current line is searched instead, which still
  // replaces the request value in index by a real index.
  if (!target || !target->content) target = position->line;
  int32_t index = 0;
  int32_t x = 0;
  IndexAtXInLine(context, target, position->desiredX,
                 ClampEngineInt(int64_t(target->y) + target->offset), &index, &x);
  // Found at the end of a hyphenated line, the caret stays on it, behind the hyphen.
  position->atLineEnd = index == target->end && LineEndsWithHyphen(target) ? 1 : 0;
  // The desired x outlives the move, so a column survives short lines: aiming at 500, a line
  // ending at 200 shows the caret at 200, and the next move aims at 500 again.
  const int32_t desired = position->desiredX;
  ShowPositionOnLine(position, target, index, x);
  position->desiredX = desired;
}

// The tag is left alone, and positions without a paragraph pass CheckPosition, so a cleared record
// that carries the tag is still accepted by CheckSelection.
void ClearPair(TextSelection* selection) {
  InitPosition(&selection->start, POSITION_START, 1);
  InitPosition(&selection->end, POSITION_END, 1);
}

}  // namespace

// A null content is not found, since the walk ends before it would compare null; cleared positions
// therefore match no chain.
bool InContentChain(const ContentNode* first, const ContentNode* content) {
  for (const ContentNode* p = first; p; p = NextParagraph(p))
    if (p == content) return true;
  return false;
}

// Frame, line, numbers, index and x from the line that shows the position.
void ShowPositionOnLine(TextPosition* position, TextLine* line, int32_t index, int32_t x) {
  // The desired x and the at-line-end mark are left to the caller, because line moves and index
  // moves set them differently.
  position->line = line;
  position->frame = line->frame;
  position->content = line->content;
  position->paragraphNumber = line->content ? line->content->paragraphNumber : 0;
  position->lineNumber = line->lineNumber;
  position->chainIndex = line->frame ? line->frame->chainIndex : 0;
  position->ownerReference = line->frame ? line->frame->frameId + kOwnerReferenceOffset : 0;
  position->index = index;
  position->x = x;
}

void InitPosition(TextPosition* position, int16_t kind, int16_t clear) {
  if (!position) return;
  const int32_t unshown = kind == POSITION_START ? kUnshownStart : kUnshownEnd;
  position->frame = nullptr;
  position->line = nullptr;
  position->ownerReference = 0;
  position->atLineEnd = 0;
  position->chainIndex = unshown;
  position->lineNumber = unshown;
  position->x = unshown;
  position->desiredX = unshown;
  // Without clear, the paragraph and index survive, which is enough for a later UpdatePosition to
  // find the line again once one shows them.
  if (clear) {
    position->content = nullptr;
    position->paragraphNumber = 0;
    position->index = 0;
  }
}

int16_t IsContextParagraph(const EngineContext* context, const ContentNode* content) {
  if (!context || !content) return 0;
  // Every frame of a chain holds the chain's first paragraph; the heads are enough.
  for (const TextFrame* f = context->frames; f; f = f->nextInContext)
    if (!f->header.prev && InContentChain(f->content, content)) return 1;
  return 0;
}

int16_t CheckPosition(const EngineContext* context, TextPosition* position) {
  if (!context || !position) return ENGINE_INVALID;
  // A foreign paragraph is refused because nothing could replace it, while a stale frame or line
  // is merely dropped: both can be derived from paragraph and index.
  if (position->content && !IsContextParagraph(context, position->content))
    return ENGINE_BAD_HANDLE;
  if (position->frame && !FindTextFrame(context, position->frame)) position->frame = nullptr;
  // The order matters: the line is looked for by address among the lines of a frame already
  // confirmed, and only then is its content read. A stale line pointer is thus dropped without
  // being followed.
  if (position->line && (!position->frame || !IsLineOfFrame(position->frame, position->line) ||
                         position->line->content != position->content))
    position->line = nullptr;
  return ENGINE_OK;
}

// This can change the record even when it fails: the start may already have lost its frame or line
// when the end is refused.
int16_t CheckSelection(const EngineContext* context, TextSelection* selection) {
  if (!selection || selection->tag != kSelectionTag) return ENGINE_BAD_HANDLE;
  if (CheckPosition(context, &selection->start) != ENGINE_OK ||
      CheckPosition(context, &selection->end) != ENGINE_OK)
    return ENGINE_BAD_HANDLE;
  return ENGINE_OK;
}

int16_t FindLineForIndex(EngineContext* context, const ContentNode* content, int32_t index,
                         int16_t* atEnd, TextLine** line, int32_t* x) {
  // The same variable carries the request in and the answer out, so the request is saved before
  // the answer is reset.
  const int16_t wantEnd = atEnd ? *atEnd : 0;
  if (atEnd) *atEnd = 0;
  if (line) *line = nullptr;
  if (x) *x = kUnshownStart;
  if (!content) return 0;
  for (const TextLine* l = content->firstLine; l; l = NextLineOfParagraph(l)) {
    const bool last = l->paragraphEnd || !NextLineOfParagraph(l);
    bool shows = l->start <= index && index < l->end;
    bool keepsEnd = false;
    if (!shows && index == l->end) {
      if (wantEnd && (LineEndsWithHyphen(l) || (!last && BreaksInsideWord(l)))) {
        shows = true;
        keepsEnd = true;
      } else {
        // Behind the paragraph's last code, the caret stands at the end of its last line.
        shows = last;
      }
    }
    if (shows) {
      if (atEnd) *atEnd = keepsEnd ? 1 : 0;
      if (line) *line = const_cast<TextLine*>(l);
      if (x) *x = XOfIndexInLine(context, l, index);
      return 1;
    }
    // A line marked as the paragraph's end stops the search, even if a further line names the same
    // paragraph.
    if (last) break;
  }
  return 0;
}

int16_t UpdatePosition(EngineContext* context, TextPosition* position) {
  if (!context || !position) return ENGINE_INVALID;
  if (CheckPosition(context, position) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  if (!position->content) return ENGINE_OK;
  // A line move needs a line to start from. Without one, the request value falls through to the
  // clamp below and becomes an ordinary index.
  if (position->line && IsLineMove(position->index)) {
    MoveByLine(context, position);
    return ENGINE_OK;
  }
  ContentNode* content = position->content;
  int32_t index = position->index;
  if (position->line) {
    // Any negative index means the end of the previous paragraph, however far below 0 it is: -1
    // becomes index 12 if that paragraph has 12 codes. At the first paragraph it becomes 0.
    if (index < 0) {
      if (ContentNode* prev = PreviousParagraph(content)) {
        content = prev;
        index = prev->codeCount;
        position->atLineEnd = 0;
      } else {
        index = 0;
      }
    } else if (index > content->codeCount) {
      // Only an index beyond the code count crosses over: with 8 codes, 8 is the place behind the
      // last code and stays, 9 becomes index 0 of the next paragraph.
      if (ContentNode* next = NextParagraph(content)) {
        content = next;
        index = 0;
        position->atLineEnd = 0;
      } else {
        index = content->codeCount;
      }
    }
  } else {
    // An unshown position stays in its paragraph: a pending move down ends at the code count, a
    // move up at 0. The inner max keeps the clamp's upper bound from falling below its lower one.
    index = std::clamp(index, 0, std::max(content->codeCount, 0));
  }
  position->content = content;
  position->index = index;
  position->paragraphNumber = content->paragraphNumber;
  TextLine* line = nullptr;
  int32_t x = kUnshownStart;
  if (!FindLineForIndex(context, content, index, &position->atLineEnd, &line, &x)) {
    // Not being shown is no failure: paragraph and index are kept and the result is still
    // ENGINE_OK, but the desired x is lost.
    InitPosition(position, POSITION_END, 0);
    return ENGINE_OK;
  }
  ShowPositionOnLine(position, line, index, x);
  position->desiredX = x;
  return ENGINE_OK;
}

int32_t CaretMoveOfCode(uint16_t code) {
  switch (code) {
    case CODE_CARET_BACK:
      return -1;
    case CODE_CARET_FORWARD:
      return 1;
    case CODE_CARET_UP:
      return kMoveLineUp;
    case CODE_CARET_DOWN:
      return kMoveLineDown;
    default:
      return 0;
  }
}

int16_t MoveSelection(EngineContext* context, TextSelection* selection, int32_t move,
                      int16_t caretFlag) {
  if (!context) return ENGINE_INVALID;
  if (CheckSelection(context, selection) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  TextPosition* both[2] = {&selection->start, &selection->end};
  // A step by codes moves at most one paragraph on; the update takes it from there, and an
  // index never becomes one of the line move requests by accident.
  auto step = [](TextPosition* p, int64_t by) {
    // The sum is taken in 64 bits and limited to one place outside the paragraph. With 8 codes, a
    // move of 100 from index 3 gives 9, which the update turns into the start of the next
    // paragraph.
    const int32_t count = p->content ? std::max(p->content->codeCount, 0) : 0;
    p->index = int32_t(std::clamp<int64_t>(int64_t(p->index) + by, -1, int64_t(count) + 1));
  };
  if (IsLineMove(move)) {
    for (TextPosition* p : both) p->index = move;
  } else if (caretFlag && move == -1) {
    const TextPosition& s = selection->start;
    const TextLine* prev = s.line ? PrevLineInChain(s.line) : nullptr;
    if (!s.atLineEnd && s.line && s.index == s.line->start && prev && prev->content == s.content &&
        prev->end == s.index && LineEndsWithHyphen(prev)) {
      for (TextPosition* p : both) p->atLineEnd = 1;
    } else {
      for (TextPosition* p : both) {
        p->atLineEnd = 0;
        step(p, -1);
      }
    }
  } else if (caretFlag && move == 1) {
    for (TextPosition* p : both) {
      // The mirror case: from behind the hyphen, a step forward only clears the mark, and the same
      // index is then shown at the start of the next line.
      if (p->atLineEnd) {
        p->atLineEnd = 0;
        continue;
      }
      step(p, 1);
      p->atLineEnd = p->line && p->index == p->line->end && LineEndsWithHyphen(p->line) ? 1 : 0;
    }
  } else if (move != kRevalidateMove) {
    for (TextPosition* p : both) step(p, move);
  }
  for (TextPosition* p : both)
    if (UpdatePosition(context, p) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  return ENGINE_OK;
}

int16_t IsSelectionOrdered(const TextSelection* selection) {
  if (!selection) return 0;
  const TextPosition& s = selection->start;
  const TextPosition& e = selection->end;
  if (s.paragraphNumber != e.paragraphNumber) return s.paragraphNumber < e.paragraphNumber;
  if (s.index != e.index) return s.index < e.index;
  // At the same index, the end of the hyphenated line comes before the start of the next, so a
  // marked start precedes an unmarked end. Equal positions count as ordered and are not swapped.
  return s.atLineEnd >= e.atLineEnd;
}

int16_t NormaliseSelection(TextSelection* selection) {
  if (!selection) return ENGINE_INVALID;
  if (!IsSelectionOrdered(selection)) std::swap(selection->start, selection->end);
  for (TextPosition* p : {&selection->start, &selection->end}) {
    p->paragraphNumber = std::max(p->paragraphNumber, 0);
    p->index = std::max(p->index, 0);
  }
  return ENGINE_OK;
}

// The index plays no part, so 2 says nothing about order within the line. A cleared pair gives 3,
// as the unshown start value lies below the unshown end value.
int16_t ComparePositions(const TextSelection* selection) {
  if (!selection) return 3;
  const TextPosition& s = selection->start;
  const TextPosition& e = selection->end;
  if (s.chainIndex != e.chainIndex) return s.chainIndex > e.chainIndex ? 1 : 3;
  if (s.paragraphNumber != e.paragraphNumber) return s.paragraphNumber > e.paragraphNumber ? 1 : 3;
  if (s.lineNumber != e.lineNumber) return s.lineNumber > e.lineNumber ? 1 : 3;
  return 2;
}

// Frame, line and x are left out, so the same text range still compares equal after its lines were
// composed anew.
int16_t SelectionsEqual(const TextSelection* a, const TextSelection* b) {
  if (!a || !b) return 0;
  auto same = [](const TextPosition& p, const TextPosition& q) {
    return p.content == q.content && p.paragraphNumber == q.paragraphNumber && p.index == q.index &&
           p.atLineEnd == q.atLineEnd;
  };
  return same(a->start, b->start) && same(a->end, b->end) ? 1 : 0;
}

int16_t BuildSelectionRecord(const TextSelection& source, TextSelection* out) {
  if (!out) return 0;
  if (source.start.frame && source.end.frame) {
    *out = source;
    out->tag = kSelectionTag;
    return 1;
  }
  out->tag = kSelectionTag;
  if (!source.start.frame) {
    ClearPair(out);
    return 0;
  }
  out->start = source.start;
  // The end goes to the end of the text.
  ContentNode* last = source.start.content;
  while (NextParagraph(last)) last = NextParagraph(last);
  TextPosition& e = out->end;
  e = TextPosition{};
  InitPosition(&e, POSITION_END, 1);
  if (!last) return 1;
  e.content = last;
  e.paragraphNumber = last->paragraphNumber;
  e.index = last->codeCount;
  const TextLine* line = last->firstLine;
  while (line && !line->paragraphEnd && NextLineOfParagraph(line)) line = NextLineOfParagraph(line);
  // If the last paragraph has no line, the end keeps its paragraph and code count but stays
  // unshown.
  if (line) {
    ShowPositionOnLine(&e, const_cast<TextLine*>(line), line->end,
                       ClampEngineInt(int64_t(line->bounds.left) + line->width));
    e.desiredX = e.x;
    e.atLineEnd = LineEndsWithHyphen(line);
  }
  return 1;
}

// There is one such record per context: each call overwrites what earlier returned pointers show,
// and the memory stays the context's.
TextSelection* HandOutSelection(EngineContext* context, TextSelection** out,
                                const TextSelection& selection) {
  if (!context) {
    if (out) *out = nullptr;
    return nullptr;
  }
  context->handedOut = selection;
  context->handedOut.tag = kSelectionTag;
  if (out) *out = &context->handedOut;
  return &context->handedOut;
}

TextSelection* MakeSelection(EngineContext* context, TextSelection** out, const TextPosition& start,
                             const TextPosition& end) {
  // Both positions are copied before the record is written, so the arguments may themselves be
  // positions inside the handed-out record.
  TextSelection selection;
  selection.start = start;
  selection.end = end;
  return HandOutSelection(context, out, selection);
}

int16_t RevalidateSelection(EngineContext* context) {
  if (!context) return ENGINE_INVALID;
  TextSelection& s = context->handedOut;
  s.tag = kSelectionTag;
  // Both paragraphs are checked before either position is touched; a position without a paragraph
  // fails too, so the pair is cleared as a whole.
  if (IsContextParagraph(context, s.start.content) && IsContextParagraph(context, s.end.content)) {
    UpdatePosition(context, &s.start);
    UpdatePosition(context, &s.end);
  } else {
    ClearPair(&s);
  }
  return ENGINE_OK;
}

int16_t CollapseSelection(TextSelection* selection, ContentNode* a, const ContentNode* b,
                          int32_t index) {
  if (!selection) return ENGINE_INVALID;
  // With 8 codes in b, index 3 moves the start to the beginning of a, while index 8 leaves it
  // where it was; the end follows the start either way.
  if (a && b && index < b->codeCount) {
    TextPosition& s = selection->start;
    // Shown again by the next update.
    s.frame = nullptr;
    s.line = nullptr;
    s.content = a;
    s.paragraphNumber = a->paragraphNumber;
    s.index = 0;
    s.atLineEnd = 0;
  }
  selection->end = selection->start;
  return ENGINE_OK;
}

int16_t ForgetSelectionInContent(EngineContext* context, const ContentNode* content) {
  if (!context || !content) return ENGINE_OK;
  // The walk back to the first paragraph reads the content's links, so call this while it is still
  // linked in its text. The cast relies on the header being the node's first member.
  const auto* first = reinterpret_cast<const ContentNode*>(
      GetFirstNode(const_cast<EngineNodeHeader*>(&content->header)));
  // The records' own paragraphs may be gone already: they are compared, never read.
  for (TextSelection* s : {&context->handedOut, &context->drag, &context->previousDrag}) {
    if (InContentChain(first, s->start.content) || InContentChain(first, s->end.content))
      ClearPair(s);
  }
  return ENGINE_OK;
}

void ForgetSelectionInParagraph(EngineContext* context, const ContentNode* paragraph) {
  if (!context || !paragraph) return;
  for (TextSelection* s : {&context->handedOut, &context->drag, &context->previousDrag}) {
    if (s->start.content == paragraph || s->end.content == paragraph) ClearPair(s);
  }
}

int32_t GetLineIndexOfSelection(const TextSelection* selection) {
  if (!selection || selection->tag != kSelectionTag) return -1;
  const TextPosition& s = selection->start;
  if (!s.frame || !s.line) return -1;
  int32_t number = 1;
  // The line is only compared, but the frame's first line is read, so the frame must still exist.
  for (const TextLine* l = s.frame->firstLine; l; l = NextLine(l), ++number)
    if (l == s.line) return number;
  return -1;
}

LinePlacement* EnsureLinePlacementTable(EngineContext* context, uint16_t count,
                                        uint16_t* outCount) {
  if (outCount) *outCount = 0;
  if (!context) return nullptr;
  auto* table = static_cast<LinePlacement*>(context->positionsBuffer);
  // The capacity is not stored anywhere; it is worked out from the size of the block.
  const uint32_t have = table ? EngineBlockSize(table) / sizeof(LinePlacement) : 0;
  if (have < count) {
    void* block = table;
    // The grow call takes the bytes to add, not the new size: from 10 entries to 25 it asks for 15
    // more. If it fails, the existing table is released as well, and its entries are lost.
    if (GrowEngineBuffer(&block, uint32_t(count - have) * sizeof(LinePlacement)) != ENGINE_OK) {
      FreeLinePlacementTable(context);
      return nullptr;
    }
    table = static_cast<LinePlacement*>(block);
    for (uint32_t i = have; i < count; ++i) table[i] = LinePlacement{};
    // Growing may have replaced the block, so pointers from earlier calls must not be used after
    // this one.
    context->positionsBuffer = table;
  }
  const uint32_t capacity = EngineBlockSize(table) / sizeof(LinePlacement);
  // The count reported is the capacity, which can exceed the request: asking for 10 of a table of
  // 40 reports 40. It is capped at what 16 bits hold.
  if (outCount) *outCount = uint16_t(std::min<uint32_t>(capacity, 0xFFFF));
  return table;
}

void FreeLinePlacementTable(EngineContext* context) {
  if (!context) return;
  FreeEngineBlock(context->positionsBuffer);
  // The cleared pointer makes the next EnsureLinePlacementTable start from an empty table instead
  // of the released block.
  context->positionsBuffer = nullptr;
}

}  // namespace textengine
