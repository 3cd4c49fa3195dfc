/*
 * Creates the main window, handles its messages and takes it down again. HandleEvent makes the
 * window, registers it and passes the event on to the start-up steps. A message reaches
 * CMainFrame::WindowProc first, then CAppFrameBase's, which takes out the clipboard's messages,
 * and last the MDI frame's default. Closing has two stages: the document windows and then the
 * frame are asked, and nothing is destroyed until they agree; CMainFrame::Close then stores the
 * settings once, whichever message brings it.
 */
#include "app/mainframe.h"

#include <string>

#include "app/application.h"
#include "app/attributemenus.h"
#include "app/mainmenu.h"
#include "app/panebuttons.h"
#include "app/runstate.h"
#include "app/upcalls.h"
#include "chrome/hintmanager.h"
#include "chrome/panelbutton.h"
#include "dialogs/eventdispatch.h"
#include "dialogs/windowbinding.h"
#include "foundation/settings.h"
#include "framework/eventmap.h"
#include "framework/mainwindow.h"
#include "nativefile/profiledocument.h"
#include "nativefile/savedocument.h"
#include "ole/clipboard.h"
#include "printing/backgroundtask.h"
#include "printing/printqueue.h"
#include "printing/targetprinter.h"
#include "quilmar.h"

namespace app {

namespace {

// What this file keeps for the run, in the program's state.
struct MainFrameKept : framework::CStatePart {
  // Neither pointer owns its object. Each is cleared by the destructor of the object it names.
  CStartupSequence* startup = nullptr;
  CMainFrame* mainFrame = nullptr;
};

MainFrameKept& Kept() {
  return RunState<MainFrameKept>(RunPart::kMainFrame);
}

}  // namespace

bool AskPrintQueue() {
  return printing::QueryCancelPrintJobs(printing::GetTargetPrinter()) != 0;
}

// --- The start-up interface -------------------------------------------------------------

CStartupSequence::CStartupSequence(framework::CEventTarget* steps,
                                   const framework::EventMapEntry* eventMap)
    : CEventRouter(eventMap), m_steps(steps) {
  // The sequence constructed last is the current one.
  Kept().startup = this;
}

CStartupSequence::~CStartupSequence() {
  // Compared first, so that destroying an older sequence does not unregister a newer one.
  if (Kept().startup == this) Kept().startup = nullptr;
}

CStartupSequence* GetStartupSequence() {
  return Kept().startup;
}

// --- The clipboard's messages -----------------------------------------------------------

bool ForwardClipboardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CHANGECBCHAIN && message != WM_DRAWCLIPBOARD &&
      message != WM_DESTROYCLIPBOARD && message != WM_RENDERFORMAT &&
      message != WM_RENDERALLFORMATS)
    return false;
  ole::CClipboard* clipboard = ole::GetClipboard();
  // Without a clipboard object the message still counts as taken, so WindowProc answers 0 and the
  // default handling does not see it.
  if (!clipboard) return true;
  switch (message) {
    case WM_CHANGECBCHAIN:
      clipboard->OnChangeCbChain(HWND(wParam), HWND(LOWORD(lParam)));
      break;
    case WM_DRAWCLIPBOARD:
      clipboard->OnDrawClipboard();
      break;
    case WM_DESTROYCLIPBOARD:
      clipboard->OnDestroyClipboard();
      break;
    case WM_RENDERFORMAT:
      clipboard->OnRenderFormat(UINT(wParam));
      break;
    case WM_RENDERALLFORMATS:
      clipboard->OnRenderAllFormats();
      break;
    default:
      break;
  }
  return true;
}

// --- The frame base ---------------------------------------------------------------------

CAppFrameBase::CAppFrameBase(uint16_t templateId, framework::CEventTarget* steps,
                             const framework::EventMapEntry* eventMap)
    : CStartupSequence(steps, eventMap), m_templateId(templateId) {}

CAppFrameBase::~CAppFrameBase() = default;

// A window that cannot be created ends the start here with 0. The frame is registered before the
// event goes to the steps, so a step can already find it through GetMainFrame, the framework's
// main window or the application's m_pMainWnd.
int16_t CAppFrameBase::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter*) {
  if (code != framework::EVT_EXECUTE) return 0;
  if (!dialogs::QmCreateDesktopDialog(MAKEINTRESOURCE(m_templateId), this)) return 0;
  if (auto* main = dynamic_cast<CMainFrame*>(this)) {
    SetMainFrame(main);
    ApplyPaneButtonLooks(m_hWnd);
  }
  framework::SetMainWindow(m_hWnd);
  if (CWinApp* application = AfxGetApp()) application->m_pMainWnd = this;
  return DispatchEvent(id, code, control, StepsTarget());
}

BOOL CAppFrameBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A pane button's hover and hold are its own: only its click is a command.
  if (HIWORD(lParam) != chrome::PBN_CLICKED && chrome::IsPanelButton(HWND(LOWORD(lParam))))
    return TRUE;
  // The event map has the first say. A command it does not take goes on to the MDI frame's own
  // handling.
  if (framework::RouteCommandToEventMap(uint16_t(wParam), HIWORD(lParam), HWND(LOWORD(lParam)),
                                        *this))
    return TRUE;
  return CMDIFrameWnd::OnCommand(wParam, lParam);
}

namespace {

// The index of the first window that refuses to close, the list's size when all agree.
size_t FirstRefusingWindow(const std::vector<CCloseParticipant*>& windows) {
  // Asking stops at the first refusal: if the second of three windows refuses, the result is 1 and
  // the third is never asked. An empty list gives 0, which equals its size and so counts as
  // agreement.
  for (size_t i = 0; i < windows.size(); ++i)
    if (!windows[i]->QueryClose()) return i;
  return windows.size();
}

}  // namespace

// 1 means that a window was there to destroy, 0 that it was already gone.
int16_t CCloseParticipant::DestroyCloseWindow() {
  HWND window = CloseWindowHandle();
  if (!IsWindow(window)) return 0;
  ::DestroyWindow(window);
  return 1;
}

int16_t CloseAllDocumentWindows(CAppFrameBase& frame) {
  // A window may leave the list while it is destroyed or told: take the list as it was.
  const std::vector<CCloseParticipant*> windows = frame.DocumentWindows();
  // The whole list is asked before any window is destroyed, so a refusal leaves them all open.
  const size_t refused = FirstRefusingWindow(windows);
  if (refused == windows.size()) {
    for (CCloseParticipant* window : windows) window->DestroyCloseWindow();
    return 1;
  }
  // The windows that had agreed and the one that refused are told; those after it were not asked.
  // With a refusal at index 1 of three, 0 and 1 hear of it and 2 does not.
  for (size_t i = 0; i <= refused; ++i) windows[i]->CloseRefused();
  return 0;
}

namespace {

bool IsComboBox(HWND window) {
  char name[41] = {};
  return window && GetClassName(window, name, sizeof name) > 0 && lstrcmpi(name, "combobox") == 0;
}

}  // namespace

void CloseFocusedComboList() {
  HWND focus = GetFocus();
  if (!focus) return;
  // The focus may be in the edit field inside a combo box, in which case the parent is the combo.
  // A window without a parent gives null, which IsComboBox rejects.
  HWND combo = IsComboBox(focus) ? focus : GetParent(focus);
  if (IsComboBox(combo)) SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// Walks the frame's sibling windows and picks the pop-ups that belong to it. For a pop-up window
// GetParent returns the owner, so other programs' windows and unowned ones are left alone.
void EnablePopupsWithFrame(HWND frame, BOOL enable) {
  for (HWND h = GetWindow(frame, GW_HWNDFIRST); h && IsWindow(h); h = GetWindow(h, GW_HWNDNEXT))
    if ((DWORD(GetWindowLong(h, GWL_STYLE)) & WS_POPUP) && GetParent(h) == frame)
      EnableWindow(h, enable);
}

int16_t CAppFrameBase::AskToClose() {
  const size_t refused = FirstRefusingWindow(m_documents);
  bool documentRefused = refused < m_documents.size();
  // The frame's own questions in CanClose come up only after the documents have agreed.
  if (!documentRefused && CanClose()) return 1;
  // How many windows hear of the refusal: those that were asked. A refusal at index 1 gives 2;
  // when the frame itself refuses, every document was asked and the whole list is told.
  size_t last = documentRefused ? refused + 1 : m_documents.size();
  // A window may go while it hears of the refusal: take the list as it was.
  std::vector<CCloseParticipant*> told(m_documents.begin(), m_documents.begin() + long(last));
  for (CCloseParticipant* window : told) window->CloseRefused();
  if (!documentRefused) CloseRefused();
  return 0;
}

// Fills the window's background but cuts the visible children out of the clip region first, so
// that they are not painted over and do not flicker. The device context belongs to the caller, so
// its clip region is saved and restored. The answer 1 tells Windows that the background is done.
LRESULT EraseAroundChildren(HWND window, HDC dc) {
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  const int saved = SaveDC(dc);
  const bool clipsChildren = (DWORD(GetWindowLong(window, GWL_STYLE)) & WS_CLIPCHILDREN) != 0;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRect(child, &r);
    // A child that lets the pointer through (a frame without a fill) lies on this face; where
    // this window's painting leaves its children out, the face is laid into the child itself.
    if (SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(r.left, r.top)) == HTTRANSPARENT) {
      // Here the child is not cut out, so the fill below lays the face under it.
      if (!clipsChildren) continue;
      if (HDC inside = GetDC(child)) {
        RECT area;
        GetClientRect(child, &area);
        FillRect(inside, &area, face);
        ReleaseDC(child, inside);
      }
    }
    // The rectangle is in screen coordinates while the clip region needs the window's own. Its two
    // corners are converted as two points, left with top and right with bottom.
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(window, reinterpret_cast<POINT*>(&r.right));
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, face);
  RestoreDC(dc, saved);
  DeleteObject(face);
  return 1;
}

LRESULT CAppFrameBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ForwardClipboardMessage(message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      return EraseAroundChildren(m_hWnd, HDC(wParam));
    case WM_CLOSE: {
      if (!AskToClose()) return 0;
      // Destroying a window may take it out of m_documents, so the loop runs over a copy.
      std::vector<CCloseParticipant*> windows = m_documents;
      for (CCloseParticipant* window : windows) window->DestroyCloseWindow();
      ::DestroyWindow(m_hWnd);
      return 0;
    }
    case WM_QUERYENDSESSION:
      // Nothing is destroyed or stored yet, since another program may still refuse the end of the
      // session.
      return AskToClose();
    case WM_ENDSESSION:
      // wParam is zero when the session goes on after all. When it does end, the settings must be
      // stored now, as the window may get no WM_DESTROY.
      if (wParam) Close(0);
      return 0;
    case WM_DESTROY: {
      // First, while the window still has the placement that CMainFrame::Close stores. After
      // WM_ENDSESSION this is a second call, which m_shutDown turns into nothing.
      Close(0);
      QMONDESTROYDIALOG(m_hWnd);
      dialogs::BroadcastDetach(*this);
      framework::SetMainWindow(0);
      PostQuitMessage(0);
      return CWnd::WindowProc(message, wParam, lParam);
    }
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED)
        QMONSIZEDIALOG(m_hWnd, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      // Not passed on: the MDI frame's default would fit the client window to the whole frame,
      // over the template's layout.
      return 0;
    case WM_MOVE:
      // A minimized or maximized window's position is not one the user chose, so it is not
      // reported as a move.
      if (!IsIconic(m_hWnd) && !IsZoomed(m_hWnd))
        QMONMOVEDIALOG(m_hWnd, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      break;
    case WM_ENABLE:
      // The floating palettes freeze with the frame under a modal dialog.
      EnablePopupsWithFrame(m_hWnd, BOOL(wParam));
      break;
    case WM_ENTERIDLE:
      if (wParam == MSGF_DIALOGBOX) {
        if (CWinApp* application = AfxGetApp()) {
          MSG msg;
          LONG count = 0;
          // Idle work goes on behind a modal dialog until a message arrives or OnIdle has no more
          // to do. PM_NOREMOVE leaves the message for the dialog's own loop.
          while (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && application->OnIdle(count++)) {
          }
        }
      } else if (wParam == MSGF_MENU) {
        // A view drawn again under an open menu goes on drawing while the menu waits, so
        // that it does not show an empty page until the menu closes.
        MSG msg;
        while (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && printing::RunBackgroundTasks()) {
        }
      }
      break;
    case WM_MENUSELECT:
      chrome::HintOnMenuSelect(m_hWnd, wParam, lParam);
      break;
    case WM_SETCURSOR:
      chrome::HintOnSetCursor(m_hWnd, HWND(wParam));
      break;
    case WM_LBUTTONDOWN:
      CloseFocusedComboList();
      chrome::HideFloatingHint();
      break;
    case WM_NCLBUTTONDOWN:
      chrome::HideFloatingHint();
      break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_PARENTNOTIFY:
      // An empty answer means that the event map has no taker for the message, and the default
      // handling goes on.
      if (auto answer = dialogs::DispatchMapMessage(message, wParam, lParam, *this)) return *answer;
      break;
    case WM_COMMAND:
      // The window arrangement commands go straight to the MDI client. Tiling is side by side
      // unless Shift is held.
      switch (wParam) {
        case 0xFE00:
          SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
          return 0;
        case 0xFE01:
          SendMessage(m_hWndMDIClient, WM_MDITILE,
                      GetKeyState(VK_SHIFT) < 0 ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
          return 0;
        case 0xFE02:
          SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// --- The main frame ---------------------------------------------------------------------

CMainFrame::CMainFrame(framework::CEventTarget* steps, const framework::EventMapEntry* eventMap)
    : CAppFrameBase(kFrameTemplate, steps, eventMap) {}

CMainFrame::~CMainFrame() {
  if (Kept().mainFrame == this) Kept().mainFrame = nullptr;
}

void CMainFrame::CControlListener::OnChange(foundation::CStateContext*) {
  ScheduleControlRefresh();
}

// The print jobs can stop the closing, and then the clipboard question is not asked. The
// clipboard's offer cannot stop it: its result is not used.
int16_t CMainFrame::CanClose() {
  if (!QueryCancelPrintJobs()) return 0;
  if (ole::CClipboard* clipboard = ole::GetClipboard())
    clipboard->OfferToKeepData(ole::LoadProgramString(ole::STR_LEAVE_DATA_QUESTION).c_str(),
                               ole::LoadProgramString(ole::STR_PROGRAM_TITLE).c_str());
  return 1;
}

// The order matters: the window's placement is written into the profile, so that has to happen
// before SaveProfileOnExit at the end. The flag is set before any work, so a call that comes in
// meanwhile does nothing.
void CMainFrame::Close(int16_t) {
  if (m_shutDown) return;
  m_shutDown = true;
  if (m_hWnd) {
    StoreMainWindowPlacement(m_hWnd);
    DragAcceptFiles(m_hWnd, FALSE);
  }
  StopMenuListening();
  if (ole::CClipboard* clipboard = ole::GetClipboard();
      clipboard && clipboard->GetOwnerWindow() == m_hWnd)
    clipboard->LeaveChain();
  // The attribute menus' samples go into the profile before it is saved.
  StoreAttributeMenus();
  // The recent files go to [Recall] only when the settings are saved at the end.
  if (foundation::ReadSettingsInt(foundation::ProductSettings(), "Preferences", "SaveOnExit", 1))
    nativefile::SaveRecallList(nativefile::RecentFileList());
  nativefile::SaveProfileOnExit();
}

// A start with an embedding command line gets no splash, and neither does one without memory for
// it; the program runs on in both cases. The herald is registered before it is shown, and
// CloseSplash finds it there and deletes it.
void CMainFrame::ShowSplashUnlessEmbedded() {
  CInkstraApp* application = GetInkstraApp();
  if (application && IsEmbeddedStart(application->m_lpCmdLine)) return;
  auto* herald = new (std::nothrow) CHeraldDialog;
  if (!herald) return;
  SetHeraldDialog(herald);
  herald->HandleEvent(kHeraldTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
}

void CMainFrame::CloseSplash() {
  // The herald's last seconds stand over the main window as the start left it.
  ShowHeldMainWindow();
  CHeraldDialog* herald = GetHeraldDialog();
  if (!herald) return;
  herald->CloseHerald();
  delete herald;
  SetHeraldDialog(nullptr);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // A refresh of the controls is scheduled when the window loses activation.
      if (LOWORD(wParam) == WA_INACTIVE) m_controlListener.OnChange(nullptr);
      break;
    case WM_SETFOCUS:
      // The frame hands the keyboard to the active document window. With none open it goes through
      // the default handling.
      if (HWND active = MDIGetActive()) {
        SetFocus(active);
        return 0;
      }
      break;
    case WM_ACTIVATEAPP: {
      // The base handles the activation before the hints and the clipboard react to it, and its
      // answer is kept for the return.
      const LRESULT answer = CAppFrameBase::WindowProc(message, wParam, lParam);
      chrome::HintOnActivateApp(BOOL(wParam));
      // Back from another program, which may have copied something.
      if (wParam)
        if (ole::CClipboard* clipboard = ole::GetClipboard()) clipboard->RecheckOtherOwner();
      return answer;
    }
    case WM_INITMENU:
      // A menu opens or an accelerator is tried: the paste items follow the clipboard as it is.
      if (ole::CClipboard* clipboard = ole::GetClipboard()) clipboard->RecheckOtherOwner();
      break;
    case WM_INITMENUPOPUP:
      // A pop-up opens or the key of one of its items is tried: the items ask their targets
      // again, so that neither shows a state from before a change whose refresh has not run.
      if (!HIWORD(lParam))
        if (CMainMenu* menu = GetMainMenu()) {
          UpdateMenuItemStates(*menu);
          UpdateChangeMenuStates(*menu);
          UpdateUndoRedoMenuItems(*menu);
        }
      break;
    case WM_NCMOUSEMOVE:
      chrome::HintOnNcMouseMove();
      break;
    case WM_QUERYNEWPALETTE:
      return 1;
    case WM_QUERYENDSESSION:
      m_sessionEnding = 1;
      break;
    case WM_SIZE: {
      // The template's layout first, then the panes over the areas it gave.
      LRESULT answer = CAppFrameBase::WindowProc(message, wParam, lParam);
      // The pane panel is built at the first size message that finds the template's areas in
      // place, and then kept. m_panel owns it; SetCommandPanel only makes it known to the dialogs.
      if (!m_panel && dialogs::CCommandPanel::HasAreas(m_hWnd)) {
        m_panel = std::make_unique<dialogs::CCommandPanel>(m_hWnd, *this);
        dialogs::SetCommandPanel(m_panel.get());
      }
      if (m_panel)
        m_panel->OnMainWindowSize(wParam, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      return answer;
    }
    case WM_DESTROY:
      // Unregistered before it is deleted, so that GetCommandPanel does not return a dead panel.
      // The base's WM_DESTROY work, with Close, follows after that.
      if (m_panel && dialogs::GetCommandPanel() == m_panel.get()) dialogs::SetCommandPanel(nullptr);
      m_panel.reset();
      break;
    case WM_DROPFILES:
      (void)OnDropFiles(m_hWnd, HDROP(wParam));
      return 0;
    default:
      break;
  }
  return CAppFrameBase::WindowProc(message, wParam, lParam);
}

int16_t OnDropFiles(HWND frame, HDROP drop) {
  const UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
  if (count && IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
  for (UINT i = 0; i < count; ++i) {
    // The whole name, however long: a name cut short could open another file.
    const UINT length = DragQueryFile(drop, i, nullptr, 0);
    // A name that cannot be read is skipped and the other files are still opened.
    if (!length) continue;
    // The length leaves out the closing null, so the buffer is one longer: a name of 11 characters
    // gets 12 and is cut back to 11 after the copy.
    std::string name(length + 1, '\0');
    if (DragQueryFile(drop, i, name.data(), UINT(name.size())) != length) continue;
    name.resize(length);
    (void)OpenFileByName(name);
  }
  // Frees the drop's memory, so it must follow the last DragQueryFile.
  DragFinish(drop);
  return 1;
}

CMainFrame* GetMainFrame() {
  return Kept().mainFrame;
}

void SetMainFrame(CMainFrame* frame) {
  Kept().mainFrame = frame;
}

bool QueryCancelPrintJobs() {
  // The question goes through the program's table of calls, which must be installed before the
  // frame can close.
  return GetAppUpcalls().queryCancelPrintJobs();
}

// --- Placement --------------------------------------------------------------------------

void ShowMainWindowByPlacement(HWND frame, int showCommand) {
  if (showCommand == SW_HIDE) return;
  // Shift held at the start, or a request to start minimized, wins over the stored placement.
  if (GetKeyState(VK_SHIFT) < 0 || showCommand == SW_SHOWMINIMIZED ||
      showCommand == SW_SHOWMINNOACTIVE) {
    ShowWindow(frame, SW_SHOWMINIMIZED);
    return;
  }
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  int16_t state = 0;
  int16_t r[4] = {};
  // Only a window stored as normal, state 1, gets its rectangle back. One stored as maximized or
  // minimized opens maximized.
  bool kept =
      nativefile::GetProfileEntryValue(kPlacementSection, 1001, &state, profile) && state == 1;
  for (uint16_t i = 0; kept && i < 4; ++i)
    kept = nativefile::GetProfileEntryValue(kPlacementSection, uint16_t(1002 + i), &r[i], profile);
  // The loop stops at the first missing entry, so an incomplete rectangle, or one without width or
  // height, also opens maximized.
  if (!kept || r[2] <= 0 || r[3] <= 0) {
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    return;
  }
  // Placed before it is shown, so that it does not appear elsewhere first and jump.
  SetWindowPos(frame, HWND_TOP, r[0], r[1], r[2], r[3], 0);
  ShowWindow(frame, SW_SHOWNORMAL);
}

void StoreMainWindowPlacement(HWND frame) {
  RECT rect{};
  GetWindowRect(frame, &rect);
  // A zoomed window is stored as 3, a minimized one as 6 and a normal one as 1, the one value that
  // ShowMainWindowByPlacement accepts for a rectangle.
  int16_t state = IsZoomed(frame) ? 3 : IsIconic(frame) ? 6 : 1;
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  // The values go to the entries 1001 to 1005 in this order, which must match the reading side.
  // Width and height are stored, not the far corner: left 100 and right 900 give 800.
  const int16_t values[] = {state, int16_t(rect.left), int16_t(rect.top),
                            int16_t(rect.right - rect.left), int16_t(rect.bottom - rect.top)};
  for (uint16_t i = 0; i < 5; ++i)
    nativefile::WriteSettingValue(kPlacementSection, uint16_t(1001 + i), values[i], profile);
}

}  // namespace app
