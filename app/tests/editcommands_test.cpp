// The edit commands as the user meets them in a drawing window: keys and menu commands reach
// the view's tool, change the drawing as one undo step each, and Undo and Redo put it back
// and forth with the menu's texts following.
#include "app/editcommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/tests/programstart.h"
#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/eventtarget.h"
#include "framework/tool.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"

namespace app {
namespace {

using document::CSymbol;
using document::SymbolList;

int16_t NoMessage(const char*, int16_t, uint16_t, HWND) {
  return IDOK;
}

class EditCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &NoMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::CreateTaskRegistry(m_registry);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    frame = GetMainFrame()->m_hWnd;
    Command(kNewCommandId);
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    window = DocumentWindowList().front();
    view = &window->View();
    ASSERT_EQ(framework::GetCurrentTool(), EditCommandTool());
  }
  void TearDown() override {
    SelectionStateFlags() = 0;
    GroupEditMode() = 0;
    for (CMDIChildFrame* w : DocumentWindowList()) {
      if (w->Document()) w->Document()->SetModified(0);
      w->Close(0);
    }
    Settle();
    framework::SetCurrentTool(nullptr);
    if (IsWindow(frame)) ::DestroyWindow(frame);
    testkit::PumpMessages();
    MSG quit;
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    GetInkstraApp()->ExitInstance();
    SetMainFrame(nullptr);
    DestroyGlobalObjects();
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }
  static void Settle() {
    for (int i = 0; i < 50; ++i) {
      testkit::PumpMessages();
      if (!printing::RunBackgroundTasks() && !testkit::PumpMessages()) break;
    }
  }
  // The application's own loop body, so that its accelerators see the keys.
  static void PumpThroughTheApplication() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT;
         ++i)
      GetInkstraApp()->PumpMessage();
    Settle();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    Settle();
  }
  void Keys(std::vector<uint16_t> modifiers, uint16_t vk) {
    testkit::Chord(std::move(modifiers), vk);
    PumpThroughTheApplication();
  }
  std::string MenuText(uint16_t id) const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  bool MenuEnabled(uint16_t id) const {
    return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  }
  int16_t Query(uint16_t id) {
    return PerformEditCommand(framework::GetCurrentTool(), id, framework::EVT_QUERY);
  }

  document::CLayer& Layer(uint32_t index) {
    document::CPage* page = view->Page();
    while (page->LayerCount() <= index)
      EXPECT_TRUE(page->AppendLayer(std::make_unique<document::CLayer>()));
    return *page->LayerAt(index);
  }
  SymbolList& List(uint32_t index) { return Layer(index).Symbols(); }
  const CSymbol* AddRect(uint32_t layer, int32_t x) {
    CSymbol* s = new document::CGroupSymbol(new document::CRectShape({x, 0, x + 1000, 1000}));
    EXPECT_NE(List(layer).InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  std::vector<const CSymbol*> Order(uint32_t layer) {
    std::vector<const CSymbol*> out;
    for (auto* n = List(layer).GetHeadPosition(); n; n = SymbolList::Next(n))
      out.push_back(n->data.Get());
    return out;
  }
  // Selects the symbols of the layer by their indices, as clicks with Ctrl would.
  void Select(uint32_t layer, std::initializer_list<int> indices) {
    std::vector<const CSymbol*> order = Order(layer);
    for (int i : indices) ToggleSymbolSelection(*view, 0, order[size_t(i)], &Layer(layer));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
  }
  document::CUndoManager& History() { return *document::GetActiveHistory(); }

  HWND frame = 0;
  CMDIChildFrame* window = nullptr;
  CDrawView* view = nullptr;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(EditCommandTest, DeleteIsOneUndoStepAndTheMenuSaysWhatUndoAndRedoWillDo) {
  const std::vector<const CSymbol*> before = {AddRect(0, 0), AddRect(0, 2000), AddRect(0, 4000)};
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Keys({VK_CONTROL}, 'A');
  EXPECT_EQ(document::CountSelected(view->selection), 3u);
  view->ClearInvalidatedArea();
  Keys({}, VK_DELETE);
  EXPECT_TRUE(List(0).IsEmpty());
  EXPECT_EQ(document::CountSelected(view->selection), 0u);
  EXPECT_FALSE(geometry::IsRectEmptyL(view->InvalidatedArea()));
  EXPECT_EQ(MenuText(512), "&Undo Delete");
  EXPECT_TRUE(MenuEnabled(512));
  // One Undo takes the whole command back: the same symbols at their old places.
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(Order(0), before);
  EXPECT_EQ(MenuText(513), "&Redo Delete");
  EXPECT_TRUE(MenuEnabled(513));
  Keys({VK_CONTROL}, 'Y');
  EXPECT_TRUE(List(0).IsEmpty());
  Command(512);
  EXPECT_EQ(Order(0), before);
}

TEST_F(EditCommandTest, WhatAnswersZeroAndWhatChangesNothing) {
  AddRect(0, 0);
  AddRect(0, 2000);
  Select(0, {0, 1});
  framework::CToolBase* tool = framework::GetCurrentTool();
  ASSERT_EQ(Query(EDIT_DELETE), 1);
  // A drag of the tool under way: every command of the group, Undo included.
  foundation::EditStateContext().canUndo = 1;
  tool->SetInputFlag(framework::INPUT_DRAGGING, true);
  for (uint16_t id = 512; id < 768; ++id) {
    EXPECT_EQ(Query(id), 0) << id;
    EXPECT_EQ(PerformEditCommand(tool, id, framework::EVT_EXECUTE), 0) << id;
  }
  tool->SetInputFlag(framework::INPUT_DRAGGING, false);
  foundation::EditStateContext().canUndo = 0;
  std::vector<uint16_t> refused = {43, 50, 51, 52, 54, 57, 58, 59};
  for (uint16_t sub = 63; sub < 256; ++sub) refused.push_back(sub);
  for (uint16_t sub : refused) EXPECT_EQ(Query(uint16_t(512 + sub)), 0) << sub;
  // The checked-state query, and ids of another group.
  EXPECT_EQ(PerformEditCommand(tool, EDIT_DELETE, framework::EVT_QUERY_CHECKED), 0);
  EXPECT_EQ(PerformEditCommand(tool, 300, framework::EVT_QUERY), 0);
  // 518 answers 1 and changes nothing.
  const uint32_t records = History().RecordCount();
  EXPECT_EQ(PerformEditCommand(tool, EDIT_NOTHING, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(History().RecordCount(), records);
  EXPECT_EQ(List(0).GetCount(), 2u);
  // Without an active view.
  document::CViewRecord* active = document::GetActiveView();
  document::SetActiveView(nullptr);
  EXPECT_EQ(Query(EDIT_DELETE), 0);
  EXPECT_EQ(Query(EDIT_SELECT_ALL), 0);
  document::SetActiveView(active);
}

}  // namespace
}  // namespace app
