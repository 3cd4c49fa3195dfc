// The drawing server served to a client item of the same program: windows of a small host,
// a drawing of one page with two layers.
#include "ole/drawserver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/settings.h"
#include "foundation/statecontext.h"
#include "nativefile/clipboarddrawing.h"
#include "nativefile/oldimport.h"
#include "nativefile/tests/oldfixtures.h"
#include "ole/tests/olefixture.h"
#include "ole/upcalls.h"
#include "platform/classlib/oleclient.h"
#include "win/user.h"

namespace ole {
namespace {

using fixtures::ClipboardTest;

// Each object is finished before it is moved into its owner: std::move leaves page and list empty,
// so the current layer and current page have to be set first. Failed appends are only recorded as
// test failures, and the drawing is returned all the same.
std::unique_ptr<document::CDrawing> TwoLayerDrawing() {
  auto drawing = std::make_unique<document::CDrawing>();
  auto list = std::make_unique<document::CPageListPart>();
  auto page = std::make_unique<document::CPage>();
  EXPECT_TRUE(page->AppendLayer(std::make_unique<document::CLayer>()));
  EXPECT_TRUE(page->AppendLayer(std::make_unique<document::CLayer>()));
  page->SetCurrentLayer(1);
  EXPECT_TRUE(list->AppendPage(std::move(page)));
  list->SetCurrentPage(0);
  EXPECT_TRUE(drawing->AppendPart(std::move(list)));
  return drawing;
}

// The cast is unchecked and holds because TwoLayerDrawing makes the page list the first part. A
// drawing built in another order could not be passed here.
document::CPage& FirstPage(document::CDrawDocument& doc) {
  return *static_cast<document::CPageListPart*>(doc.Drawing()->Parts()[0].get())->PageAt(0);
}

// A small host of document windows: plain windows over drawings of two layers.
class Host {
 public:
  // The windows go first; the documents follow when the map itself is destroyed after this body,
  // so each document outlives its window.
  ~Host() {
    for (auto& [window, doc] : docs) DestroyWindow(window);
  }
  // The order is that of the map's keys, the window handles, and not the order in which the
  // windows were opened.
  std::vector<HWND> DocumentWindows() {
    std::vector<HWND> out;
    for (auto& [window, doc] : docs) out.push_back(window);
    return out;
  }
  document::CDrawDocument* DocumentOf(HWND window) {
    auto it = docs.find(window);
    return it == docs.end() ? nullptr : it->second.get();
  }
  // An empty file name means a new object: for the name "drawing 1" the log gets "new drawing 1",
  // while a link logs its file name. The file name also becomes the window title.
  HWND OpenWindow(const std::string& name, const std::string& file) {
    opened.push_back(file.empty() ? "new " + name : file);
    HWND window = CreateWindow("STATIC", file.empty() ? "Untitled1" : file.c_str(), WS_OVERLAPPED,
                               0, 0, 100, 100, 0, 0, 0, nullptr);
    // The file is not read: whatever is opened, the document starts as the same empty two-layer
    // drawing, so symbols found in it later were put there by the server or the test.
    docs[window] = std::make_unique<document::CDrawDocument>(TwoLayerDrawing());
    return window;
  }

  std::map<HWND, std::unique_ptr<document::CDrawDocument>> docs;
  std::vector<std::string> opened;
  std::vector<int16_t> shownPages;
  HMENU menu = 0;
};

// The host the server's calls reach while a test runs.
Host*& TheHost() {
  // The lambdas in HostCalls capture nothing, so they find the current host through this one
  // pointer. It is null outside a test, and they do not check it.
  static Host* host = nullptr;
  return host;
}

// Starts from the calls in force and replaces only those that need a host, so the rest keep
// working as they did before.
OleUpcalls HostCalls() {
  OleUpcalls calls = GetOleUpcalls();
  calls.documentWindows = [] { return TheHost()->DocumentWindows(); };
  calls.documentOf = [](HWND window) { return TheHost()->DocumentOf(window); };
  calls.openDocumentWindow = [](const std::string& name, const std::string& file) {
    return TheHost()->OpenWindow(name, file);
  };
  calls.showWindowPage = [](HWND, int16_t page) { TheHost()->shownPages.push_back(page); };
  calls.frameMenu = [] { return TheHost()->menu; };
  return calls;
}

// Keeps the notifications in the order they arrive and does not pass them to the base class, so a
// test can compare the exact sequence.
class Client : public COleClientItem {
 public:
  using COleClientItem::COleClientItem;
  std::vector<int> changes;

 protected:
  void OnChange(OLE_NOTIFICATION n) override { changes.push_back(n); }
};

// The buffer starts zeroed, so an id that is not in the menu gives an empty string. The text
// includes any tab and shortcut, as in "&Save\tCtrl+S".
std::string MenuText(HMENU menu, UINT id) {
  char text[128] = {};
  GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

class DrawServerTest : public ClipboardTest {
 protected:
  // The host pointer is set before the calls that use it are installed, and both come before the
  // server is registered, so a call from the server finds a host.
  void SetUp() override {
    ClipboardTest::SetUp();
    TheHost() = &host;
    m_hostCalls = std::make_unique<CScopedOleUpcalls>(HostCalls());
    ASSERT_TRUE(server.Register("OnxTestDrawing", TRUE));
    ASSERT_TRUE(clientDoc.Register("Scribe", "Report"));
    host.menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, CMD_FILE_SAVE, "&Save\tCtrl+S");
    AppendMenu(file, MF_STRING, CMD_FILE_SAVE_AS, "Save &As...");
    AppendMenu(file, MF_STRING, CMD_FILE_EXIT, "E&xit");
    // The Edit popup takes position 0 and File position 1. FileMenu counts on that order, so a
    // popup added before File would make the caption checks look in the wrong menu.
    AppendMenu(host.menu, MF_POPUP, UINT(CreatePopupMenu()), "&Edit");
    AppendMenu(host.menu, MF_POPUP, UINT(file), "&File");
  }
  // The server is revoked while its calls still reach the host. The calls are then put back before
  // the pointer is cleared, so none of the replaced ones can run with a null host.
  void TearDown() override {
    server.Revoke();
    m_hostCalls.reset();
    TheHost() = nullptr;
    DestroyMenu(host.menu);
    ClipboardTest::TearDown();
  }
  HMENU FileMenu() { return GetSubMenu(host.menu, 1); }

  // Members are destroyed in reverse order, so the client document and the server go before the
  // host and the drawings it owns.
  Host host;
  std::unique_ptr<CScopedOleUpcalls> m_hostCalls;
  CDrawServer server;
  COleClientDoc clientDoc;
};

// The names are matched with case: "Master Page" gives -1 but "master page" gives 0. A name that
// is not understood, an empty one included, falls back to page 0 and is not an error.
TEST(DrawServerNames, ItemNamesNamePages) {
  struct Case {
    const char* name;
    int16_t page;
  } cases[] = {{"Page 3", 3}, {"Page 0", 0}, {"Master Page", -1}, {"master page", 0}, {"Cover", 0},
               {"Page x", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(PageIndexFromItemName(c.name), c.page) << c.name;
}

// A client is offered "Native", a bitmap and a metafile picture, in that order, and nothing
// after; a format the item does not give ends the list.
TEST(DrawServerFormats, TheItemFormatsFollowEachOtherAndEnd) {
  const OLECLIPFORMAT native = OLECLIPFORMAT(RegisterClipboardFormat("Native"));
  std::vector<OLECLIPFORMAT> seen;
  // The size limit ends the loop if the chain of formats ever runs in a circle, so the test fails
  // on the comparison and does not hang.
  for (OLECLIPFORMAT f = CDrawServerItem::NextItemFormat(0); f && seen.size() < 8;
       f = CDrawServerItem::NextItemFormat(f))
    seen.push_back(f);
  EXPECT_EQ(seen, (std::vector<OLECLIPFORMAT>{native, CF_BITMAP, CF_METAFILEPICT}));
  EXPECT_EQ(CDrawServerItem::NextItemFormat(CF_TEXT), 0);
}

TEST(DrawServerLayout, AnEmbeddedDrawingMovesToAMarginOfAnEighth) {
  // The margin is an eighth of the height: 101600 / 8 = 12700. It is added on both sides, giving
  // 203200 + 25400 = 228600 wide and 101600 + 25400 = 127000 high. The printable area is inset by
  // half a margin, 6350, so its right edge is 228600 - 6350 = 222250.
  const EmbeddedLayout layout = LayoutOfEmbeddedBounds({0, 0, 203200, 101600});
  EXPECT_EQ(layout.offset.x, 12700);
  EXPECT_EQ(layout.offset.y, 12700);
  EXPECT_EQ(layout.width, 228600);
  EXPECT_EQ(layout.height, 127000);
  EXPECT_EQ(layout.printable.left, 6350);
  EXPECT_EQ(layout.printable.top, 6350);
  EXPECT_EQ(layout.printable.right, 222250);
  EXPECT_EQ(layout.printable.bottom, 120650);
  // Bounds away from the origin are first brought back to it. The height of 16000 gives a margin
  // of 2000, and the offset is the margin less the old corner, here -23400 and -48800.
  const EmbeddedLayout moved = LayoutOfEmbeddedBounds({25400, 50800, 25400 + 80000, 50800 + 16000});
  EXPECT_EQ(moved.offset.x, 2000 - 25400);
  EXPECT_EQ(moved.offset.y, 2000 - 50800);
}

TEST_F(DrawServerTest, AnEmbeddedDrawingIsEditedUpdatedAndOpenedAgain) {
  Client item(&clientDoc);
  ASSERT_TRUE(item.CreateNewObject("OnxTestDrawing", "drawing 1"));
  ASSERT_EQ(host.opened, std::vector<std::string>({"new drawing 1"}));
  // Only one window is open at this point, so the first map entry is the one CreateNewObject made.
  HWND window = host.docs.begin()->first;
  document::CDrawDocument& doc = *host.docs.begin()->second;
  // The names given by the client end up in the window title, object before program, and in the
  // captions of the File menu.
  item.SetHostNames("Scribe", "Report");
  char title[64] = {};
  GetWindowText(window, title, sizeof title);
  EXPECT_STREQ(title, "Report in Scribe");
  EXPECT_EQ(MenuText(FileMenu(), CMD_FILE_SAVE), "Up&date");
  EXPECT_EQ(MenuText(FileMenu(), CMD_FILE_SAVE_AS), "Save Cop&y As...");
  EXPECT_EQ(MenuText(FileMenu(), CMD_FILE_EXIT), "E&xit and return to Scribe");

  // A rectangle on each layer, then Update: the client's picture and data hold both.
  document::CPage& page = FirstPage(doc);
  AddRect(page.LayerAt(0)->Symbols(), {0, 0, 25400, 25400});
  AddRect(page.LayerAt(1)->Symbols(), {25400, 0, 50800, 12700});
  // The document is marked modified so that the later check for 0 proves the update cleared the
  // mark.
  doc.Undo().SetModified(1);
  CDrawServerDoc* served = server.ServerDocOf(doc);
  ASSERT_NE(served, nullptr);
  NotifyServerSaved(*served, nullptr);
  // The order matters: the client hears of the changed data before it is told that the data was
  // saved.
  EXPECT_EQ(item.changes, std::vector<int>({OLE_CHANGED, OLE_SAVED}));
  EXPECT_EQ(doc.Undo().Modified(), 0);
  RECT bounds{};
  EXPECT_TRUE(item.GetBounds(&bounds));
  // GetData reports through this flag whether the caller has to free the block, which is why the
  // GlobalFree below depends on it.
  BOOL mustDelete = FALSE;
  HANDLE native = item.GetData(OLECLIPFORMAT(RegisterClipboardFormat("Native")), mustDelete);
  ASSERT_NE(native, HANDLE(0));
  SymbolList back;
  EXPECT_EQ(nativefile::ReadClipboardDrawing(HGLOBAL(native), back), 1);
  EXPECT_EQ(back.GetCount(), 2u);
  // The list holds references to the symbols it read, and they are given up before it goes out of
  // scope.
  back.ReleaseListItems();
  if (mustDelete) GlobalFree(HGLOBAL(native));

  // The window closes; opening the object again reads the data into a new window, laid out
  // with its margin.
  OnServerWindowClosing(*served, 1);
  EXPECT_EQ(item.changes.back(), int(OLE_CLOSED));
  // The host never drops a closed window's entry, so the map now holds two documents. Since its
  // order follows the handles, the new one is found as the document that is not the first.
  item.Activate(0);
  ASSERT_EQ(host.opened.size(), 2u);
  document::CDrawDocument* again = nullptr;
  for (auto& [w, d] : host.docs)
    if (d.get() != &doc) again = d.get();
  ASSERT_NE(again, nullptr);
  document::CPage& laidOut = FirstPage(*again);
  // The two rectangles came from different layers, but the data read back puts both on the first
  // layer.
  EXPECT_EQ(laidOut.LayerAt(0)->Symbols().GetCount(), 2u);
  const geometry::BoundsL b = SelectionBounds(laidOut.LayerAt(0)->Symbols());
  const int32_t margin = 25400 / 8;  // an eighth of the height, one inch
  // Together the rectangles span 50800 by 25400, so the margin is 3175 and the page width 50800 +
  // 6350 = 57150.
  EXPECT_EQ(laidOut.Setup().width, b.right - b.left + 2 * margin);
  EXPECT_EQ(b.left, margin);
  EXPECT_EQ(b.top, margin);
}

// While a client holds its data, an edit made while the item's page is the current page (the
// master page counted as page 0) marks the item changed; an item never given out, or let go
// since, is never marked.
TEST_F(DrawServerTest, AnItemGivenOutIsMarkedChangedByEditsOfItsPage) {
  // The second page is added while the test still owns the drawing. The list pointer stays good
  // after the move, because only the ownership of the drawing changes hands.
  auto drawing = TwoLayerDrawing();
  auto* list = static_cast<document::CPageListPart*>(drawing->Parts()[0].get());
  ASSERT_TRUE(list->AppendPage(std::make_unique<document::CPage>()));
  document::CDrawDocument doc(std::move(drawing));
  CDrawServerDoc served(doc, 0, server);
  // The first two rows show the master page, -1, counted as page 0: it is marked when page 0 is
  // current and not when page 1 is. The last two have the right page current but were never given
  // out.
  const struct {
    int16_t page, current;
    bool givenOut, changed;
  } cases[] = {{-1, 0, true, true}, {-1, 1, true, false}, {1, 1, true, true},
               {1, 0, true, false}, {0, 0, false, false}, {-1, 0, false, false}};
  for (const auto& c : cases) {
    // A new item for each row keeps a mark set by one row from passing for the result of the next.
    CDrawServerItem item(served, c.page);
    item.m_givenOut = c.givenOut;
    list->SetCurrentPage(c.current);
    foundation::EditStateContext().NotifyChange(nullptr);
    EXPECT_EQ(item.m_dirty, c.changed) << c.page << " on " << c.current;
  }
  // Let go: nothing marks it after.
  CDrawServerItem item(served, 0);
  item.m_givenOut = true;
  list->SetCurrentPage(0);
  // Letting go also clears the given-out flag, so the edit that follows on the item's own page
  // leaves it unmarked.
  EXPECT_EQ(item.DeactivateItem(), OLE_OK);
  EXPECT_FALSE(item.m_givenOut);
  foundation::EditStateContext().NotifyChange(nullptr);
  EXPECT_FALSE(item.m_dirty);
}

TEST_F(DrawServerTest, AnUpdateOf64KilobytesOrMoreIsRefusedOnceAndChangesNothing) {
  // The limit holds unless the setting lifts it (another test may have).
  foundation::WriteSettingsString(foundation::SharedSettings(), "ornivex",
                                  "AllowLargeClipboardObjects", "0");
  Client item(&clientDoc);
  ASSERT_TRUE(item.CreateNewObject("OnxTestDrawing", "big"));
  document::CDrawDocument& doc = *host.docs.begin()->second;
  CDrawServerDoc* served = server.ServerDocOf(doc);
  ASSERT_NE(served, nullptr);
  document::CLayer& layer = *FirstPage(doc).LayerAt(0);
  AddRect(layer.Symbols(), {0, 0, 25400, 25400});
  // A first update small enough to pass gives the client a picture, whose bounds are the measure
  // for the refused update.
  NotifyServerSaved(*served, nullptr);
  RECT small{};
  ASSERT_TRUE(item.GetBounds(&small));
  // The last rectangle ends at 299900 + 25400 = 325300, far right of the first one's 25400. Had
  // the large update reached the client, the right edge of its bounds would have moved.
  for (int i = 0; i < 3000; ++i) AddRect(layer.Symbols(), {i * 100, 0, i * 100 + 25400, 50800});
  fixtures::Asked().clear();
  NotifyServerSaved(*served, nullptr);
  // Comparing the whole list, cleared just before the update, proves that the message came exactly
  // once.
  EXPECT_EQ(fixtures::Asked(),
            std::vector<std::string>{"Too much data for OLE to handle.  Update aborted."});
  RECT after{};
  ASSERT_TRUE(item.GetBounds(&after));
  EXPECT_EQ(after.right, small.right);  // the picture is the data the client still holds
}

TEST_F(DrawServerTest, NativeDataThatCannotBeReadIsRefused) {
  Client item(&clientDoc);
  ASSERT_TRUE(item.CreateNewObject("OnxTestDrawing", "d"));
  CDrawServerDoc* served = server.ServerDocOf(*host.docs.begin()->second);
  ASSERT_NE(served, nullptr);
  // The client's data is replaced with bytes that are no drawing.
  HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 16);
  std::memset(GlobalLock(junk), 'x', 16);
  GlobalUnlock(junk);
  item.SetData(OLECLIPFORMAT(RegisterClipboardFormat("Native")), junk);
  // Closing the window cuts the item off from the running document, so Activate has to load the
  // client's junk bytes.
  OnServerWindowClosing(*served, 1);
  EXPECT_THROW(item.Activate(0), COleException);
  EXPECT_EQ(item.m_lastStatus, OLESTATUS(OLE_ERROR_OPEN));
}

// The handler is registered as a plain function, so its count has to live outside the test.
int g_pagesAsked = 0;
int16_t AskSplit() {
  ++g_pagesAsked;
  return 0;
}

// An older drawing whose group spans two pages.
HGLOBAL OldDrawingOverTwoPages() {
  using nativefile::test::Bytes;
  // Writes each value as 16 bits in the order given; the cast keeps the bit pattern of a negative
  // value.
  auto words = [](std::initializer_list<int16_t> list) {
    Bytes b;
    for (int16_t w : list) nativefile::test::Put16(b, uint16_t(w));
    return b;
  };
  nativefile::test::COldDrawingBytes d(2);
  d.Record(25, nativefile::test::Pack(words({1000})));
  d.Record(27, nativefile::test::Pack(words({1000, 1000, 0, 0, 0, 0})));
  d.Record(5, nativefile::test::Pack(words({1, 0})));
  Bytes group = nativefile::test::Element(2, 900, 0, 1100, 50);
  group[38] = 2;
  d.Record(7, nativefile::test::Pack(group));
  // Two equal members follow the group, each an element and then its corner points (900, 0),
  // (1100, 0) and (1000, 50).
  for (int i = 0; i < 2; ++i) {
    d.Record(7, nativefile::test::Pack(nativefile::test::Element(1, 900, 0, 1100, 50)));
    d.Record(3, nativefile::test::Pack(words({900, 0, 1100, 0, 1000, 50})));
  }
  return d.End().Block();
}

TEST_F(DrawServerTest, AnOlderDrawingOverSeveralPagesOpensOnOnePageWithoutAsking) {
  Client item(&clientDoc);
  ASSERT_TRUE(item.CreateNewObject("OnxTestDrawing", "old"));
  CDrawServerDoc* served = server.ServerDocOf(*host.docs.begin()->second);
  ASSERT_NE(served, nullptr);
  item.SetData(OLECLIPFORMAT(RegisterClipboardFormat("Native")), OldDrawingOverTwoPages());
  OnServerWindowClosing(*served, 1);
  g_pagesAsked = 0;
  // The handler in place is kept so that it can be put back after AskSplit has done its counting.
  const auto before =
      foundation::LookupTaskHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey);
  foundation::RegisterHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey, &AskSplit);
  item.Activate(0);
  EXPECT_EQ(g_pagesAsked, 0);
  // Opening must leave the caller's handler registered: whatever the server does to avoid the
  // question may not outlast Activate.
  EXPECT_EQ(
      foundation::LookupTaskHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey),
      &AskSplit);
  foundation::RegisterHandlerAs<nativefile::TilingModeQuery>(nativefile::kTilingModeKey, before);
  // The drawing opened on the one page of the embedded document.
  CDrawServerDoc* reopened = server.ServerDocOf(*host.docs.rbegin()->second);
  ASSERT_NE(reopened, nullptr);
  document::CLayer& layer = *FirstPage(reopened->Document()).LayerAt(0);
  EXPECT_EQ(layer.Symbols().GetCount(), 1u);  // the group with its two polygons
}

TEST_F(DrawServerTest, LinksOpenTheirFileOnceAtTheirPage) {
  char path[144] = {};
  // With 0 as its number GetTempFileName also creates the file, so the link has something to open.
  ASSERT_NE(GetTempFileName(0, "ik4", 0, path), 0);
  CDrawServerDoc* first = server.OpenServerDocument(path, path);
  ASSERT_NE(first, nullptr);
  // A second request for the same file gives the document already served, and no further window is
  // opened.
  CDrawServerDoc* second = server.OpenServerDocument(path, path);
  EXPECT_EQ(first, second);
  EXPECT_EQ(host.opened.size(), 1u);
  SetServerMenus(first, host.menu);
  // For a linked document the plain captions are used, not "Update" and "exit and return".
  EXPECT_EQ(MenuText(FileMenu(), CMD_FILE_SAVE), "&Save");
  EXPECT_EQ(MenuText(FileMenu(), CMD_FILE_EXIT), "E&xit");

  // A window titled otherwise whose drawing was read from the file serves it too.
  char other[144] = {};
  ASSERT_NE(GetTempFileName(0, "ik4", 0, other), 0);
  HWND window = CreateWindow("STATIC", "Drawing 2", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // The window is put into the map directly, not through OpenWindow, so the log of opened windows
  // still has one entry if the server finds this drawing by its file name.
  host.docs[window] = std::make_unique<document::CDrawDocument>(TwoLayerDrawing());
  host.docs[window]->Drawing()->SetFileName(other);
  CDrawServerDoc* byDrawing = server.OpenServerDocument(other, other);
  ASSERT_NE(byDrawing, nullptr);
  EXPECT_EQ(byDrawing->Window(), window);
  EXPECT_EQ(host.opened.size(), 1u);
  OFSTRUCT gone{};
  OpenFile(other, &gone, OF_DELETE);

  // A missing file gives no document and one message naming it. The list is checked for being
  // empty first, because back() on an empty vector is undefined.
  EXPECT_EQ(server.OpenServerDocument("C:\\X.IK4", "C:\\X.IK4"), nullptr);
  ASSERT_FALSE(fixtures::Asked().empty());
  EXPECT_EQ(fixtures::Asked().back(), "File C:\\X.IK4 does not exist.  Cannot create link.");
  OFSTRUCT of{};
  OpenFile(path, &of, OF_DELETE);
}

}  // namespace
}  // namespace ole
