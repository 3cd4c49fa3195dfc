/*
 * Edits to the engine's text are carried out here as whole operations on chains of frames. An
 * operation that takes a frame first checks it against the context; those that report changes then
 * reset the change list, alter the chain or its paragraphs, recompose through ComposeOrMarkDirty
 * and end in Finish. The shared state sits in the context and on the frames: the change list, the
 * composition switch and the FRAMEFLAG_COMPOSE marks. While composition is off the marks pile up,
 * and EnableComposition or ComposeAllDirty finds them later. An operation built on another has the
 * list reset again on the way, so the caller sees only what was entered after the last reset.
 */
#include "textengine/frameops.h"

#include <algorithm>
#include <cstring>

#include "textengine/bandregion.h"
#include "textengine/compose.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/linefit.h"
#include "textengine/paralist.h"
#include "textengine/regionchain.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"
#include "textengine/vertical.h"

namespace textengine {

namespace {

// Every operation starts a fresh list and hands back the context's, always terminated.
int16_t Finish(EngineContext* context, FrameChange** out, int16_t result) {
  // The list is terminated even after a failure, so the caller can walk it whatever came back. The
  // operation's own error wins over one from terminating.
  const int16_t terminated = TerminateChangeList(context);
  if (out) *out = context->changeList;
  return result != ENGINE_OK ? result : terminated;
}

// Marks the frame for composition and composes its chain.
int16_t ComposeFrom(EngineContext* context, TextFrame* frame) {
  if (!frame) return ENGINE_OK;
  // The mark goes on the frame that changed, while composing starts from the head of the chain:
  // ComposeOrMarkDirty walks forward from the frame it is given and looks only at marked ones.
  frame->header.flags |= FRAMEFLAG_COMPOSE;
  return ComposeOrMarkDirty(context, FirstFrameOfChain(frame));
}

// Walks forward only, so pass the first frame to reach the whole chain. The cast brings the
// inverted bits back from int to the width of the flags.
void ClearChainMarks(TextFrame* first, uint16_t bits) {
  for (TextFrame* f = first; f; f = NextFrameInChain(f)) f->header.flags &= uint16_t(~bits);
}

// Frees a frame's lines one by one, so that a paragraph whose lines go on in a later frame
// keeps its first line there.
void FreeLinesOf(TextFrame* frame) {
  while (TextLine* line = frame->firstLine) FreeLine(line);
}

// Reports the frame by itself when composition made no entry.
int16_t ReportAlone(EngineContext* context, TextFrame* frame) {
  // An entry for another frame is enough to skip this one, since the count is tested first.
  if (context->changeCount != 0 || IsFrameInChangeList(context, frame)) return ENGINE_OK;
  return AppendChangedFrame(context, frame);
}

}  // namespace

// Looks for the earliest paragraph that needs layout among the marked frames from the given one
// on. If two marked frames answer with paragraphs 7 and 4, composition starts at 4. When none
// answers, from stays null and is passed on like that.
int16_t ComposeOrMarkDirty(EngineContext* context, TextFrame* frame) {
  if (!context || !frame) return ENGINE_MISSING;
  TextFrame* first = FirstFrameOfChain(frame);
  // With composition off the mark is the whole result. It counts as success, so callers cannot
  // tell from the return value whether anything was laid out.
  if (!context->composition) {
    frame->header.flags |= FRAMEFLAG_COMPOSE;
    return ENGINE_OK;
  }
  ContentNode* from = nullptr;
  for (TextFrame* f = frame; f; f = NextFrameInChain(f)) {
    if (!(f->header.flags & FRAMEFLAG_COMPOSE)) continue;
    ContentNode* changed = FirstChangedParagraph(f);
    if (changed && (!from || changed->paragraphNumber < from->paragraphNumber)) from = changed;
  }
  const int16_t r = ComposeRegionText(context, first, from);
  // After a failure this function leaves the marks as they are.
  if (r == ENGINE_OK) ClearChainMarks(first, FRAMEFLAG_COMPOSE);
  return r;
}

int16_t ClearFrameText(EngineContext* context, TextFrame* frame, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  TextFrame* first = FirstFrameOfChain(frame);
  ReleaseChainContent(context, first);
  int16_t r = ENGINE_OK;
  for (TextFrame* f = first; f && r == ENGINE_OK; f = NextFrameInChain(f)) {
    // A frame without lines showed nothing, so its display has not changed and it gets no entry.
    if (!f->firstLine) continue;
    // The lines must be gone before the frame is reported, because reporting refreshes the frame's
    // text bounds from its lines.
    FreeFrameLines(f, true);
    r = AppendChangedFrame(context, f);
  }
  return Finish(context, out, r);
}

int16_t AppendContent(EngineContext* context, TextFrame* frame, ContentNode* paragraphs,
                      FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  if (!paragraphs) return Finish(context, out, ENGINE_MISSING);
  TextFrame* first = FirstFrameOfChain(frame);
  // The caller may hand in any paragraph of its list; the walk back to the head makes sure that
  // the whole list is marked and taken over.
  paragraphs = reinterpret_cast<ContentNode*>(GetFirstNode(&paragraphs->header));
  SetChainFlags(&paragraphs->header, NODEFLAG_CHANGED, 0);
  if (first->content)
    AppendParagraph(first->content, paragraphs);
  else {
    // Paragraphs that become a new text are numbered from their own head. ComposeOrMarkDirty
    // compares these numbers to find where to start, so they must be right before composing.
    RenumberParagraphs(paragraphs);
    SetChainContent(first, paragraphs);
  }
  return Finish(context, out, ComposeFrom(context, first));
}

int16_t AppendStyledText(EngineContext* context, TextFrame* frame, CCharacterSource& source,
                         FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  TextFrame* first = FirstFrameOfChain(frame);
  // The new text goes on in the style of the chain's last run; an empty chain gives no style to
  // start from.
  CTextRun* style = nullptr;
  if (first->content)
    style = LastRunStyle(reinterpret_cast<ContentNode*>(GetLastNode(&first->content->header)));
  ContentNode* paragraphs = nullptr;
  const int16_t r = BuildParagraphChain(context, &paragraphs, style, source);
  // A failed build may leave some paragraphs behind. They are freed here, and the chain's text has
  // not been touched yet.
  if (r != ENGINE_OK) {
    FreeParagraphChain(context, paragraphs);
    return Finish(context, out, r);
  }
  // Ownership of the paragraphs passes on here. If the source produced none, the null pointer
  // comes back as ENGINE_MISSING.
  return AppendContent(context, frame, paragraphs, out);
}

int16_t SetStyledText(EngineContext* context, TextFrame* frame, CCharacterSource& source,
                      FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  TextFrame* first = FirstFrameOfChain(frame);
  if (!first->content) return Finish(context, out, ENGINE_MISSING);
  ContentNode* head = first->content;
  const int16_t r = RebuildParagraphs(context, &head, source);
  // Composes even when rebuilding failed, since part of the paragraphs may already have changed;
  // the rebuilding error is still the one returned.
  const int16_t c = ComposeFrom(context, first);
  return Finish(context, out, r != ENGINE_OK ? r : c);
}

int16_t DeleteTextFrame(EngineContext* context, TextFrame* frame, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  // Both neighbours are read while the frame is still linked; they are the only way back to the
  // chain afterwards.
  TextFrame* previous = reinterpret_cast<TextFrame*>(frame->header.prev);
  TextFrame* next = NextFrameInChain(frame);
  // A text must keep at least one frame, so the sole frame of a chain goes only when it holds no
  // content.
  if (!previous && !next && frame->content) return Finish(context, out, ENGINE_MISSING);
  FreeLinesOf(frame);
  UnlinkNode(&frame->header);
  // The text stays with the remaining frames, so the frame lets go of it before it is discarded.
  frame->content = nullptr;
  DiscardFrame(context, frame);
  // Either neighbour will do for finding the head of what is left.
  TextFrame* rest = next ? next : previous;
  if (!rest) return Finish(context, out, ENGINE_OK);
  RenumberChain(rest);
  return Finish(context, out, ComposeFrom(context, FirstFrameOfChain(rest)));
}

int16_t LinkFrames(EngineContext* context, TextFrame* a, TextFrame* b, bool compose,
                   FrameChange** out) {
  if (!FindTextFrame(context, a) || !FindTextFrame(context, b)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  // The last test catches b being the head of the chain a is in: it has no predecessor, yet
  // linking it behind a would close the chain into a ring.
  if (a == b || b->header.prev || IsFrameInChain(a, b)) return Finish(context, out, ENGINE_MISSING);
  // What both show is laid out anew.
  if (a->firstLine || a->content) FirstChangedParagraph(a);
  if (b->firstLine || b->content) FirstChangedParagraph(b);
  // Both texts are looked up before the link is made, while each chain still has its own head.
  ContentNode* textA = FirstFrameOfChain(a)->content;
  ContentNode* textB = b->content;
  InsertNodesAfter(&a->header, &b->header);
  if (textA && textB) {
    // Only b's paragraphs are marked as changed: they now follow another text and may flow into
    // other frames.
    SetChainFlags(&textB->header, NODEFLAG_CHANGED, 0);
    AppendParagraph(textA, textB);
  }
  // The joined chain takes a's text when there is one, otherwise b's, and null when neither had
  // any.
  SetChainContent(a, textA ? textA : textB);
  RenumberChain(a);
  // Without compose the chain is left linked but not laid out, which lets LinkFramesJoiningText
  // merge paragraphs first and compose once.
  if (!compose) return Finish(context, out, ENGINE_OK);
  return Finish(context, out, ComposeFrom(context, a));
}

// Works apart from the change list: nothing is reset or reported, and the source frame stays as it
// is. The text is copied before the new frame is created, so a failure there has only paragraphs
// to free.
int16_t CopyFrame(EngineContext* context, TextFrame* frame, uintptr_t frameId, TextFrame** out) {
  if (out) *out = nullptr;
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ContentNode* copies = nullptr;
  ContentNode* last = nullptr;
  bool failed = false;
  // Adds each copy behind the last one, keeping the head in copies. A null copy sets failed, which
  // ends the loops below.
  auto take = [&](ContentNode* copy) {
    if (!copy) {
      failed = true;
      return;
    }
    if (last)
      InsertNodesAfter(&last->header, &copy->header);
    else
      copies = copy;
    last = copy;
  };
  if (frame->firstLine) {
    // Each stretch of lines of one paragraph becomes a copy of the codes it shows.
    for (TextLine* line = frame->firstLine; line && !failed;) {
      ContentNode* paragraph = line->content;
      const int32_t start = line->start;
      int32_t end = line->end;
      TextLine* next = NextLine(line);
      // Neighbouring lines of one paragraph are merged into one range. Lines showing codes 0 to 12
      // and 12 to 30 give a single copy of 0 to 30; a line of the next paragraph starts a new
      // copy.
      while (next && next->content == paragraph) {
        end = next->end;
        next = NextLine(next);
      }
      if (paragraph) take(CopyParagraphRange(context, paragraph, start, end));
      line = next;
    }
  } else if (!frame->header.prev) {
    for (ContentNode* p = frame->content; p && !failed; p = NextParagraph(p))
      take(CreateParagraphCopy(context, p));
  }
  TextFrame* copy = nullptr;
  if (!failed && CreateTextFrame(context, frameId, &copy, frame->width, frame->height) != ENGINE_OK)
    failed = true;
  // Whatever went wrong, including an error from CreateTextFrame, is returned as ENGINE_NO_MEMORY.
  if (failed) {
    FreeParagraphChain(context, copies);
    return ENGINE_NO_MEMORY;
  }
  const uint16_t kind = frame->mode & FRAME_KIND_BITS;
  if (kind == FRAME_SHAPE && frame->region) {
    // A shape's outline points are the frame's own.
    const uint32_t bytes = EngineBlockSize(frame->region);
    void* points = AllocEngineBytes(bytes);
    if (!points) {
      DiscardFrame(context, copy);
      FreeParagraphChain(context, copies);
      return ENGINE_NO_MEMORY;
    }
    std::memcpy(points, frame->region, bytes);
    copy->region = points;
    copy->mode = frame->mode;
    copy->regionParameter = frame->regionParameter;
  } else {
    // A band region is not carried over, nor is a shape without an outline; both give a plain
    // fixed frame, without auto-size bits. Other modes are kept whole.
    copy->mode = kind == FRAME_REGION || kind == FRAME_SHAPE ? uint16_t(FRAME_FIXED) : frame->mode;
  }
  copy->verticalAlignment = frame->verticalAlignment;
  if (copies) {
    SetChainFlags(&copies->header, NODEFLAG_CHANGED, 0);
    // The copies may come from the middle of a text, so they are numbered afresh as a text of
    // their own.
    RenumberParagraphs(copies);
    SetChainContent(copy, copies);
  }
  // Nothing is laid out here; the mark leaves that to the next pass over marked frames.
  copy->header.flags |= FRAMEFLAG_COMPOSE;
  if (out) *out = copy;
  return ENGINE_OK;
}

int16_t DeleteFrameWithText(EngineContext* context, TextFrame* frame, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  if (!frame->header.prev && !NextFrameInChain(frame)) {
    // A lone frame has to give up its text first, or DeleteTextFrame would refuse it as the last
    // frame holding content.
    ReleaseChainContent(context, frame);
    FreeFrameLines(frame, true);
    return DeleteTextFrame(context, frame, out);
  }
  // The stretches of lines of one paragraph, from the last on, so that deleting one leaves the
  // indices of the others as they were.
  TextLine* line = GetFrameLastLine(frame);
  while (line) {
    ContentNode* paragraph = line->content;
    const int32_t end = line->end;
    // Taken from the last line of the stretch, the only one that can show the end of the
    // paragraph.
    const bool ends = line->paragraphEnd != 0;
    TextLine* first = line;
    while (first->header.prev &&
           reinterpret_cast<TextLine*>(first->header.prev)->content == paragraph)
      first = reinterpret_cast<TextLine*>(first->header.prev);
    // The line to go on with is picked before the paragraph is touched.
    TextLine* before = reinterpret_cast<TextLine*>(first->header.prev);
    const int32_t start = first->start;
    if (paragraph) {
      TextFrame* head = FirstFrameOfChain(frame);
      // For a paragraph of 20 codes, lines from 0 to 20 that reach its end make it whole, and it
      // is detached and freed. Lines from 8 to 20 leave codes 0 to 8 in an earlier frame, so only
      // the range is deleted.
      const bool whole = start <= 0 && ends && end >= paragraph->codeCount;
      // The only paragraph of a text is never detached; it loses its codes but stays, so the chain
      // still has a paragraph.
      const bool only = !PreviousParagraph(paragraph) && !NextParagraph(paragraph);
      if (whole && !only) {
        DetachParagraph(head, paragraph);
        FreeContentNode(context, paragraph);
      } else {
        DeleteCodeRange(context, paragraph, start, end);
      }
    }
    line = before;
  }
  FreeLinesOf(frame);
  return DeleteTextFrame(context, frame, out);
}

int16_t DetachFrame(EngineContext* context, TextFrame* frame, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  TextFrame* previous = reinterpret_cast<TextFrame*>(frame->header.prev);
  TextFrame* next = NextFrameInChain(frame);
  // A lone frame already stands by itself. It keeps its text, and the list comes back without
  // entries.
  if (!previous && !next) return Finish(context, out, ENGINE_OK);
  // The neighbour that takes the text on is laid out anew from its top.
  TextFrame* neighbour = next ? next : previous;
  // Both calls are made for their effect on the paragraphs, not for the result, and need the lines
  // that are freed just below.
  FirstChangedParagraph(neighbour);
  FirstChangedParagraph(frame);
  FreeFrameLines(neighbour, true);
  neighbour->header.flags |= NODEFLAG_REDRAW;
  while (frame->firstLine) FreeLine(frame->firstLine);
  UnlinkNode(&frame->header);
  // The frame stays in the context, unlike in DeleteTextFrame, but as an empty chain of one: no
  // text and index 0.
  frame->content = nullptr;
  frame->chainIndex = 0;
  TextFrame* rest = FirstFrameOfChain(neighbour);
  RenumberChain(rest);
  int16_t r = ComposeFrom(context, rest);
  // Composing the rest no longer reaches this frame, so its entry is added here.
  if (r == ENGINE_OK) r = AppendChangedFrame(context, frame);
  return Finish(context, out, r);
}

int16_t LinkFramesJoiningText(EngineContext* context, TextFrame* a, TextFrame* b,
                              FrameChange** out) {
  if (!FindTextFrame(context, a) || !FindTextFrame(context, b)) return ENGINE_BAD_HANDLE;
  // Read before linking: afterwards b's first paragraph is merely one among a's, and textB is what
  // still points to the seam.
  ContentNode* textA = FirstFrameOfChain(a)->content;
  ContentNode* textB = b->content;
  const bool both = textA && textB && textA != textB;
  if (int16_t r = LinkFrames(context, a, b, false, out); r != ENGINE_OK) return r;
  int16_t r = ENGINE_OK;
  if (both) {
    // After linking, textB follows a's last paragraph and is merged into it. Texts of 3 and 2
    // paragraphs are 5 when linked and 4 when joined, hence the renumbering from textA.
    JoinWithPreviousParagraph(context, textB, false, &r);
    RenumberParagraphs(textA);
  }
  ResetChangeList(context);
  // The chain is linked by now, so it is composed even if joining failed; the joining error is
  // returned first.
  const int16_t c = ComposeFrom(context, a);
  return Finish(context, out, r != ENGINE_OK ? r : c);
}

int16_t ClearFrameRegion(EngineContext* context, TextFrame* frame, FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  // Compares the whole mode, so a shape or region that also carries auto-size bits is left alone,
  // as is a frame with a nonzero modeWord.
  if ((frame->mode != FRAME_SHAPE && frame->mode != FRAME_REGION) || frame->modeWord != 0)
    return Finish(context, out, ENGINE_OK);
  SetFrameMode(frame, FRAME_FIXED);
  return Finish(context, out, ComposeFrom(context, frame));
}

int16_t SetFrameRegion(EngineContext* context, TextFrame* frame, const BandRegion* region,
                       FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  if (!region) return Finish(context, out, ENGINE_MISSING);
  // Made before the frame is touched: if this allocation fails, the old mode and region remain.
  BandRegion* copy = CreateBandRegion(region->bandHeight);
  if (!copy) return Finish(context, out, ENGINE_NO_MEMORY);
  // From here on a failure leaves the frame fixed, since the old mode is already given up when the
  // bands are copied.
  SetFrameMode(frame, FRAME_FIXED);
  if (int16_t r = CopyBandRegion(copy, region); r != ENGINE_OK) {
    FreeBandRegion(copy);
    return Finish(context, out, r);
  }
  // The frame owns the copy from now on; the caller keeps its own region.
  frame->region = copy;
  frame->mode = FRAME_REGION;
  frame->modeWord = 0;
  frame->regionParameter = copy->count;
  return Finish(context, out, ComposeFrom(context, frame));
}

int16_t SetFrameSizeOp(EngineContext* context, TextFrame* frame, int32_t width, int32_t height,
                       FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  int16_t r = ENGINE_OK;
  bool autoSized = false;
  bool widthDiffers = false, heightDiffers = false;
  switch (frame->mode) {
    case FRAME_FIXED:
      if (StoreFrameSize(frame, width, height)) r = ComposeFrom(context, frame);
      break;
    case FRAME_SHAPE:
    case FRAME_REGION:
      StoreFrameSize(frame, width, height);
      break;
    case FRAME_AUTO_HEIGHT:
      autoSized = true;
      // Only the width is the caller's to set; the height results from composing. The comparison
      // therefore comes after it: a given height of 300 against a composed 180 counts as a
      // difference.
      if (SetFrameWidth(frame, width)) r = ComposeFrom(context, frame);
      heightDiffers = frame->height != height;
      break;
    case FRAME_AUTO_WIDTH:
      autoSized = true;
      if (SetFrameHeight(frame, height)) r = ComposeFrom(context, frame);
      widthDiffers = frame->width != width;
      break;
    case FRAME_AUTO_SIZE:
      autoSized = true;
      if (StoreFrameSize(frame, width, height)) r = ComposeFrom(context, frame);
      widthDiffers = frame->width != width;
      heightDiffers = frame->height != height;
      break;
    // Other mixes of kind and auto-size bits change nothing and return success.
    default:
      break;
  }
  // The entry tells the caller that the frame did not end up with the size it asked for, even if
  // composing found nothing to report.
  if (r == ENGINE_OK && autoSized && (widthDiffers || heightDiffers))
    r = ReportAlone(context, frame);
  return Finish(context, out, r);
}

namespace {

int16_t SetAutoSide(EngineContext* context, TextFrame* frame, bool on, uint8_t bit,
                    FrameChange** out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ResetChangeList(context);
  if (on)
    SetFrameMode(frame, bit);
  else
    ClearFrameModeBits(frame, bit);
  // With composition off this only marks the chain, and the frame then gets its entry from
  // ReportAlone.
  int16_t r = ComposeFrom(context, frame);
  if (r == ENGINE_OK) r = ReportAlone(context, frame);
  return Finish(context, out, r);
}

}  // namespace

int16_t SetAutoWidth(EngineContext* context, TextFrame* frame, bool on, FrameChange** out) {
  return SetAutoSide(context, frame, on, FRAME_AUTO_WIDTH, out);
}

int16_t SetAutoHeight(EngineContext* context, TextFrame* frame, bool on, FrameChange** out) {
  return SetAutoSide(context, frame, on, FRAME_AUTO_HEIGHT, out);
}

int16_t ApplyEditBatch(EngineContext* context, FrameChange** out) {
  if (!context) return ENGINE_MISSING;
  ResetChangeList(context);
  // A context without a batch counts as one with no entries.
  const int32_t used = context->editBatch ? context->editBatchUsed : 0;
  ContentNode* cursor = nullptr;
  ContentNode* firstChanged = nullptr;
  int16_t r = ENGINE_OK;
  for (int32_t i = 0; i < used && r == ENGINE_OK; ++i) {
    const EditBatchEntry& entry = context->editBatch[i];
    if (!entry.style || !entry.text) continue;
    // Entries come in paragraph order: the walk goes on from the last paragraph found.
    if (!cursor || GetFirstNode(&cursor->header) != &entry.text->header ||
        cursor->paragraphNumber > entry.paragraphNumber)
      cursor = entry.text;
    while (cursor && cursor->paragraphNumber < entry.paragraphNumber)
      cursor = NextParagraph(cursor);
    // The paragraph number is not in the text, so the entry is passed over without an error.
    if (!cursor || cursor->paragraphNumber != entry.paragraphNumber) continue;
    // An entry has only a start. Its range ends where the next entry of the same paragraph begins,
    // or else is open: starts 0 and 10 give 0 to 10 and 10 to the end. The next entry sets this
    // limit even if it has no style itself.
    int32_t end = 0x7FFFFFFF;
    if (i + 1 < used && context->editBatch[i + 1].text == entry.text &&
        context->editBatch[i + 1].paragraphNumber == entry.paragraphNumber)
      end = context->editBatch[i + 1].start;
    r = SetRangeStyle(context, cursor, entry.start, end, entry.style);
    if (r != ENGINE_OK) break;
    // The open end is cut to the paragraph's length before lines are marked.
    MarkParagraphLines(cursor, entry.start, std::min(end, cursor->codeCount));
    if (!firstChanged || (GetFirstNode(&firstChanged->header) == GetFirstNode(&cursor->header) &&
                          cursor->paragraphNumber < firstChanged->paragraphNumber))
      firstChanged = cursor;
  }
  // The chains of every text the batch touched are composed from their first changed
  // paragraph.
  if (firstChanged && r == ENGINE_OK) {
    if (TextFrame* head = FindChainOfContent(context, firstChanged)) {
      if (!context->composition)
        head->header.flags |= FRAMEFLAG_COMPOSE;
      else
        r = ComposeRegionText(context, head, firstChanged);
    }
  }
  // Runs after a failure too, because earlier entries may already have been restyled.
  RevalidateSelection(context);
  return Finish(context, out, r);
}

int16_t FinishRestore(EngineContext* context, FrameChange** out) {
  if (!context) return ENGINE_MISSING;
  FreeNodeTable(context);
  return ComposeAllDirty(context, out);
}

// Walks the context's frames, not the chains. Composing clears the marks of the whole chain, so a
// chain with three marked frames is composed once. With composition off the marks stay and the
// list is empty.
int16_t ComposeAllDirty(EngineContext* context, FrameChange** out) {
  if (!context) return ENGINE_MISSING;
  ResetChangeList(context);
  int16_t r = ENGINE_OK;
  if (context->composition) {
    for (TextFrame* f = context->frames; f && r == ENGINE_OK; f = f->nextInContext) {
      if (!(f->header.flags & FRAMEFLAG_COMPOSE)) continue;
      TextFrame* first = FirstFrameOfChain(f);
      r = ComposeOrMarkDirty(context, first);
      ClearChainMarks(first, FRAMEFLAG_COMPOSE);
    }
  }
  return Finish(context, out, r);
}

int16_t DisableComposition(EngineContext* context) {
  if (context) context->composition = 0;
  return ENGINE_OK;
}

int16_t EnableComposition(EngineContext* context, FrameChange** out) {
  if (!context) return ENGINE_MISSING;
  ResetChangeList(context);
  // Must be set before the loop, as ComposeOrMarkDirty would otherwise only mark the chains again.
  context->composition = 1;
  int16_t r = ENGINE_OK;
  for (TextFrame* f = context->frames; f && r == ENGINE_OK; f = f->nextInContext) {
    if (!(f->header.flags & FRAMEFLAG_COMPOSE)) continue;
    TextFrame* first = FirstFrameOfChain(f);
    r = ComposeOrMarkDirty(context, first);
    // Dropping the alignment mark as well keeps the second pass to chains that were not composed
    // in this one.
    ClearChainMarks(first, FRAMEFLAG_COMPOSE | FRAMEFLAG_VALIGN_CHANGED);
  }
  // A changed vertical alignment alone moves the lines without composing them.
  for (TextFrame* f = context->frames; f && r == ENGINE_OK; f = f->nextInContext) {
    if (!(f->header.flags & FRAMEFLAG_VALIGN_CHANGED)) continue;
    f->header.flags &= uint16_t(~FRAMEFLAG_VALIGN_CHANGED);
    // The snapshot has to come before the lines move, so that there is an earlier state to compare
    // with.
    SnapshotFrameLines(context, f);
    PlaceLinesVertically(context, f);
    InvalidateChangedLines(context, f);
    if (!IsFrameInChangeList(context, f)) r = AppendChangedFrame(context, f);
  }
  RevalidateSelection(context);
  return Finish(context, out, r);
}

}  // namespace textengine
