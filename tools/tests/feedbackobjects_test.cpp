// The program-wide objects of the feedback and cursor modules: what they start with, and that
// their exit frees what grew and nothing that never did.
#include "tools/feedbackobjects.h"

#include <gtest/gtest.h>

#include "graphics/colorrecord.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"

namespace tools {
namespace {

// Holds an engine user for the length of each test, since the objects built here contain graphics
// lines and fills.
class FeedbackObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { graphics::AddEngineUser(); }
  void TearDown() override {
    // The objects go before the engine user is released, because their lines hold fills cloned
    // from the engine's stock. These calls also run after a test that has already destroyed
    // everything, so both must accept that there is nothing left.
    DestroyCursorModuleObjects();
    DestroyFeedbackObjects();
    graphics::ReleaseEngineUser();
  }
};

TEST_F(FeedbackObjectsTest, TheObjectsStartAsTheModulesNeedThem) {
  // Holds only if no earlier test left its objects behind, which the fixture's TearDown sees to.
  EXPECT_EQ(GetFeedbackObjects(), nullptr);
  ConstructFeedbackObjects();
  ConstructCursorModuleObjects();
  FeedbackObjects* feedback = GetFeedbackObjects();
  CursorModuleObjects* cursors = GetCursorModuleObjects();
  ASSERT_NE(feedback, nullptr);
  ASSERT_NE(cursors, nullptr);
  EXPECT_EQ(feedback->plainLine.Kind(), graphics::LINEFILL_SOLID);
  EXPECT_TRUE(graphics::EqualColorSpecs(*feedback->plainLine.GetForeColor(),
                                        graphics::MakeRgbColor(0, 0, 255)));
  EXPECT_EQ(feedback->plainLine.DashStyle(), 0);
  // Each module has a weighted line of its own, and both must start with the same values.
  for (const graphics::CWideLineFill* line :
       {feedback->weightedLine.get(), cursors->weightedLine.get()}) {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Kind(), graphics::LINEFILL_WIDE);
    EXPECT_EQ(line->widthX, 1);
    EXPECT_EQ(line->widthY, 5);
    EXPECT_EQ(line->nibAngle, 0);
    EXPECT_EQ(line->dashStyle, 0);
    EXPECT_EQ(line->flags & graphics::WIDEFLAG_CAP_MASK, 1);
    EXPECT_EQ(line->flags & graphics::WIDEFLAG_JOIN_MASK, 0);
    EXPECT_EQ(line->flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT, 0);
    ASSERT_NE(line->Paint(), nullptr);
    // The paint must equal the stock fill without being the same object, so freeing a line cannot
    // free the shared fill.
    EXPECT_NE(line->Paint(), graphics::StockSolidFill()) << "a clone of its own";
    EXPECT_TRUE(line->Paint()->Equals(*graphics::StockSolidFill()));
  }
  const uint16_t ids[3] = {1049, 1050, 1057};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cursors->holders[i].resourceId, ids[i]);
    // The holders start with the resource number alone; no cursor is loaded at construction.
    EXPECT_EQ(cursors->holders[i].handle, HCURSOR(0));
  }
  for (const geometry::PointBuffer& buffer : feedback->trackedPoints) {
    EXPECT_EQ(buffer.capacity, 0);
    EXPECT_EQ(buffer.block, nullptr);
  }
}

TEST_F(FeedbackObjectsTest, TheExitFreesWhatGrewAndNothingElse) {
  ConstructFeedbackObjects();
  ConstructCursorModuleObjects();
  // One buffer grows, the other never does; the cursors were never used. The sanitizers see a
  // block or a line left behind.
  ASSERT_EQ(geometry::EnsurePointBufferCapacity(40, GetFeedbackObjects()->trackedPoints[1]), 1);
  DestroyCursorModuleObjects();
  DestroyFeedbackObjects();
  EXPECT_EQ(GetFeedbackObjects(), nullptr);
  EXPECT_EQ(GetCursorModuleObjects(), nullptr);
  // A second exit finds null pointers and must do nothing. TearDown then makes a third.
  DestroyCursorModuleObjects();
  DestroyFeedbackObjects();
}

}  // namespace
}  // namespace tools
