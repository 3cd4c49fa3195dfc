// The drawing's OLE client document: items, names and registration.
#include "ole/clientdoc.h"

#include <algorithm>
#include <new>

#include "document/olesymbol.h"
#include "foundation/format.h"
#include "ole/drawoleitem.h"
#include "ole/paste.h"
#include "win/dos.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace ole {

namespace {

// Not owned, and the document's destructor does not reset it: whoever destroys the active document
// has to set another one or null first.
CDrawClientDoc* g_activeClientDoc = nullptr;

std::string Untitled() {
  char text[64] = {};
  const HINSTANCE module = foundation::GetMessageModule();
  if (module && LoadString(module, IDS_OLE_UNTITLED, text, sizeof text) > 0) return text;
  return "Untitled";
}

}  // namespace

CDrawClientDoc* GetActiveClientDoc() {
  return g_activeClientDoc;
}

void SetActiveClientDoc(CDrawClientDoc* document) {
  g_activeClientDoc = document;
}

std::string ClassDescription(const std::string& className) {
  char value[256] = {};
  LONG size = sizeof value;
  // An empty name would query the root key's own value. A description that does not fit the buffer
  // makes the query fail, so the class name is returned then too.
  if (className.empty() ||
      RegQueryValue(HKEY_CLASSES_ROOT, className.c_str(), value, &size) != ERROR_SUCCESS ||
      !value[0]) {
    return className;
  }
  return value;
}

bool GetOleClassDisplayName(COleClientItem& item, std::string& name) {
  std::string cls, document, itemName;
  name.clear();
  if (!item.GetLinkParts(cls, document, itemName)) return false;
  name = ClassDescription(cls);
  return true;
}

std::string ItemDocumentName(const char* documentName) {
  if (!documentName || !*documentName) return Untitled();
  std::string name = documentName;
  // The colon counts as a separator as well, so both "C:\ART\PLAN.DRW" and "C:PLAN.DRW" give
  // "PLAN.DRW".
  const size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

void ReportOleMessage(uint16_t stringId, const CDrawClientDoc* document) {
  COleContainerSite* site = document ? document->Site() : nullptr;
  foundation::ShowMessageFmt(stringId, nullptr, 0, MB_OK | MB_ICONEXCLAMATION,
                             site ? site->GetWindow() : HWND(0));
}

CDrawClientDoc::~CDrawClientDoc() {
  ReleaseAllItems();
}

void CDrawClientDoc::ReleaseAllItems() {
  // The lists are copied and emptied before anything is released, so a call to Remove during the
  // releases cannot disturb the loops below.
  std::vector<CDrawOleItem*> items = m_live;
  items.insert(items.end(), m_detached.begin(), m_detached.end());
  m_live.clear();
  m_detached.clear();
  // Items that symbols of undo histories still hold outlive the document: they forget it.
  for (CDrawOleItem* item : items) {
    item->COleClientItem::Release();
    // Both back pointers are cleared, the item's own and the base class's, so that an item that
    // lives on cannot reach a destroyed document.
    item->m_doc = nullptr;
    item->m_pDocument = nullptr;
  }
  // Dropping the reference may end an item's life, so this runs last, after every item has been
  // released and has forgotten the document.
  for (CDrawOleItem* item : items) item->DropDataReference();
}

CDrawClientDoc& UnattachedClientDoc() {
  // Made on first use and never deleted: the reference stays valid until the program ends, and the
  // destructor does not run at exit.
  static auto* doc = new CDrawClientDoc;
  return *doc;
}

void CDrawClientDoc::AdoptItem(CDrawOleItem& item) {
  if (item.m_doc == this) return;
  // The item leaves the old document's lists before its pointers change. It arrives in the live
  // list, even if it was detached before.
  if (item.m_doc) item.m_doc->Remove(&item);
  item.m_doc = this;
  item.m_pDocument = this;
  Add(&item);
}

// Until a symbol takes the new item over, this function holds its data reference, and each failure
// after the item is made has to drop it. The clipboard is open only while the object is created.
int16_t PasteOleObject(CDrawClientDoc& document, bool link) {
  COleContainerSite* site = document.Site();
  if (!site) return 0;
  auto* item = new (std::nothrow) CDrawOleItem(&document);
  if (!item) return 0;
  bool made = false;
  try {
    if (OpenClipboard(site->GetWindow())) {
      const std::string name = document.NewItemName();
      if (link) {
        made = COleClientItem::CanPasteLink() && item->CreateLinkFromClipboard(name.c_str());
      } else if (COleClientItem::CanPaste()) {
        // When the object cannot be embedded, a static picture of it is tried under the same name.
        made = item->CreateFromClipboard(name.c_str()) ||
               item->CreateStaticFromClipboard(name.c_str());
      }
      CloseClipboard();
    }
    // A status left by the library gives a more exact message than the general one below, which
    // remains for failures without a status, such as a clipboard that did not open.
    if (!made && item->m_lastStatus != OLE_OK) throw COleException(item->m_lastStatus);
  } catch (const COleException& e) {
    // The exception may come from the creation calls, with the clipboard still open, or from the
    // throw above, after it was closed.
    if (GetOpenClipboardWindow()) CloseClipboard();
    item->ReportError(e.m_status);
    item->DropDataReference();
    return 0;
  }
  if (!made) {
    ReportOleMessage(IDS_OLE_PASTE_FAILED, &document);
    item->DropDataReference();
    return 0;
  }
  item->UpdateExtent();
  item->UpdateHostNames();
  const int16_t inserted =
      InsertPastedSymbol(foundation::SharedRef<document::CSymbol>(new document::COleSymbol(item)));
  // The symbol holds the item now, or nothing does.
  if (!inserted) item->DropDataReference();
  return inserted;
}

void CDrawClientDoc::Add(CDrawOleItem* item) {
  m_live.push_back(item);
}

void CDrawClientDoc::Remove(CDrawOleItem* item) {
  // Both lists are searched, so callers need not know where the item is; one found in neither is
  // no error. The item itself is not destroyed.
  m_live.erase(std::remove(m_live.begin(), m_live.end(), item), m_live.end());
  m_detached.erase(std::remove(m_detached.begin(), m_detached.end(), item), m_detached.end());
}

CDrawOleItem* CDrawClientDoc::Find(const document::COleItem* item,
                                   std::vector<CDrawOleItem*>& list) const {
  for (CDrawOleItem* candidate : list)
    if (static_cast<const document::COleItem*>(candidate) == item) return candidate;
  return nullptr;
}

int16_t CDrawClientDoc::RegisterOleFormats(const char* documentName, COleContainerSite* site) {
  if (!site) return 0;
  // The site is stored before naming, which asks it for the host name and for the owner of message
  // boxes. A later window's site replaces an earlier one.
  m_site = site;
  if (m_attachCount == 0) {
    nativeFormat = RegisterClipboardFormat("Native");
    ownerLinkFormat = RegisterClipboardFormat("OwnerLink");
    objectLinkFormat = RegisterClipboardFormat("ObjectLink");
    // A failure here leaves the attach count at 0, so the next attach tries the whole registration
    // again.
    if (!NameOleItemOnOpen(documentName)) return 0;
  }
  ++m_attachCount;
  return 1;
}

int16_t CDrawClientDoc::NameOleItemOnOpen(const char* documentName) {
  m_name = documentName && *documentName ? documentName : Untitled();
  // A document already registered is only renamed with the library; otherwise it is registered
  // below under its host name.
  if (IsOpen()) {
    UpdateItemsDocName(documentName);
    try {
      NotifyRename(m_name.c_str());
    } catch (const COleException&) {
      ReportOleMessage(IDS_OLE_NOTIFY_FAILED, this);
      return 0;
    }
    return 1;
  }
  std::string host;
  if (m_site) m_site->GetHostName(host);
  if (host.empty()) host = "Inkstra 4.0";
  if (!COleClientDoc::Register(host.c_str(), m_name.c_str())) {
    ReportOleMessage(IDS_OLE_NOTIFY_FAILED, this);
    return 0;
  }
  // Items read with the drawing were named before the document had its name.
  UpdateItemsDocName(documentName);
  return 1;
}

void CDrawClientDoc::UpdateItemsDocName(const char* documentName) {
  const std::string file = ItemDocumentName(documentName);
  for (CDrawOleItem* item : m_live) {
    const std::string old = item->GetName();
    const size_t hash = old.find('#');
    if (hash == std::string::npos) continue;
    try {
      // The part from "#" on is kept: "Untitled#123" becomes "PLAN.DRW#123" for C:\ART\PLAN.DRW.
      // One item's failure is reported and the others are still renamed.
      item->Rename((file + old.substr(hash)).c_str());
    } catch (const COleException& e) {
      item->ReportError(e.m_status);
      continue;
    }
    item->UpdateHostNames();
  }
}

void CDrawClientDoc::NotifySavedAs(const char* documentName) {
  if (!IsOpen()) return;
  try {
    NotifySaved();
  } catch (const COleException&) {
    ReportOleMessage(IDS_OLE_NOTIFY_FAILED, this);
  }
  // The save is announced first, under the old name, and the rename follows even when that
  // announcement failed.
  if (documentName && *documentName && m_name != documentName) NameOleItemOnOpen(documentName);
}

int16_t CDrawClientDoc::CloseClientDoc() {
  // Checked before the count changes, so a refused close can be tried again without counting the
  // window twice.
  if (COleClientItem::InWaitForRelease()) {
    ReportOleMessage(IDS_OLE_SERVER_BUSY_CLOSE, this);
    return 0;
  }
  if (m_attachCount > 0) --m_attachCount;
  if (m_attachCount > 0) return 1;
  ReleaseAllItems();
  // The lists were emptied before the releases, so only items added while those ran can be found
  // here.
  if (!m_live.empty()) {
    ReportOleMessage(IDS_OLE_OBJECTS_LEFT, this);
    return 0;
  }
  Revoke();
  m_site = nullptr;
  return 1;
}

CDrawOleItem* CDrawClientDoc::GetNextItem(size_t& position, bool* selected) const {
  if (position >= m_live.size()) return nullptr;
  // The position is an index already moved past the returned item; removing that item or an
  // earlier one during the walk makes the next call skip one.
  CDrawOleItem* item = m_live[position++];
  if (selected) *selected = item->IsSelected();
  return item;
}

void CDrawClientDoc::NotifyOtherItems(bool flag) {
  for (CDrawOleItem* item : m_live)
    if (item->IsSelected() != flag) item->SetSelected(flag);
}

bool CDrawClientDoc::HasLink(bool selectedOnly) const {
  for (CDrawOleItem* item : m_live) {
    if (selectedOnly && !item->IsSelected()) continue;
    // The object pointer is tested first, so an item that has no object is never asked for its
    // type.
    if (item->m_lpObject && item->GetType() == UINT(OT_LINK)) return true;
  }
  return false;
}

CDrawOleItem* CDrawClientDoc::SelectedItem() const {
  for (CDrawOleItem* item : m_live)
    if (item->IsSelected()) return item;
  return nullptr;
}

std::string CDrawClientDoc::NewItemName() const {
  WORD year = 0;
  BYTE month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
  DosGetDate(&year, &month, &day, &dayOfWeek);
  DosGetTime(&hour, &minute, &second, &hundredths);
  // The numbers are not padded, so different moments can give the same digits: month 1, day 12 and
  // month 11, day 2 both read "112".
  const std::string base = ItemDocumentName(m_name.c_str()) + "#" + std::to_string(year) +
                           std::to_string(month) + std::to_string(day) + std::to_string(hour) +
                           std::to_string(minute) + std::to_string(second) +
                           std::to_string(dayOfWeek + 1);
  // Two items made within a second, or stamps whose digits run together alike, would share
  // a name: the later one is told apart by a counter.
  auto taken = [&](const std::string& name) {
    // Detached items count too, since Undo can bring one back beside the new item.
    for (const auto* list : {&m_live, &m_detached})
      for (CDrawOleItem* item : *list)
        if (item->m_lpObject && item->GetName() == name) return true;
    return false;
  };
  std::string name = base;
  // The first duplicate gets "-2", the next "-3", and so on until a name is free.
  for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

int16_t CDrawClientDoc::Take(const document::COleItem* item) {
  if (!item) return 0;
  if (CDrawOleItem* found = Find(item, m_live)) {
    // Remove clears the item from both lists, so it must come before the push. The object is not
    // released, which lets Undo bring it back; an item that is not live is left alone and still
    // gives 1.
    Remove(found);
    m_detached.push_back(found);
  }
  return 1;
}

int16_t CDrawClientDoc::Register(const document::COleItem* item) {
  if (!item) return 0;
  if (CDrawOleItem* found = Find(item, m_detached)) {
    Remove(found);
    // A returning item goes to the end of the live list, not to its former place, which can change
    // what GetNextItem and SelectedItem give first.
    m_live.push_back(found);
  }
  return 1;
}

void ShowOleSymbolInDrawing(const document::CSymbol* symbol, int16_t shown) {
  auto* ole = dynamic_cast<const document::COleSymbol*>(symbol);
  CDrawClientDoc* doc = GetActiveClientDoc();
  // The item is looked up in the active document only; one held by another document is not found
  // there, and its lists stay unchanged.
  if (!ole || !doc || !OleItemOfPicture(ole->GetItem())) return;
  if (shown)
    doc->Register(ole->GetItem());
  else
    doc->Take(ole->GetItem());
}

}  // namespace ole
