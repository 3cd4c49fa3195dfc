// The program's tools and edit commands together in a drawing window, as the user meets them:
// a box drawn with the box tool's button and a drag, taken away with Delete and brought back
// with Undo, each step one entry of the Edit menu's Undo and Redo.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "document/page.h"
#include "document/undohistory.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"
#include "tools/programtools.h"
#include "tools/selecttool.h"

namespace tools {
namespace {

int16_t NoMessage(const char*, int16_t, uint16_t, HWND) {
  return IDOK;
}

class EditingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    app::StartQuietlyForTests(false);
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &NoMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::CreateTaskRegistry(m_registry);
    InstallProgramTools();
    app::ConstructGlobalObjects();
    ASSERT_TRUE(app::StartProgramForTests());
    frame = app::GetMainFrame()->m_hWnd;
    Command(app::kNewCommandId);
    ASSERT_EQ(app::DocumentWindowList().size(), 1u);
    view = &app::DocumentWindowList().front()->View();
  }
  void TearDown() override {
    app::StopProgramForTests(frame);
    RemoveProgramTools();
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    app::SettleForTests();
  }
  void Keys(std::vector<uint16_t> modifiers, uint16_t vk) {
    testkit::Chord(std::move(modifiers), vk);
    app::PumpThroughTheApplicationForTests();
  }
  std::string MenuText(uint16_t id) const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  document::SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }

  HWND frame = 0;
  app::CDrawView* view = nullptr;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(EditingWindow, ABoxDrawnWithTheMouseIsDeletedAndUndoneByKeys) {
  Command(1291);  // the Diagonal Rectangle button
  const POINT from = testkit::ClientPoint(view->m_hWnd, 60, 60);
  const POINT to = testkit::ClientPoint(view->m_hWnd, 160, 120);
  testkit::Drag(from.x, from.y, to.x, to.y);
  app::PumpThroughTheApplicationForTests();
  ASSERT_EQ(Symbols().GetCount(), 1u);
  const document::CSymbol* box = Symbols().GetAt(Symbols().GetHeadPosition());
  // Drawn where the pointer went, in page units.
  const geometry::BoundsL drawn = view->WorldToDevice(box->GetShapeBounds());
  EXPECT_NEAR(drawn.left, 60, 2);
  EXPECT_NEAR(drawn.bottom, 120, 2);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_EQ(MenuText(app::EDIT_UNDO), "&Undo Add\tCtrl+Z");
  Keys({}, VK_DELETE);
  EXPECT_TRUE(Symbols().IsEmpty());
  EXPECT_EQ(MenuText(app::EDIT_UNDO), "&Undo Delete\tCtrl+Z");
  Keys({VK_CONTROL}, 'Z');
  ASSERT_EQ(Symbols().GetCount(), 1u);
  EXPECT_EQ(Symbols().GetAt(Symbols().GetHeadPosition()), box);
  EXPECT_EQ(MenuText(app::EDIT_REDO), "&Redo Delete\tCtrl+Y");
  EXPECT_EQ(MenuText(app::EDIT_UNDO), "&Undo Add\tCtrl+Z");
  Keys({VK_CONTROL}, 'Z');
  EXPECT_TRUE(Symbols().IsEmpty());
}

// The view's own tool, back after the Box tool: a drag from inside the box moves it, Shift at
// the start of a drag drops a copy instead, and each is one step of the Edit menu.
TEST_F(EditingWindow, TheSelectToolMovesAndDuplicatesABoxWithTheMouse) {
  Command(1291);
  POINT from = testkit::ClientPoint(view->m_hWnd, 60, 60);
  POINT to = testkit::ClientPoint(view->m_hWnd, 160, 120);
  testkit::Drag(from.x, from.y, to.x, to.y);
  app::PumpThroughTheApplicationForTests();
  ASSERT_EQ(Symbols().GetCount(), 1u);
  view->RestoreDefaultTool();
  app::PumpThroughTheApplicationForTests();
  ASSERT_NE(ProgramSelectTool(), nullptr);
  ASSERT_EQ(view->SelectedTool(), ProgramSelectTool());
  EXPECT_EQ(framework::GlobalMarkList().Count(), 8);
  const auto left = [&] {
    const document::CSymbol* box = Symbols().GetAt(Symbols().GetHeadPosition());
    return view->WorldToDevice(box->GetShapeBounds()).left;
  };
  from = testkit::ClientPoint(view->m_hWnd, 110, 90);
  to = testkit::ClientPoint(view->m_hWnd, 150, 110);
  testkit::Drag(from.x, from.y, to.x, to.y);
  app::PumpThroughTheApplicationForTests();
  EXPECT_NEAR(left(), 100, 2);
  EXPECT_EQ(MenuText(app::EDIT_UNDO), "&Undo Transformation\tCtrl+Z");
  Keys({VK_CONTROL}, 'Z');
  EXPECT_NEAR(left(), 60, 2);
  testkit::KeyDown(VK_SHIFT);
  testkit::Drag(from.x, from.y, to.x, to.y);
  testkit::KeyUp(VK_SHIFT);
  app::PumpThroughTheApplicationForTests();
  EXPECT_EQ(Symbols().GetCount(), 2u);
  EXPECT_EQ(MenuText(app::EDIT_UNDO), "&Undo Duplicate\tCtrl+Z");
  EXPECT_EQ(SelectOptions(), 0);
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(Symbols().GetCount(), 1u);
}

// Home with three boxes selected keeps the topmost; the Pick button brings the select tool.
TEST_F(EditingWindow, HomeKeepsTheTopmostOfTheSelectedBoxes) {
  Command(1291);
  for (int i = 0; i < 3; ++i) {
    const POINT from = testkit::ClientPoint(view->m_hWnd, 40 + 60 * i, 60);
    const POINT to = testkit::ClientPoint(view->m_hWnd, 80 + 60 * i, 100);
    testkit::Drag(from.x, from.y, to.x, to.y);
    app::PumpThroughTheApplicationForTests();
  }
  ASSERT_EQ(Symbols().GetCount(), 3u);
  Command(316);
  ASSERT_EQ(view->SelectedTool(), ProgramSelectTool());
  Keys({VK_CONTROL}, 'A');
  ASSERT_EQ(document::CountSelected(view->selection), 3u);
  Keys({}, VK_HOME);
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_EQ(document::GetFirst(view->selection), Symbols().GetAt(Symbols().GetTailPosition()));
}

// A window among the frame's descendants by its control id.
HWND FindControl(HWND parent, uint16_t id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (uint16_t(GetWindowWord(child, GWW_ID)) == id) return child;
    if (HWND inner = FindControl(child, id)) return inner;
  }
  return 0;
}

TEST_F(EditingWindow, TheToolboxFamilyButtonsStartWithTheirFamilysFirstVariant) {
  const struct {
    uint16_t button, firstVariant;
  } cases[] = {{1024, 1280}, {1025, 1285}, {1026, 1291}, {1027, 1298}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Command(c.firstVariant);
    framework::CToolBase* variant = framework::GetCurrentTool();
    ASSERT_TRUE(variant);
    Command(316);  // back to the select tool
    ASSERT_NE(framework::GetCurrentTool(), variant);
    HWND button = FindControl(frame, c.button);
    ASSERT_TRUE(button);
    EXPECT_TRUE(IsWindowEnabled(button));
    Command(c.button);
    EXPECT_EQ(framework::GetCurrentTool(), variant);
    Command(316);
  }
}

}  // namespace
}  // namespace tools
