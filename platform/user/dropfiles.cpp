// Dropped files: WS_EX_ACCEPTFILES windows get WM_DROPFILES with a block that
// lists the files, in the Windows layout: the offset of the names (16 bits),
// the drop point in the window's client coordinates, a flag for a drop on the
// non-client area, then NUL-terminated names ending with an empty one.
#include <cstring>

#include "platform/display.h"
#include "platform/user/internal.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Carries a list of dropped files from the display side to a Windows program through one global
// memory block. InputDropFiles finds the window under the pointer that accepts files, fills the
// block and posts its handle; the query functions then read the block through that handle, with
// NameAt walking the names. DragAcceptFiles sets or clears the style bit that InputDropFiles looks
// for. Once the message is posted the block is the receiver's to free, through DragFinish, and the
// handle must not be queried after that.
constexpr uint16_t kHeader = 8;

struct DropView {
  const uint8_t* bytes = nullptr;
  DWORD size = 0;
};

// Starts at the offset stored in the block rather than at kHeader. It fails, leaving the outputs
// alone, at the empty name that ends the list or when a name has no NUL inside the block.
bool NameAt(const DropView& v, UINT index, const char** name, size_t* len) {
  uint16_t offset;
  if (v.size < kHeader) return false;
  memcpy(&offset, v.bytes, 2);
  DWORD p = offset;
  for (UINT i = 0;; ++i) {
    if (p >= v.size) return false;
    size_t n = strnlen(reinterpret_cast<const char*>(v.bytes + p), v.size - p);
    if (n == 0 || p + n >= v.size) return false;
    if (i == index) {
      *name = reinterpret_cast<const char*>(v.bytes + p);
      *len = n;
      return true;
    }
    p += DWORD(n + 1);
  }
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

namespace platform {

bool InputDropFiles(int x, int y, const std::vector<std::string>& dosPaths) {
  if (dosPaths.empty()) return false;
  POINT pt{int16_t(x), int16_t(y)};
  Window* w = Win(WindowFromPoint(pt));
  while (w && !(w->exStyle & WS_EX_ACCEPTFILES)) w = IsTopLevel(w) ? nullptr : w->parent;
  if (!w || w == Desktop()) return false;
  // The extra byte is the empty name that ends the list, zeroed by GMEM_ZEROINIT. One path of 8
  // characters needs 9 + 9 = 18 bytes.
  DWORD size = kHeader + 1;
  for (const std::string& p : dosPaths) size += DWORD(p.size() + 1);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
  if (!h) return false;
  uint8_t* b = static_cast<uint8_t*>(GlobalLock(h));
  RECT cr = ScreenClientRect(w);
  int16_t cx = int16_t(x - cr.left), cy = int16_t(y - cr.top);
  int16_t nc = PtInRect(&cr, pt) ? 0 : 1;
  uint16_t off = kHeader;
  memcpy(b, &off, 2);
  memcpy(b + 2, &cx, 2);
  memcpy(b + 4, &cy, 2);
  memcpy(b + 6, &nc, 2);
  DWORD p = kHeader;
  for (const std::string& s : dosPaths) {
    memcpy(b + p, s.c_str(), s.size() + 1);
    p += DWORD(s.size() + 1);
  }
  GlobalUnlock(h);
  // If the post fails, no receiver will free the block.
  if (!PostMessage(w->handle, WM_DROPFILES, h, 0)) {
    GlobalFree(h);
    return false;
  }
  return true;
}

}  // namespace platform

WINAPI_BEGIN

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  Window* w = Win(hwnd);
  if (!w) return;
  if (accept)
    w->exStyle |= WS_EX_ACCEPTFILES;
  else
    w->exStyle &= ~DWORD(WS_EX_ACCEPTFILES);
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  DropView v;
  v.bytes = static_cast<const uint8_t*>(GlobalLock(drop));
  if (!v.bytes) return 0;
  v.size = GlobalSize(drop);
  UINT result = 0;
  const char* name;
  size_t len;
  // This index asks for the count: result serves as the next index to try until NameAt fails.
  if (index == 0xFFFF) {
    while (NameAt(v, result, &name, &len)) ++result;
  } else if (NameAt(v, index, &name, &len)) {
    if (!buffer) {
      result = UINT(len);
    } else if (size > 0) {
      size_t n = std::min<size_t>(len, size - 1);
      memcpy(buffer, name, n);
      buffer[n] = 0;
      result = UINT(n);
    }
  }
  GlobalUnlock(drop);
  return result;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT pt) {
  const uint8_t* b = static_cast<const uint8_t*>(GlobalLock(drop));
  if (!b || GlobalSize(drop) < kHeader || !pt) {
    if (b) GlobalUnlock(drop);
    return FALSE;
  }
  int16_t nc;
  memcpy(&pt->x, b + 2, 2);
  memcpy(&pt->y, b + 4, 2);
  memcpy(&nc, b + 6, 2);
  GlobalUnlock(drop);
  return nc ? FALSE : TRUE;
}

void DragFinish(HDROP drop) {
  GlobalFree(drop);
}

WINAPI_END
