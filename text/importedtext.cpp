#include "text/importedtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "graphics/attrmakers.h"
#include "graphics/interiorfill.h"
#include "text/fontalias.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/paragraph.h"
#include "textengine/styledstring.h"
#include "win/kernel.h"
#include "win/user.h"

namespace text {

namespace {

int32_t Scaled(int64_t value, double scale) {
  const double v = std::trunc(double(value) * scale);
  return std::isfinite(v) ? int32_t(std::clamp(v, -2e9, 2e9)) : 0;
}

}  // namespace

void SetImportFont(const ImportFontValues& record, ImportTextState& state) {
  state.charSet = record.charSet;
  state.style = record.style;
  const int64_t height = record.height;
  state.size = Scaled(height < 0 ? -height : height, state.scale);
  // A translator height of 0 gives no width to scale.
  state.width = height == 0 ? 0 : int32_t(std::clamp<int64_t>(int64_t(record.width) * state.size / height,
                                                              INT32_MIN, INT32_MAX));
  state.faceIndex = record.faceIndex;
  state.characterSpacing = record.characterSpacing;
  state.lineFontSet = true;
}

graphics::FontRecord MakeImportFontRecord(ImportTextState& state) {
  graphics::FontRecord font{};
  state.leadingFactor = 0.0;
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
  std::strncpy(font.faceName, name.c_str(), sizeof font.faceName - 1);
  if (face && face->record) {
    font.charSet = face->charSet;
    font.fontClass = 1;
  } else {
    font.charSet = state.charSet == 128 ? 128 : 0;
  }
  return font;
}

std::string FilterImportedCharacters(std::string_view characters, bool keepSeparator,
                                     bool doubleByte) {
  std::string out;
  for (size_t i = 0; i < characters.size(); ++i) {
    const char c = characters[i];
    if (doubleByte && IsDBCSLeadByte(BYTE(c)) && i + 1 < characters.size()) {
      out += c;
      out += characters[++i];
      continue;
    }
    if (uint8_t(c) < 32 && !(keepSeparator && c == kImportLineSeparator))
      out += '.';
    else
      out += c;
  }
  return out;
}

int32_t ImportLeading(const ImportTextState& state, int32_t size) {
  if (state.lineSpacing == 0 && state.leadingFactor == 0.0) return 0;
  const int64_t leading =
      int64_t(Scaled(state.lineSpacing, state.scale)) + size + ExtraLeadingOf(size, state.leadingFactor);
  return int32_t(std::clamp<int64_t>(leading, 0, INT32_MAX));
}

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
    fill = graphics::NewSolidFill(graphics::MakeRgbColorSpec(COLORREF(state.textColour & 0xFFFFFF)));
  foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      state.characters.c_str(), &first, fill.get(), nullptr, nullptr, &paragraph, nullptr,
      nullptr));
  bool made = bool(block);
  if (made && state.runs.size() > 1) {
    // Each run in its own font.
    textengine::CStyledString styled;
    made = textengine::InitStyledString(styled, state.characters.data(),
                                        int32_t(state.characters.size())) == 0;
    for (const auto& [start, font] : state.runs)
      if (made && start < int32_t(state.characters.size()))
        made = textengine::AddStyledRun(styled, start, &font) == 0;
    CTextBlock& b = *block.Mutable();
    made = made && b.EnsureLayout() && SetTextFromStyledString(b.Layout(), styled, b.Record());
  }
  state.characters.clear();
  state.runs.clear();
  if (!made) return 0;
  std::unique_ptr<document::CTextSymbol> symbol =
      foundation::TryNew<document::CTextSymbol>(block.Mutable());
  if (!symbol) return 0;
  symbol->MoveToL(state.position);
  document::CSymbol* placed = symbol.release();
  return state.texts.InsertSharedInList(nullptr, placed) ? 1 : 0;
}

int16_t ImportTextRun(std::string_view characters, bool keepSeparator, ImportTextState& state) {
  graphics::FontRecord font = MakeImportFontRecord(state);
  const std::string chars = FilterImportedCharacters(characters, keepSeparator, font.charSet == 128);
  if (state.firstRun) {
    FinishImportedText(state);
    state.firstRun = false;
    // The text record's alignment: 0 left, 2 right, the others centred.
    const uint8_t a = state.recordFlags & 3;
    state.alignment = a == 0 ? textengine::ALIGN_LEFT
                      : a == 2 ? textengine::ALIGN_RIGHT
                               : textengine::ALIGN_CENTRE;
    state.paragraphBefore = Scaled(state.spaceBefore, state.scale);
    state.paragraphAfter = Scaled(state.spaceAfter, state.scale);
    state.leading = ImportLeading(state, font.height);
  } else if (state.paragraphMode && !state.characters.empty() &&
             state.characters.back() != '\r' && (chars.empty() || chars[0] != kImportLineSeparator)) {
    // A line of its own: the text before it ends its paragraph.
    state.characters += " \r";
  }
  if (!foundation::TryAllocate([&] {
        if (state.runs.empty() || std::memcmp(&state.runs.back().second, &font, sizeof font) != 0)
          state.runs.emplace_back(int32_t(state.characters.size()), font);
        state.characters += chars;
      }))
    return 0;
  return 1;
}

int16_t HandleTextRecord(const ImportTextRecord& record, ImportTextState& state) {
  switch (record.type) {
    case 1:
      return 1;
    case 3:
      state.position = record.position;
      return ImportTextRun(std::string_view(&kImportLineSeparator, 1), true, state);
    case 4:
      if (!state.lineFontSet) SetImportFont(record.font, state);
      return ImportTextRun(record.characters, false, state);
    case 6:
    case 9:
      state.outlineColour = record.colour;
      return 1;
    case 7:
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
    SelectObject(dc, old);
    ReleaseDC(0, dc);
  }
  DeleteObject(handle);
  if (!got) return 0;
  lineHeight = metrics.tmHeight + metrics.tmInternalLeading + metrics.tmExternalLeading;
  return 1;
}

}  // namespace text
