#include "tools/shapereshape.h"

#include <algorithm>

#include "app/editcommands.h"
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
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/reshapetools.h"

namespace tools {

using framework::GetDragState;
using geometry::BoundsL;
using geometry::PointL;

int32_t RoundingFromMarker(const BoundsL& rect, PointL marker) {
  const int64_t dx = std::max<int64_t>(0, int64_t{marker.x} - rect.left);
  const int64_t dy = std::max<int64_t>(0, int64_t{marker.y} - rect.top);
  const int64_t width = std::max<int64_t>(0, int64_t{rect.right} - rect.left);
  const int64_t height = std::max<int64_t>(0, int64_t{rect.bottom} - rect.top);
  return geometry::ClampToLong(2 * std::min({dx, dy, width, height}));
}

PointL RoundingMarker(const BoundsL& rect, int32_t rounding) {
  return {geometry::ClampToLong(int64_t{rect.left} + rounding / 2),
          geometry::ClampToLong(int64_t{rect.top} + rounding / 2)};
}

int16_t EllipseKindFromMarkers(const BoundsL& rect, PointL markers[2], int16_t grabbed,
                               PointL origin) {
  const PointL c = {static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2),
                    static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2)};
  const int32_t hw = static_cast<int32_t>((int64_t{rect.right} - rect.left) / 2);
  const int32_t hh = static_cast<int32_t>((int64_t{rect.bottom} - rect.top) / 2);
  PointL& moved = markers[grabbed == 1 ? 0 : 1];
  moved = origin;
  if (markers[0] == markers[1]) {
    markers[0] = markers[1] = {c.x, rect.top};
    return ELLIPSE_WHOLE;
  }
  const int16_t a = geometry::VectorAngle(geometry::ClampToLong(int64_t{moved.x} - c.x),
                                          geometry::ClampToLong(int64_t{moved.y} - c.y), hw, hh);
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

// --- Rectangle Reshape -------------------------------------------------------------------

namespace {

document::CSelection* SelectionOf(const CTool* tool) {
  return tool->View() ? &tool->View()->selection : nullptr;
}

CFeedback Probe(PointL point) {
  CFeedback probe;
  return InitFeedback(probe, point, 1, 1);
}

}  // namespace

CRectangleReshapeTool::CRectangleReshapeTool() = default;

CRectangleReshapeTool::~CRectangleReshapeTool() = default;

int16_t CRectangleReshapeTool::IsAvailable() const {
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  return view && IsSingleRectangleForReshape(&view->selection) ? 1 : 0;
}

void CRectangleReshapeTool::Activate(HWND window) {
  ApplyModeHints(MODE_RECTANGLE_RESHAPE);
  SelectTool(this, window);
  framework::SetModeText(&framework::GetStatusLine(), MODE_RECTANGLE_RESHAPE);
}

bool CRectangleReshapeTool::TakeUpRectangle() {
  const document::CSelection* selection = SelectionOf(this);
  if (!selection || !IsSingleRectangleForReshape(selection)) return false;
  const document::CSymbol* symbol = document::GetFirst(*selection);
  const auto* rect = static_cast<const document::CRectShape*>(document::GetShapeOfShapeSymbol(symbol));
  m_symbol.Share(symbol);
  m_rect = rect->Rect();
  m_rounding = rect->Rounding();
  m_marker = RoundingMarker(m_rect, m_rounding);
  return true;
}

PointL CRectangleReshapeTool::ToShape(PointL point) const {
  const document::CSymbol* symbol = m_symbol.Get();
  if (symbol) geometry::TransformPointsInverse(&point, 1, symbol->GetTransform().matrix);
  return point;
}

void CRectangleReshapeTool::ShowMarker() {
  graphics::CMarkList& marks = framework::GlobalMarkList();
  framework::CToolView* view = View();
  graphics::CMarkListGuard guard(marks, view ? view->context : nullptr, 1);
  marks.Clear();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED |
                                       framework::MARKLIST_TOOL_SHOWN));
  if (!m_symbol.Get()) return;
  PointL at = m_marker;
  geometry::TransformPoints(&at, 1, m_symbol.Get()->GetTransform().matrix);
  (void)marks.InsertAfter(-1, 2, &at, 1);
}

void CRectangleReshapeTool::Attach() {
  CTool::Attach();
  if (!TakeUpRectangle()) {
    if (View()) View()->RestoreDefaultTool();
    return;
  }
  // What the tool commits until it goes undoes as one step; a group without a record is
  // dropped when it closes.
  if (document::CUndoManager* history = document::GetActiveHistory()) {
    history->BeginUndoGroup();
    m_groupOpen = true;
  }
  ShowMarker();
}

void CRectangleReshapeTool::Detach() {
  if (m_dragging) OnCancel();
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
  m_symbol.Release();
  CTool::Detach();
}

void CRectangleReshapeTool::DrawFeedback() {
  framework::CToolView* view = View();
  graphics::CRenderContext* ctx = view ? view->context : nullptr;
  const document::CSymbol* symbol = m_symbol.Get();
  if (!ctx || !symbol) return;
  SelectFeedbackPen(view, 2);
  const geometry::TransformRecord& transform = symbol->GetTransform();
  const bool pushed = !geometry::IsIdentityTransformRecord(transform);
  if (pushed && !ctx->PushTransformRecord(transform)) return;
  const int32_t rounding = RoundingFromMarker(m_rect, m_marker);
  if (rounding != 0) {
    ctx->DrawRoundRect(m_rect, rounding, rounding);
  } else {
    ctx->DrawRectangle(m_rect);
  }
  if (pushed) ctx->PopTransform();
}

void CRectangleReshapeTool::OnDrag(int16_t phase) {
  framework::DragState& drag = GetDragState();
  switch (phase) {
    case framework::DRAG_BEGIN: {
      drag.origin = drag.current = drag.tracked;
      PointL at = m_marker;
      if (m_symbol.Get()) geometry::TransformPoints(&at, 1, m_symbol.Get()->GetTransform().matrix);
      m_dragging = m_symbol.Get() && IsPointOnMark(drag.origin, Probe(at));
      if (!m_dragging) break;
      m_pressMarker = m_marker;
      DrawFeedback();
      break;
    }
    case framework::DRAG_MOVE: {
      if (!m_dragging || drag.tracked == drag.current) break;
      DrawFeedback();
      drag.current = drag.tracked;
      m_marker = ToShape(drag.current);
      DrawFeedback();
      break;
    }
    case framework::DRAG_END: {
      if (!m_dragging) break;
      DrawFeedback();
      m_dragging = false;
      const int32_t rounding = RoundingFromMarker(m_rect, m_marker);
      document::CSelection* selection = SelectionOf(this);
      if (rounding != m_rounding && selection) {
        auto* shape = foundation::TryNewShared<document::CRectShape>(m_rect, rounding);
        foundation::SharedRef<document::CShape> held(shape);
        if (shape) {
          framework::CToolView* view = View();
          document::CSelection* handle = view->SuspendSelectionMarks();
          app::RecordUndoBySymbolState(*selection, document::UNDO_RESHAPE);
          document::EnumSelection(
              [&](document::CSelection& walked, const document::CSymbol*) -> int16_t {
                document::CSymbol* own = document::ReplaceCurrentSymbol(walked);
                if (!own) return 0;
                document::SetSymbolShape(own, shape);
                return 1;
              },
              *selection);
          selection->Commit();
          view->InvalidateChangedArea(selection->TakeRepaintArea(), 0);
          view->ResumeSelectionMarks(handle);
          m_rounding = rounding;
          m_symbol.Share(document::GetFirst(*selection));
        }
      }
      m_marker = RoundingMarker(m_rect, m_rounding);
      ShowMarker();
      break;
    }
    default:
      break;
  }
  CTool::OnDrag(phase);
}

void CRectangleReshapeTool::OnCancel() {
  if (!m_dragging) {
    if (View()) View()->RestoreDefaultTool();
    return;
  }
  DrawFeedback();
  m_dragging = false;
  m_marker = m_pressMarker;
}

void CRectangleReshapeTool::OnDoubleClick() {
  if (View()) View()->RestoreDefaultTool();
}

void CRectangleReshapeTool::OnViewRepaint(framework::CToolView* view) {
  if (view == View() && m_dragging) DrawFeedback();
}

}  // namespace tools
