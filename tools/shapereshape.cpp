/*
 * Reshapes one selected rectangle, ellipse or dimension by dragging its markers. Attach takes up
 * the symbol and opens an undo group; a press finds the grabbed marker, a move goes through
 * DragPoint, ToShape and MoveMarker, and the release calls PrepareChange and then ApplyChange on
 * the private symbol, or Restore. The derived tools supply markers, feedback and the change.
 * Feedback is XOR, so a drawing is erased by repeating it with the same state, before a marker or
 * the grabbed index changes. Markers are in the symbol's coordinates, drag points in the
 * document's.
 */
#include "tools/shapereshape.h"

#include <algorithm>

#include "app/editcommands.h"
#include "document/dimension.h"
#include "document/dimensiondirection.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "geometry/fixedtrig.h"
#include "geometry/matrix.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "tools/creationtool.h"
#include "tools/dimensiontool.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/reshapetools.h"
#include "tools/toolcursors.h"

namespace tools {

using framework::GetDragState;
using geometry::BoundsL;
using geometry::PointL;

// The differences are taken in 64 bits, since two far apart 32-bit edges can overflow, and the
// result is clamped. In a rectangle from (0, 0) to (100, 60) a marker at (20, 12) gives 24; one at
// (90, 80) is limited by the height 60 and gives 120.
int32_t RoundingFromMarker(const BoundsL& rect, PointL marker) {
  const int64_t dx = std::max<int64_t>(0, int64_t{marker.x} - rect.left);
  const int64_t dy = std::max<int64_t>(0, int64_t{marker.y} - rect.top);
  const int64_t width = std::max<int64_t>(0, int64_t{rect.right} - rect.left);
  const int64_t height = std::max<int64_t>(0, int64_t{rect.bottom} - rect.top);
  return geometry::ClampToLong(2 * std::min({dx, dy, width, height}));
}

// Places the marker on the diagonal from the corner, so both distances in RoundingFromMarker are
// equal: a rounding of 24 at corner (0, 0) puts it at (12, 12), which reads back as 24.
PointL RoundingMarker(const BoundsL& rect, int32_t rounding) {
  return {geometry::ClampToLong(int64_t{rect.left} + rounding / 2),
          geometry::ClampToLong(int64_t{rect.top} + rounding / 2)};
}

// Writes the moved marker back into the caller's array, so the array is both input and result. For
// a rectangle from (0, 0) to (200, 100) the centre is (100, 50): a marker taken to (150, 50) lies
// 50 from it against an outline at 100 and makes a pie, one at (230, 50) lies 130 away and makes
// an arc.
int16_t EllipseKindFromMarkers(const BoundsL& rect, PointL markers[2], int16_t grabbed,
                               PointL origin) {
  const PointL c = {static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2),
                    static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2)};
  const int32_t hw = static_cast<int32_t>((int64_t{rect.right} - rect.left) / 2);
  const int32_t hh = static_cast<int32_t>((int64_t{rect.bottom} - rect.top) / 2);
  // The grabbed number counts from 1 here; any value but 1 moves the second marker.
  PointL& moved = markers[grabbed == 1 ? 0 : 1];
  moved = origin;
  if (markers[0] == markers[1]) {
    markers[0] = markers[1] = {c.x, rect.top};
    return ELLIPSE_WHOLE;
  }
  const int16_t a = geometry::VectorAngle(geometry::ClampToLong(int64_t{moved.x} - c.x),
                                          geometry::ClampToLong(int64_t{moved.y} - c.y), hw, hh);
  // The outline point in the marker's direction, relative to the centre; its distance is therefore
  // measured from (0, 0), while the marker's is measured from c.
  const PointL e = {geometry::MulCos(a, hw), geometry::MulSin(a, hh)};
  const uint32_t r = geometry::PointDistance(c, moved);
  const uint32_t outline = geometry::PointDistance({0, 0}, e);
  return r <= outline ? ELLIPSE_PIE : ELLIPSE_ARC;
}

int16_t EllipseRibbonState(int16_t kind) {
  switch (kind) {
    case ELLIPSE_WHOLE:
      return 50;
    case ELLIPSE_PIE:
      return 51;
    default:
      return 52;
  }
}

// --- The shape reshape tools ------------------------------------------------------------

namespace {

// Null while the tool has no view; callers test for it before using the selection.
document::CSelection* SelectionOf(const CTool* tool) {
  return tool->View() ? &tool->View()->selection : nullptr;
}

CFeedback Probe(PointL point) {
  CFeedback probe;
  return InitFeedback(probe, point, 1, 1);
}

}  // namespace

CShapeReshapeTool::~CShapeReshapeTool() = default;

// Undoes the symbol's transform, the opposite of what is done to MarkerAt's points before they are
// shown or hit. Without a symbol the point comes back unchanged.
PointL CShapeReshapeTool::ToShape(PointL point) const {
  if (const document::CSymbol* symbol = m_symbol.Get()) {
    geometry::TransformPointsInverse(&point, 1, symbol->GetTransform().matrix);
  }
  return point;
}

// Refills the global mark list from the markers, moved into document coordinates. It runs after
// Attach and after each release of a grabbed marker, when the markers may sit elsewhere; without a
// symbol the list is left empty.
void CShapeReshapeTool::ShowMarkers() {
  graphics::CMarkList& marks = framework::GlobalMarkList();
  framework::CToolView* view = View();
  graphics::CMarkListGuard guard(marks, view ? view->context : nullptr, 1);
  marks.Clear();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED |
                                       framework::MARKLIST_TOOL_SHOWN));
  const document::CSymbol* symbol = m_symbol.Get();
  if (!symbol) return;
  for (int16_t i = 0; i < MarkerCount(); ++i) {
    PointL at = MarkerAt(i);
    // Count() - 1 is the last mark's index, or -1 for an empty list, so the marks keep the
    // markers' order. A failed insertion is ignored: hit testing asks MarkerAt, not this list, so
    // the marker can still be grabbed.
    geometry::TransformPoints(&at, 1, symbol->GetTransform().matrix);
    (void)marks.InsertAfter(int32_t(marks.Count()) - 1, 2, &at, 1);
  }
}

void CShapeReshapeTool::Attach() {
  CTool::Attach();
  const document::CSelection* selection = SelectionOf(this);
  const document::CSymbol* symbol = selection && document::CountSelected(*selection) == 1
                                        ? document::GetFirst(*selection)
                                        : nullptr;
  // TakeUpSymbol runs before m_symbol is shared, so an override must read its parameter and not
  // Symbol(). On refusal the tool gives way to the default one with no symbol held and no undo
  // group opened.
  if (!symbol || !IsAvailable() || !TakeUpSymbol(*symbol)) {
    if (View()) View()->RestoreDefaultTool();
    return;
  }
  m_symbol.Share(symbol);
  FollowWireframe(true);
  // What the tool commits until it goes undoes as one step; a group without a record is
  // dropped when it closes.
  if (document::CUndoManager* history = document::GetActiveHistory()) {
    history->BeginUndoGroup();
    // Remembered so that Detach ends a group just when Attach began one.
    m_groupOpen = true;
  }
  ShowMarkers();
}

void CShapeReshapeTool::Detach() {
  // A running drag is cancelled first, while the symbol and the view that DrawFeedback needs to
  // erase with are still there. The test matters: without a grabbed marker OnCancel would ask for
  // the default tool instead.
  if (m_grabbed >= 0) OnCancel();
  if (m_groupOpen) {
    m_groupOpen = false;
    if (document::CUndoManager* history = document::GetActiveHistory()) {
      history->EndUndoGroup();
      history->UpdateUndoState();
    }
  }
  {
    graphics::CMarkList& marks = framework::GlobalMarkList();
    graphics::CMarkListGuard guard(marks, View() ? View()->context : nullptr, 1);
    marks.Clear();
  }
  // Comes before the release because it still reads the bounds of the symbol shown as a wireframe,
  // which the tool's reference may be keeping alive.
  FollowWireframe(false);
  m_symbol.Release();
  CTool::Detach();
}

// Answers the point commands with 0 itself while the tool is current, for execution and queries
// alike, so the base class does not see them. Whatever is not handled here goes on to the base
// class.
int16_t CShapeReshapeTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  const bool asked = code == framework::EVT_EXECUTE || code == framework::EVT_QUERY ||
                     code == framework::EVT_QUERY_CHECKED;
  if (asked && IsCurrent()) {
    if (id >= CMD_ADD_POINT && id <= CMD_SYMMETRICAL) return 0;
    if (id == CMD_RESHAPE_WIREFRAME) {
      const ReshapeState& st = GetReshapeState();
      if (code == framework::EVT_QUERY_CHECKED) return st.wireframe && !st.wireframeForbidden;
      if (st.wireframeForbidden) return 0;
      if (code == framework::EVT_QUERY) return 1;
      SwitchReshapeWireframe();
      // Passing true does not force the wireframe on; it applies whatever the switch now says, so
      // this one call serves both directions.
      FollowWireframe(true);
      return 1;
    }
  }
  return CTool::HandleEvent(id, code, control, sender);
}

void CShapeReshapeTool::FollowWireframe(bool on) {
  // With Reshape Wireframe on (and not forbidden) the reshaped shape symbol draws as its
  // outline while the tool holds it.
  const ReshapeState& st = GetReshapeState();
  const document::CSymbol* symbol = m_symbol.Get();
  const document::CSymbol* wanted =
      on && st.wireframe && !st.wireframeForbidden && document::GetShapeOfShapeSymbol(symbol)
          ? symbol
          : nullptr;
  const document::CSymbol* shown = document::WireframeSymbol();
  // Nothing to do when the same symbol is already shown, which also saves a repaint.
  if (wanted == shown) return;
  geometry::BoundsL area = geometry::kEmptyBounds;
  // The area covers the symbol losing its wireframe as well as the one gaining it. After a commit
  // these can be two different symbols, and both places must be repainted.
  if (shown) area = shown->GetBounds();
  document::SetWireframeSymbol(wanted);
  if (wanted) (void)geometry::UnionBounds(area, wanted->GetBounds(), area);
  if (View() && !geometry::IsRectEmptyL(area)) View()->InvalidateChangedArea(area, 0);
}

// Draws in the symbol's coordinates by pushing its transform, so the derived tools can pass their
// markers as they stand. The transform is popped just when it was pushed, and a failed push draws
// nothing.
void CShapeReshapeTool::DrawFeedback() {
  framework::CToolView* view = View();
  graphics::CRenderContext* ctx = view ? view->context : nullptr;
  const document::CSymbol* symbol = m_symbol.Get();
  if (!ctx || !symbol) return;
  SelectFeedbackPen(view, 2);
  const geometry::TransformRecord& transform = symbol->GetTransform();
  const bool pushed = !geometry::IsIdentityTransformRecord(transform);
  if (pushed && !ctx->PushTransformRecord(transform)) return;
  DrawShapeFeedback(*ctx);
  if (pushed) ctx->PopTransform();
}

// Tests the pointer against the markers in document coordinates, as the press does in OnDrag, so
// the cursor announces a grab where a press would make one. A null from ShapeCursor leaves the
// base class's cursor.
HCURSOR CShapeReshapeTool::GetCursor() {
  HCURSOR cursor = CTool::GetCursor();
  const document::CSymbol* symbol = m_symbol.Get();
  const PointL p = framework::Tracking().trackPoint.document;
  bool over = false;
  for (int16_t i = 0; symbol && i < MarkerCount() && !over; ++i) {
    PointL at = MarkerAt(i);
    geometry::TransformPoints(&at, 1, symbol->GetTransform().matrix);
    over = IsPointOnMark(p, Probe(at)) != 0;
  }
  if (HCURSOR own = ShapeCursor(over)) cursor = own;
  return cursor;
}

HCURSOR CRectangleReshapeTool::ShapeCursor(bool overMarker) const {
  // The rounding cursor over the marker, the reshape tools' own elsewhere.
  return ToolCursor(ToolCursorFamily::kReshape, overMarker ? 5 : 1);
}

HCURSOR CEllipseReshapeTool::ShapeCursor(bool) const {
  // While a drag makes a pie or an arc, its cursor.
  if (!m_dragging) return 0;
  // Reads the ribbon state that MoveMarker publishes, so the cursor follows the kind the drag
  // makes at the moment; the whole ellipse has no cursor of its own here.
  const int16_t state = ReshapeRibbonState().shapeState;
  return state == 51   ? ToolCursor(ToolCursorFamily::kReshape, 3)
         : state == 52 ? ToolCursor(ToolCursorFamily::kReshape, 4)
                       : HCURSOR(0);
}

void CShapeReshapeTool::OnDrag(int16_t phase) {
  framework::DragState& drag = GetDragState();
  switch (phase) {
    case framework::DRAG_BEGIN: {
      drag.origin = drag.current = drag.tracked;
      m_grabbed = -1;
      const document::CSymbol* symbol = m_symbol.Get();
      // The first marker hit wins, so of two that overlap the lower index is grabbed. A press
      // beside them leaves -1, and the move and end phases then do no more than call the base
      // class.
      for (int16_t i = 0; symbol && i < MarkerCount() && m_grabbed < 0; ++i) {
        PointL at = MarkerAt(i);
        geometry::TransformPoints(&at, 1, symbol->GetTransform().matrix);
        if (IsPointOnMark(drag.origin, Probe(at))) m_grabbed = i;
      }
      // The first drawing of the XOR feedback; the first move erases it, or the release if there
      // was no move.
      if (m_grabbed >= 0) DrawFeedback();
      break;
    }
    case framework::DRAG_MOVE:
      if (m_grabbed < 0 || DragPoint() == drag.current) break;
      // Erases with the old marker position, so it must stand before MoveMarker; the second call
      // then draws the new one.
      DrawFeedback();
      drag.current = DragPoint();
      MoveMarker(m_grabbed, ToShape(drag.current));
      DrawFeedback();
      break;
    case framework::DRAG_END: {
      if (m_grabbed < 0) break;
      // Takes the feedback off the screen before PrepareChange, which for an ellipse ends the
      // dragging state that the drawing depends on.
      DrawFeedback();
      document::CSelection* selection = SelectionOf(this);
      // Must run while m_grabbed is still set: the ellipse tool asks Grabbed() which marker was
      // moved when it builds its shape.
      const bool change = PrepareChange();
      m_grabbed = -1;
      if (change && selection && View()) {
        framework::CToolView* view = View();
        document::CSelection* handle = view->SuspendSelectionMarks();
        // Recorded before the walk below replaces the symbol, so that the step holds the state
        // from before the change.
        app::RecordUndoBySymbolState(*selection, document::UNDO_RESHAPE);
        document::EnumSelection(
            [&](document::CSelection& walked, const document::CSymbol*) -> int16_t {
              document::CSymbol* own = document::ReplaceCurrentSymbol(walked);
              // Without a private symbol there is nothing to write to, and the walk ends.
              if (!own) return 0;
              ApplyChange(*own);
              return 1;
            },
            *selection);
        selection->Commit();
        view->InvalidateChangedArea(selection->TakeRepaintArea(), 0);
        view->ResumeSelectionMarks(handle);
        // The selection may now hold another symbol than the one taken up. Sharing and taking up
        // that one makes the next drag start from the changed shape, and moves the wireframe to
        // it.
        m_symbol.Share(document::GetFirst(*selection));
        if (m_symbol.Get()) TakeUpSymbol(*m_symbol.Get());
        FollowWireframe(true);
      } else {
        Restore();
      }
      ShowMarkers();
      break;
    }
    default:
      break;
  }
  CTool::OnDrag(phase);
}

PointL CShapeReshapeTool::DragPoint() const {
  return GetDragState().tracked;
}

// Two stages: during a drag it erases the feedback, puts the markers back and stays attached; with
// nothing grabbed it leaves the tool. The feedback goes before m_grabbed is reset because its look
// can depend on the grabbed marker.
void CShapeReshapeTool::OnCancel() {
  if (m_grabbed < 0) {
    if (View()) View()->RestoreDefaultTool();
    return;
  }
  DrawFeedback();
  m_grabbed = -1;
  Restore();
}

void CShapeReshapeTool::OnDoubleClick() {
  if (View()) View()->RestoreDefaultTool();
}

void CShapeReshapeTool::OnViewRepaint(framework::CToolView* view) {
  // The repaint has wiped the XOR drawing, so it is drawn again; otherwise the next erasing call
  // would leave a stray outline.
  if (view == View() && m_grabbed >= 0) DrawFeedback();
}

bool CShapeSymbolReshapeTool::TakeUpSymbol(const document::CSymbol& symbol) {
  const document::CShape* shape = document::GetShapeOfShapeSymbol(&symbol);
  return shape && TakeUp(*shape);
}

// Holds the built shape until ApplyChange. Null means either that nothing changes or that the
// shape could not be allocated; OnDrag then restores the markers and records no undo step.
bool CShapeSymbolReshapeTool::PrepareChange() {
  m_built.Set(BuildShape());
  return m_built.Get() != nullptr;
}

void CShapeSymbolReshapeTool::ApplyChange(document::CSymbol& own) {
  document::SetSymbolShape(&own, m_built.Mutable());
  // The built shape serves one change; the tool gives up its reference once the symbol has it.
  m_built.Release();
}

// --- Rectangle Reshape --------------------------------------------------------------------

int16_t CRectangleReshapeTool::IsAvailable() const {
  // Availability may be asked before the tool has a view of its own, so the active view stands in.
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  return view && IsSingleRectangleForReshape(&view->selection) ? 1 : 0;
}

void CRectangleReshapeTool::Activate(HWND window) {
  ApplyModeHints(MODE_RECTANGLE_RESHAPE);
  SelectTool(this, window);
  framework::SetModeText(&framework::GetStatusLine(), MODE_RECTANGLE_RESHAPE);
}

bool CRectangleReshapeTool::TakeUp(const document::CShape& shape) {
  // The type is checked before the static_cast, which checks nothing itself.
  if (shape.ShapeType() != document::SHAPE_RECT) return false;
  const auto& rect = static_cast<const document::CRectShape&>(shape);
  m_rect = rect.Rect();
  m_rounding = rect.Rounding();
  m_marker = RoundingMarker(m_rect, m_rounding);
  return true;
}

void CRectangleReshapeTool::DrawShapeFeedback(graphics::CRenderContext& ctx) {
  // Computed from the marker by the same function as in BuildShape, so the preview shows the
  // rounding that the release will commit.
  const int32_t rounding = RoundingFromMarker(m_rect, m_marker);
  if (rounding != 0) {
    ctx.DrawRoundRect(m_rect, rounding, rounding);
  } else {
    ctx.DrawRectangle(m_rect);
  }
}

document::CShape* CRectangleReshapeTool::BuildShape() {
  const int32_t rounding = RoundingFromMarker(m_rect, m_marker);
  // Compares roundings, not marker positions: with a rounding of 24 in a rectangle at (0, 0), a
  // marker dragged from (12, 12) to (12, 40) still gives 24, and nothing is committed.
  if (rounding == m_rounding) return nullptr;
  return foundation::TryNewShared<document::CRectShape>(m_rect, rounding);
}

// --- Ellipse Reshape ----------------------------------------------------------------------

namespace {

// Projects a point from the centre onto the outline: for a rectangle from (0, 0) to (200, 100),
// the point (150, 50) becomes (200, 50).
PointL OnOutline(const BoundsL& rect, PointL toward) {
  const PointL c = {static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2),
                    static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2)};
  const int32_t hw = static_cast<int32_t>((int64_t{rect.right} - rect.left) / 2);
  const int32_t hh = static_cast<int32_t>((int64_t{rect.bottom} - rect.top) / 2);
  const int16_t a = geometry::VectorAngle(geometry::ClampToLong(int64_t{toward.x} - c.x),
                                          geometry::ClampToLong(int64_t{toward.y} - c.y), hw, hh);
  return {geometry::ClampToLong(int64_t{c.x} + geometry::MulCos(a, hw)),
          geometry::ClampToLong(int64_t{c.y} + geometry::MulSin(a, hh))};
}

void PublishEllipseState(int16_t kind) {
  CReshapeRibbonState& ribbon = ReshapeRibbonState();
  const int16_t state = EllipseRibbonState(kind);
  // Called on every move of a drag, so listeners are told just when the state really changes.
  if (ribbon.shapeState == state) return;
  ribbon.shapeState = state;
  ribbon.NotifyChange(nullptr);
}

}  // namespace

int16_t CEllipseReshapeTool::IsAvailable() const {
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  return view && IsSingleEllipseForReshape(&view->selection) ? 1 : 0;
}

void CEllipseReshapeTool::Activate(HWND window) {
  ApplyModeHints(MODE_ELLIPSE_RESHAPE);
  SelectTool(this, window);
  framework::SetModeText(&framework::GetStatusLine(), MODE_ELLIPSE_RESHAPE);
}

bool CEllipseReshapeTool::TakeUp(const document::CShape& shape) {
  if (shape.ShapeType() != document::SHAPE_ELLIPSE) return false;
  const auto& ellipse = static_cast<const document::CEllipseShape&>(shape);
  m_rect = ellipse.Rect();
  switch (ellipse.ArcKind()) {
    case document::ARC_FULL:
      m_kind = ELLIPSE_WHOLE;
      // While the kind is whole, OutlineMarker uses the top centre and does not read these two.
      m_markers[0] = m_markers[1] = {ellipse.Start().x, ellipse.Start().y};
      break;
    case document::ARC_OPEN_REVERSED:
      // The reversed arc is the same arc from its other end.
      m_kind = ELLIPSE_ARC;
      m_markers[0] = ellipse.End();
      m_markers[1] = ellipse.Start();
      break;
    case document::ARC_PIE:
      m_kind = ELLIPSE_PIE;
      m_markers[0] = ellipse.Start();
      m_markers[1] = ellipse.End();
      break;
    default:
      m_kind = ELLIPSE_ARC;
      m_markers[0] = ellipse.Start();
      m_markers[1] = ellipse.End();
      break;
  }
  m_dragging = false;
  PublishEllipseState(m_kind);
  // At rest the hints are those of the whole ellipse whatever the kind, while the ribbon gets the
  // real kind.
  ShowSubModeHints(ELLIPSE_WHOLE);
  return true;
}

PointL CEllipseReshapeTool::OutlineMarker(int16_t index) const {
  if (m_kind == ELLIPSE_WHOLE) {
    return {static_cast<int32_t>((int64_t{m_rect.left} + m_rect.right) / 2), m_rect.top};
  }
  return OnOutline(m_rect, m_markers[index == 0 ? 0 : 1]);
}

PointL CEllipseReshapeTool::MarkerAt(int16_t index) const {
  return OutlineMarker(index);
}

// Starts from the markers as taken up and moves the grabbed one to the point, so earlier moves
// leave no trace. On a whole ellipse from (0, 0) to (200, 100) both start at (100, 0); dragging to
// (150, 50) leaves the second there and makes a pie.
int16_t CEllipseReshapeTool::KindAt(PointL point, PointL markers[2]) const {
  markers[0] = OutlineMarker(0);
  markers[1] = m_kind == ELLIPSE_WHOLE ? markers[0] : OutlineMarker(1);
  return EllipseKindFromMarkers(m_rect, markers, Grabbed() == 0 ? 1 : 2, point);
}

// Keeps the dragged point apart and leaves m_markers and m_kind alone, which is why Restore need
// not put any marker back.
void CEllipseReshapeTool::MoveMarker(int16_t, PointL point) {
  m_dragged = point;
  m_dragging = true;
  PointL markers[2];
  const int16_t kind = KindAt(point, markers);
  PublishEllipseState(kind);
  ShowSubModeHints(kind);
}

void CEllipseReshapeTool::ShowSubModeHints(int16_t kind) {
  // The hints follow what the drag makes: a pie, an arc, or the whole ellipse.
  framework::ToolState& state = framework::GetToolState();
  if (kind == ELLIPSE_PIE) {
    state.initialHintId = state.pressedHintId = 31824;
    state.draggingHintId = 31825;
    state.idleHintId = 31826;
  } else if (kind == ELLIPSE_ARC) {
    state.initialHintId = state.pressedHintId = 31821;
    state.draggingHintId = 31822;
    state.idleHintId = 31823;
  } else {
    state.initialHintId = 31827;
    state.pressedHintId = state.draggingHintId = state.idleHintId = 0;
  }
}

void CEllipseReshapeTool::DrawShapeFeedback(graphics::CRenderContext& ctx) {
  // Until the first move the feedback is the full outline, also for an arc or a pie. The first
  // move erases that same outline before MoveMarker sets m_dragging.
  if (!m_dragging) {
    ctx.DrawEllipse(m_rect);
    return;
  }
  PointL markers[2];
  const int16_t kind = KindAt(m_dragged, markers);
  if (kind == ELLIPSE_WHOLE) {
    ctx.DrawEllipse(m_rect);
  } else {
    // The dragged marker is the raw pointer position and may lie off the outline, so both ends are
    // projected, just as BuildShape does.
    ctx.DrawArc(m_rect, OnOutline(m_rect, markers[0]), OnOutline(m_rect, markers[1]), 0,
                kind == ELLIPSE_PIE ? 1 : 0);
  }
}

document::CShape* CEllipseReshapeTool::BuildShape() {
  if (!m_dragging) return nullptr;
  PointL markers[2];
  const int16_t kind = KindAt(m_dragged, markers);
  m_dragging = false;
  if (kind == ELLIPSE_WHOLE) {
    if (m_kind == ELLIPSE_WHOLE) return nullptr;
    return foundation::TryNewShared<document::CEllipseShape>(m_rect);
  }
  const PointL start = OnOutline(m_rect, markers[0]), end = OnOutline(m_rect, markers[1]);
  // Different markers can project to one place: with the centre at (100, 50) and the right edge at
  // 200, (250, 50) and (200, 50) both give (200, 50). An arc without extent is refused.
  if (start == end) return nullptr;
  return foundation::TryNewShared<document::CEllipseShape>(
      m_rect, start, end, kind == ELLIPSE_PIE ? document::ARC_PIE : document::ARC_OPEN);
}

void CEllipseReshapeTool::Restore() {
  m_dragging = false;
  PublishEllipseState(m_kind);
  ShowSubModeHints(ELLIPSE_WHOLE);
}

// --- Dimension Reshape --------------------------------------------------------------------

int16_t CDimensionReshapeTool::IsAvailable() const {
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  if (!view || document::CountSelected(view->selection) != 1) return 0;
  return document::GetSymbolType(document::GetFirst(view->selection)) == document::SYMTYPE_DIMENSION
             ? 1
             : 0;
}

void CDimensionReshapeTool::Activate(HWND window) {
  ApplyModeHints(MODE_DIMENSION_RESHAPE);
  // Both options apply to this tool.
  CShapeOptionsContext& options = ShapeOptionsContext();
  if (options.creationOptions & 2) {
    options.creationOptions = static_cast<uint16_t>(options.creationOptions & ~2u);
    options.NotifyChange(this);
  }
  MakeDimensionDirectionApply(this);
  SelectTool(this, window);
  framework::SetModeText(&framework::GetStatusLine(), MODE_DIMENSION_RESHAPE);
}

void CDimensionReshapeTool::Attach() {
  // The wireframe has nothing to show of a dimension.
  GetReshapeState().wireframeForbidden = 1;
  CShapeReshapeTool::Attach();
}

void CDimensionReshapeTool::Detach() {
  CShapeReshapeTool::Detach();
  GetReshapeState().wireframeForbidden = 0;
}

// The cast doubles as the type test. The three points kept here are the baseline that
// PrepareChange compares with and Restore returns to.
bool CDimensionReshapeTool::TakeUpSymbol(const document::CSymbol& symbol) {
  const auto* dimension = dynamic_cast<const document::CDimensionSymbol*>(&symbol);
  if (!dimension) return false;
  m_taken[0] = dimension->GetAnchor1();
  m_taken[1] = dimension->GetAnchor2();
  m_taken[2] = dimension->TextPos();
  Restore();
  return true;
}

PointL CDimensionReshapeTool::DragPoint() const {
  const framework::DragState& drag = GetDragState();
  if (Grabbed() == 2) {
    const auto* dimension = dynamic_cast<const document::CDimensionSymbol*>(Symbol());
    if (!dimension || !DimensionDirectionOn()) return drag.tracked;
    // Held across the middle of the measured points as the markers have them.
    PointL held = document::ConstrainToDimensionDirection(dimension->DimKind(), m_points[0],
                                                          m_points[1], ToShape(drag.tracked));
    geometry::TransformPoints(&held, 1, dimension->GetTransform().matrix);
    return held;
  }
  if (CreationOptionOn(CREATION_ANGLE)) return ConstrainToAngleStep(drag.origin, drag.tracked);
  return drag.tracked;
}

// Changes an option in mid-drag: key 1 toggles the dimension direction, any other key the angle
// bit. The feedback is erased first, because the new option can move the marker although the
// pointer stays still; for the same reason the point is worked out again here.
void CDimensionReshapeTool::OnModifierChanged(int16_t key) {
  if (Grabbed() < 0) return;
  DrawFeedback();
  if (key == 1) {
    ToggleDimensionDirection();
  } else {
    CShapeOptionsContext& options = ShapeOptionsContext();
    const uint16_t bits = options.creationOptions & 3;
    // Of the two low bits, 0 becomes 1 and 1 becomes 0, while 2 and 3 both become 2: bit 2 is
    // kept, and bit 1 comes on just when both were clear.
    options.creationOptions =
        static_cast<uint16_t>((options.creationOptions & ~3u) | (bits & 2) | (bits == 0 ? 1 : 0));
    options.NotifyChange(nullptr);
  }
  framework::DragState& drag = GetDragState();
  drag.current = DragPoint();
  drag.raw = drag.current;
  MoveMarker(Grabbed(), ToShape(drag.current));
  DrawFeedback();
}

void CDimensionReshapeTool::MoveMarker(int16_t index, PointL point) {
  if (index >= 0 && index < 3) m_points[index] = point;
}

void CDimensionReshapeTool::DrawShapeFeedback(graphics::CRenderContext& ctx) {
  const PointL measured[2] = {m_points[0], m_points[1]};
  ctx.DrawPolyline(measured, 2, false);
  const PointL middle = {static_cast<int32_t>((int64_t{m_points[0].x} + m_points[1].x) / 2),
                         static_cast<int32_t>((int64_t{m_points[0].y} + m_points[1].y) / 2)};
  const PointL leader[2] = {middle, m_points[2]};
  ctx.DrawPolyline(leader, 2, false);
  // Depends on the grabbed index, so the erasing call must come while m_grabbed still has the
  // value it was drawn with.
  if (Grabbed() >= 0) graphics::DrawMark(ctx, graphics::MARKGLYPH_END_POINT, m_points[Grabbed()]);
}

bool CDimensionReshapeTool::PrepareChange() {
  // Two measured points on one place would measure nothing: refused.
  if (m_points[0] == m_points[1]) return false;
  // Compared with the points as taken up, so a marker dragged away and back to its place makes no
  // undo step.
  for (int i = 0; i < 3; ++i) {
    if (!(m_points[i] == m_taken[i])) return true;
  }
  return false;
}

void CDimensionReshapeTool::ApplyChange(document::CSymbol& own) {
  auto* dimension = dynamic_cast<document::CDimensionSymbol*>(&own);
  if (!dimension) return;
  // Writes all three points; those not dragged still hold the values taken up, so they stay as
  // they were.
  dimension->SetAnchors(m_points[0], m_points[1]);
  dimension->SetTextPosition(m_points[2]);
  dimension->MarkDimensionDirty();
}

void CDimensionReshapeTool::Restore() {
  // Also called by TakeUpSymbol, where it gives the markers their first positions.
  for (int i = 0; i < 3; ++i) m_points[i] = m_taken[i];
}

}  // namespace tools
