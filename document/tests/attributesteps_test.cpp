/*
 * Checks the steps that change or query the fills of selected symbols, each run over the selection
 * by EnumSelection. The fills to apply come from the current line and fill contexts, which a test
 * sets before the walk and the fixture clears afterwards. A step may put a changed copy in the
 * list in place of the symbol, so results are read from the list again after a walk. Pictures are
 * covered as well, where a change can land on the children instead of the picture.
 */
#include "document/attributesteps.h"

#include <gtest/gtest.h>

#include "document/metafilesymbol.h"
#include "document/tests/editfixtures.h"
#include "foundation/statecontext.h"
#include "graphics/linefill.h"

namespace document::test {
namespace {

class AttributeStepsTest : public EditTest {
 protected:
  // The contexts are reached through global functions and outlive the fixture, so a fill or change
  // mode left here would be applied by a later test.
  void TearDown() override {
    foundation::CurrentLineContext().ClearObject();
    foundation::CurrentFillContext().ClearObject();
    foundation::CurrentFillContext().SetChangeMode(0);
    EditTest::TearDown();
  }
  // Runs one fill status command over the selection and returns the result of the enumeration. The
  // step receives the address of the local parameter, which lives until the walk ends.
  int16_t Walk(uint16_t command) {
    return EnumSelection(
        [&](CSelection& s, const CSymbol* y) { return FillStatusStep(s, y, &command); },
        view.selection);
  }
  // Runs a query step and returns the flag it stored. The flag starts at -1, so an expected 0
  // proves that the step wrote an answer and did not merely leave the flag alone.
  template <class Step>
  int16_t Test(Step step) {
    int16_t flag = -1;
    EnumSelection([&](CSelection& s, const CSymbol* y) { return step(s, y, &flag); },
                  view.selection);
    return flag;
  }
};

TEST_F(AttributeStepsTest, AnEqualLineFillIsNeitherCopiedNorRepainted) {
  CSymbol* s = AddRect(0, 0);
  s->SetAttr1(RedLine(9).get(), 0);
  foundation::CurrentLineContext().SetObject(RedLine(9));
  Select(0, {0});
  // Cleared after the setup, so that any area found later comes from the step itself.
  view.ClearInvalidatedArea();
  EnumSelection([&](CSelection& sel, const CSymbol* y) { return ApplyLineFillStep(sel, y, &view); },
                view.selection);
  // The same pointer in the node shows that no copy was made, even though the two line fills come
  // from separate RedLine calls.
  EXPECT_EQ(List(0).GetHeadPosition()->data.Get(), s);
  EXPECT_TRUE(geometry::IsRectEmptyL(view.InvalidatedArea()));
}

TEST_F(AttributeStepsTest, AnInteriorFillGoesToAPrivateCopy) {
  CSymbol* shared = AddRect(0, 0);
  shared->SetAttr3(RedFill(1).get(), 0);
  // This second reference makes the symbol shared, so the step may not change it in place. It also
  // keeps the old symbol alive, so that comparing addresses and reading its old fill stay valid.
  foundation::SharedRef<CSymbol> other(shared);
  foundation::CurrentFillContext().SetObject(RedFill(200));
  foundation::CurrentFillContext().SetChangeMode(2);
  Select(0, {0});
  EnumSelection(
      [&](CSelection& sel, const CSymbol* y) { return ApplyInteriorFillStep(sel, y, &view); },
      view.selection);
  const CSymbol* now = List(0).GetHeadPosition()->data.Get();
  EXPECT_NE(now, shared);
  EXPECT_EQ(now->GetAttr3()->GetForeColor()->value[0], 200);
  EXPECT_EQ(other->GetAttr3()->GetForeColor()->value[0], 1);
  // The copy has both bits of 0x3000 set in its override word, and the selection below names the
  // copy instead of the symbol it replaced.
  EXPECT_EQ(now->AttrOverrides() & 0x3000, 0x3000);
  EXPECT_EQ(Selected(), (std::vector<const CSymbol*>{now}));
  EXPECT_FALSE(geometry::IsRectEmptyL(view.InvalidatedArea()));
}

// A picture with its own fill lends it to its children: each child gets that fill with the
// changed colour, not its own fill changed.
TEST_F(AttributeStepsTest, APicturesOwnFillIsTheBaseOfItsChildrensFills) {
  SymbolList members;
  members.InsertSharedInList(nullptr, RectSymbol({0, 0, 10, 10}));
  members.InsertSharedInList(nullptr, RectSymbol({20, 0, 30, 10}));
  // The children get a fill of another kind than the hatch, so the kind found afterwards tells
  // which of the two was the base.
  for (SymbolNode* n = members.GetHeadPosition(); n; n = SymbolList::Next(n))
    n->data.Mutable()->SetAttr3(RedFill(1).get(), 0);
  auto* picture = new CMetafileSymbol(members);
  const graphics::CPatternFill hatch(7);
  picture->SetAttr3(&hatch, 0);
  ASSERT_NE(List(0).InsertSharedInList(nullptr, picture), nullptr);
  foundation::CurrentFillContext().SetObject(RedFill(200));
  foundation::CurrentFillContext().SetChangeMode(0);
  Select(0, {0});
  EnumSelection(
      [&](CSelection& sel, const CSymbol* y) { return ApplyInteriorFillStep(sel, y, &view); },
      view.selection);
  const auto* now = static_cast<const CMetafileSymbol*>(List(0).GetHeadPosition()->data.Get());
  // The picture gives its fill up once the children have it.
  EXPECT_EQ(now->GetAttr3(), nullptr);
  // Counted so that an empty child list cannot pass the checks in the loop.
  int children = 0;
  for (auto* n = now->Children().GetHeadPosition(); n; n = SymbolList::Next(n)) {
    ++children;
    const graphics::CInteriorFill* fill = n->data->GetAttr3();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Kind(), hatch.Kind());
    ASSERT_NE(fill->GetForeColor(), nullptr);
    EXPECT_EQ(fill->GetForeColor()->value[0], 200);
  }
  EXPECT_EQ(children, 2);
}

// Each case starts from the opposite rule, so a command that did nothing would fail: filling
// overlaps turns rule 1 into 2, and skipping them turns 2 into 1.
TEST_F(AttributeStepsTest, FillStatusTable) {
  struct Case {
    uint16_t command;
    uint16_t ruleBefore;
    uint16_t ruleAfter;
  };
  for (const Case& c :
       {Case{FILLSTATUS_FILL_OVERLAPS, 1, 2}, Case{FILLSTATUS_SKIP_OVERLAPS, 2, 1}}) {
    CSymbol* s = AddRect(0, 0);
    auto fill = RedFill(5);
    fill->SetFillRule(c.ruleBefore);
    s->SetAttr3(fill.get(), 0);
    // The symbol of the case before stays in the list, so the selection is emptied and only the
    // newest symbol, at index count - 1, is selected.
    view.selection.Clear();
    Select(0, {static_cast<int>(List(0).GetCount()) - 1});
    EXPECT_EQ(Walk(c.command), 1);
    const CSymbol* now = List(0).GetTailPosition()->data.Get();
    EXPECT_EQ(now->GetAttr3()->FillRule(), c.ruleAfter);
    EXPECT_EQ(now->AttrOverrides() & 0x3000, 0x3000);
  }
}

// The command sets bit 0x80 in a wide line's flags and its counterpart clears it. A solid line in
// the same selection keeps its kind and does not stop the walk.
TEST_F(AttributeStepsTest, FillAfterLineTouchesOnlyWideLines) {
  CSymbol* solid = AddRect(0, 0);
  solid->SetAttr1(RedLine(3).get(), 0);
  CSymbol* wide = AddRect(0, 20);
  graphics::CWideLineFill w;
  wide->SetAttr1(&w, 0);
  Select(0, {0, 1});
  EXPECT_EQ(Walk(FILLSTATUS_FILL_AFTER_LINE), 1);
  EXPECT_EQ(List(0).GetHeadPosition()->data->GetAttr1()->Kind(), graphics::LINEFILL_SOLID);
  const auto* now =
      static_cast<const graphics::CWideLineFill*>(List(0).GetTailPosition()->data->GetAttr1());
  EXPECT_EQ(now->flags & 0x80, 0x80);
  EXPECT_EQ(Walk(FILLSTATUS_FILL_BEFORE_LINE), 1);
  // Fetched again because the second walk may have replaced the symbol or its line fill.
  now = static_cast<const graphics::CWideLineFill*>(List(0).GetTailPosition()->data->GetAttr1());
  EXPECT_EQ(now->flags & 0x80, 0);
}

// With no fill of its own the picture has nothing to change, so the command reaches the child,
// whose rule becomes 2, and the picture still has no fill afterwards.
TEST_F(AttributeStepsTest, APictureWithoutAFillPassesFillStatusToItsChildren) {
  auto* picture = new CMetafileSymbol();
  CSymbol* child = RectSymbol({0, 0, 5, 5});
  auto fill = RedFill(5);
  child->SetAttr3(fill.get(), 0);
  ASSERT_TRUE(picture->AppendChild(child));
  List(0).InsertSharedInList(nullptr, picture);
  Select(0, {0});
  EXPECT_EQ(Walk(FILLSTATUS_FILL_OVERLAPS), 1);
  const auto* now = static_cast<const CMetafileSymbol*>(List(0).GetHeadPosition()->data.Get());
  EXPECT_EQ(now->Children().GetHeadPosition()->data->GetAttr3()->FillRule(), 2);
  EXPECT_EQ(now->GetAttr3(), nullptr);
}

TEST_F(AttributeStepsTest, ColourQueries) {
  CSymbol* plain = AddRect(0, 0);
  Select(0, {0});
  EXPECT_EQ(Test(HasInteriorColor), 0);
  EXPECT_EQ(Test(HasLineColor), 0);
  EXPECT_EQ(Test(AcceptsTextAttributes), 0);

  graphics::CWideLineFill wide;
  plain->SetAttr1(&wide, 0);
  EXPECT_EQ(Test(HasLineColor), 1);  // no paint: the stock solid fill
  wide.SetPaint(std::make_unique<graphics::CInvisibleFill>());
  // Set again after the paint changes, so that the symbol has the invisible paint, which does not
  // count as a line colour.
  plain->SetAttr1(&wide, 0);
  EXPECT_EQ(Test(HasLineColor), 0);
  EXPECT_EQ(Test(HasAnyColor), 0);
  // The line is still invisible here, so the interior colour alone makes HasAnyColor answer 1.
  plain->SetAttr3(RedFill(7).get(), 0);
  EXPECT_EQ(Test(HasInteriorColor), 1);
  EXPECT_EQ(Test(HasAnyColor), 1);
}

TEST_F(AttributeStepsTest, SupplyMissingFillsTakesTheModels) {
  AddRect(0, 0);
  CSymbol* model = RectSymbol({0, 0, 1, 1});
  // The model is never put in a list, so this reference holds it through the walk and releases it
  // at the end.
  foundation::SharedRef<CSymbol> keep(model);
  model->SetAttr1(RedLine(4).get(), 0);
  model->SetAttr3(RedFill(8).get(), 0);
  Select(0, {0});
  EnumSelection(
      [&](CSelection& s, const CSymbol* y) { return SupplyMissingFillsStep(s, y, model); },
      view.selection);
  // The rectangle began with neither fill, so both must now come from the model; the value 8
  // identifies its interior fill.
  const CSymbol* now = List(0).GetHeadPosition()->data.Get();
  ASSERT_NE(now->GetAttr1(), nullptr);
  ASSERT_NE(now->GetAttr3(), nullptr);
  EXPECT_EQ(now->GetAttr3()->GetForeColor()->value[0], 8);
}

}  // namespace
}  // namespace document::test
