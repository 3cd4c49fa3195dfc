// The registration database of the shell: a tree of keys under
// HKEY_CLASSES_ROOT, each with at most one text value, kept in the Windows
// directory's REG.DAT. Every change is written through at once.
#pragma once

#include "win/wintypes.h"

typedef DWORD HKEY;
typedef HKEY* PHKEY;

#define HKEY_CLASSES_ROOT ((HKEY)1)

#define ERROR_SUCCESS 0L
#define ERROR_BADDB 1L
#define ERROR_BADKEY 2L
#define ERROR_CANTOPEN 3L
#define ERROR_CANTREAD 4L
#define ERROR_CANTWRITE 5L
#define ERROR_OUTOFMEMORY 6L
#define ERROR_INVALID_PARAMETER 7L
#define ERROR_ACCESS_DENIED 8L

#define REG_SZ 1

// The longest key path, in bytes: longer paths are refused.
#define REG_MAX_KEY_PATH 256

WINAPI_BEGIN

WINAPI_EXPORT LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
WINAPI_EXPORT LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
WINAPI_EXPORT LONG RegCloseKey(HKEY key);
WINAPI_EXPORT LONG RegDeleteKey(HKEY key, LPCSTR subKey);
WINAPI_EXPORT LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR value, DWORD size);
WINAPI_EXPORT LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LONG* size);
WINAPI_EXPORT LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD size);

WINAPI_END
