// The drawing server. Sections: item names and the embedded layout; the item (native data
// in and out, renderings); the server document; the server; menus, titles, saves, closes.
#include "ole/drawserver.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "document/drawing.h"
#include "foundation/format.h"
#include "nativefile/clipboarddrawing.h"
#include "nativefile/oldimport.h"
#include "ole/renderers.h"
#include "ole/upcalls.h"
#include "platform/classlib/archive.h"
#include "win/kernel.h"
#include "win/user.h"

namespace ole {

namespace {

// Serves drawings to OLE clients by tying the class library's callbacks to document windows. An
// open, create or edit request ends in OpenServerDocument, which finds or makes a window and a
// server document for it; the client then gets an item for one page. Data of an embedded drawing
// arrives through Serialize as a native block, enters the window's drawing on the first OnShow,
// and leaves again through OnGetData and Serialize. The flags m_loaded, m_dirty and m_refused
// decide whether the block or the drawing is the current source. Closing runs through m_closing
// and the server's list of retired documents.
constexpr UINT kPiece = 65535;
// With both host names cut to 255 characters, a title in the default format needs at most 255 + 4
// + 255 + 1 = 515 bytes of the 600 in RetitleServerWindow.
constexpr size_t kMaxHostName = 255;

// Gives an empty string when there is no message module or no such string, which lets callers put
// in their English default.
std::string Text(uint16_t id) {
  char buffer[257] = {};
  const HINSTANCE module = foundation::GetMessageModule();
  const int n = module ? LoadString(module, id, buffer, sizeof buffer) : 0;
  return std::string(buffer, size_t(n > 0 ? n : 0));
}

// The casts matter: tolower is undefined for negative values, which accented characters have where
// char is signed. The strings are compared whole, so a bare name does not match the same name with
// a path.
bool SameFileName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The window title cut before its last ':' (after position 1), else before its first blank.
std::string TitleFileName(HWND window) {
  char text[260] = {};
  GetWindowText(window, text, sizeof text);
  std::string title = text;
  const size_t colon = title.rfind(':');
  // A colon at position 1 belongs to a drive letter and is no cut: "C:\A.DRW:2" has its last colon
  // at 8 and gives "C:\A.DRW", while "C:\A.DRW" goes on to the search for a blank.
  if (colon != std::string::npos && colon > 1) return title.substr(0, colon);
  const size_t blank = title.find(' ');
  if (blank != std::string::npos && blank > 1) return title.substr(0, blank);
  return title;
}

// The cast rests on the part's kind alone. The first page list found is the answer, null when the
// drawing has none.
document::CPageListPart* PageListOf(document::CDrawing& drawing) {
  for (const auto& part : drawing.Parts())
    if (part && part->Kind() == document::PARTKIND_PAGELIST)
      return static_cast<document::CPageListPart*>(part.get());
  return nullptr;
}

// The page of an item: -1 or an index past the end is page 0.
document::CPage* ItemPage(document::CDrawDocument& doc, int16_t page) {
  document::CDrawing* drawing = doc.Drawing();
  document::CPageListPart* list = drawing ? PageListOf(*drawing) : nullptr;
  if (!list || list->PageCount() == 0) return nullptr;
  // The sign is tested before the cast, since -1 as unsigned would be a huge index. With 3 pages,
  // 2 stays 2, while 3 and -1 give page 0.
  const uint32_t index = page < 0 || uint32_t(page) >= list->PageCount() ? 0 : uint32_t(page);
  return list->PageAt(index);
}

// The active MDI child beside the window (the window itself outside an MDI client).
HWND ActiveChild(HWND window) {
  HWND client = GetParent(window);
  if (!client) return window;
  // In 16-bit Windows the high word of this result tells whether the child is maximized, so the
  // handle is taken from the low word.
  const HWND active = HWND(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)));
  return active ? active : window;
}

}  // namespace

// Item names and the embedded layout.

int16_t PageIndexFromItemName(const std::string& name) {
  std::string master = Text(STR_MASTER_PAGE_ITEM);
  if (master.empty()) master = "Master Page";
  if (name == master) return -1;
  std::string format = Text(STR_PAGE_ITEM);
  if (format.empty()) format = "Page %u";
  unsigned page = 0;
  // The limit keeps the number inside int16_t, where a larger one could turn negative and pass for
  // the master page: "Page 3" gives 3, "Page 40000" gives 0.
  if (std::sscanf(name.c_str(), format.c_str(), &page) == 1 && page <= 0x7FFF) return int16_t(page);
  return 0;
}

// For bounds 1000, 2000, 9000, 6000 the size is 8000 by 4000 and the margin min(1000, 500) = 500.
// The offset is then -500, -1500, the page 9000 by 5000 and the printable area 250, 250, 8750,
// 4750.
EmbeddedLayout LayoutOfEmbeddedBounds(const geometry::BoundsL& b) {
  // Worked out in 64 bits: symbols from another program may lie anywhere.
  const auto clamp = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  EmbeddedLayout layout;
  const int64_t width = int64_t(b.right) - b.left, height = int64_t(b.bottom) - b.top;
  const int64_t margin = std::min(width / 8, height / 8);
  layout.offset = {clamp(margin - b.left), clamp(margin - b.top)};
  layout.width = clamp(width + 2 * margin);
  layout.height = clamp(height + 2 * margin);
  layout.printable = {clamp(margin / 2), clamp(margin / 2), clamp(width + 2 * margin - margin / 2),
                      clamp(height + 2 * margin - margin / 2)};
  return layout;
}

// The bounds are measured before a symbol moves, and the one offset is used for the whole layer,
// so the symbols keep their places relative to each other. Inverted bounds are turned down like an
// empty layer, and the page is then left as it was.
bool LayOutEmbeddedPage(document::CPage& page, document::CLayer& layer) {
  const geometry::BoundsL bounds = SelectionBounds(layer.Symbols());
  if (layer.Symbols().GetCount() == 0 || bounds.right < bounds.left || bounds.bottom < bounds.top)
    return false;
  const EmbeddedLayout layout = LayoutOfEmbeddedBounds(bounds);
  for (auto* n = layer.Symbols().GetHeadPosition(); n; n = SymbolList::Next(n))
    if (document::CSymbol* symbol = SymbolList::RefAt(n).Mutable()) symbol->OffsetL(layout.offset);
  document::PageSetup setup = page.Setup();
  document::SetPageSetup(setup.orientation, layout.width, layout.height, layout.printable,
                         document::DefaultPageSetup(), page.Setup());
  return true;
}

// The item.

CDrawServerItem::CDrawServerItem(CDrawServerDoc& doc, int16_t page) : m_doc(doc), m_page(page) {
  foundation::EditStateContext().AddListener(&m_listener);
}

CDrawServerItem::~CDrawServerItem() {
  // The listener is a member that refers back to this item, so it must leave the shared context
  // before the item is gone; a later edit would otherwise call into freed memory.
  foundation::EditStateContext().RemoveListener(&m_listener);
  if (m_native) GlobalFree(m_native);
}

OLECLIPFORMAT CDrawServerItem::NextItemFormat(OLECLIPFORMAT format) {
  // The closing 0 both ends the loop below and is the answer after the last format.
  const OLECLIPFORMAT formats[] = {OLECLIPFORMAT(RegisterClipboardFormat("Native")), CF_BITMAP,
                                   CF_METAFILEPICT, 0};
  if (!format) return formats[0];
  for (size_t i = 0; formats[i]; ++i)
    if (formats[i] == format) return formats[i + 1];
  return 0;
}

// The listener stays registered and the native block is kept; with m_givenOut off, OnDrawingEdited
// returns at once until data is given out again.
OLESTATUS CDrawServerItem::DeactivateItem() {
  m_givenOut = false;
  return OLE_OK;
}

void CDrawServerItem::OnDrawingEdited() {
  if (!m_givenOut) return;
  document::CDrawing* drawing = m_doc.Document().Drawing();
  document::CPageListPart* list = drawing ? PageListOf(*drawing) : nullptr;
  // CurrentPage counts from 0, so the master page's -1 is compared as 0.
  if (list && list->CurrentPage() == (m_page < 0 ? 0 : m_page)) m_dirty = true;
}

// The list shares its symbols with the page instead of copying them, so they must not be changed
// through it.
void CDrawServerItem::CollectPageSymbols(SymbolList& list) const {
  document::CPage* page = ItemPage(m_doc.Document(), m_page);
  if (!page) return;
  for (const auto& layer : page->Layers()) {
    if (!layer) continue;
    for (auto* n = layer->Symbols().GetHeadPosition(); n; n = SymbolList::Next(n))
      list.InsertSharedInList(nullptr, SymbolList::GetAt(n));
  }
}

int16_t CDrawServerItem::ProduceNativeData() {
  SymbolList symbols;
  CollectPageSymbols(symbols);
  HGLOBAL block = 0;
  // The size limit and its message apply to embedded drawings; for others the flags are 0.
  const uint16_t flags = m_doc.m_embedded ? (NATIVE_SIZE_LIMIT | NATIVE_REPORT) : 0;
  // Every layer goes in, so that the data holds what the picture shows; an empty page
  // gives an empty list.
  const int16_t made = symbols.GetCount() ? RenderNativeToGlobal(block, 1, flags, symbols) : 0;
  // A zero here means either an empty page or a failed rendering. The symbol count tells them
  // apart, and just the empty page gets the empty drawing written below.
  if (!made || !block) {
    if (!symbols.GetCount()) block = nativefile::WriteClipboardDrawing(symbols, 1);
    // Refused (too large, reported once) or out of memory: the client keeps what it had.
    m_refused = !block;
    if (!block) return 0;
  }
  m_refused = false;
  // The old block is freed only once its replacement exists, so a failure above leaves the item
  // with its earlier data.
  if (m_native) GlobalFree(m_native);
  m_native = block;
  return 1;
}

void CDrawServerItem::Serialize(CArchive& archive) {
  if (archive.IsLoading()) {
    std::vector<uint8_t> bytes;
    char piece[4096];
    while (UINT n = archive.Read(piece, sizeof piece)) bytes.insert(bytes.end(), piece, piece + n);
    // The extra byte keeps the request above zero when the archive held nothing, as GlobalAlloc
    // gives no usable memory for a size of 0.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
      if (block) GlobalFree(block);
      throw COleException(OLE_ERROR_MEMORY);
    }
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    if (m_native) GlobalFree(m_native);
    m_native = block;
    // The window's drawing does not hold this data yet. The cleared flag makes the next OnShow
    // read it in, and until then keeps OnGetData from replacing it with the contents of the page.
    m_loaded = false;
    return;
  }
  m_dirty = false;
  // Data refused since the last save is not produced (and reported) again: the client
  // gets what it had.
  if (m_refused ? !m_native : !ProduceNativeData()) throw COleException(OLE_ERROR_MEMORY);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(m_native));
  const size_t size = GlobalSize(m_native);
  // The data goes out in pieces whose length fits a 16-bit UINT: a block of 150000 bytes is
  // written as 65535, 65535 and 18930.
  for (size_t at = 0; p && at < size; at += kPiece)
    archive.Write(p + at, UINT(std::min<size_t>(kPiece, size - at)));
  GlobalUnlock(m_native);
  m_dirty = false;
}

// A linked item, or an embedded one without native data yet, is drawn from the live page. A format
// other than the two handled here leaves the result 0.
HANDLE CDrawServerItem::RenderServerItem(OLECLIPFORMAT format) {
  SymbolList list;
  if (m_doc.m_embedded && m_native) {
    // An embedded drawing is drawn from its native data: what the client holds. An older
    // drawing over several pages is drawn on one page, without asking.
    const nativefile::CScopedOnePageAnswer onePage;
    if (!nativefile::ReadClipboardDrawing(m_native, list)) return 0;
  } else {
    CollectPageSymbols(list);
  }
  if (!list.GetCount()) return 0;
  // The client's rectangle is narrowed to 16-bit coordinates for the renderers.
  TargetSize target{int16_t(m_rectBounds.left), int16_t(m_rectBounds.top),
                    int16_t(m_rectBounds.right), int16_t(m_rectBounds.bottom)};
  HANDLE data = 0;
  if (format == CF_METAFILEPICT) {
    CPictureRenderer renderer(list, target);
    data = renderer.Render();
  } else if (format == CF_BITMAP) {
    // The scale turns 25400 drawing units into 72.
    CBitmapRenderer renderer(list, target, 72.0 / 25400.0);
    data = renderer.Render();
  }
  // The references taken for the list are given back after the renderer, which works from the same
  // list, has finished.
  list.ReleaseListItems();
  return data;
}

OLESTATUS CDrawServerItem::OnGetData(OLECLIPFORMAT format, HANDLE* data) {
  *data = 0;
  // The "Native" format is turned down here as well; its bytes go out through Serialize.
  if (format != CF_METAFILEPICT && format != CF_BITMAP) return OLE_ERROR_FORMAT;
  // Brings the block up to date before drawing from it. A linked item needs none, and refused data
  // is not tried again until a save clears m_refused.
  if (!m_doc.m_linked && (m_dirty || !m_native) && !m_refused) {
    // A block that came from the client but is not yet in the window is kept: producing from the
    // page now would replace it with a drawing that lacks it.
    if (m_loaded || !m_native) ProduceNativeData();
    m_dirty = false;
  }
  *data = RenderServerItem(format);
  if (!*data) return OLE_ERROR_FORMAT;
  // In a run launched for embedding the mark is not set here, so edits do not make the item dirty
  // through the listener; NotifyServerSaved sets m_dirty itself.
  if (!m_doc.Server() || !m_doc.Server()->m_bLaunchEmbedded) m_givenOut = true;
  return OLE_OK;
}

OLESTATUS CDrawServerItem::OnShow(BOOL) {
  // CDrawServer::OnRelease reads this mark and keeps the server registered while windows are open.
  if (m_doc.Server()) m_doc.Server()->m_clientShown = true;
  const OleUpcalls& host = GetOleUpcalls();
  if (!m_loaded && m_doc.m_embedded && m_native) {
    document::CDrawing* drawing = m_doc.Document().Drawing();
    document::CPageListPart* list = drawing ? PageListOf(*drawing) : nullptr;
    document::CPage* page = list && list->PageCount() ? list->PageAt(0) : nullptr;
    document::CLayer* layer = page && page->LayerCount() ? page->LayerAt(0) : nullptr;
    bool read = false;
    if (layer) {
      // An older drawing over several pages goes on the one layer, without asking.
      const nativefile::CScopedOnePageAnswer onePage;
      read = nativefile::ReadClipboardDrawing(m_native, layer->Symbols()) != 0;
    }
    if (!read) {
      // Set before the close is posted, so that OnServerWindowClosing just retires the document
      // and sends the client no change from a drawing that could not be read. Posting lets this
      // callback return before the window goes.
      m_doc.m_closing = true;
      if (m_doc.Window()) PostMessage(m_doc.Window(), WM_CLOSE, 0, 0);
      return OLE_ERROR_OPEN;
    }
    // A successful read implies that the layer was found, so list, page and layer are not null
    // here.
    list->SetCurrentPage(0);
    page->SetCurrentLayer(0);
    LayOutEmbeddedPage(*page, *layer);
    m_loaded = true;
    if (m_doc.Window()) host.redrawWindow(m_doc.Window());
  } else if (!m_doc.m_embedded || !m_native) {
    // The window's drawing is already the source, as for a linked file or a new embedded drawing,
    // so native data may be produced from it.
    m_loaded = true;
  }
  if (HWND main = host.mainWindow()) {
    if (IsIconic(main)) OpenIcon(main);
    BringWindowToTop(main);
  }
  // Retitling also activates the MDI child, so it has to come before the test below, which sets
  // the menus for the active window.
  RetitleServerWindow(m_doc);
  if (m_doc.Window()) host.showWindowPage(m_doc.Window(), m_page);
  if (m_doc.Window() && m_doc.Window() == ActiveChild(m_doc.Window()))
    SetServerMenus(&m_doc, host.frameMenu());
  return OLE_OK;
}

// The server document.

CDrawServerDoc::~CDrawServerDoc() = default;

COleServerItem* CDrawServerDoc::OnGetDocument() {
  if (m_item && m_item->Page() == 0) return m_item.get();
  // The earlier item is set aside, not deleted, because the library may still hold the pointer it
  // was given. Items set aside are not looked up again: asking for page 0, page 2 and page 0 makes
  // three items, which live as long as the server document.
  if (m_item) m_oldItems.push_back(std::move(m_item));
  m_item = std::make_unique<CDrawServerItem>(*this, 0);
  return m_item.get();
}

COleServerItem* CDrawServerDoc::OnGetItem(LPCSTR itemName) {
  // A null or unknown name gives page 0, and so the same item as OnGetDocument.
  const int16_t page = PageIndexFromItemName(itemName ? itemName : "");
  if (m_item && m_item->Page() == page) return m_item.get();
  if (m_item) m_oldItems.push_back(std::move(m_item));
  m_item = std::make_unique<CDrawServerItem>(*this, page);
  return m_item.get();
}

OLESTATUS CDrawServerDoc::OnClose() {
  // Must precede the close message: OnServerWindowClosing then takes its short path and does not
  // revoke or notify a second time.
  m_closing = true;
  if (m_window && IsWindow(m_window)) PostMessage(m_window, WM_CLOSE, 0, 0);
  Revoke();
  return OLE_OK;
}

OLESTATUS CDrawServerDoc::OnSetHostNames(LPCSTR application, LPCSTR document) {
  m_hostApp = std::string(application ? application : "").substr(0, kMaxHostName);
  m_hostDoc = std::string(document ? document : "").substr(0, kMaxHostName);
  if (m_window && IsWindow(m_window)) {
    RetitleServerWindow(*this);
    SetServerMenus(this, GetOleUpcalls().frameMenu());
  }
  return OLE_OK;
}

// The client's release changes nothing here; the object stays in the server's list until its
// window closes.
OLESTATUS CDrawServerDoc::OnRelease() {
  return OLE_OK;
}

// The server.

CDrawServer::~CDrawServer() {
  if (m_secondServer) OleRevokeServer(m_secondServer);
  m_secondServer = 0;
  Revoke();
}

CDrawServerDoc* CDrawServer::ServerDocOf(const document::CDrawDocument& document) {
  for (const auto& doc : m_docs)
    if (&doc->Document() == &document) return doc.get();
  return nullptr;
}

void CDrawServer::Retire(CDrawServerDoc* doc) {
  for (auto it = m_docs.begin(); it != m_docs.end(); ++it)
    if (it->get() == doc) {
      // Moving the pointer keeps the object alive at the same address, so a caller inside one of
      // its methods can go on, while ServerDocOf no longer finds it.
      m_retired.push_back(std::move(*it));
      m_docs.erase(it);
      return;
    }
}

CDrawServerDoc* CDrawServer::OpenServerDocument(const std::string& name, const std::string& file) {
  // Documents revoked since the last open go now; none of their calls is running.
  for (auto it = m_retired.begin(); it != m_retired.end();)
    it = (*it)->IsOpen() ? std::next(it) : m_retired.erase(it);
  const OleUpcalls& host = GetOleUpcalls();
  if (!file.empty()) {
    OFSTRUCT of{};
    // OF_EXIST just tests for the file and leaves no handle open. Stopping here keeps a link to a
    // missing file from ending in a new, empty window.
    if (OpenFile(file.c_str(), &of, OF_EXIST) == HFILE_ERROR) {
      foundation::ShowMessageFmt(MSG_NO_LINK_FILE, file.substr(0, 128).c_str(), 0,
                                 MB_OK | MB_ICONEXCLAMATION, host.mainWindow());
      return nullptr;
    }
    for (HWND window : host.documentWindows()) {
      // The window whose title names the file, or whose drawing was read from it.
      document::CDrawDocument* shown = host.documentOf(window);
      const bool drawn =
          shown && shown->Drawing() && SameFileName(shown->Drawing()->FileName(), file);
      if (!drawn && !SameFileName(TitleFileName(window), file)) continue;
      if (HWND client = GetParent(window)) SendMessage(client, WM_MDIACTIVATE, WPARAM(window), 0);
      document::CDrawDocument* document = host.documentOf(window);
      if (!document) continue;
      // A window already being served keeps its one server document, so a second request for the
      // same file shares it.
      if (CDrawServerDoc* doc = ServerDocOf(*document)) return doc;
      m_docs.push_back(std::make_unique<CDrawServerDoc>(*document, window, *this));
      return m_docs.back().get();
    }
  }
  HWND window = host.openDocumentWindow(name, file);
  document::CDrawDocument* document = window ? host.documentOf(window) : nullptr;
  if (!document) return nullptr;
  m_docs.push_back(std::make_unique<CDrawServerDoc>(*document, window, *this));
  return m_docs.back().get();
}

COleServerDoc* CDrawServer::OnOpenDoc(LPCSTR documentName) {
  const std::string name = documentName ? documentName : "";
  // The document's name is also its file, so a window already showing that file can be used.
  CDrawServerDoc* doc = OpenServerDocument(name, name);
  if (doc) {
    doc->m_linked = true;
    doc->m_embedded = false;
  }
  return doc;
}

COleServerDoc* CDrawServer::OnCreateDoc(LPCSTR, LPCSTR documentName) {
  // The empty file name skips the search through open windows, so an embedded drawing gets a
  // window of its own.
  CDrawServerDoc* doc = OpenServerDocument(documentName ? documentName : "", "");
  if (doc) {
    doc->m_embedded = true;
    doc->m_linked = false;
  }
  return doc;
}

// Handled like a new drawing, because the existing contents come afterwards through Serialize and
// are read into the window by OnShow.
COleServerDoc* CDrawServer::OnEditDoc(LPCSTR className, LPCSTR documentName) {
  return OnCreateDoc(className, documentName);
}

OLESTATUS CDrawServer::OnRelease() {
  if (IsOpen() && m_bLaunchEmbedded) {
    const bool windows = !GetOleUpcalls().documentWindows().empty();
    // With windows open, the server stays if a client has shown an item or the last window is
    // closing. The second reason holds for one release: its mark is cleared, and the next release
    // revokes unless m_clientShown is set.
    if (windows && (m_clientShown || m_lastWindowClosing)) {
      m_lastWindowClosing = false;
    } else {
      Revoke();
    }
  }
  // Tested afresh, since the step above may have ended the registration. m_closing keeps further
  // releases from posting the close again.
  if (!IsOpen() && m_bLaunchEmbedded && !m_closing) {
    m_closing = true;
    if (HWND main = GetOleUpcalls().mainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
  }
  return OLE_OK;
}

CDrawServer& GetDrawServer() {
  // Left undeleted on purpose of lifetime: its destructor, which revokes registrations, does not
  // run among the static destructors at exit.
  static CDrawServer* server = new CDrawServer;
  return *server;
}

// Menus, titles, saves, closes.

void RetitleServerWindow(CDrawServerDoc& doc) {
  HWND window = doc.Window();
  if (!window || !IsWindow(window)) return;
  if (HWND client = GetParent(window)) SendMessage(client, WM_MDIACTIVATE, WPARAM(window), 0);
  // Without a host name the title stays as it is, but the window has been activated by now.
  if (doc.m_hostApp.empty()) return;
  std::string format = Text(STR_SERVER_TITLE);
  if (format.empty()) format = "%s in %s";
  char title[600];
  // The loaded format must take two strings, the document first and the application second.
  std::snprintf(title, sizeof title, format.c_str(), doc.m_hostDoc.c_str(), doc.m_hostApp.c_str());
  SetWindowText(window, title);
}

namespace {
bool g_serverMenusShown = false;
}  // namespace

bool ServerMenusShown() {
  return g_serverMenusShown;
}

void SetServerMenus(CDrawServerDoc* doc, HMENU menuBar) {
  if (!menuBar) return;
  g_serverMenusShown = doc != nullptr;
  // A maximized MDI child puts its system menu at position 0 and moves File to 1. Finding the Save
  // command tells which of the two positions is File.
  HMENU file = GetSubMenu(menuBar, 1);
  if (!file || GetMenuState(file, CMD_FILE_SAVE, MF_BYCOMMAND) == UINT(-1))
    file = GetSubMenu(menuBar, 0);
  if (!file) return;
  const bool embedded = doc && doc->m_embedded;
  const auto set = [&](UINT id, const std::string& text) {
    // ModifyMenu replaces the item's flags together with its text, so a grayed or disabled state
    // is read first and passed on. A command absent from the menu is skipped.
    const UINT state = GetMenuState(file, id, MF_BYCOMMAND);
    if (state == UINT(-1)) return;
    ModifyMenu(file, id, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_DISABLED)), id,
               text.c_str());
  };
  set(CMD_FILE_SAVE, Text(embedded ? STR_UPDATE : STR_SAVE));
  set(CMD_FILE_SAVE_AS, Text(embedded ? STR_SAVE_COPY_AS : STR_SAVE_AS));
  if (embedded) {
    char text[300];
    std::snprintf(text, sizeof text, Text(STR_EXIT_RETURN).c_str(), doc->m_hostApp.c_str());
    set(CMD_FILE_EXIT, text);
  } else {
    set(CMD_FILE_EXIT, Text(STR_EXIT));
  }
}

void NotifyServerSaved(CDrawServerDoc& doc, const char* newName) {
  if (!doc.IsOpen()) return;
  if (doc.m_embedded) doc.Document().Undo().ResetUndoHistory(0);
  if (CDrawServerItem* item = doc.Item()) {
    // Marks the item dirty around the notification, so that data the client asks for during the
    // call is produced from the saved drawing; clearing m_refused gives data that was too large
    // before another try.
    item->m_dirty = true;
    item->m_refused = false;
    item->NotifyChanged();
    item->m_dirty = false;
  }
  doc.NotifySaved();
  if (newName && *newName) doc.NotifyRename(newName);
  // The second registration is a separate handle and has to be given the new name on its own.
  if (newName && *newName && doc.m_secondRegistration)
    OleRenameServerDoc(doc.m_secondRegistration, newName);
}

void OnServerWindowClosing(CDrawServerDoc& doc, size_t frameWindows) {
  CDrawServer* server = doc.Server();
  // A count of 1 is the closing window itself; CDrawServer::OnRelease uses the mark.
  if (server && frameWindows == 1) server->m_lastWindowClosing = true;
  if (doc.m_closing || !doc.IsOpen()) {
    if (server) server->Retire(&doc);
    return;
  }
  // Pending edits are reported before the revocation below, while the client can still be reached.
  if (doc.m_embedded && doc.Item() && doc.Item()->m_dirty) doc.Item()->NotifyChanged();
  if (doc.m_secondRegistration) OleRevokeServerDoc(doc.m_secondRegistration);
  doc.m_secondRegistration = 0;
  // Set ahead of Revoke, so that a close arriving during it finds the document already closing.
  doc.m_closing = true;
  // A failed revocation must not stop the window from closing. The document is retired either way
  // and is kept until it is no longer open.
  try {
    doc.Revoke();
  } catch (const COleException&) {
  }
  if (server) server->Retire(&doc);
}

}  // namespace ole
