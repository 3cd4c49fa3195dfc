// Transform steps: the matrix of each kind about its origin, whether a step changes anything,
// the step texts; the chain of results beside the kept steps; the editing of the step list
// with its in-progress line, Modify and the changes dropped on leaving a step; Group Copies.
#include "dialogs/transformsteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/unitformat.h"
#include "geometry/matrix.h"

namespace dialogs {
namespace {

using geometry::PointL;

// The defaults give a cartesian step about the first origin with flag 1. For a move, flag 0
// measures from the rulers instead, so the cases that need it pass it outright.
TransformStep Step(int16_t kind, int32_t v1, int32_t v2 = 0, int16_t flag = 1, int16_t origin = 0,
                   int16_t cartesian = 1) {
  return TransformStep{kind, v1, v2, flag, origin, cartesian};
}

// The other eight points are zero, and (7, 7) at index 9 differs from the first origins used here,
// so a result shows which point a step took.
OriginPoints Origins(PointL first) {
  OriginPoints points{};
  points[0] = first;
  points[9] = {7, 7};
  return points;
}

PointL Map(const TransformStep& step, PointL origin, PointL point, PointL ruler = {0, 0}) {
  geometry::TransformRecord record;
  BuildStepMatrix(record, Origins(origin), step, ruler);
  geometry::TransformPoints(&point, 1, record.matrix);
  return point;
}

// Angles are in tenths of a degree, so 900 is 90 degrees. A polar move has its distance in the
// first value and its angle in the second: 100 at 900 takes (10, 10) to (10, 110). A scale works
// on the offset from the origin: (200, 200) about (100, 100) at 200% and 50% gives 100 + 200 = 300
// and 100 + 50 = 150.
TEST(TransformSteps, EachKindMapsPointsAboutItsOrigin) {
  // A positive angle does not turn the same way for each kind. A polar move at 90 goes towards
  // positive y, while a rotation by 90 takes the offset (10, 0) to (0, -10), and a flip at 45
  // mirrors (10, 0) to (0, -10). The move along the rulers puts the origin itself at the ruler
  // zero plus the values: (50, 50) lands on (1000 + 5, 2000 + 6).
  const struct {
    const char* what;
    TransformStep step;
    PointL origin, point, expected;
  } cases[] = {
      {"polar move of 100 at 90 degrees",
       Step(TRANSFORM_MOVE, 100, 900, 1, 0, 0),
       {0, 0},
       {10, 10},
       {10, 110}},
      {"polar move at 270 is at -90",
       Step(TRANSFORM_MOVE, 100, 2700, 1, 0, 0),
       {0, 0},
       {0, 0},
       {0, -100}},
      {"cartesian move", Step(TRANSFORM_MOVE, -5, 6), {0, 0}, {1, 1}, {-4, 7}},
      {"move along the rulers", Step(TRANSFORM_MOVE, 5, 6, 0), {50, 50}, {50, 50}, {1005, 2006}},
      {"scale about the origin",
       Step(TRANSFORM_SCALE, 200, 50),
       {100, 100},
       {200, 200},
       {300, 150}},
      {"flip at 0", Step(TRANSFORM_FLIP, 0), {0, 50}, {10, 60}, {10, 40}},
      {"flip at 90", Step(TRANSFORM_FLIP, 900), {50, 0}, {60, 10}, {40, 10}},
      {"flip at 45", Step(TRANSFORM_FLIP, 450), {0, 0}, {10, 0}, {0, -10}},
      {"rotate by 90", Step(TRANSFORM_ROTATE, 900), {10, 10}, {20, 10}, {10, 0}},
      {"rotate by 360", Step(TRANSFORM_ROTATE, 3600), {10, 10}, {20, 30}, {20, 30}},
      {"skew 45 horizontally", Step(TRANSFORM_SKEW, 450, 0), {0, 5}, {0, 15}, {-10, 15}},
      {"skew 45 vertically", Step(TRANSFORM_SKEW, 0, 450), {5, 0}, {15, 0}, {15, 10}},
      {"no kind", Step(TRANSFORM_NONE, 5, 5), {0, 0}, {3, 4}, {3, 4}},
  };
  for (const auto& c : cases) {
    // The ruler zero is far from (0, 0) in each case, so a kind that used it by mistake would miss
    // its expected point widely.
    const PointL mapped = Map(c.step, c.origin, c.point, {1000, 2000});
    EXPECT_EQ(mapped.x, c.expected.x) << c.what;
    EXPECT_EQ(mapped.y, c.expected.y) << c.what;
  }
  // The origin index picks the point; one outside the ten takes the first.
  EXPECT_EQ(Map(Step(TRANSFORM_SCALE, 200, 200, 0, 9), {0, 0}, {8, 8}).x, 9);
  // Doubling 8 about 0 gives 16, while about 7 it gives 7 + 2 * 1 = 9, which tells the fallback
  // from the point at index 9.
  EXPECT_EQ(Map(Step(TRANSFORM_SCALE, 200, 200, 0, 12), {0, 0}, {8, 8}).x, 16);
}

// The neutral values depend on the kind: 0 for moves, rotations and skews, 100 for scales. A flip
// has none, since even at angle 0 it mirrors. A move of 0, 0 with flag 0 still counts, because it
// carries the origin to the ruler zero.
TEST(TransformSteps, AStepHasAnEffectUnlessItsValuesChangeNothing) {
  const struct {
    TransformStep step;
    bool effect;
  } cases[] = {
      {Step(TRANSFORM_MOVE, 0, 0, 1), false}, {Step(TRANSFORM_MOVE, 0, 0, 0), true},
      {Step(TRANSFORM_MOVE, 0, 1, 1), true},  {Step(TRANSFORM_SCALE, 100, 100), false},
      {Step(TRANSFORM_SCALE, 100, 99), true}, {Step(TRANSFORM_FLIP, 0), true},
      {Step(TRANSFORM_ROTATE, 0), false},     {Step(TRANSFORM_ROTATE, 1), true},
      {Step(TRANSFORM_SKEW, 0, 0), false},    {Step(TRANSFORM_SKEW, 0, -5), true},
      {Step(TRANSFORM_NONE, 5, 5), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepHasEffect(c.step), c.effect) << c.step.kind << " " << c.step.value1;
}

TEST(TransformSteps, StepTextsUseTheListSeparatorAndTheFieldsUnits) {
  foundation::UnitDef units[2];
  units[0].abbreviation = "a";
  units[1].abbreviation = "b";
  // The expected numbers come from the formatter itself, so the test fixes the layout of the text
  // and which unit goes with which value, not the number format.
  std::string first, second;
  foundation::FormatMeasurement(first, 900, false, units[0]);
  foundation::FormatMeasurement(second, -30, false, units[1]);
  EXPECT_EQ(FormatStepText(Step(TRANSFORM_SCALE, 50, 50), units, ';'), "Scale (50%;50%)");
  EXPECT_EQ(FormatStepText(Step(TRANSFORM_ROTATE, 900), units, ','), "Rotate " + first);
  EXPECT_EQ(FormatStepText(Step(TRANSFORM_FLIP, 900), units, ','), "Reflect " + first);
  EXPECT_EQ(FormatStepText(Step(TRANSFORM_SKEW, 900, -30), units, ','),
            "Skew (" + first + "," + second + ")");
  EXPECT_EQ(FormatStepText(Step(TRANSFORM_MOVE, 900, -30), units, ';'),
            "Move (" + first + ";" + second + ")");
  EXPECT_EQ(FormatStepText(Step(TRANSFORM_NONE, 1), units, ','), "");
}

// A chain whose steps are BuildStepMatrix's, with the rulers at (0, 0).
void UseStepMatrices(CTransformChain& chain) {
  chain.SetStepTransform(
      [](const TransformStep& step, const OriginPoints& points, geometry::TransformRecord& out) {
        BuildStepMatrix(out, points, step, {0, 0});
      });
}

TEST(TransformChain, EachEntryIsThePreviousAfterItsStep) {
  std::vector<TransformStep> steps;
  CTransformChain chain(steps);
  UseStepMatrices(chain);
  chain.SetBase(Origins({100, 0}), geometry::IdentityTransformRecord());
  // With no steps there is nothing to rebuild, and the result is false.
  EXPECT_FALSE(chain.RebuildTransformChain());
  // On an empty chain this adds the first step; later the same call replaces the last one.
  ASSERT_TRUE(chain.SetTransformStep(Step(TRANSFORM_MOVE, 10, 0)));
  ASSERT_TRUE(chain.StartNewStep(Step(TRANSFORM_SCALE, 200, 100)));
  EXPECT_EQ(steps.size(), 2u);
  // The scale acts about the first origin as the move left it: (110, 0).
  PointL p{0, 0};
  // The move takes 0 to 10, then the scale doubles the distance from 110: 110 + 2 * (10 - 110) =
  // -90.
  geometry::TransformPoints(&p, 1, chain.Combined().matrix);
  EXPECT_EQ(p.x, -90);
  EXPECT_EQ(chain.LastPoints()[0].x, 110);
  chain.SetTransformStep(Step(TRANSFORM_SCALE, 100, 100));  // the step in progress changes
  EXPECT_EQ(steps.size(), 2u);
  // Storing an earlier step must also renew the results after it: the combined matrix now moves by
  // 20, and the scale of 100% adds nothing.
  chain.StoreTransformStep(0, Step(TRANSFORM_MOVE, 20, 0));
  p = {0, 0};
  geometry::TransformPoints(&p, 1, chain.Combined().matrix);
  EXPECT_EQ(p.x, 20);
  TransformStep out = Step(TRANSFORM_NONE, 7);
  // A refused index leaves the output as it was, hence the 7 below. Index -1 stands for the last
  // step, but -2 is out of range.
  EXPECT_FALSE(chain.GetTransformStep(2, out));
  EXPECT_FALSE(chain.GetTransformStep(-2, out));
  EXPECT_EQ(out.value1, 7);
  ASSERT_TRUE(chain.GetTransformStep(-1, out));
  EXPECT_EQ(out.kind, TRANSFORM_SCALE);
  // False drops only the computed results and keeps the steps, from which the rebuild restores
  // both entries. True empties the step list as well.
  chain.ClearTransformChain(false);
  EXPECT_EQ(chain.StepCount(), 0u);
  ASSERT_TRUE(chain.RebuildTransformChain());
  EXPECT_EQ(chain.StepCount(), 2u);
  EXPECT_TRUE(chain.HasStepInProgress());
  chain.ClearTransformChain(true);
  EXPECT_TRUE(steps.empty());
}

// Pages that show what they were given and read what the test typed.
class Pages : public CTransformPageAccess {
 public:
  TransformStep DefaultStep(int16_t kind) override {
    return kind == TRANSFORM_SCALE ? Step(kind, 100, 100, 1, 9) : Step(kind, 0, 0, 1, 9);
  }
  // One step stands for whichever page is open, so the kind is ignored and the last step shown or
  // typed is returned.
  TransformStep ReadStep(int16_t) override { return shown; }
  void ShowStep(int16_t kind, const TransformStep* step) override {
    shown = step ? *step : DefaultStep(kind);
  }
  std::string ShortName(int16_t kind) override {
    static const char* names[] = {"Move", "Scale", "Flip", "Rotate", "Skew"};
    // The kind indexes the array directly, so it must be from 0 to 4, in the order of these names.
    return names[kind];
  }
  std::string StepText(const TransformStep& step) override {
    return ShortName(step.kind) + " " + std::to_string(step.value1);
  }
  TransformStep shown;
};

class StepEditor : public ::testing::Test {
 protected:
  StepEditor() : m_chain(m_steps), m_editor(m_chain, m_pages) {}
  // Types values into the page shown and reports the change.
  void Type(int32_t v1, int32_t v2 = 0) {
    // Only the two values change; kind, flag and origin stay as the last step shown left them.
    m_pages.shown.value1 = v1;
    m_pages.shown.value2 = v2;
    m_editor.PageChanged();
  }
  void AddMoves(std::initializer_list<int32_t> distances) {
    for (int32_t d : distances) {
      Type(d);
      m_editor.AddOrModify();
    }
  }
  using Lines = std::vector<std::string>;

  // The chain works on this vector and the editor on the chain and the pages, so the editor must
  // stay declared last: members are built in this order and destroyed in reverse.
  std::vector<TransformStep> m_steps;
  CTransformChain m_chain;
  Pages m_pages;
  CTransformStepEditor m_editor;
};

TEST_F(StepEditor, AddLeavesANewStepOfTheSameKindAndEmptyLeavesOneLine) {
  m_editor.Open(TRANSFORM_MOVE);
  EXPECT_EQ(m_editor.Lines(), Lines{"<Move in progress.>"});
  EXPECT_EQ(m_editor.CurrentPage(), TRANSFORM_MOVE);
  EXPECT_FALSE(m_editor.CanDelete());
  m_editor.AddOrModify();  // a move of nothing adds nothing
  EXPECT_EQ(m_editor.Lines().size(), 1u);
  AddMoves({10, 20});
  EXPECT_EQ(m_editor.Lines(), (Lines{"Move 10", "Move 20", "<Move in progress.>"}));
  EXPECT_EQ(m_editor.SelectedLine(), 2);
  EXPECT_TRUE(m_editor.CanDelete());
  // The step in progress is stored in the list too, behind the two added moves.
  ASSERT_EQ(m_steps.size(), 3u);
  EXPECT_EQ(m_steps[2], m_pages.DefaultStep(TRANSFORM_MOVE));
  EXPECT_EQ(m_pages.shown, m_pages.DefaultStep(TRANSFORM_MOVE));
  Type(30);
  m_editor.Empty();
  EXPECT_EQ(m_editor.Lines(), Lines{"<Move in progress.>"});
  ASSERT_EQ(m_steps.size(), 1u);
  EXPECT_EQ(m_steps[0].value1, 30);  // the step in progress keeps its values
}

TEST_F(StepEditor, LeavingAModifiedStepDropsItsChangesAndModifyKeepsThem) {
  m_editor.Open(TRANSFORM_MOVE);
  AddMoves({10, 20});
  m_editor.SelectLine(0);
  EXPECT_EQ(m_editor.AddButtonText(), "&Modify");
  EXPECT_EQ(m_pages.shown.value1, 10);
  Type(15);
  EXPECT_EQ(m_steps[0].value1, 15);  // the preview shows the change at once
  m_editor.SelectLine(1);
  EXPECT_EQ(m_steps[0].value1, 10);
  EXPECT_EQ(m_editor.EditedStep(), 1);
  Type(25);
  // Choosing a page leaves the edited step just as choosing a line does: 25 is dropped, 20 comes
  // back, and the step in progress becomes a rotation.
  m_editor.SelectPage(TRANSFORM_ROTATE);
  EXPECT_EQ(m_steps[1].value1, 20);
  EXPECT_EQ(m_editor.AddButtonText(), "&Add");
  EXPECT_EQ(m_editor.Lines().back(), "<Rotate in progress.>");
  m_editor.SelectLine(0);
  Type(16);
  // With a step being edited this keeps 16 in place, adds no line and returns to the step in
  // progress, for which the edited index is -1.
  m_editor.AddOrModify();
  EXPECT_EQ(m_steps[0].value1, 16);
  EXPECT_EQ(m_editor.Lines(), (Lines{"Move 16", "Move 20", "<Rotate in progress.>"}));
  EXPECT_EQ(m_editor.EditedStep(), -1);
  EXPECT_EQ(m_editor.CurrentPage(), TRANSFORM_ROTATE);
  m_editor.DeleteLine(0);
  EXPECT_EQ(m_editor.Lines(), (Lines{"Move 20", "<Rotate in progress.>"}));
  m_editor.DeleteLine(1);  // the in-progress line stays
  EXPECT_EQ(m_editor.Lines().size(), 2u);
}

TEST_F(StepEditor, RepeatLastShowsTheKeptStepsWithTheLastInProgress) {
  m_editor.Open(TRANSFORM_SCALE);
  EXPECT_EQ(m_editor.Lines(), Lines{"<Scale in progress.>"});
  Type(50, 50);
  m_editor.AddOrModify();
  m_editor.SelectPage(TRANSFORM_SKEW);
  Type(30, 0);
  // A second chain and editor over the same steps act as the dialog opened again. The last stored
  // step, the skew, becomes the one in progress, and its kind wins over the move passed to Open.
  CTransformChain again(m_steps);
  CTransformStepEditor reopened(again, m_pages);
  reopened.Open(TRANSFORM_MOVE);
  EXPECT_EQ(reopened.Lines(), (Lines{"Scale 50", "<Skew in progress.>"}));
  EXPECT_EQ(reopened.CurrentPage(), TRANSFORM_SKEW);
  EXPECT_EQ(m_pages.shown.value1, 30);
}

TEST(GroupCopies, OneCopyDisablesAndClearsTheBoxAndMoreRestoreIt) {
  GroupCopiesState state{true, true, false};
  ApplyCopiesCount(1, state);
  EXPECT_FALSE(state.enabled);
  EXPECT_FALSE(state.checked);
  // A second count below 2 must not replace the remembered tick with the cleared one, or the count
  // of 3 could not bring it back.
  ApplyCopiesCount(0, state);
  EXPECT_FALSE(state.enabled);
  ApplyCopiesCount(3, state);
  EXPECT_TRUE(state.enabled);
  EXPECT_TRUE(state.checked);
  // The tick is restored only when the box goes from disabled to enabled. Going from 3 to 4 copies
  // leaves the user's own choice alone.
  state.checked = false;
  ApplyCopiesCount(4, state);
  EXPECT_FALSE(state.checked);
}

}  // namespace
}  // namespace dialogs
