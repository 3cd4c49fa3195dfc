// The small engine calls the text layer makes through a layout: each checks what it is
// handed and forwards to the engine operation, so that the layer never reaches into frames
// and lines itself.
#pragma once

#include <cstdint>

#include "textengine/framerecords.h"
#include "textengine/selection.h"

namespace graphics {
class CRenderContext;
}

namespace textengine {

class CTextLayout;
class CTextRun;
struct ContentNode;
struct EngineContext;
struct FrameChange;
struct TextInputEntry;
struct TextSelection;

// The lines of the frame, counted inside a measuring scope; 1 without a layout or frame, and
// for path text.
int32_t GetTextLineCount(CTextLayout* layout, const TextFrame* frame, bool pathText);
// Stores the value in the layout (nothing without one); the value.
int16_t SetLayoutWord(int16_t value, CTextLayout* layout);

// -7 for a negative width or height, else CreateTextFrame.
[[nodiscard]] int16_t CreateCheckedTextFrame(EngineContext* context, uintptr_t frameId,
                                             TextFrame** out, int32_t width, int32_t height);
// Stores the alignment; a change flags the frame so that its lines are placed vertically
// again. -4 for an unknown frame, else 0.
int16_t SetFrameVerticalAlignment(EngineContext* context, TextFrame* frame, int32_t value);
// 1 when the line has codes and its first code is a marker (16).
int16_t IsBreakCodeLine(const TextLine* line);
// The frame mode's auto-height (0x10) and auto-width (0x20) bits; -4 for an unknown frame.
int16_t IsFrameAutoHeight(const EngineContext* context, const TextFrame* frame, int16_t* out);
int16_t IsFrameAutoWidth(const EngineContext* context, const TextFrame* frame, int16_t* out);

// Composition switched off until ComposePendingText, which switches it on again and composes
// every frame marked meanwhile. DeferTextComposition gives 0.
int16_t DeferTextComposition(EngineContext* context);
int16_t ComposePendingText(EngineContext* context, FrameChange** out);
// -7 for a negative width or height, else the frame is resized by its mode (frameops.h).
[[nodiscard]] int16_t ResizeCheckedTextFrame(EngineContext* context, TextFrame* frame,
                                             FrameChange** out, int32_t width, int32_t height);
// Typed input applied at the selection (textedit.h).
int16_t ApplyTextInputAt(EngineContext* context, TextSelection* selection, uint16_t count,
                         TextInputEntry* entries, FrameChange** out);
// The frame marked and its chain composed (only marked while composition is off); the change
// list is started anew and closed. -4 for an unknown frame.
int16_t RecomposeFrame(EngineContext* context, TextFrame* frame, FrameChange** out);
// The same with composition on for the call (the context's switch is put back after); the
// frame is left unmarked.
int16_t RecomposeFrameNow(EngineContext* context, TextFrame* frame, FrameChange** out);
// Automatic height (width) switched on or off, then composed.
int16_t SetFrameAutoHeight(EngineContext* context, TextFrame* frame, bool on, FrameChange** out);
int16_t SetFrameAutoWidth(EngineContext* context, TextFrame* frame, bool on, FrameChange** out);
// The selected codes cut out and handed over as paragraphs (the caller's), then composed.
int16_t DeleteSelectedText(EngineContext* context, TextSelection* selection, ContentNode** removed,
                           FrameChange** out);
// b's chain linked behind a, a's last paragraph and b's first joined, composed from a.
int16_t LinkTextFrames(EngineContext* context, TextFrame* a, TextFrame* b, FrameChange** out);
// The paragraphs go behind the chain's last paragraph (or become its text) and belong to the
// chain from then on; composed.
int16_t ReplaceFrameContent(EngineContext* context, TextFrame* frame, ContentNode* paragraphs,
                            FrameChange** out);
// Copies of the paragraphs from first on, as one unlinked list the caller owns. -3 when memory
// runs out: out then holds the copies made so far (null when none).
int16_t CopyTextContent(EngineContext* context, const ContentNode* first, ContentNode** out);

// Selections on screen. The highlight is an inversion: showing and hiding are the same call.
// 1 when both positions agree in frame, content, index, line number and at-line-end.
int16_t IsSelectionCollapsed(const TextSelection* selection);
// -4 for a record without the selection tag; else the selection of the layout's caret is
// built and its highlight inverted in the render context (nothing without one). 0.
int16_t InvertTextSelection(CTextLayout* layout, graphics::CRenderContext* context,
                            const TextSelection* selection, int16_t mode);
// A collapsed selection as InvertTextSelection; any other draws nothing and gives 1.
int16_t InvertCaret(CTextLayout* layout, graphics::CRenderContext* context,
                    const TextSelection* selection, int16_t mode);
// The layout's selection inverted in its render context when it is not shown (and marked
// shown), or when it is (and marked hidden); the inversion's result, 0 when nothing was done.
int16_t ShowTextSelection(CTextLayout* layout);
int16_t HideTextSelection(CTextLayout* layout);
// The highlight that inverts each rectangle in the render context (placed by the frame
// rectangle at the owner reference); nothing for a null context.
HighlightCallback InvertingHighlight(graphics::CRenderContext* context);

// The mark of one code of a highlighted span: its box from the run's font at the pen (frame
// rectangle left and top, four 32-bit values, plus the run's object offsets; its advance 0
// while the layout's selection is a caret). The box's top-left corner becomes the layout's
// caret point, a box at most 1 unit wide its caret box; while the layout draws carets the box
// is outlined in its render context (a thin one as a stroke from corner to corner).
void DrawCodeSpanMark(CTextLayout* layout, uint16_t code, int32_t advance, const CTextRun* run,
                      int32_t penX, int32_t baselineY, const int32_t* frameRect);
// With a non-zero value selections are highlighted by marking the codes of each line's span
// (HighlightLineSpan) instead of inverting rectangles. 0.
int16_t SetContextDrawFlag(EngineContext* context, int16_t value);

// The frame's lines as placement entries (line, x, y, width), count + 1 of them, the last
// cleared, in the context's placement table; -4 for an unknown frame, -3 when the table cannot
// be had. continues: whether text goes on beyond the frame.
struct LinePlacement;
int16_t GetFrameLineList(EngineContext* context, const TextFrame* frame, LinePlacement** out,
                         int32_t* count, int16_t* continues);

// Forwarders of the text layer (the selection operations they name check their arguments).
int16_t SelectAtPointFor(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                         const HighlightCallback& callback, TextSelection** out);
int16_t ExtendSelectionFor(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                           const HighlightCallback& callback, TextSelection** out);
int16_t QueryTextPosition(EngineContext* context, TextFrame* frame, int32_t x, int32_t y,
                          uint8_t kind, TextSelection** out);
// A caret at the frame's origin, the frame given an empty paragraph in the style when it has
// no text (SelectInEmptyFrame).
int16_t SelectInEmptyFrameFor(EngineContext* context, TextFrame* frame, CTextRun* style,
                              TextSelection** out);

}  // namespace textengine
