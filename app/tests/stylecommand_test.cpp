// The Style menu in a drawing window: Copy Style takes one symbol's parts, Apply Style gives
// them to the selection as one undo step, and what greys each command.
#include "app/stylecommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "dialogs/palettecommands.h"
#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/colorpalette.h"

namespace app {
namespace {

using document::CSymbol;

// Runs the style and palette commands against a live drawing. The fixture starts the program,
// opens one drawing and keeps its view; the tests then put symbols into layer 0, select them by
// index, and either send a command to the main window or query its state through the event map.
// Symbols must be added before they are selected, because indices are resolved against the layer's
// order at that moment. Copied parts are held by the object behind GetStyleCommand, so a test
// copies from one selection, changes the selection, and then applies.
graphics::ColorSpec Rgb(uint8_t r, uint8_t g, uint8_t b) {
  graphics::ColorSpec c;
  c.value[0] = r;
  c.value[1] = g;
  c.value[2] = b;
  return c;
}

class StyleCommandTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // A fatal failure in the base only returns from the base's own SetUp, so without this check
    // the lines below would go on with a program that had not started.
    if (HasFatalFailure()) return;
    Command(kNewCommandId);
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    view = &DocumentWindowList().front()->View();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    SettleForTests();
  }
  // Asks for a command's state without running it; the tests read 0 as greyed and 1 as available.
  int16_t Query(uint16_t id) {
    return framework::DispatchEvent(id, framework::EVT_QUERY, nullptr, *GetMainFrame());
  }
  std::string MenuText(uint16_t id) const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  document::SymbolList& List() { return view->Page()->LayerAt(0)->Symbols(); }
  // The null position puts the symbol at the end of the list, so the order of the Add calls gives
  // the indices that Select takes. The pointer is returned so that a test can still set parts on
  // the inserted symbol.
  CSymbol* Add(CSymbol* s) {
    EXPECT_NE(List().InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  CSymbol* AddRect(int32_t x) {
    return Add(new document::CGroupSymbol(new document::CRectShape({x, 0, x + 1000, 1000})));
  }
  // The symbols of the layer now, back to front.
  std::vector<const CSymbol*> Order() {
    std::vector<const CSymbol*> out;
    for (auto* n = List().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      out.push_back(n->data.Get());
    return out;
  }
  // Replaces the selection. Toggling flips a symbol's state, so the old selection is cleared
  // first, and an index listed twice would end up unselected. Indices are not range-checked: each
  // must be below the number of symbols in the layer.
  void Select(std::initializer_list<int> indices) {
    DeselectAllSymbols(view->selection);
    const std::vector<const CSymbol*> order = Order();
    for (int i : indices)
      ToggleSymbolSelection(*view, 0, order[size_t(i)], view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
  }

  CDrawView* view = nullptr;
};

TEST_F(StyleCommandTest, CopyStyleWantsOneSymbolAndASourceWithoutPartsGreysApplyStyle) {
  AddRect(0);
  AddRect(2000);
  EXPECT_EQ(Query(STYLE_COPY), 0);  // nothing selected
  Select({0, 1});
  EXPECT_EQ(Query(STYLE_COPY), 0);
  EXPECT_EQ(Query(STYLE_SET_DEFAULT), 0);
  Select({0});
  EXPECT_EQ(Query(STYLE_COPY), 1);
  EXPECT_EQ(Query(STYLE_APPLY), 0);  // nothing copied yet
  Command(STYLE_COPY);
  ASSERT_NE(GetStyleCommand(), nullptr);
  // Copying from a bare rectangle is allowed and does create the style command, but with no parts
  // in it, which is why Apply Style stays greyed below even with a target selected.
  EXPECT_EQ(GetStyleCommand()->EmptyStyle(), 1);
  Select({1});
  EXPECT_EQ(Query(STYLE_APPLY), 0);
}

TEST_F(StyleCommandTest, ApplyStyleIsOneUndoStepAndAPictureHandsThePartsToItsChildren) {
  const graphics::CSolidFill red(Rgb(255, 0, 0));
  const graphics::CSolidLineFill blue(Rgb(0, 0, 255));
  CSymbol* source = AddRect(0);
  source->SetAttr3(&red, 0);
  source->SetAttr1(&blue, 0);
  AddRect(2000);
  document::SymbolList members;
  members.InsertSharedInList(
      nullptr, new document::CGroupSymbol(new document::CRectShape({0, 2000, 500, 2500})));
  members.InsertSharedInList(
      nullptr, new document::CGroupSymbol(new document::CRectShape({600, 2000, 900, 2500})));
  auto* picture = new document::CMetafileSymbol(members);
  // The picture starts with a fill of its own, so the test can see it removed by the apply and
  // brought back by the undo.
  picture->SetAttr3(&red, 0);
  Add(picture);

  Select({0});
  Command(STYLE_COPY);
  EXPECT_EQ(GetStyleCommand()->EmptyStyle(), 0);
  Select({1, 2});
  ASSERT_EQ(Query(STYLE_APPLY), 1);
  Command(STYLE_APPLY);
  EXPECT_EQ(MenuText(EDIT_UNDO), "&Undo Style Change\tCtrl+Z");

  // The list is read again after the command instead of reusing the earlier pointers, so the
  // checks hold whether symbols are edited in place or replaced.
  const std::vector<const CSymbol*> after = Order();
  ASSERT_EQ(after.size(), 3u);
  ASSERT_NE(after[1]->GetAttr3(), nullptr);
  EXPECT_TRUE(after[1]->GetAttr3()->Equals(red));
  ASSERT_NE(after[1]->GetAttr1(), nullptr);
  EXPECT_TRUE(after[1]->GetAttr1()->Equals(blue));
  // The source never had this part, so the target must not gain one.
  EXPECT_EQ(after[1]->GetAttr2(), nullptr);
  EXPECT_EQ(after[2]->GetAttr3(), nullptr);
  EXPECT_EQ(after[2]->GetAttr1(), nullptr);
  const auto& children = static_cast<const document::CMetafileSymbol*>(after[2])->Children();
  int count = 0;
  for (auto* n = children.GetHeadPosition(); n; n = document::SymbolList::Next(n), ++count) {
    ASSERT_NE(n->data->GetAttr1(), nullptr);
    EXPECT_TRUE(n->data->GetAttr1()->Equals(blue));
  }
  // The loop would pass without checking anything on an empty list; the count proves that both
  // children were visited.
  EXPECT_EQ(count, 2);

  Command(EDIT_UNDO);
  const std::vector<const CSymbol*> undone = Order();
  ASSERT_EQ(undone.size(), 3u);
  EXPECT_EQ(undone[1]->GetAttr3(), nullptr);
  EXPECT_EQ(undone[1]->GetAttr1(), nullptr);
  ASSERT_NE(undone[2]->GetAttr3(), nullptr);
  EXPECT_TRUE(undone[2]->GetAttr3()->Equals(red));
}

TEST_F(StyleCommandTest, ASelectionWithASymbolThatTakesNoStyleGreysApplyStyle) {
  const graphics::CSolidFill red(Rgb(255, 0, 0));
  // The source has a fill, so the copied style is not empty and the greying below can come only
  // from the bitmap.
  AddRect(0)->SetAttr3(&red, 0);
  Add(new document::CBitmapSymbol());
  Select({0});
  Command(STYLE_COPY);
  Select({0, 1});
  EXPECT_EQ(Query(STYLE_APPLY), 0);
  Select({1});
  EXPECT_EQ(Query(STYLE_APPLY), 0);
  EXPECT_EQ(Query(STYLE_COPY), 0);
}

TEST_F(StyleCommandTest, AddToPaletteTakesTheSelectedColoursIntoTheCurrentPalette) {
  imaging::CGlobalPalette& set = imaging::GetGlobalPalette();
  // The palette set is shared by the whole program, so it is copied before being emptied and
  // assigned back in the last statement.
  const imaging::CColorPalette saved(set);
  set.RemoveAllPalettes();
  ASSERT_TRUE(set.AppendPalette(imaging::NewNamedPalette("Mine")));
  const graphics::CSolidFill red(Rgb(255, 0, 0));
  const graphics::CSolidLineFill blue(Rgb(0, 0, 255));
  CSymbol* symbol = AddRect(0);
  symbol->SetAttr3(&red, 0);
  symbol->SetAttr1(&blue, 0);
  EXPECT_EQ(Query(dialogs::CMD_ADD_FILL_COLOR), 0);  // nothing selected
  Select({0});
  ASSERT_EQ(Query(dialogs::CMD_ADD_FILL_COLOR), 1);
  Command(dialogs::CMD_ADD_FILL_COLOR);
  ASSERT_EQ(set.PaletteAt(0)->Count(), 1);
  EXPECT_EQ(set.PaletteAt(0)->Entry(0)->color.value[0], 255);
  // All colours: the line's joins, the fill's is there already.
  Command(dialogs::CMD_ADD_ALL_COLORS);
  // Two and not three: red was added by the first command, so only blue is new, and it lands after
  // red at index 1.
  ASSERT_EQ(set.PaletteAt(0)->Count(), 2);
  EXPECT_EQ(set.PaletteAt(0)->Entry(1)->color.value[2], 255);
  (void)imaging::AssignColorPalette(saved, set);
}

}  // namespace
}  // namespace app
