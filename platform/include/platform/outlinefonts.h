// The outline font manager stand-in: the module "ATM" that serves the installed
// Type 1 faces, and the ATM.INI it describes them in.
#pragma once

#include "platform/platform.h"

namespace platform {

// The module is there from start-up; tests of the paths without it take it
// away and bring it back.
PLATFORM_API void SetAtmAvailable(bool on);
PLATFORM_API bool AtmAvailable();

// Writes the [Fonts] section of ATM.INI in the Windows directory and a metrics
// (PFM) file per face under C:\PSFONTS\PFM from the installed Type 1 faces.
// The module's library entry runs it at start-up. False when a file could not
// be written.
PLATFORM_API bool BuildAtmIni();

}  // namespace platform
