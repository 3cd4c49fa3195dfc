// The class library's OLE client classes over the client library.
#include "platform/classlib/oleclient.h"

#include <cstring>

#include "platform/classlib/archive.h"
#include "platform/classlib/wnd.h"
#include "win/kernel.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace {

// Wraps the OLE client library so that each item holds at most one library object, with its
// notifications and statuses turned into virtual calls, return values and exceptions. A document
// registers first, and items use its handle when they create, clone, freeze or load an object.
// Statuses of most operations go through CheckAsync, which pumps messages while the server is busy
// and then takes the release error as the result. The counter below spans all items and is raised
// during such a wait, so that InWaitForRelease can answer without an item.
int g_waitingForRelease = 0;

// The object's stream over the archive.
struct ArchiveStream : OLESTREAM {
  CArchive* archive;
  static DWORD CALLBACK Get(LPOLESTREAM s, void* p, DWORD n) {
    // Returns the count the archive read, which may be less than n at the end of the data.
    return static_cast<ArchiveStream*>(s)->archive->Read(p, UINT(n));
  }
  static DWORD CALLBACK Put(LPOLESTREAM s, const void* p, DWORD n) {
    // Write answers only success or failure, while the library expects a byte count, so success is
    // reported as all n bytes and failure as 0.
    return static_cast<ArchiveStream*>(s)->archive->Write(p, UINT(n)) ? n : 0;
  }
};
OLESTREAMVTBL g_archiveStreamVtbl = {&ArchiveStream::Get, &ArchiveStream::Put};

}  // namespace

// The document.

COleClientDoc::~COleClientDoc() {
  Revoke();
}

BOOL COleClientDoc::Register(LPCSTR className, LPCSTR docName) {
  // A second registration is refused, since it would overwrite the handle that Revoke needs.
  if (m_lhClientDoc) return FALSE;
  return OleRegisterClientDoc(className, docName, 0, &m_lhClientDoc) == OLE_OK;
}

// May be called repeatedly: the cleared handle makes the next call, or the destructor's, return at
// once.
void COleClientDoc::Revoke() {
  if (!m_lhClientDoc) return;
  OleRevokeClientDoc(m_lhClientDoc);
  m_lhClientDoc = 0;
}

void COleClientDoc::NotifyRename(LPCSTR newName) {
  const OLESTATUS status = OleRenameClientDoc(m_lhClientDoc, newName);
  if (status != OLE_OK) throw COleException(status);
}

void COleClientDoc::NotifySaved() {
  const OLESTATUS status = OleSavedClientDoc(m_lhClientDoc);
  if (status != OLE_OK) throw COleException(status);
}

// The item.

COleClientItem::COleClientItem(COleClientDoc* document) : m_pDocument(document) {
  // One static table serves all items, so it outlives each of them. What tells the items apart is
  // the item pointer stored beside the table pointer in m_client.
  static OLECLIENTVTBL vtbl = {&COleClientItem::ClientCallBack};
  m_client.lpvtbl = &vtbl;
  m_client.item = this;
}

COleClientItem::~COleClientItem() {
  if (!m_lpObject) return;
  LONG type = 0;
  // A static object has no server to disconnect from, so it is deleted. If the type query fails,
  // the object is released like a link or an embedded one.
  if (OleQueryType(m_lpObject, &type) == OLE_OK && type == OT_STATIC)
    OleDelete(m_lpObject);
  else
    OleRelease(m_lpObject);
  m_lpObject = nullptr;
}

int CALLBACK COleClientItem::ClientCallBack(LPOLECLIENT client, OLE_NOTIFICATION notification,
                                            LPOLEOBJECT) {
  // The library hands back the OLECLIENT address it was given, which is the base of m_client, so
  // the downcast recovers the item. The item must therefore stay at its address while its object
  // lives.
  COleClientItem* item = static_cast<Client*>(client)->item;
  if (notification == OLE_RELEASE) {
    item->OnRelease();
  } else if (notification == OLE_CHANGED || notification == OLE_SAVED ||
             notification == OLE_CLOSED) {
    item->OnChange(notification);
  }
  // Notifications without a handler above also get 1, so a query from the library is answered with
  // yes.
  return 1;
}

// Turns a pending status into a final one. For example, OLE_WAIT_FOR_RELEASE raises the counter
// from 0 to 1, the wait runs, the counter returns to 0 and the release error becomes the result.
// Any other status is stored and returned unchanged.
OLESTATUS COleClientItem::CheckAsync(OLESTATUS status) {
  if (status == OLE_WAIT_FOR_RELEASE) {
    ++g_waitingForRelease;
    WaitForServer();
    --g_waitingForRelease;
    // Messages handled during the wait may have released or deleted the object. There is then
    // nothing to query, and the result is OLE_OK.
    status = m_lpObject ? OleQueryReleaseError(m_lpObject) : OLE_OK;
  }
  m_lastStatus = status;
  return status;
}

BOOL COleClientItem::CheckCreate(OLESTATUS status) {
  return CheckAsync(status) == OLE_OK;
}

void COleClientItem::CheckGeneral(OLESTATUS status) {
  if (CheckAsync(status) != OLE_OK) throw COleException(m_lastStatus);
}

// Keeps the outcome of the finished operation even when nobody is waiting in CheckAsync. An
// override that skips this leaves m_lastStatus as it was.
void COleClientItem::OnRelease() {
  if (m_lpObject) m_lastStatus = OleQueryReleaseError(m_lpObject);
}

void COleClientItem::WaitForServer() {
  MSG msg;
  // The object is tested again on each turn, because a dispatched message can run code that clears
  // m_lpObject. GetMessage returns 0 on WM_QUIT, which also ends the wait.
  while (m_lpObject && OleQueryReleaseStatus(m_lpObject) == OLE_BUSY && GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

BOOL COleClientItem::CreateFromClipboard(LPCSTR name, OLEOPT_RENDER render, OLECLIPFORMAT format) {
  // An item that already holds an object, or has no document, is refused before the library is
  // called, so m_lastStatus keeps its earlier value. The other creating methods do the same.
  if (m_lpObject || !m_pDocument) return FALSE;
  return CheckCreate(OleCreateFromClip("StdFileEditing", &m_client, m_pDocument->m_lhClientDoc,
                                       name, &m_lpObject, render, format));
}

BOOL COleClientItem::CreateStaticFromClipboard(LPCSTR name, OLEOPT_RENDER render,
                                               OLECLIPFORMAT format) {
  if (m_lpObject || !m_pDocument) return FALSE;
  // The "Static" protocol makes a picture without a server behind it, where "StdFileEditing" makes
  // an object that can be edited.
  return CheckCreate(OleCreateFromClip("Static", &m_client, m_pDocument->m_lhClientDoc, name,
                                       &m_lpObject, render, format));
}

BOOL COleClientItem::CreateLinkFromClipboard(LPCSTR name, OLEOPT_RENDER render,
                                             OLECLIPFORMAT format) {
  if (m_lpObject || !m_pDocument) return FALSE;
  return CheckCreate(OleCreateLinkFromClip("StdFileEditing", &m_client, m_pDocument->m_lhClientDoc,
                                           name, &m_lpObject, render, format));
}

BOOL COleClientItem::CreateNewObject(LPCSTR className, LPCSTR name, OLEOPT_RENDER render,
                                     OLECLIPFORMAT format) {
  if (m_lpObject || !m_pDocument) return FALSE;
  return CheckCreate(OleCreate("StdFileEditing", &m_client, className, m_pDocument->m_lhClientDoc,
                               name, &m_lpObject, render, format));
}

BOOL COleClientItem::CreateCloneFrom(COleClientItem* source, LPCSTR name) {
  if (m_lpObject || !m_pDocument || !source || !source->m_lpObject) return FALSE;
  // The clone is bound to this item's m_client and document, so its notifications come here and
  // not to the source.
  return CheckCreate(
      OleClone(source->m_lpObject, &m_client, m_pDocument->m_lhClientDoc, name, &m_lpObject));
}

BOOL COleClientItem::FreezeLink(LPCSTR newName) {
  if (!m_lpObject || !m_pDocument) return FALSE;
  // The converted object goes into a local first. If the conversion fails, m_lpObject still holds
  // the original and the item is unchanged.
  LPOLEOBJECT frozen = nullptr;
  if (!CheckCreate(OleObjectConvert(m_lpObject, "Static", &m_client, m_pDocument->m_lhClientDoc,
                                    newName, &frozen))) {
    return FALSE;
  }
  // The original is deleted only once the static copy exists, and the copy then takes its place,
  // so the item still owns exactly one object.
  OleDelete(m_lpObject);
  m_lpObject = frozen;
  return TRUE;
}

UINT COleClientItem::GetType() {
  LONG type = 0;
  if (!m_lpObject) return 0;
  CheckGeneral(OleQueryType(m_lpObject, &type));
  return UINT(type);
}

std::string COleClientItem::GetName() {
  char name[256] = {};
  UINT size = sizeof name;
  // Any failure gives an empty name. It neither throws nor changes m_lastStatus.
  if (!m_lpObject || OleQueryName(m_lpObject, name, &size) != OLE_OK) return {};
  return name;
}

void COleClientItem::Rename(LPCSTR name) {
  CheckGeneral(OleRename(m_lpObject, name));
}

BOOL COleClientItem::GetBounds(RECT* bounds) {
  const OLESTATUS status = OleQueryBounds(m_lpObject, bounds);
  // A blank object is an expected answer, so it is sorted out before CheckGeneral, which would
  // throw for it.
  if (status == OLE_ERROR_BLANK) return FALSE;
  CheckGeneral(status);
  return TRUE;
}

void COleClientItem::SetBounds(const RECT* bounds) {
  CheckGeneral(OleSetBounds(m_lpObject, bounds));
}

BOOL COleClientItem::Draw(HDC dc, const RECT* bounds, const RECT* windowBounds, HDC formatDc) {
  // Drawing reports failure through the result instead of an exception, and the status stays in
  // m_lastStatus.
  return CheckAsync(OleDraw(m_lpObject, dc, bounds, windowBounds, formatDc)) == OLE_OK;
}

void COleClientItem::Activate(UINT verb, BOOL show, BOOL takeFocus, HWND window,
                              const RECT* bounds) {
  CheckGeneral(OleActivate(m_lpObject, verb, show, takeFocus, window, bounds));
}

void COleClientItem::SetHostNames(LPCSTR clientName, LPCSTR clientObjectName) {
  CheckGeneral(OleSetHostNames(m_lpObject, clientName, clientObjectName));
}

void COleClientItem::UpdateLink() {
  CheckGeneral(OleUpdate(m_lpObject));
}

OLEOPT_UPDATE COleClientItem::GetLinkUpdateOptions() {
  OLEOPT_UPDATE option = oleupdate_always;
  CheckGeneral(OleGetLinkUpdateOptions(m_lpObject, &option));
  return option;
}

void COleClientItem::SetLinkUpdateOptions(OLEOPT_UPDATE option) {
  CheckGeneral(OleSetLinkUpdateOptions(m_lpObject, option));
}

HANDLE COleClientItem::GetLinkFormatData() {
  LONG type = 0;
  if (!m_lpObject || OleQueryType(m_lpObject, &type) != OLE_OK || type == OT_STATIC) return 0;
  HANDLE data = 0;
  // Registering a format name again yields the same number, so the format can be looked up on each
  // call.
  const char* format = type == OT_LINK ? "ObjectLink" : "OwnerLink";
  if (OleGetData(m_lpObject, OLECLIPFORMAT(RegisterClipboardFormat(format)), &data) != OLE_OK)
    return 0;
  return data;
}

BOOL COleClientItem::GetLinkParts(std::string& cls, std::string& document, std::string& item) {
  HANDLE data = GetLinkFormatData();
  if (!data) return FALSE;
  const auto* p = static_cast<const char*>(GlobalLock(HGLOBAL(data)));
  const size_t size = p ? GlobalSize(HGLOBAL(data)) : 0;
  size_t at = 0;
  // The block holds three zero-terminated strings in a row. With "A", "B" and "C", each followed
  // by a zero, the first pass reads "A" and steps from 1 to 2, the next reads "B" and steps to 4,
  // and the last reads "C". The size bound stops a block that lacks a terminator, and fields
  // beyond the end stay empty.
  for (std::string* field : {&cls, &document, &item}) {
    field->clear();
    while (at < size && p[at]) *field += p[at++];
    if (at < size) ++at;
  }
  GlobalUnlock(HGLOBAL(data));
  GlobalFree(HGLOBAL(data));
  return !cls.empty();
}

BOOL COleClientItem::FindClassVerb(LPCSTR name, int16_t& index) {
  std::string cls, document, item;
  if (!name || !GetLinkParts(cls, document, item)) return FALSE;
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
  };
  const std::string wanted = upper(name);
  for (int16_t i = 0; i < 0x7FFF; ++i) {
    char verb[256] = {};
    LONG size = sizeof verb;
    const std::string key = cls + "\\protocol\\StdFileEditing\\verb\\" + std::to_string(i);
    // Verbs are looked up from index 0 upward, and the first missing index ends the search. With
    // verbs 0, 1 and 3 registered, verb 3 is never reached.
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), verb, &size) != ERROR_SUCCESS) return FALSE;
    const std::string text = upper(verb);
    // The shorter text is looked for in the longer: PLAY is found in &PLAY.
    const bool found = text.size() <= wanted.size() ? wanted.find(text) != std::string::npos
                                                    : text.find(wanted) != std::string::npos;
    if (found) {
      index = i;
      return TRUE;
    }
  }
  return FALSE;
}

HANDLE COleClientItem::GetData(OLECLIPFORMAT format, BOOL& mustDelete) {
  HANDLE data = 0;
  CheckGeneral(OleGetData(m_lpObject, format, &data));
  // Set only on success: when CheckGeneral throws, the caller's flag keeps its value.
  mustDelete = TRUE;
  return data;
}

void COleClientItem::SetData(OLECLIPFORMAT format, HANDLE data) {
  CheckGeneral(OleSetData(m_lpObject, format, data));
}

void COleClientItem::Release() {
  if (!m_lpObject) return;
  OleRelease(m_lpObject);
  // The pointer is cleared so that the destructor does not let go of the object a second time.
  m_lpObject = nullptr;
}

void COleClientItem::Delete() {
  if (!m_lpObject) return;
  OleDelete(m_lpObject);
  m_lpObject = nullptr;
}

UINT COleClientItem::ErrorStringId(OLESTATUS status) {
  switch (status) {
    // Several connection failures share one message, so the status cannot be recovered from the
    // string number.
    case OLE_BUSY:
      return 32258;
    case OLE_ERROR_MEMORY:
      return 32260;
    case OLE_ERROR_STATIC:
      return 32256;
    case OLE_ERROR_NETWORK:
    case OLE_ERROR_OPEN:
    case OLE_ERROR_LAUNCH:
    case OLE_ERROR_COMM:
    case OLE_ERROR_SHOW:
    case OLE_ERROR_ADVISE_PICT:
    case OLE_ERROR_ADVISE_RENAME:
    case OLE_ERROR_REQUEST_PICT:
      return 32257;
    case OLE_ERROR_DOVERB:
      return 32259;
    default:
      return 0;
  }
}

BOOL COleClientItem::ReportError(OLESTATUS status) {
  const UINT id = ErrorStringId(status);
  if (!id) return FALSE;
  char text[256] = {};
  // A string missing from the program's resources counts as no message, and the caller gets FALSE
  // just as for an unmapped status.
  if (LoadString(AfxGetInstanceHandle(), id, text, sizeof text) <= 0) return FALSE;
  MessageBox(GetActiveWindow(), text, "", MB_OK | MB_ICONEXCLAMATION);
  return TRUE;
}

void COleClientItem::Serialize(CArchive& archive) {
  ArchiveStream stream;
  stream.lpstbl = &g_archiveStreamVtbl;
  stream.archive = &archive;
  if (archive.IsStoring()) {
    CheckGeneral(OleSaveToStream(m_lpObject, &stream));
    // The save succeeds only once the archive has flushed, so a failure there is raised as a
    // stream error.
    if (!archive.Flush()) throw COleException(OLE_ERROR_STREAM);
    return;
  }
  // Loading needs an empty item with a document, since the library writes the new object straight
  // into m_lpObject.
  if (m_lpObject || !m_pDocument) throw COleException(OLE_ERROR_OBJECT);
  CheckGeneral(OleLoadFromStream(&stream, "StdFileEditing", &m_client, m_pDocument->m_lhClientDoc,
                                 "", &m_lpObject));
}

BOOL COleClientItem::InWaitForRelease() {
  return g_waitingForRelease > 0;
}

BOOL COleClientItem::CanPaste() {
  // Either protocol is enough. An answer of TRUE therefore does not say whether
  // CreateFromClipboard or CreateStaticFromClipboard will work, and a caller may have to try both.
  return OleQueryCreateFromClip("StdFileEditing", olerender_draw, 0) == OLE_OK ||
         OleQueryCreateFromClip("Static", olerender_draw, 0) == OLE_OK;
}

BOOL COleClientItem::CanPasteLink() {
  return OleQueryLinkFromClip("StdFileEditing", olerender_draw, 0) == OLE_OK;
}
