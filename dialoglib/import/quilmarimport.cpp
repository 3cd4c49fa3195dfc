// The program's side of QUILMAR.DLL: the seventeen exports it calls, bound by
// ordinal in the library that the program loads once and keeps for the run.
// Each entry point here stands for the export of the same name; while the
// library cannot be loaded they answer what the exports answer on failure
// (0, or -1 for the modal dialog calls).
#include "quilmar.h"

namespace {

// The static makes the load happen at the first call. A failed load is remembered too and is not
// tried again during the run.
HINSTANCE Library() {
  static HINSTANCE library = LoadLibrary("QUILMAR.DLL");
  // LoadLibrary reports failure as an error code below 32, not as null, so a small non-zero value
  // is turned into 0 here and the callers need to test for null alone.
  return library >= 32 ? library : 0;
}

// Finds one export and gives it the type F. Each entry point keeps the answer in a static of its
// own, so the export table is searched once for it, at its first call. F comes from the entry
// point's own declaration, so the arguments match quilmar.h; the ordinal is not checked against it
// and must be kept in step by hand.
template <class F>
F Import(uint16_t ordinal) {
  HINSTANCE library = Library();
  // MAKEINTRESOURCE puts the ordinal where the name pointer would be, which makes GetProcAddress
  // look it up by number. An ordinal that is not found gives null as well, and the entry point
  // then answers as it does without the library.
  return library ? reinterpret_cast<F>(GetProcAddress(library, MAKEINTRESOURCE(ordinal))) : nullptr;
}

}  // namespace

HWND QMCREATEDIALOG(HINSTANCE instance, HWND parent, LPCSTR templateName, const RECT* rect,
                    DLGPROC dialogProc, LPARAM lParam) {
  static auto f = Import<decltype(&QMCREATEDIALOG)>(8);
  return f ? f(instance, parent, templateName, rect, dialogProc, lParam) : HWND(0);
}

int16_t QMDIALOGBOX(HINSTANCE instance, HWND owner, LPCSTR templateName, const RECT* rect,
                    DLGPROC dialogProc, LPARAM lParam) {
  static auto f = Import<decltype(&QMDIALOGBOX)>(9);
  // A dialog can end with 0 as its result, so failure needs a value of its own here.
  return f ? f(instance, owner, templateName, rect, dialogProc, lParam) : int16_t(-1);
}

int16_t QMENDDIALOG(HWND dialog, int16_t result) {
  static auto f = Import<decltype(&QMENDDIALOG)>(10);
  return f ? f(dialog, result) : int16_t(0);
}

int16_t QMONDESTROYDIALOG(HWND dialog) {
  static auto f = Import<decltype(&QMONDESTROYDIALOG)>(15);
  return f ? f(dialog) : int16_t(0);
}

int16_t QMONSIZEDIALOG(HWND dialog, int16_t cx, int16_t cy) {
  static auto f = Import<decltype(&QMONSIZEDIALOG)>(16);
  return f ? f(dialog, cx, cy) : int16_t(0);
}

int16_t QMREGISTERCLASSINDEX(HINSTANCE owner, int16_t index, LPCSTR className, uint16_t classKind,
                             QMCREATEPROC createCallback) {
  static auto f = Import<decltype(&QMREGISTERCLASSINDEX)>(17);
  return f ? f(owner, index, className, classKind, createCallback) : int16_t(0);
}

int16_t QMREMOVECLASSINDICES(HINSTANCE owner) {
  static auto f = Import<decltype(&QMREMOVECLASSINDICES)>(18);
  return f ? f(owner) : int16_t(0);
}

int16_t QMRESIZEDIALOG(HWND dialog, const RECT* rect) {
  static auto f = Import<decltype(&QMRESIZEDIALOG)>(19);
  return f ? f(dialog, rect) : int16_t(0);
}

int16_t QMMENUDIALOG(HINSTANCE instance, HWND owner, LPCSTR templateName, uint16_t flags,
                     const RECT* rect, DLGPROC dialogProc, LPARAM lParam) {
  static auto f = Import<decltype(&QMMENUDIALOG)>(20);
  return f ? f(instance, owner, templateName, flags, rect, dialogProc, lParam) : int16_t(-1);
}

BOOL QMISDIALOGMESSAGE(HWND dialog, LPMSG msg) {
  static auto f = Import<decltype(&QMISDIALOGMESSAGE)>(21);
  // 0 says that the message was not taken, so a message loop that tests the answer goes on to
  // handle the message itself.
  return f ? f(dialog, msg) : BOOL(0);
}

HWND QMCREATESUBDIALOG(HINSTANCE instance, HWND dialog, uint16_t placeholderId, LPCSTR templateName,
                       DLGPROC dialogProc, LPARAM lParam) {
  static auto f = Import<decltype(&QMCREATESUBDIALOG)>(22);
  return f ? f(instance, dialog, placeholderId, templateName, dialogProc, lParam) : HWND(0);
}

int16_t QMDESTROYSUBDIALOG(HWND dialog, uint16_t subDialogId) {
  static auto f = Import<decltype(&QMDESTROYSUBDIALOG)>(23);
  return f ? f(dialog, subDialogId) : int16_t(0);
}

int16_t QMSETCONTROLPOS(HWND dialog, uint16_t id, uint16_t mode, uint16_t refId) {
  static auto f = Import<decltype(&QMSETCONTROLPOS)>(24);
  return f ? f(dialog, id, mode, refId) : int16_t(0);
}

int16_t QMSETCONTROLSIZE(HWND dialog, uint16_t id, uint16_t mode, int16_t cx, int16_t cy) {
  static auto f = Import<decltype(&QMSETCONTROLSIZE)>(25);
  return f ? f(dialog, id, mode, cx, cy) : int16_t(0);
}

DWORD QMGETHELPHINT(HWND dialog, uint16_t id) {
  static auto f = Import<decltype(&QMGETHELPHINT)>(26);
  // The answer is MAKELONG(helpValue, hintId), so 0 reads the same as an item with neither value.
  return f ? f(dialog, id) : DWORD(0);
}

DWORD QMSETHELPHINT(HWND dialog, uint16_t id, uint16_t helpValue, uint16_t hintId) {
  static auto f = Import<decltype(&QMSETHELPHINT)>(27);
  return f ? f(dialog, id, helpValue, hintId) : DWORD(0);
}

int16_t QMONMOVEDIALOG(HWND dialog, int16_t x, int16_t y) {
  static auto f = Import<decltype(&QMONMOVEDIALOG)>(28);
  return f ? f(dialog, x, y) : int16_t(0);
}
