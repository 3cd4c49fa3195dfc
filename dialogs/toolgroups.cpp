/*
 * Pairs commands with tools in tables and keeps a group's ribbon, its current entry and the view's
 * tool in step. A choice made by command runs from the command to a table entry and on to SetTool;
 * a tool that changed elsewhere runs the other way, from the tool to its entry and then to the
 * ribbon's controls. CToolList carries two pieces of state between calls: the index of the current
 * entry and the last command, which serves while no entry is current. The tables and the ribbon
 * being shown live in the run's state, so lists built on one table share its tool pointers.
 */
#include "dialogs/toolgroups.h"

#include "dialogs/runstate.h"
#include "framework/eventmap.h"

namespace dialogs {

namespace {

// What this file keeps for the run, in the program's state.
struct ToolGroupsKept : framework::CStatePart {
  // The commands of the seven groups, each table ended by command 0.
  ToolGroupEntry group1[6] = {{1280}, {1281}, {1282}, {1283}, {1284}, {}};
  ToolGroupEntry group2[7] = {{1285}, {1286}, {1287}, {1288}, {1289}, {1290}, {}};
  ToolGroupEntry group3[4] = {{1291}, {1292}, {1293}, {}};
  ToolGroupEntry group4[4] = {{1294}, {1295}, {1296}, {}};
  ToolGroupEntry group5[7] = {{1298}, {1299}, {1297}, {1301}, {1300}, {1302}, {}};
  // The order counts: FindEnabledGroupEntry stops at the first available tool, so here it tries
  // 1298 and 1299 before 1297.
  ToolGroupEntry group6[6] = {{1024}, {1025}, {1026}, {1027}, {1028}, {}};
  ToolGroupEntry group7[5] = {{5120}, {5121}, {5122}, {5123}, {}};
  // These point into the same object, so a member-wise copy would still refer to the arrays of the
  // object it came from.
  ToolGroupEntry* const groups[kToolGroupCount] = {group1, group2, group3, group4,
                                                   group5, group6, group7};
  CQmDialog* ribbonInActivation = nullptr;
};

ToolGroupsKept& Kept() {
  return RunState<ToolGroupsKept>(RunPart::kToolGroups);
}

}  // namespace

ToolGroupEntry* ToolGroupTable(int16_t group) {
  // Groups count from 1 and the array from 0: group 7 reads groups[6], while 0 and 8 give null.
  return group >= 1 && group <= kToolGroupCount ? Kept().groups[group - 1] : nullptr;
}

int16_t FindCurrentToolEntry(framework::CToolView* view, const ToolGroupEntry* table) {
  if (!view || !table) return -1;
  framework::CToolBase* current = view->SelectedTool();
  if (!current) return -1;
  // The current tool is not null here, so an entry whose tool is not filled in yet cannot match.
  for (int16_t i = 0; table[i].command; ++i)
    if (table[i].tool == current) return i;
  return -1;
}

// Returned by reference so that OnRibbonShown can set it and later put the earlier value back.
CQmDialog*& RibbonInActivation() {
  return Kept().ribbonInActivation;
}

void UpdateControlsFromCommands(CQmDialog& dialog) {
  if (!dialog.m_hWnd) return;
  for (HWND child = GetWindow(dialog.m_hWnd, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const uint16_t id = uint16_t(GetWindowWord(child, GWW_ID));
    // A child without an id, or whose id the dialog has no target for, keeps the state it has.
    if (!id || !framework::FindEventTarget(id, 0, dialog)) continue;
    const bool enabled = dialog.DispatchControlEvent(id, framework::EVT_QUERY, dialog.m_hWnd);
    // A control that goes grey first hands the focus on to the next one that can take it, as
    // Tab would: disabled, it would only drop the focus.
    if (!enabled && IsWindowEnabled(child)) {
      const HWND focus = GetFocus();
      // The focus may sit in a window inside the control, so its descendants count as well.
      if (focus && (focus == child || IsChild(child, focus)))
        SendMessage(dialog.m_hWnd, WM_NEXTDLGCTL, 0, FALSE);
    }
    EnableWindow(child, enabled);
    // A greyed control is not asked for its checked state and keeps the one it last showed.
    if (enabled)
      SendMessage(
          child, WM_USER + 1,
          WPARAM(dialog.DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, dialog.m_hWnd)), 0);
  }
}

// --- The tool list ---------------------------------------------------------------------

CToolList::CToolList(ToolGroupEntry* table, foundation::CStateContext* context,
                     uint16_t defaultCommand, framework::CEventTarget* owner)
    : m_table(table), m_context(context), m_command(defaultCommand), m_owner(owner) {}

int16_t CToolList::ExecuteCommand(uint16_t command, framework::CToolView* view) {
  if (!view || !m_table) return 0;
  for (int16_t i = 0; m_table[i].command; ++i) {
    framework::CToolBase* tool = m_table[i].tool;
    if (m_table[i].command != command || !tool) continue;
    // The tool comes with the command's own choice, not the last one it was given, and the
    // entry becomes the list's, so that a tool behind several entries is known by this one.
    m_current = i;
    tool->TakeCommandChoice(command);
    // A refused SetTool still counts as success when the tool is the current one anyway.
    return view->SetTool(tool, 1) || framework::IsCurrentTool(tool) ? 1 : 0;
  }
  return 0;
}

int16_t CToolList::FindToolGroupEntry(uint16_t id) const {
  if (!m_table || !id) return -1;
  for (int16_t i = 0; m_table[i].command; ++i)
    if (m_table[i].command == id) return i;
  return -1;
}

int16_t CToolList::SelectToolOfGroup(framework::CToolView* view) {
  // Looking up the entry's own command turns down the table's end entry, since FindToolGroupEntry
  // answers -1 for command 0.
  if (!view || !m_table || m_current < 0 || FindToolGroupEntry(m_table[m_current].command) < 0)
    return 0;
  framework::CToolBase* tool = m_table[m_current].tool;
  if (!tool) return 0;
  // The choice is handed over even if the tool is already current: two entries may share a tool
  // and differ in nothing but the command.
  tool->TakeCommandChoice(m_table[m_current].command);
  if (framework::IsCurrentTool(tool)) return 1;
  return view->SetTool(tool, 1) ? 1 : 0;
}

int16_t CToolList::SelectToolGroupEntry(uint16_t id, framework::CToolView* view) {
  const int16_t index = FindToolGroupEntry(id);
  if (index < 0) return 0;
  m_current = index;
  foundation::CStateContext::BatchToken token{};
  if (m_context) token = m_context->BeginBatch();
  constexpr uint8_t kHoldFlag = 0x04;
  framework::CToolBase* current = framework::GetCurrentTool();
  // A current tool with the hold flag stays in place, yet the entry and the command below still
  // change, ready for the next selection.
  if (!(current && (current->ToolFlags() & kHoldFlag))) (void)SelectToolOfGroup(view);
  m_command = id;
  if (m_context) {
    m_context->NotifyChange(nullptr);
    m_context->EndBatch(token, nullptr);
  }
  return 1;
}

int16_t CToolList::FindEnabledGroupEntry() const {
  if (!m_table) return -1;
  for (int16_t i = 0; m_table[i].command; ++i)
    if (m_table[i].tool && m_table[i].tool->IsAvailable()) return i;
  return -1;
}

int16_t CToolList::OnToolGroupButtonPressed(framework::CToolView* view) {
  if (!view) return 0;
  // With no tool available this leaves -1, and SendRibbonCurrentCommand then falls back on
  // m_command.
  m_current = FindEnabledGroupEntry();
  if (m_current < 0) {
    view->RestoreDefaultTool();
    return 0;
  }
  return SelectToolOfGroup(view);
}

int16_t CToolList::OnToolGroupRibbonEvent(uint16_t id, framework::CToolView* view) {
  const int16_t index = FindToolGroupEntry(id);
  if (index < 0) return 0;
  m_current = index;
  framework::CToolBase* tool = m_table[index].tool;
  // The last chosen command gets its tool even when that tool is unavailable. The answer is 1 for
  // any id of the group, whether or not a tool was set.
  if (id == m_command || (tool && tool->IsAvailable())) (void)SelectToolOfGroup(view);
  return 1;
}

int16_t CToolList::EntryOfTool(const framework::CToolBase* tool) const {
  if (!m_table || !tool) return -1;
  // One tool may stand behind several entries (the polygon's variants): the entry last chosen
  // is the tool's while it holds that tool, then the entry of the list's command, then the
  // first.
  int16_t first = -1, ofCommand = -1;
  // If entries 2, 3 and 4 share the tool, a current index of 3 gives 3; with current index 0 and
  // the command of entry 4 the answer is 4; otherwise it is 2. The loop runs on after a command
  // match because the current entry may come later.
  for (int16_t i = 0; m_table[i].command; ++i) {
    if (m_table[i].tool != tool) continue;
    if (i == m_current) return i;
    if (first < 0) first = i;
    if (ofCommand < 0 && m_table[i].command == m_command) ofCommand = i;
  }
  return ofCommand >= 0 ? ofCommand : first;
}

int16_t CToolList::FindToolEntry(framework::CToolBase* tool) {
  m_current = EntryOfTool(tool);
  return m_current;
}

int16_t CToolList::OnRibbonShown(CQmDialog& ribbon) {
  // The earlier value is kept and put back at the end, so that one ribbon shown from within
  // another does not clear the outer one's mark.
  CQmDialog* before = RibbonInActivation();
  RibbonInActivation() = &ribbon;
  framework::CToolView* view = framework::GetActiveToolView();
  int16_t index = view ? EntryOfTool(view->SelectedTool()) : -1;
  if (index == -1) index = m_current;
  int16_t answer = 0;
  if (index != -1 && m_table) {
    m_current = index;
    const ToolGroupEntry& entry = m_table[index];
    // When the entry's tool is unavailable, the list's own command is carried out instead,
    // provided it is a different one.
    if (m_command != entry.command && entry.tool && !entry.tool->IsAvailable()) {
      answer = ExecuteCommand(m_command, view);
    } else if (view && entry.tool) {
      view->SetTool(entry.tool, 1);
      answer = 1;
    }
  }
  RibbonInActivation() = before;
  return answer;
}

void CToolList::OnToolListChanged(framework::CToolBase* tool, CQmDialog* ribbon) {
  foundation::CStateContext::BatchToken batch = m_context ? m_context->BeginBatch() : nullptr;
  const int16_t index = FindToolEntry(tool);
  if (index >= 0 && m_table[index].command != m_command) {
    m_command = m_table[index].command;
    if (m_context) m_context->NotifyChange(nullptr);
  }
  if (ribbon) UpdateControlsFromCommands(*ribbon);
  if (m_context) {
    // Sent whether or not the command changed; the batch holds both notices.
    m_context->NotifyChange(nullptr);
    m_context->EndBatch(batch, nullptr);
  }
}

void CToolList::OnRibbonToolActivated(framework::CToolBase* tool) {
  if (!RibbonInActivation() && m_owner)
    m_owner->HandleEvent(0, framework::EVT_EXECUTE, nullptr, nullptr);
  // The entry is updated even without a ribbon, so a ribbon set later finds the right one.
  const int16_t index = FindToolEntry(tool);
  if (!m_ribbon) return;
  UpdateControlsFromCommands(*m_ribbon);
  if (index >= 0)
    m_ribbon->DispatchPanelControlEvent(m_table[index].command, framework::EVT_EXECUTE);
}

void CToolList::OnRibbonToolActivatedGuarded(framework::CToolBase* tool) {
  // Reentry() reads 1 for as long as the call runs, including in the handlers it reaches.
  m_reentry = 1;
  OnRibbonToolActivated(tool);
  m_reentry = 0;
}

int16_t CToolList::SendRibbonCurrentCommand(CQmDialog& ribbon) {
  const uint16_t command = m_current >= 0 && m_table ? m_table[m_current].command : m_command;
  ribbon.DispatchPanelControlEvent(command, framework::EVT_EXECUTE);
  return 1;
}

}  // namespace dialogs
