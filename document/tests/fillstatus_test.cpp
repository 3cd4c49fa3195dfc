#include "document/fillstatus.h"

#include <gtest/gtest.h>

#include "document/attributesteps.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/tests/editfixtures.h"

namespace document::test {
namespace {

class FillStatusTest : public EditTest {
 protected:
  // A shape symbol of a square path, closed or open, on a layer; fill rule 0 gives no fill,
  // line flags -1 no wide line.
  CSymbol* AddPath(uint32_t layer, bool closed, uint16_t rule, int lineFlags) {
    const geometry::PointL points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    auto* symbol = new CGroupSymbol(new CPathShape(0, points, closed ? 5 : 4, closed ? 1 : 0));
    Dress(*symbol, rule, lineFlags);
    EXPECT_NE(List(layer).InsertSharedInList(nullptr, symbol), nullptr);
    return symbol;
  }
  static void Dress(CSymbol& symbol, uint16_t rule, int lineFlags) {
    if (rule) {
      auto fill = RedFill(1);
      fill->SetFillRule(rule);
      symbol.SetAttr3(fill.get(), 0);
    }
    if (lineFlags >= 0) {
      graphics::CWideLineFill wide;
      wide.flags = static_cast<uint8_t>(lineFlags);
      symbol.SetAttr1(&wide, 0);
    }
  }
  void SelectAll() {
    for (uint32_t l = 0; l < view.Page()->LayerCount(); ++l) {
      for (uint32_t i = 0; i < List(l).GetCount(); ++i) Select(l, {int(i)});
    }
  }
  // Enabled and checked of the four items, as "EC" pairs: "ec" for disabled, unchecked.
  std::string Menu() {
    HMENU menu = CreatePopupMenu();
    for (uint16_t id = FILLSTATUS_FILL_OVERLAPS; id <= FILLSTATUS_FILL_AFTER_LINE; ++id) {
      AppendMenu(menu, MF_STRING, id, "item");
    }
    InitFillStatusMenu(menu, &view.selection);
    std::string out;
    for (uint16_t id = FILLSTATUS_FILL_OVERLAPS; id <= FILLSTATUS_FILL_AFTER_LINE; ++id) {
      const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
      out += (state & MF_GRAYED) ? '-' : 'e';
      out += (state & MF_CHECKED) ? 'C' : '.';
      out += ' ';
    }
    DestroyMenu(menu);
    return out;
  }
};

TEST_F(FillStatusTest, TheMenuFollowsTheSelection) {
  struct Case {
    const char* name;
    std::vector<std::tuple<bool, uint16_t, int>> paths;  // closed, rule, line flags
    const char* menu;
  } cases[] = {
      {"none", {}, "-. -. -. -. "},
      {"rule 2 filled after a wide line", {{true, 2, 0x80}}, "eC e. e. eC "},
      {"rule 1 filled before", {{true, 1, 0x00}}, "e. eC eC e. "},
      {"rules 2 and 1", {{true, 2, 0x80}, {true, 1, 0x80}}, "e. e. e. eC "},
      {"both orders", {{true, 2, 0x80}, {true, 2, 0x00}}, "eC e. e. e. "},
      {"open path", {{false, 2, 0x80}}, "-. -. e. eC "},
      {"no wide line", {{true, 2, -1}}, "eC e. -. -. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.selection.Clear();
    List(0).ReleaseListItems();
    for (const auto& [closed, rule, line] : c.paths) AddPath(0, closed, rule, line);
    SelectAll();
    EXPECT_EQ(Menu(), c.menu);
  }
}

TEST_F(FillStatusTest, APictureAlwaysTakesTheFillRuleAndLeavesTheOrderOpen) {
  auto* picture = new CMetafileSymbol();
  ASSERT_NE(List(0).InsertSharedInList(nullptr, picture), nullptr);
  Select(0, {0});
  EXPECT_EQ(CollectFillStatus(view.selection), 0);
  EXPECT_EQ(Menu(), "e. e. e. e. ");
  // Text and other kinds of symbol take neither setting.
  uint8_t flags = 0;
  foundation::SharedRef<CSymbol> rect(RectSymbol({0, 0, 5, 5}));
  EXPECT_EQ(ClassifyFillStatus(rect.Get(), &flags), 0);
  EXPECT_EQ(flags, FILLSTATUS_NO_OVERLAP_SETTING | FILLSTATUS_NO_ORDER_SETTING);
}

TEST_F(FillStatusTest, TheWalkStopsOnceNeitherSettingApplies) {
  // Highest layer first: the rectangle of layer 1 settles both bits; the path of layer 0 is
  // never visited.
  AddPath(0, true, 2, 0x80);
  AddRect(1, 0);
  SelectAll();
  EXPECT_EQ(CollectFillStatus(view.selection),
            FILLSTATUS_NO_OVERLAP_SETTING | FILLSTATUS_NO_ORDER_SETTING);
  // Once set, a bit of "not applicable" stays whatever follows.
  uint8_t flags = FILLSTATUS_NO_OVERLAP_SETTING;
  foundation::SharedRef<CSymbol> path(AddPath(0, true, 2, 0x80));
  EXPECT_EQ(ClassifyFillStatus(path.Get(), &flags), 1);
  EXPECT_EQ(flags, FILLSTATUS_NO_OVERLAP_SETTING | FILLSTATUS_HAS_FILL_AFTER);
  EXPECT_EQ(ClassifyFillStatus(nullptr, &flags), 1);
  EXPECT_EQ(ClassifyFillStatus(path.Get(), nullptr), 0);
}

}  // namespace
}  // namespace document::test
