// A test view that draws: the view of framework's fixture with a window context its tools
// draw their XOR feedback in, a default tool that is current at the start, the mark glyphs
// of the small handle size, and the tracker on; and the window's pixels.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/tests/viewfixture.h"
#include "graphics/marklist.h"
#include "graphics/tests/enginesession.h"
#include "graphics/windowcontext.h"
#include "platform/module.h"

namespace tools {

class DrawnViewTest : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(m_ctx.InitForWindow(window));
    m_ctx.SetClipRectDevice({0, 0, 320, 240});
    view.context = &m_ctx;
    graphics::SetMarkModule(platform_ThisModule());
    graphics::SetMarkSize(graphics::MARKSIZE_SMALL);
    graphics::SetGlyphUnit({6, 6});
    view.SetDefaultTool(&m_default);
    view.SetTool(&m_default, 0);
    view.Tracker().ActivateTracker(1, window);
    testkit::PumpMessages();
  }
  void TearDown() override {
    if (framework::CToolBase* tool = view.SelectedTool()) tool->Release();
    view.Tracker().SetTrackerTarget(window, nullptr);
    view.SetDefaultTool(nullptr);
    graphics::SetGlyphUnit({0, 0});
    graphics::SetMarkModule(0);
    view.context = nullptr;
    m_ctx.InitEmpty();
    ViewTest::TearDown();
    framework::GetDragState() = framework::DragState{};
  }
  void Click(geometry::PointL p) {
    Down(p.x, p.y);
    Up(p.x, p.y);
  }
  std::vector<uint32_t> Picture() const {
    RECT r;
    GetWindowRect(window, &r);
    return testkit::ScreenArea(r).pixels;
  }

  graphics::test::CEngineSession m_engine;
  graphics::CWindowContext m_ctx;
  framework::CToolBase m_default;
};

}  // namespace tools
