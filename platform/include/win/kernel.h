/* KERNEL: memory with handles, files, profile strings, string resources, text
 * helpers and the clock, with their Windows 3.1 meaning. */
#pragma once

#ifdef __cplusplus
#include <cstdarg>
#else
#include <stdarg.h>
#endif

#include "win/wintypes.h"

/* Global and local memory. */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF

#define GlobalDiscard(h) GlobalReAlloc((h), 0, GMEM_MOVEABLE)
#define LocalDiscard(h) LocalReAlloc((h), 0, LMEM_MOVEABLE)

/* Files. */
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define READ 0
#define WRITE 1
#define READ_WRITE 2

/* Long file names are kept, so the path field is wider than on Windows 3.1. */
#define OFS_MAXPATHNAME 260

typedef struct tagOFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  UINT nErrCode;
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4

#define TF_FORCEDRIVE 0x80

/* GetWinFlags bits. */
#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_WIN286 0x0010
#define WF_ENHANCED 0x0020
#define WF_WIN386 0x0020
#define WF_80x87 0x0400

/* GetFreeSpace flags. */
#define GFS_NOCOMPACT 0x0002

/* Resource types. */
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

WINAPI_BEGIN

/* Every GlobalAlloc, and every GlobalReAlloc that needs memory, is an allocation
 * that platform::FailNth(FAULT_GLOBAL_ALLOC, n) can make fail (FAULT_LOCAL_ALLOC
 * for the local calls). A failed call returns 0 and changes nothing. */
WINAPI_EXPORT HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
/* Keeps the contents and the handle. An unlocked moveable block may move; a
 * locked or fixed one moves only when flags hold GMEM_MOVEABLE, else it must fit
 * where it is. 0 bytes with GMEM_MOVEABLE discards an unlocked moveable block. */
WINAPI_EXPORT HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
/* 0 on success, the handle when it names no block. */
WINAPI_EXPORT HGLOBAL GlobalFree(HGLOBAL mem);
WINAPI_EXPORT void* GlobalLock(HGLOBAL mem);
WINAPI_EXPORT BOOL GlobalUnlock(HGLOBAL mem);
WINAPI_EXPORT DWORD GlobalSize(HGLOBAL mem);
WINAPI_EXPORT UINT GlobalFlags(HGLOBAL mem);
/* The handle of the block holding p, in the low word (0 when p is in no block). */
WINAPI_EXPORT DWORD GlobalHandle(const void* p);
WINAPI_EXPORT DWORD GlobalCompact(DWORD minFree);
WINAPI_EXPORT DWORD GetFreeSpace(UINT flags);
WINAPI_EXPORT HLOCAL LocalAlloc(UINT flags, UINT bytes);
WINAPI_EXPORT HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
WINAPI_EXPORT HLOCAL LocalFree(HLOCAL mem);
WINAPI_EXPORT void* LocalLock(HLOCAL mem);
WINAPI_EXPORT BOOL LocalUnlock(HLOCAL mem);
WINAPI_EXPORT UINT LocalSize(HLOCAL mem);
WINAPI_EXPORT UINT LocalFlags(HLOCAL mem);
WINAPI_EXPORT void hmemcpy(void* dest, const void* src, LONG bytes);
WINAPI_EXPORT void UnlockSegment(UINT segment);

WINAPI_EXPORT HFILE _lopen(LPCSTR path, int mode);
WINAPI_EXPORT HFILE _lcreat(LPCSTR path, int attributes);
WINAPI_EXPORT UINT _lread(HFILE file, void* buffer, UINT bytes);
WINAPI_EXPORT UINT _lwrite(HFILE file, const void* buffer, UINT bytes);
WINAPI_EXPORT LONG _hread(HFILE file, void* buffer, LONG bytes);
WINAPI_EXPORT LONG _hwrite(HFILE file, const void* buffer, LONG bytes);
WINAPI_EXPORT LONG _llseek(HFILE file, LONG offset, int origin);
WINAPI_EXPORT HFILE _lclose(HFILE file);
WINAPI_EXPORT HFILE OpenFile(LPCSTR path, OFSTRUCT* of, UINT style);
WINAPI_EXPORT int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFile);
WINAPI_EXPORT BYTE GetTempDrive(char drive);
WINAPI_EXPORT UINT GetDriveType(int drive);
WINAPI_EXPORT UINT GetWindowsDirectory(LPSTR buffer, UINT size);
WINAPI_EXPORT UINT GetSystemDirectory(LPSTR buffer, UINT size);
WINAPI_EXPORT LPSTR GetDOSEnvironment(void);

WINAPI_EXPORT int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText,
                                          LPSTR buffer, int size, LPCSTR file);
WINAPI_EXPORT UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
WINAPI_EXPORT BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
WINAPI_EXPORT int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                                   int size);
WINAPI_EXPORT UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
WINAPI_EXPORT BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

/* Copies at most size - 1 characters and a NUL; a missing string gives "" and 0. */
WINAPI_EXPORT int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

WINAPI_EXPORT void AnsiToOem(LPCSTR ansi, LPSTR oem);
WINAPI_EXPORT void OemToAnsi(LPCSTR oem, LPSTR ansi);
WINAPI_EXPORT void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT length);
WINAPI_EXPORT void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length);
WINAPI_EXPORT LPSTR AnsiNext(LPCSTR current);
WINAPI_EXPORT LPSTR AnsiPrev(LPCSTR start, LPCSTR current);
WINAPI_EXPORT BOOL IsDBCSLeadByte(BYTE ch);
/* As on Windows, a value below 0x10000 is a character, not a pointer: the
 * converted character comes back in the low byte. */
WINAPI_EXPORT LPSTR AnsiUpper(LPSTR text);
WINAPI_EXPORT LPSTR AnsiLower(LPSTR text);
WINAPI_EXPORT UINT AnsiUpperBuff(LPSTR text, UINT length);
WINAPI_EXPORT UINT AnsiLowerBuff(LPSTR text, UINT length);
WINAPI_EXPORT BOOL IsCharAlpha(char ch);
WINAPI_EXPORT BOOL IsCharAlphaNumeric(char ch);
WINAPI_EXPORT BOOL IsCharUpper(char ch);
WINAPI_EXPORT BOOL IsCharLower(char ch);
WINAPI_EXPORT int lstrlen(LPCSTR text);
WINAPI_EXPORT LPSTR lstrcpy(LPSTR dest, LPCSTR src);
WINAPI_EXPORT LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size);
WINAPI_EXPORT LPSTR lstrcat(LPSTR dest, LPCSTR src);
WINAPI_EXPORT int lstrcmp(LPCSTR a, LPCSTR b);
WINAPI_EXPORT int lstrcmpi(LPCSTR a, LPCSTR b);
/* %d, %i, %u, %x and %c read 16-bit values; %ld, %lu, %lx read 32-bit values.
 * The result is limited to 1024 bytes, as on Windows. */
WINAPI_EXPORT int wsprintf(LPSTR buffer, LPCSTR format, ...);
WINAPI_EXPORT int wvsprintf(LPSTR buffer, LPCSTR format, va_list args);

WINAPI_EXPORT DWORD GetTickCount(void);
WINAPI_EXPORT DWORD GetCurrentTime(void);
WINAPI_EXPORT void OutputDebugString(LPCSTR text);
WINAPI_EXPORT void DebugBreak(void);
WINAPI_EXPORT void MessageBeep(UINT type);
WINAPI_EXPORT DWORD GetVersion(void);
WINAPI_EXPORT DWORD GetWinFlags(void);

/* Modules and libraries. A load failure answers a value below 32: 2 no such
 * file, 3 no such path, 11 not a module, 20 the library entry refused. */
typedef void (*FARPROC)(void);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000

WINAPI_EXPORT HINSTANCE LoadLibrary(LPCSTR fileName);
WINAPI_EXPORT void FreeLibrary(HINSTANCE module);
/* By name (case-insensitive) or by ordinal (MAKEINTRESOURCE). */
WINAPI_EXPORT FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName);
WINAPI_EXPORT HMODULE GetModuleHandle(LPCSTR moduleName);
/* The module's file in DOS form; the length copied. */
WINAPI_EXPORT int GetModuleFileName(HINSTANCE module, LPSTR fileName, int size);
WINAPI_EXPORT UINT SetErrorMode(UINT mode);
WINAPI_EXPORT FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
WINAPI_EXPORT void FreeProcInstance(FARPROC proc);
/* Starts a program from a command line split into arguments (never through a
 * shell); above 31 on success. */
WINAPI_EXPORT UINT WinExec(LPCSTR commandLine, UINT show);

/* Resources of a module. LoadResource gives a writable copy of the bytes per load. */
WINAPI_EXPORT HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
WINAPI_EXPORT HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
WINAPI_EXPORT void* LockResource(HGLOBAL resource);
WINAPI_EXPORT DWORD SizeofResource(HINSTANCE module, HRSRC resource);
/* 0 when freed, as on Windows. */
WINAPI_EXPORT BOOL FreeResource(HGLOBAL resource);
/* A read-only DOS handle on the resource's bytes, or -1. */
WINAPI_EXPORT HFILE AccessResource(HINSTANCE module, HRSRC resource);
#define UnlockResource(h) GlobalUnlock(h)

/* Run-time stubs that modules export or call: they have nothing to do on Linux. */
WINAPI_EXPORT void ___EXPORTEDSTUB(void);
WINAPI_EXPORT int _fheapmin(void);

/* Tasks: one per process (platform/tasks.h has the test switch). */
WINAPI_EXPORT HTASK GetCurrentTask(void);
WINAPI_EXPORT void Yield(void);

WINAPI_END

/* Catch and Throw. A Catch point is a scope here rather than a second return:
 * CatchScope(buf, body) runs body and answers 0 when it completes, or the value
 * of a Throw(buf, value) made anywhere inside it. The Throw unwinds as a C++
 * exception, so destructors run; scopes of other buffers let it pass. */
typedef int16_t CATCHBUF[9];
typedef int16_t* LPCATCHBUF;

#ifdef __cplusplus
namespace platform {
/* What Throw raises; code between the Throw and its scope must let it pass. */
struct WINAPI_EXPORT ThrowSignal {
  const int16_t* buffer;
  int value;
  ThrowSignal(const int16_t* b, int v) : buffer(b), value(v) {}
  virtual ~ThrowSignal();
};
} /* namespace platform */

[[noreturn]] WINAPI_EXPORT void Throw(const int16_t* catchBuf, int value);

template <class Body>
int CatchScope(CATCHBUF& buf, Body&& body) {
  try {
    body();
  } catch (const platform::ThrowSignal& signal) {
    if (signal.buffer != buf) throw;
    return int16_t(signal.value);
  }
  return 0;
}

/* The Windows name for the same scope. */
template <class Body>
int Catch(CATCHBUF& buf, Body&& body) {
  return CatchScope(buf, static_cast<Body&&>(body));
}
#endif /* __cplusplus */
