// The tool lists of the ribbons: the entry of the current tool, the ribbon
// following tools made current elsewhere and making its own entry's tool
// current when it is shown, and the owner told of activations unless a ribbon
// is being shown.
#include "dialogs/toolgroups.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/viewrecord.h"
#include "framework/eventmap.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

class CGroupTool : public framework::CToolBase {
 public:
  explicit CGroupTool(framework::CToolOwner* owner) : CToolBase(owner) {}
  int16_t IsAvailable() const override { return available; }
  int16_t available = 1;
};

// Notes the events it gets.
class CNoting : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    events.push_back({id, code});
    return 1;
  }
  struct Event {
    uint16_t id;
    uint16_t code;
  };
  std::vector<Event> events;
  size_t Executions() const {
    size_t n = 0;
    for (const Event& e : events) n += e.code == framework::EVT_EXECUTE;
    return n;
  }
};

class ToolGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = ToolGroupTable(4);
    ASSERT_TRUE(table);
    for (int i = 0; i < 3; ++i) table[i].tool = &tools[i];
    document::SetActiveView(&view);
  }
  void TearDown() override {
    for (int i = 0; table[i].command; ++i) table[i].tool = nullptr;
    document::SetActiveView(nullptr);
    framework::SetCurrentTool(nullptr);
  }

  foundation::CStateContext context;
  CNoting owner;
  CToolList list{ToolGroupTable(4), &context, 1294, &owner};
  CGroupTool tools[4] = {CGroupTool(&list), CGroupTool(&list), CGroupTool(&list),
                         CGroupTool(nullptr)};
  framework::CToolView view;
  ToolGroupEntry* table = nullptr;
};

TEST_F(ToolGroupTest, TheTablesHoldTheirGroupsCommands) {
  const struct {
    int16_t group;
    std::vector<uint16_t> commands;
  } groups[] = {
      {1, {1280, 1281, 1282, 1283, 1284}},
      {2, {1285, 1286, 1287, 1288, 1289, 1290}},
      {3, {1291, 1292, 1293}},
      {4, {1294, 1295, 1296}},
      {5, {1298, 1299, 1297, 1301, 1300, 1302}},
      {6, {1024, 1025, 1026, 1027, 1028}},
      {7, {5120, 5121, 5122, 5123}},
  };
  for (const auto& g : groups) {
    std::vector<uint16_t> commands;
    for (const ToolGroupEntry* e = ToolGroupTable(g.group); e->command; ++e)
      commands.push_back(e->command);
    EXPECT_EQ(commands, g.commands) << g.group;
  }
  EXPECT_EQ(ToolGroupTable(0), nullptr);
  EXPECT_EQ(ToolGroupTable(8), nullptr);
}

TEST_F(ToolGroupTest, AnUnavailableMethodIsChosenWithoutSwitchingUnlessItIsTheLastId) {
  view.SetTool(&tools[3], 0);
  tools[1].available = 0;
  // 1294 is the list's last id; 1295's tool is unavailable.
  EXPECT_EQ(list.OnToolGroupRibbonEvent(1295, &view), 1);
  EXPECT_EQ(list.CurrentIndex(), 1);
  EXPECT_EQ(view.SelectedTool(), &tools[3]);
  ASSERT_EQ(list.SelectToolGroupEntry(1295, &view), 1);
  EXPECT_EQ(list.CurrentCommand(), 1295);
  view.SetTool(&tools[3], 0);
  EXPECT_EQ(list.OnToolGroupRibbonEvent(1295, &view), 1);
  EXPECT_EQ(view.SelectedTool(), &tools[1]) << "the last id switches even so";
  EXPECT_EQ(list.OnToolGroupRibbonEvent(1296, &view), 1);
  EXPECT_EQ(view.SelectedTool(), &tools[2]);
  EXPECT_EQ(list.OnToolGroupRibbonEvent(1300, &view), 0);
  EXPECT_EQ(list.SelectToolGroupEntry(1300, &view), 0);
}

TEST_F(ToolGroupTest, TheToolboxButtonTakesTheFirstAvailableEntryOrTheDefaultTool) {
  CGroupTool fallback(nullptr);
  view.SetDefaultTool(&fallback);
  tools[0].available = 0;
  EXPECT_EQ(list.FindEnabledGroupEntry(), 1);
  EXPECT_EQ(list.OnToolGroupButtonPressed(&view), 1);
  EXPECT_EQ(view.SelectedTool(), &tools[1]);
  for (CGroupTool& t : tools) t.available = 0;
  EXPECT_FALSE(list.HasEnabledGroupEntry());
  EXPECT_EQ(list.OnToolGroupButtonPressed(&view), 0);
  EXPECT_EQ(view.SelectedTool(), &fallback);
}

TEST_F(ToolGroupTest, TheEntryOfATool) {
  EXPECT_EQ(list.FindToolEntry(&tools[2]), 2);
  EXPECT_EQ(list.CurrentIndex(), 2);
  EXPECT_EQ(list.FindToolEntry(&tools[3]), -1);  // in no entry
  EXPECT_EQ(list.CurrentIndex(), -1);
  EXPECT_EQ(FindCurrentToolEntry(&view, table), -1);  // no tool yet
  view.SetTool(&tools[1], 0);
  EXPECT_EQ(FindCurrentToolEntry(&view, table), 1);
  EXPECT_EQ(FindCurrentToolEntry(nullptr, table), -1);
  EXPECT_EQ(FindCurrentToolEntry(&view, nullptr), -1);
}

TEST_F(ToolGroupTest, TheRibbonFollowsTheToolAndShowsItsButtonPressed) {
  CNoting buttons;
  framework::EventMapEntry map[5];
  framework::InitEventMapEntry(0, nullptr, 0, &map[0]);
  for (int i = 0; i < 3; ++i)
    framework::InitEventMapEntry(uint16_t(1294 + i), &buttons, 0, &map[i + 1]);
  framework::InitEventMapEnd(&map[4]);
  CQmModelessDialog ribbon(96, &map[1]);
  ASSERT_EQ(ribbon.HandleEvent(96, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  list.SetRibbon(&ribbon);
  // The toolbox switches from one variant to another.
  list.OnToolActivated(&tools[0]);
  list.OnToolActivated(&tools[2]);
  EXPECT_EQ(list.CurrentIndex(), 2);
  EXPECT_EQ(owner.Executions(), 2u);
  ASSERT_FALSE(buttons.events.empty());
  const CNoting::Event last = buttons.events.back();
  EXPECT_EQ(last.id, 1296);
  EXPECT_EQ(last.code, framework::EVT_EXECUTE);
  EXPECT_EQ(list.SendRibbonCurrentCommand(ribbon), 1);
  EXPECT_EQ(buttons.events.back().id, 1296);
  // While a ribbon is being shown its own activations tell the owner nothing.
  RibbonInActivation() = &ribbon;
  list.OnRibbonToolActivatedGuarded(&tools[1]);
  RibbonInActivation() = nullptr;
  EXPECT_EQ(owner.Executions(), 2u);
  EXPECT_EQ(list.CurrentIndex(), 1);
  EXPECT_EQ(list.Reentry(), 0);
  list.SetRibbon(nullptr);
  DestroyWindow(ribbon.m_hWnd);
}

TEST_F(ToolGroupTest, ARibbonShownWhileAnotherGroupsToolIsCurrentTakesItsLastEntry) {
  CGroupTool other(nullptr);
  view.SetTool(&other, 0);
  CQmModelessDialog ribbon(96, nullptr);
  // Nothing current and no entry of its own: nothing happens.
  EXPECT_EQ(list.OnRibbonShown(ribbon), 0);
  EXPECT_EQ(view.SelectedTool(), &other);
  list.FindToolEntry(&tools[1]);
  EXPECT_EQ(list.OnRibbonShown(ribbon), 1);
  EXPECT_EQ(view.SelectedTool(), &tools[1]);
  EXPECT_EQ(RibbonInActivation(), nullptr);
  // The current tool's entry wins over the list's.
  view.SetTool(&tools[2], 0);
  list.OnRibbonShown(ribbon);
  EXPECT_EQ(list.CurrentIndex(), 2);
  // An entry whose tool is not available gives way to the list's command.
  view.SetTool(&other, 0);
  tools[2].available = 0;
  list.OnRibbonShown(ribbon);
  EXPECT_EQ(view.SelectedTool(), &tools[0]);  // 1294, the list's command
}

// One tool behind all the entries, as the polygon variants are: it notes the choices it is
// given.
class CChoosingTool : public framework::CToolBase {
 public:
  void TakeCommandChoice(uint16_t command) override { choices.push_back(command); }
  std::vector<uint16_t> choices;
};

// The list's command carried out (a ribbon shown again with an entry that is not available)
// makes the shared tool current with that command's choice, not with the last one it had.
TEST_F(ToolGroupTest, TheListsCommandComesWithItsOwnChoiceOfASharedTool) {
  CChoosingTool shared;
  for (int i = 0; i < 3; ++i) table[i].tool = &shared;
  EXPECT_EQ(list.ExecuteCommand(1295, &view), 1);
  EXPECT_EQ(view.SelectedTool(), &shared);
  EXPECT_EQ(shared.choices, (std::vector<uint16_t>{1295}));
  // Already current: the choice changes all the same.
  EXPECT_EQ(list.ExecuteCommand(1296, &view), 1);
  EXPECT_EQ(shared.choices, (std::vector<uint16_t>{1295, 1296}));
  // An entry chosen on the ribbon gives its own choice too.
  EXPECT_EQ(list.SelectToolGroupEntry(1294, &view), 1);
  EXPECT_EQ(shared.choices.back(), 1294);
  EXPECT_EQ(list.ExecuteCommand(1, &view), 0);
  view.SetTool(&tools[3], 0);
}

// A tool behind several entries is known by the entry chosen last, not by the first that
// holds it: the ribbon shown again keeps that entry and its choice.
TEST_F(ToolGroupTest, ARibbonShownAgainKeepsTheChosenEntryOfASharedTool) {
  CChoosingTool shared;
  for (int i = 0; i < 3; ++i) table[i].tool = &shared;
  CQmModelessDialog ribbon(96, nullptr);
  for (uint16_t command : {1295, 1296}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(list.SelectToolGroupEntry(command, &view), 1);
    const int16_t chosen = list.CurrentIndex();
    ASSERT_EQ(table[chosen].command, command);
    // Another tool, then the group's tool back (as its toolbox button gives it).
    view.SetTool(&tools[3], 0);
    view.SetTool(&shared, 0);
    shared.choices.clear();
    EXPECT_EQ(list.OnRibbonShown(ribbon), 1);
    EXPECT_EQ(list.CurrentIndex(), chosen);
    EXPECT_EQ(list.FindToolEntry(&shared), chosen);
    EXPECT_EQ(view.SelectedTool(), &shared);
  }
  // Carried out by its command, the entry becomes the list's.
  EXPECT_EQ(list.ExecuteCommand(1294, &view), 1);
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_EQ(list.FindToolEntry(&shared), 0);
  // With no current entry: the entry of the list's command (the ribbon's last choice, 1296).
  list.OnToolListChanged(&tools[3], nullptr);
  EXPECT_EQ(list.CurrentIndex(), -1);
  EXPECT_EQ(list.CurrentCommand(), 1296);
  EXPECT_EQ(list.FindToolEntry(&shared), 2);
  DestroyWindow(ribbon.m_hWnd);
  view.SetTool(&tools[3], 0);
}

class CCounter : public foundation::CStateListener {
 public:
  void OnChange(foundation::CStateContext*) override { ++count; }
  int count = 0;
};

TEST_F(ToolGroupTest, AChangedToolOfTheGroupBecomesTheListsCommandInOneAnnouncement) {
  CCounter counter;
  context.AddListener(&counter);
  list.OnToolListChanged(&tools[2], nullptr);
  EXPECT_EQ(list.CurrentCommand(), 1296);
  EXPECT_EQ(counter.count, 1);
  list.OnToolListChanged(&tools[3], nullptr);  // in no entry: the command stays
  EXPECT_EQ(list.CurrentCommand(), 1296);
  context.RemoveListener(&counter);
}

}  // namespace
}  // namespace dialogs
