/*
 * Tests the registry that each task keeps for its handlers and property names. Creating a registry
 * attaches it to the current task, and later lookups find it through that task without being
 * handed a pointer. The tests switch the current task to show that registries stay separate, and
 * destroy them to show that lookups then give null. The last one moves a registry out and back to
 * follow the ownership of its id-to-name map.
 */
#include "foundation/taskregistry.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/tasks.h"

namespace foundation {

namespace foundation {
namespace {

int16_t YieldA() {
  return 1;
}
int16_t YieldB() {
  return 2;
}
using YieldFn = int16_t (*)();

class TaskRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // m_registry was created under task 0, so that task is made current again before it is
    // destroyed, even if a test stopped early under another one.
    platform::SetCurrentTaskForTests(0);
    DestroyTaskRegistry(m_registry);
  }
  std::unique_ptr<TaskRegistry> m_registry;
};

TEST_F(TaskRegistryTest, KeysPairCategoryAndCode) {
  // The code fills the high word and the category the low word: 18 is 0x12, which gives 0x0012
  // above 0x0004.
  EXPECT_EQ(MakeHandlerKey(4, 18), 0x00120004u);
}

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
  std::unique_ptr<TaskRegistry> other;
  CreateTaskRegistry(other);
  // The same key now has a handler in each registry, so the result of a lookup shows which task's
  // registry answered.
  RegisterHandlerAs(key, &YieldB);
  EXPECT_EQ(LookupTaskHandlerAs<YieldFn>(key), &YieldB);
  platform::SetCurrentTaskForTests(0);
  EXPECT_EQ(LookupTaskHandlerAs<YieldFn>(key), &YieldA);
  // The second registry is destroyed while its own task is current, and the first task's registry
  // must survive that.
  platform::SetCurrentTaskForTests(0x4242);
  DestroyTaskRegistry(other);
  EXPECT_EQ(GetTaskRegistry(), nullptr);  // the cache went with it
  platform::SetCurrentTaskForTests(0);
  EXPECT_EQ(GetTaskRegistry(), m_registry.get());
}

TEST_F(TaskRegistryTest, DestroyingTheCachedRegistryClearsTheCache) {
  CreateTaskRegistry(m_registry);
  EXPECT_EQ(GetTaskRegistry(), m_registry.get());
  DestroyTaskRegistry(m_registry);
  // Destroying also empties the owner's pointer, so the call in TearDown meets a null one.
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
  // The number of an interned name sits in the high word and is not 0, which keeps such ids apart
  // from small ids like the 5 used below.
  EXPECT_NE(a >> 16, 0u);
  // Names are told apart by case: a file may hold both, and both must come back.
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(InternPropertyName("Part Number"), a);
  EXPECT_EQ(FindPropertyName("Cost", false), c);
  EXPECT_EQ(FindPropertyName("Price", false), 0u);
  // Three names are held already, so adding this one gives number 4. The lookup before it, which
  // was told not to add, used up no number.
  EXPECT_EQ(FindPropertyName("Price", true) >> 16, 4u);
  std::string name;
  ASSERT_TRUE(LookupTaskTable(c, name));
  EXPECT_EQ(name, "Cost");
  // No name was interned under number 0x99, so the lookup fails.
  EXPECT_FALSE(LookupTaskTable(0x00990000, name));
  EXPECT_FALSE(LookupTaskTable(5, name));  // no id-to-name map yet
}

void FirstHandler() {}

TEST_F(TaskRegistryTest, LookupsReachTheCallingTasksRegistry) {
  const uint32_t key = MakeHandlerKey(2, 1);
  EXPECT_EQ(LookupTaskHandler(key), nullptr);  // no registry yet
  CreateTaskRegistry(m_registry);
  ASSERT_NE(m_registry, nullptr);
  RegisterHandler(key, &FirstHandler);
  EXPECT_EQ(LookupTaskHandler(key), &FirstHandler);
  // Adding 1 changes the category in the low word from 2 to 3, a pair that nobody registered.
  EXPECT_EQ(LookupTaskHandler(key + 1), nullptr);
  EXPECT_EQ(LookupRegistryKey(key, m_registry.get()), &FirstHandler);
  EXPECT_EQ(LookupRegistryKey(key + 1, m_registry.get()), nullptr);
  EXPECT_EQ(LookupRegistryKey(key, nullptr), nullptr);
  DestroyTaskRegistry(m_registry);
  EXPECT_EQ(LookupTaskHandler(key), nullptr);
}

// A registry owns its id-to-name map: a copy would free it twice, so there is
// none, and a move hands the map over.
static_assert(!std::is_copy_constructible_v<TaskRegistry>);
static_assert(!std::is_copy_assignable_v<TaskRegistry>);

TEST_F(TaskRegistryTest, AMovedRegistryTakesItsNamesAlong) {
  CreateTaskRegistry(m_registry);
  // An id with a zero high word, such as 5, is looked up in this map, which a new registry does
  // not have until someone supplies it.
  m_registry->idToName = std::make_unique<std::map<uint16_t, std::string>>();
  (*m_registry->idToName)[5] = "Name";
  std::string name;
  ASSERT_TRUE(LookupTaskTable(5, name));
  EXPECT_EQ(name, "Name");

  // Only the contents move. The emptied registry object stays owned by m_registry and remains the
  // one the task's lookups use.
  TaskRegistry moved = std::move(*m_registry);
  ASSERT_NE(moved.idToName, nullptr);
  EXPECT_EQ(moved.idToName->at(5), "Name");
  EXPECT_EQ(m_registry->idToName, nullptr);
  EXPECT_FALSE(LookupTaskTable(5, name));  // the task's registry gave its map away
  *m_registry = std::move(moved);
  // Moving the contents back makes the same lookup work again, without registering anything anew.
  ASSERT_TRUE(LookupTaskTable(5, name));
}

}  // namespace
}  // namespace foundation

}  // namespace foundation
