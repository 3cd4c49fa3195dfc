// The settings the translators share with the helper libraries: where the
// libraries and their help files are configured. The start-up step "Setting up
// Translators..." records them once, in the translation settings and for every
// helper-library binding (foundation's HelperDllSettings).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace translate {

class CTranslatorEntry;

// The strings of the translation settings that name the helper libraries' settings:
// the profile file, its section, and the keys of the help and library directories; and the
// translator list with the dialogs' type lists (translate/translatorlist.h).
struct CTranslationSettings {
  CTranslationSettings();
  ~CTranslationSettings();
  CTranslationSettings(const CTranslationSettings&) = delete;
  CTranslationSettings& operator=(const CTranslationSettings&) = delete;

  std::vector<std::string> importTypes;
  std::vector<std::string> exportTypes;
  // Set when the cached list of module formats is to be written back.
  int16_t changed = 0;
  // The active document's file name without its directory, lower case ("Untitled" for a new
  // one).
  std::string documentName;
  std::string profileFile;
  std::string section;
  std::string helpKey;
  std::string librariesKey;
  std::vector<std::unique_ptr<CTranslatorEntry>> entries;
};

// Copies the four strings into the settings (a null one as empty) and hands them to
// every helper-library binding (SetHelperDllProfileKey).
void InitHelperDllSettings(const char* profileFile, const char* section, const char* helpKey,
                           const char* librariesKey, CTranslationSettings& settings);

}  // namespace translate
