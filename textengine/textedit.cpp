#include "textengine/textedit.h"

#include <algorithm>

#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/frameops.h"
#include "textengine/paralist.h"
#include "textengine/regionchain.h"
#include "textengine/selection.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"

namespace textengine {

namespace {

bool IsCaretMove(uint16_t code) {
  return code >= CODE_CARET_BACK && code <= CODE_CARET_DOWN;
}

bool IsCaret(const TextSelection& s) {
  return s.start.content == s.end.content && s.start.index == s.end.index;
}

// The earlier of two changed paragraphs of one text.
ContentNode* Earlier(ContentNode* a, ContentNode* b) {
  if (!a) return b;
  if (!b) return a;
  return b->paragraphNumber < a->paragraphNumber ? b : a;
}

// Both ends in one text, the start not behind the end: what the walks from start to end
// rely on. Records from callers may say otherwise.
bool SpansOneText(const TextSelection& s) {
  const ContentNode* a = s.start.content;
  const ContentNode* b = s.end.content;
  if (!a || !b) return !a && !b;
  if (GetFirstNode(const_cast<EngineNodeHeader*>(&a->header)) !=
      GetFirstNode(const_cast<EngineNodeHeader*>(&b->header)))
    return false;
  return a->paragraphNumber < b->paragraphNumber || (a == b && s.start.index <= s.end.index);
}

void PlaceCaret(TextSelection& s, ContentNode* paragraph, int32_t index) {
  s.start.content = paragraph;
  s.start.paragraphNumber = paragraph ? paragraph->paragraphNumber : 0;
  s.start.index = index;
  s.start.line = nullptr;
  s.start.atLineEnd = 0;
  s.end = s.start;
}

// Removes the normalised selection's codes and joins the paragraphs at the cut; the paragraph
// and index of the cut.
int16_t RemoveSelected(EngineContext* context, TextSelection& s, ContentNode** at, int32_t* index) {
  ContentNode* first = s.start.content;
  ContentNode* last = s.end.content;
  *at = first;
  *index = first ? std::clamp(s.start.index, 0, first->codeCount) : 0;
  if (!first || !last) return ENGINE_OK;
  if (first == last) {
    DeleteCodeRange(context, first, s.start.index, s.end.index);
    return ENGINE_OK;
  }
  TextFrame* chain = FindChainOfContent(context, first);
  DeleteCodeRange(context, first, s.start.index, first->codeCount);
  for (ContentNode* p = NextParagraph(first); p && p != last;) {
    ContentNode* next = NextParagraph(p);
    ForgetSelectionInContent(context, p);
    DetachParagraph(chain, p);
    FreeContentNode(context, p);
    p = next;
  }
  DeleteCodeRange(context, last, 0, s.end.index);
  int16_t r = ENGINE_OK;
  JoinWithPreviousParagraph(context, last, false, &r);
  return r;
}

}  // namespace

int16_t FinishEdit(EngineContext* context, ContentNode* firstChanged, bool compose) {
  if (!context) return ENGINE_MISSING;
  int16_t r = ENGINE_OK;
  if (compose && firstChanged) {
    if (TextFrame* head = FindChainOfContent(context, firstChanged)) {
      r = ComposeRegionText(context, head, firstChanged);
    }
  }
  const int16_t t = TerminateChangeList(context);
  return r != ENGINE_OK ? r : t;
}

int16_t DeleteSelectedCodes(EngineContext* context, TextSelection* selection, FrameChange** out,
                            bool compose) {
  if (!context || CheckSelection(context, selection) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  TextSelection s = *selection;
  NormaliseSelection(&s);
  if (!SpansOneText(s)) return ENGINE_BAD_HANDLE;
  ContentNode* at = nullptr;
  int32_t index = 0;
  int16_t r = RemoveSelected(context, s, &at, &index);
  PlaceCaret(s, at, index);
  const int16_t f = FinishEdit(context, at, compose);
  if (r == ENGINE_OK) r = f;
  MoveSelection(context, &s, kRevalidateMove, 0);
  *selection = s;
  if (out) *out = context->changeList;
  return r;
}

int16_t CopySelection(EngineContext* context, const TextSelection* selection, ContentNode** out) {
  if (out) *out = nullptr;
  TextSelection s = selection ? *selection : TextSelection{};
  if (!context || CheckSelection(context, &s) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  NormaliseSelection(&s);
  if (!SpansOneText(s)) return ENGINE_BAD_HANDLE;
  ContentNode* first = s.start.content;
  ContentNode* last = s.end.content;
  if (!first || !last) return ENGINE_MISSING;
  ContentNode* copies = nullptr;
  ContentNode* tail = nullptr;
  for (ContentNode* p = first; p; p = NextParagraph(p)) {
    const int32_t from = p == first ? s.start.index : 0;
    const int32_t to = p == last ? s.end.index : p->codeCount;
    ContentNode* copy = CopyParagraphRange(context, p, from, to);
    if (!copy) {
      FreeParagraphChain(context, copies);
      return ENGINE_NO_MEMORY;
    }
    if (tail)
      InsertNodesAfter(&tail->header, &copy->header);
    else
      copies = copy;
    tail = copy;
    if (p == last) break;
  }
  RenumberParagraphs(copies);
  if (out) *out = copies;
  return ENGINE_OK;
}

int16_t CutSelectedCodes(EngineContext* context, TextSelection* selection, ContentNode** removed,
                         FrameChange** out) {
  ContentNode* copies = nullptr;
  if (int16_t r = CopySelection(context, selection, &copies); r != ENGINE_OK) {
    if (removed) *removed = nullptr;
    return r;
  }
  const int16_t r = DeleteSelectedCodes(context, selection, out, true);
  if (removed)
    *removed = copies;
  else
    FreeParagraphChain(context, copies);
  return r;
}

int16_t PasteAtSelection(EngineContext* context, TextSelection* selection, ContentNode* paragraphs,
                         FrameChange** out) {
  if (!context || CheckSelection(context, selection) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  TextSelection s = *selection;
  NormaliseSelection(&s);
  if (!SpansOneText(s)) return ENGINE_BAD_HANDLE;
  ContentNode* at = nullptr;
  int32_t index = 0;
  int16_t r = RemoveSelected(context, s, &at, &index);
  if (r == ENGINE_OK && at && paragraphs) {
    paragraphs = reinterpret_cast<ContentNode*>(GetFirstNode(&paragraphs->header));
    // Text without a style of its own takes the one typing would give it here.
    CTextRun* style = GetCodeRunStyle(at->runs, index);
    for (ContentNode* p = paragraphs; p && style; p = NextParagraph(p)) {
      if (p->runs && p->runCount <= 1 && !GetCodeRunStyle(p->runs, 0)) {
        if (p->codeCount == 0 && p->runs)
          p->runs[0].style = style;
        else
          r = SetRangeStyle(context, p, 0, p->codeCount, style);
        if (r != ENGINE_OK) break;
      }
    }
    if (r == ENGINE_OK) r = PasteParagraphs(context, at, paragraphs, index);
  }
  ContentNode* const origin = s.start.content;
  PlaceCaret(s, at, index);
  const int16_t f = FinishEdit(context, origin ? Earlier(origin, at) : at, true);
  if (r == ENGINE_OK) r = f;
  MoveSelection(context, &s, kRevalidateMove, 0);
  RevalidateSelection(context);
  *selection = s;
  if (out) *out = context->changeList;
  return r;
}

int16_t GetSelectedParagraphs(EngineContext* context, const TextSelection* selection,
                              EditBatchEntry** out, int32_t* count) {
  if (out) *out = nullptr;
  if (count) *count = 0;
  TextSelection s = selection ? *selection : TextSelection{};
  if (!context || CheckSelection(context, &s) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  NormaliseSelection(&s);
  if (!SpansOneText(s)) return ENGINE_BAD_HANDLE;
  ResetEditBatch(context);
  ContentNode* first = s.start.content;
  ContentNode* last = s.end.content;
  for (ContentNode* p = first; p; p = NextParagraph(p)) {
    const int32_t from = p == first ? s.start.index : 0;
    const int32_t to = p == last ? s.end.index : p->codeCount;
    if (int16_t r = AddRunBatchEntries(context, p, from, to); r != ENGINE_OK) return r;
    if (p == last) break;
  }
  if (out) *out = context->editBatch;
  if (count) *count = context->editBatchUsed;
  return ENGINE_OK;
}

int16_t ApplyTypedInput(EngineContext* context, TextSelection* selection, TextInputEntry* entries,
                        uint16_t count, FrameChange** out) {
  if (!context || CheckSelection(context, selection) != ENGINE_OK) return ENGINE_BAD_HANDLE;
  if (!entries && count > 0) return ENGINE_MISSING;
  ResetChangeList(context);
  TextSelection s = *selection;
  NormaliseSelection(&s);
  if (!SpansOneText(s)) return ENGINE_BAD_HANDLE;
  MoveSelection(context, &s, kRevalidateMove, 0);
  TextFrame* const startFrame = s.start.frame;
  TextFrame* touchedFrame = startFrame;
  int32_t firstTouched = GetLineIndexOfSelection(&s);
  int16_t r = ENGINE_OK;
  uint16_t next = 0;
  ContentNode* changed = nullptr;
  if (!IsCaret(s) && count > 0) {
    const uint16_t code = CodeOfType(entries[0].inputCode);
    if (!IsCaretMove(code)) {
      ContentNode* at = nullptr;
      int32_t index = 0;
      r = RemoveSelected(context, s, &at, &index);
      PlaceCaret(s, at, index);
      changed = at;
      // A backspace or delete that comes first has done its work by removing the selection;
      // what follows it applies as typed (a character typed over the selection can be
      // deleted again in the same queue).
      if (code == CODE_BACKSPACE || code == CODE_DELETE) next = 1;
    } else {
      // A caret move on a selection only collapses it, to its end going forward.
      const TextPosition keep =
          code == CODE_CARET_FORWARD || code == CODE_CARET_DOWN ? s.end : s.start;
      s.start = s.end = keep;
      entries[0].skip = 1;
      next = 1;
    }
  }
  for (uint16_t i = next; i < count && r == ENGINE_OK; ++i) {
    TextInputEntry& entry = entries[i];
    if (entry.skip) continue;
    const uint16_t code = CodeOfType(entry.inputCode);
    const bool move = IsCaretMove(code);
    if (move) {
      // Moves by lines need the lines of what was typed.
      r = FinishEdit(context, changed, true);
      changed = nullptr;
      MoveSelection(context, &s, kRevalidateMove, 0);
      if (r != ENGINE_OK) break;
      if (entry.caretBefore) {
        TextPosition saved;
        if (PositionFromExternal(context, entry.position, &saved) == ENGINE_OK) {
          s.start = s.end = saved;
          continue;
        }
      } else {
        PositionToExternal(context, s.start, entry.position);
        entry.caretBefore = 1;
      }
    }
    ContentNode* paragraph = s.start.content;
    if (!paragraph) break;
    int32_t index = s.start.index;
    // A join frees one of the two paragraphs; the change mark moves to the survivor.
    ContentNode* joined = nullptr;
    if (code == CODE_BACKSPACE && index <= 0 && PreviousParagraph(paragraph))
      joined = paragraph;
    else if (code == CODE_DELETE && index >= paragraph->codeCount)
      joined = NextParagraph(paragraph);
    TypedCode typed{&entry};
    ContentNode* before = nullptr;
    int32_t x = 0;
    bool didChange = false;
    r = ApplyTypedCode(context, &before, paragraph, index, typed, &x, &didChange, false);
    if (r != ENGINE_OK) break;
    if (joined && changed == joined) changed = nullptr;
    if (didChange) changed = Earlier(changed, typed.direction == 5 ? paragraph : before);
    PlaceCaret(s, paragraph, index);
    if (MoveSelection(context, &s, x, move ? 1 : 0) == ENGINE_OK && move) entry.skip = 1;
  }
  const int16_t f = FinishEdit(context, changed, true);
  if (r == ENGINE_OK) r = f;
  MoveSelection(context, &s, kRevalidateMove, 0);
  RevalidateSelection(context);

  if (context->changeCount == 0 && r == ENGINE_OK) {
    if (startFrame && FindTextFrame(context, startFrame) && TextContinues(startFrame))
      r = AppendChangedFrame(context, startFrame);
    else if (!startFrame && s.start.frame)
      r = AppendChangedFrame(context, s.start.frame);
  }
  // The lines the edit touched, in the caret's frame.
  int32_t lastTouched = GetLineIndexOfSelection(&s);
  if (s.start.frame != touchedFrame) {
    touchedFrame = s.start.frame;
    firstTouched = lastTouched;
  }
  if (touchedFrame && firstTouched > 0 && lastTouched > 0) {
    ChangeExtra extra;
    extra.firstLine = int16_t(std::min(std::min(firstTouched, lastTouched), 32767));
    extra.lastLine = int16_t(std::min(std::max(firstTouched, lastTouched), 32767));
    GetLineRangeBounds(touchedFrame, uint32_t(extra.firstLine), uint32_t(extra.lastLine),
                       &extra.area);
    SetChangeExtra(context, touchedFrame, extra);
  }
  const int16_t t = TerminateChangeList(context);
  if (r == ENGINE_OK) r = t;
  *selection = s;
  if (out) *out = context->changeList;
  return r;
}

}  // namespace textengine
