// A view of a drawing for the creation tools' tests: the view of framework's fixture with an
// undo history, a window context the tools draw their XOR feedback in, the mark glyphs of the
// small handle size, the creation options as at start-up and the pointer left where the test
// puts it.
#pragma once

#include <gtest/gtest.h>

#include "document/drawing.h"
#include "document/drawwalk.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "framework/tests/viewfixture.h"
#include "graphics/marklist.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "tools/creationtool.h"

namespace tools {
namespace testing {

using geometry::PointL;

// The options as at start-up.
inline void ResetShapeOptions() {
  CShapeOptionsContext& options = ShapeOptionsContext();
  options.creationOptions = 0;
  options.cornerOptions = 0;
  options.cornerRadius = 0;
  options.starOptions = 0;
  options.polygonSides = 5;
}

class CreationViewTest : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ResetShapeOptions();
    framework::GetStatusLine().SetModeId(0);
    view.position.drawing = &m_drawing;
    ASSERT_NE(view.CurrentLayer(), nullptr);
    document::SetActiveHistory(&m_history);
    ASSERT_TRUE(m_ctx.InitForWindow(window));
    m_ctx.SetClipRectDevice({0, 0, 320, 240});
    view.context = &m_ctx;
    graphics::SetMarkModule(platform_ThisModule());
    graphics::SetMarkSize(graphics::MARKSIZE_SMALL);
    graphics::SetGlyphUnit({6, 6});
    SetCursorPositioning(false);
    view.Tracker().ActivateTracker(1, window);
  }
  void TearDown() override {
    if (framework::CToolBase* tool = view.SelectedTool()) tool->Release();
    view.Tracker().SetTrackerTarget(window, nullptr);
    SetCursorPositioning(true);
    graphics::SetGlyphUnit({0, 0});
    graphics::SetMarkModule(0);
    view.context = nullptr;
    m_ctx.InitEmpty();
    document::SetActiveHistory(nullptr);
    view.selection.Clear();
    ViewTest::TearDown();
    view.position = {};
    framework::GetDragState() = framework::DragState{};
    ResetShapeOptions();
  }
  void Use(CCreationTool& tool) {
    view.SetTool(&tool, 0);
    testkit::PumpMessages();
  }
  void DragFrom(PointL a, PointL b) {
    Down(a.x, a.y);
    Move((a.x + b.x) / 2, (a.y + b.y) / 2);
    Move(b.x, b.y);
    Up(b.x, b.y);
  }
  size_t Symbols() { return view.CurrentLayer()->Symbols().GetCount(); }
  const document::CSymbol* Made() { return document::GetFirst(view.selection); }
  const document::CShape* MadeShape() { return document::GetShapeOfShapeSymbol(Made()); }
  // The drawing as the view paints it.
  platform::RgbImage PaintedDrawing() {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    graphics::CWindowContext paint;
    if (paint.InitForWindow(window)) {
      paint.SetClipRectDevice({0, 0, 320, 240});
      document::DrawLayerTop(paint, *view.Page(), *view.CurrentLayer(), 99, 0);
      paint.InitEmpty();
    }
    return Picture();
  }
  platform::RgbImage Picture() const {
    RECT r;
    GetWindowRect(window, &r);
    return testkit::ScreenArea(r);
  }

  graphics::test::CEngineSession m_engine;
  document::CDrawing m_drawing;
  document::CUndoManager m_history;
  graphics::CWindowContext m_ctx;
};

}  // namespace testing
}  // namespace tools
