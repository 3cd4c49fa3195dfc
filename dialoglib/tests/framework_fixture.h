// Classes of the window-class framework written for tests, registered from
// the tests' own copy of the library under names of their own, and a parent
// window that records the notifications it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialoglib/bufferedclass.h"
#include "dialoglib/buttonclass.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace quilmartest {

struct Notification {
  WPARAM id;
  HWND control;
  uint16_t code;
};

inline std::vector<Notification>& Notifications() {
  static std::vector<Notification> n;
  return n;
}

inline LRESULT CALLBACK NotifiedParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Notifications().push_back({wp, HWND(LOWORD(lp)), HIWORD(lp)});
  return DefWindowProc(hwnd, msg, wp, lp);
}

// A framework class registered for one test and unregistered after it.
class FrameworkTest : public ::testing::Test {
 protected:
  static constexpr const char* kParent = "FrameworkTestParent";

  void SetUp() override {
    Notifications().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = NotifiedParentProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kParent;
    ASSERT_TRUE(RegisterClass(&wc));
  }

  void TearDown() override {
    for (HWND h : m_windows)
      if (IsWindow(h)) DestroyWindow(h);
    testkit::PumpMessages();
    for (const std::string& name : m_classes) UnregisterClass(name.c_str(), Self());
    UnregisterClass(kParent, 0);
    Notifications().clear();
  }

  static HINSTANCE Self() { return platform_ThisModule(); }

  void Register(quilmar::CWindowClass& object) {
    ASSERT_TRUE(object.Register(Self())) << object.GetClassName();
    m_classes.push_back(object.GetClassName());
  }

  HWND Parent(int x = 20, int y = 20, int cx = 300, int cy = 200) {
    HWND h =
        CreateWindow(kParent, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, cx, cy, 0, 0, 0, nullptr);
    m_windows.push_back(h);
    return h;
  }

  HWND Child(const char* className, HWND parent, int x, int y, int cx, int cy, int id = 1,
             DWORD style = 0, LPVOID data = nullptr) {
    HWND h = CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                          HMENU(id), Self(), data);
    m_windows.push_back(h);
    return h;
  }

  std::vector<std::string> m_classes;
  std::vector<HWND> m_windows;
};

}  // namespace quilmartest
