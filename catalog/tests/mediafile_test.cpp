// Media files: the factory's table of kinds, drawings with their pages and named symbols,
// files that are missing or not what their kind says, and the preview list that draws an item.
#include "catalog/mediafile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildpaths/testpaths.h"
#include "catalog/mediapreview.h"
#include "catalog/tests/catalogfixture.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/rectshape.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "nativefile/drawingfile.h"
#include "platform/testkit/testkit.h"

namespace catalog {
namespace {

using namespace fixtures;

// One symbol to be written into a test drawing. MakeSymbol builds it around a single rectangle of
// the size of box, so tests can tell symbols of the same name apart by their bounds. The name is
// only pointed to, so its text must live until WriteDrawing returns.
struct Fixture {
  const char* name;  // property 5, or empty
  int16_t role;      // property 116, or 0 for none
  bool picture;      // a picture symbol (type 5) instead of a group
  geometry::BoundsL box;
};

// Gives each test a task registry and the default file handlers, so that drawings can be written
// with WriteDrawing and then opened again from disk through the media file classes.
class MediaFileTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
  }
  // Undone in the reverse order of SetUp: the registry goes while the base fixture is still up.
  void TearDown() override {
    foundation::DestroyTaskRegistry(m_registry);
    CatalogTest::TearDown();
  }

  // Returns a new symbol as a raw pointer; WriteDrawing hands it straight to a layer's shared
  // list. A picture wraps its group in a list of one child, while a group holds the rectangle
  // directly.
  static document::CSymbol* MakeSymbol(const Fixture& f) {
    document::CSymbol* s;
    if (f.picture) {
      document::SharedList<document::CSymbol> children;
      EXPECT_TRUE(children.InsertSharedInList(
          nullptr, new document::CGroupSymbol(new document::CRectShape(f.box))));
      s = new document::CMetafileSymbol(children);
    } else {
      s = new document::CGroupSymbol(new document::CRectShape(f.box));
    }
    // An empty name or a role of 0 stores nothing, so the symbol lacks the property altogether
    // instead of carrying an empty or zero value.
    if (*f.name) {
      EXPECT_TRUE(s->Props().SetPropertyText(f.name, document::PROP_NAME));
    }
    if (f.role) s->Props().StorePropertyNumber(kMediaItemRoleProperty, f.role);
    return s;
  }
  // A drawing whose page list holds one page per list of symbols.
  static void WriteDrawing(const char* path, std::initializer_list<std::vector<Fixture>> pages) {
    // The ASSERT checks here end only this function, not the test that called it. After such a
    // failure the test goes on without the file, and its own checks on opening fail too.
    document::CDrawing drawing;
    drawing.SetFileName(path);
    auto part = std::make_unique<document::CPageListPart>();
    part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
    for (const auto& symbols : pages) {
      // Every page gets exactly one layer. The layer is filled before it is moved into the page,
      // and the page before it is moved into the part, because the local pointers are empty after
      // the move.
      auto page = std::make_unique<document::CPage>(0, 0, 0);
      auto layer = std::make_unique<document::CLayer>();
      for (const Fixture& f : symbols)
        ASSERT_TRUE(layer->Symbols().InsertSharedInList(nullptr, MakeSymbol(f)));
      ASSERT_TRUE(page->AppendLayer(std::move(layer)));
      ASSERT_TRUE(part->AppendPage(std::move(page)));
    }
    ASSERT_TRUE(drawing.AppendPart(std::move(part)));
    // The drawing in memory ends with this function, so what the tests see afterwards has been
    // through the file.
    ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0));
  }
  // A null symbol gives an empty name, so a failed lookup shows up as a failed comparison and not
  // as a crash.
  static std::string NameOf(const document::CSymbol* s) {
    std::string name;
    if (s) s->Props().GetPropertyText(document::PROP_NAME, name);
    return name;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// The path names no file, so this checks only which class each kind maps to and how a holder
// behaves when its file cannot be opened. An unknown kind such as 5 or -1 still gives a holder,
// but one whose File() is null.
TEST_F(MediaFileTest, TheFactoryMakesTheMediaFileOfTheKind) {
  enum Made { kNone, kDrawing, kMetafile, kImage, kNamed };
  const struct {
    int16_t kind;
    Made made;
  } cases[] = {{1, kDrawing}, {2, kDrawing}, {4, kDrawing}, {6, kMetafile}, {7, kImage},
               {12, kImage},  {16, kNamed},  {0, kNone},    {5, kNone},     {13, kNone},
               {15, kNone},   {17, kNone},   {-1, kNone}};
  // Handed over by pointer for every kind; only the named media file of kind 16 is asked to give
  // it back.
  const int16_t value = 42;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<CMediaFileHolder> holder = CreateMediaFile("C:\\NONE.X", c.kind, &value);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->runTasks, 0);
    CMediaFile* file = holder->File();
    EXPECT_EQ(file != nullptr, c.made != kNone);
    // A dynamic_cast of a null pointer is null, so these four comparisons also hold for the kinds
    // that make no file.
    EXPECT_EQ(dynamic_cast<CDrawingMediaFile*>(file) != nullptr, c.made == kDrawing);
    EXPECT_EQ(dynamic_cast<CMetafileMediaFile*>(file) != nullptr, c.made == kMetafile);
    EXPECT_EQ(dynamic_cast<CImageMediaFile*>(file) != nullptr, c.made == kImage);
    if (auto* named = dynamic_cast<CNamedMediaFile*>(file)) {
      EXPECT_EQ(named->Value(), 42);
    }
    // A file that is not there is never open, whatever its kind.
    EXPECT_EQ(holder->IsOpen(), 0);
    // The item count of a named media file is left unchecked here, but it too must give no item.
    if (c.made != kNamed) {
      EXPECT_EQ(holder->GetItemCount(), 0);
    }
    EXPECT_EQ(holder->GetItem(0, nullptr, 0), nullptr);
  }
}

TEST_F(MediaFileTest, FilesThatAreShortOrForeignOpenAsNotOpen) {
  // A RIFF header whose size field says 64 bytes follow, though only the 8 of \"ONX itpd\" do, 16
  // bytes in all. The explicit length of 4 is needed because the size field holds NULs, which
  // would end a plain literal.
  const std::string drawing = [] {
    std::string bytes = "RIFF";
    bytes += std::string("\x40\0\0\0", 4);
    return bytes + "ONX itpd";
  }();
  // Each kind of reader gets content that breaks off or belongs to something else. HEADER.WMF is 4
  // bytes of key and 18 zeros, a whole 22-byte placeable header with no metafile behind it.
  const struct {
    const char* path;
    std::string bytes;
    int16_t kind;
  } cases[] = {{"C:\\SHORT.DRW", drawing, 2},
               {"C:\\TEXT.ONX", "just some text", 1},
               {"C:\\EMPTY.IK4", "", 4},
               {"C:\\SHORT.WMF", std::string("\xD7\xCD\xC6\x9A\0\0", 6), 6},
               {"C:\\HEADER.WMF", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(18, '\0'), 6},
               {"C:\\TEXT.WMF", "not a metafile at all", 6},
               {"C:\\TEXT.BMP", "BM not really", 7}};
  // SetErrorMode returns the mode it replaces. Starting from 0, the same call inside the loop
  // reads what the open left behind, and any value but 0 means the mode was not restored. The
  // test's own starting mode comes back after the loop.
  const UINT mode = SetErrorMode(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PutFile(c.path, c.bytes);
    std::unique_ptr<CMediaFileHolder> holder;
    // A failed open returns 0 but still hands out a holder, which must answer a request for an
    // item with null.
    EXPECT_EQ(OpenMediaFile(c.path, c.kind, holder), 0);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetItem(-1, nullptr, 0), nullptr);
    EXPECT_EQ(SetErrorMode(0), 0u) << "the critical-error mode is put back";
  }
  SetErrorMode(mode);
  // OpenMediaFile reports failure by its result alone; the message to the user comes from
  // CMediaPreviewInit, as the preview test below shows.
  EXPECT_TRUE(Messages().empty());
}

// Occurrences count from 0 through all pages in order, and names match by exact case and whole
// length. \"Star\" is thus 10, 30 and 40 wide, skipping the lower-case one of 20. An occurrence
// out of range is clamped: 9 gives the last at 40, -3 the first at 10.
TEST_F(MediaFileTest, NamedSymbolsAreFoundByOccurrence) {
  WriteDrawing("C:\\STARS.DRW",
               {{{"Star", 0, false, {0, 0, 10, 10}},
                 {"star", 0, false, {0, 0, 20, 20}},
                 {"Star", 0, false, {0, 0, 30, 30}}},
                {{"Star", 0, false, {0, 0, 40, 40}}, {"Moon", 0, false, {0, 0, 50, 50}}}});
  CDrawingMediaFile file("C:\\STARS.DRW");
  ASSERT_EQ(file.IsOpen(), 1);
  // Items are pages, so the five symbols on two pages count as 2.
  EXPECT_EQ(file.GetItemCount(), 2);
  CMediaDrawing& drawing = file.Drawing();
  const struct {
    const char* name;
    int16_t occurrence;
    int32_t right;  // of the symbol found, -1 for none
  } cases[] = {{"Star", 0, 10}, {"Star", 1, 30}, {"Star", 2, 40}, {"Star", 9, 40}, {"Star", -3, 10},
               {"star", 0, 20}, {"Moon", 1, 50}, {"Sun", 0, -1},  {"Sta", 0, -1},  {"", 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.occurrence));
    const document::CSymbol* found = FindNamedSymbol(c.name, c.occurrence, false, drawing);
    // The right edge serves as the identity of a symbol, since every box in this drawing has a
    // different one.
    EXPECT_EQ(found ? found->GetShapeBounds().right : -1, c.right);
  }
  // The third argument decides whether the symbol found is also kept in the drawing's found list.
  // The lookups above passed false and left it empty; the next passes true and adds one entry.
  EXPECT_TRUE(drawing.found.empty());
  const document::CSymbol* added = FindNamedSymbol("Moon", 0, true, drawing);
  ASSERT_EQ(drawing.found.size(), 1u);
  EXPECT_EQ(drawing.found[0].Get(), added);
  // A name as long as any finds its symbol, and one longer than every name finds none.
  const std::string longName(3000, 'n');
  WriteDrawing("C:\\LONG.DRW", {{{longName.c_str(), 0, false, {0, 0, 5, 5}}}});
  CDrawingMediaFile longFile("C:\\LONG.DRW");
  EXPECT_EQ(NameOf(longFile.GetItem(0, longName.c_str(), 0)), longName);
  EXPECT_EQ(longFile.GetItem(0, (longName + "n").c_str(), 0), nullptr);
}

// A page item drops every symbol of role 3 or 7, and pictures of role 1 or 2. Groups of role 1 or
// 2 stay, as does a picture of role 4, so both the role and the type of symbol decide.
TEST_F(MediaFileTest, APageItemLeavesOutWhatTheCatalogNeverShows) {
  WriteDrawing("C:\\ROLES.DRW", {{{"plain", 0, false, {0, 0, 10, 10}},
                                  {"never3", 3, false, {0, 0, 10, 10}},
                                  {"never7", 7, false, {0, 0, 10, 10}},
                                  {"group1", 1, false, {0, 0, 10, 10}},
                                  {"picture1", 1, true, {0, 0, 10, 10}},
                                  {"picture2", 2, true, {0, 0, 10, 10}},
                                  {"picture4", 4, true, {0, 0, 10, 10}},
                                  {"group2", 2, false, {0, 0, 10, 10}}},
                                 {{"second", 0, false, {0, 0, 10, 10}}}});
  auto holder = CreateMediaFile("C:\\ROLES.DRW", 3);
  ASSERT_EQ(holder->IsOpen(), 1);
  // Index -1 gathers the symbols of all pages into one item, in page order. With two pages, 2 is
  // past the end and -2 has no meaning, so both give null below.
  const struct {
    int16_t index;
    std::vector<std::string> names;
  } cases[] = {{0, {"plain", "group1", "picture4", "group2"}},
               {1, {"second"}},
               {-1, {"plain", "group1", "picture4", "group2", "second"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const auto* item =
        dynamic_cast<const document::CMetafileSymbol*>(holder->GetItem(c.index, nullptr, 0));
    ASSERT_TRUE(item);
    std::vector<std::string> names;
    const auto& children = item->Children();
    for (auto pos = children.GetHeadPosition(); pos; pos = children.Next(pos)) {
      const document::CSymbol* child = children.GetAt(pos);
      names.push_back(NameOf(child));
      int16_t role = 0;
      // A child may have no role or another one, such as the 4 of picture4, but the groups that
      // were kept must have lost their 1 or 2 within the item.
      EXPECT_FALSE(child->Props().GetMappedPropertyValue(kMediaItemRoleProperty, role) &&
                   (role == 1 || role == 2))
          << names.back();
    }
    EXPECT_EQ(names, c.names);
  }
  EXPECT_EQ(holder->GetItem(2, nullptr, 0), nullptr);
  EXPECT_EQ(holder->GetItem(-2, nullptr, 0), nullptr);
  // The drawing itself keeps its properties.
  const document::CSymbol* kept = FindNamedSymbol(
      "group1", 0, false, static_cast<CDrawingMediaFile*>(holder->File())->Drawing());
  int16_t role = 0;
  EXPECT_TRUE(kept->Props().GetMappedPropertyValue(kMediaItemRoleProperty, role));
  EXPECT_EQ(role, 1);
}

// The preview: a window with an owner-drawn list of one entry per item, 110 by 60 pixels, so
// that an item is drawn into 100 by 50.
MediaPreview* g_preview = nullptr;
// Counts the WM_CLOSE messages that PreviewProc swallows; SetUp puts it back to 0 for each test.
int g_closes = 0;

// A window procedure cannot reach the test object, so it finds the preview through g_preview.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A fixed-height owner-drawn list asks for its item height while it is being created, before
  // g_preview is set, so this answer must not depend on the preview.
  if (message == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 60;
    return 1;
  }
  if (message == WM_DRAWITEM && g_preview) {
    DrawMediaItem(*g_preview, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return 1;
  }
  // DefWindowProc would destroy the window here. Swallowing the message keeps the list alive, so a
  // test can still count its entries after the close was asked for.
  if (message == WM_CLOSE) {
    ++g_closes;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Adds a visible parent window with an owner-drawn list to the media file fixture, and holds the
// graphics engine for as long as the windows live.
class MediaPreviewTest : public MediaFileTest {
 protected:
  void SetUp() override {
    MediaFileTest::SetUp();
    graphics::AddEngineUser();
    WNDCLASS wc{};
    wc.lpfnWndProc = PreviewProc;
    wc.hInstance = platform_ThisModule();
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "MediaPreviewTest";
    RegisterClass(&wc);
    preview.dialog = CreateWindow("MediaPreviewTest", "ClipArt Preview", WS_POPUP | WS_VISIBLE, 40,
                                  40, 130, 80, 0, 0, platform_ThisModule(), nullptr);
    // The list has no border and LBS_NOINTEGRALHEIGHT, so its client area stays at 110 by 60 and
    // shows exactly one item.
    preview.preview = CreateWindow(
        "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 10, 10,
        110, 60, preview.dialog, HMENU(27), platform_ThisModule(), nullptr);
    ASSERT_TRUE(preview.dialog);
    // Set only after both windows are made, so nothing is drawn through a half-filled preview.
    g_preview = &preview;
    g_closes = 0;
  }
  // Clearing g_preview first stops drawing during the teardown. Destroying the parent takes the
  // list with it, and the class can be unregistered only once no window of it is left.
  void TearDown() override {
    g_preview = nullptr;
    DestroyWindow(preview.dialog);
    testkit::PumpMessages();
    UnregisterClass("MediaPreviewTest", platform_ThisModule());
    graphics::ReleaseEngineUser();
    MediaFileTest::TearDown();
  }
  MediaPreview preview;
};

TEST_F(MediaPreviewTest, AFileThatCannotBeOpenedIsToldAndClosesThePreview) {
  preview.fileName = "C:\\ART\\GONE.DRW";
  preview.kind = 2;
  // The path is ART\\GONE.DRW, but the message names only GONE.DRW, without its directory. No
  // entry is added to the list.
  CMediaPreviewInit(preview);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text,
            "Cannot open the file GONE.DRW.  Either the file is unavailable or the correct drivers "
            "or translators are not installed.");
  EXPECT_EQ(Messages()[0].style, MB_ICONEXCLAMATION);
  // The close is looked for only after the waiting messages have been delivered to PreviewProc.
  testkit::PumpMessages();
  EXPECT_EQ(g_closes, 1) << "WM_CLOSE reached the preview";
  EXPECT_EQ(SendMessage(preview.preview, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(MediaPreviewTest, EachPageIsAnEntryDrawnFittedAndCentred) {
  // The two boxes of the first page span 4000 by 2500 together. Fitted into 100 by 50 the height
  // decides, 50 / 2500 = 0.02, which gives 80 by 50 and leaves 10 pixels free on the left and
  // right.
  WriteDrawing("C:\\SHAPES.DRW", {{{"wide", 0, false, {0, 0, 4000, 1000}},
                                   {"tall", 0, false, {1000, 200, 1500, 2500}}},
                                  {{"other", 0, false, {0, 0, 10, 10}}}});
  preview.fileName = "C:\\SHAPES.DRW";
  preview.kind = 2;
  CMediaPreviewInit(preview);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(SendMessage(preview.preview, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(preview.width, 110);
  EXPECT_EQ(preview.height, 60);
  // With several pages no single item is kept; compare the one named symbol further down, which
  // is.
  EXPECT_FALSE(preview.cachedItem);
  // RDW_UPDATENOW paints before the call returns, so the screen is complete when it is compared
  // with the reference picture.
  RedrawWindow(preview.dialog, nullptr, 0,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(preview.preview, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/printing/mediaitem.png"),
            "");
}

TEST_F(MediaPreviewTest, ABitmapIsOneItemThroughTheBitmapImport) {
  // A 2 by 2 bitmap of 24 bits: red, white / white, red.
  std::string bmp = "BM";
  // Appends the low byte first, as bitmap headers need: 2835 is 0x0B13 and becomes 13 0B 00 00.
  const auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp += char((v >> (8 * i)) & 0xFF);
  };
  const auto le16 = [&](uint16_t v) {
    bmp += char(v & 0xFF);
    bmp += char(v >> 8);
  };
  // The file size: 14 bytes of file header, 40 of info header and 16 of pixels make 70. The pixels
  // start after both headers, at 54.
  le32(14 + 40 + 16);
  le32(0);
  le32(14 + 40);
  le32(40);
  le32(2);
  le32(2);
  le16(1);
  le16(24);
  le32(0);
  le32(16);
  le32(2835);
  le32(2835);
  le32(0);
  le32(0);
  // Two pixels of 3 bytes make 6, and rows are padded to a multiple of 4, hence 8 bytes a row and
  // 16 for both. Colours are stored blue first, so 00 00 FF is red.
  for (int row = 0; row < 2; ++row) bmp += std::string("\0\0\xFF\xFF\xFF\xFF\0\0", 8);
  PutFile("C:\\DOT.BMP", bmp);
  std::unique_ptr<CMediaFileHolder> holder;
  ASSERT_EQ(OpenMediaFile("C:\\DOT.BMP", 7, holder), 1);
  EXPECT_EQ(holder->GetItemCount(), 1);
  EXPECT_NE(holder->GetItem(0, nullptr, 0), nullptr);
}

// A second name turns the preview from pages to one symbol: a single entry, with the symbol kept
// in cachedItem and its name in keptName.
TEST_F(MediaPreviewTest, OneNamedSymbolIsTheOnlyEntry) {
  WriteDrawing("C:\\NAMED.DRW",
               {{{"Dot", 0, false, {0, 0, 10, 10}}, {"Dot", 0, false, {0, 0, 20, 20}}}});
  preview.fileName = "C:\\NAMED.DRW";
  preview.secondName = "Dot";
  preview.kind = 1;
  preview.value = 1;
  CMediaPreviewInit(preview);
  EXPECT_EQ(SendMessage(preview.preview, LB_GETCOUNT, 0, 0), 1);
  EXPECT_TRUE(preview.cachedItem);
  EXPECT_EQ(preview.keptName, "Dot");
  // Built by hand and drawn without the list's own painting, because the test wants to see what
  // DrawMediaItem leaves in the struct: it clears both the action and the selected state.
  DRAWITEMSTRUCT item{};
  item.itemID = 0;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = ODS_SELECTED;
  item.hDC = GetDC(preview.preview);
  DrawMediaItem(preview, item);
  ReleaseDC(preview.preview, item.hDC);
  EXPECT_EQ(item.itemAction, 0u);
  EXPECT_EQ(item.itemState, 0u);
}

}  // namespace
}  // namespace catalog
