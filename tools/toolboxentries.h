// Tools that replace one operation of the tool base: the toolbox entries that stand for
// another tool, carry out a command or run an action, a tool that empties the marks, a tool
// that follows the selection, and the click of the point-editing tools.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "framework/tool.h"

namespace tools {

// A toolbox entry that stands for another tool: activated, it makes that tool the view's tool
// (without remembering itself as sticky). A null target stands for the view's default tool.
class CStandInTool : public framework::CToolBase {
 public:
  explicit CStandInTool(framework::CToolBase* target = nullptr,
                        framework::CToolOwner* owner = nullptr)
      : CToolBase(owner), m_target(target) {}
  void Activate(HWND window) override;
  framework::CToolBase* Target() const { return m_target; }
  void SetTarget(framework::CToolBase* target) { m_target = target; }

 private:
  framework::CToolBase* m_target;
};

// A toolbox entry that carries out a command: activated, the view returns to its default tool
// and the command object is executed.
class CCommandEntryTool : public framework::CToolBase {
 public:
  CCommandEntryTool(framework::CEventTarget* command, uint16_t commandId,
                    framework::CToolOwner* owner = nullptr)
      : CToolBase(owner), m_command(command), m_commandId(commandId) {}
  void Activate(HWND window) override;

 private:
  framework::CEventTarget* m_command;
  uint16_t m_commandId;
};

// What an action entry runs: with the entry's stored value, in the view.
class CToolAction {
 public:
  virtual void Run(int16_t value, framework::CToolView* view) = 0;

 protected:
  ~CToolAction() = default;
};

// A toolbox entry that runs an action: its activation and the action form one change batch of
// SelectionContext, so that its listeners hear once.
class CActionEntryTool : public framework::CToolBase {
 public:
  CActionEntryTool(CToolAction* action, int16_t value, framework::CToolOwner* owner = nullptr)
      : CToolBase(owner), m_action(action), m_value(value) {}
  void Activate(HWND window) override;

 private:
  CToolAction* m_action;
  int16_t m_value;
};

// A tool whose activation empties the global mark list (taking the marks off the screen
// first) and marks it changed.
class CMarkClearingTool : public framework::CToolBase {
 public:
  using CToolBase::CToolBase;
  void Activate(HWND window) override;
};

// A tool that follows the selection: selected, it listens to SelectionContext and shows its
// cursor at once; released, it stops listening.
class CSelectionFollowingTool : public framework::CToolBase, public foundation::CStateListener {
 public:
  using CToolBase::CToolBase;
  ~CSelectionFollowingTool() override;
  void Activate(HWND window) override;
  void Release() override;
  // Called with 1 before the activation in the view and with 0 after it.
  virtual void PrepareActivation(int16_t before) { (void)before; }
  // SelectionContext changed.
  void OnChange(foundation::CStateContext* context) override { (void)context; }
  bool IsFollowing() const { return m_following; }

 private:
  bool m_following = false;
};

// The click of the point-editing tools: while tools recognise double clicks the click only
// turns them on for the tool; otherwise they are turned off and a Ctrl click returns the
// view to its default tool.
void PointEditClick(framework::CToolBase* tool);

}  // namespace tools
