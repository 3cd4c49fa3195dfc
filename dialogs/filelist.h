// The Find File dialogs of the file dialogs: a search of a directory tree or of whole drives
// for a file-name pattern, one directory per message round (the dialog posts itself command
// 567 between the steps, so the interface never blocks and Esc halts the search), the sorted
// list of the files found, and the files the user picked for the owner's operation. While it
// searches, a small panel without caption (template 145) shows the directory being searched.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "win/windows.h"

namespace dialogs {

enum : uint16_t {
  FIND_PATTERN = 10,     // "S&earch for"
  FIND_PATH = 12,        // the path field
  FIND_USE_PATH = 13,    // "&Path"
  FIND_USE_DRIVES = 14,  // "Selected &Drives"
  FIND_REMOVABLE = 15,   // "&Removable: " a,b
  FIND_FIXED = 16,       // "Fi&xed: "
  FIND_REMOTE = 17,      // "Re&mote: "
  FIND_SEARCH = 18,      // "&Search"
  FIND_COUNT = 19,       // the count after "&Files Found"
  FIND_FOUND = 20,       // the files found, sorted
  FIND_HELP = 8,
  // The private command of one search step.
  FIND_STEP = 567,
  // The searching panel's directory text.
  FIND_PANEL_DIRECTORY = 10,
};
inline constexpr uint16_t kFindOpenTemplate = 125;
inline constexpr uint16_t kFindSaveAsTemplate = 126;
inline constexpr uint16_t kFindPrintTemplate = 141;
inline constexpr uint16_t kFindExportTemplate = 176;
inline constexpr uint16_t kFindImportTemplate = 177;
inline constexpr uint16_t kSearchPanelTemplate = 145;

enum : uint16_t {
  MSG_SEARCH_COMPLETED = 28708,  // "Search completed.  %i file(s) found."
  MSG_TOO_MANY_FOUND = 28713,    // "Too many files were found using the current search ..."
};
// The most files one search lists; the next one aborts it.
inline constexpr int kMostFilesFound = 32765;
// Directories of this length or longer are passed over.
inline constexpr size_t kLongestSearchedDirectory = 67;

// The drive letters of each kind, "a,b": removable and CD-ROM drives, fixed and RAM
// drives, network drives.
struct DriveLetterLists {
  std::string removable, fixed, remote;
};
DriveLetterLists ListDrivesByKind();

// The searching panel's window while a search runs; 0 otherwise.
HWND SearchPanelWindow();

class CFileListDialog : public CQmModalDialog {
 public:
  CFileListDialog(uint16_t templateId, bool multipleSelection);
  ~CFileListDialog() override;

  void SetDirectory(std::string directory) { m_directory = std::move(directory); }
  void SetSearchText(std::string text) { m_searchText = std::move(text); }
  // The files picked at the last OK: full paths, upper case.
  const std::vector<std::string>& ChosenFiles() const { return m_chosen; }
  int FoundCount() const { return m_found; }
  bool IsSearching() const { return m_searching; }
  bool MultipleSelection() const { return m_multiple; }

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override { EndFileList(result == IDOK ? 1 : 0); }
  // OK: the owner's operation on the chosen files (ApplyChosenFiles); 0 otherwise.
  int16_t OnDialogEnded(int16_t result) override;

  // Runs the dialog over owner with the directory and the search text: what OnDialogEnded
  // answered.
  int16_t Run(HWND owner, const std::string& directory, const std::string& searchText);

  // Ends a running search: the list redrawn, the queue emptied, the panel closed, the
  // directory of the start current again, 28708 with the count, the focus to the dialog.
  void StopFileSearch();

 protected:
  // What the owner does with the chosen files; the answer is the run's. Returning the
  // chosen files to the dialog that opened this one: 1 when there is one.
  virtual int16_t ApplyChosenFiles(HWND /*owner*/) { return m_chosen.empty() ? 0 : 1; }
  // Whether the action button may be enabled at all (the print dialog needs a printer).
  virtual bool ActionAvailable() const { return true; }

 private:
  class CMember : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t, uint16_t, CWnd*, framework::CEventRouter*) override { return 1; }
  };
  void StartSearch();
  // One directory of the queue; false when the search is to stop.
  bool SearchStep();
  void RunStep();
  void UpdateActionButton();
  void EnableCriteria(bool enable);
  // Fills the chosen list from the selection, then ends with 1 (OK) or 0.
  void EndFileList(int16_t ok);

  std::string m_directory;
  std::string m_searchText;
  std::deque<std::string> m_queue;
  std::vector<std::string> m_chosen;
  // The files found by the running search, listed when it stops.
  std::vector<std::string> m_foundNames;
  int m_found = 0;
  std::string m_startDirectory;
  bool m_searching = false;
  bool m_multiple;
  HWND m_owner = 0;
  CMember m_member;
  framework::EventMapEntry m_map[16];
};

}  // namespace dialogs
