#include "translate/translatecommands.h"

#include "document/page.h"
#include "foundation/filelib.h"
#include "translate/translationlog.h"
#include "translate/translationstatus.h"
#include "translate/translatorlibrary.h"

namespace translate {

std::string ExportTemporaryName(const std::string& target) {
  const size_t slash = target.find_last_of("\\/:");
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return dir + "~EXPORT.TMP";
}

int16_t RunExportCommand(CTranslationSettings& settings, HWND owner, const document::CPage& page,
                         const std::string& fileName, const std::string& description) {
  const int16_t index = FindTranslator(description, 1, 0, settings);
  CTranslatorEntry* entry = TranslatorAt(index, settings);
  if (!entry || fileName.empty() || fileName.size() > 259) return 0;
  const UINT mode = SetErrorMode(0x8001);
  SetTranslatorSettingsLocation(settings.profileFile.c_str(), settings.section.c_str(),
                                settings.helpKey.c_str(), settings.librariesKey.c_str());
  const std::string temporary = ExportTemporaryName(fileName);
  foundation::DeleteFileByName(temporary.c_str());
  BeginTranslationWarnings(settings.profileFile);
  WriteLogHeader(false, entry->description, fileName);
  OpenTranslationStatus(owner, fileName, false, 1, entry->status, settings.documentName);
  int16_t result = entry->Export(temporary.c_str(), page, 0, 0);
  if (!CloseTranslationStatus(entry->status) || IsTranslationCancelled()) result = 0;
  WriteLogTrailer(false, entry->description, fileName);
  if (result) {
    // Only a finished file takes the target's place.
    foundation::DeleteFileByName(fileName.c_str());
    if (!foundation::RenameFile(temporary.c_str(), fileName.c_str())) result = 0;
  }
  if (!result) foundation::DeleteFileByName(temporary.c_str());
  ReleaseTranslatorLibrary();
  SetErrorMode(mode);
  ShowWarningReport();
  return result;
}

std::unique_ptr<document::CPage> RunImportCommand(const std::string& description,
                                                  const std::string& fileName, HWND owner,
                                                  CTranslationSettings& settings) {
  if (description.empty() || fileName.empty() || fileName.size() > 259) return nullptr;
  CTranslatorEntry* entry = TranslatorAt(FindTranslator(description, 2, 0, settings), settings);
  if (!entry) return nullptr;
  SetTranslatorSettingsLocation(settings.profileFile.c_str(), settings.section.c_str(),
                                settings.helpKey.c_str(), settings.librariesKey.c_str());
  BeginTranslationWarnings(settings.profileFile);
  WriteLogHeader(true, entry->description, fileName);
  OpenTranslationStatus(owner, fileName, true, 1, entry->status, settings.documentName);
  std::unique_ptr<document::CPage> page = entry->Import(fileName.c_str());
  // A translation cancelled, or stopped at the warning limit, keeps nothing.
  if (!CloseTranslationStatus(entry->status) || IsTranslationCancelled()) page.reset();
  WriteLogTrailer(true, entry->description, fileName);
  ReleaseTranslatorLibrary();
  ShowWarningReport();
  return page;
}

}  // namespace translate
