// The named fill lists: built-in entries, user entries kept in the profile, their removal and
// the compaction of an older profile's lists.
#include "attrdialogs/namedfills.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/presetfills.h"
#include "foundation/taskregistry.h"
#include "graphics/gradientpresets.h"
#include "nativefile/drawingfile.h"
#include "platform/testkit/testkit.h"

namespace attrdialogs {
namespace {

class NamedFillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    nativefile::CreateDefaultProfileDocument((nativefile::ProfileDirectory() + "FILLS.PRO").c_str(),
                                             m_profile);
    document::BuildDefaultTileSymbols(document::DefaultTileSymbols());
    graphics::InitGradientPresets();
  }
  void TearDown() override {
    graphics::FreeGradientPresets();
    document::ReleaseDefaultTileSymbols(document::DefaultTileSymbols());
    foundation::DestroyTaskRegistry(m_registry);
  }
  // A user hatch of the given spacing scale stored as number k, outside the list.
  void StoreHatch(uint16_t k, int16_t angle) {
    graphics::HatchEntry entry;
    entry.angle = angle;
    entry.spacing = 100;
    graphics::CPatternFill fill(&entry, 1, graphics::ColorSpec{}, graphics::ColorSpec{});
    ASSERT_TRUE(nativefile::LookupProfileEntry(101, 8, k, NewNamedFillSymbol(fill), m_profile));
  }
  int16_t Stored(uint16_t entry, uint16_t key) {
    int16_t v = -1;
    nativefile::GetProfileListEntryValue(101, entry, key, &v, m_profile);
    return v;
  }
  // The angle of the hatch stored as number k; -1 without one.
  int16_t StoredAngle(uint16_t k) {
    const document::CSymbol* s = nativefile::GetProfileSample(101, 8, k, m_profile);
    const auto* fill = s ? dynamic_cast<const graphics::CPatternFill*>(s->GetAttr3()) : nullptr;
    return fill && fill->Count() ? fill->Entries()[0].angle : -1;
  }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  nativefile::CProfileDocument m_profile;
};

TEST_F(NamedFillsTest, WithoutUserEntriesEachListHoldsItsBuiltInFillsAndLoadsOnce) {
  const struct {
    uint16_t type;
    uint16_t count;
    uint16_t kind;
  } cases[] = {{NAMEDLIST_GRADIENTS, 18, graphics::FILLKIND_GRADIENT},
               {NAMEDLIST_SYMBOL_FILLS, 8, graphics::FILLKIND_SYMBOL},
               {NAMEDLIST_HATCHES, 41, graphics::FILLKIND_PATTERN},
               {NAMEDLIST_IMAGES, 37, graphics::FILLKIND_IMAGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CNamedFillList list(c.type);
    EXPECT_TRUE(LoadNamedFillList(list, m_profile));
    EXPECT_EQ(list.Count(), c.count);
    EXPECT_EQ(GetLastBuiltinIndex(list), c.count - 1);
    // The last built-in (the first images come from the program's bitmaps).
    ASSERT_TRUE(list.Fill(uint16_t(c.count - 1)));
    EXPECT_EQ(list.Fill(uint16_t(c.count - 1))->Kind(), c.kind);
    EXPECT_FALSE(LoadNamedFillList(list, m_profile));
    EXPECT_EQ(list.Count(), c.count);
  }
}

TEST_F(NamedFillsTest, RemovingUserEntryTwoOfFiveKeepsTheOthersInOrder) {
  CNamedFillList list(NAMEDLIST_HATCHES);
  ASSERT_TRUE(LoadNamedFillList(list, m_profile));
  for (int16_t k = 1; k <= 5; ++k) {
    graphics::HatchEntry entry;
    entry.angle = int16_t(k * 10);
    graphics::CPatternFill fill(&entry, 1, graphics::ColorSpec{}, graphics::ColorSpec{});
    ASSERT_TRUE(AddNamedFill(NewNamedFillSymbol(fill), list, m_profile));
  }
  EXPECT_EQ(Stored(8, 30), 5);
  EXPECT_EQ(list.Count(), 46);
  EXPECT_FALSE(RemoveNamedFill(40, list, m_profile));  // built in
  EXPECT_FALSE(RemoveNamedFill(46, list, m_profile));  // beyond the list
  ASSERT_TRUE(RemoveNamedFill(42, list, m_profile));   // user entry 2
  EXPECT_EQ(Stored(8, 30), 4);
  const int16_t angles[] = {10, 30, 40, 50};
  for (uint16_t k = 1; k <= 4; ++k) EXPECT_EQ(StoredAngle(k), angles[k - 1]) << k;
  EXPECT_EQ(StoredAngle(5), -1);
  // The next run reads the same four.
  CNamedFillList again(NAMEDLIST_HATCHES);
  ASSERT_TRUE(LoadNamedFillList(again, m_profile));
  ASSERT_EQ(again.Count(), 45);
  for (uint16_t k = 0; k < 4; ++k) {
    const auto* fill = dynamic_cast<const graphics::CPatternFill*>(again.Fill(uint16_t(41 + k)));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->Entries()[0].angle, angles[k]);
  }
}

TEST_F(NamedFillsTest, AnOlderProfileKeepsOnlyTheEntriesAfterItsStoredBuiltIns) {
  // 45 stored hatches: the first 41 were the older built-ins, the last 4 the user's.
  for (uint16_t k = 1; k <= 45; ++k) StoreHatch(k, int16_t(k));
  ASSERT_TRUE(nativefile::SetProfileEntryProperty(m_profile, 45, 30, 8, 101));
  // 40 stored gradients, no more than the older built-ins: left alone (a count of -1 would
  // make the next Add overwrite).
  ASSERT_TRUE(nativefile::SetProfileEntryProperty(m_profile, 17, 10, 6, 101));
  nativefile::UpgradeProfileDocument(m_profile);
  EXPECT_EQ(Stored(8, 30), 4);
  for (uint16_t k = 1; k <= 4; ++k) EXPECT_EQ(StoredAngle(k), 41 + k) << k;
  EXPECT_EQ(StoredAngle(5), -1);
  EXPECT_EQ(Stored(6, 10), 17);
  CNamedFillList gradients(NAMEDLIST_GRADIENTS);
  CompactNamedFillList(gradients, m_profile);
  EXPECT_EQ(Stored(6, 10), 17);
}

TEST_F(NamedFillsTest, AStoredListWithGapsOrFillsOfAnotherKindLoadsWhatIsValid) {
  StoreHatch(1, 11);
  StoreHatch(3, 33);
  graphics::CSolidFill solid;
  ASSERT_TRUE(nativefile::LookupProfileEntry(101, 8, 4, NewNamedFillSymbol(solid), m_profile));
  ASSERT_TRUE(nativefile::SetProfileEntryProperty(m_profile, 9, 30, 8, 101));  // beyond the records
  CNamedFillList list(NAMEDLIST_HATCHES);
  ASSERT_TRUE(LoadNamedFillList(list, m_profile));
  ASSERT_EQ(list.Count(), 43);
  EXPECT_EQ(list.StoredNumber(41), 1);
  EXPECT_EQ(list.StoredNumber(42), 3);
  // Removing the entry stored as 3 moves 4 down, whatever its kind, and lowers the count.
  ASSERT_TRUE(RemoveNamedFill(42, list, m_profile));
  EXPECT_EQ(Stored(8, 30), 8);
  EXPECT_EQ(StoredAngle(1), 11);
  EXPECT_TRUE(nativefile::GetProfileSample(101, 8, 3, m_profile));
  EXPECT_FALSE(nativefile::GetProfileSample(101, 8, 4, m_profile));
}

}  // namespace
}  // namespace attrdialogs
