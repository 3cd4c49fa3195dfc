// The OLE client document of a drawing, shared by the drawing's windows: the items shown by
// the drawing's symbols (live) and those whose symbols left it but may come back through
// Undo (detached), the names the items take, and the registration with the OLE library. The
// document reaches its window through a COleContainerSite; without one, every operation on
// items does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/mediaundo.h"
#include "platform/classlib/oleclient.h"
#include "win/windows.h"

namespace ole {

class CDrawOleItem;

// What the items need of their document window.
class COleContainerSite {
 public:
  virtual ~COleContainerSite() = default;
  // An item that still has an insert target is being destroyed; 1.
  virtual int16_t ReleaseTarget(HWND window) = 0;
  // The object changed: the symbol that shows it is redrawn.
  virtual void OnItemChanged(CDrawOleItem& item) = 0;
  // The document window: owner of message boxes and of the clipboard while items are made.
  virtual HWND GetWindow() = 0;
  // The application name client documents are registered under.
  virtual void GetHostName(std::string& out) { out = "Inkstra 4.0"; }
  // Makes the symbol of a new item and inserts it into the window's drawing; 1 on success.
  virtual int16_t InsertItemSymbol(CDrawOleItem& item, HWND window) = 0;
  // A link operation is about to change the item (kinds below): the change becomes undoable.
  virtual void BeforeLinkChange(CDrawOleItem& item, int16_t kind) = 0;
};

enum : int16_t {
  LINKCHANGE_CANCEL = 1,
  LINKCHANGE_SOURCE = 2,
  LINKCHANGE_UPDATE = 3,
  LINKCHANGE_OPTION = 4,
};

class CDrawClientDoc : public COleClientDoc, public document::COleItemRegistry {
 public:
  CDrawClientDoc() = default;
  // Items still held are closed.
  ~CDrawClientDoc() override;

  // A window attaches the document: stores the site; the first attach registers the OLE
  // formats and names the document (NameOleItemOnOpen). 0 for a null site or a failure.
  int16_t RegisterOleFormats(const char* documentName, COleContainerSite* site);
  // The document's name (or "Untitled") becomes the client document's and its items'.
  int16_t NameOleItemOnOpen(const char* documentName);
  // Every live item whose name holds "#" takes the new file name before its "#".
  void UpdateItemsDocName(const char* documentName);
  // After a save: the library is told, and a new file name becomes the items' and the
  // document's.
  void NotifySavedAs(const char* documentName);
  // A window that used the document closes; at the last one the items are closed and the
  // document revoked. 0 while a server call waits, or when items remain.
  int16_t CloseClientDoc();

  // The live items in order: a null position starts; null at the end.
  CDrawOleItem* GetNextItem(size_t& position, bool* selected) const;
  // Sets every live item's selected flag to flag.
  void NotifyOtherItems(bool flag);
  // Whether a live item is a link (with its selected flag set, when selectedOnly).
  bool HasLink(bool selectedOnly = false) const;
  // The first live item whose selected flag is set.
  CDrawOleItem* SelectedItem() const;

  // A new item's name: the document's file name without its directory (or "Untitled"), "#",
  // then year, month, day, hour, minute, second and day of the week (1 = Sunday) as plain
  // numbers. A name already taken in the document gets "-" and a counter.
  std::string NewItemName() const;

  // An item of another document (one read before its drawing had a window) joins this one.
  void AdoptItem(CDrawOleItem& item);

  // The document's own registry of items: a symbol's item leaves the drawing or comes back.
  int16_t Take(const document::COleItem* item) override;
  int16_t Register(const document::COleItem* item) override;

  COleContainerSite* Site() const { return m_site; }
  const std::string& Name() const { return m_name; }
  const std::vector<CDrawOleItem*>& LiveItems() const { return m_live; }
  const std::vector<CDrawOleItem*>& DetachedItems() const { return m_detached; }
  UINT nativeFormat = 0, ownerLinkFormat = 0, objectLinkFormat = 0;

 private:
  friend class CDrawOleItem;
  void Add(CDrawOleItem* item);
  void Remove(CDrawOleItem* item);
  // Every item leaves the lists with its object released and its cell dropped.
  void ReleaseAllItems();
  CDrawOleItem* Find(const document::COleItem* item, std::vector<CDrawOleItem*>& list) const;

  COleContainerSite* m_site = nullptr;
  std::string m_name;
  int16_t m_attachCount = 0;
  std::vector<CDrawOleItem*> m_live;
  std::vector<CDrawOleItem*> m_detached;
};

// The client document that items read from drawings join: the active drawing window's
// (set by the program), else null.
CDrawClientDoc* GetActiveClientDoc();
// A drawing's object symbol leaving it (shown 0: removed, cut) or coming back (1: Undo, Redo,
// paste): its item moves to the active client document's detached list or back to its live
// list. Other symbols, and pictures that are no OLE items, are left alone.
void ShowOleSymbolInDrawing(const document::CSymbol* symbol, int16_t shown);
void SetActiveClientDoc(CDrawClientDoc* document);

// The document of items read while no drawing window is active: they join their drawing's
// document when its window is made (AdoptItem).
CDrawClientDoc& UnattachedClientDoc();

// An object from the clipboard, opened by the document's window: embedded (a picture when the
// object cannot be embedded) or linked, its symbol added to the active view as "&Undo Paste".
// 1 on success; a failure is reported and leaves nothing behind.
int16_t PasteOleObject(CDrawClientDoc& document, bool link);

// The class's description in the registration database; the class name when it has none.
std::string ClassDescription(const std::string& className);
// The readable name of the class of an embedded or linked object: the description of the class
// its link data names, the class name itself when the database has none. False, the name
// empty, for an item without link data.
bool GetOleClassDisplayName(COleClientItem& item, std::string& name);

// The document's file name without its directory, or "Untitled".
std::string ItemDocumentName(const char* documentName);

// A message box with the string: the program file's name as caption, the exclamation icon,
// OK; owned by the document's window when there is one.
void ReportOleMessage(uint16_t stringId, const CDrawClientDoc* document);

// Strings.
enum : uint16_t {
  IDS_OLE_OBJECT = 10111,
  IDS_OLE_EDIT = 10112,
  IDS_OLE_UNTITLED = 10119,
  IDS_OLE_NOTIFY_FAILED = 10121,
  IDS_OLE_PASTE_FAILED = 10128,
  IDS_OLE_SERVER_BUSY_CLOSE = 10129,
  IDS_OLE_CREATE_FAILED = 10130,
  IDS_OLE_LAUNCH_FAILED = 10131,
  IDS_OLE_OBJECTS_LEFT = 10132,
  IDS_OLE_SERVER_BUSY = 32258,
};

}  // namespace ole
