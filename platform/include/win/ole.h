// The OLE 1.0 libraries: the client side (objects embedded in, linked to or
// pasted as pictures into a client document) and the server library's
// registration of a server. Objects live in an in-process broker: a class is
// served by a server registered with the broker (platform/olebroker.h); every
// call completes before it returns, so no call answers OLE_WAIT_FOR_RELEASE.
// Objects are saved to and loaded from a stream in the OLE 1.0 object layout.
#pragma once

#include "win/wintypes.h"

typedef LONG LHSERVER;
typedef LONG LHCLIENTDOC;
typedef struct _OLESERVER* LPOLESERVER;
typedef UINT OLESTATUS;
typedef WORD OLECLIPFORMAT;

// Statuses.
#define OLE_OK 0
#define OLE_WAIT_FOR_RELEASE 1
#define OLE_BUSY 2
#define OLE_ERROR_PROTECT_ONLY 3
#define OLE_ERROR_MEMORY 4
#define OLE_ERROR_STREAM 5
#define OLE_ERROR_STATIC 6
#define OLE_ERROR_BLANK 7
#define OLE_ERROR_DRAW 8
#define OLE_ERROR_METAFILE 9
#define OLE_ERROR_CLIPBOARD 11
#define OLE_ERROR_FORMAT 12
#define OLE_ERROR_OBJECT 13
#define OLE_ERROR_OPTION 14
#define OLE_ERROR_PROTOCOL 15
#define OLE_ERROR_ADDRESS 16
#define OLE_ERROR_HANDLE 18
#define OLE_ERROR_GENERIC 19
#define OLE_ERROR_CLASS 20
#define OLE_ERROR_NOT_LINK 24
#define OLE_ERROR_NETWORK 28
#define OLE_ERROR_NAME 29
#define OLE_ERROR_OPEN 33
#define OLE_ERROR_NOT_OPEN 34
#define OLE_ERROR_LAUNCH 35
#define OLE_ERROR_COMM 36
#define OLE_ERROR_SHOW 39
#define OLE_ERROR_DOVERB 40
#define OLE_ERROR_ADVISE_PICT 42
#define OLE_ERROR_ADVISE_RENAME 43
#define OLE_ERROR_REQUEST_PICT 46

// Notifications to the client.
typedef enum {
  OLE_CHANGED = 0,
  OLE_SAVED = 1,
  OLE_CLOSED = 2,
  OLE_RENAMED = 3,
  OLE_QUERY_PAINT = 4,
  OLE_RELEASE = 5,
  OLE_QUERY_RETRY = 6
} OLE_NOTIFICATION;

// The operation that ended last (OleQueryReleaseMethod).
typedef enum {
  OLE_NONE = 0,
  OLE_DELETE = 1,
  OLE_LNKPASTE = 2,
  OLE_EMBPASTE = 3,
  OLE_SHOW = 4,
  OLE_RUN = 5,
  OLE_ACTIVATE = 6,
  OLE_UPDATE = 7,
  OLE_CLOSE = 8,
  OLE_RECONNECT = 9,
  OLE_SETUPDATEOPTIONS = 10,
  OLE_SERVERUNLAUNCH = 11,
  OLE_LOADFROMSTREAM = 12,
  OLE_SETDATA = 13,
  OLE_REQUESTDATA = 14,
  OLE_OTHER = 15,
  OLE_CREATE = 16,
  OLE_CREATEFROMTEMPLATE = 17,
  OLE_CREATELINKFROMFILE = 18,
  OLE_COPYFROMLNK = 19,
  OLE_CREATEFROMFILE = 20,
  OLE_CONVERT = 21
} OLE_RELEASE_METHOD;

typedef enum { olerender_none = 0, olerender_draw = 1, olerender_format = 2 } OLEOPT_RENDER;
typedef enum { oleupdate_always = 0, oleupdate_onsave = 1, oleupdate_oncall = 2 } OLEOPT_UPDATE;

// OleQueryType.
#define OT_LINK 1L
#define OT_EMBEDDED 2L
#define OT_STATIC 3L

typedef struct _OLEOBJECT* LPOLEOBJECT;
typedef struct _OLECLIENT* LPOLECLIENT;
typedef struct _OLESTREAM* LPOLESTREAM;

// The client's notification entry, called with each object's notifications.
typedef struct _OLECLIENTVTBL {
  int(CALLBACK* CallBack)(LPOLECLIENT client, OLE_NOTIFICATION notification, LPOLEOBJECT object);
} OLECLIENTVTBL, *LPOLECLIENTVTBL;
typedef struct _OLECLIENT {
  LPOLECLIENTVTBL lpvtbl;
} OLECLIENT;

// A stream of bytes: Get and Put answer the number of bytes moved; fewer than
// asked for fail the operation with OLE_ERROR_STREAM.
typedef struct _OLESTREAMVTBL {
  DWORD(CALLBACK* Get)(LPOLESTREAM stream, void* buffer, DWORD size);
  DWORD(CALLBACK* Put)(LPOLESTREAM stream, const void* buffer, DWORD size);
} OLESTREAMVTBL, *LPOLESTREAMVTBL;
typedef struct _OLESTREAM {
  LPOLESTREAMVTBL lpstbl;
} OLESTREAM;

typedef enum { OLE_SERVER_SINGLE, OLE_SERVER_MULTI } OLE_SERVER_USE;

// The server side. A server registered with a table serves its class in the
// broker: a client's new object asks it for a document (Create), an embedded
// object opened again for one to load (Edit), a link for its file (Open); the
// document gives the item a client names ("" for the whole embedded
// document), and the item shows itself and gives and takes its data. An item
// tells the library of a change through the OLECLIENT it was given; the
// library then copies its "Native" data and picture to every client object
// connected to it. Every call completes before it returns.
typedef LONG LHSERVERDOC;
typedef struct _OLESERVERDOC* LPOLESERVERDOC;
typedef struct _OLESERVERITEM* LPOLESERVERITEM;

typedef struct _OLESERVERVTBL {
  OLESTATUS(CALLBACK* Open)
  (LPOLESERVER server, LHSERVERDOC doc, LPCSTR documentName, LPOLESERVERDOC* out);
  OLESTATUS(CALLBACK* Create)
  (LPOLESERVER server, LHSERVERDOC doc, LPCSTR className, LPCSTR documentName, LPOLESERVERDOC* out);
  OLESTATUS(CALLBACK* Edit)
  (LPOLESERVER server, LHSERVERDOC doc, LPCSTR className, LPCSTR documentName, LPOLESERVERDOC* out);
  // The server was revoked, or its last document went.
  OLESTATUS(CALLBACK* Release)(LPOLESERVER server);
} OLESERVERVTBL, *LPOLESERVERVTBL;
typedef struct _OLESERVER {
  LPOLESERVERVTBL lpvtbl;
} OLESERVER;

typedef struct _OLESERVERDOCVTBL {
  OLESTATUS(CALLBACK* GetItem)
  (LPOLESERVERDOC doc, LPCSTR itemName, LPOLESERVERITEM* out, LPOLECLIENT client);
  OLESTATUS(CALLBACK* SetHostNames)
  (LPOLESERVERDOC doc, LPCSTR clientName, LPCSTR clientDocumentName);
  // The client closed the document.
  OLESTATUS(CALLBACK* Close)(LPOLESERVERDOC doc);
  // The document was revoked: the library no longer knows it.
  OLESTATUS(CALLBACK* Release)(LPOLESERVERDOC doc);
} OLESERVERDOCVTBL, *LPOLESERVERDOCVTBL;
typedef struct _OLESERVERDOC {
  LPOLESERVERDOCVTBL lpvtbl;
} OLESERVERDOC;

typedef struct _OLESERVERITEMVTBL {
  OLESTATUS(CALLBACK* Show)(LPOLESERVERITEM item, BOOL takeFocus);
  // A new block the library frees: "Native" or CF_METAFILEPICT (with its metafile).
  OLESTATUS(CALLBACK* GetData)(LPOLESERVERITEM item, OLECLIPFORMAT format, HANDLE* data);
  // The block stays the library's.
  OLESTATUS(CALLBACK* SetData)(LPOLESERVERITEM item, OLECLIPFORMAT format, HANDLE data);
  // The format the item gives after the one named (its first for 0); 0 past its last. The
  // library asks the item for its formats in this order.
  OLECLIPFORMAT(CALLBACK* EnumFormats)(LPOLESERVERITEM item, OLECLIPFORMAT format);
  OLESTATUS(CALLBACK* Release)(LPOLESERVERITEM item);
} OLESERVERITEMVTBL, *LPOLESERVERITEMVTBL;
typedef struct _OLESERVERITEM {
  LPOLESERVERITEMVTBL lpvtbl;
} OLESERVERITEM;

WINAPI_BEGIN

// The server library: records the class with its server and instance and
// gives a handle for it; OLE_ERROR_CLASS for an empty class name.
WINAPI_EXPORT OLESTATUS OleRegisterServer(LPCSTR className, LPOLESERVER server, LHSERVER* handle,
                                          HINSTANCE instance, OLE_SERVER_USE use);
WINAPI_EXPORT OLESTATUS OleRevokeServer(LHSERVER server);
// A document the server opened of its own (a file started with): links to the
// name connect to it. OLE_ERROR_HANDLE for an unknown server.
WINAPI_EXPORT OLESTATUS OleRegisterServerDoc(LHSERVER server, LPCSTR documentName,
                                             LPOLESERVERDOC doc, LHSERVERDOC* handle);
// Clients of the document's items are told OLE_CLOSED; the document is released.
WINAPI_EXPORT OLESTATUS OleRevokeServerDoc(LHSERVERDOC doc);
// Links to the document take the new name and are told OLE_RENAMED.
WINAPI_EXPORT OLESTATUS OleRenameServerDoc(LHSERVERDOC doc, LPCSTR newName);
// Every client object of the document's items gets their data and OLE_SAVED.
WINAPI_EXPORT OLESTATUS OleSavedServerDoc(LHSERVERDOC doc);

// Client documents.
WINAPI_EXPORT OLESTATUS OleRegisterClientDoc(LPCSTR className, LPCSTR docName, LONG reserved,
                                             LHCLIENTDOC* doc);
WINAPI_EXPORT OLESTATUS OleRevokeClientDoc(LHCLIENTDOC doc);
WINAPI_EXPORT OLESTATUS OleRenameClientDoc(LHCLIENTDOC doc, LPCSTR newName);
WINAPI_EXPORT OLESTATUS OleSavedClientDoc(LHCLIENTDOC doc);

// Creation. The clipboard must be open. protocol "StdFileEditing" makes an
// embedded object from "Native" and "OwnerLink" (a link from "ObjectLink"),
// "Static" a picture from CF_METAFILEPICT; the presentation is the
// clipboard's CF_METAFILEPICT when there is one.
WINAPI_EXPORT OLESTATUS OleQueryCreateFromClip(LPCSTR protocol, OLEOPT_RENDER render,
                                               OLECLIPFORMAT format);
WINAPI_EXPORT OLESTATUS OleQueryLinkFromClip(LPCSTR protocol, OLEOPT_RENDER render,
                                             OLECLIPFORMAT format);
WINAPI_EXPORT OLESTATUS OleCreateFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc,
                                          LPCSTR objectName, LPOLEOBJECT* object,
                                          OLEOPT_RENDER render, OLECLIPFORMAT format);
WINAPI_EXPORT OLESTATUS OleCreateLinkFromClip(LPCSTR protocol, LPOLECLIENT client, LHCLIENTDOC doc,
                                              LPCSTR objectName, LPOLEOBJECT* object,
                                              OLEOPT_RENDER render, OLECLIPFORMAT format);
// A new object of the class, opened in its server: OLE_ERROR_CLASS for a
// class nobody serves, OLE_ERROR_LAUNCH for one registered with a server
// program that is not running in the broker.
WINAPI_EXPORT OLESTATUS OleCreate(LPCSTR protocol, LPOLECLIENT client, LPCSTR className,
                                  LHCLIENTDOC doc, LPCSTR objectName, LPOLEOBJECT* object,
                                  OLEOPT_RENDER render, OLECLIPFORMAT format);
WINAPI_EXPORT OLESTATUS OleClone(LPOLEOBJECT source, LPOLECLIENT client, LHCLIENTDOC doc,
                                 LPCSTR objectName, LPOLEOBJECT* object);
// protocol "Static" only: the object's picture as a new static object.
WINAPI_EXPORT OLESTATUS OleObjectConvert(LPOLEOBJECT source, LPCSTR protocol, LPOLECLIENT client,
                                         LHCLIENTDOC doc, LPCSTR objectName, LPOLEOBJECT* object);
WINAPI_EXPORT OLESTATUS OleLoadFromStream(LPOLESTREAM stream, LPCSTR protocol, LPOLECLIENT client,
                                          LHCLIENTDOC doc, LPCSTR objectName, LPOLEOBJECT* object);
WINAPI_EXPORT OLESTATUS OleSaveToStream(LPOLEOBJECT object, LPOLESTREAM stream);
// Both free the object; OleRelease closes it in its server first.
WINAPI_EXPORT OLESTATUS OleRelease(LPOLEOBJECT object);
WINAPI_EXPORT OLESTATUS OleDelete(LPOLEOBJECT object);

// Queries and operations.
WINAPI_EXPORT OLESTATUS OleQueryType(LPOLEOBJECT object, LONG* type);
WINAPI_EXPORT OLESTATUS OleQueryName(LPOLEOBJECT object, LPSTR name, UINT* size);
WINAPI_EXPORT OLESTATUS OleRename(LPOLEOBJECT object, LPCSTR name);
// The presentation's rectangle (0, 0, x extent, y extent) in hundredths of a
// millimetre; OLE_ERROR_BLANK for an object without one.
WINAPI_EXPORT OLESTATUS OleQueryBounds(LPOLEOBJECT object, RECT* bounds);
WINAPI_EXPORT OLESTATUS OleSetBounds(LPOLEOBJECT object, const RECT* bounds);
// Plays the presentation into the rectangle; OLE_ERROR_BLANK without one.
WINAPI_EXPORT OLESTATUS OleDraw(LPOLEOBJECT object, HDC dc, const RECT* bounds,
                                const RECT* windowBounds, HDC formatDc);
WINAPI_EXPORT OLESTATUS OleActivate(LPOLEOBJECT object, UINT verb, BOOL show, BOOL takeFocus,
                                    HWND window, const RECT* bounds);
WINAPI_EXPORT OLESTATUS OleSetHostNames(LPOLEOBJECT object, LPCSTR clientName,
                                        LPCSTR clientObjectName);
WINAPI_EXPORT OLESTATUS OleUpdate(LPOLEOBJECT object);
WINAPI_EXPORT OLESTATUS OleGetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE* option);
WINAPI_EXPORT OLESTATUS OleSetLinkUpdateOptions(LPOLEOBJECT object, OLEOPT_UPDATE option);
// A new block the caller frees: CF_METAFILEPICT (with its own metafile),
// "Native", "OwnerLink" or "ObjectLink" (class, document and item, each
// ending with a zero byte, then one more). OLE_ERROR_FORMAT for another.
WINAPI_EXPORT OLESTATUS OleGetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE* data);
// "ObjectLink" of a link: a new source. "Native": new native data. The block
// is the library's in every case.
WINAPI_EXPORT OLESTATUS OleSetData(LPOLEOBJECT object, OLECLIPFORMAT format, HANDLE data);
WINAPI_EXPORT OLESTATUS OleSetTargetDevice(LPOLEOBJECT object, HGLOBAL targetDevice);
WINAPI_EXPORT OLESTATUS OleQueryReleaseStatus(LPOLEOBJECT object);
WINAPI_EXPORT OLESTATUS OleQueryReleaseError(LPOLEOBJECT object);
WINAPI_EXPORT OLE_RELEASE_METHOD OleQueryReleaseMethod(LPOLEOBJECT object);
WINAPI_EXPORT BOOL OleIsDcMeta(HDC dc);

WINAPI_END
