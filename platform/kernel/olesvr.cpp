// The OLE server library. Registrations are recorded in the order they were
// made (platform::OleServerRegistrations); a server registered with a table
// serves its class in the broker through one class adapter, which connects
// each client object to an item of one of the server's documents.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/olebroker.h"
#include "platform/oleserver.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/metafile.h"
#include "win/ole.h"
#include "win/user.h"

namespace {

struct ClassAdapter;

// What the library gives an item to tell it of changes.
struct ItemClient : OLECLIENT {
  // The way back from the OLECLIENT pointer a server holds to the connection it belongs to.
  // ItemCallBack casts to ItemClient to read it, so a client handed to GetItem must be an
  // ItemClient.
  struct Connection* connection = nullptr;
};

// One client object connected to an item of a document.
struct Connection {
  LPOLEOBJECT object = nullptr;
  LHSERVERDOC doc = 0;
  LPOLESERVERITEM item = nullptr;
  // Lives inside the connection and its address is given to the server, so a Connection must not
  // be moved or copied once Connect has called GetItem.
  ItemClient client;
  bool embedded = false;
};

// Kept by value in Docs(). The entry goes when the document is revoked; the server's own document
// object is only pointed to.
struct ServerDoc {
  LHSERVERDOC handle = 0;
  LHSERVER server = 0;
  LPOLESERVERDOC doc = nullptr;
  std::string name;
};

// Allocated once and never deleted, like the lists below, so that a server can still revoke itself
// from a static destructor.
std::vector<platform::OleServerRegistration>& Registrations() {
  static auto* list = new std::vector<platform::OleServerRegistration>;
  return *list;
}

// Owns the adapters, while the broker is given plain pointers to them. An adapter must therefore
// be withdrawn from the broker before it is erased here.
std::vector<std::unique_ptr<ClassAdapter>>& Adapters() {
  static auto* list = new std::vector<std::unique_ptr<ClassAdapter>>;
  return *list;
}

std::vector<ServerDoc>& Docs() {
  static auto* list = new std::vector<ServerDoc>;
  return *list;
}

// Held through unique_ptr so that each connection keeps its address when the list grows or
// shrinks; servers hold pointers to the client inside.
std::vector<std::unique_ptr<Connection>>& Connections() {
  static auto* list = new std::vector<std::unique_ptr<Connection>>;
  return *list;
}

// Both counters start at 1 because 0 means no handle: NewDoc and LinkDoc return it on failure.
LHSERVER g_nextHandle = 1;
LHSERVERDOC g_nextDoc = 1;

// The result points into the vector, so it is good only until a document is added or removed. Copy
// what is needed before doing either.
ServerDoc* FindDoc(LHSERVERDOC handle) {
  for (ServerDoc& d : Docs())
    if (d.handle == handle) return &d;
  return nullptr;
}

Connection* FindConnection(LPOLEOBJECT object) {
  for (auto& c : Connections())
    if (c->object == object) return c.get();
  return nullptr;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: tolower is undefined for a negative char, which a letter above 127
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

UINT Format(const char* name) {
  return RegisterClipboardFormat(name);
}

// The item's "Native" data and picture become the object's.
// Whether the item gives the format: every item without an enumeration gives "Native" and
// a metafile picture.
bool ItemGives(LPOLESERVERITEM item, OLECLIPFORMAT wanted) {
  if (!item->lpvtbl->EnumFormats) return true;
  // An enumeration that never ends is cut off after as many formats as there can be.
  OLECLIPFORMAT format = 0;
  // Each answer is passed back to get the next one, starting from 0, and 0 ends the list. An item
  // that answers "Native", then CF_METAFILEPICT, then 0 gives a picture on the second pass and
  // refuses any third format on the third.
  for (int n = 0; n < 0x10000; ++n) {
    format = item->lpvtbl->EnumFormats(item, format);
    if (!format) return false;
    if (format == wanted) return true;
  }
  return false;
}

// The two halves are independent: an item that gives only one of the formats leaves the object's
// other part as it was. Blocks returned by GetData are freed here.
void CopyItemData(Connection& c) {
  if (!c.item || !c.item->lpvtbl) return;
  HANDLE native = 0;
  if (ItemGives(c.item, OLECLIPFORMAT(Format("Native"))) &&
      c.item->lpvtbl->GetData(c.item, OLECLIPFORMAT(Format("Native")), &native) == OLE_OK &&
      native) {
    const void* p = GlobalLock(HGLOBAL(native));
    // The length passed on is the whole size of the block, since GetData reports no length of its
    // own.
    if (p) platform::SetOleObjectNative(c.object, p, GlobalSize(HGLOBAL(native)));
    GlobalUnlock(HGLOBAL(native));
    GlobalFree(HGLOBAL(native));
  }
  HANDLE pict = 0;
  if (ItemGives(c.item, CF_METAFILEPICT) &&
      c.item->lpvtbl->GetData(c.item, CF_METAFILEPICT, &pict) == OLE_OK && pict) {
    METAFILEPICT mfp{};
    const void* p = GlobalLock(HGLOBAL(pict));
    // A block too small for the structure leaves mfp zeroed, so hMF stays 0 and the picture is
    // skipped, but the block is still freed below.
    if (p && GlobalSize(HGLOBAL(pict)) >= sizeof mfp) std::memcpy(&mfp, p, sizeof mfp);
    GlobalUnlock(HGLOBAL(pict));
    if (mfp.hMF) {
      platform::SetOleObjectPresentation(c.object, mfp.mm, mfp.xExt, mfp.yExt, mfp.hMF);
      // The block holds only the METAFILEPICT structure. Freeing it would not free the metafile it
      // names, so that is deleted separately.
      DeleteMetaFile(mfp.hMF);
    }
    GlobalFree(HGLOBAL(pict));
  }
}

// Takes the connection out of the list, then releases its item. The connection is destroyed on
// return, so callers must copy the fields they still need beforehand.
void Disconnect(Connection* c) {
  LPOLESERVERITEM item = c->item;
  auto& list = Connections();
  // Keeps the connection alive until the function ends. Release may call back through the client
  // inside it, and by then a search of the list no longer finds it.
  std::unique_ptr<Connection> keep;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      keep = std::move(*it);
      list.erase(it);
      break;
    }
  if (item && item->lpvtbl && item->lpvtbl->Release) item->lpvtbl->Release(item);
}

int CALLBACK ItemCallBack(LPOLECLIENT client, OLE_NOTIFICATION notification, LPOLEOBJECT) {
  Connection* c = static_cast<ItemClient*>(client)->connection;
  if (!c) return 0;
  // Read now because Disconnect destroys the connection, and the client must still be notified
  // afterwards.
  LPOLEOBJECT object = c->object;
  // The data is copied before the client is told, so that a client which redraws on the
  // notification already finds the new picture.
  if (notification == OLE_CHANGED || notification == OLE_SAVED) CopyItemData(*c);
  if (notification == OLE_CLOSED) Disconnect(c);
  platform::NotifyOleClient(object, notification);
  return 1;
}
OLECLIENTVTBL g_itemClientVtbl = {&ItemCallBack};

ServerDoc& AddDoc(LHSERVERDOC handle, LHSERVER server, LPOLESERVERDOC doc,
                  const std::string& name) {
  Docs().push_back({handle, server, doc, name});
  return Docs().back();
}

// Connects the object to the named item of the document; null when the
// document gives none.
Connection* Connect(LPOLEOBJECT object, LHSERVERDOC handle, const std::string& itemName,
                    bool embedded) {
  ServerDoc* d = FindDoc(handle);
  if (!d || !d->doc || !d->doc->lpvtbl) return nullptr;
  // Made before the item is asked for, because GetItem needs the client's address. Moving the
  // unique_ptr into the list later leaves that address unchanged; if GetItem fails, the connection
  // is dropped without ever being listed.
  auto c = std::make_unique<Connection>();
  c->object = object;
  c->doc = handle;
  c->embedded = embedded;
  c->client.lpvtbl = &g_itemClientVtbl;
  c->client.connection = c.get();
  LPOLESERVERITEM item = nullptr;
  if (d->doc->lpvtbl->GetItem(d->doc, itemName.c_str(), &item, &c->client) != OLE_OK || !item)
    return nullptr;
  c->item = item;
  Connections().push_back(std::move(c));
  Connection* made = Connections().back().get();
  // The host names go to the server only when the object has a client name and the document takes
  // them; their absence does not fail the connection.
  platform::OleObjectInfo info;
  if (platform::GetOleObjectInfo(object, info) && !info.clientName.empty() &&
      d->doc->lpvtbl->SetHostNames)
    d->doc->lpvtbl->SetHostNames(d->doc, info.clientName.c_str(), info.clientObjectName.c_str());
  return made;
}

// Only asks the server to close. The entry in Docs() stays until OleRevokeServerDoc is called for
// the handle, and an unknown handle is ignored.
void CloseDoc(LHSERVERDOC handle) {
  ServerDoc* d = FindDoc(handle);
  if (d && d->doc && d->doc->lpvtbl && d->doc->lpvtbl->Close) d->doc->lpvtbl->Close(d->doc);
}

// One class served by a registered server.
struct ClassAdapter : platform::COleBrokerServer {
  std::string className;
  // The same value as ServerDoc::server, by which LinkDoc keeps to this server's own documents.
  LHSERVER handle = 0;
  LPOLESERVER server = nullptr;

  // A new document of the server, through Create or Edit.
  LHSERVERDOC NewDoc(bool edit, const std::string& name, OLESTATUS& status) {
    // Drawn before the call because the server is given the handle along with the request. A
    // failed call uses the number up: if 5 fails, the next document gets 6.
    const LHSERVERDOC h = g_nextDoc++;
    LPOLESERVERDOC doc = nullptr;
    auto* fn = edit ? server->lpvtbl->Edit : server->lpvtbl->Create;
    status = fn ? fn(server, h, className.c_str(), name.c_str(), &doc) : OLE_ERROR_GENERIC;
    if (status != OLE_OK || !doc) {
      // A server that reports success without a document is turned into an error, so that a result
      // of 0 comes with a failing status for the caller to return.
      if (status == OLE_OK) status = OLE_ERROR_OPEN;
      return 0;
    }
    if (!FindDoc(h)) AddDoc(h, handle, doc, name);
    return h;
  }

  // The document of a link's file: one registered under its name, else opened.
  LHSERVERDOC LinkDoc(const std::string& file, bool& opened, OLESTATUS& status) {
    // Tells the caller whether the document was opened here; UpdateLink closes it again only in
    // that case.
    opened = false;
    // Names are compared without regard to case, so a link to "C:\A.DOC" finds a document
    // registered as "c:\a.doc" and no second copy is opened.
    for (const ServerDoc& d : Docs())
      if (d.server == handle && SameName(d.name, file)) return d.handle;
    const LHSERVERDOC h = g_nextDoc++;
    LPOLESERVERDOC doc = nullptr;
    status =
        server->lpvtbl->Open ? server->lpvtbl->Open(server, h, file.c_str(), &doc) : OLE_ERROR_OPEN;
    if (status != OLE_OK || !doc) {
      if (status == OLE_OK) status = OLE_ERROR_OPEN;
      return 0;
    }
    if (!FindDoc(h)) AddDoc(h, handle, doc, file);
    opened = true;
    return h;
  }

  // Creates the document, connects the object to it, shows it and copies its first data, so that
  // the object has content before the server sends any notification.
  OLESTATUS CreateNew(LPOLEOBJECT object) override {
    platform::OleObjectInfo info;
    platform::GetOleObjectInfo(object, info);
    OLESTATUS status = OLE_OK;
    const LHSERVERDOC h = NewDoc(false, info.name, status);
    if (!h) return status;
    // The empty item name asks for the document as a whole, which is how embedded objects are
    // connected; links pass the item they name.
    Connection* c = Connect(object, h, "", true);
    if (!c) {
      CloseDoc(h);
      return OLE_ERROR_OBJECT;
    }
    c->item->lpvtbl->Show(c->item, TRUE);
    CopyItemData(*c);
    return OLE_OK;
  }

  // An object already connected is just shown again. Otherwise a link finds or opens its file,
  // while an embedded object gets a fresh document loaded with its native data. The verb number
  // plays no part.
  OLESTATUS DoVerb(LPOLEOBJECT object, UINT) override {
    Connection* c = FindConnection(object);
    if (!c) {
      platform::OleObjectInfo info;
      if (!platform::GetOleObjectInfo(object, info)) return OLE_ERROR_OBJECT;
      OLESTATUS status = OLE_OK;
      if (info.type == OT_LINK) {
        bool opened = false;
        const LHSERVERDOC h = LinkDoc(info.topic, opened, status);
        if (!h) return status;
        c = Connect(object, h, info.item, false);
        if (!c) return OLE_ERROR_OBJECT;
      } else {
        const LHSERVERDOC h = NewDoc(true, info.name, status);
        if (!h) return status;
        c = Connect(object, h, "", true);
        if (!c) {
          CloseDoc(h);
          return OLE_ERROR_OBJECT;
        }
        const std::vector<uint8_t> native = platform::GetOleObjectNative(object);
        // At least one byte is asked for, because a moveable block of 0 bytes is created discarded
        // and GlobalLock would return null for it.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, native.size() ? native.size() : 1);
        void* p = block ? GlobalLock(block) : nullptr;
        if (p && !native.empty()) std::memcpy(p, native.data(), native.size());
        if (block) GlobalUnlock(block);
        status = block ? c->item->lpvtbl->SetData(c->item, OLECLIPFORMAT(Format("Native")), block)
                       : OLE_ERROR_MEMORY;
        if (block) GlobalFree(block);
        // A document that refused its data is not shown: it is asked to close, and the server's
        // status goes back to the caller.
        if (status != OLE_OK) {
          CloseDoc(c->doc);
          return status;
        }
      }
    }
    return c->item->lpvtbl->Show(c->item, TRUE);
  }

  // A connected object is refreshed from its item and stays connected. Otherwise a connection is
  // made just for the copy and dropped again.
  OLESTATUS UpdateLink(LPOLEOBJECT object) override {
    if (Connection* c = FindConnection(object)) {
      CopyItemData(*c);
      return OLE_OK;
    }
    platform::OleObjectInfo info;
    if (!platform::GetOleObjectInfo(object, info)) return OLE_ERROR_OBJECT;
    OLESTATUS status = OLE_OK;
    bool opened = false;
    const LHSERVERDOC h = LinkDoc(info.topic, opened, status);
    if (!h) return status;
    Connection* c = Connect(object, h, info.item, false);
    if (!c) return OLE_ERROR_OBJECT;
    // Must come before Disconnect, which releases the item and destroys the connection.
    CopyItemData(*c);
    // A document opened only for the update goes again.
    Disconnect(c);
    if (opened) CloseDoc(h);
    return OLE_OK;
  }

  void Closing(LPOLEOBJECT object) override {
    Connection* c = FindConnection(object);
    if (!c) return;
    // Both values are copied out because Disconnect destroys the connection. An embedded object's
    // document is then closed, while a link's document stays open, since it exists apart from the
    // object.
    const bool embedded = c->embedded;
    const LHSERVERDOC h = c->doc;
    Disconnect(c);
    if (embedded) CloseDoc(h);
  }

  void HostNamesChanged(LPOLEOBJECT object) override {
    Connection* c = FindConnection(object);
    ServerDoc* d = c ? FindDoc(c->doc) : nullptr;
    platform::OleObjectInfo info;
    if (d && d->doc->lpvtbl->SetHostNames && platform::GetOleObjectInfo(object, info))
      d->doc->lpvtbl->SetHostNames(d->doc, info.clientName.c_str(), info.clientObjectName.c_str());
  }
};

}  // namespace

namespace platform {

const std::vector<OleServerRegistration>& OleServerRegistrations() {
  return Registrations();
}

// Empties only the record. Adapters stay in the broker, which is why OleRevokeServer and
// OleRegisterServerDoc look for a handle in both lists.
void ClearOleServerRegistrations() {
  Registrations().clear();
}

}  // namespace platform

WINAPI_BEGIN

OLESTATUS OleRegisterServer(LPCSTR className, LPOLESERVER server, LHSERVER* handle,
                            HINSTANCE instance, OLE_SERVER_USE use) {
  if (!className || !*className || !handle) return OLE_ERROR_CLASS;
  *handle = g_nextHandle++;
  // Recorded even when the server is null or has no table; such a server has a valid handle but no
  // adapter, so the broker never calls it.
  Registrations().push_back(
      {className, reinterpret_cast<uintptr_t>(server), *handle, instance, use == OLE_SERVER_MULTI});
  if (server && server->lpvtbl) {
    auto adapter = std::make_unique<ClassAdapter>();
    adapter->className = className;
    adapter->handle = *handle;
    adapter->server = server;
    platform::RegisterOleBrokerClass(className, adapter.get());
    Adapters().push_back(std::move(adapter));
  }
  return OLE_OK;
}

OLESTATUS OleRevokeServer(LHSERVER server) {
  auto& list = Registrations();
  auto it = std::find_if(list.begin(), list.end(), [&](const platform::OleServerRegistration& r) {
    return r.handle == server;
  });
  const bool recorded = it != list.end();
  if (recorded) list.erase(it);
  const auto& adapters0 = Adapters();
  if (!recorded && std::none_of(adapters0.begin(), adapters0.end(),
                                [&](const auto& a) { return a->handle == server; }))
    return OLE_ERROR_HANDLE;
  // Its documents go first, then its classes leave the broker.
  std::vector<LHSERVERDOC> docs;
  // The handles are collected first, because OleRevokeServerDoc erases from the list being walked.
  for (const ServerDoc& d : Docs())
    if (d.server == server) docs.push_back(d.handle);
  for (LHSERVERDOC d : docs) OleRevokeServerDoc(d);
  LPOLESERVER released = nullptr;
  auto& adapters = Adapters();
  for (auto a = adapters.begin(); a != adapters.end();) {
    if ((*a)->handle == server) {
      // Withdrawing the class has to precede the erase, which destroys both the adapter the broker
      // points to and the name passed here.
      platform::RegisterOleBrokerClass((*a)->className.c_str(), nullptr);
      released = (*a)->server;
      a = adapters.erase(a);
    } else {
      ++a;
    }
  }
  // Called last, once the documents and the adapter that point to the server are gone.
  if (released && released->lpvtbl->Release) released->lpvtbl->Release(released);
  return OLE_OK;
}

OLESTATUS OleRegisterServerDoc(LHSERVER server, LPCSTR documentName, LPOLESERVERDOC doc,
                               LHSERVERDOC* handle) {
  if (!handle) return OLE_ERROR_HANDLE;
  *handle = 0;
  const auto& list = Registrations();
  const auto& adapters = Adapters();
  if (std::none_of(list.begin(), list.end(),
                   [&](const platform::OleServerRegistration& r) { return r.handle == server; }) &&
      std::none_of(adapters.begin(), adapters.end(),
                   [&](const auto& a) { return a->handle == server; }))
    return OLE_ERROR_HANDLE;
  if (!doc || !doc->lpvtbl) return OLE_ERROR_ADDRESS;
  *handle = g_nextDoc++;
  AddDoc(*handle, server, doc, documentName ? documentName : "");
  return OLE_OK;
}

OLESTATUS OleRevokeServerDoc(LHSERVERDOC handle) {
  ServerDoc* d = FindDoc(handle);
  if (!d) return OLE_ERROR_HANDLE;
  // Copied out because the erase below makes d invalid, while Release is still needed at the end.
  LPOLESERVERDOC doc = d->doc;
  auto& docs = Docs();
  // The entry goes before any client is told, so that Connect fails for this handle if a client
  // tries to reconnect while being notified.
  docs.erase(std::remove_if(docs.begin(), docs.end(),
                            [&](const ServerDoc& x) { return x.handle == handle; }),
             docs.end());
  // Each client hears of it once; its answer may release other objects.
  for (;;) {
    // The search starts afresh each round, since Disconnect and the notification can both change
    // the list. Each round removes one connection, so the loop ends when none is left for the
    // document.
    Connection* c = nullptr;
    for (auto& x : Connections())
      if (x->doc == handle) c = x.get();
    if (!c) break;
    LPOLEOBJECT object = c->object;
    Disconnect(c);
    platform::NotifyOleClient(object, OLE_CLOSED);
  }
  if (doc && doc->lpvtbl && doc->lpvtbl->Release) doc->lpvtbl->Release(doc);
  return OLE_OK;
}

OLESTATUS OleRenameServerDoc(LHSERVERDOC handle, LPCSTR newName) {
  ServerDoc* d = FindDoc(handle);
  if (!d) return OLE_ERROR_HANDLE;
  if (!newName) return OLE_ERROR_NAME;
  // From here on LinkDoc finds the document under its new name.
  d->name = newName;
  // Only links are collected, as their topic is the document's name. They are gathered before any
  // is notified, because a client's answer may change the connection list.
  std::vector<LPOLEOBJECT> links;
  for (auto& c : Connections())
    if (c->doc == handle && !c->embedded) links.push_back(c->object);
  for (LPOLEOBJECT object : links) {
    platform::SetOleObjectTopic(object, newName);
    platform::NotifyOleClient(object, OLE_RENAMED);
  }
  return OLE_OK;
}

OLESTATUS OleSavedServerDoc(LHSERVERDOC handle) {
  if (!FindDoc(handle)) return OLE_ERROR_HANDLE;
  std::vector<LPOLEOBJECT> objects;
  for (auto& c : Connections())
    if (c->doc == handle) objects.push_back(c->object);
  // Each object is looked up again, because notifying an earlier one may have disconnected it;
  // such an object is skipped.
  for (LPOLEOBJECT object : objects)
    if (Connection* c = FindConnection(object)) {
      CopyItemData(*c);
      platform::NotifyOleClient(object, OLE_SAVED);
    }
  return OLE_OK;
}

WINAPI_END
