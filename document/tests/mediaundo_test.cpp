/*
 * Exercises the undo records for OLE item changes, slide sorts and slide transitions without a
 * running application. The fixture installs upcalls that write to file-level variables, and makes
 * its own undo manager the active history. Tests record a change or build a record directly, run
 * Undo and Redo, and then compare what the upcalls and the registry saw.
 */
#include "document/mediaundo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/upcalls.h"

namespace document::test {
namespace {

// The least that makes COleItem concrete. The tests compare items by address only, so nothing here
// draws or measures.
class CTestItem : public COleItem {
 public:
  CSharedObject* Clone() const override { return nullptr; }
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void CalcBounds(graphics::CRenderContext&, geometry::BoundsL&, int16_t, uint32_t) const override {
  }
  uint32_t GetCapabilities() const override { return 0; }
  uint32_t CountSymbols() const override { return 0; }
};

// Keeps plain pointers and owns nothing, so the tests must hold the items themselves. Take reports
// 1 for an item that was not listed; only null gives 0.
class CTestRegistry : public COleItemRegistry {
 public:
  int16_t Take(const COleItem* item) override {
    if (!item) return 0;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    return 1;
  }
  int16_t Register(const COleItem* item) override {
    if (!item) return 0;
    items.push_back(item);
    return 1;
  }
  std::vector<const COleItem*> items;
};

// The upcalls are lambdas without captures, so what they use or record has to live at file level.
CTestRegistry* g_registry = nullptr;
std::vector<int> g_sorts;
std::vector<uint8_t> g_transition;

class MediaUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_registry = &registry;
    g_sorts.clear();
    DocumentUpcalls calls{};
    calls.activeOleItemRegistry = [] { return static_cast<COleItemRegistry*>(g_registry); };
    calls.sortSlides = [](const SlideSortRange& range, int16_t undo) -> int16_t {
      // The sign keeps the direction: a sort undone is stored as the negative of its value.
      g_sorts.push_back(undo ? -range.value : range.value);
      return 1;
    };
    calls.putSlideTransition = [](int16_t, const uint8_t* record, uint32_t size) -> int16_t {
      g_transition.assign(record, record + size);
      return 1;
    };
    previous = SetDocumentUpcalls(calls);
    SetActiveHistory(&history);
  }
  // The history member is destroyed only after this runs, so the active history, the upcalls and
  // the registry pointer are withdrawn while their targets still exist.
  void TearDown() override {
    SetActiveHistory(nullptr);
    SetDocumentUpcalls(previous);
    g_registry = nullptr;
  }
  CTestRegistry registry;
  CUndoManager history;
  DocumentUpcalls previous{};
};

TEST_F(MediaUndoTest, AnOleChangeSwapsTheItemsBackAndForth) {
  foundation::SharedRef<COleItem> before(new CTestItem);
  foundation::SharedRef<COleItem> after(new CTestItem);
  foundation::SharedRef<CSymbol> symbol(new COleSymbol(after.Mutable()));
  registry.items = {before.Get(), after.Get()};
  auto* ole = static_cast<COleSymbol*>(symbol.Mutable());
  // The symbol already holds the new item; the record is given the old one to bring back.
  ASSERT_EQ(RecordOleChange(ole, before.Mutable()), 1);
  // The old item left the registry when the change was recorded.
  EXPECT_EQ(registry.items, (std::vector<const COleItem*>{after.Get()}));
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(ole->GetItem(), before.Get());
  EXPECT_EQ(registry.items, (std::vector<const COleItem*>{before.Get()}));
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(ole->GetItem(), after.Get());
  EXPECT_EQ(registry.items, (std::vector<const COleItem*>{after.Get()}));
}

TEST_F(MediaUndoTest, WithoutARegistryTheRecordHoldsNothing) {
  g_registry = nullptr;
  foundation::SharedRef<CSymbol> symbol(new COleSymbol());
  // With no registry to hand items to, the record keeps no symbol, and Undo reports 0 instead of
  // acting.
  CUndoOleChange record(static_cast<COleSymbol*>(symbol.Mutable()), nullptr);
  EXPECT_EQ(record.Symbol(), nullptr);
  EXPECT_EQ(record.Undo(nullptr), 0);
}

TEST_F(MediaUndoTest, SlideSortsAndTransitions) {
  SlideSortRange range;
  range.value = 7;
  // Cleared first so that the 1 below can only come from recording the sort.
  history.SetModified(0);
  ASSERT_EQ(RecordSlideSort(range), 1);
  EXPECT_EQ(history.Modified(), 1);
  EXPECT_EQ(history.Current()->nameId, UNDO_SORT);
  ASSERT_EQ(history.Undo(), 1);
  ASSERT_EQ(history.Redo(), 1);
  // Two entries, not three: recording does not sort, only Undo (-7) and Redo (7) reach the upcall.
  EXPECT_EQ(g_sorts, (std::vector<int>{-7, 7}));

  // Used without the history. Undo sends the first byte record and Redo the second; their lengths
  // differ, so the size passed on is checked too.
  CUndoTransitionEffect effect(2, {1, 2}, {3, 4, 5});
  EXPECT_EQ(effect.nameId, UNDO_TRANSITION_EFFECT);
  ASSERT_EQ(effect.Undo(nullptr), 1);
  EXPECT_EQ(g_transition, (std::vector<uint8_t>{1, 2}));
  // The clone is run on its own to show that it carries the redo bytes along.
  auto clone = effect.Clone();
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(clone->Redo(nullptr), 1);
  EXPECT_EQ(g_transition, (std::vector<uint8_t>{3, 4, 5}));
}

}  // namespace
}  // namespace document::test
