// The OLE server library's registration of a server: a program that serves a
// class tells the library so. The library's object protocol itself is not
// here: a registration is recorded, so that a program can be asked which
// classes it serves.
#pragma once

#include "win/wintypes.h"

typedef LONG LHSERVER;
typedef struct _OLESERVER* LPOLESERVER;
typedef UINT OLESTATUS;

#define OLE_OK 0
#define OLE_ERROR_CLASS 3
#define OLE_ERROR_PROTECT_ONLY 1

typedef enum { OLE_SERVER_SINGLE, OLE_SERVER_MULTI } OLE_SERVER_USE;

WINAPI_BEGIN

// Records the class with its server and instance and gives a handle for it;
// OLE_ERROR_CLASS for an empty class name.
WINAPI_EXPORT OLESTATUS OleRegisterServer(LPCSTR className, LPOLESERVER server, LHSERVER* handle,
                                          HINSTANCE instance, OLE_SERVER_USE use);
WINAPI_EXPORT OLESTATUS OleRevokeServer(LHSERVER server);

WINAPI_END
