// The transformations of a handle drag in the rotate-and-skew mode: the corner handles turn
// the selection about the pivot from the drag origin (the pressed handle), the side handles
// skew it (with a scale along the other axis) about the drag origin (the opposite side). The drag
// state is the mouse tracking's, program-wide.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "geometry/transform.h"

namespace document {
class CViewRecord;
}  // namespace document

namespace app {

// The handle kinds of the high byte of a handle code: the top and bottom sides skew
// horizontally, the left and right sides vertically; every other kind rotates.
enum : uint8_t {
  HANDLE_TOP = 1,
  HANDLE_BOTTOM = 2,
  HANDLE_LEFT = 4,
  HANDLE_RIGHT = 8,
};

struct HandleDragState {
  geometry::PointL origin = {0, 0};
  geometry::PointL current = {0, 0};
  // The handles' anchor rectangle and the selection's bounds at the start of the drag.
  geometry::BoundsL anchor = {0, 0, 0, 0};
  geometry::BoundsL selection = {0, 0, 0, 0};
  // Control held at the start of the drag: angles snap to multiples of 45 degrees.
  bool control = false;
  // The rotation turns about pivot; the transform is first moved by pivot - oldPivot.
  geometry::PointL oldPivot = {0, 0};
  geometry::PointL pivot = {0, 0};
  // The handles' rotation constraint, tenths of a degree (0: none).
  int16_t constraint = 0;
  // Duplicate mode: even an identity transform is applied.
  bool duplicate = false;
};
HandleDragState& HandleDrag();

// A free angle (tenths, either way round) as the drag gives it, in 0..3600: snapped to 45
// degrees with Control, else to the constraint (one of 1801 or more counting as 3600 -
// constraint).
int16_t ConstrainHandleAngle(int16_t angle, bool control, int16_t constraint);

// Extends the transform by the drag's transformation for the handle code and gives the
// rectangle the feedback draws (the anchor for a rotation, the new rectangle for a skew).
// With a view the transformation is also applied to its selection (one undo step "Undo
// Transformation"), unless it is the identity outside duplicate mode.
geometry::BoundsL ComputeHandleTransform(const HandleDragState& drag, uint16_t handleCode,
                                         geometry::TransformRecord& transform,
                                         document::CViewRecord* commitTo);

}  // namespace app
