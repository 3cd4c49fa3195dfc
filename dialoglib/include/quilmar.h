// QUILMAR.DLL, the dialog and control library: what its callers see. The
// exports are extern "C" and reached through the library's export table, by
// ordinal (as Inkstra binds them) or by name. Records that cross between the
// library and its callers keep their scalar fields at fixed offsets; where
// one holds a pointer it is a real pointer of 8 bytes, and such a record is
// never stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/windows.h"

// The library's version: major in the high word, minor in the low.
#define QMVERSION_MAJOR 1
#define QMVERSION_MINOR 0

// ---------------------------------------------------------------------------
// Common control messages: every control of the library answers them.
#define QCM_ACTIVATE (WM_USER + 99)    // wParam 1: activated by its mnemonic
#define QCM_GETSCHEME (WM_USER + 100)  // the scheme id (classic controls: in the high word)
#define QCM_SETSCHEME (WM_USER + 101)  // wParam scheme id, lParam redraw
#define QCM_GETCOLOR (WM_USER + 102)   // wParam attribute code: the colour in force, -2 for none
#define QCM_SETCOLOR (WM_USER + 103)   // wParam code, lParam COLORREF (-1: the scheme's)
#define QCM_USER104 (WM_USER + 104)    // framework controls: 0 unless a control defines it
#define QCM_USER105 (WM_USER + 105)
#define QCM_SETSTYLE (WM_USER + 106)    // wParam new low word of the style, lParam redraw
#define QCM_GETMINSIZE (WM_USER + 107)  // lParam a limit: MAKELONG(cx, cy), 0 for none
#define QCM_REFRESH (WM_USER + 108)     // repaint (framework controls)

// The colour a control answers for an attribute code it does not have.
#define QCM_NOCOLOR ((LRESULT)-2)
// A colour override that lets the scheme's colour apply.
#define QM_SCHEMECOLOR ((COLORREF)0xFFFFFFFF)

// Control notifications in HIWORD(lParam) of WM_COMMAND.
#define QCN_CLICKED 0
#define QCN_CHANGING 1
#define QCN_CHANGED 2
#define QCN_DBLCLK 5

// ---------------------------------------------------------------------------
// Attribute schemes: a font and sixteen colours. Schemes 0 (fixed colours)
// and 1 (the system's colours) are built in; others are registered.
#define QMSCHEME_FIXED 0
#define QMSCHEME_SYSTEM 1
#define QMSCHEME_COLORS 16
#define QMATTR_FONT 0  // CHANGEATTRIBUTE index of the font; 1 to 16 are the colours

// No pointer: the stored record is 68 bytes (the id, the font's handle word and sixteen
// colours).
struct AttributeScheme {
  int16_t schemeId;
  uint16_t font;                    // HFONT
  COLORREF color[QMSCHEME_COLORS];  // colour k (1 to 16) is color[k - 1]
};
static_assert(sizeof(AttributeScheme) == 68 && offsetof(AttributeScheme, color) == 4,
              "AttributeScheme keeps its stored layout");

// ---------------------------------------------------------------------------
// Class indices: a module registers its own window classes under positive
// class words that its templates use.
#define QMCLASSKIND_NOLAYOUT 0  // the item's layout is not kept after it is built
#define QMCLASSKIND_CONTROL 1   // a plain control
#define QMCLASSKIND_DIALOG 3    // a dialog class: the item gets a dialog record

// Creates a window of a registered class in place of CreateWindowEx, with
// CreateWindow's arguments.
typedef HWND(CALLBACK* QMCREATEPROC)(LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                                     int cx, int cy, HWND parent, HMENU menuOrId, LPVOID param);

WINAPI_BEGIN

// Version (ordinals 1 and 31, the second also named QMVERSIONSTR): copies the
// library's string 1 when buffer and size allow; always answers 65536 (1.0).
WINAPI_EXPORT DWORD GETVERSIONSTRING(LPSTR buffer, int16_t size);
WINAPI_EXPORT int16_t QMCHECKVERSION(int16_t major, int16_t minor);

// Schemes (ordinals 3 to 7). A pointer from ACCESSATTRIBUTESCHEME to a
// registered scheme is valid until the matching RELEASEATTRIBUTESCHEME.
WINAPI_EXPORT AttributeScheme* ACCESSATTRIBUTESCHEME(int16_t id);
WINAPI_EXPORT int16_t CHANGEATTRIBUTE(int16_t id, int16_t index, DWORD value);
WINAPI_EXPORT void DELETEATTRIBUTESCHEME(int16_t id);
WINAPI_EXPORT int16_t REGISTERATTRIBUTESCHEME(const AttributeScheme* scheme);
WINAPI_EXPORT void RELEASEATTRIBUTESCHEME(int16_t id);

// Class table and indices (ordinals 11, 17, 18).
WINAPI_EXPORT LPCSTR QMINDEXEDCLASS(HINSTANCE owner, int16_t classWord);
WINAPI_EXPORT int16_t QMREGISTERCLASSINDEX(HINSTANCE owner, int16_t index, LPCSTR className,
                                           uint16_t classKind, QMCREATEPROC createCallback);
WINAPI_EXPORT int16_t QMREMOVECLASSINDICES(HINSTANCE owner);

// Dialogs from templates (ordinals 8 to 10, 15, 20, 22, 23). Rectangles are
// (left, top, right, bottom) in the client coordinates of the given parent or
// owner; the modal calls answer -1 when the dialog cannot be made or run.
WINAPI_EXPORT HWND QMCREATEDIALOG(HINSTANCE instance, HWND parent, LPCSTR templateName,
                                  const RECT* rect, DLGPROC dialogProc, LPARAM lParam);
WINAPI_EXPORT int16_t QMDIALOGBOX(HINSTANCE instance, HWND owner, LPCSTR templateName,
                                  const RECT* rect, DLGPROC dialogProc, LPARAM lParam);
// flags: 0x10 centre, 0x20 right edge (else the left); 0x01 centre, 0x02 the
// bottom (else the top): the point of rect that the dialog is laid out around.
WINAPI_EXPORT int16_t QMMENUDIALOG(HINSTANCE instance, HWND owner, LPCSTR templateName,
                                   uint16_t flags, const RECT* rect, DLGPROC dialogProc,
                                   LPARAM lParam);
WINAPI_EXPORT int16_t QMENDDIALOG(HWND dialog, int16_t result);
WINAPI_EXPORT HWND QMCREATESUBDIALOG(HINSTANCE instance, HWND dialog, uint16_t placeholderId,
                                     LPCSTR templateName, DLGPROC dialogProc, LPARAM lParam);
WINAPI_EXPORT int16_t QMDESTROYSUBDIALOG(HWND dialog, uint16_t subDialogId);
WINAPI_EXPORT int16_t QMONDESTROYDIALOG(HWND dialog);

// Layout (ordinals 12 to 14, 16, 19, 24, 25, 28).
WINAPI_EXPORT int16_t QMINDEXEDSIZE(HWND hwnd, int16_t code);
WINAPI_EXPORT int16_t QMFONTREFSIZEX(HWND hwnd, int16_t units);
WINAPI_EXPORT int16_t QMFONTREFSIZEY(HWND hwnd, int16_t units);
WINAPI_EXPORT int16_t QMONSIZEDIALOG(HWND dialog, int16_t cx, int16_t cy);
WINAPI_EXPORT int16_t QMRESIZEDIALOG(HWND dialog, const RECT* rect);
// mode 3: move the item's slot just before refId's, 4: just after it.
WINAPI_EXPORT int16_t QMSETCONTROLPOS(HWND dialog, uint16_t id, uint16_t mode, uint16_t refId);
// mode 0x01 width = cx, 0x02 natural width, 0x10 height = cy, 0x20 natural
// height; setting acts on fixed sizes only.
WINAPI_EXPORT int16_t QMSETCONTROLSIZE(HWND dialog, uint16_t id, uint16_t mode, int16_t cx,
                                       int16_t cy);
WINAPI_EXPORT int16_t QMONMOVEDIALOG(HWND dialog, int16_t x, int16_t y);

// Keyboard and hints (ordinals 21, 26, 27): MAKELONG(helpValue, hintId).
WINAPI_EXPORT BOOL QMISDIALOGMESSAGE(HWND dialog, LPMSG msg);
WINAPI_EXPORT DWORD QMGETHELPHINT(HWND dialog, uint16_t id);
WINAPI_EXPORT DWORD QMSETHELPHINT(HWND dialog, uint16_t id, uint16_t helpValue, uint16_t hintId);

// The dialog style bit of a child dialog without a procedure that passes its
// notifications on to its parent.
#define DLGS_FORWARD 0x0001
// The placeholder item of Inkstra's panel templates that sub-dialogs go over.
#define QM_SUBDIALOG_PLACEHOLDER 12345

// The library's exit procedure (ordinal 30).
WINAPI_EXPORT int16_t WEP(int16_t exitCode);

WINAPI_END
