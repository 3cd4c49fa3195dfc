/*
 * Each activation here goes through ActivateToolInView and asks for View() only after it. What
 * follows hands the view to another tool, executes a command, runs an action, empties the marks or
 * starts following the selection. PointEditClick stands apart as the shared click of other tools.
 */
#include "tools/toolboxentries.h"

#include "framework/toolcontexts.h"
#include "graphics/marklist.h"
#include "win/user.h"

namespace tools {

using framework::ActivateToolInView;

void CStandInTool::Activate(HWND window) {
  ActivateToolInView(this, window);
  framework::CToolView* view = View();
  if (!view) return;
  framework::CToolBase* target = m_target ? m_target : view->DefaultTool();
  // The test against this keeps an entry that is itself the default tool from setting itself
  // again.
  if (target && target != this) view->SetTool(target, 0);
}

void CCommandEntryTool::Activate(HWND window) {
  ActivateToolInView(this, window);
  // The default tool is restored before the command runs, so the command does not find this entry
  // as the view's tool. Without a view the command still runs.
  if (framework::CToolView* view = View()) view->RestoreDefaultTool();
  if (m_command) m_command->HandleEvent(m_commandId, framework::EVT_EXECUTE, nullptr, nullptr);
}

void CActionEntryTool::Activate(HWND window) {
  framework::CSelectionContext& context = framework::SelectionContext();
  foundation::CStateContext::BatchToken token = context.BeginBatch();
  ActivateToolInView(this, window);
  if (m_action) m_action->Run(m_value, View());
  context.EndBatch(token, nullptr);
}

void CMarkClearingTool::Activate(HWND window) {
  ActivateToolInView(this, window);
  graphics::CMarkList& marks = framework::GlobalMarkList();
  framework::CToolView* view = View();
  // The guard lives until the method returns, so both the removal and the flag change happen under
  // it.
  graphics::CMarkListGuard guard(marks, view ? view->context : nullptr, 1);
  if (marks.Count() > 0) marks.RemoveAt(0, marks.Count());
  marks.SetFlags(marks.Flags() | graphics::MARKLIST_CHANGED);
}

CSelectionFollowingTool::~CSelectionFollowingTool() {
  if (m_following) framework::SelectionContext().RemoveListener(this);
}

void CSelectionFollowingTool::Activate(HWND window) {
  PrepareActivation(1);
  ActivateToolInView(this, window);
  PrepareActivation(0);
  // A second activation without a release does not add the listener again.
  if (!m_following) {
    framework::SelectionContext().AddListener(this);
    m_following = true;
  }
  SetCursor(GetCursor());
}

void CSelectionFollowingTool::Release() {
  if (m_following) {
    framework::SelectionContext().RemoveListener(this);
    m_following = false;
  }
  framework::ReleaseToolBase(this);
}

void PointEditClick(framework::CToolBase* tool) {
  if (framework::GetToolState().doubleClickTools) {
    tool->SetInputFlag(framework::INPUT_DOUBLE_CLICKS, true);
    return;
  }
  tool->SetInputFlag(framework::INPUT_DOUBLE_CLICKS, false);
  if (framework::Tracking().ctrlDown && tool->View()) tool->View()->RestoreDefaultTool();
}

}  // namespace tools
