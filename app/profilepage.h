// The Profile page of the preferences: the profile documents of the profile directory, the
// one in use selected. The user switches to another (which reloads every setting kept in
// the profile), makes a new one, copies, deletes and renames them through the File Options
// menu, writes the current settings into the profile at once ("Update"), edits the
// profile's description and chooses whether it is saved at shut-down. Three small dialogs
// (templates 164, 165 and 167) ask for the name of a new, copied or renamed profile.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/popupmenubutton.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "nativefile/profiledocument.h"
#include "win/windows.h"

namespace app {

class CPreferencesDialog;

enum : uint16_t {
  PROFPAGE_OPTIONS = 93,
  PROFPAGE_LIST = 94,
  PROFPAGE_NEW = 95,
  PROFPAGE_COPY = 90,
  PROFPAGE_DELETE = 91,
  PROFPAGE_RENAME = 96,
  PROFPAGE_UPDATE = 98,
  PROFPAGE_DESCRIPTION = 97,
  PROFPAGE_SAVE_ON_EXIT = 99,
  PROFPAGE_DIRECTORY = 122,
  PROFNAME_FIELD = 120,
  PROFNAME_COPY_CURRENT = 121,
  PROFNAME_RENAME_CURRENT = 123,
  kProfileOptionsMenu = 39,
  kNewProfileTemplate = 164,
  kCopyProfileTemplate = 165,
  kRenameProfileTemplate = 167,
  kAskSaveMessage = 255,
  kDeleteProfileMessage = 28689,
  kOverwriteFileMessage = 28694,
  kCannotReadProfileMessage = 28695,
  kWarningCaption = 25090,
};
// Help contexts of the name dialogs.
enum : int16_t { kCopyProfileHelp = 17767, kNewProfileHelp = 17768, kRenameProfileHelp = 17769 };
// The longest profile name the dialogs take (without its extension).
inline constexpr int kProfileNameLength = 8;

// The Input page from the program's state: the left and right click modes, the feature list
// with the right-button command's feature selected (the last when none runs it), and the
// earlier version's keyboard shortcuts when the profile chooses them.
void FillInputPreferences(HWND inputPage);
// The Input and Rotation pages' settings into section 104 of the profile: the keyboard
// shortcuts (1001), the right and left click modes (1015, 1011), the right-button feature
// (1016); the rotation increments (1047, 1048).
void StoreInputPageToProfile(HWND inputPage);
// An increment of tenths of a degree in the whole degrees the Rotation page shows.
int16_t RotationIncrementDegrees(int16_t tenths);
void StoreRotationPageToProfile(HWND rotationPage);

// The File Options button: its menu's Delete, Rename and Update greyed while the default
// profile is in use.
class CProfileOptionsButton : public dialogs::CPopupMenuButton {
 public:
  CProfileOptionsButton() : CPopupMenuButton(kProfileOptionsMenu, dialogs::POPUP_BELOW) {}
  void PreparePopup(HMENU popup) override;
  bool defaultProfile = false;
};

class CProfilePage {
 public:
  void Attach(HWND page, CPreferencesDialog* owner) {
    m_page = page;
    m_owner = owner;
  }
  HWND Window() const { return m_page; }

  void InitProfilePage();
  void ProfilePageEvent(uint16_t id, uint16_t code);
  // When the dialog closes; nothing unless confirmed.
  void ApplyProfilePage(bool confirmed);
  // IDYES, IDNO or IDCANCEL (IDYES when nothing had changed).
  int16_t AskSaveProfile();

  void FillProfileList();
  int16_t FindCurrentProfileInList() const;
  bool OpenListedProfile(int16_t position);
  int16_t DeleteListedProfile();
  void ShowProfileDescription(int16_t position);
  void StoreProfileDescription();
  void UpdateProfilePageButtons();
  // Runs a name dialog; after OK the list is filled again and the profile in use selected.
  void RunNameDialog(uint16_t command);

  const std::string& Directory() const { return m_directory; }
  int16_t Position() const { return m_position; }
  CProfileOptionsButton& OptionsButton() { return m_options; }

 private:
  LRESULT Send(uint16_t id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  std::string ListText(int16_t position) const;
  void SelectAndOpen(int16_t position);

  HWND m_page = 0;
  CPreferencesDialog* m_owner = nullptr;
  std::string m_directory;
  int16_t m_position = -1;
  int16_t m_saveOnExitClicked = 0;
  CProfileOptionsButton m_options;
};

// Whether a typed profile name can be a profile's file name: a plain name of at most 8
// characters, or one with an extension of at most 12 in all; never with a directory.
bool ProfileNameIsValid(const std::string& text);
bool ProfileNameIsValid(HWND edit);

// The three name dialogs: the name typed (8 characters taken, only its file-name part), the
// target in the profile directory with ".pro"; an existing target must be confirmed, and the
// changed settings offered for saving first. The dialog ends with OK only when its file
// operation worked. Each shows the profile in use (121, 123) and the profile directory (122)
// and makes its help context current while it is open.
class CProfileDirDialog : public dialogs::CQmModalDialog {
 public:
  CProfileDirDialog(uint16_t templateId, int16_t helpContext, CProfilePage& page);

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // The target's path for the name typed (empty for a name with no file-name part).
  std::string TargetPath(const char* typed) const;
  // The file operation on the target; true when it worked.
  virtual bool Perform(const std::string& target) = 0;
  // However the dialog ends: the help context in force before it opened comes back, the
  // directory text is emptied, then the dialog ends with the result.
  void EndDialog(int16_t result);
  void Close(int16_t result) override { EndDialog(result); }
  const std::string& DirectoryText() const { return m_directoryText; }

 protected:
  CProfilePage& m_owner;

 private:
  bool Confirm();
  int16_t m_helpContext;
  int16_t m_savedHelp = 0;
  bool m_helpSaved = false;
  std::string m_directoryText;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[3];
};

class CNewProfileDialog : public CProfileDirDialog {
 public:
  explicit CNewProfileDialog(CProfilePage& page)
      : CProfileDirDialog(kNewProfileTemplate, kNewProfileHelp, page) {}
  bool Perform(const std::string& target) override;
};

class CCopyProfileDialog : public CProfileDirDialog {
 public:
  explicit CCopyProfileDialog(CProfilePage& page)
      : CProfileDirDialog(kCopyProfileTemplate, kCopyProfileHelp, page) {}
  bool Perform(const std::string& target) override;
};

class CRenameProfileDialog : public CProfileDirDialog {
 public:
  explicit CRenameProfileDialog(CProfilePage& page)
      : CProfileDirDialog(kRenameProfileTemplate, kRenameProfileHelp, page) {}
  bool Perform(const std::string& target) override;
};
// The current profile's file renamed to the target, which is then opened.
bool RenameProfile(CRenameProfileDialog& dialog, const std::string& target);

}  // namespace app
