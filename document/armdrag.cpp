/*
 * Works out where the opposite control point goes while its partner is dragged. InitArmDrag or
 * InitArmDragPoints must run first: they store the starting points, lengths and angle, which the
 * mirror and rotate functions only read. Each mouse position is therefore measured against the
 * start of the drag, and rounding does not build up from one move to the next.
 */
#include "document/armdrag.h"

#include <cmath>

#include "geometry/fixedtrig.h"

namespace document {

using geometry::PointD;
using geometry::PointL;

namespace {

bool Tiny(double v) {
  return v > -1e-10 && v < 1e-10;
}

int32_t Trunc(double v) {
  return geometry::TruncToLong(v);
}

PointL Truncated(PointD p) {
  return {Trunc(p.x), Trunc(p.y)};
}

// The opposite arm's length for a dragged arm at distance d from the anchor.
double OppositeLength(double d, const ArmDragState& s) {
  // Start lengths of 50 dragged and 100 opposite turn a distance of 75 into 150. A dragged arm of
  // no length has no ratio, so the opposite length stays, or follows d if both were zero.
  if (!s.draggedZero) return d * s.oppositeLength / s.draggedLength;
  return s.oppositeZero ? d : s.oppositeLength;
}

int16_t AngleOf(double dx, double dy) {
  return geometry::VectorAngle(Trunc(dx), Trunc(dy), 1, 1);
}

}  // namespace

int16_t InitArmDragPoints(PointL anchor, PointL dragged, PointL opposite, ArmDragState& state) {
  state.dragged = {double(dragged.x), double(dragged.y)};
  state.anchor = {double(anchor.x), double(anchor.y)};
  state.opposite = {double(opposite.x), double(opposite.y)};
  state.draggedLength =
      std::hypot(state.dragged.x - state.anchor.x, state.dragged.y - state.anchor.y);
  state.oppositeLength =
      std::hypot(state.anchor.x - state.opposite.x, state.anchor.y - state.opposite.y);
  state.draggedZero = Tiny(state.draggedLength) ? 1 : 0;
  state.oppositeZero = Tiny(state.oppositeLength) ? 1 : 0;
  state.startAngle = AngleOf(state.anchor.x - state.dragged.x, state.anchor.y - state.dragged.y);
  state.angleFixed = state.draggedZero;
  return state.startAngle;
}

int16_t InitArmDrag(const graphics::CMarkList& marks, uint16_t anchorIndex, uint16_t draggedIndex,
                    uint16_t oppositeIndex, ArmDragState& state) {
  return InitArmDragPoints(marks.Position(anchorIndex), marks.Position(draggedIndex),
                           marks.Position(oppositeIndex), state);
}

// With anchor (100,100), mouse (130,140) and start lengths 50 and 100, d is 50 and length 100,
// which gives (40,20). A mouse on the anchor has no direction and would divide by zero, so the
// anchor itself is returned.
PointL MirrorArmForDrag(PointL mouse, const ArmDragState& state) {
  const double mx = mouse.x - state.anchor.x, my = mouse.y - state.anchor.y;
  const double d = std::hypot(mx, my);
  if (Tiny(d)) return Truncated(state.anchor);
  const double length = OppositeLength(d, state);
  return Truncated({state.anchor.x - mx * length / d, state.anchor.y - my * length / d});
}

PointL RotateArmForDrag(PointL mouse, int16_t scaleLength, const ArmDragState& state) {
  if (state.angleFixed) return Truncated(state.opposite);
  const PointL anchor = Truncated(state.anchor);
  const int16_t turned = AngleOf(state.anchor.x - Trunc(mouse.x), state.anchor.y - Trunc(mouse.y));
  const int16_t delta =
      geometry::NormalizeAngleSum(turned, static_cast<int16_t>(-state.startAngle));
  PointL out;
  if (!scaleLength) {
    const PointL opposite = Truncated(state.opposite);
    geometry::RotatePointAbout(out, opposite.x, opposite.y, anchor.x, anchor.y, delta, 0, 0);
    return out;
  }
  const double d = std::hypot(mouse.x - state.anchor.x, mouse.y - state.anchor.y);
  const double length = OppositeLength(d, state);
  const int16_t towards =
      AngleOf(state.anchor.x - state.opposite.x, state.anchor.y - state.opposite.y);
  // The angle towards runs from the opposite control to the anchor; the half turn of 1800 makes it
  // point outward. A point laid length to the right of the anchor is then rotated by the sum.
  const int16_t a = geometry::NormalizeAngleSum(geometry::NormalizeAngleSum(delta, towards), 1800);
  geometry::RotatePointAbout(out, Trunc(state.anchor.x + length), anchor.y, anchor.x, anchor.y, a,
                             0, 0);
  return out;
}

}  // namespace document
