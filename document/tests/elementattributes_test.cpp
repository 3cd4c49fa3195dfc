/*
 * Checks how attributes and their locks pass from a layer or picture down to the symbols drawn
 * inside it. An element's 16-bit override word holds the aspects it refuses to take from above in
 * its low byte and those it locks for its content in its high byte. The walk combines this word
 * with the incoming flags, puts the resulting attributes in the render context and afterwards
 * restores what was there. The setters are tested apart from drawing, for the bits they replace
 * and the objects they keep.
 */
#include "document/elementattributes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/tests/docfixtures.h"
#include "graphics/stockattributes.h"

namespace document {
namespace {

using foundation::SharedRef;
using test::RectSymbol;
using test::RedFill;
using test::RedLine;

// Places an override word in the upper half of a setter's second argument: 0x3000 becomes
// 0x30000000. Widening first keeps the shift unsigned; a uint16_t would otherwise be promoted to
// int.
constexpr uint32_t High(uint16_t overrides) {
  return uint32_t{overrides} << 16;
}

class ElementAttributeTest : public test::DocumentTest {};

TEST(ContentWalkFlags, LocksInForceRefusalsAndOwnLocks) {
  struct Case {
    uint32_t flags;
    uint16_t overrides;
    uint32_t content;
  };
  const Case cases[] = {
      {0x00000000, 0x0000, 0x00000000},  // nothing locked
      {0x00000030, 0x0000, 0x00000030},  // an incoming lock stays in force
      {0x00000030, 0x0030, 0x00000000},  // refused by the element
      {0x00000010, 0x0020, 0x00000010},  // refusing one aspect keeps the other
      {0x00000000, 0x3000, 0x00000030},  // the element locks its own fill
      {0x00000033, 0x4403, 0x00000074},  // line fill refused, ends and font locked
      {0xABCD40B5, 0x0000, 0xABCD40B5},  // bit 0x80 and the high bits pass through
  };
  for (const Case& c : cases) {
    // The low override byte clears incoming locks, then the high byte, moved down by 8, adds the
    // element's own. For 0x33 with 0x4403, refusing 0x03 leaves 0x30, and adding 0x44 gives 0x74.
    EXPECT_EQ(ContentWalkFlags(c.flags, c.overrides), c.content)
        << std::hex << c.flags << " " << c.overrides;
  }
}

TEST_F(ElementAttributeTest, LayerLockPaintsEverySymbolButTheRefusing) {
  CLayer layer;
  auto blue = RedFill(1);
  layer.SetAttr3(blue.get(), High(0x3000));
  auto own = RedFill(2);
  auto refusing = RedFill(3);
  CGroupSymbol* a = RectSymbol({0, 0, 10, 10});
  a->SetAttr3(own.get(), 0);
  CGroupSymbol* b = RectSymbol({20, 0, 30, 10});
  b->SetAttr3(refusing.get(), High(0x0030));
  CGroupSymbol* c = RectSymbol({40, 0, 50, 10});
  for (CSymbol* s :
       {static_cast<CSymbol*>(a), static_cast<CSymbol*>(b), static_cast<CSymbol*>(c)}) {
    layer.Symbols().InsertSharedInList(nullptr, s);
  }
  const graphics::CInteriorFill* before = ctx.InteriorFill();
  ASSERT_EQ(layer.Enumerate(ctx, 0), 1);
  // The layer's lock beats the first symbol's own fill and supplies the third, which has none.
  // Only the second, whose low byte 0x30 refuses the lock, keeps red 3.
  EXPECT_EQ(FillReds(), (std::vector<uint8_t>{1, 3, 1}));
  EXPECT_EQ(ctx.InteriorFill(), before);
}

TEST_F(ElementAttributeTest, WithoutAttributesTheDefaultsDraw) {
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 10, 10}));
  auto red = RedLine(7);
  // With false the context points at this very object, as the address check at the end shows, so
  // red has to outlive its use there.
  ctx.SetLineFill(red.get(), false);
  ASSERT_EQ(s->Enumerate(ctx, 0), 1);
  ASSERT_EQ(drawn.size(), 1u);
  // The line fill falls back to the default; the interior fill is inherited.
  EXPECT_EQ(drawn[0].lineRed, graphics::StockBlackLine()->GetForeColor()->value[0]);
  EXPECT_EQ(drawn[0].fillKind, graphics::FILLKIND_NONE);
  EXPECT_EQ(ctx.LineFill(), red.get());
}

TEST_F(ElementAttributeTest, PicturesPutTheContextBack) {
  SharedRef<CMetafileSymbol> picture(new CMetafileSymbol());
  auto childLine = RedLine(5);
  CGroupSymbol* child = RectSymbol({0, 0, 10, 10});
  child->SetAttr1(childLine.get(), 0);
  ASSERT_TRUE(picture.Mutable()->AppendChild(child));
  auto pictureLine = RedLine(4);
  picture.Mutable()->SetAttr1(pictureLine.get(), 0);
  auto outer = RedLine(3);
  ctx.SetLineFill(outer.get(), true);  // an owned clone
  const graphics::CLineFill* before = ctx.LineFill();
  ASSERT_EQ(picture->Enumerate(ctx, 0), 1);
  ASSERT_EQ(drawn.size(), 1u);
  // The child's own line fill wins over the picture's because neither sets a lock.
  EXPECT_EQ(drawn[0].lineRed, 5);
  // The same address shows that the owned clone was set aside and put back, not cloned again. Its
  // ownership has to return with it, or nobody would free it.
  EXPECT_EQ(ctx.LineFill(), before);
  EXPECT_TRUE(ctx.AttributeSlots().lineFill.Owns());
  EXPECT_EQ(ctx.Transform().TransformCount(), 0);
}

TEST_F(ElementAttributeTest, PartialLocksMergeTheFills) {
  // Locked colour: the child's fill in the layer's colour; locked kind: the layer's fill in
  // the child's colour. Either way a temporary object reaches the device.
  for (const auto& [lock, red] : {std::pair{0x1000, 1}, {0x2000, 2}}) {
    drawn.clear();
    CLayer layer;
    auto locked = RedFill(1);
    // Lock 0x1000 reaches the symbol as 0x10 and forces the layer's colour, red 1; 0x2000 arrives
    // as 0x20 and forces only the kind, so the symbol's red 2 stays.
    layer.SetAttr3(locked.get(), High(static_cast<uint16_t>(lock)));
    auto own = RedFill(2);
    CGroupSymbol* s = RectSymbol({0, 0, 10, 10});
    s->SetAttr3(own.get(), 0);
    layer.Symbols().InsertSharedInList(nullptr, s);
    ASSERT_EQ(layer.Enumerate(ctx, 0), 1);
    EXPECT_EQ(FillReds(), std::vector<uint8_t>{static_cast<uint8_t>(red)}) << lock;
  }
}

TEST_F(ElementAttributeTest, ShapeSymbolsRefuseWhatTheirShapeCannotShow) {
  auto fill = RedFill(1);
  auto ends = std::make_unique<graphics::CShapeLineEnds>(2, 2);

  SharedRef<CGroupSymbol> line(new CGroupSymbol(new test::CTestLine({0, 0}, {10, 0})));
  CGroupSymbol* l = line.Mutable();
  l->SetAttrOverrides(0x0101);
  // Computing the bounds clears the stale flag, so the check further down shows what the setters
  // did to it.
  l->GetBounds();
  l->SetAttr3(fill.get(), High(0x3030));
  EXPECT_EQ(l->GetAttr3(), nullptr);
  // The line takes no interior fill, but the override bits are stored all the same: 0x0101 with
  // 0x3030 added is 0x3131.
  EXPECT_EQ(l->AttrOverrides(), 0x3131);
  l->SetAttr2(ends.get(), High(0x0400));
  ASSERT_NE(l->GetAttr2(), nullptr);
  EXPECT_NE(l->GetAttr2(), ends.get());
  // Line ends can reach beyond the line, so accepting them invalidates the stored bounds.
  EXPECT_TRUE(l->Flags() & SYMFLAG_BOUNDS_STALE);

  SharedRef<CGroupSymbol> rect(RectSymbol({0, 0, 10, 10}));
  CGroupSymbol* r = rect.Mutable();
  r->GetBounds();
  r->SetAttr2(ends.get(), High(0x0404));
  EXPECT_EQ(r->GetAttr2(), nullptr);
  EXPECT_EQ(r->AttrOverrides(), 0x0404);
  // The rectangle refused the ends, so its extent is unchanged and the bounds stay valid, although
  // the override bits were taken.
  EXPECT_FALSE(r->Flags() & SYMFLAG_BOUNDS_STALE);
  // Interior fills are kept and leave the bounds valid.
  r->SetAttr3(fill.get(), 0);
  EXPECT_NE(r->GetAttr3(), nullptr);
  EXPECT_FALSE(r->Flags() & SYMFLAG_BOUNDS_STALE);
}

TEST_F(ElementAttributeTest, AttrElementSettersTakeOnlyTheirMask) {
  CLayer layer;
  layer.SetAttrOverrides(0x7F7F);
  layer.SetAuxWord(9);
  auto fill = RedFill(1);
  layer.SetAttr3(fill.get(), 0);
  EXPECT_NE(layer.GetAttr3(), nullptr);
  layer.SetAttr3(nullptr, 0);
  EXPECT_EQ(layer.GetAttr3(), nullptr);
  // The fill setter replaces only its own bits, 0x3030, here with zeros: 0x7F7F becomes 0x4F4F.
  // The other aspects' bits and the aux word stay.
  EXPECT_EQ(layer.AttrOverrides(), 0x4F4F);
  EXPECT_EQ(layer.AuxWord(), 9);
  // Setting the object it holds keeps it.
  layer.SetAttr3(fill.get(), 0);
  const graphics::CInteriorFill* held = layer.GetAttr3();
  // The argument is the object the layer already holds, so the setter must not free it before use;
  // the unchanged address shows that it is simply kept.
  layer.SetAttr3(held, 0);
  EXPECT_EQ(layer.GetAttr3(), held);
  // Copies clone the attributes.
  CLayer copy(layer);
  EXPECT_NE(copy.GetAttr3(), held);
  EXPECT_TRUE(copy.GetAttr3()->Equals(*held));
}

TEST_F(ElementAttributeTest, FontsReplaceAndComeBack) {
  graphics::FontRecord font;
  font.height = 1234;
  std::strcpy(font.faceName, "Own");
  CLayer layer;
  layer.SetAttr5(&font, 0);
  const int32_t before = ctx.Font().height;
  {
    // The constructor puts the layer's font in the context and the destructor restores the old
    // one, so the inner block decides when the font comes back.
    CElementAttributeScope scope(ctx, 0, layer.AttributeWord(), layer);
    EXPECT_EQ(ctx.Font().height, 1234);
  }
  EXPECT_EQ(ctx.Font().height, before);
  {
    // With the font locked from above, the layer's own font is ignored and the context keeps the
    // one it had.
    CElementAttributeScope scope(ctx, LOCK_FONT, layer.AttributeWord(), layer);
    EXPECT_EQ(ctx.Font().height, before);
  }
}

}  // namespace
}  // namespace document
