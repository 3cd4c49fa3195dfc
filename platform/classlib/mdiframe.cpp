/*
 * Routes messages for an MDI frame and its children. A command goes from the frame's WindowProc
 * through OnCommand to the active child's object, and on to the default procedure when nobody
 * takes it. The frame makes the MDI client during WM_CREATE, and a child can be created only once
 * that client exists. A child's object is handed to a temporary CBT hook through file-level
 * variables, so one creation at a time can wait for its window.
 */
#include "platform/classlib/mdiframe.h"

CMDIFrameWnd::~CMDIFrameWnd() {
  if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CMDIFrameWnd::LoadAccelTable(LPCSTR resourceName) {
  if (m_hAccelTable) {
    DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = 0;
  }
  m_hAccelTable = LoadAccelerators(AfxGetInstanceHandle(), resourceName);
  return m_hAccelTable != 0;
}

HWND CMDIFrameWnd::MDIGetActive() const {
  if (!m_hWndMDIClient) return 0;
  return HWND(LOWORD(SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0)));
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  // Without an active child the MDI keys, such as Ctrl+F4, have nothing to act on, and the key
  // goes straight to the frame's table.
  if (m_hWndMDIClient && MDIGetActive() && TranslateMDISysAccel(m_hWndMDIClient, msg)) return TRUE;
  return m_hAccelTable && m_hWnd && TranslateAccelerator(m_hWnd, m_hAccelTable, msg);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND active = MDIGetActive();
  if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(active)))
    return child->OnCommand(wParam, lParam);
  return FALSE;
}

LRESULT CMDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      if (result == -1) return -1;
      CLIENTCREATESTRUCT ccs{};
      // The client numbers its children upwards from here, so the program's command identifiers
      // must stay clear of this range.
      ccs.idFirstChild = 0xFF00;
      m_hWndMDIClient = CreateWindow("MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                     0, 0, m_hWnd, 0, AfxGetInstanceHandle(), &ccs);
      return m_hWndMDIClient ? result : -1;
    }
    case WM_COMMAND:
      // A command nobody took must still reach DefFrameProc, which activates a child picked from
      // the window list.
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_NCDESTROY:
      m_hWndMDIClient = 0;
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A window of a class of its own keeps its class's procedure; one of the
  // system's default procedure gets the MDI frame's default instead.
  WNDPROC before = *GetSuperWndProcAddr();
  if (before && before != &::DefWindowProc) return CWnd::DefWindowProc(message, wParam, lParam);
  return DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

namespace {

// The child Create is making, bound by the hook at its first message.
CMDIChildWnd* g_creatingChild = nullptr;
HHOOK g_childHook = 0;

LRESULT CALLBACK ChildCreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_creatingChild) {
    CMDIChildWnd* object = g_creatingChild;
    // Cleared before subclassing, so that windows the child makes while it is being created are
    // not bound to the same object.
    g_creatingChild = nullptr;
    object->SubclassWindow(HWND(wParam));
  }
  return CallNextHookEx(g_childHook, code, wParam, lParam);
}

}  // namespace

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, HWND mdiClient) {
  if (m_hWnd || !mdiClient || g_creatingChild) return FALSE;
  MDICREATESTRUCT mcs{};
  mcs.szClass = className;
  mcs.szTitle = title;
  mcs.hOwner = AfxGetInstanceHandle();
  mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
  mcs.style = LONG(style);
  g_creatingChild = this;
  g_childHook = SetWindowsHookEx(WH_CBT, ChildCreationHook, 0, 0);
  HWND made = HWND(LOWORD(SendMessage(mdiClient, WM_MDICREATE, 0, LPARAM(&mcs))));
  UnhookWindowsHookEx(g_childHook);
  g_childHook = 0;
  // The hook has not cleared this if no window was begun, and a leftover value would make every
  // later Create fail.
  g_creatingChild = nullptr;
  return made && m_hWnd == made;
}

BOOL CMDIChildWnd::OnCommand(WPARAM, LPARAM) {
  return FALSE;
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // As in the frame, a class procedure of its own stays in charge; otherwise the MDI child default
  // must get the message.
  WNDPROC before = *GetSuperWndProcAddr();
  if (before && before != &::DefWindowProc) return CWnd::DefWindowProc(message, wParam, lParam);
  return DefMDIChildProc(m_hWnd, message, wParam, lParam);
}
