// Fitting a text to a path: the settings read from drawings, the preset positions, the ends
// of an open path, the pressed states of the tool's commands, and in the running program Text
// To Path on a typed text and a path with Tab, the position buttons, Remove Curve and undo.
#include "tools/textpathfit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/editcommands.h"
#include "app/textribbon.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/textsymbol.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "tools/choosepositiondialog.h"
#include "tools/pathtools.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/textpathtool.h"

namespace tools {
namespace {

using geometry::PointL;

// Each stored field is judged by itself: a bad one is replaced or clamped without touching its
// neighbours, and a set of values already in range comes back unchanged.
TEST(TextPathFitValues, StoredValuesOutOfRangeAreTakenAsNoneOrClamped) {
  struct Case {
    TextPathFit in;
    TextPathFit out;
  };
  // The arguments follow the order orientation, offset, justification, placement, point,
  // direction, point index; most are plain integers, so a swapped pair in a row would still
  // compile.
  const auto fit = [](uint16_t orient, int16_t offset, uint16_t justify, uint16_t place,
                      PointL point, uint16_t direction, int16_t index) {
    TextPathFit f;
    f.orientation = orient;
    f.offset = offset;
    f.justification = justify;
    f.placement = place;
    f.point = point;
    f.direction = direction;
    f.pointIndex = index;
    return f;
  };
  // In the second row orientation 7 becomes 16, offset 900 is clamped to 500, justification 9
  // becomes 2, placement 2 becomes 0, direction 5 becomes 1 and index -4 becomes 0. Its point is
  // dropped to {0, 0} for a y of 32767, while the third row keeps {-1, 32766}. That row also shows
  // the lower offset limit: -80 becomes -50.
  const Case cases[] = {
      {fit(32, 20, 1, 1, {5, 6}, 0, 3), fit(32, 20, 1, 1, {5, 6}, 0, 3)},
      {fit(7, 900, 9, 2, {-1, 32767}, 5, -4), fit(16, 500, 2, 0, {0, 0}, 1, 0)},
      {fit(0, -80, 0, 3, {-1, 32766}, 1, 0), fit(0, -50, 0, 3, {-1, 32766}, 1, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizeTextPathFit(c.in), c.out);
}

TEST(TextPathFitValues, PresetsCyclesAndCursors) {
  struct Preset {
    uint8_t lowByte;
    uint16_t justification, direction, placement;
  };
  // The rows sample the ends of the preset runs: 1 to 8 are centred and forward, 9 to 16 centred
  // and reverse, 17 to 22 forward at an end, 23 to 28 reverse at an end. The last run is mirrored:
  // it opens with right justification and closes with left, where 17 opens with left and 22 closes
  // with right.
  const Preset presets[] = {
      {1, FITJUSTIFY_CENTRE, FITDIRECTION_FORWARD, FITPLACE_ABOVE},
      {8, FITJUSTIFY_CENTRE, FITDIRECTION_FORWARD, FITPLACE_BELOW},
      {9, FITJUSTIFY_CENTRE, FITDIRECTION_REVERSE, FITPLACE_ABOVE},
      {16, FITJUSTIFY_CENTRE, FITDIRECTION_REVERSE, FITPLACE_BELOW},
      {17, FITJUSTIFY_LEFT, FITDIRECTION_FORWARD, FITPLACE_ABOVE},
      {22, FITJUSTIFY_RIGHT, FITDIRECTION_FORWARD, FITPLACE_BELOW},
      {23, FITJUSTIFY_RIGHT, FITDIRECTION_REVERSE, FITPLACE_ABOVE},
      {28, FITJUSTIFY_LEFT, FITDIRECTION_REVERSE, FITPLACE_BELOW},
  };
  for (const Preset& p : presets) {
    // 99 is none of the expected values, so a preset that reports success without filling an
    // output fails the comparisons below.
    uint16_t j = 99, d = 99, pl = 99;
    ASSERT_TRUE(TextPathPreset(p.lowByte, j, d, pl)) << int(p.lowByte);
    EXPECT_EQ(j, p.justification) << int(p.lowByte);
    EXPECT_EQ(d, p.direction) << int(p.lowByte);
    EXPECT_EQ(pl, p.placement) << int(p.lowByte);
  }
  uint16_t j, d, pl;
  // 0 and 29 lie just outside the valid bytes 1 to 28. The outputs are not looked at here, as a
  // refused byte need not set them.
  EXPECT_FALSE(TextPathPreset(0, j, d, pl));
  EXPECT_FALSE(TextPathPreset(29, j, d, pl));
  // Three Tabs come back to where they began; each justification has its cursor and mark.
  for (uint16_t start : {FITJUSTIFY_LEFT, FITJUSTIFY_CENTRE, FITJUSTIFY_RIGHT})
    EXPECT_EQ(NextFitJustification(NextFitJustification(NextFitJustification(start))), start);
  // Coming back after three steps would also hold for a function that returns its argument or
  // cycles the other way. These two steps fix the order as left, centre, right, and with the loop
  // above that makes right lead to left.
  EXPECT_EQ(NextFitJustification(FITJUSTIFY_LEFT), FITJUSTIFY_CENTRE);
  EXPECT_EQ(NextFitJustification(FITJUSTIFY_CENTRE), FITJUSTIFY_RIGHT);
  EXPECT_EQ(FitCursorId(FITJUSTIFY_LEFT), 1063);
  EXPECT_EQ(FitCursorId(FITJUSTIFY_CENTRE), 1064);
  EXPECT_EQ(FitCursorId(FITJUSTIFY_RIGHT), 1065);
  EXPECT_EQ(FitFeedbackKind(FITJUSTIFY_RIGHT), 18);
}

// The start has to win outright: a tie counts as the other end being nearer. Both points go
// through the matrix first, so a mirrored view can reverse the answer for the same path.
TEST(TextPathFitValues, TheNearerEndIsOnlyStrictlyNearer) {
  const geometry::AffineMatrix identity = geometry::kIdentityMatrix;
  // Maps x to 1000 - x. The start at 10 lands on 990 and the end at 500 stays on 500, so the end
  // is the nearer one once the view is applied.
  const geometry::AffineMatrix flipped = {-1, 0, 0, 1, 1000, 0};
  EXPECT_TRUE(IsPathStartLeft({10, 10}, {500, 10}, identity));
  EXPECT_FALSE(IsPathStartLeft({500, 10}, {10, 10}, identity));
  // Going by x alone, 10 against 40 would make the start the nearer. The two points are each
  // other's mirror in x and y, so they tie only because both coordinates count.
  EXPECT_FALSE(IsPathStartLeft({10, 40}, {40, 10}, identity)) << "equal estimates";
  EXPECT_FALSE(IsPathStartLeft({10, 10}, {500, 10}, flipped)) << "judged on the screen";
}

class TextPathFitProgram : public testing::TextToolsProgram {
 protected:
  // A typed text and an open path, both selected, then Text To Path.
  void FitTypedText(std::vector<PointL> path, bool closed = false) {
    // The text comes from real typing and is finished by leaving the typing tool, so it is an
    // ordinary text symbol of the layer before the path is added.
    StartTyping(60, 60);
    Type("along");
    Leave();
    framework::CToolView* view = framework::GetActiveToolView();
    auto* shape = new document::CPathShape(0, path.data(), int32_t(path.size()), 0);
    // For a closed path the caller repeats the first point at the end, so that the ends meet here;
    // without this call the shape would go in as built, with no closed mark asked for.
    if (closed) MarkClosedIfEndsMeet(*shape);
    // The group symbol wraps the shape, and hold keeps a reference to it while it is inserted and
    // fitted. m_path takes no reference, so after this helper returns it relies on the layer
    // keeping the symbol.
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(shape);
    foundation::SharedRef<document::CSymbol> hold(symbol);
    Layer().InsertSharedInList(nullptr, symbol);
    m_path = symbol;
    Command(app::EDIT_SELECT_ALL);
    // Exactly two selected symbols, the text and the path, show that nothing else on the layer can
    // be mistaken for either of them when the command picks its text and its path.
    ASSERT_EQ(document::CountSelected(view->selection), 2u);
    ASSERT_TRUE(CanFitTextToPath());
    Command(CMD_TEXT_TO_PATH_FIT);
    ASSERT_TRUE(IsTextPathToolCurrent());
  }
  static CTextPathTool& Tool() { return *ProgramTextPathTool(); }
  // Looks the block up afresh through the text the tool holds at that moment. Tests that undo or
  // detach keep the symbol pointer instead and go from there.
  static const text::CTextBlock* FittedBlock() {
    return text::AsTextBlock(document::GetSymbolTextBlock(Tool().FitText()));
  }
  const document::CSymbol* m_path = nullptr;
};

// The fit is recorded as a single alignment step, so one Undo gives back a plain text and one Redo
// the path text.
TEST_F(TextPathFitProgram, TextToPathLaysTheTextAlongThePathAsOneUndoStep) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  ASSERT_NE(FittedBlock(), nullptr);
  EXPECT_TRUE(FittedBlock()->IsPathText());
  EXPECT_EQ(Tool().FitPath(), m_path);
  // The default fit: centred, above, forward, rotated, at the path's top middle.
  EXPECT_EQ(Tool().FitSettings().justification, FITJUSTIFY_CENTRE);
  EXPECT_EQ(FitFeedbackKind(Tool().FitSettings().justification), 17);
  EXPECT_EQ(History().Current()->nameId, document::UNDO_ALIGNMENT);
  // Taken before the undo, so that the checks after it read the text symbol itself, whatever the
  // tool holds by then.
  const document::CSymbol* textSymbol = Tool().FitText();
  Command(app::EDIT_UNDO);
  EXPECT_FALSE(text::AsTextBlock(document::GetSymbolTextBlock(textSymbol))->IsPathText());
  Command(app::EDIT_REDO);
  EXPECT_TRUE(text::AsTextBlock(document::GetSymbolTextBlock(textSymbol))->IsPathText());
}

// The text ribbon shows the Path Fit panel while the tool fits a text, and its font panel
// again as soon as another tool takes over.
TEST_F(TextPathFitProgram, TheTextRibbonsPanelFollowsTheTool) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  app::CTextRibbon* ribbon = app::GetTextRibbon();
  ASSERT_NE(ribbon, nullptr);
  ASSERT_TRUE(ribbon->IsShown());
  EXPECT_TRUE(ribbon->PathPanelShown());
  // No messages are pumped between this call and the checks, so the panel has to change within the
  // tool switch itself and not in a later repaint or idle pass.
  framework::GetActiveToolView()->RestoreDefaultTool();
  EXPECT_FALSE(IsTextPathToolCurrent());
  EXPECT_FALSE(ribbon->PathPanelShown());
}

TEST_F(TextPathFitProgram, ThreeTabReleasesReturnToTheFirstJustification) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  const uint16_t start = Tool().FitSettings().justification;
  std::vector<uint16_t> seen;
  for (int i = 0; i < 3; ++i) {
    // Only one of the two key messages may advance the justification. From centre, one step per
    // Tab gives right, left, centre; if press and release both advanced it, the list would read
    // left, right, centre and still end where it began, which is why each stop is recorded.
    Tool().OnKey(ViewWindow(), WM_KEYDOWN, VK_TAB, 1, 0);
    Tool().OnKey(ViewWindow(), WM_KEYUP, VK_TAB, 1, 0);
    seen.push_back(Tool().FitSettings().justification);
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{FITJUSTIFY_RIGHT, FITJUSTIFY_LEFT, FITJUSTIFY_CENTRE}));
  EXPECT_EQ(Tool().FitSettings().justification, start);
  // PanelPress(0) names the pressed button of the justification group; index 1, used further down,
  // names the one for the placement.
  EXPECT_EQ(Tool().PanelPress(0), FITPANEL_CENTRE);
  EXPECT_TRUE(FittedBlock()->IsPathText());
}

// With the direction reversed the text runs towards the path's start, so a text lying along the
// path from there has its end at that point. The same end therefore goes with left justification
// when forward and with right when reverse.
TEST_F(TextPathFitProgram, AReverseRowsFirstButtonTakesTheNearerEndWithRightJustification) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  const document::CSymbol* textSymbol = Tool().FitText();
  // Forward above, first button; reverse above, first button.
  ASSERT_EQ(ChooseTextPathPosition(FITPOS_OPEN_FIRST), 1);
  const PointL forward = Tool().KeptPoint();
  EXPECT_EQ(Tool().FitSettings().justification, FITJUSTIFY_LEFT);
  // Six buttons on is the first reverse one: the forward buttons for three justifications, above
  // and below, come before it. The kept point must stay at {200, 600} although the justification
  // changes.
  ASSERT_EQ(ChooseTextPathPosition(FITPOS_OPEN_FIRST + 6), 1);
  EXPECT_EQ(Tool().KeptPoint(), forward);
  EXPECT_EQ(Tool().FitSettings().justification, FITJUSTIFY_RIGHT);
  EXPECT_EQ(Tool().FitSettings().direction, FITDIRECTION_REVERSE);
  EXPECT_EQ(forward, (PointL{200, 600}));
  // Each choice is an undo step of its own: undo takes the text back to the forward one.
  Command(app::EDIT_UNDO);
  // Read from the text symbol and not from the tool's settings, because it is the stored fit that
  // undo has to bring back.
  EXPECT_EQ(ReadTextPathFit(textSymbol).justification, FITJUSTIFY_LEFT);
  EXPECT_EQ(ReadTextPathFit(textSymbol).direction, FITDIRECTION_FORWARD);
  // No position, or no position button: nothing.
  EXPECT_EQ(ChooseTextPathPosition(12700), 0);
  EXPECT_EQ(ChooseTextPathPosition(FITPOS_OPEN_LAST + 1), 0);
}

TEST_F(TextPathFitProgram, AClosedPathsRowGoesTopBottomLeftAndRight) {
  FitTypedText({{200, 200}, {800, 200}, {800, 600}, {200, 600}, {200, 200}}, true);
  // The closed positions are chosen from a row of their own, so the tool must first have
  // recognised the path as closed.
  ASSERT_NE(Tool().FitFlags() & FITFLAG_CLOSED_PATH, 0);
  // The expected points come from the symbol's own bounds. If these match the drawn rectangle, the
  // row runs (500, 200), (500, 600), (200, 400), (800, 400), with y growing downwards.
  const geometry::BoundsL b = m_path->GetBounds();
  const PointL expected[] = {{(b.left + b.right) / 2, b.top},
                             {(b.left + b.right) / 2, b.bottom},
                             {b.left, (b.top + b.bottom) / 2},
                             {b.right, (b.top + b.bottom) / 2}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(ChooseTextPathPosition(uint16_t(FITPOS_CLOSED_FIRST + i)), 1) << i;
    // The tolerance of 2 units leaves room for rounding in the midpoints and in placing the point
    // on the path.
    EXPECT_NEAR(Tool().KeptPoint().x, expected[i].x, 2) << i;
    EXPECT_NEAR(Tool().KeptPoint().y, expected[i].y, 2) << i;
    EXPECT_EQ(Tool().FitSettings().justification, FITJUSTIFY_CENTRE) << i;
  }
}

// A placement set to above or below decides the pressed button by itself. With placement by offset
// the number decides: under 50 is above, over 50 is below, and exactly 50 shows both pressed.
TEST_F(TextPathFitProgram, AboveAndBelowFollowThePlacementAndForThreeTheOffset) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  struct Case {
    uint16_t placement;
    int16_t offset;
    int16_t above, below;
  };
  const Case cases[] = {{FITPLACE_ABOVE, 0, 1, 0},
                        {FITPLACE_BELOW, 80, 0, 1},
                        {FITPLACE_BY_OFFSET, 50, 1, 1},
                        {FITPLACE_BY_OFFSET, 40, 1, 0},
                        {FITPLACE_BY_OFFSET, 60, 0, 1}};
  for (const Case& c : cases) {
    // FitSettings gives access to the tool's own settings, so each case is set up directly,
    // without going through a command or the panel.
    Tool().FitSettings().placement = c.placement;
    Tool().FitSettings().offset = c.offset;
    // With 1 as its second argument the command is only queried and returns whether its button is
    // pressed; with 0, as after the loop, it is carried out and returns 1 when done.
    EXPECT_EQ(ExecuteTextPathCommand(FITCMD_ABOVE, 1, Tool()), c.above) << c.offset;
    EXPECT_EQ(ExecuteTextPathCommand(FITCMD_BELOW, 1, Tool()), c.below) << c.offset;
  }
  // Below acts through the panel: the placement follows.
  ASSERT_EQ(ExecuteTextPathCommand(FITCMD_BELOW, 0, Tool()), 1);
  EXPECT_EQ(Tool().FitSettings().placement, FITPLACE_BELOW);
  EXPECT_EQ(Tool().PanelPress(1), FITPANEL_BELOW);
}

TEST_F(TextPathFitProgram, RemoveCurveDetachesOnlyAHeldTextAndUndoPutsItBack) {
  // No held text: nothing, and no undo step.
  const uint32_t before = History().RecordCount();
  EXPECT_EQ(RemoveTextFromCurve(), 0);
  EXPECT_EQ(History().RecordCount(), before);
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  const document::CSymbol* textSymbol = Tool().FitText();
  ASSERT_EQ(RemoveTextFromCurve(), 1);
  EXPECT_FALSE(text::AsTextBlock(document::GetSymbolTextBlock(textSymbol))->IsPathText());
  // The tool's flags record the removal, while the text block itself is no longer path text. The
  // two are checked separately because the tool and the document each keep their own state.
  EXPECT_NE(Tool().FitFlags() & FITFLAG_REMOVED, 0);
  EXPECT_EQ(History().Current()->nameId, document::UNDO_REMOVE_CURVE);
  Command(app::EDIT_UNDO);
  EXPECT_TRUE(text::AsTextBlock(document::GetSymbolTextBlock(textSymbol))->IsPathText());
}

// Built by hand and not through FitTypedText, since that helper demands that the path tool becomes
// current, which a refused path need not bring about.
TEST_F(TextPathFitProgram, AOnePointPathIsRefusedAndChangesNothing) {
  StartTyping(60, 60);
  Type("along");
  Leave();
  // Two points at the same place: the shape has a point count of 2 but no length for a text to run
  // along.
  const PointL one[] = {{300, 300}, {300, 300}};
  auto* symbol =
      foundation::TryNewShared<document::CGroupSymbol>(new document::CPathShape(0, one, 2, 0));
  foundation::SharedRef<document::CSymbol> hold(symbol);
  Layer().InsertSharedInList(nullptr, symbol);
  Command(app::EDIT_SELECT_ALL);
  const uint32_t before = History().RecordCount();
  Command(CMD_TEXT_TO_PATH_FIT);
  EXPECT_EQ(History().RecordCount(), before);
  // Walks the whole layer because no fitted text can be asked of the tool here. The path's symbol
  // yields no text block and is passed over.
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    const text::CTextBlock* block = text::AsTextBlock(document::GetSymbolTextBlock(n->data.Get()));
    if (block) {
      EXPECT_FALSE(block->IsPathText());
    }
  }
}

// The panel's buttons show the settings in use pressed, and Above and Below show the path and
// direction: pressing Reverse changes their pictures and back with Forward.
TEST_F(TextPathFitProgram, ThePanelShowsTheSettingsAndAboveAndBelowFollowTheDirection) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  app::CTextRibbon* ribbon = app::GetTextRibbon();
  ASSERT_TRUE(ribbon && ribbon->m_hWnd && ribbon->PathPanelShown());
  HWND panel = GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_PANEL);
  ASSERT_TRUE(panel);
  const auto picture = [&](uint16_t id) {
    HWND button = GetDlgItem(panel, id);
    // Paints whatever is still pending for the button first. The picture is read from the screen,
    // so without this it could show the state before the last change.
    UpdateWindow(button);
    RECT r;
    GetWindowRect(button, &r);
    return testkit::ScreenArea(r).pixels;
  };
  const auto pressed = [&](uint16_t id) {
    // The button answers this message with its state, and the mask drops the sixteenth bit, so
    // only the lower 15 bits are compared with 0 or 1.
    return SendMessage(GetDlgItem(panel, id), WM_USER + 0, 0, 0) & 0x7FFF;
  };
  const auto press = [&](uint16_t id) {
    HWND button = GetDlgItem(panel, id);
    RECT r;
    GetClientRect(button, &r);
    testkit::ClickClient(button, r.right / 2, r.bottom / 2);
    testkit::PumpMessages();
  };
  // Has the ribbon take over the current settings before the buttons are read, so that the states
  // below belong to this fit.
  ribbon->OnChange(nullptr);
  // A new fit: centre, above, forward, rotated.
  for (uint16_t id : {FITPANEL_CENTRE, FITPANEL_ABOVE, FITPANEL_FORWARD, FITPANEL_ROTATE})
    EXPECT_EQ(pressed(id), 1) << id;
  for (uint16_t id : {FITPANEL_LEFT, FITPANEL_RIGHT, FITPANEL_BELOW, FITPANEL_REVERSE,
                      FITPANEL_SKEW_VERTICAL, FITPANEL_NO_ROTATION})
    EXPECT_EQ(pressed(id), 0) << id;
  // Above stays pressed and Below unpressed throughout, so a later difference in their pictures
  // comes from the direction and not from the pressed state.
  const auto aboveForward = picture(FITPANEL_ABOVE), belowForward = picture(FITPANEL_BELOW);
  EXPECT_NE(aboveForward, belowForward);
  press(FITPANEL_REVERSE);
  EXPECT_EQ(Tool().FitSettings().direction, FITDIRECTION_REVERSE);
  ribbon->OnChange(nullptr);
  EXPECT_EQ(pressed(FITPANEL_REVERSE), 1);
  EXPECT_EQ(pressed(FITPANEL_FORWARD), 0);
  EXPECT_NE(picture(FITPANEL_ABOVE), aboveForward);
  EXPECT_NE(picture(FITPANEL_BELOW), belowForward);
  press(FITPANEL_FORWARD);
  EXPECT_EQ(picture(FITPANEL_ABOVE), aboveForward);
}

// The offset spinner's steps fit the text once they pause, one undo step for the run of them;
// a value committed fits at once.
TEST_F(TextPathFitProgram, OffsetStepsFitOnceTheyPauseAndACommittedValueAtOnce) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  app::CTextRibbon* ribbon = app::GetTextRibbon();
  ASSERT_TRUE(ribbon && ribbon->m_hWnd);
  HWND panel = GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_PANEL);
  HWND spinner = GetDlgItem(panel, FITPANEL_OFFSET);
  ASSERT_TRUE(spinner);
  EXPECT_EQ(SendMessage(spinner, WM_USER + 709, 0, 0), 0) << "the fit's offset shows";
  // Plays the spinner's part: it sets the value and then sends the panel the notification, with
  // the control's handle in the low word and the code in the high word. Code 0x301 stands for a
  // step and 0x300 for a committed value.
  const auto tell = [&](int value, uint16_t code) {
    SendMessage(spinner, WM_USER + 710, WPARAM(value), 0);
    SendMessage(panel, WM_COMMAND, FITPANEL_OFFSET, MAKELPARAM(spinner, code));
  };
  const uint32_t before = History().RecordCount();
  // Three steps in a row leave only a running timer behind; nothing reaches the history until it
  // fires.
  for (int value : {5, 10, 15}) tell(value, 0x301);
  EXPECT_EQ(History().RecordCount(), before) << "not while the steps go on";
  EXPECT_NE(Tool().RefitTimer(), 0u);
  // Moves the test clock 50 past the delay and then pumps, as the refit happens when the timer's
  // message is handled. The single new step holds the last value, 15, and the timer is gone.
  platform::ClockAdvance(kTextPathRefitDelay + 50);
  testkit::PumpMessages();
  EXPECT_EQ(Tool().RefitTimer(), 0u);
  EXPECT_EQ(History().RecordCount(), before + 1);
  EXPECT_EQ(ReadTextPathFit(Tool().FitText()).offset, 15);
  // A value typed and committed: at once, clamped.
  tell(900, 0x300);
  // Neither the clock is moved nor messages pumped here, so the refit must happen within the
  // notification. 900 is stored as 500, the upper limit.
  EXPECT_EQ(History().RecordCount(), before + 2);
  EXPECT_EQ(ReadTextPathFit(Tool().FitText()).offset, 500);
}

// While the tool fits a text, the ribbon's Path Fit panel shows; each of its buttons has its
// hint in the hint library.
TEST_F(TextPathFitProgram, ThePathFitPanelsButtonsHaveTheirHints) {
  // 0x8000 keeps the system from opening its own message box if the library file is not found,
  // which would stop the run waiting for a user. The previous mode is put back right after
  // loading.
  const UINT mode = SetErrorMode(0x8000);
  const HINSTANCE library = LoadLibrary("CARVETH.DLL");
  SetErrorMode(mode);
  // LoadLibrary reports failure here by a value below 32 and not just by zero.
  ASSERT_GE(library, HINSTANCE(32));
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  app::CTextRibbon* ribbon = app::GetTextRibbon();
  ASSERT_TRUE(ribbon && ribbon->m_hWnd && ribbon->PathPanelShown());
  HWND panel = GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_PANEL);
  ASSERT_TRUE(panel && IsWindowVisible(panel));
  const struct {
    uint16_t id;
    const char* hint;
  } cases[] = {
      {FITPANEL_LEFT, "Left Align~Start the text at the alignment point."},
      {FITPANEL_CENTRE, "Center Align~Center the text on the alignment point."},
      {FITPANEL_RIGHT, "Right Align~End the text at the alignment point."},
      {FITPANEL_ABOVE, "Above Path~Place the text on the outside or top of the curve."},
      {FITPANEL_BELOW, "Below Path~Place the text on the inside or bottom of the curve."},
      {FITPANEL_OFFSET,
       "Offset Percentage~Change the offset above or below the curve by a "
       "percentage ranging from -50% to 500%."},
      {FITPANEL_REVERSE,
       "Reverse~Characters are positioned left to right from the alignment point."},
      {FITPANEL_FORWARD,
       "Forward~Characters are positioned right to left from the alignment point."},
      {FITPANEL_ROTATE, "Rotate~Rotate the character along the curve."},
      {FITPANEL_SKEW_VERTICAL, "Skew Vert~Skew the characters along the curve vertically."},
      {FITPANEL_SKEW_HORIZONTAL, "Skew Horz~Skew the characters along the curve horizontally."},
      {FITPANEL_NO_ROTATION, "No Rotation~Place the characters along the curve without rotation."},
  };
  for (const auto& c : cases) {
    // The high word of the answer is the string's number in the hint library. If it is zero
    // nothing is loaded, text stays empty and the comparison fails with the button's id.
    const DWORD found = QMGETHELPHINT(ribbon->m_hWnd, c.id);
    char text[256] = {};
    if (HIWORD(found)) LoadString(library, HIWORD(found), text, sizeof text);
    EXPECT_STREQ(text, c.hint) << c.id;
  }
  FreeLibrary(library);
}

// The Choose Position dialog drops from the ribbon's button as a menu does: the desktop owns
// its run and is told when it waits for the user, and the step below acts then, as the user
// would.
std::function<void(HWND)> g_idleStep;
// The desktop window's procedure before it was replaced; messages are passed on to it, and it is
// put back after each run.
WNDPROC g_desktopProc = nullptr;
// A modal dialog sends WM_ENTERIDLE to its owner when its queue is empty. That is the moment a
// test can act on the open dialog, because the click that opened it does not return to the test
// until the dialog ends.
LRESULT CALLBACK IdleStepProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && wp == MSGF_DIALOGBOX && g_idleStep) {
    // The step is moved out and cleared before it runs, so it acts once per dialog. Its clicks can
    // make the dialog go idle again, and a step still set would then be entered a second time.
    auto step = std::move(g_idleStep);
    g_idleStep = nullptr;
    step(HWND(LOWORD(lp)));
  }
  return CallWindowProc(g_desktopProc, hwnd, msg, wp, lp);
}

TEST_F(TextPathFitProgram, ThePathFitButtonsDialogPlacesTheTextAsOneUndoStep) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  const document::CSymbol* textSymbol = Tool().FitText();
  ASSERT_EQ(ReadTextPathFit(textSymbol).justification, FITJUSTIFY_CENTRE);
  app::CTextRibbon* ribbon = app::GetTextRibbon();
  ASSERT_TRUE(ribbon && ribbon->m_hWnd && ribbon->IsShown());
  HWND button = GetDlgItem(ribbon->m_hWnd, app::TEXTRIBBON_PATH_FIT);
  ASSERT_TRUE(button);
  ASSERT_TRUE(IsWindowEnabled(button));
  HWND shown = 0;
  // These starting values are the opposite of what is expected, so a step that never ran cannot
  // pass for one that found everything right.
  bool pickEnabled = true;
  std::string picture = "not taken";
  // Whatever has to be known about the dialog is gathered here, while it is open. The step refers
  // to this test's local variables, so it must be cleared before the test returns.
  g_idleStep = [&](HWND dialog) {
    shown = dialog;
    pickEnabled = IsWindowEnabled(GetDlgItem(dialog, CHOOSEPOS_PICK)) != 0;
    RECT r;
    GetWindowRect(dialog, &r);
    // An empty string means the dialog matches the reference picture; otherwise the text says what
    // differs.
    picture = testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA + "/text/chooseposition.png");
    // The first button of the upper row: forward, above, from the nearer end. The dialog's
    // run takes the click.
    if (HWND first = GetDlgItem(dialog, FITPOS_OPEN_FIRST)) testkit::ClickClient(first, 4, 4);
  };
  HWND desktop = GetDesktopWindow();
  g_desktopProc = WNDPROC(SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(&IdleStepProc)));
  ASSERT_TRUE(g_desktopProc);
  testkit::ClickClient(button, 4, 4);
  Settle();
  // The procedure is restored and the step cleared before the results are asserted, so a failed
  // assertion cannot leave the desktop calling into this test's variables.
  SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(g_desktopProc));
  g_idleStep = nullptr;
  ASSERT_TRUE(shown) << "the dialog did not open";
  EXPECT_EQ(picture, "");
  // The path-fit tool was current, so Choose Position stays off.
  EXPECT_FALSE(pickEnabled);
  EXPECT_EQ(GetChoosePositionDialog()->TemplateId(), kChoosePositionOpen);
  EXPECT_EQ(ReadTextPathFit(textSymbol).justification, FITJUSTIFY_LEFT);
  EXPECT_EQ(Tool().KeptPoint(), (PointL{200, 600}));
  // One undo step takes the choice back; redo places the text there again.
  Command(app::EDIT_UNDO);
  EXPECT_EQ(ReadTextPathFit(textSymbol).justification, FITJUSTIFY_CENTRE);
  EXPECT_TRUE(text::AsTextBlock(document::GetSymbolTextBlock(textSymbol))->IsPathText());
  // The tool stays, holding its text, across both steps.
  EXPECT_TRUE(framework::IsCurrentTool(&Tool()));
  EXPECT_EQ(Tool().FitText(), textSymbol);
  Command(app::EDIT_REDO);
  EXPECT_EQ(ReadTextPathFit(textSymbol).justification, FITJUSTIFY_LEFT);
  EXPECT_TRUE(framework::IsCurrentTool(&Tool()));
  EXPECT_EQ(Tool().FitText(), textSymbol);
}

// The right button drops the tool's menu at the pointer while it fits a text: its buttons show
// the fit's settings pressed, and the one used acts on the fit as the tool's command does,
// the tool staying current with its text.
TEST_F(TextPathFitProgram, TheRightButtonDropsTheToolsMenuWhoseButtonsChangeTheFit) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  const document::CSymbol* textSymbol = Tool().FitText();
  ASSERT_EQ(ReadTextPathFit(textSymbol).justification, FITJUSTIFY_CENTRE);
  HWND view = ViewWindow();
  RECT client;
  GetClientRect(view, &client);
  const POINT at = testkit::ClientPoint(view, client.right / 2, client.bottom / 2);
  const auto pressed = [](HWND dialog, uint16_t id) {
    return SendMessage(GetDlgItem(dialog, id), WM_USER + 0, 0, 0) & 0x7FFF;
  };
  struct Step {
    uint16_t button;
    std::vector<uint16_t> pressedBefore;
  };
  // The second step expects Right pressed in place of Centre, which holds only if the first menu's
  // click really changed the fit and the new menu reads it.
  const Step steps[] = {{FITCMD_RIGHT, {FITCMD_CENTRE, FITCMD_ABOVE, FITCMD_FORWARD}},
                        {FITCMD_BACKWARD, {FITCMD_RIGHT, FITCMD_ABOVE, FITCMD_FORWARD}}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    HWND shown = 0;
    std::vector<uint16_t> seen;
    std::string picture = "not taken";
    POINT corner{};
    g_idleStep = [&](HWND dialog) {
      shown = dialog;
      // Goes through the whole run of button ids, so a button pressed against expectation is
      // caught too. The expected lists must be in ascending id order to match.
      for (uint16_t id = FITCMD_LEFT; id <= FITCMD_BACKWARD; ++id)
        if (pressed(dialog, id)) seen.push_back(id);
      RECT r;
      GetWindowRect(dialog, &r);
      corner = {r.left, r.top};
      // Compared only the first time, since the reference shows the default settings and the
      // second menu has a different button pressed.
      if (i == 0)
        picture = testkit::CompareWithReference(testkit::ScreenArea(r),
                                                INKSTRA_TEST_DATA + "/text/textpathmenu.png");
      if (HWND button = GetDlgItem(dialog, steps[i].button)) testkit::ClickClient(button, 6, 6);
    };
    HWND desktop = GetDesktopWindow();
    g_desktopProc = WNDPROC(SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(&IdleStepProc)));
    ASSERT_TRUE(g_desktopProc);
    SetFocus(view);
    testkit::MouseMove(at.x, at.y);
    testkit::Click(at.x, at.y, 1);
    Settle();
    SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(g_desktopProc));
    g_idleStep = nullptr;
    ASSERT_TRUE(shown) << "the menu did not open";
    // The menu's top left corner must be exactly at the pointer; the middle of the view leaves it
    // room to open without being shifted.
    EXPECT_EQ(corner.x, at.x);
    EXPECT_EQ(corner.y, at.y);
    if (i == 0) {
      EXPECT_EQ(picture, "");
    }
    EXPECT_EQ(seen, steps[i].pressedBefore);
    ASSERT_TRUE(IsTextPathToolCurrent());
    EXPECT_EQ(Tool().FitText(), textSymbol);
  }
  // Both choices add up in the stored fit: the change of direction keeps the right justification
  // picked from the first menu.
  EXPECT_EQ(ReadTextPathFit(textSymbol).justification, FITJUSTIFY_RIGHT);
  EXPECT_EQ(ReadTextPathFit(textSymbol).direction, FITDIRECTION_REVERSE);
}

}  // namespace
}  // namespace tools
