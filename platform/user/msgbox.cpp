// Message boxes: a dialog of a text, an icon and the buttons of the MB_ set,
// run modally; the message-filter hook sees its messages with MSGF_MESSAGEBOX
// and the owner is told of idle spells with MSGF_DIALOGBOX, as for dialogs.
#include <algorithm>
#include <vector>

#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {

int RunModal(HWND dlg, HWND owner, int filterCode, bool sendIdle);
void RegisterDialogState(HWND dlg, int16_t defId);

namespace {

struct BoxButton {
  int id;
  const char* label;
};

// The result is never empty, as an unknown type falls back to a lone OK. Callers rely on this when
// they compute size() - 1. The order here is also the order on screen and the one the default
// button is counted in.
std::vector<BoxButton> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

BOOL CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg != WM_COMMAND) return FALSE;
  int id = int(wp);
  // In a box of Yes and No, for example, IDCANCEL finds no OK button, so the message is swallowed
  // and the box stays open.
  if (id == IDCANCEL && !GetDlgItem(dlg, IDCANCEL)) {
    // Esc ends a box without a Cancel button only when it has just OK.
    if (GetDlgItem(dlg, IDOK) && !GetDlgItem(dlg, IDYES) && !GetDlgItem(dlg, IDRETRY))
      id = IDOK;
    else
      return TRUE;
  }
  // Only an id that has a control in the box can end it, and that id is handed to EndDialog as the
  // result.
  if (GetDlgItem(dlg, id)) EndDialog(dlg, id);
  return TRUE;
}

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
  const std::vector<BoxButton> buttons = ButtonsFor(type);
  // MB_DEFBUTTON3 gives index 2. In a box of Yes and No that is clamped to 1, so the answer is
  // IDNO.
  const size_t index = std::min<size_t>(size_t((type & MB_DEFMASK) >> 8), buttons.size() - 1);
  return buttons[index].id;
}

int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // A stale owner is dropped rather than refused, and a child window is replaced by its top-level
  // window.
  if (owner && !IsWindow(owner)) owner = 0;
  if (owner) owner = TopLevelOf(Win(owner))->handle;
  std::string body = text ? text : "";
  std::vector<BoxButton> buttons = ButtonsFor(type);
  // Size the box from its text.
  HDC dc = GetDC(0);
  // Measured on a screen DC, as the box has no window yet. DT_CALCRECT draws nothing and sets tr
  // to the size of the text when wrapped at 400 pixels.
  HGDIOBJ old = SelectObject(dc, SystemFont());
  RECT tr{0, 0, 400, 0};
  DrawText(dc, body.c_str(), int(body.size()), &tr, DT_WORDBREAK | DT_CALCRECT | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  bool icon = (type & MB_ICONMASK) != 0;
  int textX = icon ? 60 : 16;
  int bw = 72, bh = 24, gap = 12;
  // Three buttons need 3 * 72 + 2 * 12 = 240 pixels, so such a box is at least 272 wide inside,
  // however short its text.
  int buttonsW = int(buttons.size()) * bw + int(buttons.size() - 1) * gap;
  int clientW = std::max<int>(textX + tr.right + 16, buttonsW + 32);
  int textH = std::max<int>(tr.bottom, icon ? 32 : 0);
  int clientH = 16 + textH + 16 + bh + 12;
  RECT wr{0, 0, int16_t(clientW), int16_t(clientH)};
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // Turns the client size into a window size. The left and top edges can become negative, so the
  // width and height are taken as differences.
  AdjustWindowRectEx(&wr, style, FALSE, WS_EX_DLGMODALFRAME);
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  HWND dlg = CreateWindowEx(WS_EX_DLGMODALFRAME, "#32770", caption ? caption : "Error", style, x, y,
                            w, h, owner, 0, 0, nullptr);
  if (!dlg) return 0;
  // Set only after creation, so BoxProc doesn't see the messages sent while the window is being
  // made.
  SetWindowPtr(dlg, DWL_DLGPROC, LONG_PTR(&BoxProc));
  if (icon) {
    static const char* const kIcons[] = {nullptr, "#32513", "#32514", "#32515", "#32516"};
    // MB_ICONEXCLAMATION is 0x30, so which is 3 and picks "#32515". A value above 4 shows no icon,
    // though the text keeps its indent.
    int which = int((type & MB_ICONMASK) >> 4);
    if (which >= 1 && which <= 4)
      CreateWindow("static", kIcons[which], WS_CHILD | WS_VISIBLE | SS_ICON, 16, 16, 32, 32, dlg,
                   HMENU(0xFFFF), 0, nullptr);
  }
  // SS_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter.
  CreateWindow("static", body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textX, 16,
               tr.right + 1, textH, dlg, HMENU(0xFFFF), 0, nullptr);
  // Must agree with DefaultMessageBoxAnswer, so that an unattended answer is the button marked as
  // default here.
  int defIndex = std::min<int>(int((type & MB_DEFMASK) >> 8), int(buttons.size()) - 1);
  int bx = (clientW - buttonsW) / 2, by = 16 + textH + 16;
  HWND defButton = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
               (int(i) == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // Only the first button starts a group, so the arrow keys treat the whole row as one.
    if (i == 0) bs |= WS_GROUP;
    // For a child window the menu argument is the control's id, which BoxProc gets back in
    // WM_COMMAND.
    HWND b = CreateWindow("button", buttons[i].label, bs, bx + int(i) * (bw + gap), by, bw, bh, dlg,
                          HMENU(buttons[i].id), 0, nullptr);
    if (int(i) == defIndex) defButton = b;
  }
  RegisterDialogState(dlg, int16_t(buttons[size_t(defIndex)].id));
  ShowWindow(dlg, SW_SHOWNORMAL);
  if (defButton) SetFocus(defButton);
  MessageBeep(type & MB_ICONMASK);
  return RunModal(dlg, owner, MSGF_MESSAGEBOX, true);
}

}  // namespace platform::user
