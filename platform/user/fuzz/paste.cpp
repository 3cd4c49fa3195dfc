// Text on the clipboard from another program pasted into edit controls and combo boxes: any
// bytes, of any length, with or without a terminator. The control's text stays within its
// limit and its one line, reads back whole, and nothing is left behind.
//
// Input: a flags byte (bit 0 a multi-line edit, bit 1 upper case, bit 2 lower case, bit 3 a
// password, bit 4 the selection over the whole text, bits 5 to 7 the limit: none or 1, 7, 64,
// 1000, 30000, 60000, 65534), the edit's text before (a length byte and its bytes), then the
// clipboard's bytes.
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "win/windows.h"

namespace {

// Puts the bytes on the clipboard as CF_TEXT in a block of exactly their size.
bool PutOnClipboard(HWND owner, std::string_view bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(std::max<size_t>(bytes.size(), 1)));
  if (!h) return false;
  if (void* p = GlobalLock(h)) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(h);
  }
  if (!OpenClipboard(owner)) {
    GlobalFree(h);
    return false;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
  CloseClipboard();
  return true;
}

void CheckText(HWND control, size_t limit, bool oneLine) {
  const int length = GetWindowTextLength(control);
  FUZZ_CHECK(length >= 0 && size_t(length) <= limit);
  std::string text(size_t(length) + 2, '\x55');
  const int read = GetWindowText(control, text.data(), length + 1);
  FUZZ_CHECK(read == length && text[size_t(read)] == '\0' && text[size_t(length) + 1] == '\x55');
  FUZZ_CHECK(std::strlen(text.c_str()) == size_t(read));
  if (oneLine) FUZZ_CHECK(text.find_first_of("\r\n") >= size_t(read));
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  const uint8_t flags = in.U8();
  const std::string before(in.Bytes(in.U8()));
  const std::string_view clip = in.Rest();
  static const size_t kLimits[] = {30000, 1, 7, 64, 1000, 30000, 60000, 65534};
  const size_t limit = kLimits[flags >> 5];
  HWND owner = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  FUZZ_CHECK(owner);
  const bool multi = flags & 1;
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  if (multi) style |= ES_MULTILINE;
  if (flags & 2) style |= ES_UPPERCASE;
  if (flags & 4) style |= ES_LOWERCASE;
  if (flags & 8) style |= ES_PASSWORD;
  HWND edit =
      CreateWindow("edit", "", style, 0, 0, 200, multi ? 100 : 24, owner, HMENU(1), 0, nullptr);
  HWND combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                            0, 120, 200, 80, owner, HMENU(2), 0, nullptr);
  FUZZ_CHECK(edit && combo);
  SendMessage(edit, EM_LIMITTEXT, WPARAM(limit == 65534 ? 0 : limit), 0);
  SendMessage(combo, CB_LIMITTEXT, WPARAM(limit == 65534 ? 0 : limit), 0);
  SetWindowText(edit, before.c_str());
  SetWindowText(combo, before.c_str());
  if (flags & 16) {
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
  if (PutOnClipboard(owner, clip)) {
    SendMessage(edit, WM_PASTE, 0, 0);
    SendMessage(combo, WM_PASTE, 0, 0);
    CheckText(edit, limit, !multi);
    CheckText(combo, limit, true);
    // Pasted again over itself, then copied back out and undone.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(edit, WM_COPY, 0, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    SendMessage(edit, EM_UNDO, 0, 0);
    CheckText(edit, limit, !multi);
  }
  if (OpenClipboard(owner)) {
    EmptyClipboard();
    CloseClipboard();
  }
  DestroyWindow(owner);
  // What the windows left queued goes, and with it the windows themselves.
  MSG msg{};
  for (int n = 0; n < 1000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++n) DispatchMessage(&msg);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const struct {
    const char* name;
    uint8_t flags;
    const char* before;
    std::string clip;
  } cases[] = {
      {"word", 0, "", std::string("pasted", 7)},
      {"lines-into-one", 0x10, "old", std::string("first\r\nsecond\r\n", 16)},
      {"lines-into-many", 0x01, "a\r\nb", std::string("x\r\ny\r\nz", 8)},
      {"no-terminator-past-limit", 0x42, "", std::string(80, 'q')},
      {"bytes-after-the-end", 0x04, "keep", std::string("AB\0CD\xFF", 6)},
      {"password", 0x08, "", std::string("secret\tword", 11)},
  };
  for (const auto& c : cases) {
    fuzzkit::Writer w;
    w.U8(c.flags).U8(uint8_t(std::strlen(c.before))).Bytes(c.before).Bytes(c.clip);
    seeds.push_back({c.name, w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
