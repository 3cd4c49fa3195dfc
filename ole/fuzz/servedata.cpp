// Data that reaches the program from another OLE program: the native data a client gives an
// embedded drawing this program serves (read into the server's window and laid out, then
// rendered back), and the image an outside image editor sends when it saves (checked, made
// a bitmap and put into the drawing in place of the one it edited).
//
// Input: one byte choosing the form (0 native data, 1 the editor's packed DIB, 2 the editor's
// bitmap file), then the bytes.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "nativefile/clipboarddrawing.h"
#include "nativefile/profiledocument.h"
#include "ole/clientdoc.h"
#include "ole/clipboard.h"
#include "ole/drawserver.h"
#include "ole/imageitem.h"
#include "ole/paste.h"
#include "ole/upcalls.h"
#include "platform/olebroker.h"
#include "text/textsymbolstream.h"
#include "textengine/enginepool.h"
#include "win/gdi.h"
#include "win/ole.h"
#include "win/user.h"

namespace {

// Builds the smallest drawing the runs can use: one page list holding one page with one layer.
// RunImage casts the first part to a page list and takes page 0 and layer 0 without checking, so
// this shape has to stay.
std::unique_ptr<document::CDrawing> OnePageDrawing() {
  auto drawing = std::make_unique<document::CDrawing>();
  auto list = std::make_unique<document::CPageListPart>();
  auto page = std::make_unique<document::CPage>();
  (void)page->AppendLayer(std::make_unique<document::CLayer>());
  (void)list->AppendPage(std::move(page));
  (void)drawing->AppendPart(std::move(list));
  return drawing;
}

// Windows of the server: plain windows over documents of one page.
class CHost {
 public:
  // With no server to tell, the windows are only destroyed. In Session the server is declared
  // after the host and so is already gone when this runs.
  ~CHost() { Clear(nullptr); }
  // The windows close as the program's would: their server documents are told first.
  void Clear(ole::CDrawServer* server) {
    // Nothing is erased inside the loop, so a document still exists while its server is told and
    // its window is destroyed.
    for (auto& [window, doc] : docs) {
      if (ole::CDrawServerDoc* served = server ? server->ServerDocOf(*doc) : nullptr)
        ole::OnServerWindowClosing(*served, docs.size());
      DestroyWindow(window);
    }
    docs.clear();
  }
  // Hands out a copy of the handles, so a caller that closes windows does not walk the map itself.
  std::vector<HWND> DocumentWindows() {
    std::vector<HWND> out;
    for (auto& [window, doc] : docs) out.push_back(window);
    return out;
  }
  document::CDrawDocument* DocumentOf(HWND window) {
    // Looks up with find because docs[window] would add an empty entry for a handle the host does
    // not own.
    auto it = docs.find(window);
    return it == docs.end() ? nullptr : it->second.get();
  }
  HWND OpenWindow() {
    HWND window = CreateWindow("STATIC", "Untitled", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, nullptr);
    // The map owns the document. A window that could not be made leaves no entry, and the caller
    // gets 0.
    if (window) docs[window] = std::make_unique<document::CDrawDocument>(OnePageDrawing());
    return window;
  }
  std::map<HWND, std::unique_ptr<document::CDrawDocument>> docs;
};

// The lambdas in HostCalls capture nothing and reach the host through this pointer. It is null
// until Session sets it, and they use it without a check.
CHost*& TheHost() {
  static CHost* host = nullptr;
  return host;
}

ole::OleUpcalls HostCalls() {
  // Starts from the calls in force and replaces three of them; the others keep working as before.
  ole::OleUpcalls calls = ole::GetOleUpcalls();
  calls.documentWindows = [] { return TheHost()->DocumentWindows(); };
  calls.documentOf = [](HWND window) { return TheHost()->DocumentOf(window); };
  calls.openDocumentWindow = [](const std::string&, const std::string&) {
    return TheHost()->OpenWindow();
  };
  return calls;
}

// The one window the image items see while a run lasts.
ole::WindowPage& ThePage() {
  // Static so that the captureless windowPages lambda in RunImage can return it. RunImage fills it
  // at the start and empties it at the end.
  static ole::WindowPage page;
  return page;
}

// An editor that sends back whatever bytes the input holds.
class CEditor : public platform::COleBrokerServer {
 public:
  // The editor does no work of its own: RunImage puts the bytes into the object and sends the
  // notifications itself.
  OLESTATUS CreateNew(LPOLEOBJECT) override { return OLE_OK; }
  OLESTATUS DoVerb(LPOLEOBJECT, UINT) override { return OLE_OK; }
  OLESTATUS UpdateLink(LPOLEOBJECT) override { return OLE_ERROR_NOT_LINK; }
  OLESTATUS DataSet(LPOLEOBJECT, OLECLIPFORMAT) override { return OLE_OK; }
};

class CClient : public COleClientItem {
 public:
  using COleClientItem::COleClientItem;

 protected:
  void OnChange(OLE_NOTIFICATION) override {}
};

class CSite : public ole::COleContainerSite {
 public:
  int16_t ReleaseTarget(HWND) override { return 1; }
  void OnItemChanged(ole::CDrawOleItem&) override {}
  HWND GetWindow() override { return HWND(1); }
  int16_t InsertItemSymbol(ole::CDrawOleItem&, HWND) override { return 1; }
  void BeforeLinkChange(ole::CDrawOleItem&, int16_t) override {}
};

// Members are made in the order declared, before the constructor body, and end in reverse. The
// host therefore exists when its address is published, and it outlives the server.
struct Session {
  Session() {
    // Served items listen to the edit state from their making to their end: the context is
    // made first so that it outlives the session's items at exit.
    (void)foundation::EditStateContext();
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    textengine::InitTextEngine();
    foundation::CreateTaskRegistry(registry);
    text::RegisterTextFileHandlers();
    ole::RegisterClipboardFormats(&clipboard);
    nativefile::CreateDefaultProfileDocument("C:\\FUZZ.PRO", nativefile::GetProfileDocument());
    // Must be set before any of the host's calls is used, since they go through this pointer.
    TheHost() = &host;
    (void)ole::SetOleUpcalls(HostCalls());
    server.Register("OnxFuzzDrawing", TRUE);
    // One editor stands behind both class names, which are the ones GetCurVerClass gives for the
    // two choices RunImage writes.
    platform::RegisterOleBrokerClass("BitmapImage", &editor);
    platform::RegisterOleBrokerClass("PBrush", &editor);
  }
  std::unique_ptr<foundation::TaskRegistry> registry;
  ole::CClipboard clipboard;
  CHost host;
  ole::CDrawServer server;
  CEditor editor;
};

HGLOBAL Block(std::string_view bytes) {
  // Empty input still gets a one-byte block, because a movable block of size 0 has no memory to
  // lock.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, DWORD(bytes.empty() ? 1 : bytes.size()));
  if (block && !bytes.empty()) {
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  return block;
}

void RunNative(Session& s, std::string_view bytes) {
  // Declared outside the inner block, so the item ends before its document does.
  COleClientDoc doc;
  if (!doc.Register("Fuzz", "HOST.DOC")) return;
  {
    CClient item(&doc);
    if (item.CreateNewObject("OnxFuzzDrawing", "d")) {
      item.SetData(OLECLIPFORMAT(RegisterClipboardFormat("Native")), Block(bytes));
      // The server's window closes, and opening the object again reads the data.
      for (HWND window : s.host.DocumentWindows())
        if (document::CDrawDocument* d = s.host.DocumentOf(window))
          if (ole::CDrawServerDoc* served = s.server.ServerDocOf(*d))
            ole::OnServerWindowClosing(*served, 1);
      // Bytes that do not read may end in an OLE exception; that is an accepted result, not a
      // failed run.
      try {
        item.Activate(0);
        RECT bounds{};
        item.GetBounds(&bounds);
      } catch (const COleException&) {
      }
    }
  }
  // The item has ended by now. The windows left over are closed with the server told, then the
  // queued messages are dispatched so that none reaches the next run.
  s.host.Clear(&s.server);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void RunImage(std::string_view bytes, int16_t choice) {
  // Stored first, because CreateEditorObject reads the choice back from this profile. It decides
  // the class, the data format and whether a file header is expected.
  nativefile::WriteSettingValue(ole::kProfileImageEditorSection, ole::kProfileImageEditorKey,
                                choice, nativefile::GetProfileDocument());
  // Declared before the client document that is given its address, so it is still there when that
  // document ends.
  CSite site;
  ole::CDrawClientDoc doc;
  if (doc.RegisterOleFormats("C:\\FUZZ.DRW", &site) != 1) return;
  ole::SetActiveClientDoc(&doc);
  document::CDrawDocument drawing(OnePageDrawing());
  ole::WindowPage& pages = ThePage();
  pages.document = &drawing;
  pages.page =
      static_cast<document::CPageListPart*>(drawing.Drawing()->Parts()[0].get())->PageAt(0);
  ole::OleUpcalls windows = ole::GetOleUpcalls();
  windows.windowPages = []() -> std::vector<ole::WindowPage> { return {ThePage()}; };
  ole::CScopedOleUpcalls scoped(windows);
  // A 2 x 2 image on the page.
  uint8_t dib[40 + 16] = {};
  // A row of 2 pixels at 24 bits is 6 bytes, padded to 8; two rows make the 16 bytes after the
  // 40-byte header.
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = h.biHeight = 2;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::memcpy(dib, &h, sizeof h);
  const geometry::PointL size{2540, 2540};
  foundation::SharedRef<document::CSymbol> symbol =
      ole::BitmapSymbolFromPackedDib(dib, sizeof dib, &size);
  if (symbol && pages.page->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol.Get())) {
    auto* bitmap = const_cast<document::CBitmapSymbol*>(
        static_cast<const document::CBitmapSymbol*>(symbol.Get()));
    if (ole::EditImageOfSymbol(doc, *bitmap) && !doc.LiveItems().empty()) {
      auto* item = static_cast<ole::COleImageItem*>(doc.LiveItems().back());
      // Form 1 exchanges CF_DIB, so the bytes go in under that format; form 2 exchanges native
      // data, so they go in as the object's native bytes.
      const OLECLIPFORMAT format = item->DataFormat();
      if (format == CF_DIB)
        platform::SetOleObjectData(item->m_lpObject, format, bytes.data(), bytes.size());
      else
        platform::SetOleObjectNative(item->m_lpObject, bytes.data(), bytes.size());
      // The save makes OnChange fetch the bytes and update the drawing. It has to come before the
      // close, which releases the item's image and leaves a state in which saves are ignored.
      platform::NotifyOleClient(item->m_lpObject, OLE_SAVED);
      platform::NotifyOleClient(item->m_lpObject, OLE_CLOSED);
    }
  }
  // The client document and the drawing are locals, so both shared pointers to them are cleared
  // before they end.
  ole::SetActiveClientDoc(nullptr);
  pages = {};
}

void Run(const uint8_t* data, size_t size) {
  static Session s;
  fuzzkit::Input in(data, size);
  const uint32_t form = in.Below(3);
  const std::string_view bytes = in.Rest();
  if (form == 0)
    RunNative(s, bytes);
  else
    RunImage(bytes, form == 1 ? ole::IMAGE_EDITOR_GLINTARA : ole::IMAGE_EDITOR_PAINTBRUSH);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  static Session s;
  document::SymbolList symbols;
  symbols.InsertSharedInList(
      nullptr, new document::CGroupSymbol(new document::CRectShape({0, 0, 25400, 12700})));
  HGLOBAL block = nativefile::WriteClipboardDrawing(symbols, stream::BLOCKMETHOD_STORED);
  if (block) {
    const auto* p = static_cast<const char*>(GlobalLock(block));
    seeds.push_back(
        {"native", fuzzkit::Writer().U8(0).Bytes(std::string(p, GlobalSize(block))).Str()});
    GlobalUnlock(block);
    GlobalFree(block);
  }
  symbols.ReleaseListItems();
  // Three pixels of 3 bytes are 9, padded to 12 per row; three rows make 36 bytes after the
  // 40-byte header, 76 in all.
  std::string dib(40 + 3 * 4 * 3, '\0');
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 3;
  h.biHeight = 3;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biXPelsPerMeter = h.biYPelsPerMeter = 3780;
  std::memcpy(dib.data(), &h, sizeof h);
  seeds.push_back({"dib", fuzzkit::Writer().U8(1).Bytes(dib).Str()});
  // "BM" and 12 zero bytes make the 14-byte file header. FetchEditorImage looks only at the two
  // letters and the size, then skips it, so the zeros do no harm.
  std::string file = "BM" + std::string(12, '\0') + dib;
  seeds.push_back({"bmpfile", fuzzkit::Writer().U8(2).Bytes(file).Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
