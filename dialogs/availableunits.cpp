/*
 * Runs a modal picker that lists units by scope and keeps the choice in m_current until the dialog
 * ends. Prepare sets the start unit, the flags and the places to write to; opening the dialog then
 * fills the list and selects the start unit. OK, a double click or a finished custom definition
 * updates m_current and closes with 1, and only that end code writes to the settings and the name
 * control. Names link the list to the units, so filling and lookup go through the same scopes. The
 * open dialog, the custom units command and its runner are kept in the program's run state.
 */
#include "dialogs/availableunits.h"

#include <vector>

#include "dialoglib/include/quilmar.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/runstate.h"
#include "document/drawdocument.h"

namespace dialogs {

namespace {

constexpr uint16_t kHelpButton = 8;
// What this file keeps for the run, in the program's state.
struct AvailableUnitsKept : framework::CStatePart {
  // Not owned: the dialog's constructor sets it and its destructor clears it.
  CAvailableUnitsDialog* dialog = nullptr;
  // While this is null the Custom Units command answers EVT_EXECUTE with 0.
  CustomUnitsRunner runner = nullptr;
  CCustomUnitsCommand customUnitsCommand;
};

AvailableUnitsKept& Kept() {
  return RunState<AvailableUnitsKept>(RunPart::kAvailableUnits);
}

using foundation::UNITSCOPE_ANGLE;
using foundation::UNITSCOPE_DRAWING;
using foundation::UNITSCOPE_LINEAR;
using foundation::UNITSCOPE_PROFILE;

// Gives an empty string for a missing list, for line -1 (LB_ERR, no selection) and for an item
// without text. An owner-drawn list hands out text only when it has the LBS_HASSTRINGS style.
std::string ItemText(HWND list, LRESULT line) {
  if (!list || line < 0) return {};
  const LRESULT length = SendMessage(list, LB_GETTEXTLEN, WPARAM(line), 0);
  if (length <= 0) return {};
  // LB_GETTEXTLEN does not count the terminating null that LB_GETTEXT writes, hence one character
  // more.
  std::vector<char> text(size_t(length) + 1, '\0');
  SendMessage(list, LB_GETTEXT, WPARAM(line), LPARAM(text.data()));
  return text.data();
}

// Adds the display names of a scope's units to the list, in the order the scope gives them.
void AddScope(HWND list, int16_t scope) {
  foundation::CUnitCollection& units = foundation::GetUnitsRecord(scope);
  if (units.First()) return;
  std::string name;
  for (bool last = false; !last;) {
    // The call that reports the end also delivers the last name, so that name is still added
    // before the loop stops.
    last = units.Next(name, true);
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
  }
}

}  // namespace

char TakeUnitItemMarker(std::string& text) {
  const int16_t group = foundation::UnitListItemScope(text);
  if (group < 0) return 0;
  return group == 2 ? '+' : '-';
}

int16_t CUnitListItem::DrawItem(DRAWITEMSTRUCT* item) {
  // An empty list that has the focus asks for item -1; it is answered as drawn.
  if (!item || int16_t(item->itemID) < 0) return 1;
  std::string text = ItemText(item->hwndItem, LRESULT(item->itemID));
  const char marker = TakeUnitItemMarker(text);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH background = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(item->hDC, &item->rcItem, background);
  DeleteObject(background);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT r = item->rcItem;
  r.left = int16_t(r.left + 2);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  // The name starts in one column whatever the marker: with an item at left 0, '+' is drawn at 2
  // and the name at 10, while '-' is drawn at 4 and its name at 4 + 6 = 10. An item without a
  // marker also has its name at 10.
  int16_t nameAt = int16_t(r.left + 8);
  if (marker == '-') {
    r.left = int16_t(r.left + 2);
    nameAt = int16_t(r.left + 6);
  }
  if (marker) {
    const char mark[2] = {marker, 0};
    DrawText(item->hDC, mark, 1, &r, format);
  }
  r.left = nameAt;
  DrawText(item->hDC, text.c_str(), int(text.size()), &r, format);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
  return 1;
}

// --- The Custom Units command ---------------------------------------------------------

void CCustomUnitsCommand::SetRunner(CustomUnitsRunner runner) {
  Kept().runner = runner;
}

CustomUnitsRunner CCustomUnitsCommand::Runner() {
  return Kept().runner;
}

int16_t CCustomUnitsCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  switch (code) {
    case framework::EVT_QUERY:
      return document::GetActiveDocument() ? 1 : 0;
    case framework::EVT_QUERY_CHECKED:
      return m_running ? 1 : 0;
    case framework::EVT_EXECUTE:
      break;
    default:
      return 0;
  }
  // A second EVT_EXECUTE arriving while the runner is still at work is turned away here.
  if (m_running || !Kept().runner) return 0;
  foundation::UnitDef start = unit;
  if (!startFromUnit)
    foundation::CopyUnitDefFromSettings(start, foundation::CInheritedSettings::RootUnitsSettings());
  m_running = true;
  // The result starts as a copy of the start unit, so a runner that leaves it untouched hands the
  // start unit back.
  foundation::UnitDef edited = start;
  const int16_t result = Kept().runner(start, edited);
  m_running = false;
  unit = edited;
  // The flag holds for one run: the next one starts from the root settings unless the caller sets
  // it again.
  startFromUnit = false;
  return result;
}

CCustomUnitsCommand& CustomUnitsCommand() {
  return Kept().customUnitsCommand;
}

// --- The dialog ---------------------------------------------------------------------------

CAvailableUnitsDialog* GetAvailableUnitsDialog() {
  return Kept().dialog;
}

CAvailableUnitsDialog::CAvailableUnitsDialog()
    : CQmModalDialog(kAvailableUnitsTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(AVAILUNITS_LIST, &m_list, 0, &m_map[1]);
  framework::InitEventMapEntry(IDOK, &m_buttons, 0, &m_map[2]);
  framework::InitEventMapEntry(IDCANCEL, &m_buttons, 0, &m_map[3]);
  framework::InitEventMapEntry(AVAILUNITS_DEFINE, &m_buttons, 0, &m_map[4]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[5]);
  framework::InitEventMapEnd(&m_map[6]);
  Kept().dialog = this;
}

CAvailableUnitsDialog::~CAvailableUnitsDialog() {
  // A newer dialog may have registered itself since; its entry must stay.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

void CAvailableUnitsDialog::Prepare(const foundation::UnitDef& start,
                                    foundation::CInheritedSettings* settings, HWND nameControl,
                                    uint8_t flags) {
  m_current = start;
  m_settings = settings;
  m_nameControl = nameControl;
  m_flags = flags;
}

// Scopes are searched in the order in which FillUnitList lists them and the first match wins, so a
// name found in two scopes gives the earlier scope's unit. For angles the custom flag has no
// effect.
bool CAvailableUnitsDialog::FindInScopes(const std::string& name, foundation::UnitDef& out) const {
  if (!(m_flags & AVAILUNITS_LENGTHS))
    return foundation::GetUnitsRecord(UNITSCOPE_ANGLE).Find(out, name.c_str());
  if (foundation::GetUnitsRecord(UNITSCOPE_LINEAR).Find(out, name.c_str())) return true;
  if (!(m_flags & AVAILUNITS_CUSTOM)) return false;
  return foundation::GetUnitsRecord(UNITSCOPE_PROFILE).Find(out, name.c_str()) ||
         foundation::GetUnitsRecord(UNITSCOPE_DRAWING).Find(out, name.c_str());
}

void CAvailableUnitsDialog::FillUnitList() {
  HWND list = GetDlgItem(m_hWnd, AVAILUNITS_LIST);
  if (!list) return;
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  if (!(m_flags & AVAILUNITS_LENGTHS)) {
    AddScope(list, UNITSCOPE_ANGLE);
    return;
  }
  AddScope(list, UNITSCOPE_LINEAR);
  if (m_flags & AVAILUNITS_CUSTOM) {
    AddScope(list, UNITSCOPE_PROFILE);
    AddScope(list, UNITSCOPE_DRAWING);
  }
}

int16_t CAvailableUnitsDialog::Init() {
  foundation::UnitDef found;
  const bool known = !m_current.name.empty() && FindInScopes(m_current.name, found);
  FillUnitList();
  // Custom units exist here for lengths only, so both flags are needed: 0x03 shows the Define
  // button, 0x02 alone hides it.
  const bool custom = (m_flags & AVAILUNITS_CUSTOM) && (m_flags & AVAILUNITS_LENGTHS);
  if (HWND define = GetDlgItem(m_hWnd, AVAILUNITS_DEFINE)) {
    ShowWindow(define, custom ? SW_SHOW : SW_HIDE);
    if (custom) {
      RECT r;
      GetWindowRect(m_hWnd, &r);
      QMRESIZEDIALOG(m_hWnd, &r);
    }
  }
  if (!known) return 0;
  // LB_SELECTSTRING compares only the beginning of an item, so the bare name finds an item whose
  // text goes on after it; -1 searches from the top.
  const LRESULT at = SendDlgItemMessage(m_hWnd, AVAILUNITS_LIST, LB_SELECTSTRING, WPARAM(-1),
                                        LPARAM(m_current.name.c_str()));
  return at >= 0 ? 1 : 0;
}

int16_t CAvailableUnitsDialog::OnInitDialog(HWND focus) {
  // Binds the help entry again at each opening, so that it holds the command in force at that
  // time.
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[5]);
  (void)Init();
  return CQmModalDialog::OnInitDialog(focus);
}

std::string CAvailableUnitsDialog::SelectedName() const {
  HWND list = GetDlgItem(m_hWnd, AVAILUNITS_LIST);
  std::string item = ItemText(list, list ? SendMessage(list, LB_GETCURSEL, 0, 0) : -1);
  if (item.empty()) return {};
  std::string name;
  foundation::SplitListItem(name, item);
  return name;
}

void CAvailableUnitsDialog::AcceptSelection() {
  const std::string name = SelectedName();
  foundation::UnitDef found;
  if (!name.empty() && FindInScopes(name, found)) m_current = found;
}

void CAvailableUnitsDialog::DefineCustomUnit() {
  // The selected unit is where the definition starts, from the scope the current unit's flags
  // name.
  const std::string name = SelectedName();
  foundation::UnitDef start;
  if (!name.empty() &&
      foundation::GetUnitsRecord(foundation::GetUnitScope(m_current)).Find(start, name.c_str()))
    m_current = start;
  CCustomUnitsCommand& command = CustomUnitsCommand();
  command.unit = m_current;
  command.startFromUnit = true;
  // Only end code 1 takes the edited unit over and closes this dialog as OK does. Any other
  // answer, including 0 when no runner is installed, leaves the dialog open.
  if (command.HandleEvent(0, framework::EVT_EXECUTE, nullptr, nullptr) == 1) {
    m_current = command.unit;
    Close(1);
    return;
  }
  // The units may have changed: the list again, the current unit selected; when it went, the
  // first built-in length.
  FillUnitList();
  const LRESULT at = SendDlgItemMessage(m_hWnd, AVAILUNITS_LIST, LB_SELECTSTRING, WPARAM(-1),
                                        LPARAM(m_current.name.c_str()));
  foundation::UnitDef still;
  if (at < 0 || !FindInScopes(m_current.name, still)) {
    foundation::UnitDef first;
    if (foundation::GetUnitByPosition(UNITSCOPE_LINEAR, 0, first)) m_current = first;
    SendDlgItemMessage(m_hWnd, AVAILUNITS_LIST, LB_SETCURSEL, 0, 0);
  }
}

int16_t CAvailableUnitsDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventTarget* target) {
  // The base handles every event first; its answer counts only for the events not treated below.
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if ((id == IDOK && code == framework::EVT_EXECUTE) ||
      (id == AVAILUNITS_LIST && code == LBN_DBLCLK)) {
    // Must come before Close, because OnDialogEnded stores m_current and does not look at the
    // list.
    AcceptSelection();
    Close(1);
    return 1;
  }
  // Closes without reading the selection, and end code 0 writes nothing.
  if (id == IDCANCEL && code == framework::EVT_EXECUTE) {
    Close(0);
    return 1;
  }
  if (id == AVAILUNITS_DEFINE && code == framework::EVT_EXECUTE) {
    DefineCustomUnit();
    return 1;
  }
  return answer;
}

int16_t CAvailableUnitsDialog::OnDialogEnded(int16_t result) {
  if (result == 1) {
    if (m_settings) {
      // The length flag is tested first: 0x05 sets the first unit, 0x01 or 0x03 the second, and
      // without bit 0x01 the angle unit is set whatever the other bits say.
      if (!(m_flags & AVAILUNITS_LENGTHS)) {
        foundation::SetAngleUnit(*m_settings, nullptr, m_current);
      } else if (m_flags & AVAILUNITS_HORIZONTAL) {
        foundation::SetFirstUnit(*m_settings, nullptr, m_current);
      } else {
        foundation::SetSecondUnit(*m_settings, nullptr, m_current);
      }
    }
    // The name is written even without a settings object; IsWindow covers a control destroyed
    // while the dialog was open.
    if (m_nameControl && IsWindow(m_nameControl))
      SetWindowText(m_nameControl, foundation::FormatUnitName(m_current).c_str());
  }
  return CQmModalDialog::OnDialogEnded(result);
}

}  // namespace dialogs
