// The XOR feedback of the tools: one mark that can be hidden and shown in nested fashion, the
// feedback pens, and the constraints every drag shares (the square or centred rectangle and
// the steps of 15 degrees). Everything here draws inverted, so drawing the same state twice
// erases it.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace graphics {
class CMarkList;
class CRenderContext;
}  // namespace graphics
namespace document {
class CShape;
}
namespace framework {
class CToolView;
}

namespace tools {

// One feedback mark: its point, whether it exists, the nesting of hide requests (on screen
// only at 0) and its mark kind (32 a horizontal line across the view, 33 a vertical one, 34
// both; 0, 35 and negative kinds draw nothing; any other kind its glyph).
struct CFeedback {
  geometry::PointL point = {0, 0};
  int16_t shown = 0;
  int16_t suppress = 0;
  int16_t kind = 0;
};

// The program's feedback mark: kind 17 at (0, 0), not shown.
CFeedback& GlobalFeedback();

// Copies the point, stores kind and shown and clears the hide count.
CFeedback& InitFeedback(CFeedback& record, geometry::PointL point, int16_t kind, int16_t shown);
// Shown, hide count and kind back to 0.
void ResetFeedback(CFeedback& record);
// Draws the mark inverted when it is shown and not hidden.
void DrawFeedback(const CFeedback& record, graphics::CRenderContext& ctx);
// A hide (show 0) or show (1) request: the mark leaves the screen at the first hide and comes
// back at the show that balances the last one. A show without a hide changes nothing.
void UpdateFeedbackVisibility(CFeedback& record, int16_t show, graphics::CRenderContext& ctx);
// Whether the point lies in the extent of the probe's mark around the probe's point, edges
// included.
int16_t IsPointOnMark(geometry::PointL point, const CFeedback& probe);

// The point marks of a repainted view (the repaint erased them): while the list is shown and
// holds marks, each point is drawn as a feedback mark of its kind, from the last to the first.
void DrawPointMarks(const graphics::CMarkList& list, graphics::CRenderContext& ctx);

// The feedback pens: the view's context draws in XOR with the style's interior and line fill
// (0 solid; 1, 2, 3 and 4 the feedback fills C, B, A, A; 5 invisible with the alternative
// line; any other invisible).
void SelectFeedbackPen(framework::CToolView* view, int16_t style);
// The same pen selected into a context of its own.
void SelectFeedbackPen(graphics::CRenderContext& ctx, int16_t style);
// Selects the pen and draws the shape (a shape, or a rectangle when shape is null) in the
// view's context.
void DrawShapeFeedback(framework::CToolView* view, const document::CShape* shape,
                       const geometry::BoundsL* rect, int16_t style);

// The rectangle of a drag from (ax, ay) to (bx, by), normalised: square makes both extents the
// larger one (a zero extent goes to the negative side), centred makes the anchor its centre.
void ConstrainDragRect(geometry::BoundsL& out, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                       int16_t square, int16_t centred);
// The point moved onto the nearest direction of a multiple of 15 degrees from the anchor; the
// coordinate of the larger extent stays.
geometry::PointL ConstrainToAngleStep(geometry::PointL anchor, geometry::PointL point);

}  // namespace tools
