#include "spelling/frontend.h"

#include <cstring>
#include <string>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/drawingfile.h"
#include "textengine/hyphenation.h"
#include "win/windows.h"

namespace spelling {

namespace {

constexpr int kSettingSize = 255;
constexpr UINT kWindowsDirectorySize = 200;
// Block method 3: LZW with 11-bit codes.
constexpr uint32_t kDictionaryMethod = 3;

// A string of the program's string table, or its built-in text.
std::string ProgramString(uint16_t id, const char* fallback) {
  char buffer[256];
  const HINSTANCE module = foundation::GetMessageModule();
  if (module && LoadString(module, id, buffer, sizeof buffer) > 0) return buffer;
  return fallback;
}

// The maker-wide settings, or WIN.INI when they have no name.
const foundation::SettingsFile& SpellingSettings() {
  const foundation::SettingsFile& shared = foundation::SharedSettings();
  return shared.IsSystem() ? foundation::SystemSettings() : shared;
}

// File names of the dictionary directory compare without regard to case.
bool CompareFileNames(const std::string& a, const char* b) {
  return lstrcmpi(a.c_str(), b) == 0;
}

void Tell(const std::string& text) {
  foundation::GetUpcalls().messageBox(text.c_str(), 0, MB_OK | MB_ICONEXCLAMATION, 0);
}

// The fields of a language description: name, main file, language code,
// options, hyphenation file.
struct Description {
  std::string mainFile, hyphenationFile;
  uint16_t language = 0, options = 0;
};

// A field of 1 to 5 digits up to the next comma (or the end) whose value fits 16 bits.
bool IsNumberField(const char* text) {
  uint32_t v = 0;
  int digits = 0;
  for (const char* p = text; *p && *p != ','; ++p) {
    if (*p < '0' || *p > '9' || ++digits > 5) return false;
    v = v * 10 + uint32_t(*p - '0');
  }
  return digits > 0 && v <= 0xFFFF;
}

bool ParseDescription(const std::string& text, Description& d) {
  size_t commas[4];
  size_t from = 0;
  for (size_t& c : commas) {
    c = text.find(',', from);
    if (c == std::string::npos) return false;
    from = c + 1;
  }
  d.mainFile = text.substr(commas[0] + 1, commas[1] - commas[0] - 1);
  d.hyphenationFile = text.substr(commas[3] + 1);
  const char* language = text.c_str() + commas[1] + 1;
  const char* options = text.c_str() + commas[2] + 1;
  if (!IsNumberField(language) || !IsNumberField(options)) return false;
  d.language = ParseListNumber(language, 1);
  d.options = ParseListNumber(options, 1);
  if (d.language > 255) return false;
  // A file name that would not fit a DOS path beside the Windows directory.
  return !d.mainFile.empty() && d.mainFile.size() <= 12 && d.hyphenationFile.size() <= 12;
}

CSpellChecker* FirstChecker(document::CDrawing& drawing) {
  if (drawing.Parts().empty()) return nullptr;
  return dynamic_cast<CSpellChecker*>(drawing.Parts().front().get());
}

bool g_loading = false;

// A name or path without its extension.
std::string Stem(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('\\');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash)
             ? name
             : name.substr(0, dot);
}

}  // namespace

SpellingFrontEnd& GetSpellingFrontEnd() {
  static SpellingFrontEnd record;
  return record;
}

void ResetSpellingFrontEnd() {
  SpellingFrontEnd& r = GetSpellingFrontEnd();
  if (textengine::GetHyphenationSession() == r.hyphenation.get())
    textengine::SetHyphenationSession(nullptr);
  if (r.spellerCell && r.spellerCell->session) DestroySpeller(*r.spellerCell->session);
  r = SpellingFrontEnd();
}

uint16_t ParseListNumber(const char* text, uint16_t placeValue) {
  // The number's digits end at the comma (or the text's end); the last one
  // counts placeValue, each earlier one ten times the next.
  int n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  uint32_t value = 0, place = placeValue;
  for (int i = n - 1; i >= 0; --i) {
    value += uint32_t(text[i] - '0') * place;
    if (value > 0xFFFF) return 0xFFFF;
    place *= 10;
    if (place > 0xFFFFF) place = 0xFFFFF;
  }
  return uint16_t(value);
}

uint16_t LoadSpellingLanguage() {
  SpellingFrontEnd& r = GetSpellingFrontEnd();
  if (r.flagsB & SPFB_LOADED) return 1;
  if (g_loading) return 0;
  g_loading = true;
  struct Done {
    ~Done() { g_loading = false; }
  } done;

  char key[kSettingSize + 1];
  char text[kSettingSize + 1];
  const foundation::SettingsFile& settings = SpellingSettings();
  foundation::ReadSettingsString(settings, "Spelling", "Language", "1", key, sizeof key);
  const std::string fallback = ProgramString(IDS_DEFAULT_LANGUAGE, kDefaultLanguage);
  foundation::ReadSettingsString(settings, "Spelling", key, fallback.c_str(), text, sizeof text);
  Description d;
  if (!ParseDescription(text, d)) return 0;

  char windows[kWindowsDirectorySize + 1] = {};
  GetWindowsDirectory(windows, kWindowsDirectorySize + 1);
  r.windowsDirectory = windows;
  r.dictionaryDirectory = r.windowsDirectory;
  if (r.dictionaryDirectory.empty() || r.dictionaryDirectory.back() != '\\')
    r.dictionaryDirectory += '\\';

  // The speller is made once: a load that failed over the user dictionary
  // before keeps it, so that layouts holding the session keep a live one.
  if (!r.spellerCell) {
    const std::string mainPath = r.dictionaryDirectory + d.mainFile;
    const std::string hyphenationPath = r.dictionaryDirectory + d.hyphenationFile;
    SpellerConfig config;
    config.language = uint8_t(d.language);
    config.options = d.options;
    config.mainPath = mainPath.c_str();
    config.hyphenationPath = hyphenationPath.c_str();
    config.hasHyphenationPath = true;
    r.spellerCell = std::make_unique<SpellerCell>();
    r.spellerCell->session = CreateSpeller(config, 0);
    r.hyphenation = std::make_unique<CSpellerHyphenation>(*r.spellerCell);
    textengine::SetHyphenationSession(r.hyphenation.get());
  }

  // Dictionaries read from here on keep their word lists as spelling parts.
  RegisterSpellingPart();
  auto drawing = std::make_unique<document::CDrawing>();
  drawing->SetFileName(ProgramString(IDS_USER_DICTIONARY, kUserDictionaryName));
  const std::string userPath = r.dictionaryDirectory + drawing->FileName();
  if (foundation::FileExists(userPath.c_str()) == 1) {
    if (!ReadDictionaryFile(r.dictionaryDirectory, *drawing) || !FirstChecker(*drawing)) {
      // Its words cannot be had: new words are kept in memory, and the file
      // is moved aside before it is first written.
      drawing = std::make_unique<document::CDrawing>();
      drawing->SetFileName(ProgramString(IDS_USER_DICTIONARY, kUserDictionaryName));
      r.unreadableFile = userPath;
      Tell("The user dictionary " + userPath +
           " cannot be read. Words you add are kept, and the file is kept as " + Stem(userPath) +
           ".BAK when the dictionary is saved.");
    }
  }
  if (!FirstChecker(*drawing)) {
    auto checker = std::make_unique<CSpellChecker>(SPELLING_LIST_SIZE);
    if (!drawing->Parts().empty() || !drawing->AppendPart(std::move(checker))) return 0;
  }
  r.userChecker = FirstChecker(*drawing);
  r.userCheckerId = AttachSpellChecker(*r.userChecker, *r.spellerCell);
  r.userDrawing = drawing.get();
  r.dictionaries.push_back(std::move(drawing));
  r.flagsB |= SPFB_LOADED;
  return 1;
}

uint16_t ReadDictionaryFile(const std::string& directory, document::CDrawing& drawing) {
  const std::string name = drawing.FileName();
  drawing.SetFileName(directory + name);
  const int16_t read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing);
  drawing.SetFileName(name);
  return read ? 1 : 0;
}

uint16_t WriteDictionaryFile(const std::string& directory, document::CDrawing& drawing) {
  SpellingFrontEnd& r = GetSpellingFrontEnd();
  const std::string name = drawing.FileName();
  const std::string path = directory + name;
  const std::string temporary = directory + Stem(name) + ".$$$";
  if (!r.unreadableFile.empty() && r.unreadableFile == path) {
    // The unreadable file stays beside the new one.
    const std::string aside = directory + Stem(name) + ".BAK";
    foundation::DeleteFileByName(aside.c_str());
    if (!foundation::RenameFile(path.c_str(), aside.c_str()) &&
        foundation::FileExists(path.c_str()) == 1) {
      Tell("The user dictionary " + path + " could not be moved aside; it was not saved.");
      return 0;
    }
    r.unreadableFile.clear();
  }
  drawing.SetFileName(temporary);
  const int16_t written =
      nativefile::WriteDrawingFile(drawing, 0, nullptr, kDictionaryMethod << 16);
  drawing.SetFileName(name);
  const bool replaced =
      written && foundation::CopyFileByName(temporary.c_str(), path.c_str(), FALSE);
  foundation::DeleteFileByName(temporary.c_str());
  if (!replaced) {
    Tell("The dictionary " + path + " could not be saved. Its words are kept until it can be.");
    return 0;
  }
  return 1;
}

document::CDrawing* FindOpenDictionary(SpellingFrontEnd& r, const char* name) {
  for (const auto& d : r.dictionaries)
    if (d && name && CompareFileNames(d->FileName(), name)) return d.get();
  return nullptr;
}

document::CDrawing* OpenCustomDictionary(SpellingFrontEnd& r, const char* name) {
  if (!name || !*name) return nullptr;
  if (document::CDrawing* open = FindOpenDictionary(r, name)) return open;
  auto drawing = std::make_unique<document::CDrawing>();
  drawing->SetFileName(name);
  // A file that is no dictionary (no word list first) changes nothing.
  if (!ReadDictionaryFile(r.dictionaryDirectory, *drawing) || !FirstChecker(*drawing)) {
    Tell(std::string("The dictionary ") + r.dictionaryDirectory + name + " cannot be read.");
    return nullptr;
  }
  if (r.spellerCell) AttachSpellChecker(*FirstChecker(*drawing), *r.spellerCell);
  r.dictionaries.push_back(std::move(drawing));
  return r.dictionaries.back().get();
}

uint16_t SelectUserDictionary(SpellingFrontEnd& r, const char* name) {
  // A dictionary that is not open yet is opened as Use opens it.
  document::CDrawing* taken = OpenCustomDictionary(r, name);
  if (!taken) return 0;
  if (taken == r.userDrawing) return 1;
  if ((r.flagsA & SPFA_USER_CHANGED) && r.userDrawing) {
    WriteDictionaryFile(r.dictionaryDirectory, *r.userDrawing);
    r.flagsA &= uint8_t(~SPFA_USER_CHANGED);
  }
  r.userDrawing = taken;
  r.userChecker = FirstChecker(*taken);
  return 1;
}

std::unique_ptr<document::CDocumentPart> CreateSpellCheckerOnDemand(stream::CDrawingStream&,
                                                                    uint32_t) {
  RegisterSpellingPart();
  if (LoadSpellingLanguage() != 1) return nullptr;
  return CreateSpellCheckerPart();
}

void RegisterSpellingOnDemand() {
  foundation::RegisterHandlerAs(kSpellingPartFactoryKey, &CreateSpellCheckerOnDemand);
  GetSpellingFrontEnd().flagsB &= uint8_t(~SPFB_LOADED);
}

}  // namespace spelling
