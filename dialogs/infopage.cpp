/*
 * Shows one information page whose picture and text share a single id. HandleEvent stores that id
 * before the base class sees the event, so it is in place when OnInitDialog looks up the picture
 * and the text. OK and Cancel pass through the event map to m_end, which closes the dialog with 1
 * or 0.
 */
#include "dialogs/infopage.h"

#include <cstring>

#include "platform/classlib/winapp.h"
#include "win/kernel.h"
#include "win/user.h"

namespace dialogs {

namespace {

// The picture control's message that shows a picture by id: wParam 2, a record of the id,
// 1 and 1.
constexpr UINT kSetPicture = WM_USER + 521;

}  // namespace

std::string LoadTextData(HINSTANCE module, uint16_t id) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(id), "textdata");
  if (!found) return {};
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  std::string text;
  // The size limit matters for a resource without a zero byte, where a plain strlen would run past
  // its end.
  if (bytes) text.assign(bytes, strnlen(bytes, size));
  if (loaded) {
    UnlockResource(loaded);
    FreeResource(loaded);
  }
  return text;
}

CInfoPageDialog::CInfoPageDialog() : CQmModalDialog(kInfoPageTemplate, m_map, 0, 0) {
  framework::InitEventMapEntry(IDOK, &m_end, 0, &m_map[0]);
  framework::InitEventMapEntry(IDCANCEL, &m_end, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
}

int16_t CInfoPageDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // Stored whatever the code is, so m_page holds the id of the last event routed here, a query
  // included.
  m_page = id;
  return CQmModalDialog::HandleEvent(id, code, control, sender);
}

int16_t CInfoPageDialog::OnInitDialog(HWND focus) {
  if (HWND picture = GetDlgItem(m_hWnd, INFOITEM_PICTURE)) {
    // A local array is enough, because SendMessage returns only after the control has handled the
    // message.
    const uint16_t record[3] = {m_page, 1, 1};
    SendMessage(picture, kSetPicture, 2, LPARAM(record));
  }
  const std::string text = LoadTextData(AfxGetInstanceHandle(), m_page);
  if (!text.empty()) SetDlgItemText(m_hWnd, INFOITEM_TEXT, text.c_str());
  return CQmModalDialog::OnInitDialog(focus);
}

int16_t CInfoPageDialog::CEnd::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                           framework::CEventRouter*) {
  // A query is answered with 1 and leaves the dialog open; only an execute ends it.
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  m_dialog.EndDialog(id == IDOK ? 1 : 0);
  return 1;
}

}  // namespace dialogs
