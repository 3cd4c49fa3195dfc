// The pointer commands (ids 768 to 1023) that the edit commands answer for every tool: they
// replay mouse actions in the active view at the positions published in the tracked-position
// state (a drag, a pointer move, a click, a double click), set the ruler origin, or toggle a
// guide. A is the published point and B the corner of the published rectangle, both relative
// to the page's ruler origin.
#pragma once

#include <cstdint>

namespace framework {
class CToolBase;
}

namespace app {

enum : uint16_t {
  POINTER_FIRST = 768,
  POINTER_DRAG = 778,  // to 780
  POINTER_MOVE = 783,
  POINTER_CLICK = 784,
  POINTER_DOUBLE_CLICK = 785,
  POINTER_SET_ORIGIN = 786,
  POINTER_VERTICAL_GUIDE = 787,
  POINTER_HORIZONTAL_GUIDE = 788,
  POINTER_LAST = 1023,
};

// A query answers 1; an execution does the command's action and answers 1. Without an active
// view, or when the tool is not current, 0.
int16_t ExecutePointerCommand(framework::CToolBase* tool, uint16_t id, uint16_t code);

}  // namespace app
