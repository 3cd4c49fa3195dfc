/*
 * Edits four strings that live in the dialog object, so they outlast the window and fill the edits
 * again at the next opening. Opening saves the current help topic before setting the dialog's own,
 * and Close puts the saved one back. DispatchEvent lets the base class act first, then reads the
 * edits on OK alone and closes on OK or Cancel.
 */
#include "dialogs/titlesdialog.h"

#include <vector>

#include "chrome/help.h"
#include "chrome/hintmanager.h"
#include "dialogs/dialogcommands.h"

namespace dialogs {

namespace {

constexpr uint16_t kEdits[4] = {TITLES_MAIN, TITLES_QUANTITY, TITLES_SEPARATOR, TITLES_VALUE};
// "Symbol List", "Quantity", " ", "Value"
constexpr uint16_t kDefaultStrings[4] = {115, 116, 117, 118};
constexpr uint16_t kHelpButton = 8;

std::string LoadText(uint16_t id) {
  char text[128] = "";
  const int n = LoadString(AfxGetInstanceHandle(), id, text, sizeof text);
  return n > 0 ? std::string(text, size_t(n)) : std::string();
}

uint16_t CurrentTopic() {
  const chrome::CHintManager* manager = chrome::GetHintManager();
  return manager ? manager->CurrentTopic() : 0;
}

}  // namespace

CTitlesDialog::CTitlesDialog() : CQmModalDialog(kTitlesTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  // These six take slots 1 to 6, after the id 0 entry; the help button has 7 and the end mark the
  // last slot, so another id needs a larger m_map.
  const uint16_t ids[] = {TITLES_MAIN, TITLES_QUANTITY, TITLES_SEPARATOR, TITLES_VALUE,
                          IDOK,        IDCANCEL};
  for (size_t i = 0; i < std::size(ids); ++i)
    framework::InitEventMapEntry(ids[i], &m_member, 0, &m_map[i + 1]);
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[7]);
  framework::InitEventMapEnd(&m_map[8]);
}

int16_t CTitlesDialog::OnInitDialog(HWND focus) {
  // Asks for the button's command again at each opening, so slot 7 does not stay with what the
  // constructor found.
  framework::InitEventMapEntry(kHelpButton, GetHelpButtonCommand(), 0, &m_map[7]);
  m_savedTopic = CurrentTopic();
  chrome::SetHelpContext(kTitlesHelpTopic);
  for (size_t i = 0; i < 4; ++i) {
    if (m_titles[i].empty()) m_titles[i] = LoadText(kDefaultStrings[i]);
    SetWindowText(GetDlgItem(m_hWnd, kEdits[i]), m_titles[i].c_str());
  }
  CQmModalDialog::OnInitDialog(focus);
  return 0;
}

void CTitlesDialog::ReadTitleEdits() {
  for (size_t i = 0; i < 4; ++i) {
    HWND edit = GetDlgItem(m_hWnd, kEdits[i]);
    // The extra byte holds the terminator, so an empty edit still yields a valid string.
    std::vector<char> text(size_t(GetWindowTextLength(edit)) + 1, '\0');
    GetWindowText(edit, text.data(), int(text.size()));
    m_titles[i] = text.data();
  }
}

int16_t CTitlesDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code != framework::EVT_EXECUTE) return answer;
  if (id == IDOK) {
    ReadTitleEdits();
    Close(1);
  } else if (id == IDCANCEL) {
    // Closes with the same result as OK; what differs is that the edits are not read.
    Close(1);
  }
  return answer;
}

void CTitlesDialog::Close(int16_t result) {
  chrome::SetHelpContext(m_savedTopic);
  CQmModalDialog::EndDialog(result);
}

int16_t CTitlesDialog::OnDialogEnded(int16_t) {
  return 1;
}

}  // namespace dialogs
