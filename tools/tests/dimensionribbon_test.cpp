// The dimension ribbon in a stand-in of the main window, on a view of a drawing: what it
// shows for the selected dimensions, the decimals and units it applies (one undo step, or the
// application's settings when no dimension is selected), the options and line ends it
// follows, and how it looks with a mixed selection.
#include "tools/dimensionribbon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialogs/availableunits.h"
#include "dialogs/tests/modalscript.h"
#include "dialogs/toolgroups.h"
#include "document/dimensionunits.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/tests/intl.h"
#include "framework/mainwindow.h"
#include "framework/tests/viewfixture.h"
#include "graphics/lineends.h"
#include "graphics/tests/enginesession.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace tools {
namespace {

// Starts from the built-in definition at the index and overrides only its decimals, so
// Unit(UNIT_INCHES, 3) is inches shown to three places. A definition that fails to load marks the
// test as failed, but the helper still returns.
foundation::UnitDef Unit(int16_t index, uint8_t decimals) {
  foundation::UnitDef unit;
  EXPECT_TRUE(foundation::LoadUnitDef(index, unit));
  unit.decimals = decimals;
  return unit;
}

// The ribbon learns of changes through process-wide contexts (active view, active history,
// selection, main window, dimension settings). The fixture points them at its own objects before a
// test, and the teardown takes back those that would otherwise refer to destroyed members or carry
// a setting into the next test.
class DimensionRibbonTest : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The settings are global and several tests change them, so each test starts from the reset
    // state. The option test relies on this when it expects both boxes checked at first.
    document::ResetDimensionUnitSettings();
    view.position.drawing = &m_drawing;
    ASSERT_NE(view.CurrentLayer(), nullptr);
    document::SetActiveHistory(&m_history);
    framework::SelectionContext().SetContextSelection(&view.selection, nullptr);
    RECT rect{0, 0, 0, 0};
    // The dialog plays the main window, which becomes the ribbon's parent. It has to be registered
    // before Show, because the ribbon is opened by a command and is not handed a parent.
    m_main = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(62), &rect, nullptr, 0);
    ASSERT_TRUE(m_main);
    framework::SetMainWindow(m_main);
  }
  void TearDown() override {
    // The command is a toggle. Sent without a window open, it would create a ribbon instead of
    // closing one, hence the check. The ribbon goes before its parent window, the history and the
    // selection are taken away.
    if (m_ribbon.m_hWnd)
      m_ribbon.HandleEvent(kDimensionRibbonCommand, framework::EVT_EXECUTE, nullptr, nullptr);
    DestroyWindow(m_main);
    framework::SetMainWindow(0);
    // m_history is a member of the fixture, so the global pointer to it must be gone before the
    // members are destroyed.
    document::SetActiveHistory(nullptr);
    // The selection refers to nodes in the layer of m_drawing and is emptied while that drawing
    // still exists.
    view.selection.Clear();
    // A change of the dimension line ends is passed on to this global holder, so it is emptied for
    // the next test.
    foundation::CurrentLineEndsHolder().ClearObject();
    document::ResetDimensionUnitSettings();
    ViewTest::TearDown();
    view.position = {};
  }
  // A dimension in the unit, appended to the view's layer and selected.
  document::CDimensionSymbol* AddDimension(const foundation::UnitDef& unit) {
    auto* dimension = new document::CDimensionSymbol(document::DIMKIND_HORIZONTAL, nullptr, {0, 0},
                                                     {25400, 0}, {12700, 5000}, 0, 0, 0, 0, true);
    document::DimensionTextFormat format;
    // Puts the unit and its decimals into the format together. The decimals come back as the
    // format's precision, which is what Units() reads: inches with 2 decimals reads as {"inches",
    // 2}.
    document::SetDimensionUnit(format, unit);
    dimension->SetTextFormat(format);
    Select(dimension);
    return dimension;
  }
  // Adds to the selection without clearing it, so repeated calls build up a mixed selection. The
  // assertions leave only this helper; a caller such as AddDimension carries on after a failure.
  void Select(document::CSymbol* symbol) {
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(view.selection.SelectNode(0, list, node));
    view.selection.Commit();
    // The tool republishes its selection after each change.
    framework::SelectionContext().NotifyChange(nullptr);
  }
  // The units of the layer's dimensions, first to last.
  std::vector<std::pair<std::string, int16_t>> Units() {
    std::vector<std::pair<std::string, int16_t>> out;
    document::SymbolList& list = view.CurrentLayer()->Symbols();
    for (document::SymbolNode* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
      // Symbols without a dimension text, such as a group around a rectangle, fail the cast and
      // are left out. The result therefore has one entry for each dimension, not for each symbol.
      if (auto* d = dynamic_cast<const document::CDimensionWithText*>(n->data.Get()))
        out.emplace_back(d->TextFormat().unit.name, d->TextFormat().precision);
    }
    return out;
  }
  // Works only while the ribbon is hidden, since the same command would close an open one. Most
  // tests call it before they add dimensions, so the ribbon has to pick up the selection from the
  // change notifications.
  void Show() {
    ASSERT_EQ(
        m_ribbon.HandleEvent(kDimensionRibbonCommand, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    ASSERT_TRUE(IsWindow(m_ribbon.m_hWnd));
  }
  HWND Picker() { return GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_DECIMALS); }
  // The index of an entry equals its number of decimals, and -1 (CB_ERR) means that no entry is
  // chosen.
  int Shown() { return int(SendMessage(Picker(), CB_GETCURSEL, 0, 0)); }
  // The user picks a decimals entry and the list closes.
  void PickDecimals(int index) {
    // CB_SETCURSEL sends no notification to the parent, so the message of the closing list is sent
    // by hand. The id fills wParam, and lParam holds the control and the notification code
    // together.
    SendMessage(Picker(), CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(m_ribbon.m_hWnd, WM_COMMAND, DIMRIBBON_DECIMALS, MAKELONG(Picker(), CBN_CLOSEUP));
  }

  // Members are destroyed in reverse order: the ribbon goes before the history and the drawing,
  // and the engine session outlives them all.
  graphics::test::CEngineSession m_engine;
  document::CDrawing m_drawing;
  document::CUndoManager m_history;
  CDimensionRibbon m_ribbon;
  HWND m_main = 0;
};

TEST_F(DimensionRibbonTest, DisagreeingDecimalsShowNoEntryAndAPickGivesEachItsOwnUnit) {
  Show();
  AddDimension(Unit(foundation::UNIT_INCHES, 2));
  AddDimension(Unit(foundation::UNIT_INCHES, 3));
  // Both dimensions are in inches, yet the units count as different too: 2 against 3 decimals is
  // enough for that. The opposite does not hold, as inches and millimeters with 2 decimals each
  // set only the units flag.
  EXPECT_EQ(m_ribbon.SummaryFlags(),
            DIMSUMMARY_SELECTED | DIMSUMMARY_UNITS_DIFFER | DIMSUMMARY_DECIMALS_DIFFER);
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(m_ribbon.ShownUnit().name, "inches");
  PickDecimals(1);
  EXPECT_EQ(Units(), (std::vector<std::pair<std::string, int16_t>>{{"inches", 1}, {"inches", 1}}));
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, kUndoDimensionStyleChange);
  // A single undo brings back 2 and 3, so the pick was recorded once for both dimensions and each
  // old value was kept.
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Units(), (std::vector<std::pair<std::string, int16_t>>{{"inches", 2}, {"inches", 3}}));
}

TEST_F(DimensionRibbonTest, UnitsThatDifferKeepTheirOwnWhileTheDecimalsChange) {
  Show();
  AddDimension(Unit(foundation::UNIT_INCHES, 2));
  AddDimension(Unit(foundation::UNIT_MILLIMETERS, 2));
  EXPECT_EQ(m_ribbon.SummaryFlags(), DIMSUMMARY_SELECTED | DIMSUMMARY_UNITS_DIFFER);
  // The picker depends on the decimals alone: both dimensions have 2, so entry 2 is shown although
  // the units differ.
  EXPECT_EQ(Shown(), 2);
  // The same decimals: nothing changes, but the step is recorded.
  PickDecimals(2);
  EXPECT_EQ(Units(),
            (std::vector<std::pair<std::string, int16_t>>{{"inches", 2}, {"millimeters", 2}}));
  EXPECT_EQ(m_history.RecordCount() > 0, true);
  PickDecimals(4);
  EXPECT_EQ(Units(),
            (std::vector<std::pair<std::string, int16_t>>{{"inches", 4}, {"millimeters", 4}}));
  // A list closed with no entry chosen applies nothing.
  const uint32_t records = m_history.RecordCount();
  // An index of -1 clears the combo box, so the ribbon finds CB_ERR when the list closes and must
  // not take it for a number of decimals.
  PickDecimals(-1);
  EXPECT_EQ(m_history.RecordCount(), records);
}

TEST_F(DimensionRibbonTest, AUnitPickedInTheDisplayGoesToEveryDimensionInOneStep) {
  Show();
  AddDimension(Unit(foundation::UNIT_INCHES, 2));
  AddDimension(Unit(foundation::UNIT_MILLIMETERS, 2));
  // A plain rectangle among them is passed over.
  Select(new document::CGroupSymbol(new document::CRectShape({0, 0, 100, 100})));
  // The click on the display (its popup left out), then the pick.
  framework::CEventTarget noPopup;
  m_ribbon.DispatchEvent(DIMRIBBON_UNIT_DISPLAY, framework::EVT_EXECUTE, nullptr, &noPopup);
  // Executing the display's command only arms the apply. The next SetUnit on the unit target
  // carries it out and disarms it, which is why the order of these calls matters.
  EXPECT_TRUE(m_ribbon.ApplyPending());
  // Arming also drops the units-differ flag, although the layer still holds inches and
  // millimeters. From here one unit goes to all the dimensions, unlike a decimals pick, which
  // leaves each its own.
  EXPECT_EQ(m_ribbon.SummaryFlags() & DIMSUMMARY_UNITS_DIFFER, 0);
  // The decimals of the picked unit come along: both dimensions go from 2 to 1, and the picker
  // moves to entry 1.
  m_ribbon.UnitTarget().SetUnit(foundation::UNITSCOPE_LINEAR, Unit(foundation::UNIT_POINTS, 1));
  EXPECT_FALSE(m_ribbon.ApplyPending());
  EXPECT_EQ(Units(), (std::vector<std::pair<std::string, int16_t>>{{"points", 1}, {"points", 1}}));
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(m_history.Current()->nameId, kUndoDimensionStyleChange);
  // Another event of the display drops the pending apply: a unit set later applies nothing.
  m_ribbon.DispatchEvent(DIMRIBBON_UNIT_DISPLAY, framework::EVT_EXECUTE, nullptr, &noPopup);
  // Even a query is enough to disarm the apply, so the inches with 3 decimals set next leave the
  // dimensions at points with 1.
  m_ribbon.DispatchEvent(DIMRIBBON_UNIT_DISPLAY, framework::EVT_QUERY, nullptr, &noPopup);
  m_ribbon.UnitTarget().SetUnit(foundation::UNITSCOPE_LINEAR, Unit(foundation::UNIT_INCHES, 3));
  EXPECT_EQ(Units(), (std::vector<std::pair<std::string, int16_t>>{{"points", 1}, {"points", 1}}));
}

TEST_F(DimensionRibbonTest, MoreUnitsPicksAUnitInTheAvailableUnitsDialogForEveryDimension) {
  // Fills the global unit registry for the dialog's list. The test empties it again at its end.
  foundation::InitUnitRegistry();
  dialogs::CAvailableUnitsDialog picker;
  dialogs::test::ScriptOwner owner;
  Show();
  // The dialog runs over the window that plays the script.
  auto run = [&] {
    // The main window is swapped only for the length of the call and put back straight after it,
    // so the ribbon's own events keep running against m_main.
    framework::SetMainWindow(owner.Window());
    const bool ran = m_ribbon.UnitTarget().RunUnitSelection(foundation::UNITSCOPE_LINEAR,
                                                            chrome::UNITOPT_ALL_SCOPES);
    framework::SetMainWindow(m_main);
    return ran;
  };
  AddDimension(Unit(foundation::UNIT_INCHES, 2));
  AddDimension(Unit(foundation::UNIT_MILLIMETERS, 2));
  framework::CEventTarget noPopup;
  // "&More units..." of the display's popup, and centimetres double-clicked in the dialog.
  m_ribbon.DispatchEvent(DIMRIBBON_UNIT_DISPLAY, framework::EVT_EXECUTE, nullptr, &noPopup);
  // The script has to be in place before run(), because the modal dialog does not return until
  // something closes it.
  dialogs::test::Script() = [](HWND dialog) {
    HWND list = GetDlgItem(dialog, dialogs::AVAILUNITS_LIST);
    // Searching from -1 covers the list from its first entry, and a missing unit gives a negative
    // result. Selecting this way notifies nobody, so the double-click that accepts the entry is
    // sent separately.
    ASSERT_GE(SendMessage(list, LB_SELECTSTRING, WPARAM(-1), LPARAM("centimeters")), 0);
    SendMessage(dialog, WM_COMMAND, dialogs::AVAILUNITS_LIST, MAKELONG(list, LBN_DBLCLK));
  };
  EXPECT_TRUE(run());
  const auto shown = m_ribbon.ShownUnit();
  EXPECT_EQ(shown.name, "centimeters");
  EXPECT_EQ(Units(),
            (std::vector<std::pair<std::string, int16_t>>{{"centimeters", 2}, {"centimeters", 2}}));
  EXPECT_EQ(m_history.Current()->nameId, kUndoDimensionStyleChange);
  // Cancel leaves every dimension as it is.
  m_ribbon.DispatchEvent(DIMRIBBON_UNIT_DISPLAY, framework::EVT_EXECUTE, nullptr, &noPopup);
  dialogs::test::Script() = [](HWND dialog) { dialogs::test::Press(dialog, IDCANCEL); };
  // The result is true after a cancel as well as after a pick, so it cannot tell the two apart.
  // Only the unchanged units show that nothing was applied.
  EXPECT_TRUE(run());
  EXPECT_EQ(Units(),
            (std::vector<std::pair<std::string, int16_t>>{{"centimeters", 2}, {"centimeters", 2}}));
  foundation::GetUnitRegistry().Reset();
}

TEST_F(DimensionRibbonTest, WithNoDimensionSelectedTheApplicationsSettingsChangeWithoutUndo) {
  document::CDimensionUnitSettings& settings = document::DimensionUnitSettings();
  settings.SetUnit(Unit(foundation::UNIT_CENTIMETERS, 1), nullptr);
  Show();
  Select(new document::CGroupSymbol(new document::CRectShape({0, 0, 100, 100})));
  // The rectangle is selected but is no dimension, so the summary stays empty and the ribbon shows
  // the application's unit instead: centimeters with 1 decimal.
  EXPECT_EQ(m_ribbon.SummaryFlags(), 0);
  EXPECT_EQ(m_ribbon.ShownUnit().name, "centimeters");
  EXPECT_EQ(Shown(), 1);
  int told = 0;
  struct Counter : foundation::CStateListener {
    int* count;
    void OnChange(foundation::CStateContext*) override { ++*count; }
  } counter;
  counter.count = &told;
  settings.AddListener(&counter);
  PickDecimals(3);
  // The counter is a local object while the settings outlive the test, so it must be taken off the
  // list before it goes out of scope.
  settings.RemoveListener(&counter);
  EXPECT_EQ(settings.Unit().name, "centimeters");
  EXPECT_EQ(settings.Unit().decimals, 3);
  // The number of decimals is held twice, in the unit and as the precision of the text format, and
  // a pick has to keep the two equal.
  EXPECT_EQ(settings.settings.format.precision, 3);
  // Both values change under one notification, so a listener is told once for each pick.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(m_history.Current(), nullptr);
}

TEST_F(DimensionRibbonTest, BadUnitsFromFilesShowNoEntry) {
  Show();
  // The picker ends at 4 decimals, so 9 has no entry to show. The dimension still counts as
  // selected, with nothing differing.
  foundation::UnitDef odd = Unit(foundation::UNIT_INCHES, 9);
  odd.name = "cubits";
  AddDimension(odd);
  EXPECT_EQ(m_ribbon.SummaryFlags(), DIMSUMMARY_SELECTED);
  EXPECT_EQ(Shown(), -1);
  PickDecimals(0);
  // A pick replaces the decimals even of a unit with an unfamiliar name, and the name is kept.
  EXPECT_EQ(Units(), (std::vector<std::pair<std::string, int16_t>>{{"cubits", 0}}));
}

TEST_F(DimensionRibbonTest, ThePickerUsesTheDecimalSeparator) {
  // Takes effect before the ribbon opens, so that the picker's entries are made with the comma.
  foundation::ScopedIntl comma({{"sDecimal", ","}});
  Show();
  std::vector<std::string> entries;
  for (int i = 0; i < SendMessage(Picker(), CB_GETCOUNT, 0, 0); ++i) {
    // CB_GETLBTEXT is given no buffer size. The longest expected entry has six characters and its
    // terminator, well within 32.
    char text[32] = {};
    SendMessage(Picker(), CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    entries.push_back(text);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"x", "x,x", "x,xx", "x,xxx", "x,xxxx"}));
}

TEST_F(DimensionRibbonTest, TheOptionBoxesAndTheLineEndsFollowTheirContexts) {
  Show();
  HWND first = GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_FIRST_OPTION);
  HWND second = GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_SECOND_OPTION);
  EXPECT_EQ(SendMessage(first, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), BST_CHECKED);
  document::SecondDimensionOption().state = document::DIMOPTION_UNAVAILABLE;
  // The state is a plain field and writing it tells nobody. Without the notification the box would
  // keep its old look.
  document::SecondDimensionOption().NotifyChange(nullptr);
  EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_FALSE(IsWindowEnabled(second));
  // A click on the first box switches the option, and the box follows it.
  SendMessage(m_ribbon.m_hWnd, WM_COMMAND, DIMRIBBON_FIRST_OPTION, MAKELONG(first, BN_CLICKED));
  EXPECT_EQ(document::DimensionUnitSettings().FirstOption() & document::DIMOPTION_ON, 0);
  // The first option also decides whether dimensions show their text, so switching it off has to
  // reach this setting as well.
  EXPECT_FALSE(document::DimensionUnitSettings().settings.showText);
  EXPECT_EQ(SendMessage(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // A click on an option marked as not applying makes it apply again, switched off, and its
  // box is enabled; the next click switches it on.
  const struct {
    uint8_t before, after;
    BOOL enabled;
  } clicks[] = {{document::DIMOPTION_UNAVAILABLE, 0, TRUE},
                {document::DIMOPTION_UNAVAILABLE | document::DIMOPTION_ON, 0, TRUE},
                {0, document::DIMOPTION_ON, TRUE}};
  for (const auto& c : clicks) {
    document::SecondDimensionOption().state = c.before;
    document::SecondDimensionOption().NotifyChange(nullptr);
    SendMessage(m_ribbon.m_hWnd, WM_COMMAND, DIMRIBBON_SECOND_OPTION, MAKELONG(second, BN_CLICKED));
    // The state is an eight-bit value that a stream would print as a character, hence the cast to
    // int in the message.
    EXPECT_EQ(document::SecondDimensionOption().state, c.after) << int(c.before);
    EXPECT_EQ(IsWindowEnabled(second), c.enabled) << int(c.before);
    EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), c.after ? BST_CHECKED : BST_UNCHECKED);
  }
  document::DimensionUnitSettings().SetFirstOption(document::DIMOPTION_UNAVAILABLE, nullptr);
  SendMessage(m_ribbon.m_hWnd, WM_COMMAND, DIMRIBBON_FIRST_OPTION, MAKELONG(first, BN_CLICKED));
  EXPECT_EQ(document::DimensionUnitSettings().FirstOption(), 0);
  EXPECT_TRUE(IsWindowEnabled(first));
  // The set-up gave dimension lines arrows at both ends; a change of them becomes the
  // current line ends.
  const auto* arrows = document::DimensionLineEnds().GetObjectAs<graphics::CShapeLineEnds>();
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->start.shape, 1);
  EXPECT_EQ(arrows->end.shape, 1);
  const graphics::CShapeLineEnds other(3, 0);
  document::DimensionLineEnds().SetObjectClone<graphics::CLineEnds>(&other, nullptr);
  // Nothing here sets the current line ends directly; the start shape 3 arrives through the change
  // of the dimension line ends.
  const auto* current = foundation::CurrentLineEndsHolder().GetObjectAs<graphics::CShapeLineEnds>();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->start.shape, 3);
}

// A dimension tool becoming current refreshes the ribbon's controls from their commands (the
// tool list's refresh): the option boxes keep showing their options and the unit controls stay
// usable while a drawing is open.
TEST_F(DimensionRibbonTest, ARefreshFromTheCommandsKeepsTheOptionsAndTheUnitControls) {
  Show();
  HWND first = GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_FIRST_OPTION);
  HWND second = GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_SECOND_OPTION);
  const struct {
    uint8_t first, second;
  } cases[] = {{document::DIMOPTION_ON, document::DIMOPTION_ON},
               {0, document::DIMOPTION_ON},
               {document::DIMOPTION_UNAVAILABLE, 0},
               {document::DIMOPTION_ON, document::DIMOPTION_UNAVAILABLE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    document::DimensionUnitSettings().SetFirstOption(c.first, nullptr);
    document::SecondDimensionOption().state = c.second;
    document::SecondDimensionOption().NotifyChange(nullptr);
    // The notifications have already set the boxes. The refresh asks the commands again and must
    // leave the boxes as they are.
    dialogs::UpdateControlsFromCommands(m_ribbon);
    for (const auto& [box, state] : {std::pair{first, c.first}, std::pair{second, c.second}}) {
      // The two bits are independent: the on bit decides the check mark and the unavailable bit
      // decides whether the box is enabled. For {on, unavailable} the first box is checked and
      // enabled, the second unchecked and disabled.
      EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0),
                (state & document::DIMOPTION_ON) ? BST_CHECKED : BST_UNCHECKED);
      EXPECT_EQ(IsWindowEnabled(box) != 0, !(state & document::DIMOPTION_UNAVAILABLE));
    }
    for (uint16_t id : {DIMRIBBON_UNIT_DISPLAY, DIMRIBBON_DECIMALS})
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_ribbon.m_hWnd, id))) << id;
  }
  // With no active view there is no open drawing, so the same refresh must now disable the unit
  // controls.
  document::SetActiveView(nullptr);
  dialogs::UpdateControlsFromCommands(m_ribbon);
  for (uint16_t id : {DIMRIBBON_UNIT_DISPLAY, DIMRIBBON_DECIMALS})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_ribbon.m_hWnd, id))) << id;
  document::SetActiveView(&view);
}

TEST_F(DimensionRibbonTest, TheButtonShowsAndHidesTheRibbon) {
  EXPECT_EQ(m_ribbon.HandleEvent(kDimensionRibbonCommand, framework::EVT_QUERY, nullptr, nullptr),
            1);
  document::SetActiveView(nullptr);
  // The ribbon can be opened only while a view is active, so the view is put back before Show.
  EXPECT_EQ(m_ribbon.HandleEvent(kDimensionRibbonCommand, framework::EVT_QUERY, nullptr, nullptr),
            0);
  document::SetActiveView(&view);
  Show();
  EXPECT_EQ(
      m_ribbon.HandleEvent(kDimensionRibbonCommand, framework::EVT_QUERY_CHECKED, nullptr, nullptr),
      1);
  EXPECT_EQ(GetParent(m_ribbon.m_hWnd), m_main);
  // Without the main frame's commands the tool buttons and the line ends are disabled; the
  // unit and decimals controls need the open drawing.
  for (uint16_t id : {5120, 5121, 5122, int(DIMRIBBON_LINE_ENDS)})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_ribbon.m_hWnd, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_DECIMALS)));
  document::SetActiveView(nullptr);
  // Changing the active view is followed by a selection notification, and that is what the ribbon
  // reacts to here, without a refresh from the commands.
  framework::SelectionContext().NotifyChange(nullptr);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_DECIMALS)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_ribbon.m_hWnd, DIMRIBBON_UNIT_DISPLAY)));
  document::SetActiveView(&view);
  ASSERT_EQ(m_ribbon.HandleEvent(kDimensionRibbonCommand, framework::EVT_EXECUTE, nullptr, nullptr),
            1);
  // The handle is cleared along with the window, and the teardown relies on that to avoid toggling
  // the ribbon open again.
  EXPECT_EQ(m_ribbon.m_hWnd, HWND(0));
  // Gone, it follows nothing.
  EXPECT_EQ(framework::SelectionContext().Listeners().size(), 0u);
}

TEST_F(DimensionRibbonTest, LooksAsItShouldWithAMixedSelection) {
  // The units agree in name but not in decimals, so the picture shows the picker without an entry.
  Show();
  AddDimension(Unit(foundation::UNIT_MILLIMETERS, 2));
  AddDimension(Unit(foundation::UNIT_MILLIMETERS, 3));
  SetWindowPos(m_main, 0, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(m_main, SW_SHOW);
  // The picture is read from the screen, so the pending paint messages have to be handled first.
  testkit::PumpMessages();
  RECT r;
  GetWindowRect(m_ribbon.m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/tools/dimensionribbon.png"),
            "");
}

}  // namespace
}  // namespace tools
