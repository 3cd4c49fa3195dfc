/*
 * Tests how a context tells its listeners about changes. A notification reaches every listener
 * except its sender, in the order they were added, and an open batch holds it back until the
 * outermost end. Each listener appends its name to one log, so the string shows who was told, how
 * often and in what order.
 */
#include "foundation/statecontext.h"

#include <gtest/gtest.h>

#include <string>

namespace foundation {
namespace {

// Records every notification in one shared log, and can run an action inside
// its OnChange.
struct Listener : CStateListener {
  std::string name;
  std::string* log;
  void (*action)(Listener* self, CStateContext* context) = nullptr;
  Listener* other = nullptr;
  Listener(const char* n, std::string* l) : name(n), log(l) {}
  void OnChange(CStateContext* context) override {
    *log += name;
    // Runs after the name is logged, so a listener that removes itself still appears in the log
    // for that walk.
    if (action) action(this, context);
  }
};

struct StateContextTest : ::testing::Test {
  std::string log;
  Listener l1{"1", &log}, l2{"2", &log}, l3{"3", &log};
  // Declared after the listeners, so it is destroyed before them and never outlives the pointers
  // it was given.
  CStateContext context;
  void SetUp() override {
    for (Listener* l : {&l1, &l2, &l3}) context.AddListener(l);
  }
};

TEST_F(StateContextTest, EveryListenerButTheSenderIsToldOnce) {
  struct Case {
    const CStateListener* sender;
    const char* told;
  } cases[] = {{nullptr, "123"}, {&l1, "23"}, {&l2, "13"}, {&l3, "12"}};
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(context.NotifyChange(c.sender), 1);
    EXPECT_EQ(log, c.told);
    EXPECT_FALSE(context.IsChanged());
    EXPECT_FALSE(context.IsBatchOpen());
  }
}

TEST_F(StateContextTest, BatchesTellOnceAtTheOuterEnd) {
  CStateContext::BatchToken outer = context.BeginBatch();
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(context.NotifyChange(&l2), 0);
  EXPECT_EQ(context.NotifyChange(&l2), 0);
  CStateContext::BatchToken inner = context.BeginBatch();
  // Only the outermost batch gets a token. Ending the inner one with its null token closes
  // nothing, so the batch stays open and the log empty.
  EXPECT_EQ(inner, nullptr);
  EXPECT_EQ(context.EndBatch(inner, &l2), 0);
  EXPECT_EQ(log, "");
  EXPECT_TRUE(context.IsBatchOpen());
  context.EndBatch(outer, &l2);
  // Two changes were reported inside the batch, yet listeners 1 and 3 are told once each and the
  // sender 2 not at all.
  EXPECT_EQ(log, "13");
  EXPECT_FALSE(context.IsBatchOpen());

  // A batch without a change tells nobody and still closes.
  log.clear();
  context.EndBatch(context.BeginBatch(), nullptr);
  EXPECT_EQ(log, "");
  EXPECT_FALSE(context.IsBatchOpen());
}

TEST_F(StateContextTest, ListenersMayRemoveListenersDuringTheWalk) {
  // The first removes itself, the second removes the third before it is told.
  l1.action = [](Listener* self, CStateContext* c) { c->RemoveListener(self); };
  l2.other = &l3;
  l2.action = [](Listener* self, CStateContext* c) { c->RemoveListener(self->other); };
  context.NotifyChange(nullptr);
  // The walk must cope with a list that shrinks under it: 2 is still told after 1 has left, and 3
  // is skipped although it was present at the start.
  EXPECT_EQ(log, "12");
  ASSERT_EQ(context.Listeners().size(), 1u);
  EXPECT_EQ(context.Listeners().front(), &l2);
  log.clear();
  context.NotifyChange(nullptr);
  EXPECT_EQ(log, "2");
}

TEST_F(StateContextTest, AChangeMadeWhileTellingWaitsForTheNextNotification) {
  l1.action = [](Listener* self, CStateContext* c) {
    EXPECT_EQ(c->NotifyChange(self), 0);  // the walk keeps the batch open
  };
  context.NotifyChange(nullptr);
  EXPECT_EQ(log, "123");
  // The change reported by listener 1 starts no second round, but it stays marked as pending.
  EXPECT_TRUE(context.IsChanged());
}

}  // namespace
}  // namespace foundation
