/*
 * Checks the text form of paths in both directions: text that follows the grammar must come back
 * unchanged after parsing and writing, and other text must be refused with a reason. PathFromText
 * returns the path directly, while ParsePath reports success and fills in the path and the
 * message.
 */
#include "geometry/tests/support/pathtext.h"

#include <gtest/gtest.h>

#include <string>

namespace geometry::test {
namespace {

TEST(PathText, EveryKindReadsAndWritesBack) {
  const char* const texts[] = {
      "rect 0 0 10 10; poly 0,0 5,5 z",
      "ellipse -5 -5 5 5",
      "roundrect 0 0 100 50 10 10",
      "arc -100 -100 100 100 100,0 0,-100",
      "arc -100 -100 100 100 100,0 0,-100 chord; arc 0 0 9 9 9,4 0,4 pie",
      "bezier 0,0 10,20 30,20 40,0",
      "spline 0,0 10,10 20,0; through 0,0 10,10 20,0 z",
  };
  // The texts are already spelled the way PathToText writes them; other spacing would parse but
  // not compare equal.
  for (const char* text : texts) EXPECT_EQ(PathToText(PathFromText(text)), text);
  const Path path = PathFromText("rect 0 0 10 10; poly 0,0 5,5 z");
  ASSERT_EQ(path.count(), 2);
  EXPECT_EQ(path.piece(0)->kind, PIECE_RECT);
  EXPECT_EQ(path.piece(0)->rect, (BoundsL{0, 0, 10, 10}));
  EXPECT_EQ(path.piece(1)->kind, PIECE_POLYLINE);
  EXPECT_EQ(path.piece(1)->closed, 1);
  EXPECT_EQ(path.piece(1)->points[1], (PointL{5, 5}));
  // Blank stretches between semicolons add no pieces.
  EXPECT_EQ(PathFromText(" ; ").count(), 0);
}

TEST(PathText, TextOutsideTheGrammarIsRefused) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"square 0 0 1 1", "unknown piece \"square\""},
      {"rect 0 0 1", "wrong number of values in \"rect\""},
      {"rect 0 0 1 x", "not a number in \"rect\""},
      {"poly 0,0 5", "\"5\" is not a point in \"poly\""},
      {"poly z", "no points in \"poly\""},
      {"arc 0 0 9 9 9,4 0,4 wedge", "neither chord nor pie in \"arc\""},
      {"rect 0 0 99999999999 1", "not a number in \"rect\""},
  };
  for (const auto& c : cases) {
    Path path;
    std::string error;
    // The valid piece in front gives the parser something to keep, hence the count of 1 after the
    // failure.
    EXPECT_FALSE(ParsePath(std::string("poly 1,1 2,2; ") + c.text, path, &error)) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
    EXPECT_EQ(path.count(), 1) << c.text;  // the pieces before the fault stay
  }
}

}  // namespace
}  // namespace geometry::test
