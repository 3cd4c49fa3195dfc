/*
 * Checks what an output device does by default when it can write nothing but single pixels. A
 * small device overrides SetPixel and keeps a grid of characters, so rectangles, polylines, paths
 * and piece collections all have to be broken down by the base class before they arrive there.
 * Counting the characters then shows which edges are included and how overlaps are filled. The
 * draw state passed to each call supplies the fill and the fill rule; without a fill, FillRect
 * draws nothing. The remaining defaults and the cloning of a device are checked by their results.
 */
#include "graphics/outputdevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/interiorfill.h"
#include "graphics/pathcollection.h"

namespace graphics {
namespace {

using geometry::BoundsL;
using geometry::PointL;

// A device that can only write single pixels, into a 24 x 16 grid.
class PixelDevice : public COutputDevice {
 public:
  static constexpr int kW = 24, kH = 16;
  PixelDevice() : grid(kW * kH, '.') {}
  void SetPixel(PointL p, const ColorSpec& c) override {
    // Counted before the bounds check, so writes outside the grid are noticed too.
    ++writes;
    if (p.x < 0 || p.y < 0 || p.x >= kW || p.y >= kH) return;
    // Only the first colour component is looked at: 255 counts as white, everything else as ink.
    grid[size_t(p.y * kW + p.x)] = c.value[0] == 255 ? 'w' : '#';
  }
  int Count(char c) const { return int(std::count(grid.begin(), grid.end(), c)); }
  bool At(int x, int y) const { return grid[size_t(y * kW + x)] == '#'; }
  std::string grid;
  int writes = 0;
};

std::unique_ptr<geometry::PathPiece> RectPiece(int32_t l, int32_t t, int32_t r, int32_t b) {
  auto p = std::make_unique<geometry::PathPiece>();
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, BoundsL{l, t, r, b}, *p);
  return p;
}

class BaseDevice : public ::testing::Test {
 protected:
  // The state points at the black fill of the fixture; everything else in it keeps its default.
  void SetUp() override { state.fill = &black; }
  PixelDevice dev;
  CSolidFill black{MakeRgbColor(0, 0, 0)};
  DrawState state;
};

TEST_F(BaseDevice, FillRectIncludesRightAndBottom) {
  EXPECT_EQ(dev.FillRect(BoundsL{1, 1, 3, 2}, state), 1);
  // Columns 1 to 3 by rows 1 to 2 make 3 x 2 = 6 pixels.
  EXPECT_EQ(dev.Count('#'), 6);
  EXPECT_TRUE(dev.At(3, 2));
  EXPECT_FALSE(dev.At(4, 2));
  const DrawState none;
  EXPECT_EQ(dev.FillRect(BoundsL{5, 5, 6, 6}, none), 0);
  EXPECT_EQ(dev.Count('#'), 6);
  EXPECT_EQ(dev.FillRect(BoundsL{3, 3, 2, 2}, none), 0);  // still nothing without a fill
}

TEST_F(BaseDevice, FilledPolylineAndPathBecomePixels) {
  const PointL rect[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  EXPECT_EQ(dev.DrawPolyline(rect, 4, 1, state), 1);
  // Unlike FillRect, an outline leaves out its right and bottom edges: columns 0 to 9 by rows 0 to
  // 4 are 50 pixels.
  EXPECT_EQ(dev.Count('#'), 50);
  EXPECT_TRUE(dev.At(9, 4));
  EXPECT_FALSE(dev.At(10, 4));

  PixelDevice second;
  geometry::Path path;
  path.pieces.push_back(RectPiece(2, 2, 12, 7));
  EXPECT_EQ(second.FillPath(path, state), 1);
  EXPECT_EQ(second.Count('#'), 50);
  EXPECT_TRUE(second.At(2, 2) && second.At(11, 6));
}

TEST_F(BaseDevice, FillRuleOfTheCurrentFill) {
  const struct {
    int16_t rule;
    int pixels;
  } cases[] = {{2, 150}, {1, 100}};
  for (auto c : cases) {
    PixelDevice d;
    DrawState ruled = state;
    ruled.fillRule = c.rule;
    geometry::Path path;
    path.pieces.push_back(RectPiece(0, 1, 10, 11));
    path.pieces.push_back(RectPiece(5, 1, 15, 11));
    EXPECT_EQ(d.FillPath(path, ruled), 1);
    // The shared top row is whole under either rule.
    EXPECT_EQ(d.Count('#'), c.pixels + (c.rule == 1 ? 5 : 0)) << c.rule;
  }
}

TEST_F(BaseDevice, PiecesAndDefaults) {
  PathCollection coll;
  ASSERT_EQ(InitPathCollection(PATHCOLL_AREAS, 0, coll), 1);
  geometry::PathPiece tri;
  const PointL pts[] = {{0, 0}, {8, 0}, {0, 8}};
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, pts, 3, 1, 0, 0, tri);
  ASSERT_EQ(AddPieceToCollection(tri, nullptr, coll), 1);
  EXPECT_EQ(dev.DrawPieces(coll, state), 1);
  // The triangle has an area of 32, and the low bound leaves room for how its slanted edge is
  // rounded.
  EXPECT_GT(dev.Count('#'), 20);
  FreePathCollection(coll);

  EXPECT_EQ(dev.GetClipBounds(), kFullClipBounds);
  // The test device does not override GetPixel, so this is the fixed answer of the base class and
  // not a look at the grid.
  EXPECT_EQ(dev.GetPixel(PointL{0, 0}).value[0], 255);
  EXPECT_EQ(dev.SelectAttributes(&black, nullptr, 1), 0);
  EXPECT_EQ(dev.PushClip(coll, state), 0);
  EXPECT_EQ(dev.PopClip(), 0);
  EXPECT_EQ(dev.BitBlt(BoundsL{0, 0, 1, 1}, nullptr, PointL{0, 0}, SRCCOPY), 1);
  EXPECT_EQ(dev.StartDoc("doc"), 1);
  EXPECT_EQ(dev.SetFlags(7), 7);
  EXPECT_EQ(dev.GetFlags(), 7);
  const PointL line[] = {{0, 0}, {5, 5}};
  int before = dev.writes;
  EXPECT_EQ(dev.DrawPolyline(line, 2, 0, state), 1);  // no solid line fill: nothing drawn
  EXPECT_EQ(dev.writes, before);
  // No points at all is reported as 0, whereas a line with nothing to draw it with still counts as
  // done.
  EXPECT_EQ(dev.DrawPolyline(nullptr, 0, 1, state), 0);
}

TEST(OutputDevice, ConstructionAndClone) {
  COutputDevice d;
  EXPECT_EQ(d.GetFlags(), 1);
  EXPECT_EQ(d.RefCount(), 0);
  const DrawState fresh;
  EXPECT_EQ(fresh.rop2, R2_COPYPEN);
  EXPECT_EQ(fresh.fillRule, 1);
  // References belong to the one object: the clone takes over flags and capabilities but starts
  // with a count of 0.
  for (int i = 0; i < 3; ++i) foundation::CSharedObject::AddRef(&d);
  d.SetFlags(5);
  d.m_caps.technology = DT_RASPRINTER;
  std::unique_ptr<COutputDevice> c(d.Clone());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->RefCount(), 0);
  EXPECT_EQ(c->GetFlags(), 5);
  EXPECT_EQ(int16_t(c->m_caps.technology), DT_RASPRINTER);
}

}  // namespace
}  // namespace graphics
