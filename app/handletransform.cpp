#include "app/handletransform.h"

#include <algorithm>
#include <cmath>

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "app/runstate.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"

namespace app {

using geometry::BoundsL;
using geometry::PointD;
using geometry::PointL;

namespace {

int16_t SnapTo45(int32_t angle) {
  return int16_t((angle + 225) / 450 * 450);
}

PointD Point(PointL p) {
  return {double(p.x), double(p.y)};
}

void Append(const geometry::AffineMatrix& step, geometry::AffineMatrix& m) {
  geometry::PremultiplyMatrix(step, m);
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct HandleTransformKept : framework::CStatePart {
  HandleDragState handleDrag;
};

HandleTransformKept& Kept() {
  return RunState<HandleTransformKept>(RunPart::kHandleTransform);
}

}  // namespace

HandleDragState& HandleDrag() {
  return Kept().handleDrag;
}

int16_t ConstrainHandleAngle(int16_t angle, bool control, int16_t constraint) {
  // A turn backwards is taken as the same turn forwards first, so that the integer division
  // of the snapping rounds to the nearest step on both sides of 0.
  const int32_t a = ((int32_t{angle} % 3600) + 3600) % 3600;
  if (control) return SnapTo45(a);
  if (constraint == 0) return int16_t(a);
  const int32_t c = constraint >= 1801 ? 3600 - constraint : constraint;
  if (c <= 0) return int16_t(a);
  return int16_t(c * ((c / 2 + a) / c));
}

BoundsL ComputeHandleTransform(const HandleDragState& drag, uint16_t handleCode,
                               geometry::TransformRecord& transform,
                               document::CViewRecord* commitTo) {
  geometry::AffineMatrix& m = transform.matrix;
  Append({1, 0, 0, 1, double(int64_t{drag.pivot.x} - drag.oldPivot.x),
          double(int64_t{drag.pivot.y} - drag.oldPivot.y)},
         m);
  const uint8_t kind = uint8_t(handleCode >> 8);
  const bool skewX = kind == HANDLE_TOP || kind == HANDLE_BOTTOM;
  const bool skewY = kind == HANDLE_LEFT || kind == HANDLE_RIGHT;
  BoundsL rect = drag.anchor;
  int16_t rotation = 0;
  if (!skewX && !skewY) {
    const int32_t to =
        geometry::VectorAngle(drag.current.x - drag.pivot.x, drag.current.y - drag.pivot.y, 1, 1);
    const int32_t from =
        geometry::VectorAngle(drag.origin.x - drag.pivot.x, drag.origin.y - drag.pivot.y, 1, 1);
    rotation = ConstrainHandleAngle(int16_t(to - from), drag.control, drag.constraint);
    geometry::AffineMatrix turn = geometry::kIdentityMatrix;
    geometry::RotateMatrixTenths(turn, rotation, Point(drag.pivot));
    Append(turn, m);
  } else {
    const PointL o = drag.origin, c = drag.current;
    double sx = 1, sy = 1;
    if ((kind == HANDLE_TOP && c.y < o.y) || (kind == HANDLE_BOTTOM && c.y > o.y)) sy = -1;
    if ((kind == HANDLE_LEFT && c.x < o.x) || (kind == HANDLE_RIGHT && c.x > o.x)) sx = -1;
    rect = {std::min(o.x, c.x), std::min(o.y, c.y), std::max(o.x, c.x), std::max(o.y, c.y)};
    if (skewX) {
      rect.left = drag.anchor.left;
      rect.right = drag.anchor.right;
    } else {
      rect.top = drag.anchor.top;
      rect.bottom = drag.anchor.bottom;
    }
    // A zero extent counts as 1; an old extent of 0 leaves that axis unscaled.
    double newWidth = double(int64_t{rect.right} - rect.left);
    double newHeight = double(int64_t{rect.bottom} - rect.top);
    if (newWidth == 0) newWidth = 1;
    if (newHeight == 0) newHeight = 1;
    double oldWidth = double(int64_t{drag.selection.right} - drag.selection.left);
    double oldHeight = double(int64_t{drag.selection.bottom} - drag.selection.top);
    if (oldWidth == 0) oldWidth = newWidth;
    if (oldHeight == 0) oldHeight = newHeight;
    geometry::AffineMatrix scale = geometry::kIdentityMatrix;
    geometry::ScaleMatrixAbout(Point(o), sx * newWidth / oldWidth, sy * newHeight / oldHeight,
                               scale);
    Append(scale, m);
    int16_t skew = geometry::NormalizeAngleSum(geometry::VectorAngle(c.x - o.x, o.y - c.y, 1, 1),
                                               int16_t(skewX ? 2700 : 0));
    if (drag.control) skew = SnapTo45(skew);
    if (skew != 900 && skew != 2700) {
      const int32_t a = skew > 1800 ? skew - 3600 : skew;
      const double t = std::tan(a * geometry::kRadiansPerTenth);
      geometry::AffineMatrix shear = geometry::kIdentityMatrix;
      geometry::ShearMatrixAbout(Point(o), t, skewX, shear);
      Append(shear, m);
    }
  }
  if (!commitTo) return rect;
  if (!drag.duplicate && geometry::IsIdentityMatrix(m) &&
      geometry::TransformExtrasEmpty(transform.warps))
    return rect;
  document::CViewRecord& view = *commitTo;
  framework::CToolBase* tool = framework::GetCurrentTool();
  const int16_t flag = drag.duplicate ? 1 : 0;
  document::CSelection* marks = view.SuspendSelectionMarks();
  if (tool) tool->SuspendFeedback(flag);
  RecordUndoByGeometry(view.selection, document::UNDO_TRANSFORMATION);
  ApplyTransformToSelection(view, transform);
  MarkTransformChanged(view);
  if (!skewX && !skewY) AppendRotationToHistory(rotation, 9, TransformationHistory());
  foundation::SelectionStateContext().NotifyChange(nullptr);
  if (tool) tool->ResumeFeedback(flag);
  view.ResumeSelectionMarks(marks);
  return rect;
}

}  // namespace app
