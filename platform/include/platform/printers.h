// The printer set-up dialog of the platform's printer drivers, which
// ExtDeviceMode with DM_PROMPT and DeviceMode show. The window manager (or a
// test) installs it; without one a set-up is cancelled and changes nothing.
#pragma once

#include "platform/platform.h"
#include "win/print.h"

namespace platform {

// Shows the set-up of a printer with its settings; changes them and answers
// true when the user confirms.
typedef bool (*PrinterSetupPrompt)(HWND owner, const char* device, DEVMODE* settings);
PLATFORM_API void SetPrinterSetupPrompt(PrinterSetupPrompt prompt);

}  // namespace platform
