/*
 * Drives the layer and page commands through an active view and checks the names, current indexes
 * and undo records they leave. Commands find their page through the active view and put their
 * steps in the active history, so both are set before a test and cleared after it. Some commands
 * act and record in one call, while others only record a change that the test makes itself, before
 * or after. Each test then undoes and redoes to see that the same layers, pages and selection
 * return.
 */
#include "document/pagelayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/viewrecord.h"
#include "graphics/interiorfill.h"

namespace document {
namespace {

// An active view on a drawing of three pages (the first with three layers, A, B and C) and a
// master page, with an active history.
class PageLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto master = std::make_unique<CPageListPart>();
    ASSERT_EQ(master->Props().SetProperty(PROP_PAGELIST_ROLE, PAGELIST_MASTER), 1);
    ASSERT_TRUE(master->AppendPage(MakePage(1)));
    auto pages = std::make_unique<CPageListPart>();
    ASSERT_EQ(pages->Props().SetProperty(PROP_PAGELIST_ROLE, PAGELIST_PAGES), 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pages->AppendPage(MakePage(i == 0 ? 3 : 1)));
    list = pages.get();
    ASSERT_TRUE(drawing.AppendPart(std::move(master)));
    ASSERT_TRUE(drawing.AppendPart(std::move(pages)));
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) SetName(*Page()->LayerAt(uint32_t(i)), names[i]);
    view.position.drawing = &drawing;
    view.position.pageList = list;
    // The view has no page yet, so Page() falls back to the first page of the list here and in the
    // naming loop above.
    view.position.page = Page();
    SetActiveView(&view);
    ASSERT_EQ(GetPageLayerHost().SelectLayer(0, 1), 1);
    // The history becomes active last, so nothing done during set-up can land in it and record
    // counts start at zero.
    SetActiveHistory(&history);
  }
  // Both active pointers refer to members of this fixture, so they are cleared before those
  // members are destroyed.
  void TearDown() override {
    SetActiveHistory(nullptr);
    SetActiveView(nullptr);
  }
  static std::unique_ptr<CPage> MakePage(int layers) {
    auto page = std::make_unique<CPage>();
    for (int i = 0; i < layers; ++i) EXPECT_TRUE(page->AppendLayer(std::make_unique<CLayer>()));
    page->SetCurrentLayer(0);
    return page;
  }
  static void SetName(CDrawElement& element, const std::string& name) {
    SetElementName(element, &name);
  }
  CPage* Page() { return view.position.page ? view.position.page : list->PageAt(0); }
  // Joins the layer names in index order, so one string shows both order and names. A layer
  // without a name property leaves the "?" untouched.
  std::string Names() {
    std::string out;
    for (uint32_t i = 0; i < Page()->LayerCount(); ++i) {
      std::string name = "?";
      GetElementName(*Page()->LayerAt(i), name);
      out += name;
    }
    return out;
  }
  int16_t Current() { return Page()->CurrentLayer(); }

  // Members are destroyed in reverse order, so the history and the view go before the drawing they
  // refer to.
  CDrawing drawing;
  CPageListPart* list = nullptr;
  CViewRecord view;
  CUndoManager history;
};

TEST_F(PageLayerTest, ListItemsNumberFromOneAndNameTheUnnamed) {
  // An empty name and a missing name property are two different states, and both must fall back to
  // "Layer n".
  SetName(*Page()->LayerAt(1), "");
  Page()->LayerAt(2)->Props().RemoveKey(kElementNameProperty);
  SetName(*list->PageAt(1), "Cover");
  // The limit covers the whole item, number included: "3 - " and 200 letters make 204 characters,
  // which are then cut to kListItemLimit.
  const std::string longName(200, 'x');
  SetName(*list->PageAt(2), longName);
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {FormatLayerItem(*Page(), 0), "1 - A"},
      {FormatLayerItem(*Page(), 1), "2 - Layer 2"},
      {FormatLayerItem(*Page(), 2), "3 - Layer 3"},
      {FormatLayerItem(*Page(), 12344), "12345 - Layer 12345"},
      {FormatPageItem(drawing, -1), "Master Page"},
      {FormatPageItem(drawing, 0), "1 - Page 1"},
      {FormatPageItem(drawing, 1), "2 - Cover"},
      {FormatPageItem(drawing, 2), ("3 - " + longName).substr(0, kListItemLimit)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(PageLayerTest, TheLastLayerOfAPageIsNeverDeleted) {
  // Page 1 has a single layer, so both the undoable command and the plain removal must refuse with
  // -1 and hand nothing out.
  ASSERT_EQ(GetPageLayerHost().GoToPage(1, 0), 1);
  EXPECT_EQ(DeleteLayerWithUndo({0}, 0), -1);
  EXPECT_EQ(Page()->LayerCount(), 1u);
  EXPECT_EQ(history.RecordCount(), 0u);
  std::unique_ptr<CLayer> out;
  EXPECT_EQ(RemoveLayerAt(*Page(), 0, &out), -1);
  EXPECT_EQ(out, nullptr);
}

TEST_F(PageLayerTest, DeletingBelowTheCurrentLayerKeepsItAndUndoPutsItBack) {
  ASSERT_EQ(GetPageLayerHost().SelectLayer(2, 0), 1);
  // The pointer is kept because the index changes: C moves from 2 to 1 when B goes, yet it must
  // remain the very same current layer.
  CLayer* current = Page()->LayerAt(2);
  EXPECT_EQ(DeleteLayerWithUndo({1}, Current()), 1);
  EXPECT_EQ(Names(), "AC");
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(view.position.layer, current);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Names(), "ABC");
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(view.position.layer, current);
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(Names(), "AC");
  EXPECT_EQ(Current(), 1);
  // Two at once, the current among them: the layer left is current.
  EXPECT_EQ(DeleteLayerWithUndo({0, 1}, Current()), 1);
  // Both layers of "AC" were asked for, but a page keeps its last one, so only C goes and one undo
  // restores it.
  EXPECT_EQ(Names(), "A");
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Names(), "AC");
  EXPECT_EQ(Current(), 1);
}

// The layer is appended and selected first and recorded afterwards. The record needs both indexes:
// undo takes out layer 3 and returns to the previous one, redo brings it back and selects it.
TEST_F(PageLayerTest, ANewLayerIsOneStepThatUndoTakesOutAgain) {
  const int16_t previous = Current();
  const int16_t added = AppendLayerToActivePage();
  ASSERT_EQ(added, 3);
  ASSERT_EQ(GetPageLayerHost().SelectLayer(added, 0), 1);
  ASSERT_EQ(RecordNewLayer(previous, added), 1);
  EXPECT_EQ(history.Current()->nameId, UNDO_LAYER_ADDITION);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Page()->LayerCount(), 3u);
  EXPECT_EQ(Current(), previous);
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(Page()->LayerCount(), 4u);
  EXPECT_EQ(Current(), 3);
  // After redo the layer has the state of a fresh one: shown, unlocked and with no property
  // entries.
  EXPECT_TRUE(Page()->LayerAt(3)->Props().IsShown());
  EXPECT_FALSE(Page()->LayerAt(3)->Props().IsLocked());
  EXPECT_EQ(Page()->LayerAt(3)->Props().Entries(), nullptr);
}

TEST_F(PageLayerTest, AnAddedLayerUnderItsCreatorsNameKeepsTheCurrentLayer) {
  ASSERT_EQ(GetPageLayerHost().SelectLayer(2, 0), 1);
  CLayer* current = Page()->LayerAt(2);
  // The new layer is not selected here, so undo and redo must leave the current layer alone. The
  // record also carries the caller's name id, here that of a paste.
  const int16_t added = AppendLayerToActivePage();
  ASSERT_EQ(RecordLayerAdd(UNDO_PASTE, Current(), added), 1);
  EXPECT_EQ(history.Current()->nameId, UNDO_PASTE);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Page()->LayerCount(), 3u);
  EXPECT_EQ(view.position.layer, current);
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(Page()->LayerCount(), 4u);
  EXPECT_EQ(view.position.layer, current);
}

TEST_F(PageLayerTest, MovingALayerTakesTheCurrentLayerAlong) {
  struct Case {
    // With up = 1 a layer moves towards index 0. The result is the index it swapped with, or -1 at
    // the end of the array. Example {2, 1, 0, 2, "ACB", 1}: B moves from 1 to 2, so the current
    // layer C slides from 2 to 1 and stays current.
    int16_t current, index, up, neighbour;
    const char* names;
    int16_t currentAfter;
  } cases[] = {
      {1, 1, 1, 0, "BAC", 0}, {1, 1, 0, 2, "ACB", 2},  {0, 1, 0, 2, "ACB", 0},
      {2, 1, 0, 2, "ACB", 1}, {0, 0, 1, -1, "ABC", 0}, {0, 2, 0, -1, "ABC", 0},
  };
  for (const Case& c : cases) {
    const std::string before = Names();
    ASSERT_EQ(GetPageLayerHost().SelectLayer(c.current, 1), 1);
    EXPECT_EQ(MoveLayer(c.index, c.up), c.neighbour);
    EXPECT_EQ(Names(), c.names) << c.current << c.index << c.up;
    EXPECT_EQ(Current(), c.currentAfter) << c.current << c.index << c.up;
    EXPECT_EQ(view.position.layer, Page()->LayerAt(uint32_t(Current())));
    if (c.neighbour >= 0) {
      // Moving back from the neighbour's index in the other direction restores the order, so each
      // case starts from "ABC".
      ASSERT_EQ(MoveLayer(c.neighbour, c.up ? 0 : 1), c.index);
    }
    EXPECT_EQ(Names(), before);
  }
  // With undo: one step each way.
  EXPECT_EQ(MoveLayerWithUndo(0, 0), 1);
  EXPECT_EQ(Names(), "BAC");
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Names(), "ABC");
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(Names(), "BAC");
  // Layer 0 cannot go further up. The refused move adds no record, so the count is still the one
  // from the first move.
  EXPECT_EQ(MoveLayerWithUndo(0, 1), -1);
  EXPECT_EQ(history.RecordCount(), 1u);
}

TEST_F(PageLayerTest, RenamingTwoLayersIsUndoneInOneStep) {
  Page()->LayerAt(1)->Props().RemoveKey(kElementNameProperty);
  const std::vector<int16_t> layers = {1, 2};
  // Recording comes before renaming, because CollectLayerNames reads the names as they are now and
  // undo needs the old ones.
  ASSERT_EQ(RecordLayerName(CollectLayerNames(layers), "Ink"), 1);
  EXPECT_EQ(RenameLayers(layers, "Ink"), 2);
  EXPECT_EQ(Names(), "AInkInk");
  ASSERT_EQ(history.Undo(), 1);
  // Undo takes the name property away again instead of leaving an empty name, hence the "?" for
  // the second layer.
  EXPECT_EQ(Names(), "A?C");
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(Names(), "AInkInk");
  // Layer 7 does not exist, so there are no names to record and the result is 0.
  EXPECT_EQ(RecordLayerName(CollectLayerNames({7}), "X"), 0);
}

TEST_F(PageLayerTest, SwitchesOfTheLayersDialog) {
  const graphics::ColorSpec red = graphics::MakeRgbColor(255, 0, 0);
  CLayer& layer = *Page()->LayerAt(1);
  int16_t printable = 0;
  // The hide switch works in the opposite sense to the property it changes: 1 makes IsShown()
  // false.
  EXPECT_EQ(SetLayerFlags({1}, LAYERFLAG_HIDE, 1, red), 1);
  EXPECT_FALSE(layer.Props().IsShown());
  EXPECT_EQ(SetLayerFlags({1}, LAYERFLAG_HIDE, 0, red), 1);
  EXPECT_TRUE(layer.Props().IsShown());
  // Index 9 is past the last layer. It is passed over and layer 1 is still locked.
  EXPECT_EQ(SetLayerFlags({1, 9}, LAYERFLAG_LOCK, 1, red), 1);
  EXPECT_TRUE(layer.Props().IsLocked());
  EXPECT_EQ(SetLayerFlags({1}, LAYERFLAG_PRINT, 0, red), 1);
  ASSERT_EQ(layer.Props().GetProperty(kPrintableProperty, printable), 1);
  // Switching printing off stores -1 in the property, not 0.
  EXPECT_EQ(printable, -1);
  EXPECT_EQ(SetLayerFlags({1}, LAYERFLAG_COLOR, 1, red), 1);
  ASSERT_NE(layer.GetAttr3(), nullptr);
  ASSERT_NE(layer.GetAttr1(), nullptr);
  EXPECT_EQ(layer.AttrOverrides(), 0x1111);
  // Switching the colour off must clear the override bits as well as the attributes set above.
  EXPECT_EQ(SetLayerFlags({1}, LAYERFLAG_COLOR, 0, red), 1);
  EXPECT_EQ(layer.GetAttr3(), nullptr);
  EXPECT_EQ(layer.AttrOverrides(), 0);
  // Selecting a hidden layer shows it.
  EXPECT_EQ(SetLayerFlags({2}, LAYERFLAG_HIDE, 1, red), 1);
  ASSERT_EQ(GetPageLayerHost().SelectLayer(2, 0), 1);
  EXPECT_TRUE(Page()->LayerAt(2)->Props().IsShown());
}

TEST_F(PageLayerTest, PagesAddedDeletedNamedAndSelectedWithUndo) {
  // Add: the new page is shown; undo goes back and takes it out.
  const int16_t added = AddPage();
  ASSERT_EQ(added, 3);
  EXPECT_EQ(list->PageAt(3)->LayerCount(), 1u);
  ASSERT_EQ(GetPageLayerHost().GoToPage(added, 0), 1);
  // Takes the page to return to, then the new page. AddPage does not switch to the new page, so
  // the test goes there first.
  ASSERT_EQ(RecordPageAdd(0, added), 1);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(list->PageCount(), 3u);
  EXPECT_EQ(GetActiveChildPageIndex(), 0);
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(list->PageCount(), 4u);
  EXPECT_EQ(GetActiveChildPageIndex(), 3);

  // Delete before the current page: the same page stays current one index lower.
  CPage* shown = list->PageAt(3);
  CPage* deleted = list->PageAt(1);
  // The first argument is the current page and the second the one to delete. The current page
  // itself is refused with 0.
  EXPECT_EQ(RecordPageDeletion(3, 3), 0);
  // Unlike the recording of an added page, this call carries out the deletion: the count drops
  // from 4 to 3 with no separate removal.
  ASSERT_EQ(RecordPageDeletion(3, 1), 1);
  EXPECT_EQ(list->PageCount(), 3u);
  EXPECT_EQ(view.position.page, shown);
  EXPECT_EQ(GetActiveChildPageIndex(), 2);
  ASSERT_EQ(history.Undo(), 1);
  // Undo must put back the same page object, not a copy, so pointers held elsewhere in the history
  // stay valid.
  EXPECT_EQ(list->PageAt(1), deleted);
  EXPECT_EQ(GetActiveChildPageIndex(), 3);

  // Select and name.
  ASSERT_EQ(GetPageLayerHost().GoToPage(-1, 0), 1);
  // Here the new page comes first and the old one second; -1 is the master page.
  ASSERT_EQ(RecordPageSelection(-1, 3), 1);
  EXPECT_EQ(GetActiveChildPageIndex(), -1);
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(GetActiveChildPageIndex(), 3);
  // Recorded while the page is still unnamed, so undo leaves it without a name again.
  ASSERT_EQ(RecordPageName(1, "Back"), 1);
  SetName(*list->PageAt(1), "Back");
  ASSERT_EQ(history.Undo(), 1);
  std::string name;
  EXPECT_FALSE(GetElementName(*list->PageAt(1), name));
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_EQ(FormatPageItem(drawing, 1), "2 - Back");
  // Out-of-range pages change nothing.
  EXPECT_EQ(GetPageLayerHost().GoToPage(9, 1), 0);
  // -1 is taken by the master page, so -2 is the first index below the valid range.
  EXPECT_EQ(GetPageLayerHost().GoToPage(-2, 1), 0);
  EXPECT_EQ(RemovePageAt(7), nullptr);
}

TEST_F(PageLayerTest, WithoutAViewNothingApplies) {
  SetActiveView(nullptr);
  EXPECT_EQ(AppendLayerToActivePage(), -1);
  EXPECT_EQ(AddPage(), -1);
  EXPECT_EQ(DeleteLayerWithUndo({0}, 0), -1);
  EXPECT_EQ(MoveLayer(0, 0), -1);
  // Without a view the index is 0 and not -1, since -1 would mean the master page.
  EXPECT_EQ(GetActiveChildPageIndex(), 0);
  EXPECT_EQ(history.RecordCount(), 0u);
}

}  // namespace
}  // namespace document
