// The pop button: its text's comma-separated choices, one shown at a time on
// a push button child; each click of the child shows the next.
#include <cstring>

#include "dialoglib/classic.h"
#include "dialoglib/pushbutton.h"
#include "dialoglib/sharedmem.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// Null until BuildChoices has stored a block, and null again after FreeChoices.
char* Buffer(HWND hwnd) {
  return reinterpret_cast<char*>(GetWindowPtr(hwnd, kPopBufferPtr));
}
uint16_t* Offsets(HWND hwnd) {
  return reinterpret_cast<uint16_t*>(GetWindowPtr(hwnd, kPopOffsetsPtr));
}
uint16_t Count(HWND hwnd) {
  return GetWindowWord(hwnd, kPopCount);
}
HWND Child(HWND hwnd) {
  return HWND(GetWindowWord(hwnd, kPopButton));
}

// The text of a choice; "" for one at or beyond the count.
const char* Choice(HWND hwnd, uint16_t index) {
  if (index >= Count(hwnd) || !Buffer(hwnd) || !Offsets(hwnd)) return "";
  return Buffer(hwnd) + Offsets(hwnd)[index];
}

// Clears the words as well as freeing the blocks: BuildChoices and WM_DESTROY both come here, and
// a stale pointer would be freed twice or read by Choice.
void FreeChoices(HWND hwnd) {
  FreeSharedBlock(Buffer(hwnd));
  FreeSharedBlock(Offsets(hwnd));
  SetWindowPtr(hwnd, kPopBufferPtr, 0);
  SetWindowPtr(hwnd, kPopOffsetsPtr, 0);
  SetWindowWord(hwnd, kPopCount, 0);
}

// Copies the window text and splits it in place: each comma becomes a terminator, and the offset
// after it starts a new choice. "Red,Green,Blue" gives three choices, the commas adding offsets 4
// and 10. Empty choices count, so "A," has two, the second "". Empty text leaves the count at 0.
void BuildChoices(HWND hwnd) {
  FreeChoices(hwnd);
  const std::string text = WindowText(hwnd);
  if (text.empty()) return;
  auto* buffer = static_cast<char*>(AllocSharedBlock(uint32_t(text.size() + 1)));
  auto* offsets = static_cast<uint16_t*>(AllocSharedBlock(sizeof(uint16_t)));
  if (!buffer || !offsets) {
    FreeSharedBlock(buffer);
    FreeSharedBlock(offsets);
    return;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  uint16_t count = 1;
  for (char* p = buffer; *p;) {
    // Taken before the comma is overwritten, because AnsiNext does not move past a terminator.
    char* next = AnsiNext(p);
    if (*p == ',') {
      auto* grown = static_cast<uint16_t*>(
          ReAllocSharedBlock(offsets, uint32_t(count + 1) * sizeof(uint16_t)));
      // Without an offset table the count must be 0. The text block is still stored below, for
      // FreeChoices to release.
      if (!grown) {
        FreeSharedBlock(offsets);
        offsets = nullptr;
        count = 0;
        break;
      }
      offsets = grown;
      offsets[count++] = uint16_t(p + 1 - buffer);
      *p = '\0';
    }
    if (next == p) break;
    p = next;
  }
  // From here the window words own both blocks.
  SetWindowPtr(hwnd, kPopBufferPtr, LONG_PTR(buffer));
  SetWindowPtr(hwnd, kPopOffsetsPtr, LONG_PTR(offsets));
  SetWindowWord(hwnd, kPopCount, count);
}

// Does not check the index itself; with no choices left, Choice supplies "" and the child is
// blanked.
void Show(HWND hwnd, uint16_t index) {
  SetWindowWord(hwnd, kPopChoice, index);
  if (HWND child = Child(hwnd)) {
    SetWindowText(child, Choice(hwnd, index));
    Redraw(child, false);
  }
}

// Makes at most one child, and none while there are no choices. Needs the choices built first, as
// the child is created with choice 0 as its text.
void MakeChild(HWND hwnd) {
  if (Child(hwnd) || Count(hwnd) == 0) return;
  RECT client;
  GetClientRect(hwnd, &client);
  HWND child =
      CreateWindow("QUILMAR:PUSHBUTTON", Choice(hwnd, 0), WS_CHILD | WS_VISIBLE, client.left,
                   client.top, client.right - client.left, client.bottom - client.top, hwnd,
                   HMENU(0), HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE)), nullptr);
  SetWindowWord(hwnd, kPopButton, child);
}

// Lets the child measure itself with the longest choice as its text, then puts the current one
// back. Length is compared in bytes, not pixels, and the first of equals wins. Gives 0 without a
// child or choices.
LRESULT IdealSize(HWND hwnd) {
  HWND child = Child(hwnd);
  uint16_t count = Count(hwnd);
  if (!child || count == 0) return 0;
  uint16_t longest = 0;
  for (uint16_t i = 1; i < count; ++i)
    if (std::strlen(Choice(hwnd, i)) > std::strlen(Choice(hwnd, longest))) longest = i;
  SetWindowText(child, Choice(hwnd, longest));
  LRESULT size = SendMessage(child, QCM_GETMINSIZE, 0, 0);
  SetWindowText(child, Choice(hwnd, GetWindowWord(hwnd, kPopChoice)));
  return size;
}

}  // namespace

LRESULT PopButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      BuildChoices(hwnd);
      MakeChild(hwnd);
      SetWindowWord(hwnd, kPopChoice, 0);
      return 0;
    case WM_DESTROY: {
      FreeChoices(hwnd);
      // The word is emptied before the child is destroyed, so messages arriving meanwhile find no
      // child.
      HWND child = HWND(SetWindowWord(hwnd, kPopButton, 0));
      if (child && IsWindow(child)) DestroyWindow(child);
      return DefWindowProc(hwnd, msg, wp, lp);
    }
    case WM_SETTEXT: {
      // The new text must be stored first, since BuildChoices reads it back from the window.
      LRESULT r = DefWindowProc(hwnd, msg, wp, lp);
      BuildChoices(hwnd);
      // A pop button made without choices gets its child with its first ones.
      MakeChild(hwnd);
      Show(hwnd, 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_COMMAND:
      // LPARAM carries the notification code in its high word and the sender's handle in its low
      // word.
      if (HIWORD(lp) == QCN_CLICKED && HWND(LOWORD(lp)) == Child(hwnd) && Count(hwnd) > 0) {
        // Wraps at the end: with three choices, 2 is followed by 0.
        uint16_t next = uint16_t(GetWindowWord(hwnd, kPopChoice) + 1);
        Show(hwnd, next >= Count(hwnd) ? 0 : next);
      }
      return 0;
    case WM_ERASEBKGND:
      // The child covers the whole client area; erasing would paint over it.
      if (Child(hwnd)) return 1;
      return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
      if (HWND child = Child(hwnd)) SetFocus(child);
      return 0;
    case WM_SIZE:
      // An empty size, as when minimized, leaves the child as it was.
      if (int16_t(LOWORD(lp)) > 0 && int16_t(HIWORD(lp)) > 0) {
        if (HWND child = Child(hwnd)) {
          MoveWindow(child, 0, 0, int16_t(LOWORD(lp)), int16_t(HIWORD(lp)), FALSE);
          Redraw(child, false);
        }
      }
      return 0;
    // The check state of a pop button is the index of its current choice.
    case BM_GETCHECK:
      return GetWindowWord(hwnd, kPopChoice);
    case BM_SETCHECK:
      // WPARAM is unsigned: an index "below" the count by a negative value
      // never gets through.
      if (wp != GetWindowWord(hwnd, kPopChoice) && wp < Count(hwnd)) Show(hwnd, uint16_t(wp));
      return 0;
    case QCM_ACTIVATE:
      // The child plays the press and release; the choice is not advanced here.
      if (HWND child = Child(hwnd)) SendMessage(child, QCM_ACTIVATE, wp, lp);
      return 0;
    case QCM_GETMINSIZE:
      return IdealSize(hwnd);
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace quilmar

WINAPI_BEGIN

LRESULT CALLBACK POPBTNWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return quilmar::PopButtonProc(hwnd, msg, wp, lp);
}

WINAPI_END
