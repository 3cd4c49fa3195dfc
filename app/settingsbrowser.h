// The ".INI Settings" page of the preferences: the raw keys of the program's settings files.
// The user picks one of the three files, one of the sections the program knows of it, sees
// every key of the section with its value, edits a value, adds a key and deletes one. The
// page works on the files themselves through the profile functions: every change is written
// (and the file's cached copy flushed) at once, whatever the dialog's end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/settings.h"
#include "win/windows.h"

namespace app {

// The page's controls.
enum : uint16_t {
  INIPAGE_FILE = 80,
  INIPAGE_SECTION = 81,
  INIPAGE_SETTINGS = 82,
  INIPAGE_VALUE = 83,
  INIPAGE_NEW_KEY = 84,
  INIPAGE_DELETE_KEY = 85,
};
inline constexpr uint16_t kDeleteEntryMessage = 28776;
// "Unable to write to file %s."
inline constexpr uint16_t kWriteFailedMessage = 28696;
// The longest value the page reads.
inline constexpr int16_t kSettingValueLength = 256;

// The sections offered for a file (none for a file the page does not know), and the one
// chosen first.
std::span<const char* const> SectionsOfSettingsFile(const char* fileName);
int16_t FirstSectionOfSettingsFile(const char* fileName);

class CSettingsBrowserPage {
 public:
  CSettingsBrowserPage();

  void Attach(HWND page) { m_page = page; }
  HWND Window() const { return m_page; }

  // When the dialog opens: the files listed, the first chosen, its sections and keys shown.
  void InitPage();
  // When the dialog ends: a typed value of the chosen entry is written, the default font of
  // [Onxgre] goes to the graphics engine, and the lists are emptied.
  void ClosePage();
  // A control's notification (the list and edit codes, BN_CLICKED for the buttons).
  void OnEvent(uint16_t id, uint16_t code);

  void FillSections();
  void FillSettings();
  // The entry at the position selected (the first when there is none) and its value shown.
  void SelectEntry(int16_t position);
  void ShowValue();
  void WriteValue();
  void NewKey();
  void DeleteEntry();

  const foundation::SettingsFile* CurrentFile() const { return m_file; }
  std::string CurrentSection() const;
  const std::vector<std::string>& Keys() const { return m_keys; }
  int16_t Edited() const { return m_edited; }

 private:
  LRESULT Send(uint16_t id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  int16_t SelectedEntry() const;
  void FlushCurrentFile() const;

  HWND m_page = 0;
  std::vector<std::pair<std::string, const foundation::SettingsFile*>> m_files;
  const foundation::SettingsFile* m_file = nullptr;
  std::vector<std::string> m_keys;
  int16_t m_edited = 0;
};

// The program's list of recently used files (nativefile's, which the start-up loads from
// [Recall]); and the removal of a file name from it (in any case). False when the list does
// not hold it.
std::vector<std::string>& RecentFileList();
bool RemoveRecentFile(const char* fileName);

}  // namespace app
