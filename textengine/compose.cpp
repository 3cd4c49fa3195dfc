#include "textengine/compose.h"

#include <algorithm>

#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

int32_t AddClamped(int64_t a, int64_t b) {
  return ClampEngineInt(a + b);
}

CTextRun* LastRunStyle(const ContentNode* paragraph) {
  if (!paragraph || !paragraph->runs) return nullptr;
  CTextRun* style = nullptr;
  for (const CodeRun* r = paragraph->runs; r->start != kRunEndStart; ++r)
    if (r->style) style = r->style;
  return style;
}

// The paragraph's line after line, following its lines into the chain's next frames; null
// at the first line of another paragraph or the end of the chain.
TextLine* NextLineOfParagraph(const ContentNode* paragraph, const TextLine* line) {
  if (!line) return nullptr;
  TextLine* next = NextLine(line);
  if (!next) {
    TextFrame* frame = NextFrameInChain(line->frame);
    if (!frame) return nullptr;
    next = FirstParagraphLineInFrames(paragraph, &frame);
  }
  return next && next->content == paragraph ? next : nullptr;
}

}  // namespace

int16_t StartParagraphComposition(EngineContext* context, ContentNode* paragraph,
                                  ContentNode** outParagraph, TextCode** outCodes,
                                  CodeRun** outRuns) {
  if (outParagraph) *outParagraph = paragraph;
  if (outCodes) *outCodes = paragraph ? paragraph->codes : nullptr;
  if (outRuns) *outRuns = paragraph ? paragraph->runs : nullptr;
  if (context && paragraph && paragraph->runs && paragraph->runs[0].start != kRunEndStart) {
    CTextRun* style = paragraph->runs[0].style;
    if (style && style != context->currentRun) (void)SelectRunForMeasuring(context, style);
  }
  return ENGINE_OK;
}

void InitLineComposeState(EngineContext* context, ContentNode* paragraph, LineComposeState* state,
                          TextFrame** frame, CodeRun* runs, int16_t startAtTop,
                          const ComposeResult* hint) {
  *state = LineComposeState{};
  paragraph->firstLine = nullptr;
  paragraph->header.state &= uint16_t(~NODEFLAG_CHANGED);
  state->currentRun = runs;
  state->currentStyle = context->currentRun;
  state->codes = paragraph->codes;
  if (startAtTop) {
    state->previousLine = nullptr;
    state->fit.y = kFrameTop;
  } else {
    state->previousLine =
        FindParagraphStart(context, paragraph, state->currentStyle, frame, &state->fit.y, hint);
  }
  state->fit.position = kNoPosition;
  state->fitMode = 6;
  state->lineNumber = 0;
}

void SelectRunForLine(EngineContext* context, LineComposeState* state, const CodeRun* runs) {
  const CodeRun* r = state->currentRun ? state->currentRun : runs;
  if (r) {
    while (r->start != kRunEndStart && r[1].start != kRunEndStart &&
           r[1].start <= state->startIndex)
      ++r;
    state->currentRun = r;
    if (r->start != kRunEndStart && r->style) state->currentStyle = r->style;
  }
  if (state->currentStyle && state->currentStyle != context->currentRun)
    (void)SelectRunForMeasuring(context, state->currentStyle);
  const MeasuringFields& m = context->measuring;
  LineFitRecord& fit = state->fit;
  fit.topOffset = m.vertical[0];
  fit.bottomOffset = m.vertical[1];
  fit.leftOverhang = m.vertical[2];
  fit.rightOverhang = m.vertical[3];
  // The region search steps by the leading from the first line on.
  fit.leading = CurrentLeading(context);
  if (state->noRegion && fit.y != kFrameTop) {
    if (fit.y != kNoPosition) fit.y = AddClamped(fit.y, CurrentLeading(context));
    state->noRegion = 0;
  }
}

TextLine* GetLineNodeForParagraph(ContentNode* paragraph, TextLine** previous, TextFrame* frame) {
  TextLine* prev = previous ? *previous : nullptr;
  TextLine* candidate = prev ? NextLine(prev) : frame->firstLine;
  // Lines of an earlier paragraph at the top of a frame this paragraph now starts in are
  // left over from an older layout.
  if (!prev && frame->firstLine && frame->firstLine->content &&
      frame->firstLine->content != paragraph &&
      frame->firstLine->content->paragraphNumber < paragraph->paragraphNumber) {
    FreeFrameLines(frame, true);
    candidate = nullptr;
  }
  if (!candidate) return CreateLine(paragraph, frame, prev ? prev : GetFrameLastLine(frame));
  if (candidate->content == paragraph) return candidate;
  return CreateLineBefore(paragraph, frame, candidate);
}

int16_t RefitLine(EngineContext* context, LineComposeState* state, TextFrame* frame,
                  CompositionState* composition) {
  LineFitRecord& fit = state->fit;
  const bool noBand = !composition || !composition->searchRegion;
  LineFitRecord copy = fit;
  if (noBand) copy.y = AddClamped(copy.y, int64_t(fit.leading) - state->previousHeight);
  if (!FitNextLine(context, frame, &copy, 3, 1, composition)) return 0;
  // The breaker placed the line within what was fitted first; the placement moves along.
  const int64_t dx = int64_t(fit.x) - state->fittedX;
  const int32_t refittedX = copy.x;
  copy.x = AddClamped(copy.x, dx);
  copy.lineWidth = fit.lineWidth;
  copy.alignment = fit.alignment;
  state->bounds.top = AddClamped(state->bounds.top, int64_t(copy.y) - fit.y);
  state->bounds.left = AddClamped(state->bounds.left, int64_t(refittedX) - state->fittedX);
  state->fittedX = refittedX;
  const int32_t position = fit.position;
  fit = copy;
  fit.position = position;
  return 1;
}

int16_t PlaceComposedLine(EngineContext* context, ContentNode* paragraph, LineComposeState* state,
                          TextFrame* frame, CompositionState* composition) {
  LineFitRecord& fit = state->fit;
  fit.lineReference = state->currentStyle;
  state->previousHeight = fit.leading;
  fit.leading = 0;
  state->consumed = 0;
  state->fittedX = fit.x;
  const CodeRun* run = state->currentRun;
  CTextRun* style = state->currentStyle;
  const uint8_t kind = BreakLine(context, paragraph->codes, state->startIndex, &state->consumed,
                                 &fit, state->lineNumber, &state->hyphenRun, &run, &style,
                                 &state->bounds, &state->composerValue, paragraph->codeCount);
  // A line that cannot take a single code (a frame without width) can only go elsewhere.
  if (state->consumed <= 0 && kind != BREAK_END) return 0;
  state->fitMode = kind;
  if (fit.leading > 0 && fit.leading > state->previousHeight && state->lineY != kFrameTop &&
      !RefitLine(context, state, frame, composition))
    return 0;
  TextLine* line = state->currentLine;
  const int32_t end = AddClamped(state->startIndex, state->consumed);
  if (SetLineLayout(line, state->startIndex, end, state->composerValue, state->bounds,
                    state->lineNumber, state->fitMode != BREAK_END ? 1 : 0, &fit) ||
      !state->firstOfPass) {
    frame->header.flags |= NODEFLAG_REDRAW;
    state->firstOfPass = 0;
  }
  if (!paragraph->firstLine) paragraph->firstLine = line;
  fit.leading = CurrentLeading(context);
  state->noRegion = composition && composition->searchRegion ? 0 : 1;
  state->startIndex = end;
  if (state->lineNumber < INT16_MAX) ++state->lineNumber;
  state->previousLine = line;
  if (style) state->currentStyle = style;
  return 1;
}

int16_t MoveToNextFrame(EngineContext* context, ContentNode* paragraph, LineComposeState* state,
                        TextFrame** frame, CompositionState* composition) {
  (void)paragraph;
  TextFrame* next = NextFrameInChain(*frame);
  if (!next) {
    state->currentLine = state->previousLine;
    return 0;
  }
  (void)DetachFrameRegion(context, *frame, composition);
  *frame = next;
  (void)AttachFrameRegion(context, next, nullptr, composition);
  state->currentLine = nullptr;
  state->previousLine = nullptr;
  state->fit.y = kFrameTop;
  state->fit.position = kNoPosition;
  state->fitMode = 3;
  return 1;
}

int16_t ComposeParagraph(EngineContext* context, ContentNode* paragraph, TextFrame** frame,
                         CompositionState* composition, ComposeResult* result, int16_t startAtTop) {
  if (!context || !paragraph || !frame || !*frame || !paragraph->codes) return ENGINE_INVALID;
  ContentNode* node = nullptr;
  TextCode* codes = nullptr;
  CodeRun* runs = nullptr;
  (void)StartParagraphComposition(context, paragraph, &node, &codes, &runs);
  TextFrame* given = *frame;
  LineComposeState state;
  InitLineComposeState(context, paragraph, &state, frame, runs, startAtTop, result);
  if (!*frame) *frame = given;
  if (*frame != given) {
    (void)DetachFrameRegion(context, given, composition);
    (void)AttachFrameRegion(context, *frame, paragraph, composition);
  }

  int16_t continuing = 1;
  int16_t pending = 0;
  while (state.fitMode != BREAK_END || pending) {
    if (!pending) {
      SelectRunForLine(context, &state, runs);
      state.lineY = state.fit.y;
      if (FitNextLine(context, *frame, &state.fit, state.fitMode, 0, composition)) {
        TextLine* line = GetLineNodeForParagraph(paragraph, &state.previousLine, *frame);
        if (!line) return ENGINE_NO_MEMORY;
        state.currentLine = line;
        if (PlaceComposedLine(context, paragraph, &state, *frame, composition)) continue;
        continuing = 0;
        pending = 1;
        continue;
      }
    }
    pending = 0;
    if (!state.previousLine) continuing = 0;
    TrimFrameLines(context, *frame, paragraph, state.previousLine, continuing, composition);
    continuing = 1;
    if (!MoveToNextFrame(context, paragraph, &state, frame, composition)) break;
  }

  if (paragraph->firstLine) FreeLinesAfter(paragraph, state.currentLine, *frame);
  paragraph->header.flags &= uint16_t(~NODEFLAG_CHANGED);
  if (result) {
    result->lastLine = state.currentLine;
    result->style = state.currentStyle;
  }
  return ENGINE_OK;
}

TextLine* FindParagraphStart(EngineContext* context, ContentNode* paragraph, CTextRun* style,
                             TextFrame** frame, int32_t* y, const ComposeResult* hint) {
  (void)context;
  const ContentNode* previous = PreviousParagraph(paragraph);
  if (!previous) {
    if (y) *y = kFrameTop;
    return nullptr;
  }
  TextLine* line = hint && hint->lastLine && hint->lastLine->content == previous
                       ? hint->lastLine
                       : LastLineOfParagraph(previous);
  if (!line) {
    if (y) *y = kNoPosition;
    return nullptr;
  }
  const CTextRun* previousStyle =
      hint && hint->style && hint->lastLine == line ? hint->style : LastRunStyle(line->content);
  if (frame && line->frame) *frame = line->frame;
  if (y)
    *y = ClampEngineInt(int64_t(GetRunSpaceBefore(style)) + GetRunSpaceAfter(previousStyle) +
                        line->y);
  return line;
}

void FreeLinesAfter(ContentNode* paragraph, TextLine* line, TextFrame* frame) {
  if (!paragraph) return;
  TextLine* at = line ? NextLine(line) : paragraph->firstLine;
  TextFrame* in = line ? line->frame : at ? at->frame : nullptr;
  while (in) {
    if (!at) {
      TextFrame* next = NextFrameInChain(in);
      if (!next) return;
      at = FirstParagraphLineInFrames(paragraph, &next);
      in = next;
      if (!at) {
        at = next ? next->firstLine : nullptr;
        break;
      }
      continue;
    }
    if (at->content != paragraph) break;
    TextLine* next = NextLine(at);
    if (!frame || !at->frame || at->frame->chainIndex >= frame->chainIndex) FreeLine(at);
    at = next;
  }
  // Behind the last paragraph nothing can follow: what is there is left over.
  if (at && !NextParagraph(paragraph)) {
    while (at) {
      TextLine* next = NextLine(at);
      FreeLine(at);
      at = next;
    }
  }
}

TextLine* FirstParagraphLineInFrames(const ContentNode* paragraph, TextFrame** frame) {
  if (!frame) return nullptr;
  TextFrame* f = *frame;
  while (f && !f->firstLine) f = NextFrameInChain(f);
  if (!f) return nullptr;
  *frame = f;
  return f->firstLine->content == paragraph ? f->firstLine : nullptr;
}

TextLine* LastLineOfParagraph(const ContentNode* paragraph) {
  if (!paragraph) return nullptr;
  for (TextLine* line = paragraph->firstLine; line && line->content == paragraph;
       line = NextLineOfParagraph(paragraph, line))
    if (line->paragraphEnd) return line;
  return nullptr;
}

TextLine* LastLineInChainOfParagraph(const ContentNode* paragraph) {
  if (!paragraph) return nullptr;
  TextLine* last = nullptr;
  for (TextLine* line = paragraph->firstLine; line && line->content == paragraph;
       line = NextLineOfParagraph(paragraph, line))
    last = line;
  return last;
}

TextLine* FindLineContaining(const ContentNode* paragraph, int32_t index) {
  if (!paragraph) return nullptr;
  for (TextLine* line = paragraph->firstLine; line && line->content == paragraph;
       line = NextLineOfParagraph(paragraph, line)) {
    if (line->start <= index && index <= line->end) return line;
    if (line->paragraphEnd) break;
  }
  return nullptr;
}

void SetFrameFirstLine(TextFrame* frame, TextLine* line) {
  if (frame) frame->firstLine = line;
}

void MarkParagraphLines(ContentNode* paragraph, int32_t from, int32_t to) {
  if (!paragraph) return;
  for (TextLine* line = paragraph->firstLine; line && line->content == paragraph;
       line = NextLineOfParagraph(paragraph, line)) {
    if (line->start > to) break;
    if (line->end > from) MarkLine(line, NODEFLAG_REDRAW, 0);
    if (line->paragraphEnd) break;
  }
}

}  // namespace textengine
