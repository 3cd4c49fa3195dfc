// What the window manager's fuzz targets share: a module whose dialog and
// menu resources are the bytes of the current input, read through FindResource
// with their exact sizes as a module's own resources are; an owner window; and
// the input the targets type at their windows.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/module.h"
#include "win/windows.h"

namespace userfuzz {

// Dialog 1 and menu 1 of the module are the bytes last set.
class InputModule {
 public:
  InputModule() {
    m_info =
        platform::ModuleInfo{platform::kModuleInfoVersion, "FUZZINPUT", m_entries, 2, nullptr, 0};
    m_instance = platform::RegisterModule(&m_info);
  }
  HINSTANCE Instance() const { return m_instance; }
  void Set(std::string_view dialog, std::string_view menu) {
    m_dialog.assign(dialog);
    m_menu.assign(menu);
    m_entries[0] = Entry(5, m_dialog);  // RT_DIALOG
    m_entries[1] = Entry(4, m_menu);    // RT_MENU
  }

 private:
  static platform::ResourceEntry Entry(uint16_t type, const std::string& bytes) {
    return platform::ResourceEntry{type,
                                   nullptr,
                                   1,
                                   nullptr,
                                   0,
                                   reinterpret_cast<const uint8_t*>(bytes.data()),
                                   uint32_t(bytes.size())};
  }
  std::string m_dialog, m_menu;
  platform::ResourceEntry m_entries[2] = {};
  platform::ModuleInfo m_info{};
  HINSTANCE m_instance = 0;
};

inline InputModule& Module() {
  static InputModule module;
  return module;
}

// A top-level window that answers a modal loop's idle message with the
// Escape key, so that menu and message loops end.
inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE) {
    platform::InputKey(VK_ESCAPE, true);
    platform::InputKey(VK_ESCAPE, false);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

inline HWND MakeOwner() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "FuzzOwner";
    registered = RegisterClass(&wc) != 0;
  }
  return CreateWindow("FuzzOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                      0, nullptr);
}

// What a person does when the program waits for input and nothing else can
// happen: press Escape, which ends a menu, a message box or a dialog, but not
// endlessly; a loop that goes on waiting after that never ends. Patience is
// per input.
inline int& Patience() {
  static int patience = 0;
  return patience;
}

inline void PressEscape(const char* why) {
  if (++Patience() > 64) {
    std::fprintf(stderr, "the program waits for ever (%s)\n", why ? why : "");
    __builtin_trap();
  }
  platform::InputKey(VK_ESCAPE, true);
  platform::InputKey(VK_ESCAPE, false);
}

// Installs the person once and gives them their patience back.
inline void Begin() {
  static bool installed = false;
  if (!installed) {
    installed = true;
    platform::SetStarvationHandler(&PressEscape);
  }
  Patience() = 0;
}

// Keys a person might press, by the bytes of the input.
inline void TypeKeys(std::string_view keys) {
  static const uint16_t kKeys[] = {VK_TAB,    VK_DOWN,  VK_UP, VK_LEFT, VK_RIGHT, VK_RETURN,
                                   VK_ESCAPE, VK_SPACE, VK_F4, VK_HOME, VK_END,   VK_BACK,
                                   VK_DELETE, 'A',      'Z',   '1'};
  for (char c : keys.substr(0, 16)) {
    uint8_t b = uint8_t(c);
    uint16_t vk = kKeys[b & 15];
    bool shift = (b & 0x10) != 0, alt = (b & 0x20) != 0;
    if (shift) platform::InputKey(VK_SHIFT, true);
    if (alt) platform::InputKey(VK_MENU, true);
    platform::InputKey(vk, true, vk >= 'A' && vk <= 'Z' ? uint8_t(vk + 32) : 0);
    platform::InputKey(vk, false);
    if (alt) platform::InputKey(VK_MENU, false);
    if (shift) platform::InputKey(VK_SHIFT, false);
  }
}

// Dispatches what is queued, input included, up to a limit.
inline void Pump(HWND dialog = 0) {
  MSG msg{};
  for (int n = 0; n < 20000 && (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) || platform::PendingInput());
       ++n) {
    if (msg.message == 0) continue;
    if (dialog && IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    msg.message = 0;
  }
}

// The top-level windows there are.
inline int TopWindows() {
  int n = 0;
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) ++n;
  return n;
}

}  // namespace userfuzz
