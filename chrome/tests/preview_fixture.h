// The owner-drawn previews' tests: a host window whose owner-drawn button asks its parent
// to draw it, the parent handing the DRAWITEMSTRUCT to the painter under test, as a dialog
// hands its preview control's to its painter; the engine started; pictures of the item read
// back from the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "buildpaths/testpaths.h"
#include "graphics/engine.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace chrometest {

inline std::function<void(const DRAWITEMSTRUCT&)>& ItemPainter() {
  static std::function<void(const DRAWITEMSTRUCT&)> painter;
  return painter;
}

inline LRESULT CALLBACK PreviewHostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM && ItemPainter()) {
    ItemPainter()(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    return TRUE;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class PreviewTest : public ::testing::Test {
 protected:
  static constexpr const char* kHost = "PreviewTestHost";

  void SetUp() override {
    graphics::AddEngineUser();
    WNDCLASS wc{};
    wc.lpfnWndProc = PreviewHostProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kHost;
    ASSERT_TRUE(RegisterClass(&wc));
  }
  void TearDown() override {
    ItemPainter() = nullptr;
    if (m_host) DestroyWindow(m_host);
    testkit::PumpMessages();
    UnregisterClass(kHost, 0);
    graphics::ReleaseEngineUser();
  }

  // The host with one owner-drawn item of the id and size, painted once by the painter.
  HWND Item(UINT id, int cx, int cy, std::function<void(const DRAWITEMSTRUCT&)> painter) {
    ItemPainter() = std::move(painter);
    m_host =
        CreateWindow(kHost, "", WS_POPUP | WS_VISIBLE, 40, 40, cx + 20, cy + 20, 0, 0, 0, nullptr);
    m_item = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, cx, cy,
                          m_host, HMENU(id), 0, nullptr);
    testkit::PumpMessages();
    return m_item;
  }
  // Paints the item again with another painter.
  void Repaint(std::function<void(const DRAWITEMSTRUCT&)> painter) {
    ItemPainter() = std::move(painter);
    InvalidateRect(m_item, nullptr, TRUE);
    UpdateWindow(m_item);
    testkit::PumpMessages();
  }
  platform::RgbImage Shot() const {
    RECT r;
    GetWindowRect(m_item, &r);
    return testkit::ScreenArea(r);
  }
  static uint32_t At(const platform::RgbImage& image, int x, int y) {
    return image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFF;
  }
  // How many pixels of the colour lie in the rectangle of the picture.
  static int Count(const platform::RgbImage& image, RECT r, uint32_t colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(image, x, y) == colour;
    return n;
  }
  static int Count(const platform::RgbImage& image, uint32_t colour) {
    return Count(image, RECT{0, 0, int16_t(image.width), int16_t(image.height)}, colour);
  }
  static std::string Reference(const std::string& name) {
    return std::string(INKSTRA_TEST_DATA) + "/chrome/" + name + ".png";
  }

  HWND m_host = 0;
  HWND m_item = 0;
};

}  // namespace chrometest
