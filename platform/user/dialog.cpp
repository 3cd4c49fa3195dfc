// The dialog manager: DefDlgProc, the keyboard interface of IsDialogMessage
// (the message-filter hook first, then Tab, arrows, Enter, Esc and
// mnemonics, asking controls WM_GETDLGCODE), RT_DIALOG templates, modal and
// modeless dialogs, and message boxes.
//
// Sections: dialog records; tab and group navigation; IsDialogMessage;
// DefDlgProc; templates and creation; the modal loop; message boxes.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/module.h"
#include "platform/user/controls.h"
#include "platform/user/ctlutil.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/font.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Per-dialog record, kept in s_dialogs under the window handle. Template creation,
// RegisterDialogState or DM_SETDEFID makes it, and DialogWindowDestroyed drops it. A window can
// lack one, so users of State must handle null. ownFont tells whether the record must delete font
// when the window goes.
struct DlgState {
  int16_t defId = IDOK;
  bool ended = false;
  int result = 0;
  HWND savedFocus = 0;
  HFONT font = 0;
  bool ownFont = false;
};
// Map nodes stay in place while other dialogs add or remove records, so a pointer from State holds
// until that dialog's own record is erased.
std::map<HWND, DlgState> s_dialogs;
// Set only around the CreateWindowEx call of a template dialog, so that DefDlgProc can install the
// procedure while the window is still being created.
DLGPROC s_creatingProc = nullptr;

DlgState* State(HWND dlg) {
  auto it = s_dialogs.find(dlg);
  return it == s_dialogs.end() ? nullptr : &it->second;
}

// With a message, the control can answer for that one key; with null, it describes its kind in
// general.
DWORD Code(HWND hwnd, const MSG* msg) {
  return DWORD(SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, LPARAM(msg)));
}

bool Eligible(Window* c) {
  return (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED);
}

// The direct child of dlg that holds hwnd (hwnd itself when it is one).
Window* ChildOf(Window* dlg, HWND hwnd) {
  Window* w = Win(hwnd);
  while (w && w->parent && w->parent != dlg) w = w->parent;
  // The climb also stops at a window with no parent, so this test separates a real descendant of
  // dlg from an unrelated window.
  return w && w->parent == dlg ? w : nullptr;
}

bool IsPushButton(HWND hwnd) {
  return (Code(hwnd, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Moves the default-button look along with the focus.
void UpdateDefault(HWND dlg, HWND oldFocus, HWND newFocus) {
  // The look follows the focus onto a push button, and returns to the dialog's default id when the
  // focus leaves push buttons. Moves between two other controls change nothing.
  if (oldFocus == newFocus) return;
  Window* d = Win(dlg);
  if (!d) return;
  bool newPush = newFocus && IsPushButton(newFocus);
  bool oldPush = oldFocus && IsPushButton(oldFocus);
  if (!newPush && !oldPush) return;
  // Every child is cleared first, so that no second button keeps the default look once the target
  // gets it.
  for (Window* c : d->children)
    if (Code(c->handle, nullptr) & DLGC_DEFPUSHBUTTON)
      SendMessage(c->handle, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  HWND target = newPush ? newFocus : 0;
  if (!target) {
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    // Without DC_HASDEFID in the high word the dialog has named no default, and IDOK stands in.
    int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    target = GetDlgItem(dlg, id);
  }
  // Only a button that reports itself as a non-default push button is restyled; another kind of
  // control with the default id would be damaged by BM_SETSTYLE.
  if (target && IsWindowEnabled(target) && (Code(target, nullptr) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void FocusControl(HWND dlg, HWND ctl) {
  if (!ctl) return;
  // The old focus must be read before SetFocus, since UpdateDefault needs both ends of the move.
  HWND old = GetFocus();
  SetFocus(ctl);
  // The range 0 to -1 selects the whole text, so typing replaces what an edit control held.
  if (Code(ctl, nullptr) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, -1));
  UpdateDefault(dlg, old, ctl);
}

// Finds the control whose label marks ch and activates it. Returns true when the key is used up,
// and false when nothing matched, which lets DialogMessage pass the key on.
bool ActivateMnemonic(HWND dlg, HWND from, char ch) {
  Window* d = Win(dlg);
  if (!d || d->children.empty()) return false;
  ch = char(AnsiLowerChar(uint8_t(ch)));
  auto& kids = d->children;
  Window* start = ChildOf(d, from);
  size_t i0 = start ? size_t(std::find(kids.begin(), kids.end(), start) - kids.begin()) : 0;
  // The search starts after the control that has the key and wraps round to end on it, so repeated
  // presses cycle through controls sharing a letter. With three children and i0 = 1, the order is
  // 2, 0, 1.
  for (size_t n = 1; n <= kids.size(); ++n) {
    Window* c = kids[(i0 + n) % kids.size()];
    if (!(c->style & WS_VISIBLE)) continue;
    DWORD code = Code(c->handle, nullptr);
    // The text of a control that takes characters is its content, not a label, so an ampersand in
    // it must not count.
    if (code & DLGC_WANTCHARS) continue;
    if (Mnemonic(c->text) != ch) continue;
    HWND target = c->handle;
    // A label cannot act itself: it hands the key to the next tab stop after it, and the code is
    // asked again because the target is now another control.
    if (code & DLGC_STATIC) {
      target = GetNextDlgTabItem(dlg, target, FALSE);
      if (!target) return true;
      code = Code(target, nullptr);
    }
    if (!IsWindowEnabled(target)) continue;
    // A push button fires its command without taking the focus.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      SendMessage(dlg, WM_COMMAND, WPARAM(GetDlgCtrlID(target)), MAKELPARAM(target, BN_CLICKED));
      return true;
    }
    FocusControl(dlg, target);
    // Check boxes and radio buttons get a simulated click, so the control runs its own state
    // change and notification.
    if (code & DLGC_BUTTON) {
      SendMessage(target, WM_LBUTTONDOWN, 0, 0);
      SendMessage(target, WM_LBUTTONUP, 0, 0);
    }
    return true;
  }
  return false;
}

}  // namespace

char Mnemonic(const std::string& text) {
  // A doubled ampersand is a literal one and is skipped as a pair: "Save && E&xit" gives 'x'.
  // Writing the bound as i + 1 < size copes with empty text and ignores an ampersand at the very
  // end.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return char(AnsiLowerChar(uint8_t(text[i + 1])));
  }
  return 0;
}

// Gives a window not built from a template its record. RunModal leaves at once for a window
// without one, so this must come before the loop.
void RegisterDialogState(HWND dlg, int16_t defId) {
  s_dialogs[dlg].defId = defId;
}

void DialogWindowDestroyed(HWND hwnd) {
  auto it = s_dialogs.find(hwnd);
  if (it == s_dialogs.end()) return;
  // Only a font made for this dialog is deleted; one that is merely recorded belongs to someone
  // else.
  if (it->second.ownFont && it->second.font) DeleteObject(it->second.font);
  s_dialogs.erase(it);
}

// ---------------------------------------------------------------------------
// DefDlgProc's own work.

LRESULT DefDlgWork(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = w->handle;
  DlgState* st = State(hwnd);
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      // The colour is asked for by message rather than computed here, so the dialog procedure gets
      // the chance to supply its own brush.
      LRESULT b = SendMessage(hwnd, WM_CTLCOLOR, wp, MAKELPARAM(hwnd, CTLCOLOR_DLG));
      FillWithBrush(HDC(wp), rc, b ? HBRUSH(b) : SysBrush(COLOR_WINDOW));
      return 1;
    }
    case WM_CTLCOLOR:
      return DefCtlColor(HDC(wp), HIWORD(lp));
    case DM_GETDEFID:
      // A zero answer has no DC_HASDEFID in its high word, which sends the callers to IDOK.
      return st ? MAKELRESULT(st->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID: {
      // A window made of the dialog class directly, without a template, keeps
      // its default id too.
      if (!st) st = &s_dialogs[hwnd];
      // The old button has to be looked up before defId is overwritten. If both ids are the same,
      // the button loses the default look and gets it straight back.
      HWND oldDef = GetDlgItem(hwnd, st->defId), newDef = GetDlgItem(hwnd, int(wp));
      st->defId = int16_t(wp);
      if (oldDef && (Code(oldDef, nullptr) & DLGC_DEFPUSHBUTTON))
        SendMessage(oldDef, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      if (newDef && (Code(newDef, nullptr) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(newDef, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      HWND focus = GetFocus();
      HWND target;
      // The low word of lp decides how wp is read: as the handle of the control when set,
      // otherwise as a direction, where nonzero means backwards.
      if (LOWORD(lp))
        target = HWND(wp);
      else if (!focus || !IsChild(hwnd, focus))
        target = GetNextDlgTabItem(hwnd, 0, FALSE);
      else
        target = GetNextDlgTabItem(hwnd, focus, wp != 0);
      FocusControl(hwnd, target);
      return 1;
    }
    case WM_GETFONT:
      return st ? st->font : 0;
    case WM_SETFOCUS: {
      // The saved control may have been destroyed or moved elsewhere since, so it is checked
      // before use; the first tab stop takes its place.
      HWND target = st && Win(st->savedFocus) && IsChild(hwnd, st->savedFocus)
                        ? st->savedFocus
                        : GetNextDlgTabItem(hwnd, 0, FALSE);
      if (target) FocusControl(hwnd, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = GetFocus();
        // Remembered as the dialog loses activation, so that WM_SETFOCUS and the next activation
        // can return to the same control.
        if (st && f && IsChild(hwnd, f)) st->savedFocus = f;
        return 0;
      }
      if (st && Win(st->savedFocus) && IsChild(hwnd, st->savedFocus)) {
        // Plain SetFocus, not FocusControl, so coming back to the dialog does not itself select
        // the whole text of an edit control.
        SetFocus(st->savedFocus);
        return 0;
      }
      return DefProc(w, msg, wp, lp);
    // Closing does not destroy the dialog: it becomes a posted IDCANCEL command, which the dialog
    // procedure answers. A disabled Cancel button blocks it with a beep; a missing one does not.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_INITDIALOG:
      return 0;
    case WM_NCDESTROY: {
      // Default handling runs first, while the record and its font still exist.
      LRESULT r = DefProc(w, msg, wp, lp);
      DialogWindowDestroyed(hwnd);
      return r;
    }
    default:
      return DefProc(w, msg, wp, lp);
  }
}

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefDlgProc(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------------------
// Templates.

namespace {

// One control as read from the template, with position and size in dialog units. Its caption is
// either text or, when textIsId is set, the number textId.
struct ItemTemplate {
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  DWORD style = 0;
  std::string cls;
  std::string text;
  bool textIsId = false;
  uint16_t textId = 0;
  std::vector<uint8_t> extra;
};

// The parsed template, holding its own copies of strings and item data. Geometry is in dialog
// units, and points and face are filled only under DS_SETFONT.
struct DialogTemplate {
  DWORD style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string menu, cls, caption, face;
  uint16_t menuId = 0;
  uint16_t points = 0;
  std::vector<ItemTemplate> items;
};

// A bounded cursor over the template bytes. The first read past the end clears ok, and later
// numbers come back as zero, so the parser can read straight on and test ok at the end.
struct Reader {
  const uint8_t* p;
  size_t n, at = 0;
  bool ok = true;
  bool Take(void* out, size_t k) {
    if (!ok || at + k > n) return ok = false;
    memcpy(out, p + at, k);
    at += k;
    return true;
  }
  uint8_t Byte() {
    uint8_t v = 0;
    Take(&v, 1);
    return v;
  }
  uint16_t Word() {
    uint16_t v = 0;
    Take(&v, 2);
    return v;
  }
  DWORD Dword() {
    DWORD v = 0;
    Take(&v, 4);
    return v;
  }
  std::string String() {
    std::string s;
    while (ok) {
      // Running out of data before the terminating zero is a failure, not the end of the string.
      if (at >= n) {
        ok = false;
        break;
      }
      char c = char(p[at++]);
      if (!c) break;
      s.push_back(c);
    }
    return s;
  }
  // A name: 0xFF and a 16-bit number, or a string.
  std::string Name(uint16_t* id) {
    *id = 0;
    if (at < n && p[at] == 0xFF) {
      ++at;
      *id = Word();
      return {};
    }
    return String();
  }
};

// Reads the header and then count items, strictly in storage order: each field's position depends
// on the lengths before it, so none may be skipped or swapped. Returns false for truncated data or
// an unknown class code.
bool ParseTemplate(const uint8_t* bytes, size_t size, DialogTemplate& t) {
  Reader r{bytes, size};
  t.style = r.Dword();
  uint8_t count = r.Byte();
  t.x = int16_t(r.Word());
  t.y = int16_t(r.Word());
  t.cx = int16_t(r.Word());
  t.cy = int16_t(r.Word());
  t.menu = r.Name(&t.menuId);
  // A class given by number is read past and dropped; cls stays empty, and the dialog gets the
  // standard class.
  uint16_t unused;
  t.cls = r.Name(&unused);
  t.caption = r.String();
  if (t.style & DS_SETFONT) {
    t.points = r.Word();
    t.face = r.String();
  }
  for (int i = 0; i < count && r.ok; ++i) {
    ItemTemplate it;
    it.x = int16_t(r.Word());
    it.y = int16_t(r.Word());
    it.cx = int16_t(r.Word());
    it.cy = int16_t(r.Word());
    it.id = r.Word();
    it.style = r.Dword();
    // A first byte with the high bit set is a code for a built-in class, not the start of a name:
    // 0x81 gives index 1, "edit".
    if (r.at < size && (bytes[r.at] & 0x80)) {
      static const char* const kPredefined[] = {"button",  "edit",      "static",
                                                "listbox", "scrollbar", "combobox"};
      uint8_t c = r.Byte();
      if (c < 0x80 || c > 0x85) return false;
      it.cls = kPredefined[c - 0x80];
    } else {
      it.cls = r.String();
    }
    it.text = r.Name(&it.textId);
    // Number zero does not count as a caption id, so such an item simply has empty text.
    it.textIsId = it.text.empty() && it.textId != 0;
    uint8_t extra = r.Byte();
    it.extra.resize(extra);
    if (extra) r.Take(it.extra.data(), extra);
    // The creation data is handed to the item's class as a record of its own
    // (an MDI client reads a CLIENTCREATESTRUCT from it): data shorter than
    // that record is followed by zeros, so that the read stays inside it.
    if (extra) it.extra.resize(std::max<size_t>(extra, sizeof(CLIENTCREATESTRUCT)), 0);
    t.items.push_back(std::move(it));
  }
  return r.ok;
}

// Returns the average character width in the low word and the height in the high word, which are
// the scale for dialog units. A null font means the system font.
DWORD BaseUnits(HFONT font) {
  HDC dc = GetDC(0);
  if (!dc) return MAKELONG(8, 16);
  HGDIOBJ old = SelectObject(dc, font ? font : SystemFont());
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE sz{0, 0};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint(dc, kAlphabet, 52, &sz);
  // The font must be out of the device context before release, since the caller may delete it
  // later.
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // 52 letters are measured, and the halving rounds to nearest: a width of 390 gives 390 / 26 =
  // 15, then (15 + 1) / 2 = 8, for a true average of 7.5.
  int x = sz.cx > 0 ? (sz.cx / 26 + 1) / 2 : tm.tmAveCharWidth;
  int y = tm.tmHeight > 0 ? tm.tmHeight : 16;
  if (x <= 0) x = 8;
  return MAKELONG(x, y);
}

// Builds the dialog hidden, adds its items, sends WM_INITDIALOG and only then shows it. Returns 0
// on failure, or when application code destroyed the dialog along the way.
HWND CreateFromTemplate(HINSTANCE instance, const uint8_t* bytes, size_t size, HWND owner,
                        DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!bytes || !ParseTemplate(bytes, size, t)) return 0;
  // A private dialog class keeps the dialog's window bytes (DLGWINDOWEXTRA),
  // as Windows requires: a class without them (a button, any ordinary window)
  // never passes WM_INITDIALOG or a command to the dialog procedure, so
  // nothing could end a modal loop on it.
  const char* cls = t.cls.empty() ? "#32770" : t.cls.c_str();
  const WndClass* wc = FindClass(cls, instance);
  if (!wc || wc->wndExtra < DLGWINDOWEXTRA) return 0;
  HFONT font = 0;
  bool ownFont = false;
  if (t.style & DS_SETFONT) {
    // Points to pixels at 96 dpi, rounded: 8 points are 11 pixels.
    int pixels = (int(t.points) * 96 + 36) / 72;
    font = CreateFont(-pixels, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, t.face.c_str());
    ownFont = font != 0;
  }
  DWORD units = BaseUnits(font);
  int bx = LOWORD(units), by = HIWORD(units);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the height.
  // With 8 by 16 base units, a 50 by 14 button becomes 100 by 28 pixels.
  auto mx = [&](int v) { return v * bx / 4; };
  auto my = [&](int v) { return v * by / 8; };
  // WS_VISIBLE is held back until the items exist and WM_INITDIALOG has run. The DS_ bits are
  // acted on here and kept from the window style.
  DWORD style = t.style & ~DWORD(WS_VISIBLE | DS_SETFONT | DS_MODALFRAME | DS_ABSALIGN |
                                 DS_SYSMODAL | DS_LOCALEDIT | DS_NOIDLEMSG);
  DWORD exStyle = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  // Position and size are scaled apart, so the width does not vary with the position. With base
  // width 7, x = 1 and cx = 1 give a right edge of 1 + 1 = 2, where scaling the sum would give 3.
  RECT r{int16_t(mx(t.x)), int16_t(my(t.y)), int16_t(mx(t.x) + mx(t.cx)),
         int16_t(my(t.y) + my(t.cy))};
  // The template gives the client area, so the frame, caption and menu are added around it.
  AdjustWindowRectEx(&r, style, t.menuId || !t.menu.empty(), exStyle);
  bool child = (style & WS_CHILD) != 0;
  // Template positions count from the owner's client area, unless DS_ABSALIGN makes them screen
  // positions. A child dialog is already placed relative to its parent.
  if (owner && !(t.style & DS_ABSALIGN) && !child) {
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    OffsetRect(&r, o.x, o.y);
  }
  HMENU menu = 0;
  if (t.menuId)
    menu = LoadMenu(instance, MAKEINTRESOURCE(t.menuId));
  else if (!t.menu.empty())
    menu = LoadMenu(instance, t.menu.c_str());
  s_creatingProc = proc;
  HWND dlg = CreateWindowEx(exStyle, cls, t.caption.c_str(), style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, owner, menu, instance, nullptr);
  s_creatingProc = nullptr;
  if (!dlg) {
    // With no window there is no record to own the font, so it is deleted here; from the next step
    // on, the record takes care of it.
    if (ownFont) DeleteObject(font);
    return 0;
  }
  // Indexing keeps a record that a message during creation may already have made, along with its
  // default id.
  DlgState& st = s_dialogs[dlg];
  st.font = font;
  st.ownFont = ownFont;
  // Stored again for a private class whose window procedure did not pass WM_NCCREATE on to
  // DefDlgProc.
  if (proc) SetWindowPtr(dlg, DWL_DLGPROC, LONG_PTR(proc));
  if (font) SendMessage(dlg, WM_SETFONT, font, FALSE);
  for (const ItemTemplate& it : t.items) {
    // Creating an item can run application code that destroys the dialog, so its existence is
    // tested on each pass.
    if (!IsWindow(dlg)) return 0;
    std::string textId = it.textIsId ? "#" + std::to_string(it.textId) : std::string();
    LPCSTR text = it.textIsId ? textId.c_str() : it.text.c_str();
    HWND item = CreateWindowEx(0, it.cls.c_str(), text, it.style | WS_CHILD, mx(it.x), my(it.y),
                               mx(it.cx), my(it.cy), dlg, HMENU(it.id), instance,
                               it.extra.empty() ? nullptr : const_cast<uint8_t*>(it.extra.data()));
    if (!item) {
      // One item that cannot be created abandons the whole dialog, including the items already
      // made.
      DestroyWindow(dlg);
      return 0;
    }
    if (font) SendMessage(item, WM_SETFONT, font, FALSE);
    // The button with the default style sets the dialog's default id; if several have it, the last
    // one wins.
    if (IsPushButton(item) && (Code(item, nullptr) & DLGC_DEFPUSHBUTTON)) st.defId = int16_t(it.id);
  }
  if (!IsWindow(dlg)) return 0;
  HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
  // A nonzero answer asks for the default focus; zero means the procedure has set the focus
  // itself. The first tab stop is looked up again because the procedure may have hidden or
  // disabled controls.
  if (SendMessage(dlg, WM_INITDIALOG, first, param) && IsWindow(dlg)) {
    first = GetNextDlgTabItem(dlg, 0, FALSE);
    if (first) FocusControl(dlg, first);
  }
  if (!IsWindow(dlg)) return 0;
  if ((t.style & WS_VISIBLE) && !IsWindowVisible(dlg)) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  return dlg;
}

bool FindTemplate(HINSTANCE instance, LPCSTR name, const uint8_t** bytes, size_t* size) {
  const ResourceEntry* e = FindResourceEntry(instance, RT_DIALOG, name);
  if (!e) return false;
  *bytes = e->data;
  *size = e->size;
  return true;
}

void SendIdle(HWND owner, UINT kind, HWND box) {
  if (Win(owner)) SendMessage(owner, WM_ENTERIDLE, WPARAM(kind), MAKELPARAM(box, 0));
}

}  // namespace

BOOL DialogMessage(HWND dlg, LPMSG msg, int filterCode);

// The modal loop of dialogs and message boxes: shows the box once the queue
// is first empty, tells the owner once per idle spell (WM_ENTERIDLE with
// MSGF_DIALOGBOX for both), then waits. The message-filter hook sees the
// loop's messages with filterCode (MSGF_MESSAGEBOX for a message box).
int RunModal(HWND dlg, HWND owner, int filterCode, bool sendIdle) {
  // An owner that was already disabled must stay so afterwards, hence the note of its state before
  // the change.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  const bool boxWasEnabled = IsWindowEnabled(dlg) != 0;
  const HWND focus = GetFocus();
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // The box takes the input, whatever the owner did with the popups it owns as it was disabled
  // (a frame that freezes its floating palettes with itself freezes the new box too, and the
  // control the box had given the focus loses it).
  if (boxWasEnabled && IsWindow(dlg) && !IsWindowEnabled(dlg)) {
    EnableWindow(dlg, TRUE);
    if (focus && IsWindow(focus) && (focus == dlg || IsChild(dlg, focus)) && GetFocus() != focus) {
      SetFocus(focus);
    }
  }
  bool idleSent = false;
  // Stays -1 if the window vanishes without EndDialog.
  int result = -1;
  MSG msg;
  for (;;) {
    // Looked up anew on each pass, because a dispatched message can destroy the dialog and its
    // record.
    DlgState* st = State(dlg);
    if (!st || !IsWindow(dlg)) break;
    // Tested before a message is taken, so an EndDialog call made during WM_INITDIALOG ends the
    // loop on its first pass.
    if (st->ended) {
      result = st->result;
      break;
    }
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      idleSent = false;
      if (msg.message == WM_QUIT) {
        // The quit message has been removed from the queue, so it is posted again for the outer
        // message loop to end too.
        PostQuitMessage(int(msg.wParam));
        result = st->defId;
        break;
      }
      if (!DialogMessage(dlg, &msg, filterCode)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      continue;
    }
    if (!IsWindowVisible(dlg)) {
      ShowWindow(dlg, SW_SHOWNORMAL);
      UpdateWindow(dlg);
      continue;
    }
    if (sendIdle && owner && !idleSent) {
      idleSent = true;
      SendIdle(owner, MSGF_DIALOGBOX, dlg);
      // The owner's handler may have posted messages or ended the dialog, so everything is tested
      // again before waiting.
      continue;
    }
    WaitMessage();
  }
  // The owner is enabled before the box is destroyed; were it still disabled, activation could
  // pass to another window.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(owner) && GetActiveWindow() == dlg) SetActiveWindow(owner);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

WINAPI_BEGIN

LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Win(hwnd);
  if (!w) return 0;
  // The size test makes sure the window bytes can hold the procedure pointer. Storing it at
  // WM_NCCREATE lets the dialog procedure see this message and those that follow during creation.
  if (msg == WM_NCCREATE && s_creatingProc && w->extra.size() >= DWL_DLGPROC + 8)
    SetWindowPtr(hwnd, DWL_DLGPROC, LONG_PTR(s_creatingProc));
  DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowPtr(hwnd, DWL_DLGPROC));
  if (proc) {
    // Cleared first, so a handled message for which the procedure sets no result returns 0.
    SetWindowLong(hwnd, DWL_MSGRESULT, 0);
    BOOL handled = proc(hwnd, msg, wp, lp);
    // The procedure may have destroyed the window, and w must not be used after that.
    if (!Win(hwnd)) return 0;
    if (handled) {
      // For these messages the procedure's return value is itself the answer, such as a brush or a
      // comparison; for others it only says "handled", and the answer lies in DWL_MSGRESULT.
      switch (msg) {
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
          return handled;
        default:
          return GetWindowLong(hwnd, DWL_MSGRESULT);
      }
    }
  }
  return DefDlgWork(w, msg, wp, lp);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                               DLGPROC proc, LPARAM param) {
  // An in-memory template carries no length: it is read up to its own end.
  return CreateFromTemplate(instance, static_cast<const uint8_t*>(dialogTemplate), 0xFFFF, owner,
                            proc, param);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const uint8_t* bytes;
  size_t size;
  if (!FindTemplate(instance, name, &bytes, &size)) return 0;
  return CreateFromTemplate(instance, bytes, size, owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const uint8_t* bytes;
  size_t size;
  if (!FindTemplate(instance, name, &bytes, &size)) return -1;
  if (owner && !IsWindow(owner)) return -1;
  // A control or child window given as owner is replaced by its top-level window, so the modal
  // loop disables the whole frame.
  if (owner) owner = TopLevelOf(Win(owner))->handle;
  HWND dlg = CreateFromTemplate(instance, bytes, size, owner, proc, param);
  if (!dlg) return -1;
  return RunModal(dlg, owner, MSGF_DIALOGBOX, true);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc,
                           LPARAM param) {
  const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(dialogTemplate));
  if (!bytes) return -1;
  DWORD size = GlobalSize(dialogTemplate);
  if (owner && !IsWindow(owner)) {
    GlobalUnlock(dialogTemplate);
    return -1;
  }
  if (owner) owner = TopLevelOf(Win(owner))->handle;
  HWND dlg = CreateFromTemplate(instance, bytes, size, owner, proc, param);
  // The lock is needed only while the template is read and the items are made, so it is released
  // before the modal loop runs.
  GlobalUnlock(dialogTemplate);
  if (!dlg) return -1;
  return RunModal(dlg, owner, MSGF_DIALOGBOX, true);
}

// Only marks the dialog as ended and hides it. The window still exists on return, and RunModal
// picks up the result on its next pass.
void EndDialog(HWND dlg, int result) {
  DlgState* st = State(dlg);
  if (!st) return;
  st->ended = true;
  st->result = result;
  // A modeless dialog is hidden; the modal loop destroys a modal one.
  Window* w = Win(dlg);
  // The owner is enabled before the dialog is hidden, so that it can take over the activation.
  if (w && w->owner && Win(w->owner) && !IsWindowEnabled(w->owner)) EnableWindow(w->owner, TRUE);
  SetWindowPos(dlg, 0, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

HWND GetDlgItem(HWND dlg, int id) {
  Window* d = Win(dlg);
  if (!d) return 0;
  // Looks at direct children only, and the first match wins. Just the low 16 bits of id count, so
  // -1 finds an item with id 0xFFFF.
  for (Window* c : d->children)
    if (int(c->id) == (id & 0xFFFF)) return c->handle;
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Win(hwnd);
  return w && !IsTopLevel(w) ? int(w->id) : 0;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dlg, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
  if (HWND item = GetDlgItem(dlg, id)) SetWindowText(item, text);
}

int GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size) {
  HWND item = GetDlgItem(dlg, id);
  if (!item) {
    // A missing item leaves an empty string, not the buffer's old content.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return GetWindowText(item, buffer, size);
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  char buf[16];
  wsprintf(buf, isSigned ? "%d" : "%u", value);
  SetDlgItemText(dlg, id, buf);
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
  char buf[32];
  // Cleared up front, so each early return below reports failure.
  if (translated) *translated = FALSE;
  if (!GetDlgItemText(dlg, id, buf, sizeof buf)) return 0;
  const char* p = buf;
  while (*p == ' ') ++p;
  bool neg = false;
  if (isSigned && *p == '-') {
    neg = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  int32_t v = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    // Checking after each digit keeps v far from overflowing. The signed limit is 32768 so that
    // "-32768" passes; a positive 32768 is turned away after the sign is applied.
    if (v > (isSigned ? 32768 : 65535)) return 0;
  }
  while (*p == ' ') ++p;
  // Spaces may follow the number, but any other character makes the whole text invalid.
  if (*p) return 0;
  if (neg) v = -v;
  if (isSigned && v > 32767) return 0;
  if (translated) *translated = TRUE;
  return UINT(v);
}

void CheckDlgButton(HWND dlg, int id, UINT check) {
  SendDlgItemMessage(dlg, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  return UINT(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dlg, int first, int last, int check) {
  for (int id = first; id <= last; ++id) SendDlgItemMessage(dlg, id, BM_SETCHECK, id == check, 0);
}

// Walks the direct children in order, wrapping at the ends, to the next visible, enabled tab stop.
// If there is none, it returns the current child, or 0 without one.
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  Window* d = Win(dlg);
  if (!d || d->children.empty()) return 0;
  auto& kids = d->children;
  size_t n = kids.size();
  Window* cur = ctl ? ChildOf(d, ctl) : nullptr;
  // With no current control, the start is chosen so that the first step lands on the first child
  // going forwards, or on the last going backwards.
  size_t i0 = cur ? size_t(std::find(kids.begin(), kids.end(), cur) - kids.begin())
                  : (previous ? 0 : n - 1);
  for (size_t step = 1; step <= n; ++step) {
    // Adding n before subtracting keeps the unsigned index from wrapping below zero.
    size_t i = previous ? (i0 + n - step) % n : (i0 + step) % n;
    Window* c = kids[i];
    if ((c->style & WS_TABSTOP) && Eligible(c)) return c->handle;
  }
  return cur ? cur->handle : 0;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  Window* d = Win(dlg);
  if (!d || d->children.empty()) return 0;
  auto& kids = d->children;
  Window* cur = ctl ? ChildOf(d, ctl) : kids.front();
  if (!cur) return 0;
  size_t at = size_t(std::find(kids.begin(), kids.end(), cur) - kids.begin());
  // The group runs from the WS_GROUP item at or before the control to the
  // item before the next WS_GROUP one.
  size_t first = at;
  while (first > 0 && !(kids[first]->style & WS_GROUP)) --first;
  size_t last = at;
  while (last + 1 < kids.size() && !(kids[last + 1]->style & WS_GROUP)) ++last;
  size_t count = last - first + 1;
  for (size_t step = 1; step <= count; ++step) {
    size_t off = at - first;
    // The offset wraps within the group. For a group at indexes 2 to 4, going forwards from 4
    // gives 2 + (2 + 1) % 3 = 2.
    size_t i = first + (previous ? (off + count - step) % count : (off + step) % count);
    if (Eligible(kids[i])) return kids[i]->handle;
  }
  return cur->handle;
}

DWORD GetDialogBaseUnits(void) {
  static DWORD units = 0;
  if (!units) units = BaseUnits(0);
  return units;
}

void MapDialogRect(HWND dlg, LPRECT rect) {
  if (!rect) return;
  DlgState* st = State(dlg);
  // Uses the dialog's own font when it has one, so the result matches how CreateFromTemplate
  // placed the items.
  DWORD u = st && st->font ? BaseUnits(st->font) : GetDialogBaseUnits();
  int bx = LOWORD(u), by = HIWORD(u);
  rect->left = int16_t(rect->left * bx / 4);
  rect->right = int16_t(rect->right * bx / 4);
  rect->top = int16_t(rect->top * by / 8);
  rect->bottom = int16_t(rect->bottom * by / 8);
}

BOOL IsDialogMessage(HWND dlg, LPMSG msg) {
  return DialogMessage(dlg, msg, MSGF_DIALOGBOX);
}

WINAPI_END

BOOL platform::user::DialogMessage(HWND dlg, LPMSG msg, int filterCode) {
  // FALSE means the message is not for this dialog and the caller must dispatch it; TRUE means it
  // has been dealt with, dispatching included.
  if (!msg || !IsWindow(dlg)) return FALSE;
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
  if (CallMsgFilter(msg, filterCode)) return TRUE;
  HWND focus = GetFocus();
  bool shift = GetKeyState(VK_SHIFT) < 0;
  if (msg->message == WM_KEYDOWN) {
    DWORD code = Code(msg->hwnd, msg);
    switch (msg->wParam) {
      case VK_TAB:
        // Leaving the switch sends the key on to the control through the dispatch at the end.
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        FocusControl(dlg, GetNextDlgTabItem(dlg, focus, shift));
        return TRUE;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
        bool prev = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(dlg, focus, prev);
        // With nowhere else to go in the group, the key is used up without moving the focus.
        if (!next || next == focus) return TRUE;
        FocusControl(dlg, next);
        DWORD nc = Code(next, nullptr);
        // An automatic radio button reached by arrow is also clicked, so the choice moves with the
        // focus. One already checked is left alone.
        if ((nc & DLGC_RADIOBUTTON) &&
            (GetWindowLong(next, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON &&
            SendMessage(next, BM_GETCHECK, 0, 0) == 0) {
          SendMessage(next, WM_LBUTTONDOWN, 0, 0);
          SendMessage(next, WM_LBUTTONUP, 0, 0);
        }
        return TRUE;
      }
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        int id;
        HWND item;
        // A focused push button takes Enter ahead of the dialog's default button.
        if (focus && IsChild(dlg, focus) && IsPushButton(focus)) {
          item = focus;
          id = GetDlgCtrlID(focus);
        } else {
          LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
          id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
          item = GetDlgItem(dlg, id);
        }
        if (item && !IsWindowEnabled(item)) {
          MessageBeep(0);
          return TRUE;
        }
        // Sent even when no control has the id, with a null handle, so a dialog without an OK
        // button still gets the command.
        SendMessage(dlg, WM_COMMAND, WPARAM(id), MAKELPARAM(item, BN_CLICKED));
        return TRUE;
      }
      case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
          MessageBeep(0);
          return TRUE;
        }
        // Sent at once, whereas WM_CLOSE posts the same command.
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return TRUE;
      }
      default:
        break;
    }
  } else if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
    DWORD code = Code(msg->hwnd, msg);
    // Only plain characters can be claimed by the control. Alt+letter is tried as a mnemonic even
    // while an edit control has the focus.
    bool wantsChars = msg->message == WM_CHAR && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS));
    // Alt+letter that names no control goes on to the default handling,
    // which opens the dialog's (or its parent's) menu by its mnemonic.
    if (!wantsChars && msg->wParam != ' ' && msg->wParam > ' ' &&
        ActivateMnemonic(dlg, msg->hwnd, char(msg->wParam)))
      return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
