// The Insert Object dialog.
#include "ui/ole/insertobject.h"

#include "dialogs/dialogcommands.h"
#include "framework/eventtarget.h"
#include "ole/clientdoc.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace ole {

namespace {

constexpr uint16_t kSelectionChanged = 1;
constexpr uint16_t kDoubleClicked = 2;
constexpr uint16_t kHelpButton = 8;

}  // namespace

std::vector<InsertableClass> ListInsertableClasses(const std::string& exclusion) {
  std::vector<InsertableClass> out;
  char name[256];
  for (DWORD i = 0; RegEnumKey(HKEY_CLASSES_ROOT, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
    if (name[0] == '.') continue;
    HKEY key = 0;
    const std::string server = std::string(name) + "\\protocol\\StdFileEditing\\server";
    if (RegOpenKey(HKEY_CLASSES_ROOT, server.c_str(), &key) != ERROR_SUCCESS) continue;
    RegCloseKey(key);
    const std::string description = ClassDescription(name);
    if (exclusion.find(description) != std::string::npos) continue;
    out.push_back({name, description});
  }
  return out;
}

CInsertObjectDialog::CInsertObjectDialog()
    : dialogs::CQmModalDialog(kInsertObjectTemplate, &m_map[1], 0x22, 0) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_events;
}

int16_t CInsertObjectDialog::OnInitDialog(HWND focus) {
  HWND list = GetDlgItem(m_hWnd, INSERTDLG_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const InsertableClass& c : ListInsertableClasses(exclusion))
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(c.description.c_str()));
  SendMessage(list, LB_SETCURSEL, 0, 0);
  chosenClass.clear();
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

bool CInsertObjectDialog::ChooseSelected() {
  HWND list = GetDlgItem(m_hWnd, INSERTDLG_LIST);
  const LRESULT row = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (row < 0) return false;
  char text[256] = {};
  if (SendMessage(list, LB_GETTEXTLEN, WPARAM(row), 0) >= LRESULT(sizeof text)) return false;
  SendMessage(list, LB_GETTEXT, WPARAM(row), LPARAM(text));
  for (const InsertableClass& c : ListInsertableClasses(exclusion)) {
    if (c.description == text) {
      chosenClass = c.name;
      return true;
    }
  }
  return false;
}

int16_t CInsertObjectDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == framework::EVT_QUERY) return 1;
  if (id == INSERTDLG_LIST) {
    if (code == kDoubleClicked && ChooseSelected()) EndDialog(IDOK);
    return code == kSelectionChanged || code == kDoubleClicked;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case IDOK:
      // Without a class that matches, the dialog stays open.
      if (ChooseSelected()) EndDialog(IDOK);
      return 1;
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return 1;
    case kHelpButton:
      return dialogs::GetHelpButtonCommand()->HandleEvent(id, code, nullptr, this);
    default:
      return 0;
  }
}

}  // namespace ole
