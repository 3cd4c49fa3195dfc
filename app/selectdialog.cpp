#include "app/selectdialog.h"

#include <string>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

// The name of a symbol is property 5.
constexpr uint32_t kNameProperty = 5;

// A symbol the selection can take that matches the search.
int16_t MatchFilter(document::CSelection&, const document::CSymbol* symbol, const void* argument) {
  if (!symbol || !argument) return 0;
  if (!symbol->Props().IsShown() || symbol->Props().IsLocked()) return 0;
  auto* search = static_cast<dialogs::SelectSearch*>(const_cast<void*>(argument));
  return dialogs::MatchSelectSymbol(nullptr, *symbol, *search) ? 1 : 0;
}

}  // namespace

CSelectDialog::CSelectDialog() : dialogs::CQmModelessDialog(kSelectTemplate, &m_map[1]) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_commands;
  m_search.propertyKey = kNameProperty;
  m_search.flags = dialogs::SELECTSEARCH_ALL;
}

int16_t CSelectDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  if (!document::GetActiveView()) return 0;
  if (code == EVT_QUERY) return 1;
  return dialogs::CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CSelectDialog::OnInitDialog(HWND) {
  HWND properties = GetDlgItem(m_hWnd, SELECTDLG_PROPERTY);
  SendMessage(properties, CB_RESETCONTENT, 0, 0);
  auto add = [&](const char* name, uint32_t key) {
    const LRESULT at = SendMessage(properties, CB_ADDSTRING, 0, LPARAM(name));
    if (at >= 0) SendMessage(properties, CB_SETITEMDATA, WPARAM(at), LPARAM(key));
  };
  add("Name", kNameProperty);
  if (const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
      registry && registry->idToName)
    for (const auto& [id, name] : *registry->idToName) add(name.c_str(), id);
  SendMessage(properties, CB_SETCURSEL, 0, 0);
  SetMode((m_search.flags & dialogs::SELECTSEARCH_ALL) != 0);
  return 1;
}

int16_t CSelectDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                             framework::CEventRouter*) {
  return dialog.OnCommand(id, code);
}

int16_t CSelectDialog::OnCommand(uint16_t id, uint16_t code) {
  if (code == EVT_QUERY) return 1;
  if (code != EVT_EXECUTE) return 0;
  switch (id) {
    case SELECTDLG_ALL:
    case SELECTDLG_NEXT:
      SetMode(id == SELECTDLG_ALL);
      return 1;
    case SELECTDLG_SELECT:
    case SELECTDLG_APPEND:
      SelectMatchingSymbols(id == SELECTDLG_APPEND ? 1 : 0);
      return 1;
    case SELECTDLG_RESET:
      Reset();
      return 1;
    case IDCANCEL:
      Close(IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

void CSelectDialog::SetMode(bool all) {
  m_search.flags = uint8_t(all ? (m_search.flags | dialogs::SELECTSEARCH_ALL)
                               : (m_search.flags & ~dialogs::SELECTSEARCH_ALL));
  if (!m_hWnd) return;
  CheckRadioButton(m_hWnd, SELECTDLG_ALL, SELECTDLG_NEXT, all ? SELECTDLG_ALL : SELECTDLG_NEXT);
  EnableWindow(GetDlgItem(m_hWnd, SELECTDLG_VALUE), all ? TRUE : FALSE);
}

void CSelectDialog::Reset() {
  m_search.lastMatch = nullptr;
  m_search.flags = dialogs::SELECTSEARCH_ALL;
  if (!m_hWnd) return;
  SetDlgItemText(m_hWnd, SELECTDLG_VALUE, "");
  SendDlgItemMessage(m_hWnd, SELECTDLG_PROPERTY, CB_SETCURSEL, 0, 0);
  SetMode(true);
}

void CSelectDialog::SelectMatchingSymbols(int16_t append) {
  CDrawView* view = GetActiveDrawView();
  if (!view) return;
  (void)view->RestoreTool(0);
  if (m_hWnd) {
    const LRESULT chosen = SendDlgItemMessage(m_hWnd, SELECTDLG_PROPERTY, CB_GETCURSEL, 0, 0);
    if (chosen >= 0)
      m_search.propertyKey = uint32_t(
          SendDlgItemMessage(m_hWnd, SELECTDLG_PROPERTY, CB_GETITEMDATA, WPARAM(chosen), 0));
    char text[256] = {};
    GetDlgItemText(m_hWnd, SELECTDLG_VALUE, text, sizeof text);
    m_search.value = text;
    m_search.hasValue = text[0] != 0;
  }
  document::CSelection* marks = view->SuspendMarks(&view->selection, 1);
  m_search.lastMatch = GetTopSelectedSymbol(view->selection, nullptr);
  const int16_t exclusive = append ? 0 : 1;
  if (m_search.flags & dialogs::SELECTSEARCH_ALL) {
    ToggleAllAccepted(*view, &MatchFilter, &m_search, exclusive);
  } else {
    dialogs::BeginSelectWalk(m_search);
    ToggleFirstAccepted(*view, &MatchFilter, &m_search, exclusive);
    // Nothing after the last match: once more from the front.
    if (dialogs::NeedsSecondWalk(m_search))
      ToggleFirstAccepted(*view, &MatchFilter, &m_search, exclusive);
  }
  view->ResumeMarks(marks, 1);
  InvalidateView(*view);
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

}  // namespace app
