/*
 * Keeps a popup of recent files in step with their list and carries out its commands.
 * RebuildRecallMenu gives entry i the command kRecallFirstCommand + i, and CRecallCommand turns
 * the id back into an index, so the popup has to be rebuilt after the list changes. The popup's
 * handle stays in the run state between calls.
 */
#include "dialogs/recallmenu.h"

#include <cctype>
#include <string>

#include "dialogs/runstate.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "nativefile/savedocument.h"

namespace dialogs {

namespace {

constexpr uint16_t kFileNotFound = 28687;  // "File %s not found."
// What this file keeps for the run, in the program's state.
struct RecallMenuKept : framework::CStatePart {
  HMENU popup = 0;
};

RecallMenuKept& Kept() {
  return RunState<RecallMenuKept>(RunPart::kRecallMenu);
}

std::string LoadText(uint16_t id) {
  char text[128] = {};
  if (LoadString(AfxGetInstanceHandle(), id, text, sizeof text) <= 0) return std::string();
  return text;
}

// The File menu: the menu bar's first popup, or the second while a maximized document
// window's system menu (an item without text) stands first.
HMENU FileMenu(HMENU bar) {
  char text[8] = {};
  const int first = GetMenuString(bar, 0, text, sizeof text, MF_BYPOSITION);
  return GetSubMenu(bar, first <= 0 && GetMenuItemCount(bar) > 1 ? 1 : 0);
}

// A single & in menu text marks the mnemonic and is not shown, so "a&b" has to become "a&&b" to
// appear as it is.
std::string DoubleAmpersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

HMENU RecallMenu() {
  return Kept().popup;
}

void ForgetRecallMenu() {
  Kept().popup = 0;
}

void RebuildRecallMenu(HWND mainWindow) {
  HMENU bar = mainWindow ? GetMenu(mainWindow) : HMENU(0);
  if (!bar) return;
  // IsMenu catches a handle that was destroyed along with its menu bar; the popup is then made
  // anew.
  if (!Kept().popup || !IsMenu(Kept().popup)) {
    Kept().popup = 0;
    HMENU file = FileMenu(bar);
    HMENU popup = file ? CreatePopupMenu() : HMENU(0);
    if (!popup) return;
    if (!InsertMenu(file, kRecallMenuPosition, MF_BYPOSITION | MF_POPUP, UINT(popup),
                    LoadText(kRecallMenuText).c_str())) {
      // A popup that was not inserted belongs to no menu, so it has to be destroyed here. Once
      // inserted it goes with its parent menu, and only then is the handle kept.
      DestroyMenu(popup);
      return;
    }
    Kept().popup = popup;
  }
  const std::vector<std::string>& list = nativefile::RecentFileList();
  if (HMENU file = FileMenu(bar))
    EnableMenuItem(file, kRecallMenuPosition,
                   MF_BYPOSITION | (list.empty() ? MF_GRAYED : MF_ENABLED));
  while (GetMenuItemCount(Kept().popup) > 0) DeleteMenu(Kept().popup, 0, MF_BYPOSITION);
  const std::string format = LoadText(kRecallEntryText);
  for (size_t i = 0; i < list.size() && i < nativefile::kRecentFiles; ++i) {
    const int16_t number = int16_t(i + 1);
    std::string path = list[i].substr(0, nativefile::kRecentFileNameMax);
    // The cast matters for accented letters: tolower is undefined for a negative char other than
    // EOF.
    for (char& c : path) c = char(std::tolower(uint8_t(c)));
    const std::string shown = DoubleAmpersands(path);
    char text[256] = {};
    foundation::FormatText(text, sizeof text, format.c_str(), &number, shown.c_str());
    AppendMenu(Kept().popup, MF_STRING, UINT(kRecallFirstCommand + i), text);
  }
  DrawMenuBar(mainWindow);
}

int16_t CRecallCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  std::vector<std::string>& list = nativefile::RecentFileList();
  // With three entries in the list, ids 2560 to 2562 pass and 2563 does not.
  const bool inList = id >= kRecallFirstCommand && size_t(id - kRecallFirstCommand) < list.size();
  if (code == framework::EVT_QUERY) return inList ? 1 : 0;
  if (code != framework::EVT_EXECUTE || !inList) return 0;
  // A copy, because a reference into the list would not outlast the entry's removal.
  // RemoveRecentFile gets this spelling, not the upper-case path used for opening.
  const std::string entry = list[size_t(id - kRecallFirstCommand)];
  std::string upper = entry;
  for (char& c : upper) c = char(std::toupper(uint8_t(c)));
  int16_t opened = 0;
  if (foundation::FileExists(upper.c_str()) == 1)
    opened = nativefile::OpenDocumentFile(upper, 0);
  else
    foundation::ShowMessageFmt(kFileNotFound, upper.c_str(), 0, MB_OK | MB_ICONEXCLAMATION, 0);
  if (!opened) nativefile::RemoveRecentFile(entry, list);
  return 1;
}

}  // namespace dialogs
