// Grid snapping of the tools' points: the ruler grid while "Snap to &Rulers" is on, each axis
// with its unit and subdivisions, and the points the cursor lookup put on something else.
#include "tools/gridsnap.h"

#include <gtest/gtest.h>

#include "framework/rulergrid.h"
#include "framework/tool.h"

namespace tools {
namespace {

using geometry::PointL;

class GridSnap : public ::testing::Test {
 protected:
  void SetUp() override {
    framework::GetRulerGridSettings() = framework::RulerGridSettings{};
    framework::ResetGuideHit();
    // Inch rulers in quarters: one unit is 25400 internal units, a step 6350.
    grid().snapToRulers = 1;
    grid().horizontalSubdivisions = 4;
    grid().verticalSubdivisions = 4;
  }
  void TearDown() override {
    framework::GetRulerGridSettings() = framework::RulerGridSettings{};
    framework::ResetGuideHit();
  }
  static framework::RulerGridSettings& grid() { return framework::GetRulerGridSettings(); }
  static PointL Snapped(PointL p) {
    SnapPointToGrid(p);
    return p;
  }
};

TEST_F(GridSnap, PointsGoOntoTheInchGridInQuarters) {
  const struct {
    PointL in, out;
  } cases[] = {{{3174, 3175}, {0, 6350}},
               {{25399, -3175}, {25400, -6350}},
               {{6350, 12700}, {6350, 12700}},
               {{-3174, 28575}, {0, 31750}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Snapped(c.in), c.out) << c.in.x << "," << c.in.y;
  }
}

TEST_F(GridSnap, NothingMovesWithSnappingOffOrOnWhatTheCursorLookupHit) {
  const PointL p = {3175, 3174};
  grid().snapToRulers = 0;
  EXPECT_EQ(Snapped(p), p);
  grid().snapToRulers = 1;
  framework::GuideHitState& hit = framework::GetGuideHitState();
  hit.snapPointHit = 1;
  EXPECT_EQ(Snapped(p), p);
  framework::ResetGuideHit();
  hit.guideIndex = 0;
  EXPECT_EQ(Snapped(p), p);
  framework::ResetGuideHit();
  hit.markIndex = 2;
  EXPECT_EQ(Snapped(p), p);
  framework::ResetGuideHit();
  EXPECT_EQ(Snapped(p), (PointL{6350, 0}));
}

TEST_F(GridSnap, AnAxisWithoutAGridStaysAndTheOtherSnaps) {
  const PointL p = {3175, 3175};
  grid().horizontalSubdivisions = 0;
  EXPECT_EQ(Snapped(p), (PointL{3175, 6350}));
  grid().horizontalSubdivisions = 4;
  grid().verticalSubdivisions = -3;
  EXPECT_EQ(Snapped(p), (PointL{6350, 3175}));
  // Subdivisions so many that twice their number leaves 16 bits: no grid on that axis.
  grid().verticalSubdivisions = 20000;
  EXPECT_EQ(Snapped(p), (PointL{6350, 3175}));
  // A unit whose scale gives no spacing (an infinite scale) or no number at all.
  grid().verticalSubdivisions = 4;
  grid().verticalUnit.secondFactor = 0;
  EXPECT_EQ(Snapped(p), (PointL{6350, 3175}));
  grid().verticalUnit.firstFactor = 0;
  EXPECT_EQ(Snapped(p), (PointL{6350, 3175}));
  // Points at the ends of the coordinates stay inside them.
  EXPECT_EQ(Snapped({INT32_MAX, -INT32_MAX}), (PointL{2147481100, -INT32_MAX}));
}

}  // namespace
}  // namespace tools
