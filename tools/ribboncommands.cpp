/*
 * Answers the commands that reach a tool, taking a few ids itself and handing the rest to
 * app::ExecuteEditCommand, whose answer it returns. The code argument tells asking from doing:
 * queries report whether a command applies, and EVT_EXECUTE carries it out. SelectOptions holds
 * the Duplicate bit that one command flips and that Home, End and the line commands read. Those
 * commands make their changes between SuspendSelectionMarks and ResumeSelectionMarks, which takes
 * back the pointer the first one returned.
 */
#include "tools/ribboncommands.h"

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/mainframe.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "geometry/bounds.h"
#include "tools/selectionhandles.h"
#include "tools/selecttool.h"

namespace tools {

namespace {

// Home keeps the topmost selected symbol, End the lowest; with the Duplicate option End also
// puts it at the bottom of its layer.
int16_t KeepOneSelected(framework::CToolBase* tool, bool home, uint16_t code) {
  framework::CToolView* view = tool->View();
  document::CSelection* selection = tool->Selection();
  // With fewer than two symbols selected there is nothing to drop, so the query and the execution
  // both answer 0.
  if (!view || !selection || document::CountSelected(*selection) < 2) return 0;
  if (code == framework::EVT_QUERY) return 1;
  document::SymbolList* list = nullptr;
  const document::CSymbol* keep =
      home ? app::GetTopSelectedSymbol(*selection, &list) : document::GetFirst(*selection, &list);
  if (!keep || !list) return 0;
  {
    document::CSelection* held = view->SuspendSelectionMarks();
    app::SelectOnlySymbol(*view, *list, keep);
    view->ResumeSelectionMarks(held);
  }
  const bool duplicate = (SelectOptions() & SELECTOPTION_DUPLICATE) != 0;
  // SelectOnlySymbol has left a single symbol selected, so MoveSelection takes just the kept one
  // to the bottom.
  if (duplicate && !home) {
    tool->SuspendFeedback(1);
    document::CSelection* held = view->SuspendSelectionMarks();
    app::MoveSelection(*view, app::STACK_TO_BOTTOM, document::UNDO_MOVE_BOTTOM);
    view->ResumeSelectionMarks(held);
    tool->ResumeFeedback(1);
  }
  // The tool's own state is brought up to date before the listeners are told, so that they find it
  // current.
  tool->UpdateEditState();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

// The one selected line becomes the line from a to b, its transform reset, as one step.
void SetLineFromPoints(framework::CToolBase* tool, framework::CToolView& view, geometry::PointL a,
                       geometry::PointL b) {
  document::CSelection& selection = view.selection;
  document::CSelection* held = view.SuspendSelectionMarks();
  const bool duplicate = (SelectOptions() & SELECTOPTION_DUPLICATE) != 0;
  tool->SuspendFeedback(duplicate ? 1 : 0);
  // The undo step is recorded before the symbols are replaced, while the selection still holds the
  // old line.
  app::RecordUndoBySymbolState(selection, document::UNDO_TRANSFORMATION);
  document::EnumSelection(
      [&](document::CSelection& s, const document::CSymbol* symbol) -> int16_t {
        if (document::GetSymbolType(symbol) != document::SYMTYPE_GROUP) return 1;
        document::CSymbol* own = document::ReplaceCurrentSymbol(s);
        auto* line = foundation::TryNewShared<document::CLineShape>(a, b);
        if (!own || !line) return 0;
        foundation::SharedRef<document::CShape> hold(line);
        // Both points are page coordinates, so a transform left on the symbol would carry the line
        // away from them.
        own->ResetTransform();
        document::SetSymbolShape(own, line);
        s.changed = 0;
        return 1;
      },
      selection);
  app::MarkTransformChanged(view);
  tool->ResumeFeedback(duplicate ? 1 : 0);
  view.ResumeSelectionMarks(held);
}

}  // namespace

// A Duplicate check query is answered even without a tool. Past the second test the tool is not
// null and the code is a query or an execution, which the switch relies on; a case that breaks out
// goes on to ExecuteEditCommand.
int16_t HandleRibbonToolEvent(framework::CToolBase* tool, uint16_t id, uint16_t code, CWnd* control,
                              framework::CEventRouter* sender) {
  (void)control, (void)sender;
  if (id == RIBBONCMD_DUPLICATE && code == framework::EVT_QUERY_CHECKED)
    return (SelectOptions() & SELECTOPTION_DUPLICATE) ? 1 : 0;
  if (!tool || (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY))
    return app::ExecuteEditCommand(tool, id, code);
  switch (id) {
    case app::EDIT_DELETE:
      // The view is marked first and the break then lets ExecuteEditCommand delete; a query marks
      // nothing.
      if (code == framework::EVT_EXECUTE && tool->View()) app::MarkTransformChanged(*tool->View());
      break;
    case RIBBONCMD_HOME:
    case RIBBONCMD_END:
      return KeepOneSelected(tool, id == RIBBONCMD_HOME, code);
    case RIBBONCMD_LINE_FROM_POINTS:
    case RIBBONCMD_LINE_FROM_POINTS + 1:
    case RIBBONCMD_LINE_FROM_POINTS + 2: {
      // The published points: the drag's anchor and its current point.
      framework::CToolView* view = tool->View();
      if (!view) break;
      const framework::CPositionContext& position = framework::PositionContext();
      // Published points count from the page origin, so it is added back: point (100, 50) with
      // origin (1000, 2000) becomes (1100, 2050). The sum is made in 64 bits and clamped, so that
      // a far point stops at the limit instead of wrapping.
      const geometry::PointL origin = view->PageOrigin();
      auto page = [&](geometry::PointL p) {
        return geometry::PointL{geometry::ClampToLong(int64_t{p.x} + origin.x),
                                geometry::ClampToLong(int64_t{p.y} + origin.y)};
      };
      framework::DragState& drag = framework::GetDragState();
      drag.origin = page(position.point);
      drag.current = page({position.rect.right, position.rect.bottom});
      drag.bounds = position.rect;
      // Line handles in the mark list show that the single selected symbol is a line; otherwise
      // the command goes on with just the drag state filled.
      if (code == framework::EVT_EXECUTE && document::CountSelected(view->selection) == 1 &&
          framework::GlobalMarkList().ListKind() == HANDLES_LINE) {
        SetLineFromPoints(tool, *view, drag.origin, drag.current);
        tool->UpdateEditState();
        return 1;
      }
      break;
    }
    case RIBBONCMD_DUPLICATE:
      if (code == framework::EVT_EXECUTE) {
        SetSelectOptions(uint16_t(SelectOptions() ^ SELECTOPTION_DUPLICATE));
        // The select tool names the mode it is in.
        if (dynamic_cast<CSelectTool*>(tool) && framework::IsCurrentTool(tool))
          framework::SetModeText(
              &framework::GetStatusLine(),
              (SelectOptions() & SELECTOPTION_DUPLICATE) ? MODE_DUPLICATE : MODE_SELECT);
      }
      return 1;
    default:
      break;
  }
  return app::ExecuteEditCommand(tool, id, code);
}

namespace {

// What the three handlers need before they act themselves: an active view, the tool current
// in it, and a query or an execution.
framework::CToolView* HandlerView(framework::CToolBase* tool, uint16_t code) {
  if (!tool || !document::GetActiveView() || !framework::IsCurrentTool(tool)) return nullptr;
  if (code != framework::EVT_EXECUTE && code != framework::EVT_QUERY &&
      code != framework::EVT_QUERY_CHECKED)
    return nullptr;
  return tool->View();
}

}  // namespace

int16_t HandleSelectAllSwitchEvent(framework::CToolBase* tool, uint16_t id, uint16_t code) {
  framework::CToolView* view = HandlerView(tool, code);
  if (view && code == framework::EVT_EXECUTE) {
    switch (id) {
      case app::EDIT_CUT:
      case app::EDIT_COPY:
      case app::EDIT_DELETE:
      case app::EDIT_PASTE: {
        // The frame is tested before the tool changes, so a refusal leaves the view as it was.
        const app::CMainFrame* frame = app::GetMainFrame();
        if (!frame || !frame->m_hWnd) return 0;
        // The default tool has to be current before the command is sent again, or it would come
        // back to this handler. SendMessage returns after the command has run, which may have
        // closed the view, hence the IsLiveToolView test.
        view->RestoreDefaultTool();
        SendMessage(frame->m_hWnd, WM_COMMAND, id, 0);
        if (framework::IsLiveToolView(view)) SwitchToSelectTool(view);
        return 1;
      }
      case app::EDIT_SELECT_ALL: {
        const int16_t done = app::ExecuteEditCommand(tool, id, code);
        if (done) SwitchToSelectTool(view);
        return done;
      }
      default:
        break;
    }
  }
  return app::ExecuteEditCommand(tool, id, code);
}

int16_t HandleSelectAllReturnEvent(framework::CToolBase* tool, uint16_t id, uint16_t code) {
  framework::CToolView* view = HandlerView(tool, code);
  if (view && code == framework::EVT_EXECUTE && id == app::EDIT_SELECT_ALL) {
    const int16_t done = app::ExecuteEditCommand(tool, id, code);
    if (done) view->RestoreDefaultTool();
    return done;
  }
  return app::ExecuteEditCommand(tool, id, code);
}

int16_t HandleNoDeleteEvent(framework::CToolBase* tool, uint16_t id, uint16_t code) {
  // Just the execution is stopped; a query for Delete still gets the edit commands' answer.
  if (id == app::EDIT_DELETE && code == framework::EVT_EXECUTE) return 0;
  return app::ExecuteEditCommand(tool, id, code);
}

}  // namespace tools
