// One subject of the clip-art catalog in memory: the catalogued files, ordered by file name,
// each with the named symbols found in it, and the texts that describe them, held as ids of
// the subject's string table. The subject's file (catalog/subjectfile.h) stays open while the
// subject is loaded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/subjectstrings.h"
#include "win/wintypes.h"

namespace catalog {

inline constexpr uint16_t kSubjectVersion = 0x0200;
inline constexpr uint16_t kDrawingFileType = 2;
inline constexpr size_t kSubjectNameSize = 80;  // with its NUL
inline constexpr size_t kSubjectDirectorySize = 110;
inline constexpr size_t kSubjectFileNameSize = 14;

struct CatalogSymbolEntry {
  uint16_t nameId = 0;
  uint8_t state = 0;  // not stored
  uint8_t match = 0;
  uint16_t thumbnailId = 0;
  uint16_t keywordsId = 0;
  uint16_t descriptionId = 0;
};

struct CatalogFileEntry {
  uint16_t directoryId = 0;
  uint16_t nameId = 0;
  std::vector<CatalogSymbolEntry> symbols;
  uint8_t match = 0;
  int16_t sourceSubject = -1;  // not stored
  uint16_t thumbnailId = 0;
  uint16_t keywordsId = 0;
  uint16_t descriptionId = 0;
  uint16_t fileType = kDrawingFileType;
};

struct CatalogSubject {
  std::string name;
  std::string directory;  // of the subject file, without its final backslash
  std::string fileName;
  std::string secondText;
  std::vector<CatalogFileEntry> files;
  uint16_t headerWord = 0;
  SubjectStringTable strings;
  bool modified = false;
  uint16_t version = 0;
  HFILE file = HFILE_ERROR;
  bool readOnly = false;

  CatalogSubject() = default;
  CatalogSubject(const CatalogSubject&) = default;
  CatalogSubject& operator=(const CatalogSubject&) = default;
  // The subject file's full path.
  std::string Path() const;
};

class CatalogData;

// The current subject of a catalog with the catalog that owns it and its index in the
// catalog's subject list (the list's count stands for "Search Results").
struct CatalogView {
  CatalogData* catalog = nullptr;
  int16_t index = 0;
  CatalogSubject subject;
};

// Every field cleared but the name (cut to 79 characters), no file.
void ResetSubject(CatalogSubject& subject, std::string_view name);
// Closes the subject file and frees everything; the name becomes empty.
void ReleaseSubject(CatalogSubject& subject);
// Saves a modified subject, else rewrites its header; then releases it.
void CloseSubject(CatalogView& view);
// The target as a copy of the source, with its own blocks; file handle and flags as they are.
void DuplicateView(const CatalogView& source, CatalogView& target);

// --- entries -----------------------------------------------------------------------------

int16_t FindFileEntryPosition(const CatalogSubject& subject, uint16_t nameId);
// The new index or -1 (messages 20009 or 20010 when memory runs out).
int16_t InsertFileEntry(CatalogSubject& subject, uint16_t directoryId, uint16_t nameId,
                        uint16_t thumbnailId, uint16_t keywordsId, uint16_t descriptionId,
                        uint16_t fileType, int16_t sourceSubject, uint8_t match, bool sorted);
int16_t AppendSymbolEntry(CatalogSubject& subject, int16_t fileIndex, uint16_t nameId,
                          uint16_t thumbnailId, uint16_t keywordsId, uint16_t descriptionId,
                          uint8_t state, uint8_t match);

// Where the catalog keeps the settings AddFileEntry needs: whether paths are left out (the
// building mode) and whether thumbnails lie per subject. Null means neither.
struct EntrySettings {
  bool dropDirectories = false;
  bool perSubjectThumbnails = false;
};

// Adds the file at path: -1 for an empty path, for the answer No to the question whether an
// entry of the same path should be replaced, or when a text or the entry cannot be stored
// (every text added is then released).
int16_t AddFileEntry(CatalogSubject& subject, std::string_view path, uint16_t fileType,
                     std::string_view thumbnail, std::string_view keywords,
                     std::string_view description, int16_t sourceSubject, uint8_t match,
                     bool sorted, std::string_view thumbnailDirectory,
                     const EntrySettings& settings);
int16_t AddSymbolEntry(CatalogSubject& subject, int16_t fileIndex, std::string_view symbolName,
                       std::string_view thumbnail, std::string_view keywords,
                       std::string_view description, uint8_t state, uint8_t match,
                       std::string_view thumbnailDirectory, const EntrySettings& settings);
// The first entry holding both the directory (kind 1) and the file name (kind 2), or -1.
int16_t FindFileEntry(const CatalogSubject& subject, std::string_view directory,
                      std::string_view fileName);
bool RemoveFileEntry(CatalogSubject& subject, int16_t index, bool perSubjectThumbnails);
bool RemoveSymbolEntry(CatalogSubject& subject, int16_t fileIndex, int16_t symbolIndex,
                       bool perSubjectThumbnails);

// A file entry, or one of its symbols (symbol -1 for the file itself), that a catalog item
// stands for.
struct EntryRef {
  int16_t file = -1;
  int16_t symbol = -1;
};
// Replace one text of the entry; false when the entry is gone (the new text is released).
bool SetEntryKeywords(CatalogSubject& subject, std::string_view text, EntryRef item);
bool SetEntryDescription(CatalogSubject& subject, std::string_view text, EntryRef item);
// The name cut at its first "." as kind 16; a symbol item's symbol entry takes it only when
// symbolThumbnails (the catalog's CDThumbs setting) is on, else its file entry.
bool SetEntryThumbnail(CatalogSubject& subject, std::string_view fileName, EntryRef item,
                       bool symbolThumbnails);

// The path of an entry's thumbnail: the subject file's directory, "THUMBS", with per-subject
// thumbnails the subject file's base name, and the text (at most 8 characters) with ".THM";
// empty without a thumbnail.
std::string ThumbnailPath(const CatalogSubject& subject, uint16_t thumbnailId,
                          bool perSubjectThumbnails);

// Whether every string id the entries hold names a live string.
bool EntriesNameLiveStrings(const CatalogSubject& subject);

}  // namespace catalog
