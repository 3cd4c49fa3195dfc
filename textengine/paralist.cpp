/*
 * Keeps a text as a linked chain of paragraph nodes, each holding an array of codes and an array
 * of style runs over them, and carries out the edits on that chain. Edits within a paragraph
 * change both arrays together, remeasure the codes touched and flag the paragraph as changed.
 * Splits, joins and pastes are built from two steps, SplitParagraph and JoinParagraphContent, and
 * then renumber the chain so that paragraph numbers count from 0 without gaps. Composed lines
 * point back at their paragraph, so joining, detaching and rebuilding free those lines before the
 * node leaves the chain. Run styles may be shared between entries, so a format change works on
 * copies of the runs. ApplyTypedCode sits on top and directs a keystroke to a caret move, a split,
 * a join or an edit of the codes.
 */
#include "textengine/paralist.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "textengine/caretmove.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/framerecords.h"
#include "textengine/paragraph.h"
#include "textengine/regionchain.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

void MarkChanged(ContentNode* paragraph) {
  paragraph->header.flags |= NODEFLAG_CHANGED;
}

// Links added behind paragraph without renumbering (callers that link many renumber once).
void LinkAfter(ContentNode* paragraph, ContentNode* added) {
  // Taking the node out of its old chain first makes it travel alone. InsertNodesAfter accepts a
  // whole chain, as PasteParagraphs uses it for the middle paragraphs.
  UnlinkNode(&added->header);
  InsertNodesAfter(&paragraph->header, &added->header);
}

// The casts between node and header need the header to stand at the very start of ContentNode.
ContentNode* FirstParagraph(ContentNode* paragraph) {
  return reinterpret_cast<ContentNode*>(GetFirstNode(&paragraph->header));
}

// An index is a position between codes, so codeCount itself is valid: with 5 codes, -3 becomes 0,
// 5 stays 5 and 9 becomes 5.
int32_t ClampIndex(const ContentNode* paragraph, int64_t index) {
  return int32_t(std::clamp<int64_t>(index, 0, paragraph->codeCount));
}

// The first line showing the paragraph whose codes reach the index (its end included).
TextLine* LineContaining(const ContentNode* paragraph, int32_t index) {
  // The line chain runs on into the following paragraphs, so the walk ends at the first line with
  // other content. Where one line ends at the index and the next starts there, the earlier one is
  // returned.
  for (TextLine* line = paragraph->firstLine; line && line->content == paragraph;
       line = NextLineInChain(line))
    if (line->start <= index && index <= line->end) return line;
  return nullptr;
}

// A paragraph with empty arrays that still holds its runs' style.
bool HasArrays(const ContentNode* paragraph) {
  return paragraph->codes && paragraph->runs;
}

}  // namespace

// Moves the paragraph and those behind it to the end of the list. Appending B of a chain A B C to
// a list X Y gives X Y B C, numbered 0 to 3, and leaves A as a chain of its own.
int16_t AppendParagraph(ContentNode* list, ContentNode* paragraph) {
  if (!paragraph) return ENGINE_NO_MEMORY;
  if (!list) {
    RenumberParagraphs(paragraph);
    return ENGINE_OK;
  }
  // The paragraph comes with the paragraphs behind it; one of the list itself cannot.
  if (GetFirstNode(&paragraph->header) == GetFirstNode(&list->header)) return ENGINE_INVALID;
  auto* last = reinterpret_cast<ContentNode*>(GetLastNode(&list->header));
  // The old chain is cut on both sides; otherwise A would still lead into nodes that now belong to
  // the list. The part in front keeps its numbers, which stay correct.
  if (EngineNodeHeader* before = paragraph->header.prev) {
    before->next = nullptr;
    paragraph->header.prev = nullptr;
  }
  InsertNodesAfter(&last->header, &paragraph->header);
  RenumberParagraphs(list);
  return ENGINE_OK;
}

// Moves one paragraph only, unlike AppendParagraph. A null argument, or a paragraph inserted
// behind itself, changes nothing and counts as success.
int16_t InsertParagraphAfter(ContentNode* paragraph, ContentNode* added) {
  if (!paragraph || !added || paragraph == added) return ENGINE_OK;
  LinkAfter(paragraph, added);
  RenumberParagraphs(paragraph);
  return ENGINE_OK;
}

// Any paragraph of the chain will do as argument, because numbering restarts from the chain's
// first. Each call walks the whole chain.
void RenumberParagraphs(ContentNode* paragraph) {
  if (!paragraph) return;
  int32_t number = 0;
  for (ContentNode* p = FirstParagraph(paragraph); p; p = NextParagraph(p))
    p->paragraphNumber = number++;
}

// Returns the given paragraph even when it has no line itself. The walk stops at the first
// follower without a line, so a composed paragraph beyond such a gap is not found.
ContentNode* LastComposedParagraph(ContentNode* paragraph) {
  ContentNode* last = paragraph;
  for (ContentNode* p = NextParagraph(paragraph); p && p->firstLine; p = NextParagraph(p)) last = p;
  return last;
}

// The search includes the given paragraph and steps over uncomposed ones, unlike
// LastComposedParagraph, which stops at them.
ContentNode* PrevComposedParagraph(ContentNode* paragraph) {
  for (ContentNode* p = paragraph; p; p = PreviousParagraph(p))
    if (p->firstLine) return p;
  return nullptr;
}

void SetParagraphFirstLine(ContentNode* paragraph, TextLine* line) {
  if (paragraph) paragraph->firstLine = line;
}

// The last run's style is the one in effect at the paragraph's end; FormatAtEnd takes the
// paragraph format from it.
CTextRun* LastRunStyle(const ContentNode* paragraph) {
  if (!paragraph || !paragraph->runs || paragraph->runCount <= 0) return nullptr;
  return paragraph->runs[paragraph->runCount - 1].style;
}

// Accepts nodes of other kinds, so the kind must be checked before the cast to a paragraph.
CTextRun* FirstRunStyleOf(const EngineNodeHeader* node) {
  if (!IsEngineNode(node) || node->kind != NODE_CONTENT) return nullptr;
  const auto* paragraph = reinterpret_cast<const ContentNode*>(node);
  return paragraph->runs ? GetCodeRunStyle(paragraph->runs, 0) : nullptr;
}

// Index 3 gives the type of codes[2]. At 0 nothing lies before the position and the first entry's
// type is given; that entry is read even when codeCount is 0, so the array must hold at least one
// entry.
uint16_t GetCodeTypeBefore(const ContentNode* paragraph, int32_t index) {
  if (!paragraph || !paragraph->codes) return CODE_END;
  if (index <= 0) return paragraph->codes[0].type;
  if (index > paragraph->codeCount) return CODE_END;
  return paragraph->codes[index - 1].type;
}

int16_t GetCodeInfoAt(EngineContext* context, const ContentNode* paragraph, int32_t index,
                      CodeInfo& out) {
  out = CodeInfo{};
  if (!paragraph || !HasArrays(paragraph)) return ENGINE_MISSING;
  const int32_t count = paragraph->codeCount;
  // No code lies before the start, so it is reported as a paragraph end in the first run's style.
  // An index beyond the count matches neither branch and keeps the default values.
  if (index <= 0) {
    out.code = CODE_PARAGRAPH_END;
    out.style = GetCodeRunStyle(paragraph->runs, 0);
  } else if (index <= count) {
    CodeAdvance advance;
    GetCodeAdvance(context, paragraph->codes, paragraph->runs, index, count, advance);
    out.code = advance.code;
    out.width = advance.width;
    out.style = advance.style;
    out.kind = uint8_t(advance.kind);
  }
  // The space width is looked up for every index, so the index is clamped here even when the code
  // itself was out of range.
  out.spaceWidth = FindSpaceWidth(paragraph->codes, count, std::clamp(index, 0, count));
  return ENGINE_OK;
}

int16_t GetWordBoundsAt(const ContentNode* paragraph, int32_t index, int32_t* start, int32_t* end) {
  if (!paragraph || !paragraph->codes) return ENGINE_MISSING;
  WordBounds(paragraph->codes, ClampIndex(paragraph, index), start, end);
  return ENGINE_OK;
}

// The result is a new node outside any chain, owned by the caller. Reversed ends are swapped and
// out-of-range ones clamped; an empty range gives a paragraph without codes that still receives
// runs.
ContentNode* CopyParagraphRange(EngineContext* context, const ContentNode* paragraph, int32_t from,
                                int32_t to) {
  if (!paragraph || !HasArrays(paragraph)) return nullptr;
  if (from > to) std::swap(from, to);
  from = ClampIndex(paragraph, from);
  to = ClampIndex(paragraph, to);
  ContentNode* copy = CreateContentNode(context, nullptr, nullptr, 0, 0);
  if (!copy) return nullptr;
  if (ExtractCodeRuns(copy->runs, copy->runCount, copy->runCapacity, paragraph->runs,
                      paragraph->runCount, from, to) != ENGINE_OK ||
      CopyCodeRange(copy->codes, copy->codeCount, copy->codeCapacity, paragraph->codes, from, to) !=
          ENGINE_OK) {
    FreeContentNode(context, copy);
    return nullptr;
  }
  copy->paragraphId = paragraph->paragraphId;
  // Only the unmeasured flag is taken over; the new node keeps its other flags. A source that
  // still waits for measuring gives a copy that waits too, which is why the remeasuring below
  // passes it over.
  copy->header.flags = uint16_t((copy->header.flags & ~CONTENTFLAG_UNMEASURED) |
                                (paragraph->header.flags & CONTENTFLAG_UNMEASURED));
  // Kerning and word measures change where the range was cut out.
  if (context && !(copy->header.flags & CONTENTFLAG_UNMEASURED))
    RemeasureAt(context, copy->codes, copy->runs, 0, copy->codeCount, copy->codeCount);
  return copy;
}

// A full copy has the same neighbours for every code as the source, so the copied widths hold and
// nothing is remeasured, unlike in CopyParagraphRange.
ContentNode* CreateParagraphCopy(EngineContext* context, const ContentNode* paragraph) {
  if (!paragraph || !HasArrays(paragraph)) return nullptr;
  ContentNode* copy = CreateContentNode(context, nullptr, nullptr, 0, 0);
  if (!copy) return nullptr;
  if (CopyCodeRuns(copy->runs, copy->runCount, copy->runCapacity, paragraph->runs,
                   paragraph->runCount) != ENGINE_OK ||
      CopyCodeArray(copy->codes, copy->codeCount, copy->codeCapacity, paragraph->codes,
                    paragraph->codeCount) != ENGINE_OK) {
    FreeContentNode(context, copy);
    return nullptr;
  }
  copy->paragraphId = paragraph->paragraphId;
  copy->header.flags = uint16_t((copy->header.flags & ~CONTENTFLAG_UNMEASURED) |
                                (paragraph->header.flags & CONTENTFLAG_UNMEASURED));
  return copy;
}

// The paragraph keeps the codes before index and the returned tail, linked behind it, gets the
// rest: 10 codes split at 4 become 4 and 6. On success index becomes 0, the same place seen from
// the tail.
ContentNode* SplitParagraph(EngineContext* context, ContentNode* paragraph, int32_t& index) {
  if (!paragraph || !HasArrays(paragraph)) return nullptr;
  index = ClampIndex(paragraph, index);
  // The tail is copied before anything is deleted, so a failed copy leaves the paragraph's content
  // whole.
  ContentNode* tail = CopyParagraphRange(context, paragraph, index, paragraph->codeCount);
  if (!tail) return nullptr;
  // Split at its start the paragraph keeps no line: lines left pointing at it without being
  // reachable from it would outlive it when it is joined away before the next composition.
  if (index == 0) FreeParagraphLines(paragraph);
  DeleteCodeRange(context, paragraph, index, paragraph->codeCount);
  InsertParagraphAfter(paragraph, tail);
  MarkChanged(paragraph);
  MarkChanged(tail);
  index = 0;
  return tail;
}

void FreeParagraph(EngineContext* context, ContentNode* paragraph) {
  FreeContentNode(context, paragraph);
}

void FreeParagraphLines(ContentNode* paragraph) {
  if (!paragraph) return;
  TextLine* line = paragraph->firstLine;
  while (line && line->content == paragraph) {
    // The next line must be read before this one is freed. Lines of the following paragraphs,
    // further along the same chain, are left alone.
    TextLine* next = NextLineInChain(line);
    FreeLine(line);
    line = next;
  }
  paragraph->firstLine = nullptr;
}

// Takes the paragraph out of the text without freeing the node, which is then the caller's.
void DetachParagraph(TextFrame* chain, ContentNode* paragraph) {
  if (!paragraph) return;
  FreeParagraphLines(paragraph);
  ContentNode* next = NextParagraph(paragraph);
  // Only the first paragraph of the text can be the content the frames start from. The chain is
  // pointed at the next paragraph before the unlinking, or at null when there is none.
  if (chain && !PreviousParagraph(paragraph)) {
    TextFrame* first = FirstFrameOfChain(chain);
    if (first && first->content == paragraph) SetChainContent(first, next);
  }
  UnlinkNode(&paragraph->header);
  // Without a next paragraph the remaining numbers are still right. Removing number 1 of 0, 1, 2
  // makes the old 2 the new 1.
  if (next) RenumberParagraphs(next);
}

// Inserts a copy of the source's codes and runs at index and moves index behind them; the source
// is not changed, so the caller still has to free it. Inserting 3 codes at 4 leaves index at 7.
int16_t JoinParagraphContent(EngineContext* context, ContentNode* paragraph,
                             const ContentNode* source, int32_t& index) {
  if (!paragraph || !source || !HasArrays(paragraph) || !HasArrays(source)) return ENGINE_MISSING;
  if (paragraph == source) {
    // Pasting a paragraph into itself: its arrays move while they are copied.
    ContentNode* copy = CreateParagraphCopy(context, source);
    if (!copy) return ENGINE_NO_MEMORY;
    const int16_t r = JoinParagraphContent(context, paragraph, copy, index);
    FreeContentNode(context, copy);
    return r;
  }
  index = ClampIndex(paragraph, index);
  const int32_t n = source->codeCount;
  // The sum is taken in 64 bits because it may not fit int32_t; the extra 1 keeps the new count
  // below INT32_MAX.
  if (int64_t(paragraph->codeCount) + n + 1 > INT32_MAX) return ENGINE_NO_MEMORY;
  const int32_t before = paragraph->codeCount;
  if (int16_t r = InsertCodeRuns(paragraph->runs, paragraph->runCount, paragraph->runCapacity,
                                 before, source->runs, source->runCount, n, index);
      r != ENGINE_OK)
    return r;
  if (InsertCodeRange(paragraph->codes, paragraph->codeCount, paragraph->codeCapacity,
                      source->codes, n, index) != ENGINE_OK) {
    // The runs went in first, so they are taken out again when the codes cannot follow; otherwise
    // the runs would cover n more codes than there are. The count passed is the one without the
    // insertion.
    DeleteCodeRunRange(paragraph->runs, paragraph->runCount, before, index, index + n);
    return ENGINE_NO_MEMORY;
  }
  const int32_t start = index;
  index += n;
  if (context) {
    // The unmeasured flag is not handed on to the paragraph, so codes that arrive without widths
    // are measured here. The range is inclusive, hence index - 1. The call after it treats both
    // seams.
    if (source->header.flags & CONTENTFLAG_UNMEASURED)
      RemeasureRange(context, paragraph->codes, paragraph->runs, start, index - 1, nullptr);
    RemeasureAt(context, paragraph->codes, paragraph->runs, start, index, paragraph->codeCount);
  }
  MarkChanged(paragraph);
  return ENGINE_OK;
}

namespace {

// The pointer is into the run's own record. ReplaceParagraphRuns changes only copies of runs, so
// the format stays as it was while it is being applied.
const ParagraphRecord* FormatAtEnd(const ContentNode* paragraph) {
  const CTextRun* last = LastRunStyle(paragraph);
  return last ? last->m_paragraph.get() : nullptr;
}

// Replaces every run of the paragraph whose format differs by a copy that change gave its
// format: a run is copied once, and the copy takes over every range the run had. Entries are
// replaced where they stand and merged in one pass, so that a paragraph of many runs costs no
// more than its runs.
template <class Differs, class Change>
int16_t ReplaceParagraphRuns(EngineContext* context, ContentNode* paragraph, Differs differs,
                             Change change) {
  // Copies of runs are made in the layout's run list; without one nothing is replaced, and that
  // counts as success.
  CTextLayout* layout = context ? context->owner : nullptr;
  CTextRunList* list = layout ? layout->m_runList : nullptr;
  if (!list || !paragraph->runs) return ENGINE_OK;
  // Maps each old run to its copy. When entries 0 and 2 share a run, both get the same copy, and
  // the old run stays unchanged for whatever else uses it.
  std::unordered_map<const CTextRun*, CTextRun*> copies;
  bool replaced = false;
  int16_t result = ENGINE_OK;
  try {
    for (int32_t i = 0; i < paragraph->runCount; ++i) {
      const CTextRun* run = paragraph->runs[i].style;
      // A run without a font cannot be copied, and is left as it is.
      if (!run || !run->m_paragraph || !run->m_font || !differs(*run->m_paragraph)) continue;
      auto known = copies.find(run);
      CTextRun* copy = known != copies.end() ? known->second : nullptr;
      if (!copy) {
        copy = NewTextRunCopy(*run, *list);
        if (!copy || !copy->m_paragraph) {
          result = ENGINE_NO_MEMORY;
          break;
        }
        // The format has to change first, because the metrics and tab stops set next are worked
        // out from the changed record.
        change(*copy->m_paragraph);
        if (copy->m_font && copy->m_style)
          SetRunMetrics(*copy->m_font, *copy->m_paragraph, *copy->m_style, *copy);
        BuildRunTabStops(*copy->m_paragraph, *copy);
        copies.emplace(run, copy);
      }
      paragraph->runs[i].style = copy;
      replaced = true;
    }
  } catch (const std::bad_alloc&) {
    result = ENGINE_NO_MEMORY;
  }
  // Entries replaced before a failure stay replaced, so the merge and the changed flag are needed
  // even when an error is returned.
  if (replaced) {
    NormaliseCodeRuns(paragraph->runs, paragraph->runCount, paragraph->codeCount);
    MarkChanged(paragraph);
  }
  return result;
}

// Gives every run of the paragraph the format.
int16_t TakeParagraphFormat(EngineContext* context, ContentNode* paragraph,
                            const ParagraphRecord* format) {
  if (!format) return ENGINE_OK;
  // Runs that already have the format are passed over, so joining paragraphs of equal format makes
  // no copies.
  return ReplaceParagraphRuns(
      context, paragraph,
      [format](const ParagraphRecord& own) {
        uint16_t differs = 0;
        return DiffParagraphRecords(differs, &own, format);
      },
      [format](ParagraphRecord& own) { CopyParagraphRecord(own, *format); });
}

}  // namespace

// Only the alignment is set; margins, spacing and tab stops of each run stay its own.
int16_t AlignParagraphRuns(EngineContext* context, ContentNode* paragraph, int16_t alignment) {
  if (!paragraph) return ENGINE_OK;
  return ReplaceParagraphRuns(
      context, paragraph,
      [alignment](const ParagraphRecord& own) { return own.alignment != alignment; },
      [alignment](ParagraphRecord& own) { own.alignment = alignment; });
}

// The last run decides: a paragraph with a left-aligned run followed by a centred one becomes
// centred throughout, and takes the other format fields of that last run too.
int16_t UnifyParagraphRuns(EngineContext* context, ContentNode* paragraph) {
  if (!paragraph) return ENGINE_OK;
  return TakeParagraphFormat(context, paragraph, FormatAtEnd(paragraph));
}

// On success the paragraph is freed and must not be used again; the previous one, which now holds
// its codes, is returned. Null with ENGINE_OK in result means there was nothing to join or the ids
// differ; null with another value is a failure.
ContentNode* JoinWithPreviousParagraph(EngineContext* context, ContentNode* paragraph,
                                       bool sameIdOnly, int16_t* result) {
  if (result) *result = ENGINE_OK;
  ContentNode* previous = PreviousParagraph(paragraph);
  if (!previous) return nullptr;
  if (sameIdOnly && previous->paragraphId != paragraph->paragraphId) return nullptr;
  // The paragraph's runs take the format at the previous one's end before the codes move, so that
  // the codes that arrive agree with those they join.
  if (int16_t r = TakeParagraphFormat(context, paragraph, FormatAtEnd(previous)); r != ENGINE_OK) {
    if (result) *result = r;
    return nullptr;
  }
  int32_t index = previous->codeCount;
  if (int16_t r = JoinParagraphContent(context, previous, paragraph, index); r != ENGINE_OK) {
    if (result) *result = r;
    return nullptr;
  }
  // These lines refer to the paragraph freed below, so they go first. The next paragraph is also
  // read before the unlinking, since the renumbering starts from it.
  FreeParagraphLines(paragraph);
  ContentNode* next = NextParagraph(paragraph);
  UnlinkNode(&paragraph->header);
  FreeContentNode(context, paragraph);
  if (next) RenumberParagraphs(next);
  MarkChanged(previous);
  return previous;
}

// Does the measuring that FillParagraphFromReader puts off, over all codes at once. The range is
// inclusive, so 5 codes are measured as 0 to 4; an empty paragraph only loses the flag.
void MeasurePendingParagraph(EngineContext* context, ContentNode* paragraph) {
  if (!paragraph) return;
  if (paragraph->codeCount > 0 && HasArrays(paragraph) && context) {
    RemeasureRange(context, paragraph->codes, paragraph->runs, 0, paragraph->codeCount - 1,
                   nullptr);
    MarkChanged(paragraph);
  }
  paragraph->header.flags &= uint16_t(~CONTENTFLAG_UNMEASURED);
}

// Empties the paragraph but keeps its first run's style. The new arrays are complete before the
// old ones are freed, so running out of memory leaves the paragraph as it was.
int16_t ResetParagraphArrays(ContentNode* paragraph) {
  if (!paragraph) return ENGINE_MISSING;
  CTextRun* style = paragraph->runs ? GetCodeRunStyle(paragraph->runs, 0) : nullptr;
  TextCode* codes = nullptr;
  int32_t codeCapacity = 0;
  CodeRun* runs = nullptr;
  int32_t runCount = 0;
  int32_t runCapacity = kNewRunCapacity;
  if (GrowCodeArray(codes, codeCapacity, kNewCodeCapacity) != ENGINE_OK) return ENGINE_NO_MEMORY;
  // Success is 1 here, not ENGINE_OK.
  if (InitContentRuns(runs, runCount, runCapacity, style) != 1) {
    FreeEngineBlock(codes);
    return ENGINE_NO_MEMORY;
  }
  InitCodeArray(codes);
  FreeContentArrays(paragraph);
  paragraph->codes = codes;
  paragraph->codeCapacity = codeCapacity;
  paragraph->runs = runs;
  paragraph->runCount = runCount;
  paragraph->runCapacity = runCapacity;
  MarkChanged(paragraph);
  return ENGINE_OK;
}

// Reads one paragraph's worth of characters into the node's arrays. On failure those arrays are
// freed, so the caller must reset the paragraph before using it again, as RebuildParagraphs does.
int16_t FillParagraphFromReader(EngineContext* context, ContentNode* paragraph,
                                CCharacterSource& source, bool* more) {
  if (more) *more = false;
  if (!paragraph) return ENGINE_MISSING;
  uint8_t last = 0;
  const int16_t r = BuildCodesFromCharacters(
      context, source, paragraph->codes, paragraph->codeCount, paragraph->codeCapacity,
      paragraph->runs, paragraph->runCount, paragraph->runCapacity, &last);
  if (r != ENGINE_OK) {
    FreeContentArrays(paragraph);
    return r;
  }
  // The character that ended the reading tells whether a further paragraph follows.
  if (more) *more = last == CODE_PARAGRAPH_END;
  paragraph->header.flags |= CONTENTFLAG_UNMEASURED;
  MarkChanged(paragraph);
  return ENGINE_OK;
}

// Refills the existing nodes in order, adds nodes when the text has more paragraphs and drops the
// empty ones left over. Two paragraphs given a text of four gain two nodes; three given a text of
// two lose the last.
int16_t RebuildParagraphs(EngineContext* context, ContentNode** first, CCharacterSource& source) {
  if (!first || !*first) return ENGINE_MISSING;
  ContentNode* head = *first;
  // Every paragraph is emptied before the reading starts, so those the text does not reach can be
  // told by their codeCount of 0.
  for (ContentNode* p = head; p; p = NextParagraph(p))
    if (int16_t r = ResetParagraphArrays(p); r != ENGINE_OK) return r;
  ContentNode* current = head;
  int32_t number = 0;
  for (;;) {
    current->paragraphNumber = number;
    bool more = false;
    if (int16_t r = FillParagraphFromReader(context, current, source, &more); r != ENGINE_OK) {
      ResetParagraphArrays(current);
      return r;
    }
    if (!more) break;
    if (!NextParagraph(current)) {
      if (number == INT32_MAX) return ENGINE_NO_MEMORY;
      // The number is handed over in two 16-bit halves: 65536 goes as 0 and 1. The check above
      // keeps number + 1 within int32_t.
      const uint32_t n = uint32_t(number) + 1;
      ContentNode* added = CreateContentNode(context, LastRunStyle(current), current,
                                             uint16_t(n & 0xFFFF), uint16_t(n >> 16));
      if (!added) return ENGINE_NO_MEMORY;
    }
    current = NextParagraph(current);
    ++number;
  }
  // Paragraphs the text no longer reaches were left empty behind it; an empty paragraph
  // that the text holds between others stays.
  auto* last = reinterpret_cast<ContentNode*>(GetLastNode(&head->header));
  // The head stays even when it is empty, so the caller's first pointer remains valid and the text
  // keeps at least one paragraph.
  while (last != head && last->codeCount == 0) {
    ContentNode* previous = PreviousParagraph(last);
    FreeParagraphLines(last);
    UnlinkNode(&last->header);
    FreeContentNode(context, last);
    last = previous;
  }
  return ENGINE_OK;
}

int16_t WriteParagraphText(EngineContext* context, const ContentNode* paragraph,
                           CCharacterSink& sink) {
  if (!paragraph) return ENGINE_MISSING;
  return WriteCodesAsCharacters(context, paragraph->codes, paragraph->codeCount, paragraph->runs,
                                sink);
}

// Returns 1 when the range covers the whole paragraph, or when it has no arrays, and 0 for a part.
// An empty range removes nothing but still flags the paragraph as changed.
int16_t DeleteCodeRange(EngineContext* context, ContentNode* paragraph, int32_t from, int32_t to) {
  if (!paragraph) return ENGINE_MISSING;
  if (!HasArrays(paragraph)) return 1;
  // Decided before the removal, because codeCount shrinks with it.
  const bool whole = from <= 0 && to >= paragraph->codeCount;
  from = ClampIndex(paragraph, from);
  to = ClampIndex(paragraph, to);
  if (to > from) {
    RemoveCodeRange(paragraph->codes, paragraph->codeCount, from, to);
    // The runs are trimmed after the codes and get the count that remains, the same convention as
    // the undo step in JoinParagraphContent.
    DeleteCodeRunRange(paragraph->runs, paragraph->runCount, paragraph->codeCount, from, to);
    if (context)
      RemeasureAroundChange(context, paragraph->codes, paragraph->runs, from, paragraph->codeCount);
  }
  MarkChanged(paragraph);
  if (from == 0 && paragraph->firstLine && paragraph->firstLine->end <= to)
    FreeLine(paragraph->firstLine);
  return whole ? 1 : 0;
}

// Visits the marker codes from index from onwards. Without removeCodes each marker is passed on as
// the empty range i to i, which deletes nothing and only flags the paragraph as changed.
int16_t DeleteMarkCodes(EngineContext* context, ContentNode* paragraph, bool removeCodes,
                        int32_t from) {
  if (!paragraph) return ENGINE_MISSING;
  if (!HasArrays(paragraph)) return ENGINE_OK;
  // From the end, so that a removal never moves a marker still to be visited.
  for (int32_t i = paragraph->codeCount - 1; i >= std::max(from, 0); --i)
    if (CodeOf(paragraph->codes[i]) == CODE_MARKER)
      DeleteCodeRange(context, paragraph, i, removeCodes ? i + 1 : i);
  return ENGINE_OK;
}

int16_t SetRangeStyle(EngineContext* context, ContentNode* paragraph, int32_t from, int32_t to,
                      CTextRun* style) {
  if (!paragraph || !style || !HasArrays(paragraph)) return ENGINE_MISSING;
  if (from > to) std::swap(from, to);
  from = ClampIndex(paragraph, from);
  to = ClampIndex(paragraph, to);
  // The run array is updated first, and an error returns before any width or flag has been
  // touched. An empty range still reaches this call, but has no codes to remeasure.
  if (int16_t r = SetCodeRunStyle(paragraph->runs, paragraph->runCount, paragraph->runCapacity,
                                  paragraph->codeCount, from, to, style);
      r != ENGINE_OK)
    return r;
  if (context && to > from)
    RemeasureRangeWithStyle(context, paragraph->codes, paragraph->runs, from, to - 1, style,
                            paragraph->codeCount);
  MarkChanged(paragraph);
  return ENGINE_OK;
}

// Adds the styles of a range as entries of number, start and style, closed by an entry without
// style at the end. With runs A from 0, B from 4 and C from 9, the range 2 to 8 gives 2 with A, 4
// with B and 8 with null.
int16_t AddRunBatchEntries(EngineContext* context, ContentNode* paragraph, int32_t from,
                           int32_t to) {
  if (!paragraph || !HasArrays(paragraph)) return ENGINE_MISSING;
  if (from > to) std::swap(from, to);
  from = ClampIndex(paragraph, from);
  to = ClampIndex(paragraph, to);
  // Entries name the text by its first paragraph and the place by the paragraph number, so the
  // numbering must be up to date.
  ContentNode* text = FirstParagraph(paragraph);
  const int32_t number = paragraph->paragraphNumber;
  // The style of the code at from: the run in effect just behind it.
  const CodeRun* entry = FindCodeRun(paragraph->runs, from + 1);
  const bool found = entry->start != kRunEndStart;
  if (int16_t r = AddBatchEntry(context, text, number, from, found ? entry->style : nullptr);
      r != ENGINE_OK)
    return r;
  for (const CodeRun* run = found ? entry + 1 : entry;
       run->start != kRunEndStart && run->start < to; ++run) {
    // The entry at from already covers a run that starts there or earlier.
    if (run->start <= from) continue;
    if (int16_t r = AddBatchEntry(context, text, number, run->start, run->style); r != ENGINE_OK)
      return r;
  }
  return AddBatchEntry(context, text, number, to, nullptr);
}

// The first pasted paragraph joins the text before the caret, the last joins the text behind it
// and the others stand between. Pasting A, B, C into xy at 1 gives xA, B, Cy; paragraph then
// refers to Cy, with index behind C.
int16_t PasteParagraphs(EngineContext* context, ContentNode*& paragraph, const ContentNode* list,
                        int32_t& index) {
  if (!paragraph || !list || !HasArrays(paragraph)) return ENGINE_MISSING;
  const ContentNode* last = reinterpret_cast<const ContentNode*>(
      GetLastNode(const_cast<EngineNodeHeader*>(&list->header)));
  // A single paragraph goes in without a split, so paragraph still refers to the same node.
  if (last == list) return JoinParagraphContent(context, paragraph, list, index);
  // The pasted paragraphs are copied first, so that a failure leaves the text as it was and
  // a list taken from this very text is read before it changes.
  ContentNode* middle = nullptr;
  ContentNode* middleLast = nullptr;
  for (const ContentNode* p = NextParagraph(list); p && p != last; p = NextParagraph(p)) {
    ContentNode* copy = CreateParagraphCopy(context, p);
    if (!copy) {
      FreeParagraphChain(context, middle);
      return ENGINE_NO_MEMORY;
    }
    if (middleLast)
      LinkAfter(middleLast, copy);
    else
      middle = copy;
    middleLast = copy;
  }
  ContentNode* head = CreateParagraphCopy(context, list);
  ContentNode* tailPart = CreateParagraphCopy(context, last);
  // SplitParagraph resets the index it is given, so it works on a copy; the caller's index changes
  // only once everything has succeeded.
  int32_t split = ClampIndex(paragraph, index);
  ContentNode* tail = head && tailPart ? SplitParagraph(context, paragraph, split) : nullptr;
  int16_t result = tail ? ENGINE_OK : ENGINE_NO_MEMORY;
  if (tail) {
    int32_t at = paragraph->codeCount;
    result = JoinParagraphContent(context, paragraph, head, at);
    int32_t caret = 0;
    if (result == ENGINE_OK) result = JoinParagraphContent(context, tail, tailPart, caret);
    if (result == ENGINE_OK) {
      if (middle) {
        InsertNodesAfter(&paragraph->header, &middle->header);
        // The text owns the middle paragraphs from here on; clearing the pointer keeps the
        // clean-up below from freeing them.
        middle = nullptr;
      }
      RenumberParagraphs(paragraph);
      paragraph = tail;
      index = caret;
    }
  }
  FreeContentNode(context, head);
  FreeContentNode(context, tailPart);
  FreeParagraphChain(context, middle);
  return result;
}

// Caret moves only report through x and typed.direction and leave the text alone. Splits and joins
// at a paragraph's edge are done here, and the remaining codes go to EditCodeArray. A join with no
// neighbour to join sets typed.refused and still returns ENGINE_OK.
int16_t ApplyTypedCode(EngineContext* context, ContentNode** before, ContentNode*& paragraph,
                       int32_t& index, TypedCode& typed, int32_t* x, bool* changed, bool noDelete) {
  if (before) *before = nullptr;
  if (x) *x = 0;
  if (changed) *changed = false;
  if (!paragraph || !typed.entry || !HasArrays(paragraph)) return ENGINE_MISSING;
  typed.refused = false;
  index = ClampIndex(paragraph, index);
  const uint16_t code = CodeOfType(typed.entry->inputCode);
  switch (code) {
    case CODE_CARET_BACK:
      if (x) *x = -1;
      typed.direction = 2;
      return ENGINE_OK;
    case CODE_CARET_FORWARD:
      if (x) *x = 1;
      typed.direction = 1;
      return ENGINE_OK;
    case CODE_CARET_UP:
      // As a signed value this is -0x7FFFFFFF, the negative of the value for down, so both stand
      // apart from the single steps -1 and 1.
      if (x) *x = int32_t(0x80000001);
      typed.direction = 4;
      return ENGINE_OK;
    case CODE_CARET_DOWN:
      if (x) *x = 0x7FFFFFFF;
      typed.direction = 3;
      return ENGINE_OK;
    default:
      break;
  }
  // Caret moves have returned by now, so for them before stays null.
  if (before) *before = paragraph;
  if (code == CODE_SPLIT) {
    int32_t at = index;
    ContentNode* tail = SplitParagraph(context, paragraph, at);
    if (!tail) return ENGINE_NO_MEMORY;
    paragraph = tail;
    index = 0;
    if (typed.atEnd) {
      if (x) *x = -1;
      typed.direction = 12;
    } else {
      typed.direction = 6;
    }
    if (changed) *changed = true;
    return ENGINE_OK;
  }
  if (code == CODE_BACKSPACE && index == 0) {
    ContentNode* previous = PreviousParagraph(paragraph);
    if (!previous) {
      typed.refused = true;
      return ENGINE_OK;
    }
    // Read before the join, because the previous paragraph grows by it. If it held 7 codes, the
    // caret lands at 7, between the old and the added codes.
    const int32_t join = previous->codeCount;
    int16_t r = ENGINE_OK;
    if (!JoinWithPreviousParagraph(context, paragraph, false, &r)) return r;
    // The join has freed the node the reference named, so it must move to the surviving paragraph.
    paragraph = previous;
    index = join;
    typed.direction = 5;
    if (changed) *changed = true;
    return ENGINE_OK;
  }
  // At the end, the next paragraph is pulled into this one. This node survives, so paragraph and
  // index stay valid as they are.
  if (code == CODE_DELETE && index == paragraph->codeCount) {
    ContentNode* next = NextParagraph(paragraph);
    if (!next) {
      typed.refused = true;
      return ENGINE_OK;
    }
    int16_t r = ENGINE_OK;
    if (!JoinWithPreviousParagraph(context, next, false, &r)) return r;
    typed.direction = 5;
    typed.atEnd = true;
    if (changed) *changed = true;
    return ENGINE_OK;
  }
  // An adjustment merges into the one behind the caret first; when that one goes, the caret
  // stays where it is.
  const bool mergesBehind = IsAdjustmentCode(code) && index < paragraph->codeCount &&
                            CodeOf(paragraph->codes[index]) == code;
  const int32_t countBefore = paragraph->codeCount;
  // The field is cleared so that a value found after the edit must come from the edit; a failure
  // puts the old value back.
  const uint16_t undoBefore = typed.entry->undoCode;
  typed.entry->undoCode = 0;
  int8_t moved = 0;
  if (int16_t r = EditCodeArray(context, &moved, paragraph->codes, paragraph->codeCount,
                                paragraph->codeCapacity, paragraph->runs, paragraph->runCount,
                                paragraph->runCapacity, index, *typed.entry, noDelete);
      r != ENGINE_OK) {
    typed.entry->undoCode = undoBefore;
    return r;
  }
  // A forward delete leaves the caret where it is.
  if (x) *x = code == CODE_DELETE || (mergesBehind && moved < 0) ? 0 : moved;
  // An edit can leave both caret and count unchanged and still alter a code, so a filled undoCode
  // also counts as a change. A hyphen point counts whenever a code lies before the caret.
  const bool didChange = moved != 0 || paragraph->codeCount != countBefore ||
                         typed.entry->undoCode != 0 || (code == CODE_HYPHEN_POINT && index > 0);
  // These codes can change what a line shows, so the line at the caret's new position is flagged
  // for redrawing, even when the edit turned out to change nothing.
  if (code == CODE_BACKSPACE || code == CODE_DELETE || IsAdjustmentCode(code)) {
    if (TextLine* line = LineContaining(paragraph, index)) MarkLine(line, NODEFLAG_REDRAW, 0);
  }
  if (didChange) {
    MarkChanged(paragraph);
    if (changed) *changed = true;
  }
  return ENGINE_OK;
}

}  // namespace textengine
