/*
 * Builds print jobs from the active view and submits them to the shared target printer. Current
 * Page and Selection do so as soon as their command executes; View only hands the view a tool, and
 * its job is built when the user finishes the drag. Both paths test the printer and its port
 * before building a job, because the two moments can lie far apart.
 */
#include "ui/printing/printcommands.h"

#include <memory>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "document/drawdocument.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "framework/tool.h"
#include "printing/printjob.h"
#include "printing/printqueue.h"
#include "printing/targetprinter.h"
#include "tools/modetable.h"
#include "ui/printing/printdocument.h"

namespace printing {

namespace {

HWND ActiveWindowHandle() {
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  return window ? window->m_hWnd : HWND(0);
}

}  // namespace

int16_t CPrintCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (id != kPrintCurrentPageCommand && id != kPrintSelectionCommand && id != kPrintViewCommand)
    return 0;
  CTargetPrinter& target = GetTargetPrinter();
  document::CViewRecord* view = document::GetActiveView();
  if (code == framework::EVT_QUERY) {
    if (!target.IsPrinterSet()) return 0;
    // The view is tested first because its selection is read next; two selected symbols give 1, an
    // empty selection gives 0.
    if (id == kPrintSelectionCommand) return view && document::CountSelected(view->selection) > 0;
    return app::ActiveDocumentWindow() != nullptr ? 1 : 0;
  }
  if (code != framework::EVT_EXECUTE || !target.IsPrinterSet()) return 0;
  // The query does not test the port, so a command can be enabled for a printer without one; the
  // user then gets the message here.
  if (!IsTargetConnected(target)) {
    ShowNotConnectedMessage();
    return 0;
  }
  if (id == kPrintViewCommand) {
    // The cast gives null for a null view as well as for one that takes no tools, and either
    // leaves the tools unchanged.
    if (auto* toolView = dynamic_cast<framework::CToolView*>(view))
      toolView->SetTool(&PrintViewTool(), 0);
    return 0;
  }
  if (!view) return id == kPrintSelectionCommand ? 1 : 0;
  document::CDrawing* drawing = view->position.drawing;
  std::unique_ptr<CPrintJob> job;
  if (id == kPrintCurrentPageCommand)
    job = foundation::TryNew<CPrintPageJob>(drawing, ActiveWindowHandle(), view->Page());
  else
    job = foundation::TryNew<CPrintSelectionJob>(drawing, ActiveWindowHandle(), view->Page(),
                                                 &view->selection);
  SubmitPrintJob(std::move(job), 0, target);
  return 1;
}

void PrintDraggedArea(const geometry::BoundsL& area) {
  CTargetPrinter& target = GetTargetPrinter();
  document::CViewRecord* view = document::GetActiveView();
  // Tested again, since the target or the view may have changed between choosing the tool and
  // ending the drag.
  if (!target.IsPrinterSet() || !IsTargetConnected(target) || !view) return;
  SubmitPrintJob(foundation::TryNew<CPrintAreaJob>(view->position.drawing, ActiveWindowHandle(),
                                                   view->Page(), area),
                 0, target);
}

// --- The Print View tool ----------------------------------------------------------------

CPrintViewTool::~CPrintViewTool() {
  graphics::DestroyCursorHandle(m_cursor);
}

void CPrintViewTool::Activate(HWND window) {
  tools::ActivateInMode(this, window, kPrintViewMode);
}

HCURSOR CPrintViewTool::GetCursor() {
  // The base cursor is the fallback when loading leaves the handle null. A loaded handle is
  // reused, while a failed load is tried again at the next call.
  const HCURSOR cursor = CTool::GetCursor();
  if (!m_cursor.handle) graphics::LoadCursorHandle(m_cursor);
  return m_cursor.handle ? m_cursor.handle : cursor;
}

void CPrintViewTool::OnDrag(int16_t phase) {
  const geometry::PointL at = framework::GetDragState().tracked;
  switch (phase) {
    case framework::DRAG_BEGIN:
      BeginFrame(at);
      break;
    case framework::DRAG_MOVE:
      MoveFrameCorner(at);
      break;
    case framework::DRAG_END:
      // With no frame in progress nothing is printed, and the event goes on to the base class like
      // the other phases.
      if (!m_dragging) break;
      // EndFrame gives the rectangle while this tool is still the view's; a printed drag returns
      // without calling CTool::OnDrag.
      PrintDraggedArea(EndFrame());
      ReturnToPreviousTool();
      return;
    default:
      break;
  }
  CTool::OnDrag(phase);
}

CPrintViewTool& PrintViewTool() {
  // Kept until the process ends: views may hold it as their previous tool.
  static CPrintViewTool* tool = new CPrintViewTool;
  return *tool;
}

}  // namespace printing
