/*
 * Lets the user browse and edit the raw keys of three settings files. Each choice refills what
 * depends on it: the file decides the sections, the section the keys, and the key the value shown.
 * m_keys runs parallel to the rows of the Settings list, so one position serves both and the two
 * must be filled and emptied together. m_edited tells typing from text the page itself put into
 * the field. Attach must supply the window before InitPage fills the controls, and ClosePage needs
 * that window still there.
 */
#include "app/settingsbrowser.h"

#include <algorithm>
#include <cstring>

#include "dialogs/newkeydialog.h"
#include "foundation/format.h"
#include "graphics/fontlist.h"
#include "nativefile/savedocument.h"

namespace app {

namespace {

constexpr const char* kProductSections[] = {"Inkstra", "Preferences", "Recall"};
constexpr const char* kSharedSections[] = {
    "ACAD_DXF",         "AI",   "CGM",      "Controls",    "Inkstra 4.1", "Onx Font Adjust",
    "Onx Font Aliases", "GEM",  "HPGL",     "Import",      "Onxgre",      "Ornivex",
    "Sorlane",          "PICT", "Spelling", "Translation", "WPG"};
constexpr const char* kCatalogSections[] = {"Subjects"};

// A missing key and an empty value both come back as an empty string. Values beyond
// kSettingValueLength characters are cut.
std::string ReadValue(const foundation::SettingsFile& file, const char* section, const char* key) {
  char value[kSettingValueLength + 1] = "";
  foundation::ReadSettingsString(file, section, key, "", value, sizeof value);
  return value;
}

// Reads the chosen list row and not the box's own text, which may still be the old one while
// CBN_SELCHANGE is handled. No choice gives an empty string.
std::string ComboText(HWND combo) {
  const LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
  if (at < 0) return {};
  const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(at), 0);
  if (length <= 0) return {};
  // CB_GETLBTEXTLEN does not count the terminator, hence the extra character.
  std::vector<char> text(size_t(length) + 1, '\0');
  SendMessage(combo, CB_GETLBTEXT, WPARAM(at), LPARAM(text.data()));
  return text.data();
}

}  // namespace

std::vector<std::string>& RecentFileList() {
  return nativefile::RecentFileList();
}

bool RemoveRecentFile(const char* fileName) {
  return fileName && nativefile::RemoveRecentFile(fileName, RecentFileList());
}

std::span<const char* const> SectionsOfSettingsFile(const char* fileName) {
  if (!fileName) return {};
  // Names are compared without regard to case. The section tables are static, so the returned span
  // stays valid.
  if (lstrcmpi(fileName, foundation::ProductSettings().Name()) == 0) return kProductSections;
  if (lstrcmpi(fileName, foundation::SharedSettings().Name()) == 0) return kSharedSections;
  if (lstrcmpi(fileName, foundation::CatalogSettings().Name()) == 0) return kCatalogSections;
  return {};
}

int16_t FirstSectionOfSettingsFile(const char* fileName) {
  // Position 1 of the product file's table is "Preferences"; the other files start at position 0.
  return fileName && lstrcmpi(fileName, foundation::ProductSettings().Name()) == 0 ? 1 : 0;
}

// The names are copied but the files are only pointed to, so the settings objects must outlive the
// page.
CSettingsBrowserPage::CSettingsBrowserPage() {
  for (const foundation::SettingsFile* file :
       {&foundation::ProductSettings(), &foundation::SharedSettings(),
        &foundation::CatalogSettings()})
    m_files.emplace_back(file->Name(), file);
}

LRESULT CSettingsBrowserPage::Send(uint16_t id, UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND control = m_page ? GetDlgItem(m_page, id) : 0;
  // LB_ERR is negative, as CB_ERR is, so callers that test for a negative result treat a missing
  // control like a missing choice.
  return control ? SendMessage(control, message, wParam, lParam) : LB_ERR;
}

std::string CSettingsBrowserPage::CurrentSection() const {
  return m_page ? ComboText(GetDlgItem(m_page, INIPAGE_SECTION)) : std::string();
}

int16_t CSettingsBrowserPage::SelectedEntry() const {
  const LRESULT at = Send(INIPAGE_SETTINGS, LB_GETCURSEL);
  // A row without a key in m_keys also counts as no selection, which keeps the callers' indexing
  // in range.
  return at < 0 || size_t(at) >= m_keys.size() ? -1 : int16_t(at);
}

void CSettingsBrowserPage::FlushCurrentFile() const {
  // Three nulls name no key to write; as with the Windows profile functions, they flush the cached
  // copy of the file.
  if (m_file) foundation::WriteSettingsString(*m_file, nullptr, nullptr, nullptr);
}

void CSettingsBrowserPage::InitPage() {
  Send(INIPAGE_FILE, CB_RESETCONTENT);
  for (const auto& [name, file] : m_files)
    Send(INIPAGE_FILE, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  Send(INIPAGE_FILE, CB_SETCURSEL, 0);
  // Must be set before the fills: FillSections takes the sections from m_file, and FillSettings
  // needs both the file and the section chosen there.
  m_file = m_files.empty() ? nullptr : m_files.front().second;
  FillSections();
  FillSettings();
  SelectEntry(0);
}

void CSettingsBrowserPage::ClosePage() {
  // Comes first, because WriteValue needs the selected row and its key, which are cleared below. A
  // default font just typed is then also the one read back next.
  if (m_page && SelectedEntry() >= 0) WriteValue();
  char face[32] = "";
  foundation::ReadSettingsString(foundation::SharedSettings(), "Onxgre", "DefaultFont", "", face,
                                 sizeof face);
  if (face[0]) graphics::SetDefaultFontFace(face);
  for (uint16_t id : {INIPAGE_SECTION, INIPAGE_FILE}) Send(id, CB_RESETCONTENT);
  Send(INIPAGE_SETTINGS, LB_RESETCONTENT);
  m_keys.clear();
  m_edited = 0;
}

void CSettingsBrowserPage::FillSections() {
  Send(INIPAGE_SECTION, CB_RESETCONTENT);
  if (!m_file) return;
  for (const char* section : SectionsOfSettingsFile(m_file->Name()))
    Send(INIPAGE_SECTION, CB_ADDSTRING, 0, LPARAM(section));
  Send(INIPAGE_SECTION, CB_SETCURSEL, WPARAM(FirstSectionOfSettingsFile(m_file->Name())));
}

void CSettingsBrowserPage::FillSettings() {
  Send(INIPAGE_SETTINGS, LB_RESETCONTENT);
  // Emptied before the early return, so that no keys of an earlier section remain when there is
  // nothing to list.
  m_keys.clear();
  const std::string section = CurrentSection();
  if (!m_file || section.empty()) return;
  m_keys = foundation::ReadSectionKeys(*m_file, section.c_str());
  for (const std::string& key : m_keys) {
    // A key Units with the value 1 is listed as "Units = 1".
    const std::string line = key + " = " + ReadValue(*m_file, section.c_str(), key.c_str());
    Send(INIPAGE_SETTINGS, LB_ADDSTRING, 0, LPARAM(line.c_str()));
  }
}

void CSettingsBrowserPage::SelectEntry(int16_t position) {
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the value has to be shown explicitly. Position -1
  // clears the selection and with it the value field.
  Send(INIPAGE_SETTINGS, LB_SETCURSEL, WPARAM(position));
  ShowValue();
}

void CSettingsBrowserPage::ShowValue() {
  const int16_t at = SelectedEntry();
  std::string value;
  if (at >= 0 && m_file)
    value = ReadValue(*m_file, CurrentSection().c_str(), m_keys[size_t(at)].c_str());
  if (m_page) SetDlgItemText(m_page, INIPAGE_VALUE, value.c_str());
  // Cleared after the text is set, since SetDlgItemText raises EN_CHANGE, which OnEvent takes for
  // typing.
  m_edited = 0;
}

void CSettingsBrowserPage::WriteValue() {
  const int16_t at = SelectedEntry();
  // Without typing nothing is written, so merely viewing an entry leaves the file untouched.
  if (at < 0 || !m_edited || !m_file) return;
  HWND field = GetDlgItem(m_page, INIPAGE_VALUE);
  const int length = field ? GetWindowTextLength(field) : 0;
  std::string text(size_t(std::max(length, 0)) + 1, '\0');
  if (field) GetWindowText(field, text.data(), int(text.size()));
  // Drops the terminator and any spare length, as GetWindowTextLength may report more than the
  // text holds.
  text.resize(strlen(text.c_str()));
  foundation::WriteSettingsString(*m_file, CurrentSection().c_str(), m_keys[size_t(at)].c_str(),
                                  text.c_str());
  FlushCurrentFile();
  m_edited = 0;
}

void CSettingsBrowserPage::NewKey() {
  dialogs::CNewKeyDialog* dialog = dialogs::GetNewKeyDialog();
  if (!dialog || !m_file) return;
  const std::string section = CurrentSection();
  if (section.empty()) return;
  if (dialog->DoModal(dialogs::kNewKeyTemplate, nullptr, nullptr) != IDOK) return;
  const std::string& name = dialog->KeyName();
  if (name.empty()) return;
  // A key that is there keeps its value.
  char value[kSettingValueLength + 1] = "";
  // The value found is written back below; for a key that does not exist this is the empty string,
  // which creates it.
  foundation::ReadSettingsString(*m_file, section.c_str(), name.c_str(), "", value, sizeof value);
  // A write that fails says so and leaves the list as it was.
  if (!foundation::WriteSettingsString(*m_file, section.c_str(), name.c_str(), value)) {
    const std::string file =
        m_file->IsSystem() ? std::string("WIN.INI") : std::string(m_file->Name());
    foundation::ShowMessageFmt(kWriteFailedMessage, file.c_str(), 0, MB_ICONEXCLAMATION, m_page);
    return;
  }
  FlushCurrentFile();
  FillSettings();
  SelectEntry(int16_t(m_keys.size()) - 1);
}

void CSettingsBrowserPage::DeleteEntry() {
  const int16_t at = SelectedEntry();
  if (at < 0 || !m_file) return;
  const std::string key = m_keys[size_t(at)];
  const std::string section = CurrentSection();
  if (foundation::ShowMessageFmt(kDeleteEntryMessage, key.c_str(), 0, MB_YESNO | MB_ICONEXCLAMATION,
                                 m_page) != IDYES)
    return;
  if (lstrcmpi(section.c_str(), "Recall") == 0) {
    // The file name is the value of the key, so it must be read before the key is deleted. The
    // recent file list in memory then loses the name too.
    std::string file = ReadValue(*m_file, section.c_str(), key.c_str());
    AnsiLower(file.data());
    RemoveRecentFile(file.c_str());
  }
  // A null value deletes the key, whereas an empty string would keep it with no value.
  if (foundation::WriteSettingsString(*m_file, section.c_str(), key.c_str(), nullptr))
    FlushCurrentFile();
  // Reread even after a failed deletion, so the list shows what the file really holds.
  FillSettings();
  SelectEntry(0);
}

void CSettingsBrowserPage::OnEvent(uint16_t id, uint16_t code) {
  switch (id) {
    case INIPAGE_FILE:
      if (code == CBN_SELCHANGE) {
        const std::string name = ComboText(GetDlgItem(m_page, INIPAGE_FILE));
        const auto found = std::find_if(m_files.begin(), m_files.end(),
                                        [&](const auto& f) { return f.first == name; });
        if (found == m_files.end()) return;
        m_file = found->second;
        FillSections();
        FillSettings();
        SelectEntry(0);
      }
      return;
    case INIPAGE_SECTION:
      if (code == CBN_SELCHANGE) {
        FillSettings();
        SelectEntry(0);
      }
      return;
    case INIPAGE_SETTINGS:
      if (code == LBN_SELCHANGE) ShowValue();
      return;
    case INIPAGE_VALUE:
      if (code == EN_CHANGE) {
        m_edited = 1;
      } else if (code == EN_KILLFOCUS) {
        // Leaving the field for the Settings list chooses another entry: the typing is
        // dropped, as the list shows the entry's value next.
        const int16_t at = SelectedEntry();
        if (at < 0 || !m_edited || GetFocus() == GetDlgItem(m_page, INIPAGE_SETTINGS)) return;
        WriteValue();
        FillSettings();
        SelectEntry(at);
      }
      return;
    case INIPAGE_NEW_KEY:
      if (code == BN_CLICKED) NewKey();
      return;
    case INIPAGE_DELETE_KEY:
      if (code == BN_CLICKED) DeleteEntry();
      return;
    default:
      return;
  }
}

}  // namespace app
