/*
 * Checks small shared defaults: functions with constant results, key comparison, moving a
 * rectangle inside limits, asking children before a close, and translating a list of handles.
 * Plain structs stand in for the real callers by supplying the member names that the helpers use.
 * Closer and Owner write their calls to one shared log, so a test can compare the order of calls
 * as well as the result.
 */
#include "foundation/defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foundation {
namespace {

struct Widget {
  int value = 3;
};

TEST(Defaults, SlotsIgnoreTheirArguments) {
  // Naming the argument types shows that the template can fill a slot of exactly this signature.
  int16_t (*slot)(Widget*, int16_t, int32_t) = &DefaultTrue<Widget*, int16_t, int32_t>;
  EXPECT_EQ(slot(nullptr, 1, 2), 1);
  EXPECT_EQ(DefaultTrue(), 1);
  EXPECT_EQ(DefaultFalse(1, 2, 3, 4, 5, 6, 7, 8), 0);
  EXPECT_EQ(DefaultTwo(), 2);
  DefaultNothing(1, "x");
  // Both calls must give the same address, that of one default-constructed object.
  EXPECT_EQ(DefaultSharedObject<Widget>(), DefaultSharedObject<Widget>());
  EXPECT_EQ(DefaultSharedObject<Widget>()->value, 3);
  EXPECT_EQ(ReturnFirstArgument(7, 8, 9), 7);
  // The first argument becomes the low word of the result.
  EXPECT_EQ(JoinWords(0x1234, 0xABCD), 0xABCD1234u);
  HandleListEntry a = {5, 1}, b = {5, 2}, c = {6, 1};
  // These two differ in their handles but share key 5, and the key alone decides.
  EXPECT_EQ(EqualByKey(&a, &b), 1);
  EXPECT_EQ(EqualByKey(&a, &c), 0);
  EXPECT_EQ(EqualByKey<HandleListEntry>(&a, nullptr), 0);
}

struct Rect {
  int32_t left, top, right, bottom;
};

TEST(KeepRectInside, MovesWithoutResizing) {
  struct Case {
    Rect rect, expected;
  };
  const Rect limits = {0, 0, 100, 100};
  // A rectangle wider than the limits keeps its right edge inside: -10 to 150 is 160 wide, so it
  // ends at 100 and starts at -60.
  const Case cases[] = {
      {{-10, 0, 20, 10}, {0, 0, 30, 10}},     {{90, 0, 120, 10}, {70, 0, 100, 10}},
      {{-10, 0, 150, 10}, {-60, 0, 100, 10}}, {{0, -5, 10, 5}, {0, 0, 10, 10}},
      {{0, 95, 10, 105}, {0, 90, 10, 100}},   {{40, 40, 60, 60}, {40, 40, 60, 60}},
  };
  for (const Case& c : cases) {
    Rect r = c.rect;
    KeepRectInside(&limits, &r);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

struct Closer {
  explicit Closer(bool agree, std::vector<std::string>* log, std::string name)
      : m_agree(agree), m_log(log), m_name(std::move(name)) {}
  int16_t QueryClose() {
    m_log->push_back("ask " + m_name);
    return m_agree;
  }
  void CancelClose() { m_log->push_back("off " + m_name); }
  bool m_agree;
  std::vector<std::string>* m_log;
  std::string m_name;
};

struct Owner : Closer {
  using Closer::Closer;
  std::vector<Closer*>& Children() { return m_children; }
  std::vector<Closer*> m_children;
  int16_t m_forcedClose = 0;
};

TEST(QueryCloseChildren, AsksInOrderAndTellsThoseAskedBeforeARefusal) {
  struct Case {
    bool agree[3];
    bool ownerAgrees;
    int16_t result;
    std::vector<std::string> log;
  };
  // A child that refuses is not told to cancel, but an owner that refuses is, after its children.
  const Case cases[] = {
      {{true, false, true}, true, 0, {"ask 0", "ask 1", "off 0"}},
      {{true, true, true}, true, 1, {"ask 0", "ask 1", "ask 2", "ask owner"}},
      {{true, true, true},
       false,
       0,
       {"ask 0", "ask 1", "ask 2", "ask owner", "off 0", "off 1", "off 2", "off owner"}},
      {{false, true, true}, true, 0, {"ask 0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Owner owner(c.ownerAgrees, &log, "owner");
    Closer c0(c.agree[0], &log, "0"), c1(c.agree[1], &log, "1"), c2(c.agree[2], &log, "2");
    owner.m_children = {&c0, &c1, &c2};
    EXPECT_EQ(QueryCloseChildren(&owner), c.result);
    EXPECT_EQ(log, c.log);
  }
  std::vector<std::string> log;
  Owner owner(true, &log, "owner");
  EXPECT_EQ(QueryCloseChildrenForced(&owner), 1);
  EXPECT_EQ(owner.m_forcedClose, 1);
}

struct Mapper {
  uint32_t TranslateHandle(uint16_t kind, uint32_t handle) {
    lastKind = kind;
    return handle == 3 ? 0 : handle + 100;
  }
  uint16_t lastKind = 0;
};

TEST(TranslateHandleList, CutsTheListAtTheFirstFailure) {
  // Mapper returns 0 for handle 3, which counts as failure. The failed entry stays in the list as
  // its end mark, with key 0x7FFFFFFF, so the count becomes 3 and not 2.
  HandleListEntry entries[4] = {{10, 1}, {11, 2}, {12, 3}, {13, 4}};
  uint16_t count = 4;
  Mapper mapper;
  TranslateHandleList(&mapper, entries, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(mapper.lastKind, 5);
  EXPECT_EQ(entries[0].handle, 101u);
  EXPECT_EQ(entries[1].handle, 102u);
  EXPECT_EQ(entries[2].key, 0x7FFFFFFF);
  EXPECT_EQ(entries[3].key, 13);  // behind the cut: untouched
}

}  // namespace
}  // namespace foundation
