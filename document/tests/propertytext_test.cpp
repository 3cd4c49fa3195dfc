/*
 * Checks how a chosen property name leads to a symbol's text, once to show it in an edit field and
 * once to match it against a pattern. The fixture puts two symbols into a layer, one with
 * properties and one without, and creates the edit field and the combo box that the two functions
 * work on. The names vector and the combo box must hold the same names in the same order, because
 * an index into one stands for the same name in the other.
 */
#include "document/propertytext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/propertystream.h"
#include "document/tests/docfixtures.h"
#include "foundation/taskregistry.h"
#include "win/user.h"

namespace document {
namespace {

class PropertyTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    door.Share(test::RectSymbol({0, 0, 10, 10}));
    wall.Share(test::RectSymbol({20, 0, 30, 10}));
    // The text under id 5 is the one that the list name "Name" finds later, while "Maker" is
    // stored under an interned name and needs the registry created above.
    ASSERT_EQ(door.Mutable()->Props().SetPropertyText("Door", 5), 1);
    ASSERT_TRUE(SetPropertyTextByName("Maker", "Acme", door.Mutable()->Props()));
    ASSERT_NE(layer.InsertSharedInList(nullptr, door.Get()), nullptr);
    ASSERT_NE(layer.InsertSharedInList(nullptr, wall.Get()), nullptr);
    field = CreateWindow("edit", "old", WS_POPUP, 0, 0, 80, 20, 0, 0, 0, nullptr);
    selector =
        CreateWindow("combobox", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 80, 90, 0, 0, 0, nullptr);
    for (const std::string& n : names) SendMessage(selector, CB_ADDSTRING, 0, LPARAM(n.c_str()));
  }
  void TearDown() override {
    DestroyWindow(field);
    DestroyWindow(selector);
    // The selection goes first, while the layer items it was made from still exist.
    selection.Clear();
    layer.ReleaseListItems();
    foundation::DestroyTaskRegistry(m_registry);
  }
  std::string Field() {
    char text[64] = {};
    GetWindowText(field, text, sizeof text);
    return text;
  }
  // Adds to the selection instead of replacing it, so Select(0) followed by Select(1) leaves two
  // symbols selected.
  void Select(int i) { ASSERT_TRUE(selection.SelectNode(0, layer, layer.FindIndex(uint32_t(i)))); }
  int16_t Match(const std::string* pattern, int chosen, const CSymbol& symbol) {
    // An index of -1 clears the choice. It is set on each call because the combo box keeps the
    // choice of the previous case.
    SendMessage(selector, CB_SETCURSEL, WPARAM(chosen), 0);
    return MatchSymbolProperty({&names, selector, pattern}, symbol);
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  std::vector<std::string> names = {"Name", "Maker", "Price"};
  foundation::SharedRef<CSymbol> door, wall;
  SymbolList layer;
  CSelection selection;
  HWND field = 0, selector = 0;
};

TEST_F(PropertyTextTest, ThePanelShowsTheOneSelectedSymbolsProperty) {
  ShowSelectedPropertyText({&names, 0, field}, &selection);
  // The field was created with "old", so an empty text shows that it was cleared and not just left
  // alone.
  EXPECT_EQ(Field(), "");  // nothing selected
  Select(0);
  ShowSelectedPropertyText({&names, 0, field}, &selection);
  EXPECT_EQ(Field(), "Door");
  ShowSelectedPropertyText({&names, 1, field}, &selection);
  EXPECT_EQ(Field(), "Acme");
  ShowSelectedPropertyText({&names, 2, field}, &selection);
  EXPECT_EQ(Field(), "");  // the symbol has no price
  Select(1);
  ShowSelectedPropertyText({&names, 0, field}, &selection);
  EXPECT_EQ(Field(), "");  // two selected
  ShowSelectedPropertyText({&names, 0, field}, nullptr);
  EXPECT_EQ(Field(), "");
}

TEST_F(PropertyTextTest, TheFilterMatchesThePatternExactlyOrByWildcards) {
  const std::string empty, exact = "Door", lower = "door", star = "D*", wrongStar = "d*",
                           any = "????", maker = "Ac?e";
  struct Case {
    const std::string* pattern;
    int chosen;
    const CSymbol* symbol;
    int16_t expected;
  } cases[] = {
      {nullptr, -1, door.Get(), 1},  // no pattern: all pass, chosen or not
      {&empty, 0, door.Get(), 0},    // an empty pattern: none
      {&exact, -1, door.Get(), 0},   // nothing chosen
      {&exact, 0, door.Get(), 1},     {&lower, 0, door.Get(), 0}, {&star, 0, door.Get(), 1},
      {&wrongStar, 0, door.Get(), 0}, {&any, 0, door.Get(), 1},   {&maker, 1, door.Get(), 1},
      {&exact, 0, wall.Get(), 0},  // no name at all
      {&maker, 2, door.Get(), 0},  // no such property
  };
  // The loop variable must be a reference: the failure message gets the row number from its
  // address within the array.
  for (const Case& c : cases)
    EXPECT_EQ(Match(c.pattern, c.chosen, *c.symbol), c.expected) << (&c - cases);
}

}  // namespace
}  // namespace document
