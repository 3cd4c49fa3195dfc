#include "text/importedtexts.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "graphics/attrmakers.h"
#include "graphics/stockattributes.h"
#include "nativefile/importcalls.h"
#include "nativefile/importedtext.h"
#include "text/fontalias.h"
#include "text/pathdraw.h"
#include "text/pathsettings.h"
#include "text/textblock.h"
#include "text/textsymbolstream.h"
#include "textengine/paragraph.h"

namespace text {
namespace {

int16_t JustificationOf(uint8_t align) {
  if (align & nativefile::TEXTALIGN_RIGHT) return textengine::ALIGN_RIGHT;
  if (align & nativefile::TEXTALIGN_CENTER) return textengine::ALIGN_CENTRE;
  return textengine::ALIGN_LEFT;
}

// The frame's place on the anchor: below it (top), centred on it or above it (bottom).
int16_t VerticalAlignmentOf(uint8_t align) {
  switch (align & nativefile::TEXTALIGN_VERTICAL) {
    case nativefile::TEXTALIGN_MIDDLE:
      return VALIGN_MIDDLE;
    case nativefile::TEXTALIGN_BOTTOM:
      return VALIGN_BOTTOM;
    default:
      return VALIGN_TOP;
  }
}

// Along a path: the start by the horizontal alignment, and the side by the vertical one, the
// characters standing on the path (top, the text above it), centred on it (at half their
// ascent) or hanging from it (bottom, the text below it).
struct PathPlacement {
  int16_t start, side, offset;
};
PathPlacement PathPlacementOf(uint8_t align) {
  PathPlacement p{PATHSTART_FIRST, 0, 0};
  if (align & nativefile::TEXTALIGN_RIGHT) {
    p.start = PATHSTART_LAST;
  } else if (align & nativefile::TEXTALIGN_CENTER) {
    p.start = PATHSTART_MIDDLE;
  }
  switch (align & nativefile::TEXTALIGN_VERTICAL) {
    case nativefile::TEXTALIGN_MIDDLE:
      p.side = 3;
      p.offset = 50;
      break;
    case nativefile::TEXTALIGN_BOTTOM:
      p.side = 1;
      break;
    default:
      break;
  }
  return p;
}

// The hairline the characters' outlines are stroked in: the first outlined run's colour, for
// the whole text (the engine keeps one outline per text); none when no run is outlined.
std::unique_ptr<graphics::CSolidLineFill> OutlineOf(
    const std::vector<nativefile::ImportedRun>& runs) {
  for (const nativefile::ImportedRun& run : runs)
    if (run.outlined) return graphics::NewSolidLineFill(run.outline);
  return nullptr;
}

}  // namespace

document::CSymbol* TextSymbolOfImportedText(const nativefile::CImportedText& in) {
  const auto& runs = in.Runs();
  if (runs.empty()) return nullptr;
  graphics::FontRecord font = runs[0].font;
  // The engine sizes frames and lines from a positive height.
  if (font.height < 0) font.height = -font.height;
  // The face as any translated text takes it: adjusted and aliased by onx.ini.
  std::string face(font.faceName, strnlen(font.faceName, sizeof font.faceName));
  if (!face.empty()) {
    double leadingFactor = 0.0;
    const uint8_t style = uint8_t((font.weight >= 700 ? ADJUST_BOLD : 0) |
                                  ((font.style & graphics::FONTSTYLE_ITALIC) ? ADJUST_ITALIC : 0));
    ApplyImportFontSettings(face, font.height, style, leadingFactor);
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::strncpy(font.faceName, face.c_str(), sizeof font.faceName - 1);
  }
  const auto paint = graphics::NewSolidFill(runs[0].color);
  if (!paint) return nullptr;
  const int16_t justification = JustificationOf(in.Alignment());
  const auto stroke = OutlineOf(runs);
  const graphics::CLineFill* outline = stroke ? stroke.get() : graphics::StockInvisibleLine();
  const bool plain =
      runs.size() == 1 && !in.Path() && in.LineSpacing() == 0 && runs[0].spacing == 0;
  CTextBlock* block = nullptr;
  if (plain) {
    block = foundation::TryNewShared<CTextBlock>(runs[0].text.c_str(), &font, paint.get(), outline,
                                                 nullptr, nullptr, nullptr, nullptr);
    if (block) SetTextJustification(*block, justification);
  } else {
    auto record = foundation::TryNew<textengine::ParagraphRecord>();
    if (!record) return nullptr;
    record->alignment = justification;
    // Each line is a paragraph; the room between lines comes after each.
    record->spaceAfter = in.LineSpacing() > 0 ? in.LineSpacing() : 0;
    block = foundation::TryNewShared<CTextBlock>(runs[0].text.c_str(), &font, paint.get(), outline,
                                                 nullptr, record.get(), nullptr, nullptr);
    if (block && runs.size() > 1) {
      // Each run in its own colour and font; a run that starts a line starts a paragraph.
      ClearTextBuffers(*block);
      for (size_t i = 0; i < runs.size(); ++i) {
        const std::string chars = (i > 0 && runs[i].newLine ? "\r" : "") + runs[i].text;
        const auto color = graphics::NewSolidFill(runs[i].color);
        graphics::FontRecord runFont = runs[i].font;
        if (runFont.height < 0) runFont.height = -runFont.height;
        if (!color || InsertTextChars(chars.c_str(), color.get(), nullptr, *block, &runFont) < 0)
          break;
      }
      TerminateTextCodes(*block);
      RecomposeTextBlock(*block);
    }
  }
  if (!block) return nullptr;
  foundation::SharedRef<document::CTextBlock> held(block);
  // A text that cannot be laid along its path is kept as a text of lines rather than lost.
  bool alongPath = false;
  if (const document::CPathShape* path = in.Path()) {
    const PathPlacement place = PathPlacementOf(in.Alignment());
    alongPath = LayTextAlongPath(*path, place.start, place.side, place.offset, *block);
  }
  if (const int16_t vertical = VerticalAlignmentOf(in.Alignment());
      !alongPath && vertical != VALIGN_TOP)
    SetTextAlignment(vertical, *block);
  return foundation::TryNewShared<CStoredTextSymbol>(block);
}

void InstallImportedTextCall() {
  nativefile::ImportTextCalls calls = nativefile::GetImportTextCalls();
  calls.textSymbolOf = &TextSymbolOfImportedText;
  nativefile::SetImportTextCalls(calls);
}

}  // namespace text
