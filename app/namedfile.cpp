/*
 * Tests whether a path names an existing file, then hands the upper-cased name to the document
 * opener and turns its answer into 1 or 0.
 */
#include "app/namedfile.h"

#include <cctype>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "framework/mainwindow.h"
#include "nativefile/savedocument.h"

namespace app {

int16_t OpenNamedDocument(const std::string& path) {
  // Keeps the system's critical-error box away during the test, for instance for a drive without a
  // disk; the old mode returns before any message.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool there = !path.empty() && foundation::FileExists(path.c_str()) == 1;
  SetErrorMode(mode);
  if (!there) {
    foundation::ShowMessageFmt(kFileNotFoundMessage, foundation::FormatArg(path.c_str()), 0,
                               MB_OK | MB_ICONEXCLAMATION, framework::GetMainWindow());
    return 0;
  }
  std::string name = path;
  for (char& c : name) c = char(std::toupper(uint8_t(c)));
  return nativefile::OpenDocumentFile(name, 0) ? 1 : 0;
}

}  // namespace app
