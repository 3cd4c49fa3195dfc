/*
 * Keeps a catalog as a sorted list of subject names and paths read from a settings file, with one
 * subject at a time loaded into view. Adding, renaming and removing work on view, so calls that
 * name another subject first close the current one and select theirs. Positions in the list serve
 * as subject indexes, and the index just past the end stands for the search results, which live in
 * a temporary file named by searchResultsPath. A search fills a separate results view and replaces
 * view only when something was found. Work that may run out of memory goes through TryAllocate,
 * and the callers undo what was left half done.
 */
#include "catalog/catalogdata.h"

#include <algorithm>
#include <memory>

#include "catalog/catalogmessage.h"
#include "catalog/catalogsettings.h"
#include "catalog/subjectfile.h"
#include "document/drawing.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "foundation/dbcstext.h"
#include "foundation/filelib.h"
#include "foundation/waitcursor.h"
#include "nativefile/drawingfile.h"
#include "win/windows.h"

namespace catalog {

namespace {

constexpr char kAddFilePaths[] = "Add File Paths";
constexpr char kCurrentSubject[] = "Current Subject";

std::string WindowsDirectory() {
  // The buffer starts zeroed, so a failed call gives an empty string.
  char buffer[260] = {};
  GetWindowsDirectory(buffer, sizeof buffer);
  return buffer;
}

std::string ManagerString(const char* key) {
  char buffer[1024] = {};
  foundation::ReadSettingsString(foundation::SharedSettings(), kManagerSection, key, "", buffer,
                                 sizeof buffer);
  return buffer;
}

// No backslash is added after a colon or an existing backslash, and an empty directory gives the
// name alone: "C:\ART" and "A.DAT" give "C:\ART\A.DAT".
std::string Joined(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path + std::string(name);
}

std::string UpperCased(std::string_view text) {
  std::string s(text);
  AnsiUpper(s.data());
  return s;
}

// The directory and the name of a path, split at its last backslash.
void SplitAtLastBackslash(const std::string& path, std::string& directory, std::string& name) {
  // The search goes by whole characters, because the second byte of a two-byte character can have
  // the value of a backslash. "C:\ART\A.DAT" splits into "C:\ART" and "A.DAT"; a path without a
  // backslash is all name.
  const char* slash = foundation::FindLastCharDBCS(path.c_str(), '\\');
  directory = slash ? path.substr(0, size_t(slash - path.c_str())) : std::string();
  name = slash ? std::string(slash + 1) : path;
}

// Removes the last character (whole, never half of a two-byte one).
void DropLastChar(std::string& text) {
  if (text.empty()) return;
  const char* last = AnsiPrev(text.c_str(), text.c_str() + text.size());
  text.resize(size_t(last - text.c_str()));
}

std::string BaseName(std::string_view name) {
  const std::string whole(name);
  char out[20] = {};
  foundation::MakeDosBaseName(whole.c_str(), nullptr, out);
  return out;
}

// Id 0 means that a record has no such string, so an empty field never counts as a match.
bool Contains(const std::vector<uint16_t>& ids, uint16_t id) {
  return id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string TextOf(const CatalogSubject& s, uint16_t id) {
  const char* text = StringText(s.strings, id);
  return text ? text : "";
}

}  // namespace

// Collects the names of all named symbols on all layers of all pages. Parts of other kinds are
// passed over by the cast, and a name used by several symbols appears once for each of them.
std::vector<std::string> DrawingSymbolNames(const document::CDrawing& drawing) {
  std::vector<std::string> names;
  for (const auto& part : drawing.Parts()) {
    const auto* pages = dynamic_cast<const document::CPageListPart*>(part.get());
    if (!pages) continue;
    for (uint32_t p = 0; p < pages->PageCount(); ++p) {
      const document::CPage* page = pages->PageAt(p);
      if (!page) continue;
      for (const auto& layer : page->Layers()) {
        if (!layer) continue;
        const auto& symbols = layer->Symbols();
        for (auto pos = symbols.GetHeadPosition(); pos; pos = symbols.Next(pos)) {
          std::string name;
          if (pos->data && pos->data->GetPropertyString(document::PROP_NAME, name) && !name.empty())
            names.push_back(name);
        }
      }
    }
  }
  return names;
}
// A bare name gets the default extension and the Windows directory, while a name with a backslash
// or colon keeps its own place. A null or empty name stays empty, which OpenCatalogFile takes as
// the sign to read the Windows profile instead of a private file.
void SetUpSettingsFile(CatalogSettingsFile& file, const char* name, int16_t flush) {
  std::string text = name ? name : "";
  if (!text.empty()) {
    if (text.find('.') == std::string::npos) text += LoadCatalogText(IDS_INI_EXTENSION);
    if (text.find('\\') == std::string::npos && text.find(':') == std::string::npos)
      text = Joined(WindowsDirectory(), text);
  }
  file.SetFileName(text.c_str());
  file.SetFlushAfterWrite(flush);
}

std::string LocationDirectory(int16_t location) {
  switch (location) {
    case LOCATION_LOCAL:
      return ManagerString("Media");
    case LOCATION_CD_ROM: {
      std::string value = ManagerString("CDMedia");
      // A value of up to four characters is taken as a bare drive and completed with the media
      // directory, so "D:" becomes "D:\", the media name and a backslash. A longer value is used
      // as it stands.
      if (!value.empty() && value.size() <= 4) {
        if (value.back() != '\\') value += '\\';
        value += LoadCatalogText(IDS_CD_MEDIA) + "\\";
      }
      return value;
    }
    case LOCATION_NETWORK:
      return ManagerString("NetMedia");
    case LOCATION_COMPANION: {
      char buffer[1024] = {};
      foundation::ReadSettingsString(foundation::SystemSettings(), "Ornivex", "ClipArt", "", buffer,
                                     sizeof buffer);
      return buffer;
    }
    default:
      return {};
  }
}

// Falls back in steps: the configured directory, then for CD-ROM and network the first drive of
// that kind, then the Windows directory.
std::string CatalogDirectory(int16_t location) {
  std::string directory = LocationDirectory(location);
  if (!directory.empty()) return directory;
  auto firstDrive = [](int16_t kind) -> char {
    // Drive 0 is A, so the search runs from A to Z and 0 is returned when no drive is of the
    // wanted kind.
    for (int16_t d = 0; d < 26; ++d)
      if (foundation::GetDriveKind(d) == kind) return char('A' + d);
    return 0;
  };
  if (location == LOCATION_CD_ROM) {
    if (const char d = firstDrive(foundation::DRIVEKIND_CD_ROM))
      return std::string(1, d) + ":\\" + LoadCatalogText(IDS_CD_MEDIA) + "\\";
  } else if (location == LOCATION_NETWORK) {
    if (const char d = firstDrive(DRIVE_REMOTE)) return std::string(1, d) + ":\\";
  }
  return WindowsDirectory();
}

// Tries the plain name, then numbers from 1 to 999, and returns an empty string when all are
// taken. The caller must be ready for that.
std::string MakeUniqueSubjectName(std::string_view directory, std::string_view base,
                                  std::string_view extension) {
  const std::string full(base);
  std::string candidate = Joined(directory, full + std::string(extension));
  if (foundation::FileExists(candidate.c_str()) == 0) return candidate;
  for (int n = 1; n <= 999; ++n) {
    std::string b = full;
    // The base is shortened so that base and number fit the eight characters of a DOS name:
    // "DRAWINGS" gives "DRAWING1", then "DRAWIN10", then "DRAWI100". DropLastChar may take two
    // bytes at once, so the result can be shorter than eight.
    if (n < 10) {
      if (b.size() >= 8) DropLastChar(b);
    } else {
      if (b.size() > 7) DropLastChar(b);
      if (b.size() >= 6) DropLastChar(b);
      if (n >= 100 && b.size() >= 5) DropLastChar(b);
    }
    candidate = Joined(directory, b + std::to_string(n) + std::string(extension));
    if (foundation::FileExists(candidate.c_str()) == 0) return candidate;
  }
  return {};
}

// The resource strings start with an extension and a bar, and the position of the first one that
// matches, ignoring case, is the file type. The result is -1 when none matches.
int16_t LookupFileType(std::string_view extension) {
  for (int16_t n = 0; n < 20; ++n) {
    const std::string text = LoadCatalogText(uint16_t(IDS_FILE_TYPE_0 + n));
    const size_t bar = text.find('|');
    // A string without a bar is skipped and does not end the search, so gaps in the numbering are
    // allowed.
    if (bar == std::string::npos) continue;
    const std::string own(extension);
    if (lstrcmpi(text.substr(0, bar).c_str(), own.c_str()) == 0) return n;
  }
  return -1;
}

// The first row is the catalog itself, with the caller's value and subject index -1. The subject
// rows follow with value 0 and their position in the list. When the catalog file can't be reached,
// the heading row stays alone.
void FillCatalogSubjectList(const std::string& catalogName, int16_t value,
                            std::vector<CatalogListItem>& items) {
  if (!foundation::TryAppend(items, CatalogListItem{catalogName, value, -1})) return;
  const int16_t location = FindLocationByName(catalogName);
  std::string path;
  if (location < 0 || !CatalogIniPath(location, path)) return;
  // Keeps Windows from putting up its own error box when the drive has no disk in it. The former
  // mode is restored right after the one access that needs this.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  const bool there = foundation::FileExists(path.c_str()) == 1;
  SetErrorMode(mode);
  if (!there) return;
  // A list cut short by the memory is shown as far as it goes.
  (void)foundation::TryAllocate([&] {
    CatalogData catalog;
    catalog.OpenCatalogFile(location, path.c_str());
    for (size_t i = 0; i < catalog.subjects.size(); ++i)
      items.push_back({catalog.subjects[i].name, 0, int16_t(i)});
  });
}

// view starts as an unnamed subject. SearchCatalog relies on the empty name to tell that nothing
// is loaded in it.
CatalogData::CatalogData() {
  view.catalog = this;
  view.index = 0;
  ResetSubject(view.subject, "");
}

// Goes through ClearCatalog so that the temporary file of the search results is deleted together
// with the catalog.
CatalogData::~CatalogData() {
  ClearCatalog();
}

void CatalogData::OpenCatalogFile(int16_t atLocation, const char* iniPath) {
  location = atLocation;
  SetUpSettingsFile(settings, iniPath, 0);
  perSubjectThumbnails = settings.ReadInt("Version", "VersionNo", 0) > 0;
  subjects.clear();
  // A null key name makes the profile call return all the key names, each ended by a zero, with an
  // empty name after the last. One byte less than the buffer is offered, so its last byte stays
  // zero.
  std::vector<char> keys(32768, '\0');
  const std::string& file = settings.FileName();
  const int n = file.empty()
                    ? GetProfileString(subjectsSection.c_str(), nullptr, "", keys.data(),
                                       UINT(keys.size() - 1))
                    : GetPrivateProfileString(subjectsSection.c_str(), nullptr, "", keys.data(),
                                              UINT(keys.size() - 1), file.c_str());
  // Steps from name to name: with "A", "BC" and the empty name in the buffer, at goes 0, 2, 5 and
  // stops there.
  for (size_t at = 0; at < size_t(std::max(n, 0)) && keys[at];) {
    const std::string key(&keys[at]);
    at += key.size() + 1;
    std::string value;
    settings.ReadString(subjectsSection.c_str(), key.c_str(), "", value);
    // The file holds bare file names, so the directory is put in front here. Keys that differ only
    // in case count as one subject, and the first is kept.
    if (!value.empty() && FindSubject(key) < 0)
      InsertSubject(key, Joined(CurrentCatalogDirectory(), value));
  }
}

void CatalogData::ClearCatalog() {
  // The list must be emptied along with the file name, because its indexes and paths mean nothing
  // without the settings they came from.
  subjects.clear();
  settings.SetFileName("");
  ReleaseSubject(view.subject);
  if (!searchResultsPath.empty()) foundation::DeleteFileByName(searchResultsPath.c_str());
  searchResultsPath.clear();
}

// A binary search for the first name not less than the given one. With "Birds" and "Trees" in the
// list, "Maps" gives 1 and "Zoo" gives 2, the end. It works only while the list stays sorted by
// lstrcmpi, so entries must go in through InsertSubject.
int16_t CatalogData::FindSubjectPosition(std::string_view name) const {
  const std::string own(name);
  const auto at = std::partition_point(
      subjects.begin(), subjects.end(),
      [&](const SubjectListEntry& e) { return lstrcmpi(e.name.c_str(), own.c_str()) < 0; });
  return static_cast<int16_t>(at - subjects.begin());
}

// Inserting moves the later subjects up by one, so an index held from before may afterwards mean
// another subject. Duplicates are not looked for here; callers that care ask FindSubject first.
int16_t CatalogData::InsertSubject(std::string_view name, std::string_view path) {
  const int16_t at = FindSubjectPosition(name);
  subjects.insert(subjects.begin() + at, {std::string(name), std::string(path)});
  return at;
}

// FindSubjectPosition also gives a place for names that are not in the list, so the entry found
// there has to be compared before it counts as a hit.
int16_t CatalogData::FindSubject(std::string_view name) const {
  const int16_t at = FindSubjectPosition(name);
  const std::string own(name);
  return at < SubjectCount() && lstrcmpi(subjects[size_t(at)].name.c_str(), own.c_str()) == 0 ? at
                                                                                              : -1;
}

EntrySettings CatalogData::Entries() const {
  return {foundation::ReadSettingsInt(foundation::SharedSettings(), kManagerSection, kAddFilePaths,
                                      0) != 0,
          perSubjectThumbnails};
}

void CatalogData::WriteCurrentSubjectName(const std::string& name) const {
  foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, kCurrentSubject,
                                  name.c_str());
}

// The old subject is released before the new one is read, so after a failure into no longer holds
// what it had. An index outside the list is set back to 0 and gives false.
bool CatalogData::LoadSubject(CatalogView& into, int16_t index) {
  bool loaded = false;
  return foundation::TryAllocate([&] {
           ReleaseSubject(into.subject);
           into.index = index;
           std::string name, path;
           // The position just past the last subject stands for the search results, which have no
           // entry in the list and are read from their temporary file.
           if (index == SubjectCount()) {
             name = LoadCatalogText(IDS_SEARCH_RESULTS);
             path = searchResultsPath;
           } else if (index >= 0 && index < SubjectCount()) {
             name = subjects[size_t(index)].name;
             path = subjects[size_t(index)].path;
           } else {
             into.index = 0;
             return;
           }
           ResetSubject(into.subject, name);
           loaded = ReadSubjectFile(into.subject, path.c_str());
         }) &&
         loaded;
}

bool CatalogData::SelectSubject(int16_t index) {
  // -1 means the current subject, which is read again from its file.
  if (index == -1) index = view.index;
  if (!LoadSubject(view, index)) return false;
  thumbnailLock = view.subject.readOnly;
  // Written only after a successful load, so the settings never name a subject that could not be
  // opened here.
  WriteCurrentSubjectName(view.subject.name);
  return true;
}

void CatalogData::CloseCurrentSubject() {
  (void)foundation::TryAllocate([&] { CloseSubject(view); });
}

bool CatalogData::IsSubjectWritable(int16_t index) const {
  if (thumbnailLock) return true;
  if (index < 0 || index >= SubjectCount()) return false;
  if (index == view.index) return !view.subject.readOnly;
  return (ProbeFileAccess(subjects[size_t(index)].path.c_str()) & ACCESS_WRITE) != 0;
}

// Adds a subject in stages: the settings entry, the list entry, then the file. On failure the
// previous subject is selected again, so the caller finds the view where it was.
bool CatalogData::AddSubject(std::string_view name) {
  const std::string directory = CurrentCatalogDirectory();
  const int16_t previous = view.index;
  CloseCurrentSubject();
  // The name is cut to leave room for a terminating zero within kSubjectNameSize.
  const std::string subjectName(name.substr(0, kSubjectNameSize - 1));
  const std::string base = BaseName(subjectName);
  const std::string path =
      base.empty() ? std::string()
                   : MakeUniqueSubjectName(directory, base, LoadCatalogText(IDS_SUBJECT_EXTENSION));
  // path is empty when no DOS name can be made from the subject name or all numbered names are
  // taken. Nothing has been stored yet, so selecting the previous subject is all there is to undo.
  if (path.empty() || FindSubject(subjectName) >= 0) {
    SelectSubject(previous);
    return false;
  }
  std::string subjectDirectory, fileName;
  SplitAtLastBackslash(path, subjectDirectory, fileName);
  // Only the file name is stored; OpenCatalogFile joins it with the catalog directory again when
  // the catalog is next read.
  settings.WriteString(subjectsSection.c_str(), subjectName.c_str(), fileName.c_str());
  ResetSubject(view.subject, subjectName);
  view.subject.directory = subjectDirectory;
  view.subject.fileName = fileName;
  view.index = InsertSubject(subjectName, path);
  const bool wasLocked = thumbnailLock;
  bool written = false;
  (void)foundation::TryAllocate([&] { written = WriteSubjectFile(view.subject); });
  if (!written) {
    // Takes back the stages above. The list entry must go before SelectSubject runs, because
    // view.index still points at it and previous was counted without it.
    settings.WriteString(subjectsSection.c_str(), subjectName.c_str(), nullptr);
    subjects.erase(subjects.begin() + view.index);
    ReleaseSubject(view.subject);
    foundation::DeleteFileByName(path.c_str());
    SelectSubject(previous);
    return false;
  }
  thumbnailLock = wasLocked && view.subject.readOnly;
  WriteCurrentSubjectName(subjectName);
  if (perSubjectThumbnails) {
    // The common thumbnail directory has to exist before the subject's own can be made inside it.
    // The latter is named after the subject file without its extension, as SearchSubject also
    // expects.
    const std::string thumbs = Joined(directory, LoadCatalogText(IDS_THUMBS));
    if (!foundation::DirectoryExists(thumbs.c_str())) foundation::MakeDirectory(thumbs.c_str());
    const std::string own = Joined(thumbs, fileName.substr(0, fileName.find('.')));
    if (!foundation::DirectoryExists(own.c_str())) foundation::MakeDirectory(own.c_str());
  }
  return true;
}

// Changes the name in the settings, the list and the subject, while the subject file keeps its
// file name. view.index is set anew, since the sorted place may differ.
bool CatalogData::RenameSubject(std::string_view newName) {
  const std::string path = view.subject.Path();
  if (!IsSubjectWritable(view.index) && foundation::FileExists(path.c_str()) != 0) {
    ShowCatalogMessage(0, IDS_SUBJECT_LOCKED, view.subject.name.c_str());
    return false;
  }
  const std::string name(newName.substr(0, kSubjectNameSize - 1));
  if (name.empty()) return false;
  // The old entry goes first. Profile keys ignore case, so after a change from "birds" to "Birds"
  // a later removal would take the new entry away.
  settings.WriteString(subjectsSection.c_str(), view.subject.name.c_str(), nullptr);
  settings.WriteString(subjectsSection.c_str(), name.c_str(), view.subject.fileName.c_str());
  // The old entry leaves the list before the new place is searched, so that place is counted
  // without it. The search results have no entry to remove.
  if (view.index >= 0 && view.index < SubjectCount()) subjects.erase(subjects.begin() + view.index);
  view.index = InsertSubject(name, path);
  view.subject.name = name;
  const bool wasLocked = thumbnailLock;
  WriteSubjectFile(view.subject);
  thumbnailLock = wasLocked && view.subject.readOnly;
  WriteCurrentSubjectName(name);
  return true;
}

// Returns IDYES only when the entry has been removed and IDNO for any answer but Yes. An index
// outside the list gives 0 before a question is shown.
int16_t CatalogData::RemoveFileWithQuestion(int16_t fileIndex) {
  if (fileIndex < 0 || size_t(fileIndex) >= view.subject.files.size()) return 0;
  const std::string name = TextOf(view.subject, view.subject.files[size_t(fileIndex)].nameId);
  if (ShowCatalogMessage(0, IDS_REMOVE_FILE, name.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return IDNO;
  if (!IsSubjectWritable(view.index) && foundation::FileExists(view.subject.Path().c_str()) != 0)
    return 0;
  RemoveFileEntry(view.subject, fileIndex, perSubjectThumbnails);
  return IDYES;
}

void CatalogData::DeleteSubjectFile(CatalogView& of) {
  // The path is read before the subject it comes from is released.
  const std::string path = of.subject.Path();
  ReleaseSubject(of.subject);
  if (!path.empty()) foundation::DeleteFileByName(path.c_str());
}

// Returns the index of the new file entry or a negative value. When another subject is named, view
// moves to it and stays there, so the returned index refers to view.subject.
int16_t CatalogData::AddFileToSubject(std::string_view path, std::string_view thumbnail,
                                      uint16_t fileType, int16_t subjectIndex,
                                      std::string_view keywords, std::string_view description) {
  if (!IsSubjectWritable(subjectIndex)) return -1;
  if (subjectIndex != view.index) {
    CloseCurrentSubject();
    if (!SelectSubject(subjectIndex)) return -1;
  }
  // The -1 and 0 say that the entry comes from no searched subject and is not a match;
  // SearchSubject passes real values in these places.
  return AddFileEntry(view.subject, path, fileType, thumbnail, keywords, description, -1, 0, true,
                      "", Entries());
}

int16_t CatalogData::AddSymbolToFile(std::string_view symbolName, int16_t subjectIndex,
                                     int16_t fileIndex, std::string_view keywords,
                                     std::string_view description) {
  // A fileIndex of -1 is what a failed AddFileToSubject returns, so its result may be passed
  // straight on.
  if (symbolName.empty() || fileIndex == -1) return -1;
  if (!IsSubjectWritable(subjectIndex)) return -1;
  if (subjectIndex != view.index) {
    CloseCurrentSubject();
    if (!SelectSubject(subjectIndex)) return -1;
  }
  // The range can be checked only now, because the file list belongs to the target subject once it
  // has been selected.
  if (fileIndex < 0 || size_t(fileIndex) >= view.subject.files.size()) return -1;
  return AddSymbolEntry(view.subject, fileIndex, symbolName, "", keywords, description, 1, 0, "",
                        Entries());
}

// With adding set, each recognised file goes into the target subject, along with the symbols of
// its drawing. Otherwise the paths are only collected and the subject is left alone. Files of
// unknown type are skipped without a call to done.
void CatalogData::CatalogFiles(bool adding, const std::vector<std::string>& files,
                               int16_t targetSubject, const CatalogFilesProgress& progress,
                               std::vector<std::string>* collected) {
  size_t gathered = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    // Between files: the messages waiting are handled, and Escape or Cancel stops the run.
    if (i > 0 && progress.cancelled && progress.cancelled(progress.context)) break;
    if (progress.percent) progress.percent(progress.context, 0);
    const std::string path = UpperCased(files[i]);
    const size_t dot = path.rfind('.');
    // A dot counts only in the last part of the path: in "C:\ART.OLD\LOGO" a backslash follows it,
    // so there is no extension.
    const std::string extension =
        dot != std::string::npos && path.find('\\', dot) == std::string::npos ? path.substr(dot + 1)
                                                                              : "";
    const int16_t type = extension.empty() ? -1 : LookupFileType(extension);
    // Type 0 is skipped as well as the unknown -1, although LookupFileType can return it.
    if (type <= 0) continue;
    if (!adding) {
      if (collected) collected->push_back(path);
      ++gathered;
      continue;
    }
    std::string directory, fileName;
    SplitAtLastBackslash(path, directory, fileName);
    if (progress.status) progress.status(progress.context, fileName.c_str());
    const int16_t fileIndex =
        AddFileToSubject(path, "", uint16_t(type), targetSubject, fileName, "");
    // Only types 1 to 4 are opened as drawings. If reading one fails, the file entry stays in the
    // subject without symbols.
    if (fileIndex >= 0 && type >= 1 && type <= 4) {
      auto drawing = std::make_unique<document::CLoadedDrawing>();
      drawing->SetFileName(path);
      if (nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing)) {
        const std::vector<std::string> names = DrawingSymbolNames(*drawing);
        for (size_t n = 0; n < names.size(); ++n) {
          // The product is formed in size_t and only the quotient is narrowed. Three names report
          // 33, 66 and 100.
          if (progress.percent)
            progress.percent(progress.context, int16_t((n + 1) * 100 / names.size()));
          // The symbol gets the file name and its own name as keywords, so a keyword search for
          // either can find it.
          AddSymbolToFile(names[n], targetSubject, fileIndex, fileName + ", " + names[n], "");
        }
      }
      if (progress.percent) progress.percent(progress.context, 100);
    }
    if (progress.done) progress.done(progress.context, i);
  }
  // This is reached after a cancelled run too, so files added up to then are closed and read again
  // like those of a full run. When paths were collected, the view is left as it is.
  if (adding || gathered == 0) {
    CloseCurrentSubject();
    SelectSubject(-1);
  }
}

bool CatalogData::CreateSearchResultsSubject(CatalogView& results) {
  ResetSubject(results.subject, LoadCatalogText(IDS_SEARCH_RESULTS));
  char temp[160] = {};
  // With 0 as the unique number Windows creates the file as well as naming it, so the caller must
  // delete it if the results are not kept.
  if (GetTempFileName(0, LoadCatalogText(IDS_TEMP_PREFIX).c_str(), 0, temp) == 0) {
    ShowCatalogMessage(0, IDS_NO_TEMP_FILE);
    return false;
  }
  SplitAtLastBackslash(temp, results.subject.directory, results.subject.fileName);
  return true;
}

// Copies matching files and symbols from one subject into the results. It returns false only when
// an entry can't be added; finding nothing is a success. found is set but never cleared, so it
// adds up over several subjects.
bool CatalogData::SearchSubject(CatalogView& results, const CatalogSubject& searched, int16_t index,
                                std::string_view keyword, bool complete, uint8_t kinds,
                                bool& found) {
  foundation::CWaitCursorScope wait;
  // The records refer to their texts by id, so the text search is done once on the string table
  // and the records only compare ids.
  std::vector<uint16_t> ids;
  if (complete) {
    if (const uint16_t id = FindString(searched.strings, keyword, kinds)) ids.push_back(id);
  } else {
    SearchSubjectRecords(keyword, kinds, searched.strings, ids);
  }
  if (ids.empty()) return true;
  std::string resultsDirectory, resultsName;
  SplitAtLastBackslash(searchResultsPath, resultsDirectory, resultsName);
  // When earlier results are searched again, only records marked as matches take part. The others
  // were copied just to accompany a match.
  const bool isResults =
      !resultsName.empty() && lstrcmpi(searched.fileName.c_str(), resultsName.c_str()) == 0;
  const std::string thumbDirectory =
      isResults ? std::string() : searched.fileName.substr(0, searched.fileName.find('.'));
  const EntrySettings entrySettings = Entries();
  for (const CatalogFileEntry& file : searched.files) {
    const bool fileTakesPart = !isResults || file.match;
    // An id tells which text matched but not the field it stands in, so each field is tested
    // together with its own bit in kinds.
    const bool fileMatches =
        fileTakesPart && (((kinds & KIND_FILE_NAME) && Contains(ids, file.nameId)) ||
                          ((kinds & KIND_KEYWORDS) && Contains(ids, file.keywordsId)));
    const std::string directory = TextOf(searched, file.directoryId);
    const std::string path = directory.empty() ? TextOf(searched, file.nameId)
                                               : Joined(directory, TextOf(searched, file.nameId));
    auto copyFile = [&](uint8_t match) {
      return AddFileEntry(results.subject, path, file.fileType, TextOf(searched, file.thumbnailId),
                          TextOf(searched, file.keywordsId), TextOf(searched, file.descriptionId),
                          index, match, true, thumbDirectory, entrySettings);
    };
    auto symbolMatches = [&](const CatalogSymbolEntry& s) {
      return (!isResults || s.match) && (((kinds & KIND_SYMBOL_NAME) && Contains(ids, s.nameId)) ||
                                         ((kinds & KIND_KEYWORDS) && Contains(ids, s.keywordsId)));
    };
    // All symbols of the file are copied, and the flag tells the matches from the rest. If the
    // first of three symbols matches, the flags are 1, 0, 0; with marked false they are all 0.
    auto copySymbols = [&](int16_t copied, bool marked) {
      for (const CatalogSymbolEntry& s : file.symbols) {
        const uint8_t flag = marked && symbolMatches(s) ? 1 : 0;
        if (AddSymbolEntry(results.subject, copied, TextOf(searched, s.nameId),
                           TextOf(searched, s.thumbnailId), TextOf(searched, s.keywordsId),
                           TextOf(searched, s.descriptionId), flag, flag, thumbDirectory,
                           entrySettings) < 0)
          return false;
      }
      return true;
    };
    // Stays -1 until the file has been copied, so a file that matches by itself and through a
    // symbol is added once.
    int16_t copied = -1;
    if (fileMatches) {
      copied = copyFile(1);
      if (copied < 0) return false;
      found = true;
    }
    const bool anySymbol = std::any_of(file.symbols.begin(), file.symbols.end(), symbolMatches);
    if (anySymbol) {
      if (copied < 0) {
        // The file is needed to hold its matching symbol but did not match itself, so it goes in
        // unmarked.
        copied = copyFile(0);
        if (copied < 0) return false;
        found = true;
      }
      if (!copySymbols(copied, true)) return false;
    } else if (copied >= 0) {
      if (!copySymbols(copied, false)) return false;
    }
  }
  return true;
}

// Builds the new results beside the old ones and swaps them in only after a find. Without one,
// view and the earlier results stay as they were, and the new temporary file is deleted.
bool CatalogData::SearchCatalog(std::string_view keyword, bool complete, uint8_t kinds,
                                int16_t subject) {
  CatalogView results;
  results.catalog = this;
  if (!CreateSearchResultsSubject(results)) return false;
  // Kept apart because results may already be released when the file has to be deleted.
  const std::string newResultsPath = results.subject.Path();
  results.index = SubjectCount();
  CatalogView other;
  other.catalog = this;
  bool found = false;
  const bool whole = foundation::TryAllocate([&] {
    auto searchOne = [&](int16_t index) {
      // The subject in view is searched as it stands in memory instead of being read again. An
      // empty name means that nothing is loaded there.
      if (index == view.index && !view.subject.name.empty()) {
        SearchSubject(results, view.subject, index, keyword, complete, kinds, found);
      } else if (LoadSubject(other, index)) {
        SearchSubject(results, other.subject, index, keyword, complete, kinds, found);
        ReleaseSubject(other.subject);
      }
    };
    if (subject == AllSubjects()) {
      // Runs over the listed subjects only, so a search of the whole catalog leaves out the
      // earlier results.
      for (int16_t i = 0; i < SubjectCount(); ++i) searchOne(i);
    } else {
      searchOne(subject);
    }
    ReleaseSubject(other.subject);
    if (found) {
      CloseCurrentSubject();
      // The old file can go only now: it may have been the subject searched, and view may have
      // shown it until it was closed just above.
      if (!searchResultsPath.empty()) foundation::DeleteFileByName(searchResultsPath.c_str());
      DuplicateView(results, view);
      // The copied view is tied to this catalog and given the index past the end, where
      // LoadSubject looks for searchResultsPath.
      view.catalog = this;
      view.index = SubjectCount();
      searchResultsPath = newResultsPath;
      CloseSubject(results);
      WriteCurrentSubjectName(LoadCatalogText(IDS_SEARCH_RESULTS));
      thumbnailLock = true;
    } else {
      ReleaseSubject(results.subject);
      foundation::DeleteFileByName(newResultsPath.c_str());
    }
  });
  // Memory ran out partway, so both working views are released and the new temporary file is
  // removed.
  if (!whole) {
    ReleaseSubject(results.subject);
    ReleaseSubject(other.subject);
    foundation::DeleteFileByName(newResultsPath.c_str());
    return false;
  }
  return found;
}

}  // namespace catalog
