// A row of panel buttons made from creation data as templates of any module
// give it (any kind, WS_GROUP anywhere) and driven by records of any bytes,
// check messages, enabling, presses, moves and releases inside and outside,
// and destruction. Bitmap 1 of the module is a valid strip, bitmap 2 the
// input's tail, others do not exist. Every button stays in a state its
// messages can answer, a held press always ends with its release, and the
// cached bitmaps go with their last button (no GDI object is left).
//
// Input: the number of buttons (a byte, 1 to 6), a style byte each (the kind
// in the low three bits, WS_GROUP in bit 3), the number of steps, the steps
// (a kind byte, a 16-bit and a 32-bit value each; a record step reads nine
// more bytes), then the bytes of bitmap 2.
#include "chrome/panelbutton.h"

#include <array>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/module.h"
#include "win/windows.h"

namespace {

using namespace chrome;

// A packed DIB of 4 x 2 frames of 4 x 3 pixels, 24 bits.
std::string StripDib() {
  fuzzkit::Writer w;
  const int width = 16, height = 6;
  w.U32(40).U32(width).U32(height).U16(1).U16(24).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) w.U8(uint8_t(x * 16)).U8(uint8_t(y * 40)).U8(200);
  }
  return w.Str();
}

struct ResourceModule {
  std::string strip = StripDib();
  std::string tail;
  std::array<platform::ResourceEntry, 2> entries{};
  platform::ModuleInfo info{};
  HINSTANCE instance = 0;

  ResourceModule() {
    Set({});
    info = platform::ModuleInfo{platform::kModuleInfoVersion, "FUZZPANEL", entries.data(),
                                uint32_t(entries.size()),     nullptr,     0};
    instance = platform::RegisterModule(&info);
  }
  void Set(std::string_view bytes) {
    tail.assign(bytes);
    entries[0] = platform::ResourceEntry{2,
                                         nullptr,
                                         1,
                                         nullptr,
                                         0,
                                         reinterpret_cast<const uint8_t*>(strip.data()),
                                         uint32_t(strip.size())};
    entries[1] = platform::ResourceEntry{2,
                                         nullptr,
                                         2,
                                         nullptr,
                                         0,
                                         reinterpret_cast<const uint8_t*>(tail.data()),
                                         uint32_t(tail.size())};
  }
};

ResourceModule& Module() {
  static ResourceModule m;
  return m;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  FUZZ_CHECK(RegisterPanelButtonClass(Module().instance) != 0);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "FuzzPanelParent";
  RegisterClass(&wc);
}

void Pump() {
  MSG m;
  for (int i = 0; i < 200 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&m);
}

LPARAM Point(bool inside) {
  return inside ? MAKELPARAM(1, 1) : MAKELPARAM(uint16_t(-20), 500);
}

// A message that may start the held loop, sent with the release (and a move
// without the button) that ends it already queued, as a user's would be.
void SendHeld(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool releaseInside) {
  PostMessage(h, WM_LBUTTONUP, 0, Point(releaseInside));
  PostMessage(h, WM_MOUSEMOVE, 0, Point(false));
  SendMessage(h, msg, wp, lp);
}

void Run(const uint8_t* data, size_t size) {
  Setup();
  fuzzkit::Input in(data, size);
  const int count = 1 + int(in.Below(6));
  std::vector<DWORD> styles;
  for (int i = 0; i < count; ++i) {
    const uint8_t b = in.U8();
    styles.push_back(DWORD(b & 7) | ((b & 8) ? WS_GROUP : 0));
  }
  const uint8_t steps = in.U8();
  struct Op {
    uint8_t kind;
    uint16_t w;
    uint32_t l;
    std::array<uint8_t, kPanelButtonInfoSize> record;
  };
  std::vector<Op> ops;
  for (int i = 0; i < steps && in.Remaining() > 0; ++i) {
    Op op{in.U8(), in.U16(), in.U32(), {}};
    if (op.kind % 8 == 0)
      for (uint8_t& b : op.record) b = in.U8();
    ops.push_back(op);
  }
  Module().Set(in.Bytes(in.Remaining()));

  HWND parent =
      CreateWindow("FuzzPanelParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr);
  std::vector<HWND> buttons;
  for (int i = 0; i < count; ++i) {
    HWND h =
        CreateWindow(kPanelButtonClass, "", WS_CHILD | WS_VISIBLE | styles[size_t(i)], 10 + i * 30,
                     10, 20, 20, parent, HMENU(i + 1), Module().instance, nullptr);
    FUZZ_CHECK(h != 0);
    buttons.push_back(h);
  }
  for (const Op& op : ops) {
    HWND h = buttons[op.w % buttons.size()];
    if (!IsWindow(h)) continue;
    const bool inside = (op.l & 1) != 0;
    switch (op.kind % 8) {
      case 0: {
        std::array<uint8_t, kPanelButtonInfoSize> record = op.record;
        record[0] = uint8_t(record[0] % 4);   // no bitmap, the strip, the tail or none such
        record[1] = uint8_t(record[1] % 40);  // widths and heights the desktop can hold
        record[2] = 0;
        record[3] = uint8_t(record[3] % 40);
        record[4] = 0;
        SendMessage(h, PBM_SETINFO, 0, reinterpret_cast<LPARAM>(record.data()));
        break;
      }
      case 1:
        SendMessage(h, PBM_SETCHECK, WPARAM(op.l >> 8), 0);
        break;
      case 2:
        EnableWindow(h, inside);
        break;
      case 3:
        SendHeld(h, WM_LBUTTONDOWN, MK_LBUTTON, Point(inside), (op.l & 2) != 0);
        break;
      case 4:
        SendHeld(h, WM_MOUSEMOVE, (op.l & 4) ? MK_LBUTTON : 0, Point(inside), (op.l & 2) != 0);
        break;
      case 5:
        SendMessage(h, WM_LBUTTONUP, 0, Point(inside));
        break;
      case 6:
        DestroyWindow(h);
        break;
      default:
        InvalidateRect(h, nullptr, TRUE);
        Pump();
        break;
    }
    Pump();
    for (HWND b : buttons) {
      if (!IsWindow(b)) continue;
      const LRESULT checked = SendMessage(b, PBM_GETCHECK, 0, 0);
      FUZZ_CHECK(checked == 0 || checked == 1);
    }
  }
  if (GetCapture()) ReleaseCapture();
  DestroyWindow(parent);
  Pump();
  for (int id = 0; id < 4; ++id) FUZZ_CHECK(PanelBitmapUsers(uint8_t(id)) == 0);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto record = [](fuzzkit::Writer& w, uint8_t id, uint8_t row, uint16_t state) {
    w.U8(id).U16(4).U16(3).U8(row).U8(2).U16(state);
  };
  {
    // Three radios in a run and a fourth after the next WS_GROUP, clicked.
    fuzzkit::Writer w;
    w.U8(3).U8(PBS_RADIO | 8).U8(PBS_RADIO).U8(PBS_RADIO).U8(PBS_RADIO | 8);
    w.U8(10);
    for (uint16_t i = 0; i < 4; ++i) {
      w.U8(0).U16(i).U32(0);
      record(w, 1, uint8_t(i % 2), PB_DOWN);
    }
    w.U8(3).U16(2).U32(3);  // press and release inside the third
    w.U8(4).U16(2).U32(0);  // leave it
    w.U8(1).U16(0).U32(0x100);
    w.U8(6).U16(1).U32(0);
    w.U8(7).U16(3).U32(0);
    w.U8(3).U16(3).U32(1);
    seeds.push_back({"radios", w.Str()});
  }
  {
    // A toggle and a push sharing the strip, disabled, enabled and dragged.
    fuzzkit::Writer w;
    w.U8(1).U8(PBS_TOGGLE).U8(PBS_PUSH);
    w.U8(8);
    w.U8(0).U16(0).U32(0);
    record(w, 1, 0, PB_UP);
    w.U8(0).U16(1).U32(0);
    record(w, 2, 1, MAKEWORD(PB_PRESSED, PB_PRESSED));
    w.U8(1).U16(0).U32(0x100);
    w.U8(2).U16(0).U32(0);
    w.U8(2).U16(0).U32(1);
    w.U8(4).U16(1).U32(5);
    w.U8(3).U16(1).U32(1);
    w.U8(6).U16(0).U32(0);
    w.Bytes(StripDib());
    seeds.push_back({"toggle", w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
