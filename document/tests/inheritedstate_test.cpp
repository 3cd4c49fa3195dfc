/*
 * Checks how the state of nested pictures reaches a symbol inside them, and how gradient fills
 * feed an export. The first two tests run one chain: InitInheritedState fills a state from a
 * picture, CaptureInherited merges the enclosing state into it, and ApplyInherited puts the result
 * on a copy of the symbol. The other two drive the gradient key table and the bounds accumulator
 * on their own.
 */
#include "document/inheritedstate.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/tests/docfixtures.h"

namespace document {
namespace {

using foundation::SharedRef;
using geometry::PointL;

class InheritedStateTest : public test::DocumentTest {};

TEST_F(InheritedStateTest, TransformsApplyInnermostFirst) {
  SharedRef<CMetafileSymbol> outer(new CMetafileSymbol());
  SharedRef<CMetafileSymbol> inner(new CMetafileSymbol());
  outer.Mutable()->Scale({0, 0}, 2, 2);
  inner.Mutable()->OffsetL({10, 0});
  SharedRef<CGroupSymbol> symbol(test::RectSymbol({0, 0, 1, 1}));
  symbol.Mutable()->OffsetL({0, 5});

  InheritedState top;
  EXPECT_FALSE(HasInherited(top));
  InheritedState outerState;
  InitInheritedState(*outer, outerState);
  // The enclosing state comes first and the state being completed second, so the chain has to be
  // built from the outermost picture inwards.
  CaptureInherited(top, outerState);
  InheritedState innerState;
  InitInheritedState(*inner, innerState);
  CaptureInherited(outerState, innerState);
  EXPECT_TRUE(HasInherited(innerState));

  std::unique_ptr<CSymbol> copy(symbol->Copy());
  ApplyInherited(*copy, innerState);
  // By hand: (1, 1) moves to (1, 6) by the symbol's own offset, to (11, 6) by the inner picture
  // and to (22, 12) by the outer scale. Scaling before the inner offset would give x = 12 instead.
  PointL p = {1, 1};
  geometry::TransformPoints(&p, 1, copy->GetTransform().matrix);
  EXPECT_EQ(p.x, 22);
  EXPECT_EQ(p.y, 12);
  // The symbol in the drawing is untouched.
  EXPECT_EQ(symbol->GetTransform().matrix.dx, 0);
}

TEST_F(InheritedStateTest, OuterAttributesWinAndLockTheContent) {
  auto outerFill = test::RedFill(1);
  auto innerFill = test::RedFill(2);
  auto innerLine = test::RedLine(3);
  SharedRef<CMetafileSymbol> outer(new CMetafileSymbol());
  SharedRef<CMetafileSymbol> inner(new CMetafileSymbol());
  outer.Mutable()->SetAttr3(outerFill.get(), 0);
  inner.Mutable()->SetAttr3(innerFill.get(), 0);
  inner.Mutable()->SetAttr1(innerLine.get(), 0);

  InheritedState outerState;
  InitInheritedState(*outer, outerState);
  InheritedState innerState;
  InitInheritedState(*inner, innerState);
  CaptureInherited(outerState, innerState);
  // Both pictures have an interior fill and the outer one wins. Only the inner has a line, so that
  // one survives the merge.
  EXPECT_EQ(innerState.interiorFill, outer->GetAttr3());
  EXPECT_EQ(innerState.lineFill, inner->GetAttr1());

  SharedRef<CGroupSymbol> symbol(test::RectSymbol({0, 0, 1, 1}));
  std::unique_ptr<CSymbol> copy(symbol->Copy());
  copy->SetAttrOverrides(0x0030);  // a refusal the inherited lock clears
  ApplyInherited(*copy, innerState);
  EXPECT_EQ(copy->GetAttr3()->GetForeColor()->value[0], 1);
  EXPECT_EQ(copy->GetAttr1()->GetForeColor()->value[0], 3);
  // The 0x0030 set above is gone and 0x3300 stands in its place, for the two attributes that were
  // inherited.
  EXPECT_EQ(copy->AttrOverrides(), 0x3300);
  EXPECT_TRUE(copy->IsUntransformed());
}

TEST_F(InheritedStateTest, GradientTableKeepsDistinctKeys) {
  graphics::GradientSpec spec;
  spec.kind = 1;
  spec.angle = 0x0102;
  spec.centreX = 30;
  spec.centreY = 40;
  spec.start = graphics::MakeRgbColor(1, 2, 3);
  graphics::CGradientFill a(spec);
  spec.start = graphics::MakeRgbColor(9, 9, 9);
  graphics::CGradientFill sameButColour(spec);
  GradientTable table;
  AddGradientKey(table, a);
  AddGradientKey(table, sameButColour);
  ASSERT_EQ(table.count, 1);
  // The key is the kind, the two centre coordinates and the angle with its low byte first, so
  // 0x0102 ends as 2, 1. Colour has no part in it, which is why the second fill added no entry.
  const uint8_t want[5] = {1, 30, 40, 0x02, 0x01};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table.entries[0][i], want[i]);
  // One entry is there already, so angles 1 to 63 fill the table. None of them equals 0x0102
  // (258), so each pass adds a key.
  for (uint16_t angle = 1; table.count < GradientTable::kCapacity; ++angle) {
    spec.angle = angle;
    AddGradientKey(table, graphics::CGradientFill(spec));
  }
  // A new key offered to a full table is dropped and the count stays at 64.
  spec.angle = 3000;
  AddGradientKey(table, graphics::CGradientFill(spec));
  EXPECT_EQ(table.count, 64);
}

TEST_F(InheritedStateTest, GradientAreasGrowTheExportBounds) {
  SharedRef<CGroupSymbol> square(test::RectSymbol({0, 0, 100, 100}));
  graphics::CGradientFill gradient;
  square.Mutable()->SetAttr3(&gradient, 0);
  SharedRef<CGroupSymbol> plain(test::RectSymbol({500, 0, 510, 10}));

  ExportBoundsState state;
  state.gradientAreas = true;
  AccumulateExportBounds(*square, state);
  EXPECT_FALSE(state.first);
  // The 100 unit square grows by 100 on each side, from 0..100 to -100..200. The plain square that
  // follows is added ungrown, so right ends at 510.
  EXPECT_EQ(state.bounds.left, -100);
  EXPECT_EQ(state.bounds.bottom, 200);
  AccumulateExportBounds(*plain, state);
  EXPECT_EQ(state.bounds.right, 510);
  EXPECT_EQ(state.bounds.left, -100);

  // With gradientAreas left at its default the same square counts with its bare bounds.
  ExportBoundsState flat;
  AccumulateExportBounds(*square, flat);
  EXPECT_EQ(flat.bounds.left, 0);
  EXPECT_EQ(flat.bounds.right, 100);
}

}  // namespace
}  // namespace document
