// Programs that nobody answers: started from a script at a headless display.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// Each MessageBox then writes "program: caption: text" on standard error and takes the box's
// default button instead of waiting at a display nobody sees. Only at a headless display; an
// empty name turns this off; a scripted answer still comes first.
PLATFORM_API void SetUnattendedMessageBoxes(const std::string& program);

}  // namespace platform
