/*
 * Asks for a palette name in a modal dialog and returns it as a string. The start name is set
 * before the dialog runs, OK stays disabled while an edited field is empty, and the result is read
 * back after the run. An empty string means that no name was given.
 */
#include "dialogs/palettename.h"

#include <vector>

#include "dialogs/dialogcommands.h"

namespace dialogs {

namespace {
constexpr uint16_t kHelpButton = 8;
}  // namespace

CPaletteNameDialog::CPaletteNameDialog() : CQmModalDialog(kPaletteNameTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2])->target = &m_member;
  framework::InitEventMapEnd(&m_map[3]);
}

int16_t CPaletteNameDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[1]);
  HWND edit = GetDlgItem(m_hWnd, PALNAME_EDIT);
  SendMessage(edit, EM_LIMITTEXT, kPaletteNameLimit, 0);
  // EM_LIMITTEXT restrains typing only, not text set by the program, so a long start name is cut
  // here.
  const std::string start = m_hasStart ? m_name.substr(0, kPaletteNameLimit) : std::string();
  SetWindowText(edit, start.c_str());
  EnableWindow(GetDlgItem(m_hWnd, IDOK), m_hasStart);
  return CQmModalDialog::OnInitDialog(focus);
}

int16_t CPaletteNameDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                          framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (target != &m_member || !m_hWnd) return answer;
  HWND edit = GetDlgItem(m_hWnd, PALNAME_EDIT);
  if (id == PALNAME_EDIT && code == EN_CHANGE) {
    // Length alone counts, so a name of blanks enables OK.
    EnableWindow(GetDlgItem(m_hWnd, IDOK), GetWindowTextLength(edit) > 0);
    return 1;
  }
  if (code == framework::EVT_EXECUTE && (id == IDOK || id == IDCANCEL)) {
    m_name.clear();
    if (id == IDOK) {
      // GetWindowText counts the terminator in the size, so up to kPaletteNameLimit + 1 characters
      // can arrive; the resize drops the extra one.
      std::vector<char> text(size_t(kPaletteNameLimit) + 2, '\0');
      GetWindowText(edit, text.data(), int(text.size()));
      m_name = text.data();
      if (m_name.size() > size_t(kPaletteNameLimit)) m_name.resize(size_t(kPaletteNameLimit));
    }
    m_hasStart = false;
    EndDialog(id == IDOK ? 1 : 0);
    return 1;
  }
  return answer;
}

std::string RunPaletteNameDialog(HWND owner, const std::string& start) {
  CPaletteNameDialog dialog;
  dialog.SetStartName(start);
  if (dialog.DoModal(0, owner ? CWnd::FromHandle(owner) : nullptr, nullptr) != 1) return {};
  return dialog.Name();
}

imaging::PaletteNameProc PaletteNameAsker(HWND owner) {
  // The owner handle is captured by value, so the window must still exist at each later call.
  return [owner] { return RunPaletteNameDialog(owner, std::string()); };
}

}  // namespace dialogs
