// The Warp tool on a selected rectangle: the grid it lays, the grid commands, a drag of a
// grid point committed as "&Undo Warp", and a drag that comes back or is cancelled leaving
// the lattice and the history as they were.
#include "tools/warptool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "nativefile/drawingfile.h"
#include "tools/tests/creationviewfixture.h"

namespace tools {
namespace {

using geometry::BoundsL;
using geometry::PointL;

TEST(WarpEnvelope, CurvedAndStraightGridsAndTheirEnvelopes) {
  const struct {
    uint16_t columns, rows;
    bool curved;
    uint16_t across, down;
  } cases[] = {{1, 1, true, 4, 4}, {1, 1, false, 2, 2}, {3, 2, true, 10, 7}, {2, 3, false, 3, 4}};
  for (const auto& c : cases) {
    const WarpLattice lattice = RegularWarpLattice({0, 0, 90, 60}, c.columns, c.rows, c.curved);
    ASSERT_TRUE(lattice.Valid());
    EXPECT_EQ(lattice.pointsAcross, c.across);
    EXPECT_EQ(lattice.pointsDown, c.down);
    EXPECT_EQ(lattice.At(0, 0), (PointL{0, 0}));
    EXPECT_EQ(lattice.At(c.across - 1, c.down - 1), (PointL{90, 60}));
    const geometry::MeshWarp warp = WarpEnvelopeOfLattice(lattice, c.curved);
    EXPECT_EQ(warp.patchesAcross, c.columns);
    EXPECT_EQ(warp.patchesDown, c.rows);
    EXPECT_EQ(LatticeOfEnvelope(warp), lattice);
  }
  EXPECT_FALSE(RegularWarpLattice({0, 0, 90, 60}, 0, 1, true).Valid());
  EXPECT_FALSE(LatticeOfEnvelope(geometry::MeshWarp{}).Valid());
  // A grid from a file with more points than the marks can name is left alone.
  geometry::MeshWarp huge;
  huge.columns = 300;
  huge.rows = 300;
  huge.grid = std::make_unique<PointL[]>(size_t{300} * 300);
  EXPECT_FALSE(LatticeOfEnvelope(huge).Valid());
  geometry::MeshWarp line;
  line.columns = 1;
  line.rows = 4;
  line.grid = std::make_unique<PointL[]>(4);
  EXPECT_FALSE(LatticeOfEnvelope(line).Valid());
}

class WarpTool : public testing::CreationViewTest {
 protected:
  void SetUp() override {
    CreationViewTest::SetUp();
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNewShared<document::CRectShape>(BoundsL{40, 40, 220, 160}, 0));
    foundation::SharedRef<document::CSymbol> held(symbol);
    view.SetTool(&m_other, 0);
    ASSERT_EQ(ApplyOperationToOne(&m_other, symbol, kUndoAddTextId, 1), 1);
    m_added = m_history.Current();
    view.SetTool(&m_tool, 0);
    testkit::PumpMessages();
  }
  int16_t Command(uint16_t id, uint16_t code) {
    return m_tool.HandleEvent(id, code, nullptr, nullptr);
  }
  uint16_t Warps() { return Made()->GetTransform().warps.count(); }
  // The lattice's top left corner (40, 40) dragged to (60, 20).
  void DragTheCornerTo60x20() {
    Move(60, 60);
    Move(40, 40);
    Down(40, 40);
    Move(50, 30);
    Move(60, 20);
    Up(60, 20);
  }
  CWarpTool m_tool;
  framework::CToolBase m_other;
  const document::CUndoRecord* m_added = nullptr;
};

TEST_F(WarpTool, TheGridCommandsWorkOnlyBeforeAnEnvelopeAndNodeTypesOnlyForBezier) {
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_WARP);
  ASSERT_TRUE(m_tool.Lattice().Valid());
  EXPECT_EQ(m_tool.Lattice().pointsAcross, 4);
  EXPECT_EQ(framework::GlobalMarkList().Count(), 16);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Command(CMD_WARP_MORE_COLUMNS, framework::EVT_QUERY), 1);
    EXPECT_EQ(Command(CMD_WARP_MORE_COLUMNS, framework::EVT_EXECUTE), 1);
  }
  EXPECT_EQ(m_tool.Lattice().pointsAcross, 10);
  EXPECT_EQ(Command(CMD_WARP_MORE_COLUMNS, framework::EVT_QUERY), 0);
  EXPECT_EQ(Command(CMD_WARP_MORE_ROWS, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(m_tool.Lattice().pointsDown, 7);
  EXPECT_EQ(Command(WARP_NODE_CUSP, framework::EVT_QUERY), 0);
  EXPECT_EQ(Command(WARP_BEZIER, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(Command(WARP_BEZIER, framework::EVT_QUERY_CHECKED), 1);
  EXPECT_EQ(Command(WARP_NODE_CUSP, framework::EVT_QUERY), 1);
  EXPECT_EQ(Command(WARP_NODE_CUSP, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(m_tool.NodeType(), WARP_NODE_CUSP);
}

TEST_F(WarpTool, ADragBackOrEscapeKeepsTheLatticeAndACommitUndoesAndRedoes) {
  const WarpLattice before = m_tool.Lattice();
  // Out and back to the press: the saved lattice exactly, nothing recorded.
  Move(60, 60);
  Move(40, 40);
  Down(40, 40);
  Move(70, 50);
  Move(90, 70);
  EXPECT_TRUE(m_tool.Dragging());
  EXPECT_NE(m_tool.Lattice(), before);
  Move(40, 40);
  EXPECT_EQ(m_tool.Lattice(), before);
  Up(40, 40);
  EXPECT_EQ(m_history.Current(), m_added);
  Wait(GetDoubleClickTime() + 10);
  // Escape in the middle of a drag: restored, nothing recorded.
  Down(40, 40);
  Move(70, 50);
  Move(90, 70);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Up(90, 70);
  EXPECT_EQ(m_tool.Lattice(), before);
  EXPECT_EQ(m_history.Current(), m_added);
  EXPECT_EQ(Warps(), 0);
  Wait(GetDoubleClickTime() + 10);
  // A drag that ends elsewhere: the symbol takes the envelope as one step.
  DragTheCornerTo60x20();
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, 24868);
  ASSERT_EQ(Warps(), 1);
  EXPECT_TRUE(m_tool.HasEnvelope());
  EXPECT_EQ(m_tool.Lattice().At(0, 0), (PointL{60, 20}));
  const WarpLattice committed = LatticeOfEnvelope(*Made()->GetTransform().warps.entries[0]);
  EXPECT_EQ(Command(CMD_WARP_MORE_COLUMNS, framework::EVT_QUERY), 0);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Warps(), 0);
  ASSERT_EQ(m_history.Redo(), 1);
  ASSERT_EQ(Warps(), 1);
  EXPECT_EQ(LatticeOfEnvelope(*Made()->GetTransform().warps.entries[0]), committed);
  // Add lays a second envelope over it, Remove takes only that one away; each undoes.
  EXPECT_EQ(Command(CMD_WARP_ADD, framework::EVT_QUERY), 1);
  ASSERT_EQ(Command(CMD_WARP_ADD, framework::EVT_EXECUTE), 1);
  ASSERT_EQ(Warps(), 2);
  EXPECT_EQ(LatticeOfEnvelope(*Made()->GetTransform().warps.entries[0]), committed);
  ASSERT_EQ(Command(CMD_WARP_REMOVE, framework::EVT_EXECUTE), 1);
  ASSERT_EQ(Warps(), 1);
  EXPECT_EQ(LatticeOfEnvelope(*Made()->GetTransform().warps.entries[0]), committed);
  ASSERT_EQ(Command(CMD_WARP_REMOVE, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(Warps(), 0);
  EXPECT_EQ(Command(CMD_WARP_REMOVE, framework::EVT_QUERY), 0);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Warps(), 1);
}

TEST_F(WarpTool, RemoveFollowsTheRecordsRemovableFlagAndACommitReplacesAnEntryWithoutGrid) {
  // Entries as a file or a failed copy may leave them: null, without a grid, or a grid.
  enum Entry { NONE, EMPTY, GRID };
  const struct {
    std::vector<Entry> entries;
    bool envelope, removable;
  } cases[] = {{{}, false, false},
               {{NONE}, false, true},
               {{EMPTY}, false, true},
               {{EMPTY, GRID}, true, true},
               {{GRID, EMPTY}, false, true}};
  auto* symbol = const_cast<document::CSymbol*>(Made());
  const geometry::MeshWarp grid =
      WarpEnvelopeOfLattice(RegularWarpLattice({40, 40, 180, 120}, 1, 1, true), true);
  for (const auto& c : cases) {
    geometry::TransformRecord record;
    for (Entry e : c.entries) {
      auto warp = std::make_unique<geometry::MeshWarp>();
      if (e == GRID) {
        ASSERT_TRUE(geometry::CopyMeshWarp(grid, *warp));
      }
      record.warps.entries.push_back(e == NONE ? nullptr : std::move(warp));
    }
    symbol->SetTransform(record);
    m_tool.BuildWarpMarks();
    SCOPED_TRACE(c.entries.size());
    EXPECT_EQ(m_tool.HasEnvelope(), c.envelope);
    EXPECT_EQ(m_tool.Removable(), c.removable);
    EXPECT_EQ(Command(CMD_WARP_ADD, framework::EVT_QUERY), c.envelope ? 1 : 0);
    EXPECT_EQ(Command(CMD_WARP_REMOVE, framework::EVT_QUERY), c.removable ? 1 : 0);
    EXPECT_EQ(Command(CMD_WARP_MORE_ROWS, framework::EVT_QUERY), c.envelope ? 0 : 1);
  }
  // An entry without a grid is taken away as one undo step.
  const document::CUndoRecord* before = m_history.Current();
  ASSERT_EQ(Command(CMD_WARP_REMOVE, framework::EVT_EXECUTE), 1);
  ASSERT_EQ(Warps(), 1);
  EXPECT_TRUE(m_tool.HasEnvelope());
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(m_history.Current(), before);
  ASSERT_EQ(Warps(), 2);
  m_tool.BuildWarpMarks();
  EXPECT_FALSE(m_tool.HasEnvelope());
  // A drag puts its envelope in place of the gridless last entry, not after it.
  DragTheCornerTo60x20();
  ASSERT_EQ(Warps(), 2);
  ASSERT_NE(Made()->GetTransform().warps.entries[1], nullptr);
  EXPECT_EQ(LatticeOfEnvelope(*Made()->GetTransform().warps.entries[1]).At(0, 0), (PointL{60, 20}));
  EXPECT_EQ(LatticeOfEnvelope(*Made()->GetTransform().warps.entries[0]), LatticeOfEnvelope(grid));
}

TEST_F(WarpTool, TheCommittedWarpWritesTheSameBytesAfterUndoAndRedo) {
  testkit::FreshHome();
  auto written = [this]() {
    EXPECT_NE(nativefile::WriteDrawingFileAs(m_drawing, "C:\\WARPED.IK4", 0), 0);
    return testkit::ReadHostFile(testkit::HostPath("C:\\WARPED.IK4"));
  };
  const std::string plain = written();
  Move(60, 60);
  Move(220, 160);
  Down(220, 160);
  Move(230, 170);
  Move(250, 190);
  Up(250, 190);
  ASSERT_EQ(Warps(), 1);
  const std::string committed = written();
  ASSERT_FALSE(committed.empty());
  EXPECT_NE(committed, plain);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(written(), plain);
  ASSERT_EQ(m_history.Redo(), 1);
  EXPECT_EQ(written(), committed);
}

TEST_F(WarpTool, AShiftDragShowsTheBorderAloneAndTheWholeLatticeAfterwards) {
  PaintedDrawing();
  m_tool.OnViewRepaint(&view);
  const platform::RgbImage whole = Picture();
  Move(60, 60);
  Move(40, 40);
  Key(VK_SHIFT, true);
  Down(40, 40);
  Move(50, 50);
  Move(60, 60);
  EXPECT_TRUE(m_tool.InnerLinesHidden());
  Move(40, 40);
  const platform::RgbImage border = Picture();
  EXPECT_NE(border.pixels, whole.pixels);
  Up(40, 40);
  Key(VK_SHIFT, false);
  EXPECT_FALSE(m_tool.InnerLinesHidden());
  EXPECT_EQ(Picture().pixels, whole.pixels);
}

// The lattice lines are the regular grid drawn through the envelope: with an inner control
// point pulled 60 to the right, the second vertical line bends only a little towards it
// (about 10 at half height), where a polyline through the grid points would pass through the
// pulled point (half way, 30 to the right).
TEST_F(WarpTool, TheLatticeLinesBendThroughTheEnvelope) {
  WarpLattice lattice = RegularWarpLattice({40, 40, 220, 160}, 1, 1, true);
  ASSERT_EQ(lattice.At(1, 1), (PointL{100, 80}));
  lattice.At(1, 1) = {160, 80};
  geometry::TransformRecord record;
  record.warps.entries.push_back(
      std::make_unique<geometry::MeshWarp>(WarpEnvelopeOfLattice(lattice, true)));
  const_cast<document::CSymbol*>(Made())->SetTransform(record);
  m_tool.BuildWarpMarks();
  ASSERT_EQ(m_tool.Lattice(), lattice);
  const platform::RgbImage before = PaintedDrawing();
  m_tool.OnViewRepaint(&view);
  const platform::RgbImage after = Picture();
  ASSERT_EQ(before.pixels.size(), after.pixels.size());
  auto changedNear = [&](int32_t x, int32_t y) {
    int changed = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const size_t at = size_t(y + dy) * size_t(after.width) + size_t(x + dx);
        changed += before.pixels[at] != after.pixels[at];
      }
    }
    return changed;
  };
  EXPECT_GT(changedNear(110, 100), 0);
  EXPECT_EQ(changedNear(130, 100), 0);
  // The border lines run through the border points.
  EXPECT_GT(changedNear(40, 100), 0);
  EXPECT_GT(changedNear(130, 40), 0);
}

TEST_F(WarpTool, TheLatticeOverARectangle) {
  EXPECT_EQ(Command(CMD_WARP_MORE_COLUMNS, framework::EVT_EXECUTE), 1);
  PaintedDrawing();
  m_tool.OnViewRepaint(&view);
  EXPECT_EQ(testkit::CompareWithReference(
                Picture(), std::string(INKSTRA_TEST_DATA) + "/tools/warplattice.png"),
            "");
}

}  // namespace
}  // namespace tools
