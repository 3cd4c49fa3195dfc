// Dialog templates from outside (resources of modules the program loads,
// templates built from files) created modal and modeless on the headless
// display, with a dialog menu from the input, typed at, and closed again:
// every dialog ends, and nothing is left behind.
//
// Input: a flag byte (bit 0 modeless), the template's size (16 bits), the
// template, the menu template's size (16 bits), the menu template, then the
// keys typed at the dialog.
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/user/fuzz/inputmodule.h"

namespace {

constexpr UINT kClose = 1;

std::string g_keys;

// Types the input's keys once the dialog is up, and ends it on a timer, which
// fires only when nothing else is left to do.
BOOL CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    userfuzz::TypeKeys(g_keys);
    SetTimer(dlg, kClose, 50, nullptr);
    return TRUE;
  }
  if (msg == WM_TIMER && wp == kClose) {
    KillTimer(dlg, kClose);
    EndDialog(dlg, 7);
    return TRUE;
  }
  return FALSE;
}

struct TemplateWriter {
  fuzzkit::Writer w;
  int count = 0;
  std::string items;
  TemplateWriter(uint32_t style, const char* cls, const char* caption, uint16_t menu = 0) {
    w.U32(style).U8(0).U16(10).U16(10).U16(180).U16(90);
    if (menu)
      w.U8(0xFF).U16(menu);
    else
      w.U8(0);
    w.Text(cls).Text(caption);
    if (style & DS_SETFONT) w.U16(8).Text("MS Sans Serif");
  }
  TemplateWriter& Item(uint8_t cls, const char* text, uint16_t id, uint32_t style, uint16_t x,
                       uint16_t y) {
    fuzzkit::Writer i;
    i.U16(x).U16(y).U16(60).U16(12).U16(id).U32(style | WS_CHILD | WS_VISIBLE).U8(cls).Text(text);
    i.U8(0);
    items += i.Str();
    ++count;
    return *this;
  }
  std::string Bytes() const {
    std::string b = w.Str() + items;
    b[4] = char(count);
    return b;
  }
};

std::string Menu() {
  fuzzkit::Writer m;
  m.U16(0).U16(0);
  m.U16(MF_POPUP).Text("&File");
  m.U16(0).U16(101).Text("&Open");
  m.U16(MF_END).U16(102).Text("E&xit");
  m.U16(MF_END).U16(201).Text("&Help");
  return m.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto seed = [&](const char* name, uint8_t flags, const std::string& tmpl, const std::string& menu,
                  std::string keys) {
    fuzzkit::Writer w;
    w.U8(flags).U16(uint16_t(tmpl.size())).Bytes(tmpl).U16(uint16_t(menu.size())).Bytes(menu);
    w.Bytes(keys);
    seeds.push_back({name, w.Str()});
  };
  TemplateWriter controls(
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, "", "Controls",
      1);
  controls.Item(0x82, "&Name:", 0xFFFF, SS_LEFT, 5, 5)
      .Item(0x81, "text", 10, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 5)
      .Item(0x80, "&Check", 11, WS_TABSTOP | BS_AUTOCHECKBOX, 5, 20)
      .Item(0x80, "&One", 12, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 35)
      .Item(0x80, "&Two", 13, BS_AUTORADIOBUTTON, 70, 35)
      .Item(0x83, "", 14, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 5, 50)
      .Item(0x85, "", 15, WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 70, 50)
      .Item(0x84, "", 16, SBS_HORZ, 5, 65)
      .Item(0x80, "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 70)
      .Item(0x80, "Cancel", IDCANCEL, WS_TABSTOP, 120, 50);
  seed("modal-controls", 0, controls.Bytes(), Menu(), "\x00\x01\x07\x08\x0d\x10\x05");
  seed("modeless-controls", 1, controls.Bytes(), Menu(), "\x00\x00\x02\x0e\x21\x06");
  TemplateWriter named(WS_POPUP | WS_VISIBLE, "#32770", "Named class");
  named.Item(0x80, "OK", IDOK, BS_PUSHBUTTON, 5, 5);
  seed("named-class", 0, named.Bytes(), "", "");
  TemplateWriter child(WS_CHILD | WS_VISIBLE, "", "Child");
  child.Item(0x82, "static", 0xFFFF, SS_CENTER, 0, 0);
  seed("child", 1, child.Bytes(), "", "\x00");
}

namespace {

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  uint8_t flags = in.U8();
  std::string_view tmpl = in.Bytes(in.U16());
  std::string_view menu = in.Bytes(in.U16());
  g_keys.assign(in.Rest());
  userfuzz::Begin();
  userfuzz::InputModule& module = userfuzz::Module();
  module.Set(tmpl, menu);

  int tops = userfuzz::TopWindows();
  HWND owner = userfuzz::MakeOwner();
  if (flags & 1) {
    HWND dlg = CreateDialogParam(module.Instance(), MAKEINTRESOURCE(1), owner, DialogProc, 0);
    userfuzz::Pump(dlg);
    if (IsWindow(dlg)) DestroyWindow(dlg);
  } else {
    DialogBoxParam(module.Instance(), MAKEINTRESOURCE(1), owner, DialogProc, 0);
  }
  DestroyWindow(owner);
  userfuzz::Pump();
  FUZZ_CHECK(userfuzz::TopWindows() == tops);
  module.Set({}, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
