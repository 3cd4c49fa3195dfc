// Controls of the loaded library on a pop-up owner that records the
// notification code of each WM_COMMAND it gets; a test whose control sends
// its owner more (owner-drawn items, deleted items) answers those through a
// hook of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "dialoglib/tests/dialog_fixture.h"

namespace quilmartest {

inline std::vector<uint16_t>& Codes() {
  static std::vector<uint16_t> c;
  return c;
}

// Answers a message the owner gets and returns true, or returns false to
// leave it to the default handling.
using OwnerHook = bool (*)(UINT msg, LPARAM lp, LRESULT& result);

inline OwnerHook& CurrentOwnerHook() {
  static OwnerHook hook = nullptr;
  return hook;
}

inline LRESULT CALLBACK CodeRecordingOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Codes().push_back(HIWORD(lp));
  LRESULT result = 0;
  if (CurrentOwnerHook() && CurrentOwnerHook()(msg, lp, result)) return result;
  return DefWindowProc(hwnd, msg, wp, lp);
}

class OwnerTest : public DialogTest {
 protected:
  OwnerTest(int cx, int cy, OwnerHook hook = nullptr)
      : m_ownerCx(cx), m_ownerCy(cy), m_hook(hook) {}

  void SetUp() override {
    DialogTest::SetUp();
    Codes().clear();
    CurrentOwnerHook() = m_hook;
    WNDCLASS wc{};
    wc.lpfnWndProc = CodeRecordingOwnerProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kOwnerClass;
    RegisterClass(&wc);
    m_owner = CreateWindow(kOwnerClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30,
                           m_ownerCx, m_ownerCy, 0, 0, 0, nullptr);
    testkit::PumpMessages();
  }
  void TearDown() override {
    DestroyWindow(m_owner);
    testkit::PumpMessages();
    UnregisterClass(kOwnerClass, 0);
    CurrentOwnerHook() = nullptr;
    DialogTest::TearDown();
  }

  HWND m_owner = 0;

 private:
  static constexpr const char* kOwnerClass = "QuilmarTestOwner";
  int m_ownerCx, m_ownerCy;
  OwnerHook m_hook;
};

}  // namespace quilmartest
