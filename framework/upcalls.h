// The calls from the tool base and the mouse tracker up to the tools above them: one typed table
// in the shape of foundation/upcalls.h. Every member has a harmless default, so the views and
// their tests run without the tools; the program's start-up installs the tools' own.
#pragma once

#include <cstdint>

#include "foundation/upcalls.h"
#include "win/windows.h"

namespace framework {

struct FrameworkUpcalls {
  // A press on the guide under the cursor (the cursor lookup's guide index), at the window's
  // point: a handler that takes it (the guide is dragged) answers true, and the view's tool does
  // not see the press (default: false, the tool sees it).
  bool (*guidePress)(HWND window, uint16_t flags, int16_t x, int16_t y) = nullptr;
};

// The table in force.
const FrameworkUpcalls& GetFrameworkUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
FrameworkUpcalls SetFrameworkUpcalls(const FrameworkUpcalls& calls);

using CScopedFrameworkUpcalls = foundation::CScopedCalls<FrameworkUpcalls, SetFrameworkUpcalls>;

}  // namespace framework
