// Alignment along a path: the prepared path's direction and start, the symbols placed one
// after another on it as one undo step, symbols marked as the path left where they are, and
// the refusals (one symbol, no piece, no layout).
#include "document/alignpath.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/align.h"
#include "document/tests/editfixtures.h"
#include "document/upcalls.h"
#include "foundation/upcalls.h"
#include "geometry/path.h"

namespace document {
namespace {

using geometry::BoundsL;
using geometry::PointL;

geometry::Path Polyline(std::vector<PointL> points, bool closed = false) {
  geometry::Path path;
  geometry::PathPiece* piece = geometry::AddPathPiece(path);
  EXPECT_NE(piece, nullptr);
  piece->kind = geometry::PIECE_POLYLINE;
  piece->closed = closed ? 1 : 0;
  EXPECT_TRUE(geometry::CPointList::Append(piece->points, points.data(), int32_t(points.size())));
  return path;
}

int g_boxes = 0;
int16_t CountBox(const char*, int16_t, uint16_t, HWND) {
  ++g_boxes;
  return 1;
}

class AlignPathTest : public test::EditTest {};

TEST_F(AlignPathTest, SymbolsFollowEachOtherAlongThePath) {
  AddRect(0, 500);
  AddRect(0, 700, 20);
  AddRect(0, 900);
  Select(0, {0, 1, 2});
  const test::LayerState before = State();
  geometry::Path path = Polyline({{0, 100}, {1000, 100}});
  AlignAlongPathState state;
  state.alignTo = ALIGNPATH_ONE_DIRECTION;  // with start justification: not reversed
  state.justification = ALIGNPATH_JUSTIFY_START;
  state.path.path = &path;
  state.path.piece = 0;
  state.path.point = 0;
  ASSERT_EQ(AlignAlongPath(1, state), 1);
  // Front to back: the last rectangle first.
  std::vector<int32_t> lefts;
  for (const CSymbol* s : Symbols(0)) lefts.push_back(s->GetBounds().left);
  EXPECT_EQ(lefts, (std::vector<int32_t>{30, 10, 0}));
  for (const CSymbol* s : Symbols(0)) EXPECT_EQ(s->GetBounds().bottom, 100);
  ASSERT_NE(history.Current(), nullptr);
  EXPECT_EQ(history.Current()->nameId, UNDO_ALIGNMENT);
  EXPECT_EQ(view.SuspendLevel(), 0);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_TRUE(Same(State(), before, false));
}

TEST_F(AlignPathTest, TheMarkedPathTakesNoPlaceAndDoesNotMove) {
  AddRect(0, 500);
  CSymbol* marked = AddRect(0, 700);
  AddRect(0, 900);
  ASSERT_TRUE(marked->Props().SetProperty(PROP_ALIGN_PATH, 1));
  Select(0, {0, 1, 2});
  geometry::Path path = Polyline({{0, 100}, {1000, 100}});
  AlignPathRecord record;
  record.path = &path;
  record.piece = 0;
  ASSERT_EQ(AlignAlongPathApply(0, 0, record), 1);
  std::vector<int32_t> lefts;
  for (const CSymbol* s : Symbols(0)) lefts.push_back(s->GetBounds().left);
  EXPECT_EQ(lefts, (std::vector<int32_t>{10, 700, 0}));
  EXPECT_EQ(record.placements.size(), 2u);
}

TEST_F(AlignPathTest, RefusalsChangeNothing) {
  AddRect(0, 500);
  AddRect(0, 700);
  geometry::Path path = Polyline({{0, 100}, {1000, 100}});
  AlignPathRecord record;
  record.path = &path;
  record.piece = 0;
  // One symbol: nothing happens and the piece is dropped.
  Select(0, {0});
  EXPECT_EQ(AlignAlongPathFeedback(0, 0, record), 0);
  EXPECT_EQ(record.piece, -1);
  // No piece chosen.
  view.selection.Clear();
  Select(0, {0, 1});
  const test::LayerState before = State();
  EXPECT_EQ(AlignAlongPathApply(0, 0, record), 0);
  // A layout that fails shows the message and leaves the drawing.
  foundation::Upcalls calls;
  calls.messageBox = CountBox;
  foundation::CScopedUpcalls scoped(calls);
  record.piece = 0;
  {
    DocumentUpcalls failing;
    failing.alongPathLayout = [](const PathLayoutRequest&, std::vector<PointL>&) { return false; };
    CScopedDocumentUpcalls scopedLayout(failing);
    g_boxes = 0;
    EXPECT_EQ(AlignAlongPathApply(0, 0, record), 0);
    EXPECT_EQ(g_boxes, 1);
  }
  EXPECT_TRUE(Same(State(), before, true));
  EXPECT_EQ(history.RecordCount(), 0u);
}

TEST(AlignPathPrepare, DirectionAndStart) {
  geometry::Path path = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true);
  AlignPathRecord record;
  record.path = &path;
  record.piece = 0;
  record.point = 2;
  geometry::PointList out;
  bool closed = false;
  // Start justification on a closed piece: the list starts at the chosen point.
  ASSERT_TRUE(PrepareAlignPath(0, 0, record, out, closed));
  EXPECT_TRUE(closed);
  ASSERT_GE(out.count, 5);
  EXPECT_EQ(out[0], (PointL{10, 10}));
  EXPECT_EQ(out[uint16_t(out.count - 1)], (PointL{10, 10}));
  // Reversed: the list runs the other way.
  ASSERT_TRUE(PrepareAlignPath(0, 1, record, out, closed));
  EXPECT_EQ(out[0], out[uint16_t(out.count - 1)]);
  record.piece = -1;
  EXPECT_FALSE(PrepareAlignPath(0, 0, record, out, closed));
}

}  // namespace
}  // namespace document
