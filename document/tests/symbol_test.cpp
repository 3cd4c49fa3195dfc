/*
 * Checks a symbol's transform together with the two rectangles cached from it, the outer bounds
 * and the shape bounds, which each have a stale flag. Asking for a rectangle computes it and
 * clears its own flag only, so the order of the Get calls matters in these tests. Moves and axis
 * scales carry valid rectangles along, while rotations and warps mark them stale. The rest covers
 * links between symbols, copies, matrices that are not finite and the context used for measuring.
 */
#include "document/symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/groupsymbol.h"
#include "document/tests/docfixtures.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "geometry/matrix.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"

namespace document {
namespace {

using foundation::SharedRef;
using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::TransformRecord;
using test::RectSymbol;

// The tests mask with this so that a symbol's other flags do not affect the comparison.
constexpr uint16_t kBothStale = SYMFLAG_SHAPE_BOUNDS_STALE | SYMFLAG_BOUNDS_STALE;

TransformRecord Record(const AffineMatrix& m) {
  TransformRecord r;
  r.matrix = m;
  return r;
}

void ExpectRect(const BoundsL& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

class SymbolTest : public test::DocumentTest {
 protected:
  // A symbol of the rectangle (0, 0, 100, 50) with both rectangles computed.
  SharedRef<CGroupSymbol> Measured() {
    SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
    // Called for the side effect: each of the two calls clears one stale flag.
    s->GetBounds();
    s->GetShapeBounds();
    EXPECT_EQ(s->Flags() & kBothStale, 0);
    return s;
  }
};

TEST_F(SymbolTest, NewSymbolsAreStaleUntilMeasured) {
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
  EXPECT_EQ(s->Flags() & kBothStale, kBothStale);
  EXPECT_EQ(s->Type(), SYMTYPE_GROUP);
  EXPECT_TRUE(s->IsShown());
  EXPECT_TRUE(s->IsUntransformed());
  ExpectRect(s->GetBounds(), 0, 0, 100, 50);
  // The first request computes the outer bounds and clears only their bit.
  EXPECT_EQ(s->Flags() & kBothStale, SYMFLAG_SHAPE_BOUNDS_STALE);
}

TEST_F(SymbolTest, BoundsFollowTheTransform) {
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
  s.Mutable()->SetTransform(Record({2, 0, 0, 1, 10, 20}));
  // x runs from 2 * 0 + 10 to 2 * 100 + 10, and y from 0 + 20 to 50 + 20.
  ExpectRect(s->GetBounds(), 10, 20, 210, 70);
}

TEST_F(SymbolTest, RotateReducesAnglesAboveAHalfTurn) {
  // Angles are in tenths of a degree. 2700 is above a half turn and becomes -900, the same
  // direction the short way round; exactly 1800 stays, and so does -450.
  for (const auto& [angle, expected] : {std::pair{2700, -900}, {1800, 1800}, {-450, -450}}) {
    SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
    s.Mutable()->Rotate({10, 20}, static_cast<int16_t>(angle));
    AffineMatrix want = geometry::kIdentityMatrix;
    geometry::RotateMatrixAbout({10, 20}, expected * geometry::kRadiansPerTenth, want);
    const AffineMatrix& got = s->GetTransform().matrix;
    EXPECT_DOUBLE_EQ(got.m11, want.m11) << angle;
    EXPECT_DOUBLE_EQ(got.m12, want.m12) << angle;
    EXPECT_DOUBLE_EQ(got.dx, want.dx) << angle;
    EXPECT_DOUBLE_EQ(got.dy, want.dy) << angle;
    EXPECT_EQ(s->Flags() & kBothStale, kBothStale);
  }
}

TEST_F(SymbolTest, MovesAndAxisScalesKeepValidRectangles) {
  SharedRef<CGroupSymbol> s = Measured();
  CGroupSymbol* m = s.Mutable();
  m->OffsetL({10, -5});
  EXPECT_EQ(m->Flags() & kBothStale, 0);
  ExpectRect(m->GetBounds(), 10, -5, 110, 45);
  ExpectRect(m->GetShapeBounds(), 10, -5, 110, 45);

  m->Scale({10, -5}, 2, 3);
  EXPECT_EQ(m->Flags() & kBothStale, 0);
  // The fixed point is the top left corner, so only the size grows: 100 * 2 gives a right edge of
  // 210, and 50 * 3 a bottom of 145.
  ExpectRect(m->GetBounds(), 10, -5, 210, 145);

  m->MoveToL({0, 0});
  ExpectRect(m->GetBounds(), 0, 0, 200, 150);
  // The cached rectangles are what a fresh measurement gives.
  m->MarkModified();
  ExpectRect(m->GetBounds(), 0, 0, 200, 150);

  // A mirror keeps the rectangle in order.
  m->Scale({0, 0}, -1, 1);
  // The edges 0 and 200 map to 0 and -200 and have to be swapped, or left would exceed right.
  ExpectRect(m->GetBounds(), -200, 0, 0, 150);
}

TEST_F(SymbolTest, OffsetLeavesStaleRectanglesStale) {
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
  s.Mutable()->OffsetL({10, -5});
  // Only valid rectangles are shifted. A stale one is measured later with the offset already in
  // the transform, which is why the result below has moved by (10, -5) just once.
  EXPECT_EQ(s->Flags() & kBothStale, kBothStale);
  ExpectRect(s->GetBounds(), 10, -5, 110, 45);
}

TEST_F(SymbolTest, RotationsAndWarpsMarkStale) {
  SharedRef<CGroupSymbol> s = Measured();
  AffineMatrix r = geometry::kIdentityMatrix;
  geometry::RotateMatrixAbout({0, 0}, 450 * geometry::kRadiansPerTenth, r);
  // The box around a turned shape cannot be derived from its old box, so both rectangles must be
  // measured again.
  s.Mutable()->Transform(Record(r));
  EXPECT_EQ(s->Flags() & kBothStale, kBothStale);

  SharedRef<CGroupSymbol> w = Measured();
  TransformRecord warp;
  auto grid = std::make_unique<geometry::MeshWarp>();
  grid->patchesAcross = 1;
  grid->patchesDown = 1;
  // The grid is checked before it is moved into the record, since the pointer is null after the
  // move.
  ASSERT_TRUE(geometry::InitMeshWarpFromRect({0, 0, 100, 50}, *grid));
  ASSERT_TRUE(grid->HasGrid());
  warp.warps.entries.push_back(std::move(grid));
  w.Mutable()->Transform(warp);
  EXPECT_EQ(w->Flags() & kBothStale, kBothStale);
}

TEST_F(SymbolTest, CommitTransformKeepsTheRectangles) {
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
  AffineMatrix r = geometry::kIdentityMatrix;
  geometry::RotateMatrixAbout({0, 0}, 300 * geometry::kRadiansPerTenth, r);
  CGroupSymbol* m = s.Mutable();
  m->SetTransform(Record(r));
  const BoundsL bounds = m->GetBounds();
  const BoundsL shape = m->GetShapeBounds();
  // The caller has built the rotation into the geometry: the symbol looks the same.
  m->CommitTransform();
  // The test leaves the rectangle's geometry as it was, so a fresh measurement would give the
  // unrotated box. Equal values below therefore show that the cached rectangles were kept and not
  // recomputed.
  EXPECT_TRUE(m->IsUntransformed());
  EXPECT_EQ(m->Flags() & kBothStale, 0);
  ExpectRect(m->GetBounds(), bounds.left, bounds.top, bounds.right, bounds.bottom);
  ExpectRect(m->GetShapeBounds(), shape.left, shape.top, shape.right, shape.bottom);

  // Stale rectangles stay stale.
  SharedRef<CGroupSymbol> t(RectSymbol({0, 0, 100, 50}));
  t.Mutable()->SetTransform(Record(r));
  t.Mutable()->GetBounds();
  t.Mutable()->CommitTransform();
  // Only the outer bounds were requested before the commit, so the shape bounds keep their flag:
  // each one stays as it was.
  EXPECT_EQ(t->Flags() & kBothStale, SYMFLAG_SHAPE_BOUNDS_STALE);
}

TEST_F(SymbolTest, ResetTransformMapsBackScalesAndDropsTheRest) {
  SharedRef<CGroupSymbol> s = Measured();
  CGroupSymbol* m = s.Mutable();
  m->Transform(Record({2, 0, 0, -2, 10, 10}));
  EXPECT_EQ(m->Flags() & kBothStale, 0);
  m->ResetTransform();
  EXPECT_TRUE(m->IsUntransformed());
  EXPECT_EQ(m->Flags() & kBothStale, 0);
  // The transform had taken x from 0..100 to 10..210 and y from 0..50 to 10..-90. Its inverse
  // leads back to the start without a measurement.
  ExpectRect(m->GetBounds(), 0, 0, 100, 50);
  // A collapsed axis cannot be mapped back.
  m->Transform(Record({0, 0, 0, 1, 0, 0}));
  m->GetBounds();
  m->ResetTransform();
  EXPECT_EQ(m->Flags() & kBothStale, kBothStale);
}

TEST_F(SymbolTest, DegenerateTransformsGiveEmptyBoundsWithoutFaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The first two hold a NaN and an infinity. The last two are finite, yet one collapses
  // everything to a point and the other takes coordinates far beyond 32 bits.
  const AffineMatrix bad[] = {
      {nan, 0, 0, 1, 0, 0}, {1, 0, 0, 1, inf, 0}, {0, 0, 0, 0, 0, 0}, {1e300, 0, 0, 1e300, 0, 0}};
  for (const AffineMatrix& m : bad) {
    SharedRef<CGroupSymbol> s = Measured();
    CGroupSymbol* sym = s.Mutable();
    sym->Transform(Record(m));
    // Forces a real measurement under the bad matrix instead of an answer from the cache.
    sym->MarkModified();
    const BoundsL b = sym->GetBounds();
    if (!geometry::IsFiniteMatrix(m)) {
      EXPECT_TRUE(geometry::IsRectEmptyL(b));
    }
    // From here on the values do not matter; the calls only have to get through, and Enumerate()
    // still has to return 1.
    sym->ResetTransform();
    sym->SetTransform(Record(m));
    sym->Rotate({0, 0}, 900);
    sym->Shear({0, 0}, 900, 1);
    sym->GetBounds();
    EXPECT_EQ(sym->Enumerate(ctx, 0), 1);
  }
  // Points that are not numbers do not move a symbol.
  SharedRef<CGroupSymbol> s = Measured();
  // One coordinate that is not finite is enough for the whole move to be ignored.
  s.Mutable()->MoveTo({nan, 0});
  s.Mutable()->Offset({inf, 0});
  EXPECT_TRUE(s->IsUntransformed());
}

TEST_F(SymbolTest, ShearAlongEitherAxis) {
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
  s.Mutable()->Shear({0, 0}, 450, 1);
  const AffineMatrix& m = s->GetTransform().matrix;
  // 450 is 45 degrees, whose tangent is 1. Axis 1 puts it into m21 with a negative sign, axis 0
  // into m12 with a positive one.
  EXPECT_NEAR(m.m21, -1.0, 1e-9);
  EXPECT_NEAR(m.m12, 0.0, 1e-12);
  SharedRef<CGroupSymbol> t(RectSymbol({0, 0, 100, 50}));
  t.Mutable()->Shear({0, 0}, 450, 0);
  EXPECT_NEAR(t->GetTransform().matrix.m12, 1.0, 1e-9);
}

TEST_F(SymbolTest, LinkedSymbolsCloneToThemselves) {
  SharedRef<CGroupSymbol> a(RectSymbol({0, 0, 10, 10}));
  SharedRef<CGroupSymbol> b(RectSymbol({0, 0, 10, 10}));
  CGroupSymbol* ma = a.Mutable();
  CGroupSymbol* mb = b.Mutable();
  ASSERT_NE(ma->AddChild(mb), nullptr);
  // The two symbols now hold each other. Both links have to be removed below, or neither count
  // could reach zero when a and b go out of scope.
  ASSERT_NE(mb->AddChild(ma), nullptr);
  // A second link to the same symbol adds no reference.
  EXPECT_EQ(ma->AddChild(mb), nullptr);
  EXPECT_EQ(ma->AddChild(nullptr), nullptr);
  // One reference from b itself and one from the link; the refused second AddChild() added none.
  EXPECT_EQ(b->RefCount(), 2);
  ma->UpdateHasChildrenFlag();
  EXPECT_TRUE(ma->Flags() & SYMFLAG_HAS_LINKS);

  foundation::CSharedObject* clone = ma->Clone();
  // No new object was made, so the result must not be deleted. Once the links are gone Clone()
  // returns a separate object, which is why that one goes into a unique_ptr.
  EXPECT_EQ(clone, ma);
  // Held twice, the linked symbol is changed in place rather than copied.
  SharedRef<CGroupSymbol> second(a);
  EXPECT_EQ(second.Mutable(), ma);

  EXPECT_TRUE(ma->RemoveChild(mb));
  EXPECT_TRUE(mb->RemoveChild(ma));
  EXPECT_FALSE(ma->RemoveChild(mb));
  ma->UpdateHasChildrenFlag();
  EXPECT_FALSE(ma->Flags() & SYMFLAG_HAS_LINKS);
  std::unique_ptr<foundation::CSharedObject> copy(ma->Clone());
  EXPECT_NE(copy.get(), ma);
}

TEST_F(SymbolTest, CopiesKeepTheBaseFields) {
  SharedRef<CGroupSymbol> s = Measured();
  CGroupSymbol* m = s.Mutable();
  m->SetPivotOffset({3, 4});
  m->SetAuxWord(7);
  m->SetAttrOverrides(0x3030);
  m->OffsetL({5, 5});
  ASSERT_TRUE(m->Props().SetPropertyText("name", PROP_NAME));
  std::unique_ptr<CSymbol> copy(m->Copy());
  ASSERT_TRUE(copy);
  // The copy does not take over the holders of its source; until someone holds it, the unique_ptr
  // owns it.
  EXPECT_EQ(copy->RefCount(), 0);
  EXPECT_EQ(copy->PivotOffset().x, 3);
  EXPECT_EQ(copy->AuxWord(), 7);
  EXPECT_EQ(copy->AttrOverrides(), 0x3030);
  // The measured rectangles are copied along with their cleared flags, including the shift by (5,
  // 5).
  EXPECT_EQ(copy->Flags() & kBothStale, 0);
  ExpectRect(copy->GetBounds(), 5, 5, 105, 55);
  std::string name;
  EXPECT_EQ(copy->Props().GetPropertyText(PROP_NAME, name), 1);
  EXPECT_EQ(name, "name");
  // The shape is shared.
  EXPECT_EQ(GetShapeOfShapeSymbol(copy.get()), GetShapeOfShapeSymbol(m));
}

TEST_F(SymbolTest, BoundsUseTheTaskContextOnlyWhileIdle) {
  std::unique_ptr<foundation::TaskRegistry> holder;
  foundation::CreateTaskRegistry(holder);
  ASSERT_TRUE(holder);
  graphics::SetTaskRenderContext(&ctx);
  EXPECT_EQ(graphics::GetTaskRenderContext(), &ctx);
  // Mid-walk (an object transform pushed), the task's context would measure in the
  // coordinates of what it draws.
  ASSERT_EQ(ctx.PushTransform({1, 0, 0, 1, 1000, 1000}), 1);
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 100, 50}));
  // Measured through the task's context with its pushed offset, the rectangle would start at
  // (1000, 1000).
  ExpectRect(s->GetBounds(), 0, 0, 100, 50);
  ctx.PopTransform();
  s.Mutable()->MarkModified();
  ExpectRect(s->GetBounds(), 0, 0, 100, 50);
  // Measuring must leave the context's transform stack as it found it.
  EXPECT_EQ(ctx.Transform().TransformCount(), 0);
  graphics::SetTaskRenderContext(nullptr);
  foundation::DestroyTaskRegistry(holder);
}

TEST_F(SymbolTest, SetShownCopiesBitZero) {
  SharedRef<CGroupSymbol> s(RectSymbol({0, 0, 10, 10}));
  // Bit 0 of 2 is clear, so the symbol is hidden. The returned 1 is therefore not the new state.
  EXPECT_EQ(s.Mutable()->SetShown(2), 1);
  EXPECT_FALSE(s->IsShown());
  s.Mutable()->SetShown(1);
  EXPECT_TRUE(s->IsShown());
  EXPECT_EQ(GetSymbolType(nullptr), 0);
}

}  // namespace
}  // namespace document
