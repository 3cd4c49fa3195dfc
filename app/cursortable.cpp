#include "app/cursortable.h"

#include <cstdlib>

#include "platform/classlib/winapp.h"
#include "win/user.h"

namespace app {

namespace {

// The resource of each entry; 0 takes the system cursor below.
constexpr uint16_t kResources[kCursorTableSize] = {0, 1, 2, 3,  4, 11, 12, 13, 5, 6,
                                                   7, 8, 9, 10, 0, 0,  0,  0,  0};
const char* const kSystemCursors[kCursorTableSize] = {
    IDC_ARROW, nullptr,      nullptr,    nullptr,      nullptr,   nullptr, nullptr,
    nullptr,   nullptr,      nullptr,    nullptr,      nullptr,   nullptr, nullptr,
    IDC_WAIT,  IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE};

HCURSOR g_cursors[kCursorTableSize] = {};
bool g_owned[kCursorTableSize] = {};
bool g_loaded = false;
bool g_exitHandler = false;

}  // namespace

void LoadCursorTable() {
  if (g_loaded) return;
  g_loaded = true;
  if (!g_exitHandler) g_exitHandler = std::atexit(DestroyCursorTable) == 0;
  for (size_t i = 0; i < kCursorTableSize; ++i) {
    g_owned[i] = false;
    if (kResources[i]) {
      g_cursors[i] = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kResources[i]));
      g_owned[i] = g_cursors[i] != 0;
    } else {
      g_cursors[i] = LoadCursor(0, kSystemCursors[i]);
    }
  }
}

HCURSOR CursorTableEntry(size_t index) {
  LoadCursorTable();
  if (index < kCursorTableSize && g_cursors[index]) return g_cursors[index];
  return g_cursors[0] ? g_cursors[0] : LoadCursor(0, IDC_ARROW);
}

uint16_t CursorTableResource(size_t index) {
  return index < kCursorTableSize ? kResources[index] : 0;
}

void DestroyCursorTable() {
  for (size_t i = kCursorTableSize; i-- > 0;) {
    if (g_owned[i] && g_cursors[i]) DestroyCursor(g_cursors[i]);
    g_cursors[i] = 0;
    g_owned[i] = false;
  }
  g_loaded = false;
}

}  // namespace app
