/*
 * Checks that a path takes over appended pieces, refuses a null one without changing its count,
 * and copies its pieces deeply.
 */
#include "geometry/path.h"

#include <gtest/gtest.h>

#include <memory>

namespace geometry {
namespace {

TEST(Path, AppendCopyAndFree) {
  Path path;
  EXPECT_TRUE(AppendPathPiece(std::make_unique<PathPiece>(), path));
  EXPECT_EQ(path.count(), 1);
  EXPECT_FALSE(AppendPathPiece(nullptr, path));
  EXPECT_EQ(path.count(), 1);
  const PointL pts[] = {{0, 0}, {7, 3}};
  InitPathPieceFromPoints(PIECE_POLYLINE, pts, 2, 0, 0, 0, *path.piece(0));
  Path copy;
  CopyPath(path, copy);
  ASSERT_EQ(copy.count(), 1);
  // The copy holds a piece of its own, so freeing it below leaves the source intact.
  ASSERT_NE(copy.piece(0), path.piece(0));
  EXPECT_EQ(copy.piece(0)->points[1], (PointL{7, 3}));
  CopyPath(copy, copy);  // onto itself: unchanged
  EXPECT_EQ(copy.count(), 1);
  FreePath(copy);
  EXPECT_EQ(copy.count(), 0);
}

}  // namespace
}  // namespace geometry
