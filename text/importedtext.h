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
  // Where the text being built starts (the position when its first run came).
  geometry::PointL textPosition{0, 0};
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

  // Collect mode: the characters of a one-line object's runs are gathered into one frame
  // text; a line end that moves the position, or a picture, ends the collecting.
  bool collecting = false;
  std::string collected;
  // The object's bounding rectangle (internal units), the frame of a collected text.
  geometry::BoundsL bounds{0, 0, 0, 0};
  // The frame's vertical alignment (VALIGN_... of text/textrecord.h; 0 without a frame).
  int16_t frameAlignment = 0;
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
// Makes the text being built into a text symbol at the state's position (in the state's frame
// when it has one); 1 when one was made.
int16_t FinishImportedText(ImportTextState& state);

// One line of a translated text object: its extent (translator units), where its baseline
// starts (internal units) and its records.
struct ImportTextLine {
  geometry::BoundsL extent{0, 0, 0, 0};
  geometry::PointL baseline{0, 0};
  std::vector<ImportTextRecord> records;
};
// The bits of a text object's flags.
enum : uint8_t {
  IMPORTOBJECT_PARAGRAPHS = 0x01,
  IMPORTOBJECT_COLLECT = 0x10,
  IMPORTOBJECT_NO_COLLECT = 0x20,
};
// The kind of a text set along a path, which is never collected.
inline constexpr uint16_t kImportPathTextKind = 29;
// A translated text object: its kind and flags, its offset (translator units), its colour
// (as ImportTextState's), the text record's font and its lines. The text record's alignment
// bits, spacings and paragraph flag are the state's.
struct TranslatedTextObject {
  uint16_t kind = 0;
  uint8_t flags = 0;
  geometry::PointL offset{0, 0};
  uint32_t colour = 0x01000000;
  ImportFontValues font;
  std::vector<ImportTextLine> lines;
};
// Walks the line's records, stopping at the first that fails (0) and, while collecting, as
// soon as the collecting has ended (1).
int16_t ImportTextRecords(const ImportTextLine& line, ImportTextState& state);
// Turns the object into text symbols (appended to the state's texts). All lines become
// paragraphs of one text in paragraph mode (flag bit 0), else each line starts a text at its
// baseline. A one-line object that asks for it (0x10 without 0x20, not along a path) is
// collected into one text of the text record's font in a frame of the object's bounds (the
// lines' extents, a third of the tallest line below, moved by the offset and scaled),
// aligned vertically by the record's bits 2-3 (4 middle, 8 bottom); when the collecting ends
// early the line is imported as any other. 1 when every line was taken.
int16_t ImportTextObject(const TranslatedTextObject& object, ImportTextState& state);
// The screen's metrics of the font record: its line height (height + internal and external
// leading) and text metrics; 0 when no font could be made.
int16_t MeasureFontRecord(const graphics::FontRecord& font, int32_t& lineHeight,
                          TEXTMETRIC& metrics);

}  // namespace text
