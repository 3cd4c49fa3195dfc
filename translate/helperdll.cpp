/*
 * Copies the configuration strings into the settings and passes those stored copies, not the
 * caller's pointers, to the helper-library bindings.
 */
#include "translate/helperdll.h"

#include "foundation/libbinding.h"
#include "translate/translatorlist.h"

namespace translate {

// Both are defined here because destroying the entries needs the complete CTranslatorEntry, which
// the header only declares.
CTranslationSettings::CTranslationSettings() = default;
CTranslationSettings::~CTranslationSettings() = default;

void InitHelperDllSettings(const char* profileFile, const char* section, const char* helpKey,
                           const char* librariesKey, CTranslationSettings& settings) {
  settings.profileFile = profileFile ? profileFile : "";
  settings.section = section ? section : "";
  settings.helpKey = helpKey ? helpKey : "";
  settings.librariesKey = librariesKey ? librariesKey : "";
  foundation::SetHelperDllProfileKey(settings.profileFile.c_str(), settings.section.c_str(),
                                     settings.helpKey.c_str(), settings.librariesKey.c_str());
}

}  // namespace translate
