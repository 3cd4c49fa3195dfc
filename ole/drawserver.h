// Drawings served to other OLE clients: the program's server object, one server document for
// each document window that serves an object (embedded, or a file opened for a link), and
// the item a client holds: the whole embedded drawing, or one page of a linked file named
// "Page n" or "Master Page". The windows are the application's, reached through a host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/drawdocument.h"
#include "document/page.h"
#include "foundation/statecontext.h"
#include "ole/selectiondata.h"
#include "platform/classlib/oleserver.h"

namespace ole {

class CDrawServer;
class CDrawServerDoc;

// The strings of the server.
enum : uint16_t {
  STR_PAGE_ITEM = 30,          // "Page %u"
  STR_MASTER_PAGE_ITEM = 119,  // "Master Page"
  STR_UPDATE = 53,             // "Up&date"
  STR_SAVE_COPY_AS = 54,       // "Save Cop&y As..."
  STR_SAVE = 56,               // "&Save"
  STR_SAVE_AS = 57,            // "Save &As..."
  STR_EXIT_RETURN = 59,        // "E&xit and return to %s"
  STR_EXIT = 60,               // "E&xit"
  STR_SERVER_TITLE = 61,       // "%s in %s"
  MSG_NO_LINK_FILE = 28753,    // "File %s does not exist.  Cannot create link."
};
// The File menu's commands that server mode renames.
enum : uint16_t { CMD_FILE_SAVE = 279, CMD_FILE_SAVE_AS = 280, CMD_FILE_EXIT = 317 };

// The page an item name names: -1 for "Master Page", n for "Page n", 0 for any other.
int16_t PageIndexFromItemName(const std::string& name);

// An embedded drawing's symbols (bounds b, not empty) move to a margin of the smaller of a
// eighth of their width and height; the page takes their size with the margin around and a
// printable area half a margin in.
struct EmbeddedLayout {
  geometry::PointL offset;
  int32_t width = 0, height = 0;
  geometry::BoundsL printable;
};
EmbeddedLayout LayoutOfEmbeddedBounds(const geometry::BoundsL& bounds);
// Applies the layout to the layer's symbols and the page; false for an empty layer.
bool LayOutEmbeddedPage(document::CPage& page, document::CLayer& layer);

class CDrawServerItem : public COleServerItem {
 public:
  // The item follows the drawing's edits from the start.
  CDrawServerItem(CDrawServerDoc& doc, int16_t page);
  ~CDrawServerItem() override;
  CDrawServerItem(const CDrawServerItem&) = delete;
  CDrawServerItem& operator=(const CDrawServerItem&) = delete;

  // The client let the item go: edits are no longer watched. OLE_OK.
  OLESTATUS DeactivateItem();

  // The native data afresh from the item's page (every layer, in layer order; an empty list
  // for an empty page): 1 when a block was made.
  int16_t ProduceNativeData();
  // The metafile picture or bitmap of the item; 0 when nothing is drawn.
  HANDLE RenderServerItem(OLECLIPFORMAT format);
  // The formats a client may ask for, in order: "Native", CF_BITMAP, CF_METAFILEPICT. The one
  // after the format named (the first for 0); 0 after the last and for any other format.
  static OLECLIPFORMAT NextItemFormat(OLECLIPFORMAT format);

  int16_t Page() const { return m_page; }
  HGLOBAL NativeData() const { return m_native; }
  bool Loaded() const { return m_loaded; }
  bool m_dirty = false;
  // Set once data went to a client: while it is, an edit made while the item's page (the
  // master page counted as page 0) is the drawing's current page sets m_dirty.
  bool m_givenOut = false;
  bool m_refused = false;  // the last native data was refused (too large): not tried again

 protected:
  OLESTATUS OnShow(BOOL takeFocus) override;
  OLESTATUS OnGetData(OLECLIPFORMAT format, HANDLE* data) override;
  void Serialize(CArchive& archive) override;
  OLECLIPFORMAT OnEnumFormats(OLECLIPFORMAT format) override { return NextItemFormat(format); }
  OLESTATUS OnRelease() override { return DeactivateItem(); }

 private:
  class CEditListener : public foundation::CStateListener {
   public:
    explicit CEditListener(CDrawServerItem& item) : m_item(item) {}
    void OnChange(foundation::CStateContext*) override { m_item.OnDrawingEdited(); }

   private:
    CDrawServerItem& m_item;
  };
  void OnDrawingEdited();
  // The symbols of the item's page, each with a reference.
  void CollectPageSymbols(SymbolList& list) const;
  CDrawServerDoc& m_doc;
  int16_t m_page;
  HGLOBAL m_native = 0;
  bool m_loaded = false;
  CEditListener m_listener{*this};
};

class CDrawServerDoc : public COleServerDoc {
 public:
  CDrawServerDoc(document::CDrawDocument& document, HWND window, CDrawServer& server)
      : m_document(document), m_window(window), m_server(server) {}
  ~CDrawServerDoc() override;

  document::CDrawDocument& Document() { return m_document; }
  HWND Window() const { return m_window; }
  CDrawServer* Server() const { return &m_server; }
  CDrawServerItem* Item() { return m_item.get(); }
  const std::string& HostApplication() const { return m_hostApp; }
  const std::string& HostDocument() const { return m_hostDoc; }

  std::string m_hostApp, m_hostDoc;
  LHSERVERDOC m_secondRegistration = 0;
  bool m_closing = false;
  bool m_embedded = false;
  bool m_linked = false;

 protected:
  COleServerItem* OnGetDocument() override;
  COleServerItem* OnGetItem(LPCSTR itemName) override;
  OLESTATUS OnClose() override;
  OLESTATUS OnSetHostNames(LPCSTR application, LPCSTR document) override;
  OLESTATUS OnRelease() override;

 private:
  document::CDrawDocument& m_document;
  HWND m_window;
  CDrawServer& m_server;
  std::unique_ptr<CDrawServerItem> m_item;
  std::vector<std::unique_ptr<CDrawServerItem>> m_oldItems;
};

class CDrawServer : public COleServer {
 public:
  CDrawServer() = default;
  ~CDrawServer() override;

  // The server document of a window's document: the one of a window already open on the
  // file, else one of a new window (on the file when there is one); null after a message.
  CDrawServerDoc* OpenServerDocument(const std::string& name, const std::string& file);
  // The server document that serves the document; null when none does.
  CDrawServerDoc* ServerDocOf(const document::CDrawDocument& document);

  // Registered under the second class too (0 when there is none).
  LHSERVER m_secondServer = 0;
  bool m_clientShown = false;
  bool m_lastWindowClosing = false;
  bool m_closing = false;

 protected:
  COleServerDoc* OnOpenDoc(LPCSTR documentName) override;
  COleServerDoc* OnCreateDoc(LPCSTR className, LPCSTR documentName) override;
  COleServerDoc* OnEditDoc(LPCSTR className, LPCSTR documentName) override;
  OLESTATUS OnRelease() override;

 private:
  friend void OnServerWindowClosing(CDrawServerDoc&, size_t);
  // Server documents revoked are let go of on the next open (a callback may still run in
  // one while it is revoked).
  void Retire(CDrawServerDoc* doc);
  std::vector<std::unique_ptr<CDrawServerDoc>> m_docs;
  std::vector<std::unique_ptr<CDrawServerDoc>> m_retired;
};

// The program's one server.
CDrawServer& GetDrawServer();

// The window's title names the host ("%s in %s": host document in host application) when
// the host is known; the window is made the active MDI child.
void RetitleServerWindow(CDrawServerDoc& doc);
// The File menu's Save, Save As and Exit in server mode (Update, Save Copy As, Exit and return
// to the host for an embedded drawing), else their plain texts.
void SetServerMenus(CDrawServerDoc* doc, HMENU menuBar);
// Whether the last SetServerMenus put the menu into server mode.
bool ServerMenusShown();
// A save of the document (with its new name when it got one): an embedded drawing's history
// is cleared and its client told of the change; the client told of the save.
void NotifyServerSaved(CDrawServerDoc& doc, const char* newName);
// A document window is closing (frameWindows: the document windows still open).
void OnServerWindowClosing(CDrawServerDoc& doc, size_t frameWindows);

}  // namespace ole
