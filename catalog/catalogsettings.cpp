/*
 * Reads and writes the catalog manager's settings, finds the catalog file of a location, maps file
 * types to media types and icons, and keeps the list of recent subjects. That list has no copy in
 * memory: texts are read from the Current keys when needed and changes are written back at once,
 * so the order of reads and writes matters when texts move between keys. ReadSubjectsSection loads
 * a catalog file whole and hands its text to ParseSubjectsSection, which touches no file.
 */
#include "catalog/catalogsettings.h"

#include <algorithm>

#include "catalog/catalogdata.h"
#include "catalog/catalogmessage.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "win/windows.h"

namespace catalog {

namespace {

constexpr uint16_t kLocationNameFirst = 20301;
constexpr uint16_t kMediaNameFirst = 20150;

std::string RecentKey(int16_t i) {
  return "Current" + std::to_string(i);
}

// lstrcmpi needs terminated strings, which a view need not be, so both are copied first.
bool SameText(std::string_view a, std::string_view b) {
  return lstrcmpi(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

}  // namespace

std::string& CatalogSettingsFile::ReadString(const char* section, const char* key,
                                             const char* defaultText, std::string& result) const {
  char buffer[1025];
  const int16_t n = foundation::ReadSettingsString(
      m_file, section, key, defaultText ? defaultText : "", buffer, sizeof(buffer));
  result.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  return result;
}

int16_t CatalogSettingsFile::ReadInt(const char* section, const char* key,
                                     int16_t defaultValue) const {
  return foundation::ReadSettingsInt(m_file, section, key, defaultValue);
}

BOOL CatalogSettingsFile::WriteString(const char* section, const char* key, const char* value) {
  const BOOL ok = foundation::WriteSettingsString(m_file, section, key, value);
  if (ok && m_flushAfterWrite) Flush();
  return ok;
}

BOOL CatalogSettingsFile::WriteInt(const char* section, const char* key, int16_t value) {
  // Room for the longest value, -32768, which takes six characters and the terminator.
  char text[8];
  foundation::FormatText(text, sizeof(text), "%i", &value);
  return WriteString(section, key, text);
}

void CatalogSettingsFile::Flush() {
  (void)foundation::WriteSettingsString(m_file, nullptr, nullptr, nullptr);
}

void OpenManagerSettings(CatalogSettingsFile& settings) {
  SetUpSettingsFile(settings, LoadCatalogText(IDS_MANAGER_SETTINGS).c_str(), 0);
}

int16_t FindLocationByName(std::string_view name) {
  if (name.empty()) return -1;
  for (int16_t i = 0; i < 4; ++i) {
    const std::string text = LoadCatalogText(uint16_t(kLocationNameFirst + i));
    if (!text.empty() && SameText(text, name)) return i;
  }
  return -1;
}

int16_t ReadCurrentCatalog(const CatalogSettingsFile& settings) {
  std::string name;
  settings.ReadString(kManagerSection, kKeyCurrentCatalog, "", name);
  // No match is -1, which the maximum turns into location 0.
  return std::max<int16_t>(FindLocationByName(name), 0);
}

bool CatalogIniPath(int16_t location, std::string& path) {
  path.clear();
  if (location == LOCATION_COMPANION) {
    char windows[260] = {};
    GetWindowsDirectory(windows, sizeof windows);
    path = windows;
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += LoadCatalogText(IDS_LOCATION3_FILE) + LoadCatalogText(IDS_INI_EXTENSION);
    return true;
  }
  std::string directory = LocationDirectory(location);
  if (directory.empty()) return false;
  // A directory ending in a colon gets no backslash: "D:" joins straight to the file name, which
  // Windows takes as relative to the current directory of that drive.
  if (directory.back() != '\\' && directory.back() != ':') directory += '\\';
  path = directory + LoadCatalogText(IDS_CATALOG_FILE) + LoadCatalogText(IDS_INI_EXTENSION);
  return true;
}

bool IsLocationAvailable(int16_t location) {
  std::string path;
  if (!CatalogIniPath(location, path) || path.empty()) return false;
  // For the CD-ROM only the kind of the drive is checked, not whether the catalog file is on it.
  // The letter is upper-cased and counted from A, so "d:" asks for drive number 3.
  if (location == LOCATION_CD_ROM) {
    const char letter = char(path[0] >= 'a' && path[0] <= 'z' ? path[0] - 'a' + 'A' : path[0]);
    if (path.size() < 2 || path[1] != ':' || letter < 'A' || letter > 'Z') return false;
    return foundation::GetDriveKind(int16_t(letter - 'A')) == foundation::DRIVEKIND_CD_ROM;
  }
  return foundation::FileExists(path.c_str()) == 1;
}

std::string FileTypeText(int16_t fileType) {
  if (fileType < 0 || fileType >= kFileTypeCount) return {};
  return LoadCatalogText(uint16_t(IDS_FILE_TYPE_0 + fileType));
}

std::string FileTypeExtension(int16_t fileType) {
  const std::string text = FileTypeText(fileType);
  return text.substr(0, text.find('|'));
}

// Type 5, type 19 and values outside the table give -1, although 19 does have an icon in
// MediaIconOfFileType.
int16_t MediaTypeOfFileType(int16_t n) {
  if (n == 0) return MEDIA_ALL;
  if ((n >= 1 && n <= 4) || (n >= 6 && n <= 12)) return MEDIA_PICTURE;
  if (n >= 13 && n <= 15) return MEDIA_SOUND;
  if (n >= 16 && n <= 18) return MEDIA_MOVIE;
  return -1;
}

std::string MediaTypeName(int16_t mediaType) {
  if (mediaType < 0 || mediaType > 3) return {};
  return LoadCatalogText(uint16_t(kMediaNameFirst + mediaType));
}

int16_t MediaIconOfFileType(int16_t n) {
  if (n >= 1 && n <= 4) return 0;
  if (n >= 7 && n <= 12) return 1;
  switch (n) {
    case 13:
      return 2;
    case 14:
      return 3;
    case 6:
      return 4;
    case 15:
      return 5;
    case 19:
      return 6;
    case 16:
      return 7;
    case 17:
    case 18:
      return 8;
    default:
      return -1;
  }
}

std::string RecentSubject(const CatalogSettingsFile& settings, int16_t i) {
  std::string text;
  settings.ReadString(kManagerSection, RecentKey(i).c_str(), "", text);
  return text;
}

void SetRecentSubject(CatalogSettingsFile& settings, int16_t i, std::string_view name) {
  settings.WriteString(kManagerSection, RecentKey(i).c_str(), std::string(name).c_str());
}

int16_t FindSubjectInRecent(const CatalogSettingsFile& settings, std::string_view name) {
  for (int16_t i = 1; i <= kRecentSubjectCount; ++i) {
    const std::string text = RecentSubject(settings, i);
    if (!text.empty() && SameText(text, name)) return int16_t(i + 1);
  }
  return 0;
}

// Works from the last key up, so each text is read before its own key is overwritten: with A, B, C
// in the first three keys, pushing X gives X, A, B, C. The list is not searched for the name
// first.
void PushRecentSubject(CatalogSettingsFile& settings, std::string_view name) {
  for (int16_t i = kRecentSubjectCount; i > 1; --i) {
    const std::string above = RecentSubject(settings, int16_t(i - 1));
    // Nothing is written when both texts are empty, so a short list does not fill the file with
    // empty keys.
    if (!above.empty() || !RecentSubject(settings, i).empty()) SetRecentSubject(settings, i, above);
  }
  SetRecentSubject(settings, 1, name);
}

// The mirror of PushRecentSubject: it runs from Current1 down the list, because here each key
// takes the text of the one after it.
void AppendRecentSubject(CatalogSettingsFile& settings, std::string_view name) {
  for (int16_t i = 1; i < kRecentSubjectCount; ++i) {
    const std::string below = RecentSubject(settings, int16_t(i + 1));
    if (!below.empty() || !RecentSubject(settings, i).empty()) SetRecentSubject(settings, i, below);
  }
  SetRecentSubject(settings, kRecentSubjectCount, name);
}

void SwapRecentSubject(CatalogSettingsFile& settings, int16_t i) {
  if (i <= 1 || i > kRecentSubjectCount) return;
  // Both texts are read before either key is written; otherwise one of them would be lost.
  const std::string first = RecentSubject(settings, 1);
  const std::string chosen = RecentSubject(settings, i);
  SetRecentSubject(settings, 1, chosen);
  SetRecentSubject(settings, i, first);
}

// FindSubjectInRecent reads all eight keys afresh, so a name written in an earlier round already
// counts as used. With Current1 = Birds, the other keys empty and the sorted list Animals, Birds,
// Cars, n is 3: Current2 takes Animals, then Birds is passed over and Current3 takes Cars.
std::vector<std::string> FillRecentSubjects(CatalogSettingsFile& settings,
                                            const std::vector<std::string>& sortedSubjects) {
  const int16_t n = int16_t(std::min<size_t>(sortedSubjects.size(), kRecentSubjectCount));
  std::vector<std::string> texts;
  size_t next = 0;
  for (int16_t i = 1; i <= n; ++i) {
    std::string text = RecentSubject(settings, i);
    if (text.empty()) {
      // The next subject of the list that no recent key names yet.
      while (next < sortedSubjects.size() && FindSubjectInRecent(settings, sortedSubjects[next]))
        ++next;
      if (next < sortedSubjects.size()) {
        text = sortedSubjects[next++];
        SetRecentSubject(settings, i, text);
      }
    }
    // Added even when it is still empty, so the result has n texts also when the subjects run out.
    texts.push_back(text);
  }
  return texts;
}

void RenameRecentSubject(CatalogSettingsFile& settings, std::string_view oldName,
                         std::string_view newName) {
  // An empty old name would match every unset key, and with an empty new name the removal below
  // would then repeat without end.
  if (oldName.empty()) return;
  for (int16_t i = 1; i <= kRecentSubjectCount; ++i) {
    if (!SameText(RecentSubject(settings, i), oldName)) continue;
    if (!newName.empty()) {
      SetRecentSubject(settings, i, newName);
      continue;
    }
    for (int16_t j = i; j < kRecentSubjectCount; ++j)
      SetRecentSubject(settings, j, RecentSubject(settings, int16_t(j + 1)));
    // The null value deletes the last key, whose text has moved up. This also makes the outer loop
    // end, since each removal leaves one match fewer.
    settings.WriteString(kManagerSection, RecentKey(kRecentSubjectCount).c_str(), nullptr);
    // Position i now holds the text that came after the removed one, so it has to be checked
    // again.
    --i;
  }
}

std::vector<std::pair<std::string, std::string>> ParseSubjectsSection(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  bool inSection = false;
  size_t at = 0;
  while (at < text.size()) {
    // A line ends at LF, CR LF or a lone CR.
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The LF of a CR LF pair is stepped over here; otherwise it would read as an empty line, which
    // has no "=" and would end the section.
    if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    if (!inSection) {
      // The header must match exactly, including case and without spaces around it.
      inSection = line == "[Subjects]";
      continue;
    }
    if (!line.empty() && line.front() == '[') break;
    // The split is at the first "=", so a subject file text may itself contain the sign but a
    // subject name cannot.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) break;
    pairs.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
  }
  return pairs;
}

std::vector<std::pair<std::string, std::string>> ReadSubjectsSection(const std::string& path) {
  // Keeps Windows from showing its own error box when the drive is not ready. The earlier mode is
  // restored right after the open, before any return.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const HFILE file = foundation::OpenFileMode(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
  SetErrorMode(mode);
  if (file == HFILE_ERROR) return {};
  const uint32_t size = foundation::GetFileSize(file, nullptr);
  std::string text;
  bool read = false;
  // 0xFFFFFFFF reports a failed size query. The limit is checked before the buffer is sized, so an
  // oversized file costs no memory, and a short read counts as a failure.
  if (size != 0xFFFFFFFF && size <= kCatalogFileLimit) {
    text.resize(size);
    uint32_t done = 0;
    read = foundation::ReadFileLarge(file, text.data(), size, &done) && done == size;
  }
  foundation::CloseFile(file);
  return read ? ParseSubjectsSection(text) : std::vector<std::pair<std::string, std::string>>{};
}

}  // namespace catalog
