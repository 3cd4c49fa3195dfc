// USER's drawing helpers, message boxes and help.
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/unattended.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "platform/user/resimages.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
uint16_t StandardIconId(HICON icon);
int DefaultMessageBoxAnswer(UINT type);
}  // namespace platform::user

namespace platform {
namespace {
// Answers waiting to be used, oldest first: ScriptMessageBoxAnswer adds at the back and
// TakeScriptedAnswer takes from the front.
std::deque<int> s_answers;
std::string s_lastText, s_lastCaption;
// Goes up by one for each call of TakeScriptedAnswer, however the box is then answered.
// ClearMessageBoxScript empties only the queue and leaves this count and the last texts alone.
int s_boxes = 0;
// Empty means that boxes are not answered unattended.
std::string s_unattendedProgram;
}  // namespace

void SetUnattendedMessageBoxes(const std::string& program) {
  s_unattendedProgram = program;
}

// Needs both a program name and a headless display. When it returns false *answer is untouched,
// and MessageBox goes on to show the real box.
bool AnswerUnattended(const char* text, const char* caption, unsigned style, int* answer) {
  if (s_unattendedProgram.empty() || !DisplayIsHeadless()) return false;
  std::fprintf(stderr, "%s: %s: %s\n", s_unattendedProgram.c_str(), caption ? caption : "",
               text ? text : "");
  std::fflush(stderr);
  *answer = user::DefaultMessageBoxAnswer(style);
  return true;
}

const std::string& UnattendedMessageBoxesProgram() {
  return s_unattendedProgram;
}

void ScriptMessageBoxAnswer(int answer) {
  s_answers.push_back(answer);
}
void ClearMessageBoxScript() {
  s_answers.clear();
}
const std::string& LastMessageBoxText() {
  return s_lastText;
}
const std::string& LastMessageBoxCaption() {
  return s_lastCaption;
}
int MessageBoxCount() {
  return s_boxes;
}

namespace {
// A function-local static is built at its first use, so the list is ready however early it is
// asked for.
std::vector<WinHelpCall>& HelpCalls() {
  static std::vector<WinHelpCall> s_calls;
  return s_calls;
}
}  // namespace

// This is the live list, not a copy: a later WinHelp call can move or drop its entries, so don't
// hold on to references to them.
const std::vector<WinHelpCall>& WinHelpCalls() {
  return HelpCalls();
}
void ClearWinHelpCalls() {
  HelpCalls().clear();
}

namespace user {
int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int DefaultMessageBoxAnswer(UINT type);

// Records the box before it looks at the queue, so the text, caption and count are up to date even
// when it returns false and another route gives the answer.
bool TakeScriptedAnswer(LPCSTR text, LPCSTR caption, int* answer) {
  ++s_boxes;
  s_lastText = text ? text : "";
  s_lastCaption = caption ? caption : "Error";
  if (s_answers.empty()) return false;
  *answer = s_answers.front();
  s_answers.pop_front();
  return true;
}
}  // namespace user
}  // namespace platform

using namespace platform::user;

WINAPI_BEGIN

void DrawFocusRect(HDC dc, const RECT* r) {
  if (!dc || !r || r->right <= r->left || r->bottom <= r->top) return;
  // A dotted rectangle drawn by inverting every other pixel, so that drawing
  // it twice removes it.
  auto dot = [&](int x, int y) { PatBlt(dc, x, y, 1, 1, DSTINVERT); };
  // Every second column is inverted: left 0 and right 5 give dots at 0, 2 and 4. The test on the
  // bottom row matters for a rectangle one pixel high, where a second inversion of the same pixels
  // would wipe out the first.
  for (int x = r->left; x < r->right; x += 2) {
    dot(x, r->top);
    if (r->bottom - 1 > r->top) dot(x, r->bottom - 1);
  }
  // Starts at top + 2 because the loop above has already inverted the top left corner, and stops
  // short of the bottom row for the same reason.
  for (int y = r->top + 2; y < r->bottom - 1; y += 2) {
    dot(r->left, y);
    if (r->right - 1 > r->left) dot(r->right - 1, y);
  }
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  if (!dc || !icon) return FALSE;
  if (const IconImage* image = IconImageOf(icon)) {
    DrawIconImage(dc, x, y, *image);
    return TRUE;
  }
  // The standard icons are drawn as their shapes and marks.
  struct Look {
    uint16_t id;
    // A COLORREF keeps red in its low byte, so 0x0000FF is red and 0x00FFFF is yellow.
    COLORREF fill, ink;
    const char* mark;
  };
  static const Look kLooks[] = {{32513, 0x0000FF, 0xFFFFFF, "X"},
                                {32514, 0xFFFFFF, 0x000000, "?"},
                                {32515, 0x00FFFF, 0x000000, "!"},
                                {32516, 0x800000, 0xFFFFFF, "i"}};
  uint16_t id = StandardIconId(icon);
  const Look* look = nullptr;
  for (const Look& l : kLooks)
    if (l.id == id) look = &l;
  RECT r{int16_t(x), int16_t(y), int16_t(x + 32), int16_t(y + 32)};
  // Leaves a margin of two pixels in the 32 by 32 cell: with x at 10 the shape runs from 12 up to,
  // but not including, 40.
  InflateRect(&r, -2, -2);
  // A handle with neither an image nor a known id still gets a plain framed box, and the call
  // counts as a success.
  if (!look) {
    FillColor(dc, r, 0xFFFFFF);
    FrameColor(dc, r, 0x000000);
    return TRUE;
  }
  HBRUSH fill = CreateSolidBrush(look->fill);
  HGDIOBJ ob = SelectObject(dc, fill);
  HGDIOBJ op = SelectObject(dc, GetStockObject(BLACK_PEN));
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  // The old pen and brush go back first, since a brush must not be deleted while it is selected
  // into a DC.
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(fill);
  HGDIOBJ of = SelectObject(dc, SystemFont());
  // Without the transparent mode the mark's background would paint over the ellipse.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldInk = SetTextColor(dc, look->ink);
  DrawText(dc, look->mark, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldInk);
  SetBkMode(dc, oldMode);
  SelectObject(dc, of);
  return TRUE;
}

// The order of the three routes counts: a scripted answer wins even when unattended answers are
// on, and then nothing is printed; the modal box runs only when both decline.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  int answer = 0;
  if (TakeScriptedAnswer(text, caption, &answer)) return answer;
  if (platform::AnswerUnattended(text, caption ? caption : "Error", type, &answer)) return answer;
  return RunMessageBox(owner, text, caption, type);
}

// Opens no help window: it logs and records the request and returns TRUE for whatever command it
// is given.
BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, DWORD_PTR data) {
  platform::DebugLog("WinHelp %s command %u", file ? file : "(none)", command);
  // A bounded record: a program that asks for help in a loop cannot grow it for ever.
  auto& calls = platform::HelpCalls();
  // Drops the oldest entry before adding the new one, so the list stays at 1024 at most.
  if (calls.size() >= 1024) calls.erase(calls.begin());
  platform::WinHelpCall call{file ? file : "", uint16_t(command), uint32_t(data), hwnd, ""};
  // For these two commands data is a pointer to text. The record takes its own copy and clears
  // data, so it doesn't depend on the caller's memory afterwards.
  if ((command == HELP_KEY || command == HELP_PARTIALKEY) && data) {
    // The key is text of at most 255 characters; a longer one is cut there.
    const char* key = reinterpret_cast<const char*>(data);
    call.key.assign(key, strnlen(key, 255));
    call.data = 0;
  }
  calls.push_back(std::move(call));
  return TRUE;
}

WINAPI_END
