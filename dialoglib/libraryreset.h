// What the parts of the library drop when it ends. Kept apart from the
// library's start-up, so that a program that carries the window-class
// framework's code (and binds the library's exports elsewhere) links none of
// the exports with it.
#pragma once

#include <cstdint>

namespace quilmar {

// What a part of the library drops when the library ends: the windows and GDI
// objects it caches. Run by the library's exit, newest first.
void AddLibraryReset(void (*reset)());

// Runs the resets (the export named _WEP); answers 1.
int16_t ResetLibraryHandles(int16_t exitCode);

}  // namespace quilmar
