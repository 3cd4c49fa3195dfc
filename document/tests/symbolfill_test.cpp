#include "document/symbolfill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/groupsymbol.h"
#include "document/tests/docfixtures.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/picturetest.h"

namespace document {
namespace {

using geometry::AffineMatrix;
using geometry::BoundsL;

// A symbol of fixed bounds that records where each copy of it is drawn: the centre of its
// bounds and the linear part of the matrix in force.
struct Placement {
  double x, y;
  double m11, m12, m21, m22;
};

class CProbeSymbol : public CSymbol {
 public:
  CProbeSymbol(const BoundsL& rect, std::vector<Placement>* log)
      : CSymbol(SYMTYPE_SHAPE), m_rect(rect), m_log(log) {}
  CProbeSymbol(const CProbeSymbol&) = default;

  void CalcContentBounds(graphics::CRenderContext& ctx, BoundsL& out, int16_t,
                         uint32_t) const override {
    out = ctx.Transform().ObjectToWorldRect(m_rect);
  }
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t) const override {
    const AffineMatrix& m = ctx.Transform().ObjectToWorld();
    geometry::PointD c{(m_rect.left + m_rect.right) / 2.0, (m_rect.top + m_rect.bottom) / 2.0};
    geometry::TransformDoublePoints(&c, 1, m);
    m_log->push_back({c.x, c.y, m.m11, m.m12, m.m21, m.m22});
    return m_result;
  }
  CSymbol* Copy() const override { return new CProbeSymbol(*this); }
  uint32_t ClassCode() const override { return 0; }

  int16_t m_result = 1;

 private:
  BoundsL m_rect;
  std::vector<Placement>* m_log;
};

// A device that fills solid paths itself (recording them), refuses every other fill and
// clips to whatever it is given.
class CFillDevice : public graphics::COutputDevice {
 public:
  explicit CFillDevice(std::vector<test::DrawnPath>* log) : m_log(log) {}
  uint16_t SelectAttributes(const graphics::CInteriorFill* fill, const graphics::CLineFill*,
                            int16_t) override {
    uint16_t r = graphics::DEVICE_DRAWS_LINE;
    if (!fill || fill->Kind() == graphics::FILLKIND_SOLID ||
        fill->Kind() == graphics::FILLKIND_NONE) {
      r |= graphics::DEVICE_DRAWS_FILL;
    }
    return r;
  }
  int16_t FillPath(const geometry::Path& path, const graphics::DrawState& state) override {
    test::DrawnPath p;
    if (state.fill) {
      p.fillKind = state.fill->Kind();
      p.fillRed = state.fill->GetForeColor()->value[0];
    }
    geometry::GetPathBounds(p.bounds, path);
    if (p.fillKind != graphics::FILLKIND_NONE) m_log->push_back(p);
    return 1;
  }
  int16_t PushClip(graphics::PathCollection&, const graphics::DrawState&) override {
    ++pushes;
    return 1;
  }
  int16_t PopClip() override {
    ++pops;
    return 1;
  }

  int pushes = 0;
  int pops = 0;

 private:
  std::vector<test::DrawnPath>* m_log;
};

class SymbolFillTest : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    device = new CFillDevice(&drawn);
    ASSERT_EQ(ctx.AttachDevice(device), 1);
    ctx.SetLineFill(graphics::StockInvisibleLine(), false);
  }
  // A fill of a 100 x 60 probe centred on its origin, without background or recolouring.
  CSymbolFill MakeFill(uint16_t arrangement) {
    CSymbolFill fill;
    probe = new CProbeSymbol({-50, -30, 50, 30}, &placed);
    fill.SetSymbol(probe);
    fill.opaque = 0;
    fill.recolorFlags = 0;
    fill.tile.arrangement = arrangement;
    return fill;
  }
  void Paint(const CSymbolFill& fill, const BoundsL& rect) {
    ctx.SetInteriorFill(&fill, false);
    ASSERT_EQ(ctx.DrawRectangle(rect), 1);
    ctx.SetInteriorFill(nullptr, false);
  }

  std::vector<test::DrawnPath> drawn;
  std::vector<Placement> placed;
  CProbeSymbol* probe = nullptr;
  CFillDevice* device = nullptr;
  graphics::CRenderContext ctx;
};

TEST_F(SymbolFillTest, DefaultsCopyAndEquality) {
  CSymbolFill fill;
  EXPECT_EQ(fill.Kind(), graphics::FILLKIND_SYMBOL);
  EXPECT_EQ(fill.FillRule(), graphics::FILLRULE_ALTERNATE);
  EXPECT_EQ(fill.recolorFlags, 3);
  EXPECT_EQ(fill.opaque, 1);
  EXPECT_EQ(fill.followsObject, 1);
  EXPECT_EQ(fill.tile.arrangement, SYMFILL_SINGLE);
  EXPECT_EQ(fill.tile.scaleX, 100);
  EXPECT_EQ(fill.tile.rotationMode, 1);
  EXPECT_EQ(fill.GetForeColor()->value[0], 0);
  EXPECT_EQ(fill.GetBackColor()->value[0], 255);
  EXPECT_EQ(fill.GetStreamSize(), 4u);

  CSymbolFill a = MakeFill(SYMFILL_ROWS);
  EXPECT_EQ(probe->RefCount(), 1);
  std::unique_ptr<graphics::CAttribute> clone = a.Clone();
  ASSERT_TRUE(clone);
  EXPECT_EQ(probe->RefCount(), 2);  // the clone shares the symbol
  EXPECT_TRUE(a.Equals(*clone));

  // Every compared field on its own makes a difference.
  std::vector<void (*)(CSymbolFill&)> changes = {
      [](CSymbolFill& f) { f.tile.scaleY = 50; },
      [](CSymbolFill& f) { f.tile.stagger = 10; },
      [](CSymbolFill& f) { f.tile.flipAxes = 1; },
      [](CSymbolFill& f) { f.recolorFlags = 1; },
      [](CSymbolFill& f) { f.SetFillRule(graphics::FILLRULE_WINDING); },
      [](CSymbolFill& f) { f.SetForeColor(graphics::MakeRgbColor(1, 2, 3)); },
      [](CSymbolFill& f) { f.SetSymbol(nullptr); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    CSymbolFill b = a;
    changes[i](b);
    EXPECT_FALSE(a.Equals(b)) << i;
  }
  // Two empty fills compare equal; a symbol against none does not.
  EXPECT_TRUE(CSymbolFill().Equals(CSymbolFill()));
  EXPECT_FALSE(CSymbolFill().Equals(a));
}

TEST_F(SymbolFillTest, SingleCopyLandsAtTheOffset) {
  CSymbolFill fill = MakeFill(SYMFILL_SINGLE);
  fill.tile.offsetX = 50;
  Paint(fill, {0, 0, 1000, 400});
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NEAR(placed[0].x, 1000, 1);  // half the area's width right of the centre
  EXPECT_NEAR(placed[0].y, 200, 1);
  EXPECT_EQ(device->pushes, 1);
  EXPECT_EQ(device->pops, 1);
}

TEST_F(SymbolFillTest, RowsShiftStaggerAndStep) {
  struct Case {
    int16_t offsetX, stagger;
    double firstX;      // first copy's centre on the first row
    double secondRowX;  // first copy's centre on the second row
  };
  // r(30) = -70: the grid starts 70 % of a width left of the area; stagger 50 moves every
  // second row half a width; stagger 100 moves nothing.
  const Case cases[] = {{0, 0, 50, 50}, {30, 0, -20, -20}, {0, 50, 50, 0}, {0, 100, 50, 50}};
  for (const Case& c : cases) {
    placed.clear();
    CSymbolFill fill = MakeFill(SYMFILL_ROWS);
    fill.tile.offsetX = c.offsetX;
    fill.tile.stagger = c.stagger;
    Paint(fill, {0, 0, 500, 200});
    ASSERT_GE(placed.size(), 8u);
    EXPECT_NEAR(placed[0].x, c.firstX, 1) << c.offsetX << " " << c.stagger;
    EXPECT_NEAR(placed[0].y, 30, 1);
    EXPECT_NEAR(placed[1].x - placed[0].x, 100, 1);
    const Placement* second = nullptr;
    for (const Placement& p : placed) {
      if (std::fabs(p.y - 90) < 1) {
        second = &p;
        break;
      }
    }
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->x, c.secondRowX, 1) << c.offsetX << " " << c.stagger;
  }
}

TEST_F(SymbolFillTest, ColumnsStepDownFirst) {
  CSymbolFill fill = MakeFill(SYMFILL_COLUMNS);
  fill.tile.rowSpacing = 100;  // twice the height from copy to copy
  Paint(fill, {0, 0, 300, 300});
  ASSERT_GE(placed.size(), 2u);
  EXPECT_NEAR(placed[0].x, 50, 1);
  EXPECT_NEAR(placed[1].x, 50, 1);
  EXPECT_NEAR(placed[1].y - placed[0].y, 120, 1);
}

TEST_F(SymbolFillTest, ZeroWidthSymbolStepsByOnePoint) {
  CSymbolFill fill;
  fill.opaque = 0;
  fill.recolorFlags = 0;
  fill.tile.arrangement = SYMFILL_ROWS;
  fill.SetSymbol(new CProbeSymbol({0, -50, 0, 50}, &placed));
  Paint(fill, {0, 0, 1000, 50});
  ASSERT_GE(placed.size(), 2u);
  EXPECT_NEAR(placed[1].x - placed[0].x, 352, 1);
}

TEST_F(SymbolFillTest, CheckerboardFlipsNeighbours) {
  CSymbolFill fill = MakeFill(SYMFILL_ROWS);
  fill.tile.flipMode = SYMFILL_FLIP_CHECKERBOARD;
  fill.tile.flipAxes = SYMFILL_FLIP_X;
  Paint(fill, {0, 0, 300, 120});
  ASSERT_GE(placed.size(), 6u);
  auto at = [&](double x, double y) -> const Placement* {
    for (const Placement& p : placed) {
      if (std::fabs(p.x - x) < 1 && std::fabs(p.y - y) < 1) return &p;
    }
    return nullptr;
  };
  const Placement* a = at(50, 30);
  const Placement* b = at(150, 30);
  const Placement* c = at(50, 90);
  const Placement* d = at(150, 90);
  ASSERT_TRUE(a && b && c && d);
  // Left-right mirror images, alternating along the row and from row to row.
  EXPECT_GT(a->m11, 0);
  EXPECT_LT(b->m11, 0);
  EXPECT_LT(c->m11, 0);
  EXPECT_GT(d->m11, 0);
  EXPECT_GT(a->m22 * b->m22, 0);
}

TEST_F(SymbolFillTest, RotationAboutEachCopy) {
  CSymbolFill fill = MakeFill(SYMFILL_SINGLE);
  fill.tile.rotation = 900;
  Paint(fill, {0, 0, 400, 400});
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NEAR(placed[0].x, 200, 1);
  EXPECT_NEAR(placed[0].y, 200, 1);
  EXPECT_NEAR(std::fabs(placed[0].m12), 1, 1e-9);
  EXPECT_NEAR(placed[0].m11, 0, 1e-9);
}

TEST_F(SymbolFillTest, BackgroundAndRecolouring) {
  CSymbolFill fill;
  CGroupSymbol* rect = test::RectSymbol({-10, -10, 10, 10});
  auto own = test::RedFill(9);
  rect->SetAttr3(own.get(), 0);
  fill.SetSymbol(rect);
  fill.SetForeColor(graphics::MakeRgbColor(7, 0, 0));
  fill.SetBackColor(graphics::MakeRgbColor(200, 0, 0));
  Paint(fill, {0, 0, 100, 100});
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].fillRed, 200);  // the background first
  EXPECT_EQ(drawn[1].fillRed, 7);    // the copy in the fore colour
  EXPECT_EQ(drawn[1].bounds.left, 40);
}

TEST_F(SymbolFillTest, HostileTileParametersStayBounded) {
  struct Case {
    int16_t scale, spacing;
  };
  const Case cases[] = {{0, 0}, {100, -100}, {100, -32768}, {-32768, 32767}, {1, 0}};
  for (const Case& c : cases) {
    placed.clear();
    CSymbolFill fill = MakeFill(SYMFILL_ROWS);
    fill.tile.scaleX = fill.tile.scaleY = c.scale;
    fill.tile.columnSpacing = fill.tile.rowSpacing = c.spacing;
    fill.tile.rotation = 32767;
    Paint(fill, {0, 0, 60, 60});
    // One device unit at least per step: at most the area's pixels.
    EXPECT_LE(placed.size(), 62u * 62u) << c.scale << " " << c.spacing;
  }
  // A symbol without bounds tiles nothing.
  placed.clear();
  CSymbolFill empty;
  empty.opaque = 0;
  empty.SetSymbol(new CProbeSymbol(geometry::kEmptyBounds, &placed));
  Paint(empty, {0, 0, 200, 200});
  EXPECT_TRUE(placed.empty());
}

// A probe standing for a tile of many symbols.
class CHeavyProbe : public CProbeSymbol {
 public:
  using CProbeSymbol::CProbeSymbol;
  uint32_t CountSymbols() const override { return 64; }
  CSymbol* Copy() const override { return new CHeavyProbe(*this); }
};

// A tile whose own shape is painted with another symbol fill.
class CFilledProbe : public CProbeSymbol {
 public:
  CFilledProbe(const BoundsL& rect, std::vector<Placement>* log, const CSymbolFill* inner)
      : CProbeSymbol(rect, log), m_inner(inner), m_shape(rect) {}
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override {
    CProbeSymbol::DrawContent(ctx, flags);
    graphics::CRenderContext::AttributeSaver saver(ctx);
    ctx.SetInteriorFill(m_inner, false);
    return ctx.DrawRectangle(m_shape);
  }
  CSymbol* Copy() const override { return new CFilledProbe(*this); }

 private:
  const CSymbolFill* m_inner;
  BoundsL m_shape;
};

TEST_F(SymbolFillTest, ThePaintingsBudgetCountsEverySymbolOfEveryCopy) {
  constexpr size_t kBudget = size_t{1} << 16;
  CSymbolFill light = MakeFill(SYMFILL_ROWS);
  Paint(light, {0, 0, 1000, 600});
  const size_t lightCopies = placed.size();

  // About 1,024 copies of a tile of 64 symbols use the whole budget (each line of copies
  // costs one more): no more are drawn of the 250,000 the area holds.
  placed.clear();
  CSymbolFill heavy = MakeFill(SYMFILL_ROWS);
  heavy.SetSymbol(new CHeavyProbe({-1, -1, 1, 1}, &placed));
  Paint(heavy, {0, 0, 500, 500});
  EXPECT_LE(placed.size(), kBudget / 64);
  EXPECT_GE(placed.size(), kBudget / 64 - 4);

  // Copies whose tile is itself filled with copies: the inner paintings take from the
  // outer one's budget, so the whole stays within it (unbounded, 250,000 x 100 copies of 64).
  std::vector<Placement> inner;
  CSymbolFill innerFill;
  innerFill.opaque = 0;
  innerFill.recolorFlags = 0;
  innerFill.SetSymbol(new CHeavyProbe({-1, -1, 1, 1}, &inner));
  CSymbolFill outer = MakeFill(SYMFILL_ROWS);
  outer.SetSymbol(new CFilledProbe({-10, -10, 10, 10}, &placed, &innerFill));
  placed.clear();
  Paint(outer, {0, 0, 10000, 10000});
  EXPECT_GT(inner.size(), 0u);
  EXPECT_LE(placed.size() + 64 * inner.size(), kBudget);

  // The next painting has its budget whole again.
  placed.clear();
  Paint(light, {0, 0, 1000, 600});
  EXPECT_EQ(placed.size(), lightCopies);
}

TEST_F(SymbolFillTest, AbortStopsTheCopies) {
  CSymbolFill fill = MakeFill(SYMFILL_ROWS);
  probe->m_result = 0;
  ctx.SetInteriorFill(&fill, false);
  ctx.DrawRectangle({0, 0, 1000, 1000});
  ctx.SetInteriorFill(nullptr, false);
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_EQ(device->pops, device->pushes);
}

TEST_F(SymbolFillTest, SampleDrawsAtLeastOneCopy) {
  CSymbolFill fill = MakeFill(SYMFILL_SINGLE);
  ASSERT_EQ(fill.DrawSample(ctx, {0, 0, 50, 50}, nullptr), 1);
  ASSERT_EQ(placed.size(), 1u);
  // The view is halved so that the copy fits: the sample's centre is 50 world units in.
  EXPECT_NEAR(placed[0].x, 50, 1);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

TEST_F(SymbolFillTest, SettersStoreTheirWords) {
  CSymbolFill fill;
  SetSymbolFillScale(150, 75, fill);
  SetSymbolFillSpacing(-20, 40, fill);
  SetSymbolFillShift(50, fill);
  SetSymbolFillAngle(450, fill);
  SetSymbolFillParameters(SYMFILL_COLUMNS, 0, SYMFILL_FLIP_ROWS, SYMFILL_FLIP_X, fill);
  SymbolTileParams expected;
  expected.arrangement = SYMFILL_COLUMNS;
  expected.scaleX = 150;
  expected.scaleY = 75;
  expected.columnSpacing = -20;
  expected.rowSpacing = 40;
  expected.stagger = 50;
  expected.rotation = 450;
  expected.rotationMode = 0;
  expected.flipMode = SYMFILL_FLIP_ROWS;
  expected.flipAxes = SYMFILL_FLIP_X;
  EXPECT_EQ(fill.tile, expected);

  // Words that name nothing are kept, and painting with them ends with few copies.
  CSymbolFill odd = MakeFill(SYMFILL_ROWS);
  SetSymbolFillParameters(0xFFFF, 0x7777, 0x8000, 0xFFFF, odd);
  SetSymbolFillScale(-32768, 0, odd);
  Paint(odd, {0, 0, 60, 60});
  EXPECT_LE(placed.size(), 62u * 62u);
}

TEST_F(SymbolFillTest, SamplesAreCentredOnTheOrigin) {
  struct Case {
    BoundsL bounds;
    BoundsL stored;
  } cases[] = {
      {{-10, -20, 10, 20}, {-10, -20, 10, 20}},  // already centred: unmoved
      {{100, 200, 140, 260}, {-20, -30, 20, 30}},
      {{-7, 0, 0, 5}, {-4, -2, 3, 3}},  // odd sums round toward zero
  };
  for (const Case& c : cases) {
    CSymbolFill fill;
    CGroupSymbol* sample = test::RectSymbol(c.bounds);
    foundation::SharedRef<CSymbol> hold(sample);
    ASSERT_TRUE(SetSymbolFillSample(sample, fill));
    ASSERT_NE(fill.Symbol(), nullptr);
    EXPECT_NE(fill.Symbol(), sample);
    EXPECT_EQ(fill.Symbol()->GetBounds(), c.stored) << c.bounds.left;
    EXPECT_EQ(sample->GetBounds(), c.bounds);  // the sample stays where it was
  }
  CSymbolFill fill = MakeFill(SYMFILL_SINGLE);
  EXPECT_FALSE(SetSymbolFillSample(nullptr, fill));
  EXPECT_EQ(fill.Symbol(), nullptr);
}

class SymbolFillPicture : public graphics::test::PictureTest {};

TEST_F(SymbolFillPicture, RotatedRowsOfCopies) {
  graphics::COffscreenContext ctx;
  MakeOffscreen(ctx);
  ctx.SetFlags(static_cast<uint16_t>(ctx.GetFlags() & ~graphics::RCFLAG_DEVICE_COORDS));
  CSymbolFill fill;
  fill.SetSymbol(test::RectSymbol({-9, -5, 9, 5}));
  fill.SetForeColor(graphics::MakeRgbColor(30, 90, 170));
  fill.SetBackColor(graphics::MakeRgbColor(250, 245, 225));
  fill.tile.arrangement = SYMFILL_ROWS;
  fill.tile.columnSpacing = 40;
  fill.tile.rowSpacing = 60;
  fill.tile.stagger = 50;
  fill.tile.rotation = 300;
  fill.tile.rotationMode = 0;
  ctx.SetInteriorFill(&fill, false);
  ctx.SetLineFill(graphics::StockBlackLine(), false);
  ASSERT_EQ(ctx.DrawEllipse({16, 16, 240, 240}), 1);
  ctx.SetInteriorFill(nullptr, false);
  ExpectReference(ctx, "symbol_fill");
}

}  // namespace
}  // namespace document
