/*
 * Exercises a page in memory: its default setup, its layer array and how it is copied. The tests
 * build pages by appending layers whose symbol lists hold shared, reference-counted symbols, then
 * compare copies with the source. Copying makes new layers but shares the symbols, so reference
 * counts show who still holds one. The last test repeats copying while pool allocations are made
 * to fail one position at a time.
 */
#include "document/page.h"

#include <gtest/gtest.h>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/tests/docfixtures.h"
#include "platform/platform.h"

namespace document {
namespace {

void ExpectRect(const geometry::BoundsL& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST(PageSetupTest, DefaultIsLetterWithHalfInchMargins) {
  CPage page;
  const PageSetup& s = page.Setup();
  EXPECT_EQ(s.width, 215900);
  EXPECT_EQ(s.height, 279400);
  EXPECT_EQ(s.orientation, ORIENT_PORTRAIT);
  EXPECT_EQ(s.custom, 0);
  ExpectRect(s.printable, 12700, 12700, 203200, 266700);
  EXPECT_EQ(page.LayerCount(), 0u);
  EXPECT_EQ(page.CurrentLayer(), -1);
  EXPECT_EQ(page.HeaderFields().index, -1);
  EXPECT_FALSE(page.HasTransform());
  EXPECT_TRUE(page.IsShown());
}

// Height stays at the default in each case, so the flag answers to orientation, width or printable
// area. One unit is enough: a bottom of 266701 against 266700 gives custom = 1.
TEST(PageSetupTest, CustomFlagMarksAnyDifference) {
  const PageSetup reference = DefaultPageSetup();
  struct Case {
    uint16_t orientation;
    int32_t width;
    geometry::BoundsL printable;
    uint16_t custom;
  };
  const Case cases[] = {
      {ORIENT_PORTRAIT, kDefaultPageWidth, kDefaultPrintable, 0},
      {ORIENT_LANDSCAPE, kDefaultPageWidth, kDefaultPrintable, 1},
      {ORIENT_PORTRAIT, kDefaultPageWidth + 1, kDefaultPrintable, 1},
      {ORIENT_PORTRAIT, kDefaultPageWidth, {12700, 12700, 203200, 266701}, 1},
  };
  for (const Case& c : cases) {
    PageSetup target;
    SetPageSetup(c.orientation, c.width, kDefaultPageHeight, c.printable, reference, target);
    EXPECT_EQ(target.custom, c.custom);
    EXPECT_EQ(target.orientation, c.orientation);
    EXPECT_EQ(target.width, c.width);
  }
}

TEST(PageTest, CopiesCopyLayersAndShareSymbols) {
  CPage page(3, 4, 5);
  auto layer = std::make_unique<CLayer>();
  CGroupSymbol* s = test::RectSymbol({0, 0, 10, 10});
  // The test never releases s itself. The count of 1 left after the copy is gone is the one held
  // by this list.
  layer->Symbols().InsertSharedInList(nullptr, s);
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  // A null layer is accepted and takes up an index, and the copy has to keep the gap so that later
  // indexes still match.
  ASSERT_TRUE(page.AppendLayer(nullptr));
  page.SetCurrentLayer(0);
  page.SetPageTransform({2, 0, 0, 2, 0, 0});
  page.HeaderFields().values[2] = 9;
  {
    CPage copy(page);
    ASSERT_EQ(copy.LayerCount(), 2u);
    EXPECT_NE(copy.LayerAt(0), page.LayerAt(0));
    EXPECT_EQ(copy.LayerAt(1), nullptr);
    EXPECT_EQ(SharedList<CSymbol>::GetAt(copy.LayerAt(0)->Symbols().GetHeadPosition()), s);
    EXPECT_EQ(s->RefCount(), 2);
    EXPECT_EQ(copy.CurrentLayer(), 0);
    EXPECT_TRUE(copy.HasTransform());
    EXPECT_EQ(copy.PageTransform().m11, 2);
    EXPECT_EQ(copy.HeaderFields().word, 3);
    EXPECT_EQ(copy.HeaderFields().values[2], 9);
  }
  EXPECT_EQ(s->RefCount(), 1);
}

TEST(PageTest, LayerArrayOperations) {
  CPage page;
  ASSERT_TRUE(page.AppendLayer(std::make_unique<CLayer>()));
  ASSERT_TRUE(page.InsertLayer(0, std::make_unique<CLayer>()));
  // An index past the end is accepted, not refused: 99 on a page of two layers gives a third.
  ASSERT_TRUE(page.InsertLayer(99, std::make_unique<CLayer>()));
  EXPECT_EQ(page.LayerCount(), 3u);
  const CLayer* second = page.LayerAt(1);
  EXPECT_EQ(page.IndexOfLayer(second), 1);
  EXPECT_EQ(page.IndexOfLayer(nullptr), -1);
  std::unique_ptr<CLayer> taken = page.RemoveLayer(1);
  EXPECT_EQ(taken.get(), second);
  EXPECT_EQ(page.LayerCount(), 2u);
  EXPECT_EQ(page.RemoveLayer(5), nullptr);
  EXPECT_EQ(page.LayerAt(5), nullptr);
  // Every layer visited by a callback that never stops finds none.
  auto none = [](CLayer*, int) -> int16_t { return 1; };
  EXPECT_EQ((FindArrayElement<CLayer, int>(none, 0, page.Layers())), nullptr);
  // A return of 0 stops the search and yields that element, so this callback finds the first
  // layer.
  auto first = [](CLayer*, int) -> int16_t { return 0; };
  EXPECT_EQ((FindArrayElement<CLayer, int>(first, 0, page.Layers())), page.LayerAt(0));
}

TEST(PageTest, CopiesFailWholeWhenMemoryRunsOut) {
  CPageListPart pages;
  auto page = std::make_unique<CPage>();
  for (int l = 0; l < 2; ++l) {
    auto layer = std::make_unique<CLayer>();
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(layer->Symbols().InsertSharedInList(nullptr, test::RectSymbol({0, 0, 1, 1})),
                nullptr);
    }
    ASSERT_TRUE(page->AppendLayer(std::move(layer)));
  }
  ASSERT_TRUE(pages.AppendPage(std::move(page)));
  const uint32_t symbols = CountPageSymbols(*pages.PageAt(0));
  int failures = 0;
  // The fault is armed anew before each copy, so n counts from the start of that copy. A result
  // must be null or hold the full symbol count; a page with some symbols lost is not allowed.
  for (int n = 1; n <= 16; ++n) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    std::unique_ptr<CPage> copy = CopyPage(*pages.PageAt(0));
    platform::ClearFaults();
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    std::unique_ptr<CDocumentPart> list = pages.Clone();
    platform::ClearFaults();
    failures += !copy + !list;
    if (copy) {
      EXPECT_EQ(CountPageSymbols(*copy), symbols) << n;
    }
    if (list) {
      EXPECT_EQ(CountPageSymbols(*static_cast<CPageListPart&>(*list).PageAt(0)), symbols) << n;
    }
  }
  // Without this the test would also pass if no fault ever struck a copy.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace document
