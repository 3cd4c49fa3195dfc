/*
 * Moves the lines of a composed frame up or down by writing their offsets; their y values are read
 * but not changed. PlaceLinesVertically picks the treatment from the frame's mode and alignment,
 * then resets the offsets, shifts the lines as a block or justifies them. Both of the latter start
 * from the free space, the frame's height less the largest line y. Justifying runs over the lines
 * twice: first it collects the gaps in two lists and works out one growth factor per list, then it
 * turns the factors into running offsets. Both runs must class and weigh a gap alike, or the
 * offsets no longer add up to the free space.
 */
#include "textengine/vertical.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/fontcache.h"
#include "textengine/linebreak.h"
#include "textengine/linefit.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

// Converting a double outside the range of int32_t is undefined in C++, so the value is limited
// first. NaN fails the comparison with itself and gives 0.
int32_t ClampDouble(double v) {
  if (!(v == v)) return 0;
  return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// The sign is taken off before the floor so that halves go outward on both sides: 2.5 gives 3 and
// -2.5 gives -3.
int32_t RoundHalfAway(double v) {
  return ClampDouble(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// A frame without lines gives kNoPosition, so both callers return on an empty frame before they
// use the result in arithmetic.
int32_t LargestLineY(const TextFrame* frame) {
  int32_t largest = kNoPosition;
  for (const TextLine* line = frame->firstLine; line; line = NextLine(line))
    largest = std::max(largest, line->y);
  return largest;
}

// Gives every line its offset and rebuilds the frame's text bounds from them.
template <typename OffsetOf>
void ApplyOffsets(TextFrame* frame, OffsetOf offsetOf) {
  // The bounds start empty and each line adds its own. A line's offset is set before its bounds
  // are read. offsetOf is called once per line, in order, with null for the line above the first;
  // the justifying callback counts on that order because it adds up as it goes.
  frame->textBounds = EngineRect{};
  const TextLine* above = nullptr;
  for (TextLine* line = frame->firstLine; line; line = NextLine(line)) {
    SetLineOffset(line, offsetOf(line, above));
    UnionRect(frame->textBounds, GetLineBounds(*line), frame->textBounds);
    above = line;
  }
}

// Frees the entries on each way out of JustifyFrameLines, the early returns included. It must not
// be copied, since both copies would free the same block.
struct OwnedGapList {
  GapList list;
  ~OwnedGapList() { FreeEngineBlock(list.entries); }
};

// Summed in 64 bits, so that many large weights cannot overflow.
int64_t SumWeights(const GapList& list) {
  int64_t sum = 0;
  for (int32_t i = 0; i < list.count; ++i) sum += list.entries[i].weight;
  return sum;
}

}  // namespace

// The pointer is borrowed from the run and is good no longer than the run keeps its font; a null
// run gives null.
const graphics::FontRecord* GetRunFontRecord(const EngineContext* context, const CTextRun* run) {
  (void)context;
  return run ? run->m_font.get() : nullptr;
}

int32_t GetRunFontHeight(const EngineContext* context, const CTextRun* run) {
  return GetStyleFontSize(context, run);
}

int32_t GetRunLeading(const EngineContext* context, const CTextRun* run) {
  (void)context;
  return run ? std::max<int32_t>(run->m_lineHeight, 0) : 0;
}

void ResetLineOffsets(TextFrame* frame) {
  if (!frame) return;
  for (TextLine* line = frame->firstLine; line; line = NextLine(line)) line->offset = 0;
}

int16_t PlaceLinesVertically(EngineContext* context, TextFrame* frame) {
  if (!frame) return ENGINE_OK;
  const uint16_t kind = frame->mode & FRAME_KIND_BITS;
  // A frame that is neither fixed nor sized automatically gets its offsets cleared whatever its
  // alignment says.
  if (kind != FRAME_FIXED && !(frame->mode & FRAME_AUTO_SIZE)) {
    ResetLineOffsets(frame);
    return ENGINE_OK;
  }
  switch (int16_t(frame->verticalAlignment)) {
    case VALIGN_CENTRE:
      return ShiftFrameLines(context, frame, SHIFT_CENTRE);
    case VALIGN_BOTTOM:
      return ShiftFrameLines(context, frame, SHIFT_BOTTOM);
    case VALIGN_JUSTIFY_CHAINED:
      // The last frame of a chain has no following frame, so its lines stay at the top instead of
      // being spread.
      if (NextFrameInChain(frame)) return JustifyFrameLines(context, frame);
      ResetLineOffsets(frame);
      return ENGINE_OK;
    case VALIGN_JUSTIFY:
      return JustifyFrameLines(context, frame);
    default:
      ResetLineOffsets(frame);
      return ENGINE_OK;
  }
}

int16_t ShiftFrameLines(EngineContext* context, TextFrame* frame, int16_t mode) {
  if (!frame || !frame->firstLine) return ENGINE_OK;
  // Negative when the lines run past the frame's height; the offset is then negative too and the
  // lines move up.
  int64_t free = int64_t(frame->height) - LargestLineY(frame);
  if (mode == SHIFT_CENTRE) {
    const CTextRun* style = frame->firstLine->lineStyle;
    int32_t ascent = 0;
    if (const graphics::FontRecord* font = GetRunFontRecord(context, style))
      GetFontEmMetrics(context ? context->owner : nullptr,
                       RunMeasure{font, const_cast<CTextRun*>(style)}, &ascent, nullptr, nullptr,
                       nullptr, nullptr);
    // Half the free space is corrected by the first line's ascent less its size. With height
    // 100000, largest y 60000, size 12000 and ascent 800, em is 12 and emAscent 9600, so the
    // offset is (40000 + 9600 - 12000) / 2 = 18800. Bottom alignment would give 40000. Without a
    // font the ascent counts as 0.
    const int32_t size = GetStyleFontSize(context, style);
    const double em = std::trunc(size * 0.001 + 0.5);
    const int64_t emAscent = int64_t(std::trunc(em * ascent + 0.5));
    free = (free + emAscent - size) / 2;
  }
  const int32_t offset = ClampEngineInt(free);
  if (offset == 0) {
    // Lines shifted by an earlier placement come back to the top.
    ResetLineOffsets(frame);
    return ENGINE_OK;
  }
  ApplyOffsets(frame, [offset](const TextLine*, const TextLine*) { return offset; });
  return ENGINE_OK;
}

int16_t AppendGap(GapList* list, int32_t weight, int32_t value, int32_t index) {
  if (!list || index < 0) return ENGINE_INVALID;
  const uint64_t needed = (uint64_t(index) + 1) * sizeof(LineGap);
  // The test is >=, so a block that the entry would fill exactly is grown as well. Each round
  // stores the block back before the size is asked again, because growing can move it.
  while (needed >= EngineBlockSize(list->entries)) {
    void* block = list->entries;
    if (GrowEngineBuffer(&block, kGapBlockEntries * sizeof(LineGap)) != 0) return ENGINE_NO_MEMORY;
    list->entries = static_cast<LineGap*>(block);
  }
  LineGap& gap = list->entries[index];
  gap.weight = weight;
  gap.value = value;
  // A gap without weight has no room to grow into.
  gap.limitRatio = weight == 0 ? 0.0 : std::trunc(double(value) / weight + 0.5);
  // Writing to an index already in the list replaces that entry and leaves the count alone;
  // passing the count as the index appends.
  list->count = std::max(list->count, index + 1);
  return ENGINE_OK;
}

double GetGapLimitFactor(const GapList* list) {
  if (!list || list->count == 0) return 0.0;
  // One factor serves all gaps of a list, so the tightest limit decides: ratios of 3 and 2 give 2.
  double smallest = list->entries[0].limitRatio;
  for (int32_t i = 1; i < list->count; ++i)
    smallest = std::min(smallest, list->entries[i].limitRatio);
  return smallest;
}

int32_t GetGapsGrowth(const GapList* list, double factor) {
  if (!list) return 0;
  double sum = 0;
  // The growth is added up unrounded and rounded once at the end. Weights 12000 and 12000 with
  // factor 3 grow by 48000.
  for (int32_t i = 0; i < list->count; ++i) sum += list->entries[i].weight * (factor - 1.0);
  return RoundHalfAway(sum);
}

int32_t GetGapShare(int32_t weight, double factor) {
  // Truncated per gap, unlike the rounded sum in GetGapsGrowth, so the shares of several gaps can
  // add up to slightly less than the space given out.
  return ClampDouble(std::trunc(weight * (factor - 1.0)));
}

int16_t JustifyFrameLines(EngineContext* context, TextFrame* frame) {
  if (!frame) return ENGINE_OK;
  OwnedGapList lineGaps;
  OwnedGapList paragraphGaps;
  lineGaps.list.entries =
      static_cast<LineGap*>(AllocEngineArray(kGapBlockEntries, sizeof(LineGap)));
  if (!lineGaps.list.entries) return ENGINE_NO_MEMORY;
  paragraphGaps.list.entries =
      static_cast<LineGap*>(AllocEngineArray(kGapBlockEntries, sizeof(LineGap)));
  if (!paragraphGaps.list.entries) return ENGINE_NO_MEMORY;
  if (!frame->firstLine) return ENGINE_OK;

  const TextLine* above = nullptr;
  for (const TextLine* line = frame->firstLine; line; above = line, line = NextLine(line)) {
    if (!above) continue;
    // Two lines with the same content belong to one paragraph. The weight comes from the lower
    // line of the pair: its leading inside a paragraph, its paragraph gap at a paragraph's start.
    const bool sameParagraph = line->content == above->content;
    GapList& list = sameParagraph ? lineGaps.list : paragraphGaps.list;
    const int32_t weight = sameParagraph ? GetRunLeading(context, line->lineStyle)
                                         : GetRunParagraphGap(line->lineStyle);
    if (AppendGap(&list, weight, kGapLimitValue, list.count) != 0) return ENGINE_NO_MEMORY;
  }
  double d = double(int64_t(frame->height) - LargestLineY(frame));
  const double wl = double(SumWeights(lineGaps.list));
  const double wp = double(SumWeights(paragraphGaps.list));
  const double rl = GetGapLimitFactor(&lineGaps.list);
  const double rp = GetGapLimitFactor(&paragraphGaps.list);
  const double tl = GetGapsGrowth(&lineGaps.list, rl);
  const double tp = GetGapsGrowth(&paragraphGaps.list, rp);
  // With no space left, no weight to share by, or a negative weight or limit there is nothing to
  // spread, and the lines return to the top. Past this test d is positive and at least one of the
  // two sums is as well.
  if (wp < 0 || wl < 0 || (wp == 0 && wl == 0) || rl < 0 || rp < 0 || d <= 0) {
    ResetLineOffsets(frame);
    return ENGINE_OK;
  }
  double fl = 1.0;
  double fp = 1.0;
  [&] {
    // Take one paragraph gap of 20000 (limit 2, so tp is 20000) and one leading of 10000 (limit 4,
    // so tl is 30000). With d at 10000 the paragraph gap takes it all and fp is 1.5.
    if (tp >= d && wp > 0) {
      fp = 1.0 + d / wp;
      return;
    }
    if (wp > 0) {
      fp = rp;
      d -= tp;
    }
    // With d at 40000 in the same example the paragraph gap takes its full 20000. The other 20000
    // fit within the leading's limit, and fl becomes 3.
    if (tl >= d && wl > 0) {
      fl = 1.0 + d / wl;
      return;
    }
    if (wl > 0) {
      fl = rl;
      d -= tl;
    }
    // What is left goes beyond the limits, shared by how much each kind took.
    const double a = wp == 0 ? 0 : tp + wp;
    const double b = wl == 0 ? 0 : tl + wl;
    double dp = 0;
    double dl = 0;
    // With d at 60000 both limits are used up and 10000 remain. Here a and b are both 40000, so
    // each kind gets 5000 more: fp is 25000 / 20000 + 1 = 2.25 and fl is 35000 / 10000 + 1 = 4.5.
    if (a + b != 0) {
      dp = RoundHalfAway(a / (a + b) * d);
      dl = RoundHalfAway(b / (a + b) * d);
    }
    if (wp != 0) fp = (dp + tp) / wp + 1.0;
    if (wl != 0) fl = (dl + tl) / wl + 1.0;
  }();

  int64_t running = 0;
  ApplyOffsets(frame, [&](const TextLine* line, const TextLine* before) {
    if (before) {
      const bool sameParagraph = line->content == before->content;
      // Offsets add up down the frame, since a line moves by all the gaps above it; the first line
      // keeps 0. The sum is kept in 64 bits and limited as it is stored.
      running += sameParagraph ? GetGapShare(GetRunLeading(context, line->lineStyle), fl)
                               : GetGapShare(GetRunParagraphGap(line->lineStyle), fp);
    }
    return ClampEngineInt(running);
  });
  return ENGINE_OK;
}

}  // namespace textengine
