// What the started program has once "Initializing Forums..." has run: the application's units
// from the locale before any drawing is open, and no Transform steps left from an earlier run
// of the program object.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "dialogs/transformsteps.h"
#include "document/dimensionunits.h"
#include "foundation/measuresettings.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "graphics/lineends.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Starts the whole program on a fresh home and checks what the start leaves in state shared across
// the process: the root units, the list of Transform steps and the line ends of dimension lines.
// SetUp prepares the home and the task registry, a test then plants its own state, and Start must
// come after that because it builds the global objects and runs the start. TearDown stops the
// program through the frame that Start stored.
class ForumsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    foundation::CreateTaskRegistry(m_registry);
  }
  void Start() {
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
  }
  void TearDown() override {
    // The frame is null when the start failed or the test has already stopped the program, and
    // then nothing is left to stop. The registry goes after the program.
    if (frame) StopProgramForTests(frame);
    foundation::DestroyTaskRegistry(m_registry);
  }

  HWND frame = 0;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(ForumsTest, TheApplicationsUnitsComeFromTheLocaleBeforeAnyDrawingIsOpen) {
  struct Case {
    const char* measure;  // [intl] iMeasure, null: not written
    const char* unit;
  };
  // In the intl section of Windows iMeasure 0 stands for metric and 1 for US measure. The null
  // case leaves the value out and expects inches.
  const Case cases[] = {{nullptr, "inches"}, {"1", "inches"}, {"0", "centimeters"}};
  for (const Case& c : cases) {
    // SetUp made a home already, but each case needs its own, or the iMeasure written by the case
    // before would still be there.
    testkit::FreshHome();
    StartQuietlyForTests(false);
    if (c.measure)
      foundation::WriteSettingsString(foundation::SystemSettings(), "intl", "iMeasure", c.measure);
    Start();
    const foundation::CInheritedSettings& root =
        foundation::CInheritedSettings::RootUnitsSettings();
    EXPECT_EQ(root.primaryUnit.name, c.unit) << (c.measure ? c.measure : "none");
    EXPECT_EQ(root.secondUnit.name, c.unit) << (c.measure ? c.measure : "none");
    EXPECT_EQ(root.angleUnit.name, "degrees");
    StopProgramForTests(frame);
    // Cleared so that TearDown, or the next case if its start fails, does not take the stopped
    // window for a running program.
    frame = 0;
  }
}

TEST_F(ForumsTest, StepsKeptFromAnEarlierRunAreDroppedAtStart) {
  dialogs::TransformStep step;
  step.kind = dialogs::TRANSFORM_ROTATE;
  // Planted before Start, so an empty list afterwards shows that the start itself emptied it.
  dialogs::TransformStepList().assign(2, step);
  Start();
  EXPECT_TRUE(dialogs::TransformStepList().empty());
}

TEST_F(ForumsTest, DimensionLinesHaveArrowsAtBothEndsBeforeTheDimensionRibbonIsShown) {
  // Emptied first, so that the ends found below must come from this start and not from an earlier
  // test in the process.
  document::DimensionLineEnds().ClearObject();
  Start();
  const auto* ends = document::DimensionLineEnds().GetObjectAs<graphics::CLineEnds>();
  ASSERT_NE(ends, nullptr);
  EXPECT_TRUE(ends->Equals(graphics::CShapeLineEnds(1, 1)));
}

}  // namespace
}  // namespace app
