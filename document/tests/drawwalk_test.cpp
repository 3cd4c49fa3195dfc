/*
 * Runs the drawing walk from page to layer to symbol and checks what is skipped, in which order
 * symbols are drawn and how an abort travels back up. Each rectangle carries its own red byte, so
 * FillReds() reads back the exact sequence that reached the device. Enumerate gives 1 even when
 * nothing was drawn and 0 when the abort hook stopped the walk.
 */
#include "document/drawwalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/tests/docfixtures.h"
#include "foundation/taskregistry.h"

namespace document {
namespace {

using foundation::SharedRef;
using geometry::BoundsL;

// The progress handler and the abort hook are plain functions without a context of their own, so
// their counters are globals, and SetUp zeroes them for each test.
int g_progressCalls = 0;
void CountProgress() {
  ++g_progressCalls;
}

int g_abortCalls = 0;
int g_abortAt = 0;
// Answers 0, which stops the walk, from call number g_abortAt onwards. Left at 0 it would stop at
// the first call, so a test sets the limit before walking.
int16_t AbortAfter(graphics::CRenderContext*) {
  return ++g_abortCalls >= g_abortAt ? 0 : 1;
}

class DrawWalkTest : public test::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    g_progressCalls = 0;
    g_abortCalls = 0;
    g_abortAt = 0;
    foundation::CreateTaskRegistry(m_registry);
    ASSERT_TRUE(m_registry);
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  // A layer of n rectangles, each tagged by its fill: symbol i is filled with red byte
  // first + i and stands at x = 20 i.
  std::unique_ptr<CLayer> Layer(int n, uint8_t first) {
    auto layer = std::make_unique<CLayer>();
    for (int i = 0; i < n; ++i) {
      CGroupSymbol* s = test::RectSymbol({20 * i, 0, 20 * i + 10, 10});
      auto fill = test::RedFill(static_cast<uint8_t>(first + i));
      s->SetAttr3(fill.get(), 0);
      // A null position appends, so the list order, and with it the front-to-back order, follows
      // the tags.
      layer->Symbols().InsertSharedInList(nullptr, s);
    }
    return layer;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(DrawWalkTest, HiddenAndNonPrintingLayers) {
  auto hidden = Layer(2, 1);
  hidden->Props().SetProperty(PROP_SHOWN, 0);
  EXPECT_EQ(hidden->Enumerate(ctx, 0), 1);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(hidden->Enumerate(ctx, WALK_HIDDEN), 1);
  EXPECT_EQ(FillReds(), (std::vector<uint8_t>{1, 2}));

  drawn.clear();
  auto noPrint = Layer(1, 5);
  noPrint->Props().SetProperty(PROP_LAYER_SKIP, -1);
  // The property alone does not hide the layer: it counts only together with WALK_SKIP_NOPRINT,
  // and the walk without that flag below draws it.
  EXPECT_EQ(noPrint->Enumerate(ctx, WALK_SKIP_NOPRINT), 1);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(noPrint->Enumerate(ctx, 0), 1);
  EXPECT_EQ(FillReds(), std::vector<uint8_t>{5});

  // Pages pay no attention to property 13.
  drawn.clear();
  CPage page;
  page.Props().SetProperty(PROP_LAYER_SKIP, -1);
  ASSERT_TRUE(page.AppendLayer(Layer(1, 7)));
  EXPECT_EQ(page.Enumerate(ctx, WALK_SKIP_NOPRINT), 1);
  EXPECT_EQ(FillReds(), std::vector<uint8_t>{7});
}

TEST_F(DrawWalkTest, BackToFrontDrawsTheLastFirst) {
  CPage page;
  ASSERT_TRUE(page.AppendLayer(Layer(2, 1)));
  ASSERT_TRUE(page.AppendLayer(nullptr));
  ASSERT_TRUE(page.AppendLayer(Layer(2, 10)));
  EXPECT_EQ(page.Enumerate(ctx, 0), 1);
  EXPECT_EQ(FillReds(), (std::vector<uint8_t>{1, 2, 10, 11}));
  drawn.clear();
  EXPECT_EQ(page.Enumerate(ctx, WALK_BACK_TO_FRONT), 1);
  // The flag reverses both levels, the layers of the page and the symbols within each layer;
  // reversing the layers alone would give 10, 11, 1, 2.
  EXPECT_EQ(FillReds(), (std::vector<uint8_t>{11, 10, 2, 1}));
}

TEST_F(DrawWalkTest, AnAbortStopsEveryLevel) {
  CPage page;
  ASSERT_TRUE(page.AppendLayer(Layer(2, 1)));
  ASSERT_TRUE(page.AppendLayer(Layer(3, 10)));
  g_abortAt = 3;
  ctx.SwapHookField(&AbortAfter);
  EXPECT_EQ(page.Enumerate(ctx, 0), 0);
  // The hook is asked after a symbol is drawn: its third call answers 0 once red 10 is out, so 11
  // and 12 are never reached.
  EXPECT_EQ(FillReds(), (std::vector<uint8_t>{1, 2, 10}));
  ctx.SwapHookField(nullptr);
  // The transform stack has to be balanced after an abort too, or later drawing would be
  // displaced.
  EXPECT_EQ(ctx.Transform().TransformCount(), 0);
}

TEST_F(DrawWalkTest, CulledSymbolsStillReportProgress) {
  foundation::RegisterHandlerAs<SymbolProgressHandler>(kSymbolProgressKey, &CountProgress);
  auto layer = Layer(4, 1);
  // The clip meets the first symbol only.
  ctx.SetClipRectWorld({0, 0, 5, 5});
  // Four symbols never reach 100 calls, so here the hook only counts.
  g_abortAt = 100;
  ctx.SwapHookField(&AbortAfter);
  EXPECT_EQ(layer->Enumerate(ctx, 0), 1);
  EXPECT_EQ(FillReds(), std::vector<uint8_t>{1});
  EXPECT_EQ(g_progressCalls, 4);
  EXPECT_EQ(g_abortCalls, 4);
  ctx.SwapHookField(nullptr);
  foundation::RegisterHandler(kSymbolProgressKey, nullptr);
}

TEST_F(DrawWalkTest, CullingUsesTheObjectTransform) {
  auto layer = Layer(1, 1);
  ctx.SetClipRectWorld({1000, 0, 1010, 10});
  EXPECT_EQ(layer->Enumerate(ctx, 0), 1);
  EXPECT_TRUE(drawn.empty());
  // The clip is in world coordinates. Moving by 1000 puts the rectangle from 0..10 to 1000..1010,
  // inside the clip; culling by the untransformed bounds would still drop it.
  ASSERT_EQ(ctx.PushTransform({1, 0, 0, 1, 1000, 0}), 1);
  EXPECT_EQ(layer->Enumerate(ctx, 0), 1);
  EXPECT_EQ(FillReds(), std::vector<uint8_t>{1});
  ctx.PopTransform();
}

TEST_F(DrawWalkTest, HiddenSymbolsAndOverprint) {
  auto layer = Layer(2, 1);
  // The list hands out const symbols, so the cast is needed to change this one in place.
  auto* second = const_cast<CSymbol*>(
      SharedList<CSymbol>::GetAt(SharedList<CSymbol>::Next(layer->Symbols().GetHeadPosition())));
  second->SetShown(0);
  second->Props().SetProperty(PROP_OVERPRINT, 3);
  EXPECT_EQ(layer->Enumerate(ctx, 0), 1);
  EXPECT_EQ(FillReds(), std::vector<uint8_t>{1});
  // A skipped symbol must not leave its overprint setting on the device; 3 arrives only when
  // WALK_HIDDEN draws it.
  EXPECT_EQ(Device().lastOverprint, 0);
  EXPECT_EQ(layer->Enumerate(ctx, WALK_HIDDEN), 1);
  EXPECT_EQ(Device().lastOverprint, 3);
}

TEST_F(DrawWalkTest, DrawLayerTopDrawsTheLastSymbolsAndTheLayersAbove) {
  CPage page;
  ASSERT_TRUE(page.AppendLayer(Layer(1, 1)));
  ASSERT_TRUE(page.AppendLayer(Layer(3, 10)));
  ASSERT_TRUE(page.AppendLayer(Layer(1, 20)));
  const CLayer& middle = *page.LayerAt(1);
  // The count is taken from the front of the given layer: 2 of its 3 symbols gives 11 and 12, then
  // the layer above gives 20. The layer below is left out.
  EXPECT_EQ(DrawLayerTop(ctx, page, middle, 2, 0), 1);
  EXPECT_EQ(FillReds(), (std::vector<uint8_t>{11, 12, 20}));
  drawn.clear();
  EXPECT_EQ(DrawLayerTop(ctx, page, middle, 0, 0), 1);
  EXPECT_EQ(FillReds(), std::vector<uint8_t>{20});
  drawn.clear();
  // A count beyond the layer's size means the whole layer.
  EXPECT_EQ(DrawLayerTop(ctx, page, middle, 99, 0), 1);
  EXPECT_EQ(FillReds(), (std::vector<uint8_t>{10, 11, 12, 20}));
  drawn.clear();
  CLayer stranger;
  // A layer that is not on the page draws nothing, yet this is no failure.
  EXPECT_EQ(DrawLayerTop(ctx, page, stranger, 1, 0), 1);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(DrawWalkTest, DeepNestingDrawsAndMeasures) {
  // Nesting as deep as the stream's reader admits.
  SharedRef<CSymbol> top(test::RectSymbol({0, 0, 10, 10}));
  for (int i = 0; i < 64; ++i) {
    auto* picture = new CMetafileSymbol();
    EXPECT_TRUE(picture->AppendChild(const_cast<CSymbol*>(top.Get())));
    picture->OffsetL({1, 0});
    // The picture already holds the old top as its child, so replacing the reference here does not
    // destroy it.
    top.Set(picture);
  }
  // 64 pictures and the innermost rectangle. Each picture shifts its content by 1, so the
  // rectangle's 0..10 becomes 64..74.
  EXPECT_EQ(top->CountSymbols(), 65u);
  const BoundsL b = top->GetBounds();
  EXPECT_EQ(b.left, 64);
  EXPECT_EQ(b.right, 74);
  EXPECT_EQ(top->Enumerate(ctx, 0), 1);
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_EQ(ctx.Transform().TransformCount(), 0);
}

}  // namespace
}  // namespace document
