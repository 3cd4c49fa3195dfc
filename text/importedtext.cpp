/*
 * Builds text symbols from a translated text object, one pending text at a time, with all progress
 * kept in ImportTextState. ImportTextObject works out the bounds and walks the lines;
 * HandleTextRecord changes the font, colour or position, or passes characters to ImportTextRun,
 * which gathers them with a list of font runs. FinishImportedText turns the pending text into a
 * symbol in state.texts and empties it. That happens only when the next text's first run comes or
 * the object ends, so code that feeds runs directly must set firstRun and position beforehand and
 * call FinishImportedText at the end.
 */
#include "text/importedtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "graphics/attrmakers.h"
#include "graphics/interiorfill.h"
#include "text/fontalias.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "textengine/paragraph.h"
#include "textengine/styledstring.h"
#include "win/kernel.h"
#include "win/user.h"

namespace text {

namespace {

// Truncates toward zero: 25 at a scale of 0.3 gives 7, and -25 gives -7. The limits keep the
// conversion to int32_t in range, and a product that is not finite gives 0 because converting it
// would be undefined.
int32_t Scaled(int64_t value, double scale) {
  const double v = std::trunc(double(value) * scale);
  return std::isfinite(v) ? int32_t(std::clamp(v, -2e9, 2e9)) : 0;
}

}  // namespace

void SetImportFont(const ImportFontValues& record, ImportTextState& state) {
  state.charSet = record.charSet;
  state.style = record.style;
  const int64_t height = record.height;
  // The size must be set before the width, which is scaled by size / height and takes the height's
  // sign: height -24 and width 10 at scale 2 give size 48 and width 10 x 48 / -24 = -20.
  state.size = Scaled(height < 0 ? -height : height, state.scale);
  // A translator height of 0 gives no width to scale.
  state.width = height == 0
                    ? 0
                    : int32_t(std::clamp<int64_t>(int64_t(record.width) * state.size / height,
                                                  INT32_MIN, INT32_MAX));
  state.faceIndex = record.faceIndex;
  state.characterSpacing = record.characterSpacing;
  state.lineFontSet = true;
}

graphics::FontRecord MakeImportFontRecord(ImportTextState& state) {
  graphics::FontRecord font{};
  state.leadingFactor = 0.0;
  // A copy, so that an adjustment stays in this record; state.size keeps the plain size and the
  // next run is not adjusted twice.
  int32_t size = state.size;
  const ImportFace* face = state.faceIndex >= 0 && size_t(state.faceIndex) < state.fontTable.size()
                               ? &state.fontTable[size_t(state.faceIndex)]
                               : nullptr;
  std::string name = face ? face->name : std::string();
  if (!name.empty()) {
    uint8_t adjustStyle = 0;
    if (state.style & IMPORTSTYLE_BOLD) adjustStyle |= ADJUST_BOLD;
    if (state.style & IMPORTSTYLE_ITALIC) adjustStyle |= ADJUST_ITALIC;
    ApplyImportFontSettings(name, size, adjustStyle, state.leadingFactor);
  }
  font.height = size;
  font.width = state.width;
  font.weight = (state.style & IMPORTSTYLE_BOLD) ? 700 : 400;
  font.angle = state.escapement;
  if (state.style & IMPORTSTYLE_ITALIC) font.style |= graphics::FONTSTYLE_ITALIC;
  if (state.style & IMPORTSTYLE_UNDERLINE) font.style |= graphics::FONTSTYLE_UNDERLINE;
  if (state.style & IMPORTSTYLE_STRIKEOUT) font.style |= graphics::FONTSTYLE_STRIKEOUT;
  // The record starts zeroed and the last byte is held back, so a name that is too long is cut and
  // still ends in a zero.
  std::strncpy(font.faceName, name.c_str(), sizeof font.faceName - 1);
  if (face && face->record) {
    font.charSet = face->charSet;
    font.fontClass = 1;
  } else {
    // Without a face record only character set 128 is passed on, the value that makes
    // ImportTextRun filter in double-byte mode.
    font.charSet = state.charSet == 128 ? 128 : 0;
  }
  return font;
}

std::string FilterImportedCharacters(std::string_view characters, bool keepSeparator,
                                     bool doubleByte) {
  std::string out;
  for (size_t i = 0; i < characters.size(); ++i) {
    const char c = characters[i];
    // A lead byte at the very end of the run has no partner and goes through the single-byte test
    // below.
    if (doubleByte && IsDBCSLeadByte(BYTE(c)) && i + 1 < characters.size()) {
      out += c;
      out += characters[++i];
      continue;
    }
    // The cast matters where char is signed: bytes from 0x80 up would otherwise count as below 32.
    // A zero byte also becomes '.', so it cannot cut the text short when it is passed on as a C
    // string.
    if (uint8_t(c) < 32 && !(keepSeparator && c == kImportLineSeparator))
      out += '.';
    else
      out += c;
  }
  return out;
}

int32_t ImportLeading(const ImportTextState& state, int32_t size) {
  if (state.lineSpacing == 0 && state.leadingFactor == 0.0) return 0;
  // Summed in 64 bits, then limited: a spacing of 120 at scale 2 with size 48 gives 288 plus the
  // extra leading. A negative sum becomes 0, which means automatic leading.
  const int64_t leading = int64_t(Scaled(state.lineSpacing, state.scale)) + size +
                          ExtraLeadingOf(size, state.leadingFactor);
  return int32_t(std::clamp<int64_t>(leading, 0, INT32_MAX));
}

// Does nothing but return 0 when no run is pending, so it can be called at any boundary. The
// pending characters and runs are gone afterwards, whether or not a symbol was made.
int16_t FinishImportedText(ImportTextState& state) {
  if (state.runs.empty()) {
    state.characters.clear();
    return 0;
  }
  // The separators of the lines end paragraphs; the last line's ends nothing.
  std::replace(state.characters.begin(), state.characters.end(), kImportLineSeparator, '\r');
  while (!state.characters.empty() && state.characters.back() == '\r') state.characters.pop_back();
  const graphics::FontRecord first = state.runs.front().second;
  textengine::ParagraphRecord paragraph;
  paragraph.alignment = state.alignment;
  paragraph.spaceBefore = state.paragraphBefore;
  paragraph.spaceAfter = state.paragraphAfter;
  paragraph.leading = state.leading;
  // A colour given explicitly paints the text; else it takes the default text fill.
  std::unique_ptr<graphics::CSolidFill> fill;
  if (!(state.textColour & 0x01000000))
    fill =
        graphics::NewSolidFill(graphics::MakeRgbColorSpec(COLORREF(state.textColour & 0xFFFFFF)));
  // A collected text flows in the object's bounds.
  foundation::SharedRef<document::CShape> frame;
  if (state.frameAlignment) {
    // The frame starts at the origin because MoveToL places the symbol later. Empty bounds still
    // give a frame one unit wide and high.
    frame.Set(foundation::TryNewShared<document::CRectShape>(
        geometry::BoundsL{0, 0, std::max(1, state.bounds.right - state.bounds.left),
                          std::max(1, state.bounds.bottom - state.bounds.top)}));
    if (!frame) {
      state.characters.clear();
      state.runs.clear();
      return 0;
    }
  }
  foundation::SharedRef<CTextBlock> block(
      foundation::TryNewShared<CTextBlock>(state.characters.c_str(), &first, fill.get(), nullptr,
                                           nullptr, &paragraph, nullptr, frame.Get()));
  bool made = bool(block);
  if (made && state.runs.size() > 1) {
    // Each run in its own font.
    textengine::CStyledString styled;
    // The styled string calls report success as 0, the reverse of the functions here.
    made = textengine::InitStyledString(styled, state.characters.data(),
                                        int32_t(state.characters.size())) == 0;
    // A run may start at or past the end once trailing separators are trimmed: after "abc", a
    // separator in another font starts at 3, which is no longer inside the text, so it is skipped.
    for (const auto& [start, font] : state.runs)
      if (made && start < int32_t(state.characters.size()))
        made = textengine::AddStyledRun(styled, start, &font) == 0;
    CTextBlock& b = *block.Mutable();
    made = made && b.EnsureLayout() && SetTextFromStyledString(b.Layout(), styled, b.Record());
  }
  // Emptied before the result is checked, so a failed text leaves nothing for the next one to
  // join.
  state.characters.clear();
  state.runs.clear();
  if (!made) return 0;
  std::unique_ptr<document::CTextSymbol> symbol =
      foundation::TryNew<document::CTextSymbol>(block.Mutable());
  if (!symbol) return 0;
  if (state.frameAlignment) {
    SetTextAlignment(state.frameAlignment, *block.Mutable());
    symbol->MoveToL({state.bounds.left, state.bounds.top});
  } else {
    symbol->MoveToL(state.textPosition);
  }
  document::CSymbol* placed = symbol.release();
  return state.texts.InsertSharedInList(nullptr, placed) ? 1 : 0;
}

// In paragraph mode a later run is set apart by " \r" when the pending text does not end in '\r'
// and the run does not begin with a separator: "one" followed by "two" is held as "one \rtwo".
int16_t ImportTextRun(std::string_view characters, bool keepSeparator, ImportTextState& state) {
  // Must come first: it sets state.leadingFactor, which ImportLeading reads below, and the
  // character set that decides the filtering.
  graphics::FontRecord font = MakeImportFontRecord(state);
  const std::string chars =
      FilterImportedCharacters(characters, keepSeparator, font.charSet == 128);
  if (state.firstRun) {
    // The text before must be finished while the state still holds its own position, alignment,
    // spacing and leading, which the next lines overwrite.
    FinishImportedText(state);
    state.firstRun = false;
    state.textPosition = state.position;
    // The text record's alignment: 0 left, 2 right, the others centred.
    const uint8_t a = state.recordFlags & 3;
    state.alignment = a == 0   ? textengine::ALIGN_LEFT
                      : a == 2 ? textengine::ALIGN_RIGHT
                               : textengine::ALIGN_CENTRE;
    state.paragraphBefore = Scaled(state.spaceBefore, state.scale);
    state.paragraphAfter = Scaled(state.spaceAfter, state.scale);
    // Taken from the first run's adjusted size; later runs of the text do not change it.
    state.leading = ImportLeading(state, font.height);
  } else if (state.paragraphMode && !state.characters.empty() && state.characters.back() != '\r' &&
             (chars.empty() || chars[0] != kImportLineSeparator)) {
    // A line of its own: the text before it ends its paragraph.
    state.characters += " \r";
  }
  // The run's start is the length before its characters are added: "ab" and "cd" in different
  // fonts start at 0 and 2. A run whose font record matches byte for byte extends the last one.
  if (!foundation::TryAllocate([&] {
        if (state.runs.empty() || std::memcmp(&state.runs.back().second, &font, sizeof font) != 0)
          state.runs.emplace_back(int32_t(state.characters.size()), font);
        state.characters += chars;
      }))
    return 0;
  return 1;
}

// Returns 0 only when characters could not be added; unknown types are taken as font records.
int16_t HandleTextRecord(const ImportTextRecord& record, ImportTextState& state) {
  switch (record.type) {
    case 1:
      return 1;
    case 3:
      if (state.collecting) {
        // A line end that moves on ends the collecting; one that stays adds nothing.
        if (record.position.x != state.position.x || record.position.y != state.position.y)
          state.collecting = false;
        return 1;
      }
      // Moved before the run is taken, so a line end that is a text's first run starts that text
      // at the new position.
      state.position = record.position;
      return ImportTextRun(std::string_view(&kImportLineSeparator, 1), true, state);
    case 4:
      // Later characters on the line keep this font even if their records carry another;
      // ImportTextObject clears the flag before each line.
      if (!state.lineFontSet) SetImportFont(record.font, state);
      // Gathered unfiltered, since the filtering depends on the object's font, which is set only
      // once the line has been read.
      if (state.collecting)
        return foundation::TryAllocate([&] { state.collected += record.characters; }) ? 1 : 0;
      return ImportTextRun(record.characters, false, state);
    case 12:
      // A picture embedded in the text: the picture itself is the converter's.
      state.collecting = false;
      return 1;
    case 6:
    case 9:
      state.outlineColour = record.colour;
      return 1;
    case 7:
      // Dropping the top byte clears the "none given" bit, so FinishImportedText paints the text
      // in this colour.
      state.textColour = record.colour & 0xFFFFFF;
      return 1;
    case 10:
      state.textColour = state.objectColour | 0x01000000;
      return 1;
    case 16:
    case 17:
      state.characterSpacing = record.font.characterSpacing;
      return 1;
    default:
      // 8: the text record's default font, which the converter hands over as the record's.
      SetImportFont(record.font, state);
      return 1;
  }
}

// Writes lineHeight only on success.
int16_t MeasureFontRecord(const graphics::FontRecord& font, int32_t& lineHeight,
                          TEXTMETRIC& metrics) {
  LOGFONT lf = graphics::FontRecordToLogFont(font);
  lf.lfOrientation = 0;
  const HFONT handle = CreateFontIndirect(&lf);
  if (!handle) return 0;
  const HDC dc = GetDC(0);
  const HGDIOBJ old = dc ? SelectObject(dc, handle) : 0;
  const BOOL got = dc && GetTextMetrics(dc, &metrics);
  if (dc) {
    // The old font goes back first, because GDI cannot properly delete a font that is still
    // selected into a device context.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
  }
  DeleteObject(handle);
  if (!got) return 0;
  lineHeight = metrics.tmHeight + metrics.tmInternalLeading + metrics.tmExternalLeading;
  return 1;
}

int16_t ImportTextRecords(const ImportTextLine& line, ImportTextState& state) {
  // Remembered at entry, so that only a walk that began by collecting stops early; an ordinary
  // walk has the flag clear throughout and must read every record.
  const bool collecting = state.collecting;
  for (const ImportTextRecord& record : line.records) {
    if (!HandleTextRecord(record, state)) return 0;
    if (collecting && !state.collecting) return 1;
  }
  return 1;
}

int16_t ImportTextObject(const TranslatedTextObject& object, ImportTextState& state) {
  state.objectColour = object.colour;
  state.textColour = object.colour;
  state.paragraphMode = (object.flags & IMPORTOBJECT_PARAGRAPHS) != 0;
  // The bounds: the lines' extents, a third of the tallest line added below.
  geometry::BoundsL box{0, 0, 0, 0};
  int32_t tallest = 0;
  for (size_t i = 0; i < object.lines.size(); ++i) {
    geometry::BoundsL e = object.lines[i].extent;
    geometry::NormalizeRect(e);
    // The first extent replaces the zero box, which would otherwise stretch the bounds to the
    // origin.
    box = i == 0 ? e
                 : geometry::BoundsL{std::min(box.left, e.left), std::min(box.top, e.top),
                                     std::max(box.right, e.right), std::max(box.bottom, e.bottom)};
    tallest = std::max(tallest, e.bottom - e.top);
  }
  // Lines spanning 0 to 300 and 300 to 600 give 600 + 300 / 3 = 700; an offset of 10 and a scale
  // of 2 then make it 1420.
  const int64_t bottom = int64_t(box.bottom) + tallest / 3;
  state.bounds = {Scaled(int64_t(box.left) + object.offset.x, state.scale),
                  Scaled(int64_t(box.top) + object.offset.y, state.scale),
                  Scaled(int64_t(box.right) + object.offset.x, state.scale),
                  Scaled(bottom + object.offset.y, state.scale)};
  const bool collect = object.lines.size() == 1 && object.kind != kImportPathTextKind &&
                       (object.flags & IMPORTOBJECT_COLLECT) &&
                       !(object.flags & IMPORTOBJECT_NO_COLLECT);
  // A text left pending must end before frameAlignment is set below, or it would be finished
  // inside this object's frame.
  FinishImportedText(state);
  if (collect) {
    const ImportTextLine& line = object.lines[0];
    state.position = line.baseline;
    state.lineFontSet = false;
    state.collected.clear();
    state.collecting = true;
    const int16_t read = ImportTextRecords(line, state);
    const bool whole = read && state.collecting;
    state.collecting = false;
    if (whole) {
      // One text of the gathered characters in the record's font, in the object's frame.
      std::string gathered;
      gathered.swap(state.collected);
      // Replaces whatever font the line's records set during collecting.
      SetImportFont(object.font, state);
      state.firstRun = true;
      // Values 0 and 3 both mean top.
      const uint8_t v = (state.recordFlags >> 2) & 3;
      state.frameAlignment = v == 1 ? VALIGN_MIDDLE : v == 2 ? VALIGN_BOTTOM : VALIGN_TOP;
      const int16_t made = ImportTextRun(gathered, false, state) && FinishImportedText(state);
      // Back to 0, or the next text would be given a frame as well.
      state.frameAlignment = 0;
      state.firstRun = true;
      return made;
    }
    // Ended early: the line is imported as any other.
    state.collected.clear();
  }
  // A line that fails clears the result but does not stop the lines after it.
  int16_t all = 1;
  for (size_t i = 0; i < object.lines.size(); ++i) {
    const ImportTextLine& line = object.lines[i];
    // In paragraph mode only the first line starts a text and gives its position; the baselines of
    // the others are not used.
    if (!state.paragraphMode || i == 0) {
      state.firstRun = true;
      state.position = line.baseline;
    }
    state.lineFontSet = false;
    if (!ImportTextRecords(line, state)) all = 0;
  }
  // No further first run follows to finish the last text.
  FinishImportedText(state);
  state.firstRun = true;
  return all;
}

}  // namespace text
