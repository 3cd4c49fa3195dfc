// The constraints of a control-arm drag in curve reshaping: when one control point of an
// anchor is dragged, the one on the other side follows, opposite for a symmetrical anchor and
// turning with the dragged arm for a locked cusp. The drag records the situation when it
// starts and asks for every mouse position where the opposite control point goes.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/marklist.h"

namespace document {

struct ArmDragState {
  geometry::PointD dragged = {0, 0};
  geometry::PointD anchor = {0, 0};
  geometry::PointD opposite = {0, 0};
  double draggedLength = 0;
  double oppositeLength = 0;
  int16_t draggedZero = 0;
  int16_t oppositeZero = 0;
  // The direction from the dragged control to the anchor, in tenths of a degree.
  int16_t startAngle = 0;
  // While set the locked cusp's opposite arm does not turn: a dragged arm of no length gives
  // no direction from which a turn could be measured.
  int16_t angleFixed = 0;
};

// Reads the three points from their marks and fills the state; gives the start angle.
int16_t InitArmDrag(const graphics::CMarkList& marks, uint16_t anchorIndex, uint16_t draggedIndex,
                    uint16_t oppositeIndex, ArmDragState& state);
// The same from the points themselves.
int16_t InitArmDragPoints(geometry::PointL anchor, geometry::PointL dragged,
                          geometry::PointL opposite, ArmDragState& state);
// A symmetrical anchor: the opposite control on the far side of the anchor from the mouse,
// keeping the arms' ratio of lengths.
geometry::PointL MirrorArmForDrag(geometry::PointL mouse, const ArmDragState& state);
// A locked cusp: the opposite control turned about the anchor as far as the dragged arm
// turned; with scaleLength its length follows the dragged arm's too.
geometry::PointL RotateArmForDrag(geometry::PointL mouse, int16_t scaleLength,
                                  const ArmDragState& state);

}  // namespace document
