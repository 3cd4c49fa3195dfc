// Menu templates from outside (the resources of modules the program loads)
// loaded, walked, shown as a window's menu bar and tracked as a pop-up, then
// destroyed: nothing is read past the template and nothing is left behind.
//
// Input: the menu template, as a module's RT_MENU resource holds it.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/user/fuzz/inputmodule.h"

namespace {

// Reads every item of a menu and its pop-ups, as a program filling its menus does.
void Walk(HMENU menu, int depth) {
  if (depth > 20) return;
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n && i < 512; ++i) {
    char text[256];
    int len = GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    FUZZ_CHECK(len >= 0 && len < int(sizeof text) && text[len] == 0);
    GetMenuState(menu, UINT(i), MF_BYPOSITION);
    UINT id = GetMenuItemID(menu, i);
    if (HMENU sub = GetSubMenu(menu, i)) {
      Walk(sub, depth + 1);
    } else if (id != UINT(-1)) {
      EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
      CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
    }
  }
}

void Run(const uint8_t* data, size_t size) {
  userfuzz::Begin();
  userfuzz::InputModule& module = userfuzz::Module();
  module.Set({}, std::string_view(reinterpret_cast<const char*>(data), size));
  int tops = userfuzz::TopWindows();
  HMENU menu = LoadMenu(module.Instance(), MAKEINTRESOURCE(1));
  if (menu) {
    Walk(menu, 0);
    HWND owner = userfuzz::MakeOwner();
    SetMenu(owner, menu);
    DrawMenuBar(owner);
    UpdateWindow(owner);
    if (HMENU popup = GetSubMenu(menu, 0)) TrackPopupMenu(popup, 0, 20, 20, 0, owner, nullptr);
    userfuzz::Pump();
    SetMenu(owner, 0);
    DestroyWindow(owner);
    DestroyMenu(menu);
    userfuzz::Pump();
  }
  FUZZ_CHECK(userfuzz::TopWindows() == tops);
  module.Set({}, {});
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer m;
  m.U16(0).U16(0);
  m.U16(MF_POPUP).Text("&File");
  m.U16(0).U16(101).Text("&Open...\tCtrl+O");
  m.U16(MF_SEPARATOR).U16(0).Text("");
  m.U16(MF_POPUP).Text("&Recent");
  m.U16(MF_END).U16(110).Text("one");
  m.U16(MF_GRAYED | MF_END).U16(102).Text("E&xit");
  m.U16(MF_POPUP | MF_END).Text("&Help");
  m.U16(MF_CHECKED | MF_MENUBARBREAK | MF_END).U16(201).Text("&About");
  seeds.push_back({"file-help", m.Str()});
  fuzzkit::Writer flat;
  flat.U16(0).U16(0).U16(0).U16(1).Text("&One").U16(MF_END).U16(2).Text("&Two");
  seeds.push_back({"flat", flat.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
