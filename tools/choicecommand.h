// The command of a button that makes one tool current with one of its choices (a polygon
// variant, 3-Point Arc or Circle, a dimension kind): executed, the choice is set and the tool
// becomes the active view's; executed again while the tool is current with that choice, the
// view goes back to its default tool, so a second press ends the tool. Enabled while the tool
// is available; checked while the tool is current with that choice.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/eventtarget.h"
#include "framework/tool.h"

namespace tools {

class CToolChoiceCommand : public framework::CEventTarget {
 public:
  CToolChoiceCommand(framework::CToolBase* tool, std::function<void()> choose,
                     std::function<bool()> chosen)
      : m_tool(tool), m_choose(std::move(choose)), m_chosen(std::move(chosen)) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override {
    switch (code) {
      case framework::EVT_EXECUTE: {
        framework::CToolView* view = framework::GetActiveToolView();
        if (!view) return 0;
        if (m_tool->IsCurrent() && m_chosen()) {
          view->RestoreDefaultTool();
          return 1;
        }
        m_choose();
        view->SetTool(m_tool, 1);
        return 1;
      }
      case framework::EVT_QUERY:
        return m_tool->IsAvailable() ? 1 : 0;
      case framework::EVT_QUERY_CHECKED:
        return m_tool->IsCurrent() && m_chosen() ? 1 : 0;
      default:
        return CEventTarget::HandleEvent(id, code, control, sender);
    }
  }

 private:
  framework::CToolBase* m_tool;
  std::function<void()> m_choose;
  std::function<bool()> m_chosen;
};

}  // namespace tools
