// The classic controls under outside input: a control of any class and
// style made with creation data as a template would give it (padded with
// zeros), in a module whose text, metafile and bitmap resources are outside
// bytes too, then sent a run of messages any caller could send (pointers
// only to buffers the harness owns), painted, and destroyed with its parent.
//
// Input: class (U8), style low word (U16), style high byte (U8: WS_GROUP,
// WS_TABSTOP, WS_DISABLED), creation data length (U8; 255 none) and bytes,
// the window text (to a NUL), the resource bytes (U16 length and bytes),
// then operations of 7 bytes each (U8 operation, U16 wParam, U16 and U16
// the lParam's low and high words).
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "dialoglib/library.h"
#include "platform/module.h"
#include "win/windows.h"

namespace {

// Decodes one input into the life of a single control: Run reads class, style, creation data, text
// and resource in a fixed order, then turns the remaining bytes into at most 40 steps. The
// resource module and window classes are set up once and stay for later runs; a run replaces only
// the resource bytes, before it creates a window. Run uses an operation byte as an index into
// kMessages, and FuzzSeeds finds the same indexes through OpOf. Whatever a run opens it must
// close, since it ends by comparing the number of top-level windows with the number at its start.
constexpr const char* kClasses[] = {"QUILMAR:BKGROUND", "QUILMAR:CHECKBOX", "QUILMAR:COMBOBOX",
                                    "QUILMAR:FRAME",    "QUILMAR:PATH",     "QUILMAR:PICTUREBTN",
                                    "QUILMAR:PICTURE",  "QUILMAR:POPBTN",   "QUILMAR:PUSHBUTTON",
                                    "QUILMAR:RADIOBTN", "QUILMAR:RULER",    "QUILMAR:STATUS",
                                    "QUILMAR:TEXT"};
constexpr int kClassCount = int(sizeof kClasses / sizeof kClasses[0]);
constexpr size_t kDataBytes = 64;  // what the dialog builder hands a control at least

// A module whose resources 1 (type 200), 2 (type 100) and 3 (a bitmap) are
// the input's bytes.
struct ResourceModule {
  // The entries point into this string and info points at the entries, so the object must keep its
  // address once registered; Module() does that by holding it in a static.
  std::string bytes;
  std::array<platform::ResourceEntry, 3> entries{};
  platform::ModuleInfo info{};
  HINSTANCE instance = 0;

  ResourceModule() {
    Set({});
    info = platform::ModuleInfo{platform::kModuleInfoVersion, "FUZZCLASSIC", entries.data(),
                                uint32_t(entries.size()),     nullptr,       0};
    instance = platform::RegisterModule(&info);
  }
  // Assigning can move the string's storage, so all three entries are rebuilt with the new pointer
  // and length each time. Pointers taken from an earlier Set must no longer be in use.
  void Set(std::string_view b) {
    bytes.assign(b);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto n = uint32_t(bytes.size());
    entries[0] = platform::ResourceEntry{200, nullptr, 1, nullptr, 0, p, n};
    entries[1] = platform::ResourceEntry{100, nullptr, 2, nullptr, 0, p, n};
    entries[2] = platform::ResourceEntry{2, nullptr, 3, nullptr, 0, p, n};
  }
};

ResourceModule& Module() {
  static ResourceModule m;
  return m;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MEASUREITEM && lp) {
    // Gives owner-drawn items a fixed, nonzero height; a null lParam goes on to DefWindowProc
    // instead of being written through.
    reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 11;
    return TRUE;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  FUZZ_CHECK(quilmar::InitControlLibrary(Module().instance) == 1);
  WNDCLASS wc{};
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = "FuzzClassicParent";
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  RegisterClass(&wc);
}

// Walks the top-level windows only, so a child left under a living parent is not counted, while a
// popup a control opened for itself is.
int CountWindows() {
  int n = 0;
  for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) ++n;
  return n;
}

// The messages a caller sends, and how their lParam is made.
enum LParam : uint8_t { VALUE, BUFFER, TEXT, DC_AND_VALUE, STRUCT, KEY_MESSAGE };
struct Message {
  UINT msg;
  LParam lp;
};
// The position in this table is the operation number, so inserting or reordering entries changes
// what existing inputs do. With 55 messages the calls below take 55 to 60 and OP_COUNT is 61: an
// operation byte of 200 gives 200 % 61 = 17, which is WM_USER + 500 with a buffer.
constexpr Message kMessages[] = {
    {WM_USER + 0, BUFFER},
    {WM_USER + 1, BUFFER},
    {WM_USER + 2, BUFFER},
    {WM_USER + 3, BUFFER},
    {WM_USER + 4, VALUE},
    {WM_USER + 6, BUFFER},
    {WM_USER + 7, BUFFER},
    {WM_USER + 14, VALUE},
    {WM_USER + 15, VALUE},
    {WM_USER + 18, BUFFER},
    {WM_USER + 99, VALUE},
    {WM_USER + 100, VALUE},
    {WM_USER + 101, VALUE},
    {WM_USER + 102, VALUE},
    {WM_USER + 103, VALUE},
    {WM_USER + 106, VALUE},
    {WM_USER + 107, VALUE},
    {WM_USER + 500, BUFFER},
    {WM_USER + 501, VALUE},
    {WM_USER + 502, VALUE},
    {WM_USER + 503, VALUE},
    {WM_USER + 504, VALUE},
    {WM_USER + 505, VALUE},
    {WM_USER + 507, BUFFER},
    {WM_USER + 508, BUFFER},
    {WM_USER + 509, DC_AND_VALUE},
    {WM_USER + 510, VALUE},
    {WM_USER + 520, VALUE},
    {WM_USER + 521, BUFFER},
    {WM_USER + 530, VALUE},
    {WM_USER + 531, VALUE},
    {WM_USER + 1150, VALUE},
    {WM_SETTEXT, TEXT},
    {WM_GETTEXT, BUFFER},
    {WM_GETTEXTLENGTH, VALUE},
    {WM_MOUSEMOVE, VALUE},
    {WM_LBUTTONDOWN, VALUE},
    {WM_LBUTTONUP, VALUE},
    {WM_LBUTTONDBLCLK, VALUE},
    {WM_RBUTTONDOWN, VALUE},
    {WM_KEYDOWN, VALUE},
    {WM_KEYUP, VALUE},
    {WM_SYSKEYUP, VALUE},
    {WM_CHAR, VALUE},
    {WM_TIMER, VALUE},
    {WM_NCHITTEST, VALUE},
    {WM_GETDLGCODE, KEY_MESSAGE},
    {WM_GETFONT, VALUE},
    {WM_COMMAND, VALUE},
    {WM_CTLCOLOR, DC_AND_VALUE},
    {WM_DRAWITEM, STRUCT},
    {WM_MEASUREITEM, STRUCT},
    {WM_DELETEITEM, STRUCT},
    {WM_COMPAREITEM, STRUCT},
    {WM_SETCURSOR, VALUE},
};
constexpr int kMessageCount = int(sizeof kMessages / sizeof kMessages[0]);
// Operations past the messages: calls of the window API.
enum : int { OP_FOCUS = kMessageCount, OP_ENABLE, OP_MOVE, OP_FONT, OP_PAINT, OP_SECOND, OP_COUNT };

// A message that is not in the table yields 0, which is also the index of WM_USER + 0, so a seed
// may only name listed messages.
constexpr uint8_t OpOf(UINT msg) {
  for (int i = 0; i < kMessageCount; ++i)
    if (kMessages[i].msg == msg) return uint8_t(i);
  return 0;
}

void Run(const uint8_t* data, size_t size) {
  Setup();
  // Counted after Setup, so that anything the one-time registration creates does not show up as a
  // difference in the first run.
  const int windowsBefore = CountWindows();
  fuzzkit::Input in(data, size);
  const char* className = kClasses[in.U8() % kClassCount];
  const uint16_t low = in.U16();
  const uint8_t high = in.U8();
  DWORD style = WS_CHILD | WS_VISIBLE | low;
  if (high & 1) style |= WS_GROUP;
  if (high & 2) style |= WS_TABSTOP;
  if (high & 4) style |= WS_DISABLED;
  // Bit 3 adds a vertical scroll bar; the upper four bits of this byte have no effect.
  if (high & 8) style |= WS_VSCROLL;
  const uint8_t dataLength = in.U8();
  std::array<uint8_t, kDataBytes> createData{};
  // A length of 65 to 255 still takes at most 64 bytes. 255 consumes them too, though the control
  // then gets a null pointer, while a length of 0 passes a pointer to 64 zeros.
  const std::string_view given = in.Bytes(std::min<size_t>(dataLength, kDataBytes));
  std::memcpy(createData.data(), given.data(), given.size());
  const std::string text = in.Text();
  const uint16_t resourceLength = in.U16();
  // Must come before the controls are created, so that they find this run's bytes. A stated length
  // of 5000 takes 4096 bytes, and what follows is read as operations.
  Module().Set(in.Bytes(std::min<size_t>(resourceLength, 4096)));

  HWND parent = CreateWindow("FuzzClassicParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, 0, 0,
                             0, nullptr);
  FUZZ_CHECK(parent != 0);
  HINSTANCE instance = Module().instance;
  LPVOID param = dataLength == 255 ? nullptr : createData.data();
  HWND control = CreateWindow(className, text.c_str(), style, 10, 10, 120, 40, parent, HMENU(5),
                              instance, param);
  HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  // Buffers the messages' pointers reach; the text buffer ends in a NUL.
  std::array<uint8_t, 256> buffer{};
  std::array<char, 128> textBuffer{};
  MSG key{};
  // A control that refused to be created skips the steps, but the cleanup below still runs for the
  // parent and the font.
  for (int step = 0; control && step < 40 && in.Remaining() > 0; ++step) {
    const int op = int(in.U8() % OP_COUNT);
    const WPARAM wp = in.U16();
    const uint16_t lo = in.U16(), hi = in.U16();
    if (op < kMessageCount) {
      const Message& m = kMessages[op];
      LPARAM lp = MAKELPARAM(lo, hi);
      HDC dc = 0;
      switch (m.lp) {
        case VALUE:
          break;
        case BUFFER:
          // Makes a byte ramp from the two words: lo 1 and hi 2 give 1, 3, 5 and so on, wrapping
          // at 256, and hi 0 repeats one byte. The last byte is then zeroed, so a control that
          // reads the buffer as a string stops inside it.
          for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = uint8_t(lo + i * hi);
          buffer.back() = 0;
          lp = LPARAM(buffer.data());
          break;
        case TEXT: {
          // The text follows the operation's own 7 bytes in the input, so this operation is longer
          // than the others. Only its first 127 characters are kept, but all of it is consumed.
          const std::string t = in.Text();
          const size_t n = std::min(t.size(), textBuffer.size() - 1);
          std::memcpy(textBuffer.data(), t.data(), n);
          textBuffer[n] = '\0';
          lp = LPARAM(textBuffer.data());
          break;
        }
        case DC_AND_VALUE:
          dc = GetDC(control);
          // WM_CTLCOLOR carries its device context in wParam, set below, and keeps the input's low
          // word here; the other message of this kind takes the context in the low word of lParam.
          lp = MAKELPARAM(m.msg == WM_CTLCOLOR ? lo : dc, hi);
          break;
        case STRUCT:
          // Zeros rather than input bytes, because these structures hold handles and pointers that
          // a control may follow.
          buffer.fill(0);
          lp = LPARAM(buffer.data());
          break;
        case KEY_MESSAGE:
          // The dialog manager asks with the key message it holds, or none.
          key = MSG{control, UINT(WM_KEYDOWN + (hi & 1)), WPARAM(lo), 0, 0, {0, 0}};
          lp = (hi & 2) ? LPARAM(&key) : 0;
          break;
      }
      WPARAM w = wp;
      // wParam is the room the control may fill, so it is capped at the buffer's 256 bytes; a
      // request for 1000 would let it write past the end.
      if (m.msg == WM_GETTEXT) w = WPARAM(std::min<int>(wp, int(buffer.size())));
      if (m.msg == WM_CTLCOLOR) w = dc;
      SendMessage(control, m.msg, w, lp);
      if (dc) ReleaseDC(control, dc);
    } else if (op == OP_FOCUS) {
      SetFocus(wp & 1 ? control : parent);
    } else if (op == OP_ENABLE) {
      EnableWindow(control, wp & 1);
    } else if (op == OP_MOVE) {
      // Width and height share wp: 0x2850 is 10320, giving width 10320 % 400 = 320 and height 0x28
      // = 40. Either can be 0, and the position is never negative.
      MoveWindow(control, int16_t(lo % 300), int16_t(hi % 200), wp % 400, (wp >> 8) % 300, TRUE);
    } else if (op == OP_FONT) {
      SendMessage(control, WM_SETFONT, wp & 1 ? font : HFONT(0), hi & 1);
    } else if (op == OP_PAINT) {
      InvalidateRect(control, nullptr, wp & 1);
      UpdateWindow(control);
    } else if (op == OP_SECOND) {
      // A second control of the same class beside the first: shared state.
      HWND second = CreateWindow(className, text.c_str(), style, 140, 10, 60, 30, parent, HMENU(6),
                                 instance, param);
      // With bit 0 clear the second control stays until the parent goes, so repeated steps can
      // pile up several with the same id.
      if (second && (wp & 1)) DestroyWindow(second);
    }
    // A step may have destroyed the control; clearing the handle ends the loop before the stale
    // one is used again.
    if (!IsWindow(control)) control = 0;
  }
  MSG msg;
  // Delivers posted messages while the controls still exist. The limit matters because a running
  // timer can keep producing messages without end.
  for (int i = 0; i < 2000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
  // A button press without its release can leave the mouse captured, which would carry over into
  // the next run.
  if (GetCapture()) ReleaseCapture();
  DestroyWindow(parent);
  // Only after the windows are gone, since a control given this font by WM_SETFONT uses it without
  // owning it.
  DeleteObject(font);
  for (int i = 0; i < 2000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
  FUZZ_CHECK(CountWindows() == windowsBefore);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  struct Seed {
    const char* name;
    uint8_t cls;
    uint16_t style;
    std::string data;
    std::string text;
    std::string resource;
  };
  // The length is passed explicitly because the data contains zero bytes, at which a plain C
  // string would end.
  const std::string metafile(
      "\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00\xA0\x05\xD0\x02\xA0\x05\x00\x00\x00\x00\xC1\x55"
      "\x01\x00\x09\x00\x00\x03\x38\x00\x00\x00\x02\x00\x07\x00\x00\x00\x00\x00\x07\x00\x00\x00"
      "\xFC\x02\x00\x00\xFF\x00\x00\x00\x00\x00\x04\x00\x00\x00\x2D\x01\x00\x00\x07\x00\x00\x00"
      "\x1B\x04\xD0\x02\xA0\x05\x00\x00\x00\x00\x07\x00\x00\x00\xFC\x02\x00\x00\x00\x00\xFF\x00"
      "\x00\x00\x04\x00\x00\x00\x2D\x01\x01\x00\x07\x00\x00\x00\x1B\x04\x1C\x02\x38\x04\xB4\x00"
      "\x68\x01\x04\x00\x00\x00\xF0\x01\x00\x00\x04\x00\x00\x00\xF0\x01\x01\x00\x03\x00\x00\x00"
      "\x00\x00",
      134);
  // The second field is an index into kClasses and the third the style's low word, so reordering
  // the classes means renumbering here.
  const Seed list[] = {
      {"background-gradient", 0, 2, std::string("\x00\x00\xFF\xFF\xFF\x00\x00\x00\x00\x00", 10), "",
       ""},
      {"checkbox-auto", 1, 0x18, "", "Check", ""},
      {"combobox", 2, 3, std::string("\x05\x00", 2), "Red,Green,Blue", ""},
      {"frame-caption", 3, 0x0144, "", "Group", ""},
      {"path", 4, 0, "", "C:\\ONE\\TWO\\THREE", ""},
      {"picturebutton", 5, 2, std::string("\x03\x00\x10\x00\x10\x00\x00\x02\x00\x00", 10), "", ""},
      {"picture-metafile", 6, 0x14, std::string("\x02\x00\x01\x00\x01\x00", 6), "", metafile},
      {"popbutton", 7, 0, "", "A,BBB,CC", ""},
      {"pushbutton-toggle", 8, 2, "", "Toggle", ""},
      {"radio-auto", 9, 1, "", "Radio", ""},
      {"ruler", 10, 2, std::string("\xE0\x01\x01\x00\xFF\x7F\x10\x00", 8), "", ""},
      {"status", 11, 0x48, std::string("\x32\x00", 2), "", ""},
      {"text-resource", 12, 0x10, std::string("\x01\x00\xC8\x00", 4), "", "Text from outside"},
  };
  for (const Seed& s : list) {
    fuzzkit::Writer w;
    w.U8(s.cls).U16(s.style).U8(1).U8(uint8_t(s.data.size())).Bytes(s.data).Text(s.text);
    w.U16(uint16_t(s.resource.size())).Bytes(s.resource);
    // Press, move, release, a style, a size, a paint.
    const uint8_t ops[][7] = {
        {OpOf(WM_LBUTTONDOWN), 1, 0, 5, 0, 5, 0}, {OpOf(WM_MOUSEMOVE), 1, 0, 90, 0, 5, 0},
        {OpOf(WM_LBUTTONUP), 0, 0, 5, 0, 5, 0},   {OpOf(WM_USER + 106), 0x14, 0, 1, 0, 0, 0},
        {OP_MOVE, 80, 40, 10, 0, 10, 0},          {OP_PAINT, 1, 0, 0, 0, 0, 0}};
    for (const auto& op : ops) w.Bytes(std::string_view(reinterpret_cast<const char*>(op), 7));
    seeds.push_back({s.name, w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
