/*
 * Connects the small dialogs' control ids to the code that answers them. The constructors fill
 * event maps that route a button's id to a nested target object, or a panel's item to its control
 * member. An information page keeps the id it is executed with and fills its picture and text from
 * it as the dialog opens. The nested targets end their dialog with a result, and a picker also
 * passes the chosen id on to the main window.
 */
#include "printing/ui/smalldialogs.h"

#include <cstring>

#include "framework/mainwindow.h"
#include "platform/classlib/winapp.h"
#include "quilmar.h"
#include "win/kernel.h"
#include "win/user.h"

namespace printing {

namespace {

enum : uint16_t {
  INFOITEM_PICTURE = 200,
  INFOITEM_TEXT = 201,
};

// The picture control's message that shows a picture by id: wParam 2, a record of the id,
// 1 and 1.
constexpr UINT kSetPicture = WM_USER + 521;

}  // namespace

// --- The File Status panel ---------------------------------------------------------------

CFileStatusPanel::CFileStatusPanel()
    : CDockedPanel(kFileStatusTemplate, kFileStatusContainer, m_map) {
  // The base constructor receives m_map before the members exist, so the entries can only be
  // filled here in the body. The end entry must come last, after the three items.
  framework::InitEventMapEntry(12, &m_label, 0, &m_map[0]);
  framework::InitEventMapEntry(11, &m_gauge, 0, &m_map[1]);
  framework::InitEventMapEntry(10, &m_text, 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
}

// With no window or an empty saved text the status text stays as it is. The saved text is kept
// afterwards, so later closes put it back again.
void CFileStatusPanel::BeforeClose() {
  if (m_hWnd && !m_savedText.empty()) SetDlgItemText(m_hWnd, 10, m_savedText.c_str());
}

// --- The information page ----------------------------------------------------------------

std::string LoadTextData(HINSTANCE module, uint16_t id) {
  HRSRC found = FindResource(module, MAKEINTRESOURCE(id), "textdata");
  if (!found) return {};
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  std::string text;
  // strnlen stops at the size when no zero byte is found: 10 bytes with a zero at index 4 give 4
  // characters, without a zero all 10. The string holds its own copy, so the resource can be
  // released below.
  if (bytes) text.assign(bytes, strnlen(bytes, size));
  if (loaded) {
    UnlockResource(loaded);
    FreeResource(loaded);
  }
  return text;
}

CInfoPageDialog::CInfoPageDialog() : dialogs::CQmModalDialog(kInfoPageTemplate, m_map, 0, 0) {
  framework::InitEventMapEntry(IDOK, &m_end, 0, &m_map[0]);
  framework::InitEventMapEntry(IDCANCEL, &m_end, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
}

int16_t CInfoPageDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  // Kept before the base class handles the event, because OnInitDialog reads m_page to choose the
  // picture and text.
  m_page = id;
  return dialogs::CQmModalDialog::HandleEvent(id, code, control, sender);
}

int16_t CInfoPageDialog::OnInitDialog(HWND focus) {
  if (HWND picture = GetDlgItem(m_hWnd, INFOITEM_PICTURE)) {
    // The record lives on the stack. That works because SendMessage returns only after the control
    // has handled it; a posted message would find it gone.
    const uint16_t record[3] = {m_page, 1, 1};
    SendMessage(picture, kSetPicture, 2, LPARAM(record));
  }
  const std::string text = LoadTextData(AfxGetInstanceHandle(), m_page);
  if (!text.empty()) SetDlgItemText(m_hWnd, INFOITEM_TEXT, text.c_str());
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

int16_t CInfoPageDialog::CEnd::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                           framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  m_dialog.EndDialog(id == IDOK ? 1 : 0);
  return 1;
}

// --- The alignment pickers ---------------------------------------------------------------

CAlignPicker::CAlignPicker(uint16_t templateId)
    : dialogs::CQmModalDialog(templateId, m_map, 19, 1) {
  // Every button of a picker lies in one group of 256 ids (33 across, 34 down).
  framework::InitEventMapEntry(uint16_t(templateId == kVerticalAlignTemplate ? 34 : 33),
                               &m_buttons, 1, &m_map[0]);
  // IDCANCEL is 2 and lies outside the button group, so it needs its own entry; a button such as
  // 8450 (33 * 256 + 2) is caught by the group.
  framework::InitEventMapEntry(IDCANCEL, &m_buttons, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
}

int16_t CAlignPicker::CButtons::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                            framework::CEventRouter*) {
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  m_picker.EndDialog(int16_t(id));
  if (HWND main = framework::GetMainWindow()) {
    // Posted, not sent: the command waits in the queue while this handler returns and the picker
    // closes. Cancel posts nothing but still gives the focus back.
    if (id != IDCANCEL) PostMessage(main, WM_COMMAND, id, 0);
    SetFocus(main);
  }
  return 1;
}

}  // namespace printing
