// The import and export commands: the chosen translator found by its description and run.
// An export writes into a temporary file beside the target and puts it in the target's place
// only when the translator succeeded, so that a failed or cancelled export leaves the user's
// file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "translate/translatorlist.h"
#include "win/windows.h"

namespace document {
class CPage;
}

namespace translate {

// Exports the page into the file with the translator of the description; not 0 on success.
int16_t RunExportCommand(CTranslationSettings& settings, HWND owner, const document::CPage& page,
                         const std::string& fileName, const std::string& description);
// Imports the file with the translator of the description: a new page with the symbols in
// one layer, or null (no translator, nothing imported).
std::unique_ptr<document::CPage> RunImportCommand(const std::string& description,
                                                  const std::string& fileName, HWND owner,
                                                  CTranslationSettings& settings);
// The temporary file an export writes beside its target.
std::string ExportTemporaryName(const std::string& target);

}  // namespace translate
