// The unit display's recent units: remembering, the start-up list, the popup's items and
// what its commands make the unit in force, over a registry of the tests' own.
#include "chrome/unitdisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win/windows.h"

namespace chrome {
namespace {

using foundation::UnitDef;

// A target that holds one unit in force for every scope kind.
class CTestTarget : public CUnitTarget {
 public:
  // The scope is ignored and the answer is true for any kind, so a test sets up the unit in force
  // by assigning to unit.
  bool GetUnit(int16_t, UnitDef& out) const override {
    out = unit;
    return true;
  }
  // Counting the calls lets a test tell "nothing was set" from "the same unit was set again".
  void SetUnit(int16_t scopeKind, const UnitDef& u) override {
    unit = u;
    lastScope = scopeKind;
    ++sets;
  }
  // Stands in for the dialog: an empty name in custom acts as Cancel, any other name as OK. The
  // unit shown is noted in both cases.
  bool RunCustomUnits(const UnitDef& current, UnitDef& defined) override {
    shownCustom = current.name;
    defined = custom;
    return !custom.name.empty();
  }
  UnitDef unit;
  UnitDef custom;
  std::string shownCustom;
  int16_t lastScope = -1;
  int sets = 0;
};

class UnitDisplayTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so units added to or removed from this registry
  // don't reach another test.
  void SetUp() override { foundation::InitUnitRegistry(m_registry); }
  // Searches scopes 0 to 3 in turn and returns the first match. An unknown name fails the test but
  // still returns the unit, so the caller runs on.
  UnitDef Unit(const char* name) {
    UnitDef u;
    for (int16_t scope = 0; scope < 4; ++scope)
      if (foundation::GetUnitsRecord(scope, m_registry).Find(u, name)) return u;
    ADD_FAILURE() << name;
    return u;
  }
  // Built with the same FormatUnitName that ApplyChosenUnit uses, so the strings can be compared
  // with the list's entries directly.
  std::string Entry(const char* name) { return foundation::FormatUnitName(Unit(name)); }
  // The popup's items as "text|id|checked", separators as "-".
  static std::vector<std::string> Items(HMENU menu) {
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
      // Separators are sorted out first, as they have no text or command of their own to report.
      if (state & MF_SEPARATOR) {
        items.push_back("-");
        continue;
      }
      char text[100] = {};
      GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
      items.push_back(std::string(text) + "|" + std::to_string(GetMenuItemID(menu, i)) +
                      ((state & MF_CHECKED) ? "|checked" : ""));
    }
    return items;
  }
  foundation::UnitRegistry m_registry;
};

TEST_F(UnitDisplayTest, RememberingKeepsSevenMostRecentFirst) {
  CRecentUnits recent;
  const std::vector<std::string> names = {"inches", "centimeters", "millimeters", "points",
                                          "picas",  "cicero",      "didot",       "feet"};
  // The bound i + 1 leaves out the last name: seven units fill the list and "feet" is kept back to
  // overflow it. The list now runs from didot down to inches.
  for (size_t i = 0; i + 1 < names.size(); ++i) recent.Remember(Entry(names[i].c_str()));
  ASSERT_EQ(recent.Entries().size(), 7u);
  const std::vector<std::string> before = recent.Entries();
  recent.Remember(Entry("didot"));
  EXPECT_EQ(recent.Entries(), before) << "the first one again changes nothing";
  // Points stood at index 3, after didot, cicero and picas, and moves to the head.
  recent.Remember(Entry("points"));
  EXPECT_EQ(recent.Entries().front(), Entry("points"));
  EXPECT_EQ(recent.Entries().size(), 7u) << "moved, not added twice";
  recent.Remember(Entry("feet"));
  EXPECT_EQ(recent.Entries().size(), 7u);
  EXPECT_EQ(recent.Entries().front(), Entry("feet"));
  EXPECT_EQ(std::count(recent.Entries().begin(), recent.Entries().end(), Entry("inches")), 0)
      << "the eighth distinct unit pushed out the oldest";
}

TEST_F(UnitDisplayTest, TheStartUpListTakesTheFirstSevenOfTheOfferedScopes) {
  CRecentUnits recent;
  recent.FillInitial(UNITOPT_ALL_SCOPES, m_registry);
  ASSERT_EQ(recent.Entries().size(), 7u);
  EXPECT_EQ(recent.Entries().front(), Entry("inches"));
  // Filling again replaces the list rather than adding to it: the two angles of scope 0 are all
  // that is left.
  recent.FillInitial(0, m_registry);
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{Entry("degrees"), Entry("radians")}));
}

TEST_F(UnitDisplayTest, ThePopupNumbersTheRecentUnitsAndOffersMoreOnlyPastSeven) {
  CRecentUnits recent;
  // The unit remembered last comes first, so picas gets number 1, id 2560 and the check mark, and
  // inches 2561.
  recent.Remember(Entry("inches"));
  recent.Remember(Entry("picas, points"));
  HMENU menu = BuildRecentUnitsPopup(recent, UNITOPT_ALL_SCOPES | UNITOPT_CUSTOM, m_registry);
  ASSERT_NE(menu, HMENU(0));
  EXPECT_EQ(Items(menu), (std::vector<std::string>{
                             "&1. picas, points (P,p)|2560|checked", "&2. inches (in)|2561", "-",
                             "&More units...|555", "-", "&Custom units...|556"}));
  DestroyMenu(menu);
  // The standard units alone: the two angles, then seven of them, then eight.
  CRecentUnits angles;
  angles.Remember(Entry("degrees"));
  // Builds a popup of the standard units, notes whether it offers the unit selection, and destroys
  // it before answering.
  const auto more = [&] {
    HMENU m = BuildRecentUnitsPopup(angles, 0, m_registry);
    const std::vector<std::string> items = Items(m);
    DestroyMenu(m);
    return std::find(items.begin(), items.end(), "&More units...|555") != items.end();
  };
  EXPECT_FALSE(more());
  // Two angles plus i + 1 added units make i + 3: the first pass has three units, the last eight,
  // where the command first appears.
  for (int i = 0; i < 6; ++i) {
    UnitDef u = Unit("degrees");
    u.name = "turn " + std::to_string(i);
    ASSERT_TRUE(foundation::GetUnitsRecord(0, m_registry).Add(u));
    EXPECT_EQ(more(), i == 5) << (i + 3) << " standard units";
  }
}

TEST_F(UnitDisplayTest, AUnitGoneFromEveryScopeLeavesThePopupAndTheList) {
  // A copy of inches under another name, put into scope 2 and so found by the search through
  // scopes 1, 2 and 3.
  UnitDef mine = Unit("inches");
  mine.name = "hands";
  mine.flags = uint8_t(foundation::UNITF_LINEAR | foundation::UNITF_DERIVED);
  ASSERT_TRUE(foundation::GetUnitsRecord(2, m_registry).Add(mine));
  CRecentUnits recent;
  recent.Remember(Entry("feet"));
  recent.Remember(foundation::FormatUnitName(mine));
  HMENU menu = BuildRecentUnitsPopup(recent, UNITOPT_ALL_SCOPES, m_registry);
  // Two units, a separator and "&More units...". The custom command is absent because its option
  // bit is not given.
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  DestroyMenu(menu);
  ASSERT_TRUE(foundation::GetUnitsRecord(2, m_registry).Remove("hands"));
  menu = BuildRecentUnitsPopup(recent, UNITOPT_ALL_SCOPES, m_registry);
  // "hands" stood first. With its entry dropped during the build, feet takes over number 1, the
  // first id and the check mark.
  EXPECT_EQ(Items(menu).front(), "&1. feet (ft)|2560|checked");
  DestroyMenu(menu);
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{Entry("feet")}));
}

TEST_F(UnitDisplayTest, ChoosingARecentUnitMakesItTheUnitInForce) {
  CTestTarget target;
  target.unit = Unit("inches");
  CRecentUnits recent;
  recent.Remember(Entry("picas, points"));
  recent.Remember(Entry("miles (scaled)"));
  recent.Remember(Entry("inches"));
  // Copied before the popup is built, so the comparison below also shows that building it dropped
  // none of the three entries.
  const std::vector<std::string> before = recent.Entries();
  HMENU menu = BuildRecentUnitsPopup(recent, UNITOPT_ALL_SCOPES | UNITOPT_CUSTOM, m_registry);
  DestroyMenu(menu);
  ASSERT_TRUE(RunUnitPopupCommand(2560, recent, target, 3, UNITOPT_ALL_SCOPES | UNITOPT_CUSTOM,
                                  m_registry));
  EXPECT_EQ(recent.Entries(), before) << "choosing the first unit changes nothing";
  // Index 1 is "miles (scaled)", whose name has brackets of its own; only the last bracket, that
  // of the abbreviation, may be cut off in the search.
  ASSERT_TRUE(RunUnitPopupCommand(2561, recent, target, 3, UNITOPT_ALL_SCOPES, m_registry));
  EXPECT_EQ(target.unit.name, "miles (scaled)") << "not miles";
  EXPECT_EQ(target.lastScope, 3);
  EXPECT_EQ(recent.Entries().front(), Entry("miles (scaled)"));
  // The choice before moved miles to the head and inches to index 1, so index 2 is still picas.
  ASSERT_TRUE(RunUnitPopupCommand(2562, recent, target, 1, UNITOPT_ALL_SCOPES, m_registry));
  EXPECT_EQ(target.unit.name, "picas, points");
  EXPECT_EQ(UnitDisplayText(target.unit), "P,p");
  EXPECT_EQ(UnitDisplayText(Unit("inches")), "in");
  // An index past the list and a command of another kind.
  const int sets = target.sets;
  // 2600 / 256 is still 10, the group of the recent units, so the command counts as handled
  // although index 40 names no entry. 1234 / 256 is 4, and the command is left to others.
  EXPECT_TRUE(RunUnitPopupCommand(2560 + 40, recent, target, 1, UNITOPT_ALL_SCOPES, m_registry));
  EXPECT_EQ(target.sets, sets);
  EXPECT_FALSE(RunUnitPopupCommand(1234, recent, target, 1, UNITOPT_ALL_SCOPES, m_registry));
}

TEST_F(UnitDisplayTest, ACustomUnitDefinedFromThePopupComesIntoForce) {
  CTestTarget target;
  target.unit = Unit("feet");
  CRecentUnits recent;
  // The target's custom unit has no name yet, so this run ends as cancelled and the list stays
  // empty.
  ASSERT_TRUE(RunUnitPopupCommand(556, recent, target, 3, UNITOPT_ALL_SCOPES, m_registry));
  EXPECT_EQ(target.shownCustom, "feet");
  EXPECT_EQ(target.sets, 0) << "cancelled";
  target.custom = Unit("yards");
  target.custom.name = "paces";
  ASSERT_TRUE(RunUnitPopupCommand(556, recent, target, 3, UNITOPT_ALL_SCOPES, m_registry));
  EXPECT_EQ(target.unit.name, "paces");
  // "paces" was never added to the registry: a defined unit is set and remembered as it is,
  // without a search.
  EXPECT_EQ(RecentUnitName(recent.Entries().front()), "paces");
}

}  // namespace
}  // namespace chrome
