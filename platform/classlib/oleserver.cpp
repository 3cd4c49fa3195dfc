// The server classes over the OLE server library's tables.
#include "platform/classlib/oleserver.h"

#include <cstring>
#include <vector>

#include "platform/classlib/archive.h"
#include "platform/classlib/winapp.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

// Connects the OLE server library's callback tables to virtual methods of servers, documents and
// items. Each object embeds a table with a pointer back to its owner; the static callbacks recover
// the owner from it, answer at once if it has been cleared, and run the virtual method under
// Guarded. Control passes from server to document to item, as each callback hands the library the
// table of the next object. A document's handle and the server's document count change together,
// and release callbacks or destructors undo them. "Native" data travels through an item's
// Serialize, and other formats go out through OnGetData.
UINT NativeFormat() {
  return RegisterClipboardFormat("Native");
}

// An exception of the owner's code becomes a status.
template <class Fn>
OLESTATUS Guarded(Fn fn) {
  // Callbacks are entered from the library, so no exception may leave them. Whatever an override
  // throws ends here as a status.
  try {
    return fn();
  } catch (const COleException& e) {
    return e.m_status;
  } catch (...) {
    // Anything that is not a COleException gets this status, std::bad_alloc included.
    return OLE_ERROR_MEMORY;
  }
}

}  // namespace

// COleServer.

COleServer::COleServer(BOOL launchEmbedded) : m_bLaunchEmbedded(launchEmbedded) {
  // The function table is shared by all servers, and the owner pointer beside it identifies the
  // one being called. The library keeps the address of m_table, so the server must not move while
  // registered.
  static OLESERVERVTBL vtbl = {&OpenCall, &CreateCall, &EditCall, &ReleaseCall};
  m_table.lpvtbl = &vtbl;
  m_table.owner = this;
}

COleServer::~COleServer() {
  if (m_lhServer) {
    // The handle and the owner are cleared before the library is called. A release callback during
    // the revoke then finds no owner and returns, instead of calling a virtual method on an object
    // being destroyed.
    const LHSERVER handle = m_lhServer;
    m_lhServer = 0;
    m_table.owner = nullptr;
    OleRevokeServer(handle);
  }
}

BOOL COleServer::Register(LPCSTR className, BOOL multipleInstances) {
  if (m_lhServer) return FALSE;
  return OleRegisterServer(className, &m_table, &m_lhServer, AfxGetInstanceHandle(),
                           multipleInstances ? OLE_SERVER_MULTI : OLE_SERVER_SINGLE) == OLE_OK;
}

void COleServer::Revoke() {
  if (!m_lhServer) return;
  // Clearing the handle first makes a nested Revoke return at the guard. Unlike in the destructor,
  // the owner stays set, so OnRelease can still run.
  const LHSERVER handle = m_lhServer;
  m_lhServer = 0;
  OleRevokeServer(handle);
}

OLESTATUS COleServer::OnRelease() {
  return OLE_OK;
}

// Shared last step of the open, create and edit callbacks. It ties the document to its handle and
// server before the library receives the table. The count rises here and falls when the document
// is released or destroyed: two documents made give 2, and releasing one gives 1.
OLESTATUS COleServer::Made(COleServer* server, COleServerDoc* doc, LHSERVERDOC handle,
                           LPOLESERVERDOC* out) {
  // An override refuses a request by returning null. Nothing has been counted or stored by then.
  if (!doc) return OLE_ERROR_GENERIC;
  doc->m_lhServerDoc = handle;
  doc->m_pServer = server;
  ++server->m_nDocuments;
  *out = &doc->m_table;
  return OLE_OK;
}

OLESTATUS CALLBACK COleServer::OpenCall(LPOLESERVER s, LHSERVERDOC handle, LPCSTR name,
                                        LPOLESERVERDOC* out) {
  COleServer* server = static_cast<Table*>(s)->owner;
  if (!server) return OLE_ERROR_GENERIC;
  return Guarded([&] { return Made(server, server->OnOpenDoc(name), handle, out); });
}

OLESTATUS CALLBACK COleServer::CreateCall(LPOLESERVER s, LHSERVERDOC handle, LPCSTR cls,
                                          LPCSTR name, LPOLESERVERDOC* out) {
  COleServer* server = static_cast<Table*>(s)->owner;
  if (!server) return OLE_ERROR_GENERIC;
  return Guarded([&] { return Made(server, server->OnCreateDoc(cls, name), handle, out); });
}

OLESTATUS CALLBACK COleServer::EditCall(LPOLESERVER s, LHSERVERDOC handle, LPCSTR cls, LPCSTR name,
                                        LPOLESERVERDOC* out) {
  COleServer* server = static_cast<Table*>(s)->owner;
  if (!server) return OLE_ERROR_GENERIC;
  return Guarded([&] { return Made(server, server->OnEditDoc(cls, name), handle, out); });
}

OLESTATUS CALLBACK COleServer::ReleaseCall(LPOLESERVER s) {
  COleServer* server = static_cast<Table*>(s)->owner;
  if (!server) return OLE_OK;
  // The handle goes before OnRelease runs, so IsOpen already answers FALSE there and a later
  // destructor does not revoke again.
  server->m_lhServer = 0;
  return Guarded([&] { return server->OnRelease(); });
}

// COleServerDoc.

COleServerDoc::COleServerDoc() {
  static OLESERVERDOCVTBL vtbl = {&GetItemCall, &SetHostNamesCall, &CloseCall, &ReleaseCall};
  m_table.lpvtbl = &vtbl;
  m_table.owner = this;
}

COleServerDoc::~COleServerDoc() {
  // With the owner gone, ReleaseCall returns early and does not lower the count, so the destructor
  // lowers it itself below. The document is thus counted out once.
  m_table.owner = nullptr;
  if (m_lhServerDoc) {
    const LHSERVERDOC handle = m_lhServerDoc;
    m_lhServerDoc = 0;
    if (m_pServer && m_pServer->m_nDocuments > 0) --m_pServer->m_nDocuments;
    OleRevokeServerDoc(handle);
  }
}

BOOL COleServerDoc::Register(COleServer* server, LPCSTR documentName) {
  // A document handed out through Made already has a handle and is refused here, which keeps it
  // from being counted twice.
  if (m_lhServerDoc || !server || !server->m_lhServer) return FALSE;
  if (OleRegisterServerDoc(server->m_lhServer, documentName, &m_table, &m_lhServerDoc) != OLE_OK)
    return FALSE;
  // The server is recorded and the count raised only after the library accepts the document, so a
  // failed registration leaves both as they were.
  m_pServer = server;
  ++server->m_nDocuments;
  return TRUE;
}

void COleServerDoc::Revoke() {
  if (!m_lhServerDoc) return;
  // The handle and the count are not touched here. ReleaseCall clears them when the library lets
  // go of the document.
  CheckAsync(OleRevokeServerDoc(m_lhServerDoc));
}

void COleServerDoc::NotifyRename(LPCSTR newName) {
  if (m_lhServerDoc) CheckAsync(OleRenameServerDoc(m_lhServerDoc, newName));
}

void COleServerDoc::NotifySaved() {
  if (m_lhServerDoc) CheckAsync(OleSavedServerDoc(m_lhServerDoc));
}

OLESTATUS COleServerDoc::OnClose() {
  // Revoke can throw through CheckAsync. When the library asks for the close, Guarded in CloseCall
  // turns that into the returned status.
  Revoke();
  return OLE_OK;
}

OLESTATUS COleServerDoc::OnSetHostNames(LPCSTR, LPCSTR) {
  return OLE_OK;
}

OLESTATUS COleServerDoc::OnRelease() {
  return OLE_OK;
}

void COleServerDoc::CheckAsync(OLESTATUS status) {
  if (status != OLE_OK && status != OLE_WAIT_FOR_RELEASE) throw COleException(status);
}

OLESTATUS CALLBACK COleServerDoc::GetItemCall(LPOLESERVERDOC d, LPCSTR name, LPOLESERVERITEM* out,
                                              LPOLECLIENT client) {
  COleServerDoc* doc = static_cast<Table*>(d)->owner;
  if (!doc || !out) return OLE_ERROR_GENERIC;
  return Guarded([&] {
    // A null or empty name means the whole document, and any other name selects one item.
    COleServerItem* item = name && *name ? doc->OnGetItem(name) : doc->OnGetDocument();
    if (!item) return OLESTATUS(OLE_ERROR_NAME);
    // The client is stored before the table is handed out, so the item can notify it from then on.
    item->m_lpClient = client;
    *out = &item->m_table;
    return OLESTATUS(OLE_OK);
  });
}

OLESTATUS CALLBACK COleServerDoc::SetHostNamesCall(LPOLESERVERDOC d, LPCSTR client,
                                                   LPCSTR document) {
  COleServerDoc* doc = static_cast<Table*>(d)->owner;
  if (!doc) return OLE_ERROR_GENERIC;
  // Null names are replaced by empty strings, so an override called from here need not test for
  // null.
  return Guarded(
      [&] { return doc->OnSetHostNames(client ? client : "", document ? document : ""); });
}

OLESTATUS CALLBACK COleServerDoc::CloseCall(LPOLESERVERDOC d) {
  COleServerDoc* doc = static_cast<Table*>(d)->owner;
  if (!doc) return OLE_ERROR_GENERIC;
  return Guarded([&] { return doc->OnClose(); });
}

OLESTATUS CALLBACK COleServerDoc::ReleaseCall(LPOLESERVERDOC d) {
  COleServerDoc* doc = static_cast<Table*>(d)->owner;
  if (!doc) return OLE_OK;
  // Handle and count are settled before OnRelease, so the override sees the document as closed and
  // a later destructor skips its own revoke and countdown.
  doc->m_lhServerDoc = 0;
  if (doc->m_pServer && doc->m_pServer->m_nDocuments > 0) --doc->m_pServer->m_nDocuments;
  return Guarded([&] { return doc->OnRelease(); });
}

// COleServerItem.

COleServerItem::COleServerItem() {
  static OLESERVERITEMVTBL vtbl = {&ShowCall, &GetDataCall, &SetDataCall, &EnumFormatsCall,
                                   &ReleaseCall};
  m_table.lpvtbl = &vtbl;
  m_table.owner = this;
}

COleServerItem::~COleServerItem() {
  // A late callback on the table finds no owner and is answered without reaching the destroyed
  // item.
  m_table.owner = nullptr;
}

void COleServerItem::NotifyChanged() {
  NotifyClient(OLE_CHANGED);
}

void COleServerItem::NotifyClient(OLE_NOTIFICATION notification) {
  // The client is copied first because OLE_CLOSED drops it before the call. IsConnected is then
  // already FALSE during the callback, and a second OLE_CLOSED reaches nobody.
  LPOLECLIENT client = m_lpClient;
  if (notification == OLE_CLOSED) m_lpClient = nullptr;
  if (client && client->lpvtbl && client->lpvtbl->CallBack)
    client->lpvtbl->CallBack(client, notification, nullptr);
}

OLESTATUS COleServerItem::OnShow(BOOL) {
  return OLE_OK;
}

OLESTATUS COleServerItem::OnGetData(OLECLIPFORMAT, HANDLE* data) {
  if (data) *data = 0;
  return OLE_ERROR_FORMAT;
}

OLECLIPFORMAT COleServerItem::OnEnumFormats(OLECLIPFORMAT format) {
  // The closing 0 both ends the search and serves as the answer after the last format. Asked with
  // 0 this gives "Native", with "Native" it gives CF_METAFILEPICT, and with CF_METAFILEPICT or an
  // unknown format it gives 0.
  const OLECLIPFORMAT formats[] = {NativeFormat(), CF_METAFILEPICT, 0};
  if (!format) return formats[0];
  for (size_t i = 0; formats[i]; ++i)
    if (formats[i] == format) return formats[i + 1];
  return 0;
}

OLESTATUS COleServerItem::OnRelease() {
  return OLE_OK;
}

OLECLIPFORMAT CALLBACK COleServerItem::EnumFormatsCall(LPOLESERVERITEM i, OLECLIPFORMAT format) {
  COleServerItem* item = static_cast<Table*>(i)->owner;
  if (!item) return 0;
  OLECLIPFORMAT next = 0;
  // This callback returns a format and not a status, so the result of Guarded is dropped. If the
  // override throws, next stays 0 and the enumeration ends.
  Guarded([&] {
    next = item->OnEnumFormats(format);
    return OLESTATUS(OLE_OK);
  });
  return next;
}

OLESTATUS CALLBACK COleServerItem::ShowCall(LPOLESERVERITEM i, BOOL takeFocus) {
  COleServerItem* item = static_cast<Table*>(i)->owner;
  if (!item) return OLE_ERROR_OBJECT;
  return Guarded([&] { return item->OnShow(takeFocus); });
}

OLESTATUS CALLBACK COleServerItem::GetDataCall(LPOLESERVERITEM i, OLECLIPFORMAT format,
                                               HANDLE* data) {
  COleServerItem* item = static_cast<Table*>(i)->owner;
  if (!item || !data) return OLE_ERROR_OBJECT;
  *data = 0;
  if (format != NativeFormat()) return Guarded([&] { return item->OnGetData(format, data); });
  return Guarded([&] {
    std::vector<uint8_t> bytes;
    {
      // The inner scope destroys the archive before the bytes are measured and copied.
      CArchive archive(bytes, CArchive::store);
      item->Serialize(archive);
      if (archive.Failed()) return OLESTATUS(OLE_ERROR_STREAM);
    }
    // An empty result still gets one byte, because a movable block of size 0 is created discarded
    // and could not be locked.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size() ? bytes.size() : 1);
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
      if (block) GlobalFree(block);
      return OLESTATUS(OLE_ERROR_MEMORY);
    }
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    *data = block;
    return OLESTATUS(OLE_OK);
  });
}

OLESTATUS CALLBACK COleServerItem::SetDataCall(LPOLESERVERITEM i, OLECLIPFORMAT format,
                                               HANDLE data) {
  COleServerItem* item = static_cast<Table*>(i)->owner;
  if (!item) return OLE_ERROR_OBJECT;
  if (format != NativeFormat()) return OLE_ERROR_FORMAT;
  return Guarded([&] {
    std::vector<uint8_t> bytes;
    // Null data leaves the vector empty, and Serialize then loads from an archive without content.
    if (data) {
      const auto* p = static_cast<const uint8_t*>(GlobalLock(HGLOBAL(data)));
      // GlobalSize can exceed the size first asked for, so Serialize may find extra bytes after
      // its own data and must know from its format where that ends.
      if (p) bytes.assign(p, p + GlobalSize(HGLOBAL(data)));
      GlobalUnlock(HGLOBAL(data));
    }
    CArchive archive(bytes, CArchive::load);
    item->Serialize(archive);
    return OLESTATUS(OLE_OK);
  });
}

OLESTATUS CALLBACK COleServerItem::ReleaseCall(LPOLESERVERITEM i) {
  COleServerItem* item = static_cast<Table*>(i)->owner;
  if (!item) return OLE_OK;
  // The client is forgotten before OnRelease, so a notification sent from the override goes
  // nowhere.
  item->m_lpClient = nullptr;
  return Guarded([&] { return item->OnRelease(); });
}
