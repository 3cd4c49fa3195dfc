// Drawing composed lines and measuring inside them. A line's codes become runs of glyphs
// (character, x advance, y advance) of one run, script variant and direction each, handed
// with their pen position to a drawing callback; the text layer's callback draws them
// through the render context. The same advances give the x of a code index in a line and
// the index nearest to a point, so that carets, hit tests and drawing agree.
#pragma once

#include <cstdint>

#include "textengine/codewidth.h"
#include "textengine/framerecords.h"
#include "textengine/textcode.h"

namespace textengine {

class CTextLayout;
class CTextRun;
struct EngineContext;
struct TextPosition;

struct GlyphEntry {
  // A byte character, or a double-byte character with its lead byte low.
  uint16_t character = 0;
  // In the vertical modes the x advance is 0 and the y advance carries the width; else the
  // other way round.
  int32_t xAdvance = 0;
  int32_t yAdvance = 0;
};

inline constexpr int32_t kGlyphBufferSize = 200;

// What the drawing callback receives for one run of glyphs. Positions are in the frame's
// coordinates plus the drawer's origin.
struct GlyphRun {
  const GlyphEntry* glyphs = nullptr;
  int32_t count = 0;
  // The pen where the run starts, on the baseline.
  int32_t x = 0;
  int32_t y = 0;
  CTextRun* run = nullptr;
  const TextLine* line = nullptr;
  // The script variant in force (the high byte of the codes, 0 for none) with the size,
  // width measure and baseline shift it gives the run's font.
  uint8_t variant = 0;
  int32_t height = 0;
  int32_t widthMeasure = 0;
  int32_t baselineShift = 0;
  // A paragraph's drop capital: one glyph in the drop cap font, its baseline already
  // dropped.
  const graphics::FontRecord* dropCapFont = nullptr;
};

using GlyphRunCallback = int16_t (*)(CTextLayout* layout, const GlyphRun& run, uintptr_t value);

// The walk's drawing target: the callback with its value, the direction mode the glyph
// advances follow (3 and 4 are vertical), and the origin added to every pen position. The
// walk leaves the callback's last result in it.
struct GlyphDrawer {
  GlyphRunCallback callback = nullptr;
  uintptr_t value = 0;
  int16_t directionMode = 1;
  int32_t originX = 0;
  int32_t originY = 0;
  int16_t result = 0;
};

// The state of one line walk. The glyph buffer is the walk's own: nested walks (a callback
// that measures another text) cannot disturb it.
struct LinePen {
  EngineContext* context = nullptr;
  GlyphDrawer* drawer = nullptr;
  const TextLine* line = nullptr;
  bool vertical = false;
  int32_t x = 0;
  int32_t y = 0;
  // Where the buffered glyphs start.
  int32_t runX = 0;
  int32_t runY = 0;
  uint8_t variant = 0;
  int32_t height = 0;
  int32_t widthMeasure = 0;
  int32_t baselineShift = 0;
  CTextRun* run = nullptr;
  const CodeRun* runEntry = nullptr;
  int32_t nextRunChange = kRunEndStart;
  int32_t extraSpacing = 0;
  int32_t first = 0;
  int32_t last = 0;
  GlyphEntry glyphs[kGlyphBufferSize];
  int32_t count = 0;
  // The glyphs already handed to the callback on this line.
  int32_t flushedGlyphs = 0;
};

// The character a code is drawn as: 8 to 11, 19 to 25 and 28 to 31 as a space, 26 as '-',
// every other code as itself.
uint16_t DisplayCharOfCode(uint16_t code);

// The pen at the line's start: its x and its baseline (the offset taken along the line's
// cross direction), its extra spacing and first code, the run in force there selected for
// measuring.
void StartLineWalk(EngineContext* context, LinePen& pen, const TextLine* line, GlyphDrawer* drawer);
// The pen takes the run's plain font measures.
void SetGlyphPen(LinePen& pen);
// The measures of a script variant for the glyphs that follow (0: the plain ones).
void SwitchScriptVariant(LinePen& pen, uint8_t variant);
// Hands the buffered glyphs to the callback (keeping its result) and empties the buffer;
// the next run starts at the pen.
void FlushGlyphRun(LinePen& pen);
// Draws the paragraph's drop capital left of the line's x as a run of its own; the number
// of leading codes it stands for (0 when the run has none).
int32_t DrawDropCap(LinePen& pen, const TextCode* codes, int32_t count);
// The glyphs of a tab (codes 9 and 25) at the pen; the advance of the last glyph added.
int32_t DrawTabLeader(LinePen& pen, const TextCode& tab);
// Every glyph run of the line to the drawer's callback; the callback's last result. The
// line's redraw mark is cleared.
int16_t DrawLine(EngineContext* context, TextLine* line, GlyphDrawer& drawer);
// The form the line walks take: value is the address of a GlyphDrawer.
void DrawLineStep(EngineContext* context, TextLine* line, uintptr_t value);

struct LeaderFill {
  int32_t leadIn = 0;
  int32_t tail = 0;
  // The leader advance, which kind 4 may widen to spread the span over the leaders.
  int32_t advance = 0;
};
// Where the leaders of a tab span [start, end) stand for the fill kind on the line numbered
// within its paragraph. The leaders with the lead-in and tail always fill the span exactly.
LeaderFill TabLeaderFill(uint8_t kind, int32_t start, int32_t end, int32_t lineNumber,
                         int32_t advance);

// The x of a code index from the line's left edge (the frame's x, the line's x included).
int32_t XOfIndexInLine(EngineContext* context, const TextLine* line, int32_t index);
// The index nearest to the point within the line, with its x; the squared distance between
// the point and the place found.
double IndexAtXInLine(EngineContext* context, const TextLine* line, int32_t x, int32_t y,
                      int32_t* outIndex, int32_t* outX);

// Has the mark of every code of the line's span drawn (DrawCodeSpanMark) at the advances the
// line is drawn with: from the start position's index (the line's first code without one) up
// to the end position's (the line's end without one); a caret marks the place it stands at.
// The owner reference is the address of the frame rectangle the text layer keeps. The form
// of the context's span highlighter.
void HighlightLineSpan(EngineContext* context, TextLine* line, const TextPosition* start,
                       const TextPosition* end, uintptr_t ownerReference);

// The code counts of a paragraph chain added up; 0.
int16_t CountChainCodes(const ContentNode* first, int32_t* total);
// The type of the code before the index (of the first code at index 0); 0 without codes.
uint16_t PrecedingCodeType(const ContentNode* content, int32_t index);
// The space before of the run's paragraph, or the run's line height when that is 0.
int32_t RunSpaceBefore(const CTextRun* run);
// With the flag: 1 when both paragraphs have the same id; without it: 1.
int16_t SameParagraphId(const ContentNode* a, const ContentNode* b, bool compare);
// 1 unless the mode is 1 to 4.
int16_t IsNotRegionMode(int32_t mode);

}  // namespace textengine
