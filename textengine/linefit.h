// Where the next line of a composition goes. A plain frame gives the full width below the
// previous line until its height runs out, auto-sized frames lift one or both limits, and
// shaped frames search their band region for the next span that is wide and tall enough.
// Around the composition of one frame a working region is attached and detached again, and
// finished lines are aligned horizontally and stored.
#pragma once

#include <cstdint>

#include "textengine/bandregion.h"
#include "textengine/framerecords.h"
#include "textengine/linebreak.h"

namespace textengine {

class CTextRun;
struct ContentNode;
struct EngineContext;

// The region state of the frame being composed, kept by whoever composes a chain and handed
// through the paragraph composer.
struct CompositionState {
  // The frame's working copy of its region (owned here while the frame is attached) and the
  // region the fitter searches (the same one).
  BandRegion* workingRegion = nullptr;
  BandRegion* searchRegion = nullptr;
  // The y and right edge of the span found last: the next line searches on from there in
  // the same row.
  int32_t y = kFrameTop;
  int32_t rightEdge = kNoPosition;
  // What a line was fitted from, put back when the line is fitted again.
  int32_t savedY = kFrameTop;
  int32_t savedRightEdge = kNoPosition;
  int32_t savedTopOffset = 0;
};

// The leading of the context's current run, never below 0 (a negative paragraph leading
// would move lines up and searches backwards).
int32_t CurrentLeading(const EngineContext* context);
// The size of the style's font record in internal units (its magnitude; 0 without font).
int32_t GetStyleFontSize(const EngineContext* context, const CTextRun* style);

// Places the next line by the frame's mode: x, y and available width of the fit record. 1
// when a line fits, 0 when the frame is full (or y says no line follows, or stop is 1).
int16_t FitNextLine(EngineContext* context, TextFrame* frame, LineFitRecord* fit, int16_t stop,
                    int16_t retry, CompositionState* state);

// The first place at or below (startY, startX) where a rectangle of out's width and height
// fits into the region, stepping down by step (0: no stepping; a negative step steps by the
// band height). Found: out holds x, y, the available width and the requested height. Not
// found: out's width and height become 0, x and y stay. Returns out.
EngineRect* FindBandSpan(EngineRect* out, const BandRegion* region, int32_t startY, int32_t startX,
                         int32_t step);

// Prepares the frame for composition: its lines are snapshotted and shaped frames get a
// working region (a frame whose region cannot be made is composed as a fixed frame from then
// on). With first given, a paragraph whose predecessor ends in this frame starts below it.
// 0.
int16_t AttachFrameRegion(EngineContext* context, TextFrame* frame, ContentNode* first,
                          CompositionState* state);
// Ends the frame's composition: auto-sized frames take their extent and align their lines,
// the lines are placed vertically, the working region goes, and lines that changed since the
// snapshot are marked. The result of marking them.
int16_t DetachFrameRegion(EngineContext* context, TextFrame* frame, CompositionState* state);

// The line's alignment applied in a frame of the given width; returns the next line.
TextLine* AlignLine(EngineContext* context, TextLine* line, int32_t width);
void AlignFrameLines(EngineContext* context, TextFrame* frame);

// Frees the frame's stale lines before a recomposition: with line given every line after
// it; else, when the frame's first line shows content (or content is null), all lines,
// unless retry is set and the first line still fits where it is.
void TrimFrameLines(EngineContext* context, TextFrame* frame, ContentNode* content, TextLine* line,
                    int16_t retry, CompositionState* state);

// Marks the paragraphs the frame shows as changed and returns the first of them (a frame
// without lines: the paragraph next to it in the chain, or the chain's first).
ContentNode* FirstChangedParagraph(TextFrame* frame);

// Stores a composed line: codes start to end, the breaker's values and the fit record's
// geometry; the fit record's position becomes the line width. 1 when anything but the start
// changed (its offset then returns to 0).
int16_t SetLineLayout(TextLine* line, int32_t start, int32_t end, int32_t composerValue,
                      const LineBounds& bounds, int16_t lineNumber, int16_t moreFollows,
                      LineFitRecord* fit);

}  // namespace textengine
