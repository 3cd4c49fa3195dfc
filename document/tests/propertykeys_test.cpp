/*
 * Walks a property key cursor over a task's registry and checks each key it gives together with
 * the position and phase it leaves behind. Keys come in two phases: first the 16-bit ids of the
 * registry's id map, when that map has entries, then the interned property names. The fixture
 * creates a new registry before each test and destroys it afterwards, so a test sees just the
 * names and ids it adds itself.
 */
#include "document/propertykeys.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/propertystream.h"
#include "foundation/taskregistry.h"

namespace document {
namespace {

class PropertyKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::CreateTaskRegistry(m_registry); }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  // Every key with the cursor's position after it, up to the 0 that ends phase 2.
  struct Step {
    uint32_t key;
    uint32_t position;
    int16_t phase;
    bool operator==(const Step&) const = default;
  };
  // Records the cursor after each call, the closing zero included, so that a test can compare the
  // whole walk at once. A zero key ends the loop only in the names phase, and the guard of 100
  // steps keeps a cursor that never ends from hanging the test.
  static std::vector<Step> Enumerate() {
    std::vector<Step> steps;
    PropertyKeyCursor cursor;
    uint32_t key = FirstPropertyKey(cursor);
    for (int guard = 0; guard < 100; ++guard) {
      steps.push_back({key, cursor.position, cursor.phase});
      if (key == 0 && cursor.phase == PROPKEYS_NAMES) break;
      key = NextPropertyKey(cursor);
    }
    return steps;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(PropertyKeysTest, NamesAloneComeInListOrderWithTheKeyAsThePosition) {
  const uint32_t a = foundation::InternPropertyName("Part No");
  const uint32_t b = foundation::InternPropertyName("Maker");
  const uint32_t c = foundation::InternPropertyName("Cost");
  const std::vector<Step> expected = {{a, a, PROPKEYS_NAMES},
                                      {b, b, PROPKEYS_NAMES},
                                      {c, c, PROPKEYS_NAMES},
                                      {0, 0, PROPKEYS_NAMES}};
  EXPECT_EQ(Enumerate(), expected);
  std::string name;
  ASSERT_TRUE(GetPropertyKeyName(b, name));
  EXPECT_EQ(name, "Maker");
}

TEST_F(PropertyKeysTest, AnEmptyTaskAnswersZeroAtOnce) {
  // The stale position and phase show that FirstPropertyKey resets the cursor instead of resuming
  // from it.
  PropertyKeyCursor cursor{77, 1};
  EXPECT_EQ(FirstPropertyKey(cursor), 0u);
  EXPECT_EQ(cursor.position, 0u);
  EXPECT_EQ(cursor.phase, PROPKEYS_NAMES);
  EXPECT_EQ(NextPropertyKey(cursor), 0u);

  // An empty map is no map.
  m_registry->idToName = std::make_unique<std::map<uint16_t, std::string>>();
  EXPECT_EQ(FirstPropertyKey(cursor), 0u);
  EXPECT_EQ(cursor.phase, PROPKEYS_NAMES);
}

TEST_F(PropertyKeysTest, IdsOfTheMapComeFirstThenTheNames) {
  m_registry->idToName = std::make_unique<std::map<uint16_t, std::string>>();
  (*m_registry->idToName)[40] = "Width";
  (*m_registry->idToName)[5] = "Name";
  const uint32_t named = foundation::InternPropertyName("Colour");
  // The last id leaves the position null; the next call starts the name list.
  const std::vector<Step> expected = {{5, 41, PROPKEYS_IDS},
                                      {40, 0, PROPKEYS_IDS},
                                      {named, named, PROPKEYS_NAMES},
                                      {0, 0, PROPKEYS_NAMES}};
  EXPECT_EQ(Enumerate(), expected);

  (*m_registry->idToName)[0xFFFF] = "Last";
  // By the plus-one rule the position after 40 is now 0x10000. Cut to 16 bits it would become 0
  // and the last id would be lost.
  EXPECT_EQ(Enumerate().at(2), (Step{0xFFFF, 0, PROPKEYS_IDS}));
}

TEST_F(PropertyKeysTest, WithoutARegistryTheCursorStaysAsItWas) {
  // TearDown destroys the registry again after this, so DestroyTaskRegistry has to cope with a
  // second call.
  foundation::DestroyTaskRegistry(m_registry);
  PropertyKeyCursor cursor{0x30000, PROPKEYS_NAMES};
  EXPECT_EQ(FirstPropertyKey(cursor), 0u);
  EXPECT_EQ(NextPropertyKey(cursor), 0u);
  EXPECT_EQ(cursor.position, 0x30000u);
  EXPECT_EQ(cursor.phase, PROPKEYS_NAMES);
}

TEST_F(PropertyKeysTest, AMapThatLostEntriesEndsItsPhaseCleanly) {
  m_registry->idToName = std::make_unique<std::map<uint16_t, std::string>>();
  (*m_registry->idToName)[3] = "A";
  (*m_registry->idToName)[9] = "B";
  PropertyKeyCursor cursor;
  EXPECT_EQ(FirstPropertyKey(cursor), 3u);
  // The cursor already points at 9 when that entry goes. The next call must not give the missing
  // id; with no names interned it ends in the names phase with 0.
  m_registry->idToName->erase(9);
  EXPECT_EQ(NextPropertyKey(cursor), 0u);
  EXPECT_EQ(cursor.phase, PROPKEYS_NAMES);
}

}  // namespace
}  // namespace document
