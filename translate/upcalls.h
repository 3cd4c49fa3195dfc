// The calls from the translators up to the application's windows: one typed table in the
// shape of foundation/upcalls.h. Every member has a harmless default, so the translators and
// their tests run without the application; the application installs its own.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/upcalls.h"
#include "win/windows.h"

namespace document {
class CPage;
}

namespace translate {

struct TranslateUpcalls {
  // The modeless status window of a translation over the owner ("DB_IMPORTSTATUS" for an
  // import, "DB_EXPORTSTATUS" for an export), whose Cancel calls CancelTranslation (default:
  // 0, no window).
  HWND (*createStatusWindow)(HWND owner, int16_t import) = nullptr;
  // The "DB_TRANINIT" window ("Initializing translators.") over the main window while the
  // translator list is built: show 1 opens it, 0 closes it (default: nothing).
  void (*showTranslatorsWindow)(int16_t show) = nullptr;
  // The import of a plain text (rtf 0) or Rich Text file: the new page, or null when the text
  // went in at the caret of the text being edited or nothing could be read (default: null).
  std::unique_ptr<document::CPage> (*importTextFile)(const char* fileName, int16_t rtf) = nullptr;
  // A message of a translation, the text with its MB_ style: the button that closed it (the
  // Import and Export dialogs' box, over the main window when no translation runs; default: the
  // program's message box of foundation/upcalls.h over the owner of the running translation).
  int16_t (*showMessage)(const char* text, uint16_t style) = nullptr;
};

const TranslateUpcalls& GetTranslateUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
TranslateUpcalls SetTranslateUpcalls(const TranslateUpcalls& calls);
using CScopedTranslateUpcalls = foundation::CScopedCalls<TranslateUpcalls, SetTranslateUpcalls>;

}  // namespace translate
