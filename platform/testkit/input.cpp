// Input injection for tests: what a person does, turned into the platform's
// input calls.
#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "win/user.h"

namespace testkit {

void MouseMove(int x, int y) {
  platform::InputMouseMove(x, y);
}

void MouseDown(int x, int y, int button) {
  platform::InputMouseMove(x, y);
  platform::InputMouseButton(platform::MouseButton(button), true, x, y);
}

void MouseUp(int x, int y, int button) {
  platform::InputMouseMove(x, y);
  platform::InputMouseButton(platform::MouseButton(button), false, x, y);
}

void Click(int x, int y, int button) {
  MouseDown(x, y, button);
  MouseUp(x, y, button);
}

void DoubleClick(int x, int y) {
  Click(x, y);
  Click(x, y);
}

// Everything is queued before anything is pumped, so that a window that
// tracks the mouse in a loop of its own finds the whole drag waiting.
void Drag(int x0, int y0, int x1, int y1, int steps) {
  MouseDown(x0, y0);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i)
    MouseMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  MouseUp(x1, y1);
}

POINT ClientPoint(HWND hwnd, int x, int y) {
  POINT p{int16_t(x), int16_t(y)};
  ClientToScreen(hwnd, &p);
  return p;
}

void ClickClient(HWND hwnd, int x, int y) {
  POINT p = ClientPoint(hwnd, x, y);
  Click(p.x, p.y);
}

void KeyDown(uint16_t vk) {
  platform::InputKey(vk, true);
}
void KeyUp(uint16_t vk) {
  platform::InputKey(vk, false);
}

void KeyPress(uint16_t vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void Chord(std::vector<uint16_t> modifiers, uint16_t vk) {
  for (uint16_t m : modifiers) KeyDown(m);
  KeyPress(vk);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyUp(*it);
}

void TypeText(const std::string& text) {
  for (char c : text) {
    UINT scan = VkKeyScan(uint8_t(c));
    if (scan == 0xFFFF) {
      // A character the layout has no key for still arrives, as from an
      // input method: on a key without a meaning of its own.
      platform::InputKey(0xE5, true, uint8_t(c));
      platform::InputKey(0xE5, false);
      continue;
    }
    uint16_t vk = scan & 0xFF;
    bool shift = (scan & 0x100) != 0, ctrl = (scan & 0x200) != 0;
    if (shift) KeyDown(VK_SHIFT);
    if (ctrl) KeyDown(VK_CONTROL);
    platform::InputKey(vk, true, uint8_t(c));
    platform::InputKey(vk, false);
    if (ctrl) KeyUp(VK_CONTROL);
    if (shift) KeyUp(VK_SHIFT);
  }
}

bool DropFiles(int x, int y, const std::vector<std::string>& dosPaths) {
  return platform::InputDropFiles(x, y, dosPaths);
}

int PumpMessages(int limit) {
  MSG msg;
  int n = 0;
  while (n < limit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++n;
  }
  return n;
}

}  // namespace testkit
