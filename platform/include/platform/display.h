// Where the desktop is shown and where input comes from. A backend shows the
// desktop surface (headless: nowhere, read back by tests; X11: one window) and
// feeds the mouse and keyboard into the queue through the Input calls, which
// are also what tests use to inject input. Nothing above the platform sees the
// backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "win/wintypes.h"

namespace platform {

// ---------------------------------------------------------------------------
// Input, queued as the hardware input of Windows: the message it becomes,
// its window and the key state are decided when the queue hands it out.
// Positions are screen coordinates. Mouse moves in a row are merged.
enum MouseButton : int { MOUSE_LEFT = 0, MOUSE_RIGHT = 1, MOUSE_MIDDLE = 2 };
PLATFORM_API void InputMouseMove(int x, int y);
PLATFORM_API void InputMouseButton(MouseButton button, bool down, int x, int y);
// A key going down (again, for auto-repeat) or up. ch is the ANSI character
// the keyboard produced for a key-down (0: the platform's US layout decides),
// so that a backend's own layout reaches WM_CHAR.
PLATFORM_API void InputKey(uint16_t vk, bool down, uint8_t ch = 0);
// Files dropped at a screen point (DOS paths, ANSI); the window under the point
// that accepts files, or an ancestor that does, gets WM_DROPFILES. False when
// no window there accepts files.
PLATFORM_API bool InputDropFiles(int x, int y, const std::vector<std::string>& dosPaths);
// Pending input events (for tests).
PLATFORM_API size_t PendingInput();

// ---------------------------------------------------------------------------
// A program's cursor as the backend shows it: its size, its hot spot and its
// pixels in rows from the top. Where the AND mask is 0 the pixel shows the
// colour; where it is 1 the screen shows through, inverted by the colour (a
// black colour leaves it as it is).
struct CursorImage {
  int32_t width = 0, height = 0;
  int32_t hotX = 0, hotY = 0;
  std::vector<uint8_t> andMask;  // one byte per pixel, 0 or 1
  std::vector<uint32_t> color;   // 0x00RRGGBB per pixel
};

// ---------------------------------------------------------------------------
// The backend.
class PLATFORM_API DisplayBackend {
 public:
  virtual ~DisplayBackend();
  virtual const char* Name() const = 0;
  // Shows the desktop surface where it changed since the last call.
  virtual void Present() = 0;
  // Waits at most timeoutMs (-1: until something arrives) for input and feeds
  // it in; true when it waited for real (a headless backend cannot).
  virtual bool Wait(int timeoutMs) = 0;
  // Takes input that has arrived without waiting.
  virtual void Poll() = 0;
  // The cursor to show: a standard cursor id (32512 ...) or 0 for a program's.
  virtual void SetCursorShape(uint16_t standardId, bool visible) {
    (void)standardId, (void)visible;
  }
  // A program's cursor from its resources; the backend takes what it needs at once.
  virtual void SetCursorImage(const CursorImage& image, bool visible) {
    (void)image;
    SetCursorShape(0, visible);
  }
  virtual void Bell() {}
  // The host's clipboard text (UTF-8) for CF_TEXT, where the backend has one.
  virtual bool OfferClipboardText(const std::string& utf8) {
    (void)utf8;
    return false;
  }
  virtual bool ReadClipboardText(std::string& utf8) {
    (void)utf8;
    return false;
  }
  // The target names that the host's clipboard offers, and the bytes of one (at most
  // maxBytes); false when the host has no clipboard, nobody owns it or this program does.
  virtual bool ReadClipboardTargets(std::vector<std::string>& targets) {
    (void)targets;
    return false;
  }
  virtual bool ReadClipboardTarget(const std::string& target, size_t maxBytes, std::string& bytes) {
    (void)target, (void)maxBytes, (void)bytes;
    return false;
  }
  // What the program's clipboard offers the host's programs: the target names (UTF8_STRING,
  // STRING, image/png, image/bmp, image/x-wmf) and the function that makes one target's
  // bytes when a program asks. False where the host has no clipboard.
  using ClipboardRenderFn = bool (*)(const std::string& target, std::string& bytes);
  virtual bool OfferClipboard(const std::vector<std::string>& targets, ClipboardRenderFn render) {
    (void)targets, (void)render;
    return false;
  }
};

// Called by a backend when another of the host's programs took the clipboard: the program's
// clipboard is emptied as by another owner. Set by the clipboard.
using HostClipboardTakenFn = void (*)();
PLATFORM_API void SetHostClipboardTakenHandler(HostClipboardTakenFn handler);
PLATFORM_API void HostClipboardTaken();

// The backend in use, made on first use: X11 when DISPLAY is set and
// INKSTRA_DISPLAY is not "headless" (and X11 can be opened), else headless.
PLATFORM_API DisplayBackend& Display();
PLATFORM_API bool DisplayIsHeadless();
// Replaces the backend (tests; null goes back to choosing one).
PLATFORM_API void SetDisplayBackend(std::unique_ptr<DisplayBackend> backend);
// Marks the desktop as changed, so that the next Present shows it.
PLATFORM_API void DesktopChanged();
PLATFORM_API uint32_t DesktopSerial();
// The screen size the program sees (SM_CXSCREEN, SM_CYSCREEN, the desktop window's
// rectangle), for tests of what a smaller screen changes; the pixels of the surface stay
// as they are. Sizes of 1 to 32767 are taken, others are refused (false).
PLATFORM_API bool SetScreenSizeForTests(int width, int height);
// The desktop's size where platform.ini [display] gives no Width and Height: 1024 x 768 unless
// a backend that shows the desktop on a host's screen set the size of that screen (the part
// its window manager leaves free) before the desktop was made. Sizes outside 64 to 8192 are
// refused (false).
PLATFORM_API bool SetDefaultDesktopSize(int width, int height);
PLATFORM_API void DefaultDesktopSize(int& width, int& height);
// True when platform.ini [display] gives the desktop's Width or Height: the desktop then keeps
// that size whatever the host's window does.
PLATFORM_API bool DesktopSizeIsFixed();
// The host's window that shows the desktop took a new size (a backend calls it): the desktop's
// pixels are remade at that size, the screen size the program sees (SM_CXSCREEN, SM_CYSCREEN,
// the desktop window's rectangle) follows, every maximised top-level window is sized to the
// new screen (WM_SIZE as SIZE_MAXIMIZED), a top-level window that covered the whole old screen
// covers the new one, any other that the smaller screen leaves partly off it is moved back on
// it with its size, and everything is painted again. False, nothing
// changed, when the desktop's size is fixed by the settings or the size is outside 64 to 8192.
PLATFORM_API bool ResizeDesktop(int width, int height);

// ---------------------------------------------------------------------------
// The end of the session (the X11 window closed, the X server gone, SIGTERM or
// SIGHUP): every top-level window is asked with WM_QUERYENDSESSION; when all
// agree each gets WM_ENDSESSION(TRUE), the program's exit handler runs (its own
// ordered end) and the process exits with status 0 without destroying the
// windows that remain, as on Windows. False when a window refused (each then got
// WM_ENDSESSION(FALSE)).
PLATFORM_API bool EndSession();
// Safe in a signal handler: the queue ends the session at its next look.
PLATFORM_API void RequestSessionEnd();
// The display is gone: the queue ends the session at its next look without asking the
// windows with WM_QUERYENDSESSION, since nobody could answer a question they put.
PLATFORM_API void RequestForcedSessionEnd();
// What the program does when its session has ended, before the process exits
// (null: nothing). Answers the handler before.
using SessionExitFn = void (*)();
PLATFORM_API SessionExitFn SetSessionExitHandler(SessionExitFn handler);

// ---------------------------------------------------------------------------
// Message boxes in tests: each MessageBox takes the oldest scripted answer
// (IDOK ...) at once instead of running its loop; the text and caption of the
// last box are kept.
PLATFORM_API void ScriptMessageBoxAnswer(int answer);
PLATFORM_API void ClearMessageBoxScript();
PLATFORM_API const std::string& LastMessageBoxText();
PLATFORM_API const std::string& LastMessageBoxCaption();
PLATFORM_API int MessageBoxCount();

// WinHelp calls, kept in the order they were made (the help engine itself does not
// exist here), so that a test sees which file, command and data a program asked for.
// The key text of HELP_KEY and HELP_PARTIALKEY is kept in place of its address.
struct WinHelpCall {
  std::string file;
  uint16_t command = 0;
  uint32_t data = 0;
  HWND window = 0;
  std::string key;
};
PLATFORM_API const std::vector<WinHelpCall>& WinHelpCalls();
PLATFORM_API void ClearWinHelpCalls();

// What a wait with nothing to wait for does: by default, in tests (the virtual
// clock) it reports the wait and stops the process, since it would hang.
PLATFORM_API void SetStarvationHandler(void (*handler)(const char* why));

// Deadlines of other time sources (multimedia timers, MCI devices): the idle
// queue moves a virtual clock to the earliest one and then calls the source.
struct DeadlineSource {
  // True with the next deadline (a ClockNow value) when there is one.
  bool (*next)(uint32_t* deadline);
  // Runs what is due at the current time.
  void (*run)();
};
PLATFORM_API void AddDeadlineSource(const DeadlineSource* source);
PLATFORM_API void RemoveDeadlineSource(const DeadlineSource* source);

// Work that arrives from other processes (OLE calls on a socket): while one is
// waiting, the message loop serves it when no message is there and waits for it in
// real time (looking at the display's input every 20 ms; a virtual clock moves on
// when nothing came). Adding one twice adds it once.
struct OutsideSource {
  bool (*waiting)();
  // Serves what arrived, waiting up to timeoutMs for it; true when anything did.
  bool (*serve)(int timeoutMs);
};
PLATFORM_API void AddOutsideSource(const OutsideSource* source);
PLATFORM_API void RemoveOutsideSource(const OutsideSource* source);

}  // namespace platform
