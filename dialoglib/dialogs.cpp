// Dialogs from templates: creation, the modal loop in its normal and menu
// modes, ending, sub-dialogs and release.
#include "dialoglib/dialogs.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>

#include "dialoglib/dialogfonts.h"
#include "dialoglib/layout.h"
#include "dialoglib/windowwords.h"
#include "dialoglib/wndprocs.h"
#include "platform/platform.h"
#include "quilmar.h"

namespace quilmar {

namespace {

constexpr UINT kTrackTimer = 1;
constexpr UINT kTrackPeriod = 50;
constexpr uint16_t kTemplateType = 256;
// Nesting of sub-dialogs in one another.
constexpr int kMaxSubDialogNesting = 8;

std::map<HWND, std::unique_ptr<DialogState>>& StateMap() {
  static std::map<HWND, std::unique_ptr<DialogState>> m;
  return m;
}

bool IsDialogClassWindow(HWND hwnd) {
  WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowPtr(hwnd, GWL_WNDPROC));
  return proc == &DIALOG_WND_PROC;
}

// The mouse of a menu dialog: free over it, captured outside it.
struct MenuTracking {
  HWND dialog = 0;
  bool captured = false;
  bool timerOn = false;

  void Track() {
    POINT p;
    GetCursorPos(&p);
    RECT r;
    GetWindowRect(dialog, &r);
    if (PtInRect(&r, p)) {
      if (captured) {
        captured = false;
        if (GetCapture() == dialog) ReleaseCapture();
      }
      if (!timerOn) timerOn = SetTimer(dialog, kTrackTimer, kTrackPeriod, nullptr) != 0;
    } else {
      if (!captured) {
        SetCapture(dialog);
        captured = true;
      }
      if (timerOn) {
        KillTimer(dialog, kTrackTimer);
        timerOn = false;
      }
    }
  }

  void Stop() {
    if (captured && GetCapture() == dialog) ReleaseCapture();
    if (timerOn && IsWindow(dialog)) KillTimer(dialog, kTrackTimer);
    captured = timerOn = false;
  }
};

// A root whose window procedure is not the library's dialog procedure (a
// control class, or a caller's class registered with a kind) would keep its
// layout table after its window is gone unless its owner called
// QMONDESTROYDIALOG, and a window made later under the same handle would
// find that table. Such roots are subclassed so that the table goes with the
// window.
std::map<HWND, WNDPROC>& KeptProcs() {
  static std::map<HWND, WNDPROC> m;
  return m;
}

LRESULT CALLBACK TableKeeperProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = KeptProcs().find(hwnd);
  WNDPROC old = it == KeptProcs().end() ? DefWindowProc : it->second;
  if (msg == WM_NCDESTROY) KeptProcs().erase(hwnd);
  LRESULT r = CallWindowProc(old, hwnd, msg, wp, lp);
  if (msg == WM_DESTROY) QMONDESTROYDIALOG(hwnd);
  return r;
}

void KeepTableWithWindow(HWND dialog) {
  WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowPtr(dialog, GWL_WNDPROC));
  if (!proc || proc == &DIALOG_WND_PROC || proc == &TableKeeperProc) return;
  KeptProcs()[dialog] = proc;
  SetWindowPtr(dialog, GWL_WNDPROC, LONG_PTR(&TableKeeperProc));
}

bool IsButtonDown(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

bool IsClientButtonDown(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
}

// Dialog items of a menu dialog's system menu that a dialog has no use for.
void TrimSystemMenu(HWND dialog) {
  DWORD style = DWORD(GetWindowLong(dialog, GWL_STYLE));
  if (!(style & WS_SYSMENU) || !(style & (WS_CHILD | WS_POPUP))) return;
  HMENU menu = GetSystemMenu(dialog, FALSE);
  if (!menu || GetMenuItemCount(menu) != 9 || GetMenuItemID(menu, 8) != SC_TASKLIST) return;
  DeleteMenu(menu, 7, MF_BYPOSITION);
  DeleteMenu(menu, 5, MF_BYPOSITION);
  DeleteMenu(menu, SC_TASKLIST, MF_BYCOMMAND);
  if (!(style & WS_THICKFRAME)) DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
  if (!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
    DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
  }
}

bool IsChildStyle(HWND hwnd) {
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  return (style & WS_CHILD) && !(style & WS_POPUP);
}

RECT ScreenRect(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

// How many sub-dialogs deep a dialog lies: its root's slot in another
// dialog's table makes it a sub-dialog of that one.
int SubDialogNesting(HWND dialog) {
  int n = 0;
  for (HWND w = dialog; w && n <= kMaxSubDialogNesting;) {
    HWND parent = GetParent(w);
    bool found = false;
    for (HWND p = parent; p && !found; p = GetParent(p)) {
      LayoutTable* t = DialogTable(p);
      LayoutTable* own = DialogTable(w);
      if (t && own && SlotOf(t, own->Root()) > 0) {
        ++n;
        w = p;
        found = true;
      }
    }
    if (!found) break;
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records.

DialogState* FindDialogState(HWND dialog) {
  if (!dialog) return nullptr;
  auto it = StateMap().find(dialog);
  return it == StateMap().end() ? nullptr : it->second.get();
}

DialogState* MakeDialogState(HWND dialog, DLGPROC proc) {
  if (!dialog || FindDialogState(dialog)) return FindDialogState(dialog);
  if (platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC)) return nullptr;
  std::unique_ptr<DialogState> state(new (std::nothrow) DialogState);
  if (!state) return nullptr;
  state->dialogProc = proc;
  DialogState* raw = state.get();
  StateMap()[dialog] = std::move(state);
  if (IsDialogClassWindow(dialog)) SetWindowPtr(dialog, kDialogStatePtr, LONG_PTR(raw));
  return raw;
}

void FreeDialogState(HWND dialog) {
  auto it = StateMap().find(dialog);
  if (it == StateMap().end()) return;
  if (IsWindow(dialog) && IsDialogClassWindow(dialog) &&
      GetWindowPtr(dialog, kDialogStatePtr) == LONG_PTR(it->second.get()))
    SetWindowPtr(dialog, kDialogStatePtr, 0);
  StateMap().erase(it);
}

void ResetDialogs() {
  StateMap().clear();
  ResetLayoutTables();
  ResetDialogFonts();
}

// ---------------------------------------------------------------------------
// Creation.

HWND CreateDialogFromTemplate(HINSTANCE instance, HWND creationParent, HWND owner, LPCSTR name,
                              const RECT& rect, DLGPROC proc, LPARAM lParam) {
  HRSRC res = FindResource(instance, name, MAKEINTRESOURCE(kTemplateType));
  if (!res) return 0;
  HGLOBAL block = LoadResource(instance, res);
  const uint8_t* bytes = block ? static_cast<const uint8_t*>(LockResource(block)) : nullptr;
  if (!bytes) {
    if (block) FreeResource(block);
    return 0;
  }
  BuildContext context;
  context.instance = instance;
  context.bytes = bytes;
  context.length = SizeofResource(instance, res);
  context.dialogProc = proc;
  HWND dialog = BuildDialogLayout(context, creationParent, rect);
  if (!dialog) {
    FreeResource(block);
    return 0;
  }
  LayoutTable* table = context.table;
  if (table) KeepTableWithWindow(dialog);
  LayoutItem* root = table ? table->Root() : nullptr;
  DialogState* state = FindDialogState(dialog);
  if (root && (root->flags & LIF_DIALOGCLASS) && !state) state = MakeDialogState(dialog, nullptr);
  if (state && table) {
    state->defaultId = IDOK;
    WalkLayoutItems(
        [state](LayoutItem* it, bool, int) {
          if (it->window && (SendMessage(it->window, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            state->defaultId = int16_t(it->id);
          return true;
        },
        true, 0, false, table, 0);
    HWND first = FirstTabStop(dialog);
    if (SendMessage(dialog, WM_INITDIALOG, WPARAM(first), lParam) && IsWindow(dialog)) {
      state = FindDialogState(dialog);
      if (state && state->running) {
        // WM_INITDIALOG may have disabled or hidden the control that was first: the focus
        // goes on to the first one that can take it now.
        const DWORD style = first != dialog ? DWORD(GetWindowLong(first, GWL_STYLE)) : WS_VISIBLE;
        if ((style & WS_DISABLED) || !(style & WS_VISIBLE)) first = FirstTabStop(dialog);
        HWND old = GetFocus();
        SetFocusToControl(first);
        UpdateDefaultButton(dialog, old, first);
      }
    }
  }
  if (!IsWindow(dialog)) {
    FreeResource(block);
    return 0;
  }
  TrimSystemMenu(dialog);
  if (owner != creationParent) {
    RECT before = ScreenRect(dialog);
    SetParent(dialog, owner ? owner : GetDesktopWindow());
    POINT at{before.left, before.top};
    if (IsChildStyle(dialog)) ScreenToClient(GetParent(dialog), &at);
    SetWindowPos(dialog, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  state = FindDialogState(dialog);
  if (context.showLater && !IsWindowVisible(dialog) && (!state || state->running)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Shown whole, its items with its face: not an empty box until the next messages.
    RedrawWindow(dialog, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  FreeResource(block);
  return dialog;
}

// ---------------------------------------------------------------------------
// The modal loop.

int16_t RunModalDialog(HINSTANCE instance, HWND owner, LPCSTR name, const RECT& rect, bool menuMode,
                       DLGPROC proc, LPARAM lParam) {
  RECT area = rect;
  HWND creationParent = 0;
  bool ownerWasActive = false, disabledOwner = false;
  if (owner && IsWindow(owner)) {
    HWND top = owner;
    while (GetParent(top) && IsChildStyle(top)) top = GetParent(top);
    POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    ClientToScreen(owner, &a);
    ClientToScreen(owner, &b);
    ScreenToClient(top, &a);
    ScreenToClient(top, &b);
    area = {a.x, a.y, b.x, b.y};
    creationParent = top;
    if (menuMode) {
      owner = GetDesktopWindow();
    } else {
      owner = top;
      ownerWasActive = GetActiveWindow() == owner;
      if (IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        disabledOwner = true;
      }
    }
  } else {
    owner = 0;
  }
  auto restoreOwner = [&] {
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (ownerWasActive && IsWindow(owner)) SetActiveWindow(owner);
  };

  HWND dialog = CreateDialogFromTemplate(instance, creationParent, owner, name, area, proc, lParam);
  if (!dialog) {
    restoreOwner();
    return -1;
  }
  DialogState* state = FindDialogState(dialog);
  if (!state) {
    DestroyWindow(dialog);
    restoreOwner();
    return -1;
  }

  // Fit a pop-up on the screen: at least 4 pixels inside its right and
  // bottom edges, and not above or left of its origin. A modal pop-up given an
  // area, whose template places it nowhere in particular, stands centred in it.
  if (menuMode || !IsChildStyle(dialog)) {
    RECT r = ScreenRect(dialog);
    int32_t x = r.left, y = r.top;
    const LayoutTable* own = DialogTable(dialog);
    const LayoutItem* root = own ? own->Root() : nullptr;
    if (!menuMode && root && !(root->flags & (LIF_FIXEDX | LIF_FIXEDY))) {
      POINT a{area.left, area.top}, b{area.right, area.bottom};
      if (creationParent && IsWindow(creationParent)) {
        ClientToScreen(creationParent, &a);
        ClientToScreen(creationParent, &b);
      }
      if (b.x > a.x && root->hAlign == ALIGN_START)
        x = (int32_t(a.x) + b.x - (r.right - r.left)) / 2;
      if (b.y > a.y && root->vAlign == ALIGN_START)
        y = (int32_t(a.y) + b.y - (r.bottom - r.top)) / 2;
    }
    int32_t sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (r.right > sw - 4) x -= r.right - (sw - 4);
    if (r.bottom > sh - 4) y -= r.bottom - (sh - 4);
    x = std::max<int32_t>(x, 0);
    y = std::max<int32_t>(y, 0);
    if (x != r.left || y != r.top) {
      POINT at{int16_t(x), int16_t(y)};
      if (IsChildStyle(dialog)) ScreenToClient(GetParent(dialog), &at);
      SetWindowPos(dialog, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  HWND capture = GetCapture();
  if (capture && capture != owner) SendMessage(capture, WM_CANCELMODE, 0, 0);
  if (owner && IsWindow(owner)) SendMessage(owner, WM_CANCELMODE, 0, 0);

  MenuTracking tracking;
  tracking.dialog = dialog;
  if (menuMode) tracking.Track();

  state = FindDialogState(dialog);
  if (state) {
    state->modal = 1;
    state->ownerWasEnabled = disabledOwner ? 1 : 0;
  }
  bool visible = IsWindowVisible(dialog) != 0;
  bool idleSent = false;
  bool quit = false;
  MSG msg;
  while ((state = FindDialogState(dialog)) && state->running && IsWindow(dialog)) {
    bool idle = true;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      idleSent = false;
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int16_t(msg.wParam));
        quit = true;
        break;
      }
      bool ended = false;
      bool handled = false;
      if (menuMode) {
        if (msg.message == WM_TIMER && msg.hwnd == dialog && msg.wParam == kTrackTimer) {
          tracking.Track();
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
          EndModalDialog(dialog, *state, IDCANCEL);
          ended = handled = true;
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
          if (!HandleDialogKey(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
          }
          if ((state = FindDialogState(dialog)) && state->running)
            EndModalDialog(dialog, *state, IDCANCEL);
          ended = handled = true;
        } else if (tracking.captured && IsButtonDown(msg.message)) {
          POINT screen{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
          if (IsClientButtonDown(msg.message)) ClientToScreen(dialog, &screen);
          HWND under = WindowFromPoint(screen);
          if (under && under != dialog && !IsChild(dialog, under)) {
            LPARAM lp = msg.lParam;
            if (IsClientButtonDown(msg.message)) {
              POINT local = screen;
              ScreenToClient(under, &local);
              lp = MAKELPARAM(local.x, local.y);
            }
            PostMessage(under, msg.message, msg.wParam, lp);
          }
          EndModalDialog(dialog, *state, IDCANCEL);
          ended = handled = true;
        } else if (msg.message == WM_MOUSEMOVE && tracking.captured) {
          tracking.Track();
        }
      }
      if (!handled && !HandleDialogKey(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      // Peek again at once, except after these two, which fall through to
      // the idle step.
      idle = ended || msg.message == 0x0118 || (!visible && msg.message == WM_SYSKEYDOWN);
    }
    if (!idle) continue;
    if (!IsWindow(dialog)) break;
    if (!visible) {
      ShowWindow(dialog, SW_SHOWNORMAL);
      RedrawWindow(dialog, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
      visible = true;
    } else if (owner && IsWindow(owner) && !idleSent) {
      SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dialog, 0));
      idleSent = true;
    } else if ((state = FindDialogState(dialog)) && state->running) {
      WaitMessage();
    }
  }
  tracking.Stop();
  state = FindDialogState(dialog);
  int16_t result = state ? state->defaultId : int16_t(-1);
  // Nobody confirmed a dialog that a quit message ended: the caller gets
  // Cancel. The owner is usable again in every case, also after a quit and
  // after a dialog ended before its loop began.
  if (quit) result = IDCANCEL;
  if (disabledOwner && IsWindow(owner) && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

void EndModalDialog(HWND dialog, DialogState& state, int16_t result) {
  bool active = GetActiveWindow() == dialog;
  HWND parent = GetParent(dialog);
  if (parent && state.ownerWasEnabled == 1) EnableWindow(parent, TRUE);
  state.running = 0;
  state.defaultId = result;
  HWND focus = GetFocus();
  if (active && focus && (focus == dialog || IsChild(dialog, focus))) SetFocus(dialog);
  SetWindowPos(dialog, 0, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  if (active && parent) {
    SetActiveWindow(parent);
  } else if (GetActiveWindow() == dialog) {
    SetActiveWindow(0);
    SetFocus(0);
  }
}

}  // namespace quilmar

using namespace quilmar;

namespace {

RECT RectOrEmpty(const RECT* r) {
  return r ? *r : RECT{0, 0, 0, 0};
}

}  // namespace

WINAPI_BEGIN

HWND QMCREATEDIALOG(HINSTANCE instance, HWND parent, LPCSTR templateName, const RECT* rect,
                    DLGPROC dialogProc, LPARAM lParam) {
  if (parent && !IsWindow(parent)) return 0;
  return CreateDialogFromTemplate(instance, parent, parent, templateName, RectOrEmpty(rect),
                                  dialogProc, lParam);
}

int16_t QMDIALOGBOX(HINSTANCE instance, HWND owner, LPCSTR templateName, const RECT* rect,
                    DLGPROC dialogProc, LPARAM lParam) {
  return RunModalDialog(instance, owner, templateName, RectOrEmpty(rect), false, dialogProc,
                        lParam);
}

int16_t QMMENUDIALOG(HINSTANCE instance, HWND owner, LPCSTR templateName, uint16_t flags,
                     const RECT* rect, DLGPROC dialogProc, LPARAM lParam) {
  RECT r = RectOrEmpty(rect);
  int16_t x = (flags & 0x10)   ? int16_t((int32_t(r.left) + r.right) / 2)
              : (flags & 0x20) ? r.right
                               : r.left;
  int16_t y = (flags & 0x01)   ? int16_t((int32_t(r.top) + r.bottom) / 2)
              : (flags & 0x02) ? r.bottom
                               : r.top;
  // An area of no size at the anchor: the dialog item's own alignment puts
  // the dialog's start, centre or end on it.
  RECT anchor{x, y, x, y};
  return RunModalDialog(instance, owner, templateName, anchor, true, dialogProc, lParam);
}

int16_t QMENDDIALOG(HWND dialog, int16_t result) {
  DialogState* state = FindDialogState(dialog);
  if (!state) return 0;
  EndModalDialog(dialog, *state, result);
  return 1;
}

HWND QMCREATESUBDIALOG(HINSTANCE instance, HWND dialog, uint16_t placeholderId, LPCSTR templateName,
                       DLGPROC dialogProc, LPARAM lParam) {
  LayoutTable* table = DialogTable(dialog);
  FoundItem f = FindLayoutItem(table, placeholderId);
  if (!f.item || !f.group || !f.groupWindow) return 0;
  if (SubDialogNesting(dialog) >= kMaxSubDialogNesting) return 0;
  const LayoutItem& g = *f.group;
  RECT area;
  int32_t left = (g.flags & LIF_OWNWINDOW) ? 0 : int32_t(g.x) + g.frameLeft;
  int32_t top = (g.flags & LIF_OWNWINDOW) ? 0 : int32_t(g.y) + g.frameTop;
  left += g.marginX;
  top += g.marginY;
  int32_t width = int32_t(g.cx) - g.frameLeft - g.frameRight - 2 * int32_t(g.marginX);
  int32_t height = int32_t(g.cy) - g.frameTop - g.frameBottom - 2 * int32_t(g.marginY);
  auto c16 = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
  area = {c16(left), c16(top), c16(left + std::max<int32_t>(width, 0)),
          c16(top + std::max<int32_t>(height, 0))};
  HWND sub = CreateDialogFromTemplate(instance, f.groupWindow, f.groupWindow, templateName, area,
                                      dialogProc, lParam);
  if (!sub) return 0;
  LayoutTable* subTable = DialogTable(sub);
  table = DialogTable(dialog);  // the sub-dialog's creation may have run the dialog's code
  f = FindLayoutItem(table, placeholderId);
  bool rebuilt = false;
  if (subTable && subTable->Root() && f.item &&
      !platform::ShouldFail(platform::FAULT_GLOBAL_ALLOC)) {
    try {
      table->slots.insert(table->slots.begin() + f.slot, subTable->Root());
      ComputeTableEnds(*table);
      rebuilt = true;
    } catch (const std::bad_alloc&) {
      rebuilt = false;
    }
  }
  if (!rebuilt) {
    DestroyWindow(sub);
    return 0;
  }
  // The keyboard follows the windows' order: the sub-dialog comes where its
  // slot is, before the windows of the items after the placeholder.
  int slot = SlotOf(table, subTable->Root());
  HWND next = 0;
  for (size_t i = size_t(slot) + 1; i < table->slots.size() && !next; ++i) {
    LayoutItem* it = table->slots[i];
    if (it && it->window && GetParent(it->window) == f.groupWindow) next = it->window;
  }
  if (next) {
    HWND after = GetWindow(next, GW_HWNDPREV);
    if (after != sub)
      SetWindowPos(sub, after ? after : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return sub;
}

int16_t QMDESTROYSUBDIALOG(HWND dialog, uint16_t subDialogId) {
  LayoutTable* table = DialogTable(dialog);
  FoundItem f = FindLayoutItem(table, subDialogId);
  if (!f.item || !f.item->window) return 0;
  HWND sub = f.item->window;
  LayoutTable* subTable = DialogTable(sub);
  if (!subTable || subTable->Root() != f.item) return 0;
  table->slots.erase(table->slots.begin() + f.slot);
  ComputeTableEnds(*table);
  QMONDESTROYDIALOG(sub);
  DestroyWindow(sub);
  return 1;
}

int16_t QMONDESTROYDIALOG(HWND dialog) {
  LayoutTable* table = DialogTable(dialog);
  if (!table) return 0;
  // A sub-dialog going away leaves its parent's table.
  for (HWND p = GetParent(dialog); p; p = GetParent(p)) {
    LayoutTable* parent = DialogTable(p);
    if (!parent) continue;
    int slot = SlotOf(parent, table->Root());
    if (slot > 0) {
      parent->slots.erase(parent->slots.begin() + slot);
      ComputeTableEnds(*parent);
      break;
    }
  }
  // Sub-dialogs inside this one keep their own tables until their own
  // WM_DESTROY; their slots here go with this table.
  FreeDialogState(dialog);
  RemoveDialogTable(dialog);
  FreeLayoutTable(table);
  return 1;
}

WINAPI_END
