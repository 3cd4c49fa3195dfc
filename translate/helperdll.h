// The settings the translators share with the helper libraries: where the
// libraries and their help files are configured. The start-up step "Setting up
// Translators..." records them once, in the translation settings and for every
// helper-library binding (foundation's HelperDllSettings).
#pragma once

#include <string>

namespace translate {

// The strings of the translation settings that name the helper libraries' settings:
// the profile file, its section, and the keys of the help and library directories.
struct CTranslationSettings {
  std::string profileFile;
  std::string section;
  std::string helpKey;
  std::string librariesKey;
};

// Copies the four strings into the settings (a null one as empty) and hands them to
// every helper-library binding (SetHelperDllProfileKey).
void InitHelperDllSettings(const char* profileFile, const char* section, const char* helpKey,
                           const char* librariesKey, CTranslationSettings& settings);

}  // namespace translate
