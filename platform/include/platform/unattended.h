// Programs that nobody answers: started from a script at a headless display.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// Each MessageBox then writes "program: caption: text" on standard error and takes the box's
// default button instead of waiting at a display nobody sees. Only at a headless display; an
// empty name turns this off; a scripted answer still comes first.
PLATFORM_API void SetUnattendedMessageBoxes(const std::string& program);
// A box of the program's own that nobody would answer: while those lines are written, writes
// its line, sets the answer to the default button of the MessageBox style and returns true.
PLATFORM_API bool AnswerUnattended(const char* text, const char* caption, unsigned style,
                                   int* answer);
// The name those lines start with; empty while boxes wait for an answer.
PLATFORM_API const std::string& UnattendedMessageBoxesProgram();

}  // namespace platform
