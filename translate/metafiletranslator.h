// The program's own Windows metafile translator: the export draws the page into a placeable
// metafile file of 1000 units an inch over the page's export bounds; the import reads a
// placeable metafile into a picture symbol on a page of its own. Plain and unknown files are
// refused with their messages.
#pragma once

#include <cstdint>
#include <memory>

#include "translate/translatorlist.h"
#include "win/windows.h"

namespace translate {

enum : uint16_t {
  MSG_METAFILE_OPEN = 5039,     // "Error in opening the metafile."
  MSG_METAFILE_UNKNOWN = 5040,  // "The Metafile is in an unrecognized format."
  MSG_METAFILE_NOT_PLACEABLE = 5060,
};
inline constexpr uint32_t kPlaceableHeaderBytes = 22;

// What the program reads of a placeable header.
struct PlaceableHeader {
  uint32_t key = 0;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t unitsPerInch = 0;
};
// The header of the 22 bytes; false unless they begin with the placeable key.
bool ParsePlaceableHeader(const uint8_t* bytes, uint32_t size, PlaceableHeader& header);

// The size of a metafile body read from a file, made one that plays: the records are walked
// from the 18-byte header to the end record, whatever size the header states (other
// programs write sizes that count the placeable header, or the records that a file lost);
// they end at the last whole record, and the end record is added when the body lacks it.
// The header's size and largest record are rewritten for them. The bytes the body takes, at
// most size + 6 (the block must hold that many), or 0 for a body that cannot be played: no
// metafile header, or no whole record before the data ends or breaks.
uint32_t CheckMetafileBody(uint8_t* bits, uint32_t size);

// Reads the metafile file: for a placeable file the header, and the bits after it in a
// movable block (the result), checked to play. Otherwise 0: nothing for a file that does not
// exist; message 5060 for a plain metafile, 5040 for anything else (a header whose frame or
// units per inch is not positive, a body that cannot be played), 5039 for a file that cannot
// be opened or read.
HGLOBAL ReadMetafileFile(const char* fileName, PlaceableHeader& header,
                         TranslationStatus* status = nullptr);
// The page with one layer holding the picture of the bits (which it takes over) on the
// header's box, played in the header's units per inch; null when memory runs out.
std::unique_ptr<document::CPage> MakeMetafilePage(HGLOBAL bits, const PlaceableHeader& header);

class CMetafileTranslator : public CTranslatorEntry {
 public:
  CMetafileTranslator(const std::string& description, const std::string& extension, uint32_t flags)
      : CTranslatorEntry(description, extension, flags) {}
  // Not 0 when the file was written whole.
  int16_t Export(const char* fileName, const document::CPage& page, int16_t value1,
                 int16_t value2) override;
  std::unique_ptr<document::CPage> Import(const char* fileName) override;
};

// With alternates enabled: "Microsoft Windows Metafile (onx)", WMF, import and export.
void AddMetafileTranslator(int16_t enableAlternates, CTranslationSettings& settings);

}  // namespace translate
