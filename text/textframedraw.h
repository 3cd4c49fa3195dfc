// The frame of a text shown while the text is edited: the rectangle the text flows in,
// drawn around it at a small margin. The text being typed into shows its frame in blue; the
// other texts of its chain show theirs in the text's own colour, so that the user sees where
// linked text continues.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/colorrecord.h"

namespace graphics {
class CRenderContext;
}

namespace text {

class CTextBlock;

// The margin between a shown frame and its rectangle on every side, in the text's units
// (1/32 inch).
inline constexpr int32_t kTextFrameMargin = 794;

// The rectangle the block's lines are set in, in the text's units: that of the rectangle the
// text flows in; empty for every other text.
geometry::BoundsL TextFrameRect(const CTextBlock& block);
// The text's own colour: that of the fill its characters are painted with (black when the
// text has none of its own or the fill has no colour).
graphics::ColorSpec TextOwnColour(const CTextBlock& block);

// Draws the frame when asked and the rectangle is not empty (right > left, bottom > top): the
// rectangle widened by the margin, outlined in blue when highlighted, else in the colour, with
// a solid hairline and no fill, under the transform (the text's own, appended to the
// context's for the outline only); the context's attributes are put back afterwards. The
// widened rectangle goes into the context's bounds. 1 when nothing was to be drawn.
int16_t DrawTextSymbolFrame(graphics::CRenderContext& ctx, const geometry::BoundsL& frame,
                            bool drawFrame, const geometry::TransformRecord& transform,
                            bool highlighted, const graphics::ColorSpec& colour, int32_t margin);

// The area a shown frame of the block covers in the coordinates of the symbol's parent (the
// symbol's matrix applied), one unit wider for the outline; empty without a frame. What an
// edit repaints when it starts and ends, since the frame lies outside the text's bounds.
geometry::BoundsL TextFrameArea(const CTextBlock& block, const geometry::AffineMatrix& symbol);

}  // namespace text
