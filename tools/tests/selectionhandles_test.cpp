// The selection handles: where the box, rotate-and-skew and line handles stand and which sides
// each moves.
#include "tools/selectionhandles.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "graphics/marklist.h"

namespace tools {
namespace {

using geometry::PointL;

std::vector<PointL> Points(const graphics::CMarkList& list) {
  return {list.Positions(), list.Positions() + list.Count()};
}
std::vector<uint16_t> Kinds(const graphics::CMarkList& list) {
  return {list.Kinds(), list.Kinds() + list.Count()};
}

TEST(SelectionHandles, BoxHandlesGoClockwiseFromTheTopLeftWithTheirSides) {
  graphics::CMarkList list;
  SetBoxHandles({0, 0, 101, 50}, list);
  const std::vector<PointL> points = {{0, 0},    {50, 0},  {101, 0}, {101, 25},
                                      {101, 50}, {50, 50}, {0, 50},  {0, 25}};
  EXPECT_EQ(Points(list), points);
  EXPECT_EQ(Kinds(list), (std::vector<uint16_t>{0x0A02, 0x0202, 0x0602, 0x0402, 0x0502, 0x0102,
                                                0x0902, 0x0802}));
  EXPECT_EQ(list.ListKind(), HANDLES_BOX);
  EXPECT_NE(list.Flags() & graphics::MARKLIST_CHANGED, 0);
  // Rotate and skew keeps every point and changes the glyphs only.
  SetRotateSkewHandles({0, 0, 101, 50}, list);
  EXPECT_EQ(Points(list), points);
  EXPECT_EQ(Kinds(list), (std::vector<uint16_t>{0x0A07, 0x020B, 0x0608, 0x040C, 0x0509, 0x010B,
                                                0x090A, 0x080C}));
  EXPECT_EQ(list.ListKind(), HANDLES_ROTATE_SKEW);
  // Midpoints truncate toward zero, and a box across the whole range does not wrap.
  SetBoxHandles({-101, -51, 0, 0}, list);
  EXPECT_EQ(list.Position(1), (PointL{-50, -51}));
  EXPECT_EQ(list.Position(3), (PointL{0, -25}));
  SetBoxHandles({INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX}, list);
  EXPECT_EQ(list.Position(1), (PointL{0, INT32_MIN + 1}));
}

TEST(SelectionHandles, LineHandlesCarryTheSidesOfTheirEnds) {
  struct Case {
    PointL a, b;
    uint16_t kindA, kindB;
  } cases[] = {
      {{0, 10}, {100, 10}, 0x0802, 0x0402},  // horizontal: left and right only
      {{100, 10}, {0, 10}, 0x0402, 0x0802}, {{5, 5}, {5, 5}, 0x0002, 0x0002},  // a point: no sides
      {{0, 0}, {0, 70}, 0x0202, 0x0102},                                       // vertical
      {{10, 90}, {60, 20}, 0x0902, 0x0602},                                    // up to the right
  };
  for (const Case& c : cases) {
    document::CGroupSymbol symbol(new document::CLineShape(c.a, c.b));
    graphics::CMarkList list;
    SetLineHandles(&symbol, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Position(0), c.a);
    EXPECT_EQ(list.Position(1), c.b);
    EXPECT_EQ(Kinds(list), (std::vector<uint16_t>{c.kindA, c.kindB})) << c.a.x << "," << c.a.y;
    EXPECT_EQ(list.ListKind(), HANDLES_LINE);
  }
  // The handles follow the symbol's transform; a symbol without a line gets none.
  document::CGroupSymbol moved(new document::CLineShape({0, 0}, {10, 0}));
  geometry::TransformRecord shift;
  shift.matrix.dx = 7;
  shift.matrix.dy = 3;
  moved.SetTransform(shift);
  graphics::CMarkList list;
  SetLineHandles(&moved, list);
  EXPECT_EQ(Points(list), (std::vector<PointL>{{7, 3}, {17, 3}}));
  graphics::CMarkList none;
  document::CGroupSymbol empty;
  SetLineHandles(&empty, none);
  SetLineHandles(nullptr, none);
  EXPECT_EQ(none.Count(), 0);
}

TEST(SelectionHandles, FillMarkListReplacesAndAHandleMarkPastTheListChangesNothing) {
  graphics::CMarkList list;
  const PointL points[2] = {{1, 2}, {3, 4}};
  const uint16_t kinds[2] = {0x0102, 0x0202};
  FillMarkList(kinds, points, 2, list);
  FillMarkList(kinds, points, 1, list);
  EXPECT_EQ(list.Count(), 1);
  SetHandleMark(0, 0x0402, {9, 9}, list, nullptr);
  SetHandleMark(5, 0x0402, {9, 9}, list, nullptr);
  EXPECT_EQ(list.Kind(0), 0x0402);
  EXPECT_EQ(list.Position(0), (PointL{9, 9}));
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace tools
