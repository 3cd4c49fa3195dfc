// Import of plain text and Rich Text files: the beginning of the file goes in at the caret of
// the text being edited, like a paste, or becomes a new page holding one text symbol for the
// importer to place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/colorrecord.h"
#include "win/windows.h"

namespace document {
class CPage;
}
namespace translate {
struct CTranslationSettings;
}

namespace ole {

// The most bytes of a file an import reads.
inline constexpr uint32_t kImportTextBytes = 10240;

// The characters of a plain text file with the line ends of any system (CR LF, LF, CR) made
// paragraph ends (CR); false when memory runs out.
bool PlainTextParagraphs(std::string_view text, std::string& paragraphs);
// A new page with one layer holding one text symbol of the text (CR ends a paragraph) in the
// current attributes, drawn in the current fill's colour (a contrast colour where the page has
// that colour, text::CreateTextPageFromString); null without an active view, for an empty text
// or when memory runs out.
std::unique_ptr<document::CPage> BuildTextPage(const std::string& text);
// The same for Rich Text: its colour the current fill's, or the current line's where the fill
// is none, complemented where the page has that colour; null when the Rich Text does not read.
std::unique_ptr<document::CPage> BuildRtfPage(const std::string& rtf);
// The colour of imported text on the active view's page (black without a view).
graphics::ColorSpec ImportedTextColor();

// Reads the first kImportTextBytes of the file under the import status over the owner. While a
// text is edited the text goes in at its caret as one "&Undo Paste" step and the result is
// null; otherwise the new page. Null for an empty or unreadable file too.
std::unique_ptr<document::CPage> ImportTextFile(const char* fileName, HWND owner,
                                                translate::CTranslationSettings& settings);
std::unique_ptr<document::CPage> ImportRtfFile(const char* fileName, HWND owner,
                                               translate::CTranslationSettings& settings);

}  // namespace ole
