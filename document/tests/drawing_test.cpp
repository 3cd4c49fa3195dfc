/*
 * Checks the drawing's tree of parts, page lists, pages and layers: lookup by role, creation on
 * demand, cloning, symbol counting and release of held objects. GetViewPage and GetViewLayer fill
 * in a DrawingPosition and create what the drawing lacks, so the tests call them repeatedly to
 * show that nothing is made twice. Null entries are legal in the part, page, layer and symbol
 * lists, and the code that walks them has to step over them.
 */
#include "document/drawing.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/tests/docfixtures.h"
#include "platform/platform.h"

namespace document {
namespace {

// Role 0 leaves the property unset, which gives a list that FindPageList matches for neither role.
std::unique_ptr<CPageListPart> PageList(int16_t role) {
  auto list = std::make_unique<CPageListPart>();
  if (role) {
    EXPECT_EQ(list->Props().SetProperty(PROP_PAGELIST_ROLE, role), 1);
  }
  return list;
}

TEST(DrawingTest, FindPageListNeedsTheRole) {
  CDrawing drawing;
  EXPECT_TRUE(drawing.Props().IsShown());
  ASSERT_TRUE(drawing.AppendPart(std::make_unique<CDocumentPart>(PARTKIND_RAW)));
  ASSERT_TRUE(drawing.AppendPart(nullptr));
  ASSERT_TRUE(drawing.AppendPart(PageList(0)));
  EXPECT_EQ(FindPageList(drawing, PAGELIST_PAGES), nullptr);
  EXPECT_EQ(FindPageList(drawing, PAGELIST_MASTER), nullptr);
  ASSERT_TRUE(drawing.AppendPart(PageList(PAGELIST_MASTER)));
  ASSERT_TRUE(drawing.AppendPart(PageList(PAGELIST_PAGES)));
  // The null part and the list without a role keep their places, so the master list is at index 3
  // and the ordinary one at index 4.
  EXPECT_EQ(FindPageList(drawing, PAGELIST_MASTER), drawing.Parts()[3].get());
  EXPECT_EQ(FindPageList(drawing, PAGELIST_PAGES), drawing.Parts()[4].get());
  EXPECT_EQ(FindPageList(drawing, PAGELIST_PAGES)->Role(), PAGELIST_PAGES);
}

TEST(DrawingTest, FirstPageAndLayerAreMadeOnce) {
  CDrawing drawing;
  DrawingPosition position;
  EXPECT_EQ(GetViewPage(position), nullptr);
  position.drawing = &drawing;
  CPage* page = GetViewPage(position);
  ASSERT_NE(page, nullptr);
  // The drawing got its ordinary page list, holding the one page.
  CPageListPart* list = FindPageList(drawing, PAGELIST_PAGES);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->PageCount(), 1u);
  // Making the first page does not make it current: the index stays -1, so check it before using
  // it to fetch a page.
  EXPECT_EQ(list->CurrentPage(), -1);
  EXPECT_EQ(GetViewPage(position), page);
  // This position knows only the drawing, so the page has to be found through the drawing's list
  // and not through pointers kept from the earlier call.
  DrawingPosition again{&drawing};
  EXPECT_EQ(GetViewPage(again), page);
  EXPECT_EQ(list->PageCount(), 1u);

  CLayer* layer = GetViewLayer(position);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(page->LayerCount(), 1u);
  EXPECT_EQ(GetViewLayer(position), layer);
  EXPECT_EQ(GetViewLayer(again), layer);
  EXPECT_EQ(page->LayerCount(), 1u);
}

TEST(DrawingTest, FirstPageSurvivesFailedAllocations) {
  // Each round fails a different allocation on the way to the first layer. Where the nth
  // allocation is not reached, the first call succeeds and the retry is skipped.
  for (int n = 1; n <= 6; ++n) {
    CDrawing drawing;
    DrawingPosition position{&drawing};
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    CLayer* layer = GetViewLayer(position);
    platform::ClearFaults();
    if (!layer) {
      // Keeps the page list and page reached before the failure and resets the rest. The retry has
      // to carry on from there; starting over would leave a second list or page, which the counts
      // below would show.
      position = DrawingPosition{&drawing, position.pageList, position.page};
      layer = GetViewLayer(position);
    }
    ASSERT_NE(layer, nullptr) << n;
    CPageListPart* list = FindPageList(drawing, PAGELIST_PAGES);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->PageCount(), 1u);
    EXPECT_EQ(list->PageAt(0)->LayerCount(), 1u);
    size_t lists = 0;
    for (const auto& part : drawing.Parts()) lists += part && part->Kind() == PARTKIND_PAGELIST;
    EXPECT_EQ(lists, 1u);
  }
}

TEST(DrawingTest, PartsCopyTheirRawBytes) {
  CDocumentPart raw(PARTKIND_RAW, 7);
  raw.SetChunkId(0x67646964);
  raw.SetRawOffset(100);
  raw.RawData() = {1, 2, 3};
  ASSERT_EQ(raw.Props().SetProperty(40, 5), 1);
  std::unique_ptr<CDocumentPart> copy = raw.Clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Kind(), PARTKIND_RAW);
  EXPECT_EQ(copy->SubKind(), 7u);
  EXPECT_EQ(copy->ChunkId(), 0x67646964u);
  EXPECT_EQ(copy->RawOffset(), 100u);
  EXPECT_EQ(copy->RawSize(), 3u);
  // Different addresses prove that the bytes were copied; a shared buffer would let a change to
  // one part show in the other.
  EXPECT_NE(copy->RawData().data(), raw.RawData().data());
  int16_t v = 0;
  EXPECT_EQ(copy->Props().GetProperty(40, v), 1);
  EXPECT_EQ(v, 5);

  CPageListPart pages;
  ASSERT_TRUE(pages.AppendPage(std::make_unique<CPage>()));
  ASSERT_TRUE(pages.AppendPage(nullptr));
  pages.SetCurrentPage(0);
  std::unique_ptr<CDocumentPart> pagesCopy = pages.Clone();
  auto* p = static_cast<CPageListPart*>(pagesCopy.get());
  ASSERT_EQ(p->PageCount(), 2u);
  EXPECT_NE(p->PageAt(0), pages.PageAt(0));
  // The clone keeps the null page as an entry, so page indices mean the same in both lists.
  EXPECT_EQ(p->PageAt(1), nullptr);
  EXPECT_EQ(p->CurrentPage(), 0);
}

TEST(DrawingTest, CountPageSymbolsCountsNestedSymbols) {
  CPage page;
  auto layer = std::make_unique<CLayer>();
  layer->Symbols().InsertSharedInList(nullptr, test::RectSymbol({0, 0, 1, 1}));
  auto* picture = new CMetafileSymbol();
  EXPECT_TRUE(picture->AppendChild(test::RectSymbol({0, 0, 1, 1})));
  EXPECT_TRUE(picture->AppendChild(test::RectSymbol({0, 0, 1, 1})));
  layer->Symbols().InsertSharedInList(nullptr, picture);
  layer->Symbols().InsertSharedInList(nullptr, nullptr);
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  ASSERT_TRUE(page.AppendLayer(nullptr));
  // One plain rectangle, the picture itself and its two children make 4; the null symbol and the
  // null layer add nothing.
  EXPECT_EQ(CountPageSymbols(page), 4u);
}

TEST(DrawingTest, LoadedDrawingsReleaseWhatTheyHold) {
  auto* held = new CMetafileSymbol();
  foundation::SharedRef<CSymbol> mine(held);
  {
    CLoadedDrawing loaded;
    loaded.HeldObjects().emplace_back(held);
    // One reference belongs to mine and one to the loaded drawing. DestroyDrawing gives up the
    // second, and the destructor does the same for the object added again afterwards.
    EXPECT_EQ(held->RefCount(), 2);
    loaded.DestroyDrawing();
    EXPECT_EQ(held->RefCount(), 1);
    loaded.HeldObjects().emplace_back(held);
  }
  EXPECT_EQ(held->RefCount(), 1);
}

}  // namespace
}  // namespace document
