// Menus: menu handles and their items, RT_MENU resources, the Windows 3.1
// system menu and accelerators. The menu loop, the pop-up windows and the
// painting of menus are in menuloop.cpp.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/module.h"
#include "platform/user/internal.h"
#include "platform/user/menu.h"
#include "platform/user/nonclient.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

HandleTable<Menu>& Menus() {
  static HandleTable<Menu> t(0x4000, 0x5FFE, 2);
  return t;
}

// Finds an item by position or by command (searching pop-ups too).
bool FindItem(HMENU h, UINT item, UINT flags, Menu** menu, size_t* index) {
  Menu* m = M(h);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *menu = m;
    *index = item;
    return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP) && it.id == item) {
      *menu = m;
      *index = i;
      return true;
    }
    if ((it.flags & MF_POPUP) && FindItem(it.popup, item, flags, menu, index)) return true;
  }
  return false;
}

// The item AppendMenu, InsertMenu and ModifyMenu describe. MF_OWNERDRAW has
// the value of ChangeMenu's MF_APPEND and MF_USECHECKBITMAPS that of
// MF_DELETE: those operation bits mean something only to ChangeMenu, which
// takes them off itself, so here only the position flag goes.
MenuItem MakeItem(UINT flags, UINT id, LPCSTR newItem) {
  MenuItem it;
  it.flags = flags & ~UINT(MF_BYPOSITION);
  if (flags & MF_POPUP) {
    it.popup = HMENU(id);
    if (Menu* p = M(it.popup)) p->isPopup = true;
  } else {
    it.id = id;
  }
  if (flags & (MF_OWNERDRAW | MF_BITMAP))
    it.data = DWORD_PTR(newItem);
  else if (!(flags & MF_SEPARATOR) && newItem)
    it.text = newItem;
  return it;
}

void DestroyRecursive(HMENU h) {
  std::unique_ptr<Menu> m = Menus().Remove(h);
  if (!m) return;
  for (MenuItem& it : m->items)
    if (it.flags & MF_POPUP) DestroyRecursive(it.popup);
}

// RT_MENU: a header of two words, then items: flags, an id (not for pop-ups)
// and the text; MF_END marks the last item of each level.
bool ParseMenu(const uint8_t* p, size_t n, size_t& at, HMENU into, int depth) {
  if (depth > 16) return false;
  for (;;) {
    if (at + 2 > n) return false;
    uint16_t flags;
    memcpy(&flags, p + at, 2);
    at += 2;
    uint16_t id = 0;
    if (!(flags & MF_POPUP)) {
      if (at + 2 > n) return false;
      memcpy(&id, p + at, 2);
      at += 2;
    }
    size_t len = strnlen(reinterpret_cast<const char*>(p + at), n - at);
    if (at + len >= n) return false;
    std::string text(reinterpret_cast<const char*>(p + at), len);
    at += len + 1;
    UINT f = flags & ~UINT(MF_END);
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      if (!sub || !ParseMenu(p, n, at, sub, depth + 1)) {
        DestroyMenu(sub);
        return false;
      }
      AppendMenu(into, f, sub, text.c_str());
    } else if (id == 0 && text.empty() && !(f & ~UINT(MF_SEPARATOR))) {
      AppendMenu(into, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(into, f, id, text.c_str());
    }
    if (flags & MF_END) return true;
  }
}

constexpr size_t kMaxMenuTemplate = 0x10000;

// A menu from a template of n bytes: the header (version, then the offset of the
// first item from the header's end), then the items. 0 when the template is short
// or malformed; nothing of a failed menu is left behind.
HMENU MenuFromTemplate(const uint8_t* p, size_t n) {
  if (n < 4) return 0;
  uint16_t offset;
  memcpy(&offset, p + 2, 2);
  size_t at = 4 + size_t(offset);
  HMENU menu = CreateMenu();
  if (!menu) return 0;
  if (!ParseMenu(p, n, at, menu, 0)) {
    DestroyMenu(menu);
    return 0;
  }
  return menu;
}

HMENU MakeSystemMenu() {
  HMENU m = CreatePopupMenu();
  if (Menu* sm = M(m)) sm->system = true;
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
  return m;
}

}  // namespace

Menu* M(HMENU h) {
  return Menus().Get(h);
}

// ---------------------------------------------------------------------------
// Accelerators.

namespace {

struct AccelTable {
  std::vector<ACCEL> entries;
};

HandleTable<AccelTable>& Accels() {
  static HandleTable<AccelTable> t(0x6400, 0x64FE, 2);
  return t;
}

}  // namespace
}  // namespace platform::user

using namespace platform;
using namespace platform::user;

WINAPI_BEGIN

HMENU CreateMenu(void) {
  return Menus().Add(std::make_unique<Menu>());
}

HMENU CreatePopupMenu(void) {
  auto m = std::make_unique<Menu>();
  m->isPopup = true;
  return Menus().Add(std::move(m));
}

HMENU LoadMenuIndirect(const void* menuTemplate) {
  if (!menuTemplate) return 0;
  // An in-memory template carries no size: it is read up to its own last item,
  // and never beyond the one 64 KB segment a template fills at most.
  return MenuFromTemplate(static_cast<const uint8_t*>(menuTemplate), kMaxMenuTemplate);
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const ResourceEntry* e = FindResourceEntry(instance, RT_MENU, name);
  if (!e) return 0;
  return MenuFromTemplate(e->data, e->size);
}

BOOL DestroyMenu(HMENU menu) {
  if (!M(menu)) return FALSE;
  DestroyRecursive(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  return M(menu) != nullptr;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && IsTopLevel(w) && M(w->menu) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = Win(hwnd);
  if (!w || !IsTopLevel(w) || (menu && !M(menu))) return FALSE;
  w->menu = menu;
  SetWindowPos(hwnd, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

void DrawMenuBar(HWND hwnd) {
  Window* w = Win(hwnd);
  if (w && IsVisibleChain(w)) PaintNonClient(w, w->ncActive);
}

HMENU GetSubMenu(HMENU menu, int pos) {
  Menu* m = M(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return 0;
  const MenuItem& it = m->items[size_t(pos)];
  return (it.flags & MF_POPUP) ? it.popup : 0;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = Win(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return 0;
  if (revert) {
    if (w->sysMenu) DestroyMenu(w->sysMenu);
    w->sysMenu = 0;
    return 0;
  }
  if (!M(w->sysMenu)) {
    w->sysMenu = MakeSystemMenu();
    if (Menu* m = M(w->sysMenu)) m->window = hwnd;
  }
  return w->sysMenu;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = M(menu);
  return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
  Menu* m = M(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return UINT(-1);
  const MenuItem& it = m->items[size_t(pos)];
  return (it.flags & MF_POPUP) ? UINT(-1) : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return UINT(-1);
  const MenuItem& it = m->items[i];
  UINT state =
      it.flags & UINT(MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                      MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_BITMAP | MF_HILITE);
  if (it.flags & MF_POPUP) {
    Menu* sub = M(it.popup);
    state = (state & 0xFF) | (UINT(sub ? sub->items.size() : 0) << 8);
  }
  return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return 0;
  const std::string& t = m->items[i].text;
  if (!buffer || size <= 0) return int(t.size());
  size_t n = std::min(t.size(), size_t(size - 1));
  memcpy(buffer, t.data(), n);
  buffer[n] = 0;
  return int(n);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR newItem) {
  Menu* m = M(menu);
  if (!m || ((flags & MF_POPUP) && !M(HMENU(id)))) return FALSE;
  m->items.push_back(MakeItem(flags, id, newItem));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR newItem) {
  if ((flags & MF_POPUP) && !M(HMENU(id))) return FALSE;
  if (flags & MF_BYPOSITION) {
    Menu* m = M(menu);
    if (!m) return FALSE;
    size_t at = position >= m->items.size() ? m->items.size() : position;
    m->items.insert(m->items.begin() + long(at), MakeItem(flags, id, newItem));
    return TRUE;
  }
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return AppendMenu(menu, flags, id, newItem);
  m->items.insert(m->items.begin() + long(i), MakeItem(flags, id, newItem));
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR newItem) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  if ((flags & MF_POPUP) && !M(HMENU(id))) return FALSE;
  MenuItem& it = m->items[i];
  HBITMAP c = it.checked, u = it.unchecked;
  it = MakeItem(flags, id, newItem);  // the item keeps its position
  it.checked = c;
  it.unchecked = u;
  return TRUE;
}

// The old call's operation bits share values with item flags (MF_APPEND is
// MF_OWNERDRAW, MF_DELETE MF_USECHECKBITMAPS, MF_CHANGE MF_HILITE), so they
// come off before the item is made.
BOOL ChangeMenu(HMENU menu, UINT item, LPCSTR newItem, UINT id, UINT flags) {
  UINT f = flags & ~UINT(MF_APPEND | MF_DELETE | MF_REMOVE | MF_CHANGE);
  if (flags & MF_APPEND) return AppendMenu(menu, f, id, newItem);
  if (flags & MF_DELETE) return DeleteMenu(menu, item, f);
  if (flags & MF_REMOVE) return RemoveMenu(menu, item, f);
  if (flags & MF_CHANGE) return ModifyMenu(menu, item, f, id, newItem);
  return InsertMenu(menu, item, f, id, newItem);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  m->items.erase(m->items.begin() + long(i));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  HMENU popup = (m->items[i].flags & MF_POPUP) ? m->items[i].popup : 0;
  m->items.erase(m->items.begin() + long(i));
  if (popup) DestroyMenu(popup);
  return TRUE;
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return BOOL(-1);
  UINT old = m->items[i].flags & MF_CHECKED;
  m->items[i].flags = (m->items[i].flags & ~UINT(MF_CHECKED)) | (flags & MF_CHECKED);
  return BOOL(old);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return BOOL(-1);
  UINT old = m->items[i].flags & (MF_GRAYED | MF_DISABLED);
  m->items[i].flags =
      (m->items[i].flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return BOOL(old);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  (void)hwnd;
  Menu* m;
  size_t i;
  if (!FindItem(menu, item, flags, &m, &i)) return FALSE;
  m->items[i].flags = (m->items[i].flags & ~UINT(MF_HILITE)) | (flags & MF_HILITE);
  return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  Menu* m;
  size_t i;
  if (!FindItem(menu, position, flags, &m, &i)) return FALSE;
  m->items[i].checked = checked;
  m->items[i].unchecked = unchecked;
  return TRUE;
}

DWORD GetMenuCheckMarkDimensions(void) {
  return DWORD(MAKELONG(kCheckWidth, kCheckHeight));
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect) {
  (void)reserved;
  (void)rect;
  if (!M(menu) || !IsWindow(owner)) return FALSE;
  RunPopupMenu(menu, flags, x, y, owner);
  return TRUE;
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0 || count > 4096) return 0;
  auto t = std::make_unique<AccelTable>();
  t->entries.assign(entries, entries + count);
  return Accels().Add(std::move(t));
}

BOOL DestroyAcceleratorTable(HACCEL accel) {
  return Accels().Remove(accel) != nullptr;
}

// RT_ACCELERATOR: entries of five bytes (flags, key, command); 0x80 in the
// flags marks the last.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  const ResourceEntry* e = FindResourceEntry(instance, RT_ACCELERATOR, name);
  if (!e) return 0;
  std::vector<ACCEL> list;
  for (uint32_t at = 0; at + 5 <= e->size; at += 5) {
    ACCEL a;
    a.fVirt = e->data[at] & 0x7F;
    memcpy(&a.key, e->data + at + 1, 2);
    memcpy(&a.cmd, e->data + at + 3, 2);
    list.push_back(a);
    if (e->data[at] & 0x80) break;
  }
  return CreateAcceleratorTable(list.data(), int(list.size()));
}

namespace {

// The pop-ups from the bar down to the one holding the command, each with its position in the
// menu above it; false when no item of the menu has the command.
bool FindCommandPopups(HMENU menu, UINT command, std::vector<std::pair<HMENU, int>>& path,
                       int depth = 0) {
  Menu* m = M(menu);
  if (!m || depth > 16) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& item = m->items[i];
    if (!item.popup && item.id == command) return true;
    if (!item.popup) continue;
    path.push_back({item.popup, int(i)});
    if (FindCommandPopups(item.popup, command, path, depth + 1)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
  AccelTable* t = Accels().Get(accel);
  if (!t || !msg || !IsWindow(hwnd)) return 0;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!key && !chr) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  bool alt = (uint32_t(msg->lParam) >> 29) & 1;
  for (const ACCEL& a : t->entries) {
    bool virt = (a.fVirt & FVIRTKEY) != 0;
    if (virt != key) continue;
    if (virt) {
      if (a.key != msg->wParam) continue;
      if (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != ctrl ||
          bool(a.fVirt & FALT) != alt)
        continue;
    } else {
      if (a.key != msg->wParam || bool(a.fVirt & FALT) != alt) continue;
    }
    Window* w = Win(hwnd);
    HMENU menu = w ? w->menu : 0;
    if (menu && M(menu)) {
      SendMessage(hwnd, WM_INITMENU, menu, 0);
      // The pop-ups holding the command hear WM_INITMENUPOPUP as if they were opened, so that
      // the item's state is brought up to date before it is read: a key whose command has
      // become available since the menu was last shown is not swallowed by a stale grey.
      std::vector<std::pair<HMENU, int>> popups;
      if (FindCommandPopups(menu, a.cmd, popups))
        for (const auto& [popup, index] : popups)
          if (IsWindow(hwnd) && M(popup))
            SendMessage(hwnd, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(index, 0));
      if (!IsWindow(hwnd)) return 1;
      UINT st = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
      if (st != UINT(-1) && (st & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    // Win16 packing: the command in wParam, 1 in HIWORD(lParam) for an
    // accelerator.
    SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}

WINAPI_END
