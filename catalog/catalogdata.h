// The catalog of one location: the list of its subjects (name and subject file, from the
// location's VIVIZA.INI), the one subject that is loaded, the temporary "Search Results"
// subject, adding and renaming subjects with unique 8.3 subject file names, cataloguing
// files with the named symbols of drawings, and searching subjects for keywords.
//
// The catalog manager's own settings are in ONX.INI, section [Sorlane]; the fourth location's
// directory is the key ClipArt of [Ornivex] in WIN.INI.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalogsettings.h"
#include "catalog/catalogsubject.h"

namespace document {
class CDrawing;
}

namespace catalog {

enum : int16_t {
  LOCATION_LOCAL = 0,
  LOCATION_CD_ROM = 1,
  LOCATION_NETWORK = 2,
  LOCATION_COMPANION = 3,
};

inline constexpr char kManagerSection[] = "Sorlane";

// Gives the settings object its file: ".INI" added to a name without a ".", the Windows
// directory put in front of a name without a directory; no name means WIN.INI.
void SetUpSettingsFile(CatalogSettingsFile& file, const char* name, int16_t flush);

// The directory setting of a location (empty for an unknown one). The CD-ROM location's value
// of a drive alone becomes "E:\MEDIA\".
std::string LocationDirectory(int16_t location);
// LocationDirectory, or when that is empty: the first CD-ROM drive's "X:\MEDIA\", the first
// network drive's "X:\", or the Windows directory.
std::string CatalogDirectory(int16_t location);

// The first candidate of directory\base + extension, then base with 1 to 999 (shortened so
// that the name keeps 8 characters) that names no file; empty when all are taken.
std::string MakeUniqueSubjectName(std::string_view directory, std::string_view base,
                                  std::string_view extension);

// The names (property 5) of the symbols of every layer of every page of a drawing, in order.
std::vector<std::string> DrawingSymbolNames(const document::CDrawing& drawing);

// The catalog's file types: type n is the catalog text 20200 + n ("DRW|Ornivex Drawing").
// The type of an extension, or -1.
int16_t LookupFileType(std::string_view extension);

// What the Add File dialogs give a cataloguing run: where its status and progress show and
// whether the user asked it to stop. Every member may be null.
struct CatalogFilesProgress {
  void* context = nullptr;
  void (*status)(void* context, const char* fileName) = nullptr;
  void (*percent)(void* context, int16_t percent) = nullptr;
  void (*done)(void* context, size_t fileIndex) = nullptr;  // its entry is deselected
  bool (*cancelled)(void* context) = nullptr;               // Escape or Cancel
};

struct SubjectListEntry {
  std::string name;
  std::string path;
};

// An entry of a list of catalogs and their subjects: a catalog (subject index -1) or one of
// its subjects.
struct CatalogListItem {
  std::string name;
  int16_t value = 0;
  int16_t subjectIndex = -1;
};
// Appends the catalog of the location named (its name, the value, index -1) and then each of
// its subjects in list order (value 0, index 0, 1, ...); a catalog whose catalog file cannot be
// read gives its own item only.
void FillCatalogSubjectList(const std::string& catalogName, int16_t value,
                            std::vector<CatalogListItem>& items);

class CatalogData {
 public:
  CatalogData();
  ~CatalogData();
  CatalogData(const CatalogData&) = delete;
  CatalogData& operator=(const CatalogData&) = delete;

  // --- state -------------------------------------------------------------------------
  bool thumbnailLock = false;
  CatalogView view;
  std::string searchResultsPath;
  bool perSubjectThumbnails = false;
  CatalogSettingsFile settings;
  std::string subjectsSection = "Subjects";
  std::vector<SubjectListEntry> subjects;  // sorted by name
  int16_t location = LOCATION_LOCAL;       // the location list's choice

  // Opens the catalog file of a location: its settings, its per-subject-thumbnails flag
  // ([Version] VersionNo above 0) and its subject list (the keys of [Subjects]).
  void OpenCatalogFile(int16_t atLocation, const char* iniPath);
  // Empties the subject list, forgets the settings file, closes the current subject and
  // deletes the search results file.
  void ClearCatalog();

  int16_t SubjectCount() const { return static_cast<int16_t>(subjects.size()); }
  // The place of the name in the list (found by halving); inserts it there.
  int16_t FindSubjectPosition(std::string_view name) const;
  int16_t InsertSubject(std::string_view name, std::string_view path);
  int16_t FindSubject(std::string_view name) const;

  // --- subjects ----------------------------------------------------------------------
  bool LoadSubject(CatalogView& into, int16_t index);
  bool SelectSubject(int16_t index);  // -1: the current index
  void CloseCurrentSubject();
  bool IsSubjectWritable(int16_t index) const;
  bool AddSubject(std::string_view name);
  // false with message 20510 when the subject may not be changed.
  bool RenameSubject(std::string_view newName);
  // 6 removed, 7 the answer No, 0 nothing could be removed.
  int16_t RemoveFileWithQuestion(int16_t fileIndex);
  void DeleteSubjectFile(CatalogView& of);

  // --- files -------------------------------------------------------------------------
  // Adding: each file of a known type goes into the target subject with the named symbols
  // of drawings. Collecting: the paths are gathered into collected instead.
  void CatalogFiles(bool adding, const std::vector<std::string>& files, int16_t targetSubject,
                    const CatalogFilesProgress& progress, std::vector<std::string>* collected);
  int16_t AddFileToSubject(std::string_view path, std::string_view thumbnail, uint16_t fileType,
                           int16_t subjectIndex, std::string_view keywords,
                           std::string_view description);
  int16_t AddSymbolToFile(std::string_view symbolName, int16_t subjectIndex, int16_t fileIndex,
                          std::string_view keywords, std::string_view description);

  // --- search ------------------------------------------------------------------------
  // The subject searched: an index of the list, SubjectCount() for Search Results, or
  // AllSubjects() for every subject of the list. kinds: a mask of 2, 4 and 32.
  int16_t AllSubjects() const { return static_cast<int16_t>(subjects.size() + 1); }
  bool SearchCatalog(std::string_view keyword, bool complete, uint8_t kinds, int16_t subject);
  bool CreateSearchResultsSubject(CatalogView& results);

  std::string CurrentCatalogDirectory() const { return LocationDirectory(location); }
  EntrySettings Entries() const;

 private:
  void WriteCurrentSubjectName(const std::string& name) const;
  bool SearchSubject(CatalogView& results, const CatalogSubject& searched, int16_t index,
                     std::string_view keyword, bool complete, uint8_t kinds, bool& found);
};

}  // namespace catalog
