// The engine's font knowledge outside any context: the font list built once from the
// screen at engine start-up (TrueType faces, outline-manager faces, other faces, device
// and raster faces, in that order), the default face, the engine's FontMetrics and the
// conversions to it from GDI's text metrics, and the scanning of text into lines.
#pragma once

#include <cstdint>

#include "graphics/fontrecord.h"
#include "win/font.h"
#include "win/windows.h"

namespace graphics {

// FontMetrics flag bits.
enum : uint8_t {
  FONTMETRIC_ITALIC = 0x01,
  FONTMETRIC_UNDERLINE = 0x02,
  FONTMETRIC_STRIKEOUT = 0x04,
  FONTMETRIC_FIXED_PITCH = 0x08,  // tmPitchAndFamily bit 0 as GDI sets it
  FONTMETRIC_VECTOR = 0x10,
  FONTMETRIC_TRUETYPE = 0x20,
  FONTMETRIC_DEVICE = 0x40,
  FONTMETRIC_ATM = 0x80,  // not TrueType, and the outline manager serves the face
};

// Font classes of the record's class word.
enum : int16_t {
  FONTCLASS_TRUETYPE = 1,
  FONTCLASS_ATM = 2,
  FONTCLASS_OTHER = 3,
  FONTCLASS_DEVICE = 4,
};

struct FontMetrics {
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internalLeading = 0;
  int32_t externalLeading = 0;
  int32_t aveCharWidth = 0;
  int32_t maxCharWidth = 0;
  int16_t weight = 0;
  uint8_t flags = 0;
  uint8_t family = 0;
  uint8_t firstChar = 0;
  uint8_t lastChar = 0;
  uint8_t defaultChar = 0;
  uint8_t breakChar = 0;
  uint8_t charSet = 0;
  int32_t overhang = 0;
  int32_t digitizedAspectX = 0;
  int32_t digitizedAspectY = 0;
  // Only from an enumeration's NEWTEXTMETRIC.
  int32_t ntmFlags = 0;
  int32_t sizeEM = 0;
  int32_t cellHeight = 0;
  int32_t avgWidth = 0;
};

// A face as the font menus show it: the record (sizes of the enumerated font) and, for
// TrueType faces, the full and style names (empty otherwise). Names always terminated.
#pragma pack(push, 1)
struct FontDescription {
  FontRecord record;
  char fullName[64] = {};
  char styleName[32] = {};
};
#pragma pack(pop)
static_assert(sizeof(FontDescription) == 145, "face description");
// The record the font enumeration fills: a font record with the full and style names.
using ExtendedFontRecord = FontDescription;

// Fills the record from one enumerated font: cleared first; sizes widened with their sign,
// weight, escapement, character set, the style bits from bit 0 of the italic, underline and
// strike-out bytes, the face; the full and style names only for a TrueType font (the type's
// bit 4), empty otherwise.
void FontRecordFromEnumLogFont(ExtendedFontRecord& record, const ENUMLOGFONT& font, int fontType);

struct FontListEntry {
  FontDescription description;
  FontMetrics metrics;
  int16_t fontType = 0;  // RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE bits
};

// The four sections of the list.
enum : uint16_t {
  FONTSECTION_TRUETYPE,
  FONTSECTION_ATM,
  FONTSECTION_OTHER,
  FONTSECTION_DEVICE,
  FONTSECTION_COUNT
};

// The list has no entries until BuildFontList; it lives until FreeFontList.
void BuildFontList(HDC screen);
void FreeFontList();
// The enumeration callback of BuildFontList (data unused): adds one face to its section.
int InitEnumFontCallback(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int fontType,
                         LPARAM data);
// The n-th entry from the first TrueType face; the last entry when the list is shorter;
// null for an empty list.
const FontListEntry* GetFontListNode(uint16_t n);
uint16_t FontListCount();
// Frees the list's record itself, which the process otherwise keeps to its end; the next use
// makes it afresh, empty.
void DestroyFontList();
uint16_t FontListSectionCount(uint16_t section);
// The entry of a face in one section (names compared case-sensitively), or null.
const FontListEntry* FindFontInSection(uint16_t section, const char* face);

// Sets the engine's default face: empty or null names "Arial" and keeps the character
// set; another name takes the character set the screen realises for it, or falls back to
// "Arial" and character set 0 when no such font can be made.
void SetDefaultFontFace(const char* name);

// The face description of an enumerated LOGFONT and its names (null names give empty
// ones); the font class is left 0.
FontDescription FontDescriptionFromLogFont(const LOGFONT& lf, const char* fullName,
                                           const char* styleName);

// Bit 7 of the flags asks the outline manager (IsAtmFont) with the LOGFONT.
FontMetrics TextMetricsToFontMetrics(const TEXTMETRIC& tm, const LOGFONT& lf);
FontMetrics NewTextMetricsToFontMetrics(const NEWTEXTMETRIC& tm, const LOGFONT& lf);

// The first line of text: its length in bytes and the bytes of its line break, which the
// next line follows (0 for the last line). A line ends at the count, at a zero
// byte, or at CR LF (2 bytes stepped) or CR CR LF (3); a lone CR belongs to the line.
// With doubleByte, characters are stepped whole (a lead byte and its trail byte).
struct TextLine {
  int32_t length = 0;
  int32_t step = 0;
};
TextLine ScanTextLine(const char* text, int32_t count, bool doubleByte);

// Clamps a record read from outside: the face terminated, the angle brought into
// 0..3599, sizes kept within what 32-bit scaling tolerates.
void SanitizeFontRecord(FontRecord& record);

}  // namespace graphics
