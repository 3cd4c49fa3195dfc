/* The basic types, handle types and macros of the 16-bit platform, with the
 * widths the stored records and message packings rely on: handles and WPARAM are
 * 16 bits, LPARAM and LRESULT are pointer-sized so that messages carrying a
 * pointer work, and LOWORD/HIWORD act on the low 32 bits. */
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#else
/* C clients (the rendering library's sample) read the types too. */
#include <assert.h>
#include <stddef.h>
#include <stdint.h>
#endif

#define WINAPI_EXPORT __attribute__((visibility("default")))
/* A record's layout checked where it is declared, also in C clients written before C11: there
 * an array whose size is negative when the check fails (an extern may be declared again). */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
#define WINAPI_CHECK(check, what) static_assert(check, what)
#else
#define WINAPI_CHECK(check, what) extern char winapi_layout_check[(check) ? 1 : -1]
#endif
#ifdef __cplusplus
#define WINAPI_BEGIN extern "C" {
#define WINAPI_END }
#else
#define WINAPI_BEGIN
#define WINAPI_END
#endif
#define WINAPI
#define PASCAL
#define CALLBACK
#define FAR
#define NEAR
#define _far
#define _near
#define _huge
#define EXPORT

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t UINT;
typedef int16_t BOOL;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef uint8_t UCHAR;
typedef uint16_t ATOM;
typedef uintptr_t DWORD_PTR;

typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef BOOL* LPBOOL;

/* Every handle is a 16-bit value into a per-kind table; 0 is never valid. */
typedef uint16_t HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HRSRC;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HPALETTE;
typedef HANDLE HRGN;
typedef HANDLE HMETAFILE;
typedef HANDLE HMENU;
typedef HANDLE HACCEL;
typedef HANDLE HCURSOR;
typedef HANDLE HICON;
typedef HANDLE HDWP;
typedef HANDLE HDRVR;
typedef HANDLE HMMIO;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef uint32_t HHOOK;
typedef int16_t HFILE;

#define HFILE_ERROR ((HFILE)-1)

#ifndef NULL
#define NULL 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define LOBYTE(w) ((BYTE)((uint32_t)(w)&0xFF))
#define HIBYTE(w) ((BYTE)(((uint32_t)(w) >> 8) & 0xFF))
#define LOWORD(l) ((WORD)((uint64_t)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((uint64_t)(l) >> 16) & 0xFFFF))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | (((WORD)((BYTE)(hi))) << 8)))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)(DWORD)MAKELONG(lo, hi))
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)((WORD)(i)))

typedef struct tagPOINT {
  int16_t x;
  int16_t y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
  int16_t cx;
  int16_t cy;
} SIZE, *LPSIZE;

typedef struct tagRECT {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

WINAPI_CHECK(sizeof(POINT) == 4 && sizeof(RECT) == 8, "Win16 record sizes");
