// Works a pop-up menu from a test: while a window is hooked, the function set in
// g_onMenuIdle runs once when a menu loop that window started falls idle (it may set the
// next one), so the test can read the menu and send it keys from inside the loop.
#pragma once

#include <functional>

#include "win/windows.h"

namespace app::test {

inline std::function<void()> g_onMenuIdle;

class CMenuIdleHook {
 public:
  explicit CMenuIdleHook(HWND window) : m_window(window) {
    s_proc = WNDPROC(GetWindowPtr(window, GWL_WNDPROC));
    SetWindowPtr(window, GWL_WNDPROC, LONG_PTR(&IdleProc));
  }
  ~CMenuIdleHook() {
    SetWindowPtr(m_window, GWL_WNDPROC, LONG_PTR(s_proc));
    g_onMenuIdle = nullptr;
  }
  CMenuIdleHook(const CMenuIdleHook&) = delete;
  CMenuIdleHook& operator=(const CMenuIdleHook&) = delete;

 private:
  static LRESULT CALLBACK IdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ENTERIDLE && wp == MSGF_MENU && g_onMenuIdle) {
      auto idle = g_onMenuIdle;
      g_onMenuIdle = nullptr;
      idle();
      return 0;
    }
    return CallWindowProc(s_proc, hwnd, msg, wp, lp);
  }

  HWND m_window;
  static inline WNDPROC s_proc = nullptr;
};

}  // namespace app::test
