// The Fill Options button: its menu's items set from the selection, and the four Fill Status
// commands changing the selected symbols as one undo step.
#include "app/filloptions.h"

#include <gtest/gtest.h>

#include "document/attributesteps.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/tests/editfixtures.h"
#include "framework/eventtarget.h"
#include "framework/toolcontexts.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "platform/module.h"

namespace app {
namespace {

using document::CSymbol;
using document::SymbolList;
using document::SymbolNode;

// The tests put symbols in list 0, select them by index and send command ids straight to the
// button, then read back the symbols' attributes and the undo history. The button is never handed
// the selection: it finds it through the global selection context, which must point at the
// fixture's view before a command is sent. The menu test skips the commands and has the button
// prepare a loaded popup, once before and once after a symbol is selected.
class FillOptionsTest : public document::test::EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    framework::SelectionContext().SetContextSelection(&view.selection, nullptr);
  }
  void TearDown() override {
    // The context is global and would otherwise keep a pointer to this fixture's selection while
    // the base class takes the fixture down.
    framework::SelectionContext().SetContextSelection(nullptr, nullptr);
    EditTest::TearDown();
  }
  int16_t Execute(uint16_t id, uint16_t code = framework::EVT_EXECUTE) {
    return m_button.HandleEvent(id, code, nullptr, nullptr);
  }
  // Looks the symbol up again on each call, because a command may leave another object in the
  // node. The index must exist, as the node found is used unchecked.
  const CSymbol* At(int index) { return List(0).FindIndex(uint32_t(index))->data.Get(); }

  CFillOptionsButton m_button;
};

TEST_F(FillOptionsTest, SkipOverlapsOnAFillThatSkipsAlreadyIsStillOneUndoStep) {
  CSymbol* s = AddRect(0, 0);
  graphics::CSolidFill fill(graphics::MakeRgbColor(9, 9, 9), graphics::FILLRULE_ALTERNATE);
  s->SetAttr3(&fill, 0);
  Select(0, {0});
  // Kept for its address only: the command has to set a new fill object, equal in value to the old
  // one, even though the rule is already the alternate one.
  const graphics::CInteriorFill* before = At(0)->GetAttr3();
  EXPECT_EQ(Execute(document::FILLSTATUS_SKIP_OVERLAPS), 1);
  EXPECT_EQ(history.UndoLevels(), 1);
  ASSERT_NE(history.Current(), nullptr);
  EXPECT_EQ(history.Current()->nameId, kUndoStyleChange);
  ASSERT_NE(At(0)->GetAttr3(), nullptr);
  EXPECT_NE(At(0)->GetAttr3(), before);
  EXPECT_TRUE(At(0)->GetAttr3()->Equals(fill));
  EXPECT_EQ(Execute(document::FILLSTATUS_FILL_OVERLAPS), 1);
  EXPECT_EQ(At(0)->GetAttr3()->FillRule(), graphics::FILLRULE_WINDING);
  // One undo takes back the second command alone, so the rule goes from winding to the alternate
  // rule that the first command left.
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(At(0)->GetAttr3()->FillRule(), graphics::FILLRULE_ALTERNATE);
}

TEST_F(FillOptionsTest, FillAfterLineOnAPictureWithoutALineChangesItsMembersPens) {
  SymbolList members;
  for (int32_t x : {0, 20}) {
    members.InsertSharedInList(nullptr, document::test::RectSymbol({x, 0, x + 10, 10}));
  }
  graphics::CWideLineFill pen;
  // The pens go on the members and none on the picture itself, so the command has to reach into
  // the picture to find a line.
  for (SymbolNode* n = members.GetHeadPosition(); n; n = SymbolList::Next(n))
    n->data.Mutable()->SetAttr1(&pen, 0);
  ASSERT_NE(List(0).InsertSharedInList(nullptr, new document::CMetafileSymbol(members)), nullptr);
  Select(0, {0});
  EXPECT_EQ(Execute(document::FILLSTATUS_FILL_AFTER_LINE), 1);
  const auto* picture = static_cast<const document::CMetafileSymbol*>(At(0));
  int changed = 0;
  for (auto* n = picture->Children().GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const auto* line = static_cast<const graphics::CWideLineFill*>(n->data->GetAttr1());
    ASSERT_NE(line, nullptr);
    // Bit 0x80 is set by Fill After Line and cleared by Fill Before Line; both members must have
    // it, yet the history holds one step.
    changed += (line->flags & 0x80) != 0;
  }
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(history.UndoLevels(), 1);
  EXPECT_EQ(Execute(document::FILLSTATUS_FILL_BEFORE_LINE), 1);
  picture = static_cast<const document::CMetafileSymbol*>(At(0));
  const auto* first = static_cast<const graphics::CWideLineFill*>(
      picture->Children().GetHeadPosition()->data->GetAttr1());
  EXPECT_EQ(first->flags & 0x80, 0);
}

TEST_F(FillOptionsTest, OtherCodesAndNoSelectionChangeNothing) {
  AddRect(0, 0);
  Select(0, {0});
  // Counting through the ids relies on the four commands being consecutive.
  for (uint16_t id = document::FILLSTATUS_FILL_OVERLAPS; id <= document::FILLSTATUS_FILL_AFTER_LINE;
       ++id) {
    EXPECT_EQ(Execute(id, framework::EVT_QUERY), 1);
  }
  EXPECT_EQ(history.UndoLevels(), 0);
  framework::SelectionContext().SetContextSelection(nullptr, nullptr);
  EXPECT_EQ(Execute(document::FILLSTATUS_FILL_OVERLAPS), 1);
  EXPECT_EQ(history.UndoLevels(), 0);
  // Another id is the popup button's: without a button window it opens nothing.
  EXPECT_EQ(Execute(kFillOptionsButton), 0);
}

TEST_F(FillOptionsTest, TheMenuItemsFollowTheSelection) {
  HMENU menu = LoadMenu(platform_ThisModule(), MAKEINTRESOURCE(kFillStatusMenu));
  ASSERT_NE(menu, HMENU(0));
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, HMENU(0));
  m_button.PreparePopup(popup);
  EXPECT_TRUE(GetMenuState(popup, document::FILLSTATUS_FILL_OVERLAPS, MF_BYCOMMAND) & MF_GRAYED);
  // A closed path that fills its overlaps.
  const geometry::PointL points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  auto* s = new document::CGroupSymbol(new document::CPathShape(0, points, 5, 1));
  graphics::CSolidFill fill(graphics::MakeRgbColor(9, 9, 9), graphics::FILLRULE_WINDING);
  s->SetAttr3(&fill, 0);
  ASSERT_NE(List(0).InsertSharedInList(nullptr, s), nullptr);
  Select(0, {0});
  m_button.PreparePopup(popup);
  // For a missing item GetMenuState returns all bits set, so the check that it is not grayed also
  // proves the item exists.
  const UINT state = GetMenuState(popup, document::FILLSTATUS_FILL_OVERLAPS, MF_BYCOMMAND);
  EXPECT_FALSE(state & MF_GRAYED);
  EXPECT_TRUE(state & MF_CHECKED);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace app
