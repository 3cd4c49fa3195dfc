// The small engine calls the text layer makes through a layout: each checks what it is
// handed and forwards to the engine operation, so that the layer never reaches into frames
// and lines itself.
#pragma once

#include <cstdint>

#include "textengine/framerecords.h"

namespace textengine {

class CTextLayout;
struct EngineContext;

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

}  // namespace textengine
