// Curve Reshape of a text along a path in the running program: Curve Reshape (1557) on such a
// text edits the path it follows; a point drag lays the text out along the new path as one
// undo step that Undo and Redo take back and forth; To Curves turns the text into curves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/editcommands.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "framework/statusline.h"
#include "geometry/matrix.h"
#include "graphics/marklist.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "tools/reshapetools.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/textpathfit.h"
#include "tools/textpathtool.h"

namespace tools {
namespace {

using geometry::PointL;

class TextPathReshapeProgram : public testing::TextToolsProgram {
 protected:
  // A typed text fitted to an open path, then the text alone selected and Curve Reshape.
  void ReshapeFittedText(std::vector<PointL> path) {
    StartTyping(60, 60);
    Type("along");
    Leave();
    framework::CToolView* view = framework::GetActiveToolView();
    auto* shape = new document::CPathShape(0, path.data(), int32_t(path.size()), 0);
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(shape);
    foundation::SharedRef<document::CSymbol> hold(symbol);
    Layer().InsertSharedInList(nullptr, symbol);
    Command(app::EDIT_SELECT_ALL);
    ASSERT_TRUE(CanFitTextToPath());
    Command(CMD_TEXT_TO_PATH_FIT);
    ASSERT_TRUE(IsTextPathToolCurrent());
    m_text = ProgramTextPathTool()->FitText();
    ASSERT_NE(m_text, nullptr);
    Command(316);
    // The text alone, as a click on it selects it.
    view->selection.Clear();
    for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
      if (n->data.Get() == m_text) view->selection.SelectNode(0, Layer(), n);
    }
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
    Command(CMD_CURVE_RESHAPE);
  }
  const text::CTextBlock* Block() const {
    return text::AsTextBlock(document::GetSymbolTextBlock(m_text));
  }
  // The path the text follows, on the page.
  std::vector<PointL> PagePath() const {
    std::vector<PointL> out;
    geometry::AffineMatrix toPage;
    if (!TextPathToPage(m_text, toPage)) return out;
    const document::CShape* shape = Block()->Record().flowShape.Get();
    const document::CPathShape* path = shape ? shape->AsPath() : nullptr;
    for (int32_t i = 0; path && i < path->GetPointCount(); ++i) {
      PointL p = path->GetPoint(i);
      geometry::TransformPoints(&p, 1, toPage);
      out.push_back(p);
    }
    return out;
  }
  // The anchors of a path of curves (every third point).
  static std::vector<PointL> Anchors(const std::vector<PointL>& points) {
    std::vector<PointL> out;
    for (size_t i = 0; i < points.size(); i += 3) out.push_back(points[i]);
    return out;
  }
  static void ExpectNear(const std::vector<PointL>& got, const std::vector<PointL>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1) << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1) << i;
    }
  }
  const document::CSymbol* m_text = nullptr;
};

TEST_F(TextPathReshapeProgram, APointDragLaysTheTextAlongTheNewPathAsOneUndoStep) {
  const std::vector<PointL> path = {{200, 600}, {800, 300}, {1400, 600}};
  ReshapeFittedText(path);
  auto* tool = dynamic_cast<CTextPathReshapeTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), 5638);
  EXPECT_EQ(GetReshapeState().wireframeForbidden, 1);
  ASSERT_EQ(GetReshapeState().edit.entries.size(), 1u);
  ExpectNear(PagePath(), path);
  const geometry::BoundsL before = m_text->GetBounds();
  const uint32_t steps = History().RecordCount();
  // The middle point's mark (not its hidden controls lying on it), dragged up by 200.
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  int16_t middle = -1;
  for (uint16_t i = 0; i < marks.Count() && middle < 0; ++i) {
    if (marks.Kind(i) == 1 && std::abs(marks.Position(i).x - 800) <= 1 &&
        std::abs(marks.Position(i).y - 300) <= 1)
      middle = int16_t(i);
  }
  ASSERT_GE(middle, 0);
  GetReshapeState().hitMark = middle;
  ASSERT_EQ(BeginReshapeDrag(tool), 1);
  MoveReshapePoints(tool, 0, 0, -100);
  MoveReshapePoints(tool, 0, 0, -100);
  EndReshapeDrag(tool, {});
  EXPECT_EQ(History().RecordCount(), steps + 1);
  EXPECT_EQ(History().Current()->nameId, document::UNDO_RESHAPE);
  ASSERT_TRUE(Block()->IsPathText());
  // Curve Reshape left a path of curves: its anchors are the points, the middle one raised.
  const std::vector<PointL> bent = {{200, 600}, {800, 100}, {1400, 600}};
  ExpectNear(Anchors(PagePath()), bent);
  // The text rose with the path's middle.
  EXPECT_LT(m_text->GetBounds().top, before.top - 50);
  Command(app::EDIT_UNDO);
  ExpectNear(PagePath(), path);
  EXPECT_EQ(m_text->GetBounds(), before);
  Command(app::EDIT_REDO);
  ExpectNear(Anchors(PagePath()), bent);
  // Leaving the tool lets the wireframe be used again.
  Command(316);
  EXPECT_EQ(GetReshapeState().wireframeForbidden, 0);
}

TEST_F(TextPathReshapeProgram, ToCurvesTurnsTheTextIntoCurvesThatTheToolGoesOnEditing) {
  ReshapeFittedText({{200, 600}, {800, 300}, {1400, 600}});
  auto* tool = dynamic_cast<CTextPathReshapeTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->HandleEvent(CMD_TO_CURVES, framework::EVT_QUERY, nullptr, nullptr), 1);
  const uint32_t steps = History().RecordCount();
  Command(CMD_TO_CURVES);
  EXPECT_EQ(History().RecordCount(), steps + 1);
  EXPECT_EQ(History().Current()->nameId, document::UNDO_CONVERT_TO_CURVES);
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  const document::CSymbol* curves = document::GetFirst(view->selection);
  EXPECT_EQ(document::GetSymbolType(curves), document::SYMTYPE_GROUP);
  EXPECT_NE(document::GetShapeOfShapeSymbol(curves), nullptr);
  EXPECT_FALSE(GetReshapeState().edit.entries.empty());
  Command(app::EDIT_UNDO);
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_EQ(document::GetSymbolType(document::GetFirst(view->selection)), document::SYMTYPE_TEXT);
}

}  // namespace
}  // namespace tools
