// The edit commands as the user meets them in a drawing window: keys and menu commands reach
// the view's tool, change the drawing as one undo step each, and Undo and Redo put it back
// and forth with the menu's texts following.
#include "app/editcommands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/arrangecommands.h"
#include "app/commandmaps.h"
#include "app/commandobjects.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/messagedialog.h"
#include "app/pagenavigation.h"
#include "app/ribbons.h"
#include "app/tests/programstart.h"
#include "app/upcalls.h"
#include "app/viewtransform.h"
#include "buildpaths/testpaths.h"
#include "dialogs/upcalls.h"
#include "document/bitmapsymbol.h"
#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/snappoints.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/upcalls.h"
#include "foundation/format.h"
#include "foundation/sharedobject.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/eventtarget.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "geometry/transform.h"
#include "graphics/handlemarks.h"
#include "graphics/linefill.h"
#include "imaging/imagedata.h"
#include "imaging/packeddib.h"
#include "ole/clipboard.h"
#include "platform/display.h"
#include "platform/hostimages.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "printing/backgroundtask.h"
#include "text/linelengthlabel.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textsymbolstream.h"
#include "tools/contexttools.h"
#include "tools/textcommands.h"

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
    StopProgramForTests(frame);
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }
  static void Settle() { SettleForTests(); }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    Settle();
  }
  void Keys(std::vector<uint16_t> modifiers, uint16_t vk) {
    testkit::Chord(std::move(modifiers), vk);
    PumpThroughTheApplicationForTests();
  }
  std::string MenuText(uint16_t id) const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  bool MenuEnabled(uint16_t id) const {
    return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  }
  // A click at a drawing point, with Ctrl held when asked.
  void ClickAt(int32_t x, int32_t y, bool ctrl) {
    const geometry::BoundsL d = view->WorldToDevice({x, y, x, y});
    if (ctrl) testkit::KeyDown(VK_CONTROL);
    testkit::ClickClient(view->m_hWnd, d.left, d.top);
    PumpThroughTheApplicationForTests();
    if (ctrl) testkit::KeyUp(VK_CONTROL);
    Settle();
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
  const CSymbol* AddRect(uint32_t layer, int32_t x, int32_t size = 1000) {
    CSymbol* s = new document::CGroupSymbol(new document::CRectShape({x, 0, x + size, size}));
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
  // A text symbol flowing in a rectangle, appended to the layer.
  const CSymbol* AddText(uint32_t layer, const char* text, int32_t x) {
    graphics::FontRecord font{};
    std::strcpy(font.faceName, "Liberation Sans");
    font.height = 2400;
    textengine::ParagraphRecord paragraph;
    foundation::SharedRef<document::CShape> shape(
        new document::CRectShape({x, 0, x + 4000, 6000}, 0));
    auto* symbol = new document::CTextSymbol();
    text::AttachTextBlock(
        foundation::TryNewShared<text::CTextBlock>(text, &font, nullptr, nullptr, nullptr,
                                                   &paragraph, nullptr, shape.Get()),
        *symbol);
    EXPECT_NE(List(layer).InsertSharedInList(nullptr, symbol), nullptr);
    return symbol;
  }
  // A plain text symbol as the drawing stream keeps it.
  const CSymbol* AddStoredText(uint32_t layer, const char* chars) {
    graphics::FontRecord font{};
    std::strcpy(font.faceName, "Liberation Sans");
    font.height = 2400;
    auto* symbol = new text::CStoredTextSymbol(foundation::TryNewShared<text::CTextBlock>(
        chars, &font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_NE(List(layer).InsertSharedInList(nullptr, symbol), nullptr);
    return symbol;
  }
  static text::CTextBlock& BlockOf(const CSymbol* symbol) {
    return *const_cast<text::CTextBlock*>(text::AsTextBlock(document::GetSymbolTextBlock(symbol)));
  }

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
  EXPECT_EQ(MenuText(512), "&Undo Delete\tCtrl+Z");
  EXPECT_TRUE(MenuEnabled(512));
  // One Undo takes the whole command back: the same symbols at their old places.
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(Order(0), before);
  EXPECT_EQ(MenuText(513), "&Redo Delete\tCtrl+Y");
  EXPECT_TRUE(MenuEnabled(513));
  Keys({VK_CONTROL}, 'Y');
  EXPECT_TRUE(List(0).IsEmpty());
  Command(512);
  EXPECT_EQ(Order(0), before);
}

// Deleting one of two linked texts leaves the other alone with the whole text (the deleted
// block leaves its chain as it goes). Undo brings the pair back linked, Redo deletes it again.
TEST_F(EditCommandTest, DeletingALinkedTextLeavesTheOtherWithTheWholeText) {
  const char* words = "one two three four five six seven eight nine ten eleven twelve";
  const CSymbol* a = AddText(0, words, 0);
  const CSymbol* b = AddText(0, "", 5000);
  ASSERT_EQ(text::LinkTextBlocks(BlockOf(b), BlockOf(a)), 1);
  const auto chainOf = [&](size_t i) { return BlockOf(Order(0).at(i)).ChainCell(); };
  Select(0, {1});
  Keys({}, VK_DELETE);
  ASSERT_EQ(Order(0).size(), 1u);
  EXPECT_EQ(chainOf(0), nullptr);
  std::string chars;
  text::CTextBlock& left = BlockOf(Order(0)[0]);
  text::GetSymbolPlainText(left.Layout(), chars, left.Record());
  EXPECT_EQ(chars, words);

  Keys({VK_CONTROL}, 'Z');
  ASSERT_EQ(Order(0).size(), 2u);
  EXPECT_NE(chainOf(0), nullptr);
  EXPECT_EQ(chainOf(0), chainOf(1));
  Keys({VK_CONTROL}, 'Y');
  ASSERT_EQ(Order(0).size(), 1u);
  EXPECT_EQ(chainOf(0), nullptr);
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

// What the installed Flow Text, Repel Text and Paste Special calls were asked, and what they
// answer.
std::vector<std::pair<uint16_t, uint16_t>> g_editCalls;
int16_t g_editAnswer = 0;
int16_t NoteTextEditCommand(framework::CToolBase*, document::CViewRecord&, uint16_t id,
                            uint16_t code) {
  g_editCalls.emplace_back(id, code);
  return g_editAnswer;
}
int16_t NotePasteSpecial(uint16_t code) {
  g_editCalls.emplace_back(EDIT_PASTE_SPECIAL, code);
  return g_editAnswer;
}
UINT ChooseTheLast(const std::vector<ole::PasteFormat>& formats) {
  return formats.empty() ? 0 : formats.back().format;
}

TEST_F(EditCommandTest, FlowRepelAndPasteSpecialAnswerThroughTheCallsUpAndAreGreyWithoutThem) {
  AddRect(0, 0);
  Select(0, {0});
  framework::CToolBase* tool = framework::GetCurrentTool();
  const uint16_t ids[] = {EDIT_FLOW_TEXT, EDIT_REPEL_TEXT, EDIT_PASTE_SPECIAL};
  const std::vector<ole::PasteFormat> formats = {{CF_TEXT, "Text"}, {CF_OEMTEXT, "OEM Text"}};
  {
    // The defaults: grey, and carried out anyway they change nothing.
    AppUpcalls none = GetAppUpcalls();
    none.textEditCommand = nullptr;
    none.pasteSpecial = nullptr;
    none.choosePasteFormat = nullptr;
    CScopedAppUpcalls defaults(none);
    const uint32_t records = History().RecordCount();
    for (uint16_t id : ids) {
      SCOPED_TRACE(id);
      EXPECT_EQ(Query(id), 0);
      EXPECT_EQ(PerformEditCommand(tool, id, framework::EVT_EXECUTE), 0);
    }
    EXPECT_EQ(History().RecordCount(), records);
    EXPECT_EQ(List(0).GetCount(), 1u);
    EXPECT_FALSE(HasPasteFormatChooser());
    EXPECT_EQ(ChoosePasteFormat(formats), 0u);
  }
  AppUpcalls calls = GetAppUpcalls();
  calls.textEditCommand = &NoteTextEditCommand;
  calls.pasteSpecial = &NotePasteSpecial;
  calls.choosePasteFormat = &ChooseTheLast;
  CScopedAppUpcalls installed(calls);
  EXPECT_TRUE(HasPasteFormatChooser());
  EXPECT_EQ(ChoosePasteFormat(formats), UINT(CF_OEMTEXT));
  for (int16_t answer : {0, 1}) {
    g_editAnswer = answer;
    for (uint16_t id : ids) {
      SCOPED_TRACE(id);
      g_editCalls.clear();
      EXPECT_EQ(Query(id), answer);
      EXPECT_EQ(PerformEditCommand(tool, id, framework::EVT_EXECUTE), answer);
      // The execution asks first, and a grey command is not carried out (the menus asking
      // again after it follow).
      std::vector<std::pair<uint16_t, uint16_t>> expected(2, {id, framework::EVT_QUERY});
      if (answer) expected.emplace_back(id, framework::EVT_EXECUTE);
      ASSERT_GE(g_editCalls.size(), expected.size());
      g_editCalls.resize(expected.size());
      EXPECT_EQ(g_editCalls, expected);
    }
  }
  g_editAnswer = 0;
}

// Every id of the edit commands' map reaches the current tool through the frame's routing
// (no entry of the frame's maps takes it first) and answers there as the tool's edit handler
// does: the query through the frame is the handler's, and an enabled command carried out through
// the frame is done.
TEST_F(EditCommandTest, EachEditCommandIdAnswersThroughTheFramesRouting) {
  const std::vector<uint16_t> ids = EditCommandIds();
  std::vector<uint16_t> expected;
  for (uint16_t id = EDIT_UNDO; id <= EDIT_ALIGN_LAST; ++id) expected.push_back(id);
  for (uint16_t id : {EDIT_FLOW_TEXT, EDIT_REPEL_TEXT, EDIT_PASTE_SPECIAL, EDIT_CONNECT_OPEN,
                      EDIT_TOGGLE_SNAP_POINTS})
    expected.push_back(id);
  EXPECT_EQ(ids, expected);
  framework::CEventRouter& router = *GetMainFrame();
  framework::CEventTarget* forwarder = BoundCommandTarget(CommandTarget::kCurrentToolForwarder);
  ASSERT_NE(forwarder, nullptr);
  int executed = 0;
  for (uint16_t id : ids) {
    SCOPED_TRACE(id);
    // Two symbols selected before each command (the ones a Cut or Delete took are replaced).
    while (List(0).GetCount() < 2) AddRect(0, int32_t(List(0).GetCount()) * 2000);
    DeselectAllSymbols(view->selection);
    Select(0, {0, 1});
    EXPECT_EQ(framework::FindEventTarget(id, 0, router), forwarder);
    const int16_t query = ExecuteEditCommand(framework::GetCurrentTool(), id, framework::EVT_QUERY);
    EXPECT_EQ(framework::DispatchEvent(id, framework::EVT_QUERY, nullptr, router), query);
    if (!query) continue;
    EXPECT_NE(framework::DispatchEvent(id, framework::EVT_EXECUTE, nullptr, router), 0);
    Settle();
    ++executed;
  }
  // Undo, Cut, Copy, Delete, Paste, Group, the stacking steps, Reverse, Select All, Hide,
  // Lock, Show All, Unlock All, the alignments at least.
  EXPECT_GT(executed, 20);
}

// A key whose menu item is still grey from before the selection changed (the menus have not
// heard of the change yet) does what it says: the item asks again before the key is refused.
TEST_F(EditCommandTest, AKeyActsOnASelectionTheMenuHasNotCaughtUpWith) {
  AddRect(0, 0);
  AddRect(0, 2000);
  foundation::SelectionStateContext().NotifyChange(nullptr);
  Settle();
  ASSERT_FALSE(MenuEnabled(EDIT_DELETE));
  // Selected behind the menus' back.
  ToggleSymbolSelection(*view, 0, Order(0)[0], &Layer(0));
  view->selection.Commit();
  ASSERT_FALSE(MenuEnabled(EDIT_DELETE));
  Keys({}, VK_DELETE);
  Settle();
  EXPECT_EQ(List(0).GetCount(), 1u);
  EXPECT_FALSE(MenuEnabled(EDIT_DELETE));
  // Nothing selected: the key still does nothing.
  Keys({}, VK_DELETE);
  EXPECT_EQ(List(0).GetCount(), 1u);
}

// The (from, to) of the reorder records of the last step, in the order they were made.
std::vector<std::pair<int32_t, int32_t>> ReorderRecords(const document::CUndoManager& history,
                                                        size_t first) {
  std::vector<std::pair<int32_t, int32_t>> out;
  size_t i = 0;
  for (const auto& record : history.Records()) {
    if (i++ < first) continue;
    if (auto* r = dynamic_cast<const document::CUndoReorder*>(record.get()))
      out.emplace_back(r->oldIndex, r->newIndex);
  }
  return out;
}

TEST_F(EditCommandTest, StackingMovesRecordEachMoveAndUndoRestoresTheOrderExactly) {
  struct Case {
    uint16_t command;
    std::vector<int> selected;
    std::vector<int> after;
    std::vector<std::pair<int32_t, int32_t>> records;
    const char* undoText;
  };
  const Case cases[] = {
      {EDIT_MOVE_TO_TOP, {1, 3}, {0, 2, 4, 5, 1, 3}, {{3, 5}, {1, 4}}, "&Undo Move Top"},
      // Made from the bottom up: read from the topmost symbol down the new places are 2, 1, 0.
      {EDIT_MOVE_TO_BOTTOM,
       {1, 3, 5},
       {1, 3, 5, 0, 2, 4},
       {{1, 0}, {3, 1}, {5, 2}},
       "&Undo Move Bottom"},
      {EDIT_STEP_UP, {1, 3}, {0, 2, 4, 1, 3, 5}, {{3, 4}, {1, 3}}, "&Undo Move Up"},
      {EDIT_STEP_DOWN, {2, 4}, {0, 2, 4, 1, 3, 5}, {{2, 1}, {4, 2}}, "&Undo Move Down"},
      {EDIT_STEP_DOWN, {1, 4}, {1, 4, 0, 2, 3, 5}, {{1, 0}, {4, 1}}, "&Undo Move Down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undoText);
    while (!List(0).IsEmpty()) List(0).RemoveAt(List(0).GetHeadPosition());
    DeselectAllSymbols(view->selection);
    for (int i = 0; i < 6; ++i) AddRect(0, i * 2000);
    const std::vector<const CSymbol*> start = Order(0);
    Select(0, {});
    for (int i : c.selected) ToggleSymbolSelection(*view, 0, start[size_t(i)], &Layer(0));
    view->selection.Commit();
    History().DiscardRedoRecords();
    const size_t first = History().RecordCount();
    Command(c.command);
    std::vector<const CSymbol*> expected;
    for (int i : c.after) expected.push_back(start[size_t(i)]);
    EXPECT_EQ(Order(0), expected);
    EXPECT_EQ(ReorderRecords(History(), first), c.records);
    EXPECT_EQ(document::CountSelected(view->selection), c.selected.size());
    EXPECT_EQ(MenuText(512), std::string(c.undoText) + "\tCtrl+Z");
    Command(EDIT_UNDO);
    EXPECT_EQ(Order(0), start);
    Command(EDIT_REDO);
    EXPECT_EQ(Order(0), expected);
    Command(EDIT_UNDO);
    EXPECT_EQ(Order(0), start);
  }
}

TEST_F(EditCommandTest, AStepPastTheEndChangesNothingAndMovesGatherIntoTheReferenceLayer) {
  const std::vector<const CSymbol*> low = {AddRect(0, 0), AddRect(0, 2000)};
  const std::vector<const CSymbol*> high = {AddRect(1, 4000), AddRect(1, 6000)};
  // Step Up of the top symbol: answered, no records, and what could be redone stays.
  Select(1, {0});
  Command(EDIT_DELETE);
  Command(EDIT_UNDO);
  ASSERT_EQ(foundation::EditStateContext().canRedo, 1);
  DeselectAllSymbols(view->selection);
  Select(1, {1});
  const uint32_t records = History().RecordCount();
  EXPECT_EQ(PerformEditCommand(EditCommandTool(), EDIT_STEP_UP, framework::EVT_EXECUTE), 1);
  EXPECT_EQ(History().RecordCount(), records);
  EXPECT_EQ(foundation::EditStateContext().canRedo, 1);
  EXPECT_EQ(Order(1), high);
  // Move To Top of one symbol of each layer: both end at the top of the upper layer.
  Select(0, {0});
  Command(EDIT_MOVE_TO_TOP);
  EXPECT_EQ(Order(0), (std::vector<const CSymbol*>{low[1]}));
  EXPECT_EQ(Order(1), (std::vector<const CSymbol*>{high[0], low[0], high[1]}));
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0), low);
  EXPECT_EQ(Order(1), high);
  Command(EDIT_REDO);
  EXPECT_EQ(Order(1), (std::vector<const CSymbol*>{high[0], low[0], high[1]}));
}

TEST_F(EditCommandTest, GroupMakesOnePictureWhereTheTopmostStoodAndUndoTakesItApart) {
  const std::vector<const CSymbol*> low = {AddRect(0, 0), AddRect(0, 2000)};
  const std::vector<const CSymbol*> high = {AddRect(1, 4000), AddRect(1, 6000), AddRect(1, 8000)};
  Select(0, {1});
  Select(1, {1});
  Keys({}, VK_F5);
  ASSERT_EQ(Order(0), (std::vector<const CSymbol*>{low[0]}));
  ASSERT_EQ(List(1).GetCount(), 3u);
  const std::vector<const CSymbol*> now = Order(1);
  const CSymbol* group = now[1];
  EXPECT_EQ(document::GetSymbolType(group), document::SYMTYPE_METAFILE);
  EXPECT_EQ(now[0], high[0]);
  EXPECT_EQ(now[2], high[2]);
  const SymbolList& members = static_cast<const document::CMetafileSymbol*>(group)->Children();
  ASSERT_EQ(members.GetCount(), 2u);
  EXPECT_EQ(SymbolList::GetAt(members.GetHeadPosition()), low[1]);
  EXPECT_EQ(SymbolList::GetAt(members.GetTailPosition()), high[1]);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_TRUE(view->selection.IsSelected(group));
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP);
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0), low);
  EXPECT_EQ(Order(1), high);
  Command(EDIT_REDO);
  EXPECT_EQ(List(1).GetCount(), 3u);
  EXPECT_EQ(List(0).GetCount(), 1u);
}

TEST_F(EditCommandTest, WhatGroupUngroupReverseAndDisconnectNeed) {
  AddRect(0, 0);
  AddRect(0, 2000);
  Select(0, {0});
  EXPECT_EQ(Query(EDIT_GROUP), 0);
  EXPECT_EQ(Query(EDIT_REVERSE), 0);
  EXPECT_EQ(Query(EDIT_UNGROUP), 0);
  Select(0, {1});
  EXPECT_EQ(Query(EDIT_GROUP), 1);
  EXPECT_EQ(Query(EDIT_REVERSE), 1);
  // In group-edit mode Reverse is refused, for a query too.
  GroupEditMode() = 1;
  EXPECT_EQ(ExecuteEditCommand(EditCommandTool(), EDIT_REVERSE, framework::EVT_QUERY), 0);
  GroupEditMode() = 0;
  // A selected symbol linked to one other (a label on its line) puts the mode on.
  CSymbol* first = foundation::MakeSharedUnique(SymbolList::RefAt(List(0).GetHeadPosition()));
  CSymbol* second = foundation::MakeSharedUnique(SymbolList::RefAt(List(0).GetTailPosition()));
  ASSERT_NE(first->AddChild(second), nullptr);
  ASSERT_NE(second->AddChild(first), nullptr);
  Command(EDIT_SELECT_ALL);
  EXPECT_EQ(GroupEditMode(), 1);
  EXPECT_EQ(ExecuteEditCommand(EditCommandTool(), EDIT_REVERSE, framework::EVT_QUERY), 0);
  first->RemoveChild(second);
  second->RemoveChild(first);
  Command(EDIT_SELECT_ALL);
  EXPECT_EQ(GroupEditMode(), 0);
  Command(EDIT_GROUP);
  EXPECT_EQ(Query(EDIT_UNGROUP), 1);
  // A picture that carries property 116 stays whole.
  CSymbol* own = foundation::MakeSharedUnique(SymbolList::RefAt(List(0).GetHeadPosition()));
  ASSERT_NE(own, nullptr);
  own->Props().SetProperty(116, 1);
  DeselectAllSymbols(view->selection);
  Select(0, {0});
  EXPECT_EQ(Query(EDIT_UNGROUP), 0);
}

TEST_F(EditCommandTest, UngroupGivesEachMemberThePicturesRotationAfterItsOwnTransform) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 2000);
  geometry::TransformRecord shift;
  shift.matrix.dx = 300;
  foundation::MakeSharedUnique(SymbolList::RefAt(List(0).GetTailPosition()))->SetTransform(shift);
  b = Order(0)[1];
  Select(0, {0, 1});
  Command(EDIT_GROUP);
  const double angle = 30.0 * 3.14159265358979323846 / 180.0;
  geometry::TransformRecord rotation;
  rotation.matrix.m11 = std::cos(angle);
  rotation.matrix.m12 = std::sin(angle);
  rotation.matrix.m21 = -std::sin(angle);
  rotation.matrix.m22 = std::cos(angle);
  foundation::MakeSharedUnique(SymbolList::RefAt(List(0).GetHeadPosition()))
      ->SetTransform(rotation);
  DeselectAllSymbols(view->selection);
  Select(0, {0});
  Command(EDIT_UNGROUP);
  ASSERT_EQ(List(0).GetCount(), 2u);
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_UNGROUP);
  const CSymbol* originals[] = {a, b};
  for (size_t i = 0; i < 2; ++i) {
    geometry::TransformRecord expected;
    geometry::ComposeTransforms(originals[i]->GetTransform(), rotation, expected);
    const geometry::AffineMatrix& m = Order(0)[i]->GetTransform().matrix;
    EXPECT_NEAR(m.m11, expected.matrix.m11, 1e-9) << i;
    EXPECT_NEAR(m.m12, expected.matrix.m12, 1e-9) << i;
    EXPECT_NEAR(m.dx, expected.matrix.dx, 1e-9) << i;
    EXPECT_NEAR(m.dy, expected.matrix.dy, 1e-9) << i;
  }
  Command(EDIT_UNDO);
  ASSERT_EQ(List(0).GetCount(), 1u);
  EXPECT_EQ(document::GetSymbolType(Order(0)[0]), document::SYMTYPE_METAFILE);
}

TEST_F(EditCommandTest, UngroupOfOneConnectedShapeDisconnectsItAndThePartsTakeItsLine) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 2000);
  auto* compound = new document::CCompoundShape(1);
  ASSERT_TRUE(compound->AppendMember(a));
  ASSERT_TRUE(compound->AppendMember(b));
  auto* connected = new document::CGroupSymbol(compound);
  const graphics::CSolidLineFill line;
  connected->SetAttr1(&line, 0);
  const CSymbol* kept = AddRect(0, 9000);
  List(0).RemoveAt(List(0).GetHeadPosition());
  List(0).RemoveAt(List(0).GetHeadPosition());
  ASSERT_NE(List(0).InsertSharedInList(List(0).GetHeadPosition(), connected), nullptr);
  Select(0, {0});
  EXPECT_EQ(Query(EDIT_DISCONNECT), 1);
  EXPECT_EQ(Query(EDIT_GROUP), 0);
  Command(EDIT_UNGROUP);
  ASSERT_EQ(List(0).GetCount(), 3u);
  EXPECT_EQ(Order(0)[2], kept);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_DISCONNECT);
  for (size_t i = 0; i < 2; ++i) EXPECT_NE(Order(0)[i]->GetAttr1(), nullptr) << i;
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0), (std::vector<const CSymbol*>{connected, kept}));
}

TEST_F(EditCommandTest, ReverseExchangesPlacesAcrossLayersAsOneStep) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* x = AddRect(0, 2000);
  const CSymbol* b = AddRect(1, 4000);
  Select(0, {0});
  Select(1, {0});
  Command(EDIT_REVERSE);
  EXPECT_EQ(Order(0), (std::vector<const CSymbol*>{b, x}));
  EXPECT_EQ(Order(1), (std::vector<const CSymbol*>{a}));
  EXPECT_EQ(MenuText(512), "&Undo Reverse\tCtrl+Z");
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0), (std::vector<const CSymbol*>{a, x}));
  EXPECT_EQ(Order(1), (std::vector<const CSymbol*>{b}));
}

TEST_F(EditCommandTest, HideAndShowAllLockAndUnlockAll) {
  const std::vector<const CSymbol*> start = {AddRect(0, 0), AddRect(0, 2000), AddRect(0, 4000)};
  Select(0, {0, 2});
  Command(EDIT_HIDE);
  EXPECT_EQ(document::CountSelected(view->selection), 0u);
  EXPECT_NE(SelectionStateFlags() & SELSTATE_HIDDEN, 0);
  EXPECT_FALSE(Order(0)[0]->Props().IsShown());
  EXPECT_TRUE(Order(0)[1]->Props().IsShown());
  EXPECT_EQ(MenuText(512), "&Undo Hide\tCtrl+Z");
  EXPECT_TRUE(MenuEnabled(EDIT_SHOW_ALL));
  // Show All: no undo step; exactly the shown symbols end selected.
  Select(0, {1});
  History().DiscardRedoRecords();
  const uint32_t records = History().RecordCount();
  Command(EDIT_SHOW_ALL);
  EXPECT_EQ(History().RecordCount(), records);
  EXPECT_EQ(SelectionStateFlags() & SELSTATE_HIDDEN, 0);
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_FALSE(view->selection.IsSelected(Order(0)[1]));
  EXPECT_EQ(Query(EDIT_SHOW_ALL), 0);
  // Lock, then Select All leaves the locked symbol out; Unlock All selects exactly it.
  DeselectAllSymbols(view->selection);
  Select(0, {1});
  Command(EDIT_LOCK);
  EXPECT_TRUE(Order(0)[1]->Props().IsLocked());
  EXPECT_NE(SelectionStateFlags() & SELSTATE_LOCKED, 0);
  Keys({VK_CONTROL}, 'A');
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_FALSE(view->selection.IsSelected(Order(0)[1]));
  Command(EDIT_UNLOCK_ALL);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_TRUE(view->selection.IsSelected(Order(0)[1]));
  EXPECT_FALSE(Order(0)[1]->Props().IsLocked());
  // Undo of Hide puts the very symbols back as they were.
  Command(EDIT_UNDO);
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0), start);
  // Another window's view, activated, tells its own facts.
  SelectionStateFlags() = SELSTATE_HIDDEN | SELSTATE_LOCKED;
  Command(kNewCommandId);
  EXPECT_EQ(SelectionStateFlags() & (SELSTATE_HIDDEN | SELSTATE_LOCKED), 0);
}

TEST_F(EditCommandTest, SelectAllWithShiftHeldInvertsEachSymbol) {
  AddRect(0, 0);
  AddRect(0, 2000);
  AddRect(1, 4000);
  Select(0, {0});
  Command(EDIT_SELECT_ALL);
  EXPECT_EQ(document::CountSelected(view->selection), 3u);
  DeselectAllSymbols(view->selection);
  Select(0, {0});
  testkit::KeyDown(VK_SHIFT);
  testkit::PumpMessages();
  Command(EDIT_SELECT_ALL);
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_FALSE(view->selection.IsSelected(Order(0)[0]));
  // Every selectable symbol selected: Shift empties the selection.
  Command(EDIT_SELECT_ALL);
  testkit::KeyDown(VK_SHIFT);
  testkit::PumpMessages();
  Command(EDIT_SELECT_ALL);
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  EXPECT_EQ(document::CountSelected(view->selection), 0u);
  // Select All waits for a symbol on the page.
  for (uint32_t i = 0; i < 2; ++i)
    while (!List(i).IsEmpty()) List(i).RemoveAt(List(i).GetHeadPosition());
  EXPECT_EQ(Query(EDIT_SELECT_ALL), 0);
}

TEST_F(EditCommandTest, SelectionOperations) {
  const std::vector<const CSymbol*> start = {AddRect(0, 0), AddRect(0, 2000), AddRect(0, 4000)};
  document::CSelection& selection = view->selection;
  selection.Commit();
  const int16_t pristine = selection.changed;
  DeselectAllSymbols(selection);
  EXPECT_EQ(selection.changed, pristine);
  // Toggling twice gives the same stacking place in the selection's list.
  Select(0, {0, 1, 2});
  EXPECT_EQ(ToggleSymbolSelection(*view, 0, start[1], &Layer(0)), 0);
  EXPECT_EQ(ToggleSymbolSelection(*view, 0, start[1], &Layer(0)), 1);
  std::vector<const CSymbol*> listed;
  for (auto* n = selection.layerMap.at(0)->symbols.GetHeadPosition(); n; n = SymbolList::Next(n))
    listed.push_back(n->data.Get());
  EXPECT_EQ(listed, start);
  // Hidden or locked symbols are never toggled, also when named.
  DeselectAllSymbols(selection);
  foundation::MakeSharedUnique(SymbolList::RefAt(List(0).GetHeadPosition()))->SetShown(0);
  foundation::MakeSharedUnique(SymbolList::RefAt(List(0).GetTailPosition()))
      ->Props()
      .SetProperty(document::PROP_LOCKED, 1);
  EXPECT_EQ(ToggleSymbolSelection(*view, 0, Order(0)[0], &Layer(0)), 0);
  EXPECT_EQ(ToggleSymbolSelection(*view, 0, Order(0)[2], &Layer(0)), 0);
  EXPECT_EQ(document::CountSelected(selection), 0u);
  // The top selected symbol, and the adjacent path of a single one both ways.
  EXPECT_EQ(ToggleSymbolSelection(*view, 1, Order(0)[1], nullptr), 1);
  SymbolList* list = nullptr;
  EXPECT_EQ(GetTopSelectedSymbol(selection, &list), Order(0)[1]);
  EXPECT_EQ(list, &List(0));
  for (int16_t forward : {0, 1})
    EXPECT_EQ(FindAdjacentSelectedPath(selection, Order(0)[1], forward), Order(0)[1]);
}

TEST_F(EditCommandTest, CutWithUndoOffStillCopiesAndDeletesAndMarksTheHistory) {
  const CSymbol* a = AddRect(0, 0);
  const CSymbol* b = AddRect(0, 2000);
  Select(0, {0, 1});
  Command(EDIT_COPY);
  ASSERT_EQ(EditClipboard().GetCount(), 2u);
  EXPECT_EQ(SymbolList::GetAt(EditClipboard().GetHeadPosition()), a);
  EXPECT_EQ(List(0).GetCount(), 2u);
  History().SetUndoLevels(0);
  History().SetModified(0);
  Keys({VK_CONTROL}, 'X');
  EXPECT_TRUE(List(0).IsEmpty());
  EXPECT_EQ(SymbolList::GetAt(EditClipboard().GetTailPosition()), b);
  EXPECT_EQ(History().Modified(), 1);
  EXPECT_EQ(History().RecordCount(), 0u);
  EXPECT_EQ(Query(EDIT_CUT), 0);
  // Paste puts copies on top of the current layer, selected, as one step.
  History().SetUndoLevels(5);
  Keys({VK_CONTROL}, 'V');
  ASSERT_EQ(List(0).GetCount(), 2u);
  EXPECT_NE(Order(0)[0], a);
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_EQ(MenuText(512), "&Undo Paste\tCtrl+Z");
  Command(EDIT_UNDO);
  EXPECT_TRUE(List(0).IsEmpty());
  EditClipboard().ReleaseListItems();
  // Another program empties the clipboard: no drawing is left to paste.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(Query(EDIT_PASTE), 0);
}

// Copy puts the drawing on the clipboard in its formats, owned by the main frame, which
// joined the viewer chain at the start; Paste reads the drawing data back from there, as one
// undo step, also when the program's own list of the last copy is gone.
TEST_F(EditCommandTest, CopyPutsTheDrawingOnTheClipboardAndPasteTakesItFromThere) {
  ole::CClipboard* clipboard = ole::GetClipboard();
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(clipboard->GetOwnerWindow(), frame);
  EXPECT_EQ(clipboard->PasteTable().size(), 7u);
  AddRect(0, 0);
  AddStoredText(0, "ab");
  Select(0, {0, 1});
  Keys({VK_CONTROL}, 'C');
  EXPECT_EQ(GetClipboardOwner(), frame);
  EXPECT_EQ(clipboard->HasNativeData(), 1);
  ASSERT_TRUE(OpenClipboard(0));
  std::string text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  CloseClipboard();
  EXPECT_EQ(text, "ab");
  EditClipboard().ReleaseListItems();
  Keys({VK_CONTROL}, 'V');
  ASSERT_EQ(List(0).GetCount(), 4u);
  EXPECT_EQ(Order(0)[2]->Type(), document::SYMTYPE_GROUP);
  EXPECT_EQ(Order(0)[3]->Type(), document::SYMTYPE_TEXT);
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_EQ(MenuText(512), "&Undo Paste\tCtrl+Z");
  Command(EDIT_UNDO);
  EXPECT_EQ(List(0).GetCount(), 2u);
  // The exit question: Yes leaves every format rendered on the clipboard.
  static std::vector<std::string> asked;
  asked.clear();
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    asked.push_back(text);
    return IDYES;
  };
  foundation::CScopedUpcalls answering(calls);
  foundation::SetMessageModule(AfxGetInstanceHandle());  // as the program's start sets it
  EXPECT_EQ(GetMainFrame()->CanClose(), 1);
  foundation::SetMessageModule(0);
  EXPECT_EQ(asked, std::vector<std::string>{"Leave data in clipboard?"});
  clipboard->DiscardAllRenderers();
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_NE(GetClipboardData(clipboard->nativeFormat), HANDLE(0));
  EXPECT_NE(GetClipboardData(CF_METAFILEPICT), HANDLE(0));
  CloseClipboard();
}

// Under an X server the copied drawing reaches other programs: they see the formats it has,
// and each comes as they ask for it (read here with xclip as another program reads).
TEST_F(EditCommandTest, UnderXvfbOtherProgramsPasteTheCopiedTextAndPictures) {
  if (!testkit::XServer::Available() || !testkit::OnPath("xclip"))
    GTEST_SKIP() << "Xvfb, xwd or xclip is not installed";
  testkit::XServer server;
  ASSERT_TRUE(server.Start());
  const std::string out = testkit::Home() + "/xclip.out";
  const auto xclip = [&](const char* target) -> std::string {
    std::remove(out.c_str());
    pid_t pid = testkit::Spawn(
        {"sh", "-c",
         "DISPLAY=" + server.Name() + " xclip -selection clipboard -t " + target + " -o > " + out});
    int status = 0;
    for (int i = 0; i < 2000 && pid > 0 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
      platform::Display().Poll();
      testkit::SleepMs(5);
    }
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  AddRect(0, 0, 25400);
  AddStoredText(0, "ab");
  AddStoredText(0, "cd");
  Select(0, {0, 1, 2});
  Keys({VK_CONTROL}, 'C');
  const std::string targets = xclip("TARGETS");
  for (const char* t :
       {"UTF8_STRING", "text/plain;charset=utf-8", "text/rtf", "image/png", "image/x-wmf"})
    EXPECT_NE(targets.find(t), std::string::npos) << t << " in " << targets;
  EXPECT_EQ(targets.find("ONX_GRAPHIC"), std::string::npos);
  EXPECT_EQ(xclip("UTF8_STRING"), "ab\ncd");
  EXPECT_EQ(xclip("'text/plain;charset=utf-8'"), "ab\ncd");
  // The Rich Text, as a word processor reads it.
  const std::string rtf = xclip("text/rtf");
  EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1") << rtf;
  if (testkit::OnPath("soffice")) {
    const std::string dir = testkit::Home() + "/office";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/copied.rtf", std::ios::binary) << rtf;
    const std::string command =
        "cd " + dir + " && HOME=" + dir + " soffice -env:UserInstallation=file://" + dir +
        "/profile --headless --convert-to txt:Text copied.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::stringstream read;
    read << std::ifstream(dir + "/copied.txt").rdbuf();
    EXPECT_NE(read.str().find("ab"), std::string::npos) << read.str();
    EXPECT_NE(read.str().find("cd"), std::string::npos) << read.str();
  }
  // One rectangle alone: a metafile of one rectangle.
  Keys({}, VK_ESCAPE);
  view->selection.Clear();
  Select(0, {0});
  Keys({VK_CONTROL}, 'C');
  const std::string wmf = xclip("image/x-wmf");
  ASSERT_GT(wmf.size(), 22u);
  if (testkit::OnPath("wmf2svg")) {
    const std::string path = testkit::Home() + "/rectangle.wmf";
    std::ofstream(path, std::ios::binary) << wmf;
    ASSERT_EQ(std::system(("wmf2svg -o " + path + ".svg " + path + " >/dev/null 2>&1").c_str()), 0);
    std::stringstream svg;
    svg << std::ifstream(path + ".svg").rdbuf();
    const std::string text = svg.str();
    size_t shapes = 0;
    for (const char* tag : {"<rect", "<polygon", "<path"})
      for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
        ++shapes;
    EXPECT_EQ(shapes, 1u) << text;
    // The picture's header gives it its size: its box over its units per inch makes the inch
    // square an inch across, in units of the picture's own window (not one unit an inch),
    // which libwmf draws as a square of the box, not as a dot.
    const auto word = [&](size_t at) {
      return int(int16_t(uint8_t(wmf[at]) | uint8_t(wmf[at + 1]) << 8));
    };
    ASSERT_GT(word(14), 20);
    EXPECT_NEAR(double(word(10) - word(6)) / word(14), 1.0, 0.02);
    EXPECT_NEAR(double(word(12) - word(8)) / word(14), 1.0, 0.02);
    const size_t w = text.find("width=\""), h = text.find("height=\"");
    ASSERT_NE(w, std::string::npos) << text;
    ASSERT_NE(h, std::string::npos) << text;
    const double width = std::atof(text.c_str() + w + 7), height = std::atof(text.c_str() + h + 8);
    EXPECT_NEAR(width, word(10) - word(6), 2) << text;
    EXPECT_NEAR(height, word(12) - word(8), 2) << text;
    EXPECT_GT(width, 20) << text;
  }
  const std::string png = xclip("image/png");
  EXPECT_EQ(png.substr(1, 3), "PNG");
  server.Stop();
}

// Text another program put on the clipboard pastes as one text symbol, as one step.
TEST_F(EditCommandTest, PasteTakesTheTextOfAnotherProgramAsOneTextSymbol) {
  EXPECT_EQ(Query(EDIT_PASTE), 0);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 9);
  std::memcpy(GlobalLock(block), "one\r\ntwo", 9);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  EXPECT_TRUE(MenuEnabled(EDIT_PASTE));
  // The strip's Paste button follows the clipboard as the menu does.
  Settle();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(GetDlgItem(frame, 20), EDIT_PASTE)));
  Keys({VK_CONTROL}, 'V');
  ASSERT_EQ(List(0).GetCount(), 1u);
  EXPECT_EQ(Order(0)[0]->Type(), document::SYMTYPE_TEXT);
  EXPECT_TRUE(view->selection.IsSelected(Order(0)[0]));
  EXPECT_EQ(MenuText(512), "&Undo Paste\tCtrl+Z");
  Command(EDIT_UNDO);
  EXPECT_TRUE(List(0).IsEmpty());
}

// A picture without a resolution pastes at one screen pixel per pixel at the view's zoom, at
// any zoom.
TEST_F(EditCommandTest, ADibWithoutResolutionPastesAtOneScreenPixelPerPixel) {
  for (uint16_t zoom : {uint16_t(0), uint16_t(4096)}) {  // as it opened, then Zoom In
    if (zoom) Command(zoom);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 72;
    h.biHeight = 36;
    h.biPlanes = 1;
    h.biBitCount = 24;
    const DWORD size = 40 + 216 * 36;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
    std::memcpy(GlobalLock(block), &h, 40);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
    Keys({VK_CONTROL}, 'V');
    ASSERT_FALSE(List(0).IsEmpty());
    const CSymbol* pasted = Order(0).back();
    ASSERT_EQ(pasted->Type(), document::SYMTYPE_BITMAP);
    const geometry::BoundsL d =
        view->WorldToDevice(static_cast<const document::CBitmapSymbol*>(pasted)->DestinationRect());
    EXPECT_NEAR(std::abs(d.right - d.left), 72, 1) << zoom;
    EXPECT_NEAR(std::abs(d.bottom - d.top), 36, 1) << zoom;
  }
}

// Under an X server, what a terminal or an image editor copied pastes: text as a text symbol,
// a picture as a bitmap symbol of the picture's very pixels.
TEST_F(EditCommandTest, UnderXvfbPasteTakesTextAndPicturesOfOtherPrograms) {
  if (!testkit::XServer::Available() || !testkit::OnPath("xclip") || !testkit::OnPath("convert") ||
      !testkit::OnPath("compare"))
    GTEST_SKIP() << "Xvfb, xclip or ImageMagick is not installed";
  testkit::XServer server;
  ASSERT_TRUE(server.Start());
  const auto run = [&](const std::string& command) {
    pid_t pid = testkit::Spawn({"sh", "-c", "DISPLAY=" + server.Name() + " " + command});
    int status = -1;
    for (int i = 0; i < 2000 && pid > 0 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
      platform::Display().Poll();
      testkit::SleepMs(5);
    }
    return status;
  };
  // xclip stays in the foreground to serve the selection until it is stopped.
  std::vector<pid_t> offering;
  struct Stop {
    std::vector<pid_t>& pids;
    ~Stop() {
      for (pid_t p : pids) {
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
      }
    }
  } stop{offering};
  const auto offer = [&](const std::string& type, const std::string& file, UINT format) {
    offering.push_back(
        testkit::Spawn({"sh", "-c",
                        "DISPLAY=" + server.Name() + " exec xclip -quiet -selection clipboard" +
                            type + " -i " + file + " 2>/dev/null"}));
    for (int i = 0; i < 400 && !IsClipboardFormatAvailable(format); ++i) {
      platform::Display().Poll();
      testkit::SleepMs(5);
    }
  };
  const std::string typed = testkit::Home() + "/typed.txt";
  std::ofstream(typed, std::ios::binary) << "one\ntwo";
  offer("", typed, CF_TEXT);
  // Ctrl+V at once: nothing told the program that the clipboard changed.
  Keys({VK_CONTROL}, 'V');
  ASSERT_EQ(List(0).GetCount(), 1u);
  ASSERT_EQ(Order(0)[0]->Type(), document::SYMTYPE_TEXT);
  const text::CTextBlock* block =
      text::AsTextBlock(static_cast<const document::CTextSymbol*>(Order(0)[0])->Block());
  ASSERT_NE(block, nullptr);
  std::string chars;
  text::GetSymbolPlainText(block->Layout(), chars, block->Record());
  EXPECT_EQ(chars, "one\x12two");

  const std::string source = testkit::Home() + "/source.png";
  const std::string pasted = testkit::Home() + "/pasted.png";
  ASSERT_EQ(run("convert -size 72x36 gradient:red-blue PNG24:" + source), 0);
  offer(" -t image/png", source, CF_DIB);
  Command(EDIT_PASTE);  // Edit > Paste
  ASSERT_EQ(List(0).GetCount(), 2u);
  ASSERT_EQ(Order(0)[1]->Type(), document::SYMTYPE_BITMAP);
  const auto* bitmap = static_cast<const document::CBitmapSymbol*>(Order(0)[1]);
  EXPECT_EQ(bitmap->SourceRect(), (geometry::BoundsL{0, 0, 71, 35}));
  HGLOBAL dib = imaging::ImageToPackedDib(bitmap->ImageData()->Image(), false, GMEM_MOVEABLE);
  ASSERT_NE(dib, HGLOBAL(0));
  std::string png;
  ASSERT_TRUE(
      platform::PackedDibToPng(static_cast<const uint8_t*>(GlobalLock(dib)), GlobalSize(dib), png));
  GlobalUnlock(dib);
  GlobalFree(dib);
  std::ofstream(pasted, std::ios::binary) << png;
  EXPECT_EQ(run("compare -metric AE " + source + " " + pasted + " null: 2>/dev/null"), 0);
  server.Stop();
}

// The replace command (the Replace dialog's Apply): the three selected symbols receive the two
// copied ones in turn, as one step; it waits for a selection and drawing symbols on the clipboard.
TEST_F(EditCommandTest, ReplaceGivesTheSelectedSymbolsTheCopiedOnesInTurn) {
  constexpr uint16_t kDirectReplace = 3075;
  const auto enabled = [&] {
    return GetMainFrame()->DispatchControlEvent(kDirectReplace, framework::EVT_QUERY, frame) != 0;
  };
  AddRect(0, 0, 100);
  AddRect(0, 1000, 300);
  Select(0, {0, 1});
  Keys({VK_CONTROL}, 'C');
  Keys({}, VK_ESCAPE);
  view->selection.Clear();
  view->selection.Commit();
  for (int i = 0; i < 3; ++i) AddRect(0, 10000 * (i + 1), 1000);
  const int32_t replaced = Order(0)[2]->GetBounds().right - Order(0)[2]->GetBounds().left;
  // Still nothing selected.
  EXPECT_FALSE(enabled());
  Select(0, {2, 3, 4});
  EXPECT_TRUE(enabled());
  Command(kDirectReplace);
  ASSERT_EQ(List(0).GetCount(), 5u);
  std::vector<int32_t> widths;
  for (const CSymbol* s : Order(0)) widths.push_back(s->GetBounds().right - s->GetBounds().left);
  EXPECT_EQ(widths[2], widths[0]);
  EXPECT_EQ(widths[3], widths[1]);
  EXPECT_EQ(widths[4], widths[0]);
  EXPECT_EQ(MenuText(512), "&Undo Replace\tCtrl+Z");
  Command(EDIT_UNDO);
  for (size_t i = 2; i < 5; ++i)
    EXPECT_EQ(Order(0)[i]->GetBounds().right - Order(0)[i]->GetBounds().left, replaced);
  // Without drawing symbols on the clipboard there is nothing to replace with.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  CloseClipboard();
  Select(0, {2});
  EXPECT_FALSE(enabled());
}

TEST_F(EditCommandTest, TheSnapPointButtonsAddAndClearTheSelectionsSnapPoints) {
  document::CSnapState& snap = document::GetSnapState();
  snap.snapBounds = 1;
  AddRect(0, 0);
  EXPECT_EQ(Query(EDIT_REMOVE_SNAP_POINTS), 0);
  EXPECT_EQ(Query(EDIT_ADD_SNAP_POINTS), 0);  // nothing selected
  Select(0, {0});
  Command(EDIT_ADD_SNAP_POINTS);
  EXPECT_TRUE(HasSnapPoints(*view));
  EXPECT_EQ(Query(EDIT_REMOVE_SNAP_POINTS), 1);
  // The View ribbon's button takes them away, and puts them back.
  Command(EDIT_TOGGLE_SNAP_POINTS);
  EXPECT_FALSE(HasSnapPoints(*view));
  EXPECT_NE(snap.flags & document::CSnapState::kSnapAddAllowed, 0);
  Command(EDIT_TOGGLE_SNAP_POINTS);
  EXPECT_TRUE(HasSnapPoints(*view));
  Command(EDIT_REMOVE_SNAP_POINTS);
  EXPECT_FALSE(HasSnapPoints(*view));
  // Adding waits for the permission.
  snap.flags = 0;
  EXPECT_EQ(Query(EDIT_ADD_SNAP_POINTS), 0);
  snap.flags = document::CSnapState::kSnapAddAllowed;
  snap.snapBounds = 0;
}

// Show line length (4865), which labels the selected lines, is the text commands'.
struct TextCommandsInstalled {
  TextCommandsInstalled() { tools::InstallTextCommands(); }
  ~TextCommandsInstalled() {
    tools::RemoveTextCommands();
    text::SetLineLengthShown(false);
  }
};

TEST_F(EditCommandTest, UngroupingALinesLabelUntiesThemInTheSameUndoStep) {
  TextCommandsInstalled textCommands;
  auto* line = new document::CGroupSymbol(new document::CLineShape({0, 0}, {50800, 0}));
  ASSERT_NE(List(0).InsertSharedInList(nullptr, line), nullptr);
  Select(0, {0});
  Command(4865);  // Show line length: the line gets its label
  ASSERT_EQ(Order(0).size(), 2u);
  const int at = Order(0)[0] == line ? 1 : 0;
  const CSymbol* label = Order(0)[size_t(at)];
  ASSERT_TRUE(document::IsLinkedLabel(label, true));
  const size_t parts = static_cast<const document::CMetafileSymbol*>(label)->Children().GetCount();
  ASSERT_GT(parts, 0u);
  // The label alone: its one link puts the group-edit mode on.
  DeselectAllSymbols(view->selection);
  Select(0, {at});
  Settle();
  ASSERT_EQ(GroupEditMode(), 1);
  const int16_t steps = History().Steps();
  Command(EDIT_UNGROUP);
  EXPECT_EQ(History().Steps(), steps + 1);
  EXPECT_EQ(MenuText(EDIT_UNDO).rfind("&Undo Ungroup", 0), 0u) << MenuText(EDIT_UNDO);
  ASSERT_EQ(Order(0).size(), 1u + parts);
  EXPECT_EQ(line->GetChildCount(), 0);
  // The parts are free symbols now, each selectable.
  for (const CSymbol* part : Order(0)) {
    if (part == line) continue;
    EXPECT_FALSE(part->Props().IsLocked());
    EXPECT_EQ(part->GetChildCount(), 0);
  }
  // One Undo brings the label back on its line, tied again; Redo unties it again.
  Command(EDIT_UNDO);
  ASSERT_EQ(Order(0).size(), 2u);
  EXPECT_EQ(Order(0)[size_t(at)], label);
  EXPECT_EQ(document::LinkPartner(line), label);
  EXPECT_EQ(document::LinkPartner(label), line);
  Command(EDIT_REDO);
  EXPECT_EQ(Order(0).size(), 1u + parts);
  EXPECT_EQ(line->GetChildCount(), 0);
}

TEST_F(EditCommandTest, StackingALabelOfALineIsOneUndoStepInGroupEditMode) {
  TextCommandsInstalled textCommands;
  auto* line = new document::CGroupSymbol(new document::CLineShape({0, 0}, {50800, 0}));
  ASSERT_NE(List(0).InsertSharedInList(nullptr, line), nullptr);
  Select(0, {0});
  Command(4865);
  ASSERT_EQ(Order(0).size(), 2u);
  const int at = Order(0)[0] == line ? 1 : 0;
  const CSymbol* label = Order(0)[size_t(at)];
  DeselectAllSymbols(view->selection);
  Select(0, {at});
  Settle();
  ASSERT_EQ(GroupEditMode(), 1);
  const int16_t steps = History().Steps();
  const uint16_t move = at == 1 ? EDIT_MOVE_TO_BOTTOM : EDIT_MOVE_TO_TOP;
  Command(move);
  EXPECT_EQ(Order(0)[size_t(1 - at)], label);
  EXPECT_EQ(History().Steps(), steps + 1);
  EXPECT_EQ(document::LinkPartner(line), label);
  // Select All in the mode changes nothing but the selection.
  Command(EDIT_SELECT_ALL);
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_EQ(History().Steps(), steps + 1);
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0)[size_t(at)], label);
}

TEST_F(EditCommandTest, TheEditRibbonsSnapButtonsAndCtrlShiftNAddAndRemoveSnapPoints) {
  document::CSnapState& snap = document::GetSnapState();
  snap.snapBounds = 1;
  AddRect(0, 0);
  Command(RIBBON_EDIT);
  CRibbonBody* ribbon = ProgramRibbon(RIBBON_EDIT)->Body();
  ASSERT_TRUE(ribbon->IsShown());
  HWND add = GetDlgItem(ribbon->m_hWnd, EDIT_ADD_SNAP_POINTS);
  HWND remove = GetDlgItem(ribbon->m_hWnd, EDIT_REMOVE_SNAP_POINTS);
  ASSERT_TRUE(add && remove);
  auto click = [&](HWND button) {
    RECT r;
    GetClientRect(button, &r);
    testkit::ClickClient(button, r.right / 2, r.bottom / 2);
    PumpThroughTheApplicationForTests();
    Settle();
  };
  // Nothing selected and nothing shown: both greyed.
  EXPECT_FALSE(IsWindowEnabled(add));
  EXPECT_FALSE(IsWindowEnabled(remove));
  Select(0, {0});
  Settle();
  EXPECT_TRUE(IsWindowEnabled(add));
  click(add);
  EXPECT_TRUE(HasSnapPoints(*view));
  EXPECT_TRUE(IsWindowEnabled(remove));
  click(remove);
  EXPECT_FALSE(HasSnapPoints(*view));
  EXPECT_FALSE(IsWindowEnabled(remove));
  // The key takes them away too. The points belong to the drawing: each change is a step of
  // its undo history, which puts them back and takes the added ones away again.
  click(add);
  ASSERT_TRUE(HasSnapPoints(*view));
  SetFocus(view->m_hWnd);
  Keys({VK_CONTROL, VK_SHIFT}, 'N');
  EXPECT_FALSE(HasSnapPoints(*view));
  ASSERT_EQ(Query(EDIT_UNDO), 1);
  Command(EDIT_UNDO);
  EXPECT_TRUE(HasSnapPoints(*view));
  Command(EDIT_UNDO);
  EXPECT_FALSE(HasSnapPoints(*view));
  Command(EDIT_REDO);
  EXPECT_TRUE(HasSnapPoints(*view));
  snap.snapBounds = 0;
}

TEST_F(EditCommandTest, AClickSelectsTheFrontSymbolUnderThePointerAndCtrlAddsAnother) {
  // Large enough for the pointer to tell them apart at the window's zoom.
  const CSymbol* back = AddRect(0, 0, 20000);
  const CSymbol* front = AddRect(1, 10000, 20000);
  const CSymbol* apart = AddRect(0, 60000, 20000);
  InvalidateView(*view);
  Settle();
  ClickAt(25000, 5000, false);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_TRUE(view->selection.IsSelected(front));
  ClickAt(5000, 5000, false);
  EXPECT_TRUE(view->selection.IsSelected(back));
  EXPECT_FALSE(view->selection.IsSelected(front));
  ClickAt(70000, 5000, true);
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  EXPECT_TRUE(view->selection.IsSelected(apart));
  // The selection is what Delete takes.
  EXPECT_TRUE(MenuEnabled(EDIT_DELETE));
  Keys({}, VK_DELETE);
  EXPECT_EQ(Order(0).size(), 0u);
  EXPECT_EQ(Order(1), (std::vector<const CSymbol*>{front}));
}

TEST_F(EditCommandTest, TheMarqueeAndThePreciseHitFindWhatTheyShould) {
  const CSymbol* a = AddRect(0, 0);
  AddRect(0, 500);
  const CSymbol* c = AddRect(0, 6000);
  SelectInsideRectangle(*view, {-10, -10, 1100, 1100}, 1);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  EXPECT_TRUE(view->selection.IsSelected(a));
  document::SymbolList* list = nullptr;
  EXPECT_EQ(HitSelectableSymbol(*view, view->DisplayContext(), {6500, 500}, &list), c);
  EXPECT_EQ(list, &Layer(0).Symbols());
  EXPECT_EQ(HitSelectableSymbol(*view, view->DisplayContext(), {20000, 500}, &list), nullptr);
}

// Structures a drawing file may give: an empty page, a picture of one member, a symbol whose
// transform maps everything to one point. Commands that cannot apply answer 0 and record
// nothing; the others change the drawing as one step.
TEST_F(EditCommandTest, EmptyLayersGroupsOfOneAndFlatTransformsAreEditedSoundly) {
  History().DiscardRedoRecords();
  const uint32_t records = History().RecordCount();
  for (uint16_t id : {EDIT_DELETE, EDIT_GROUP, EDIT_UNGROUP, EDIT_DISCONNECT, EDIT_STEP_UP,
                      EDIT_MOVE_TO_BOTTOM, EDIT_REVERSE, EDIT_SELECT_ALL, EDIT_HIDE, EDIT_LOCK,
                      EDIT_SHOW_ALL, EDIT_UNLOCK_ALL, EDIT_CUT, EDIT_COPY}) {
    EXPECT_EQ(Query(id), 0) << id;
    EXPECT_EQ(PerformEditCommand(EditCommandTool(), id, framework::EVT_EXECUTE), 0) << id;
  }
  EXPECT_EQ(History().RecordCount(), records);
  // A picture of one member whose transform is flat: Ungroup gives the member that transform.
  const CSymbol* member = AddRect(0, 0);
  auto* picture = new document::CMetafileSymbol();
  ASSERT_TRUE(picture->AppendChild(member));
  geometry::TransformRecord flat;
  flat.matrix.m11 = flat.matrix.m22 = 0;
  picture->SetTransform(flat);
  List(0).RemoveAt(List(0).GetHeadPosition());
  ASSERT_NE(List(0).InsertSharedInList(nullptr, picture), nullptr);
  Select(0, {0});
  Command(EDIT_UNGROUP);
  ASSERT_EQ(List(0).GetCount(), 1u);
  EXPECT_EQ(Order(0)[0]->GetTransform().matrix.m11, 0);
  Command(EDIT_MOVE_TO_TOP);
  Command(EDIT_STEP_DOWN);
  EXPECT_EQ(List(0).GetCount(), 1u);
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0), (std::vector<const CSymbol*>{picture}));
}

// A text that flows on into another container, as far as the commands can tell.
class CLinkedBlock : public document::CTextBlock {
 public:
  [[nodiscard]] CSharedObject* Clone() const override { return new CLinkedBlock; }
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                  uint32_t) const override {
    out = {0, 0, 1000, 1000};
  }
  bool HasLayout() const override { return true; }
  bool IsFlowed() const override { return true; }
  int16_t DrawLayoutFrame(graphics::CRenderContext&) const override { return 1; }
  const void* Link() const override { return this; }
};

struct Asked {
  std::string text;
  uint16_t style = 0;
  uint16_t templateId = 0;
};
std::vector<Asked> g_asked;
int16_t g_answer = IDNO;
std::vector<const CSymbol*> g_unlinked;

TEST_F(EditCommandTest, GroupAsksBeforeItSeparatesLinkedTextAndDeclinedLeavesAnEmptyStep) {
  dialogs::DialogUpcalls calls = dialogs::GetDialogUpcalls();
  calls.showQmMessageBox = [](const char* text, const char*, uint16_t style, uint16_t id) {
    g_asked.push_back({text, style, id});
    return g_answer;
  };
  dialogs::CScopedDialogUpcalls scoped(calls);
  document::DocumentUpcalls documentCalls = document::GetDocumentUpcalls();
  documentCalls.unlinkText = [](const CSymbol& symbol) { g_unlinked.push_back(&symbol); };
  document::CScopedDocumentUpcalls scopedDocument(documentCalls);
  g_asked.clear();
  g_unlinked.clear();
  auto* text = new document::CTextSymbol(new CLinkedBlock);
  ASSERT_NE(List(0).InsertSharedInList(nullptr, text), nullptr);
  AddRect(0, 2000);
  // Something to redo, which the declined command takes away.
  Select(0, {1});
  Command(EDIT_DELETE);
  Command(EDIT_UNDO);
  ASSERT_EQ(foundation::EditStateContext().canRedo, 1);
  DeselectAllSymbols(view->selection);
  Select(0, {0, 1});
  g_answer = IDNO;
  Command(EDIT_GROUP);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].templateId, kSeparateTextTemplate);
  EXPECT_EQ(g_asked[0].style, MB_YESNO);
  EXPECT_EQ(g_asked[0].text, SeparateTextQuestion());
  EXPECT_NE(g_asked[0].text.find("cannot maintain the links between text containers"),
            std::string::npos);
  EXPECT_EQ(List(0).GetCount(), 2u);
  EXPECT_TRUE(g_unlinked.empty());
  EXPECT_EQ(foundation::EditStateContext().canRedo, 0);
  // Separated: the text leaves its chain, and the two become one group as one step.
  g_answer = IDYES;
  Command(EDIT_GROUP);
  EXPECT_EQ(g_unlinked, (std::vector<const CSymbol*>{text}));
  ASSERT_EQ(List(0).GetCount(), 1u);
  EXPECT_EQ(document::GetSymbolType(Order(0)[0]), document::SYMTYPE_METAFILE);
  // Undo puts the text back as its state record kept it (text is kept as a copy).
  Command(EDIT_UNDO);
  EXPECT_EQ(List(0).GetCount(), 2u);
  EXPECT_EQ(document::GetSymbolType(Order(0)[0]), document::SYMTYPE_TEXT);
}

// The handles around the selection as the user sees them: a click draws the eight box
// handles on the selection's bounds, Ctrl widens them over both symbols, and a click on empty
// paper takes them off again, leaving the window as it was before, pixel for pixel.
TEST_F(EditCommandTest, ClicksDrawAndEraseTheBoxHandlesAroundTheSelection) {
  const CSymbol* left = AddRect(0, 10000, 20000);
  const CSymbol* right = AddRect(0, 50000, 20000);
  InvalidateView(*view);
  Settle();
  RECT r;
  GetWindowRect(view->m_hWnd, &r);
  const platform::RgbImage before = testkit::ScreenArea(r);
  struct Case {
    int32_t x;
    bool ctrl;
    std::vector<const CSymbol*> selected;
  };
  const Case cases[] = {
      {15000, false, {left}},
      {55000, true, {left, right}},
      {15000, true, {right}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ClickAt(c.x, 5000, c.ctrl);
    ASSERT_EQ(document::CountSelected(view->selection), c.selected.size());
    geometry::BoundsL expected = geometry::kEmptyBounds;
    for (const CSymbol* s : c.selected) {
      EXPECT_TRUE(view->selection.IsSelected(s));
      (void)geometry::UnionBounds(expected, s->GetBounds(), expected);
    }
    const graphics::CMarkList& handles = view->SelectionHandles();
    ASSERT_EQ(handles.Count(), 8u);
    EXPECT_EQ(handles.ListKind(), graphics::HANDLES_BOX);
    const geometry::BoundsL& b = view->selection.selBounds;
    EXPECT_LE(b.left, expected.left);
    EXPECT_GE(b.right, expected.right);
    EXPECT_EQ(handles.Position(0).x, b.left);
    EXPECT_EQ(handles.Position(0).y, b.top);
    EXPECT_EQ(handles.Position(4).x, b.right);
    EXPECT_EQ(handles.Position(4).y, b.bottom);
    EXPECT_NE(testkit::ScreenArea(r).pixels, before.pixels);
  }
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/app/selectionhandles.png"),
            "");
  ClickAt(90000, 5000, false);
  EXPECT_EQ(document::CountSelected(view->selection), 0u);
  EXPECT_EQ(view->SelectionHandles().Count(), 0u);
  EXPECT_EQ(testkit::ScreenArea(r).pixels, before.pixels);
}

// A selection across the whole coordinate range is marked and painted without fault, its
// middle handles at the middle of its bounds.
TEST_F(EditCommandTest, TheHandlesOfASelectionAcrossTheWholeRangeStayInRange) {
  CSymbol* s = new document::CGroupSymbol(
      new document::CRectShape({INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX}));
  ASSERT_NE(List(0).InsertSharedInList(nullptr, s), nullptr);
  Select(0, {0});
  InvalidateView(*view);
  Settle();
  const graphics::CMarkList& handles = view->SelectionHandles();
  ASSERT_EQ(handles.Count(), 8u);
  const geometry::BoundsL& b = view->selection.selBounds;
  EXPECT_LT(b.left, -1000000000);
  EXPECT_GT(b.right, 1000000000);
  const int32_t xmid = int32_t((int64_t{b.left} + b.right) / 2);
  EXPECT_EQ(handles.Position(1).x, xmid);
  EXPECT_GE(handles.Position(1).x, b.left);
  EXPECT_LE(handles.Position(1).x, b.right);
}

// A short text at Full Page is smaller on the screen than its handles; at every handle size
// the handles stand around its bounds, so every pixel of the text is seen as it was before
// it was selected.
TEST_F(EditCommandTest, TheHandlesOfATinyTextLeaveItsGlyphsInSight) {
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 800;
  auto* symbol = new text::CStoredTextSymbol(foundation::TryNewShared<text::CTextBlock>(
      "ab", &font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(List(0).InsertSharedInList(nullptr, symbol), nullptr);
  ZoomFullPage(*view, 0);
  InvalidateView(*view);
  Settle();
  const geometry::BoundsL d = view->WorldToDevice(symbol->GetBounds());
  POINT origin{int16_t(d.left), int16_t(d.top)};
  ClientToScreen(view->m_hWnd, &origin);
  const RECT text{origin.x, origin.y, int16_t(origin.x + d.right - d.left + 1),
                  int16_t(origin.y + d.bottom - d.top + 1)};
  ASSERT_LT(text.right - text.left, 40);
  const RECT around{int16_t(text.left - 20), int16_t(text.top - 20), int16_t(text.right + 20),
                    int16_t(text.bottom + 20)};
  const platform::RgbImage glyphs = testkit::ScreenArea(text);
  const platform::RgbImage plain = testkit::ScreenArea(around);
  ASSERT_NE(std::count(glyphs.pixels.begin(), glyphs.pixels.end(), 0u), 0);
  const int16_t size = graphics::GetMarkSize();
  for (int16_t handleSize : {0, 1, 2}) {
    SCOPED_TRACE(handleSize);
    graphics::SetMarkSize(handleSize);
    Select(0, {0});
    InvalidateView(*view);
    Settle();
    ASSERT_EQ(view->SelectionHandles().Count(), 8u);
    EXPECT_NE(testkit::ScreenArea(around).pixels, plain.pixels);
    EXPECT_EQ(testkit::ScreenArea(text).pixels, glyphs.pixels);
    DeselectAllSymbols(view->selection);
    view->selection.Commit();
    InvalidateView(*view);
    Settle();
  }
  graphics::SetMarkSize(size);
}

// The question as it looks.
class CSeenQuestion : public CMessageDialog {
 public:
  CSeenQuestion() : CMessageDialog(SeparateTextQuestion(), "", MB_YESNO, kSeparateTextTemplate) {}
  int16_t OnInitDialog(HWND focus) override {
    const int16_t result = CMessageDialog::OnInitDialog(focus);
    PostMessage(m_hWnd, WM_USER + 999, 0, 0);
    return result;
  }
  std::string compared = "not shown";

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 999) {
      RedrawWindow(m_hWnd, nullptr, 0,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      RECT r;
      GetWindowRect(m_hWnd, &r);
      compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                               INKSTRA_TEST_DATA + "/app/separatetext.png");
      PostMessage(m_hWnd, WM_COMMAND, IDNO, 0);
      return 0;
    }
    return CMessageDialog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(EditCommandTest, TheQuestionBeforeSeparatingTextLooksAsItShould) {
  CSeenQuestion question;
  EXPECT_EQ(question.Run(), IDNO);
  EXPECT_EQ(question.compared, "");
}

// Group edit: a picture opened for its members, edited and left, is one undo step.
TEST_F(EditCommandTest, AGroupOpenedForEditingIsOneUndoStepWithItsMembersEdited) {
  AddRect(0, 0);
  AddRect(0, 2000);
  Select(0, {0, 1});
  Keys({}, VK_F5);
  ASSERT_EQ(List(0).GetCount(), 1u);
  const CSymbol* group = Order(0)[0];
  // The group is rotated: its members take the rotation over on entering.
  const_cast<CSymbol*>(group)->Rotate({1500, 500}, 900);
  const geometry::BoundsL before = group->GetBounds();
  ASSERT_EQ(EnterGroupEdit(*view), 1);
  EXPECT_EQ(view->LevelIndex(), 0);
  const CSymbol* open = Order(0)[0];
  EXPECT_NE(open, group);
  EXPECT_TRUE(open->IsUntransformed());
  const SymbolList& members = static_cast<const document::CMetafileSymbol*>(open)->Children();
  ASSERT_EQ(view->selection.levelLayer, &members);
  EXPECT_EQ(document::CountSelected(view->selection), 0u);
  EXPECT_EQ(open->GetBounds(), before);
  // Inside, Select All and Delete work on the members alone.
  SelectAllSymbols(*view, 1);
  EXPECT_EQ(document::CountSelected(view->selection), 2u);
  SelectOnlySymbol(*view, const_cast<SymbolList&>(members),
                   SymbolList::GetAt(members.GetHeadPosition()));
  Command(EDIT_DELETE);
  EXPECT_EQ(members.GetCount(), 1u);
  EXPECT_EQ(List(0).GetCount(), 1u);
  ASSERT_EQ(LeaveSelectionLevel(*view), 1);
  EXPECT_EQ(view->LevelIndex(), -1);
  EXPECT_TRUE(view->selection.IsSelected(open));
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP_EDIT);
  Command(EDIT_UNDO);
  ASSERT_EQ(Order(0), (std::vector<const CSymbol*>{group}));
  EXPECT_EQ(static_cast<const document::CMetafileSymbol*>(group)->Children().GetCount(), 2u);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP);
  Command(EDIT_REDO);
  ASSERT_EQ(Order(0), (std::vector<const CSymbol*>{open}));
  EXPECT_EQ(members.GetCount(), 1u);
}

TEST_F(EditCommandTest, AGroupEmptiedInsideLeavesItsLayerAndLevelsAllClose) {
  AddRect(0, 0);
  AddRect(0, 2000);
  AddRect(0, 5000);
  Select(0, {0, 1});
  Keys({}, VK_F5);
  ASSERT_EQ(List(0).GetCount(), 2u);
  // Two symbols, or nothing, open nothing.
  DeselectAllSymbols(view->selection);
  EXPECT_EQ(EnterGroupEdit(*view), 0);
  Select(0, {0, 1});
  EXPECT_EQ(EnterGroupEdit(*view), 0);
  const CSymbol* group = Order(0)[0];
  ASSERT_EQ(group->Type(), document::SYMTYPE_METAFILE);
  SelectOnlySymbol(*view, List(0), group);
  ASSERT_EQ(EnterGroupEdit(*view), 1);
  SelectAllSymbols(*view, 1);
  Command(EDIT_DELETE);
  LeaveAllSelectionLevels(*view);
  EXPECT_EQ(view->LevelIndex(), -1);
  EXPECT_EQ(List(0).GetCount(), 1u);
  Command(EDIT_UNDO);
  ASSERT_EQ(List(0).GetCount(), 2u);
  EXPECT_EQ(Order(0)[0], group);
  Command(EDIT_REDO);
  EXPECT_EQ(List(0).GetCount(), 1u);
}

TEST_F(EditCommandTest, ADoubleClickOnAGroupOpensItAndOneOnNothingInsideLeavesIt) {
  AddRect(0, 0);
  AddRect(0, 2000);
  Select(0, {0, 1});
  Keys({}, VK_F5);
  ASSERT_EQ(List(0).GetCount(), 1u);
  const auto doubleClickAt = [&](int32_t x, int32_t y) {
    const geometry::BoundsL d = view->WorldToDevice({x, y, x, y});
    const POINT at = testkit::ClientPoint(view->m_hWnd, d.left, d.top);
    testkit::DoubleClick(at.x, at.y);
    PumpThroughTheApplicationForTests();
    Settle();
  };
  // The view's double click chooses through the group-edit entry (in the program, one member
  // of the context tool group).
  tools::CGroupEditTool entry;
  SetDoubleClickTool(&entry, [](framework::CToolBase* tool, HWND window) {
    static_cast<tools::CGroupEditTool*>(tool)->Choose(window);
  });
  doubleClickAt(500, 500);
  ASSERT_EQ(view->LevelIndex(), 0);
  // A click inside picks one member alone.
  ClickAt(2500, 500, false);
  ASSERT_EQ(document::CountSelected(view->selection), 1u);
  const SymbolList* members = view->selection.levelLayer;
  ASSERT_NE(members, nullptr);
  EXPECT_TRUE(view->selection.IsSelected(SymbolList::GetAt(members->GetTailPosition())));
  ClickAt(20000, 20000, false);
  ASSERT_EQ(document::CountSelected(view->selection), 0u);
  doubleClickAt(20000, 20000);
  EXPECT_EQ(view->LevelIndex(), -1);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP_EDIT);
  SetDoubleClickTool(nullptr, nullptr);
}

// Undo inside an open group takes back the group's own edits; past them it leaves the group
// and takes back the whole group edit, never a step made before the group was opened. The
// group is measured again after each edit inside.
TEST_F(EditCommandTest, UndoInsideAGroupStopsAtItsOwnEditsAndThenLeavesIt) {
  AddRect(0, 0);
  AddRect(0, 2000);
  AddRect(0, 8000);
  Select(0, {0, 1});
  Keys({}, VK_F5);
  ASSERT_EQ(List(0).GetCount(), 2u);
  const CSymbol* group = Order(0)[0];
  const geometry::BoundsL whole = group->GetBounds();
  SelectOnlySymbol(*view, List(0), group);
  ASSERT_EQ(EnterGroupEdit(*view), 1);
  Settle();
  // Nothing done inside yet: Undo is offered as taking back the group edit.
  EXPECT_TRUE(MenuEnabled(EDIT_UNDO));
  EXPECT_EQ(MenuText(EDIT_UNDO), "&Undo Group Edit\tCtrl+Z");
  const CSymbol* open = Order(0)[0];
  const SymbolList& members = static_cast<const document::CMetafileSymbol*>(open)->Children();
  const CSymbol* left = SymbolList::GetAt(members.GetHeadPosition());
  const CSymbol* right = SymbolList::GetAt(members.GetTailPosition());
  const geometry::BoundsL leftBounds = left->GetBounds();
  SelectOnlySymbol(*view, const_cast<SymbolList&>(members), right);
  Command(EDIT_DELETE);
  ASSERT_EQ(members.GetCount(), 1u);
  // Still inside, the group already has the bounds of what is left of it.
  EXPECT_EQ(view->LevelIndex(), 0);
  EXPECT_EQ(open->GetBounds(), leftBounds);
  EXPECT_EQ(MenuText(EDIT_UNDO), "&Undo Delete\tCtrl+Z");
  Keys({VK_CONTROL}, 'Z');
  ASSERT_EQ(members.GetCount(), 2u);
  EXPECT_EQ(view->LevelIndex(), 0);
  EXPECT_EQ(open->GetBounds(), whole);
  EXPECT_EQ(MenuText(EDIT_UNDO), "&Undo Group Edit\tCtrl+Z");
  // Past the group's own edits: the group is left, and the group edit is taken back.
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(view->LevelIndex(), -1);
  ASSERT_EQ(Order(0).size(), 2u);
  EXPECT_EQ(Order(0)[0], group);
  EXPECT_EQ(History().OpenGroups(), 0);
  EXPECT_EQ(History().PendingGroups(), 0);
  EXPECT_EQ(MenuText(EDIT_UNDO), "&Undo Group\tCtrl+Z");
  EXPECT_EQ(MenuText(EDIT_REDO), "&Redo Group Edit\tCtrl+Y");
  // The step before the group edit is the next one.
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(List(0).GetCount(), 3u);
}

// Nested groups: Undo with nothing done in the innermost level leaves that level only; the
// Pick button leaves every level, and the whole editing is one undo step at the page.
TEST_F(EditCommandTest, PickingTheSelectToolLeavesNestedGroupLevelsInOneStep) {
  for (int i = 0; i < 4; ++i) AddRect(0, i * 2000);
  for (int first : {2, 1, 0}) {
    DeselectAllSymbols(view->selection);
    Select(0, {first, first + 1});
    Keys({}, VK_F5);
  }
  ASSERT_EQ(List(0).GetCount(), 1u);
  const CSymbol* outer = Order(0)[0];
  SelectOnlySymbol(*view, List(0), outer);
  for (int16_t level = 0; level < 3; ++level) {
    ASSERT_EQ(EnterGroupEdit(*view), 1) << level;
    SymbolList* members = view->selection.levelLayer;
    ASSERT_NE(members, nullptr);
    SelectOnlySymbol(*view, *members, SymbolList::GetAt(members->GetTailPosition()));
  }
  EXPECT_EQ(view->LevelIndex(), 2);
  SymbolList* inner = view->selection.levelLayer;
  ASSERT_EQ(inner->GetCount(), 2u);
  Command(EDIT_DELETE);
  EXPECT_EQ(inner->GetCount(), 1u);
  Keys({VK_CONTROL}, 'Z');
  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(view->LevelIndex(), 1);
  Command(EDIT_DELETE);
  // The Pick button: the select tool, back at the page (the program binds its select tool
  // so; here the view's default tool stands for it).
  CToolCommand pick(view->DefaultTool(), true);
  BindToolCommand(316, &pick);
  Command(316);
  BindToolCommand(316, nullptr);
  EXPECT_EQ(view->LevelIndex(), -1);
  EXPECT_EQ(History().OpenGroups(), 0);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP_EDIT);
  Command(EDIT_UNDO);
  EXPECT_EQ(Order(0), (std::vector<const CSymbol*>{outer}));
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP);
  // The view's own return to its default tool leaves no level.
  SelectOnlySymbol(*view, List(0), outer);
  ASSERT_EQ(EnterGroupEdit(*view), 1);
  view->RestoreDefaultTool();
  EXPECT_EQ(view->LevelIndex(), 0);
  // Entering refreshed the tool's state: nothing is selected in the new level.
  EXPECT_EQ(framework::SelectionContext().symbolCount, 0);
}

// A group open for editing is left, as its one undo step, when the view shows a page anew
// and when a view of the drawing closes.
TEST_F(EditCommandTest, GroupLevelsAreLeftWhenThePageChangesAndWhenTheViewCloses) {
  AddRect(0, 0);
  AddRect(0, 2000);
  Select(0, {0, 1});
  Keys({}, VK_F5);
  const CSymbol* group = Order(0)[0];
  SelectOnlySymbol(*view, List(0), group);
  ASSERT_EQ(EnterGroupEdit(*view), 1);
  SelectAllSymbols(*view, 1);
  Command(EDIT_DELETE);
  ASSERT_TRUE(GoToPage(*window, 0, 1));
  EXPECT_EQ(view->LevelIndex(), -1);
  EXPECT_EQ(History().OpenGroups(), 0);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_GROUP_EDIT);
  Command(EDIT_UNDO);
  ASSERT_EQ(Order(0), (std::vector<const CSymbol*>{group}));

  // A second view of the drawing opens the group and closes.
  CMDIChildFrame* second = AddViewWindow(*window);
  ASSERT_NE(second, nullptr);
  Settle();
  CDrawView& other = second->View();
  ASSERT_EQ(document::GetActiveView(), &other);
  SelectOnlySymbol(other, List(0), group);
  ASSERT_EQ(EnterGroupEdit(other), 1);
  SendMessage(second->m_hWnd, WM_CLOSE, 0, 0);
  Settle();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  EXPECT_EQ(History().OpenGroups(), 0);
  EXPECT_EQ(History().PendingGroups(), 0);
  EXPECT_EQ(History().Current()->nameId, document::UNDO_GROUP_EDIT);
}

}  // namespace
}  // namespace app
