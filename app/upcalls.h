// The calls from the application's windows up to the parts of the program above it (the tools,
// the printing, OLE and slide show windows): one typed table in the shape of
// foundation/upcalls.h. Every member has a harmless default, so the windows and their tests run
// without those parts; the program's start-up installs theirs.
#pragma once

#include <cstdint>

#include "foundation/upcalls.h"
#include "win/windows.h"

namespace app {

class CDrawView;

struct AppUpcalls {
  // A left press on one of a view's rulers or on the box where they meet (which is a
  // RULERPRESS_ value of app/drawview.h), at the view's client point: true when it was taken,
  // and the ruler sees nothing of it (default: false, the ruler sees the press).
  bool (*rulerPress)(CDrawView& view, int16_t which, uint16_t flags, POINT client) = nullptr;
};

// The table in force.
const AppUpcalls& GetAppUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
AppUpcalls SetAppUpcalls(const AppUpcalls& calls);

using CScopedAppUpcalls = foundation::CScopedCalls<AppUpcalls, SetAppUpcalls>;

}  // namespace app
