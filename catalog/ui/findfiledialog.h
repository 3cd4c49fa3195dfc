// Find File of the Add File dialog (template 1010): a file-name pattern searched for in a
// directory tree, or on every drive of the chosen kinds, depth first; the files found are
// listed sorted, and the selected ones are handed to Quick Add. Escape stops a search and
// ends the dialog as Cancel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace catalog {

enum : uint16_t {
  FINDDLG_TEMPLATE = 1010,
  FINDDLG_PATTERN = 10,
  FINDDLG_PATH = 12,
  FINDDLG_FROM_PATH = 13,
  FINDDLG_FROM_DRIVES = 14,
  FINDDLG_REMOVABLE = 15,
  FINDDLG_FIXED = 16,
  FINDDLG_REMOTE = 17,
  FINDDLG_SEARCH = 18,
  FINDDLG_COUNT = 19,
  FINDDLG_FOUND = 20,
};
inline constexpr uint16_t kSearchCompletedMessage = 28708;  // "Search completed.  %i file(s) found."
inline constexpr uint16_t kTooManyFilesMessage = 28713;
// The most files a search lists, and the longest directory it enters.
inline constexpr size_t kMaxFilesFound = 32765;
inline constexpr size_t kSearchDirectoryLimit = 67;

class CCatalogFindFileDialog : public dialogs::CQmModalDialog {
 public:
  // Starts in the directory, searching for the pattern.
  CCatalogFindFileDialog(std::string directory, std::string pattern);
  // Runs the dialog; the end code.
  int16_t Run();
  int16_t OnInitDialog(HWND focus) override;
  // Searches as the controls say (one directory at a time, messages handled between them).
  void RunSearch();
  // The files chosen when the dialog ended with OK: the selected entries, upper case.
  std::vector<std::string>& Chosen() { return m_chosen; }
  bool Searching() const { return m_searching; }

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CCatalogFindFileDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CCatalogFindFileDialog& dialog;
  };
  // One directory of the queue: its matches listed, its subdirectories queued first. False
  // when the search is to stop.
  bool SearchStep();
  // Hands waiting messages on; false when Escape was released meanwhile.
  bool PumpMessages();
  void EnableFromControls();
  void End(int16_t result);

  std::string m_directory;
  std::string m_pattern;
  std::vector<std::string> m_queue;
  std::vector<std::string> m_chosen;
  size_t m_count = 0;
  bool m_searching = false;
  bool m_stopRequested = false;
  int16_t m_endAfterStop = IDCANCEL;
  Commands m_commands{*this};
  framework::EventMapEntry m_map[2];
};

}  // namespace catalog
