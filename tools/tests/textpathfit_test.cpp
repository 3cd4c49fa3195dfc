// Fitting a text to a path: the settings read from drawings, the preset positions, the ends
// of an open path, the pressed states of the tool's commands, and in the running program Text
// To Path on a typed text and a path with Tab, the position buttons, Remove Curve and undo.
#include "tools/textpathfit.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/editcommands.h"
#include "app/textribbon.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/textsymbol.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/textpathtool.h"

namespace tools {
namespace {

using geometry::PointL;

TEST(TextPathFitValues, StoredValuesOutOfRangeAreTakenAsNoneOrClamped) {
  struct Case {
    TextPathFit in;
    TextPathFit out;
  };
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
    uint16_t j = 99, d = 99, pl = 99;
    ASSERT_TRUE(TextPathPreset(p.lowByte, j, d, pl)) << int(p.lowByte);
    EXPECT_EQ(j, p.justification) << int(p.lowByte);
    EXPECT_EQ(d, p.direction) << int(p.lowByte);
    EXPECT_EQ(pl, p.placement) << int(p.lowByte);
  }
  uint16_t j, d, pl;
  EXPECT_FALSE(TextPathPreset(0, j, d, pl));
  EXPECT_FALSE(TextPathPreset(29, j, d, pl));
  // Three Tabs come back to where they began; each justification has its cursor and mark.
  for (uint16_t start : {FITJUSTIFY_LEFT, FITJUSTIFY_CENTRE, FITJUSTIFY_RIGHT})
    EXPECT_EQ(NextFitJustification(NextFitJustification(NextFitJustification(start))), start);
  EXPECT_EQ(NextFitJustification(FITJUSTIFY_LEFT), FITJUSTIFY_CENTRE);
  EXPECT_EQ(NextFitJustification(FITJUSTIFY_CENTRE), FITJUSTIFY_RIGHT);
  EXPECT_EQ(FitCursorId(FITJUSTIFY_LEFT), 1063);
  EXPECT_EQ(FitCursorId(FITJUSTIFY_CENTRE), 1064);
  EXPECT_EQ(FitCursorId(FITJUSTIFY_RIGHT), 1065);
  EXPECT_EQ(FitFeedbackKind(FITJUSTIFY_RIGHT), 18);
}

TEST(TextPathFitValues, TheNearerEndIsOnlyStrictlyNearer) {
  const geometry::AffineMatrix identity = geometry::kIdentityMatrix;
  const geometry::AffineMatrix flipped = {-1, 0, 0, 1, 1000, 0};
  EXPECT_TRUE(IsPathStartLeft({10, 10}, {500, 10}, identity));
  EXPECT_FALSE(IsPathStartLeft({500, 10}, {10, 10}, identity));
  EXPECT_FALSE(IsPathStartLeft({10, 40}, {40, 10}, identity)) << "equal estimates";
  EXPECT_FALSE(IsPathStartLeft({10, 10}, {500, 10}, flipped)) << "judged on the screen";
}

class TextPathFitProgram : public testing::TextToolsProgram {
 protected:
  // A typed text and an open path, both selected, then Text To Path.
  void FitTypedText(std::vector<PointL> path) {
    StartTyping(60, 60);
    Type("along");
    Leave();
    framework::CToolView* view = framework::GetActiveToolView();
    auto* shape = new document::CPathShape(0, path.data(), int32_t(path.size()), 0);
    auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(shape);
    foundation::SharedRef<document::CSymbol> hold(symbol);
    Layer().InsertSharedInList(nullptr, symbol);
    m_path = symbol;
    Command(app::EDIT_SELECT_ALL);
    ASSERT_EQ(document::CountSelected(view->selection), 2u);
    ASSERT_TRUE(CanFitTextToPath());
    Command(CMD_TEXT_TO_PATH_FIT);
    ASSERT_TRUE(IsTextPathToolCurrent());
  }
  static CTextPathTool& Tool() { return *ProgramTextPathTool(); }
  static const text::CTextBlock* FittedBlock() {
    return text::AsTextBlock(document::GetSymbolTextBlock(Tool().FitText()));
  }
  const document::CSymbol* m_path = nullptr;
};

TEST_F(TextPathFitProgram, TextToPathLaysTheTextAlongThePathAsOneUndoStep) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  ASSERT_NE(FittedBlock(), nullptr);
  EXPECT_TRUE(FittedBlock()->IsPathText());
  EXPECT_EQ(Tool().FitPath(), m_path);
  // The default fit: centred, above, forward, rotated, at the path's top middle.
  EXPECT_EQ(Tool().FitSettings().justification, FITJUSTIFY_CENTRE);
  EXPECT_EQ(FitFeedbackKind(Tool().FitSettings().justification), 17);
  EXPECT_EQ(History().Current()->nameId, document::UNDO_ALIGNMENT);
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
  framework::GetActiveToolView()->RestoreDefaultTool();
  EXPECT_FALSE(IsTextPathToolCurrent());
  EXPECT_FALSE(ribbon->PathPanelShown());
}

TEST_F(TextPathFitProgram, ThreeTabReleasesReturnToTheFirstJustification) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  const uint16_t start = Tool().FitSettings().justification;
  std::vector<uint16_t> seen;
  for (int i = 0; i < 3; ++i) {
    Tool().OnKey(ViewWindow(), WM_KEYDOWN, VK_TAB, 1, 0);
    Tool().OnKey(ViewWindow(), WM_KEYUP, VK_TAB, 1, 0);
    seen.push_back(Tool().FitSettings().justification);
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{FITJUSTIFY_RIGHT, FITJUSTIFY_LEFT, FITJUSTIFY_CENTRE}));
  EXPECT_EQ(Tool().FitSettings().justification, start);
  EXPECT_EQ(Tool().PanelPress(0), FITPANEL_CENTRE);
  EXPECT_TRUE(FittedBlock()->IsPathText());
}

TEST_F(TextPathFitProgram, AReverseRowsFirstButtonTakesTheNearerEndWithRightJustification) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  // Forward above, first button; reverse above, first button.
  ASSERT_EQ(ChooseTextPathPosition(FITPOS_OPEN_FIRST), 1);
  const PointL forward = Tool().KeptPoint();
  EXPECT_EQ(Tool().FitSettings().justification, FITJUSTIFY_LEFT);
  ASSERT_EQ(ChooseTextPathPosition(FITPOS_OPEN_FIRST + 6), 1);
  EXPECT_EQ(Tool().KeptPoint(), forward);
  EXPECT_EQ(Tool().FitSettings().justification, FITJUSTIFY_RIGHT);
  EXPECT_EQ(Tool().FitSettings().direction, FITDIRECTION_REVERSE);
  EXPECT_EQ(forward, (PointL{200, 600}));
  // No position, or no position button: nothing.
  EXPECT_EQ(ChooseTextPathPosition(12700), 0);
  EXPECT_EQ(ChooseTextPathPosition(FITPOS_OPEN_LAST + 1), 0);
}

TEST_F(TextPathFitProgram, AboveAndBelowFollowThePlacementAndForThreeTheOffset) {
  FitTypedText({{200, 600}, {800, 300}, {1400, 600}});
  struct Case {
    uint16_t placement;
    int16_t offset;
    int16_t above, below;
  };
  const Case cases[] = {{FITPLACE_ABOVE, 0, 1, 0}, {FITPLACE_BELOW, 80, 0, 1},
                        {FITPLACE_BY_OFFSET, 50, 1, 1}, {FITPLACE_BY_OFFSET, 40, 1, 0},
                        {FITPLACE_BY_OFFSET, 60, 0, 1}};
  for (const Case& c : cases) {
    Tool().FitSettings().placement = c.placement;
    Tool().FitSettings().offset = c.offset;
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
  EXPECT_NE(Tool().FitFlags() & FITFLAG_REMOVED, 0);
  EXPECT_EQ(History().Current()->nameId, document::UNDO_REMOVE_CURVE);
  Command(app::EDIT_UNDO);
  EXPECT_TRUE(text::AsTextBlock(document::GetSymbolTextBlock(textSymbol))->IsPathText());
}

TEST_F(TextPathFitProgram, AOnePointPathIsRefusedAndChangesNothing) {
  StartTyping(60, 60);
  Type("along");
  Leave();
  const PointL one[] = {{300, 300}, {300, 300}};
  auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
      new document::CPathShape(0, one, 2, 0));
  foundation::SharedRef<document::CSymbol> hold(symbol);
  Layer().InsertSharedInList(nullptr, symbol);
  Command(app::EDIT_SELECT_ALL);
  const uint32_t before = History().RecordCount();
  Command(CMD_TEXT_TO_PATH_FIT);
  EXPECT_EQ(History().RecordCount(), before);
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    const text::CTextBlock* block = text::AsTextBlock(document::GetSymbolTextBlock(n->data.Get()));
    if (block) {
      EXPECT_FALSE(block->IsPathText());
    }
  }
}

}  // namespace
}  // namespace tools
