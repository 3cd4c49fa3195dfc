// The Edit ribbon's Symbol Properties panel in the started program: its popup of property
// names, the chosen property shown with its common value, and the field setting that property
// of every selected symbol as one undo step.
#include "app/symbolpropertiespanel.h"

#include <gtest/gtest.h>

#include <string>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/ribbons.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Exercises the panel inside a running program with one drawing open and the Edit ribbon shown.
// SetUp registers three property names before it opens the drawing and the ribbon; Add then
// inserts symbols that join the selection, and the tests read the results back from the ribbon's
// controls, the symbols' own properties and the Undo menu text. The panel's name list is a
// snapshot of the registry, so BuildNameList has to run again after the names change and before
// BuildPopup.
class SymbolPropertiesPanel : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    m_registry->idToName = std::make_unique<std::map<uint16_t, std::string>>();
    (*m_registry->idToName)[5] = "name";
    (*m_registry->idToName)[1001] = "Colour";
    (*m_registry->idToName)[1002] = "Size";
    SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
    SettleForTests();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    view = &DocumentWindowList().front()->View();
    SendMessage(frame, WM_COMMAND, RIBBON_EDIT, 0);
    SettleForTests();
    // The cast is unchecked and relies on the body registered under RIBBON_EDIT being a
    // CEditRibbon.
    ribbon = static_cast<CEditRibbon*>(ProgramRibbon(RIBBON_EDIT)->Body());
    ASSERT_TRUE(ribbon->IsShown());
  }
  void TearDown() override {
    // The tests change the drawing, so the modified flag is cleared while the documents still
    // exist, before the base closes the program down. Windows without a document are skipped.
    for (CMDIChildFrame* w : DocumentWindowList())
      if (w->Document()) w->Document()->SetModified(0);
    StartedProgramTest::TearDown();
    // Frees the temporary CWnd objects that MFC makes for bare window handles, which it otherwise
    // does in idle time.
    CWnd::DeleteTempMap();
  }
  // A null argument leaves that property absent instead of setting an empty text. The selection is
  // not cleared first, so symbols added one after another are all selected together: two calls
  // give a selection of two.
  document::CSymbol* Add(const char* name, const char* colour) {
    auto* symbol =
        new document::CGroupSymbol(new document::CRectShape(geometry::BoundsL{0, 0, 500, 500}, 0));
    if (name) {
      EXPECT_EQ(symbol->Props().SetPropertyText(name, 5), 1);
    }
    if (colour) {
      EXPECT_EQ(symbol->Props().SetPropertyText(colour, 1001), 1);
    }
    document::SymbolList& list = view->Page()->LayerAt(0)->Symbols();
    EXPECT_NE(list.InsertSharedInList(nullptr, symbol), nullptr);
    ToggleSymbolSelection(*view, 0, symbol, view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
    return symbol;
  }
  std::string Text(uint16_t id) const {
    char text[128] = {};
    GetWindowText(GetDlgItem(ribbon->m_hWnd, id), text, sizeof text);
    return text;
  }
  // Returns an empty text both when the index is past the end of the layer and when the symbol
  // lacks the property, so an empty result does not tell the two apart.
  std::string Property(size_t index, uint32_t key) const {
    document::SymbolList& list = view->Page()->LayerAt(0)->Symbols();
    document::SymbolNode* node = list.GetHeadPosition();
    for (size_t i = 0; node && i < index; ++i) node = document::SymbolList::Next(node);
    std::string text;
    if (node) (void)node->data->Props().GetPropertyText(key, text);
    return text;
  }
  std::string UndoText() const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), EDIT_UNDO, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  CDrawView* view = nullptr;
  CEditRibbon* ribbon = nullptr;
};

TEST_F(SymbolPropertiesPanel, ThePopupListsTheNamesGreyedWithoutASelection) {
  CSymbolPropertiesPanel& panel = ribbon->SymbolProperties();
  panel.BuildNameList();
  // Key 5 is registered as "name" but listed as "Name", ahead of the user's properties.
  EXPECT_EQ(panel.Names(), (std::vector<std::string>{"Name", "Colour", "Size"}));
  for (bool selection : {false, true}) {
    // The first argument enables the names, the second the dialog item; with the second false that
    // item stays grey even when there is a selection.
    HMENU popup = panel.BuildPopup(selection, false);
    ASSERT_TRUE(popup);
    // Three names plus two further entries, one of them the dialog item.
    EXPECT_EQ(GetMenuItemCount(popup), 5);
    EXPECT_TRUE(GetMenuState(popup, SYMPROPS_FIRST_ITEM, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ((GetMenuState(popup, SYMPROPS_FIRST_ITEM + 2, MF_BYCOMMAND) & MF_GRAYED) != 0,
              !selection);
    EXPECT_TRUE(GetMenuState(popup, SYMPROPS_DIALOG_ITEM, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(popup);
  }
  // A new column every fifteen names.
  for (uint16_t id = 1003; id < 1040; ++id) (*m_registry->idToName)[id] = "p" + std::to_string(id);
  // The loop adds 37 names (1003 to 1039) to the three already there, giving indices 0 to 39.
  // Index 14 is the last of the first column and has no break; 15 and 30 each start a new column.
  panel.BuildNameList();
  HMENU popup = panel.BuildPopup(true, true);
  for (uint16_t i : {uint16_t{14}, uint16_t{15}, uint16_t{30}}) {
    EXPECT_EQ((GetMenuState(popup, SYMPROPS_FIRST_ITEM + i, MF_BYCOMMAND) & MF_MENUBARBREAK) != 0,
              i % 15 == 0)
        << i;
  }
  EXPECT_FALSE(GetMenuState(popup, SYMPROPS_DIALOG_ITEM, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(popup);
}

TEST_F(SymbolPropertiesPanel, TheFieldShowsTheCommonValueAndSetsItAsOneUndoStep) {
  Add("door", "red");
  Add("door", "blue");
  EXPECT_EQ(Text(SYMPROPS_BUTTON), "Name");
  EXPECT_EQ(Text(SYMPROPS_FIELD), "door");
  // Colour, chosen from the popup: the two differ, so the field is empty.
  SendMessage(ribbon->m_hWnd, WM_COMMAND, SYMPROPS_FIRST_ITEM + 1, 0);
  SettleForTests();
  EXPECT_EQ(Text(SYMPROPS_BUTTON), "Colour");
  EXPECT_EQ(Text(SYMPROPS_FIELD), "");
  // Typed, then the focus leaves the field.
  HWND field = GetDlgItem(ribbon->m_hWnd, SYMPROPS_FIELD);
  // The value is applied when the field loses the focus, so the field must hold it first;
  // otherwise moving the focus to the view would trigger nothing.
  SetFocus(field);
  SetWindowText(field, "green");
  SetFocus(view->m_hWnd);
  SettleForTests();
  EXPECT_EQ(Property(0, 1001), "green");
  EXPECT_EQ(Property(1, 1001), "green");
  // Only the chosen property is written; the name both symbols share stays as it was.
  EXPECT_EQ(Property(0, 5), "door");
  EXPECT_EQ(UndoText(), "&Undo Property\tCtrl+Z");
  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  SettleForTests();
  // One undo gives each symbol back its own former value, so the step has to remember them
  // separately and not as one common text.
  EXPECT_EQ(Property(0, 1001), "red");
  EXPECT_EQ(Property(1, 1001), "blue");
  // An empty field changes nothing.
  EXPECT_EQ(ribbon->SymbolProperties().ApplyValue(""), 0);
}

TEST_F(SymbolPropertiesPanel, TheRibbonWithItsPanelAsTheUserSeesIt) {
  Add("door", nullptr);
  RECT r;
  GetWindowRect(ribbon->m_hWnd, &r);
  // An empty string from the comparison means the picture matches. The area is taken from the
  // screen in screen coordinates, so the ribbon has to be visible and uncovered at this point.
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          std::string(INKSTRA_TEST_DATA) + "/app/editribbon.png"),
            "");
}

}  // namespace
}  // namespace app
