// The Change Link file dialog.
#include "ui/ole/changelink.h"

#include "dialogs/filepaths.h"
#include "platform/classlib/winapp.h"
#include "win/user.h"

namespace ole {

namespace {
constexpr uint16_t kTitle = 10114;     // "Change Link"
constexpr uint16_t kAllFiles = 10118;  // "All Files (*.*)|*.*||"
}  // namespace

CChangeLinkDialog::CChangeLinkDialog(std::string document)
    : CFileDialogBase(kTemplateId, 0, 1), m_document(std::move(document)) {}

int16_t CChangeLinkDialog::FillTypeList() {
  SetSection("ChangeLinkDialog");
  char text[128] = {};
  if (LoadString(AfxGetInstanceHandle(), kAllFiles, text, sizeof text) > 0) {
    std::string entry = text;
    entry = entry.substr(0, entry.find('|'));
    SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_ADDSTRING, 0, LPARAM(entry.c_str()));
  }
  SendDlgItemMessage(m_hWnd, dialogs::FILEDLG_TYPES, CB_SETCURSEL, 0, 0);
  return 1;
}

int16_t CChangeLinkDialog::OnInitDialog(HWND focus) {
  const int16_t answer = CFileDialogBase::OnInitDialog(focus);
  char title[64] = {};
  if (LoadString(AfxGetInstanceHandle(), kTitle, title, sizeof title) > 0)
    SetWindowText(m_hWnd, title);
  std::string path = m_document;
  if (!path.empty() && dialogs::NormalizePath(path, m_hWnd) == dialogs::PATH_OK) {
    m_path = path;
    RefreshLists();
    dialogs::SetNameFieldText(m_hWnd, dialogs::FILEDLG_NAME, m_path);
  }
  return answer;
}

int16_t CChangeLinkDialog::OnDialogEnded(int16_t result) {
  m_chosen = result == IDOK ? m_path : std::string();
  return m_chosen.empty() ? 0 : 1;
}

std::string ChooseNewLinkSource(const std::string& document, HWND) {
  CChangeLinkDialog dialog(document);
  dialog.HandleEvent(CChangeLinkDialog::kTemplateId, framework::EVT_EXECUTE, nullptr, nullptr);
  return dialog.ChosenPath();
}

}  // namespace ole
