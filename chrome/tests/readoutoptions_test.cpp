// The coordinate readout's options: the system and the mode stored, announced
// once per change, and both marked in the popup of menu 35.
#include "chrome/readoutoptions.h"

#include <gtest/gtest.h>

namespace chrome {
namespace {

class CCounter : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override { ++count; }
  int count = 0;
};

class ReadoutOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadoutOptions().Reset();
    ReadoutOptions().AddListener(&counter);
  }
  void TearDown() override {
    ReadoutOptions().RemoveListener(&counter);
    ReadoutOptions().Reset();
  }
  UINT Checked(uint16_t id) {
    HMENU popup = GetSubMenu(ReadoutOptions().GetOptionsMenu(), 0);
    return GetMenuState(popup, id, MF_BYCOMMAND) & MF_CHECKED;
  }
  CCounter counter;
};

TEST_F(ReadoutOptionsTest, AChoiceIsStoredAndAnnouncedOnceAndBothChoicesShowChecked) {
  EXPECT_EQ(SetCoordinateSystem(READOUT_POLAR_DEGREES), 1);
  EXPECT_EQ(ReadoutOptions().CoordinateSystem(), 2);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(SetCoordinateSystem(READOUT_POLAR_DEGREES), 0);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(SetReadoutMode(READOUT_WIDTH_HEIGHT), 1);
  EXPECT_EQ(ReadoutOptions().ReadoutMode(), 11);
  EXPECT_EQ(counter.count, 2);
  // The stored system and mode are both marked, and nothing else.
  const uint16_t items[] = {READOUT_CARTESIAN,  READOUT_POLAR_RADIANS, READOUT_POLAR_DEGREES,
                            READOUT_RANGE,      READOUT_WIDTH_HEIGHT,  READOUT_LENGTH_ANGLE,
                            READOUT_COORDINATES};
  for (uint16_t id : items)
    EXPECT_EQ(Checked(id) != 0, id == READOUT_POLAR_DEGREES || id == READOUT_WIDTH_HEIGHT) << id;
  SetCoordinateSystem(0);
  EXPECT_NE(Checked(READOUT_CARTESIAN), 0u);
  EXPECT_NE(Checked(READOUT_WIDTH_HEIGHT), 0u);
  EXPECT_EQ(Checked(READOUT_POLAR_DEGREES), 0u);
}

TEST_F(ReadoutOptionsTest, TheStoredModeAnswersTheHighByteAndAnnouncesNothing) {
  EXPECT_EQ(SetReadoutMode(0x050A), 5);
  EXPECT_EQ(SetReadoutMode(READOUT_RANGE), READOUT_RANGE >> 8);
  EXPECT_EQ(counter.count, 0);
  // The tools' own modes are stored as any other.
  EXPECT_EQ(SetReadoutMode(14), 1);
  EXPECT_EQ(ReadoutOptions().ReadoutMode(), 14);
  EXPECT_EQ(SetReadoutMode(0x070E), 7);
  EXPECT_EQ(counter.count, 1);
}

TEST_F(ReadoutOptionsTest, ARadioGroupChecksItsOneItemAndAnswersTheItemCount) {
  HMENU popup = GetSubMenu(ReadoutOptions().GetOptionsMenu(), 0);
  ASSERT_TRUE(popup);
  const int count = GetMenuItemCount(popup);
  EXPECT_EQ(CheckMenuRadioGroup(popup, READOUT_GROUP, 0x1234 + 256 * 0 + 0x00), count);
  // Value 0x1234 mod 256 is 0x34: no item of the group has it, so none is checked.
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_CHECKED, 0u) << i;
  EXPECT_EQ(CheckMenuRadioGroup(popup, 49, 0), count);  // another group: nothing changes
  EXPECT_EQ(CheckMenuRadioGroup(0, READOUT_GROUP, 0), 0);
}

}  // namespace
}  // namespace chrome
