// The translators of the program's own drawing files and of the older files of the same
// family: the drawing import reads a file with the drawing reader and hands its first page
// over; the drawing export writes a page as a one-page drawing of format version 0x200
// (4.1) or 0x100 (4.0).
#pragma once

#include <cstdint>
#include <memory>

#include "translate/translatorlist.h"

namespace translate {

// The messages of the drawing import.
enum : uint16_t {
  MSG_NOT_A_DRAWING = 5054,  // "The specified file is not a valid Ornivex drawing."
  MSG_NO_PAGES = 5056,       // "Could not import.  No drawing pages found in file."
};

class CDrawingTranslator : public CTranslatorEntry {
 public:
  // variant 1 writes version 0x100, 0 writes 0x200.
  CDrawingTranslator(const std::string& description, const std::string& extension, uint32_t flags,
                     int16_t variant = 0);
  // Not 0 when the file was written.
  int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                 int16_t value2) override;
  // The first page of the first page list of role 1; null (after message 5054 or 5056) for a
  // file that is no drawing or holds no such list.
  std::unique_ptr<document::CPage> Import(const char* fileName) override;

  int16_t answerFlag = 1;
  int16_t variant = 0;
};

// The program's own entries in the order the list takes them: the drawing import (DRW);
// unless bit 0 of mode, the 4.1 export, the 4.x import and the 4.0 export (IK4); the
// imports of pictures (PIC), graphs (GRF) and clip art (ONX).
void AddDrawingTranslators(int16_t mode, CTranslationSettings& settings);

// The import of plain text ("ASCII Text", TXT) and Rich Text ("Rich Text Format", RTF) files: the
// text symbol the text makes, on a page of its own, through the import call-up.
class CTextTranslator : public CTranslatorEntry {
 public:
  CTextTranslator(const std::string& description, const std::string& extension, int16_t rtf);
  std::unique_ptr<document::CPage> Import(const char* fileName) override;

  int16_t rtf = 0;
};
// Appends the two text imports to the list.
void AddTextTranslators(CTranslationSettings& settings);

}  // namespace translate
