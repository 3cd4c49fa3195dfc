// Dialogs built from outside template bytes (resources of any module the
// program loads): made modeless, modal or as a menu, typed at, resized, with
// a sub-dialog over a placeholder, and destroyed again; nothing is left
// behind.
//
// Input: a flag byte (bit 0 modal, bit 1 menu-like, bit 2 a sub-dialog of
// the same template over item 12345), the template's size (16 bits), the
// template, then the keys typed at the dialog.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "dialoglib/layout.h"
#include "dialoglib/library.h"
#include "platform/display.h"
#include "platform/module.h"
#include "platform/user/fuzz/inputmodule.h"
#include "quilmar.h"
#include "win/windows.h"

namespace {

constexpr UINT kClose = 1234;

// A module whose type-256 resource 1 is the input's template.
struct TemplateModule {
  std::string bytes;
  platform::ResourceEntry entry{};
  platform::ModuleInfo info{};
  HINSTANCE instance = 0;

  TemplateModule() {
    info =
        platform::ModuleInfo{platform::kModuleInfoVersion, "FUZZTEMPLATE", &entry, 1, nullptr, 0};
    instance = platform::RegisterModule(&info);
  }
  void Set(std::string_view b) {
    bytes.assign(b);
    entry = platform::ResourceEntry{256,
                                    nullptr,
                                    1,
                                    nullptr,
                                    0,
                                    reinterpret_cast<const uint8_t*>(bytes.data()),
                                    uint32_t(bytes.size())};
  }
};

TemplateModule& Module() {
  static TemplateModule m;
  return m;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  // The library's classes, registered as its start-up registers them.
  FUZZ_CHECK(quilmar::InitControlLibrary(Module().instance) == 1);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "FuzzDialogOwner";
  RegisterClass(&wc);
}

std::string g_keys;

void TypeKeys() {
  userfuzz::TypeKeys(g_keys);
}

BOOL CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    TypeKeys();
    SetTimer(dlg, kClose, 50, nullptr);
    return TRUE;
  }
  if (msg == WM_TIMER && wp == kClose) {
    KillTimer(dlg, kClose);
    QMENDDIALOG(dlg, 7);
    return TRUE;
  }
  return FALSE;
}

// A dialog whose window is not of the library's dialog classes never calls
// DialogProc; what its owner would do, ending it, happens on a timer of its
// own for every library dialog there is, with Escape for a menu.
BOOL CALLBACK EndIfDialog(HWND hwnd, LPARAM) {
  QMENDDIALOG(hwnd, 8);
  return TRUE;
}

HWND g_owner = 0;

void CALLBACK CloseMenus(HWND, UINT, UINT, DWORD) {
  platform::InputKey(VK_ESCAPE, true);
  platform::InputKey(VK_ESCAPE, false);
}

void CALLBACK EndEveryDialog(HWND hwnd, UINT msg, UINT id, DWORD time) {
  EnumWindows(EndIfDialog, 0);
  if (g_owner) EnumChildWindows(g_owner, EndIfDialog, 0);
  // A menu the keys opened inside the dialog is closed the same way.
  CloseMenus(hwnd, msg, id, time);
}

void Pump(HWND dlg) {
  MSG m;
  for (int i = 0; i < 20000 && (PeekMessage(&m, 0, 0, 0, PM_REMOVE) || platform::PendingInput());
       ++i) {
    if (m.message == 0 || m.message == WM_QUIT) {
      m.message = 0;
      continue;
    }
    if (!(dlg && IsWindow(dlg) && QMISDIALOGMESSAGE(dlg, &m))) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    m.message = 0;
  }
}

void Run(const uint8_t* data, size_t size) {
  Setup();
  userfuzz::Begin();
  fuzzkit::Input in(data, size);
  uint8_t flags = in.U8();
  std::string_view tmpl = in.Bytes(in.U16());
  g_keys.assign(in.Rest().substr(0, 64));
  Module().Set(tmpl);
  HINSTANCE instance = Module().instance;

  int tops = userfuzz::TopWindows();
  HWND owner = CreateWindow("FuzzDialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                            400, 300, 0, 0, 0, nullptr);
  RECT area{5, 5, 300, 200};
  if (flags & 3) {
    g_owner = owner;
    UINT ender = SetTimer(0, 0, 200, EndEveryDialog);
    if (flags & 2)
      QMMENUDIALOG(instance, owner, MAKEINTRESOURCE(1), flags, &area, DialogProc, 0);
    else
      QMDIALOGBOX(instance, owner, MAKEINTRESOURCE(1), &area, DialogProc, 0);
    KillTimer(0, ender);
    g_owner = 0;
  } else {
    HWND dlg = QMCREATEDIALOG(instance, owner, MAKEINTRESOURCE(1), &area, nullptr, 0);
    if (dlg) {
      if (flags & 4) QMCREATESUBDIALOG(instance, dlg, 12345, MAKEINTRESOURCE(1), nullptr, 0);
      // A menu the keys open runs its own loop, which a control's repeating
      // timer keeps from ever starving; a person would press Escape.
      UINT closer = SetTimer(0, 0, 200, CloseMenus);
      TypeKeys();
      Pump(dlg);
      KillTimer(0, closer);
      if (IsWindow(dlg)) {
        QMRESIZEDIALOG(dlg, &area);
        QMGETHELPHINT(dlg, 12345);
        QMDESTROYSUBDIALOG(dlg, 0);
        DestroyWindow(dlg);
      }
    }
  }
  if (IsWindow(owner)) DestroyWindow(owner);
  Pump(0);
  FUZZ_CHECK(userfuzz::TopWindows() == tops);
  FUZZ_CHECK(quilmar::LayoutTableCount() == 0);
  Module().Set({});
}

// Template records as the tests write them.
struct Writer {
  fuzzkit::Writer w;
  Writer& Item(int16_t kind, int16_t classWord, uint16_t flags, uint32_t style, uint16_t id,
               int16_t cx = 0, int16_t cy = 0, const char* text = "", const char* cls = nullptr,
               uint8_t arrangement = 0) {
    w.U16(uint16_t(kind)).U16(uint16_t(classWord)).U8(0).U8(0).U8(arrangement).U8(0);
    w.U16(uint16_t(flags | (cls ? 0x8000 : 0)));
    w.U16(uint16_t(-1))
        .U16(uint16_t(-1))
        .U16(4)
        .U16(4)
        .U16(0)
        .U16(0)
        .U16(uint16_t(cx))
        .U16(uint16_t(cy));
    w.U16(1).U16(2).U16(uint16_t(-6)).U32(style).U16(id).Text(text);
    if (cls) w.Text(cls);
    return *this;
  }
  Writer& End() {
    w.U16(0);
    return *this;
  }
};

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto seed = [&](const char* name, uint8_t flags, const std::string& tmpl, std::string keys) {
    fuzzkit::Writer w;
    w.U8(flags).U16(uint16_t(tmpl.size())).Bytes(tmpl).Bytes(keys);
    seeds.push_back({name, w.Str()});
  };
  Writer popup;
  popup.Item(1, -1, 0x1000, 0x90C80000, 0, 0, 0, "Dialog", nullptr, 1)
      .Item(3, 0, 0x000F, 0x50010000, 1, 60, 24, "&OK", "button")
      .Item(2, -27, 0x1000, 0x50010001, 10, 0, 0, "", nullptr, 2)
      .Item(3, 0, 0, 0x50000000, 11, 0, 0, "&Name", "static")
      .Item(3, 0, 0x0005, 0x50810080, 12, 40, 12, "text", "edit")
      .Item(3, 0, 0x000F, 0, 12345, 20, 20)
      .End()
      .Item(3, 0, 0x000F, 0x50010000, 2, 60, 24, "Cancel", "button")
      .End();
  seed("modeless-popup", 0, popup.w.Str(), "\x00\x00\x0b\x0f\x01");
  seed("modal-popup", 1, popup.w.Str(), "\x00\x05");
  seed("menu-popup", 2 | 0x20, popup.w.Str(), "\x03");
  Writer panel;
  panel.Item(1, -27, 0x1000, 0x50000000, 0, 0, 0, "", nullptr, 0)
      .Item(3, 0, 0x000F, 0, 12345, 30, 30)
      .Item(3, -6, 0x0800, 0x50000000, 3, 0, 0, "label")
      .End();
  seed("child-panel-with-sub", 4, panel.w.Str(), "\x00\x00");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
