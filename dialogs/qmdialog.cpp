/*
 * Runs the program's dialogs as event targets: an execute event finds an owner and a place,
 * creates the window from a template, and the window's commands then go back through the dialog's
 * event map. CQmDialog holds what the kinds share: placement, state listening, caption buttons and
 * the window procedure. The modal, modeless and pane classes differ in how they create the window
 * and in what a second execute does. m_placement tells whether a position is kept and whether one
 * was found for this run; m_ended makes commands that arrive after the end go nowhere.
 */
#include "dialogs/qmdialog.h"

#include <algorithm>
#include <optional>

#include "chrome/hintmanager.h"
#include "dialogs/captionbutton.h"
#include "dialogs/eventdispatch.h"
#include "dialogs/runstate.h"
#include "dialogs/upcalls.h"
#include "dialogs/windowbinding.h"
#include "document/viewrecord.h"
#include "foundation/listhelpers.h"
#include "foundation/units.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "quilmar.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace dialogs {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::EVT_QUERY_CHECKED;

namespace {

// A window's rectangle in its own client coordinates.
RECT WindowRectInClient(HWND hwnd) {
  // The left and top come out zero or negative, since the frame and caption lie outside the client
  // area: a window at 100, 100 whose client area starts at 104, 123 gives -4, -23.
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  ScreenToClient(hwnd, &topLeft);
  ScreenToClient(hwnd, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void ScreenToClientRect(HWND hwnd, RECT& r) {
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  ScreenToClient(hwnd, &topLeft);
  ScreenToClient(hwnd, &bottomRight);
  r = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The nearest window from hwnd up through its parents that is a pop-up.
HWND PopupAncestor(HWND hwnd) {
  // The search starts with hwnd itself. When no window on the way up has WS_POPUP the answer is 0,
  // and DoModal then disables nothing of its own.
  for (HWND w = hwnd; w; w = GetParent(w))
    if (DWORD(GetWindowLong(w, GWL_STYLE)) & WS_POPUP) return w;
  return 0;
}

// What this file keeps for the run, in the program's state.
struct QmDialogKept : framework::CStatePart {
  // Set while the failure report is on the screen, so that a nested failure can be told from a
  // first one.
  bool reportingFailure = false;
};

// A dialog that lies wholly outside the desktop comes back to the edge it
// passed; one that shows at all stays where it is.
void KeepOnDesktop(HWND dialog) {
  RECT r, desk, common;
  GetWindowRect(dialog, &r);
  GetWindowRect(GetDesktopWindow(), &desk);
  if (IntersectRect(&common, &r, &desk)) return;
  // The two axes are corrected separately. On a desktop 800 wide, a dialog from 900 to 1100 gets
  // dx = 800 - 1100 = -300 and lands at 600 to 800.
  int32_t dx = 0, dy = 0;
  if (r.right < desk.left)
    dx = int32_t(desk.left) - r.left;
  else if (r.left > desk.right)
    dx = int32_t(desk.right) - r.right;
  if (r.bottom < desk.top)
    dy = int32_t(desk.top) - r.top;
  else if (r.top > desk.bottom)
    dy = int32_t(desk.bottom) - r.bottom;
  if (!dx && !dy) return;
  POINT at{int16_t(r.left + dx), int16_t(r.top + dy)};
  DWORD style = DWORD(GetWindowLong(dialog, GWL_STYLE));
  // SetWindowPos takes a child's position in its parent's client coordinates, while the sums above
  // are in screen coordinates.
  if ((style & WS_CHILD) && GetParent(dialog)) ScreenToClient(GetParent(dialog), &at);
  SetWindowPos(dialog, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void BringKeptPlacementOnDesktop(RECT& rect) {
  RECT desk;
  GetWindowRect(GetDesktopWindow(), &desk);
  // A kept position comes from another run, perhaps on a larger screen or saved while the
  // dialog was dragged away: the dialog keeps its size and comes wholly back on the screen
  // as far as it fits (its right and bottom edges inside, else its top left corner at the
  // screen's), so that its caption can always be reached.
  const int32_t cx = std::max<int32_t>(0, int32_t(rect.right) - rect.left);
  // A rectangle with its edges reversed counts as having no size.
  const int32_t cy = std::max<int32_t>(0, int32_t(rect.bottom) - rect.top);
  // The minimum comes first, so that the left edge wins for a dialog wider than the screen. On a
  // screen 640 wide, 700 to 900 becomes 440 to 640; a width of 800 gives min(left, -160), which
  // the maximum raises to 0.
  const int32_t x =
      std::max<int32_t>(desk.left, std::min<int32_t>(rect.left, int32_t(desk.right) - cx));
  const int32_t y =
      std::max<int32_t>(desk.top, std::min<int32_t>(rect.top, int32_t(desk.bottom) - cy));
  rect = RECT{int16_t(x), int16_t(y), int16_t(x + cx), int16_t(y + cy)};
}

void ShowDialogCreationFailed() {
  // The report is a dialog too: when it cannot be made either, the failure is told by a beep,
  // not by a further report of the same failure (which would never end).
  QmDialogKept& kept = RunState<QmDialogKept>(RunPart::kQmDialog);
  if (kept.reportingFailure) {
    MessageBeep(0);
    return;
  }
  kept.reportingFailure = true;
  const std::string text = foundation::LoadProgramString(
      kDialogFailedString,
      "Windows system resources are too low to successfully create the dialog box.  Please "
      "close one or more background applications, windows, or dialog boxes to free resources.");
  GetDialogUpcalls().showQmMessageBox(text.c_str(), nullptr, kDialogFailedStyle,
                                      kMessageBoxTemplate);
  // Cleared once the box has gone, so the next separate failure is reported in full again.
  kept.reportingFailure = false;
}

// ---------------------------------------------------------------------------
// CQmDialog

CQmDialog::CQmDialog(uint16_t templateId, const framework::EventMapEntry* eventMap,
                     int16_t keepPlacement)
    : framework::CEventRouter(eventMap),
      m_templateId(templateId),
      // A dialog is built as no menu dialog; CQmModalDialog sets its own state.
      m_placement(keepPlacement ? PLACEMENT_KEEP : PLACEMENT_NONE) {
  m_creationHook = 1;
}

CQmDialog::~CQmDialog() {
  // The members of a derived dialog are gone already: a window still open is
  // destroyed by the class library's part without telling them.
  AttachedTargets().clear();
  ReleaseCaptionButtons(*this);
}

uint16_t CQmDialog::TemplateFor(uint16_t commandId) const {
  // Without a template of its own the dialog uses the low byte of the command: command 1047 opens
  // template 1047 - 4 * 256 = 23.
  return m_templateId ? m_templateId : uint16_t(commandId % 256);
}

void CQmDialog::Close(int16_t) {
  // Set before the window goes, because DestroyWindow sends messages before it returns and
  // OnCommand must already ignore commands by then.
  m_ended = 1;
  DestroyWindow();
}

// The rectangle is given in the active window's client coordinates: the kept position if there is
// one, else that window's whole area. With no active window the owner is null, and the rectangle
// stays as the caller set it unless a kept position is found, which is then in screen coordinates.
CWnd* CQmDialog::GetOwnerAndRect(uint16_t, uint16_t, CWnd*, framework::CEventRouter*, RECT* rect) {
  HWND active = GetActiveWindow();
  CWnd* owner = active ? CWnd::FromHandle(active) : nullptr;
  if (m_placement != PLACEMENT_NONE && rect) {
    // The lookup works on a copy, so that an unsuccessful one cannot disturb the caller's
    // rectangle.
    RECT kept = *rect;
    if (GetDialogUpcalls().dialogPlacement(&kept, m_templateId, 0)) {
      // The kept position is in screen coordinates, as SaveDialogPlacement stored it, and must be
      // fitted to the desktop before it is made relative to the active window.
      BringKeptPlacementOnDesktop(kept);
      if (active) ScreenToClientRect(active, kept);
      *rect = kept;
      // Derived classes test for this state and then leave out their own anchoring, lowering or
      // centring. The position is still saved at the end, since only PLACEMENT_NONE prevents that.
      m_placement = PLACEMENT_FOUND;
      return owner;
    }
  }
  if (active && rect) *rect = WindowRectInClient(active);
  return owner;
}

int16_t CQmDialog::StartListening(HWND focus) {
  if (foundation::CStateListener* listener = Listener()) {
    foundation::CStateContext& context = document::ActiveViewContext();
    context.AddListener(listener);
    // The listener hears of the present state at once; otherwise the dialog would show nothing of
    // it until the next change.
    listener->OnChange(&context);
  }
  return framework::CEventRouter::OnInitDialog(focus);
}

void CQmDialog::StopListeningOnDestroy() {
  if (foundation::CStateListener* listener = Listener())
    document::ActiveViewContext().RemoveListener(listener);
}

void CQmDialog::StopListeningAndClose(int16_t result) {
  // Closing destroys the window, and WM_DESTROY asks for the same removal again, so RemoveListener
  // must accept a listener that has already gone.
  if (foundation::CStateListener* listener = Listener())
    document::ActiveViewContext().RemoveListener(listener);
  CQmDialog::Close(result);
}

int16_t CQmDialog::DispatchPanelControlEvent(uint16_t id, uint16_t code) {
  return DispatchControlEvent(id, code, m_hWnd);
}

void CQmDialog::SaveDialogPlacement() {
  // Needs the window still alive for its rectangle. Panes and menu dialogs have PLACEMENT_NONE and
  // store nothing.
  if (m_placement == PLACEMENT_NONE || !m_hWnd) return;
  RECT r;
  GetWindowRect(m_hWnd, &r);
  GetDialogUpcalls().dialogPlacement(&r, m_templateId, 1);
}

LRESULT CQmDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The same object can be run again: m_ended left over from the last run would make OnCommand
      // swallow every command.
      m_ended = 0;
      return OnInitDialog(HWND(wParam));
    case WM_CLOSE: {
      // Closing from the caption acts as the Cancel button does, through the event map, so a
      // dialog's own Cancel handling runs. A disabled Cancel refuses with a beep; a dialog without
      // that button still gets the event.
      HWND cancel = GetDlgItem(m_hWnd, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel))
        MessageBeep(0);
      else
        framework::DispatchEvent(IDCANCEL, EVT_EXECUTE, nullptr, *this);
      return 0;
    }
    case WM_DESTROY: {
      HWND window = m_hWnd;
      // All of this comes before the default handling, while the window and its controls still
      // exist: the placement reads the window's rectangle, and the members are detached from live
      // controls.
      SaveDialogPlacement();
      StopListeningOnDestroy();
      BroadcastDetach(*this);
      QMONDESTROYDIALOG(window);
      return Default();
    }
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
      // An empty answer means that nobody took the message. An answer of 0 is a real one and is
      // returned as such.
      if (std::optional<LRESULT> answer = DispatchMapMessage(message, wParam, lParam, *this))
        return *answer;
      return Default();
    case WM_CTLCOLOR:
      // The high word tells the kind of control. The brushes are stock objects, so nobody has to
      // delete them.
      switch (HIWORD(lParam)) {
        case CTLCOLOR_EDIT:
          SetTextColor(HDC(wParam), RGB(0, 0, 0));
          SetBkColor(HDC(wParam), RGB(255, 255, 255));
          return LRESULT(GetStockObject(WHITE_BRUSH));
        case CTLCOLOR_MSGBOX:
        case CTLCOLOR_LISTBOX:
          return LRESULT(GetStockObject(WHITE_BRUSH));
        default:
          return Default();
      }
    case WM_SETTEXT: {
      // The caption is drawn again with its buttons.
      LRESULT result = Default();
      if (m_hWnd) SendMessage(m_hWnd, WM_NCPAINT, 1, 0);
      return result;
    }
    case WM_SIZE:
      if (!m_captionButtons.empty() && m_hWnd) {
        RECT w;
        GetWindowRect(m_hWnd, &w);
        const DWORD style = DWORD(GetWindowLong(m_hWnd, GWL_STYLE));
        for (size_t i = 0; i < m_captionButtons.size(); ++i) {
          // The place in the frame is computed first, from the button's index and the new window
          // rectangle; the screen rectangle used for hit tests follows from it.
          SetCaptionButtonRect(*m_captionButtons[i], int(i), style, w);
          UpdateCaptionButtonScreenRect(*m_captionButtons[i], w);
        }
        // Nothing moves or changes size here: the call has the frame drawn again, and WM_NCPAINT
        // then draws the buttons at their new places.
        SetWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_DRAWFRAME);
      }
      // A minimized dialog has no client area worth laying out.
      if (wParam != SIZE_MINIMIZED)
        QMONSIZEDIALOG(m_hWnd, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      return 0;
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      // The default handling paints the caption, which would cover the buttons if they were drawn
      // first.
      LRESULT result = Default();
      DrawCaptionButtons();
      return result;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      // Non-client mouse messages carry screen coordinates, signed because a window can reach past
      // the left or top of the screen.
      const POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
      for (size_t i = 0; i < m_captionButtons.size(); ++i) {
        if (!PtInRect(&m_captionButtons[i]->screenRect, p)) continue;
        // From here until the button comes up, WM_MOUSEMOVE and WM_LBUTTONUP belong to this
        // caption button. A double click counts as another press, so quick clicks are not lost.
        SetPressedCaptionButton(int16_t(i), *this);
        SetCaptionButtonLook(1, *this);
        if (message == WM_NCLBUTTONDOWN) CloseFocusedComboList();
        return 0;
      }
      return Default();
    }
    case WM_MOUSEMOVE:
      // Holds only during a press; -1 stands for none, and the upper bound covers a list that has
      // become shorter meanwhile.
      if (m_pressedButton >= 0 && size_t(m_pressedButton) < m_captionButtons.size()) {
        POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
        // This message has client coordinates, unlike the non-client ones, and the button's
        // rectangle is in screen coordinates.
        ClientToScreen(m_hWnd, &p);
        const bool inside = PtInRect(&m_captionButtons[size_t(m_pressedButton)]->screenRect, p);
        // The look changes only when the pointer crosses the button's edge, not at every move.
        if (!m_pressedLook && inside) SetCaptionButtonLook(1, *this);
        if (m_pressedLook && !inside) SetCaptionButtonLook(0, *this);
        return 0;
      }
      return CQmWnd::WindowProc(message, wParam, lParam);
    case WM_LBUTTONUP:
      if (m_pressedButton >= 0 && size_t(m_pressedButton) < m_captionButtons.size()) {
        CCaptionButton& b = *m_captionButtons[size_t(m_pressedButton)];
        // Read before the look is reset below. Letting go outside the button leaves its state
        // alone and sends no command.
        const bool clicked = m_pressedLook != 0;
        if (clicked) {
          // The state goes round: with two states 0, 1, 0. A count of 0 is taken as 1, which
          // avoids a division by zero and keeps the state at 0.
          b.state = uint16_t((b.state + 1) % (b.stateCount ? b.stateCount : 1));
          SetCaptionButtonLook(0, *this);
        }
        SetPressedCaptionButton(-1, *this);
        // The command comes last, after the press is over, because it may close the dialog.
        if (clicked) framework::DispatchEvent(b.commandId, EVT_EXECUTE, nullptr, *this);
        return 0;
      }
      return CQmWnd::WindowProc(message, wParam, lParam);
    case WM_MOVE:
      if (!m_captionButtons.empty() && m_hWnd) {
        RECT w;
        GetWindowRect(m_hWnd, &w);
        // The hit rectangles are in screen coordinates and go stale with every move.
        for (CCaptionButton* b : m_captionButtons) UpdateCaptionButtonScreenRect(*b, w);
      }
      return CQmWnd::WindowProc(message, wParam, lParam);
    case WM_SETCURSOR:
      // The hint of what the pointer is over; a disabled control is found here.
      if (chrome::HintOnDialogSetCursor(m_hWnd, wParam, lParam)) return 1;
      return CQmWnd::WindowProc(message, wParam, lParam);
    case WM_MENUSELECT:
      // A pane asks with its dialog, whose template holds the items.
      chrome::HintOnMenuSelect(
          (DWORD(GetWindowLong(m_hWnd, GWL_STYLE)) & WS_CHILD) ? GetParent(m_hWnd) : m_hWnd, wParam,
          lParam);
      return CQmWnd::WindowProc(message, wParam, lParam);
    default:
      return CQmWnd::WindowProc(message, wParam, lParam);
  }
}

void CQmDialog::DrawCaptionButtons() {
  if (m_captionButtons.empty() || !m_hWnd) return;
  // The caption lies outside the client area, so the DC must be the whole window's.
  HDC dc = GetWindowDC(m_hWnd);
  for (CCaptionButton* b : m_captionButtons) DrawCaptionButton(dc, 0, *b);
  ReleaseDC(m_hWnd, dc);
}

BOOL CQmDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // TRUE reports the command as handled, so that late notifications of a closing dialog reach no
  // member.
  if (m_ended) return TRUE;
  return framework::RouteCommandToEventMap(uint16_t(wParam), HIWORD(lParam), HWND(LOWORD(lParam)),
                                           *this)
             ? TRUE
             : FALSE;
}

// ---------------------------------------------------------------------------
// CQmModalDialog

CQmModalDialog::CQmModalDialog(uint16_t templateId, const framework::EventMapEntry* eventMap,
                               uint16_t anchor, int16_t menuDialog)
    : CQmDialog(templateId, eventMap, 1), m_anchor(anchor) {
  m_menuDialog = menuDialog;
  // Replaces what the base constructor set: a menu dialog opens where its menu puts it and keeps
  // no position.
  m_placement = menuDialog ? PLACEMENT_NONE : PLACEMENT_KEEP;
}

int16_t CQmModalDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventRouter* sender) {
  switch (code) {
    case EVT_QUERY_CHECKED:
      return m_hWnd ? 1 : 0;
    case EVT_QUERY:
      return 1;
    case EVT_EXECUTE: {
      // A dialog already running is not started a second time.
      if (m_hWnd) return 0;
      RECT rect{0, 0, 0, 0};
      CWnd* owner = GetOwnerAndRect(id, code, control, sender, &rect);
      int16_t result = DoModal(id, owner, &rect);
      // A negative result is a run that failed, and OnDialogEnded is not asked. A result of 0 is
      // still an ending and is passed on.
      if (result < 0) return 0;
      return OnDialogEnded(result) ? 1 : 0;
    }
    default:
      return 0;
  }
}

CWnd* CQmModalDialog::GetOwnerAndRect(uint16_t id, uint16_t code, CWnd* window,
                                      framework::CEventRouter* router, RECT* rect) {
  // A position found in an earlier run does not count for this one: the lookup is made afresh, and
  // the anchor applies if it finds nothing.
  if (m_placement == PLACEMENT_FOUND) m_placement = PLACEMENT_KEEP;
  CWnd* owner = CQmDialog::GetOwnerAndRect(id, code, window, router, rect);
  // The anchor packs two choices: 0x10 to 0x30 for left, middle and right, 1 to 3 for top, middle
  // and bottom. In a client area of 200 by 100, 0x23 gives the point 100, 100.
  const uint16_t across = m_anchor & 0xF0, down = m_anchor & 0x0F;
  if (!window || !window->m_hWnd || !rect || m_placement == PLACEMENT_FOUND || (!across && !down))
    return owner;
  RECT client;
  GetClientRect(window->m_hWnd, &client);
  if (across == 0x10) rect->left = rect->right = client.left;
  if (across == 0x20) rect->left = rect->right = int16_t((client.left + client.right) / 2);
  if (across == 0x30) rect->left = rect->right = client.right;
  if (down == 1) rect->top = rect->bottom = client.top;
  if (down == 2) rect->top = rect->bottom = int16_t((client.top + client.bottom) / 2);
  if (down == 3) rect->top = rect->bottom = client.bottom;
  // The anchored rectangle is in this window's client coordinates, so it has to be the owner as
  // well.
  return window;
}

int16_t CQmModalDialog::OnDialogEnded(int16_t) {
  return 1;
}

int16_t CQmModalDialog::DoModal(uint16_t id, CWnd* owner, const RECT* rect) {
  // The owner is looked for in the order argument, m_owner, main window.
  if (!owner) owner = m_owner;
  if (!owner) owner = CWnd::FromHandle(framework::GetMainWindow());
  HWND ownerWindow = owner ? owner->m_hWnd : 0;
  RECT place{0, 0, 0, 0};
  if (rect)
    place = *rect;
  else if (ownerWindow)
    GetClientRect(ownerWindow, &place);
  LPCSTR name = MAKEINTRESOURCE(TemplateFor(id));
  int16_t result;
  if (m_menuDialog) {
    result = QmMenuDialogForWnd(owner, name, &place, nullptr, 0, m_menuPlacement, this);
  } else {
    // The window the dialog stands over takes no input while it runs.
    HWND focus = GetFocus();
    // Only a window that was enabled is remembered. One disabled by somebody else, such as an
    // outer dialog, must stay disabled afterwards.
    HWND disabled = PopupAncestor(ownerWindow);
    if (disabled && IsWindowEnabled(disabled))
      EnableWindow(disabled, FALSE);
    else
      disabled = 0;
    result = QmDialogBoxForWnd(owner, name, &place, nullptr, 0, this);
    // The window may have been destroyed during the run. It is enabled before the focus goes back,
    // since a disabled window cannot take input.
    if (disabled && IsWindow(disabled)) {
      EnableWindow(disabled, TRUE);
      if (focus && IsWindow(focus)) SetFocus(focus);
    }
  }
  if (result == -1) ShowDialogCreationFailed();
  return result;
}

void CQmModalDialog::EndDialog(int16_t result) {
  // Set first, so that commands arriving while the run winds down are ignored.
  m_ended = 1;
  QMENDDIALOG(m_hWnd, result);
}

// ---------------------------------------------------------------------------
// CQmModelessDialog

CQmModelessDialog::CQmModelessDialog(uint16_t templateId, const framework::EventMapEntry* eventMap)
    : CQmDialog(templateId, eventMap, 1) {}

int16_t CQmModelessDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter* sender) {
  switch (code) {
    case EVT_EXECUTE:
      // A second execute closes the dialog through its Cancel entry, so the command works as a
      // switch. CProgressDialog catches the event earlier to avoid this.
      if (m_hWnd) return framework::DispatchEvent(IDCANCEL, EVT_EXECUTE, nullptr, *this);
      return Open(id, code, control, sender);
    case EVT_QUERY:
      return 1;
    case EVT_QUERY_CHECKED:
      return m_hWnd ? 1 : 0;
    default:
      return 0;
  }
}

BOOL CQmModelessDialog::PreTranslateMessage(MSG* msg) {
  return m_hWnd && msg ? QMISDIALOGMESSAGE(m_hWnd, msg) : FALSE;
}

void CQmModelessDialog::OnActivate(uint16_t, HWND, int16_t) {}

CWnd* CQmModelessDialog::GetOwnerAndLowerRect(uint16_t id, uint16_t code, CWnd* window,
                                              framework::CEventRouter* router, RECT* rect) {
  CWnd* owner = CQmDialog::GetOwnerAndRect(id, code, window, router, rect);
  // The upper third is left free: a rectangle from 0 to 300 gets its top at 100. A kept position
  // is not touched.
  if (rect && m_placement != PLACEMENT_FOUND)
    rect->top = int16_t(rect->top + (int32_t(rect->bottom) - rect->top) / 3);
  return owner;
}

LRESULT CQmModelessDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && !IsRectEmpty(&m_centreIn)) {
    // Laid out and not yet shown: centred over the area of its run, where its own
    // initialisation may still move it.
    const RECT area = m_centreIn;
    // Emptied at once, so that the centring happens a single time for each opening.
    m_centreIn = RECT{0, 0, 0, 0};
    RECT r;
    GetWindowRect(m_hWnd, &r);
    // The area is in screen coordinates, which do not suit a child window. In an area from 0 to
    // 800, a dialog 300 wide is put at (800 - 300) / 2 = 250.
    if (!(DWORD(GetWindowLong(m_hWnd, GWL_STYLE)) & WS_CHILD))
      SetWindowPos(m_hWnd, 0, int16_t((int32_t(area.left) + area.right - (r.right - r.left)) / 2),
                   int16_t((int32_t(area.top) + area.bottom - (r.bottom - r.top)) / 2), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (message == WM_ACTIVATE) {
    OnActivate(uint16_t(wParam), HWND(LOWORD(lParam)), int16_t(HIWORD(lParam)));
    // Activation goes straight to the default handling and does not pass through
    // CQmDialog::WindowProc.
    return Default();
  }
  return CQmDialog::WindowProc(message, wParam, lParam);
}

int16_t CQmModelessDialog::Open(uint16_t id, uint16_t code, CWnd* control,
                                framework::CEventRouter* sender) {
  const DialogUpcalls& calls = GetDialogUpcalls();
  ResourceWatch watch;
  // Every way through the function reaches the matching end below; an early return would leave the
  // watch open.
  calls.beginResourceWatch(watch);
  RECT rect{0, 0, 0, 0};
  CWnd* owner = GetOwnerAndRect(id, code, control, sender, &rect);
  m_centreIn = RECT{0, 0, 0, 0};
  // Centring needs an area: without an active window the rectangle is empty, and a kept position
  // is used as it stands.
  if (m_placement != PLACEMENT_FOUND && !IsRectEmpty(&rect)) {
    m_centreIn = rect;
    // The two corners are mapped as two points from the owner's client area to the screen, where
    // WindowProc does its centring.
    if (owner && owner->m_hWnd) MapWindowPoints(owner->m_hWnd, 0, LPPOINT(&m_centreIn), 2);
  }
  int16_t made =
      QmCreateDialogForWnd(owner, MAKEINTRESOURCE(TemplateFor(id)), &rect, nullptr, 0, this);
  // A creation that failed before WM_INITDIALOG would otherwise leave its area behind.
  m_centreIn = RECT{0, 0, 0, 0};
  if (made)
    KeepOnDesktop(m_hWnd);
  else
    ShowDialogCreationFailed();
  calls.endResourceWatch(watch);
  return made;
}

// ---------------------------------------------------------------------------
// CQmPaneDialog

CQmPaneDialog::CQmPaneDialog(uint16_t templateId, uint16_t containerId,
                             const framework::EventMapEntry* eventMap)
    : CQmDialog(templateId, eventMap, 0) {
  // The base was given no placement to keep, so a pane's position is neither looked up nor saved.
  m_containerId = containerId;
}

int16_t CQmPaneDialog::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code != EVT_EXECUTE) return 0;
  if (m_hWnd) {
    OnReactivate();
    return 1;
  }
  // Uses the same low byte as TemplateFor: with neither id set, command 1047 means container 23
  // and template 23.
  const uint16_t container = m_containerId ? m_containerId : uint16_t(id % 256);
  CWnd* main = CWnd::FromHandle(framework::GetMainWindow());
  return QmCreateSubDialogForWnd(main, container, MAKEINTRESOURCE(TemplateFor(id)), nullptr, 0,
                                 this);
}

// Works as a switch, where HandleEvent merely reactivates an open pane.
int16_t CQmPaneDialog::RibbonHandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventRouter* sender) {
  if (code != EVT_EXECUTE) return 0;
  if (m_hWnd) {
    Close(0);
    return 1;
  }
  // The window is tested too, because a pane may have closed again during its own creation.
  return CQmPaneDialog::HandleEvent(id, code, control, sender) && m_hWnd ? 1 : 0;
}

// ---------------------------------------------------------------------------
// CViewEventRouter

int16_t CViewEventRouter::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  // Without an active view every code gets 0, EVT_QUERY included, and an open dialog is not closed
  // from here.
  if (!document::GetActiveView()) return 0;
  if (code == EVT_QUERY) return 1;
  return CQmModelessDialog::HandleEvent(id, code, control, sender) ? 1 : 0;
}

}  // namespace dialogs
