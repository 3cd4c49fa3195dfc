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

int16_t HandleRibbonToolEvent(framework::CToolBase* tool, uint16_t id, uint16_t code,
                              CWnd* control, framework::CEventRouter* sender);

}  // namespace tools
