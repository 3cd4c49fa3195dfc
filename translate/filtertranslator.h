// The graphics filter translators: one translator entry for each graphics filter that the
// filter library lists. Its export draws the page through the filter export pipeline into
// the filter; its import lets the filter decode the file and deliver the picture through the
// CGM import callback (or, with [translation] AlternateImport 2, as a temporary drawing that
// the drawing import reads; 3 imports nothing); its options show the filter's own set-up
// dialog with the translator's two switches, which are kept in section "IMSL" + extension
// of the profile file.
#pragma once

#include <cstdint>
#include <string>

#include "translate/translatorlist.h"

namespace translate {

class CFilterTranslator : public CTranslatorEntry {
 public:
  CFilterTranslator(const std::string& description, const std::string& extension, uint32_t flags,
                    const std::string& filterFile, const std::string& profileFile);
  // Destroys a set-up still held and, with options, writes the two switches back.
  ~CFilterTranslator() override;
  int16_t ShowOptions(int16_t mode, HWND owner) override;
  int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                 int16_t value2) override;
  std::unique_ptr<document::CPage> Import(const char* fileName) override;

  std::string filterFile;
  std::string profileFile;
  uint16_t setup = 0;
  int16_t textConversion = 0;
  int16_t gradients = 0;
};

// The filter that converts a file into a temporary drawing for AlternateImport 2.
inline constexpr const char* kDrawingFilterFile = "EMDRW9.FLT";

// Adds an entry for each filter the filter library lists (none without the library).
void AddFilterTranslators(CTranslationSettings& settings);

}  // namespace translate
