// The blend start point tool on a view: the marks of a blend end's paths, choosing a start
// point by a click or a short drag, and the tool started and stopped for the Blend dialog.
#include "tools/blendpoints.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/compoundshape.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "framework/statusline.h"
#include "tools/tests/drawnviewfixture.h"

namespace tools {
namespace {

using geometry::PointL;

// A shape symbol of a path through the points (closed when the last is the first), the
// node kinds given for the first points.
document::CGroupSymbol* PathSymbol(const std::vector<PointL>& points,
                                   const std::vector<uint8_t>& kinds = {}) {
  auto* path = new document::CPathShape(0, points.data(), int32_t(points.size()), 0);
  for (size_t i = 0; i < kinds.size(); ++i) path->SetNodeKind(int32_t(i), kinds[i]);
  return new document::CGroupSymbol(path);
}

std::vector<uint16_t> Kinds(const graphics::CMarkList& marks) {
  return std::vector<uint16_t>(marks.Kinds(), marks.Kinds() + marks.Count());
}

constexpr uint16_t H = graphics::kMarkGroupHeader;

class BlendPointsTest : public DrawnViewTest {
 protected:
  void TearDown() override {
    StopBlendPointTool(m_tool);
    BlendDialogEnds() = BlendEnds{};
    DrawnViewTest::TearDown();
  }
  void Start() {
    BlendDialogEnds() = BlendEnds{&m_first, &m_second};
    ASSERT_EQ(StartBlendPointTool(&view, m_tool), 1);
    testkit::PumpMessages();
  }

  CBlendPointTool m_tool;
  BlendEnd m_first;
  BlendEnd m_second;
};

TEST_F(BlendPointsTest, AnOpenPathOffersItsTwoEndsAndAClosedOneItsAnchors) {
  foundation::SharedRef<document::CSymbol> open(PathSymbol({{10, 10}, {40, 20}, {70, 10}}));
  ASSERT_EQ(LoadBlendEnd(7, open.Mutable(), m_first), 1);
  EXPECT_EQ(m_first.value, 7);
  ASSERT_EQ(FillBlendEndMarks(&view, m_first), 1);
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, BLENDMARK_START, BLENDMARK_CHOICE}));
  EXPECT_EQ(m_first.marks.Position(1), (PointL{10, 10}));
  EXPECT_EQ(m_first.marks.Position(2), (PointL{70, 10}));
  // The two control points and the closing point carry no mark that can be chosen.
  foundation::SharedRef<document::CSymbol> closed(
      PathSymbol({{10, 10}, {50, 10}, {60, 30}, {60, 50}, {50, 70}, {10, 70}, {10, 10}},
                 {0, 0, geometry::NODE_BEZIER_CONTROL, geometry::NODE_BEZIER_CONTROL}));
  ASSERT_EQ(LoadBlendEnd(0, closed.Mutable(), m_second), 1);
  ASSERT_EQ(FillBlendEndMarks(&view, m_second), 1);
  EXPECT_EQ(Kinds(m_second.marks),
            (std::vector<uint16_t>{H, BLENDMARK_START, BLENDMARK_CHOICE, BLENDMARK_FIXED,
                                   BLENDMARK_FIXED, BLENDMARK_CHOICE, BLENDMARK_CHOICE}));
  // A path of one point offers it twice; a path of none only its group.
  foundation::SharedRef<document::CSymbol> dot(PathSymbol({{5, 5}}));
  foundation::SharedRef<document::CSymbol> empty(
      new document::CGroupSymbol(new document::CPathShape(0, nullptr, 0, 0)));
  for (const auto& [symbol, kinds] :
       {std::pair{dot.Mutable(), std::vector<uint16_t>{H, BLENDMARK_START, BLENDMARK_CHOICE}},
        std::pair{empty.Mutable(), std::vector<uint16_t>{H}}}) {
    BlendEnd end;
    ASSERT_EQ(LoadBlendEnd(0, symbol, end), 1);
    ASSERT_EQ(FillBlendEndMarks(&view, end), 1);
    EXPECT_EQ(Kinds(end.marks), kinds);
  }
  // An end of no paths has nothing to offer.
  BlendEnd none;
  EXPECT_EQ(LoadBlendEnd(0, nullptr, none), 0);
  ResetBlendEnd(m_second);
  EXPECT_EQ(m_second.symbol.Get(), nullptr);
  EXPECT_TRUE(m_second.record.entries.empty());
}

TEST_F(BlendPointsTest, EachPathOfACompoundEndHasItsOwnGroupAndStartPoint) {
  auto* compound = new document::CCompoundShape(0);
  foundation::SharedRef<document::CSymbol> a(PathSymbol({{0, 0}, {10, 0}}));
  foundation::SharedRef<document::CSymbol> b(PathSymbol({{0, 20}, {10, 20}, {20, 20}}));
  ASSERT_TRUE(compound->AppendMember(a.Get()));
  ASSERT_TRUE(compound->AppendMember(b.Get()));
  foundation::SharedRef<document::CSymbol> symbol(new document::CGroupSymbol(compound));
  ASSERT_EQ(LoadBlendEnd(0, symbol.Mutable(), m_first), 1);
  ASSERT_EQ(FillBlendEndMarks(&view, m_first), 1);
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, 2, 1, H, 2, 1}));
  // The second path's other end becomes its start; the first path keeps its own.
  EXPECT_EQ(SelectBlendStartPoint(&view, 5, m_first), 1);
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, 2, 1, H, 1, 2}));
  EXPECT_EQ(m_first.record.entries.back()->startIndex, 1);
  EXPECT_EQ(m_first.record.entries.front()->startIndex, 0);
  // The start itself, a header, a mark past the list: nothing changes.
  for (int32_t index : {5, 3, 0, 6, -1}) EXPECT_EQ(SelectBlendStartPoint(&view, index, m_first), 0);
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, 2, 1, H, 1, 2}));
  // Built again, the marks keep the chosen start.
  ASSERT_EQ(FillBlendEndMarks(&view, m_first), 1);
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, 2, 1, H, 1, 2}));
}

TEST_F(BlendPointsTest, ACannotBeChosenPointIsLeftAlone) {
  foundation::SharedRef<document::CSymbol> closed(PathSymbol(
      {{10, 10}, {50, 10}, {60, 30}, {10, 70}, {10, 10}}, {0, 0, geometry::NODE_BEZIER_CONTROL}));
  ASSERT_EQ(LoadBlendEnd(0, closed.Mutable(), m_first), 1);
  ASSERT_EQ(FillBlendEndMarks(&view, m_first), 1);
  EXPECT_EQ(SelectBlendStartPoint(&view, 3, m_first), 0);
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, 2, 1, 0, 1}));
}

TEST_F(BlendPointsTest, StartingWithOneEndLeavesTheToolAsItWas) {
  BlendDialogEnds() = BlendEnds{&m_first, nullptr};
  EXPECT_EQ(StartBlendPointTool(&view, m_tool), 0);
  EXPECT_EQ(view.SelectedTool(), &m_default);
  BlendDialogEnds() = BlendEnds{&m_first, &m_second};
  EXPECT_EQ(StartBlendPointTool(nullptr, m_tool), 0);
  EXPECT_EQ(view.SelectedTool(), &m_default);
}

TEST_F(BlendPointsTest, AClickOrAShortDragOnAMarkChoosesItsPoint) {
  foundation::SharedRef<document::CSymbol> a(PathSymbol({{40, 40}, {120, 40}}));
  foundation::SharedRef<document::CSymbol> b(PathSymbol({{40, 140}, {120, 150}, {200, 140}}));
  ASSERT_EQ(LoadBlendEnd(0, a.Mutable(), m_first), 1);
  ASSERT_EQ(LoadBlendEnd(0, b.Mutable(), m_second), 1);
  Start();
  EXPECT_EQ(view.SelectedTool(), &m_tool);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), kBlendModeText);
  EXPECT_EQ(framework::GlobalMarkList().Flags() & graphics::MARKLIST_HIT_TESTING, 0);
  // Where no mark lies nothing changes.
  Click({80, 90});
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, 2, 1}));
  EXPECT_EQ(Kinds(m_second.marks), (std::vector<uint16_t>{H, 2, 1}));
  Click({120, 40});
  EXPECT_EQ(Kinds(m_first.marks), (std::vector<uint16_t>{H, 1, 2}));
  EXPECT_EQ(m_tool.HitEnd(), &m_first);
  // A press that moves a little still chooses the mark where it ends.
  Down(200, 140);
  Move(201, 141);
  Move(200, 140);
  Up(200, 140);
  EXPECT_EQ(Kinds(m_second.marks), (std::vector<uint16_t>{H, 1, 2}));
  EXPECT_EQ(m_second.record.entries.front()->startIndex, 1);
  // Stopped: the marks hidden, the ends forgotten, the default tool back.
  StopBlendPointTool(m_tool);
  EXPECT_EQ(m_tool.First(), nullptr);
  EXPECT_EQ(view.SelectedTool(), &m_default);
  EXPECT_EQ(m_first.marks.Flags() & graphics::MARKLIST_SHOWN, 0);
  EXPECT_NE(framework::GlobalMarkList().Flags() & graphics::MARKLIST_HIT_TESTING, 0);
}

}  // namespace
}  // namespace tools
