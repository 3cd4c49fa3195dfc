/*
 * Checks the reference counting of shared objects: when an object is destroyed, when a holder gets
 * its own copy, and how the count behaves at its upper limit. The count lives in the object, so
 * references made separately from one raw pointer still agree. Blob keeps g_live at the number of
 * live instances, and each test must end with none.
 */
#include <gtest/gtest.h>

#include "document/sharedlist.h"
#include "document/sharedobject.h"

namespace document {
namespace {

int g_live = 0;

struct Blob : CSharedObject {
  int value;
  explicit Blob(int v) : value(v) { ++g_live; }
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
  CSharedObject::Release(new Blob(2));  // never held
  EXPECT_EQ(g_live, 0);
}

TEST_F(SharedTest, AssignToItselfKeepsTheObject) {
  SharedRef<Blob> r(new Blob(1));
  // With a count of 1, dropping the old reference before taking the new one would destroy the
  // object that is being assigned.
  r.Set(r.Get());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->RefCount(), 1);
  EXPECT_EQ(g_live, 1);
}

TEST_F(SharedTest, MakeUniqueClonesOnlyWhenShared) {
  SharedRef<Blob> a(new Blob(7));
  Blob* before = a.Get();
  EXPECT_EQ(a.MakeUnique(), before);
  SharedRef<Blob> b(a);
  EXPECT_EQ(before->RefCount(), 2);
  Blob* mine = b.MakeUnique();
  ASSERT_NE(mine, before);
  // A clone starts with its own count and does not inherit the 2 of its source; the other holder
  // is left with the source at 1.
  EXPECT_EQ(mine->RefCount(), 1);
  EXPECT_EQ(before->RefCount(), 1);
  mine->value = 8;
  EXPECT_EQ(a->value, 7);
}

TEST_F(SharedTest, ReplacingAParentWithItsOwnChildKeepsTheChild) {
  auto* p = new Parent;
  p->child.Set(new Blob(3));
  SharedRef<CSharedObject> field(p);
  // The child's only reference is inside the parent. Set() has to raise it to 2 before letting go
  // of the parent, whose destruction then brings it back to 1.
  field.Set(p->child.Get());  // the parent dies, the child must not
  ASSERT_TRUE(field);
  EXPECT_EQ(static_cast<Blob*>(field.Get())->value, 3);
  EXPECT_EQ(field->RefCount(), 1);
}

TEST_F(SharedTest, ListInsertionAndRelease) {
  SharedList<Blob> list;
  auto* b = new Blob(1);
  list.InsertSharedInList(nullptr, b);
  list.InsertSharedInList(nullptr, b);
  EXPECT_EQ(b->RefCount(), 2);
  auto* head = new Blob(0);
  list.InsertSharedAfter(nullptr, head);
  auto* tail = new Blob(9);
  list.InsertSharedInList(nullptr, tail);
  EXPECT_EQ(SharedList<Blob>::GetAt(list.GetHeadPosition()), head);
  EXPECT_EQ(SharedList<Blob>::GetAt(list.GetTailPosition()), tail);
  EXPECT_EQ(list.GetCount(), 4u);
  SharedList<Blob> copy(list);
  EXPECT_EQ(b->RefCount(), 4);
  list.ReleaseListItems();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(b->RefCount(), 2);
}

TEST_F(SharedTest, CountSaturatesInsteadOfWrapping) {
  auto* b = new Blob(1);
  for (int i = 0; i < 70000; ++i) CSharedObject::AddRef(b);
  EXPECT_EQ(b->RefCount(), CSharedObject::kImmortal);
  // Once the count has stopped at its limit the real number of holders is lost, so a release
  // leaves it where it is.
  CSharedObject::Release(b);
  EXPECT_EQ(b->RefCount(), CSharedObject::kImmortal);
  delete b;  // the test owns the immortal object
}

}  // namespace
}  // namespace document
