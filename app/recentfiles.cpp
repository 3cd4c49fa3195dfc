/*
 * Maps a recent-file command id to a path, opens that path as a document and drops the entry when
 * opening fails. OpenNamedDocument takes any path and knows nothing of the list; the pruning is
 * done by RecentFilesCommand alone.
 */
#include "app/recentfiles.h"

#include <cctype>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "framework/mainwindow.h"
#include "nativefile/savedocument.h"

namespace app {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

}  // namespace

int16_t OpenNamedDocument(const std::string& path) {
  // Windows shows no box of its own, such as for an empty drive, while the file is looked for; the
  // earlier mode returns before the message.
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

int16_t RecentFilesCommand(uint16_t id, uint16_t code) {
  std::vector<std::string>& list = nativefile::RecentFileList();
  if (code != framework::EVT_EXECUTE || id < kRecentFileFirstCommand) return 0;
  const size_t entry = size_t(id - kRecentFileFirstCommand);
  if (entry >= list.size()) return 0;
  // A copy, because the path is needed again after the opening, when the entry is searched by
  // text.
  const std::string path = list[entry];
  const int16_t opened = OpenNamedDocument(path);
  if (!opened) {
    const std::string lowered = Lower(path);
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (Lower(*it) != lowered) continue;
      list.erase(it);
      // The host keeps the list and the menu made from it.
      nativefile::GetDocumentHost().SaveRecentFiles(list);
      break;
    }
  }
  return opened;
}

}  // namespace app
