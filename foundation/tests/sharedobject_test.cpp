/*
 * Exercises reference counting and copy-on-write on small objects that count their own live
 * instances. SharedRef hands out a private clone through Mutable when the object has other
 * holders, while CountedRef lets all holders change the same object. The fixture sets the live
 * count to 0 before a test and expects 0 after it, so a leaked or doubly destroyed Blob shows up
 * even where a test does not look for it.
 */
#include "foundation/sharedobject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace foundation {
namespace {

int g_live = 0;

struct Blob : CSharedObject {
  int value;
  explicit Blob(int v) : value(v) { ++g_live; }
  // Clones come through here, so they must be counted too, or the destructor would take the live
  // count below 0.
  Blob(const Blob& o) : CSharedObject(o), value(o.value) { ++g_live; }
  ~Blob() override { --g_live; }
  CSharedObject* Clone() const override { return new Blob(*this); }
};

// A holder whose only reference to its child lives inside itself.
struct Parent : CSharedObject {
  SharedRef<Blob> child;
  CSharedObject* Clone() const override { return new Parent(*this); }
};

class SharedTest : public ::testing::Test {
 protected:
  void SetUp() override { g_live = 0; }
  void TearDown() override { EXPECT_EQ(g_live, 0); }
};

TEST_F(SharedTest, ReleaseDropsOneHolderOrDestroys) {
  auto* b = new Blob(1);
  SharedRef<Blob> r1(b), r2(b), r3(b);
  EXPECT_EQ(b->RefCount(), 3);
  r3.Release();
  EXPECT_EQ(b->RefCount(), 2);
  r2.Release();
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_EQ(g_live, 1);
  r1.Release();  // at count 1: destroyed
  EXPECT_EQ(g_live, 0);
  EXPECT_FALSE(r1);
  // A new object has no holder yet, and releasing it in that state destroys it as well.
  CSharedObject::Release(new Blob(2));  // never held
  EXPECT_EQ(g_live, 0);
}

TEST_F(SharedTest, AssignToItselfKeepsTheObject) {
  SharedRef<Blob> r(new Blob(1));
  SharedRef<Blob>& same = r;
  // Assigning through the alias makes source and target the same reference. With a count of 1,
  // dropping the old object before holding the new one would destroy it.
  r = same;
  ASSERT_TRUE(r);
  EXPECT_EQ(r->RefCount(), 1);
  EXPECT_EQ(g_live, 1);
}

TEST_F(SharedTest, MutableClonesOnlyWhenShared) {
  SharedRef<Blob> a(new Blob(7));
  const Blob* before = a.Get();
  EXPECT_EQ(a.Mutable(), before);
  SharedRef<Blob> b(a);
  EXPECT_EQ(before->RefCount(), 2);
  // Two holders share the object, so b moves to a clone of its own and both counts end at 1. The
  // write of 8 below therefore leaves a at 7.
  Blob* mine = b.Mutable();
  ASSERT_NE(mine, before);
  EXPECT_EQ(mine->RefCount(), 1);
  EXPECT_EQ(before->RefCount(), 1);
  mine->value = 8;
  EXPECT_EQ(a->value, 7);
}

// Data that writes itself as bytes and caches its bounds, as a symbol does.
struct Shape : CSharedObject {
  std::vector<int32_t> points;
  mutable bool boundsCached = false;
  // Any value other than 0 makes Clone return null, which stands for a copy that could not be
  // made.
  int cloneFailures = 0;
  CSharedObject* Clone() const override {
    if (cloneFailures) return nullptr;
    return new Shape(*this);
  }
  void DropCachedBounds() override { boundsCached = false; }
  std::vector<uint8_t> Write() const {
    std::vector<uint8_t> out;
    // Each point becomes four bytes, lowest first: 1 gives 01 00 00 00. The cast to unsigned makes
    // the shifts of a negative point well defined.
    for (int32_t p : points)
      for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(p) >> (8 * k)));
    return out;
  }
};

TEST_F(SharedTest, EditingACopyLeavesTheOriginalsBytesUnchanged) {
  auto* shape = new Shape;
  shape->points = {1, 2, 3};
  shape->boundsCached = true;
  SharedRef<Shape> original(shape);
  // Taken before the copy is edited, as the yardstick for both objects afterwards.
  const std::vector<uint8_t> written = original->Write();
  SharedRef<Shape> copy(original);
  Shape* editable = copy.Mutable();
  ASSERT_NE(editable, nullptr);
  ASSERT_NE(editable, original.Get());
  EXPECT_FALSE(editable->boundsCached);  // the door drops cached bounds
  editable->points[1] = -70000;
  editable->points.push_back(9);
  EXPECT_EQ(original->Write(), written);
  EXPECT_TRUE(original->boundsCached);
  EXPECT_NE(copy->Write(), written);
  // A sole holder changes the object in place, its bounds dropped all the same.
  original.Get()->boundsCached = true;
  EXPECT_EQ(original.Mutable(), original.Get());
  EXPECT_FALSE(original->boundsCached);
}

TEST_F(SharedTest, AFailedCloneKeepsTheSharedObject) {
  auto* shape = new Shape;
  shape->cloneFailures = 1;
  SharedRef<Shape> a(shape), b(shape);
  // The failure must leave b attached to the shared object with the count still at 2. A caller of
  // Mutable therefore has to check for null before writing.
  EXPECT_EQ(b.Mutable(), nullptr);
  EXPECT_EQ(b.Get(), shape);
  EXPECT_EQ(shape->RefCount(), 2);
  SharedRef<Shape> none;
  EXPECT_EQ(none.Mutable(), nullptr);
}

// A counted reference shares without copying: both holders see the same object.
TEST_F(SharedTest, CountedReferencesShareOneObject) {
  auto* b = new Blob(5);
  CountedRef<Blob> one(b);
  {
    CountedRef<Blob> two = one;
    two->value = 6;
    EXPECT_EQ(b->RefCount(), 2);
  }
  // The write made through the second reference is visible here, and leaving the inner scope has
  // brought the count back to 1.
  EXPECT_EQ(one->value, 6);
  EXPECT_EQ(b->RefCount(), 1);
  CountedRef<Blob> moved = std::move(one);
  EXPECT_FALSE(one);
  EXPECT_EQ(moved.Get(), b);
  moved.Release();
  EXPECT_EQ(g_live, 0);
}

TEST_F(SharedTest, ReplacingAParentWithItsOwnChildKeepsTheChild) {
  auto* p = new Parent;
  p->child.Set(new Blob(3));
  SharedRef<CSharedObject> field(p);
  // The temporary holds the child while the parent, whose own reference was the only other one, is
  // destroyed. Once the temporary is gone, field is the sole holder and the count is 1.
  field = SharedRef<CSharedObject>(p->child);  // the parent dies, the child must not
  ASSERT_TRUE(field);
  EXPECT_EQ(static_cast<const Blob*>(field.Get())->value, 3);
  EXPECT_EQ(field->RefCount(), 1);
}

TEST_F(SharedTest, CountSaturatesInsteadOfWrapping) {
  auto* b = new Blob(1);
  // Goes far enough to reach the cap, where the count stops.
  for (int i = 0; i < 70000; ++i) CSharedObject::AddRef(b);
  EXPECT_EQ(b->RefCount(), CSharedObject::kImmortal);
  CSharedObject::Release(b);
  EXPECT_EQ(b->RefCount(), CSharedObject::kImmortal);
  // Release no longer lowers a capped count, so only a direct delete brings the live count back to
  // 0 for TearDown.
  delete b;  // the test owns the immortal object
}

}  // namespace
}  // namespace foundation
