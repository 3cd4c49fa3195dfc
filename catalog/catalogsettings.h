// What the catalog manager, its window and its dialogs share: the keys of the manager's
// settings (ONX.INI, section [Sorlane]) with their defaults, the four locations and their
// catalog files, the file-type and media-type tables, and the list of recently used subjects
// (Current1 .. Current8, most recent first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/settings.h"

namespace catalog {

// The clip-art catalog's settings: one settings file, optionally flushed after every
// successful write.
class CatalogSettingsFile {
 public:
  explicit CatalogSettingsFile(const char* fileName = "", int16_t flushAfterWrite = 0)
      : m_file(fileName), m_flushAfterWrite(flushAfterWrite) {}
  virtual ~CatalogSettingsFile() = default;

  void SetFileName(const char* fileName) { m_file = foundation::SettingsFile(fileName); }
  std::string FileName() const { return m_file.Name(); }
  void SetFlushAfterWrite(int16_t on) { m_flushAfterWrite = on; }
  int16_t FlushAfterWrite() const { return m_flushAfterWrite; }

  // Up to 1024 characters; a null default reads as empty text.
  std::string& ReadString(const char* section, const char* key, const char* defaultText,
                          std::string& result) const;
  int16_t ReadInt(const char* section, const char* key, int16_t defaultValue) const;
  // A null value deletes the key, a null key the section.
  BOOL WriteString(const char* section, const char* key, const char* value);
  BOOL WriteInt(const char* section, const char* key, int16_t value);
  // Asks the system to write its cached copy of the file to disk.
  virtual void Flush();

 private:
  foundation::SettingsFile m_file;
  int16_t m_flushAfterWrite;
};

// Keys of [Sorlane].
inline constexpr char kKeyCurrentCatalog[] = "Current Catalog";
inline constexpr char kKeyCurrentSubject[] = "Current Subject";
inline constexpr char kKeyCurrentPath[] = "Current Path";
inline constexpr char kKeyFileView[] = "File View";
inline constexpr char kKeyAutoThumbs[] = "Auto Thumbs";
inline constexpr char kKeyLargeCells[] = "LargeCells";
inline constexpr char kKeyAutoPaste[] = "AutoPaste";
inline constexpr char kKeyBuildThumbs[] = "BuildThumbs";
inline constexpr char kKeyCdThumbs[] = "CDThumbs";
inline constexpr char kKeyDebugStrings[] = "DebugStrings";
inline constexpr int16_t kRecentSubjectCount = 8;

enum : int16_t {
  MEDIA_ALL = 0,
  MEDIA_PICTURE = 1,
  MEDIA_SOUND = 2,
  MEDIA_MOVIE = 3,
};
inline constexpr int16_t kFileTypeCount = 20;
inline constexpr int16_t kFileTypeCdAudio = 15;

// The manager's settings file: ONX.INI in the Windows directory.
void OpenManagerSettings(CatalogSettingsFile& settings);

// The location whose name ("Local", "CD-ROM", "Network", the companion's) equals the text
// without regard to case; -1 for none.
int16_t FindLocationByName(std::string_view name);
// The location the Current Catalog key names; 0 when it names none.
int16_t ReadCurrentCatalog(const CatalogSettingsFile& settings);
// The catalog file of a location: its directory (a backslash added when it has none) and
// VIVIZA.INI, or for the companion location ONXART.INI in the Windows directory. False, with an
// empty path, when the location has no directory.
bool CatalogIniPath(int16_t location, std::string& path);
// The catalog file is named and there: on a CD-ROM drive for location 1, as a file otherwise.
bool IsLocationAvailable(int16_t location);
// Locations 1 and 3 are read-only.
inline bool IsReadOnlyLocation(int16_t location) {
  return location == 1 || location == 3;
}

// The file-type table: type n is the catalog text 20200 + n, "EXT|Description".
std::string FileTypeText(int16_t fileType);
std::string FileTypeExtension(int16_t fileType);
int16_t MediaTypeOfFileType(int16_t fileType);
// Sounds, movies and devices (13 to 19).
inline bool IsMediaFileType(int16_t fileType) {
  return fileType >= 13 && fileType <= 19;
}
// The name of a media type ("All Media", "Picture", "Sound", "Movie"); empty for another.
std::string MediaTypeName(int16_t mediaType);
// The icon a file type is shown with: 0 drawings, 1 bitmaps, 2 sound, 3 MIDI, 4 metafile,
// 5 CD audio, 6 video disk, 7 video, 8 animation; -1 for none.
int16_t MediaIconOfFileType(int16_t fileType);

// --- recent subjects ---------------------------------------------------------------------

// Current<i> (1 to 8).
std::string RecentSubject(const CatalogSettingsFile& settings, int16_t i);
void SetRecentSubject(CatalogSettingsFile& settings, int16_t i, std::string_view name);
// i + 1 for the first Current<i> equal to the name without regard to case, 0 for none.
int16_t FindSubjectInRecent(const CatalogSettingsFile& settings, std::string_view name);
// The name becomes Current1, the others move one down and Current8 is dropped.
void PushRecentSubject(CatalogSettingsFile& settings, std::string_view name);
// The name becomes Current8, the others move one up and Current1 is dropped.
void AppendRecentSubject(CatalogSettingsFile& settings, std::string_view name);
// Current<i> and Current1 exchange their texts.
void SwapRecentSubject(CatalogSettingsFile& settings, int16_t i);
// The texts of Current1 .. Current<n>, n = min(subjects, 8): an empty key takes the next
// subject of the sorted list not yet used so, and is written.
std::vector<std::string> FillRecentSubjects(CatalogSettingsFile& settings,
                                            const std::vector<std::string>& sortedSubjects);
// Every Current<i> naming the subject (without regard to case) gets the new name; with an
// empty new name it is removed, the later ones moving up.
void RenameRecentSubject(CatalogSettingsFile& settings, std::string_view oldName,
                         std::string_view newName);

// --- the catalog file ---------------------------------------------------------------------

// The (subject name, subject file) pairs of the [Subjects] section of a catalog file's text:
// the lines after the section's header up to the next section, the end, or the first line
// without "="; lines end at LF, CR LF or CR, and are of any length.
std::vector<std::pair<std::string, std::string>> ParseSubjectsSection(std::string_view text);
// The same read from the file (at most kCatalogFileLimit bytes; a larger or unreadable file
// gives no pairs).
inline constexpr uint32_t kCatalogFileLimit = 4u << 20;
std::vector<std::pair<std::string, std::string>> ReadSubjectsSection(const std::string& path);

}  // namespace catalog
