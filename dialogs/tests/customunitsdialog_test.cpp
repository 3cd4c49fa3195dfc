// The Custom Units dialog run on the units registry: which definitions it refuses (with its
// message and the focus on the field at fault) and which it takes, the limits of its fields,
// the Save to drawing button without a drawing, the question about unsaved changes, Cancel
// dropping every change and OK writing the working copies back, and its look.
#include "dialogs/customunitsdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialogs/tests/modalscript.h"
#include "foundation/format.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"

namespace dialogs {
namespace {

// Runs the Custom Units dialog with a script in the user's place, which types into the fields,
// presses buttons and checks the dialog while it is up. The fixture's Run hands the script over
// and keeps the edited unit for checks afterwards. Message boxes are diverted to Answer, which
// records their text here and replies from a queue. The unit registry and the profile are global,
// so SetUp empties them and adds a single unit, and TearDown clears them again.
std::vector<std::string> g_messages;
std::vector<int16_t> g_answers;

// Replies are taken from the front of the queue, one per message. Once it is empty each further
// message gets IDOK, so a test needs to queue only the answers it cares about.
int16_t Answer(const char* text, int16_t, uint16_t, HWND) {
  g_messages.push_back(text);
  if (g_answers.empty()) return IDOK;
  const int16_t answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

// A unit with scale 1 per 18 inches, two decimals and no minor unit. The first test finds the 18
// and the 2 again in the dialog's fields.
foundation::UnitDef Cubits() {
  foundation::UnitDef unit;
  foundation::MakeCustomUnitDef(unit, "cubits", 1.0, 18.0, "cb", 0, "", 2, foundation::UNIT_INCHES,
                                false, true, false);
  return unit;
}

std::vector<std::string> Names(int16_t scope) {
  std::vector<std::string> names;
  // There is no count to ask for: positions are tried from 0 until one is refused. The names keep
  // the registry's order, so comparing the vectors checks the order as well.
  for (int16_t i = 0;; ++i) {
    foundation::UnitDef unit;
    if (!foundation::GetUnitByPosition(scope, i, unit)) break;
    names.push_back(unit.name);
  }
  return names;
}

void Type(HWND dialog, uint16_t id, const char* text) {
  SetDlgItemText(dialog, id, text);
  // The change notice is sent by hand, packed as 16-bit Windows expects it: the control's handle
  // in the low word and EN_CHANGE in the high word.
  SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), EN_CHANGE));
}

class CustomUnitsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The units the profile keeps start empty, whatever ran before.
    foundation::SetCurrentProfile(nullptr);
    foundation::GetCurrentProfile().Clear();
    foundation::InitUnitRegistry();
    ASSERT_TRUE(foundation::AddUnitToScope(foundation::UNITSCOPE_PROFILE, Cubits()));
    foundation::Upcalls calls;
    calls.messageBox = &Answer;
    // The diversion lasts as long as this object does. A pointer holds it so that it can start in
    // SetUp and end in TearDown.
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::SetMessageModule(AfxGetInstanceHandle());
    g_messages.clear();
    g_answers.clear();
  }
  void TearDown() override {
    foundation::SetMessageModule(0);
    m_upcalls.reset();
    foundation::GetUnitRegistry().Reset();
    foundation::GetCurrentProfile().Clear();
    foundation::SetCurrentProfile(nullptr);
  }
  int16_t Run(const foundation::UnitDef& start, std::function<void(HWND)> script) {
    // The script has to be in place before the dialog starts, since m_dialog.Run does not return
    // while the dialog is up. For the same reason the scripts can capture a test's locals by
    // reference.
    test::Script() = std::move(script);
    foundation::UnitDef edited;
    const int16_t result = m_dialog.Run(start, edited);
    m_edited = edited;
    return result;
  }
  // A new unit's fields filled in.
  static void Define(HWND dialog, const char* name, const char* scale, const char* per) {
    Type(dialog, CUSTUNITS_NAME, name);
    Type(dialog, CUSTUNITS_SCALE, scale);
    Type(dialog, CUSTUNITS_PER, per);
    Type(dialog, CUSTUNITS_ABBREVIATION, "xu");
    // Both compound fields are emptied to get a simple unit; with just one of them filled,
    // ReadEditedUnit asks for the other.
    Type(dialog, CUSTUNITS_MINOR, "");
    Type(dialog, CUSTUNITS_SECOND_ABBREVIATION, "");
  }

  test::ScriptOwner m_owner;
  CCustomUnitsDialog m_dialog;
  foundation::UnitDef m_edited;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

TEST_F(CustomUnitsDialogTest, ItShowsTheUnitItStartsOnAmongTheDefinedUnits) {
  Run(Cubits(), [&](HWND dialog) {
    char name[64] = "";
    GetDlgItemText(dialog, CUSTUNITS_NAME, name, sizeof name);
    EXPECT_STREQ(name, "cubits");
    GetDlgItemText(dialog, CUSTUNITS_PER, name, sizeof name);
    EXPECT_STREQ(name, "18");
    // The profile's units, then the drawing's.
    EXPECT_EQ(SendDlgItemMessage(dialog, CUSTUNITS_LIST, LB_GETCOUNT, 0, 0),
              LRESULT(1 + Names(foundation::UNITSCOPE_DRAWING).size()));
    // The profile's units are listed first and cubits is the only one, so it has index 0.
    EXPECT_EQ(SendDlgItemMessage(dialog, CUSTUNITS_LIST, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, CUSTUNITS_DECIMALS, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(m_dialog.EditState(), 0);
    // Without a drawing there is nowhere to save to but the profile.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CUSTUNITS_SAVE_DRAWING)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, CUSTUNITS_DELETE)));
    Type(dialog, CUSTUNITS_NAME, "ells");
    // Typing alone moves the edit state from 0 to 1. Delete, enabled for the listed cubits, goes
    // off once the name has changed.
    EXPECT_EQ(m_dialog.EditState(), 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CUSTUNITS_SAVE_DRAWING)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, CUSTUNITS_DELETE)));
  });
}

TEST_F(CustomUnitsDialogTest, TheRatioOfScaleToPerIsHeldToTenThousand) {
  // Both ends of the range are allowed: 1 per 10000 and 10000 per 1 pass, while 20000 per 1 is
  // refused. The focus column names the field at fault and is not looked at for rows that are
  // taken.
  const struct {
    const char* scale;
    const char* per;
    bool taken;
    uint16_t focus;
  } cases[] = {{"1", "10000", true, 0},
               {"20000", "1", false, CUSTUNITS_SCALE},
               {"10000", "1", true, 0},
               {"0", "1", false, CUSTUNITS_SCALE},
               {"1", "", false, CUSTUNITS_PER},
               {"", "1", false, CUSTUNITS_SCALE},
               {"abc", "2", false, CUSTUNITS_SCALE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scale) + " per " + c.per);
    g_messages.clear();
    Run(Cubits(), [&](HWND dialog) {
      Define(dialog, "maps", c.scale, c.per);
      EXPECT_EQ(m_dialog.ReadEditedUnit(false), c.taken);
      // The focus has to be checked here, because SaveEditedUnit below moves it to OK.
      if (!c.taken) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focus));
      }
      // Drops what ReadEditedUnit reported, so that only the message from the save is compared.
      g_messages.clear();
      EXPECT_EQ(m_dialog.SaveEditedUnit(false), c.taken);
      // The second row expects no maps although the first saved one, so each run must begin with a
      // fresh working copy.
      EXPECT_EQ(m_dialog.ProfileCopy().Contains("maps"), c.taken);
      if (c.taken) {
        EXPECT_TRUE(g_messages.empty());
      } else {
        EXPECT_EQ(g_messages,
                  (std::vector<std::string>{"Invalid unit definition.  Definition not saved."}));
      }
      // The focus goes to OK after a save, whether it worked or not.
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    });
  }
}

TEST_F(CustomUnitsDialogTest, ASecondLabelAloneMakesItCompoundAndThenTheMinorCountIsNeeded) {
  Run(Cubits(), [&](HWND dialog) {
    Define(dialog, "feet and thumbs", "1", "12");
    Type(dialog, CUSTUNITS_SECOND_ABBREVIATION, "th");
    EXPECT_FALSE(m_dialog.ReadEditedUnit(false));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, CUSTUNITS_MINOR));
    // A minor count of 1001 is refused as well as an empty one; 12 passes.
    Type(dialog, CUSTUNITS_MINOR, "1001");
    EXPECT_FALSE(m_dialog.ReadEditedUnit(false));
    Type(dialog, CUSTUNITS_MINOR, "12");
    ASSERT_TRUE(m_dialog.ReadEditedUnit(false));
    const foundation::UnitDef& unit = m_dialog.EditedUnit();
    EXPECT_EQ(unit.minorCount, 12);
    // The mask takes out the bits of the base unit, leaving the flags that tell the kind of unit.
    EXPECT_EQ(unit.flags & ~foundation::UNITF_BASE_MASK,
              foundation::UNITF_DERIVED | foundation::UNITF_LINEAR | foundation::UNITF_COMPOUND);
    // A minor count alone makes it compound too, and then its label is needed.
    Type(dialog, CUSTUNITS_SECOND_ABBREVIATION, "");
    EXPECT_FALSE(m_dialog.ReadEditedUnit(false));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, CUSTUNITS_SECOND_ABBREVIATION));
  });
  // One message for each refusal: the empty minor count, 1001, and the empty second label. The
  // reading that succeeds adds none.
  EXPECT_EQ(g_messages.size(), 3u);
}

TEST_F(CustomUnitsDialogTest, NamesAndLabelsTakeNoMoreThanTheirLengthAndNoTilde) {
  Run(Cubits(), [&](HWND dialog) {
    const struct {
      uint16_t id;
      size_t most;
    } fields[] = {
        {CUSTUNITS_NAME, 30}, {CUSTUNITS_ABBREVIATION, 15}, {CUSTUNITS_SECOND_ABBREVIATION, 15}};
    for (const auto& f : fields) {
      HWND edit = GetDlgItem(dialog, f.id);
      SetWindowText(edit, "");
      // Forty characters are more than any of the limits. They are sent as keystrokes because an
      // edit control applies its text limit to typing, not to SetWindowText.
      for (int i = 0; i < 40; ++i) SendMessage(edit, WM_CHAR, 'a', 0);
      EXPECT_EQ(size_t(GetWindowTextLength(edit)), f.most) << f.id;
    }
    // The tilde is set as text and not typed, so here it is the reading of the unit that refuses
    // it.
    Define(dialog, "a~b", "1", "2");
    EXPECT_FALSE(m_dialog.ReadEditedUnit(false));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, CUSTUNITS_NAME));
  });
}

TEST_F(CustomUnitsDialogTest, CancelDropsEveryChangeAndOkWritesTheCopiesBack) {
  Run(Cubits(), [&](HWND dialog) {
    test::Press(dialog, CUSTUNITS_DELETE);
    EXPECT_FALSE(m_dialog.ProfileCopy().Contains("cubits"));
    EXPECT_EQ(SendDlgItemMessage(dialog, CUSTUNITS_LIST, LB_GETCOUNT, 0, 0),
              LRESULT(Names(foundation::UNITSCOPE_DRAWING).size()));
    // The registry still has cubits while the dialog is up, since Delete has touched only the
    // working copy.
    EXPECT_EQ(Names(foundation::UNITSCOPE_PROFILE), (std::vector<std::string>{"cubits"}));
    test::Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(Names(foundation::UNITSCOPE_PROFILE), (std::vector<std::string>{"cubits"}));
  EXPECT_EQ(Run(Cubits(),
                [&](HWND dialog) {
                  test::Press(dialog, CUSTUNITS_DELETE);
                  Define(dialog, "maps", "1", "100");
                  // Saving before OK leaves no unsaved change, so no question is asked and
                  // g_messages stays empty.
                  test::Press(dialog, CUSTUNITS_SAVE_PROFILE);
                  test::Press(dialog, IDOK);
                }),
            IDOK);
  EXPECT_EQ(Names(foundation::UNITSCOPE_PROFILE), (std::vector<std::string>{"maps"}));
  EXPECT_EQ(m_edited.name, "maps");
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(CustomUnitsDialogTest, AChangeNotSavedIsAskedAboutAndYesKeepsItInTheProfile) {
  const struct {
    int16_t answer;
    bool ends;
    bool kept;
  } cases[] = {{IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The Yes row leaves maps in the profile. Without this the No row would find it there and
    // fail.
    foundation::ClearUnitsOfScope(foundation::UNITSCOPE_PROFILE);
    g_messages.clear();
    g_answers = {c.answer};
    bool open = false;
    Run(Cubits(), [&](HWND dialog) {
      Define(dialog, "maps", "1", "100");
      test::Press(dialog, IDOK);
      // Noted inside the script, right after the press, because by the time Run returns the dialog
      // is over in every case.
      open = IsWindow(dialog) && !m_dialog.IsEnded();
    });
    EXPECT_EQ(open, !c.ends);
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Add maps to list of defined units?"}));
    EXPECT_EQ(foundation::IsUnitDefined(foundation::UNITSCOPE_PROFILE, "maps"), c.kept);
  }
  // Yes with a definition that does not hold keeps the dialog open.
  g_messages.clear();
  // Only the question is answered from the queue. The refusal that follows finds it empty, gets
  // IDOK, and is the last message recorded.
  g_answers = {IDYES};
  bool open = false;
  Run(Cubits(), [&](HWND dialog) {
    Define(dialog, "maps", "20000", "1");
    test::Press(dialog, IDOK);
    open = IsWindow(dialog) && !m_dialog.IsEnded();
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(g_messages.back(), "Invalid unit definition.  Definition not saved.");
}

TEST_F(CustomUnitsDialogTest, TheDialogLooksAsItsPicture) {
  // This start value makes the test fail if the script never runs, as an empty string stands for a
  // match.
  std::string picture = "not run";
  Run(Cubits(), [&](HWND dialog) {
    picture =
        test::CompareDialogWithReference(dialog, INKSTRA_TEST_DATA + "/prefs/customunits.png");
  });
  EXPECT_EQ(picture, "");
}

}  // namespace
}  // namespace dialogs
