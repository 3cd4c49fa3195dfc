// The commands the tools with a ribbon (the select tool and the Edit ribbon's tools) answer
// before the edit commands: Home and End keep only the topmost or the lowest selected symbol,
// Duplicate (1536) switches the Duplicate option, Delete marks the view's transform changed,
// and the two-point line commands set the one selected line.
// Everything else goes on to the edit commands.
#pragma once

#include <cstdint>

#include "framework/eventtarget.h"

namespace framework {
class CToolBase;
}

namespace tools {

enum : uint16_t {
  // The one selected line from the published point to the published corner (778 to 780).
  RIBBONCMD_LINE_FROM_POINTS = 778,
  RIBBONCMD_HOME = 570,
  RIBBONCMD_END = 571,
  RIBBONCMD_DUPLICATE = 1536,
};

int16_t HandleRibbonToolEvent(framework::CToolBase* tool, uint16_t id, uint16_t code, CWnd* control,
                              framework::CEventRouter* sender);

// The command handlers of tools whose click is not the select tool's; whatever they do not
// treat goes on to the edit commands (ExecuteEditCommand).
// - SelectAllSwitch (the zoom tool): Cut, Copy, Delete and Paste return the view to its
//   default tool and go round the main frame again, to the tool that edits, and the view
//   ends with the program's select tool; Select All selects (Shift: inverts) and the view
//   goes to the select tool.
// - SelectAllReturn (the Align dialog's Choose Point): Select All, then the view returns to
//   its default tool.
// - NoDelete (the Transform dialog's preview): Delete is refused.
int16_t HandleSelectAllSwitchEvent(framework::CToolBase* tool, uint16_t id, uint16_t code);
int16_t HandleSelectAllReturnEvent(framework::CToolBase* tool, uint16_t id, uint16_t code);
int16_t HandleNoDeleteEvent(framework::CToolBase* tool, uint16_t id, uint16_t code);

}  // namespace tools
