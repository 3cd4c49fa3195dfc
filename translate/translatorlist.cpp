/*
 * Builds and serves the list of file format translators kept in the settings. BuildTranslatorList
 * fills settings.entries; module formats come from lines cached in the profile file when these
 * cover the modules found, and otherwise from loading the modules and asking them. Other functions
 * then list the entries by direction, find one by description and flags, and use its index to open
 * its options. A module entry works by writing itself into a fixed-size format record for the
 * module. Asking modules or opening options sets the changed flag, and SaveModuleFormatList writes
 * the cache and clears it.
 */
#include "translate/translatorlist.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "document/drawing.h"
#include "document/page.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/filelib.h"
#include "foundation/libbinding.h"
#include "translate/bitmaptranslator.h"
#include "translate/drawingtranslators.h"
#include "translate/epstranslator.h"
#include "translate/filtertranslator.h"
#include "translate/metafiletranslator.h"
#include "translate/moduleimport.h"
#include "translate/translatecommands.h"
#include "translate/translationlog.h"
#include "translate/translatorlibrary.h"
#include "translate/translatormodules.h"
#include "translate/upcalls.h"
#include "translate/vectorexport.h"

namespace translate {
namespace {

constexpr const char* kCacheSection = "Brellan 4.1";
constexpr size_t kMaxLibrariesDirectory = 79;

std::string Upper(std::string s) {
  // toupper is undefined for most negative values, which a signed char gives for characters above
  // 127, hence the cast to uint8_t.
  for (char& c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

// A bare file name such as the default is looked up by the Windows profile functions in the
// Windows directory.
std::string Profile(const CTranslationSettings& s) {
  return s.profileFile.empty() ? "onx.ini" : s.profileFile;
}

// The libraries directory of the settings (at most 79 characters, "." by default).
std::string LibrariesDirectory(const CTranslationSettings& s) {
  char dir[kMaxLibrariesDirectory + 1] = "";
  GetPrivateProfileString(s.section.empty() ? "Inkstra 4.1" : s.section.c_str(),
                          s.librariesKey.empty() ? "Libraries" : s.librariesKey.c_str(), ".", dir,
                          sizeof dir, Profile(s).c_str());
  return dir;
}

// The module files of a directory.
std::vector<std::string> FindModules(const std::string& directory) {
  std::vector<std::string> found;
  // Adds the backslash only where it is missing: "." leads to ".\*.KMX", while an empty directory
  // stays empty and searches the current one.
  const std::string base =
      directory.empty() || directory.back() == '\\' ? directory : directory + "\\";
  foundation::FindFileInfo info{};
  HGLOBAL search = foundation::FindFirstFileInfo((base + "*.KMX").c_str(), &info);
  if (search == FIND_HANDLE_NONE) return found;
  do {
    if (!(info.attributes & 0x10)) found.push_back(base + info.name);
  } while (found.size() < 256 && foundation::FindNextFileInfo(search, &info));
  foundation::FreeFindHandle(search);
  return found;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  return Upper(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool Alternative(const std::string& extension, int16_t enableAlternates) {
  const std::string e = Upper(extension);
  return enableAlternates || e == "CDR" || e == "PLT";
}

void AddEntry(CTranslationSettings& settings, std::unique_ptr<CTranslatorEntry> entry) {
  if (!entry || !entry->IsValid()) return;
  (void)foundation::TryAllocate([&] { settings.entries.push_back(std::move(entry)); });
}

std::unique_ptr<CModuleTranslator> ModuleEntry(const std::string& description,
                                               const std::string& extension, uint32_t flags,
                                               const std::string& path, int16_t number) {
  return foundation::TryNew<CModuleTranslator>(description, extension, flags, path, number);
}

// The module's formats asked from it.
void AskModule(const std::string& path, int16_t enableAlternates, CTranslationSettings& settings) {
  CTranslatorModuleBinding module;
  if (!foundation::RebindLibrary(path.c_str(), &module)) return;
  const int16_t n = GetModuleFormatCount(&module);
  // At most 64 formats are taken from a module, whatever count it reports. The loop index is
  // 0-based and serves only to ask; the number kept in the entry is the one in the record.
  for (int16_t i = 0; i < n && i < 64; ++i) {
    uint8_t record[kFormatRecordBytes] = {};
    std::strncpy(reinterpret_cast<char*>(record + TFR_PATH), path.c_str(), kFormatPathBytes - 1);
    foundation::PutLe16(record + TFR_INSTANCE, module.m_module);
    if (!GetModuleFormat(i, record, &module)) continue;
    // The module had the record to write in, so the last byte of both fields is forced to zero
    // before they are read as C strings.
    record[TFR_DESCRIPTION + kFormatDescriptionBytes - 1] = 0;
    record[TFR_EXTENSION + kFormatExtensionBytes - 1] = 0;
    const std::string extension = reinterpret_cast<const char*>(record + TFR_EXTENSION);
    std::string description = reinterpret_cast<const char*>(record + TFR_DESCRIPTION);
    if (!Alternative(extension, enableAlternates)) continue;
    const std::string e = Upper(extension);
    // The mark becomes part of the stored description and goes into the cache with it, so
    // AddModuleTranslators does not add it again to cached lines.
    if (e != "CDR" && e != "PLT") description += " (onx)";
    const uint32_t direction =
        foundation::Le16(record + TFR_DIRECTION) == 0 ? TRANSLATOR_IMPORTS : TRANSLATOR_EXPORTS;
    AddEntry(settings, ModuleEntry(description, extension,
                                   direction | EntryFlagsOfModuleFlags(record[TFR_FLAGS]), path,
                                   int16_t(foundation::Le16(record + TFR_NUMBER))));
  }
}

// The cached lines, or false when a line is malformed or a module found is in none.
bool ReadCache(const CTranslationSettings& settings, const std::vector<std::string>& modules,
               std::vector<ModuleCacheLine>& lines) {
  const std::string profile = Profile(settings);
  const int count = GetPrivateProfileInt(kCacheSection, "VNum", 0, profile.c_str());
  if (count <= 0 || count > 4096) return false;
  for (int i = 1; i <= count; ++i) {
    char text[256] = "";
    const std::string key = "KMX" + std::to_string(i);
    if (GetPrivateProfileString(kCacheSection, key.c_str(), "", text, sizeof text,
                                profile.c_str()) <= 0)
      continue;
    ModuleCacheLine line;
    if (!ParseModuleCacheLine(text, line)) return false;
    lines.push_back(line);
  }
  // Names are compared in capitals and without their directory. One module that the cache does not
  // know, such as a newly added one, rejects the whole cache, so that its formats are not
  // overlooked.
  for (const std::string& m : modules) {
    const std::string name = FileNameOf(m);
    if (std::none_of(lines.begin(), lines.end(),
                     [&](const ModuleCacheLine& l) { return FileNameOf(l.path) == name; }))
      return false;
  }
  return true;
}

void AddModuleTranslators(int16_t enableAlternates, CTranslationSettings& settings) {
  std::vector<std::string> modules = FindModules(LibrariesDirectory(settings));
  if (modules.empty()) modules = FindModules(foundation::ProgramDirectory());
  if (modules.empty()) return;
  std::vector<ModuleCacheLine> cached;
  if (ReadCache(settings, modules, cached)) {
    for (const ModuleCacheLine& l : cached)
      if (Alternative(l.extension, enableAlternates))
        AddEntry(settings, ModuleEntry(l.description, l.extension, l.flags, l.path, l.number));
    return;
  }
  for (const std::string& m : modules) AskModule(m, enableAlternates, settings);
  settings.changed = 1;
}

}  // namespace

// Five bits keep their place and three move: 0x19 is 0x01, 0x08 and 0x10, which become 0x01,
// 0x40000 and 0x80000, together 0xC0001. ModuleFlagsOfEntryFlags turns that back into 0x19, so the
// two functions have to change together.
uint32_t EntryFlagsOfModuleFlags(uint8_t m) {
  uint32_t f = m & (0x01 | 0x02 | 0x04 | 0x40 | 0x80);
  if (m & 0x08) f |= 0x40000;
  if (m & 0x10) f |= 0x80000;
  if (m & 0x20) f |= TRANSLATOR_OPTIONS;
  return f;
}

uint8_t ModuleFlagsOfEntryFlags(uint32_t f) {
  uint8_t m = uint8_t(f & (0x01 | 0x02 | 0x04 | 0x40 | 0x80));
  if (f & 0x40000) m |= 0x08;
  if (f & 0x80000) m |= 0x10;
  if (f & TRANSLATOR_OPTIONS) m |= 0x20;
  return m;
}

CTranslatorEntry::CTranslatorEntry(const std::string& d, const std::string& e, uint32_t f,
                                   int16_t k)
    : description(d), extension(Upper(e)), flags(f), kind(k) {
  if (!d.empty() && !e.empty() && f) {
    flags |= TRANSLATOR_LISTED;
    valid = 1;
  }
}

CTranslatorEntry::~CTranslatorEntry() = default;

int16_t CTranslatorEntry::ShowOptions(int16_t, HWND) {
  return 0;
}

int16_t CTranslatorEntry::Export(const char*, const document::CPage&, int16_t, int16_t) {
  return 0;
}

std::unique_ptr<document::CPage> CTranslatorEntry::Import(const char*) {
  return nullptr;
}

CModuleTranslator::CModuleTranslator(const std::string& d, const std::string& e, uint32_t f,
                                     const std::string& path, int16_t number)
    : CTranslatorEntry(d, e, f, TRANSLATORKIND_MODULE), modulePath(path), formatNumber(number) {
  // The path must fit its record field with a terminating zero. The number is 1-based: ShowOptions
  // passes one less as the index to GetModuleFormat.
  if (path.empty() || path.size() >= kFormatPathBytes || number <= 0) valid = 0;
}

void FillFormatRecord(uint8_t* record, const CModuleTranslator& entry, uint16_t instance) {
  // Clearing the whole record first supplies the zero terminators, since each strncpy stops one
  // byte short of its field; longer text is cut.
  std::memset(record, 0, kFormatRecordBytes);
  std::strncpy(reinterpret_cast<char*>(record + TFR_PATH), entry.modulePath.c_str(),
               kFormatPathBytes - 1);
  foundation::PutLe16(record + TFR_DIRECTION, (entry.flags & TRANSLATOR_EXPORTS) ? 1 : 0);
  record[TFR_FLAGS] = ModuleFlagsOfEntryFlags(entry.flags);
  foundation::PutLe16(record + TFR_NUMBER, uint16_t(entry.formatNumber));
  foundation::PutLe16(record + TFR_INSTANCE, instance);
  std::strncpy(reinterpret_cast<char*>(record + TFR_DESCRIPTION), entry.description.c_str(),
               kFormatDescriptionBytes - 1);
  std::strncpy(reinterpret_cast<char*>(record + TFR_EXTENSION), entry.extension.c_str(),
               kFormatExtensionBytes - 1);
}

// The options buffer of a format whose module answers that it keeps no options data.
constexpr int16_t kDefaultOptionsBytes = 16;

// Calls the module twice with the same record: first for the size of the options data, then to
// show the dialog with a zeroed buffer of that size. The buffer is local and is gone when the
// method returns.
int16_t CModuleTranslator::ShowOptions(int16_t, HWND) {
  uint8_t record[kFormatRecordBytes];
  FillFormatRecord(record, *this);
  CTranslatorModuleBinding module;
  if (!foundation::RebindLibrary(modulePath.c_str(), &module)) return 0;
  int16_t size = translate::ModuleOptions(record, KMXOPT_SIZE, nullptr, &module);
  // A format that keeps no options data still gets a buffer of the usual 16 bytes.
  if (size == 0) size = kDefaultOptionsBytes;
  if (size < 0 || size > 0x4000) return 0;
  std::vector<uint8_t> buffer(size_t(size), 0);
  const int16_t accepted = translate::ModuleOptions(record, KMXOPT_DIALOG, buffer.data(), &module);
  // The options may change what the format does: its flags are read back from the module.
  uint8_t back[kFormatRecordBytes];
  FillFormatRecord(back, *this);
  if (accepted && GetModuleFormat(int16_t(formatNumber - 1), back, &module)) {
    // All eight module bits together give the mask of entry flags that a module controls. These
    // are replaced as a group, so a bit the module has switched off disappears too, while flags
    // outside the mask stay.
    const uint32_t fromModule = EntryFlagsOfModuleFlags(0xFF);
    flags = (flags & ~fromModule) | EntryFlagsOfModuleFlags(back[TFR_FLAGS]);
  }
  return accepted;
}

int16_t CModuleTranslator::Export(const char* fileName, const document::CPage& page, int16_t,
                                  int16_t) {
  uint8_t record[kFormatRecordBytes];
  FillFormatRecord(record, *this);
  StartTranslationProgress(PROGRESS_MODULE, document::CountPageSymbols(page), status);
  const int16_t result = RunVectorExport(page, LinkedSecondPage(page), record, fileName,
                                         &TranslationYield, &TranslationMessage);
  // The progress is ended whatever the result; a cancelled export then answers 0 even if
  // RunVectorExport reported success.
  EndTranslationProgress(status);
  return IsTranslationCancelled() ? 0 : result;
}

std::unique_ptr<document::CPage> CModuleTranslator::Import(const char* fileName) {
  uint8_t record[kFormatRecordBytes];
  FillFormatRecord(record, *this);
  uint32_t length = 0;
  OFSTRUCT of{};
  const HFILE file = OpenFile(fileName, &of, OF_READ);
  // The file is opened here only to learn its length, the total for the progress; if that fails
  // the total is 0 and the import is still attempted.
  if (file != HFILE_ERROR) {
    const LONG end = _llseek(file, 0, 2);
    length = end > 0 ? uint32_t(end) : 0;
    _lclose(file);
  }
  StartTranslationProgress(PROGRESS_MODULE, length, status);
  std::unique_ptr<SymbolList> symbols =
      ImportThroughModule(record, fileName, &TranslationYield, &TranslationMessage, 0,
                          &IsTranslationCancelled, nullptr);
  EndTranslationProgress(status);
  if (!symbols || symbols->IsEmpty()) return nullptr;
  std::unique_ptr<document::CPage> page = foundation::TryNew<document::CPage>();
  auto layer = foundation::TryNew<document::CLayer>();
  if (!page || !layer) return nullptr;
  MoveListToLayer(layer.get(), symbols.get());
  if (!page->AppendLayer(std::move(layer))) return nullptr;
  return page;
}

// Two commas are taken from the left and two from the right, so the description between them may
// hold commas itself: A.KMX,CDR,Drawing, old,9,2 gives the description "Drawing, old", flags 9 and
// number 2. With only three commas, beforeLast and second are the same one and the line is
// refused. After a failure out may be partly filled.
bool ParseModuleCacheLine(const std::string& line, ModuleCacheLine& out) {
  out = ModuleCacheLine{};
  const size_t first = line.find(',');
  const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
  const size_t last = line.rfind(',');
  const size_t beforeLast =
      last == std::string::npos || last == 0 ? std::string::npos : line.rfind(',', last - 1);
  if (second == std::string::npos || beforeLast == std::string::npos || beforeLast <= second)
    return false;
  out.path = line.substr(0, first);
  out.extension = line.substr(first + 1, second - first - 1);
  out.description = line.substr(second + 1, beforeLast - second - 1);
  const std::string flags = line.substr(beforeLast + 1, last - beforeLast - 1);
  const std::string number = line.substr(last + 1);
  // strtoull and strtol skip leading spaces and stop quietly at a stray character, so the text is
  // checked beforehand; a minus sign is accepted only for the number.
  auto digits = [](const std::string& s, bool sign) {
    if (s.empty() || s.size() > 11) return false;
    size_t i = sign && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
      if (!std::isdigit(uint8_t(s[i]))) return false;
    return true;
  };
  if (!digits(flags, false) || !digits(number, true)) return false;
  // Cleared because the conversions set errno on overflow but leave an older error standing when
  // they succeed.
  errno = 0;
  const unsigned long long f = std::strtoull(flags.c_str(), nullptr, 10);
  const long n = std::strtol(number.c_str(), nullptr, 10);
  if (errno || f > 0xFFFFFFFFull || n < -32768 || n > 32767) return false;
  out.flags = uint32_t(f);
  out.number = int16_t(n);
  // The eight extra bytes leave room for the " (onx)" mark of six characters, which AskModule
  // appends after the module's text has been limited to its field.
  return !out.path.empty() && out.path.size() < kFormatPathBytes && !out.extension.empty() &&
         out.extension.size() < kFormatExtensionBytes &&
         out.description.size() < kFormatDescriptionBytes + 8;
}

std::string FormatModuleCacheLine(const CModuleTranslator& e) {
  return e.modulePath + "," + e.extension + "," + e.description + "," + std::to_string(e.flags) +
         "," + std::to_string(e.formatNumber);
}

void BuildTranslatorList(int16_t mode, int16_t enableAlternates, CTranslationSettings& settings) {
  // A list already built is kept; ClearTranslatorList has to empty it before it can be built anew.
  if (!settings.entries.empty()) return;
  GetTranslateUpcalls().showTranslatorsWindow(1);
  // Module and filter folders given relative ("." by default) are the Windows directory's.
  foundation::EnterWindowsDirectory();
  DeleteLog();
  AddModuleTranslators(enableAlternates, settings);
  AddFilterTranslators(settings);
  // AddEpsTranslators further down needs this result, so the bitmap formats have to be listed
  // before it.
  const int16_t bitmapLibrary = ListBitmapFormats(settings);
  ReleaseTranslatorLibrary();
  AddMetafileTranslator(enableAlternates, settings);
  AddDrawingTranslators(mode, settings);
  AddTextTranslators(settings);
  AddEpsTranslators(settings, bitmapLibrary);
  GetTranslateUpcalls().showTranslatorsWindow(0);
}

void ClearTranslatorList(CTranslationSettings& settings) {
  settings.entries.clear();
  settings.importTypes.clear();
  settings.exportTypes.clear();
}

namespace {
// Refills the caller's vector on each call, so a reference returned earlier shows the new content.
// Positions in it are not entry indexes, since unlisted entries and those of the other direction
// are skipped; FindTranslator gives the index.
const std::vector<std::string>& TypeList(CTranslationSettings& settings, uint32_t direction,
                                         std::vector<std::string>& out) {
  out.clear();
  for (const auto& e : settings.entries)
    if (e && (e->flags & TRANSLATOR_LISTED) && (e->flags & direction))
      out.push_back(e->extension + " - " + e->description);
  return out;
}
}  // namespace

const std::vector<std::string>& GetImportTypeList(CTranslationSettings& settings) {
  return TypeList(settings, TRANSLATOR_IMPORTS, settings.importTypes);
}

const std::vector<std::string>& GetExportTypeList(CTranslationSettings& settings) {
  return TypeList(settings, TRANSLATOR_EXPORTS, settings.exportTypes);
}

// The masks cover the upper and lower halves of the flags, and one shared bit is enough: 0x40000
// is found with highMask 4. With both masks 0 nothing matches. Of several matches the first in the
// list wins, and the search ends before an index could exceed int16_t.
int16_t FindTranslator(const std::string& description, uint16_t highMask, uint16_t lowMask,
                       const CTranslationSettings& settings) {
  for (size_t i = 0; i < settings.entries.size() && i < 0x7FFF; ++i) {
    const CTranslatorEntry* e = settings.entries[i].get();
    if (!e || e->description != description) continue;
    if (((e->flags >> 16) & highMask) || (e->flags & 0xFFFF & lowMask)) return int16_t(i);
  }
  return -1;
}

// The entry stays owned by the settings, and ClearTranslatorList destroys it. The -1 of
// FindTranslator gives null here, so its result can be passed on unchecked.
CTranslatorEntry* TranslatorAt(int16_t index, const CTranslationSettings& settings) {
  if (index < 0 || size_t(index) >= settings.entries.size()) return nullptr;
  return settings.entries[size_t(index)].get();
}

bool HasOptions(int16_t index, const CTranslationSettings& settings) {
  const CTranslatorEntry* e = TranslatorAt(index, settings);
  return e && (e->flags & TRANSLATOR_OPTIONS);
}

int16_t ShowTranslatorOptions(int16_t index, int16_t mode, HWND owner,
                              CTranslationSettings& settings) {
  CTranslatorEntry* e = TranslatorAt(index, settings);
  if (!e) return 0;
  // Set before the dialog and so even when it is cancelled; a module's ShowOptions may alter flags
  // that the cache holds.
  settings.changed = 1;
  return e->ShowOptions(mode, owner);
}

void SaveModuleFormatList(CTranslationSettings& settings) {
  const std::string profile = Profile(settings);
  // A null key removes the whole section, so lines from a longer earlier list do not linger.
  WritePrivateProfileString(kCacheSection, nullptr, nullptr, profile.c_str());
  int n = 0;
  for (const auto& e : settings.entries) {
    // Only module entries are cached, as BuildTranslatorList adds the others by its own calls. The
    // test also justifies the cast below.
    if (!e || e->kind != TRANSLATORKIND_MODULE) continue;
    const std::string key = "KMX" + std::to_string(++n);
    WritePrivateProfileString(
        kCacheSection, key.c_str(),
        FormatModuleCacheLine(static_cast<const CModuleTranslator&>(*e)).c_str(), profile.c_str());
  }
  // The count equals the highest key number, because ReadCache runs from KMX1 up to it. With no
  // module entries it is 0, which ReadCache refuses, so a later build asks the modules.
  WritePrivateProfileString(kCacheSection, "VNum", std::to_string(n).c_str(), profile.c_str());
  settings.changed = 0;
}

}  // namespace translate
