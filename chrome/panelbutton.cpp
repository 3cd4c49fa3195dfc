/*
 * Draws buttons as cells of a bitmap and turns mouse messages into button states and notifications
 * to the parent. A button's data lives in its window words, while the bitmaps sit in a shared
 * table whose counts follow PBM_SETINFO and WM_DESTROY. Mouse capture steers the rest: it is taken
 * on entry, kept after a click inside and given up on leaving, and a press runs a nested message
 * loop that repeats PBN_HELD. RegisterPanelButtonClass must run first, because bitmaps load from
 * the instance it stores.
 */
#include "chrome/panelbutton.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/byteorder.h"

namespace chrome {

namespace {

// One bitmap per id shared by every button given that id, with the number
// of buttons holding it: the bitmap goes with the last of them.
struct CachedBitmap {
  HBITMAP bitmap = 0;
  int users = 0;
};
std::array<CachedBitmap, 256>& Cache() {
  static std::array<CachedBitmap, 256> s_cache{};
  return s_cache;
}
HINSTANCE& BitmapInstance() {
  static HINSTANCE s_instance = 0;
  return s_instance;
}
// The buttons inside their held loop: a move back inside while held only
// sets the look, the running loop goes on.
std::vector<HWND>& HeldButtons() {
  static std::vector<HWND> s_held;
  return s_held;
}

uint16_t Word(HWND h, int offset) {
  return GetWindowWord(h, offset);
}
void SetWord(HWND h, int offset, uint16_t value) {
  SetWindowWord(h, offset, value);
}
// This is the whole low word of the style, so a button with any further low bit set beside its
// kind fails the == tests on kind.
uint16_t Kind(HWND h) {
  return LOWORD(DWORD(GetWindowLong(h, GWL_STYLE)));
}
bool HasGroup(HWND h) {
  return (DWORD(GetWindowLong(h, GWL_STYLE)) & WS_GROUP) != 0;
}
uint8_t State(HWND h) {
  return LOBYTE(Word(h, PBW_STATE));
}
uint8_t Previous(HWND h) {
  return HIBYTE(Word(h, PBW_STATE));
}

// The bitmap is a grid with a column per state or hover frame and a row per look. With cells of 24
// by 20, column 2 of row 1 is copied from x 48, y 20. Nothing is drawn unless the high byte of
// PBW_BITMAP says the button holds its bitmap.
void DrawColumn(HWND h, int column) {
  const uint8_t id = LOBYTE(Word(h, PBW_BITMAP));
  if (!id || !HIBYTE(Word(h, PBW_BITMAP))) return;
  HBITMAP bitmap = Cache()[id].bitmap;
  if (!bitmap) return;
  HDC dc = GetDC(h);
  if (!dc) return;
  if (HDC memory = CreateCompatibleDC(dc)) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    const int width = int16_t(Word(h, PBW_WIDTH)), height = int16_t(Word(h, PBW_HEIGHT));
    BitBlt(dc, 0, 0, width, height, memory, column * width, Word(h, PBW_ROW) * height, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ReleaseDC(h, dc);
}

// The state word keeps the current state in its low byte and the one to return to in its high
// byte, so each setter must carry the other half over.
void SetState(HWND h, uint8_t state) {
  SetWord(h, PBW_STATE, MAKEWORD(state, Previous(h)));
  DrawColumn(h, state);
}
void SetPrevious(HWND h, uint8_t state) {
  SetWord(h, PBW_STATE, MAKEWORD(State(h), state));
}

// SendMessage returns only after the parent has handled the code, and the parent may destroy the
// button meanwhile. Callers that go on using the window check IsWindow afterwards.
void Notify(HWND h, uint16_t code) {
  if (HWND parent = GetParent(h))
    SendMessage(parent, WM_COMMAND, WPARAM(GetDlgCtrlID(h)), MAKELPARAM(WORD(uintptr_t(h)), code));
}

bool IsRadioPanelButton(HWND h) {
  return IsPanelButton(h) && (Kind(h) & PBS_RADIO);
}
void RaiseIfDown(HWND h) {
  if (State(h) == PB_DOWN) SetState(h, PB_UP);
}

// Raises the other buttons of a radio button's WS_GROUP run.
void ClearGroup(HWND h) {
  // The walk back includes the button that carries WS_GROUP, and the walk forward stops before the
  // next one. For A (group), B, C, D (group), a click on C raises B and A and leaves D alone.
  // Disabled buttons keep their state, as only PB_DOWN is raised.
  for (HWND at = h; !HasGroup(at);) {
    at = GetWindow(at, GW_HWNDPREV);
    if (!at || !IsRadioPanelButton(at)) break;
    RaiseIfDown(at);
  }
  for (HWND at = GetWindow(h, GW_HWNDNEXT); at && IsRadioPanelButton(at) && !HasGroup(at);
       at = GetWindow(at, GW_HWNDNEXT))
    RaiseIfDown(at);
}

// Releases the button's hold on its cached bitmap.
void ReleaseBitmap(HWND h) {
  const uint16_t word = Word(h, PBW_BITMAP);
  if (!HIBYTE(word)) return;
  // Clearing the held mark before counting down makes a second release of the same button do
  // nothing, so the count drops once per hold.
  SetWord(h, PBW_BITMAP, LOBYTE(word));
  CachedBitmap& entry = Cache()[LOBYTE(word)];
  if (entry.users > 0 && --entry.users == 0 && entry.bitmap) {
    DeleteObject(entry.bitmap);
    entry.bitmap = 0;
  }
}

void HoldBitmap(HWND h, uint8_t id) {
  ReleaseBitmap(h);
  SetWord(h, PBW_BITMAP, id);
  if (!id) return;
  CachedBitmap& entry = Cache()[id];
  // The first holder loads the bitmap. If loading fails, the button keeps its id but is neither
  // marked nor counted, so it draws nothing and has nothing to release.
  if (!entry.bitmap) {
    entry.bitmap = LoadBitmap(BitmapInstance(), MAKEINTRESOURCE(id));
    entry.users = 0;
  }
  if (!entry.bitmap) return;
  ++entry.users;
  SetWord(h, PBW_BITMAP, MAKEWORD(id, 1));
}

bool Inside(HWND h, LPARAM lParam) {
  RECT client;
  GetClientRect(h, &client);
  const POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
  return PtInRect(&client, p);
}

// Notifies "held" and feeds the button its own mouse messages until it is
// no longer pressed, loses the capture or is destroyed.
void HeldLoop(HWND h) {
  std::vector<HWND>& held = HeldButtons();
  if (std::find(held.begin(), held.end(), h) != held.end()) return;
  held.push_back(h);
  // A move outside puts back the earlier look, which ends the loop; moving in again with the
  // button down starts a new one. A release inside ends it too, by setting a state other than
  // PB_PRESSED.
  while (IsWindow(h) && GetCapture() == h && State(h) == PB_PRESSED) {
    Notify(h, PBN_HELD);
    if (!IsWindow(h)) break;
    MSG msg;
    if (PeekMessage(&msg, h, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE))
      SendMessage(h, msg.message, msg.wParam, msg.lParam);
  }
  // The entry is found by handle value, which still works when the button was destroyed inside the
  // loop.
  held.erase(std::find(held.begin(), held.end(), h));
}

void Hover(HWND h) {
  // With the capture held, moves outside the button still arrive here, and that is how leaving is
  // noticed.
  SetCapture(h);
  Notify(h, PBN_ENTER);
  const int frames = int16_t(Word(h, PBW_HOVERFRAMES));
  if (frames <= 0) return;
  for (int i = 0; i < frames && IsWindow(h); ++i) {
    DrawColumn(h, kPanelHoverColumn + i);
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x0000000A
    // it gives 26, which ends the wait.
    while (GetTickCount() - start < 25) {
    }
  }
  if (IsWindow(h)) DrawColumn(h, State(h));
}

void OnMouseMove(HWND h, WPARAM keys, LPARAM lParam) {
  const bool left = (keys & MK_LBUTTON) != 0;
  if (GetCapture() != h) {
    // A move with the left button already down and no capture is a drag that began elsewhere, so
    // it neither hovers nor presses.
    if (!left) Hover(h);
    return;
  }
  if (!Inside(h, lParam)) {
    if (left) {
      SetState(h, Previous(h));
    } else {
      Notify(h, PBN_LEAVE);
      if (IsWindow(h) && GetCapture() == h) ReleaseCapture();
    }
  } else if (left) {
    SetState(h, PB_PRESSED);
    HeldLoop(h);
  }
}

void OnButtonUp(HWND h, LPARAM lParam) {
  if (GetCapture() != h) return;
  if (!Inside(h, lParam)) {
    // Letting go outside cancels the click: no state is set here and no PBN_CLICKED is sent.
    ReleaseCapture();
    return;
  }
  const uint16_t kind = Kind(h);
  if (kind == PBS_TOGGLE) {
    // A release ends the press whatever state the look started from: one
    // that left the button pressed would keep the held loop running.
    SetState(h, Previous(h) == PB_UP ? PB_DOWN : PB_UP);
  } else if (kind == PBS_RADIO) {
    ClearGroup(h);
    SetState(h, PB_DOWN);
  } else {
    SetState(h, PB_UP);
  }
  // The capture is kept after a click, so the button still counts as hovered and PBN_LEAVE follows
  // when the mouse moves out.
  Notify(h, PBN_CLICKED);
}

void OnSetInfo(HWND h, const uint8_t* bytes) {
  if (!bytes) return;
  const PanelButtonInfo info = UnpackPanelButtonInfo(bytes);
  HoldBitmap(h, info.bitmapId);
  SetWord(h, PBW_HEIGHT, info.height);
  SetWord(h, PBW_WIDTH, info.width);
  SetWord(h, PBW_HOVERFRAMES, info.hoverFrames);
  SetWord(h, PBW_ROW, info.row);
  SetWord(h, PBW_STATE, info.state);
  // The size comes from the info but the position from the words stored at WM_CREATE or WM_MOVE,
  // so new info resizes the button in place and repaints it.
  MoveWindow(h, int16_t(Word(h, PBW_X)), int16_t(Word(h, PBW_Y)), int16_t(info.width),
             int16_t(info.height), TRUE);
}

}  // namespace

// The fields are written byte by byte, low byte first, so the record does not depend on struct
// padding. A width of 300 (0x012C) becomes 0x2C, 0x01.
void PackPanelButtonInfo(const PanelButtonInfo& info, uint8_t out[kPanelButtonInfoSize]) {
  out[0] = info.bitmapId;
  out[1] = uint8_t(info.width);
  out[2] = uint8_t(info.width >> 8);
  out[3] = uint8_t(info.height);
  out[4] = uint8_t(info.height >> 8);
  out[5] = info.row;
  out[6] = info.hoverFrames;
  out[7] = uint8_t(info.state);
  out[8] = uint8_t(info.state >> 8);
}

PanelButtonInfo UnpackPanelButtonInfo(const uint8_t bytes[kPanelButtonInfoSize]) {
  PanelButtonInfo info;
  info.bitmapId = bytes[0];
  info.width = foundation::Le16(bytes + 1);
  info.height = foundation::Le16(bytes + 3);
  info.row = bytes[5];
  info.hoverFrames = bytes[6];
  info.state = foundation::Le16(bytes + 7);
  return info;
}

ATOM RegisterPanelButtonClass(HINSTANCE instance) {
  BitmapInstance() = instance;
  WNDCLASS wc{};
  wc.style = CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = PanelButtonWndProc;
  wc.cbWndExtra = kPanelButtonExtra;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kPanelButtonClass;
  return RegisterClass(&wc);
}

bool IsPanelButton(HWND hwnd) {
  char name[80] = {};
  if (!hwnd || !GetClassName(hwnd, name, sizeof name)) return false;
  return lstrcmpi(name, kPanelButtonClass) == 0;
}

int PanelBitmapUsers(uint8_t bitmapId) {
  // An id that was never loaded, failed to load or was let go by its last holder counts as 0.
  const CachedBitmap& entry = Cache()[bitmapId];
  return entry.bitmap ? entry.users : 0;
}

LRESULT CALLBACK PanelButtonWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const uint16_t kind = Kind(h);
  // Only a button of exactly one of these kinds reacts to the mouse; others are still drawn and
  // answer the remaining messages.
  const bool mouse = kind == PBS_TOGGLE || kind == PBS_RADIO || kind == PBS_PUSH;
  switch (msg) {
    case PBM_GETCHECK:
      return (kind & (PBS_TOGGLE | PBS_RADIO)) && State(h) == PB_DOWN ? 1 : 0;
    case PBM_SETCHECK:
      if (State(h) == PB_DISABLED || !(kind & (PBS_TOGGLE | PBS_RADIO))) return 0;
      // Checking a radio button raises its neighbours first, as a click does, but sends the parent
      // no PBN_CLICKED. Clearing the check touches this button alone.
      if (wParam && (kind & PBS_RADIO) && !(kind & PBS_TOGGLE)) ClearGroup(h);
      SetState(h, wParam ? PB_DOWN : PB_UP);
      return 0;
    case PBM_SETINFO:
      OnSetInfo(h, reinterpret_cast<const uint8_t*>(lParam));
      return 0;
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      SetWord(h, PBW_X, uint16_t(cs->x));
      SetWord(h, PBW_Y, uint16_t(cs->y));
      return 0;
    }
    case WM_MOVE:
      SetWord(h, PBW_X, LOWORD(lParam));
      SetWord(h, PBW_Y, HIWORD(lParam));
      return 0;
    case WM_SIZE: {
      // Only a window away from its place moves, so that the move's own
      // WM_SIZE ends here.
      RECT r;
      GetWindowRect(h, &r);
      POINT at{r.left, r.top};
      if (HWND parent = GetParent(h)) ScreenToClient(parent, &at);
      const int x = int16_t(Word(h, PBW_X)), y = int16_t(Word(h, PBW_Y));
      if (at.x != x || at.y != y)
        MoveWindow(h, x, y, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), TRUE);
      return 0;
    }
    case WM_ENABLE:
      if (wParam) {
        SetState(h, Previous(h));
      } else if (State(h) != PB_DISABLED) {
        SetPrevious(h, PB_UP);
        SetState(h, PB_DISABLED);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint only validate the update region, without which WM_PAINT would keep
      // coming. The cell is then drawn whole through a DC of its own.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      DrawColumn(h, State(h));
      return 0;
    }
    case WM_DESTROY:
      ReleaseBitmap(h);
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_MOUSEMOVE:
      if (mouse) OnMouseMove(h, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      if (!mouse) return 0;
      if (GetCapture() != h) SetCapture(h);
      // The look to come back to is never the pressed one itself.
      if (State(h) != PB_PRESSED) SetPrevious(h, State(h));
      SetState(h, PB_PRESSED);
      HeldLoop(h);
      return 0;
    case WM_LBUTTONUP:
      if (mouse) OnButtonUp(h, lParam);
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}

}  // namespace chrome
