/*
 * Opens and closes a working session on the sorter's selection in the active document window:
 * Begin starts a batch and, if needed, activates the window's view, and End undoes both.
 */
#include "ui/printing/sortermode.h"

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "document/viewrecord.h"

namespace printing {

bool CSorterSession::Begin() {
  End();
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  std::string selection;
  // Checked before any session state is set, so a failed Begin leaves no session open.
  if (!window || !app::GetSorterSelection(selection, 1, *window)) return false;
  m_window = window;
  m_selection = selection;
  m_batch = foundation::ActiveViewContext().BeginBatch();
  if (document::GetActiveView() != &window->View()) {
    app::ActivateView(window->View(), 1);
    m_activated = true;
  }
  return true;
}

void CSorterSession::End(bool repaintSorter) {
  if (!m_window) return;
  if (repaintSorter && m_window->Sorter().m_hWnd)
    InvalidateRect(m_window->Sorter().m_hWnd, nullptr, TRUE);
  // Only a view that Begin activated, and that is still active, is deactivated.
  if (m_activated && document::GetActiveView() == &m_window->View())
    app::ActivateView(m_window->View(), 0);
  m_activated = false;
  foundation::CStateContext& context = foundation::ActiveViewContext();
  context.EndBatch(m_batch, nullptr);
  m_batch = nullptr;
  context.NotifyChange(nullptr);
  m_window = nullptr;
  m_selection.clear();
}

}  // namespace printing
