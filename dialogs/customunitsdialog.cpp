/*
 * Edits custom units in two working copies, one for the profile and one for the drawing, and
 * replaces the stored units only on OK. Initialization fills the copies, the list and the fields;
 * DispatchEvent then routes clicks and changes to saving, deleting or selecting. The unit being
 * edited and an edit state are shared by these steps, and pending edits are settled before another
 * unit is shown or OK closes the dialog. The list is rebuilt from the copies, and a chosen entry
 * is turned back into a unit through its text.
 */
#include "dialogs/customunitsdialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dialogs/dimensionpages.h"
#include "dialogs/runstate.h"
#include "document/drawdocument.h"
#include "foundation/format.h"
#include "foundation/locale.h"

namespace dialogs {

namespace {

constexpr UINT kSpinGetValue = WM_USER + 709;
constexpr UINT kSpinSetValue = WM_USER + 710;
constexpr uint16_t kSpinStepped = 0x301;
constexpr uint16_t kEditChange = 0x300;
// What this file keeps for the run, in the program's state.
struct CustomUnitsKept : framework::CStatePart {
  // Not owned: the constructor sets it and the destructor clears it.
  CCustomUnitsDialog* dialog = nullptr;
};

CustomUnitsKept& Kept() {
  return RunState<CustomUnitsKept>(RunPart::kCustomUnitsDialog);
}

using foundation::UNITSCOPE_DRAWING;
using foundation::UNITSCOPE_LINEAR;
using foundation::UNITSCOPE_PROFILE;

// Positions are asked for from 0 until one has no unit, so the scope's count need not be known.
void CopyScope(foundation::CNamedUnitMap& out, int16_t scope) {
  out.RemoveAll();
  for (int16_t i = 0;; ++i) {
    foundation::UnitDef unit;
    if (!foundation::GetUnitByPosition(scope, i, unit)) break;
    out.Add(unit);
  }
}

void AddNames(HWND list, foundation::CNamedUnitMap& units) {
  // First is true when there is nothing to walk, and Next tells whether the name it just gave is
  // the last. The check is needed because the loop body runs before its end test.
  if (units.First()) return;
  std::string name;
  for (bool last = false; !last;) {
    last = units.Next(name, true);
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(name.c_str()));
  }
}

bool HasTilde(const std::string& text) {
  return text.find('~') != std::string::npos;
}

}  // namespace

CCustomUnitsDialog* GetCustomUnitsDialog() {
  return Kept().dialog;
}

// Without a dialog the result is 0 and edited is left as it was.
int16_t RunCustomUnitsDialog(const foundation::UnitDef& start, foundation::UnitDef& edited) {
  CCustomUnitsDialog* dialog = GetCustomUnitsDialog();
  return dialog ? dialog->Run(start, edited) : 0;
}

// The base class is constructed before m_map and m_list, so it can take only the address of the
// map here; the entries are filled in the body.
CCustomUnitsDialog::CCustomUnitsDialog() : CQmModalDialog(kCustomUnitsTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(CUSTUNITS_LIST, &m_list, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
  m_map[2].target = &m_member;
  Kept().dialog = this;
}

CCustomUnitsDialog::~CCustomUnitsDialog() {
  // A dialog built later may have taken the place, and its pointer must survive this one's end.
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

int16_t CCustomUnitsDialog::Run(const foundation::UnitDef& start, foundation::UnitDef& edited) {
  // The unit has to be set before DoModal, because OnInitDialog fills the list and the fields from
  // it.
  m_unit = start;
  // Over the window it was opened from (the unit picker), else the main window.
  HWND active = GetActiveWindow();
  const int16_t result =
      DoModal(kCustomUnitsTemplate, active ? CWnd::FromHandle(active) : nullptr, nullptr);
  if (result == IDOK) edited = m_unit;
  return result;
}

int16_t CCustomUnitsDialog::OnInitDialog(HWND focus) {
  InitCustomUnitsDialog();
  return CQmModalDialog::OnInitDialog(focus);
}

// Gives an empty text when the window or control is missing, and at most 255 characters otherwise.
std::string CCustomUnitsDialog::FieldText(uint16_t id) const {
  HWND field = m_hWnd ? GetDlgItem(m_hWnd, id) : 0;
  if (!field) return {};
  char text[256] = "";
  GetWindowText(field, text, sizeof text);
  return text;
}

// Numbers outside the range are pulled in rather than reported: 250000 reads as 99999, and -5 as
// 0, which ReadEditedUnit then refuses for a scale.
double CCustomUnitsDialog::FieldNumber(uint16_t id) const {
  const std::string text = FieldText(id);
  if (text.find_first_not_of(' ') == std::string::npos) return -1.0;
  const double* value = foundation::ParseLocaleNumber(text.c_str());
  if (!value || !std::isfinite(*value)) return -1.0;
  // Held to the field's range.
  return std::clamp(*value, 0.0, kCustomUnitFieldMaximum);
}

void CCustomUnitsDialog::SetFieldNumber(uint16_t id, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  const char separator = foundation::GetDecimalSeparator();
  if (separator != '.') std::replace(text, text + sizeof text, '.', separator);
  SetDlgItemText(m_hWnd, id, text);
  // The spin buttons hold whole 16-bit numbers, so they get the rounded value: 2.5 leaves 2.5 in
  // the field and 3 in the buttons, and 99999 becomes 32767. The next step counts from there.
  const int16_t spin = int16_t(std::clamp(std::lround(value), 0L, 32767L));
  SendDlgItemMessage(m_hWnd, uint16_t(id + 1), kSpinSetValue, WPARAM(spin), 0);
}

void CCustomUnitsDialog::TakeSpinValue(uint16_t spinId) {
  const int16_t value = int16_t(SendDlgItemMessage(m_hWnd, spinId, kSpinGetValue, 0, 0));
  SetFieldNumber(uint16_t(spinId - 1), double(value));
}

void CCustomUnitsDialog::InitCustomUnitsDialog() {
  // Filling edit controls raises change events; -1 makes MarkEdited ignore them.
  m_state = -1;
  HWND base = GetDlgItem(m_hWnd, CUSTUNITS_BASE);
  SendMessage(base, CB_RESETCONTENT, 0, 0);
  // The combo's index serves as the unit's base, both when shown and when read back, so its
  // entries must stay in position order. A sorting combo would break this.
  for (int16_t i = 0;; ++i) {
    foundation::UnitDef unit;
    if (!foundation::GetUnitByPosition(UNITSCOPE_LINEAR, i, unit)) break;
    SendMessage(base, CB_ADDSTRING, 0, LPARAM(unit.name.c_str()));
  }
  FillPrecisionCombo(GetDlgItem(m_hWnd, CUSTUNITS_DECIMALS));
  SendDlgItemMessage(m_hWnd, CUSTUNITS_NAME, EM_LIMITTEXT, kCustomUnitNameLength, 0);
  SendDlgItemMessage(m_hWnd, CUSTUNITS_ABBREVIATION, EM_LIMITTEXT, kCustomUnitAbbreviationLength,
                     0);
  SendDlgItemMessage(m_hWnd, CUSTUNITS_SECOND_ABBREVIATION, EM_LIMITTEXT,
                     kCustomUnitAbbreviationLength, 0);
  for (uint16_t field : {CUSTUNITS_SCALE, CUSTUNITS_PER, CUSTUNITS_MINOR})
    SendDlgItemMessage(m_hWnd, field, EM_LIMITTEXT, 12, 0);
  CopyScope(m_profile, UNITSCOPE_PROFILE);
  CopyScope(m_drawing, UNITSCOPE_DRAWING);
  RefreshUnitList();
  // RefreshUnitList shows a named unit and thereby sets the state to 0, so -1 here means that the
  // unit has no name.
  if (m_state == -1) {
    // No unit to show: the fields start empty.
    ShowEditedUnit();
  }
}

void CCustomUnitsDialog::RefreshUnitList() {
  HWND list = GetDlgItem(m_hWnd, CUSTUNITS_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  if (!m_unit.name.empty()) {
    AddNames(list, m_profile);
    AddNames(list, m_drawing);
    const std::string shown = foundation::FormatUnitName(m_unit);
    // Selecting by message sends no LBN_SELCHANGE, so this does not run OnListSelection.
    SendMessage(list, LB_SELECTSTRING, WPARAM(-1), LPARAM(shown.c_str()));
    ShowEditedUnit();
  }
  EnableUnitButtons(true);
}

void CCustomUnitsDialog::ShowEditedUnit() {
  // The state stays at -1 until the last control is set, or the dialog's own writes would count as
  // the user's edits.
  m_state = -1;
  SetDlgItemText(m_hWnd, CUSTUNITS_NAME, m_unit.name.c_str());
  SetFieldNumber(CUSTUNITS_SCALE, m_unit.firstFactor);
  SetFieldNumber(CUSTUNITS_PER, m_unit.secondFactor);
  SendDlgItemMessage(m_hWnd, CUSTUNITS_BASE, CB_SETCURSEL,
                     WPARAM(foundation::UnitBaseIndex(m_unit)), 0);
  SetDlgItemText(m_hWnd, CUSTUNITS_ABBREVIATION, m_unit.abbreviation.c_str());
  // Only a compound unit has a minor count and a second abbreviation. The fields are emptied for
  // others, because text left in either would make ReadEditedUnit take the unit for compound.
  if (m_unit.flags & foundation::UNITF_COMPOUND) {
    SetFieldNumber(CUSTUNITS_MINOR, m_unit.minorCount);
    SetDlgItemText(m_hWnd, CUSTUNITS_SECOND_ABBREVIATION, m_unit.secondAbbreviation.c_str());
  } else {
    SetDlgItemText(m_hWnd, CUSTUNITS_MINOR, "");
    SetDlgItemText(m_hWnd, CUSTUNITS_SECOND_ABBREVIATION, "");
  }
  SendDlgItemMessage(m_hWnd, CUSTUNITS_DECIMALS, CB_SETCURSEL,
                     WPARAM(std::min<uint8_t>(m_unit.decimals, 4)), 0);
  m_state = 0;
}

// The state is -1 while the dialog fills its controls, 0 when there is nothing to settle and 1
// once the user has changed something.
void CCustomUnitsDialog::MarkEdited() {
  if (m_state == -1) return;
  EnableUnitButtons(false);
  m_state = 1;
}

// A listed unit need not be saved where it already is, but may be saved to the other place: a unit
// found only in the profile leaves just the drawing button on. Edited fields allow both, within
// the limits on the drawing's count and the list's length, and turn Delete off.
void CCustomUnitsDialog::EnableUnitButtons(bool listedUnit) {
  const std::string typed = FieldText(CUSTUNITS_NAME);
  const LRESULT entries = SendDlgItemMessage(m_hWnd, CUSTUNITS_LIST, LB_GETCOUNT, 0, 0);
  const bool drawing = document::GetActiveDocument() != nullptr &&
                       !(listedUnit && m_drawing.Contains(typed.c_str())) &&
                       m_drawing.GetCount() <= 100 && entries <= 199;
  const bool profile = !(listedUnit && m_profile.Contains(typed.c_str())) && entries <= 199;
  EnableWindow(GetDlgItem(m_hWnd, CUSTUNITS_SAVE_DRAWING), drawing);
  EnableWindow(GetDlgItem(m_hWnd, CUSTUNITS_SAVE_PROFILE), profile);
  EnableWindow(GetDlgItem(m_hWnd, CUSTUNITS_DELETE), listedUnit && entries > 0);
}

// True means the caller may go on, either because nothing was pending or because the edits were
// saved or dropped. Cancel and a failed save return false, and the edits stay pending.
bool CCustomUnitsDialog::CommitPendingEdits() {
  if (m_state != 1) return true;
  const std::string typed = FieldText(CUSTUNITS_NAME);
  // This only chooses the question, saving changes or adding a unit; the answer is handled the
  // same way.
  const bool known = m_profile.Contains(typed.c_str()) || m_drawing.Contains(typed.c_str());
  const int16_t answer =
      foundation::ShowMessageFmt(known ? kSaveUnitChangesMessage : kAddUnitMessage, typed.c_str(),
                                 0, MB_YESNOCANCEL | MB_ICONQUESTION, m_hWnd);
  if (answer == IDYES) {
    // The unit goes where it belongs: a drawing unit to the drawing, any other (and every
    // unit while no drawing is open) to the profile. A failed save keeps the dialog open.
    const bool toDrawing =
        (m_unit.flags & foundation::UNITF_DRAWING) && document::GetActiveDocument() != nullptr;
    if (!SaveEditedUnit(toDrawing)) return false;
    m_state = 0;
    return true;
  }
  if (answer == IDNO) {
    // The typed text is dropped simply by not reading it: m_unit still holds the unit as it was
    // before the edits.
    m_state = 0;
    return true;
  }
  return false;
}

void CCustomUnitsDialog::Refuse(uint16_t id) {
  HWND control = GetDlgItem(m_hWnd, id);
  if (control) {
    SetFocus(control);
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
  foundation::ShowMessageFmt(kInvalidUnitMessage, "", 0, MB_OK | MB_ICONEXCLAMATION, m_hWnd);
}

// The checks stop at the first field that fails, and m_unit is written only after all have passed,
// so a refusal leaves the edited unit whole.
bool CCustomUnitsDialog::ReadEditedUnit(bool toDrawing) {
  const std::string name = FieldText(CUSTUNITS_NAME);
  const double scale = FieldNumber(CUSTUNITS_SCALE);
  const double per = FieldNumber(CUSTUNITS_PER);
  const LRESULT base = SendDlgItemMessage(m_hWnd, CUSTUNITS_BASE, CB_GETCURSEL, 0, 0);
  const std::string abbreviation = FieldText(CUSTUNITS_ABBREVIATION);
  const double minorRead = FieldNumber(CUSTUNITS_MINOR);
  const std::string second = FieldText(CUSTUNITS_SECOND_ABBREVIATION);
  const LRESULT decimals = SendDlgItemMessage(m_hWnd, CUSTUNITS_DECIMALS, CB_GETCURSEL, 0, 0);
  // Either minor field makes the unit compound, and then both are required. A second abbreviation
  // with an empty minor count reads as -1 and is refused at the count.
  const bool compound = minorRead > 0 || !second.empty();
  // Guards the division; a bad divisor is refused by its own check below. The limit is on the
  // quotient: 50000 per 5 gives 10000 and passes, while 50000 per 2 gives 25000 and is refused.
  const double ratio = per > 0 ? scale / per : 0;
  if (name.empty() || int(name.size()) > kCustomUnitNameLength || HasTilde(name)) {
    Refuse(CUSTUNITS_NAME);
  } else if (!(scale > 0)) {
    Refuse(CUSTUNITS_SCALE);
  } else if (!(per > 0)) {
    Refuse(CUSTUNITS_PER);
  } else if (!(ratio > 0) || ratio > kCustomUnitRatioLimit) {
    Refuse(CUSTUNITS_SCALE);
  } else if (base < 0) {
    Refuse(CUSTUNITS_BASE);
  } else if (abbreviation.empty() || int(abbreviation.size()) > kCustomUnitAbbreviationLength ||
             HasTilde(abbreviation)) {
    Refuse(CUSTUNITS_ABBREVIATION);
  } else if (compound && (minorRead < 1 || minorRead > kCustomUnitMinorLimit)) {
    Refuse(CUSTUNITS_MINOR);
  } else if ((compound && second.empty()) || HasTilde(second) ||
             int(second.size()) > kCustomUnitAbbreviationLength) {
    Refuse(CUSTUNITS_SECOND_ABBREVIATION);
  } else {
    // With no precision selected the combo answers -1, which the clamp turns into 0 decimals.
    foundation::MakeCustomUnitDef(m_unit, name.c_str(), scale, per, abbreviation.c_str(),
                                  int16_t(compound ? std::lround(minorRead) : 0), second.c_str(),
                                  uint8_t(std::clamp<LRESULT>(decimals, 0, 4)), int16_t(base),
                                  compound, true, toDrawing);
    return true;
  }
  return false;
}

// This changes a working copy only; the stored units wait for CloseCustomUnitsDialog. Success also
// requires that the rebuilt list can select the unit.
bool CCustomUnitsDialog::SaveEditedUnit(bool toDrawing) {
  bool saved = false;
  if (ReadEditedUnit(toDrawing)) {
    CopyOfScope((m_unit.flags & foundation::UNITF_DRAWING) != 0).Add(m_unit);
    const std::string shown = foundation::FormatUnitName(m_unit);
    HWND list = GetDlgItem(m_hWnd, CUSTUNITS_LIST);
    // The list shows the copies; the unit replaces an entry of its name.
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    AddNames(list, m_profile);
    AddNames(list, m_drawing);
    saved = SendMessage(list, LB_SELECTSTRING, WPARAM(-1), LPARAM(shown.c_str())) >= 0;
    if (saved) {
      m_state = 0;
      EnableUnitButtons(true);
    }
  }
  SetFocus(GetDlgItem(m_hWnd, IDOK));
  return saved;
}

// LB_GETTEXT takes no buffer size, so an entry of 256 characters or more is turned down first. The
// scope comes from the entry's text, which keeps apart units of the same name in the profile and
// the drawing.
bool CCustomUnitsDialog::ListedUnit(LRESULT position, foundation::UnitDef& out) {
  HWND list = GetDlgItem(m_hWnd, CUSTUNITS_LIST);
  if (!list || position < 0 || SendMessage(list, LB_GETTEXTLEN, WPARAM(position), 0) >= 256)
    return false;
  char text[256] = "";
  if (SendMessage(list, LB_GETTEXT, WPARAM(position), LPARAM(text)) < 0) return false;
  std::string item = text;
  const int16_t scope = foundation::UnitListItemScope(item);
  std::string name;
  foundation::SplitListItem(name, item);
  return CopyOfScope(scope != UNITSCOPE_PROFILE).Find(out, name.c_str());
}

// Removes the unit from its working copy and picks the neighbour to show next. It fails for a unit
// of another scope or one the copy does not hold. The caller rebuilds the list afterwards.
bool CCustomUnitsDialog::DeleteEditedUnit() {
  const int16_t scope = foundation::GetUnitScope(m_unit);
  if (scope != UNITSCOPE_PROFILE && scope != UNITSCOPE_DRAWING) return false;
  if (!CopyOfScope(scope == UNITSCOPE_DRAWING).Remove(m_unit.name.c_str())) return false;
  HWND list = GetDlgItem(m_hWnd, CUSTUNITS_LIST);
  const LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  // The list still shows the deleted entry, so positions are the old ones. Of three entries,
  // deleting the second moves to the third and deleting the third to the second; a sole entry
  // gives -1, and the edited unit stays nameless.
  LRESULT next = selected + 1 < count ? selected + 1 : selected - 1;
  m_unit.name.clear();
  foundation::UnitDef found;
  if (next >= 0 && next < count && next != selected && ListedUnit(next, found)) m_unit = found;
  return true;
}

bool CCustomUnitsDialog::CloseCustomUnitsDialog(bool ok) {
  bool any = false;
  if (ok) {
    for (int16_t scope : {UNITSCOPE_PROFILE, UNITSCOPE_DRAWING}) {
      foundation::CNamedUnitMap& copy = CopyOfScope(scope == UNITSCOPE_DRAWING);
      // The stored scope is emptied before the copy is added, since otherwise units deleted in the
      // dialog would remain. An emptied copy therefore leaves an empty scope.
      foundation::ClearUnitsOfScope(scope);
      if (!copy.First()) {
        std::string name;
        for (bool last = false; !last;) {
          // The false asks for the bare name, which Find needs, rather than the list form used by
          // AddNames.
          last = copy.Next(name, false);
          foundation::UnitDef unit;
          if (copy.Find(unit, name.c_str())) foundation::AddUnitToScope(scope, unit);
        }
      }
      any = any || copy.GetCount() > 0;
    }
    if (document::CDrawDocument* doc = document::GetActiveDocument()) doc->SetModified(1);
  }
  // The copies go after either ending; on OK this has to follow the writing back.
  m_profile.RemoveAll();
  m_drawing.RemoveAll();
  return any;
}

void CCustomUnitsDialog::OnListSelection() {
  HWND list = GetDlgItem(m_hWnd, CUSTUNITS_LIST);
  // The list has already moved its selection when the event arrives, so a refused change has to
  // select the edited unit again.
  if (!CommitPendingEdits()) {
    const std::string shown = foundation::FormatUnitName(m_unit);
    SendMessage(list, LB_SELECTSTRING, WPARAM(-1), LPARAM(shown.c_str()));
    return;
  }
  foundation::UnitDef found;
  if (!ListedUnit(SendMessage(list, LB_GETCURSEL, 0, 0), found)) return;
  m_unit = found;
  ShowEditedUnit();
  EnableUnitButtons(true);
}

// The base class sees each event first. Its answer is passed on for the list and the fields, while
// the buttons answer 1 themselves.
int16_t CCustomUnitsDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  const bool clicked = code == framework::EVT_EXECUTE;
  switch (id) {
    case IDOK:
      // Pending edits are settled before the copies are written back; if that fails or is
      // cancelled, the dialog stays open.
      if (clicked && CommitPendingEdits()) {
        CloseCustomUnitsDialog(true);
        Close(IDOK);
      }
      return 1;
    case IDCANCEL:
      if (clicked) {
        CloseCustomUnitsDialog(false);
        Close(IDCANCEL);
      }
      return 1;
    case CUSTUNITS_LIST:
      if (code == LBN_SELCHANGE) OnListSelection();
      return answer;
    case CUSTUNITS_SAVE_DRAWING:
    case CUSTUNITS_SAVE_PROFILE:
      if (clicked && SaveEditedUnit(id == CUSTUNITS_SAVE_DRAWING)) RefreshUnitList();
      return 1;
    case CUSTUNITS_DELETE:
      if (clicked && DeleteEditedUnit()) RefreshUnitList();
      return 1;
    case CUSTUNITS_NAME:
    case CUSTUNITS_ABBREVIATION:
    case CUSTUNITS_SECOND_ABBREVIATION:
      if (code == kEditChange) MarkEdited();
      return answer;
    case CUSTUNITS_BASE:
    case CUSTUNITS_DECIMALS:
      MarkEdited();
      return answer;
    default:
      break;
  }
  // The range 0xA00 to 0xCFF covers the three number fields and their spin buttons. Ids with a low
  // byte of 2 are the buttons: 2562 steps field 2561.
  if (id >= 2560 && id <= 3327) {
    if ((id & 0xFF) == 2 && code == kSpinStepped) TakeSpinValue(id);
    if (code == kEditChange) MarkEdited();
  }
  return answer;
}

}  // namespace dialogs
