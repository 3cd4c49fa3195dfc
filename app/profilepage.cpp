/*
 * Runs the Profile page of the Preferences dialog with its New, Copy and Rename dialogs, and holds
 * the functions that fill or store the Input and Rotation pages. All of it works on the one
 * document from nativefile::GetProfileDocument(). Choosing another profile goes from
 * ProfilePageEvent through AskSaveProfile, which may refuse, to OpenListedProfile, which applies
 * the new profile and has the owner dialog refill its pages. The name dialogs build a target path,
 * save the present profile and then act in Perform, after which RunNameDialog lists the files
 * again. m_position remembers the row in use, so a refused switch can put the selection back.
 */
#include "app/profilepage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/displaymenu.h"
#include "app/preferencesdialog.h"
#include "dialogs/toolboxpage.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "framework/tool.h"

namespace app {

namespace {

constexpr const char* kPreferences = "Preferences";
constexpr uint16_t kInputSection = nativefile::PROFILE_SECTION_PREFERENCES;

int16_t ExchangeHelp(int16_t context) {
  const foundation::Upcalls& calls = foundation::GetUpcalls();
  return calls.exchangeHelpContext ? calls.exchangeHelpContext(context) : 0;
}

// The bare file name, which is the form the list shows and IsDefaultProfile expects. File
// operations need CurrentProfilePath instead.
std::string CurrentProfileName() {
  char name[FINDFILE_NAME_MAX] = "";
  nativefile::CopyProfileFileName(name, sizeof name, nativefile::GetProfileDocument());
  return nativefile::FileNamePart(name);
}

std::string CurrentProfilePath() {
  char name[FINDFILE_NAME_MAX] = "";
  nativefile::CopyProfileFileName(name, sizeof name, nativefile::GetProfileDocument());
  return name;
}

// Compares without regard to case and by name alone, so a full path would not match.
bool IsDefaultProfile(const std::string& name) {
  const std::string delivered = foundation::LoadProgramString(16, "default.pro");
  return lstrcmpi(name.c_str(), delivered.c_str()) == 0;
}

// A missing page reads as unchecked, so callers need no test of their own.
bool Checked(HWND page, uint16_t id) {
  return page && IsDlgButtonChecked(page, id) == BST_CHECKED;
}

}  // namespace

void FillInputPreferences(HWND inputPage) {
  if (!inputPage) return;
  // The click choices are shown from the running tool state and application settings, not from the
  // profile, so a newly opened profile has to be applied before this fill.
  const bool pickOrEdit = framework::GetToolState().doubleClickTools == 1;
  CheckDlgButton(inputPage, PREFIN_PICK_OR_EDIT, pickOrEdit);
  CheckDlgButton(inputPage, PREFIN_OVERLAPPING, !pickOrEdit);
  const ApplicationSettings& settings = GetApplicationSettings();
  CheckDlgButton(inputPage, PREFIN_MOUSE_MENU, settings.mouseMenu == 1);
  CheckDlgButton(inputPage, PREFIN_FEATURE, settings.mouseMenu != 1);
  HWND list = GetDlgItem(inputPage, PREFIN_FEATURE_LIST);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  // The running setting is a command while the list and the profile use the feature's index, so it
  // is translated first. If no feature has that index, no row is selected.
  const int16_t current = RightButtonFeatureOfCommand(settings.rightButtonCommand);
  for (const RightButtonFeature& feature : RightButtonFeatures()) {
    const std::string name = foundation::LoadProgramString(uint16_t(3584 + feature.index), "");
    const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, LPARAM(name.c_str()));
    if (at < 0) continue;
    // StoreInputPageToProfile reads this index back from the row, so the rows may stand in another
    // order than the features.
    SendMessage(list, CB_SETITEMDATA, WPARAM(at), LPARAM(feature.index));
    if (feature.index == current) SendMessage(list, CB_SETCURSEL, WPARAM(at), 0);
  }
  // Here the profile itself is asked. A missing key and a stored 2 both leave the box clear; 1 is
  // the value that checks it.
  int16_t accelerators = 0;
  const bool stored = nativefile::GetProfileEntryValue(
      kInputSection, PREFKEY_ACCELERATORS, &accelerators, nativefile::GetProfileDocument());
  CheckDlgButton(inputPage, PREFIN_SHORTCUTS, stored && accelerators == 1);
}

void StoreInputPageToProfile(HWND inputPage) {
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  // Both states are stored as a number of their own, 1 or 2, so an unchecked box differs from a
  // key that was never written.
  nativefile::WriteSettingValue(kInputSection, PREFKEY_ACCELERATORS,
                                Checked(inputPage, PREFIN_SHORTCUTS) ? 1 : 2, profile);
  nativefile::WriteSettingValue(kInputSection, PREFKEY_RIGHT_CLICK,
                                Checked(inputPage, PREFIN_MOUSE_MENU) ? 0 : 1, profile);
  nativefile::WriteSettingValue(kInputSection, PREFKEY_LEFT_CLICK,
                                Checked(inputPage, PREFIN_PICK_OR_EDIT) ? 0 : 1, profile);
  HWND list = inputPage ? GetDlgItem(inputPage, PREFIN_FEATURE_LIST) : 0;
  const LRESULT chosen = list ? SendMessage(list, CB_GETCURSEL, 0, 0) : CB_ERR;
  // Without a selected row the feature stored before is kept.
  if (chosen >= 0)
    nativefile::WriteSettingValue(kInputSection, PREFKEY_RIGHT_FEATURE,
                                  int16_t(SendMessage(list, CB_GETITEMDATA, WPARAM(chosen), 0)),
                                  profile);
}

// Rounds to the nearest degree after limiting the tenths to 0 to 3600: 454 gives 45, 455 gives 46,
// and 4000 is cut to 3600 and gives 360.
int16_t RotationIncrementDegrees(int16_t tenths) {
  return int16_t((std::clamp<int16_t>(tenths, 0, 3600) + 5) / 10);
}

void StoreRotationPageToProfile(HWND rotationPage) {
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  const uint16_t fields[2] = {PREFROT_F8_INCREMENT, PREFROT_MANUAL_INCREMENT};
  const uint16_t keys[2] = {PREFKEY_F8_INCREMENT, PREFKEY_MANUAL_INCREMENT};
  for (int i = 0; i < 2; ++i) {
    HWND field = rotationPage ? GetDlgItem(rotationPage, fields[i]) : 0;
    // A field that is not there leaves its key alone.
    if (!field) continue;
    const int16_t degrees = int16_t(SendMessage(field, WM_USER + 709, 0, 0));
    // A stored increment of tenths the field could not show stays unless its degrees changed.
    int16_t stored = 450;
    // With 455 stored the field shows 46; if it still says 46 the 455 stays, while 47 is written
    // as 470. A key that is missing fails the first test, so the shown value is then stored even
    // when it is the default.
    if (nativefile::GetProfileEntryValue(kInputSection, keys[i], &stored, profile) &&
        RotationIncrementDegrees(stored) == degrees)
      continue;
    nativefile::WriteSettingValue(kInputSection, keys[i], int16_t(degrees * 10), profile);
  }
}

// Relies on defaultProfile being current, which is why the Options event calls
// UpdateProfilePageButtons just before it opens the menu. New and Copy are not touched, as they
// leave the default profile's file as it is.
void CProfileOptionsButton::PreparePopup(HMENU popup) {
  const UINT grey = defaultProfile ? MF_GRAYED : MF_ENABLED;
  for (uint16_t id : {PROFPAGE_DELETE, PROFPAGE_RENAME, PROFPAGE_UPDATE})
    EnableMenuItem(popup, id, MF_BYCOMMAND | grey);
}

// --- The page ---------------------------------------------------------------------------

LRESULT CProfilePage::Send(uint16_t id, UINT message, WPARAM wParam, LPARAM lParam) const {
  // With no page or control the answer is LB_ERR, -1, which callers read as nothing selected or no
  // rows.
  HWND control = m_page ? GetDlgItem(m_page, id) : 0;
  return control ? SendMessage(control, message, wParam, lParam) : LB_ERR;
}

std::string CProfilePage::ListText(int16_t position) const {
  if (position < 0) return {};
  // The length is asked first so that the buffer fits the name; it does not count the ending zero,
  // hence the extra byte.
  const LRESULT length = Send(PROFPAGE_LIST, LB_GETTEXTLEN, WPARAM(position));
  if (length <= 0) return {};
  std::vector<char> text(size_t(length) + 1, '\0');
  Send(PROFPAGE_LIST, LB_GETTEXT, WPARAM(position), LPARAM(text.data()));
  return text.data();
}

void CProfilePage::InitProfilePage() {
  m_directory = nativefile::ProfileDirectory();
  // The paths below are joined with a backslash of their own, so one at the end is taken off.
  if (!m_directory.empty() && m_directory.back() == '\\') m_directory.pop_back();
  if (m_page) SetDlgItemText(m_page, PROFPAGE_DIRECTORY, m_directory.c_str());
  FillProfileList();
  // The result is -1 when the profile in use is not in the directory; LB_SETCURSEL then clears the
  // selection and the description is shown empty.
  m_position = FindCurrentProfileInList();
  Send(PROFPAGE_LIST, LB_SETCURSEL, WPARAM(m_position));
  ShowProfileDescription(m_position);
  const int16_t saveOnExit =
      foundation::ReadSettingsInt(foundation::ProductSettings(), kPreferences, "SaveOnExit", 1);
  if (m_page) CheckDlgButton(m_page, PROFPAGE_SAVE_ON_EXIT, saveOnExit ? 1 : 0);
  // From here on the flag stands for a click by the user, and ApplyProfilePage writes SaveOnExit
  // on that condition.
  m_saveOnExitClicked = 0;
  UpdateProfilePageButtons();
}

void CProfilePage::FillProfileList() {
  Send(PROFPAGE_LIST, LB_RESETCONTENT);
  const std::string pattern = m_directory + "\\*" + foundation::LoadProgramString(122, ".pro");
  foundation::FindFileInfo info{};
  HGLOBAL search = foundation::FindFirstFileInfo(pattern.c_str(), &info);
  // Nothing was found and there is no handle to free, so the list simply stays empty.
  if (search == FIND_HANDLE_NONE) return;
  do {
    if (!(info.attributes & 0x10)) Send(PROFPAGE_LIST, LB_ADDSTRING, 0, LPARAM(info.name));
  } while (foundation::FindNextFileInfo(search, &info));
  foundation::FreeFindHandle(search);
}

int16_t CProfilePage::FindCurrentProfileInList() const {
  const std::string current = CurrentProfileName();
  // If the list is missing, count is -1, the loop starts at -2 and the answer is -1 without a
  // special case.
  const LRESULT count = Send(PROFPAGE_LIST, LB_GETCOUNT);
  for (LRESULT i = count - 1; i >= 0; --i)
    if (lstrcmpi(ListText(int16_t(i)).c_str(), current.c_str()) == 0) return int16_t(i);
  return -1;
}

// Returns false for no row, an empty name or a file that could not be read, and the caller then
// keeps m_position. Updating m_position and the description is also left to the caller.
bool CProfilePage::OpenListedProfile(int16_t position) {
  if (position < 0) return false;
  // Only the file-name part of the entry: a name never reaches outside the directory.
  const std::string name = nativefile::FileNamePart(ListText(position).c_str());
  if (name.empty()) return false;
  const std::string path = m_directory + "\\" + name;
  // The profile takes the file over only when it read: a damaged file changes nothing.
  if (!nativefile::OpenProfileDocument(path.c_str(), nativefile::GetProfileDocument())) {
    foundation::ShowMessageFmt(kCannotReadProfileMessage, path.c_str(), 0,
                               MB_OK | MB_ICONEXCLAMATION, m_page);
    return false;
  }
  // Applied before the pages are refilled, because some of them show the running settings and not
  // the profile's entries.
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  UpdateProfilePageButtons();
  if (m_owner) m_owner->ReloadProfilePages();
  return true;
}

// Returns the row of the deleted file so that the caller can choose a neighbour, or -1 when
// nothing is selected, the user declines or the deletion fails.
int16_t CProfilePage::DeleteListedProfile() {
  const LRESULT at = Send(PROFPAGE_LIST, LB_GETCURSEL);
  if (at < 0) return -1;
  const std::string path =
      m_directory + "\\" + nativefile::FileNamePart(ListText(int16_t(at)).c_str());
  if (foundation::ShowMessageFmt(kDeleteProfileMessage, path.c_str(), 0, MB_YESNO | MB_ICONQUESTION,
                                 m_page) != IDYES)
    return -1;
  return foundation::DeleteFileByName(path.c_str()) ? int16_t(at) : -1;
}

void CProfilePage::ShowProfileDescription(int16_t position) {
  std::string text;
  // The text comes from the profile in use, not from the file of the given row, so the profile
  // must be opened first. The position merely decides between that text and an empty field.
  if (position >= 0) nativefile::GetProfileDescription(text, nativefile::GetProfileDocument());
  if (m_page) SetDlgItemText(m_page, PROFPAGE_DESCRIPTION, text.c_str());
}

void CProfilePage::StoreProfileDescription() {
  HWND field = m_page ? GetDlgItem(m_page, PROFPAGE_DESCRIPTION) : 0;
  if (!field) return;
  const int length = GetWindowTextLength(field);
  // One byte more than the length, for the ending zero; the resize below cuts the string back to
  // the characters really received.
  std::string text(size_t(std::max(length, 0)) + 1, '\0');
  GetWindowText(field, text.data(), int(text.size()));
  text.resize(strlen(text.c_str()));
  // An empty field is passed on as null and not as an empty text.
  nativefile::SetProfileDescription(text.empty() ? nullptr : text.c_str(),
                                    nativefile::GetProfileDocument());
}

void CProfilePage::UpdateProfilePageButtons() {
  const bool isDefault = IsDefaultProfile(CurrentProfileName());
  // Set before the page is tested, so the Options menu and the guards in ProfilePageEvent have the
  // right answer even without a page window.
  m_options.defaultProfile = isDefault;
  if (!m_page) return;
  for (uint16_t id : {PROFPAGE_DESCRIPTION, PROFPAGE_SAVE_ON_EXIT})
    if (HWND control = GetDlgItem(m_page, id)) EnableWindow(control, !isDefault);
}

int16_t CProfilePage::AskSaveProfile() {
  // With no unsaved changes there is no question, and the profile is saved as if the user had said
  // Yes.
  int16_t answer = IDYES;
  // A reference to the shared flag, so clearing it below is seen by the Preferences dialog too.
  int16_t& changed = dialogs::PreferencesChanged();
  if (changed) {
    answer = foundation::ShowMessageFmt(kAskSaveMessage, "", 0, MB_YESNOCANCEL | MB_ICONQUESTION,
                                        m_page);
    // Any other answer, such as that of a message box that could not be shown, counts as Cancel,
    // so nothing goes ahead without a clear choice.
    if (answer != IDYES && answer != IDNO) answer = IDCANCEL;
    // The pages are read into the profile on Yes alone. On No their controls are passed over and
    // the flag stays set, yet the profile document is still saved below.
    if (answer == IDYES && m_owner) {
      m_owner->StoreGeneralStartupSettings();
      m_owner->StoreInputPage();
      m_owner->StoreRotationPage();
      m_owner->StoreRulersPage();
      m_owner->ToolboxPage().SaveInUseList();
      changed = 0;
    }
  }
  // A failed save is reported as Cancel, which stops the switch or the name dialog before the
  // profile in use is replaced.
  if (answer != IDCANCEL && !nativefile::SaveProfileDocument(nativefile::GetProfileDocument()))
    answer = IDCANCEL;
  return answer;
}

// A selection set by the program sends no LBN_SELCHANGE, so the opening is done here directly.
// With -1 the selection is cleared, nothing is opened and the description is emptied.
void CProfilePage::SelectAndOpen(int16_t position) {
  Send(PROFPAGE_LIST, LB_SETCURSEL, WPARAM(position));
  m_position = position;
  OpenListedProfile(position);
  ShowProfileDescription(position);
}

void CProfilePage::RunNameDialog(uint16_t command) {
  std::unique_ptr<CProfileDirDialog> dialog;
  if (command == PROFPAGE_NEW) dialog = std::make_unique<CNewProfileDialog>(*this);
  if (command == PROFPAGE_COPY) dialog = std::make_unique<CCopyProfileDialog>(*this);
  if (command == PROFPAGE_RENAME) dialog = std::make_unique<CRenameProfileDialog>(*this);
  if (!dialog) return;
  // Anything but IDOK means that Perform did not succeed or was not reached, and the list is left
  // as it is.
  if (dialog->DoModal(dialog->GetTemplateId(), nullptr, nullptr) != IDOK) return;
  FillProfileList();
  // The row is looked up again as names have changed. After Copy the source is still the profile
  // in use, so that row is selected and not the new copy.
  SelectAndOpen(FindCurrentProfileInList());
}

void CProfilePage::ProfilePageEvent(uint16_t id, uint16_t code) {
  switch (id) {
    case PROFPAGE_LIST: {
      if (code != LBN_SELCHANGE) return;
      const int16_t chosen = int16_t(Send(PROFPAGE_LIST, LB_GETCURSEL));
      // Choosing the row already in use neither asks nor reloads.
      if (chosen == m_position) return;
      if (AskSaveProfile() == IDCANCEL) {
        // The list box has already moved its highlight when the event arrives, so a cancelled
        // switch has to move it back.
        Send(PROFPAGE_LIST, LB_SETCURSEL, WPARAM(m_position));
        return;
      }
      if (OpenListedProfile(chosen)) {
        m_position = chosen;
      } else {
        // The profile in use stays: so does its entry.
        Send(PROFPAGE_LIST, LB_SETCURSEL, WPARAM(m_position));
      }
      ShowProfileDescription(m_position);
      return;
    }
    case PROFPAGE_OPTIONS:
      if (code == framework::EVT_EXECUTE) {
        UpdateProfilePageButtons();
        m_options.HandleEvent(id, code, CWnd::FromHandle(GetDlgItem(m_page, id)), nullptr);
      }
      return;
    case PROFPAGE_NEW:
    case PROFPAGE_COPY:
    case PROFPAGE_RENAME:
      if (code == framework::EVT_EXECUTE) {
        if (id == PROFPAGE_RENAME && m_options.defaultProfile) return;
        RunNameDialog(id);
      }
      return;
    case PROFPAGE_DELETE: {
      // The default profile is refused here too and not just by the greyed menu item.
      if (code != framework::EVT_EXECUTE || m_options.defaultProfile) return;
      const int16_t deleted = DeleteListedProfile();
      if (deleted < 0) return;
      FillProfileList();
      const int16_t count = int16_t(Send(PROFPAGE_LIST, LB_GETCOUNT));
      // The rows below move up by one: deleting row 2 of 5 selects the new row 2, deleting row 4
      // of 5 selects row 3, and deleting the last remaining file gives -1.
      SelectAndOpen(deleted < count ? deleted : int16_t(count - 1));
      return;
    }
    case PROFPAGE_UPDATE:
      // The answer is not needed, as nothing follows the save. Unsaved changes bring up the
      // question first; otherwise the file is written at once.
      if (code == framework::EVT_EXECUTE && !m_options.defaultProfile) AskSaveProfile();
      return;
    case PROFPAGE_DESCRIPTION:
      if (code == EN_CHANGE) StoreProfileDescription();
      return;
    case PROFPAGE_SAVE_ON_EXIT:
      if (code == framework::EVT_EXECUTE) m_saveOnExitClicked = 1;
      return;
    default:
      return;
  }
}

void CProfilePage::ApplyProfilePage(bool confirmed) {
  if (!confirmed) return;
  // Stored without its directory, as the name alone.
  foundation::WriteSettingsString(foundation::ProductSettings(), kPreferences, "ProfileDocument",
                                  CurrentProfileName().c_str());
  // Unless the box was clicked the setting is not written, so an absent one keeps its default of
  // 1.
  if (m_saveOnExitClicked)
    foundation::WriteSettingsInt(kPreferences, "SaveOnExit",
                                 Checked(m_page, PROFPAGE_SAVE_ON_EXIT) ? 1 : 0, 1,
                                 foundation::ProductSettings());
  // The description field is disabled for the default profile, and its text is not stored either.
  if (!IsDefaultProfile(CurrentProfileName())) StoreProfileDescription();
}

// --- The name dialogs -------------------------------------------------------------------

CProfileDirDialog::CProfileDirDialog(uint16_t templateId, int16_t helpContext, CProfilePage& page)
    : CQmModalDialog(templateId, &m_map[1], 0, 0), m_owner(page), m_helpContext(helpContext) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  // The base gets the table from this entry on, and both the field's events and the default lead
  // to m_member.
  framework::InitEventMapEntry(PROFNAME_FIELD, &m_member, 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
  m_map[2].target = &m_member;
}

int16_t CProfileDirDialog::OnInitDialog(HWND focus) {
  const std::string current = CurrentProfileName();
  // Both ids are set whichever dialog runs; SetDlgItemText has no effect for a control the
  // template lacks.
  SetDlgItemText(m_hWnd, PROFNAME_COPY_CURRENT, current.c_str());
  SetDlgItemText(m_hWnd, PROFNAME_RENAME_CURRENT, current.c_str());
  m_directoryText = m_owner.Directory();
  SetDlgItemText(m_hWnd, PROFPAGE_DIRECTORY, m_directoryText.c_str());
  // The limit of 64 fits the 80-byte buffers that read the field later.
  SendDlgItemMessage(m_hWnd, PROFNAME_FIELD, EM_LIMITTEXT, 64, 0);
  m_savedHelp = ExchangeHelp(m_helpContext);
  m_helpSaved = true;
  // The name field counts as empty at the start; DispatchEvent enables OK as soon as it holds a
  // character.
  EnableWindow(GetDlgItem(m_hWnd, IDOK), FALSE);
  return CQmModalDialog::OnInitDialog(focus);
}

// Separators and colons are refused, so the name cannot carry a path. Without a dot the length
// limit is kProfileNameLength; with one, the part before it has 1 to that many characters, the
// whole at most 12, and no second dot may follow: "a.pro" passes, ".pro" and "a.b.c" do not.
bool ProfileNameIsValid(const std::string& text) {
  if (text.empty() || text.find_first_of("\\/:") != std::string::npos) return false;
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return text.size() <= size_t(kProfileNameLength);
  return dot > 0 && dot <= size_t(kProfileNameLength) && text.size() <= 12 &&
         text.find('.', dot + 1) == std::string::npos;
}

bool ProfileNameIsValid(HWND edit) {
  char text[80] = "";
  // With no edit control the text stays empty, which the other overload rejects.
  if (edit) GetWindowText(edit, text, sizeof text);
  return ProfileNameIsValid(std::string(text));
}

// Keeps the first kProfileNameLength characters, then takes just the name part and adds the
// profile extension, so "a.txt" becomes the directory plus "a.pro". Null or a text with no name
// part gives an empty path, which Confirm refuses.
std::string CProfileDirDialog::TargetPath(const char* typed) const {
  const std::string first(typed ? typed : "", 0,
                          typed ? std::min<size_t>(strlen(typed), kProfileNameLength) : 0);
  char name[FINDFILE_NAME_MAX] = "";
  foundation::SplitPath(first.c_str(), nullptr, nullptr, name, nullptr);
  if (!name[0]) return {};
  return m_owner.Directory() + "\\" + name + foundation::LoadProgramString(122, ".pro");
}

bool CProfileDirDialog::Confirm() {
  char typed[80] = "";
  GetDlgItemText(m_hWnd, PROFNAME_FIELD, typed, sizeof typed);
  const std::string target = TargetPath(typed);
  if (target.empty()) return false;
  if (foundation::FileExists(target.c_str()) == 1 &&
      foundation::ShowMessageFmt(kOverwriteFileMessage, target.c_str(), 0,
                                 MB_YESNO | MB_ICONQUESTION, m_hWnd) != IDYES)
    return false;
  // Saving comes before Perform because Copy and Rename work on the file on disk, and New and
  // Rename replace the document in memory. Cancel here gives up the whole operation.
  if (m_owner.AskSaveProfile() == IDCANCEL) return false;
  return Perform(target);
}

int16_t CProfileDirDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                         framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (id == PROFNAME_FIELD && code == EN_CHANGE) {
    EnableWindow(GetDlgItem(m_hWnd, IDOK),
                 GetWindowTextLength(GetDlgItem(m_hWnd, PROFNAME_FIELD)) > 0);
    return answer;
  }
  if (code != framework::EVT_EXECUTE || (id != IDOK && id != IDCANCEL)) return answer;
  // The dialog closes whether or not Confirm succeeds; a refusal or failure is reported as
  // IDCANCEL, so RunNameDialog changes nothing.
  const bool done = id == IDOK && Confirm();
  Close(done ? IDOK : IDCANCEL);
  return 1;
}

void CProfileDirDialog::EndDialog(int16_t result) {
  // The flag makes sure that the help context is put back once, and not at all if OnInitDialog
  // never saved one.
  if (m_helpSaved) ExchangeHelp(m_savedHelp);
  m_helpSaved = false;
  m_directoryText.clear();
  CQmModalDialog::EndDialog(result);
}

bool CNewProfileDialog::Perform(const std::string& target) {
  // The new profile replaces a file the user agreed to overwrite.
  if (foundation::FileExists(target.c_str()) == 1 && !foundation::DeleteFileByName(target.c_str()))
    return false;
  return nativefile::CreateDefaultProfileDocument(target.c_str(), nativefile::GetProfileDocument());
}

bool CCopyProfileDialog::Perform(const std::string& target) {
  const std::string source = CurrentProfilePath();
  // Copying a profile onto itself is refused before any file is touched.
  return lstrcmpi(source.c_str(), target.c_str()) != 0 &&
         foundation::CopyFileByName(source.c_str(), target.c_str(), FALSE);
}

bool CRenameProfileDialog::Perform(const std::string& target) {
  return RenameProfile(*this, target);
}

bool RenameProfile(CRenameProfileDialog&, const std::string& target) {
  const std::string source = CurrentProfilePath();
  // Must stand before the deletion below: with source and target the same, that step would delete
  // the profile itself. The comparison ignores case, so a change of case alone is refused as well.
  if (lstrcmpi(source.c_str(), target.c_str()) == 0) return false;
  if (foundation::FileExists(target.c_str()) == 1 && !foundation::DeleteFileByName(target.c_str()))
    return false;
  if (!foundation::RenameFile(source.c_str(), target.c_str())) return false;
  // The document still goes by the old path after the file is renamed, so it is opened again from
  // the new one.
  return nativefile::OpenProfileDocument(target.c_str(), nativefile::GetProfileDocument());
}

}  // namespace app
