// Vertical placement of a composed frame's lines. The frame's vertical alignment moves all
// lines down together (centre, bottom) or spreads them over the frame's height (justified).
// The move is kept in each line's offset, not in its y, so that a recomposition starts from
// unshifted lines again.
#pragma once

#include <cstdint>

#include "textengine/framerecords.h"

namespace graphics {
struct FontRecord;
}

namespace textengine {

class CTextRun;
struct EngineContext;

// Vertical alignments of a frame.
enum : int16_t {
  VALIGN_CENTRE = 1,
  VALIGN_BOTTOM = 3,
  // Justified when the frame has a following frame in its chain.
  VALIGN_JUSTIFY_CHAINED = 4,
  VALIGN_JUSTIFY = 5,
};

// Modes of ShiftFrameLines.
enum : int16_t {
  SHIFT_BOTTOM = 1,
  SHIFT_CENTRE = 2,
};

// The frame's vertical alignment applied to its lines (region frames without auto-size bits
// keep offsets 0); 0, or -3 when justifying runs out of memory.
int16_t PlaceLinesVertically(EngineContext* context, TextFrame* frame);
// All lines down by the free space below the last baseline (bottom), or half of it corrected
// by the first line's ascent (centre).
int16_t ShiftFrameLines(EngineContext* context, TextFrame* frame, int16_t mode);
// The free space spread over the gaps between lines and paragraphs, paragraph gaps first,
// each within its limit before any goes beyond; 0 or -3.
int16_t JustifyFrameLines(EngineContext* context, TextFrame* frame);
void ResetLineOffsets(TextFrame* frame);

const graphics::FontRecord* GetRunFontRecord(const EngineContext* context, const CTextRun* run);
int32_t GetRunFontHeight(const EngineContext* context, const CTextRun* run);
// The run's leading, never below 0.
int32_t GetRunLeading(const EngineContext* context, const CTextRun* run);

// A list of the gaps of one kind between a frame's lines.
struct LineGap {
  int32_t weight = 0;
  int32_t value = 0;
  double limitRatio = 0.0;
};
inline constexpr int32_t kGapLimitValue = 35100;
inline constexpr uint16_t kGapBlockEntries = 30;

struct GapList {
  LineGap* entries = nullptr;
  int32_t count = 0;
};
// Stores the gap at index, growing the list by 30 entries when it is full; the limit ratio
// is value / weight rounded (0 for a weight of 0). 0 or -3.
int16_t AppendGap(GapList* list, int32_t weight, int32_t value, int32_t index);
// The smallest limit ratio of the entries; 0.0 for an empty list.
double GetGapLimitFactor(const GapList* list);
// The sum of weight x (factor - 1.0), rounded half away from zero.
int32_t GetGapsGrowth(const GapList* list, double factor);
// truncate(weight x (factor - 1.0)).
int32_t GetGapShare(int32_t weight, double factor);

}  // namespace textengine
