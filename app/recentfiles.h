// The File menu's recently used files: the program-wide object behind their commands (2560 + n
// for entry n of the recent-file list) and the opening of a drawing named by a path, which the
// command line and files dropped on the main window use too.
#pragma once

#include <cstdint>
#include <string>

#include "framework/eventtarget.h"

namespace app {

inline constexpr uint16_t kRecentFileFirstCommand = 2560;
inline constexpr uint16_t kFileNotFoundMessage = 28687;  // "File %s not found."

// Opens the drawing the path names, upper-cased, in a document window; a file that is not
// there is told (28687) and answers 0.
int16_t OpenNamedDocument(const std::string& path);

// EVT_EXECUTE of entry id - 2560 opens it; an entry that does not open leaves the list (and
// the menu made from it). Other ids and codes answer 0.
int16_t RecentFilesCommand(uint16_t id, uint16_t code);

class CRecentFilesCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    return RecentFilesCommand(id, code);
  }
};

}  // namespace app
