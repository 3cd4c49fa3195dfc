// Repainting an edited text from the change list the engine returns: every entry becomes a
// rectangle in document units in the block of the chain that shows the entry's frame, handed
// to the layout's redraw callback (the view's or dialog's), so that typing into a long text
// repaints a line and not the page. The frame descriptor of each changed frame takes the
// frame's new size.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "win/user.h"

namespace graphics {
class CRenderContext;
}
namespace textengine {
class CTextLayout;
struct EngineRect;
struct FrameChange;
}  // namespace textengine

namespace text {

class CTextBlock;

// Every entry up to the one without a frame; with counting, the repaint counter of the block
// that shows the frame goes up by one. Nothing without a list or a window.
void RepaintChangedFrames(textengine::CTextLayout* layout, HWND window,
                          const textengine::FrameChange* changes, CTextBlock* block,
                          int16_t counting);
// One entry's area (relative to the frame's origin) as a rectangle of the block, invalidated.
void InvalidateFrameChange(textengine::CTextLayout* layout, HWND window, geometry::PointL origin,
                           const textengine::EngineRect& area, CTextBlock* block, bool vertical);
// The rectangle to the layout's redraw callback, under the owner symbol's transform when the
// block has an owner and is not path text, else under the transform given.
void InvalidateTextArea(textengine::CTextLayout* layout, HWND window, const geometry::BoundsL& rect,
                        int16_t flag, const geometry::TransformRecord& transform,
                        CTextBlock* block);
// The points through the inverse of the context's object transforms.
void InverseObjectTransform(geometry::PointL* points, uint16_t count,
                            const graphics::CRenderContext& context);

}  // namespace text
