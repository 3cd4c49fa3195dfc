#include "textengine/regionchain.h"

#include <algorithm>

#include "textengine/changelist.h"
#include "textengine/codewidth.h"
#include "textengine/compose.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/framerecords.h"
#include "textengine/framestream.h"
#include "textengine/paralist.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace textengine {

int16_t BuildParagraphChain(EngineContext* context, ContentNode** first, CTextRun* run,
                            CCharacterSource& source) {
  if (!first) return ENGINE_INVALID;
  *first = CreateContentNode(context, run, nullptr, 0, 0);
  if (!*first) return ENGINE_NO_MEMORY;
  ContentNode* paragraph = *first;
  for (uint32_t number = 1;; ++number) {
    uint8_t last = 0;
    const int16_t built = BuildCodesFromCharacters(
        context, source, paragraph->codes, paragraph->codeCount, paragraph->codeCapacity,
        paragraph->runs, paragraph->runCount, paragraph->runCapacity, &last);
    if (built != ENGINE_OK) {
      FreeParagraphChain(context, *first);
      *first = nullptr;
      return built;
    }
    if (last != CODE_PARAGRAPH_END) return ENGINE_OK;
    ContentNode* next =
        CreateContentNode(context, run, paragraph, uint16_t(number), uint16_t(number >> 16));
    if (!next) return ENGINE_NO_MEMORY;
    paragraph = next;
  }
}

int16_t DescribeParagraphChain(EngineContext* context, CCharacterSink& sink,
                               const ContentNode* first) {
  for (const ContentNode* p = first; p; p = NextParagraph(p))
    if (const int16_t r = WriteCodesAsCharacters(context, p->codes, p->codeCount, p->runs, sink);
        r != ENGINE_OK)
      return r;
  return ENGINE_OK;
}

int16_t DescribeParagraphChain(EngineContext* context, DescriptionBuilder& builder,
                               ContentDescription* out, const ContentNode* first) {
  if (out) *out = ContentDescription{};
  if (const int16_t r = BeginContentDescription(builder, nullptr); r != ENGINE_OK) return r;
  CDescriptionWriter sink(builder);
  if (const int16_t r = DescribeParagraphChain(context, sink, first); r != ENGINE_OK) {
    FreeContentDescription(builder);
    return r;
  }
  return EndContentDescription(builder, out);
}

int16_t WriteEachParagraph(EngineContext* /*context*/, NodeStream& stream, const RunNaming& naming,
                           const ContentNode* first) {
  for (const ContentNode* p = first; p; p = NextParagraph(p))
    if (const int16_t r = WriteContentNode(stream, p, naming); r != ENGINE_OK) return r;
  return ENGINE_OK;
}

int16_t FreeParagraphChain(EngineContext* context, ContentNode* first) {
  // Positions handed out into the text would point at freed paragraphs.
  if (first) (void)ForgetSelectionInContent(context, first);
  while (first) {
    ContentNode* next = NextParagraph(first);
    FreeContentNode(context, first);
    first = next;
  }
  return ENGINE_OK;
}

EngineNodeHeader* FindNodeBackwards(EngineNodeHeader* p, EngineNodeHeader* a) {
  if (!p) return a;
  for (EngineNodeHeader* n = p; n; n = n->prev)
    if (n == a) return a;
  return p;
}

int16_t ChainContainsNode(const EngineNodeHeader* first, const EngineNodeHeader* node) {
  if (!node) return 0;
  for (const EngineNodeHeader* n = first; n; n = n->next)
    if (n == node) return 1;
  return 0;
}

int16_t SetChainFlags(EngineNodeHeader* first, uint16_t a, uint16_t b) {
  for (EngineNodeHeader* n = first; n; n = n->next) {
    n->flags |= a;
    n->state |= b;
  }
  return ENGINE_OK;
}

EngineNodeHeader* GetNthNode(EngineNodeHeader* first, int32_t n) {
  if (n < 0) return nullptr;
  EngineNodeHeader* node = first;
  for (; node && n > 0; --n) node = node->next;
  return node;
}

int16_t FindFrameById(const EngineContext* context, uintptr_t id, TextFrame** out) {
  if (out) *out = nullptr;
  if (!context) return ENGINE_NO_FRAME;
  for (TextFrame* f = context->frames; f; f = f->nextInContext)
    if (f->frameId == id) {
      if (out) *out = f;
      return ENGINE_OK;
    }
  return ENGINE_NO_FRAME;
}

int16_t SetContentOfFramesWithId(EngineContext* context, uintptr_t id, ContentNode* content) {
  if (!context) return ENGINE_OK;
  for (TextFrame* f = context->frames; f; f = f->nextInContext)
    if (f->frameId == id) SetChainContent(f, content);
  return ENGINE_OK;
}

namespace {

// The header state bit a paragraph keeps until a composition pass lays it out.
constexpr uint16_t kStateNotComposed = 0x0002;

TextLine* PreviousLine(const TextLine* line) {
  return line ? reinterpret_cast<TextLine*>(line->header.prev) : nullptr;
}

// 1 when later follows frame along the chain's next links.
bool FrameFollows(const TextFrame* frame, const TextFrame* later) {
  for (const TextFrame* f = NextFrameInChain(frame); f; f = NextFrameInChain(f))
    if (f == later) return true;
  return false;
}

}  // namespace

void MarkNextParagraphIfMoved(EngineContext* /*context*/, ContentNode* paragraph,
                              ContentNode* next) {
  if (!next || (next->header.flags & NODEFLAG_CHANGED)) return;
  const TextLine* last = LastLineOfParagraph(paragraph);
  const TextLine* following = last ? NextLineInChain(last) : nullptr;
  // A first line that does not start the paragraph means lines of it were lost.
  if (!last || !following || following->content != next || following != next->firstLine ||
      following->start != 0 || following->frame != last->frame) {
    next->header.flags |= NODEFLAG_CHANGED;
    return;
  }
  // Where the composer puts the next paragraph's first baseline: below the last one by the
  // next paragraph's space before and this one's space after.
  const int64_t expected = int64_t(last->y) + GetRunSpaceBefore(FirstRunStyleOf(&next->header)) +
                           GetRunSpaceAfter(LastRunStyle(paragraph));
  if (following->y != expected) next->header.flags |= NODEFLAG_CHANGED;
}

int16_t ResumeInPreviousFrame(EngineContext* context, ContentNode** current, ContentNode** previous,
                              ContentNode** next, TextFrame** frame, CompositionState* state) {
  ContentNode* p = current ? *current : nullptr;
  ContentNode* q = previous ? *previous : nullptr;
  if (!p || !p->firstLine || !q || !(q->header.state & kStateNotComposed) || !q->firstLine)
    return 0;
  TextFrame* fq = q->firstLine->frame;
  if (!fq || fq == p->firstLine->frame) return 0;
  // The paragraph is composed again from the top of the frame after its first one: there
  // must be one, and the frame being composed must not lie before it.
  TextFrame* after = NextFrameInChain(fq);
  TextFrame* composing = frame ? *frame : nullptr;
  if (!after || (composing && composing != fq && !FrameFollows(fq, composing))) return 0;

  p->header.flags |= NODEFLAG_CHANGED;
  q->header.flags |= NODEFLAG_CHANGED;
  TrimFrameLines(context, fq, nullptr, PreviousLine(q->firstLine), 0, state);
  for (TextFrame* f = NextFrameInChain(fq); f && f != composing; f = NextFrameInChain(f))
    TrimFrameLines(context, f, nullptr, nullptr, 0, state);
  if (composing) {
    (void)DetachFrameRegion(context, composing, state);
    if (composing != fq) TrimFrameLines(context, composing, nullptr, nullptr, 0, state);
  }

  *next = p;
  *current = q;
  *previous = PreviousParagraph(q);
  *frame = after;
  AttachFrameRegion(context, after, q, state);
  return 1;
}

int16_t RegisterChangedFrames(EngineContext* context, TextFrame* frame) {
  for (TextFrame* f = FirstFrameOfChain(frame); f; f = NextFrameInChain(f)) {
    if (!(f->header.flags & NODEFLAG_REDRAW)) continue;
    if (const int16_t r = AppendChangedFrame(context, f); r != ENGINE_OK) return r;
    f->header.flags &= uint16_t(~NODEFLAG_REDRAW);
  }
  return TerminateChangeList(context);
}

int16_t ComposeRegionText(EngineContext* context, TextFrame* frame, ContentNode* paragraph) {
  if (!context || !frame) return ENGINE_MISSING;
  if (!paragraph) {
    const TextFrame* head = FirstFrameOfChain(frame);
    paragraph = head ? head->content : nullptr;
    if (!paragraph) return ENGINE_OK;
  }
  if (context->composition == 0) {
    frame->header.flags |= FRAMEFLAG_COMPOSE;
    return ENGINE_OK;
  }
  // A paragraph behind one without lines (text that ran out of the frames) has no place to
  // start from: composing it would put it at the top of the next frame, over the lines there.
  // The walk starts behind the last paragraph that has lines.
  while (PreviousParagraph(paragraph) && !PreviousParagraph(paragraph)->firstLine) {
    paragraph = PreviousParagraph(paragraph);
    paragraph->header.flags |= NODEFLAG_CHANGED;
  }

  ContentNode* current = paragraph;
  ContentNode* previous = PreviousParagraph(paragraph);
  ContentNode* next = nullptr;
  TextFrame* composing = nullptr;
  TextFrame* attached = nullptr;
  CompositionState state;
  ComposeResult result;
  int16_t restart = 0;
  // Set once the text ran out of the chain's last frame: no later paragraph can get a line,
  // so they only lose their lines as composing them would, instead of each searching every
  // frame again (or starting at the top of a frame, over the lines there).
  bool overflowed = false;
  for (;;) {
    next = NextParagraph(current);
    if (current->header.flags & CONTENTFLAG_UNMEASURED) MeasurePendingParagraph(context, current);
    // Behind a paragraph without lines the text has run out of the frames already.
    if (previous && !previous->firstLine) overflowed = true;
    if (overflowed) {
      FreeParagraphLines(current);
      current->header.state &= uint16_t(~kStateNotComposed);
      current->header.flags &= uint16_t(~NODEFLAG_CHANGED);
    } else if (current->header.flags & NODEFLAG_CHANGED) {
      if (!composing) {
        if (!current->firstLine)
          composing = frame;
        else if (previous)
          composing = current->firstLine->frame;
        else
          composing =
              reinterpret_cast<TextFrame*>(GetFirstNode(&current->firstLine->frame->header));
      }
      if (composing != attached) {
        if (attached) (void)DetachFrameRegion(context, attached, &state);
        AttachFrameRegion(context, composing, current, &state);
        attached = composing;
      }
      const int16_t composed =
          ComposeParagraph(context, current, &composing, &state, &result, restart);
      attached = composing;
      restart = 0;
      if (composed != ENGINE_OK) {
        (void)DetachFrameRegion(context, attached, &state);
        return composed;
      }
      overflowed = !NextFrameInChain(composing) &&
                   !(result.lastLine && result.lastLine->content == current &&
                     result.lastLine->paragraphEnd);
      MarkNextParagraphIfMoved(context, current, next);
    }
    if (ResumeInPreviousFrame(context, &current, &previous, &next, &composing, &state)) {
      attached = composing;
      restart = 1;
      overflowed = false;
      result = ComposeResult{};
      continue;
    }
    if (!next) break;
    previous = current;
    current = next;
  }
  if (attached) (void)DetachFrameRegion(context, attached, &state);

  if (const TextLine* last = LastLineOfParagraph(current))
    for (TextFrame* f = NextFrameInChain(last->frame); f; f = NextFrameInChain(f)) {
      FreeFrameLines(f, true);
      f->header.flags |= NODEFLAG_REDRAW;
    }
  return RegisterChangedFrames(context, frame);
}

}  // namespace textengine
