// The drawing tools' cursor tables: an entry loads its cursor from the program's resources on
// first use, a tool activated in a mode shows its mode's cursor over the plain view, and the
// end of the program's tools destroys what was loaded.
#include "tools/toolcursors.h"

#include <gtest/gtest.h>

#include "app/commandmaps.h"
#include "framework/tests/viewfixture.h"
#include "tools/programtools.h"
#include "tools/shapetools.h"

namespace tools {
namespace {

class ToolCursorsTest : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    graphics::SetMarkModule(AfxGetInstanceHandle());
  }
  void TearDown() override {
    if (framework::CToolBase* tool = view.SelectedTool()) tool->Release();
    view.Tracker().SetTrackerTarget(window, nullptr);
    RemoveProgramTools();
    DestroyToolCursors();
    graphics::SetMarkModule(0);
    ViewTest::TearDown();
    framework::GetDragState() = framework::DragState{};
  }
};

TEST_F(ToolCursorsTest, AnEntryLoadsItsCursorOnFirstUseAndTheEndDestroysIt) {
  struct Case {
    ToolCursorFamily family;
    size_t entry;
    uint16_t resource;
  } cases[] = {
      {ToolCursorFamily::kShape, 3, 1025},     {ToolCursorFamily::kShape, 12, 1031},
      {ToolCursorFamily::kDimension, 2, 1062}, {ToolCursorFamily::kLine, 1, 1030},
      {ToolCursorFamily::kPointEdit, 5, 1070}, {ToolCursorFamily::kCurve, 3, 1027},
      {ToolCursorFamily::kReshape, 5, 1048},
  };
  for (const Case& c : cases) {
    graphics::CursorHolder* holder = ToolCursorEntry(c.family, c.entry);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->resourceId, c.resource);
    EXPECT_EQ(holder->handle, HCURSOR(0));
    const HCURSOR cursor = ToolCursor(c.family, c.entry);
    EXPECT_NE(cursor, HCURSOR(0)) << c.resource;
    EXPECT_EQ(ToolCursor(c.family, c.entry), cursor) << "loaded once";
  }
  EXPECT_EQ(ToolCursorEntry(ToolCursorFamily::kShape, 13), nullptr);
  EXPECT_EQ(ToolCursor(ToolCursorFamily::kReshape, 0), HCURSOR(0)) << "the entry without a cursor";
  DestroyToolCursors();
  EXPECT_EQ(ToolCursorEntry(ToolCursorFamily::kShape, 3)->handle, HCURSOR(0));
}

TEST_F(ToolCursorsTest, TheToolOfAModeShowsItsModesCursor) {
  InstallProgramTools();
  view.Tracker().ActivateTracker(1, window);
  framework::CEventTarget* command = app::BoundToolCommand(1293);  // Height/Width rectangle
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->HandleEvent(1293, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  auto* tool = dynamic_cast<CCreationTool*>(view.SelectedTool());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->CursorEntry(), ToolCursorEntry(ToolCursorFamily::kShape, 3));
  EXPECT_EQ(ShapeModeCursor(MODE_HEIGHT_WIDTH_RECTANGLE), tool->CursorEntry());
  const HCURSOR shown = tool->GetCursor();
  EXPECT_NE(shown, HCURSOR(0));
  EXPECT_EQ(shown, ToolCursorEntry(ToolCursorFamily::kShape, 3)->handle);
}

}  // namespace
}  // namespace tools
