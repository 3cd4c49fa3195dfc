/*
 * Asks for a key name in a modal dialog and keeps it for the caller. OnInitDialog clears the last
 * name and limits the edit's length; DispatchEvent then enables OK while there is text, and on OK
 * passes the text through ReadNewKeyName into m_name before closing. As the name is cleared at
 * each start, a cancelled run leaves it empty.
 */
#include "dialogs/newkeydialog.h"

#include "dialogs/dialogcommands.h"
#include "dialogs/runstate.h"

namespace dialogs {

namespace {

constexpr uint16_t kHelpButton = 8;
// What this file keeps for the run, in the program's state.
struct NewKeyKept : framework::CStatePart {
  CNewKeyDialog* dialog = nullptr;
};

NewKeyKept& Kept() {
  return RunState<NewKeyKept>(RunPart::kNewKeyDialog);
}

}  // namespace

std::string ReadNewKeyName(const std::string& text) {
  // Only the first "=" counts: "A=B=C" gives "A".
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return text;
  return text.substr(0, equals);
}

CNewKeyDialog* GetNewKeyDialog() {
  return Kept().dialog;
}

CNewKeyDialog::CNewKeyDialog() : CQmModalDialog(kNewKeyTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(NEWKEY_NAME, &m_field, 0, &m_map[1]);
  framework::InitEventMapEntry(IDOK, &m_ok, 0, &m_map[2]);
  framework::InitEventMapEntry(IDCANCEL, &m_ok, 0, &m_map[3]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[4]);
  framework::InitEventMapEnd(&m_map[5]);
  Kept().dialog = this;
}

CNewKeyDialog::~CNewKeyDialog() {
  if (Kept().dialog == this) Kept().dialog = nullptr;
}

int16_t CNewKeyDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[4]);
  m_name.clear();
  SendDlgItemMessage(m_hWnd, NEWKEY_NAME, EM_LIMITTEXT, kMaxKeyName, 0);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  EnableWindow(GetDlgItem(m_hWnd, IDOK), FALSE);
  return answer;
}

int16_t CNewKeyDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (id == NEWKEY_NAME && code == EN_CHANGE) {
    EnableWindow(GetDlgItem(m_hWnd, IDOK),
                 GetWindowTextLength(GetDlgItem(m_hWnd, NEWKEY_NAME)) > 0 ? TRUE : FALSE);
    return answer;
  }
  if (code != framework::EVT_EXECUTE || (id != IDOK && id != IDCANCEL)) return answer;
  if (id == IDOK) {
    // The edit's limit of 80 characters and the terminator just fit. That limit covers the whole
    // text, so a typed "=value" uses up part of it although it is cut off afterwards.
    char text[kMaxKeyName + 1] = "";
    GetDlgItemText(m_hWnd, NEWKEY_NAME, text, sizeof text);
    m_name = ReadNewKeyName(text);
  }
  // Closing comes last, since the text is read from the edit control.
  Close(id);
  return 1;
}

}  // namespace dialogs
