// The kept positions of dialogs in the profile document: all four sides or
// nothing, per template, and only while the store is switched on.
#include "dialogs/dialogplacement.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"
#include "nativefile/profiledocument.h"

namespace dialogs {
namespace {

class DialogPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    nativefile::CreateDefaultProfileDocument(
        (nativefile::ProfileDirectory() + "PLACES.PRO").c_str(), m_profile);
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  nativefile::CProfileDocument m_profile;
};

TEST_F(DialogPlacementTest, ARectangleIsKeptPerTemplateWithAllFourSides) {
  RECT kept{-20, 15, 300, 420};
  EXPECT_EQ(DialogPlacementStore(&kept, 52, 1, 1, m_profile), 1);
  RECT read{1, 2, 3, 4};
  EXPECT_EQ(DialogPlacementStore(&read, 53, 0, 1, m_profile), 0);  // another template
  EXPECT_EQ(read.left, 1);
  ASSERT_EQ(DialogPlacementStore(&read, 52, 0, 1, m_profile), 1);
  EXPECT_EQ(read.left, -20);
  EXPECT_EQ(read.top, 15);
  EXPECT_EQ(read.right, 300);
  EXPECT_EQ(read.bottom, 420);
  // The sides live in list 108, entries 1 to 4, under the template id + 1001.
  int16_t bottom = 0;
  ASSERT_TRUE(nativefile::GetProfileListEntryValue(108, 4, 52 + 1001, &bottom, m_profile));
  EXPECT_EQ(bottom, 420);

  // A side missing: nothing is read.
  ASSERT_TRUE(nativefile::SetProfileEntryProperty(m_profile, 9, 60 + 1001, 1, 108));
  read = RECT{1, 2, 3, 4};
  EXPECT_EQ(DialogPlacementStore(&read, 60, 0, 1, m_profile), 0);
  EXPECT_EQ(read.left, 1);
}

TEST_F(DialogPlacementTest, TheStoreSwitchedOffOrOutOfKeysKeepsNothing) {
  RECT kept{10, 10, 20, 20};
  EXPECT_EQ(DialogPlacementStore(&kept, 52, 1, 0, m_profile), 0);
  EXPECT_EQ(DialogPlacementStore(&kept, 52, 0, 1, m_profile), 0);
  EXPECT_EQ(DialogPlacementStore(nullptr, 52, 1, 1, m_profile), 0);
  // Template ids whose key would pass 0xFFFF, and id 0xFFFF itself.
  for (uint16_t id : {uint16_t(0xFFFF - 1000), uint16_t(0xFFFF)}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(DialogPlacementStore(&kept, id, 1, 1, m_profile), 0);
    EXPECT_EQ(DialogPlacementStore(&kept, id, 0, 1, m_profile), 0);
  }
  EXPECT_EQ(DialogPlacementStore(&kept, 0xFFFF - 1001, 1, 1, m_profile), 1);
}

}  // namespace
}  // namespace dialogs
