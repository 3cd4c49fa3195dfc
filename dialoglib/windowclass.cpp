/*
 * Carries each window message from the shared window procedure to a virtual handler on the object
 * that serves the window's class. Register enters the object in a name map, ClassObjectOf moves it
 * from there into the class's extra bytes, and Dispatch stores the message in the object's fields
 * before PreTranslate or Handle runs. The default handlers end in Default, which reads those same
 * fields. Register has to come before the first window of a class, or that window's messages go to
 * DefWindowProc until an entry exists.
 */
#include "dialoglib/windowclass.h"

#include <string>
#include <vector>

#include "dialoglib/libraryreset.h"
#include "dialoglib/wndprocs.h"

namespace quilmar {

namespace {

// Classes registered whose first window has not been seen yet.
struct NameEntry {
  // An owned copy, so the entry doesn't depend on the storage behind the class's GetClassName.
  std::string name;
  CWindowClass* object;
};

// The map is a function-local static, so it is built on first use and also works for a Register
// call made while other static objects are still being constructed.
std::vector<NameEntry>& NameMap() {
  static std::vector<NameEntry> map;
  return map;
}

// Drops only the entries still waiting for a first window; objects already stored in a class's
// extra bytes are not touched.
void ClearNameMap() {
  NameMap().clear();
}

// Ignores case, as Windows does for class names: "Spin" finds an entry named "SPIN". The pointer
// leads into the vector, so it is good only until the next push_back, erase or clear.
NameEntry* FindName(const char* name) {
  for (NameEntry& e : NameMap())
    if (lstrcmpi(e.name.c_str(), name) == 0) return &e;
  return nullptr;
}

// With Hi, splits an lParam into the two 16-bit halves the handlers take: 0x00500003 gives Lo 3
// and Hi 0x50. Both are unsigned.
WORD Lo(LPARAM lp) {
  return LOWORD(lp);
}
WORD Hi(LPARAM lp) {
  return HIWORD(lp);
}

}  // namespace

// A system colour index plus one, cast to a brush, is the form WNDCLASS accepts in place of a real
// brush; there is no GDI object to delete.
HBRUSH CWindowClass::GetBackgroundBrush() {
  return HBRUSH(COLOR_WINDOW + 1);
}
HCURSOR CWindowClass::GetCursor() {
  return LoadCursor(0, IDC_ARROW);
}
HICON CWindowClass::GetIcon() {
  return 0;
}
// Repaints the whole window when its width or height changes. Register keeps only the low 16 bits
// of what an override returns.
DWORD CWindowClass::GetClassStyle() {
  return CS_HREDRAW | CS_VREDRAW;
}
const char* CWindowClass::GetMenuName() {
  return nullptr;
}
int CWindowClass::GetWindowExtra() {
  return 0;
}
// Room for one pointer at offset 0, where ClassObjectOf keeps the object. An override that needs
// more bytes must leave this slot at the front and add to it.
int CWindowClass::GetClassExtra() {
  return int(sizeof(void*));
}
// An override that returns another procedure takes over the work of WNDCLASSPROC, so it must
// itself find the object and call Dispatch for the handlers to run.
WNDPROC CWindowClass::GetWindowProc() {
  return WNDCLASSPROC;
}
// Zero leaves the message to Handle, whose return value then replaces whatever was stored in the
// result.
BOOL CWindowClass::PreTranslate(LRESULT*) {
  return 0;
}
LRESULT CWindowClass::OnUserMessage() {
  return Default();
}

// This default and those below ignore their arguments, because Default passes on the stored
// message. An override that calls its base with changed arguments therefore still gives
// DefWindowProc the original ones; SendSelf is the way to pass different values.
LRESULT CWindowClass::OnCancelMode() {
  return Default();
}
LRESULT CWindowClass::OnChar(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnCharToItem(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnChildActivate() {
  return Default();
}
LRESULT CWindowClass::OnCommand(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnCompareItem(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnCreate(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnCtlColor(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnDeleteItem(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnDestroy() {
  return Default();
}
LRESULT CWindowClass::OnDrawItem(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnEnable(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnEraseBkgnd(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnGetDlgCode() {
  return Default();
}
LRESULT CWindowClass::OnGetFont() {
  return Default();
}
LRESULT CWindowClass::OnGetMinMaxInfo(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnGetText(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnGetTextLength() {
  return Default();
}
LRESULT CWindowClass::OnHScroll(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnInitMenu(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnInitMenuPopup(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnKeyDown(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnKeyUp(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnKillFocus(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnLButtonDblClk(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnLButtonDown(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnLButtonUp(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnMeasureItem(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnMenuSelect(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnMouseActivate(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnMouseMove(WPARAM, LPARAM) {
  return Default();
}
// The coordinates come as unsigned words, so a window moved to x = -5 arrives as 65531; an
// override needs a cast to int16_t to get the sign back.
LRESULT CWindowClass::OnMove(WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnNcActivate(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcCalcSize(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcCreate(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcDestroy() {
  return Default();
}
LRESULT CWindowClass::OnNcHitTest(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcLButtonDblClk(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcLButtonDown(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcLButtonUp(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcMouseMove(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcPaint() {
  return Default();
}
LRESULT CWindowClass::OnNcRButtonDblClk(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcRButtonDown(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnNcRButtonUp(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnPaint() {
  return Default();
}
LRESULT CWindowClass::OnPaletteChanged(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnParentNotify(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnRButtonDblClk(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnRButtonDown(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnRButtonUp(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnSetCursor(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnSetFocus(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnSetFont(WPARAM, WORD) {
  return Default();
}
LRESULT CWindowClass::OnSetRedraw(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnSetText(LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnShowWindow(WPARAM, WORD) {
  return Default();
}
LRESULT CWindowClass::OnSize(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnSysChar(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnSysColorChange() {
  return Default();
}
LRESULT CWindowClass::OnSysCommand(WPARAM, LPARAM) {
  return Default();
}
LRESULT CWindowClass::OnSysKeyDown(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnSysKeyUp(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnTimer(WPARAM) {
  return Default();
}
LRESULT CWindowClass::OnVKeyToItem(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnVScroll(WPARAM, WORD, WORD) {
  return Default();
}
LRESULT CWindowClass::OnVScrollClipboard(WPARAM, WORD, WORD) {
  return Default();
}

ATOM CWindowClass::Register(HINSTANCE instance) {
  // The static's initializer runs once for the whole program, so ClearNameMap is added a single
  // time however many classes are registered.
  static const bool s_resetAdded = (AddLibraryReset(&ClearNameMap), true);
  (void)s_resetAdded;
  // Set before the outcome is known, and overwritten by each call: after registering for a second
  // instance, Instance() gives that one for windows of both.
  m_hInstance = instance;
  WNDCLASS wc{};
  wc.style = UINT(LOWORD(GetClassStyle()));
  wc.lpfnWndProc = GetWindowProc();
  wc.cbClsExtra = GetClassExtra();
  wc.cbWndExtra = GetWindowExtra();
  wc.hInstance = instance;
  wc.hIcon = GetIcon();
  HCURSOR cursor = GetCursor();
  // A null from GetCursor becomes the arrow, so an override can't register a class without a
  // cursor this way.
  wc.hCursor = cursor ? cursor : LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetBackgroundBrush();
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = GetClassName();
  ATOM atom = RegisterClass(&wc);
  // A failed registration leaves the map as it was, so no entry appears for a class this call
  // didn't create.
  if (!atom) return 0;
  // A name still waiting from an earlier registration gets the new object instead of a second
  // entry, which keeps names unique and lets FindName stop at the first match.
  if (NameEntry* e = FindName(wc.lpszClassName))
    e->object = this;
  else
    NameMap().push_back({wc.lpszClassName, this});
  return atom;
}

// Valid only while a message is being dispatched, since it takes the window and parameters from
// the fields Dispatch fills.
LRESULT CWindowClass::Default() {
  return DefWindowProc(m_hwnd, m_message, m_wParam, m_lParam);
}

// Goes through SendMessage, so the new message passes through the window procedure and a nested
// Dispatch before this returns. A handler that sends its own message unconditionally would recurse
// without end.
LRESULT CWindowClass::SendSelf(UINT message, WPARAM wp, LPARAM lp) {
  return SendMessage(m_hwnd, message, wp, lp);
}

// One object serves all windows of its class, so the previous message is kept in locals on the
// stack and put back at the end. If window A's handler sends a message to window B of the same
// class, the inner call sets m_hwnd to B and restores A before the outer handler continues.
LRESULT CWindowClass::Dispatch(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  HWND savedWindow = m_hwnd;
  UINT savedMessage = m_message;
  WPARAM savedW = m_wParam;
  LPARAM savedL = m_lParam;
  m_hwnd = hwnd;
  m_message = message;
  m_wParam = wp;
  m_lParam = lp;
  LRESULT result = 0;
  // A nonzero PreTranslate skips the handler altogether, and the value it stored is returned; if
  // it stored nothing, the result is 0.
  if (!PreTranslate(&result)) result = Handle();
  m_hwnd = savedWindow;
  m_message = savedMessage;
  m_wParam = savedW;
  m_lParam = savedL;
  return result;
}

LRESULT CWindowClass::Handle() {
  const WPARAM w = m_wParam;
  const LPARAM l = m_lParam;
  // Takes everything from WM_USER up, including WM_APP and registered messages, so the switch sees
  // only system messages below it.
  if (m_message >= WM_USER) return OnUserMessage();
  switch (m_message) {
    case WM_CANCELMODE:
      return OnCancelMode();
    case WM_CHAR:
      return OnChar(w, Lo(l), Hi(l));
    case WM_CHARTOITEM:
      return OnCharToItem(w, Lo(l), Hi(l));
    case WM_CHILDACTIVATE:
      return OnChildActivate();
    case WM_COMMAND:
      return OnCommand(w, Lo(l), Hi(l));
    case WM_COMPAREITEM:
      return OnCompareItem(l);
    case WM_CREATE:
      return OnCreate(l);
    case WM_CTLCOLOR:
      return OnCtlColor(w, Lo(l), Hi(l));
    case WM_DELETEITEM:
      return OnDeleteItem(l);
    case WM_DESTROY:
      return OnDestroy();
    case WM_DRAWITEM:
      return OnDrawItem(l);
    case WM_ENABLE:
      return OnEnable(w);
    case WM_ERASEBKGND:
      return OnEraseBkgnd(w);
    case WM_GETDLGCODE:
      return OnGetDlgCode();
    case WM_GETFONT:
      return OnGetFont();
    case WM_GETMINMAXINFO:
      return OnGetMinMaxInfo(l);
    case WM_GETTEXT:
      return OnGetText(w, l);
    case WM_GETTEXTLENGTH:
      return OnGetTextLength();
    case WM_HSCROLL:
      return OnHScroll(w, Lo(l), Hi(l));
    case WM_INITMENU:
      return OnInitMenu(w);
    case WM_INITMENUPOPUP:
      return OnInitMenuPopup(w, Lo(l), Hi(l));
    case WM_KEYDOWN:
      return OnKeyDown(w, Lo(l), Hi(l));
    case WM_KEYUP:
      return OnKeyUp(w, Lo(l), Hi(l));
    case WM_KILLFOCUS:
      return OnKillFocus(w);
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(w, l);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(w, l);
    case WM_LBUTTONUP:
      return OnLButtonUp(w, l);
    case WM_MEASUREITEM:
      return OnMeasureItem(l);
    case WM_MENUSELECT:
      return OnMenuSelect(w, Lo(l), Hi(l));
    case WM_MOUSEACTIVATE:
      return OnMouseActivate(w, Lo(l), Hi(l));
    // Mouse messages pass the lParam whole so that PointOf can sign-extend each half: 0xFFFB0014
    // gives x = 20 and y = -5.
    case WM_MOUSEMOVE:
      return OnMouseMove(w, l);
    case WM_MOVE:
      return OnMove(Lo(l), Hi(l));
    case WM_NCACTIVATE:
      return OnNcActivate(w);
    case WM_NCCALCSIZE:
      return OnNcCalcSize(l);
    case WM_NCCREATE:
      return OnNcCreate(l);
    case WM_NCDESTROY:
      return OnNcDestroy();
    case WM_NCHITTEST:
      return OnNcHitTest(l);
    case WM_NCLBUTTONDBLCLK:
      return OnNcLButtonDblClk(w, l);
    case WM_NCLBUTTONDOWN:
      return OnNcLButtonDown(w, l);
    case WM_NCLBUTTONUP:
      return OnNcLButtonUp(w, l);
    case WM_NCMOUSEMOVE:
      return OnNcMouseMove(w, l);
    case WM_NCPAINT:
      return OnNcPaint();
    case WM_NCRBUTTONDBLCLK:
      return OnNcRButtonDblClk(w, l);
    case WM_NCRBUTTONDOWN:
      return OnNcRButtonDown(w, l);
    case WM_NCRBUTTONUP:
      return OnNcRButtonUp(w, l);
    case WM_PAINT:
      return OnPaint();
    case WM_PALETTECHANGED:
      return OnPaletteChanged(w);
    case WM_PARENTNOTIFY:
      return OnParentNotify(w, l);
    case WM_RBUTTONDBLCLK:
      return OnRButtonDblClk(w, l);
    case WM_RBUTTONDOWN:
      return OnRButtonDown(w, l);
    case WM_RBUTTONUP:
      return OnRButtonUp(w, l);
    case WM_SETCURSOR:
      return OnSetCursor(w, Lo(l), Hi(l));
    case WM_SETFOCUS:
      return OnSetFocus(w);
    case WM_SETFONT:
      return OnSetFont(w, Lo(l));
    case WM_SETREDRAW:
      return OnSetRedraw(w);
    case WM_SETTEXT:
      return OnSetText(l);
    case WM_SHOWWINDOW:
      return OnShowWindow(w, Lo(l));
    case WM_SIZE:
      return OnSize(w, Lo(l), Hi(l));
    case WM_SYSCHAR:
      return OnSysChar(w, Lo(l), Hi(l));
    case WM_SYSCOLORCHANGE:
      return OnSysColorChange();
    case WM_SYSCOMMAND:
      return OnSysCommand(w, l);
    case WM_SYSKEYDOWN:
      return OnSysKeyDown(w, Lo(l), Hi(l));
    case WM_SYSKEYUP:
      return OnSysKeyUp(w, Lo(l), Hi(l));
    case WM_TIMER:
      return OnTimer(w);
    case WM_VKEYTOITEM:
      return OnVKeyToItem(w, Lo(l), Hi(l));
    case WM_VSCROLL:
      return OnVScroll(w, Lo(l), Hi(l));
    case WM_VSCROLLCLIPBOARD:
      return OnVScrollClipboard(w, Lo(l), Hi(l));
    // System messages without a handler of their own still reach DefWindowProc; an override can
    // catch them only in PreTranslate.
    default:
      return Default();
  }
}

// The class slot answers directly once it is filled. Until then each message costs a name lookup,
// and a class with no entry repeats that lookup for every message.
CWindowClass* ClassObjectOf(HWND hwnd) {
  auto* object = reinterpret_cast<CWindowClass*>(GetClassPtr(hwnd, 0));
  if (object) return object;
  char name[256];
  if (::GetClassName(hwnd, name, sizeof name) <= 0) return nullptr;
  NameEntry* e = FindName(name);
  if (!e) return nullptr;
  // Copied out first, because the erase below invalidates e.
  object = e->object;
  SetClassPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(object));
  // Turns the pointer into an index: for the third entry, e - data() is 2, so begin() + 2 is
  // erased. Removing it keeps a later class of the same name from picking up this object.
  NameMap().erase(NameMap().begin() + (e - NameMap().data()));
  return object;
}

// The parent handles the command before this returns, and it may destroy the control while doing
// so, so callers should check the window before using it again.
void NotifyParentCommand(HWND control, uint16_t code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, WPARAM(GetWindowWord(control, GWW_ID)),
              MAKELPARAM(control, code));
}

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

LRESULT CALLBACK WNDCLASSPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The lookup runs for whichever message comes first, and creation sends some before WM_CREATE,
  // so OnNcCreate and OnCreate already reach the object.
  CWindowClass* object = ClassObjectOf(hwnd);
  if (!object) return DefWindowProc(hwnd, msg, wp, lp);
  return object->Dispatch(hwnd, msg, wp, lp);
}

WINAPI_END
