// The symbol list operations the imports share: moving items keeps order and counts,
// layers are found by name with A-Z folded, picture copies own their text.
#include "translate/stream/symbollists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "graphics/tests/enginesession.h"
#include "translate/import/shapeservices.h"

namespace translate {
namespace {

using document::CSymbol;

// Exercises the list helpers on small lists of rectangle symbols and compares node order, pointer
// identity and reference counts afterwards. Items flattens a list into a vector, so a whole order
// can be checked in one comparison. Symbols come from raw new and go to a SharedRef or straight
// into a list, which then keeps them alive. Inserting at a null position appends, and the expected
// orders and indexes below depend on that.
CSymbol* Rect(int32_t x) {
  return new document::CGroupSymbol(new document::CRectShape({x, 0, x + 100, 100}));
}

std::vector<const CSymbol*> Items(const SymbolList& list) {
  std::vector<const CSymbol*> out;
  for (auto p = list.GetHeadPosition(); p; p = SymbolList::Next(p))
    out.push_back(SymbolList::GetAt(p));
  return out;
}

class SymbolLists : public graphics::test::EngineTest {};

TEST_F(SymbolLists, MovingAListKeepsOrderAndCounts) {
  SymbolList source, destination;
  std::vector<foundation::SharedRef<CSymbol>> held;
  for (int i = 0; i < 3; ++i) {
    held.emplace_back(Rect(i * 200));
    source.InsertSharedInList(nullptr, held.back().Get());
  }
  // The destination starts with one item, so the result shows that moved items go behind those
  // already there.
  destination.InsertSharedInList(nullptr, held[0].Get());
  EXPECT_EQ(MoveAllListItems(&destination, &source), &destination);
  EXPECT_TRUE(source.IsEmpty());
  EXPECT_EQ(Items(destination), (std::vector<const CSymbol*>{held[0].Get(), held[0].Get(),
                                                             held[1].Get(), held[2].Get()}));
  // Each hold counts one: held[1] has the test's and one node's, held[0] the test's and two
  // nodes', since it was also inserted before the move. A move that added references without
  // dropping the source's would leave 3 and 4.
  EXPECT_EQ(held[1]->RefCount(), 2);
  EXPECT_EQ(held[0]->RefCount(), 3);
  // A null destination leaves the source alone: the take below still finds four nodes and leaves
  // three.
  EXPECT_EQ(MoveAllListItems(nullptr, &destination), nullptr);
  foundation::SharedRef<CSymbol> first;
  EXPECT_EQ(TakeFirstListItem(first, destination), 1);
  EXPECT_EQ(first.Get(), held[0].Get());
  EXPECT_EQ(destination.GetCount(), 3u);
  SymbolList empty;
  EXPECT_EQ(TakeFirstListItem(first, empty), 0);
}

TEST_F(SymbolLists, LayersAreFoundByNameWithLettersAToZFolded) {
  document::CPage page;
  // Two names differ only in case, so a lookup of either must settle on the first, index 1. The
  // last name has bytes outside A to Z at both ends.
  for (const char* name : {"Backdrop", "Drawing", "DRAWING", "\xC9t\xE9"}) {
    auto layer = std::make_unique<document::CLayer>();
    ASSERT_EQ(layer->Props().SetPropertyText(name, document::PROP_NAME), 1);
    ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  }
  struct Case {
    const char* name;
    int index;
  };
  // The letter T folds, so C9 T E9 finds layer 3, but E9 does not match C9, so E9 t E9 finds
  // nothing. Draw fails because a prefix is no match.
  for (const Case c :
       {Case{"drawing", 1}, Case{"DRAWING", 1}, Case{"backDROP", 0}, Case{"\xE9t\xE9", -1},
        Case{"\xE9T\xE9", -1}, Case{"\xC9T\xE9", 3}, Case{"Draw", -1}}) {
    EXPECT_EQ(page.IndexOfLayer(FindLayerByName(page, c.name)), c.index) << c.name;
  }
  page.LayerAt(2)->Symbols().InsertSharedInList(nullptr, Rect(0));
  page.LayerAt(3)->Symbols().InsertSharedInList(nullptr, Rect(1));
  // With no list passed in, the helper makes one and the caller owns it.
  std::unique_ptr<SymbolList> all(MoveAllLayerSymbols(page, nullptr));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->GetCount(), 2u);
  EXPECT_TRUE(page.LayerAt(2)->Symbols().IsEmpty());
  RemoveFirstLayerSymbol(page);  // an empty first layer stays as it is
  // Both symbols land in the first layer, so the second removal has one to take and one stays.
  MoveListToLayer(page.LayerAt(0), all.get());
  RemoveFirstLayerSymbol(page);
  EXPECT_EQ(page.LayerAt(0)->Symbols().GetCount(), 1u);
}

TEST_F(SymbolLists, PictureCopiesOwnTheirTextAndShareTheRest) {
  foundation::SharedRef<CSymbol> label(MakePageLabel("Page 1"));
  ASSERT_TRUE(label);
  foundation::SharedRef<CSymbol> rect(Rect(0));
  auto* inner = new document::CMetafileSymbol();
  ASSERT_TRUE(inner->AppendChild(rect.Get()));
  // The reference keeps the nested picture alive; the raw pointer stays usable for the text check
  // further down.
  foundation::SharedRef<CSymbol> plain(inner);
  auto* withText = new document::CMetafileSymbol();
  ASSERT_TRUE(withText->AppendChild(label.Get()));
  foundation::SharedRef<CSymbol> texty(withText);
  document::CMetafileSymbol picture;
  for (const CSymbol* child : {label.Get(), rect.Get(), plain.Get(), texty.Get()})
    ASSERT_TRUE(picture.AppendChild(child));
  EXPECT_EQ(MetafileContainsText(picture), 1);
  EXPECT_EQ(MetafileContainsText(*inner), 0);
  // Read just before the copy, because the nested picture and the outer one already hold the
  // rectangle as well as the test.
  const uint16_t rectCount = rect->RefCount();
  std::unique_ptr<CSymbol> made(picture.Copy());
  ASSERT_TRUE(made);
  const auto& copy = static_cast<const document::CMetafileSymbol&>(*made);
  const std::vector<const CSymbol*> children = Items(copy.Children());
  ASSERT_EQ(children.size(), 4u);
  // A child that is text, or a nested picture that contains text, is duplicated; the other
  // children are the same objects in both pictures.
  EXPECT_NE(children[0], label.Get());
  EXPECT_EQ(children[0]->Type(), 2);
  EXPECT_EQ(children[1], rect.Get());
  // Only the copy's own child list adds a hold. The nested picture without text is shared whole,
  // so the rectangle inside it is not counted again.
  EXPECT_EQ(rect->RefCount(), rectCount + 1);
  EXPECT_EQ(children[2], plain.Get());
  EXPECT_NE(children[3], texty.Get());
  EXPECT_EQ(FindChildPosition(rect.Get(), &copy), copy.Children().FindIndex(1));
  // The search goes by identity: the copy has a label of its own, so the original label is not
  // among its children.
  EXPECT_EQ(FindChildPosition(label.Get(), &copy), nullptr);
}

TEST_F(SymbolLists, AFigureRegionJoinsTheCompoundOrBecomesOneMember) {
  for (int16_t flag : {0, 1}) {
    document::CCompoundShape compound(1);
    SymbolList list;
    for (int i = 0; i < 2; ++i) {
      foundation::SharedRef<CSymbol> r(Rect(i * 200));
      list.InsertSharedInList(nullptr, r.Get());
    }
    // With flag 0 the two rectangles become two members; with flag 1 they go in together as one.
    // The list is emptied both ways.
    FlushFigureRegion(compound, list, flag);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(compound.MemberCount(), flag ? 1u : 2u) << flag;
  }
}

TEST_F(SymbolLists, CurvesAreFittedThroughNestedCompounds) {
  const geometry::PointL pts[] = {{0, 0}, {1000, 200}, {2000, 0}, {3000, 200}, {4000, 0}};
  auto path = [&] { return new document::CGroupSymbol(new document::CPathShape(0, pts, 5, 0)); };
  auto* inner = new document::CCompoundShape(0);
  foundation::SharedRef<CSymbol> a(path());
  ASSERT_TRUE(inner->AppendMember(a.Get()));
  foundation::SharedRef<CSymbol> innerSymbol(new document::CGroupSymbol(inner));
  document::CCompoundShape outer(0);
  foundation::SharedRef<CSymbol> b(path());
  ASSERT_TRUE(outer.AppendMember(b.Get()));
  ASSERT_TRUE(outer.AppendMember(innerSymbol.Get()));
  EXPECT_EQ(FitCurvesInCompound(50, outer), 1);
  // Node 1 is the first after the start, so its kind tells whether the straight segments became
  // curves. A member that is not a path gives 0xFF.
  auto kinds = [](const CSymbol* s) {
    const auto* p = static_cast<const document::CGroupSymbol*>(s)->Shape()->AsPath();
    return p ? p->GetNodeKind(1) : 0xFF;
  };
  // Members are listed after the fit, so the check holds whether fitting changes a path in place
  // or replaces it.
  const std::vector<const CSymbol*> members = Items(outer.Members());
  EXPECT_EQ(kinds(members[0]), geometry::NODE_BEZIER_CONTROL);
  const auto* nested =
      static_cast<const document::CGroupSymbol*>(members[1])->Shape()->AsCompound();
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(kinds(Items(nested->Members())[0]), geometry::NODE_BEZIER_CONTROL);
}

// The held-value search finds the node that holds an object; an empty slot holds null.
TEST_F(SymbolLists, HeldValueSearchFindsTheHoldingNode) {
  SymbolList list;
  std::vector<foundation::SharedRef<CSymbol>> held;
  for (int i = 0; i < 2; ++i) {
    held.emplace_back(Rect(i));
    list.InsertSharedInList(nullptr, held.back().Get());
  }
  foundation::SharedRef<CSymbol> other(Rect(5));
  EXPECT_EQ(FindHeldItem(held[1].Get(), list), list.FindIndex(1));
  EXPECT_EQ(FindHeldItem(held[0].Get(), list), list.FindIndex(0));
  EXPECT_EQ(FindHeldItem(other.Get(), list), nullptr);
  EXPECT_EQ(FindHeldItem(nullptr, list), nullptr);
  list.InsertSharedInList(nullptr, nullptr);
  // The same search that failed above now succeeds, because a node with an empty slot was appended
  // as the third item.
  EXPECT_EQ(FindHeldItem(nullptr, list), list.FindIndex(2));
  foundation::SharedRef<CSymbol> empty;
  const CSymbol* none = nullptr;
  // Zero means a match and 1 a difference, the same stop and go-on answers that ForEachListItem
  // takes from its callback.
  EXPECT_EQ(MatchHeldValue(empty, &none), 0);
  EXPECT_EQ(MatchHeldValue(held[0], &none), 1);
  ReleaseListItems(list);
}

TEST_F(SymbolLists, ForEachStopsWhereTheCallbackSaysAndPageRectsStartAtZero) {
  SymbolList list;
  for (int i = 0; i < 3; ++i) {
    foundation::SharedRef<CSymbol> r(Rect(i));
    list.InsertSharedInList(nullptr, r.Get());
  }
  int visited = 0;
  auto never = [](foundation::SharedRef<CSymbol>&, void* n) -> int16_t {
    ++*static_cast<int*>(n);
    return 1;
  };
  EXPECT_EQ(ForEachListItem(never, &visited, list), nullptr);
  EXPECT_EQ(visited, 3);
  auto second = [](foundation::SharedRef<CSymbol>&, void* n) -> int16_t {
    // Answers 1 at the first item (1 < 2) and 0 at the second (2 < 2), so the walk ends at index 1
    // and returns that node.
    return ++*static_cast<int*>(n) < 2;
  };
  // Without the reset the counter would go from 3 to 4 and stop the walk at the first item.
  visited = 0;
  EXPECT_EQ(ForEachListItem(second, &visited, list), list.FindIndex(1));
  EXPECT_EQ(CollectChildFlags(SymbolList{}), 0u);
  document::PageSetup setup;
  setup.width = 50800;
  setup.height = 38100;
  geometry::BoundsL r;
  EXPECT_EQ(PageSizeRect(r, setup), (geometry::BoundsL{0, 0, 50800, 38100}));
  ReleaseListItems(list);
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace translate
