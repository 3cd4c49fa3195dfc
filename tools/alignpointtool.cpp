/*
 * Lets the user move the alignment point by clicks and drags, passing each position through the
 * data shared with the dialog. Feedback is toggled, since a second identical drawing erases the
 * first, so the flags for the path, the boxes and the whole must match what is on the screen.
 * Activate draws the parts, the mouse handlers move them through MoveAlignmentPoint, and Release
 * draws them once more to remove them. Anything that changes a drawn position has to erase it
 * first.
 */
#include "tools/alignpointtool.h"

#include "document/pathnodes.h"
#include "document/symbol.h"
#include "framework/tool.h"
#include "graphics/rendercontext.h"
#include "tools/creationtool.h"
#include "tools/modetable.h"
#include "tools/pathfeedback.h"
#include "tools/ribboncommands.h"
#include "tools/runstate.h"

namespace tools {

namespace {

constexpr int16_t kBoxPen = 6;

// The nearest point of the path, in the coordinates the path is drawn in.
void PlaceOnPath(AlignmentDialogData& data, geometry::PointL point) {
  // Without a path the point is taken as it is.
  if (!data.path) {
    data.point = point;
    return;
  }
  const geometry::AffineMatrix& m = data.path->GetTransform().matrix;
  geometry::PointL local = point;
  // The search runs in the path's own coordinates, so the point goes through the inverse matrix
  // first and the result comes back through the matrix.
  geometry::TransformPointsInverse(&local, 1, m);
  document::NearestPathSegment nearest;
  // When no segment is found, the data keeps its earlier point.
  if (!document::FindNearestPathSegment(data.path, local, nearest)) return;
  geometry::PointL placed = nearest.nearest;
  geometry::TransformPoints(&placed, 1, m);
  data.point = placed;
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct AlignPointToolKept : framework::CStatePart {
  AlignmentDialogData alignmentDialog;
};

AlignPointToolKept& Kept() {
  return RunState<AlignPointToolKept>(RunPart::kAlignPointTool);
}

}  // namespace

AlignmentDialogData& AlignmentDialog() {
  return Kept().alignmentDialog;
}

// Covers a tool that is destroyed while it still holds its cursor.
CAlignPointTool::~CAlignPointTool() {
  graphics::DestroyCursorHandle(m_cursor);
}

void CAlignPointTool::Activate(HWND window) {
  ActivateInMode(this, window, kAlignOriginMode);
  const AlignmentDialogData& dialog = AlignmentDialog();
  // Nothing has been drawn yet, so m_shown stays false and the mouse and paint handlers do
  // nothing.
  if (!dialog.open) {
    if (View()) View()->RestoreDefaultTool();
    return;
  }
  // A second activation must not draw again, as that would erase what shows. The marker takes the
  // dialog's point before its first drawing.
  if (!m_shown) {
    m_shown = true;
    DrawPath();
    DrawBoxes();
    InitFeedback(m_marker, dialog.point, kAlignMarkerKind, 1);
    DrawMarker();
  }
  m_cursor.resourceId = kAlignPointCursor;
  graphics::LoadCursorHandle(m_cursor);
}

void CAlignPointTool::Release() {
  graphics::DestroyCursorHandle(m_cursor);
  if (m_shown) {
    // The path and the boxes are erased only while their flags say they show. The marker has no
    // flag of its own: it shows as long as m_shown is set.
    if (m_path) DrawPath();
    DrawMarker();
    if (m_boxes) DrawBoxes();
    m_shown = false;
  }
  AlignmentDialogData& dialog = AlignmentDialog();
  if (dialog.window) {
    // Each button is a child of another dialog item, so the item is looked up first and then the
    // button inside it. Either lookup may find nothing.
    for (const auto& [item, button] : kChoosePointItems) {
      HWND holder = GetDlgItem(dialog.window, item);
      if (HWND control = holder ? GetDlgItem(holder, button) : 0)
        SendMessage(control, BM_SETCHECK, 0, 0);
    }
  }
  dialog.choosePointActive = false;
  ReleaseTool(this);
}

int16_t CAlignPointTool::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  return HandleSelectAllReturnEvent(this, id, code);
}

void CAlignPointTool::OnClick() {
  if (!m_shown) return;
  // The boxes go before the move because placePoint may lay out new pieces; afterwards the old
  // boxes could no longer be drawn the same way to erase them.
  if (m_boxes) DrawBoxes();
  MoveAlignmentPoint(framework::GetDragState().tracked);
  DrawBoxes();
}

void CAlignPointTool::OnDrag(int16_t phase) {
  if (!m_shown) return;
  // The tracked point of the drag.
  geometry::PointL at = framework::Tracking().trackPoint.document;
  // A press takes the boxes away, moves in between shift the marker, and the end of the drag draws
  // the boxes for the pieces as they are then.
  switch (phase) {
    case 0:
      // A guide under the pointer takes the press.
      if (!framework::HandleHitPoint(View(), at)) {
        if (m_boxes) DrawBoxes();
        MoveAlignmentPoint(at);
      }
      break;
    case 1:
      MoveAlignmentPoint(at);
      break;
    default:
      MoveAlignmentPoint(at);
      if (!m_boxes) DrawBoxes();
      break;
  }
  ShowTrackPosition(this);
}

HCURSOR CAlignPointTool::GetCursor() {
  // The base class is asked first even when the tool's own cursor replaces its answer.
  HCURSOR cursor = CTool::GetCursor();
  return m_cursor.handle ? m_cursor.handle : cursor;
}

void CAlignPointTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  if (!ctx || view != View()) return;
  CTool::PaintFeedback(view, ctx);
  if (!m_shown) return;
  // The repaint took everything away: what shows is drawn again.
  if (m_path) DrawPathFeedback(view, AlignmentDialog().path);
  if (m_boxes) {
    // DrawBoxes flips the flag, so it is cleared first and ends up true again. The path above is
    // drawn directly for the same reason: DrawPath would flip m_path.
    m_boxes = false;
    DrawBoxes();
  }
  DrawFeedback(m_marker, *ctx);
}

void CAlignPointTool::MoveAlignmentPoint(geometry::PointL point) {
  // Erased at the old point before the data changes. The marker keeps its own copy of the point,
  // so the next erase does not depend on what the dialog holds by then.
  DrawMarker();
  AlignmentDialogData& dialog = AlignmentDialog();
  (dialog.placePoint ? dialog.placePoint : &PlaceOnPath)(dialog, point);
  m_marker.point = dialog.point;
  DrawMarker();
}

void CAlignPointTool::DrawPath() {
  const AlignmentDialogData& dialog = AlignmentDialog();
  // m_path is left alone when there is no path, so Release has nothing to erase.
  if (!dialog.path) return;
  DrawPathFeedback(View(), dialog.path);
  m_path = !m_path;
}

void CAlignPointTool::DrawBoxes() {
  m_boxes = !m_boxes;
  DrawAlignmentBoxes(View(), AlignmentDialog().pieces);
}

void DrawAlignmentBoxes(framework::CToolView* view, const std::vector<AlignmentPiece>& pieces) {
  if (!view || !view->context || pieces.empty()) return;
  graphics::CRenderContext& ctx = *view->context;
  const int16_t rop = ctx.RasterOp();
  SelectFeedbackPen(view, kBoxPen);
  for (const AlignmentPiece& piece : pieces) {
    const geometry::BoundsL& r = piece.rect;
    // The four corners are transformed one by one, so a rotated piece is drawn as a slanted box
    // and not as its upright bounds. The raster operation is saved before the pen is chosen and
    // put back at the end.
    geometry::PointL corners[4] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    geometry::TransformPoints(corners, 4, piece.matrix);
    ctx.DrawPolyline(corners, 4, true);
  }
  ctx.SetRasterOp(rop);
}

void CAlignPointTool::DrawMarker() {
  framework::CToolView* view = View();
  if (view && view->context) DrawFeedback(m_marker, *view->context);
}

}  // namespace tools
