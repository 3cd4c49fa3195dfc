/* USER: window classes, windows, the message queue, input, timers, hooks,
 * focus and capture, system metrics and colours, the clipboard, menus,
 * dialogs, the standard controls and painting, with their Windows 3.1 values
 * and message packings (a window handle in LOWORD(lParam), a notification code
 * in HIWORD(lParam), WPARAM 16 bits).
 *
 * Pointer-sized values (window procedures, item data, creation parameters)
 * never pass through a 32-bit LONG: GetWindowPtr/SetWindowPtr and
 * GetClassPtr/SetClassPtr carry them, and the records keep them as LPARAM or
 * DWORD_PTR. */
#pragma once

#include "win/wintypes.h"

/* Declares the windowing interface a Windows 3.1 style program is written against: callback types
   and constants first, then the records messages point to, then the functions. A program registers
   a WNDCLASS holding a WNDPROC, creates windows of that class, and loops over GetMessage,
   TranslateMessage and DispatchMessage, which hands each message to the window's procedure; what
   the procedure does not handle goes on to DefWindowProc or its dialog and MDI counterparts.
   Constants are numbered per context, so one value can mean different things to different controls
   or calls. Handles, not pointers, name the windows, menus and timers that the calls share. */
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
/* Unlike a WNDPROC, a dialog procedure answers only whether it handled the message. A message
   whose real result matters has it stored in the DWL_MSGRESULT slot, since a BOOL has no room for
   it. */
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
/* The arguments are the window, the WM_TIMER message number, the timer id and the system time in
   milliseconds. With a procedure given to SetTimer, DispatchMessage calls it instead of the window
   procedure, so the message loop must keep running. */
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
/* A nonzero return goes on to the next window and zero ends the enumeration. A callback without a
   deliberate return value can therefore stop the walk early. */
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);
/* A negative code means the hook must not act on the event but pass it straight to CallNextHookEx.
   What wParam and lParam hold depends on the WH_ type, for example a CWPSTRUCT for WH_CALLWNDPROC. */
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef BOOL(CALLBACK* PROPENUMPROC)(HWND, LPCSTR, HANDLE);
/* Wide enough for a pointer, so the GetWindowPtr and GetClassPtr families can return a procedure
   address that a LONG would cut to its low 32 bits. */
typedef intptr_t LONG_PTR;
typedef HANDLE HDROP;
typedef DWORD COLORREF_USER;

/* ---------------------------------------------------------------------------
 * Window styles. */
#define WS_OVERLAPPED 0x00000000L
/* Window styles take the high 16 bits and leave the low 16 to the class, which is why the BS_,
   ES_, LBS_, CBS_ and SS_ values can reuse the same small numbers. This is bit 31, so a style held
   in a signed LONG turns negative when it is set. */
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
/* Two bits together: WS_BORDER | WS_DLGFRAME, 0x00800000 | 0x00400000 = 0x00C00000. Testing for a
   caption needs (style & WS_CAPTION) == WS_CAPTION, as a plain nonzero test also accepts a window
   that has just a border. */
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
/* The same bit as WS_GROUP, and WS_MAXIMIZEBOX is the same bit as WS_TABSTOP. On a framed window
   they mean the caption boxes, on a dialog's control the keyboard grouping, so code must know
   which kind of window it looks at before reading them. */
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
/* Adds up to 0x00CF0000. WS_OVERLAPPED itself contributes nothing, being 0, so an overlapped
   window is recognised by the absence of WS_POPUP and WS_CHILD rather than by a bit of its own. */
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

/* Class styles. */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

/* The cast makes this -32768, not 32768. The value survives both the int parameters of
   CreateWindow and the int16_t fields of CREATESTRUCT and MDICREATESTRUCT, while a comparison of
   such a field with plain 0x8000 would fail after promotion to int. */
#define CW_USEDEFAULT ((int16_t)0x8000)

#define HWND_DESKTOP ((HWND)0)
/* Shares the value 0 with HWND_DESKTOP, and the parameter decides which is meant: as insertAfter
   in SetWindowPos it is the top of the Z order, as a window in MapWindowPoints it is the screen. */
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
/* A destination for SendMessage and PostMessage that means the top-level windows, not a real
   window. It must not be kept or used as a window handle elsewhere. */
#define HWND_BROADCAST ((HWND)0xFFFF)

/* Window words and longs (negative offsets). */
#define GWL_WNDPROC (-4)
/* The negative offsets are names for built-in slots, not byte positions: GWL_EXSTYLE at -20 and
   GWL_USERDATA at -21 are one apart though each is a long. Offsets from 0 up address the
   cbWndExtra bytes of the window. GWL_WNDPROC holds a pointer and belongs with GetWindowPtr, not
   GetWindowLong. */
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)

/* Holds a pointer, as does GCL_WNDPROC, so both are read with GetClassPtr. The GCW_ entries go
   through GetClassWord. A change to a class slot affects the class, not just the window whose
   handle was passed to reach it. */
#define GCL_MENUNAME (-8)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

/* Dialog window bytes: the message result, the dialog procedure (a pointer
 * slot) and one user long. The offsets follow from the field sizes. */
#define DWL_MSGRESULT 0
/* Starts after the 4-byte result and takes 8 bytes, so DWL_USER follows at 4 + 8 = 12, and its 4
   bytes bring the total to DLGWINDOWEXTRA, 16. Access to it needs the Ptr functions: a LONG
   written here replaces just half of the procedure's address. */
#define DWL_DLGPROC 4
#define DWL_USER 12
/* The least cbWndExtra for a class whose windows run through DefDlgProc. Such a class must keep
   its own extra bytes from offset 16 up, or they overlay the dialog's result, procedure or user
   long. */
#define DLGWINDOWEXTRA 16

/* GetWindow. */
#define GW_HWNDFIRST 0
/* GW_HWNDFIRST to GW_HWNDPREV walk siblings, while GW_OWNER and GW_CHILD change level. A loop on
   GW_HWNDNEXT that also destroys or restacks windows can skip or repeat some, because it follows
   the live Z order. */
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

/* ShowWindow. */
#define SW_HIDE 0
/* These are enumerated commands, not bits. The same SW_ prefix serves two other sets: the
   WM_SHOWWINDOW statuses, where 1 is SW_PARENTCLOSING, and the ScrollWindowEx flags, where 1 is
   SW_SCROLLCHILDREN. */
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

/* WM_SHOWWINDOW status. */
#define SW_PARENTCLOSING 1
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

/* SetWindowPos. */
#define SWP_NOSIZE 0x0001
/* The NO flags switch off parts of the call, so flags of 0 moves, sizes, restacks and activates
   all at once. To change only the size, pass SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, which is
   0x0016; x, y and insertAfter are then ignored. */
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

/* WM_SIZE types. */
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED

/* WM_ACTIVATE states. */
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

/* WM_MOUSEACTIVATE answers. */
#define MA_ACTIVATE 1
/* Whether the click also reaches the window is separate from whether it activates:
   MA_ACTIVATEANDEAT activates and drops the mouse message, MA_NOACTIVATE keeps the activation as
   it is and still delivers the click. */
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

/* WM_NCHITTEST codes. */
#define HTERROR (-2)
/* This and HTERROR are negative, so a hit-test result must be handled as signed. Stored in an
   unsigned field such as wHitTestCode of MOUSEHOOKSTRUCT, it needs a cast back before a test like
   code < 0. */
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTSIZE 4
#define HTGROWBOX HTSIZE
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
/* The sizing codes run from here to HTBOTTOMRIGHT, 10 to 17, without a gap, so a range test finds
   them. HTBORDER, 18, lies just outside because a border without a sizing frame does not resize. */
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

/* WM_NCCALCSIZE answers. */
#define WVR_ALIGNTOP 0x0010
#define WVR_ALIGNLEFT 0x0020
#define WVR_ALIGNBOTTOM 0x0040
#define WVR_ALIGNRIGHT 0x0080
#define WVR_HREDRAW 0x0100
#define WVR_VREDRAW 0x0200
/* Equals 0x0300. Either half alone asks for a full redraw when that one dimension changes, the
   same choice that CS_HREDRAW and CS_VREDRAW make for a whole class. */
#define WVR_REDRAW (WVR_HREDRAW | WVR_VREDRAW)
#define WVR_VALIDRECTS 0x0400

/* ---------------------------------------------------------------------------
 * Messages. */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_DEVMODECHANGE 0x001B
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_QUEUESYNC 0x0023
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SPOOLERSTATUS 0x002A
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_COMPACTING 0x0041
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_POWER 0x0048
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
/* The non-client mouse messages keep the order of the client ones at a fixed distance of 0x0160:
   WM_LBUTTONDOWN 0x0201 - 0x0160 = 0x00A1. They differ in content, as wParam carries a hit-test
   code instead of MK_ flags and the point is in screen coordinates. */
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
/* First and last bounds are filters for GetMessage and PeekMessage, not messages of their own.
   WM_KEYFIRST shares its value with WM_KEYDOWN, so the two cannot both be cases of one switch. */
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
/* Each WM_SYS key message is its plain one plus 4, for example WM_CHAR 0x0102 and WM_SYSCHAR
   0x0106. They arrive for keys pressed with Alt; a procedure that swallows them without calling
   DefWindowProc loses the keyboard access to menus. */
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_SYSTIMER 0x0118
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
/* Each button has three consecutive messages, down, up and double click, in the order left, right,
   middle. So (message - WM_LBUTTONDOWN) / 3 gives the button: for WM_RBUTTONUP, (0x0205 - 0x0201)
   / 3 = 1. The double click replaces the second down message, and comes only to classes with
   CS_DBLCLKS. */
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
#define WM_DROPFILES 0x0233
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_DRAWCLIPBOARD 0x0308
#define WM_PAINTCLIPBOARD 0x0309
#define WM_VSCROLLCLIPBOARD 0x030A
#define WM_SIZECLIPBOARD 0x030B
#define WM_ASKCBFORMATNAME 0x030C
#define WM_CHANGECBCHAIN 0x030D
#define WM_HSCROLLCLIPBOARD 0x030E
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
/* From here up each window class numbers its own messages, so a number has meaning only together
   with the receiver. 0x0401 is LB_ADDSTRING to a list box but CB_LIMITTEXT to a combo box,
   EM_SETSEL to an edit and BM_SETCHECK to a button. */
#define WM_USER 0x0400

/* WM_CTLCOLOR types (HIWORD of lParam). */
#define CTLCOLOR_MSGBOX 0
/* The type comes with the control's handle in LOWORD(lParam) and its device context in wParam. The
   answer is a brush that the control keeps using after the return, so the handler must not create
   a new one per message without deleting it. */
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

/* Key and button flags in wParam of mouse messages. */
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

/* WM_SYSCOMMAND. */
#define SC_SIZE 0xF000
/* The SC_ values have their low four bits clear because the system uses those bits itself in
   wParam. Compare (wParam & 0xFFF0) with them: a move sent as 0xF012 is recognised as SC_MOVE only
   after the mask. Application commands added to a system menu therefore stay below 0xF000. */
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_ICON SC_MINIMIZE
#define SC_MAXIMIZE 0xF030
#define SC_ZOOM SC_MAXIMIZE
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

/* Scroll codes and bars. */
#define SB_LINEUP 0
/* Horizontal and vertical names are pairs for the same codes, so one handler can serve both
   WM_HSCROLL and WM_VSCROLL. SB_THUMBTRACK repeats during a drag and SB_THUMBPOSITION comes at its
   end; the thumb stays where it is put only if the program then calls SetScrollPos. */
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define ESB_ENABLE_BOTH 0x0000
/* The union of ESB_DISABLE_LTUP, 1, and ESB_DISABLE_RTDN, 2. ESB_ENABLE_BOTH is 0, so it is the
   absence of both and cannot be tested as a bit. */
#define ESB_DISABLE_BOTH 0x0003
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_RTDN 0x0002

/* PeekMessage. */
#define PM_NOREMOVE 0x0000
/* PM_NOREMOVE is 0 and therefore the default. A peek without this flag leaves the message queued,
   and a loop that expects progress then sees the same message again. */
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

/* GetQueueStatus / GetInputState bits. */
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
/* Equals 0x0006, so a test against it is true for movement or a button. For buttons alone use
   QS_MOUSEBUTTON. */
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040

/* ---------------------------------------------------------------------------
 * Virtual keys. */
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
/* The Alt key. Letter and digit keys have no names here because their virtual codes equal the
   ASCII codes of '0' to '9' and of the capital letters 'A' to 'Z'. */
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
/* Virtual keys are not characters: 0x25 is also the code of '%', and VK_DELETE, 0x2E, that of '.'.
   Key codes belong with WM_KEYDOWN and characters with WM_CHAR, so mixing the two makes an arrow
   key look like typed text. */
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
/* The digits are consecutive, so key - VK_NUMPAD0 gives the value, and 0x67 - 0x60 = 7. The
   function keys work alike: Fn is VK_F1 + n - 1, with F10 at 0x70 + 9 = 0x79. */
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

/* ---------------------------------------------------------------------------
 * Hooks. */
#define WH_MSGFILTER (-1)
/* Hook types start at -1 with WH_MSGFILTER and end at 10 with WH_SHELL. A table indexed by type
   needs type + 1 as its index and 12 entries. */
#define WH_JOURNALRECORD 0
#define WH_JOURNALPLAYBACK 1
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_SYSMSGFILTER 6
#define WH_MOUSE 7
#define WH_HARDWARE 8
#define WH_DEBUG 9
#define WH_SHELL 10

#define HC_ACTION 0
#define HC_GETNEXT 1
#define HC_SKIP 2
#define HC_NOREMOVE 3
#define HC_NOREM HC_NOREMOVE

#define HCBT_MOVESIZE 0
/* For WH_CBT hooks the code tells what is about to happen, and with it the meaning of wParam and
   lParam: HCBT_CREATEWND brings a CBT_CREATEWND, HCBT_ACTIVATE a CBTACTIVATESTRUCT. A nonzero
   return prevents the operation, so a hook that merely watches must return what CallNextHookEx
   gives. */
#define HCBT_MINMAX 1
#define HCBT_QS 2
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4
#define HCBT_ACTIVATE 5
#define HCBT_CLICKSKIPPED 6
#define HCBT_KEYSKIPPED 7
#define HCBT_SYSCOMMAND 8
#define HCBT_SETFOCUS 9

#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6
#define MSGF_MAINLOOP 8
/* Programs that run their own modal loop pass codes from here up to CallMsgFilter, so that a
   filter hook can tell them from the system's dialog, menu and scroll bar loops. */
#define MSGF_USER 4096

/* ---------------------------------------------------------------------------
 * System metrics and colours. */
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_RESERVED1 24
#define SM_RESERVED2 25
#define SM_RESERVED3 26
#define SM_RESERVED4 27
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
/* A count, not a metric: the indices run from 0 to 42. COLOR_ENDCOLORS differs in this, being the
   last valid index, so a loop over metrics ends with < and a loop over colours with <=. */
#define SM_CMETRICS 43

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
/* As a class background a colour index is stored plus one, (HBRUSH)(COLOR_WINDOW + 1), here 6. The
   offset keeps COLOR_SCROLLBAR, which is 0, distinct from a null brush, which means that the
   program erases the background itself. */
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_ENDCOLORS COLOR_BTNHIGHLIGHT

/* ---------------------------------------------------------------------------
 * Message boxes. */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
/* The type is packed in groups of four bits, each an enumeration to be masked first. MB_YESNO |
   MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124; & 0x000F gives 4, & 0x00F0 gives 0x20. A test of
   single bits goes wrong: MB_ICONEXCLAMATION, 0x30, contains the bits of both the hand and the
   question mark. */
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000

/* All the answers are nonzero, IDNO and IDCANCEL included, so a MessageBox result must be compared
   with the expected id; used as a plain truth value it takes a refusal for consent. */
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* ---------------------------------------------------------------------------
 * Clipboard formats. */
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_OWNERDISPLAY 0x0080
/* The display formats are the ordinary ones with 0x0080 added: CF_TEXT 1 becomes 0x0081, CF_BITMAP
   2 becomes 0x0082. They are for a clipboard viewer to show in place of a private format and do
   not satisfy a request for the ordinary one. */
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
/* Handles in the range 0x0200 to 0x02FF are not freed by the clipboard when it is emptied; the
   owner does that on WM_DESTROYCLIPBOARD. Those from CF_GDIOBJFIRST to CF_GDIOBJLAST are deleted
   as GDI objects. */
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

/* ---------------------------------------------------------------------------
 * Records. */
typedef struct tagMSG {
  /* Null for a message posted to a task rather than a window, as by PostAppMessage.
     DispatchMessage has no procedure to call for it, so the loop must pick such a message out
     itself. */
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

/* A template that is read at registration; windows created later take procedure, cursor, icon and
   background from the class. Clear the record before filling it in, since a leftover value in an
   unused field would be taken as a handle or a size. */
typedef struct tagWNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  /* Bytes set aside in each window, reached at offsets from 0 up. A pointer kept there needs 8 of
     them and SetWindowPtr, even where a program written for 16 bits reserved 4. */
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

/* Goes out with WM_NCCREATE and WM_CREATE in lParam. It is valid only during those messages, so a
   procedure that needs lpCreateParams later must store the value in the window first. */
typedef struct tagCREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  /* The four numbers stand in reverse of the CreateWindow arguments: height, width, y, x. A
     positional initialiser must follow this order, unlike WINDOWPOS and MDICREATESTRUCT, which
     have x, y, cx, cy. At 16 bits they hold -32768 to 32767, less than the int parameters could
     pass. */
  int16_t cy;
  int16_t cx;
  int16_t y;
  int16_t x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

/* Arrives filled with defaults in lParam of WM_GETMINMAXINFO, and the receiver overwrites only
   what it wants to limit. The message can come before WM_CREATE, so a handler must not rely on
   data that WM_CREATE sets up. */
typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

/* A handler of WM_WINDOWPOSCHANGING may edit the record to change the move before it happens; in
   WM_WINDOWPOSCHANGED it is a report. Look at flags first: with SWP_NOMOVE or SWP_NOSIZE set, the
   matching coordinates mean nothing. */
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int16_t x;
  int16_t y;
  int16_t cx;
  int16_t cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
  /* When wParam of WM_NCCALCSIZE is nonzero, entry 0 comes in as the proposed window rectangle and
     goes out as the client rectangle, and entries 1 and 2 hold the old window and client areas.
     With wParam zero, lParam points to a single RECT, so the other fields must not be touched. */
  RECT rgrc[3];
  WINDOWPOS* lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

/* Filled by BeginPaint and given back unchanged to EndPaint, which releases hdc; the handle must
   not be used afterwards. A nonzero fErase means that the background is still to be erased by the
   painter. */
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagWINDOWPLACEMENT {
  /* Set to sizeof(WINDOWPLACEMENT) by the caller before use. The normal rectangle is kept apart
     from the minimised and maximised positions, so saving this record preserves the restored size
     even while the window is an icon. */
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
} WINDOWPLACEMENT, *LPWINDOWPLACEMENT;

/* Owner-draw records: the Win16 fields, with pointer-sized item data. */
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
/* Actions and states are bits and may come combined, whereas the ODT_ values are plain numbers:
   ODT_COMBOBOX is 3, the same as ODT_MENU | ODT_LISTBOX. Drawing by itemState for any action is
   simplest, since an ODA_SELECT also has to restore the unselected look. */
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  /* Unsigned, so the -1 that an empty list box sends to have its focus drawn arrives as the
     largest UINT. Check for (UINT)-1 before using it as an index. */
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  /* Pointer wide, so a program may store an object's address as item data and read it back here.
     The control does not own what it points to; WM_DELETEITEM is the moment to free it. */
  DWORD_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  DWORD_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

typedef struct tagDELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  DWORD_PTR itemData;
} DELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;

/* The answer to WM_COMPAREITEM is negative, zero or positive as item 1 sorts before, with or after
   item 2. The comparison must be consistent, or the position a sorted owner-draw list finds for an
   insertion becomes arbitrary. */
typedef struct tagCOMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  DWORD_PTR itemData1;
  UINT itemID2;
  DWORD_PTR itemData2;
} COMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;

/* Hook records (Win16 field order). */
typedef struct tagCWPSTRUCT {
  /* The fields run in reverse of the window procedure's arguments, and of MSG as well. A hook must
     read them by name; casting the pointer to MSG* would take lParam for the window. */
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
} CWPSTRUCT, *LPCWPSTRUCT;

typedef struct tagCBT_CREATEWND {
  /* Points to the record the new window will be created from, so a hook changing its position or
     size changes the window. The window is not yet fully initialised at that point, and messages
     sent to it may not work. */
  CREATESTRUCT* lpcs;
  HWND hwndInsertAfter;
} CBT_CREATEWND, *LPCBT_CREATEWND;

typedef struct tagCBTACTIVATESTRUCT {
  BOOL fMouse;
  HWND hWndActive;
} CBTACTIVATESTRUCT, *LPCBTACTIVATESTRUCT;

typedef struct tagMOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  UINT wHitTestCode;
  DWORD dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT;

/* MDI. */
typedef struct tagCLIENTCREATESTRUCT {
  /* The popup menu to which the MDI client appends its list of child windows. The record is passed
     as the creation parameter of the client window. */
  HMENU hWindowMenu;
  /* The first document window gets this id and later ones the following numbers: with 1000, the
     third is 1002. The range must not collide with the frame's own commands, because DefFrameProc
     treats WM_COMMAND ids in it as requests to activate a child. */
  UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HINSTANCE hOwner;
  int16_t x;
  int16_t y;
  int16_t cx;
  int16_t cy;
  LONG style;
  /* Delivered to the child inside this record: in its WM_CREATE, lpCreateParams points to the
     MDICREATESTRUCT, and the program's own value is one step further, here. */
  LPARAM lParam;
} MDICREATESTRUCT, *LPMDICREATESTRUCT;

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDIS_ALLCHILDSTYLES 0x0001

/* Menus. */
#define MF_INSERT 0x0000
/* The MF_ names serve several calls and overlap: 0x0080 is MF_CHANGE to ChangeMenu, MF_HILITE to
   HiliteMenuItem and MF_END in a menu template; 0x0100 is both MF_APPEND and MF_OWNERDRAW. A flag
   can be read only with the call or record it belongs to. */
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
/* Without this bit the item number is a command id, as MF_BYCOMMAND is 0. Forgetting it makes
   position 2 a search for command 2. Positions shift when items are inserted or removed, so
   deletion by position runs from the end backwards. */
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
/* One of several names for 0, with MF_STRING, MF_UNCHECKED and MF_BYCOMMAND. They document a
   choice but cannot be found with &; test instead that MF_GRAYED and MF_DISABLED are both clear. */
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

/* Accelerators. */
#define FVIRTKEY 0x01
/* Together with FVIRTKEY the modifiers form fVirt: Ctrl+C as a virtual key is 0x01 | 0x08 = 0x09
   with key 'C', 0x43. Without FVIRTKEY the key is a character code, compared with typed characters
   instead of keys. */
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

/* Standard cursors and icons. */
#define IDC_ARROW MAKEINTRESOURCE(32512)
/* Small integers in a pointer's place, not strings, so they must never be dereferenced or printed.
   IDC_ and IDI_ share numbers from 32512 to 32516; LoadCursor or LoadIcon decides which picture is
   meant. They belong to the system, so load them with a null instance. */
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

/* ---------------------------------------------------------------------------
 * Dialog codes and dialog messages. */
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
/* The same bit as DLGC_WANTALLKEYS, so a control cannot ask for one without the other. The codes
   are combined into one answer to WM_GETDLGCODE, and IsDialogMessage leaves the requested keys to
   the control instead of using them for navigation. */
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
/* Marks a valid answer to DM_GETDEFID: it stands in the high word and the id in the low word, so
   for IDOK the result is 0x534B0001. The mark is needed because 0 alone could not tell no default
   button from a button with id 0. */
#define DC_HASDEFID 0x534B

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
/* Says that the dialog template carries a point size and face name after its caption. A reader
   that ignores the bit would take those bytes for the first control. */
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

/* Buttons. */
#define BS_PUSHBUTTON 0x00L
/* The button kinds are numbers in the low four bits, not flags: BS_AUTOCHECKBOX, 3, is also
   BS_DEFPUSHBUTTON | BS_CHECKBOX. Compare (style & 0x0F) with a kind, and test BS_LEFTTEXT, 0x20,
   separately as a real flag. */
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

/* Also what HIWORD(lParam) of a WM_COMMAND from a menu contains. A nonzero window handle in
   LOWORD(lParam) shows that a control sent it; the code alone does not. */
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2

/* Statics. */
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
/* The one flag among the static styles, the others being numbers up to 0x0C that need a mask
   before comparison. It turns off the use of & as an underline mark, which matters for text such
   as file names that may contain it. */
#define SS_NOPREFIX 0x80L

#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

/* Edits. */
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
/* Decides which of the EM_ messages make sense: the line and scrolling messages are meant for
   multi-line edits. The alignment styles, ES_LEFT to ES_RIGHT, fill the two bits below it. */
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L

#define EM_GETSEL (WM_USER + 0)
/* The edit messages have gaps in their numbers, for example at + 7, + 15 and + 16, so ranges must
   not be assumed to be continuous. */
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
#define EM_SCROLL (WM_USER + 5)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_SETHANDLE (WM_USER + 12)
#define EM_GETHANDLE (WM_USER + 13)
#define EM_GETTHUMB (WM_USER + 14)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_SETFONT (WM_USER + 19)
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETWORDBREAK (WM_USER + 26)
#define EM_SETTABSTOPS (WM_USER + 27)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY (WM_USER + 31)

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
/* Sent after the new text has been displayed, EN_UPDATE before it. Setting the text from a handler
   of either raises the notification again, so the handler needs a guard against its own change. */
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

/* List boxes. */
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
/* Mixes class bits with window bits: 0x0001 | 0x0002 | 0x00200000 | 0x00800000 = 0x00A00003.
   Because LBS_SORT is included, the index at which a string lands comes from the LB_ADDSTRING
   result, not from the order of adding. */
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_OKAY 0
/* Results must be read as signed numbers. 0 is a valid index as well as LB_OKAY, so test for a
   value below zero; that catches LB_ERRSPACE too. */
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_GETSELITEMS (WM_USER + 18)
#define LB_SETTABSTOPS (WM_USER + 19)
#define LB_GETHORIZONTALEXTENT (WM_USER + 20)
#define LB_SETHORIZONTALEXTENT (WM_USER + 21)
#define LB_SETCOLUMNWIDTH (WM_USER + 22)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SELITEMRANGE (WM_USER + 28)
#define LB_SETCARETINDEX (WM_USER + 31)
#define LB_GETCARETINDEX (WM_USER + 32)
#define LB_SETITEMHEIGHT (WM_USER + 33)
#define LB_GETITEMHEIGHT (WM_USER + 34)
#define LB_FINDSTRINGEXACT (WM_USER + 35)

/* In HIWORD(lParam) it arrives as the 16-bit value 0xFFFE, so cast the word to int16_t before
   comparing. The combo box counterpart, CBN_ERRSPACE, is -1. */
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

/* Combo boxes. */
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
/* Both bits of the kind set, CBS_SIMPLE | CBS_DROPDOWN. Testing style & CBS_DROPDOWN is therefore
   true for a drop-down list too; compare (style & 0x0003) to tell the kinds apart. */
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
/* Combo messages do not parallel the list box ones: adding is + 3 here and + 1 in a list box,
   where + 3 is LB_DELETESTRING. Code shared by both controls needs a separate message constant for
   each. */
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_SETITEMHEIGHT (WM_USER + 19)
#define CB_GETITEMHEIGHT (WM_USER + 20)
#define CB_SETEXTENDEDUI (WM_USER + 21)
#define CB_GETEXTENDEDUI (WM_USER + 22)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
/* The notification codes are shifted against the list box too: 4 is LBN_SETFOCUS there but
   CBN_KILLFOCUS here. A handler must know which kind of control the id belongs to. */
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

/* Scroll bar controls. */
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
/* The same value as SBS_TOPALIGN, with SBS_VERT deciding the reading: a vertical bar aligns left,
   a horizontal one at the top. */
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L

/* DlgDirList attributes. */
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
/* Without it, ordinary files are listed along with those that have the requested attributes.
   DDL_DIRECTORY | DDL_EXCLUSIVE, 0x8010, gives directories alone. */
#define DDL_EXCLUSIVE 0x8000

/* RedrawWindow. */
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
/* The bits come in opposing pairs, invalidate and validate, erase and no erase, frame and no
   frame, so pass at most one of each. RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, 0x0105, marks
   the area and paints it before the call returns. */
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

/* ScrollWindowEx. */
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

/* GetDCEx. */
#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
#define DCX_EXCLUDERGN 0x00000040L
#define DCX_INTERSECTRGN 0x00000080L
#define DCX_LOCKWINDOWUPDATE 0x00000400L

/* Accelerator table entries as LoadAccelerators reads them. */
typedef struct tagACCEL {
  BYTE fVirt;
  /* A virtual key or a character, as fVirt says. Alignment may put a pad byte between fVirt and
     this field, so a table should be built by field name, not copied from raw bytes. */
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

/* The dialog templates' records, as DialogBoxIndirect reads them (packed,
 * little-endian bytes; see the dialog manager). */
typedef struct tagDLGITEMTEMPLATE_INFO {
  /* Positions and sizes in dialog units, a quarter of the base width and an eighth of the base
     height: with base units of 8 by 16, a width of 40 becomes 40 * 8 / 4 = 80 pixels and a height
     of 14 becomes 14 * 16 / 8 = 28. */
  int16_t x, y, cx, cy;
  UINT id;
  DWORD style;
} DLGITEMTEMPLATE_INFO;

WINAPI_BEGIN

/* ---------------------------------------------------------------------------
 * Rectangles. */
WINAPI_EXPORT void SetRect(LPRECT rect, int left, int top, int right, int bottom);
WINAPI_EXPORT void SetRectEmpty(LPRECT rect);
WINAPI_EXPORT void CopyRect(LPRECT dest, const RECT* src);
WINAPI_EXPORT BOOL IsRectEmpty(const RECT* rect);
/* The left and top edges are inside, the right and bottom ones outside, so adjoining rectangles
   never both claim a point. In 0,0,10,10 the point 9,9 is inside and 10,5 is not. */
WINAPI_EXPORT BOOL PtInRect(const RECT* rect, POINT pt);
WINAPI_EXPORT void OffsetRect(LPRECT rect, int dx, int dy);
/* Moves every edge, so the size changes by twice the amount: 10,10,20,20 inflated by 2,2 is
   8,8,22,22 and 14 wide. Negative amounts shrink it. */
WINAPI_EXPORT void InflateRect(LPRECT rect, int dx, int dy);
WINAPI_EXPORT BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
WINAPI_EXPORT BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
WINAPI_EXPORT BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b);
WINAPI_EXPORT BOOL EqualRect(const RECT* a, const RECT* b);

/* ---------------------------------------------------------------------------
 * Classes. Names are matched case-insensitively; an application class is
 * found before a global (CS_GLOBALCLASS) or system one of the same name. */
WINAPI_EXPORT ATOM RegisterClass(const WNDCLASS* wc);
WINAPI_EXPORT BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
WINAPI_EXPORT BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc);
WINAPI_EXPORT int GetClassName(HWND hwnd, LPSTR buffer, int size);
WINAPI_EXPORT WORD GetClassWord(HWND hwnd, int offset);
WINAPI_EXPORT WORD SetClassWord(HWND hwnd, int offset, WORD value);
WINAPI_EXPORT LONG GetClassLong(HWND hwnd, int offset);
WINAPI_EXPORT LONG SetClassLong(HWND hwnd, int offset, LONG value);
/* Pointer-sized class slots: GCL_WNDPROC, GCL_MENUNAME or 8 extra bytes. */
WINAPI_EXPORT LONG_PTR GetClassPtr(HWND hwnd, int offset);
WINAPI_EXPORT LONG_PTR SetClassPtr(HWND hwnd, int offset, LONG_PTR value);

/* ---------------------------------------------------------------------------
 * Windows. */
WINAPI_EXPORT HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance,
                                LPVOID param);
/* For a child window the menu argument is not a menu but the control id that GetDlgItem looks for.
   Creation sends messages before it returns, so the window procedure runs while the caller does
   not yet have the handle. */
WINAPI_EXPORT HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                  int x, int y, int cx, int cy, HWND parent, HMENU menu,
                                  HINSTANCE instance, LPVOID param);
WINAPI_EXPORT BOOL DestroyWindow(HWND hwnd);
WINAPI_EXPORT BOOL IsWindow(HWND hwnd);
WINAPI_EXPORT BOOL IsWindowVisible(HWND hwnd);
WINAPI_EXPORT BOOL IsWindowEnabled(HWND hwnd);
WINAPI_EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable);
WINAPI_EXPORT BOOL IsChild(HWND parent, HWND hwnd);
WINAPI_EXPORT BOOL IsIconic(HWND hwnd);
WINAPI_EXPORT BOOL IsZoomed(HWND hwnd);
WINAPI_EXPORT BOOL OpenIcon(HWND hwnd);
/* Minimises the window and does not destroy it, in spite of the name; DestroyWindow does that. */
WINAPI_EXPORT void CloseWindow(HWND hwnd);
WINAPI_EXPORT BOOL ShowWindow(HWND hwnd, int cmd);
WINAPI_EXPORT BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
WINAPI_EXPORT BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                                UINT flags);
WINAPI_EXPORT HDWP BeginDeferWindowPos(int count);
/* The handle returned may differ from the one passed in, so each call must use the result of the
   one before. After a null result the batch is lost, and EndDeferWindowPos must not be called with
   the old handle. */
WINAPI_EXPORT HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND insertAfter, int x, int y, int cx,
                                  int cy, UINT flags);
WINAPI_EXPORT BOOL EndDeferWindowPos(HDWP dwp);
WINAPI_EXPORT void BringWindowToTop(HWND hwnd);
WINAPI_EXPORT BOOL GetWindowPlacement(HWND hwnd, LPWINDOWPLACEMENT placement);
WINAPI_EXPORT BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
WINAPI_EXPORT void GetWindowRect(HWND hwnd, LPRECT rect);
WINAPI_EXPORT void GetClientRect(HWND hwnd, LPRECT rect);
WINAPI_EXPORT void ClientToScreen(HWND hwnd, LPPOINT pt);
WINAPI_EXPORT void ScreenToClient(HWND hwnd, LPPOINT pt);
WINAPI_EXPORT void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
WINAPI_EXPORT void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
WINAPI_EXPORT void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
WINAPI_EXPORT HWND WindowFromPoint(POINT pt);
WINAPI_EXPORT HWND ChildWindowFromPoint(HWND parent, POINT pt);
WINAPI_EXPORT HWND GetParent(HWND hwnd);
WINAPI_EXPORT HWND SetParent(HWND hwnd, HWND parent);
WINAPI_EXPORT HWND GetWindow(HWND hwnd, UINT cmd);
WINAPI_EXPORT HWND GetTopWindow(HWND hwnd);
WINAPI_EXPORT HWND GetNextWindow(HWND hwnd, UINT cmd);
WINAPI_EXPORT HWND GetDesktopWindow(void);
WINAPI_EXPORT HWND GetLastActivePopup(HWND hwnd);
WINAPI_EXPORT BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
WINAPI_EXPORT BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
WINAPI_EXPORT BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam);
WINAPI_EXPORT HWND FindWindow(LPCSTR className, LPCSTR windowName);
WINAPI_EXPORT HTASK GetWindowTask(HWND hwnd);
WINAPI_EXPORT void SetWindowText(HWND hwnd, LPCSTR text);
/* size includes the terminating zero, so a buffer for the whole text needs GetWindowTextLength + 1
   bytes. The result does not count the zero. */
WINAPI_EXPORT int GetWindowText(HWND hwnd, LPSTR buffer, int size);
WINAPI_EXPORT int GetWindowTextLength(HWND hwnd);
WINAPI_EXPORT WORD GetWindowWord(HWND hwnd, int offset);
WINAPI_EXPORT WORD SetWindowWord(HWND hwnd, int offset, WORD value);
WINAPI_EXPORT LONG GetWindowLong(HWND hwnd, int offset);
WINAPI_EXPORT LONG SetWindowLong(HWND hwnd, int offset, LONG value);
/* Pointer-sized window slots: GWL_WNDPROC, DWL_DLGPROC of a dialog, or 8
 * extra bytes at a non-negative offset. */
WINAPI_EXPORT LONG_PTR GetWindowPtr(HWND hwnd, int offset);
/* Returns the previous value, which a subclassing program must keep and call through
   CallWindowProc for messages it does not handle. Without that the window loses its original
   behaviour. */
WINAPI_EXPORT LONG_PTR SetWindowPtr(HWND hwnd, int offset, LONG_PTR value);
WINAPI_EXPORT BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
WINAPI_EXPORT HANDLE GetProp(HWND hwnd, LPCSTR name);
WINAPI_EXPORT HANDLE RemoveProp(HWND hwnd, LPCSTR name);
WINAPI_EXPORT int EnumProps(HWND hwnd, PROPENUMPROC proc);
WINAPI_EXPORT BOOL FlashWindow(HWND hwnd, BOOL invert);

/* ---------------------------------------------------------------------------
 * The message queue. */
WINAPI_EXPORT BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
WINAPI_EXPORT BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags);
WINAPI_EXPORT BOOL TranslateMessage(const MSG* msg);
WINAPI_EXPORT LONG DispatchMessage(const MSG* msg);
WINAPI_EXPORT LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/* Returns before the message is handled, so a pointer in lParam must not refer to a local variable
   of the caller. SendMessage waits for the result and has no such limit. */
WINAPI_EXPORT BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WINAPI_EXPORT BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);
/* Makes a later GetMessage return zero, which ends the loop. It is usually called from WM_DESTROY
   of the main window; left out there, the window disappears while the program stays in its loop. */
WINAPI_EXPORT void PostQuitMessage(int exitCode);
WINAPI_EXPORT LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam,
                                     LPARAM lParam);
WINAPI_EXPORT LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WINAPI_EXPORT void WaitMessage(void);
WINAPI_EXPORT LONG GetMessageTime(void);
/* The point packed as x in the low and y in the high word. Take each half as int16_t, or a
   negative coordinate comes out as a large positive one. */
WINAPI_EXPORT DWORD GetMessagePos(void);
WINAPI_EXPORT BOOL InSendMessage(void);
WINAPI_EXPORT DWORD GetQueueStatus(UINT flags);
WINAPI_EXPORT BOOL GetInputState(void);
WINAPI_EXPORT BOOL ReplyMessage(LRESULT result);

/* Timers. A window timer is replaced by a new SetTimer on the same window and
 * id; a timer without a window gets a fresh id. WM_TIMER is made when the queue
 * holds nothing else and a timer is due, at most one per timer. */
WINAPI_EXPORT UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
/* For a timer made without a window, pass the id SetTimer returned, as the requested one was not
   used. A WM_TIMER already made may still arrive after the call. */
WINAPI_EXPORT BOOL KillTimer(HWND hwnd, UINT id);

/* Hooks. */
WINAPI_EXPORT HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE instance, HTASK task);
WINAPI_EXPORT BOOL UnhookWindowsHookEx(HHOOK hook);
/* Passes the event to the next hook of the chain. A hook that leaves out the call cuts off the
   ones installed before it. */
WINAPI_EXPORT LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
WINAPI_EXPORT BOOL CallMsgFilter(LPMSG msg, int code);

/* Focus, activation, capture, input state. */
WINAPI_EXPORT HWND SetFocus(HWND hwnd);
WINAPI_EXPORT HWND GetFocus(void);
WINAPI_EXPORT HWND SetActiveWindow(HWND hwnd);
WINAPI_EXPORT HWND GetActiveWindow(void);
WINAPI_EXPORT HWND SetCapture(HWND hwnd);
WINAPI_EXPORT void ReleaseCapture(void);
WINAPI_EXPORT HWND GetCapture(void);
WINAPI_EXPORT HWND SetSysModalWindow(HWND hwnd);
WINAPI_EXPORT HWND GetSysModalWindow(void);
/* Down is bit 0x8000 and the toggle state, as for Caps Lock, bit 1; mask for the one that is
   meant. It tells the state as of the message being handled, whereas GetAsyncKeyState tells the
   state now. */
WINAPI_EXPORT int GetKeyState(int vk);
WINAPI_EXPORT int GetAsyncKeyState(int vk);
WINAPI_EXPORT void GetKeyboardState(BYTE* state);
WINAPI_EXPORT void SetKeyboardState(BYTE* state);
WINAPI_EXPORT UINT VkKeyScan(UINT ch);
WINAPI_EXPORT int ToAscii(UINT vk, UINT scan, BYTE* keyState, DWORD* out, UINT flags);
WINAPI_EXPORT UINT MapVirtualKey(UINT code, UINT type);
WINAPI_EXPORT void GetCursorPos(LPPOINT pt);
WINAPI_EXPORT void SetCursorPos(int x, int y);
WINAPI_EXPORT UINT GetDoubleClickTime(void);
WINAPI_EXPORT void SetDoubleClickTime(UINT ms);
WINAPI_EXPORT BOOL SwapMouseButton(BOOL swap);
WINAPI_EXPORT void ClipCursor(const RECT* rect);

/* Cursors: handles of the standard ones and of resource cursors; the display
 * shows the current one. */
WINAPI_EXPORT HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
WINAPI_EXPORT HCURSOR SetCursor(HCURSOR cursor);
WINAPI_EXPORT HCURSOR GetCursor(void);
/* Works on a counter and not a switch: the cursor shows while the count is at least 0. Each hide
   must be matched by exactly one show. */
WINAPI_EXPORT int ShowCursor(BOOL show);
WINAPI_EXPORT BOOL DestroyCursor(HCURSOR cursor);
WINAPI_EXPORT HICON LoadIcon(HINSTANCE instance, LPCSTR name);
WINAPI_EXPORT BOOL DestroyIcon(HICON icon);
/* A module's bitmap resource as a bitmap of the display's format (one of
 * black and white stays monochrome), or with instance 0 one of the system's
 * OBM_ pictures; the caller deletes it. */
WINAPI_EXPORT HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

/* System metrics and colours (fixed values of a 1024 x 768 display). */
WINAPI_EXPORT int GetSystemMetrics(int index);
WINAPI_EXPORT DWORD GetSysColor(int index);
WINAPI_EXPORT void SetSysColors(int count, const int* indices, const DWORD* colors);
WINAPI_EXPORT UINT GetFreeSystemResources(UINT which);

/* Message boxes run a modal loop; tests can script the answers
 * (platform/testkit/testkit.h). */
WINAPI_EXPORT int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

/* The clipboard: one per process; a null handle in SetClipboardData asks the
 * owner to render the format when it is first read (WM_RENDERFORMAT). */
WINAPI_EXPORT BOOL OpenClipboard(HWND hwnd);
WINAPI_EXPORT BOOL CloseClipboard(void);
WINAPI_EXPORT BOOL EmptyClipboard(void);
/* A successful call hands the data over to the clipboard, and the caller must neither free nor
   change it. The order is OpenClipboard, EmptyClipboard, which makes the opener the owner, then
   one call per format, then CloseClipboard. */
WINAPI_EXPORT HANDLE SetClipboardData(UINT format, HANDLE data);
/* The handle still belongs to the clipboard. Copy the contents before CloseClipboard and do not
   free it. */
WINAPI_EXPORT HANDLE GetClipboardData(UINT format);
WINAPI_EXPORT BOOL IsClipboardFormatAvailable(UINT format);
WINAPI_EXPORT int CountClipboardFormats(void);
/* Start with 0 and pass each result into the next call until 0 comes back. The clipboard must be
   open during the walk. */
WINAPI_EXPORT UINT EnumClipboardFormats(UINT format);
WINAPI_EXPORT int GetPriorityClipboardFormat(UINT* formats, int count);
WINAPI_EXPORT UINT RegisterClipboardFormat(LPCSTR name);
WINAPI_EXPORT int GetClipboardFormatName(UINT format, LPSTR buffer, int size);
WINAPI_EXPORT HWND GetClipboardOwner(void);
WINAPI_EXPORT HWND GetOpenClipboardWindow(void);
/* Returns the next viewer, which the caller must remember: it passes WM_DRAWCLIPBOARD on to it and
   names it in ChangeClipboardChain when leaving. Otherwise the viewers behind it stop receiving
   changes. */
WINAPI_EXPORT HWND SetClipboardViewer(HWND hwnd);
WINAPI_EXPORT HWND GetClipboardViewer(void);
WINAPI_EXPORT BOOL ChangeClipboardChain(HWND remove, HWND next);

/* Dropped files. */
WINAPI_EXPORT void DragAcceptFiles(HWND hwnd, BOOL accept);
/* With index 0xFFFF the number of files; with a null buffer the length of a
 * name; else copies at most size - 1 characters of the name. */
WINAPI_EXPORT UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
WINAPI_EXPORT BOOL DragQueryPoint(HDROP drop, LPPOINT pt);
/* Frees the record behind the handle, so call it once, after the last DragQueryFile and
   DragQueryPoint. */
WINAPI_EXPORT void DragFinish(HDROP drop);

/* Painting. The update area of a window is kept in client coordinates;
 * WM_PAINT, WM_NCPAINT and WM_ERASEBKGND are made from it when the queue is
 * otherwise empty. */
WINAPI_EXPORT HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
/* Must follow each BeginPaint, also when nothing was drawn. A WM_PAINT handler that skips the pair
   leaves the update area as it is, and WM_PAINT is made again and again. */
WINAPI_EXPORT void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
WINAPI_EXPORT void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
WINAPI_EXPORT void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
WINAPI_EXPORT void ValidateRect(HWND hwnd, const RECT* rect);
WINAPI_EXPORT void ValidateRgn(HWND hwnd, HRGN region);
WINAPI_EXPORT void UpdateWindow(HWND hwnd);
WINAPI_EXPORT BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
WINAPI_EXPORT int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
WINAPI_EXPORT BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
WINAPI_EXPORT HDC GetDC(HWND hwnd);
WINAPI_EXPORT HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
WINAPI_EXPORT HDC GetWindowDC(HWND hwnd);
/* Every GetDC, GetDCEx and GetWindowDC needs this with the same window. A context from BeginPaint
   is returned by EndPaint instead. */
WINAPI_EXPORT int ReleaseDC(HWND hwnd, HDC dc);
WINAPI_EXPORT HWND WindowFromDC(HDC dc);
WINAPI_EXPORT void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
WINAPI_EXPORT int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                                 HRGN update, LPRECT updateRect, UINT flags);
WINAPI_EXPORT BOOL LockWindowUpdate(HWND hwnd);

/* Scroll bars of windows (SB_HORZ, SB_VERT) and of scroll bar controls (SB_CTL). */
WINAPI_EXPORT int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
WINAPI_EXPORT int GetScrollPos(HWND hwnd, int bar);
WINAPI_EXPORT void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
WINAPI_EXPORT void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
WINAPI_EXPORT void ShowScrollBar(HWND hwnd, int bar, BOOL show);
WINAPI_EXPORT BOOL EnableScrollBar(HWND hwnd, int bar, UINT flags);

/* The system's own bitmaps, for LoadBitmap(NULL, MAKEINTRESOURCE(OBM_...)).
 * OBM_CLOSE holds two system-menu boxes side by side: a window's (a long bar)
 * and a document window's (a short one). */
#define OBM_CLOSE 32754
#define OBM_UPARROW 32753
#define OBM_DNARROW 32752
#define OBM_RGARROW 32751
#define OBM_LFARROW 32750
#define OBM_REDUCE 32749
#define OBM_ZOOM 32748
#define OBM_RESTORE 32747
#define OBM_REDUCED 32746
#define OBM_ZOOMD 32745
#define OBM_RESTORED 32744
#define OBM_UPARROWD 32743
#define OBM_DNARROWD 32742
#define OBM_RGARROWD 32741
#define OBM_LFARROWD 32740
#define OBM_MNARROW 32739
#define OBM_COMBO 32738
#define OBM_UPARROWI 32737
#define OBM_DNARROWI 32736
#define OBM_RGARROWI 32735
#define OBM_LFARROWI 32734
#define OBM_SIZE 32766
#define OBM_BTSIZE 32761
#define OBM_CHECK 32760

/* Drawing helpers of USER. */
WINAPI_EXPORT void DrawFocusRect(HDC dc, const RECT* rect);
WINAPI_EXPORT BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

/* The caret: one per queue, owned by a window. */
WINAPI_EXPORT void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
WINAPI_EXPORT void DestroyCaret(void);
WINAPI_EXPORT void ShowCaret(HWND hwnd);
/* Hiding adds up: two calls need two of ShowCaret before the caret appears again. Drawing outside
   WM_PAINT should be enclosed in such a pair, so that the blinking caret does not leave marks. */
WINAPI_EXPORT void HideCaret(HWND hwnd);
WINAPI_EXPORT void SetCaretPos(int x, int y);
WINAPI_EXPORT void GetCaretPos(LPPOINT pt);
WINAPI_EXPORT void SetCaretBlinkTime(UINT ms);
WINAPI_EXPORT UINT GetCaretBlinkTime(void);

/* Menus. */
WINAPI_EXPORT HMENU CreateMenu(void);
WINAPI_EXPORT HMENU CreatePopupMenu(void);
WINAPI_EXPORT HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
WINAPI_EXPORT HMENU LoadMenuIndirect(const void* menuTemplate);
WINAPI_EXPORT BOOL DestroyMenu(HMENU menu);
WINAPI_EXPORT BOOL IsMenu(HMENU menu);
WINAPI_EXPORT HMENU GetMenu(HWND hwnd);
/* Does not destroy the menu it replaces; the caller does so if it is no longer needed. The one
   attached when the window is destroyed goes with it. */
WINAPI_EXPORT BOOL SetMenu(HWND hwnd, HMENU menu);
WINAPI_EXPORT void DrawMenuBar(HWND hwnd);
WINAPI_EXPORT HMENU GetSubMenu(HMENU menu, int pos);
WINAPI_EXPORT HMENU GetSystemMenu(HWND hwnd, BOOL revert);
WINAPI_EXPORT int GetMenuItemCount(HMENU menu);
/* A popup item has no id and gives -1, which as a UINT is its largest value. Test for (UINT)-1,
   since no unsigned result is below zero. */
WINAPI_EXPORT UINT GetMenuItemID(HMENU menu, int pos);
WINAPI_EXPORT UINT GetMenuState(HMENU menu, UINT item, UINT flags);
WINAPI_EXPORT int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
/* For MF_OWNERDRAW items and bitmaps, newItem is the item data or the bitmap
 * handle, given as a pointer-sized value. */
WINAPI_EXPORT BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR newItem);
WINAPI_EXPORT BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR newItem);
WINAPI_EXPORT BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR newItem);
WINAPI_EXPORT BOOL ChangeMenu(HMENU menu, UINT item, LPCSTR newItem, UINT id, UINT flags);
/* Detaches the item and leaves its popup menu alive for reuse, where DeleteMenu destroys the popup
   as well. The caller must keep the popup's handle, got by GetSubMenu before the removal. */
WINAPI_EXPORT BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
WINAPI_EXPORT BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
WINAPI_EXPORT BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags);
WINAPI_EXPORT BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
WINAPI_EXPORT BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
WINAPI_EXPORT BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked,
                                      HBITMAP checked);
WINAPI_EXPORT DWORD GetMenuCheckMarkDimensions(void);
WINAPI_EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                  const RECT* rect);

/* Accelerators. */
WINAPI_EXPORT HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
/* Nonzero means that the key was used up as a command, and the loop must then skip
   TranslateMessage and DispatchMessage, or the key would act a second time as input. */
WINAPI_EXPORT int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg);
/* The table's entries (a platform addition for code that builds one). */
WINAPI_EXPORT HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
WINAPI_EXPORT BOOL DestroyAcceleratorTable(HACCEL accel);

/* Dialogs. */
WINAPI_EXPORT HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
WINAPI_EXPORT HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                                     LPARAM param);
WINAPI_EXPORT HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate,
                                             HWND owner, DLGPROC proc, LPARAM param);
WINAPI_EXPORT int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
WINAPI_EXPORT int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                                 LPARAM param);
WINAPI_EXPORT int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner,
                                         DLGPROC proc, LPARAM param);
/* Sets the result that DialogBox returns and ends its loop once the dialog procedure has returned.
   It is for modal dialogs; one made by CreateDialog is closed with DestroyWindow. */
WINAPI_EXPORT void EndDialog(HWND dlg, int result);
WINAPI_EXPORT LRESULT DefDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);
/* Needed in the message loop for Tab, arrow and Enter handling in a dialog made by CreateDialog.
   When it returns nonzero the message has been dealt with and must not be dispatched again. */
WINAPI_EXPORT BOOL IsDialogMessage(HWND dlg, LPMSG msg);
WINAPI_EXPORT HWND GetDlgItem(HWND dlg, int id);
WINAPI_EXPORT int GetDlgCtrlID(HWND hwnd);
WINAPI_EXPORT LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam,
                                         LPARAM lParam);
WINAPI_EXPORT void SetDlgItemText(HWND dlg, int id, LPCSTR text);
WINAPI_EXPORT int GetDlgItemText(HWND dlg, int id, LPSTR buffer, int size);
WINAPI_EXPORT void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
/* 0 is both a possible value and the answer to text that is not a number, so only translated tells
   them apart. With isSigned set, cast the result to int to get a negative number back. */
WINAPI_EXPORT UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned);
WINAPI_EXPORT void CheckDlgButton(HWND dlg, int id, UINT check);
WINAPI_EXPORT UINT IsDlgButtonChecked(HWND dlg, int id);
WINAPI_EXPORT void CheckRadioButton(HWND dlg, int first, int last, int check);
WINAPI_EXPORT HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
WINAPI_EXPORT HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
WINAPI_EXPORT DWORD GetDialogBaseUnits(void);
WINAPI_EXPORT void MapDialogRect(HWND dlg, LPRECT rect);
WINAPI_EXPORT int DlgDirList(HWND dlg, LPSTR pathSpec, int listBox, int staticPath, UINT type);
WINAPI_EXPORT BOOL DlgDirSelect(HWND dlg, LPSTR buffer, int listBox);
WINAPI_EXPORT int DlgDirListComboBox(HWND dlg, LPSTR pathSpec, int comboBox, int staticPath,
                                     UINT type);
WINAPI_EXPORT BOOL DlgDirSelectComboBox(HWND dlg, LPSTR buffer, int comboBox);

/* MDI. */
WINAPI_EXPORT LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam,
                                   LPARAM lParam);
/* Takes the place of DefWindowProc in a document window, also for messages the window handles
   itself such as WM_SIZE, WM_MOVE and WM_SETFOCUS, since the MDI bookkeeping depends on them. */
WINAPI_EXPORT LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WINAPI_EXPORT BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
WINAPI_EXPORT void ArrangeIconicWindows(HWND hwnd);

/* Help. */
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
/* The same number as HELP_INDEX, so the two cannot be separate cases of a switch on the command. */
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101
#define HELP_PARTIALKEY 0x0105
/* data is pointer wide: HELP_KEY and HELP_PARTIALKEY pass the key text's address in it. */
WINAPI_EXPORT BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, DWORD_PTR data);

/* Atoms of the local table. */
WINAPI_EXPORT ATOM AddAtom(LPCSTR name);
WINAPI_EXPORT ATOM FindAtom(LPCSTR name);
/* Counts uses: a string added twice with AddAtom has to be deleted twice before its atom goes.
   Every successful add therefore needs its own delete, and the global functions follow the same
   rule. */
WINAPI_EXPORT ATOM DeleteAtom(ATOM atom);
WINAPI_EXPORT UINT GetAtomName(ATOM atom, LPSTR buffer, int size);
WINAPI_EXPORT ATOM GlobalAddAtom(LPCSTR name);
WINAPI_EXPORT ATOM GlobalFindAtom(LPCSTR name);
WINAPI_EXPORT ATOM GlobalDeleteAtom(ATOM atom);
WINAPI_EXPORT UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);

WINAPI_END
