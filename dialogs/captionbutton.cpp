/*
 * Adds extra buttons to a dialog's caption, places and draws them, and runs their commands. The
 * dialog holds the button list, the pressed index and the pressed look, and the functions here
 * work on that state. Each button has a rectangle relative to the window for drawing and a copy in
 * screen coordinates derived from it. The buttons are allocated here and stay in the dialog's list
 * until ReleaseCaptionButtons deletes them.
 */
#include "dialogs/captionbutton.h"

#include <cstring>
#include <new>

#include "chrome/bevelstyle.h"
#include "dialogs/qmdialog.h"
#include "foundation/format.h"
#include "framework/eventmap.h"
#include "win/gdi.h"
#include "win/user.h"

namespace dialogs {

void SetCaptionButtonRect(CCaptionButton& b, int index, DWORD style, const RECT& w) {
  const int c = GetSystemMetrics(SM_CYCAPTION), border = GetSystemMetrics(SM_CXBORDER);
  const int width = w.right - w.left;
  int left = width - c, top = 0;
  if (style & WS_THICKFRAME) {
    left -= GetSystemMetrics(SM_CXDLGFRAME);
    top += GetSystemMetrics(SM_CYDLGFRAME);
  }
  if (style & WS_MAXIMIZEBOX) left -= c - border;
  if (style & WS_MINIMIZEBOX) left -= c - border;
  // Neighbours share one border width. With a caption of 20, a border of 1, a window 200 wide and
  // none of these styles, button 0 spans 180 to 200 and button 1 spans 161 to 181.
  left -= (c - border) * index;
  b.rect = RECT{int16_t(left), int16_t(top), int16_t(left + c), int16_t(top + c)};
}

void UpdateCaptionButtonScreenRect(CCaptionButton& b, const RECT& w) {
  // Derived from rect, so it must follow SetCaptionButtonRect and be repeated when the window
  // moves.
  b.screenRect = b.rect;
  OffsetRect(&b.screenRect, w.left, w.top);
}

void AddCaptionButton(int kind, uint16_t commandId, CQmDialog& dialog) {
  // The kind indexes both tables below, hence the range check.
  if (!dialog.m_hWnd || kind < 0 || kind > 2) return;
  const DWORD style = DWORD(GetWindowLong(dialog.m_hWnd, GWL_STYLE));
  if (!(style & (WS_BORDER | WS_DLGFRAME))) return;
  auto* b = new (std::nothrow) CCaptionButton;
  if (!b) return;
  auto& buttons = dialog.CaptionButtons();
  buttons.push_back(b);
  b->resourceId = kCaptionButtonBitmaps[kind];
  b->stateCount = kCaptionButtonStates[kind];
  b->commandId = commandId;
  RECT w;
  GetWindowRect(dialog.m_hWnd, &w);
  // The button is already in the list, so its index is the size less one.
  SetCaptionButtonRect(*b, int(buttons.size()) - 1, style, w);
  UpdateCaptionButtonScreenRect(*b, w);
}

void SetPressedCaptionButton(int16_t index, CQmDialog& dialog) {
  // A negative index means no button is pressed; otherwise the capture brings mouse moves and the
  // release to the dialog even outside its window.
  dialog.SetPressedCaptionButtonIndex(index);
  if (index < 0)
    ReleaseCapture();
  else
    SetCapture(dialog.m_hWnd);
}

void SetCaptionButtonLook(int16_t pressed, CQmDialog& dialog) {
  // Needs the index still set: after SetPressedCaptionButton(-1) nothing is redrawn and only the
  // look is recorded.
  const int16_t index = dialog.PressedCaptionButton();
  auto& buttons = dialog.CaptionButtons();
  if (index >= 0 && size_t(index) < buttons.size() && dialog.m_hWnd) {
    // The caption lies outside the client area, and a window DC has the same origin as rect.
    HDC dc = GetWindowDC(dialog.m_hWnd);
    DrawCaptionButton(dc, pressed, *buttons[size_t(index)]);
    ReleaseDC(dialog.m_hWnd, dc);
  }
  dialog.SetPressedLook(pressed);
}

int16_t PressCaptionButton(uint16_t commandId, CQmDialog& dialog) {
  for (CCaptionButton* b : dialog.CaptionButtons()) {
    if (b->commandId != commandId) continue;
    // Moves on before the event is sent, so the handler sees the new state: with three states 0,
    // 1, 2, then 0 again. A count of 0 is taken as 1 to avoid dividing by zero.
    b->state = uint16_t((b->state + 1) % (b->stateCount ? b->stateCount : 1));
    framework::DispatchEvent(commandId, framework::EVT_EXECUTE, nullptr, dialog);
    return 1;
  }
  return 0;
}

void DrawCaptionButton(HDC dc, int16_t pressed, CCaptionButton& b) {
  if (!dc) return;
  // A bevelled button (the face one pixel further out, pressed or raised) with the picture of
  // its state over the face: the row of the state, the column 1 while pressed.
  const chrome::BevelStyle style = chrome::InitBevelStyle(
      b.rect, chrome::BEVEL_EXTEND_FACE, pressed ? chrome::BEVEL_DOWN : chrome::BEVEL_RAISED);
  chrome::DrawBevelFrame(dc, 0, style);
  b.SetFrame(int16_t(b.state), int16_t(pressed ? 1 : 0));
  // The picture is loaded for each drawing and freed after it; if loading fails, the plain bevel
  // remains.
  if (b.LoadFromResource(foundation::GetMessageModule(), MAKEINTRESOURCE(b.resourceId))) {
    b.Draw(dc, b.rect, chrome::BMP_ONE_TO_ONE | chrome::BMP_HCENTER | chrome::BMP_VCENTER, 1, 1);
    b.FreeBitmap();
  }
}

void ReleaseCaptionButtons(CQmDialog& dialog) {
  for (CCaptionButton* b : dialog.CaptionButtons()) delete b;
  dialog.CaptionButtons().clear();
}

void CloseFocusedComboList() {
  HWND focus = GetFocus();
  // In a combo box with an edit field the focus is on the inner edit, so the parent is tried too.
  for (HWND w : {focus, focus ? GetParent(focus) : HWND(0)}) {
    if (!w) continue;
    char name[41] = "";
    GetClassName(w, name, sizeof name);
    if (lstrcmpi(name, "combobox") == 0) {
      SendMessage(w, CB_SHOWDROPDOWN, FALSE, 0);
      return;
    }
  }
}

}  // namespace dialogs
