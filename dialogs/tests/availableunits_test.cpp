// The Available Units dialog: which units it lists and in what order, OK and a double click
// storing the chosen unit into the settings and its name on the button, Cancel storing
// nothing, the markers of the owner-drawn items, the Custom Units command, and its look.
#include "dialogs/availableunits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialogs/tests/modalscript.h"
#include "foundation/units.h"
#include "quilmar.h"

namespace dialogs {
namespace {

// Runs the unit-choosing dialog against a registry that holds one extra profile unit and one extra
// drawing unit, then checks the list, the settings and the button text. A test first calls Prepare
// with the starting unit, the target settings, the button and the flags, then m_owner.Run with a
// script that acts on the open window. What OK stored is read after Run returns. The expected
// lists come from the registry itself through Names, so they follow its order, while Items reads
// what the list box really holds. The registry, the runner and the current profile outlive a test,
// so TearDown resets them.
foundation::UnitDef Custom(const char* name, uint8_t drawing) {
  foundation::UnitDef unit;
  unit.name = name;
  unit.firstFactor = 0.5;
  // Exactly two characters are copied without looking for the terminator, so a name needs at least
  // two; "cubits" gives "cu".
  unit.abbreviation = std::string(name, 2);
  unit.decimals = 2;
  // The drawing argument is 0 for a profile unit and UNITF_DRAWING for a drawing unit; the other
  // bits are the same for both.
  unit.flags = uint8_t(foundation::UNITF_LINEAR | foundation::UNITF_DERIVED | drawing |
                       foundation::UNIT_CENTIMETERS);
  return unit;
}

// LB_GETTEXT is told no buffer size, so an item has to fit in 255 characters. A list that answers
// LB_ERR for its count gives an empty vector, as -1 never enters the loop.
std::vector<std::string> Items(HWND dialog) {
  HWND list = GetDlgItem(dialog, AVAILUNITS_LIST);
  std::vector<std::string> items;
  const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[256] = "";
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    items.push_back(text);
  }
  return items;
}

// A true answer from First means there is nothing to walk. Next answers true together with the
// last name, so the name is stored before the flag is tested; testing first would lose the final
// unit.
std::vector<std::string> Names(int16_t scope) {
  std::vector<std::string> names;
  foundation::CUnitCollection& units = foundation::GetUnitsRecord(scope);
  if (units.First()) return names;
  std::string name;
  for (bool last = false; !last;) {
    last = units.Next(name, true);
    names.push_back(name);
  }
  return names;
}

class AvailableUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::InitUnitRegistry();
    ASSERT_TRUE(foundation::AddUnitToScope(foundation::UNITSCOPE_PROFILE, Custom("cubits", 0)));
    ASSERT_TRUE(foundation::AddUnitToScope(foundation::UNITSCOPE_DRAWING,
                                           Custom("spans", foundation::UNITF_DRAWING)));
    ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, inches));
    ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_DEGREES, degrees));
    // The button is a hidden child without WS_VISIBLE; the tests use nothing but its text.
    button = CreateWindow("button", "", WS_CHILD, 0, 0, 80, 20, m_owner.Window(), 0, 0, nullptr);
  }
  void TearDown() override {
    DestroyWindow(button);
    CCustomUnitsCommand::SetRunner(nullptr);
    foundation::GetUnitRegistry().Reset();
    foundation::SetCurrentProfile(nullptr);
  }
  std::string ButtonText() const {
    char text[128] = "";
    GetWindowText(button, text, sizeof text);
    return text;
  }

  test::ScriptOwner m_owner;
  CAvailableUnitsDialog m_dialog;
  foundation::CInheritedSettings settings{nullptr};
  foundation::UnitDef inches, degrees;
  HWND button = 0;
};

TEST_F(AvailableUnitsTest, AnAnglePickerListsTheAngleUnitsAloneWithoutTheDefineButton) {
  // Without AVAILUNITS_LENGTHS in the flags the dialog lists angles, and without AVAILUNITS_CUSTOM
  // the define button is hidden.
  m_dialog.Prepare(degrees, &settings, button, 0);
  m_owner.Run(m_dialog, [&](HWND dialog) {
    EXPECT_EQ(Items(dialog), Names(foundation::UNITSCOPE_ANGLE));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, AVAILUNITS_DEFINE)));
    EXPECT_EQ(SendDlgItemMessage(dialog, AVAILUNITS_LIST, LB_GETCURSEL, 0, 0), 0);
  });
}

// The dialog and each of its items carry their hints for the hint line.
TEST_F(AvailableUnitsTest, TheDialogAndItsItemsCarryTheirHints) {
  m_dialog.Prepare(inches, &settings, button, AVAILUNITS_LENGTHS | AVAILUNITS_CUSTOM);
  m_owner.Run(m_dialog, [&](HWND dialog) {
    // Id 0 asks for the hint of the dialog itself; the hint number comes back in the high word of
    // the answer.
    const struct {
      uint16_t id;
      uint16_t hint;
    } items[] = {
        {0, 31322}, {AVAILUNITS_LIST, 31323}, {AVAILUNITS_DEFINE, 31326}, {1, 30761}, {2, 30765},
        {8, 30767}};
    for (const auto& item : items)
      EXPECT_EQ(HIWORD(QMGETHELPHINT(dialog, item.id)), item.hint) << item.id;
  });
}

TEST_F(AvailableUnitsTest, ALengthPickerWithCustomUnitsListsBuiltInThenProfileThenDrawingUnits) {
  std::vector<std::string> expected = Names(foundation::UNITSCOPE_LINEAR);
  for (int16_t scope : {foundation::UNITSCOPE_PROFILE, foundation::UNITSCOPE_DRAWING})
    for (const std::string& name : Names(scope)) expected.push_back(name);
  // This makes sure the profile scope holds the unit added in SetUp and ends with it, so the order
  // check below cannot pass with that group empty.
  ASSERT_EQ(Names(foundation::UNITSCOPE_PROFILE).back(),
            foundation::FormatUnitName(Custom("cubits", 0)));
  m_dialog.Prepare(inches, &settings, button, AVAILUNITS_LENGTHS | AVAILUNITS_CUSTOM);
  m_owner.Run(m_dialog, [&](HWND dialog) {
    EXPECT_EQ(Items(dialog), expected);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, AVAILUNITS_DEFINE)));
  });
  // Without custom units the built-in lengths alone.
  m_dialog.Prepare(inches, &settings, button, AVAILUNITS_LENGTHS);
  m_owner.Run(m_dialog, [&](HWND dialog) {
    EXPECT_EQ(Items(dialog), Names(foundation::UNITSCOPE_LINEAR));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, AVAILUNITS_DEFINE)));
  });
}

TEST_F(AvailableUnitsTest, OkAndADoubleClickStoreTheChosenUnitAndCancelStoresNothing) {
  // AVAILUNITS_HORIZONTAL sends the choice to primaryUnit, and without it the choice goes to
  // secondUnit. So at most one of first and second is filled in a row, and both stay empty for
  // Cancel.
  const struct {
    const char* what;
    uint8_t flags;
    const char* pick;
    bool doubleClick;
    int button;
    const char* first;
    const char* second;
  } cases[] = {
      {"OK, horizontal", AVAILUNITS_LENGTHS | AVAILUNITS_HORIZONTAL | AVAILUNITS_CUSTOM, "cubits",
       false, IDOK, "cubits", ""},
      {"double click, vertical", AVAILUNITS_LENGTHS | AVAILUNITS_CUSTOM, "spans", true, 0, "",
       "spans"},
      {"Cancel", AVAILUNITS_LENGTHS | AVAILUNITS_HORIZONTAL, "millimeters", false, IDCANCEL, "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh settings for each row keep a unit stored by the row before from counting as this row's
    // result.
    foundation::CInheritedSettings target(nullptr);
    SetWindowText(button, "before");
    m_dialog.Prepare(inches, &target, button, c.flags);
    m_owner.Run(m_dialog, [&](HWND dialog) {
      HWND list = GetDlgItem(dialog, AVAILUNITS_LIST);
      // LB_SELECTSTRING from -1 searches from the top and matches by prefix, so the bare name
      // finds an item whose text goes on with the abbreviation.
      ASSERT_GE(SendMessage(list, LB_SELECTSTRING, WPARAM(-1), LPARAM(c.pick)), 0);
      if (c.doubleClick) {
        // Selecting by message sends no notification, so the double click is reported by hand,
        // with the id in wParam and the window and code packed into lParam.
        SendMessage(dialog, WM_COMMAND, AVAILUNITS_LIST, MAKELONG(list, LBN_DBLCLK));
      } else {
        test::Press(dialog, c.button);
      }
    });
    EXPECT_EQ(target.primaryUnit.name, c.first);
    EXPECT_EQ(target.secondUnit.name, c.second);
    foundation::UnitDef chosen;
    if (*c.first || *c.second) {
      // The two picks live in different scopes, "cubits" in the profile and "spans" in the
      // drawing, so the filled column also tells where to look the unit up.
      ASSERT_TRUE(foundation::GetUnitsRecord(*c.first ? foundation::UNITSCOPE_PROFILE
                                                      : foundation::UNITSCOPE_DRAWING)
                      .Find(chosen, *c.first ? c.first : c.second));
      EXPECT_EQ(ButtonText(), foundation::FormatUnitName(chosen));
    } else {
      EXPECT_EQ(ButtonText(), "before");
    }
  }
}

TEST_F(AvailableUnitsTest, AnUnknownUnitIsNotSelectedAndOkKeepsIt) {
  // This unit is built but never added to the registry, so no list entry matches it. With nothing
  // selected, OK stores the unit given to Prepare instead of an empty one.
  foundation::UnitDef stranger = Custom("furlongs", 0);
  m_dialog.Prepare(stranger, &settings, button, AVAILUNITS_LENGTHS | AVAILUNITS_HORIZONTAL);
  m_owner.Run(m_dialog, [&](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, AVAILUNITS_LIST, LB_GETCURSEL, 0, 0), LB_ERR);
    test::Press(dialog, IDOK);
  });
  EXPECT_EQ(settings.primaryUnit.name, "furlongs");
}

TEST_F(AvailableUnitsTest, TheGroupNumberSelectsTheMarkerAndIsNeverShown) {
  // The number after the comma picks the marker: 2 gives '+', 1 and 0 give '-', and a text without
  // a number gives 0 and stays as it is.
  const struct {
    const char* in;
    char marker;
    const char* out;
  } cases[] = {{"inches (in),2", '+', "inches (in)"},
               {"points (pt),1", '-', "points (pt)"},
               {"feet (ft),0", '-', "feet (ft)"},
               {"plain", 0, "plain"}};
  for (const auto& c : cases) {
    // TakeUnitItemMarker cuts the comma and number off its argument, so it works on a copy.
    std::string text = c.in;
    EXPECT_EQ(TakeUnitItemMarker(text), c.marker) << c.in;
    EXPECT_EQ(text, c.out);
  }
}

// Takes the place of the custom units dialog: it checks which unit it was started from and hands
// back a renamed copy, with 1 for accepted. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
int16_t DefineCubitsAnew(const foundation::UnitDef& start, foundation::UnitDef& edited) {
  EXPECT_EQ(start.name, "cubits");
  edited = start;
  edited.name = "royal cubits";
  return 1;
}

TEST_F(AvailableUnitsTest, DefiningACustomUnitStartsFromTheSelectedOneAndEndsWithIt) {
  CCustomUnitsCommand::SetRunner(&DefineCubitsAnew);
  foundation::UnitDef start = Custom("cubits", 0);
  m_dialog.Prepare(start, &settings, button,
                   AVAILUNITS_LENGTHS | AVAILUNITS_CUSTOM | AVAILUNITS_HORIZONTAL);
  // The script presses the define button and no OK, and the settings still receive the new unit.
  // Afterwards startFromUnit is down again, so a later run of the command does not start from this
  // unit.
  m_owner.Run(m_dialog, [&](HWND dialog) { test::Press(dialog, AVAILUNITS_DEFINE); });
  EXPECT_EQ(settings.primaryUnit.name, "royal cubits");
  EXPECT_FALSE(CustomUnitsCommand().startFromUnit);
  // Without a document the command is not offered; without a runner it runs nothing.
  EXPECT_EQ(CustomUnitsCommand().HandleEvent(0, framework::EVT_QUERY, nullptr, nullptr), 0);
  CCustomUnitsCommand::SetRunner(nullptr);
  EXPECT_EQ(CustomUnitsCommand().HandleEvent(0, framework::EVT_EXECUTE, nullptr, nullptr), 0);
}

TEST_F(AvailableUnitsTest, TheDialogLooksAsItShould) {
  m_dialog.Prepare(inches, &settings, button, AVAILUNITS_LENGTHS | AVAILUNITS_CUSTOM);
  m_owner.Run(m_dialog, [](HWND dialog) {
    EXPECT_EQ(test::CompareDialogWithReference(
                  dialog, INKSTRA_TEST_DATA + "/attrdialogs/availableunits.png"),
              "");
  });
}

}  // namespace
}  // namespace dialogs
