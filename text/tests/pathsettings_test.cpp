// The settings of text along a path: the two side rules and their encodings, the older
// encoding's decoding, the area test, the direction of open outlines, the prepared outline
// and the attachment of a composed text to a path.
#include "text/pathsettings.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/ellipseshape.h"
#include "document/pathshape.h"
#include "text/pathdraw.h"
#include "text/tests/textfixture.h"

namespace text::test {
namespace {

using geometry::PointL;

TEST(PathTextSettings, TheSideRulesChooseTheModeAndTheEncodedOffset) {
  struct Case {
    bool forward;
    int16_t side, offset, reversed;
    int16_t mode, encoded, state;
    bool result;
  } cases[] = {
      {true, 0, 5, 0, 3, -5, 1, true},
      {true, 0, 5, 1, 3, 105, 1, false},
      {true, 1, 5, 0, 3, 105, 1, true},
      {true, 1, 5, 1, 3, -5, 1, false},
      {true, 0, 0, 0, 1, 7, 1, true},
      {true, 1, 0, 0, 0, 7, 1, true},
      // Reversed without an offset keeps the mode it had.
      {true, 1, 0, 1, 9, 7, 1, false},
      {true, 2, 6, 0, 9, 6, 1, true},
      {false, 0, 5, 0, 3, -5, 2, false},
      {false, 0, 5, 1, 3, 105, 2, true},
      {false, 1, 0, 0, 0, 7, 2, false},
      {false, 2, 6, 1, 9, 6, 2, true},
  };
  for (const Case& c : cases) {
    TextRecord r;
    r.pathSide = c.side;
    r.pathOffset = c.offset;
    r.pathReversed = c.reversed;
    r.pathPositionMode = 9;
    r.encodedPathOffset = 7;
    const bool result = c.forward ? SetPathTextSideForward(r) : SetPathTextSideBackward(r);
    EXPECT_EQ(result, c.result) << c.side << c.offset << c.reversed;
    EXPECT_EQ(r.pathPositionMode, c.mode) << c.side << c.offset << c.reversed;
    EXPECT_EQ(r.encodedPathOffset, c.encoded) << c.side << c.offset << c.reversed;
    EXPECT_EQ(r.pathState, c.state);
  }
}

TEST(PathTextSettings, TheOlderEncodingDecodes) {
  struct Case {
    int16_t encoded, flip, reversed;
    int16_t offset, side, result, reversedAfter;
  } cases[] = {
      // 100 and above: side 0 at the offset above 100, whichever way the text runs.
      {100, 0, 0, 0, 0, 0, 0},
      {100, 1, 0, 0, 0, 0, 1},
      {112, 1, 1, 12, 0, 12, 0},
      // Below 0: side 1 at the negated offset; the result is the closed test.
      {-8, 0, 0, 8, 1, 0, 0},
      {-8, 0, 1, 8, 1, 0, 1},
      {-8, 1, 0, 8, 1, 0, 1},
      // 0 on an open shape: the side comes from the direction.
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0, 1, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    TextRecord r;
    r.encodedPathOffset = c.encoded;
    r.pathReversed = c.reversed;
    EXPECT_EQ(DecodePathTextOffset(c.flip, r), c.result) << c.encoded;
    EXPECT_EQ(r.pathOffset, c.offset) << c.encoded;
    EXPECT_EQ(r.pathSide, c.side) << c.encoded << " flip " << c.flip << " reversed " << c.reversed;
    EXPECT_EQ(r.pathReversed, c.reversedAfter) << c.encoded;
  }
  // A state of the older encoding is decoded before the rule applies.
  TextRecord r;
  r.pathState = 3;
  r.encodedPathOffset = 105;
  SetPathTextSideBackward(r);
  EXPECT_EQ(r.pathOffset, 5);
  EXPECT_EQ(r.pathState, 2);
}

// What the writer of the older version folds into one value, the reading unfolds: every side,
// offset and direction of an offset placement comes back under the rule it was written with.
TEST(PathTextSettings, TheOlderEncodingIsTheInverseOfItsWriting) {
  for (int16_t side : {0, 1})
    for (int16_t offset : {0, 5, 40})
      for (int16_t reversed : {0, 1})
        for (int16_t state : {1, 2}) {
          TextRecord written;
          written.pathSide = side;
          written.pathOffset = offset;
          written.pathReversed = reversed;
          written.pathState = state;
          written.pathPositionMode = 3;
          int16_t mode = 0, encoded = 0, storedReversed = 0;
          EncodePathTextOffset(&mode, &encoded, &storedReversed, written);
          if (offset == 0 && side == 1) continue;  // -0 folds into 0, which the mode places
          TextRecord read;
          read.pathState = 3;
          read.encodedPathOffset = encoded;
          read.pathReversed = storedReversed;
          if (state == 1) {
            SetPathTextSideForward(read);
          } else {
            SetPathTextSideBackward(read);
          }
          const std::string trace = "side " + std::to_string(side) + " offset " +
                                    std::to_string(offset) + " reversed " +
                                    std::to_string(reversed) + " state " + std::to_string(state);
          EXPECT_EQ(read.pathSide, side) << trace;
          EXPECT_EQ(read.pathOffset, offset) << trace;
          EXPECT_EQ(read.pathReversed, reversed) << trace;
        }
}

TEST(PathTextSettings, AreaSign) {
  const PointL clockwiseOnScreen[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const PointL other[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const PointL flat[] = {{0, 0}, {5, 0}, {10, 0}};
  EXPECT_TRUE(IsPathAreaNonNegative(clockwiseOnScreen, 4));
  EXPECT_FALSE(IsPathAreaNonNegative(other, 4));
  EXPECT_TRUE(IsPathAreaNonNegative(flat, 3));
  EXPECT_TRUE(IsPathAreaNonNegative(nullptr, 0));
}

TEST(PathTextSettings, AnOpenOutlineRunsAwayFromTheDeviceOrigin) {
  struct Case {
    PointL first, last;
    bool reversed;
    int16_t state;
  } cases[] = {
      {{100, 100}, {5000, 200}, false, 2},
      {{5000, 200}, {100, 100}, true, 1},
      // Equally far: the end counts as the farther.
      {{0, 300}, {300, 0}, false, 2},
  };
  for (const Case& c : cases) {
    TextRecord r;
    PreparedPath piece;
    piece.points = {c.first, c.last};
    EXPECT_EQ(ChoosePathTextSide(piece, document::SHAPE_PATH, r, geometry::kIdentityMatrix),
              c.reversed);
    EXPECT_EQ(r.pathState, c.state);
  }
}

class PathTextAttachTest : public TextBlockTest {};

TEST_F(PathTextAttachTest, ThePreparedOutlineAndItsStartPoint) {
  const PointL points[] = {{0, 0}, {4000, 1000}, {8000, 0}};
  document::CPathShape open(0, points, 3, 0);
  TextRecord r;
  PreparedPath prepared;
  ASSERT_TRUE(
      PreparePathForText(prepared, -1, open, PATHSTART_AS_PREPARED, r, &geometry::kIdentityMatrix));
  ASSERT_EQ(prepared.points.size(), 3u);
  EXPECT_FALSE(prepared.closed);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(prepared.points[i].x, points[i].x);
    EXPECT_EQ(prepared.points[i].y, points[i].y);
  }
  EXPECT_EQ(r.pathStart.x, 0);
  EXPECT_EQ(r.pathStart.y, 0);
  // Reversed by the rule (the start lies farther from the origin), from the first point.
  const PointL back[] = {{8000, 0}, {4000, 1000}, {0, 0}};
  document::CPathShape reversed(0, back, 3, 0);
  TextRecord s;
  ASSERT_TRUE(
      PreparePathForText(prepared, -1, reversed, PATHSTART_FIRST, s, &geometry::kIdentityMatrix));
  EXPECT_EQ(prepared.points.front().x, 0);
  EXPECT_EQ(s.pathStart.x, 0);
}

TEST_F(PathTextAttachTest, AClosedOutlineIsRotatedToItsStartIndex) {
  const PointL square[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  document::CPathShape shape(0, square, 5, 0);
  TextRecord r;
  PreparedPath prepared;
  ASSERT_TRUE(
      PreparePathForText(prepared, 2, shape, PATHSTART_FIRST, r, &geometry::kIdentityMatrix));
  ASSERT_TRUE(prepared.closed);
  ASSERT_EQ(prepared.points.size(), 5u);
  EXPECT_EQ(prepared.points.front().x, prepared.points.back().x);
  EXPECT_EQ(prepared.points.front().y, prepared.points.back().y);
  // The square turns clockwise on the page (non-negative area): the forward rule reverses it
  // (0, 1000 first after the start), then it is rotated to start at point 1.
  EXPECT_EQ(r.pathState, 1);
  EXPECT_EQ(prepared.points.front().x, 0);
  EXPECT_EQ(prepared.points.front().y, 1000);
  EXPECT_EQ(prepared.points[1].x, 1000);
  EXPECT_EQ(prepared.points[1].y, 1000);
}

TEST_F(PathTextAttachTest, AComposedTextIsSetAlongAnEllipse) {
  foundation::SharedRef<CTextBlock> block = Composed("Round");
  TextRecord& r = Own(block)->Record();
  foundation::SharedRef<document::CShape> circle(new document::CEllipseShape({0, 0, 20000, 20000}));
  ASSERT_TRUE(AttachTextToPath(block->Layout(), *circle, PATHSTART_FIRST, 1, 0, 0, 0, 0, r));
  ASSERT_TRUE(IsPathText(&r));
  EXPECT_FALSE(IsFrameText(&r));
  EXPECT_EQ(r.pathText->prepared, 1);
  EXPECT_GT(r.pathText->points.size(), 8u);
  EXPECT_NEAR(r.pathText->totalLength, 3.14159 * 20000, 3.14159 * 20000 * 0.02);
  // One line as high as twice the text's size.
  const geometry::BoundsL rect = r.frameLink->descriptor->rect;
  EXPECT_EQ(rect.bottom - rect.top, 2 * m_font.height);
  FreePathText(r);
  EXPECT_FALSE(IsPathText(&r));
  EXPECT_TRUE(r.pathPoints.empty());
}

// A block given a flow shape under a transform and then laid out along it: the outline is
// prepared in the transform, which the record keeps for its text and its frame.
TEST_F(PathTextAttachTest, ABlockIsLaidOutAlongItsFlowShapeUnderATransform) {
  foundation::SharedRef<CTextBlock> block = Composed("Moved");
  foundation::SharedRef<document::CShape> line(new document::CEllipseShape({0, 0, 10000, 10000}));
  geometry::TransformRecord moved;
  moved.matrix = geometry::AffineMatrix{1, 0, 0, 1, 3000, 4000};
  ASSERT_TRUE(SetTextBlockFlowShape(line.Get(), &moved, *Own(block)));
  EXPECT_EQ(block->Record().flowShape.Get(), line.Get());
  ASSERT_TRUE(LayoutTextWithTransform(PATHSTART_FIRST, 0, 0, 0, 0, &moved, *Own(block)));
  const TextRecord& r = block->Record();
  ASSERT_TRUE(IsPathText(&r));
  EXPECT_EQ(r.frameTransform.matrix.dx, 3000);
  ASSERT_GT(r.pathText->points.size(), 8u);
  for (const PointL& p : r.pathText->points) {
    EXPECT_GE(p.x, 3000 - 1);
    EXPECT_LE(p.x, 13000 + 1);
    EXPECT_GE(p.y, 4000 - 1);
    EXPECT_LE(p.y, 14000 + 1);
  }
  // Without a flow shape there is nothing to lay the text along.
  foundation::SharedRef<CTextBlock> frame = Composed("Frame");
  EXPECT_FALSE(LayoutTextWithTransform(PATHSTART_FIRST, 0, 0, 0, 0, nullptr, *Own(frame)));
}

TEST_F(PathTextAttachTest, StoringPlacementsAfterAnOlderFileSetsTheStartPoint) {
  TextRecord r;
  r.pathText = std::make_unique<PathTextObject>();
  r.kind = TEXTKIND_PATH_RESTART;
  r.pathStartOption = PATHSTART_LAST;
  const PointL outline[] = {{0, 0}, {10, 0}, {20, 5}};
  StorePathPoints(std::vector<geometry::AffineMatrix>(2, geometry::kIdentityMatrix), {}, outline, 3,
                  r);
  EXPECT_EQ(r.kind, TEXTKIND_ORDINARY);
  EXPECT_EQ(r.pathStart.x, 20);
  EXPECT_EQ(r.pathStart.y, 5);
  EXPECT_EQ(r.pathPointCount, 2);
  EXPECT_EQ(r.pathText->startPointSet, 1);
}

}  // namespace
}  // namespace text::test
