// The small command objects that exist to be targets of the main window's maps.
// Those of the dialogs' own maps (Help, OK and Cancel) are the dialog
// framework's (dialogs/dialogcommands.h).
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"
#include "framework/tool.h"

namespace app {

// The frame's default target: hands every command that no entry claims to the
// current tool's command part unchanged and gives its answer; 0 without a
// current tool.
class CCurrentToolForwarder : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The command of one tool's button. Executing it makes the tool the active
// view's tool (remembering a sticky tool); it is enabled while the tool is
// available and checked while the tool is current. The select tool's button
// (leavesLevels) first leaves every group open for editing in the view, so
// that picking it always comes back to the page; the view's own return to its
// default tool leaves none.
class CToolCommand : public framework::CEventTarget {
 public:
  explicit CToolCommand(framework::CToolBase* tool, bool leavesLevels = false)
      : m_tool(tool), m_leavesLevels(leavesLevels) {}
  framework::CToolBase* Tool() const { return m_tool; }

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 private:
  framework::CToolBase* m_tool;
  bool m_leavesLevels;
};

// Exit: WM_CLOSE to the main window, handled when its answer is 0; always
// enabled.
class CExitCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// Save: the active document window's drawing saved under its name (an untitled one through
// Save As; a drawing embedded in another program updates it instead); enabled while a
// document window is open.
class CSaveCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

}  // namespace app
