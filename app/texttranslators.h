// The two text formats of the translator list: "ASCII Text" (TXT) and "Rich Text Format"
// (RTF). Exporting through them writes the texts of the page (or the text being edited) as
// plain text or as one Rich Text document.
#pragma once

#include <cstdint>
#include <string>

#include "translate/translatorlist.h"

namespace app {

class CTextTranslator : public translate::CTranslatorEntry {
 public:
  CTextTranslator(const std::string& description, const std::string& extension, bool rtf);
  // Not 0 when the file was written.
  int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                 int16_t value2) override;

  bool rtf = false;
};

// Adds the two text translators behind the list's other entries, once: nothing when the list
// holds them already.
void AddTextTranslators(translate::CTranslationSettings& settings);

}  // namespace app
