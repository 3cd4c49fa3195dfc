// The buttons that stand for tools: a tool button is bound to one tool for the whole run, and
// the tool pane's control (the main window's pane 19) stands for whatever tool is current. The
// program's one current-tool control holds the buttons of Text, Rotate/Skew and Warp, whose
// second press ends the tool.
#pragma once

#include <cstdint>

#include "dialogs/controlmembers.h"
#include "framework/tool.h"

namespace app {

class CToolButton : public dialogs::CQmOwnerDrawControl {
 public:
  explicit CToolButton(framework::CToolBase* tool = nullptr) : m_tool(tool) {}
  // The tool, bound when the tools are built.
  void BindTool(framework::CToolBase* tool) { m_tool = tool; }
  framework::CToolBase* Tool() const { return m_tool; }

  // EVT_EXECUTE: 0 without an active view; the tool made the view's tool (remembering a
  // sticky one) when it is not current, with SetTool's answer; the view back at its default
  // tool (0) when it is. EVT_QUERY: the tool's own answer. EVT_QUERY_CHECKED: whether the
  // tool is current (the button shows pressed). Every other code: the owner-drawn base's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  framework::CToolBase* m_tool;
};

class CCurrentToolControl : public dialogs::CQmOwnerDrawControl {
 public:
  enum : int { kTextButton = 0, kRotateButton = 1, kWarpButton = 2, kButtonCount = 3 };

  // EVT_ATTACH and EVT_DETACH: the base's. Every other event goes unchanged to the current
  // tool's command part: 1 when it answers non-zero, 0 when not and without a current tool.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  CToolButton& Button(int index) { return m_buttons[index]; }

 private:
  CToolButton m_buttons[kButtonCount];
};

// The program's control, the target of the tool pane; built on first use (the tools bind its
// buttons before the main window's maps are made) and kept for the run.
CCurrentToolControl& CurrentToolControl();

}  // namespace app
