// Composition of one paragraph into the frames of a chain: per line the fitter says where it
// goes, the breaker how many codes it takes, and the line records whether it changed. The
// paragraph's existing lines are reused, missing ones made and left-over ones freed, so that
// recomposing after a small edit touches few lines. Also the lookups that follow a
// paragraph's lines across the frames of a chain.
#pragma once

#include <cstdint>

#include "textengine/linebreak.h"
#include "textengine/linefit.h"
#include "textengine/textcode.h"

namespace textengine {

class CTextRun;
struct EngineContext;

// The working record of one paragraph's composition.
struct LineComposeState {
  int32_t lineY = 0;
  int32_t composerValue = 0;
  int32_t previousHeight = 0;
  TextLine* currentLine = nullptr;
  // The line placed before the current one in this frame (null at the start of a frame).
  TextLine* previousLine = nullptr;
  LineBounds bounds;
  int16_t lineNumber = 0;
  int16_t hyphenRun = 0;
  int32_t startIndex = 0;
  int32_t consumed = 0;
  int16_t firstOfPass = 1;
  // Set once a line was placed in a frame without band region: the next line goes a leading
  // lower.
  int16_t noRegion = 0;
  LineFitRecord fit;
  // 6 at the start, 3 in each new frame, then the breaker's result; 0: the paragraph is done.
  uint8_t fitMode = 6;
  CTextRun* currentStyle = nullptr;
  // The run entry in effect at the start index.
  const CodeRun* currentRun = nullptr;
  TextCode* codes = nullptr;
  // The x the fitter gave the current line before the breaker placed it in there.
  int32_t fittedX = 0;
};

// What composing a paragraph hands back (and takes as a hint for the next paragraph).
struct ComposeResult {
  TextLine* lastLine = nullptr;
  CTextRun* style = nullptr;
};

// Composes the paragraph from the current frame on (attached by the caller), flowing into
// the chain's next frames while it is full; *frame is left at the frame holding its last
// line (attached). startAtTop: the paragraph starts at the frame's top whatever comes
// before. 0, or -3 when a line cannot be made (the lines made so far stay).
int16_t ComposeParagraph(EngineContext* context, ContentNode* paragraph, TextFrame** frame,
                         CompositionState* composition, ComposeResult* result, int16_t startAtTop);

// The pieces, in the order the composer uses them.
int16_t StartParagraphComposition(EngineContext* context, ContentNode* paragraph,
                                  ContentNode** outParagraph, TextCode** outCodes,
                                  CodeRun** outRuns);
void InitLineComposeState(EngineContext* context, ContentNode* paragraph, LineComposeState* state,
                          TextFrame** frame, CodeRun* runs, int16_t startAtTop,
                          const ComposeResult* hint);
void SelectRunForLine(EngineContext* context, LineComposeState* state, const CodeRun* runs);
// The line to fill next behind *previous (reused when it shows the paragraph, else a new
// one in front of it or at the end); null when memory runs out.
TextLine* GetLineNodeForParagraph(ContentNode* paragraph, TextLine** previous, TextFrame* frame);
// Breaks and stores one line; 1, or 0 when the line must go to the next frame.
int16_t PlaceComposedLine(EngineContext* context, ContentNode* paragraph, LineComposeState* state,
                          TextFrame* frame, CompositionState* composition);
// Fits the line again after the breaker made it taller; 1, or 0 with the state unchanged.
int16_t RefitLine(EngineContext* context, LineComposeState* state, TextFrame* frame,
                  CompositionState* composition);
// 1 after moving to the chain's next frame (detaching the current one, attaching the next),
// 0 when there is none.
int16_t MoveToNextFrame(EngineContext* context, ContentNode* paragraph, LineComposeState* state,
                        TextFrame** frame, CompositionState* composition);

// The previous paragraph's last line (or null) and the y this paragraph starts at: below it
// by this paragraph's space before and the previous one's space after. *frame becomes that
// line's frame. Without a previous paragraph the y is the frame's top; without a line of it,
// no position.
TextLine* FindParagraphStart(EngineContext* context, ContentNode* paragraph, CTextRun* style,
                             TextFrame** frame, int32_t* y, const ComposeResult* hint);
// Frees the paragraph's lines after line (all of them for null), except those in frames
// before frame in the chain.
void FreeLinesAfter(ContentNode* paragraph, TextLine* line, TextFrame* frame);
// The paragraph's line that ends it, following its lines across frames; null when none.
TextLine* LastLineOfParagraph(const ContentNode* paragraph);
// From *frame on, the first frame with lines (left in *frame); its first line when that
// shows the paragraph, else null.
TextLine* FirstParagraphLineInFrames(const ContentNode* paragraph, TextFrame** frame);
// The last of the paragraph's consecutive lines from its first one on.
TextLine* LastLineInChainOfParagraph(const ContentNode* paragraph);
// The first of the paragraph's lines with start <= index <= end, or null.
TextLine* FindLineContaining(const ContentNode* paragraph, int32_t index);
void SetFrameFirstLine(TextFrame* frame, TextLine* line);
// Marks for redraw the paragraph's lines ending beyond from, up to the first starting beyond
// to.
void MarkParagraphLines(ContentNode* paragraph, int32_t from, int32_t to);

}  // namespace textengine
