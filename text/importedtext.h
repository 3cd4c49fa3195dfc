// Text that a translator brings in: the text records of a translated text object become text
// symbols. Each run's font is mapped through the font aliases and adjustments of onx.ini,
// its characters are filtered, and the text's paragraph and colours come from the text
// record; consecutive runs join one text until a run starts a new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/sharedlist.h"
#include "geometry/bounds.h"
#include "graphics/fontrecord.h"
#include "win/gdi.h"

namespace document {
class CSymbol;
}

namespace text {

// The style bits of the translator's font state.
enum : uint8_t {
  IMPORTSTYLE_BOLD = 0x01,
  IMPORTSTYLE_ITALIC = 0x02,
  IMPORTSTYLE_STRIKEOUT = 0x04,
  IMPORTSTYLE_UNDERLINE = 0x08,
};
// The character that separates the lines of a translated text.
inline constexpr char kImportLineSeparator = 18;

// The font values of a text record (or of the text record's defaults).
struct ImportFontValues {
  uint8_t charSet = 0;
  uint8_t style = 0;
  int32_t height = 0;
  int32_t width = 0;
  int16_t faceIndex = -1;
  int32_t characterSpacing = 0;
};

// One face of the translator's font table: a name, or a record with its character set.
struct ImportFace {
  std::string name;
  bool record = false;
  uint8_t charSet = 0;
};

// The part of the converter's state that text import reads and writes.
struct ImportTextState {
  // Translator units to internal units.
  double scale = 1.0;
  std::vector<ImportFace> fontTable;
  // The font state.
  uint8_t charSet = 0;
  int32_t size = 0;
  int32_t width = 0;
  uint8_t style = 0;
  int16_t faceIndex = -1;
  int16_t escapement = 0;
  bool lineFontSet = false;
  double leadingFactor = 0.0;
  int32_t characterSpacing = 0;
  // The text record: alignment in the low two bits of its flags, spacings in translator units
  // (a line spacing of 0: none given), its own paragraph flag.
  uint8_t recordFlags = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t lineSpacing = 0;
  int32_t wordSpacing = 0;
  bool defaultParagraph = false;
  // Whether all lines of the object become paragraphs of one text.
  bool paragraphMode = false;
  // The next run starts a new text.
  bool firstRun = true;
  geometry::PointL position{0, 0};
  // The text colour (RGB; bit 0 of the top byte set: none given, the text's default fill) and
  // the object's own colour that a reset brings back.
  uint32_t textColour = 0x01000000;
  uint32_t objectColour = 0x01000000;
  uint32_t outlineColour = 0;

  // The text being built and the texts made, in order.
  std::string characters;
  std::vector<std::pair<int32_t, graphics::FontRecord>> runs;
  // Its paragraph: alignment, spaces and leading in internal units.
  int16_t alignment = 5;
  int32_t paragraphBefore = 0;
  int32_t paragraphAfter = 0;
  int32_t leading = 0;
  document::SharedList<document::CSymbol> texts;
};

// The record's font becomes the state's: size = |height| x scale (truncated), width = the
// record's width x size / height (0 for a height of 0); the line's font is set.
void SetImportFont(const ImportFontValues& record, ImportTextState& state);
// The font record of the state's font: the face of the font table (none outside it), adjusted
// and aliased (the state's leading factor with it), weight 700 bold or 400, the style bits.
graphics::FontRecord MakeImportFontRecord(ImportTextState& state);
// The run's characters as the text takes them: a lead byte and its trail byte pass as a pair
// in double-byte text, other bytes below 32 become '.', except the line separator when
// keepSeparator is set.
std::string FilterImportedCharacters(std::string_view characters, bool keepSeparator,
                                     bool doubleByte);
// The leading of a new text's paragraph: none (0, automatic) without a line spacing or a
// leading factor; else line spacing x scale + size + the extra leading of the size.
int32_t ImportLeading(const ImportTextState& state, int32_t size);
// Turns a run into text: a first run starts a new text (the one before is finished), a later
// one continues it, as a paragraph of its own in paragraph mode. 1 when taken.
int16_t ImportTextRun(std::string_view characters, bool keepSeparator, ImportTextState& state);
// One text record of a line, as the converter hands it over.
struct ImportTextRecord {
  uint8_t type = 0;
  // Type 4: the characters.
  std::string characters;
  // Types 6, 7, 9: the colour.
  uint32_t colour = 0;
  // Type 3: where the next line starts.
  geometry::PointL position{0, 0};
  // Types 8 (the text record's defaults) and others that set the font, 16 and 17.
  ImportFontValues font;
};
// One record: 1 nothing; 3 the line ends (a separator run, the position moves); 4 characters
// (in the record's font when the line has none yet); 6 and 9 the outline colour; 7 the text
// colour; 10 the object's colour again; 8 the default font; 16 and 17 the character
// spacing; any other the record's font. 1 when the record was taken.
int16_t HandleTextRecord(const ImportTextRecord& record, ImportTextState& state);
// Makes the text being built into a text symbol at the state's position; 1 when one was made.
int16_t FinishImportedText(ImportTextState& state);
// The screen's metrics of the font record: its line height (height + internal and external
// leading) and text metrics; 0 when no font could be made.
int16_t MeasureFontRecord(const graphics::FontRecord& font, int32_t& lineHeight,
                          TEXTMETRIC& metrics);

}  // namespace text
