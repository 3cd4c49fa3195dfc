// The program's own Encapsulated PostScript translators: the page written through the
// PostScript device in file mode, as a bare file, behind the binary header without a
// preview, or with a TIFF or Windows metafile preview that the bitmap or metafile translator
// makes first into a temporary file.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "translate/translatorlist.h"

namespace translate {

enum : uint8_t {
  EPS_NO_HEADER = 0,
  EPS_NO_PREVIEW = 1,
  EPS_TIFF_PREVIEW = 2,
  EPS_METAFILE_PREVIEW = 3,
};

// Writes the page as EPS with the preview file (null for none) of the kind, over the bounds
// (null: the page's export bounds). Not 0 when the file was written whole.
int16_t WriteEps(const char* fileName, const document::CPage& page, const char* previewFile,
                 const geometry::BoundsL* bounds, uint8_t previewKind, TranslationStatus& status);

class CEpsTranslator : public CTranslatorEntry {
 public:
  CEpsTranslator(const std::string& description, const std::string& extension, uint8_t preview)
      : CTranslatorEntry(description, extension, TRANSLATOR_EXPORTS), previewKind(preview) {}
  int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                 int16_t value2) override;

  uint8_t previewKind = EPS_NO_HEADER;
};

// The EPS entries: no header or preview, no preview, the TIFF preview when the bitmap filter
// library is there, and the metafile preview.
void AddEpsTranslators(CTranslationSettings& settings, int16_t bitmapLibrary = 0);

}  // namespace translate
