// The class library's OLE 1.0 client classes. A COleClientItem owns one
// object of the OLE client library and receives its notifications through
// OnChange; a COleClientDoc is the document the items are registered under.
// Failures of the library come back as a COleException with the status, or
// as FALSE where the call answers a BOOL; the last status stays in the item.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "win/ole.h"

class CArchive;

class COleException : public std::exception {
 public:
  explicit COleException(OLESTATUS status) : m_status(status) {}
  const char* what() const noexcept override { return "OLE failure"; }
  OLESTATUS m_status;
};

class COleClientDoc {
 public:
  COleClientDoc() = default;
  COleClientDoc(const COleClientDoc&) = delete;
  COleClientDoc& operator=(const COleClientDoc&) = delete;
  // A registered document is revoked.
  virtual ~COleClientDoc();

  BOOL Register(LPCSTR className, LPCSTR docName);
  void Revoke();
  // Both throw COleException when the library fails.
  void NotifyRename(LPCSTR newName);
  void NotifySaved();
  BOOL IsOpen() const { return m_lhClientDoc != 0; }

  LHCLIENTDOC m_lhClientDoc = 0;
};

class COleClientItem {
 public:
  explicit COleClientItem(COleClientDoc* document);
  COleClientItem(const COleClientItem&) = delete;
  COleClientItem& operator=(const COleClientItem&) = delete;
  // An object still held is released (a static one deleted).
  virtual ~COleClientItem();

  // Creation: FALSE, with the status in m_lastStatus, when the library fails.
  BOOL CreateFromClipboard(LPCSTR name, OLEOPT_RENDER render = olerender_draw,
                           OLECLIPFORMAT format = 0);
  BOOL CreateStaticFromClipboard(LPCSTR name, OLEOPT_RENDER render = olerender_draw,
                                 OLECLIPFORMAT format = 0);
  BOOL CreateLinkFromClipboard(LPCSTR name, OLEOPT_RENDER render = olerender_draw,
                               OLECLIPFORMAT format = 0);
  BOOL CreateNewObject(LPCSTR className, LPCSTR name, OLEOPT_RENDER render = olerender_draw,
                       OLECLIPFORMAT format = 0);
  BOOL CreateCloneFrom(COleClientItem* source, LPCSTR name);
  // The link, if the item is one, becomes a static picture of the same name.
  BOOL FreezeLink(LPCSTR newName);

  // OT_LINK, OT_EMBEDDED, OT_STATIC; 0 without an object.
  UINT GetType();
  std::string GetName();
  void Rename(LPCSTR name);
  // FALSE for a blank object.
  BOOL GetBounds(RECT* bounds);
  void SetBounds(const RECT* bounds);
  BOOL Draw(HDC dc, const RECT* bounds, const RECT* windowBounds = nullptr, HDC formatDc = 0);
  void Activate(UINT verb, BOOL show = TRUE, BOOL takeFocus = TRUE, HWND window = 0,
                const RECT* bounds = nullptr);
  void SetHostNames(LPCSTR clientName, LPCSTR clientObjectName);
  void UpdateLink();
  OLEOPT_UPDATE GetLinkUpdateOptions();
  void SetLinkUpdateOptions(OLEOPT_UPDATE option);
  // "ObjectLink" data for a link, "OwnerLink" for an embedded object, null for
  // a static one; the block is the caller's.
  HANDLE GetLinkFormatData();
  // The class, document and item of the link format data; FALSE when there is none.
  BOOL GetLinkParts(std::string& cls, std::string& document, std::string& item);
  // The index of the class's verb (from the registration database) whose upper-case text
  // contains the upper-case name, or is contained in it; FALSE when none does.
  BOOL FindClassVerb(LPCSTR name, int16_t& index);
  HANDLE GetData(OLECLIPFORMAT format, BOOL& mustDelete);
  void SetData(OLECLIPFORMAT format, HANDLE data);
  // Releases the object (closing it in its server) or deletes it.
  void Release();
  void Delete();

  // Shows the message of an OLE status with the program's texts; FALSE when the
  // status has none.
  virtual BOOL ReportError(OLESTATUS status);
  // The string of a status's message: 32256 static, 32257 connection, 32258
  // busy, 32259 server operation, 32260 memory; 0 for a status without one.
  static UINT ErrorStringId(OLESTATUS status);
  // The object saved to or loaded from the archive (loaded without a name: the
  // caller renames it); COleException on failure.
  virtual void Serialize(CArchive& archive);

  static BOOL InWaitForRelease();
  // Whether the clipboard holds an object to embed (or a picture) or a link.
  static BOOL CanPaste();
  static BOOL CanPasteLink();

  LPOLEOBJECT m_lpObject = nullptr;
  OLESTATUS m_lastStatus = OLE_OK;
  COleClientDoc* m_pDocument;

 protected:
  virtual void OnChange(OLE_NOTIFICATION notification) = 0;
  // The end of an asynchronous operation.
  virtual void OnRelease();
  // Waits while the object's server is busy.
  virtual void WaitForServer();
  // A status of a creation: FALSE on failure.
  BOOL CheckCreate(OLESTATUS status);
  // A status of an operation: waits for the release, throws on failure.
  void CheckGeneral(OLESTATUS status);
  // The status in m_lastStatus; the release error, after a wait, is the result.
  OLESTATUS CheckAsync(OLESTATUS status);

 private:
  struct Client : OLECLIENT {
    COleClientItem* item;
  };
  static int CALLBACK ClientCallBack(LPOLECLIENT client, OLE_NOTIFICATION notification,
                                     LPOLEOBJECT object);
  Client m_client{};
};
