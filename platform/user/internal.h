// The window manager's own records, shared by the files of platform/user/.
//
// Every window is a Window in one handle table; the desktop window is a Window
// too and is the parent of every top-level window. Rectangles are kept relative
// to the parent's client area (the screen for top-level windows), so moving a
// parent moves its children with it. A window's children are kept in z-order,
// topmost first.
//
// A destroyed window leaves the handle table at once (IsWindow fails, messages
// to it fail), but its record is kept until no call into its window procedure
// is active, so that a window procedure that destroys its own window returns
// through a live object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "platform/platform.h"
#include "win/user.h"

namespace platform::user {

struct WndClass {
  std::string name;    // as registered
  std::string folded;  // upper case, for look-ups
  UINT style = 0;
  WNDPROC proc = nullptr;
  int16_t clsExtra = 0;
  int16_t wndExtra = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menuName;  // empty with menuId = 0 when none
  uint16_t menuId = 0;   // a MAKEINTRESOURCE menu name
  std::vector<uint8_t> extra;
  ATOM atom = 0;
  bool system = false;  // one of the platform's own classes
  int windows = 0;      // live windows of the class
  HDC classDC = 0;      // CS_CLASSDC
};

// Private state of a standard control, owned by its window.
struct ControlData {
  virtual ~ControlData() = default;
};

struct ScrollInfo {
  int16_t min = 0, max = 100, pos = 0;
  bool shown = true;
  UINT disabled = 0;  // ESB_ bits
};

struct Window {
  HWND handle = 0;
  WndClass* cls = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  RECT rcWindow{};  // in the parent's client coordinates
  RECT rcClient{};  // ditto
  RECT rcNormal{};  // the restored rectangle while minimised or maximised
  Window* parent = nullptr;
  HWND owner = 0;
  std::vector<Window*> children;  // z-order, topmost first
  UINT id = 0;                    // a child's id
  HMENU menu = 0;                 // a top-level window's menu bar
  HMENU sysMenu = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  std::vector<uint8_t> extra;
  std::vector<std::pair<std::string, HANDLE>> props;
  bool destroying = false;  // DestroyWindow has begun
  bool dead = false;        // left the handle table
  bool created = false;     // WM_NCCREATE answered TRUE
  int inCall = 0;           // active calls into the window procedure
  bool redraw = true;       // WM_SETREDRAW
  // Painting: the update area in client coordinates as a region (0 = none).
  HRGN update = 0;
  RECT updateBox{};  // bounding box of the update area (client)
  bool hasUpdate = false;
  bool erase = false;    // WM_ERASEBKGND still to be sent
  bool ncPaint = false;  // WM_NCPAINT still to be sent
  bool inPaint = false;
  bool ncActive = false;  // WM_NCACTIVATE's flag: the frame is drawn active
  HDC ownDC = 0;          // CS_OWNDC
  ScrollInfo scroll[2];
  HFONT font = 0;  // WM_SETFONT of the platform's own windows
  std::unique_ptr<ControlData> control;
};

// ---------------------------------------------------------------------------
// windows.cpp
Window* Win(HWND hwnd);  // null when hwnd names no live window
Window* Desktop();
bool IsTopLevel(const Window* w);      // a direct child of the desktop
Window* TopLevelOf(Window* w);         // the top-level ancestor (w itself when top-level)
bool IsVisibleChain(const Window* w);  // w and all its ancestors visible
bool IsEnabledWin(const Window* w);
// The screen position of a window's client origin and window origin.
POINT ClientOrigin(const Window* w);
POINT WindowOrigin(const Window* w);
RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
// Keeps records of destroyed windows until no call into them is active.
void PurgeDeadWindows();
// Runs a window's procedure with the record held alive.
LRESULT CallProc(Window* w, WNDPROC proc, UINT msg, WPARAM wp, LPARAM lp);
// Moves w in its parent's z-order (after = HWND_TOP, HWND_BOTTOM or a sibling).
void SetZOrder(Window* w, HWND after);
void ResetWindows();

// ---------------------------------------------------------------------------
// classes.cpp
WndClass* FindClass(LPCSTR name, HINSTANCE instance);
void RegisterSystemClasses();
void ResetClasses();

// ---------------------------------------------------------------------------
// queue.cpp
LRESULT Send(Window* w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SendH(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
bool Post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void KillWindowTimers(HWND hwnd);
LRESULT CallHook(int type, int code, WPARAM wp, LPARAM lp);
bool HasHook(int type);
// Waits until something may have arrived: input from the display, a due timer
// (advancing a virtual clock to it) or nothing at all, which fails a test.
void WaitForWork(const char* why);
// Runs the queue's idle duties a modal loop of the platform needs.
uint32_t NextTimerDeadline(bool* any);
void RemoveWindowMessages(HWND hwnd);
int SendDepth();
void ResetQueue();

// ---------------------------------------------------------------------------
// input.cpp
struct RawInput {
  UINT message = 0;      // WM_MOUSEMOVE, WM_xBUTTONDOWN/UP, WM_KEYDOWN/UP
  int16_t x = 0, y = 0;  // mouse position, screen
  uint16_t vk = 0;
  uint8_t ch = 0;  // the character the keyboard produced, 0 = by table
  uint16_t scan = 0;
  uint32_t time = 0;
};
bool HasInput();
// Turns the oldest raw input into a message for the queue. False when the
// input was swallowed (a hook, a disabled window) or none is waiting.
bool TakeInput(MSG& msg, HWND filter, UINT first, UINT last, bool remove, bool* consumed);
void OnWindowDestroyed(Window* w);  // focus, activation, capture
void ActivateWindow(Window* w, bool byMouse);
void ResetInput();
uint8_t CharForKey(uint16_t vk, const BYTE* state);
// Alt or F10 went down with nothing else: the next key or button press
// disarms it, and its release enters the menu (TakeMenuKey answers true once).
void ArmMenuKey(uint16_t vk);
bool TakeMenuKey(uint16_t vk);

// ---------------------------------------------------------------------------
// defwnd.cpp
// The client rectangle DefWindowProc computes for a window rectangle (both in
// the same coordinates) for a style.
RECT NcCalcClient(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu, bool isChild);
int NcHitTest(Window* w, POINT screen);

// ---------------------------------------------------------------------------
// paint.cpp
void InvalidateWin(Window* w, const RECT* clientRect, bool erase, bool children);
void InvalidateNc(Window* w);
void ValidateWin(Window* w, const RECT* clientRect);
// The area a window leaves uncovered when it moves, hides or dies (screen).
void ExposeScreenArea(const RECT& screen, Window* except);
Window* FindPaintWindow(HWND filter);
void ReleaseWindowDCs(Window* w);
void PaintWindowNow(Window* w);  // UpdateWindow's work
// Shows the screen as painted now, the desktop's pending background painted first.
void PresentPaintedNow();
void ResetPaint();

// ---------------------------------------------------------------------------
// caret.cpp
void CaretWindowDestroyed(HWND hwnd);

// ---------------------------------------------------------------------------
// clipboard.cpp
void ClipboardWindowDestroyed(Window* w);
// The session's clipboard: answers other processes' requests for this process's delayed
// formats and takes notice of a clipboard another process set (at most every 20 ms).
void ServiceSessionClipboard();
// Whether this process owns the session's clipboard, so that its loop must wake for requests.
bool SessionClipboardWaiting();
void ResetClipboard();

// ---------------------------------------------------------------------------
// Case-insensitive names.
std::string Fold(const char* s);

}  // namespace platform::user
