// The import and export commands: the chosen translator found by its description and run.
// An export writes into a temporary file beside the target and puts it in the target's place
// only when the translator succeeded, so that a failed or cancelled export leaves the user's
// file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/bounds.h"
#include "translate/translatorlist.h"
#include "win/windows.h"

namespace graphics {
class CRenderContext;
}
namespace document {
class CPage;
}

namespace translate {

enum : uint16_t {
  MSG_WRITE_PROTECTED = 5034,  // "Could not export drawing, the file or drive is write protected."
  MSG_DOS_ERROR = 5036,        // "An unknown MS-DOS file error ocurred: #%i"
};

// The page drawn before the page in every export: its master page, null when it follows none.
const document::CPage* LinkedSecondPage(const document::CPage& page);
// The symbols an export of the page draws: its own and those of its linked second page.
uint32_t CountExportSymbols(const document::CPage& page);
// PageExportBounds of the page united with those of its linked second page.
bool ExportBoundsWithSecondPage(const document::CPage& page, geometry::BoundsL& out);
// Draws the linked second page, when there is one, then the page; 0 when a drawing stopped.
int16_t DrawPageForExport(const document::CPage& page, graphics::CRenderContext& ctx);

// Exports the page into the file with the translator of the description; not 0 on success.
int16_t RunExportCommand(CTranslationSettings& settings, HWND owner, const document::CPage& page,
                         const std::string& fileName, const std::string& description);
// Imports the file with the translator of the description: a new page with the symbols in
// one layer, or null (no translator, nothing imported).
std::unique_ptr<document::CPage> RunImportCommand(const std::string& description,
                                                  const std::string& fileName, HWND owner,
                                                  CTranslationSettings& settings);
// Reads at most maximum bytes of the file into a movable zero-filled block of that many
// bytes plus 10 (the text translators take 10240) under an import status over the owner;
// a longer file is cut, which is logged and told. 0 when nothing was read.
HGLOBAL ReadTranslationFile(HWND owner, const std::string& fileName, uint32_t maximum,
                            CTranslationSettings& settings);
// Reads size bytes in pieces of 1024, reporting the progress after each; the size, or 0 when
// a piece came short.
uint32_t ReadFileChunked(HFILE file, uint8_t* buffer, uint32_t size, TranslationStatus* status);
// The page's export bounds (the bounds of its symbols); false for a page without symbols.
bool PageExportBounds(const document::CPage& page, geometry::BoundsL& out);
// The temporary file an export writes beside its target.
std::string ExportTemporaryName(const std::string& target);
// The name a translator writing the file gives it inside (an EPS title): the target's while
// an export command writes the file as its temporary, else the file's own.
std::string ExportedFileName(const char* written);

}  // namespace translate
