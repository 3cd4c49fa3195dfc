#include "text/importedtexts.h"

#include <memory>
#include <string>

#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "graphics/attrmakers.h"
#include "graphics/stockattributes.h"
#include "nativefile/importcalls.h"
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

}  // namespace

document::CSymbol* TextSymbolOfImportedText(const nativefile::CImportedText& in) {
  const auto& runs = in.Runs();
  if (runs.empty()) return nullptr;
  graphics::FontRecord font = runs[0].font;
  // The engine sizes frames and lines from a positive height.
  if (font.height < 0) font.height = -font.height;
  const auto paint = graphics::NewSolidFill(runs[0].color);
  if (!paint) return nullptr;
  const int16_t justification = JustificationOf(in.Alignment());
  // The characters are filled, not outlined.
  const graphics::CLineFill* outline = graphics::StockInvisibleLine();
  const bool plain = runs.size() == 1 && !in.Path() && in.LineSpacing() == 0 &&
                     runs[0].spacing == 0;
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
      // Each run in its own colour; a run that starts a line starts a paragraph.
      ClearTextBuffers(*block);
      for (size_t i = 0; i < runs.size(); ++i) {
        const std::string chars = (i > 0 && runs[i].newLine ? "\r" : "") + runs[i].text;
        const auto color = graphics::NewSolidFill(runs[i].color);
        if (!color || InsertTextChars(chars.c_str(), color.get(), nullptr, *block) < 0) break;
      }
      TerminateTextCodes(*block);
      RecomposeTextBlock(*block);
    }
  }
  if (!block) return nullptr;
  foundation::SharedRef<document::CTextBlock> held(block);
  if (const document::CPathShape* path = in.Path()) {
    if (!SetTextBlockFlowShape(path, nullptr, *block) ||
        !LayoutTextWithTransform(PATHSTART_FIRST, 0, 0, 0, 0, nullptr, *block)) {
      return nullptr;
    }
  }
  return foundation::TryNewShared<CStoredTextSymbol>(block);
}

void InstallImportedTextCall() {
  nativefile::ImportTextCalls calls = nativefile::GetImportTextCalls();
  calls.textSymbolOf = &TextSymbolOfImportedText;
  nativefile::SetImportTextCalls(calls);
}

}  // namespace text
