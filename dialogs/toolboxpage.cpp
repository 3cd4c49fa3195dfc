/*
 * Lets the user compose an ordered list of panes, with the two list boxes themselves as the
 * working state. An In Use item carries its pane table row as item data, while an Available item's
 * index is its row. The dialog attaches the page to its window, clears the changed flag and fills
 * the lists; events then edit the lists and refresh the buttons. OK stores the item data and has
 * the panel reload, and both OK and Cancel detach the page before closing. The editing methods
 * work on the current selections, so a caller sets the selection first.
 */
#include "dialogs/toolboxpage.h"

#include <algorithm>
#include <string>

#include "dialogs/commandpanel.h"
#include "dialogs/runstate.h"
#include "framework/eventmap.h"
#include "nativefile/profiledocument.h"

namespace dialogs {

namespace {

std::string RowName(int16_t row) {
  // A row with string id 0 gets an empty name.
  const uint16_t id = PaneNameString(row);
  char text[128] = "";
  if (id) LoadString(AfxGetInstanceHandle(), id, text, sizeof text);
  return text;
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct ToolboxPageKept : framework::CStatePart {
  int16_t preferencesChanged = 0;
};

ToolboxPageKept& Kept() {
  return RunState<ToolboxPageKept>(RunPart::kToolboxPage);
}

}  // namespace

int16_t& PreferencesChanged() {
  return Kept().preferencesChanged;
}

// LB_ERR is negative, so without a window or control the callers see no selection and a count
// below zero, and their loops and edits do not run.
LRESULT CToolboxPage::Send(uint16_t id, UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND control = m_page ? GetDlgItem(m_page, id) : 0;
  return control ? SendMessage(control, message, wParam, lParam) : LB_ERR;
}

void CToolboxPage::Enable(uint16_t id, bool on) const {
  if (HWND control = m_page ? GetDlgItem(m_page, id) : 0) EnableWindow(control, on);
}

// Counts the rows before the first space row. When the table has one, the count is therefore also
// that row's index, which InsertToolboxSpace relies on.
int16_t CToolboxPage::AvailableCount() const {
  int16_t count = 0;
  while (count < kPaneRowCount && PaneTableRow(count).command != kSpacePaneCommand) ++count;
  return count;
}

// The cast takes back the low word, where MAKELONG put the row. For a row that stands more than
// once, as spaces may, the first item is the answer.
int16_t CToolboxPage::InUseItemOfRow(int16_t row) const {
  const LRESULT count = Send(TOOLBOX_IN_USE, LB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i)
    if (int16_t(Send(TOOLBOX_IN_USE, LB_GETITEMDATA, WPARAM(i))) == row) return int16_t(i);
  return -1;
}

// In Use is filled first because UpdateAvailableButtons searches it for the selected command. The
// focus ends on the Available list, since each button update moves it to its own list.
void CToolboxPage::RefreshToolboxPage() {
  FillInUseList();
  FillAvailableList();
  UpdateInUseButtons();
  UpdateAvailableButtons();
}

void CToolboxPage::FillInUseList() {
  Send(TOOLBOX_IN_USE, LB_RESETCONTENT);
  // What the toolbox would show: rows outside the table and rows that stand
  // twice were never panes.
  for (int16_t row : ReadStoredPanes(nativefile::GetProfileDocument())) {
    const std::string name = RowName(row);
    const LRESULT item = Send(TOOLBOX_IN_USE, LB_ADDSTRING, 0, LPARAM(name.c_str()));
    if (item >= 0) Send(TOOLBOX_IN_USE, LB_SETITEMDATA, WPARAM(item), MAKELONG(row, 0));
  }
  // An empty list keeps no selection, and UpdateInUseButtons then disables all four of its
  // buttons.
  Send(TOOLBOX_IN_USE, LB_SETCURSEL, 0);
  if (HWND list = GetDlgItem(m_page, TOOLBOX_IN_USE)) InvalidateRect(list, nullptr, TRUE);
}

void CToolboxPage::FillAvailableList() {
  Send(TOOLBOX_AVAILABLE, LB_RESETCONTENT);
  // Adding the rows in order from 0 makes an item's index equal its row. Other methods use the
  // selection directly as a row, so this list box must not sort.
  for (int16_t row = 0; row < AvailableCount(); ++row) {
    const std::string name = RowName(row);
    Send(TOOLBOX_AVAILABLE, LB_ADDSTRING, 0, LPARAM(name.c_str()));
  }
  Send(TOOLBOX_AVAILABLE, LB_SETCURSEL, 0);
  if (HWND list = GetDlgItem(m_page, TOOLBOX_AVAILABLE)) InvalidateRect(list, nullptr, TRUE);
}

void CToolboxPage::UpdateInUseButtons() {
  if (HWND list = GetDlgItem(m_page, TOOLBOX_IN_USE)) SetFocus(list);
  const LRESULT selection = Send(TOOLBOX_IN_USE, LB_GETCURSEL);
  const LRESULT count = Send(TOOLBOX_IN_USE, LB_GETCOUNT);
  const bool any = selection >= 0;
  // In a list of three, item 0 can only move down, item 2 only up and item 1 both ways; a single
  // item can do neither.
  Enable(TOOLBOX_MOVE_UP, any && selection > 0);
  Enable(TOOLBOX_MOVE_DOWN, any && selection < count - 1);
  Enable(TOOLBOX_REMOVE, any);
  Enable(TOOLBOX_SPACE, any);
}

void CToolboxPage::UpdateAvailableButtons() {
  if (HWND list = GetDlgItem(m_page, TOOLBOX_AVAILABLE)) SetFocus(list);
  const LRESULT selection = Send(TOOLBOX_AVAILABLE, LB_GETCURSEL);
  if (selection < 0) {
    Enable(TOOLBOX_APPEND, false);
    Enable(TOOLBOX_INSERT, false);
    return;
  }
  // A command stands in the toolbox once at most, so one already in use has its entry selected
  // there and cannot be added again.
  const int16_t inUse = InUseItemOfRow(int16_t(selection));
  if (inUse >= 0) {
    Send(TOOLBOX_IN_USE, LB_SETCURSEL, WPARAM(inUse));
    Enable(TOOLBOX_APPEND, false);
    Enable(TOOLBOX_INSERT, false);
    return;
  }
  Enable(TOOLBOX_APPEND, true);
  // Insert needs an In Use selection to mark the place; Append does not.
  Enable(TOOLBOX_INSERT, Send(TOOLBOX_IN_USE, LB_GETCURSEL) >= 0);
}

void CToolboxPage::AppendToolboxEntry() {
  const LRESULT s = Send(TOOLBOX_AVAILABLE, LB_GETCURSEL);
  // The check is repeated here because a double click and SyncToolboxEntry arrive without going
  // through the disabled button.
  if (s >= 0 && InUseItemOfRow(int16_t(s)) < 0) {
    const std::string name = RowName(int16_t(s));
    const LRESULT item = Send(TOOLBOX_IN_USE, LB_ADDSTRING, 0, LPARAM(name.c_str()));
    if (item >= 0) {
      Send(TOOLBOX_IN_USE, LB_SETITEMDATA, WPARAM(item), MAKELONG(s, 0));
      Send(TOOLBOX_IN_USE, LB_SETCURSEL, WPARAM(item));
    }
  }
  // The Available update comes last: it finds the command now in use and turns Append and Insert
  // off.
  UpdateInUseButtons();
  UpdateAvailableButtons();
}

void CToolboxPage::InsertToolboxEntry() {
  const LRESULT s = Send(TOOLBOX_AVAILABLE, LB_GETCURSEL);
  if (s >= 0 && InUseItemOfRow(int16_t(s)) < 0) {
    // Must be read before the insertion, as the selection set at the end depends on it.
    const bool wasEmpty = Send(TOOLBOX_IN_USE, LB_GETCOUNT) <= 0;
    // Without a selection the index is -1, which LB_INSERTSTRING takes as the end of the list;
    // raising it to 0 inserts at the front instead.
    const LRESULT at = std::max<LRESULT>(Send(TOOLBOX_IN_USE, LB_GETCURSEL), 0);
    const std::string name = RowName(int16_t(s));
    const LRESULT item = Send(TOOLBOX_IN_USE, LB_INSERTSTRING, WPARAM(at), LPARAM(name.c_str()));
    if (item >= 0) Send(TOOLBOX_IN_USE, LB_SETITEMDATA, WPARAM(item), MAKELONG(s, 0));
    UpdateInUseButtons();
    UpdateAvailableButtons();
    // The Available command is now in use, which would select its new entry:
    // the selection is position 1 (0 in a list that was empty) all the same.
    Send(TOOLBOX_IN_USE, LB_SETCURSEL, wasEmpty ? 0 : 1);
    // The buttons were set for another selection, so they are worked out again; this also leaves
    // the focus on the In Use list.
    UpdateInUseButtons();
    return;
  }
  UpdateInUseButtons();
  UpdateAvailableButtons();
}

void CToolboxPage::RemoveToolboxEntry() {
  const LRESULT s = Send(TOOLBOX_IN_USE, LB_GETCURSEL);
  if (s >= 0) {
    Send(TOOLBOX_IN_USE, LB_DELETESTRING, WPARAM(s));
    const LRESULT left = Send(TOOLBOX_IN_USE, LB_GETCOUNT);
    // Selects the entry that moved into the freed place, or the new last one: removing item 4 of
    // five leaves 4 items and selects 3.
    if (left > 0) Send(TOOLBOX_IN_USE, LB_SETCURSEL, WPARAM(std::min<LRESULT>(s, left - 1)));
  }
  // The Available update may move the In Use selection to the entry of its own selected command,
  // so the In Use buttons are set after it, from the final selection.
  UpdateAvailableButtons();
  UpdateInUseButtons();
}

void CToolboxPage::MoveToolboxEntryUp() {
  const LRESULT s = Send(TOOLBOX_IN_USE, LB_GETCURSEL);
  if (s <= 0) return;
  char text[128] = "";
  // The text must fit with its terminator, so 127 characters at most; RowName builds the names in
  // a buffer of the same size.
  if (Send(TOOLBOX_IN_USE, LB_GETTEXTLEN, WPARAM(s)) < LRESULT(sizeof text))
    Send(TOOLBOX_IN_USE, LB_GETTEXT, WPARAM(s), LPARAM(text));
  // Deleting the item discards its data, so it is read first and put on the new item.
  // SaveInUseList stores this data and not the text, so losing it would change the saved pane.
  const LRESULT data = Send(TOOLBOX_IN_USE, LB_GETITEMDATA, WPARAM(s));
  Send(TOOLBOX_IN_USE, LB_DELETESTRING, WPARAM(s));
  const LRESULT item = Send(TOOLBOX_IN_USE, LB_INSERTSTRING, WPARAM(s - 1), LPARAM(text));
  if (item >= 0) Send(TOOLBOX_IN_USE, LB_SETITEMDATA, WPARAM(item), data);
  Send(TOOLBOX_IN_USE, LB_SETCURSEL, WPARAM(s - 1));
  UpdateInUseButtons();
}

void CToolboxPage::MoveToolboxEntryDown() {
  const LRESULT s = Send(TOOLBOX_IN_USE, LB_GETCURSEL);
  if (s < 0) return;
  char text[128] = "";
  if (Send(TOOLBOX_IN_USE, LB_GETTEXTLEN, WPARAM(s)) < LRESULT(sizeof text))
    Send(TOOLBOX_IN_USE, LB_GETTEXT, WPARAM(s), LPARAM(text));
  const LRESULT data = Send(TOOLBOX_IN_USE, LB_GETITEMDATA, WPARAM(s));
  Send(TOOLBOX_IN_USE, LB_DELETESTRING, WPARAM(s));
  // The count is taken after the deletion, so it is also the index of the last item once the entry
  // is back. With A, B, C and s = 0, n is 2 and A goes in at 1, giving B, A, C. With s = 1 the
  // entry is added at the end and item 2 selected; with s = 2 the order stays and min(3, 2) keeps
  // the selection on it.
  const LRESULT n = Send(TOOLBOX_IN_USE, LB_GETCOUNT);
  const LRESULT item = s < n - 1
                           ? Send(TOOLBOX_IN_USE, LB_INSERTSTRING, WPARAM(s + 1), LPARAM(text))
                           : Send(TOOLBOX_IN_USE, LB_ADDSTRING, 0, LPARAM(text));
  if (item >= 0) Send(TOOLBOX_IN_USE, LB_SETITEMDATA, WPARAM(item), data);
  Send(TOOLBOX_IN_USE, LB_SETCURSEL, WPARAM(std::min<LRESULT>(s + 1, n)));
  UpdateInUseButtons();
}

void CToolboxPage::InsertToolboxSpace() {
  // An empty list takes no space; there must be an entry to stand beside.
  if (Send(TOOLBOX_IN_USE, LB_GETCOUNT) <= 0) return;
  const LRESULT selection = Send(TOOLBOX_IN_USE, LB_GETCURSEL);
  // The space goes before the selected entry and becomes the selection itself. No duplicate check
  // is made, so several spaces can stand in the list.
  const LRESULT item = selection >= 0
                           ? Send(TOOLBOX_IN_USE, LB_INSERTSTRING, WPARAM(selection), LPARAM(""))
                           : Send(TOOLBOX_IN_USE, LB_ADDSTRING, 0, LPARAM(""));
  if (item >= 0) {
    // The available count serves as the space row's index, so the entry is stored like any other
    // pane.
    Send(TOOLBOX_IN_USE, LB_SETITEMDATA, WPARAM(item), MAKELONG(AvailableCount(), 0));
    Send(TOOLBOX_IN_USE, LB_SETCURSEL, WPARAM(item));
  }
  UpdateInUseButtons();
}

// Needs the page still attached: without a window the count is negative, and an empty list would
// be written over the stored one.
void CToolboxPage::SaveInUseList() {
  std::vector<int16_t> rows;
  const LRESULT n = Send(TOOLBOX_IN_USE, LB_GETCOUNT);
  for (LRESULT i = 0; i < n; ++i)
    rows.push_back(int16_t(Send(TOOLBOX_IN_USE, LB_GETITEMDATA, WPARAM(i))));
  WriteStoredPanes(rows, nativefile::GetProfileDocument());
}

void CToolboxPage::SyncToolboxEntry(uint16_t command, int16_t on) {
  // Unknown commands and rows from the space row onward have no Available item and are ignored.
  int16_t row = FindPaneRow(command);
  if (row < 0 || row >= AvailableCount()) return;
  if (on) {
    // AppendToolboxEntry and RemoveToolboxEntry take no argument and act on the selection, so the
    // row or item is selected first. This path leaves the changed flag alone; OnEvent sets that
    // for the user's own edits.
    Send(TOOLBOX_AVAILABLE, LB_SETCURSEL, WPARAM(row));
    UpdateAvailableButtons();
    AppendToolboxEntry();
    return;
  }
  const int16_t item = InUseItemOfRow(row);
  if (item < 0) return;
  Send(TOOLBOX_IN_USE, LB_SETCURSEL, WPARAM(item));
  UpdateInUseButtons();
  RemoveToolboxEntry();
  UpdateAvailableButtons();
}

void CToolboxPage::OnEvent(uint16_t id, uint16_t code) {
  bool changed = false;
  switch (id) {
    case TOOLBOX_IN_USE:
      if (code == LBN_SELCHANGE) UpdateInUseButtons();
      // A double click removes the entry, as the Remove button does; in the Available list it
      // appends.
      if (code == LBN_DBLCLK) {
        RemoveToolboxEntry();
        changed = true;
      }
      break;
    case TOOLBOX_AVAILABLE:
      if (code == LBN_SELCHANGE) UpdateAvailableButtons();
      if (code == LBN_DBLCLK) {
        AppendToolboxEntry();
        changed = true;
      }
      break;
    case TOOLBOX_MOVE_UP:
      if (code == framework::EVT_EXECUTE) MoveToolboxEntryUp();
      break;
    case TOOLBOX_MOVE_DOWN:
      if (code == framework::EVT_EXECUTE) MoveToolboxEntryDown();
      break;
    case TOOLBOX_REMOVE:
      if (code == framework::EVT_EXECUTE) {
        RemoveToolboxEntry();
        changed = true;
      }
      break;
    case TOOLBOX_APPEND:
      if (code == framework::EVT_EXECUTE) {
        AppendToolboxEntry();
        changed = true;
      }
      break;
    case TOOLBOX_INSERT:
      if (code == framework::EVT_EXECUTE) {
        InsertToolboxEntry();
        changed = true;
      }
      break;
    case TOOLBOX_SPACE:
      if (code == framework::EVT_EXECUTE) {
        InsertToolboxSpace();
        changed = true;
      }
      break;
    default:
      break;
  }
  if (changed) PreferencesChanged() = 1;
}

// --- The page as a dialog --------------------------------------------------------------

CToolboxPreferencesDialog::CToolboxPreferencesDialog()
    : CQmModalDialog(kToolboxPageTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  // The ten ids fill slots 1 to 10 and the end mark takes slot 11, the last of m_map, so a further
  // control needs a larger array.
  const uint16_t ids[] = {
      IDOK,           IDCANCEL,          TOOLBOX_IN_USE, TOOLBOX_MOVE_UP, TOOLBOX_MOVE_DOWN,
      TOOLBOX_REMOVE, TOOLBOX_AVAILABLE, TOOLBOX_APPEND, TOOLBOX_INSERT,  TOOLBOX_SPACE};
  for (size_t i = 0; i < std::size(ids); ++i)
    framework::InitEventMapEntry(ids[i], &m_member, 0, &m_map[i + 1]);
  framework::InitEventMapEnd(&m_map[std::size(ids) + 1]);
}

int16_t CToolboxPreferencesDialog::OnInitDialog(HWND focus) {
  // Must come before the refresh, which reaches the controls through this window.
  m_page.Attach(m_hWnd);
  PreferencesChanged() = 0;
  m_page.RefreshToolboxPage();
  return CQmModalDialog::OnInitDialog(focus);
}

int16_t CToolboxPreferencesDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                                 framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code == framework::EVT_EXECUTE && (id == IDOK || id == IDCANCEL)) {
    if (id == IDOK) {
      // The list is saved while the page is still attached, and before the panel reloads from what
      // is stored.
      m_page.SaveInUseList();
      PreferencesChanged() = 0;
      // The toolbox follows the stored list.
      if (CCommandPanel* panel = GetCommandPanel()) panel->RestorePanelPanes();
    }
    // From here Send and Enable find no window and do nothing, so a late event cannot reach
    // controls that are going away.
    m_page.Attach(0);
    Close(id);
    return 1;
  }
  m_page.OnEvent(id, code);
  return answer;
}

int16_t CToolboxPageCommand::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  if (id != kToolboxPageCommand) return 0;
  return m_dialog.HandleEvent(id, code, control, sender);
}

}  // namespace dialogs
