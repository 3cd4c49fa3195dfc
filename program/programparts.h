// The parts of the editor above app: the tools, the printing windows, the object commands, the
// spelling dialogs, the slide show commands and the clip-art manager. The program's main hands
// them to the program object, which builds them before app's modules at their positions and
// removes them after them in reverse; a test of the whole program starts with the same parts.
#pragma once

#include <span>

#include "app/globalobjects.h"

namespace program {

std::span<const app::ModuleInitialiser> ProgramParts();

}  // namespace program
