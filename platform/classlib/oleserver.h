// The class library's OLE 1.0 server classes. A COleServer serves a class:
// the library asks it for documents (OnCreateDoc for a new object, OnEditDoc
// for an embedded one to load, OnOpenDoc for a linked file); a COleServerDoc
// gives the items its clients name; a COleServerItem shows itself, gives its
// data (CF_METAFILEPICT, CF_BITMAP through OnGetData, "Native" through
// Serialize) and tells its client of changes. Documents and items stay their
// owner's: the library only lets go of them (OnRelease).
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/oleclient.h"
#include "win/ole.h"

class CArchive;
class COleServerDoc;
class COleServerItem;

class COleServer {
 public:
  explicit COleServer(BOOL launchEmbedded = FALSE);
  COleServer(const COleServer&) = delete;
  COleServer& operator=(const COleServer&) = delete;
  // A registered server is revoked.
  virtual ~COleServer();

  BOOL Register(LPCSTR className, BOOL multipleInstances);
  void Revoke();
  BOOL IsOpen() const { return m_lhServer != 0; }
  // The table the library calls, for a registration of a further class.
  LPOLESERVER GetServerTable() { return &m_table; }

  LHSERVER m_lhServer = 0;
  BOOL m_bLaunchEmbedded;
  int m_nDocuments = 0;  // the documents registered under the server

 protected:
  friend class COleServerDoc;
  virtual COleServerDoc* OnOpenDoc(LPCSTR documentName) = 0;
  virtual COleServerDoc* OnCreateDoc(LPCSTR className, LPCSTR documentName) = 0;
  virtual COleServerDoc* OnEditDoc(LPCSTR className, LPCSTR documentName) = 0;
  // The library let go of the server (revoked, or its last document went).
  virtual OLESTATUS OnRelease();

 private:
  struct Table : OLESERVER {
    COleServer* owner;
  };
  static OLESTATUS CALLBACK OpenCall(LPOLESERVER, LHSERVERDOC, LPCSTR, LPOLESERVERDOC*);
  static OLESTATUS CALLBACK CreateCall(LPOLESERVER, LHSERVERDOC, LPCSTR, LPCSTR, LPOLESERVERDOC*);
  static OLESTATUS CALLBACK EditCall(LPOLESERVER, LHSERVERDOC, LPCSTR, LPCSTR, LPOLESERVERDOC*);
  static OLESTATUS CALLBACK ReleaseCall(LPOLESERVER);
  static OLESTATUS Made(COleServer* server, COleServerDoc* doc, LHSERVERDOC handle,
                        LPOLESERVERDOC* out);
  Table m_table{};
};

class COleServerDoc {
 public:
  COleServerDoc();
  COleServerDoc(const COleServerDoc&) = delete;
  COleServerDoc& operator=(const COleServerDoc&) = delete;
  // A registered document is revoked.
  virtual ~COleServerDoc();

  // A document the server opened of its own, under the name links use.
  BOOL Register(COleServer* server, LPCSTR documentName);
  // Its clients are told the document closed; nothing for one not registered.
  void Revoke();
  void NotifyRename(LPCSTR newName);
  void NotifySaved();
  BOOL IsOpen() const { return m_lhServerDoc != 0; }
  // The table the library calls, for a registration under a further server.
  LPOLESERVERDOC GetDocTable() { return &m_table; }

  LHSERVERDOC m_lhServerDoc = 0;
  COleServer* m_pServer = nullptr;

 protected:
  friend class COleServer;
  // The item of the whole embedded document, and the item of a name.
  virtual COleServerItem* OnGetDocument() = 0;
  virtual COleServerItem* OnGetItem(LPCSTR itemName) = 0;
  virtual OLESTATUS OnClose();
  virtual OLESTATUS OnSetHostNames(LPCSTR clientName, LPCSTR clientDocumentName);
  virtual OLESTATUS OnRelease();
  // The status of a library call: OLE_OK and OLE_WAIT_FOR_RELEASE pass (every
  // call completes before it returns), others raise COleException.
  virtual void CheckAsync(OLESTATUS status);

 private:
  struct Table : OLESERVERDOC {
    COleServerDoc* owner;
  };
  static OLESTATUS CALLBACK GetItemCall(LPOLESERVERDOC, LPCSTR, LPOLESERVERITEM*, LPOLECLIENT);
  static OLESTATUS CALLBACK SetHostNamesCall(LPOLESERVERDOC, LPCSTR, LPCSTR);
  static OLESTATUS CALLBACK CloseCall(LPOLESERVERDOC);
  static OLESTATUS CALLBACK ReleaseCall(LPOLESERVERDOC);
  Table m_table{};
};

class COleServerItem {
 public:
  COleServerItem();
  COleServerItem(const COleServerItem&) = delete;
  COleServerItem& operator=(const COleServerItem&) = delete;
  virtual ~COleServerItem();

  // The client hears of a change (OLE_CHANGED) or of the item's end; nothing
  // without a client.
  void NotifyChanged();
  void NotifyClient(OLE_NOTIFICATION notification);
  BOOL IsConnected() const { return m_lpClient != nullptr; }

  LPOLECLIENT m_lpClient = nullptr;
  RECT m_rectBounds{};  // the item's extent in the client's units

 protected:
  friend class COleServerDoc;
  virtual OLESTATUS OnShow(BOOL takeFocus);
  // A new block of the format; OLE_ERROR_FORMAT for one the item has not.
  virtual OLESTATUS OnGetData(OLECLIPFORMAT format, HANDLE* data);
  // "Native" data in (loading) and out (storing); COleException on failure.
  virtual void Serialize(CArchive& archive) = 0;
  // The format given after the one named (the first for 0), 0 past the last. By default
  // "Native" and CF_METAFILEPICT.
  virtual OLECLIPFORMAT OnEnumFormats(OLECLIPFORMAT format);
  virtual OLESTATUS OnRelease();

 private:
  struct Table : OLESERVERITEM {
    COleServerItem* owner;
  };
  static OLESTATUS CALLBACK ShowCall(LPOLESERVERITEM, BOOL);
  static OLESTATUS CALLBACK GetDataCall(LPOLESERVERITEM, OLECLIPFORMAT, HANDLE*);
  static OLESTATUS CALLBACK SetDataCall(LPOLESERVERITEM, OLECLIPFORMAT, HANDLE);
  static OLECLIPFORMAT CALLBACK EnumFormatsCall(LPOLESERVERITEM, OLECLIPFORMAT);
  static OLESTATUS CALLBACK ReleaseCall(LPOLESERVERITEM);
  Table m_table{};
};
