// The items of a subject: which items a file entry gives, their order and paths, and their
// previews with the thumbnail files that keep them.
#include "catalog/catalogitem.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalog/catalogdata.h"
#include "catalog/catalogsettings.h"
#include "catalog/mediafile.h"
#include "catalog/tests/catalogdrawings.h"
#include "catalog/tests/catalogfixture.h"
#include "foundation/filelib.h"
#include "foundation/taskregistry.h"
#include "graphics/bitmapref.h"
#include "graphics/offscreencontext.h"
#include "graphics/stockattributes.h"
#include "nativefile/drawingfile.h"

namespace catalog {
namespace {

using namespace fixtures;

// Follows catalog entries on their way to sorted, labelled items and then to small previews backed
// by thumbnail files. Each test starts with a new catalog in C:\CLIPART whose one subject,
// "Shapes", is the current view. AddFile puts entries into it, Items() turns them into items, and
// Pixels() renders a preview as text so that two pictures can be compared with a plain string
// comparison. The task registry and the file handlers are set up before the catalog is opened, and
// TearDown goes backwards: cache, catalog, registry, base fixture.
class CatalogItemTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    ASSERT_TRUE(foundation::MakeDirectory("C:\\CLIPART"));
    // This setting is what AMissingFileIsLookedForInTheMediaDirectory depends on: files not found
    // at their own path are looked for below this directory.
    foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, "Media",
                                    "C:\\CLIPART");
    catalog = std::make_unique<CatalogData>();
    catalog->OpenCatalogFile(LOCATION_LOCAL, "C:\\CLIPART\\VIVIZA.INI");
    ASSERT_TRUE(catalog->AddSubject("Shapes"));
  }
  void TearDown() override {
    // The fixture does not own the thumbnail cache, so it is emptied by hand; a picture left in it
    // could otherwise reach the next test.
    ClearThumbnailCache();
    catalog.reset();
    foundation::DestroyTaskRegistry(m_registry);
    CatalogTest::TearDown();
  }
  // Makes catalog entries only, so the path need not exist on disk, as with PLAIN.DRW. Symbols are
  // attached through the index that the file entry got. Failures are reported without stopping the
  // test, so a negative index can be returned.
  int16_t AddFile(const char* path, uint16_t type, std::vector<const char*> symbols = {}) {
    const int16_t file = catalog->AddFileToSubject(path, "", type, catalog->view.index, "", "");
    EXPECT_GE(file, 0) << path;
    for (const char* name : symbols)
      EXPECT_GE(catalog->AddSymbolToFile(name, catalog->view.index, file, "", ""), 0);
    return file;
  }
  std::vector<std::string> Labels(const std::vector<std::unique_ptr<CatalogItem>>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(ItemLabel(*item));
    return out;
  }
  // An entry may append one item, several or none, so the sort has to wait until all entries are
  // gathered. The order runs across files: Moon from A.DRW lands between BELL.WAV and PLAIN.DRW.
  std::vector<std::unique_ptr<CatalogItem>> Items() {
    std::vector<std::unique_ptr<CatalogItem>> items;
    for (int16_t i = 0; i < int16_t(catalog->view.subject.files.size()); ++i)
      AddFileEntryItems(*catalog, i, items);
    SortItems(items);
    return items;
  }
  // The picture drawn on a 58-pixel square: its pixels row by row as "RRGGBB " texts.
  static std::string Pixels(const graphics::ImageRef& image) {
    // A missing picture gives an empty text, which callers tell from a drawn one with empty().
    if (!image.image) return {};
    HDC screen = GetDC(0);
    graphics::CRenderContext reference;
    EXPECT_TRUE(reference.InitFromDC(screen));
    graphics::COffscreenContext ctx;
    EXPECT_TRUE(ctx.InitOffscreen(reference, kPreviewSize, kPreviewSize));
    // With both matrices at identity one unit is one pixel, so the rectangle from 0 to
    // kPreviewSize covers the bitmap exactly.
    ctx.SetViewToDevice(geometry::kIdentityMatrix);
    ctx.SetWorldToView(geometry::kIdentityMatrix);
    EXPECT_TRUE(ctx.DrawImage({0, 0, kPreviewSize, kPreviewSize}, image, nullptr, SRCCOPY));
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap handed out here belongs to this function, which deletes it below.
    HBITMAP bitmap = ctx.ResizeOffscreen(false);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::string out;
    for (int y = 0; y < kPreviewSize; ++y)
      for (int x = 0; x < kPreviewSize; ++x) out += std::to_string(GetPixel(dc, x, y)) + " ";
    // The bitmap is selected out of the DC first, since GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(0, screen);
    return out;
  }
  static bool Blank(const std::string& pixels) {
    return pixels.find_first_not_of("12632256 ") == std::string::npos;
  }

  // Held by pointer so that TearDown can destroy the catalog while the task registry still exists.
  std::unique_ptr<CatalogData> catalog;

 private:
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(CatalogItemTest, ADrawingWithNamedSymbolsShowsItsSymbolsOnly) {
  WriteNamedDrawing("C:\\CLIPART\\A.DRW", {"Sun", "Moon", "Star"});
  AddFile("C:\\CLIPART\\A.DRW", 2, {"Sun", "Moon", "Star"});
  AddFile("C:\\CLIPART\\PLAIN.DRW", 2);
  AddFile("C:\\CLIPART\\BELL.WAV", 13);
  const auto items = Items();
  // A.DRW contributes three items and none for itself, while each file without symbols contributes
  // one under its own name.
  EXPECT_EQ(Labels(items),
            (std::vector<std::string>{"BELL.WAV", "Moon", "PLAIN.DRW", "Star", "Sun"}));
  EXPECT_TRUE(items[1]->IsSymbolItem());
  // A symbol has no file of its own, so its path is that of the drawing holding it.
  EXPECT_EQ(ItemPath(*items[1]), "C:\\CLIPART\\A.DRW");
}

TEST_F(CatalogItemTest, InSearchResultsOnlyMatchedItemsShow) {
  AddFile("C:\\CLIPART\\A.DRW", 2, {"Sun", "Moon"});
  catalog->view.subject.files[0].match = 1;
  // Symbols keep the order in which they were added, so index 1 is Moon. Sun stays unmatched and
  // gives no item.
  catalog->view.subject.files[0].symbols[1].match = 1;
  const int16_t own = catalog->view.index;
  // An index equal to the subject count, one past the last subject, marks the view as search
  // results. The matched file then shows beside its matched symbol, unlike in an ordinary view.
  catalog->view.index = catalog->SubjectCount();
  EXPECT_EQ(Labels(Items()), (std::vector<std::string>{"A.DRW", "Moon"}));
  catalog->view.index = own;
}

TEST_F(CatalogItemTest, AMissingFileIsLookedForInTheMediaDirectory) {
  AddFile("C:\\ELSEWHERE\\cat.wmf", 6);
  // A symbol index of -1 stands for the file itself.
  CatalogItem item(*catalog, 0, -1);
  // Only the name is kept from the stored path, in capitals. No CAT.WMF was created there either,
  // so the returned path does not prove that the file exists.
  EXPECT_EQ(ItemPath(item), "C:\\CLIPART\\PICTURES\\CAT.WMF");
  EXPECT_EQ(ItemLabel(item), "CAT.WMF");
  EXPECT_EQ(ItemLabel(item, true), "C:\\CLIPART\\PICTURES\\CAT.WMF");
}

TEST_F(CatalogItemTest, APreviewIsBuiltOnceAndKeptInAThumbnailFile) {
  WriteNamedDrawing("C:\\CLIPART\\A.DRW", {"Sun"});
  AddFile("C:\\CLIPART\\A.DRW", 2, {"Sun"});
  std::string first, thumbnail;
  {
    // The inner scope destroys this item and its preview, so the next item cannot borrow the
    // picture from it.
    CatalogItem item(*catalog, 0, 0);
    ASSERT_TRUE(BuildItemPreview(item));
    first = Pixels(item.preview);
    thumbnail = ItemThumbnailPath(item);
  }
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(Blank(first));
  ASSERT_FALSE(thumbnail.empty());
  EXPECT_EQ(thumbnail.substr(0, 18), "C:\\CLIPART\\THUMBS\\");
  ASSERT_TRUE(foundation::FileExists(thumbnail.c_str()));
  // The next item of the same symbol reads the picture from the file.
  ClearThumbnailCache();
  {
    CatalogItem again(*catalog, 0, 0);
    ASSERT_TRUE(BuildItemPreview(again));
    EXPECT_EQ(Pixels(again.preview), first);
  }
  // A deleted thumbnail is built again under its name.
  ASSERT_TRUE(foundation::DeleteFileByName(thumbnail.c_str()));
  // With file and cache both gone, only the drawing itself can supply the picture.
  ClearThumbnailCache();
  CatalogItem rebuilt(*catalog, 0, 0);
  ASSERT_TRUE(BuildItemPreview(rebuilt));
  EXPECT_EQ(ItemThumbnailPath(rebuilt), thumbnail);
  EXPECT_TRUE(foundation::FileExists(thumbnail.c_str()));
}

TEST_F(CatalogItemTest, AThumbnailThatIsNoDrawingGivesNoPreview) {
  ASSERT_TRUE(foundation::MakeDirectory("C:\\CLIPART\\THUMBS"));
  PutFile("C:\\CLIPART\\THUMBS\\BAD.THM", "RIFF\x10\0\0\0junkjunkjunkjunk");
  graphics::ImageRef picture;
  // A file that is not a drawing and a file that does not exist end the same way, with a false
  // result.
  EXPECT_FALSE(ReadThumbnail("C:\\CLIPART\\THUMBS\\BAD.THM", -1, picture));
  EXPECT_FALSE(ReadThumbnail("C:\\CLIPART\\THUMBS\\NONE.THM", -1, picture));
  // A sound has nothing to draw: no preview, and no thumbnail written.
  AddFile("C:\\CLIPART\\BELL.WAV", 13);
  // The sound file is put in place so that the missing preview is not due to a missing file.
  PutFile("C:\\CLIPART\\BELL.WAV", "RIFF");
  CatalogItem sound(*catalog, 0, -1);
  EXPECT_FALSE(BuildItemPreview(sound));
  EXPECT_TRUE(ItemThumbnailPath(sound).empty());
}

TEST_F(CatalogItemTest, APictureOfTheCellsSizeIsCopiedAsItIs) {
  WriteNamedDrawing("C:\\CLIPART\\A.DRW", {"Sun"});
  AddFile("C:\\CLIPART\\A.DRW", 2, {"Sun"});
  CatalogItem item(*catalog, 0, 0);
  ASSERT_TRUE(BuildItemPreview(item));
  // Pixels() draws with the ordinary DrawImage, which makes this the reference for
  // DrawThumbnailImage below.
  const std::string drawn = Pixels(item.preview);
  // Drawn again into a square of its own size, every pixel stays; into a smaller one it is
  // stretched.
  HDC screen = GetDC(0);
  graphics::CRenderContext reference;
  ASSERT_TRUE(reference.InitFromDC(screen));
  graphics::COffscreenContext ctx;
  ASSERT_TRUE(ctx.InitOffscreen(reference, kPreviewSize, kPreviewSize));
  ctx.SetViewToDevice(geometry::kIdentityMatrix);
  ctx.SetWorldToView(geometry::kIdentityMatrix);
  EXPECT_NE(DrawThumbnailImage(ctx, {0, 0, kPreviewSize, kPreviewSize}, item.preview), 0);
  HBITMAP bitmap = ctx.ResizeOffscreen(false);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::string copied;
  for (int y = 0; y < kPreviewSize; ++y)
    for (int x = 0; x < kPreviewSize; ++x) copied += std::to_string(GetPixel(dc, x, y)) + " ";
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  EXPECT_EQ(copied, drawn);
  EXPECT_EQ(DrawThumbnailImage(ctx, {0, 0, 10, 10}, graphics::ImageRef()), 0);
}

// An image fitted into the square centred in its rectangle, keeping its proportions.
TEST_F(CatalogItemTest, AFittedImageKeepsItsProportionsCentredInTheSquareOfTheRectangle) {
  // In the first case the rectangle is 40 by 20, so the square has side 20 and spans 10 to 30 both
  // ways. A 4 by 2 image fills its width and gets height 10, centred at 15 to 25. In the fifth
  // case a 1 by 3 image in a square of 30 gets width 10, at 10 to 20.
  const struct {
    int32_t iw, ih;
    geometry::BoundsL rect, fitted;
  } cases[] = {
      {4, 2, {0, 10, 40, 30}, {10, 15, 30, 25}},  // wide rectangle, wide image
      {2, 4, {10, 0, 30, 40}, {15, 10, 25, 30}},  // high rectangle, high image
      {3, 3, {0, 0, 40, 40}, {0, 0, 40, 40}},     // square into square
      {4, 2, {0, 0, 20, 40}, {0, 15, 20, 25}},    // wide image into a high rectangle
      {1, 3, {0, 0, 30, 30}, {10, 0, 20, 30}},    // a third of the width, truncated
      {3, 1, {0, 0, 31, 30}, {0, 10, 31, 20}},    // an odd difference: no move, the width spanned
  };
  for (const auto& c : cases) {
    const geometry::BoundsL r = FittedImageRect(c.rect, c.iw, c.ih);
    EXPECT_EQ(std::vector<int32_t>({r.left, r.top, r.right, r.bottom}),
              std::vector<int32_t>({c.fitted.left, c.fitted.top, c.fitted.right, c.fitted.bottom}))
        << c.iw << "x" << c.ih;
  }
  // Without an image nothing is drawn.
  HDC screen = GetDC(0);
  graphics::CRenderContext ctx;
  ASSERT_TRUE(ctx.InitFromDC(screen));
  EXPECT_EQ(DrawFittedImage(ctx, {0, 0, 10, 10}, graphics::ImageRef()), 0);
  ReleaseDC(0, screen);
}

}  // namespace
}  // namespace catalog
