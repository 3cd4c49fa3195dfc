// What the program's window tests share: a look into a modal dialog while it runs.
#pragma once

#include <functional>
#include <utility>

#include "win/user.h"

namespace app {

// Runs `look` once the window `find` answers exists, from inside whatever modal loop runs
// then: a timer, which fires only when no input waits, looks every 10 ms (at most 200 times).
class CModalLook {
 public:
  CModalLook(std::function<HWND()> find, std::function<void(HWND)> look)
      : m_find(std::move(find)), m_look(std::move(look)) {
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = &Proc;
      wc.lpszClassName = "TestModalLook";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    m_window = CreateWindow("TestModalLook", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    Current() = this;
    SetTimer(m_window, 1, 10, nullptr);
  }
  ~CModalLook() {
    Current() = nullptr;
    KillTimer(m_window, 1);
    DestroyWindow(m_window);
  }
  bool Looked() const { return m_looked; }

 private:
  static CModalLook*& Current() {
    static CModalLook* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message != WM_TIMER) return DefWindowProc(hwnd, message, wp, lp);
    CModalLook* self = Current();
    if (!self || self->m_looked) return 0;
    HWND found = self->m_find();
    if (found && IsWindowVisible(found)) {
      self->m_looked = true;
      KillTimer(hwnd, 1);
      self->m_look(found);
    } else if (++self->m_tries >= 200) {
      KillTimer(hwnd, 1);
    }
    return 0;
  }
  std::function<HWND()> m_find;
  std::function<void(HWND)> m_look;
  HWND m_window = 0;
  int m_tries = 0;
  bool m_looked = false;
};

}  // namespace app
