// Controls of the loaded library on a pop-up owner that records the
// notification code of each WM_COMMAND it gets.
#pragma once

#include <cstdint>
#include <vector>

#include "dialoglib/tests/dialog_fixture.h"

namespace quilmartest {

inline std::vector<uint16_t>& Codes() {
  static std::vector<uint16_t> c;
  return c;
}

inline LRESULT CALLBACK CodeRecordingOwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) Codes().push_back(HIWORD(lp));
  return DefWindowProc(hwnd, msg, wp, lp);
}

class OwnerTest : public DialogTest {
 protected:
  OwnerTest(int cx, int cy) : m_ownerCx(cx), m_ownerCy(cy) {}

  void SetUp() override {
    DialogTest::SetUp();
    Codes().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = CodeRecordingOwnerProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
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
    DialogTest::TearDown();
  }

  HWND m_owner = 0;

 private:
  static constexpr const char* kOwnerClass = "QuilmarTestOwner";
  int m_ownerCx, m_ownerCy;
};

}  // namespace quilmartest
