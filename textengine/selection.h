// Selections made from points and their highlight: hit-testing a point against a frame's
// lines, the selections of a click by kind (caret, word, paragraph, line, whole text), a
// mouse drag that starts at one point and extends to another, the 61-byte external form in
// which the text layer keeps positions between edits, and the highlight of a selection line by
// line. The highlight is an inversion: a rectangle drawn twice is gone, so a drag redraws only
// what changed between the old and the new selection.
#pragma once

#include <cstdint>

#include "textengine/framerecords.h"

namespace textengine {

class CTextLayout;
class CTextRun;
struct ContentNode;
struct EngineContext;
struct TextPosition;
struct TextSelection;

// The x values that stand for a line's left and right ends in a highlight.
inline constexpr int32_t kLineLeftEnd = int32_t(0x80000001);
inline constexpr int32_t kLineRightEnd = 0x7FFFFFFF;

// Kinds of QueryTextPositionByKind.
enum : uint8_t {
  HIT_CARET = 0,
  HIT_WORD = 1,
  HIT_PARAGRAPH = 3,
  HIT_LINE = 4,
  HIT_WHOLE_TEXT = 6,
};

// Receives each rectangle (left, top, width, height in the frame) to invert.
using HighlightRectFn = void (*)(uintptr_t value, TextFrame* frame, uintptr_t ownerReference,
                                 const EngineRect& rect, CTextLayout* owner);
struct HighlightCallback {
  HighlightRectFn fn = nullptr;
  uintptr_t value = 0;
};

// The position nearest to the point among the frame's lines: lines whose rectangles contain
// the point first, else those reached by widening every rectangle in steps of 2808 units
// sideways and 351 up and down; below the last line its end. The squared distance to the
// found place; 1 when a line was hit, 0 for a frame without lines.
int16_t HitTestFrame(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                     TextPosition* out, double* distance);
void BeginHitPosition(TextFrame* frame, TextPosition* position, int32_t x);

// -4 for a frame the context does not have; 0 without handing anything out for a frame
// without text; -8 when no line is hit; else 0 and the handed-out selection of the kind.
int16_t QueryTextPositionByKind(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                                uint8_t kind, TextSelection** out);

// Starts a drag: a caret at the point, highlighted and handed out. -4 unknown frame, -6 when
// nothing is hit.
int16_t SelectAtPoint(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                      const HighlightCallback& callback, TextSelection** out);
// Moves the drag's end to the point, redrawing what changed. The same point hands out the drag
// as it is; -4 unknown frame, -5 when the frame shows another text than the drag, -6 when
// nothing is hit.
int16_t ExtendSelectionToPoint(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                               const HighlightCallback& callback, TextSelection** out);
// The drag selection handed out, or null when the frame has no text.
int16_t GetDragSelection(EngineContext* context, TextFrame* frame, TextSelection** out);
// A caret at the point in a chain's first frame; a frame without text first gets an empty
// paragraph in the style, composed (or marked for composing while composition is switched
// off). -4 unknown frame, -5 a frame that is not its chain's first, -7 without a style, -3
// when memory runs out, -6 when nothing is hit (a paragraph made here goes again).
int16_t SelectInEmptyFrame(EngineContext* context, TextFrame* frame, CTextRun* style,
                           TextSelection** out, int32_t x, int32_t y);
// The paragraph from index 0 to its code count; -4 for a paragraph that is not the context's.
int16_t SelectWholeParagraph(EngineContext* context, TextSelection** out, ContentNode* paragraph);

// The external position record. Its text is the id of the text's first paragraph, and the
// style and font fields number the run entry in effect (from 1; 0 for none), so that the
// record holds no address.
inline constexpr uint32_t kExternalPositionSize = 61;
struct ExternalPosition {
  uint32_t text = 0;
  uint32_t frameId = 0;
  int32_t paragraphNumber = 0;
  int32_t index = 0;
  int16_t atLineEnd = 0;
  uint16_t codeBefore = 0;
  uint8_t codeKind = 0;
  int32_t codeWidth = 0;
  uint32_t style = 0;
  int32_t x = 0;
  int32_t desiredX = 0;
  uint32_t font = 0;
  int32_t fontHeight = 0;
  int32_t lineY = 0;
  int32_t lineWidth = 0;
  int32_t composerValue = 0;
  int32_t spaceWidth = 0;
  bool operator==(const ExternalPosition&) const = default;
};
void EncodeExternalPosition(const ExternalPosition& position, uint8_t out[kExternalPositionSize]);
ExternalPosition DecodeExternalPosition(const uint8_t in[kExternalPositionSize]);

// -4 (and a zeroed record) for a position whose paragraph is not the context's.
int16_t PositionToExternal(EngineContext* context, const TextPosition& position,
                           uint8_t out[kExternalPositionSize]);
// The paragraph found by text and number, the index, and line and x derived anew: -4 when the
// context has no such text, -8 when it has no such paragraph or index.
int16_t PositionFromExternal(EngineContext* context, const uint8_t in[kExternalPositionSize],
                             TextPosition* out);
// Both positions; -4 (and two zeroed records) for a record that is not the context's.
int16_t SelectionToExternal(EngineContext* context, const TextSelection& selection,
                            uint8_t start[kExternalPositionSize],
                            uint8_t end[kExternalPositionSize]);
int16_t SelectionFromExternal(EngineContext* context, TextSelection* selection,
                              const uint8_t start[kExternalPositionSize],
                              const uint8_t end[kExternalPositionSize]);
// Converts both, keeps their desired x, and hands the selection out.
int16_t MakeSelectionFromExternal(EngineContext* context,
                                  const uint8_t start[kExternalPositionSize],
                                  const uint8_t end[kExternalPositionSize], TextSelection** out);

// Inverts the line between x1 and x2 (the line's ends at the two sentinels); start and end are
// the positions a span highlighter receives.
void HighlightLineRange(EngineContext* context, TextLine* line, const TextPosition* start,
                        int32_t x1, const TextPosition* end, int32_t x2, uintptr_t ownerReference,
                        const HighlightCallback& callback);
void HighlightRangeInFrame(EngineContext* context, const TextPosition& start,
                           const TextPosition& end, const HighlightCallback& callback);
// The selected range, line by line; -4 for a record that is not the context's.
int16_t HighlightSelection(EngineContext* context, const TextSelection& selection,
                           const HighlightCallback& callback);
// The caret of a collapsed selection: its line's height at its x, as wide as nothing (the
// callback gives it its line of pixels); a selection with two ends or not shown draws nothing.
int16_t HighlightCaret(EngineContext* context, const TextSelection& selection,
                       const HighlightCallback& callback);
// Redraws only what differs between the highlight of old and that of now (the drag's anchor,
// its start, staying); -4 for records that are not the context's.
int16_t UpdateSelectionHighlight(EngineContext* context, const TextSelection& now,
                                 const TextSelection& old, const HighlightCallback& callback);

}  // namespace textengine
