// A command whose dialog lives only while the command runs.
#include "app/transientdialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace app {
namespace {

CTransientDialogCommand* g_command = nullptr;
int g_made = 0;
int g_alive = 0;

// A dialog that answers a query 7 and an execution 1, asking the command about itself on
// the way.
struct FakeDialog : framework::CEventRouter {
  FakeDialog() : framework::CEventRouter(nullptr) {
    ++g_made;
    ++g_alive;
  }
  ~FakeDialog() override { --g_alive; }
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    // While it runs the command holds it and says that it exists.
    EXPECT_EQ(g_command->HandleEvent(id, framework::EVT_QUERY_CHECKED, nullptr, nullptr), 1);
    EXPECT_EQ(g_command->Dialog(), this);
    if (code == framework::EVT_QUERY) return 7;
    // A query while it runs reaches this same dialog: none is made for it.
    const int made = g_made;
    EXPECT_EQ(g_command->HandleEvent(id, framework::EVT_QUERY, nullptr, nullptr), 7);
    EXPECT_EQ(g_made, made);
    return 1;
  }
  void Close(int16_t) override {}
};

std::unique_ptr<framework::CEventRouter> MakeFake() {
  return std::make_unique<FakeDialog>();
}
std::unique_ptr<framework::CEventRouter> MakeNothing() {
  return nullptr;
}

TEST(TransientDialogCommandTest, EachEventMakesAndDestroysItsDialogAndOtherCodesAnswerZero) {
  CTransientDialogCommand command(&MakeFake);
  g_command = &command;
  g_made = g_alive = 0;
  struct Case {
    uint16_t code;
    int16_t answer;
    int made;
  } cases[] = {
      {framework::EVT_EXECUTE, 1, 1},       {framework::EVT_QUERY, 7, 1},
      {framework::EVT_QUERY_CHECKED, 0, 0}, {framework::EVT_ATTACH, 0, 0},
      {framework::EVT_DRAWITEM, 0, 0},
  };
  for (const Case& c : cases) {
    const int before = g_made;
    EXPECT_EQ(command.HandleEvent(1, c.code, nullptr, nullptr), c.answer) << c.code;
    EXPECT_EQ(g_made - before, c.made) << c.code;
    EXPECT_EQ(g_alive, 0) << c.code;
    EXPECT_EQ(command.Dialog(), nullptr);
  }
  // A dialog that cannot be made answers 0.
  CTransientDialogCommand refused(&MakeNothing);
  EXPECT_EQ(refused.HandleEvent(1, framework::EVT_EXECUTE, nullptr, nullptr), 0);
  g_command = nullptr;
}

}  // namespace
}  // namespace app
