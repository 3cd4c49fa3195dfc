// Connect Closed and Connect Open: the chain order of open outlines (reversing where the ends
// meet head to head), closed outlines first, a single open arc or path closed, one undo step,
// and nothing changed when memory runs out.
#include "document/connect.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/tests/docfixtures.h"
#include "document/tests/editfixtures.h"
#include "platform/platform.h"

namespace document {
namespace {

using geometry::PointL;

class ConnectTest : public test::EditTest {
 protected:
  CSymbol* Add(CShape* shape) {
    CSymbol* s = new CGroupSymbol(shape);
    EXPECT_NE(List(0).InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  CSymbol* AddLine(PointL a, PointL b) { return Add(new CLineShape(a, b)); }
  // The members of the one symbol left on layer 0.
  std::vector<const CSymbol*> Members() {
    std::vector<const CSymbol*> out;
    EXPECT_EQ(List(0).GetCount(), 1u);
    const CCompoundShape* compound =
        AsCompoundShape(GetShapeOfShapeSymbol(SymbolList::GetAt(List(0).GetHeadPosition())));
    if (!compound) return out;
    for (SymbolNode* n = compound->Members().GetHeadPosition(); n; n = SymbolList::Next(n)) {
      out.push_back(n->data.Get());
    }
    return out;
  }
  static const CLineShape* LineOf(const CSymbol* s) {
    return static_cast<const CLineShape*>(GetShapeOfShapeSymbol(s));
  }
};

TEST_F(ConnectTest, LinesTailToHeadKeepTheirDirection) {
  AddLine({0, 0}, {10, 0});
  AddLine({10, 0}, {20, 0});
  Select(0, {0, 1});
  EXPECT_FALSE(IsConnectEnabled(view, 999));
  ASSERT_TRUE(IsConnectEnabled(view, CMD_CONNECT_OPEN));
  ASSERT_EQ(ExecuteConnectCommand(view, CMD_CONNECT_OPEN), 1);
  const std::vector<const CSymbol*> members = Members();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(LineOf(members[0])->Start(), (PointL{0, 0}));
  EXPECT_EQ(LineOf(members[0])->End(), (PointL{10, 0}));
  EXPECT_EQ(LineOf(members[1])->Start(), (PointL{10, 0}));
  EXPECT_EQ(LineOf(members[1])->End(), (PointL{20, 0}));
  const CShape* shape = GetShapeOfShapeSymbol(SymbolList::GetAt(List(0).GetHeadPosition()));
  EXPECT_FALSE(IsShapeClosed(shape));
  // The new symbol is selected, and the step is one undo step named Connect.
  EXPECT_EQ(CountSelected(view.selection), 1u);
  ASSERT_NE(history.Current(), nullptr);
  EXPECT_EQ(history.Current()->nameId, UNDO_CONNECT);
}

TEST_F(ConnectTest, HeadToHeadReversesOneAndTheChainRunsOn) {
  CSymbol* a = AddLine({0, 0}, {10, 0});
  CSymbol* b = AddLine({20, 5}, {10, 0});
  Select(0, {0, 1});
  ASSERT_EQ(ConnectSelection(view, 1), 1);
  const std::vector<const CSymbol*> members = Members();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(LineOf(members[0])->End(), LineOf(members[1])->Start());
  // The lines given are untouched: the reversed one is a private copy.
  EXPECT_EQ(LineOf(a)->Start(), (PointL{0, 0}));
  EXPECT_EQ(LineOf(b)->Start(), (PointL{20, 5}));
  EXPECT_TRUE(IsShapeClosed(GetShapeOfShapeSymbol(SymbolList::GetAt(List(0).GetHeadPosition()))));
}

TEST_F(ConnectTest, ClosedOutlinesStayFirstAndUndoPutsEverythingBack) {
  AddLine({0, 0}, {10, 0});
  CSymbol* rect = Add(new CRectShape({100, 100, 120, 120}));
  AddLine({10, 0}, {10, 10});
  CSymbol* other = AddRect(0, 500);
  Select(0, {0, 1, 2});
  const test::LayerState before = State();
  ASSERT_EQ(ConnectSelection(view, 0), 1);
  ASSERT_EQ(List(0).GetCount(), 2u);
  // The new symbol stands where the front-most selected one stood, behind the unselected one.
  EXPECT_EQ(SymbolList::GetAt(List(0).GetTailPosition()), other);
  const CCompoundShape* compound =
      AsCompoundShape(GetShapeOfShapeSymbol(SymbolList::GetAt(List(0).GetHeadPosition())));
  ASSERT_NE(compound, nullptr);
  EXPECT_EQ(SymbolList::GetAt(compound->Members().GetHeadPosition()), rect);
  EXPECT_EQ(compound->MemberCount(), 3u);

  ASSERT_EQ(history.Undo(), 1);
  EXPECT_TRUE(Same(State(), before, true));
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(List(0).GetCount(), 2u);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_TRUE(Same(State(), before, true));
}

TEST_F(ConnectTest, SingleOpenArcsAndPathsAreClosed) {
  struct Row {
    const char* name;
    int16_t kind;
    PointL start, end;
  };
  const Row rows[] = {{"open arc", ARC_OPEN, {10, 0}, {0, 10}},
                      {"reversed arc", ARC_OPEN_REVERSED, {0, 10}, {10, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSymbol* arc = Add(new CEllipseShape({-10, -10, 10, 10}, {10, 0}, {0, 10}, row.kind));
    view.selection.Clear();
    Select(0, {0});
    ASSERT_EQ(ExecuteConnectCommand(view, CMD_CONNECT_CLOSED), 1);
    const CEllipseShape* closed =
        AsEllipseShape(GetShapeOfShapeSymbol(SymbolList::GetAt(List(0).GetHeadPosition())));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->ArcKind(), ARC_CHORD);
    EXPECT_EQ(closed->Start(), row.start);
    EXPECT_EQ(closed->End(), row.end);
    EXPECT_EQ(closed->Rect(), (geometry::BoundsL{-10, -10, 10, 10}));
    // Undo gives back the very symbol.
    ASSERT_EQ(history.Undo(), 1);
    EXPECT_EQ(SymbolList::GetAt(List(0).GetHeadPosition()), arc);
    view.selection.Clear();
    List(0).ReleaseListItems();
  }
  // A path whose ends meet only gets its closed bit; another gets a closing point.
  const std::vector<PointL> loop = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
  const std::vector<PointL> open = {{0, 0}, {10, 0}, {10, 10}};
  for (const std::vector<PointL>* points : {&loop, &open}) {
    Add(new CPathShape(test::MakePath(*points, {})));
    view.selection.Clear();
    Select(0, {0});
    ASSERT_EQ(ConnectSelection(view, 1), 1);
    const CPathShape* path =
        AsPathShape(GetShapeOfShapeSymbol(SymbolList::GetAt(List(0).GetHeadPosition())));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetPointCount(), 4);
    EXPECT_EQ(path->GetPoint(3), (PointL{0, 0}));
    EXPECT_EQ(path->GetNodeKind(3), geometry::NODE_CLOSED);
    view.selection.Clear();
    List(0).ReleaseListItems();
  }
  // A closed path is left alone.
  CSymbol* closed = Add(new CPathShape(test::MakePath(loop, {0, 0, 0, 0x80})));
  Select(0, {0});
  const uint32_t records = history.RecordCount();
  ASSERT_EQ(ConnectSelection(view, 1), 1);
  EXPECT_EQ(SymbolList::GetAt(List(0).GetHeadPosition()), closed);
  EXPECT_EQ(history.RecordCount(), records);
  // Connect Open needs two symbols.
  EXPECT_FALSE(IsConnectEnabled(view, CMD_CONNECT_OPEN));
  EXPECT_TRUE(IsConnectEnabled(view, CMD_CONNECT_CLOSED));
}

TEST_F(ConnectTest, OutOfMemoryLeavesTheDrawingAndHistoryAsTheyWere) {
  AddLine({0, 0}, {10, 0});
  AddLine({20, 0}, {10, 0});
  AddLine({20, 0}, {30, 5});
  // Until the command runs through three times in a row: every allocation it makes has failed.
  int successes = 0;
  for (int n = 1; n < 400 && successes < 3; ++n) {
    SCOPED_TRACE(n);
    view.selection.Clear();
    Select(0, {0, 1, 2});
    const test::LayerState before = State();
    const uint32_t records = history.RecordCount();
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    const int16_t result = ConnectSelection(view, 1);
    platform::ClearFaults();
    successes = result == 1 ? successes + 1 : 0;
    if (result == 1) {
      EXPECT_EQ(List(0).GetCount(), 1u);
      ASSERT_EQ(history.Undo(), 1);
      history.DiscardRedoRecords();
    } else {
      ASSERT_TRUE(Same(State(), before, true));
      ASSERT_EQ(history.RecordCount(), records);
    }
  }
  EXPECT_EQ(successes, 3);
}

}  // namespace
}  // namespace document
