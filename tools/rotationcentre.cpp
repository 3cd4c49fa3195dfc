// The Rotate/Skew tool's rotation centre: its marker on the selection, the drag that moves it
// and the hints of what lies under the pointer.
#include <algorithm>

#include "app/editcommands.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "document/walksteps.h"
#include "framework/mousetracker.h"
#include "framework/toolstate.h"
#include "graphics/marklist.h"
#include "tools/creationtool.h"
#include "tools/ribbontool.h"
#include "tools/runstate.h"
#include "tools/selectionhandles.h"
#include "tools/selecttool.h"

namespace tools {

using framework::GetDragState;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The sum is taken in 64 bits, so two coordinates near the 32-bit limit cannot overflow. Division
// truncates toward zero: 0 and 3 give 1, -3 and 0 give -1.
int32_t Middle(int32_t a, int32_t b) {
  return int32_t((int64_t{a} + b) / 2);
}

bool SameBounds(const BoundsL& a, const BoundsL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct RotationCentreKept : framework::CStatePart {
  CFeedback marker = {{0, 0}, 0, 0, graphics::MARKGLYPH_CENTRE};
};

RotationCentreKept& Kept() {
  return RunState<RotationCentreKept>(RunPart::kRotationCentre);
}

}  // namespace

CFeedback& RotationCentreMarker() {
  return Kept().marker;
}

// A shown marker wins, so a centre the user dragged is what the corners turn about. Otherwise it
// is the plain middle of the selection's bounds, without a symbol's own pivot offset, and {0, 0}
// with no selection.
PointL CRotateSkewTool::Pivot() const {
  const CFeedback& marker = RotationCentreMarker();
  if (marker.shown) return marker.point;
  const document::CSelection* selection = Selection();
  if (!selection) return {0, 0};
  const BoundsL& b = selection->selBounds;
  return {Middle(b.left, b.right), Middle(b.top, b.bottom)};
}

// Draws through a temporary mark, so the kept marker's point and shown state stay as they are.
// Callers must pair the calls: one at the old point to erase, one at the new point to show.
void CRotateSkewTool::DrawCentre(const PointL& point) {
  framework::CToolView* view = View();
  if (!view || !view->context || !HasInputFlag(framework::INPUT_ENABLED)) return;
  CFeedback mark;
  DrawFeedback(InitFeedback(mark, point, graphics::MARKGLYPH_CENTRE, 1), *view->context);
}

void CRotateSkewTool::HideCentre() {
  CFeedback& marker = RotationCentreMarker();
  // Erased before the shown state is cleared, while its point still tells where it was drawn.
  if (marker.shown) DrawCentre(marker.point);
  marker.shown = 0;
  // Right below left marks the bounds as unset; bounds that pass the order test in
  // PlaceRotationCentre can never equal them.
  m_markerBounds = {0, 0, -1, -1};
}

void CRotateSkewTool::PlaceRotationCentre() {
  document::CSelection* selection = Selection();
  const bool any = selection && document::CountSelected(*selection) > 0 &&
                   selection->selBounds.left <= selection->selBounds.right &&
                   selection->selBounds.top <= selection->selBounds.bottom;
  if (!any) {
    HideCentre();
    return;
  }
  CFeedback& marker = RotationCentreMarker();
  const BoundsL& b = selection->selBounds;
  // This early return keeps a dragged centre: TrackCentreDrag stores the current bounds in
  // m_markerBounds, so the marker is placed anew only once the bounds differ or it was hidden.
  if (marker.shown && SameBounds(b, m_markerBounds)) return;
  PointL centre = {Middle(b.left, b.right), Middle(b.top, b.bottom)};
  // The pivot is an offset from the middle: bounds from 100 to 300 with an x offset of 20 put the
  // marker at 220. With several symbols their own pivots are ignored.
  if (document::CountSelected(*selection) == 1) {
    const PointL offset = document::GetFirst(*selection)->PivotOffset();
    centre = {geometry::ClampToLong(int64_t{centre.x} + offset.x),
              geometry::ClampToLong(int64_t{centre.y} + offset.y)};
  }
  // The old mark must go before InitFeedback overwrites the point it was drawn at.
  if (marker.shown) DrawCentre(marker.point);
  InitFeedback(marker, centre, graphics::MARKGLYPH_CENTRE, 1);
  m_markerBounds = b;
  DrawCentre(marker.point);
}

void CRotateSkewTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  // The handles by their glyphs.
  DrawHandleMarks(this, view, ctx, framework::GlobalMarkList());
  const CFeedback& marker = RotationCentreMarker();
  if (!ctx || view != View() || !HasInputFlag(framework::INPUT_ENABLED) || !marker.shown) return;
  DrawFeedback(marker, *ctx);
}

// False leaves the press to be handled otherwise. On true the readout kind is changed, and the end
// of the drag or CancelCentreDrag has to restore it.
bool CRotateSkewTool::BeginCentreDrag(PointL point) {
  m_centreDrag = false;
  const CFeedback& marker = RotationCentreMarker();
  if (!marker.shown || !IsPointOnMark(point, marker)) return false;
  m_centreDrag = true;
  // During the drag m_dragCentre is where the mark is drawn, while marker.point keeps the old
  // place for a cancel.
  m_dragCentre = marker.point;
  m_savedReadout = ReadoutKind();
  SetReadoutKind(kCentreReadoutKind);
  framework::DragState& drag = GetDragState();
  // The drag starts from the marker's own point, not from the pressed pixel, so an off-centre
  // press adds no shift to the start.
  drag.origin = drag.current = marker.point;
  drag.bounds = {marker.point.x, marker.point.y, marker.point.x, marker.point.y};
  return true;
}

void CRotateSkewTool::TrackCentreDrag(int16_t phase) {
  framework::DragState& drag = GetDragState();
  // The tracked point (on the grid when snapping), with Control on an angle step.
  const PointL p = ConstrainedDragPoint();
  if (phase == framework::DRAG_MOVE || phase == framework::DRAG_END) {
    if (p != m_dragCentre) {
      // The marker follows the pointer (XOR: drawn again where it was, it goes).
      DrawCentre(m_dragCentre);
      m_dragCentre = p;
      DrawCentre(m_dragCentre);
    }
    drag.current = p;
    drag.bounds = {p.x, p.y, p.x, p.y};
    ShowTrackPosition(this);
  }
  if (phase != framework::DRAG_END) return;
  m_centreDrag = false;
  ShowHandles();
  // Only the end of the drag commits the point; until then the kept marker is untouched.
  RotationCentreMarker().point = m_dragCentre;
  document::CSelection* selection = Selection();
  if (selection) m_markerBounds = selection->selBounds;
  if (m_savedReadout >= 0) SetReadoutKind(m_savedReadout);
  m_savedReadout = -1;
  // With Shift the one selected symbol keeps the centre as its own pivot.
  framework::CToolView* view = View();
  // Shift is read when the drag ends, so its state at the press does not matter.
  if (!view || !selection || !framework::Tracking().shiftDown ||
      document::CountSelected(*selection) != 1)
    return;
  const PointL centre = m_dragCentre;
  document::CSelection* held = view->SuspendSelectionMarks();
  // Recorded before the symbol is replaced and changed, so that undo has the earlier state.
  app::RecordUndoBySymbolState(*selection, document::UNDO_TRANSFORMATION);
  document::EnumSelection(
      [&](document::CSelection& s, const document::CSymbol*) -> int16_t {
        document::CSymbol* own = document::ReplaceCurrentSymbol(s);
        if (!own) return 0;
        const BoundsL b = own->GetBounds();
        // Reverses the sum in PlaceRotationCentre: a centre dropped at x 220 on a symbol spanning
        // 100 to 300 is stored as 20.
        own->SetPivotOffset({geometry::ClampToLong(int64_t{centre.x} - Middle(b.left, b.right)),
                             geometry::ClampToLong(int64_t{centre.y} - Middle(b.top, b.bottom))});
        return 1;
      },
      *selection);
  view->ResumeSelectionMarks(held);
}

void CRotateSkewTool::CancelCentreDrag() {
  m_centreDrag = false;
  const PointL placed = RotationCentreMarker().point;
  // With the mark still at its old place nothing is drawn, as it already shows there.
  if (m_dragCentre != placed) {
    DrawCentre(m_dragCentre);
    DrawCentre(placed);
  }
  m_dragCentre = placed;
  if (m_savedReadout >= 0) SetReadoutKind(m_savedReadout);
  m_savedReadout = -1;
  ShowHandles();
}

HCURSOR CRotateSkewTool::GetCursor() {
  HCURSOR cursor = CRibbonTool::GetCursor();
  if (!HasInputFlag(framework::INPUT_DRAGGING)) {
    const CFeedback& marker = RotationCentreMarker();
    ShowSelectHints(
        this, marker.shown && IsPointOnMark(framework::Tracking().trackPoint.document, marker),
        cursor);
    return cursor;
  }
  if (m_plainDrag == PLAIN_MOVE) SnapMovedBoxToGrid(View(), m_dragBounds);
  return cursor;
}

}  // namespace tools
