/*
 * Stores a paragraph's text as an array of codes closed by an end code, beside an array of runs
 * saying from which index each style applies. A content node owns both arrays. The range functions
 * keep count, capacity and end code in step, and EditCodeArray builds on them to apply one typed
 * code, shift the runs and leave in the entry what is needed to undo it. Two further functions
 * build the arrays from a stream of styled bytes and write them back. The end code is not part of
 * the count, so a valid array has a capacity of at least count + 1.
 */
#include "textengine/textcode.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/fontcache.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"
#include "win/kernel.h"

namespace textengine {

namespace {

// Moves n codes within or between arrays; tails can pass 64 KB.
void MoveCodes(TextCode* destination, const TextCode* source, int64_t n) {
  // Nothing happens for n of zero or less, which lets callers pass a null source with an empty
  // range. Source and destination may overlap, as they do when a tail is shifted within its own
  // array.
  if (n > 0) MoveHugeBytes(destination, source, uint32_t(n * int64_t(sizeof(TextCode))));
}

// Room for need entries: a missing array is made, a short one grows by the shortfall.
int16_t EnsureCodeCapacity(TextCode*& codes, int32_t& capacity, int64_t need) {
  if (codes && need <= capacity) return ENGINE_OK;
  // The capacity of a missing array is not believed, so growth starts from 0. With a capacity of
  // 100 and a need of 111 the array grows by exactly 11; callers wanting spare room must ask for
  // it.
  if (!codes) capacity = 0;
  const int64_t by = need - capacity;
  if (by > INT32_MAX) return ENGINE_NO_MEMORY;
  return GrowCodeArray(codes, capacity, int32_t(by));
}

}  // namespace

// Returns null if any of the allocations fails, after freeing what was already made. Paragraph
// number halves are joined with the high one on top: low 2 and high 1 give 65538.
ContentNode* CreateContentNode(EngineContext* context, CTextRun* run, ContentNode* previous,
                               uint16_t numberLow, uint16_t numberHigh) {
  void* block = AllocEngineBlock(kContentNodeSize);
  if (!block) return nullptr;
  auto* node = new (block) ContentNode{};
  InitNodeHeader(&node->header, NODE_CONTENT, kContentNodeSize);
  node->paragraphNumber = int32_t(uint32_t(numberLow) | uint32_t(numberHigh) << 16);
  if (context) {
    // The counter is seeded from the clock the first time and counts up from there, so paragraphs
    // of one context get successive ids. Without a context the node gets no id.
    if (context->paragraphIdCounter == 0) context->paragraphIdCounter = GetCurrentTime();
    node->paragraphId = ++context->paragraphIdCounter;
  }
  if (GrowCodeArray(node->codes, node->codeCapacity, kNewCodeCapacity) != ENGINE_OK ||
      InitContentRuns(node->runs, node->runCount, node->runCapacity, run) != 1) {
    FreeContentNode(context, node);
    return nullptr;
  }
  InitCodeArray(node->codes);
  node->header.flags |= CONTENTFLAG_UNMEASURED;
  // Links just this pair. Whatever followed the previous node before is not attached behind the
  // new one; that is up to the caller.
  if (previous) {
    SetNodeNext(&previous->header, &node->header);
    SetNodePrev(&node->header, &previous->header);
  }
  return node;
}

// Pointers, counts and capacities are reset together, so the node reads as empty afterwards and
// does not point to freed blocks. The node itself stays allocated.
void FreeContentArrays(ContentNode* node) {
  if (!node) return;
  FreeEngineBlock(node->codes);
  FreeEngineBlock(node->runs);
  node->codes = nullptr;
  node->runs = nullptr;
  node->codeCount = node->codeCapacity = 0;
  node->runCount = node->runCapacity = 0;
}

namespace {

// The layout learns of a paragraph that goes through the run its text ends in: a symbol placed
// against one of its lines leaves its area behind, and the editing code hears which attributes
// went. A layout being destroyed is told nothing: its owner's runs may be gone before it.
void ReportFreedParagraph(EngineContext* context, const ContentNode* node) {
  CTextLayout* layout = context ? context->owner : nullptr;
  if (!layout || layout->m_destroyed || !node->runs || node->runCount <= 0) return;
  const CTextRun* run = node->runs[node->runCount - 1].style;
  if (!run) return;
  if ((run->m_objectFlags & RUNOBJ_PLACED) && run->m_symbol.Get() && layout->m_objectAreaHook) {
    const geometry::BoundsL none{0, 0, 0, 0};
    // Cached bounds count only if they are not marked for measuring and are not all zero.
    // Otherwise the symbol is asked for its bounds.
    const bool cached = !(run->m_objectFlags & RUNOBJ_REMEASURE) && !(run->m_objectBounds == none);
    const geometry::BoundsL bounds =
        cached ? run->m_objectBounds : run->m_symbol.Get()->GetBounds();
    // The hook may redraw, and must not draw a selection into the text being taken apart.
    TextSelection* selection = layout->m_selection;
    // Taken away for the duration of the hook and put back straight after it.
    layout->m_selection = nullptr;
    layout->m_objectAreaHook(layout->m_editWindow, bounds, 1, layout->m_hookValue);
    layout->m_selection = selection;
  }
  if (layout->m_feedback) {
    // These are the run's own pointers, lent to the callback for the length of the call.
    const LayoutFeedback what{run->m_font.get(), run->m_paragraph.get(), run->m_style.get(), run};
    layout->m_feedback(layout, FEEDBACK_PARAGRAPH_FREED, what);
  }
}

}  // namespace

// The order matters. The report reads the last run through the node's array, so it has to come
// before the arrays are freed, and the header is cleared while the block still exists.
void FreeContentNode(EngineContext* context, ContentNode* node) {
  if (!node) return;
  ReportFreedParagraph(context, node);
  ForgetSelectionInParagraph(context, node);
  FreeContentArrays(node);
  ClearEngineNode(&node->header, kContentNodeSize);
  FreeEngineBlock(node);
}

// Writes the end code at index 0, which makes an empty text; the array must have room for that one
// entry.
int16_t InitCodeArray(TextCode* codes) {
  SetEndCode(codes);
  return ENGINE_OK;
}

// n is the number of entries to add, not the new size. The array may move, so pointers into it are
// invalid afterwards.
int16_t GrowCodeArray(TextCode*& codes, int32_t& capacity, int32_t n) {
  return GrowCountedArray(codes, capacity, n);
}

// Inserts n codes before index; an index equal to count appends. The source must not point into
// the same array, because growing may move the array and shifting the tail overwrites part of it.
int16_t InsertCodeRange(TextCode*& codes, int32_t& count, int32_t& capacity, const TextCode* source,
                        int32_t n, int32_t index) {
  if (!codes || (!source && n > 0)) return ENGINE_MISSING;
  if (n < 0 || index < 0 || index > count) return ENGINE_INVALID;
  const int64_t need = int64_t(count) + n + 1;
  if (need > INT32_MAX) return ENGINE_NO_MEMORY;
  if (EnsureCodeCapacity(codes, capacity, need) != ENGINE_OK) return ENGINE_NO_MEMORY;
  // The tail moves together with its end code, hence the + 1. With count 5, index 3 and n 2, the
  // three entries at 3 to 5 move to 5 to 7, and the new codes fill 3 and 4.
  MoveCodes(codes + index + n, codes + index, int64_t(count) - index + 1);
  MoveCodes(codes + index, source, n);
  count += n;
  return ENGINE_OK;
}

// Removes the codes from a up to but not including b. With count 5, a 1 and b 3, the two codes
// left and the end code move down to index 1 and the count becomes 3. The capacity is unchanged.
int16_t RemoveCodeRange(TextCode* codes, int32_t& count, int32_t a, int32_t b) {
  if (!codes) return ENGINE_MISSING;
  if (a < 0 || b < a || b > count) return ENGINE_INVALID;
  MoveCodes(codes + a, codes + b, int64_t(count) - b + 1);
  count -= b - a;
  return ENGINE_OK;
}

// Replaces the destination with the codes from start up to but not including end, and closes it
// with an end code. The length of the source is not known here, so the caller must keep end within
// it.
int16_t CopyCodeRange(TextCode*& destination, int32_t& count, int32_t& capacity,
                      const TextCode* source, int32_t start, int32_t end) {
  if (!source && end > start) return ENGINE_MISSING;
  if (start < 0 || end < start) return ENGINE_INVALID;
  const int64_t n = int64_t(end) - start;
  if (EnsureCodeCapacity(destination, capacity, n + 1) != ENGINE_OK) return ENGINE_NO_MEMORY;
  MoveCodes(destination, source + start, n);
  SetEndCode(destination + n);
  count = int32_t(n);
  return ENGINE_OK;
}

int16_t CopyCodeArray(TextCode*& destination, int32_t& count, int32_t& capacity,
                      const TextCode* source, int32_t n) {
  if (!source && n > 0) return ENGINE_MISSING;
  if (n < 0) return ENGINE_INVALID;
  // Asks for nine entries beyond the end code, so a few codes can be added before the array has to
  // grow: 20 codes get room for at least 30.
  if (EnsureCodeCapacity(destination, capacity, int64_t(n) + 10) != ENGINE_OK)
    return ENGINE_NO_MEMORY;
  MoveCodes(destination, source, n);
  SetEndCode(destination + n);
  count = n;
  return ENGINE_OK;
}

// The listed codes are picked out first; any other value below the space character would be an
// unknown control code and becomes a full stop. The keys that end a paragraph share one split
// code.
uint16_t MapTextCodeType(uint16_t character) {
  switch (character) {
    case CODE_CARET_UP:
    case CODE_RETURN:
      return CODE_SPLIT;
    case CODE_BACKSPACE_KEY:
      return CODE_BACKSPACE;
    case CODE_TAB:
    case CODE_LINE_BREAK:
    case CODE_INLINE_OBJECT:
    case CODE_MARKER:
    case CODE_PARAGRAPH_END:
    case CODE_HYPHEN_POINT:
      return character;
    default:
      return character < CODE_SPACE ? uint16_t('.') : character;
  }
}

}  // namespace textengine

namespace textengine {

namespace {

// Removes the code at i and moves the runs behind it.
void RemoveCodeAt(TextCode* codes, int32_t& count, CodeRun* runs, int32_t runCount, int32_t i) {
  // A run that starts exactly at i keeps its start and now begins with the code that moved up.
  // Removing index 3 with runs at 0, 3 and 4 leaves 0, 3 and 3, so two runs can share a start
  // until they are normalised.
  RemoveCodeRange(codes, count, i, i + 1);
  for (int32_t r = 0; r < runCount; ++r)
    if (runs[r].start > i) --runs[r].start;
}

// A removed code's value goes back to the entry when it is an adjustment.
void TakeRemoved(TextInputEntry& entry, const TextCode& removed, CTextRun* style) {
  // Has to run before the removal, since the reference passed in points into the array and would
  // then show the following code.
  if (IsAdjustmentCode(CodeOf(removed))) entry.value = removed.value;
  entry.undoCode = removed.type;
  entry.style = style;
}

// Runs from b on move behind a code inserted at b; the first run stays at 0, where the
// code inserted at 0 belongs to it.
void ShiftRunsForInsertion(CodeRun* runs, int32_t runCount, int32_t b) {
  // With runs at 0 and 4 and a code inserted at 4, the second run moves to 5, and the new code
  // falls to the run before it.
  for (int32_t r = 0; r < runCount; ++r)
    if (runs[r].start >= b && runs[r].start > 0) ++runs[r].start;
}

int32_t Saturated(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Applies one input code at caret position b, which lies between the codes b - 1 and b. The value
// in moved is 1 for an added code, -1 for a removed one and 0 otherwise, including merged
// adjustments and refused deletions. Both arrays may be reallocated. On success the entry has been
// rewritten to describe the reverse step.
int16_t EditCodeArray(EngineContext* context, int8_t* moved, TextCode*& codes, int32_t& count,
                      int32_t& capacity, CodeRun*& runs, int32_t& runCount, int32_t& runCapacity,
                      int32_t b, TextInputEntry& entry, bool noDelete) {
  if (moved) *moved = 0;
  if (!codes || !runs) return ENGINE_MISSING;
  if (b < 0 || b > count) return ENGINE_INVALID;
  const uint16_t c = CodeOfType(entry.inputCode);
  // Typing reallocates only every hundred codes.
  if (c != CODE_BACKSPACE && c != CODE_DELETE && int64_t(count) + 10 >= capacity) {
    // With count 90 and capacity 100 the test above holds and the array grows to 200. Growing
    // here, before anything is changed, means that running out of memory leaves the text as it
    // was.
    const int64_t by = std::max<int64_t>(100, int64_t(count) + 11 - capacity);
    if (by > INT32_MAX || GrowCodeArray(codes, capacity, int32_t(by)) != ENGINE_OK)
      return ENGINE_NO_MEMORY;
  }
  // A code with its own style can split a run, which adds two entries, and the end entry needs a
  // third.
  if (entry.style && int64_t(runCount) + 2 >= runCapacity) {
    const int64_t by = std::max<int64_t>(2, int64_t(runCount) + 3 - runCapacity);
    if (by > INT32_MAX || GrowCodeRunArray(runs, runCapacity, int32_t(by)) != ENGINE_OK)
      return ENGINE_NO_MEMORY;
  }
  // Read before the arrays change, because this style has to be restored behind an inserted code.
  CTextRun* const before = GetCodeRunStyle(runs, b);
  int8_t change = 0;
  switch (c) {
    // A hyphenation point is no code of its own but a flag on the code before the caret, so at the
    // start of the text it has no effect.
    case CODE_HYPHEN_POINT:
      if (b > 0) codes[b - 1].flags |= CODEFLAG_HYPHEN_POINT;
      break;
    case CODE_BACKSPACE: {
      if (b == 0) break;
      TextCode& p = codes[b - 1];
      if ((p.flags & (CODEFLAG_HYPHEN_POINT | CODEFLAG_LINE_BROKE)) ==
          (CODEFLAG_HYPHEN_POINT | CODEFLAG_LINE_BROKE)) {
        // A hyphenation point at which a line broke goes before the code itself.
        p.flags &= uint16_t(~CODEFLAG_HYPHEN_POINT);
        entry.undoCode = CODE_HYPHEN_POINT;
        break;
      }
      // Comes after the hyphenation case, so a removable point still goes even when deleting is
      // barred.
      if (noDelete) break;
      TakeRemoved(entry, p, GetCodeRunStyle(runs, b));
      RemoveCodeAt(codes, count, runs, runCount, b - 1);
      change = -1;
      break;
    }
    case CODE_DELETE:
      if (b >= count || noDelete) break;
      // The style lookup at a position yields the run of the code in front of it. Backspace
      // removes b - 1 and asks at b; this removes b and asks at b + 1.
      TakeRemoved(entry, codes[b], GetCodeRunStyle(runs, b + 1));
      RemoveCodeAt(codes, count, runs, runCount, b);
      // Records that the caret stood before the code. When the code is typed in again, this makes
      // its reverse step a delete instead of a backspace.
      entry.caretBefore = 1;
      change = -1;
      break;
    case CODE_ADJUST_UNITS:
    case CODE_ADJUST_EM: {
      // An adjustment next to one of the same kind is added to it instead of stored separately;
      // the code behind the caret is preferred to the one in front. If the sum is 0, as with 30
      // and -30, the code disappears.
      int32_t target = -1;
      if (b < count && CodeOf(codes[b]) == c)
        target = b;
      else if (b > 0 && CodeOf(codes[b - 1]) == c)
        target = b - 1;
      if (target >= 0) {
        codes[target].value = Saturated(int64_t(codes[target].value) + entry.value);
        if (codes[target].value == 0) {
          RemoveCodeAt(codes, count, runs, runCount, target);
          change = -1;
        }
      } else {
        const TextCode fresh{c, 0, entry.value};
        if (InsertCodeRange(codes, count, capacity, &fresh, 1, b) != ENGINE_OK)
          return ENGINE_NO_MEMORY;
        ShiftRunsForInsertion(runs, runCount, b);
        change = 1;
      }
      if (c == CODE_ADJUST_EM) {
        entry.undoCode = CODE_ADJUST_EM;
        // Undone by the same code with the opposite value: after 30 the entry holds -30.
        // Saturating matters for the smallest 32-bit value, whose negation does not fit.
        entry.value = Saturated(-int64_t(entry.value));
      } else {
        entry.undoCode = entry.caretBefore ? CODE_DELETE : CODE_BACKSPACE;
      }
      break;
    }
    default: {
      TextCode fresh{StoredType(entry.inputCode), 0, 0};
      // One of these spaces at the very start of the text gets its width at once. GetCodeWidth
      // takes no style, so the first run has to be selected for measuring beforehand.
      if (c >= CODE_FIGURE_SPACE && c <= CODE_SPACE_1000 && b == 0 && runCount > 0 &&
          runs[0].style && context) {
        SelectRunForMeasuring(context, runs[0].style);
        fresh.value = GetCodeWidth(context, c);
      }
      if (InsertCodeRange(codes, count, capacity, &fresh, 1, b) != ENGINE_OK)
        return ENGINE_NO_MEMORY;
      ShiftRunsForInsertion(runs, runCount, b);
      entry.undoCode = entry.caretBefore ? CODE_DELETE : CODE_BACKSPACE;
      change = 1;
      break;
    }
  }
  if (change == 1 && entry.style) {
    // The new code takes the entry's run; the codes behind it keep theirs.
    int32_t i = 0;
    while (i < runCount && runs[i].start < b) ++i;
    // Opens two places and takes the end entry along, hence runCount + 1 - i. With a single run A
    // at 0, typing a code of style B at 3 gives A at 0, B at 3 and A again at 4.
    std::memmove(runs + i + 2, runs + i, size_t(runCount + 1 - i) * sizeof(CodeRun));
    runs[i] = CodeRun{b, entry.style};
    runs[i + 1] = CodeRun{b + 1, before};
    runCount += 2;
  }
  if (moved) *moved = change;
  // The runs are put in order before they are used for measuring.
  NormaliseCodeRuns(runs, runCount, count);
  if (context) RemeasureAroundChange(context, codes, runs, b, count);
  return ENGINE_OK;
}

// Reads one paragraph, replacing what the arrays held but reusing their memory. The value in last
// tells the caller whether a paragraph end was read or the source simply ran out, in which case it
// is 0.
int16_t BuildCodesFromCharacters(EngineContext* /*context*/, CCharacterSource& source,
                                 TextCode*& codes, int32_t& count, int32_t& capacity,
                                 CodeRun*& runs, int32_t& runCount, int32_t& runCapacity,
                                 uint8_t* last) {
  if (last) *last = 0;
  if (!codes) capacity = 0;
  if (!runs) runCapacity = 0;
  if (capacity < 1 && GrowCodeArray(codes, capacity, 100 - capacity) != ENGINE_OK)
    return ENGINE_NO_MEMORY;
  if (runCapacity < 2 && GrowCodeRunArray(runs, runCapacity, 5) != ENGINE_OK)
    return ENGINE_NO_MEMORY;
  count = 0;
  runCount = 0;
  // Both arrays are closed now and again after every entry added, so they are well formed at any
  // return from the loop, even one for lack of memory.
  SetEndCode(codes);
  InitCodeRunEnd(runs);
  CTextRun* style = nullptr;
  CTextRun* runStyle = nullptr;
  uint8_t byte = 0;
  while (source.ReadCharacter(byte, style) == 1) {
    if (byte == CODE_PARAGRAPH_END) {
      if (last) *last = byte;
      break;
    }
    if (byte == CODE_HYPHEN_POINT) {
      if (count > 0) codes[count - 1].flags |= CODEFLAG_HYPHEN_POINT;
      continue;
    }
    // A zero code ends the array: stored, it would hide the rest of the paragraph. Writing
    // codes back drops zeros as well.
    if (byte == 0) continue;
    uint16_t type = byte;
    // No code page has a lead byte below 0x80.
    if (byte >= 0x80 && IsDBCSLeadByte(byte) && IsShiftJisFont(style)) {
      // The lead byte is stored low and the trail byte high: 0x82 followed by 0xA0 becomes 0xA082.
      // The pair keeps the lead byte's style. If the trail is missing or zero, the lead is stored
      // alone.
      uint8_t trail = 0;
      CTextRun* trailStyle = style;
      if (source.ReadCharacter(trail, trailStyle) == 1 && trail != 0)
        type = uint16_t(trail << 8 | byte);
    }
    // The test for no runs is needed because a first character with a null style equals the
    // initial runStyle and would otherwise start no run.
    if (runCount == 0 || style != runStyle) {
      if (int64_t(runCount) + 2 > runCapacity &&
          GrowCodeRunArray(runs, runCapacity, 5) != ENGINE_OK)
        return ENGINE_NO_MEMORY;
      runs[runCount++] = CodeRun{count, style};
      InitCodeRunEnd(&runs[runCount]);
      runStyle = style;
    }
    // Room for the new code and the end code behind it.
    if (int64_t(count) + 2 > capacity) {
      if (count >= INT32_MAX - 101 || GrowCodeArray(codes, capacity, 100) != ENGINE_OK)
        return ENGINE_NO_MEMORY;
    }
    codes[count++] = TextCode{type, 0, 0};
    SetEndCode(&codes[count]);
  }
  // An empty paragraph still gets one run, carrying the style last reported by the source, so it
  // has attributes to start typing with.
  if (runCount == 0) {
    runs[0] = CodeRun{0, style};
    runCount = 1;
    InitCodeRunEnd(&runs[1]);
  }
  return ENGINE_OK;
}

// Writes code types only; flags such as hyphenation points and adjustment values are not passed
// on. A negative result from the sink stops the writing and is returned.
int16_t WriteCodesAsCharacters(EngineContext* /*context*/, const TextCode* codes, int32_t count,
                               const CodeRun* runs, CCharacterSink& sink) {
  const CodeRun* walk = runs;
  for (int32_t i = 0; codes && i < count; ++i) {
    walk = AdvanceCodeRun(walk, i);
    uint16_t type = codes[i].type;
    if (type == CODE_END) continue;
    // A script variant's byte is no character.
    if ((type & kVariantTypeBit) && (type >> 8) >= 0xF7) type &= 0xFF;
    // Past the last run the walk may stand on the end entry, whose style is not used.
    CTextRun* style = walk && walk->start != kRunEndStart ? walk->style : nullptr;
    if (int16_t r = sink.WriteCharacter(uint8_t(type), style); r < 0) return r;
    // A two-byte character goes out low byte first, the order in which it was read: 0xA082 gives
    // 0x82 and then 0xA0.
    if (type > 0xFF) {
      if (int16_t r = sink.WriteCharacter(uint8_t(type >> 8), style); r < 0) return r;
    }
  }
  // The paragraph end is written even for an empty or missing array, in the style that applies at
  // the end of the text.
  return sink.WriteCharacter(CODE_PARAGRAPH_END, GetCodeRunStyle(runs, count));
}

}  // namespace textengine
