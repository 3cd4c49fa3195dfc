// The palette control fed with palettes as drawing files and callers hand it
// (any count, any colour record, names of any bytes) and driven by the
// messages, keys, clicks, sizes and timer ticks a dialog and a user give it.
// Every colour index it answers lies in the palette shown, and it leaves no
// GDI object behind.
//
// Input: the style (its low word, scroll bars and border, 32 bits), the
// window's width and height (32 bits each, taken modulo 400 and 300), the
// palette's count (a byte; 255 is followed by a count of 16 bits), the number
// of steps, the steps (a kind byte, a 16-bit and a 32-bit value each), then
// the entries: a colour record of 8 bytes, a name length byte and the name;
// entries past the input's end are black without a name.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "chrome/palettecontrol.h"
#include "imaging/colorpalette.h"
#include "platform/module.h"
#include "win/windows.h"

namespace {

using namespace chrome;

struct Module {
  platform::ModuleInfo info{};
  HINSTANCE instance = 0;
  Module() {
    info = platform::ModuleInfo{platform::kModuleInfoVersion, "FUZZCHROME", nullptr, 0, nullptr, 0};
    instance = platform::RegisterModule(&info);
  }
};

HINSTANCE Setup() {
  static Module module;
  static bool done = false;
  if (!done) {
    done = true;
    // By name: the fuzzer's drives keep QUILMAR.DLL, and so the class
    // indices, out of reach.
    FUZZ_CHECK(PaletteClass().Register(module.instance) != 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "FuzzPaletteParent";
    RegisterClass(&wc);
  }
  return module.instance;
}

// The messages a step may send: the control's own, the common ones and
// their neighbours.
constexpr UINT kMessages[] = {0,  1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  11,  12,  13,  14,
                              15, 16, 17, 18, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

void Pump() {
  MSG m;
  for (int i = 0; i < 200 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

// A colour index the control answers: none, the no-colour item or a colour
// of the palette shown.
void CheckColor(HWND h, LRESULT answer) {
  const int16_t color = int16_t(answer);
  const LRESULT colors = SendMessage(h, PALM_GETCOUNT, 0, 0);
  const bool noColor = (GetWindowLong(h, GWL_STYLE) & PALS_NOCOLOR) != 0;
  FUZZ_CHECK(color == -1 || (color == kNoColorIndex && noColor) || (color >= 0 && color < colors));
}

void Step(HWND h, HWND parent, uint8_t kind, uint16_t w, uint32_t l,
          const imaging::PaletteRecord& palette, const imaging::PaletteRecord*& shown) {
  const LPARAM lp = LPARAM(l);
  switch (kind % 12) {
    case 0:
    case 1: {
      const UINT message = WM_USER + kMessages[w % (sizeof kMessages / sizeof kMessages[0])];
      const WPARAM wp = WPARAM(l >> 16);
      if (message == PALM_SETPALETTE) {
        shown = (l & 1) ? &palette : nullptr;
        SendMessage(h, message, wp, reinterpret_cast<LPARAM>(shown));
      } else if (message == PALM_GETSELECTED) {
        int16_t colors[64];
        const LRESULT n =
            SendMessage(h, message, WPARAM(wp % 65), reinterpret_cast<LPARAM>(colors));
        FUZZ_CHECK(n >= -1 && n <= wp % 65);
        for (LRESULT i = 0; i < n; ++i) CheckColor(h, colors[i]);
      } else if (message == PALM_GETPALETTE) {
        FUZZ_CHECK(SendMessage(h, message, wp, lp) == reinterpret_cast<LRESULT>(shown));
      } else {
        SendMessage(h, message, wp, lp & 0xFFFF);
      }
      break;
    }
    case 2:
      SendMessage(h, (w & 0x100) ? WM_KEYUP : WM_KEYDOWN, w & 0xFF, 0);
      break;
    case 3:
      SendMessage(h, WM_CHAR, w, 0);
      break;
    case 4: {
      static const UINT mouse[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,    WM_LBUTTONDBLCLK,
                                   WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
      SendMessage(h, mouse[w % 7], WPARAM(w >> 8), lp & 0xFFFFFFFF);
      break;
    }
    case 5:
      SetWindowPos(h, 0, 0, 0, int(w % 400), int(l % 300), SWP_NOMOVE | SWP_NOZORDER);
      break;
    case 6:
      InvalidateRect(h, nullptr, w & 1);
      Pump();
      break;
    case 7:
      platform::ClockAdvance(w % 300);
      Pump();
      break;
    case 8:
      SetFocus((w & 1) ? h : parent);
      break;
    case 9:
      SendMessage(h, (w & 1) ? WM_HSCROLL : WM_VSCROLL, WPARAM((w >> 1) % 10), lp & 0xFFFF);
      break;
    case 10:
      SendMessage(h, WM_NCHITTEST, 0, lp & 0xFFFFFFFF);
      break;
    default:
      SendMessage(h, WM_SETCURSOR, WPARAM(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      break;
  }
  if (!IsWindow(h)) return;
  CheckColor(h, LOWORD(SendMessage(h, PALM_GETCURRENT, 0, 0)));
  CheckColor(h, SendMessage(h, PALM_GETCARET, 0, 0));
  CheckColor(h, SendMessage(h, PALM_GETHOVER, 0, 0));
  CheckColor(h, SendMessage(h, PALM_GETTOP, 0, 0));
}

// The count of selected items, which walks every item: checked once a run.
void CheckSelectedCount(HWND h) {
  const LRESULT selected = SendMessage(h, PALM_GETSELCOUNT, 0, 0);
  FUZZ_CHECK(selected >= -1 && selected <= SendMessage(h, PALM_GETCOUNT, 0, 0) + 1);
}

void Run(const uint8_t* data, size_t size) {
  const HINSTANCE instance = Setup();
  fuzzkit::Input in(data, size);
  const DWORD style = in.U32() & (0xFFFFu | WS_VSCROLL | WS_HSCROLL | WS_BORDER);
  const int cx = int(in.Below(400)), cy = int(in.Below(300));
  // Palettes of up to 255 colours, or with the byte 255 a count of 16 bits.
  uint16_t count = in.U8();
  if (count == 0xFF) count = in.U16();
  const uint8_t steps = in.U8();
  struct Op {
    uint8_t kind;
    uint16_t w;
    uint32_t l;
  };
  std::vector<Op> ops;
  for (int i = 0; i < steps; ++i) ops.push_back(Op{in.U8(), in.U16(), in.U32()});

  imaging::PaletteRecord palette("Fuzz");
  if (!palette.Reserve(count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    imaging::PaletteEntry e;
    if (in.Remaining() > 0) {
      const std::string_view record = in.Bytes(sizeof e.color);
      std::memcpy(&e.color, record.data(), record.size());
      e.name.assign(in.Bytes(in.U8()));
    }
    if (!palette.AppendEntry(std::move(e))) return;
  }

  HWND parent = CreateWindow("FuzzPaletteParent", "", WS_POPUP | WS_VISIBLE, 0, 0, cx + 10, cy + 10,
                             0, 0, 0, nullptr);
  HWND h = CreateWindow("ZEVIVI:PALETTE", "", WS_CHILD | WS_VISIBLE | style, 5, 5, cx, cy, parent,
                        HMENU(1), instance, nullptr);
  FUZZ_CHECK(h != 0);
  const imaging::PaletteRecord* shown = &palette;
  SendMessage(h, PALM_SETPALETTE, 0, reinterpret_cast<LPARAM>(shown));
  Pump();
  for (const Op& op : ops) {
    Step(h, parent, op.kind, op.w, op.l, palette, shown);
    if (!IsWindow(h)) break;
  }
  if (IsWindow(h)) CheckSelectedCount(h);
  if (GetCapture()) ReleaseCapture();
  DestroyWindow(parent);
  Pump();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto entries = [](fuzzkit::Writer& w, int n) {
    for (int i = 0; i < n; ++i) {
      w.U8(0).U8(i == 2 ? 100 : 0).U16(0).U8(uint8_t(i * 40)).U8(uint8_t(255 - i * 30)).U8(9).U8(0);
      const std::string name = i % 2 ? "Red" : "Blue green";
      w.U8(uint8_t(name.size())).Bytes(name);
    }
  };
  {
    // A grid of cells with the no-colour item: selections, keys, a click and
    // the auto-scroll timer.
    fuzzkit::Writer w;
    w.U32(PALS_ACROSS | PALS_WRAP | PALS_EXTENDED | PALS_NOCOLOR).U32(120).U32(60).U8(6).U8(8);
    w.U8(0).U16(6).U32(0x00040000);  // WM_USER+6 colour 4
    w.U8(0).U16(4).U32(0x00140001);  // WM_USER+4: cells of 20, stretched
    w.U8(2).U16(VK_SHIFT).U32(0);    // Shift down
    w.U8(2).U16(VK_RIGHT).U32(0);    // Right
    w.U8(2).U16(0x100 | VK_SHIFT).U32(0);
    w.U8(4).U16(0).U32(0x000A000A);  // a press at (10, 10)
    w.U8(4).U16(1).U32(0x01F4000A);  // a move below
    w.U8(7).U16(20).U32(0);          // the timer
    entries(w, 6);
    seeds.push_back({"cells", w.Str()});
  }
  {
    // A list with names, typed at, resized to nothing and back.
    fuzzkit::Writer w;
    w.U32(PALS_LIST | PALS_SCROLLBARS | WS_VSCROLL).U32(150).U32(80).U8(5).U8(6);
    w.U8(8).U16(1).U32(0);  // focus
    w.U8(3).U16('r').U32(0);
    w.U8(3).U16('x').U32(0);
    w.U8(5).U16(0).U32(0);
    w.U8(5).U16(150).U32(80);
    w.U8(6).U16(1).U32(0);
    entries(w, 5);
    seeds.push_back({"list", w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
