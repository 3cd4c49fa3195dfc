// Composing text in a frame. Frame text (text without a flow shape) stands in a rectangle
// that follows from its anchor point, its justification and its vertical alignment: the
// justification places the frame's width centred on the anchor (0), ending at it (2 and 4) or
// starting at it (every other value); the alignment places its height centred (1), ending at
// the anchor (3) or starting there (every other value). These operations place that frame,
// hand it to the engine, keep it tall enough for the text, switch between flowing into a
// shape and standing in a frame, and set the two alignments.
//
// Every operation opens a measuring scope of its own.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "text/textrecord.h"

namespace textengine {
class CTextLayout;
struct TextFrame;
}  // namespace textengine

namespace text {

// The frame rectangle of an anchor, a width and a height (halves truncated toward zero; the
// sums saturate to 32 bits).
geometry::BoundsL PlaceTextFrame(geometry::PointL anchor, int32_t width, int32_t height,
                                 int16_t justification, int16_t alignment);
// The engine frame's form of a vertical alignment: 1 and 3 stay, 4 and 5 become 5, every other
// value 2.
int16_t EngineFrameAlignment(int16_t alignment);

// Places the frame of frame text around the anchor and composes the text in it; the record
// takes the anchor, the justification and the alignment. A height of 0 estimates it from the
// paragraphs (n + 5 font sizes; 4 without an engine frame) and then grows the frame until the
// text fits. option goes to the region builder: a non-zero option repaints. The last engine
// result (0, or a negative engine code).
int16_t ComposeTextInFrame(textengine::CTextLayout* layout, geometry::PointL anchor,
                           int16_t justification, int16_t alignment, int16_t option, int32_t height,
                           TextRecord& record);
// Grows the frame of frame text by ten font sizes a pass while text is left over. The growth
// keeps the frame's placement: a middle frame grows both ways, a bottom frame upward. It ends
// when a pass places no more codes than the one before, and at a height of 2^30 units.
void GrowFrameToFitText(textengine::CTextLayout* layout, TextRecord& record);
// The codes the frame's lines show (0 without a frame).
int64_t PlacedCodes(const textengine::TextFrame* frame);
// No frame or container grows taller than this.
inline constexpr int64_t kTallestGrownFrame = int64_t(1) << 30;
// The vertical alignment: frame text is placed around its anchor again, text in a shape is
// aligned in its frame; plain text only stores it.
void ApplyTextAlignment(textengine::CTextLayout* layout, int16_t alignment, TextRecord& record);
// The justification: plain text stores it; composed text gives it to every paragraph.
void ApplyTextJustification(textengine::CTextLayout* layout, int16_t justification,
                            TextRecord& record);
// 1 for plain text; else one more than the paragraph number the engine gives for the
// layout's reference point when it selects the whole text.
int16_t CountTextParagraphs(textengine::CTextLayout* layout, TextRecord& record);
// Makes the record composed frame text with a new frame at the point (one hundred units high
// until the text grows it); true when the frame was made.
bool CreateTextFrameAt(textengine::CTextLayout* layout, geometry::PointL point, TextRecord& record);
// Flows the text into the shape; with no shape, text in a shape becomes frame text anchored
// at the first point of the former shape's outline.
bool SetTextFlowShape(TextRecord& record, int16_t option, const document::CShape* shape,
                      textengine::CTextLayout* layout);

// The outline of a shape in its own coordinates, flattened.
bool GetShapeOutline(const document::CShape& shape, geometry::Path& path);

}  // namespace text
