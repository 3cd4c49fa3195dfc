/*
 * Offers text export to the translator list as two entries of one class, whose rtf flag decides in
 * Export which writer gets the page.
 */
#include "app/texttranslators.h"

#include "foundation/alloc.h"
#include "text/rtfwriter.h"
#include "translate/helperdll.h"

namespace app {

CTextTranslator::CTextTranslator(const std::string& description, const std::string& extension,
                                 bool isRtf)
    : CTranslatorEntry(description, extension,
                       translate::TRANSLATOR_TEXT | translate::TRANSLATOR_EXPORTS),
      rtf(isRtf) {}

int16_t CTextTranslator::Export(const char* fileName, const document::CPage& page, int16_t,
                                int16_t) {
  return rtf ? text::ExportRtfFile(fileName, page) : text::ExportTextFile(fileName, page);
}

void AddTextTranslators(translate::CTranslationSettings& settings) {
  // One entry flagged as text, whoever added it, is enough to leave the list as it is.
  for (const auto& e : settings.entries)
    if (e && (e->flags & translate::TRANSLATOR_TEXT)) return;
  const struct {
    const char* description;
    const char* extension;
    bool rtf;
  } own[] = {{"ASCII Text", "TXT", false}, {"Rich Text Format", "RTF", true}};
  for (const auto& o : own) {
    std::unique_ptr<translate::CTranslatorEntry> entry =
        foundation::TryNew<CTextTranslator>(o.description, o.extension, o.rtf);
    // An entry that could not be made is passed over and the other format still tried. Running out
    // of memory while the list grows is likewise not reported.
    if (!entry || !entry->IsValid()) continue;
    (void)foundation::TryAllocate([&] { settings.entries.push_back(std::move(entry)); });
  }
}

}  // namespace app
