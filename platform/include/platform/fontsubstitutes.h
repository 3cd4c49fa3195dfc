// The face substitutes of the platform's GDI: the faces that Windows programs and their
// documents name ("Times New Roman", "Helv", "Courier New", "Symbol" ...), each drawn in the
// installed face of the same metrics and characters. There is one table: GDI draws a named
// face in its substitute, and the program's own outputs that do not go through GDI's text
// (glyph outlines of the graphics engine, PostScript fonts) ask for the same substitute.
#pragma once

#include "platform/platform.h"

namespace platform {

// The installed face that GDI draws a face name in when the name is not installed itself
// and the table names a substitute that is; false (and an empty answer) otherwise: for an
// installed face, and for a name without an entry, which GDI draws in a face of the pitch
// and family asked for. At most size - 1 characters are copied.
PLATFORM_API bool FindFaceSubstitute(const char* face, char* installed, int size);

}  // namespace platform
