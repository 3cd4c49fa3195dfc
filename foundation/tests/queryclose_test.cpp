/*
 * Checks the order in which children and their owner are asked to close, and who hears about it
 * when the close is called off. The fake windows of a case write into one shared log, so a single
 * comparison covers questions, cancellations and their order.
 */
#include "foundation/queryclose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foundation {
namespace {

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
  // Starts at 0, so the 1 seen after the forced query must have come from that call.
  int16_t m_forcedClose = 0;
};

TEST(QueryCloseChildren, AsksInOrderAndTellsThoseAskedBeforeARefusal) {
  struct Case {
    bool agree[3];
    bool ownerAgrees;
    int16_t result;
    std::vector<std::string> log;
  };
  // The child that refuses is not told "off" itself: in the first row child 1 refuses, so only
  // child 0 hears of it and child 2 is never asked. When the owner refuses last, all three
  // children and the owner are told.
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

}  // namespace
}  // namespace foundation
