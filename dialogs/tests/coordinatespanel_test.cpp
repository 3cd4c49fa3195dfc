// The coordinates panel over its least window: the labels of each mode and form, the fields
// that switch to the angle unit in polar form, the scale mode against the selection, the
// display switch that keeps the fields as they are, and the typed values read back as points.
#include "dialogs/coordinatespanel.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogs/qmdialog.h"
#include "document/viewrecord.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "framework/eventmap.h"
#include "framework/tool.h"
#include "geometry/toolgeometry.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// Drives a coordinates panel attached to a real modeless dialog window and checks what reaches its
// labels, edits and field values. Open has to come before a test touches the panel's fields.
// Points and a rectangle then go in through ShowCoordinates or ShowCoordinatesAndValues, and the
// outcome is read from the fields or back through ReadCoordinates. The display switch sits in the
// product settings and the selection in the active view; both lie outside the fixture, so whatever
// a test puts there has to be undone.
std::string Text(HWND window) {
  char text[64] = "";
  GetWindowText(window, text, sizeof text);
  return text;
}

class CoordinatesPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::InitUnitRegistry();
    // The dialog was given the address of entry 1 when it was constructed. The entries are filled
    // here, before Open makes the window and the map is used.
    framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
    framework::InitEventMapEnd(&m_map[1]);
  }
  void TearDown() override {
    if (m_dialog.m_hWnd) DestroyWindow(m_dialog.m_hWnd);
    CWnd::DeleteTempMap();
    // The key is written again after every test, because the display test stores "0" in settings
    // that outlive the fixture.
    foundation::WriteSettingsString(foundation::ProductSettings(), "OnxQA", "ShowCoords", nullptr);
    foundation::GetUnitRegistry().Reset();
  }
  // The panel's window made and bound, then the panel attached to it.
  void Open() {
    // The event carries the dialog's own template id, 69. It has to succeed first, since Attach
    // needs the window handle it makes.
    ASSERT_TRUE(m_dialog.HandleEvent(69, framework::EVT_EXECUTE, nullptr, nullptr));
    ASSERT_TRUE(m_dialog.m_hWnd);
    m_panel.Attach(m_dialog.m_hWnd);
  }
  std::string Label(int i) { return Text(m_panel.Field(i).label); }
  // A field counts as shown only if both its edit and its label are visible. IsWindowVisible also
  // looks at the parents, so the dialog itself must be on screen.
  bool Shown(int i) {
    return IsWindowVisible(m_panel.Field(i).edit) && IsWindowVisible(m_panel.Field(i).label);
  }

  framework::EventMapEntry m_map[2];
  CQmModelessDialog m_dialog{69, &m_map[1]};
  CCoordinatesPanel m_panel;
};

TEST_F(CoordinatesPanelTest, EachModeLabelsItsFieldsAndHidesTheUnlabelledOnes) {
  Open();
  // An empty label marks a field that must be hidden. Fields keep their index: COORDMODE_Y_GUIDE
  // uses field 1 and leaves field 0 hidden instead of moving Y to the front.
  const struct {
    int16_t mode;
    int16_t form;
    const char* labels[4];
  } cases[] = {
      {COORDMODE_RANGE, 0, {"X&1", "Y1", "X&2", "Y2"}},
      {COORDMODE_RANGE, 2, {"R&1", "A1", "R&2", "A2"}},
      {COORDMODE_SIZE, 0, {"&X", "&Y", "&W", "&H"}},
      {COORDMODE_POSITION, 0, {"&X", "&Y", "", ""}},
      {COORDMODE_POSITION, 2, {"&R", "&A", "", ""}},
      {COORDMODE_X_GUIDE, 0, {"&X", "", "", ""}},
      {COORDMODE_Y_GUIDE, 0, {"", "&Y", "", ""}},
      {COORDMODE_Y_GUIDE, 1, {"", "&Y", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.form));
    ShowCoordinates(m_panel, true, c.form, c.mode);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Shown(i), c.labels[i][0] != 0) << i;
      if (c.labels[i][0]) {
        EXPECT_EQ(Label(i), c.labels[i]) << i;
      }
    }
  }
  // Unforced, the same mode and form change nothing.
  SetWindowText(m_panel.Field(0).label, "kept");
  // The last row left the panel in COORDMODE_Y_GUIDE with form 1. Adding 256 leaves the low byte
  // of the mode as it was, and the call must still count as the same mode.
  ShowCoordinates(m_panel, false, 1, COORDMODE_Y_GUIDE + 256);
  EXPECT_EQ(Label(0), "kept");
}

TEST_F(CoordinatesPanelTest, PolarFormShowsTheSecondFieldInDegreesOrInRadiansForFormOne) {
  Open();
  const struct {
    int16_t form;
    bool secondIsLength;
    const char* angleUnit;
  } cases[] = {{0, true, nullptr}, {2, false, "degrees"}, {1, false, "radians"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    ShowCoordinatesAndValues(m_panel, true, c.form, COORDMODE_POSITION, {1000, 0}, {0, 0},
                             {0, 0, 0, 0}, 0);
    EXPECT_TRUE(m_panel.Field(0).IsLength());
    EXPECT_EQ(m_panel.Field(1).IsLength(), c.secondIsLength);
    if (c.angleUnit) {
      EXPECT_EQ(m_panel.Field(1).unit.name, c.angleUnit);
    }
  }
  // The point (0, 1000) is 1000 away at 90 degrees above the axis the page's y runs down.
  ShowCoordinatesAndValues(m_panel, true, 2, COORDMODE_POSITION, {0, -1000}, {0, 0}, {0, 0, 0, 0},
                           0);
  // The expected pair comes from the same conversion and not from literals, so this checks that
  // the first part lands in field 0 and the second in field 1.
  const geometry::PointL polar = geometry::ConvertCoordinates(false, true, {0, -1000});
  EXPECT_EQ(m_panel.Field(0).value, polar.x);
  EXPECT_EQ(m_panel.Field(1).value, polar.y);
}

TEST_F(CoordinatesPanelTest, TheScaleModeShowsPerMilleOfTheSelectionsSize) {
  Open();
  framework::CToolView view;
  // These bounds are 2100 - 100 = 2000 wide and 600 - 100 = 500 high, the sizes the scales below
  // are measured against.
  view.selection.selBounds = {100, 100, 2100, 600};
  document::SetActiveView(&view);
  ShowCoordinatesAndValues(m_panel, true, 0, COORDMODE_SCALE, {0, 0}, {0, 0}, {0, 0, 2000, 500}, 0);
  EXPECT_EQ(m_panel.Field(2).value, 1000);
  EXPECT_EQ(m_panel.Field(3).value, 1000);
  EXPECT_EQ(Text(m_panel.Field(2).edit), "1000");
  // Fields 0 and 1 don't hold the rectangle's origin in this mode: field 0 gets 2000, its width.
  EXPECT_EQ(m_panel.Field(0).value, 2000);
  ShowCoordinatesAndValues(m_panel, true, 0, COORDMODE_SCALE, {0, 0}, {0, 0}, {0, 0, 1000, 1000},
                           0);
  // 1000 * 1000 / 2000 gives 500 across, and 1000 * 1000 / 500 gives 2000 down.
  EXPECT_EQ(m_panel.Field(2).value, 500);
  EXPECT_EQ(m_panel.Field(3).value, 2000);
  // An empty selection counts as one unit.
  view.selection.selBounds = geometry::kEmptyBounds;
  ShowCoordinatesAndValues(m_panel, true, 0, COORDMODE_SCALE, {0, 0}, {0, 0}, {0, 0, 3, 4}, 0);
  // With the width taken as 1, a rectangle 3 wide gives 3 * 1000 / 1.
  EXPECT_EQ(m_panel.Field(2).value, 3000);
  // The view is a local, so the global pointer to it must be cleared before it goes out of scope.
  document::SetActiveView(nullptr);
}

TEST_F(CoordinatesPanelTest, WithTheDisplaySwitchOffTheFieldsNeverChange) {
  // Written before Open, so the switch is already off when the panel is attached.
  foundation::WriteSettingsString(foundation::ProductSettings(), "OnxQA", "ShowCoords", "0");
  Open();
  EXPECT_FALSE(m_panel.DisplayOn());
  for (int i = 0; i < 4; ++i) SetWindowText(m_panel.Field(i).edit, "kept");
  // The call is forced, and the switch must still win over it.
  ShowCoordinatesAndValues(m_panel, true, 0, COORDMODE_RANGE, {10, 20}, {30, 40}, {0, 0, 5, 5}, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(m_panel.Field(i).edit), "kept") << i;
}

TEST_F(CoordinatesPanelTest, TypedValuesAreReadBackAsPoints) {
  Open();
  // In the COORDMODE_SIZE row the input is the rectangle. Its four numbers come back split in two,
  // (2540, 2540) first and (7620, 12700) second.
  const struct {
    int16_t mode;
    geometry::PointL first;
    geometry::PointL second;
    geometry::BoundsL rect;
    geometry::PointL readFirst;
    geometry::PointL readSecond;
  } cases[] = {
      {COORDMODE_RANGE, {2540, 5080}, {7620, 0}, {}, {2540, 5080}, {7620, 0}},
      {COORDMODE_SIZE, {}, {}, {2540, 2540, 7620, 12700}, {2540, 2540}, {7620, 12700}},
      {COORDMODE_LENGTH_ANGLE, {2540, 0}, {27940, 0}, {}, {2540, 0}, {27940, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ShowCoordinatesAndValues(m_panel, true, 0, c.mode, c.first, c.second, c.rect, 0);
    geometry::PointL first{}, second{}, work{};
    ReadCoordinates(first, second, work, m_panel);
    EXPECT_EQ(first.x, c.readFirst.x);
    EXPECT_EQ(first.y, c.readFirst.y);
    // The first point must match exactly, while the second may be off by 30. At 25400 to the inch
    // that is about a thousandth of an inch.
    EXPECT_NEAR(second.x, c.readSecond.x, 30);
    EXPECT_NEAR(second.y, c.readSecond.y, 30);
  }
  // A typed value: "2 in" in the first field.
  ShowCoordinatesAndValues(m_panel, true, 0, COORDMODE_POSITION, {0, 0}, {0, 0}, {}, 0);
  SetWindowText(m_panel.Field(0).edit, "2 in");
  m_panel.OnFieldEdited(0);
  geometry::PointL first{}, second{}, work{};
  ReadCoordinates(first, second, work, m_panel);
  // 2 inches at 25400 each.
  EXPECT_EQ(first.x, 50800);
}

}  // namespace
}  // namespace dialogs
