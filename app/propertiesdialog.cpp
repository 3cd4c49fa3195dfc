/*
 * Lists the properties of the selected symbols in a modeless dialog, where a value can be set and
 * a property added or deleted. A reported change makes OnChange merge the symbols' properties into
 * m_shown, draw the list from that map and select a line. The list holds each line's key as item
 * data, and edits go by that key to SetSelectionProperty for the whole selection. m_changing is
 * set around those edits so that the dialog passes over the changes it causes. A second, modal
 * dialog only gathers a name, which is turned into a key before anything is added.
 */
#include "app/propertiesdialog.h"

#include <algorithm>

#include "app/drawview.h"
#include "app/symbolpropertiespanel.h"
#include "chrome/help.h"
#include "dialogs/dialogcommands.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/units.h"
#include "framework/toolcontexts.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

constexpr uint16_t kNameString = 44;
constexpr uint16_t kHelpButton = 8;
// An exclusive bound: every test is "greater than", so 1000 itself is not taken as a user key and
// 1001 is the first.
constexpr uint32_t kFirstUserKey = 1000;

// The buffer has one place more than the limit for the terminating null, which the count returned
// by GetDlgItemText leaves out. An empty or missing control gives 0 and so an empty string.
std::string ItemText(HWND dialog, uint16_t id, int limit) {
  std::string text(size_t(limit) + 1, '\0');
  const int n = GetDlgItemText(dialog, id, text.data(), limit + 1);
  text.resize(size_t(std::clamp(n, 0, limit)));
  return text;
}

}  // namespace

// Called once for each symbol, with the same map. The first symbol to have a key sets its text,
// and a later one with another text empties it for good: "A", "B", "A" ends as "". A user property
// that only some symbols have is still listed, since a symbol without it adds nothing to the
// comparison.
void MergeShownProperties(const document::PropertyList& properties, ShownProperties& shown) {
  auto take = [&](uint32_t key) {
    std::string text;
    (void)properties.GetPropertyText(key, text);
    auto [it, added] = shown.try_emplace(key, text);
    if (!added && it->second != text) it->second.clear();
  };
  // The name is taken even from a symbol with no entries, so the map has a name line as soon as
  // one symbol is merged.
  take(document::PROP_NAME);
  if (const document::PropertyList::Map* entries = properties.Entries())
    for (const auto& entry : *entries)
      if (entry.first > kFirstUserKey) take(entry.first);
}

// False means the key has no text to show, and FillList then leaves its line out.
bool PropertyLineName(uint32_t key, std::string& name) {
  if (key == document::PROP_NAME) {
    name = foundation::LoadProgramString(kNameString, "Name");
    return true;
  }
  return foundation::LookupTaskTable(key, name) && !name.empty();
}

// Gives 0 when there is no registry or the name is empty, which AddProperty takes as nothing to
// add. Known user names are compared exactly, case included, before FindPropertyName is asked.
uint32_t PropertyKeyOfName(const std::string& name) {
  const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
  if (!registry || name.empty()) return 0;
  if (registry->idToName)
    for (const auto& [id, known] : *registry->idToName)
      if (id > kFirstUserKey && known == name) return id;
  return foundation::FindPropertyName(name, true);
}

// --- New Property -----------------------------------------------------------------------

CNewPropertyDialog::CNewPropertyDialog()
    : dialogs::CQmModalDialog(kNewPropertyTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(NEWPROP_NAME, &m_controls, 0, &m_map[1]);
  framework::InitEventMapEntry(IDOK, &m_controls, 0, &m_map[2]);
  framework::InitEventMapEntry(IDCANCEL, &m_controls, 0, &m_map[3]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[4]);
  framework::InitEventMapEnd(&m_map[5]);
}

// The help entry is filled again at each opening, so that it holds the button command in force now
// and not the one at construction. Clearing m_name keeps a cancelled run from handing over the
// name of the run before.
int16_t CNewPropertyDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[4]);
  m_name.clear();
  m_savedHelp = chrome::SwapHelpContext(kNewPropertyHelp);
  EnableWindow(GetDlgItem(m_hWnd, IDOK), FALSE);
  SendDlgItemMessage(m_hWnd, NEWPROP_NAME, EM_LIMITTEXT, kMaxPropertyName, 0);
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

// The base class sees every event first, but its answer counts only for events not settled here.
// OK with an empty name returns 1 without closing, so the dialog stays up with its help context in
// place.
int16_t CNewPropertyDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  const int16_t answer = dialogs::CQmModalDialog::DispatchEvent(id, code, control, target);
  if (id == NEWPROP_NAME && code == EN_CHANGE) {
    EnableWindow(GetDlgItem(m_hWnd, IDOK),
                 GetWindowTextLength(GetDlgItem(m_hWnd, NEWPROP_NAME)) > 0 ? TRUE : FALSE);
    return 1;
  }
  if (code != EVT_EXECUTE || (id != IDOK && id != IDCANCEL)) return answer;
  // Enter reaches OK even while the button is disabled: an empty name is no property.
  if (id == IDOK) {
    m_name = ItemText(m_hWnd, NEWPROP_NAME, kMaxPropertyName);
    if (m_name.empty()) return 1;
  }
  chrome::SetHelpContext(m_savedHelp);
  Close(id);
  return 1;
}

// --- Properties -------------------------------------------------------------------------

CPropertiesDialog::CPropertiesDialog()
    : dialogs::CQmModelessDialog(kPropertiesTemplate, &m_map[1]) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2])->target = &m_events;
}

CPropertiesDialog::~CPropertiesDialog() {
  // A window destroyed with its owner never closed: the dialog stops listening here.
  document::ActiveViewContext().RemoveListener(this);
  foundation::SelectionStateContext().RemoveListener(this);
}

// With no active drawing view every event is refused, queries included, so nothing reaches the
// base class.
int16_t CPropertiesDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  if (!GetActiveDrawView()) return 0;
  if (code == EVT_QUERY) return 1;
  return dialogs::CQmModelessDialog::HandleEvent(id, code, control, sender);
}

int16_t CPropertiesDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  m_savedHelp = chrome::SwapHelpContext(kPropertiesHelp);
  SendDlgItemMessage(m_hWnd, PROPDLG_VALUE, EM_LIMITTEXT, kMaxPropertyValue, 0);
  // The selection changes while the dialog is open: it follows them as it follows the view.
  foundation::SelectionStateContext().AddListener(this);
  return StartListening(focus);
}

// Undoes what OnInitDialog set up: the help context goes back to the saved one and the selection
// is no longer followed. The map is emptied too, as the next opening collects afresh.
void CPropertiesDialog::Close(int16_t result) {
  chrome::SetHelpContext(m_savedHelp);
  m_shown.clear();
  foundation::SelectionStateContext().RemoveListener(this);
  StopListeningAndClose(result);
}

void CPropertiesDialog::OnChange(foundation::CStateContext*) {
  // A change the dialog made itself keeps the line the user works on.
  if (m_changing || !m_hWnd) return;
  CollectSelectionProperties();
  FillList();
  SelectLine(m_shown.empty() ? -1 : 0);
}

// The map is emptied before the checks, so having no view or no selection leaves an empty list and
// not the last one.
void CPropertiesDialog::CollectSelectionProperties() {
  m_shown.clear();
  document::CSelection* selection = framework::SelectionContext().Selection();
  if (!GetActiveDrawView() || !selection) return;
  document::ForEachSelected(
      [this](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        if (symbol) MergeShownProperties(symbol->Props(), m_shown);
        return 1;
      },
      *selection);
}

// Redrawing is off while the lines are replaced, to avoid flicker, and the list must be
// invalidated afterwards to show them.
void CPropertiesDialog::FillList() {
  HWND list = GetDlgItem(m_hWnd, PROPDLG_LIST);
  if (!list) return;
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const auto& [key, text] : m_shown) {
    std::string name;
    if (!PropertyLineName(key, name)) continue;
    // LB_ADDSTRING returns where the line went, or a negative error. The key is stored at that
    // index because skipped keys, or a sorting list box, make a line's position differ from its
    // place in m_shown.
    const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
    if (at >= 0) SendMessage(list, LB_SETITEMDATA, WPARAM(at), LPARAM(key));
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// An index of -1 clears the selection. The result is read back from the list, so an index it
// refused counts as no selection and disables both buttons. The name can be edited but not
// deleted.
void CPropertiesDialog::SelectLine(int index) {
  if (!m_hWnd) return;
  SendDlgItemMessage(m_hWnd, PROPDLG_LIST, LB_SETCURSEL, WPARAM(index), 0);
  int selected = -1;
  const uint32_t key = SelectedKey(&selected);
  if (selected >= 0) {
    auto it = m_shown.find(key);
    SetDlgItemText(m_hWnd, PROPDLG_VALUE, it != m_shown.end() ? it->second.c_str() : "");
  }
  EnableWindow(GetDlgItem(m_hWnd, PROPDLG_NEW), selected >= 0 ? TRUE : FALSE);
  EnableWindow(GetDlgItem(m_hWnd, PROPDLG_DELETE),
               selected >= 0 && key != document::PROP_NAME ? TRUE : FALSE);
}

// The key is 0 when no line is selected, so callers test the index, which is then negative.
uint32_t CPropertiesDialog::SelectedKey(int* index) const {
  const LRESULT at = m_hWnd ? SendDlgItemMessage(m_hWnd, PROPDLG_LIST, LB_GETCURSEL, 0, 0) : -1;
  if (index) *index = int(at);
  if (at < 0) return 0;
  return uint32_t(SendDlgItemMessage(m_hWnd, PROPDLG_LIST, LB_GETITEMDATA, WPARAM(at), 0));
}

void CPropertiesDialog::ApplyValue() {
  int index = -1;
  const uint32_t key = SelectedKey(&index);
  if (index < 0 || !GetActiveDrawView()) return;
  const std::string text = ItemText(m_hWnd, PROPDLG_VALUE, kMaxPropertyValue);
  // Without this flag the change would come back through OnChange, which rebuilds the list and
  // moves the selection to the first line.
  m_changing = true;
  const int16_t set = SetSelectionProperty(key, text.c_str(), kUndoProperty);
  m_changing = false;
  // The list is not collected again here, so the map takes the new text itself; otherwise
  // returning to this line would show the old value.
  if (set) m_shown[key] = text;
}

void CPropertiesDialog::DeleteSelected() {
  int index = -1;
  const uint32_t key = SelectedKey(&index);
  if (index < 0 || key == document::PROP_NAME || !GetActiveDrawView()) return;
  m_changing = true;
  // A null text removes the property, whereas AddProperty passes an empty one to create it.
  const int16_t removed = SetSelectionProperty(key, nullptr, kUndoProperty);
  m_changing = false;
  if (!removed) return;
  CollectSelectionProperties();
  FillList();
  const int count = int(SendDlgItemMessage(m_hWnd, PROPDLG_LIST, LB_GETCOUNT, 0, 0));
  SelectLine(count > 0 ? std::min(index, count - 1) : -1);
}

void CPropertiesDialog::AddProperty(const std::string& name) {
  const uint32_t key = PropertyKeyOfName(name);
  if (!key || !GetActiveDrawView()) return;
  m_changing = true;
  const int16_t added = SetSelectionProperty(key, "", kUndoProperty);
  m_changing = false;
  if (!added) return;
  CollectSelectionProperties();
  FillList();
  std::string line;
  // The new line is looked up by its shown name, since its position is not known; -1 makes the
  // search cover the whole list. If it is not found, the first line is selected.
  const LRESULT at = PropertyLineName(key, line)
                         ? SendDlgItemMessage(m_hWnd, PROPDLG_LIST, LB_FINDSTRINGEXACT, WPARAM(-1),
                                              LPARAM(line.c_str()))
                         : LB_ERR;
  SelectLine(at >= 0 ? int(at) : 0);
}

int16_t CPropertiesDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == EVT_QUERY) return 1;
  switch (id) {
    case IDCANCEL:
      if (code != EVT_EXECUTE) return 0;
      Close(IDCANCEL);
      return 1;
    case PROPDLG_NEW:
      if (code != EVT_EXECUTE) return 0;
      // The modal dialog runs inside this call, so the name is read only once it has closed.
      if (m_newProperty.HandleEvent(kNewPropertyTemplate, EVT_EXECUTE, nullptr, nullptr))
        AddProperty(m_newProperty.Name());
      return 1;
    case PROPDLG_DELETE:
      if (code != EVT_EXECUTE) return 0;
      DeleteSelected();
      return 1;
    case PROPDLG_LIST:
      if (code != LBN_SELCHANGE) return 0;
      // Setting the selection by message sends no LBN_SELCHANGE, so this does not call itself
      // again.
      SelectLine(int(SendDlgItemMessage(m_hWnd, PROPDLG_LIST, LB_GETCURSEL, 0, 0)));
      return 1;
    case PROPDLG_SET:
    // IDOK, which Enter sends, applies the value just as the Set button does and leaves the dialog
    // open.
    case IDOK:
      if (code != EVT_EXECUTE) return 0;
      ApplyValue();
      return 1;
    default:
      return 0;
  }
}

}  // namespace app
