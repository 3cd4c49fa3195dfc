// The opening of a drawing named by a path: the files named on the command line, dropped on
// the main window or chosen from the recently used ones.
#pragma once

#include <cstdint>
#include <string>

namespace app {

inline constexpr uint16_t kFileNotFoundMessage = 28687;  // "File %s not found."

// Opens the drawing the path names, upper-cased, in a document window; a file that is not
// there is told (28687) and answers 0.
int16_t OpenNamedDocument(const std::string& path);

}  // namespace app
