/*
 * Attaches program objects to windows that the dialog library makes, while those windows are still
 * being created. A creation wrapper calls BeginWindowCreate, which arms a task hook or files the
 * object in a map; during the library's call the hook procedure or a class index callback picks
 * the object up, and EndWindowCreate clears what was not used. The pending hook, the map and the
 * registered class names sit together in the run's state, so nested creations share them.
 */
#include "dialogs/windowbinding.h"

#include <cstring>
#include <map>
#include <string>

#include "dialogs/qmwnd.h"
#include "dialogs/runstate.h"
#include "quilmar.h"
#include "win/kernel.h"

namespace dialogs {

namespace {

// The object the hook waits to bind, with the hook and its procedure instance.
struct PendingHook {
  // Non-null only while the hook is armed and has not fired; hook and instance stay set a little
  // longer, until ClearPending.
  CQmWnd* object = nullptr;
  HHOOK hook = 0;
  FARPROC instance = nullptr;
};

// What this file keeps for the run, in the program's state.
struct WindowBindingKept : framework::CStatePart {
  // The class names the program registered under its class indices.
  std::map<int16_t, std::string> classNames;
  PendingHook pending;
  // Keys: the kind in the high word, the control id in the low word.
  std::map<uint32_t, CWnd*> creationMap;
};

WindowBindingKept& Kept() {
  return RunState<WindowBindingKept>(RunPart::kWindowBinding);
}

std::map<int16_t, std::string>& RegisteredClassNames() {
  return Kept().classNames;
}

PendingHook& Pending() {
  return Kept().pending;
}

std::map<uint32_t, CWnd*>& CreationMap() {
  return Kept().creationMap;
}

uint32_t Key(uint16_t kind, uint16_t id) {
  // The id fills the low 16 bits, so kinds cannot collide: kind 2 with id 0 gives 0x00020000, kind
  // 0 with id 16 gives 0x00000010.
  return (uint32_t(kind) << 16) | id;
}

CWnd* Lookup(uint16_t kind, uint16_t id) {
  auto& map = CreationMap();
  auto it = map.find(Key(kind, id));
  return it == map.end() ? nullptr : it->second;
}

// Unhooks before freeing the instance, since the hook calls through it. Each part is tested on its
// own, so this also cleans up a half-finished install and does nothing when nothing is armed.
void ClearPending() {
  PendingHook& p = Pending();
  if (p.hook) UnhookWindowsHookEx(p.hook);
  if (p.instance) FreeProcInstance(p.instance);
  p = PendingHook{};
}

LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) {
  PendingHook& p = Pending();
  HHOOK hook = p.hook;
  // Windows requires a negative code to be passed on untouched. A null object means there is
  // nothing to bind, or that the binding is under way.
  if (code < 0 || !p.object) return CallNextHookEx(hook, code, wParam, lParam);
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
  // A window can get WM_GETMINMAXINFO before WM_NCCREATE, so whichever arrives first does the
  // binding.
  if (cwp && (cwp->message == WM_GETMINMAXINFO || cwp->message == WM_NCCREATE)) {
    // The first window the task makes after arming is the one the creation
    // call makes first: for a dialog, its own window, before its controls.
    CQmWnd* object = p.object;
    // Cleared before the subclassing: a message sent meanwhile can re-enter this procedure and
    // must not bind the object again.
    p.object = nullptr;
    SubclassWindowObject(cwp->hwnd, object);
    // The chain is called while the hook handle is still valid; ClearPending releases it
    // afterwards, hence the saved result.
    LRESULT next = CallNextHookEx(hook, code, wParam, lParam);
    ClearPending();
    return next;
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

HINSTANCE Instance() {
  return AfxGetInstanceHandle();
}

bool IsMdiClient(HWND window) {
  // Windows compares class names without regard to case, so the name is folded to upper case
  // first. If GetClassName fails, the empty string stays and does not match.
  char name[32] = "";
  GetClassName(window, name, sizeof name);
  for (char* c = name; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
  return std::strcmp(name, "MDICLIENT") == 0;
}

HWND MdiClientOf(HWND frame) {
  // Looks at direct children only; a null frame gives 0.
  for (HWND child = frame ? GetWindow(frame, GW_CHILD) : 0; child;
       child = GetWindow(child, GW_HWNDNEXT))
    if (IsMdiClient(child)) return child;
  return 0;
}

// The class library's object of the window a creation call answered is the
// object it was made for.
int16_t IsBoundTo(HWND window, const CWnd* object) {
  // FromHandlePermanent creates no temporary object, so an unattached window gives null here and
  // matches only a null object.
  return window && CWnd::FromHandlePermanent(window) == object ? 1 : 0;
}

HWND Handle(const CWnd* window) {
  return window ? window->m_hWnd : 0;
}

}  // namespace

void InstallCreateHook(CQmWnd* object) {
  ClearPending();
  PendingHook& p = Pending();
  p.instance = MakeProcInstance(reinterpret_cast<FARPROC>(&CreationHookProc), Instance());
  p.hook = SetWindowsHookEx(WH_CALLWNDPROC, reinterpret_cast<HOOKPROC>(p.instance), Instance(),
                            GetCurrentTask());
  if (!p.hook) {
    ClearPending();
    return;
  }
  // Set last, so a failed install leaves no waiting object and the creation simply goes on
  // unbound.
  p.object = object;
}

int16_t RemoveCreateHook() {
  PendingHook& p = Pending();
  if (p.object && p.instance) {
    ClearPending();
    return 0;
  }
  return 1;
}

CQmWnd* PendingCreateObject() {
  return Pending().object;
}

int16_t SubclassWindowObject(HWND window, CWnd* object) {
  if (!window || !object) return 0;
  return object->SubclassWindow(window) ? 1 : 0;
}

void BeginWindowCreate(CQmWnd* object, uint16_t id) {
  if (!object) return;
  if (object->CreationHookFlag())
    InstallCreateHook(object);
  else
    FileCreatingObject(CREATE_KIND_OBJECT, id, object);
}

// The flag and the id must be the same as at BeginWindowCreate, because they choose again which of
// the two bindings is undone.
void EndWindowCreate(CQmWnd* object, uint16_t id) {
  if (!object) return;
  if (object->CreationHookFlag()) {
    // A creation nested inside this one may have armed the hook for another object, which must
    // stay armed.
    if (Pending().object == object) RemoveCreateHook();
  } else if (Lookup(CREATE_KIND_OBJECT, id) == object) {
    // Reached only if the key still holds this object; a callback may have unfiled it, or a nested
    // creation may have filed another there.
    RemoveCreatingObject(CREATE_KIND_OBJECT, id);
  }
}

void FileCreatingObject(uint16_t kind, uint16_t id, CWnd* object) {
  // Filing null erases the key, so a null from Lookup always means that nothing is filed.
  if (!object) {
    RemoveCreatingObject(kind, id);
    return;
  }
  CreationMap()[Key(kind, id)] = object;
}

CWnd* FindCreatingObject(uint16_t kind, DWORD style, uint16_t controlId, uint16_t* foundId) {
  uint16_t id = (style & WS_CHILD) ? controlId : 0;
  CWnd* object = Lookup(kind, id);
  // Example: a child with id 105 is looked up under 105, then under 0. A hit there sets foundId to
  // 0, the key the caller has to erase. A complete miss gives 0 too, so test the object first.
  if (!object && id != 0) {
    id = 0;
    object = Lookup(kind, 0);
  }
  if (foundId) *foundId = id;
  return object;
}

void RemoveCreatingObject(uint16_t kind, uint16_t id) {
  CreationMap().erase(Key(kind, id));
}

void ForgetCreatingObject(const CWnd* object) {
  if (!object) return;
  auto& map = CreationMap();
  for (auto it = map.begin(); it != map.end();) {
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
    if (it->second == object)
      it = map.erase(it);
    else
      ++it;
  }
  if (Pending().object == object) ClearPending();
}

HWND CALLBACK CreateControlByIndex(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int cx,
                                   int cy, HWND parent, HMENU menuOrId, LPVOID param) {
  uint16_t found = 0;
  // For a child window the menu argument carries the control id; without WS_CHILD the lookup
  // ignores it.
  CWnd* object = FindCreatingObject(CREATE_KIND_OBJECT, style, uint16_t(menuOrId), &found);
  if (!object) return 0;
  // A filed object serves one window.
  RemoveCreatingObject(CREATE_KIND_OBJECT, found);
  if (!object->CreateEx(0, className, text, style, x, y, cx, cy, parent, menuOrId, param)) return 0;
  return object->m_hWnd;
}

HWND CALLBACK CreateControlByIndex2(LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                                    int cx, int cy, HWND parent, HMENU menuOrId, LPVOID param) {
  CWnd* frame = FindCreatingObject(CREATE_KIND_FRAME, 0, 0, nullptr);
  if (!frame) return 0;
  // Index 2 can come up twice for one frame. At first the frame has no window, so no client is
  // found and the window is made below, with the frame left filed. The next request then finds
  // that frame again and, if it has an MDI client by now, answers with the client.
  if (HWND client = MdiClientOf(frame->m_hWnd)) {
    // The frame's own item of index 2 inside the template: the MDI area takes
    // its place in the layout.
    SetWindowLong(client, GWL_STYLE, LONG(DWORD(GetWindowLong(client, GWL_STYLE)) | style));
    RemoveCreatingObject(CREATE_KIND_FRAME, 0);
    return client;
  }
  if (frame->m_hWnd) return 0;  // one window per frame
  if (!frame->CreateEx(0, className, text, style, x, y, cx, cy, parent, menuOrId, param)) return 0;
  return frame->m_hWnd;
}

HWND CALLBACK CreateControlByIndex3(LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU,
                                    LPVOID) {
  CWnd* document = FindCreatingObject(CREATE_KIND_DOCUMENT, 0, 0, nullptr);
  // Erasing a key that is absent does nothing, so a miss needs no test.
  RemoveCreatingObject(CREATE_KIND_DOCUMENT, 0);
  return document ? document->m_hWnd : 0;
}

const ClassIndexEntry kClassIndexTable[] = {
    {2, 2, &CreateControlByIndex2, CS_HREDRAW | CS_VREDRAW, MAKEINTRESOURCE(1), 0, NULL_BRUSH},
    {3, 2, &CreateControlByIndex3, CS_HREDRAW | CS_VREDRAW, MAKEINTRESOURCE(5), 0, NULL_BRUSH},
    {10, 0, &CreateControlByIndex, CS_OWNDC, 0, 0, WHITE_BRUSH},
    {16, 0, &CreateControlByIndex, CS_OWNDC | CS_DBLCLKS, 0, 0, LTGRAY_BRUSH},
    {0, 0, nullptr, 0, 0, 0, 0},
};

int16_t RegisterControlClassIndex(int16_t index, uint16_t kindWord,
                                  HWND(CALLBACK* callback)(LPCSTR, LPCSTR, DWORD, int, int, int,
                                                           int, HWND, HMENU, LPVOID),
                                  uint16_t classStyle, LPCSTR icon, LPCSTR cursor,
                                  int16_t background) {
  HINSTANCE instance = Instance();
  HICON iconHandle = icon ? LoadIcon(instance, icon) : 0;
  HCURSOR cursorHandle = cursor ? LoadCursor(instance, cursor) : 0;
  // The null brush index becomes no brush at all, so the class erases no background by itself.
  HBRUSH brush = background == NULL_BRUSH ? 0 : HBRUSH(GetStockObject(background));
  LPCSTR name = AfxRegisterWndClass(classStyle, cursorHandle, brush, iconHandle);
  if (!name) return 0;
  if (!QMREGISTERCLASSINDEX(instance, index, name, kindWord, callback)) return 0;
  // Recorded only after both registrations succeeded. The string keeps its own copy of the name.
  RegisteredClassNames()[index] = name;
  return 1;
}

// The pointer reaches into the kept string: it holds until the index is registered again or
// RemoveClassIndices clears the record.
LPCSTR ClassIndexName(int16_t index) {
  auto it = RegisteredClassNames().find(index);
  return it == RegisteredClassNames().end() ? nullptr : it->second.c_str();
}

int16_t RegisterClassIndexTable(const ClassIndexEntry* table) {
  int16_t registered = 0;
  for (const ClassIndexEntry* e = table; e && e->index != 0; ++e) {
    // Entries before a failure stay registered: if index 10 fails in kClassIndexTable, 2 and 3
    // remain and the result is 2.
    if (!RegisterControlClassIndex(e->index, e->kindWord, e->createCallback, e->classStyle, e->icon,
                                   e->cursor, e->background))
      break;
    ++registered;
  }
  return registered;
}

void RemoveClassIndices() {
  QMREMOVECLASSINDICES(Instance());
  RegisteredClassNames().clear();
}

int16_t QmDialogBoxForWnd(CWnd* owner, LPCSTR templateName, const RECT* rect, DLGPROC dialogProc,
                          LPARAM parameter, CQmWnd* object) {
  BeginWindowCreate(object, 0);
  int16_t result =
      QMDIALOGBOX(Instance(), Handle(owner), templateName, rect, dialogProc, parameter);
  // Runs only after the modal loop has ended. It matters mainly when no window was made and the
  // object is still waiting.
  EndWindowCreate(object, 0);
  return result;
}

int16_t QmMenuDialogForWnd(CWnd* owner, LPCSTR templateName, const RECT* rect, DLGPROC dialogProc,
                           LPARAM parameter, uint16_t flags, CQmWnd* object) {
  BeginWindowCreate(object, 0);
  int16_t result =
      QMMENUDIALOG(Instance(), Handle(owner), templateName, flags, rect, dialogProc, parameter);
  EndWindowCreate(object, 0);
  return result;
}

int16_t QmCreateDialogForWnd(CWnd* owner, LPCSTR templateName, const RECT* rect, DLGPROC dialogProc,
                             LPARAM parameter, CQmWnd* object) {
  BeginWindowCreate(object, 0);
  HWND window =
      QMCREATEDIALOG(Instance(), Handle(owner), templateName, rect, dialogProc, parameter);
  EndWindowCreate(object, 0);
  // A window that was made but not bound to the object gives 0 as well, so 0 does not prove that
  // no window exists.
  return IsBoundTo(window, object);
}

int16_t QmCreateSubDialogForWnd(CWnd* parentDialog, uint16_t containerId, LPCSTR templateName,
                                DLGPROC dialogProc, LPARAM parameter, CQmWnd* object) {
  // Filed under 0 rather than containerId; a child window with another id still gets there through
  // the fallback in FindCreatingObject.
  BeginWindowCreate(object, 0);
  HWND window = QMCREATESUBDIALOG(Instance(), Handle(parentDialog), containerId, templateName,
                                  dialogProc, parameter);
  EndWindowCreate(object, 0);
  return IsBoundTo(window, object);
}

int16_t QmCreateDesktopDialog(LPCSTR templateName, CWnd* frame) {
  // Must come before the creation, during which the index 2 callback looks the frame up.
  FileCreatingObject(CREATE_KIND_FRAME, 0, frame);
  RECT screen{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN))};
  HWND window = QMCREATEDIALOG(Instance(), 0, templateName, &screen, nullptr, 0);
  // Needed when no MDI client was found, since the callback unfiles the frame only in that case;
  // otherwise the key is already gone.
  RemoveCreatingObject(CREATE_KIND_FRAME, 0);
  return IsBoundTo(window, frame);
}

}  // namespace dialogs
