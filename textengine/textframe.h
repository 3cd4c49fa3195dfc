// Frame and line operations: creating frames into a context's frame list, frame modes and
// the regions they own, chains of frames that one text flows through, lines of a frame and
// their neighbours across the chain, and the bounds and update areas that tell the text
// layer what to repaint.
#pragma once

#include <cstdint>

#include "textengine/enginecontext.h"
#include "textengine/framerecords.h"

namespace textengine {

// A new frame at the head of the context's frame list: width and height as given, chain
// index 0, the context's current default; 0, -7 (no context or out pointer) or -3 (nothing
// is linked then).
[[nodiscard]] int16_t CreateTextFrame(EngineContext* context, uintptr_t frameId, TextFrame** out,
                                      int32_t width, int32_t height);
// The frame when it is in the context's frame list, else null.
TextFrame* FindTextFrame(const EngineContext* context, const TextFrame* frame);
// Unlinks the frame from the frame list, releases its region and frees it (its lines and
// content are the caller's); -4 for a frame not in the list.
int16_t DiscardFrame(EngineContext* context, TextFrame* frame);
// Every frame of the frame list with its chain's content; the list is empty after.
void DestroyAllFrames(EngineContext* context);
// The default new frames take; 0.
int16_t SetFrameDefault(EngineContext* context, int32_t value);

// 1 or 4: that region kind, auto-size bits dropped; 0: no region; 0x10, 0x20, 0x30: the
// region released, the bits added to the auto-size bits; other values change nothing.
// Always 0.
int16_t SetFrameMode(TextFrame* frame, uint8_t mode);
void ClearFrameModeBits(TextFrame* frame, uint8_t bits);
// For region kinds 1 and 4 only: frees what the frame owns (the point array, the band
// region) and clears mode, the word behind it, region and region parameter.
void ReleaseFrameRegion(TextFrame* frame);
// 1 when either changed, else 0.
int16_t StoreFrameSize(TextFrame* frame, int32_t width, int32_t height);
int16_t SetFrameWidth(TextFrame* frame, int32_t width);
int16_t SetFrameHeight(TextFrame* frame, int32_t height);

// Chains: the frames linked through their headers, in reading order.
TextFrame* FirstFrameOfChain(const TextFrame* frame);
// Chain indexes 0, 1, 2 ... from the first frame on.
void RenumberChain(TextFrame* frame);
int16_t IsFrameInChain(const TextFrame* frame, const TextFrame* other);
TextFrame* NextFrameWithLines(const TextFrame* frame);
TextFrame* PrevFrameWithLines(const TextFrame* frame);
void SetChainContent(TextFrame* frame, ContentNode* content);
// The first frame of the chain whose content is the first paragraph of content, or null.
TextFrame* FindChainOfContent(const EngineContext* context, const ContentNode* content);
// Frees every paragraph of the chain's content; the chain's frames and lines point at no
// content after. 0.
int16_t ReleaseChainContent(EngineContext* context, TextFrame* frame);
// 1 when text follows the frame's last line (its paragraph goes on, or another follows), or
// when the frame has no lines but is the first of a chain with content or a later frame of
// the chain has lines; else 0.
int16_t TextContinues(const TextFrame* frame);

// Lines.
// As CreateLine, in front of existing (the frame's first line when nothing is before it).
TextLine* CreateLineBefore(ContentNode* content, TextFrame* frame, TextLine* existing);
// Lines are never restored from node streams: composition makes them again. Nothing is
// allocated or registered; null.
TextLine* RestoreLine(EngineContext* context, const EngineNodeHeader& stored);
// Unlinks and frees the line, adding its area to the frame's update area. A paragraph whose
// first line it was gets its next line in the chain, or none.
void FreeLine(TextLine* line);
// Frees every line of the frame (with collect, adding each line's area to the update area
// first); paragraphs lose first-line pointers to them.
void FreeFrameLines(TextFrame* frame, bool collect);
void CopyLineImage(const TextLine& source, TextLine* destination);
// 1 when the line's last code has a hyphenation flag (0x0007) or is '-'.
int16_t LineEndsWithHyphen(const TextLine* line);
// The run in effect at the line's first code.
CTextRun* GetLineStyle(const TextLine* line);
// Stores the offset; a changed offset adds the old and the new area to the frame's update
// area and marks the line for redraw. 0.
int16_t SetLineOffset(TextLine* line, int32_t offset);
// The next line of the frame, else the first line of the next frame of the chain with lines;
// and the other way round.
TextLine* NextLineInChain(const TextLine* line);
TextLine* PrevLineInChain(const TextLine* line);
// The line's area: its bounds with the offset, at least 1 high.
EngineRect LineArea(const TextLine& line);

// Bounds and areas.
// -4 for an unknown frame; else the union of the areas of all lines ((0, 0, 0, 0) without
// lines); 0.
int16_t GetFrameTextBounds(const EngineContext* context, const TextFrame* frame, EngineRect* out);
// 1 when the intersection is not empty.
int16_t IntersectRect(const EngineRect& a, const EngineRect& b, EngineRect* out);
int16_t PointInRect(int32_t x, int32_t y, const EngineRect& rect);
// The second area united with the areas of the lines marked for redraw, whose marks go, as
// does the frame's.
void CollectFrameUpdateArea(TextFrame* frame, EngineRect* out);
// The size auto-sizing gives: fixed and region frames their size, auto height the last
// line's y plus offset as height, auto width the widest line as width. -4 for an unknown
// frame.
int16_t GetFrameExtent(const EngineContext* context, const TextFrame* frame, EngineRect* out);
// Unites the areas of the lines first .. last (1-based) into rect.
void GetLineRangeBounds(const TextFrame* frame, uint32_t first, uint32_t last, EngineRect* rect);

// What the walks run on every line they visit (the composed-line drawer passes its step).
using LineStepFn = void (*)(EngineContext* context, TextLine* line, uintptr_t value);
// -4 for an unknown frame; clears both areas and runs the step on every line in order; 0.
int16_t WalkFrameLines(EngineContext* context, TextFrame* frame, LineStepFn step, uintptr_t value);
// The lines first .. last (1-based).
int16_t WalkLineRange(EngineContext* context, TextFrame* frame, uint32_t first, uint32_t last,
                      LineStepFn step, uintptr_t value);
// Clears both areas and runs the step on every line whose area meets the rectangle.
int16_t WalkLinesInRect(EngineContext* context, TextFrame* frame, const EngineRect& rect,
                        LineStepFn step, uintptr_t value);

}  // namespace textengine
