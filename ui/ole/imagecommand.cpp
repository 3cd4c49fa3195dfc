// The Edit Bitmap command and the windows the image items update.
#include "ui/ole/imagecommand.h"

#include "app/commandmaps.h"
#include "app/documentwindow.h"
#include "app/pagenavigation.h"
#include "framework/mainwindow.h"
#include "ole/imageitem.h"
#include "ole/upcalls.h"

namespace ole {

namespace {

CEditImageCommand* g_command = nullptr;

}  // namespace

int16_t CEditImageCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE || m_running) return 0;
  m_running = true;
  const int16_t result = EditSelectedImage();
  m_running = false;
  return result;
}

// The drawing of each document window with the page its view shows.
std::vector<WindowPage> DocumentWindowPages() {
  std::vector<WindowPage> out;
  for (app::CMDIChildFrame* window : app::DocumentWindowList()) {
    app::CWindowDocument* doc = window->Document();
    document::CPage* page = document::GetViewPage(window->View().position);
    if (doc && page) out.push_back({doc, page});
  }
  return out;
}

void RedrawDocumentWindows(document::CDrawDocument& document) {
  for (app::CMDIChildFrame* window : app::DocumentWindowList())
    if (window->Document() == &document && window->View().m_hWnd)
      InvalidateRect(window->View().m_hWnd, nullptr, TRUE);
}

void AddImageEditorCalls(OleUpcalls& calls) {
  calls.windowPages = &DocumentWindowPages;
  calls.redrawDocument = &RedrawDocumentWindows;
}

void InstallImageEditorCommand() {
  static CEditImageCommand command;
  g_command = &command;
  app::BindCommandTarget(app::CommandTarget::kImageEditorCommand, g_command);
}

void RemoveImageEditorCommand() {
  app::BindCommandTarget(app::CommandTarget::kImageEditorCommand, nullptr);
  g_command = nullptr;
}

}  // namespace ole
