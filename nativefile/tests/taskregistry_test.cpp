/*
 * Tests a registry of handlers and interned property names that belongs to the current task. The
 * fixture owns one registry, and a test creates it while task 0 is current. Handlers are then
 * stored and looked up by key, with the registry found through the current task instead of being
 * passed in. Switching the task id therefore changes which handlers a lookup sees.
 */
#include "nativefile/taskregistry.h"

#include <gtest/gtest.h>

#include "platform/tasks.h"

namespace nativefile {
namespace {

int16_t YieldA() { return 1; }
int16_t YieldB() { return 2; }
using YieldFn = int16_t (*)();

class TaskRegistryTest : public ::testing::Test {
 protected:
  // Goes back to task 0 first, since the fixture's registry is created under that id and a test
  // may stop early under another. The pointer may be null here, because some tests never create a
  // registry or have already destroyed it.
  void TearDown() override {
    platform::SetCurrentTaskForTests(0);
    DestroyTaskRegistry(m_registry);
  }
  TaskRegistry* m_registry = nullptr;
};

// The code fills the high 16 bits and the category the low 16: 18 is 0x12, which gives 0x0012
// above 0x0004.
TEST_F(TaskRegistryTest, KeysPairCategoryAndCode) { EXPECT_EQ(MakeHandlerKey(4, 18), 0x00120004u); }

TEST_F(TaskRegistryTest, RegisteringNullSwitchesAHandlerOff) {
  CreateTaskRegistry(m_registry);
  ASSERT_NE(m_registry, nullptr);
  const uint32_t key = MakeHandlerKey(5, 26);
  EXPECT_EQ(LookupTaskHandler(key), nullptr);
  RegisterHandlerAs(key, &YieldA);
  ASSERT_EQ(LookupTaskHandlerAs<YieldFn>(key), &YieldA);
  EXPECT_EQ(LookupTaskHandlerAs<YieldFn>(key)(), 1);
  RegisterHandler(key, nullptr);
  EXPECT_EQ(LookupTaskHandler(key), nullptr);
}

TEST_F(TaskRegistryTest, TasksKeepTheirOwnHandlers) {
  const uint32_t key = MakeHandlerKey(4, 18);
  CreateTaskRegistry(m_registry);
  RegisterHandlerAs(key, &YieldA);
  platform::SetCurrentTaskForTests(0x4242);
  EXPECT_EQ(LookupTaskHandler(key), nullptr);  // no registry for this task yet
  TaskRegistry* other = nullptr;
  CreateTaskRegistry(other);
  RegisterHandlerAs(key, &YieldB);
  EXPECT_EQ(LookupTaskHandlerAs<YieldFn>(key), &YieldB);
  platform::SetCurrentTaskForTests(0);
  EXPECT_EQ(LookupTaskHandlerAs<YieldFn>(key), &YieldA);
  platform::SetCurrentTaskForTests(0x4242);
  DestroyTaskRegistry(other);
  EXPECT_EQ(GetTaskRegistry(), nullptr);  // the cache went with it
  platform::SetCurrentTaskForTests(0);
  EXPECT_EQ(GetTaskRegistry(), m_registry);
}

TEST_F(TaskRegistryTest, DestroyingTheCachedRegistryClearsTheCache) {
  CreateTaskRegistry(m_registry);
  EXPECT_EQ(GetTaskRegistry(), m_registry);
  DestroyTaskRegistry(m_registry);
  EXPECT_EQ(m_registry, nullptr);
  EXPECT_EQ(GetTaskRegistry(), nullptr);
  EXPECT_EQ(LookupTaskHandler(MakeHandlerKey(4, 18)), nullptr);
  RegisterHandlerAs(MakeHandlerKey(4, 18), &YieldA);  // no registry: nothing happens
  EXPECT_EQ(LookupTaskHandler(MakeHandlerKey(4, 18)), nullptr);
}

TEST_F(TaskRegistryTest, PropertyNamesAreHeldOnce) {
  CreateTaskRegistry(m_registry);
  uint32_t a = InternPropertyName("Part Number");
  uint32_t b = InternPropertyName("part number");
  uint32_t c = InternPropertyName("Cost");
  // The high half of an id is nonzero, which sets it apart from a small plain number such as the 5
  // tried below.
  EXPECT_NE(a >> 16, 0u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  std::string name;
  ASSERT_TRUE(LookupTaskTable(c, name));
  EXPECT_EQ(name, "Cost");
  EXPECT_FALSE(LookupTaskTable(0x00990000, name));
  EXPECT_FALSE(LookupTaskTable(5, name));  // no id-to-name map yet
}

}  // namespace
}  // namespace nativefile
