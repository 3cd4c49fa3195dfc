// ClipArt Preferences (template 25608): where each catalog location's directory is, chosen
// with a directory and a drive list (none for the CD-ROM location, whose directory follows
// from its drive), and Autopaste. Save refuses a directory without a catalog file.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/pathlistmembers.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace catalog {

class CCatalogWindow;

enum : uint16_t {
  PREFDLG_TEMPLATE = 25608,
  PREFDLG_DIRECTORY = 10,
  PREFDLG_DIRECTORIES = 11,
  PREFDLG_DRIVES = 12,
  PREFDLG_SPACE = 21,
  PREFDLG_LOCAL = 28161,
  PREFDLG_NETWORK = 28162,
  PREFDLG_CD_ROM = 28163,
  PREFDLG_DIRECTORIES_LABEL = 28164,
  PREFDLG_DIRECTORY_FRAME = 28165,
  PREFDLG_DIRECTORIES_FRAME = 28167,
  PREFDLG_SAVE = 28168,
  PREFDLG_CANCEL = 28169,
  PREFDLG_AUTOPASTE = 28170,
};

class CPreferencesDialog : public dialogs::CQmModalDialog {
 public:
  explicit CPreferencesDialog(CCatalogWindow& window);
  // Runs the dialog; the end code.
  int16_t Run();
  int16_t OnInitDialog(HWND focus) override;

  // 0 Local, 2 Network, 1 CD-ROM, by the radio buttons.
  int16_t LocationOfRadios() const;
  void ShowDirectoryControls(bool show);
  // Save: false (message 20038) when the chosen place has no catalog file.
  bool Save();

  // The dialog's events; 1 when handled.
  int16_t PreferencesDialogEvent(uint16_t id, uint16_t code);

 private:
  struct Commands : framework::CEventTarget {
    explicit Commands(CPreferencesDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
    CPreferencesDialog& dialog;
  };
  std::string& DirectoryOf(int16_t location);
  void SetUpBrowsing();
  void OpenSelectedDirectory();
  void ChooseDrive();
  CCatalogWindow& m_window;
  Commands m_commands{*this};
  dialogs::CPathListMember m_directoryList{dialogs::CPathListMember::DIRECTORIES};
  dialogs::CPathListMember m_driveList{dialogs::CPathListMember::DRIVES};
  framework::EventMapEntry m_map[2];
  std::string m_local, m_network, m_cdRom;
  int16_t m_firstCdRom = -1;
  int16_t m_firstNetwork = -1;
};

}  // namespace catalog
