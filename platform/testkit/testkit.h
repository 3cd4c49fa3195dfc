// What tests need of the platform: a fresh home folder, the virtual clock and
// helpers to reach the files of the home's drives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "win/wintypes.h"

namespace testkit {

// The INKSTRA_HOME of this test program (a fresh temporary folder).
const std::string& Home();
// Points INKSTRA_HOME at a new empty folder and resets the platform's caches.
void FreshHome();
// The host path of a file under drive C: ("WINDOWS/WIN.INI").
std::string DriveC(const std::string& relative);
// Adds lines ("A=<dir>,removable\n") to platform.ini's [drives] and reloads the
// drive map; false when the file has no [drives] section or cannot be written.
bool AddDrives(const std::string& lines);
// Reads and writes whole host files.
std::string ReadHostFile(const std::string& path);
bool WriteHostFile(const std::string& path, const std::string& bytes);
// The host path of a DOS name; empty when it names nothing of the drive map.
std::string HostPath(const std::string& dosName);
// Runs a program (found along PATH) with an argument vector; its exit status (-1 when it
// could not be started), its standard output and error in output.
int RunTool(const std::vector<std::string>& args, std::string& output);
// Restarts the display at a depth in bits per pixel (platform.ini [display] BitsPerPixel);
// the rest of the platform restarts with it. A 16-bit display keeps the layout given
// (555 or 565, [display] Layout16).
void SetDisplayDepth(int bpp, int layout16 = 565);
// The display at a depth for a scope; the display as it was comes back at its end, so that
// the tests after it find the depth they expect.
class CScopedDisplayDepth {
 public:
  explicit CScopedDisplayDepth(int bpp, int layout16 = 565);
  ~CScopedDisplayDepth();
  CScopedDisplayDepth(const CScopedDisplayDepth&) = delete;
  CScopedDisplayDepth& operator=(const CScopedDisplayDepth&) = delete;

 private:
  std::string m_ini;
};

// A stable name for a case of a parameterised suite: its index and the letters
// and digits of text ("3_pct_2i" for case 3 of "%.2i"), at most 40 characters.
// Pass it to INSTANTIATE_TEST_SUITE_P through a generator, so that test names
// never depend on how a parameter prints.
std::string ParamName(size_t index, const std::string& text);

// Input, as a person would give it, in screen coordinates. Nothing happens
// until the queue is pumped.
void MouseMove(int x, int y);
void MouseDown(int x, int y, int button = 0);
void MouseUp(int x, int y, int button = 0);
void Click(int x, int y, int button = 0);
void DoubleClick(int x, int y);
// A press, moves in steps (merged as the queue merges moves) and a release,
// all queued before anything is pumped.
void Drag(int x0, int y0, int x1, int y1, int steps = 4);
// A point of a window's client area on the screen.
POINT ClientPoint(HWND hwnd, int x, int y);
void ClickClient(HWND hwnd, int x, int y);
// Keys by virtual key; KeyPress is down and up. Chord holds the modifiers
// (VK_SHIFT, VK_CONTROL, VK_MENU) around a key.
void KeyDown(uint16_t vk);
void KeyUp(uint16_t vk);
void KeyPress(uint16_t vk);
void Chord(std::vector<uint16_t> modifiers, uint16_t vk);
// Types the characters of ANSI text, with Shift where the US layout needs it.
void TypeText(const std::string& text);
bool DropFiles(int x, int y, const std::vector<std::string>& dosPaths);

// An FLC animation of `count` frames of 32 x 24, frame i a solid colour index i * 8 + 1 of a
// grey ramp, at 1000 / speedMs frames per second.
std::string FlcAnimation(int count, int speedMs);

// The desktop's pixels inside a screen rectangle.
platform::RgbImage ScreenArea(const RECT& screen);
// Compares a picture with the reference PNG at a host path: empty when they
// match, else what differs. With INKSTRA_UPDATE_REFERENCES=1 in the
// environment it writes the reference instead (look at it before committing).
std::string CompareWithReference(const platform::RgbImage& image, const std::string& path);

// Dispatches messages until the queue is empty (translating keys); returns
// how many were dispatched. At most `limit`, so that a window that never
// validates cannot hang a test.
int PumpMessages(int limit = 100000);

}  // namespace testkit
