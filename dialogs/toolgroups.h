// Tool groups and the tool lists of their ribbons. A toolbox button that
// stands for a group of tools (the shape creation tools, the polygon
// variants, the dimension tools ...) shows a ribbon while one of the group's
// tools is current, whose buttons choose the tool. The group's table ties the
// command of each button to its tool; the ribbon's tool list knows which
// entry is current, follows the current tool, and sends the current entry's
// command.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"

namespace dialogs {

// One entry of a tool group table; an entry of command 0 ends the table.
struct ToolGroupEntry {
  uint16_t command = 0;
  framework::CToolBase* tool = nullptr;
};

inline constexpr int16_t kToolGroupCount = 7;
// The table of a group (1 to 7) with its commands, whose tools the code that
// builds the tools fills in; null for any other number.
ToolGroupEntry* ToolGroupTable(int16_t group);
// The entry of the view's current tool in the table; -1 without a view, a
// table or such an entry.
int16_t FindCurrentToolEntry(framework::CToolView* view, const ToolGroupEntry* table);

// The ribbon being shown, while it is: the tools it makes current tell their
// group's owner nothing, so that showing a ribbon does not come back to it.
CQmDialog*& RibbonInActivation();

class CToolList : public framework::CToolOwner {
 public:
  // The group's table, the context the list announces on, the ribbon's
  // command while no entry is current, and the owner told when one of the
  // group's tools becomes current (the toolbox button of the group).
  CToolList(ToolGroupEntry* table, foundation::CStateContext* context, uint16_t defaultCommand,
            framework::CEventTarget* owner = nullptr);
  virtual ~CToolList() = default;

  // Carries a command out for a view: the command's tool, with the command's choice, made the
  // view's.
  virtual int16_t ExecuteCommand(uint16_t command, framework::CToolView* view);

  // The entry of the tool (the current index becomes it), -1 for none. Of several entries
  // of one tool, the current one, else the one of the list's command, else the first.
  int16_t FindToolEntry(framework::CToolBase* tool);
  int16_t EntryOfTool(const framework::CToolBase* tool) const;
  // The ribbon is shown or brought back: it takes the current tool's entry,
  // or keeps its own and makes that entry's tool current. 0 when it has none.
  int16_t OnRibbonShown(CQmDialog& ribbon);
  // A tool of the group changed: its command becomes the list's.
  void OnToolListChanged(framework::CToolBase* tool, CQmDialog* ribbon);
  // A tool of the group became current: the owner is told (unless a ribbon is
  // being shown), and the ribbon shows the tool's button pressed.
  void OnRibbonToolActivated(framework::CToolBase* tool);
  void OnRibbonToolActivatedGuarded(framework::CToolBase* tool);
  // The current entry's command (the list's while none is current) to the
  // ribbon as its control's event; 1.
  int16_t SendRibbonCurrentCommand(CQmDialog& ribbon);

  void OnToolActivated(framework::CToolBase* tool) override { OnRibbonToolActivated(tool); }

  // The entry of a control id, -1 for none.
  int16_t FindToolGroupEntry(uint16_t id) const;
  // The id's entry becomes current and its id the last one; its tool is made the view's
  // (unless the view's tool holds, flag bit 2), all inside one change batch of the context.
  // 0 for an id the group lacks.
  int16_t SelectToolGroupEntry(uint16_t id, framework::CToolView* view);
  // The current entry's tool made the view's (1 at once when it is current already).
  int16_t SelectToolOfGroup(framework::CToolView* view);
  // The first entry whose tool is available, -1 for none.
  int16_t FindEnabledGroupEntry() const;
  bool HasEnabledGroupEntry() const { return FindEnabledGroupEntry() >= 0; }
  // The group's toolbox button: the first available entry's tool, or without one the view's
  // default tool.
  int16_t OnToolGroupButtonPressed(framework::CToolView* view);
  // A method button of the ribbon: its entry becomes current, and its tool is made the
  // view's only when the id is the last one chosen or the tool is available. 0 for an id the
  // group lacks.
  int16_t OnToolGroupRibbonEvent(uint16_t id, framework::CToolView* view);

  void SetRibbon(CQmDialog* ribbon) { m_ribbon = ribbon; }
  int16_t CurrentIndex() const { return m_current; }
  uint16_t CurrentCommand() const { return m_command; }
  int16_t Reentry() const { return m_reentry; }

 private:
  int16_t m_current = -1;
  ToolGroupEntry* m_table;
  foundation::CStateContext* m_context;
  uint16_t m_command;
  int16_t m_reentry = 0;
  framework::CEventTarget* m_owner;
  CQmDialog* m_ribbon = nullptr;
};

// Every control of the dialog enabled by its command's EVT_QUERY and shown
// pressed by its EVT_QUERY_CHECKED, through the dialog's map.
void UpdateControlsFromCommands(CQmDialog& dialog);

}  // namespace dialogs
