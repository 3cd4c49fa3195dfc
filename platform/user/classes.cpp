// Window classes: registration, look-up by name, class words and longs.
#include <algorithm>
#include <cstring>
#include <list>

#include "platform/user/controls.h"
#include "platform/user/internal.h"

namespace platform::user {
namespace {

// Holds the window classes in one process-wide list and answers look-ups and reads or writes of
// their data. Names are compared in folded form, and a name given as an atom is first turned back
// into its string. FindClass and RegisterClass make sure the system classes are in the list before
// they search it. The word, long and pointer accessors start from a window, take its class through
// ClassOf and then reach either a named field or the extra bytes. The list owns the classes
// through unique_ptr, so a WndClass keeps its address until it is erased.
std::list<std::unique_ptr<WndClass>>& Classes() {
  static std::list<std::unique_ptr<WndClass>> c;
  return c;
}

bool s_systemRegistered = false;

// The two flags choose which kind of class may match: both false means a class registered by this
// very instance, global alone a CS_GLOBALCLASS class of any instance, and system alone a built-in
// one. Callers search one kind per call, which lets them set the priority.
WndClass* FindExact(const std::string& folded, HINSTANCE instance, bool global, bool system) {
  for (auto& c : Classes()) {
    if (c->folded != folded) continue;
    if (system && c->system) return c.get();
    if (!c->system && global && (c->style & CS_GLOBALCLASS)) return c.get();
    if (!c->system && !global && !system && c->instance == instance) return c.get();
  }
  return nullptr;
}

WndClass* ClassOf(HWND hwnd) {
  Window* w = Win(hwnd);
  return w ? w->cls : nullptr;
}

// The sign is tested before the cast, because a negative offset would turn into a huge size_t.
// With 6 extra bytes, offset 4 is good for 2 bytes (6 <= 6) but not for 4 (8 > 6).
bool ExtraRange(const std::vector<uint8_t>& extra, int offset, size_t bytes) {
  return offset >= 0 && size_t(offset) + bytes <= extra.size();
}

}  // namespace

WndClass* FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  RegisterSystemClasses();
  std::string folded;
  if (IS_INTRESOURCE(name)) {
    char buf[256];
    if (!GetAtomName(ATOM(uintptr_t(name)), buf, sizeof buf)) return nullptr;
    folded = Fold(buf);
  } else {
    folded = Fold(name);
  }
  // The order is the precedence: the instance's own class hides a global one, and both hide a
  // system class of the same name.
  if (WndClass* c = FindExact(folded, instance, false, false)) return c;
  if (WndClass* c = FindExact(folded, instance, true, false)) return c;
  if (WndClass* c = FindExact(folded, instance, false, true)) return c;
  // A class of another module of this process: the modules share one task.
  for (auto& c : Classes())
    if (c->folded == folded) return c.get();
  return nullptr;
}

void RegisterSystemClasses() {
  if (s_systemRegistered) return;
  s_systemRegistered = true;
  size_t count = 0;
  const SystemClass* table = SystemClasses(&count);
  for (size_t i = 0; i < count; ++i) {
    auto c = std::make_unique<WndClass>();
    c->name = table[i].name;
    c->folded = Fold(table[i].name);
    // The added CS_GLOBALCLASS is taken off again in GetClassInfo.
    c->style = table[i].style | CS_GLOBALCLASS;
    c->proc = table[i].proc;
    c->wndExtra = table[i].wndExtra;
    c->cursor = LoadCursor(0, table[i].cursor ? table[i].cursor : IDC_ARROW);
    c->background = table[i].background;
    c->system = true;
    c->atom = AddAtom(table[i].name);
    Classes().push_back(std::move(c));
  }
}

// Destroys the objects that Window::cls points to, so no window may use its class after this.
// Clearing the flag lets the next look-up register the system classes afresh.
void ResetClasses() {
  Classes().clear();
  s_systemRegistered = false;
}

}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  // Both sizes are stored as int16_t below, so anything above 0x7FFF would turn negative.
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 0x7FFF ||
      wc->cbWndExtra > 0x7FFF)
    return 0;
  RegisterSystemClasses();
  std::string name;
  if (IS_INTRESOURCE(wc->lpszClassName)) {
    char buf[256];
    if (!GetAtomName(ATOM(uintptr_t(wc->lpszClassName)), buf, sizeof buf)) return 0;
    name = buf;
  } else {
    name = wc->lpszClassName;
  }
  std::string folded = Fold(name.c_str());
  if (folded.empty()) return 0;
  // Only the same instance's classes, and for a global class other global ones, count as
  // duplicates. System classes are not checked, so a program may register its own "Button".
  if (FindExact(folded, wc->hInstance, false, false)) return 0;
  if ((wc->style & CS_GLOBALCLASS) && FindExact(folded, wc->hInstance, true, false)) return 0;
  auto c = std::make_unique<WndClass>();
  c->name = name;
  c->folded = folded;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->clsExtra = int16_t(wc->cbClsExtra);
  c->wndExtra = int16_t(wc->cbWndExtra);
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName))
      c->menuId = uint16_t(uintptr_t(wc->lpszMenuName));
    else
      c->menuName = wc->lpszMenuName;
  }
  c->extra.assign(size_t(wc->cbClsExtra), 0);
  c->atom = AddAtom(name.c_str());
  if (!c->atom) return 0;
  // The atom is read out before the move, which leaves c null.
  ATOM atom = c->atom;
  Classes().push_back(std::move(c));
  return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  if (!className) return FALSE;
  std::string folded;
  if (IS_INTRESOURCE(className)) {
    char buf[256];
    if (!GetAtomName(ATOM(uintptr_t(className)), buf, sizeof buf)) return FALSE;
    folded = Fold(buf);
  } else {
    folded = Fold(className);
  }
  auto& list = Classes();
  for (auto it = list.begin(); it != list.end(); ++it) {
    WndClass* c = it->get();
    if (c->system || c->folded != folded) continue;
    // Another instance's class is passed over unless it is global, so the search goes on to a
    // later class of the same name.
    if (c->instance != instance && !(c->style & CS_GLOBALCLASS)) continue;
    if (c->windows > 0) return FALSE;  // windows of the class still exist
    // The atom goes first, since erasing the list node frees the object c points to.
    DeleteAtom(c->atom);
    list.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc) {
  if (!wc || !className) return FALSE;
  WndClass* c = FindClass(className, instance);
  if (!c) return FALSE;
  wc->style = UINT(c->style & ~(c->system ? CS_GLOBALCLASS : 0));
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->clsExtra;
  wc->cbWndExtra = c->wndExtra;
  wc->hInstance = c->system ? 0 : c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  // A numeric menu id wins over a name. The menu and class names returned here point into the
  // class itself and are valid only while it stays registered.
  wc->lpszMenuName = c->menuId ? MAKEINTRESOURCE(c->menuId)
                               : (c->menuName.empty() ? nullptr : c->menuName.c_str());
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  WndClass* c = ClassOf(hwnd);
  if (!c || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: with size 5, "Button" is cut to "Butt" and 4 is returned.
  size_t n = std::min(c->name.size(), size_t(size - 1));
  memcpy(buffer, c->name.data(), n);
  buffer[n] = 0;
  return int(n);
}

WORD GetClassWord(HWND hwnd, int offset) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  switch (offset) {
    case GCW_HBRBACKGROUND:
      return c->background;
    case GCW_HCURSOR:
      return c->cursor;
    case GCW_HICON:
      return c->icon;
    case GCW_HMODULE:
      return c->instance;
    case GCW_CBWNDEXTRA:
      return WORD(c->wndExtra);
    case GCW_CBCLSEXTRA:
      return WORD(c->clsExtra);
    case GCW_STYLE:
      return WORD(c->style);
    case GCW_ATOM:
      return c->atom;
    default:
      break;
  }
  // An offset that names no field must lie in the extra bytes, so an unknown negative one gives 0.
  // The copy goes through memcpy because the offset may be odd.
  if (!ExtraRange(c->extra, offset, 2)) return 0;
  WORD v;
  memcpy(&v, c->extra.data() + offset, 2);
  return v;
}

WORD SetClassWord(HWND hwnd, int offset, WORD value) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  WORD old = GetClassWord(hwnd, offset);
  switch (offset) {
    case GCW_HBRBACKGROUND:
      c->background = value;
      return old;
    case GCW_HCURSOR:
      c->cursor = value;
      return old;
    case GCW_HICON:
      c->icon = value;
      return old;
    case GCW_STYLE:
      c->style = value;
      return old;
    // These are read-only here: the sizes describe storage already laid out, and UnregisterClass
    // later deletes the stored atom.
    case GCW_HMODULE:
    case GCW_CBWNDEXTRA:
    case GCW_CBCLSEXTRA:
    case GCW_ATOM:
      return 0;
    default:
      break;
  }
  if (!ExtraRange(c->extra, offset, 2)) return 0;
  memcpy(c->extra.data() + offset, &value, 2);
  return old;
}

LONG GetClassLong(HWND hwnd, int offset) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  // Pointers do not fit a LONG here: GetClassPtr reads them.
  if (offset == GCL_WNDPROC || offset == GCL_MENUNAME) return 0;
  if (offset < 0) return GetClassWord(hwnd, offset);
  if (!ExtraRange(c->extra, offset, 4)) return 0;
  LONG v;
  memcpy(&v, c->extra.data() + offset, 4);
  return v;
}

LONG SetClassLong(HWND hwnd, int offset, LONG value) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  if (offset == GCL_WNDPROC || offset == GCL_MENUNAME) return 0;
  // Named fields are 16 bits wide, so the upper half is dropped: 0x12345 is stored as 0x2345.
  if (offset < 0) return SetClassWord(hwnd, offset, WORD(value));
  if (!ExtraRange(c->extra, offset, 4)) return 0;
  LONG old;
  memcpy(&old, c->extra.data() + offset, 4);
  memcpy(c->extra.data() + offset, &value, 4);
  return old;
}

LONG_PTR GetClassPtr(HWND hwnd, int offset) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  if (offset == GCL_WNDPROC) return LONG_PTR(c->proc);
  if (offset == GCL_MENUNAME)
    return c->menuId ? LONG_PTR(c->menuId)
                     : (c->menuName.empty() ? 0 : LONG_PTR(c->menuName.c_str()));
  // The range covers a whole pointer, so where LONG_PTR has 8 bytes, a class with 4 extra bytes
  // fails even at offset 0.
  if (!ExtraRange(c->extra, offset, sizeof(LONG_PTR))) return 0;
  LONG_PTR v;
  memcpy(&v, c->extra.data() + offset, sizeof v);
  return v;
}

LONG_PTR SetClassPtr(HWND hwnd, int offset, LONG_PTR value) {
  WndClass* c = ClassOf(hwnd);
  if (!c) return 0;
  LONG_PTR old = GetClassPtr(hwnd, offset);
  if (offset == GCL_WNDPROC) {
    // A null procedure is refused and the class keeps the one it has.
    if (!value) return 0;
    c->proc = reinterpret_cast<WNDPROC>(value);
    return old;
  }
  if (offset == GCL_MENUNAME) return 0;
  if (!ExtraRange(c->extra, offset, sizeof(LONG_PTR))) return 0;
  memcpy(c->extra.data() + offset, &value, sizeof value);
  return old;
}

WINAPI_END
