// The caret and selection of text set along a path: the caret's shape kind, clicks and drags
// on the placed characters, typing there, and the highlight's outline.
#include "text/pathcaret.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/pathshape.h"
#include "text/pathsettings.h"
#include "text/tests/editorfixture.h"

namespace text::test {
namespace {

using geometry::BoundsL;
using geometry::PointL;

TEST(PathCaretShape, ThinBoxesAreRectanglesAndOthersPolygons) {
  struct Case {
    BoundsL box;
    bool overtype;
    int16_t kind;
  } cases[] = {
      {{10, 10, 11, 400}, false, CARETSHAPE_BOX},     {{10, 10, 400, 11}, false, CARETSHAPE_BOX},
      {{10, 10, 12, 400}, false, CARETSHAPE_POLYGON}, {{10, 10, 11, 400}, true, CARETSHAPE_POLYGON},
      {{0, 0, 0, 0}, false, CARETSHAPE_BOX},
  };
  for (const Case& c : cases) EXPECT_EQ(CaretShapeKind(c.box, c.overtype), c.kind) << c.box.right;
}

TEST(PathCaretShape, TheReportedBoxIsMadeAbsolute) {
  textengine::CTextLayout layout;
  EXPECT_EQ(ReportCaret(&layout, {10, 20, 11, 420}, {1000, 2000}), CARETSHAPE_BOX);
  EXPECT_EQ(layout.m_caretPoint.x, 1010);
  EXPECT_EQ(layout.m_caretPoint.y, 2020);
  EXPECT_EQ(layout.m_caretBox.bottom, 2420);
  // A selection end moves the caret point but leaves the caret box.
  EXPECT_EQ(ReportCaret(&layout, {0, 0, 300, 400}, {0, 0}), CARETSHAPE_POLYGON);
  EXPECT_EQ(layout.m_caretPoint.x, 0);
  EXPECT_EQ(layout.m_caretBox.left, 1010);
}

class PathCaretTest : public EditorTest {
 protected:
  // "abcdef" on its baseline along a straight line across the window, drawn once so that its
  // characters are placed.
  CTextEditor& EditAlongLine() {
    foundation::SharedRef<CTextBlock> block = Composed("abcdef");
    const PointL points[] = {{500, 3000}, {15000, 3000}};
    m_line = foundation::SharedRef<document::CShape>(new document::CPathShape(0, points, 2, 0));
    EXPECT_TRUE(AttachTextToPath(block->Layout(), *m_line, PATHSTART_FIRST, 2, 0, 0, 0, 0,
                                 Own(block)->Record()));
    EXPECT_EQ(DrawTextBlockUnclipped(&m_context, *Own(block), 0, 1), 1);
    EXPECT_EQ(block->Record().pathPoints.size(), 6u);
    return Edit(block);
  }
  // The placement of character i.
  PointL At(int i) const {
    const geometry::AffineMatrix& m = m_block->Record().pathPoints[size_t(i)];
    return PointL{int32_t(m.dx) + 20, int32_t(m.dy)};
  }
  int32_t CharOf(const textengine::TextPosition& p) const {
    return PathCharIndexAt(*m_block, p.paragraphNumber, p.index);
  }

  foundation::SharedRef<document::CShape> m_line;
};

TEST_F(PathCaretTest, AClickPutsTheCaretBeforeTheNearestCharacterAndADragSelects) {
  CTextEditor& editor = EditAlongLine();
  struct Case {
    int from, to;
    int32_t start, end;
  } cases[] = {{3, 3, 3, 3}, {1, 4, 1, 4}, {4, 1, 1, 4}, {0, 5, 0, 5}};
  for (const Case& c : cases) {
    ASSERT_EQ(editor.BeginMouseSelect(At(c.from)), 1) << c.from;
    EXPECT_EQ(CharOf(Selection().start), c.from);
    editor.TrackMouseSelect(At(c.to));
    EXPECT_EQ(editor.EndMouseSelect(At(c.to)), 1);
    EXPECT_EQ(CharOf(Selection().start), c.start) << c.from << " " << c.to;
    EXPECT_EQ(CharOf(Selection().end), c.end) << c.from << " " << c.to;
  }
  // Beyond the last character's end: after it.
  const geometry::AffineMatrix& last = m_block->Record().pathPoints[5];
  const PointL beyond{int32_t(last.dx) + 2000, int32_t(last.dy)};
  ASSERT_EQ(editor.BeginMouseSelect(beyond), 1);
  editor.EndMouseSelect(beyond);
  EXPECT_EQ(CharOf(Selection().start), 6);
}

TEST_F(PathCaretTest, TypingAtAClickedCaretInsertsThere) {
  CTextEditor& editor = EditAlongLine();
  ASSERT_EQ(editor.BeginMouseSelect(At(2)), 1);
  editor.EndMouseSelect(At(2));
  Type("XY");
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "abXYcdef");
  // A carriage return is refused on a path.
  EXPECT_EQ(Char(13), 0);
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "abXYcdef");
}

// An empty text along a path covers nothing: its first characters draw the whole text again
// (counted by the record), as do characters typed at the end of left-aligned text; an edit
// inside the text asks for the repaint of what changed.
TEST_F(PathCaretTest, TypingAtTheEndOrIntoAnEmptyPathTextRedrawsItWhole) {
  foundation::SharedRef<CTextBlock> block = Composed("");
  const PointL points[] = {{500, 3000}, {15000, 3000}};
  m_line = foundation::SharedRef<document::CShape>(new document::CPathShape(0, points, 2, 0));
  ASSERT_TRUE(AttachTextToPath(block->Layout(), *m_line, PATHSTART_FIRST, 2, 0, 0, 0, 0,
                               Own(block)->Record()));
  EXPECT_EQ(DrawTextBlockUnclipped(&m_context, *Own(block), 0, 1), 1);
  CTextEditor& editor = Edit(block);
  Type("ab");
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(block->Record().repaintCount, 1);
  EXPECT_EQ(block->Record().pathPoints.size(), 2u);
  Type("c");
  ApplyTextInput(editor);
  EXPECT_EQ(block->Record().repaintCount, 2);
  ASSERT_EQ(editor.BeginMouseSelect(At(1)), 1);
  editor.EndMouseSelect(At(1));
  m_repaints.clear();
  Type("x");
  ApplyTextInput(editor);
  EXPECT_EQ(Text(), "axbc");
  EXPECT_FALSE(m_repaints.empty());
}

std::vector<int16_t> g_reports;
void RecordReport(textengine::CTextLayout*, int16_t kind, const textengine::LayoutFeedback& what) {
  g_reports.push_back(kind);
  if (kind == textengine::FEEDBACK_NEW_FRAME_ATTRIBUTES) {
    EXPECT_NE(what.font, nullptr);
  }
}

// The attributes at a caret are told once per frame it enters; a caret outside the window
// asks for the view to show it.
TEST_F(PathCaretTest, TheCaretIsKeptVisible) {
  CTextEditor& editor = EditAlongLine();
  textengine::CTextLayout* layout = editor.Layout();
  layout->m_feedback = &RecordReport;
  g_reports.clear();
  layout->m_caretBox = {1000, 1000, 1001, 2000};
  EXPECT_EQ(KeepCaretVisible(layout, *Own(m_block)), 0);
  EXPECT_EQ(KeepCaretVisible(layout, *Own(m_block)), 0);
  EXPECT_EQ(g_reports, std::vector<int16_t>{textengine::FEEDBACK_NEW_FRAME_ATTRIBUTES});
  layout->m_caretBox = {kWidth * kUnitsPerPixel * 3, 1000, kWidth * kUnitsPerPixel * 3 + 1, 2000};
  EXPECT_EQ(KeepCaretVisible(layout, *Own(m_block)), 1);
  EXPECT_EQ(g_reports.back(), textengine::FEEDBACK_CARET_OUTSIDE);
  layout->m_feedback = nullptr;
}

TEST_F(PathCaretTest, TheHighlightFollowsTheSelectedCharacters) {
  EditAlongLine();
  std::vector<PointL> shape;
  ASSERT_TRUE(PathSelectionShape(m_context, *Own(m_block), 1, 3, shape));
  // Top corners of characters 1 and 2, then their bottom corners back.
  ASSERT_EQ(shape.size(), 8u);
  EXPECT_EQ(shape[0].x, int32_t(std::llround(m_block->Record().pathPoints[1].dx)));
  EXPECT_LT(shape[0].y, 3000);
  EXPECT_GT(shape[4].y, shape[0].y);
  EXPECT_EQ(shape[7].x, shape[0].x);
  // A caret: a box of four corners two pixels wide.
  ASSERT_TRUE(PathSelectionShape(m_context, *Own(m_block), 2, 2, shape));
  ASSERT_EQ(shape.size(), 4u);
  EXPECT_EQ(shape[1].x - shape[0].x, 2 * kUnitsPerPixel);
  // With nothing placed the caret of an empty text stands at the path's start.
  Own(m_block)->Record().pathPoints.clear();
  foundation::SharedRef<CTextBlock> empty = Composed("");
  ASSERT_TRUE(AttachTextToPath(empty->Layout(), *m_line, PATHSTART_FIRST, 2, 0, 0, 0, 0,
                               Own(empty)->Record()));
  ASSERT_TRUE(PathSelectionShape(m_context, *Own(empty), 0, 0, shape));
  EXPECT_EQ(shape[0].x, 500);
}

}  // namespace
}  // namespace text::test
