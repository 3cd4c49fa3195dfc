/*
 * Keeps the entries of one catalog subject: its files, the symbols under them, and the texts both
 * refer to by id in the subject's string table, where id 0 means no text. Adding stores the texts
 * first and then the entry, and releases those texts again when the entry cannot be made. Removing
 * deletes the thumbnail file while its name can still be read, then releases the ids and erases
 * the entry. Changes to entries set the modified flag, which CloseSubject uses to choose between
 * writing the whole subject file and rewriting its header. File and symbol indexes are plain
 * vector positions, so insertions and removals shift them.
 */
#include "catalog/catalogsubject.h"

#include "catalog/catalogmessage.h"
#include "catalog/subjectfile.h"
#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "win/windows.h"

namespace catalog {

namespace {

// Ends the text at its first NUL and keeps at most size - 1 characters, leaving room for a
// terminator: a size of 9 keeps 8.
std::string_view Cut(std::string_view text, size_t size) {
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  return text.substr(0, std::min(text.size(), size - 1));
}

// Adds text unless it is empty; false when it could not be stored.
bool AddText(SubjectStringTable& strings, std::string_view text, uint8_t kind, uint16_t& id,
             std::vector<uint16_t>& added) {
  id = 0;
  if (text.empty()) return true;
  id = AddString(strings, text, kind);
  if (id == 0) return false;
  // Only ids that were really stored are noted, so ReleaseAll gives back exactly what this entry
  // took.
  added.push_back(id);
  return true;
}

void ReleaseAll(SubjectStringTable& strings, const std::vector<uint16_t>& ids) {
  for (uint16_t id : ids) ReleaseString(strings, id);
}

// The directory is put in front only with per-subject thumbnails and when both texts are
// non-empty: "00000001" with "BIRDS" becomes "BIRDS\00000001".
std::string Prefixed(std::string_view thumbnail, std::string_view directory,
                     const EntrySettings& settings) {
  std::string text(thumbnail);
  if (!text.empty() && !directory.empty() && settings.perSubjectThumbnails)
    text = std::string(directory) + "\\" + text;
  return text;
}

void DeleteThumbnail(const CatalogSubject& subject, uint16_t id, bool perSubject) {
  const std::string path = ThumbnailPath(subject, id, perSubject);
  if (path.empty()) return;
  // OF_DELETE makes OpenFile delete the file instead of leaving it open. The result is not used,
  // so a thumbnail that is already gone does not stop the removal of its entry.
  OFSTRUCT of{};
  OpenFile(path.c_str(), &of, OF_DELETE);
}

}  // namespace

std::string CatalogSubject::Path() const {
  std::string path = directory;
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + fileName;
}

void ResetSubject(CatalogSubject& subject, std::string_view name) {
  subject = CatalogSubject{};
  subject.name = std::string(Cut(name, kSubjectNameSize));
}

// The file is closed before the reset, because the reset overwrites the whole subject, including
// what the close works on.
void ReleaseSubject(CatalogSubject& subject) {
  CloseSubjectFile(subject);
  ResetSubject(subject, "");
}

void CloseSubject(CatalogView& view) {
  // Both writes need the subject's contents, so they come before the release that empties it.
  if (view.subject.modified)
    WriteSubjectFile(view.subject);
  else
    RewriteSubjectHeader(view.subject);
  ReleaseSubject(view.subject);
}

void DuplicateView(const CatalogView& source, CatalogView& target) {
  if (!foundation::TryAllocate([&] {
        // The copy is made apart from the target, so running out of memory during it cannot leave
        // the target half filled. In that case the target keeps the source's catalog and index but
        // gets an empty subject.
        CatalogView copy = source;
        target = std::move(copy);
      })) {
    target.catalog = source.catalog;
    target.index = source.index;
    ResetSubject(target.subject, "");
  }
}

// Counts the entries whose names sort before the new one, without regard to case, and stops at the
// first equal or later name: among ANT, BEE and CAT, "bee" gives 1. The result is in name order
// only if the list already is. An id without text compares as an empty name.
int16_t FindFileEntryPosition(const CatalogSubject& subject, uint16_t nameId) {
  const char* name = StringText(subject.strings, nameId);
  if (!name) name = "";
  int16_t position = 0;
  for (const CatalogFileEntry& entry : subject.files) {
    const char* other = StringText(subject.strings, entry.nameId);
    if (lstrcmpi(other ? other : "", name) >= 0) break;
    ++position;
  }
  return position;
}

int16_t InsertFileEntry(CatalogSubject& subject, uint16_t directoryId, uint16_t nameId,
                        uint16_t thumbnailId, uint16_t keywordsId, uint16_t descriptionId,
                        uint16_t fileType, int16_t sourceSubject, uint8_t match, bool sorted) {
  // Indexes are returned as int16_t with -1 for failure, so the list stops at 32767 entries, the
  // last at index 32766.
  if (subject.files.size() >= 0x7FFF) {
    CatalogBeep();
    ShowCatalogMessage(0, IDS_NO_POOL_MEMORY);
    return -1;
  }
  const int16_t position =
      sorted ? FindFileEntryPosition(subject, nameId) : static_cast<int16_t>(subject.files.size());
  CatalogFileEntry entry;
  entry.directoryId = directoryId;
  entry.nameId = nameId;
  entry.thumbnailId = thumbnailId;
  entry.keywordsId = keywordsId;
  entry.descriptionId = descriptionId;
  entry.fileType = fileType;
  entry.sourceSubject = sourceSubject;
  entry.match = match;
  // Inserting moves the entries from this position on up by one, so file indexes held from before
  // may name a different entry.
  if (!foundation::TryAllocate(
          [&] { subject.files.insert(subject.files.begin() + position, std::move(entry)); })) {
    CatalogBeep();
    ShowCatalogMessage(0, IDS_NO_POOL_MEMORY);
    return -1;
  }
  subject.modified = true;
  return position;
}

int16_t AppendSymbolEntry(CatalogSubject& subject, int16_t fileIndex, uint16_t nameId,
                          uint16_t thumbnailId, uint16_t keywordsId, uint16_t descriptionId,
                          uint8_t state, uint8_t match) {
  if (fileIndex < 0 || size_t(fileIndex) >= subject.files.size()) return -1;
  std::vector<CatalogSymbolEntry>& symbols = subject.files[size_t(fileIndex)].symbols;
  // The same int16_t limit as for files, but failures here are returned without a beep or message.
  if (symbols.size() >= 0x7FFF) return -1;
  if (!foundation::TryAppend(symbols, CatalogSymbolEntry{nameId, state, match, thumbnailId,
                                                         keywordsId, descriptionId}))
    return -1;
  subject.modified = true;
  return static_cast<int16_t>(symbols.size() - 1);
}

int16_t AddFileEntry(CatalogSubject& subject, std::string_view path, uint16_t fileType,
                     std::string_view thumbnail, std::string_view keywords,
                     std::string_view description, int16_t sourceSubject, uint8_t match,
                     bool sorted, std::string_view thumbnailDirectory,
                     const EntrySettings& settings) {
  if (path.empty()) return -1;
  const std::string whole(path);
  // The DBCS search finds a real backslash and not the second byte of a double-byte character with
  // the same value. "C:\ART\BIRD.BMP" splits into "C:\ART" and "BIRD.BMP"; a path without a
  // backslash is all file name.
  const char* slash = foundation::FindLastCharDBCS(whole.c_str(), '\\');
  std::string directory = slash ? whole.substr(0, size_t(slash - whole.c_str())) : std::string();
  const std::string fileName = slash ? std::string(slash + 1) : whole;
  if (settings.dropDirectories) directory.clear();
  int16_t index = -1;
  (void)foundation::TryAllocate([&] {
    if (const int16_t old = FindFileEntry(subject, directory, fileName); old >= 0) {
      // Any answer but Yes leaves the old entry alone and the result at -1. After Yes the old
      // entry goes, with its symbols and thumbnail, before the new position is worked out.
      if (ShowCatalogMessage(0, IDS_FILE_CATALOGUED, whole.c_str(), MB_YESNO | MB_ICONQUESTION) !=
          IDYES)
        return;
      RemoveFileEntry(subject, old, settings.perSubjectThumbnails);
    }
    std::vector<uint16_t> added;
    // These have no initial values: the chain below stops at the first failure, and the ids are
    // read only when all five texts went through.
    uint16_t directoryId, nameId, thumbnailId, keywordsId, descriptionId;
    const bool stored =
        AddText(subject.strings, directory, KIND_DIRECTORY, directoryId, added) &&
        AddText(subject.strings, fileName, KIND_FILE_NAME, nameId, added) &&
        AddText(subject.strings, Prefixed(thumbnail, thumbnailDirectory, settings), KIND_THUMBNAIL,
                thumbnailId, added) &&
        AddText(subject.strings, keywords, KIND_KEYWORDS, keywordsId, added) &&
        AddText(subject.strings, description, KIND_DESCRIPTION, descriptionId, added);
    index = stored ? InsertFileEntry(subject, directoryId, nameId, thumbnailId, keywordsId,
                                     descriptionId, fileType, sourceSubject, match, sorted)
                   : -1;
    // Without an entry nothing would refer to the texts just stored, so they are released.
    if (index < 0) ReleaseAll(subject.strings, added);
  });
  return index;
}

int16_t AddSymbolEntry(CatalogSubject& subject, int16_t fileIndex, std::string_view symbolName,
                       std::string_view thumbnail, std::string_view keywords,
                       std::string_view description, uint8_t state, uint8_t match,
                       std::string_view thumbnailDirectory, const EntrySettings& settings) {
  if (fileIndex < 0 || size_t(fileIndex) >= subject.files.size() || symbolName.empty()) return -1;
  std::vector<uint16_t> added;
  uint16_t nameId, thumbnailId, keywordsId, descriptionId;
  const bool stored = AddText(subject.strings, symbolName, KIND_SYMBOL_NAME, nameId, added) &&
                      AddText(subject.strings, Prefixed(thumbnail, thumbnailDirectory, settings),
                              KIND_THUMBNAIL, thumbnailId, added) &&
                      AddText(subject.strings, keywords, KIND_KEYWORDS, keywordsId, added) &&
                      AddText(subject.strings, description, KIND_DESCRIPTION, descriptionId, added);
  const int16_t index = stored ? AppendSymbolEntry(subject, fileIndex, nameId, thumbnailId,
                                                   keywordsId, descriptionId, state, match)
                               : -1;
  if (index < 0) ReleaseAll(subject.strings, added);
  return index;
}

// Looks both texts up in the string table once and then compares ids only. A text that is not in
// the table cannot belong to an entry, so the list is not searched. An empty directory or file
// name matches nothing.
int16_t FindFileEntry(const CatalogSubject& subject, std::string_view directory,
                      std::string_view fileName) {
  if (directory.empty() || fileName.empty()) return -1;
  const uint16_t directoryId = FindString(subject.strings, directory, KIND_DIRECTORY);
  const uint16_t nameId = FindString(subject.strings, fileName, KIND_FILE_NAME);
  if (directoryId == 0 || nameId == 0) return -1;
  for (size_t i = 0; i < subject.files.size(); ++i)
    if (subject.files[i].directoryId == directoryId && subject.files[i].nameId == nameId)
      return static_cast<int16_t>(i);
  return -1;
}

bool RemoveSymbolEntry(CatalogSubject& subject, int16_t fileIndex, int16_t symbolIndex,
                       bool perSubjectThumbnails) {
  if (fileIndex < 0 || size_t(fileIndex) >= subject.files.size()) return false;
  std::vector<CatalogSymbolEntry>& symbols = subject.files[size_t(fileIndex)].symbols;
  if (symbolIndex < 0 || size_t(symbolIndex) >= symbols.size()) return false;
  // A copy, so the ids do not depend on the element that is erased below.
  const CatalogSymbolEntry symbol = symbols[size_t(symbolIndex)];
  ReleaseString(subject.strings, symbol.nameId);
  if (symbol.thumbnailId) {
    // The path is built from the name's text, so the file has to be deleted before the string is
    // released.
    DeleteThumbnail(subject, symbol.thumbnailId, perSubjectThumbnails);
    ReleaseString(subject.strings, symbol.thumbnailId);
  }
  ReleaseString(subject.strings, symbol.keywordsId);
  ReleaseString(subject.strings, symbol.descriptionId);
  symbols.erase(symbols.begin() + symbolIndex);
  subject.modified = true;
  return true;
}

bool RemoveFileEntry(CatalogSubject& subject, int16_t index, bool perSubjectThumbnails) {
  if (index < 0 || size_t(index) >= subject.files.size()) return false;
  CatalogFileEntry& entry = subject.files[size_t(index)];
  ReleaseString(subject.strings, entry.directoryId);
  ReleaseString(subject.strings, entry.nameId);
  if (entry.thumbnailId) {
    DeleteThumbnail(subject, entry.thumbnailId, perSubjectThumbnails);
    ReleaseString(subject.strings, entry.thumbnailId);
  }
  ReleaseString(subject.strings, entry.keywordsId);
  ReleaseString(subject.strings, entry.descriptionId);
  // Symbol 0 is removed until none is left, since each removal moves the rest down. This must come
  // before the file entry is erased, while the index still names it.
  while (!subject.files[size_t(index)].symbols.empty())
    RemoveSymbolEntry(subject, index, 0, perSubjectThumbnails);
  subject.files.erase(subject.files.begin() + index);
  subject.modified = true;
  return true;
}

namespace {

// The id field an item's text goes into; null when the item names no entry.
uint16_t* EntryField(CatalogSubject& subject, EntryRef item, uint16_t CatalogFileEntry::*fileField,
                     uint16_t CatalogSymbolEntry::*symbolField) {
  if (item.file < 0 || size_t(item.file) >= subject.files.size()) return nullptr;
  CatalogFileEntry& file = subject.files[size_t(item.file)];
  // A negative symbol index selects the file entry itself. The pointer leads into the entry
  // vectors and holds only until entries are added or removed.
  if (item.symbol < 0) return &(file.*fileField);
  if (size_t(item.symbol) >= file.symbols.size()) return nullptr;
  return &(file.symbols[size_t(item.symbol)].*symbolField);
}

// The new text is stored before the old one is released, so when storing fails the field still
// names its old text. An empty text clears the field to 0.
bool ReplaceText(CatalogSubject& subject, std::string_view text, uint8_t kind, uint16_t* field) {
  const uint16_t id = text.empty() ? 0 : AddString(subject.strings, text, kind);
  if (!text.empty() && id == 0) return false;
  if (!field) {
    // The item named no entry, so the text stored above is given back.
    ReleaseString(subject.strings, id);
    return false;
  }
  ReleaseString(subject.strings, *field);
  *field = id;
  subject.modified = true;
  return true;
}

}  // namespace

bool SetEntryKeywords(CatalogSubject& subject, std::string_view text, EntryRef item) {
  return ReplaceText(
      subject, text, KIND_KEYWORDS,
      EntryField(subject, item, &CatalogFileEntry::keywordsId, &CatalogSymbolEntry::keywordsId));
}

bool SetEntryDescription(CatalogSubject& subject, std::string_view text, EntryRef item) {
  return ReplaceText(subject, text, KIND_DESCRIPTION,
                     EntryField(subject, item, &CatalogFileEntry::descriptionId,
                                &CatalogSymbolEntry::descriptionId));
}

bool SetEntryThumbnail(CatalogSubject& subject, std::string_view fileName, EntryRef item,
                       bool symbolThumbnails) {
  // Only the part before the first dot is stored, because ThumbnailPath adds the extension itself:
  // "00000001.THM" is kept as "00000001".
  fileName = fileName.substr(0, fileName.find('.'));
  // Without thumbnails for symbols, the name goes to the symbol's file entry instead.
  if (!symbolThumbnails) item.symbol = -1;
  return ReplaceText(
      subject, fileName, KIND_THUMBNAIL,
      EntryField(subject, item, &CatalogFileEntry::thumbnailId, &CatalogSymbolEntry::thumbnailId));
}

std::string ThumbnailPath(const CatalogSubject& subject, uint16_t thumbnailId,
                          bool perSubjectThumbnails) {
  // Room for a name of eight characters and its terminator.
  char text[9] = {};
  if (thumbnailId == 0 || !CopyStringText(subject.strings, thumbnailId, text, sizeof text) ||
      !text[0])
    return {};
  // A text from a shared catalog never leads out of the thumbnail directory.
  const std::string_view name(text);
  if (name.find_first_of("\\/:") != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return {};
  std::string path = subject.directory;
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += LoadCatalogText(IDS_THUMBS);
  path += '\\';
  // With per-subject thumbnails the part of the subject's file name before its first dot becomes
  // one more directory. For a subject file BIRDS.X in C:\ART, "00000001" gives
  // C:\ART\THUMBS\BIRDS\00000001.THM; without them the BIRDS step is left out.
  if (perSubjectThumbnails) {
    const std::string base = subject.fileName.substr(0, subject.fileName.find('.'));
    if (!base.empty()) path += base + "\\";
  }
  return path + text + LoadCatalogText(IDS_THUMB_EXTENSION);
}

// Checks that each id held by a file or symbol entry is 0 or names a string still in use, and
// stops at the first that does not. It changes nothing.
bool EntriesNameLiveStrings(const CatalogSubject& subject) {
  auto ok = [&](uint16_t id) { return id == 0 || IsLiveString(subject.strings, id); };
  for (const CatalogFileEntry& file : subject.files) {
    if (!ok(file.directoryId) || !ok(file.nameId) || !ok(file.thumbnailId) ||
        !ok(file.keywordsId) || !ok(file.descriptionId))
      return false;
    for (const CatalogSymbolEntry& symbol : file.symbols)
      if (!ok(symbol.nameId) || !ok(symbol.thumbnailId) || !ok(symbol.keywordsId) ||
          !ok(symbol.descriptionId))
        return false;
  }
  return true;
}

}  // namespace catalog
