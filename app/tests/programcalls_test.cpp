// The tables of calls up around the program object: what its modules and its start install is
// in force while it runs, and its end puts every table back as it found it.
#include "app/programcalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// The members (by their place in the table) that differ between two copies of a table, whose
// members are all pointers to functions.
template <class Table>
std::vector<size_t> ChangedMembers(const Table& a, const Table& b) {
  using Call = void (*)();
  static_assert(sizeof(Table) % sizeof(Call) == 0);
  std::vector<size_t> changed;
  for (size_t i = 0; i < sizeof(Table) / sizeof(Call); ++i)
    if (std::memcmp(reinterpret_cast<const char*>(&a) + i * sizeof(Call),
                    reinterpret_cast<const char*>(&b) + i * sizeof(Call), sizeof(Call)) != 0)
      changed.push_back(i);
  return changed;
}

// One line per table with the places of its changed members; empty when none changed.
std::vector<std::string> Changes(const ProgramCalls& a, const ProgramCalls& b) {
  std::vector<std::string> lines;
  auto add = [&](const char* name, const std::vector<size_t>& changed) {
    if (changed.empty()) return;
    std::string line = name;
    for (size_t i : changed) line += " " + std::to_string(i);
    lines.push_back(line);
  };
  add("foundation", ChangedMembers(a.foundation, b.foundation));
  add("document", ChangedMembers(a.document, b.document));
  add("textengine", ChangedMembers(a.textEngine, b.textEngine));
  add("printing", ChangedMembers(a.printing, b.printing));
  add("translate", ChangedMembers(a.translate, b.translate));
  add("ole", ChangedMembers(a.ole, b.ole));
  add("framework", ChangedMembers(a.framework, b.framework));
  add("dialogs", ChangedMembers(a.dialogs, b.dialogs));
  add("attrdialogs", ChangedMembers(a.attrDialogs, b.attrDialogs));
  add("app", ChangedMembers(a.app, b.app));
  return lines;
}

TEST(ProgramCalls, TheProgramInstallsItsCallsAndItsEndPutsEveryTableBack) {
  testkit::FreshHome();
  StartQuietlyForTests(false);
  const ProgramCalls before = GetProgramCalls();
  ConstructGlobalObjects();
  const BOOL started = StartProgramForTests();
  const ProgramCalls running = GetProgramCalls();
  // App's modules and its start serve these members (by their place in each table); the parts
  // above app and the whole program's first steps serve the rest.
  EXPECT_EQ(Changes(before, running),
            (std::vector<std::string>{"foundation 5 6 7 8", "document 0 1 2 4 7 8", "textengine 1",
                                      "printing 1", "translate 0 1 2 3", "ole 3 4 5 6 7 8 9",
                                      "dialogs 3", "attrdialogs 0 1 2 3 4 5 6 7"}));
  StopProgramForTests(GetMainFrame() ? GetMainFrame()->m_hWnd : HWND(0));
  ASSERT_TRUE(started);
  EXPECT_EQ(Changes(before, GetProgramCalls()), std::vector<std::string>{});
}

// A table set whole goes in highest library first and comes back as it was.
TEST(ProgramCalls, SettingEveryTableGivesTheTablesBefore) {
  ProgramCalls calls = GetProgramCalls();
  calls.app.rulerPress = [](CDrawView&, int16_t, uint16_t, POINT) { return true; };
  calls.foundation.stepBusyCursor = [] {};
  const ProgramCalls before = SetProgramCalls(calls);
  EXPECT_EQ(Changes(calls, GetProgramCalls()), std::vector<std::string>{});
  EXPECT_EQ(Changes(before, SetProgramCalls(before)),
            (std::vector<std::string>{"foundation 3", "app 0"}));
  EXPECT_EQ(Changes(before, GetProgramCalls()), std::vector<std::string>{});
}

}  // namespace
}  // namespace app
