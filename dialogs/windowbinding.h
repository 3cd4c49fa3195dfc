// Binding the windows the dialog library creates to the program's objects
// before they handle their first message, so that every message goes through
// the class library's window procedure and the object's own handling. Three
// ways lead there:
//   - the creation hook: a WH_CALLWNDPROC hook of the task that binds the next
//     window being created to the object waiting for it (dialogs, panes and the
//     other objects whose creation-hook flag is 1);
//   - the creation map: objects filed under (kind, control id) that the create
//     callbacks of the program's class indices look up when the library asks
//     them for a window;
//   - attaching at WM_PARENTNOTIFY, through the dialog's event map
//     (eventdispatch.h).
// The wrappers of the library's creation calls arm the binding before the call
// and end it after, so that no hook stays installed and no object stays filed
// once the call returns, whether or not a window was made.
#pragma once

#include <cstdint>

#include "platform/classlib/wnd.h"

namespace dialogs {

class CQmWnd;

// Kinds of the creation map's keys.
enum : uint16_t {
  CREATE_KIND_OBJECT = 0,    // an object filed by BeginWindowCreate
  CREATE_KIND_FRAME = 2,     // the main frame while the main window is made
  CREATE_KIND_DOCUMENT = 3,  // a document window while its window takes a template
};

// Arms the creation hook for object: the next window of the task that gets
// WM_GETMINMAXINFO or WM_NCCREATE is bound to it. An object waiting already
// is replaced.
void InstallCreateHook(CQmWnd* object);
// Disarms a hook that has not fired: 0. 1 when nothing was armed (the hook
// fired already), which changes nothing.
int16_t RemoveCreateHook();
// The object the hook waits to bind, null when none.
CQmWnd* PendingCreateObject();

// Binds an object to an existing window: the class library's attach, then the
// class library's window procedure in front of the window's own, which the
// object keeps to pass messages on (unless it was the class library's already).
// 0 for no window, no object, or a window that has an object of its own.
int16_t SubclassWindowObject(HWND window, CWnd* object);

// Around a creation: an object whose creation-hook flag is 1 arms the hook;
// another is filed in the map under (0, id). EndWindowCreate undoes what is
// left of it.
void BeginWindowCreate(CQmWnd* object, uint16_t id);
void EndWindowCreate(CQmWnd* object, uint16_t id);

// The creation map. Filing replaces what a key held. The lookup takes the
// control id only from a window with WS_CHILD (else id 0) and falls back from
// (kind, id) to (kind, 0); foundId receives the id it found the object under.
void FileCreatingObject(uint16_t kind, uint16_t id, CWnd* object);
CWnd* FindCreatingObject(uint16_t kind, DWORD style, uint16_t controlId, uint16_t* foundId);
void RemoveCreatingObject(uint16_t kind, uint16_t id);
// Takes an object out of the whole binding: every key it is filed under, and
// the hook when it is the object waiting.
void ForgetCreatingObject(const CWnd* object);

// The create callbacks of the class indices (the library passes CreateWindow's
// arguments without the instance).
// Indices 10 and 16: a window made on the object filed for the control's id
// (or id 0), which is unfiled in any case; 0 when none is filed.
HWND CALLBACK CreateControlByIndex(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int cx,
                                   int cy, HWND parent, HMENU menuOrId, LPVOID param);
// Index 2: the main frame filed under (2, 0). When its window has an MDI client
// already, the client takes the requested style bits and stands for the item;
// otherwise the frame's window is made, and the frame stays filed until
// QmCreateDesktopDialog unfiles it.
HWND CALLBACK CreateControlByIndex2(LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                                    int cx, int cy, HWND parent, HMENU menuOrId, LPVOID param);
// Index 3: the existing window of the document window filed under (3, 0),
// which is unfiled; the library lays the template out inside it.
HWND CALLBACK CreateControlByIndex3(LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                                    int cx, int cy, HWND parent, HMENU menuOrId, LPVOID param);

// The program's window classes that templates name by class index.
struct ClassIndexEntry {
  int16_t index;      // 0 ends the table
  uint16_t kindWord;  // what the library keeps with the class (2 the frames, 0 controls)
  HWND(CALLBACK* createCallback)(LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, LPVOID);
  uint16_t classStyle;
  LPCSTR icon;         // a resource of the program, 0 for none
  LPCSTR cursor;       // a resource of the program, 0 for none
  int16_t background;  // a stock object index; 5 (the null brush) for no background
};
// Indices 2 and 3 (the frame and the document windows), 10 and 16 (controls).
extern const ClassIndexEntry kClassIndexTable[];

// Registers a window class with the class library and hands its name to the
// dialog library under the index; 1 when both succeed.
int16_t RegisterControlClassIndex(int16_t index, uint16_t kindWord,
                                  HWND(CALLBACK* callback)(LPCSTR, LPCSTR, DWORD, int, int, int,
                                                           int, HWND, HMENU, LPVOID),
                                  uint16_t classStyle, LPCSTR icon, LPCSTR cursor,
                                  int16_t background);
// The name of the window class the program registered under a class index; null when it
// registered none (the program's own record: the dialog library is asked only through the
// calls the program imports).
LPCSTR ClassIndexName(int16_t index);
// Registers a table up to its end entry, stopping at the first failure; the
// number of entries registered.
int16_t RegisterClassIndexTable(const ClassIndexEntry* table = kClassIndexTable);
// Removes every class index the program registered.
void RemoveClassIndices();

// The dialog library's creation calls, with the object bound to the window
// they make. The template is a resource of the program; a null owner or parent
// stands for none.
// The modal run's end code, -1 when the dialog could not be made.
int16_t QmDialogBoxForWnd(CWnd* owner, LPCSTR templateName, const RECT* rect, DLGPROC dialogProc,
                          LPARAM parameter, CQmWnd* object);
int16_t QmMenuDialogForWnd(CWnd* owner, LPCSTR templateName, const RECT* rect, DLGPROC dialogProc,
                           LPARAM parameter, uint16_t flags, CQmWnd* object);
// 1 when the window made is the object's.
int16_t QmCreateDialogForWnd(CWnd* owner, LPCSTR templateName, const RECT* rect, DLGPROC dialogProc,
                             LPARAM parameter, CQmWnd* object);
int16_t QmCreateSubDialogForWnd(CWnd* parentDialog, uint16_t containerId, LPCSTR templateName,
                                DLGPROC dialogProc, LPARAM parameter, CQmWnd* object);
// The main window: the template made without an owner over the whole screen,
// with the frame filed under (2, 0) while it is made; 1 when the window made is
// the frame's.
int16_t QmCreateDesktopDialog(LPCSTR templateName, CWnd* frame);

}  // namespace dialogs
