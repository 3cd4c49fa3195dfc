/*
 * Turns the beginning of a text or Rich Text file into text in the block being edited or into a
 * new page. ImportFile reads the file, cuts it at the first NUL and, for plain text, unifies the
 * line ends; the text editor is offered the result first, and a page is built only when it
 * declines. Plain text then goes to the text module together with the page's colour, while Rich
 * Text becomes a pasted symbol whose colour is worked out here. Both routes read the active view
 * and the current fill or line at the moment of the call, so these must be set beforehand.
 */
#include "ole/textimport.h"

#include <cstring>
#include <string_view>

#include "document/page.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "ole/paste.h"
#include "ole/upcalls.h"
#include "text/textpage.h"
#include "translate/translatecommands.h"

namespace ole {
namespace {

// Null when the context holds no attribute or the attribute has no colour. The pointer belongs to
// the held attribute, so the caller copies the colour at once.
const graphics::ColorSpec* HeldColor(foundation::CStateContext& context) {
  const auto* attribute = context.GetObjectAs<graphics::CAttribute>();
  return attribute ? attribute->GetForeColor() : nullptr;
}

// The colour of the active view's page: its fill's, white without one.
graphics::ColorSpec PageColor() {
  graphics::ColorSpec page = graphics::MakeRgbColor(255, 255, 255);
  if (const document::CPage* active = document::GetActivePage()) {
    const graphics::CInteriorFill* pageFill = active->GetAttr3();
    // White stands when there is no active page, no fill, a fill of kind none or a fill without a
    // colour.
    if (pageFill && pageFill->Kind() != graphics::FILLKIND_NONE && pageFill->GetForeColor())
      page = *pageFill->GetForeColor();
  }
  return page;
}

// A page with one layer holding the symbol; null when memory runs out.
std::unique_ptr<document::CPage> PageOf(const document::CSymbol* symbol) {
  if (!symbol) return nullptr;
  std::unique_ptr<document::CPage> page = foundation::TryNew<document::CPage>();
  std::unique_ptr<document::CLayer> layer = foundation::TryNew<document::CLayer>();
  // The chain stops at the first failure, and the unique pointers then free whatever was built.
  // The layer is moved into the page only once it holds the symbol. BuildPage's reference ends
  // when it returns, so the list has to keep the symbol alive by itself.
  if (!page || !layer || !layer->Symbols().InsertSharedInList(nullptr, symbol) ||
      !page->AppendLayer(std::move(layer)))
    return nullptr;
  return page;
}

std::unique_ptr<document::CPage> BuildPage(const std::string& chars, bool rtf) {
  if (!document::GetActiveView() || chars.empty()) return nullptr;
  const graphics::CSolidFill fill(ImportedTextColor(), graphics::FILLRULE_ALTERNATE);
  foundation::SharedRef<document::CSymbol> symbol = NewPastedTextSymbol(chars, rtf, &fill);
  return PageOf(symbol.Get());
}

// The characters of the file's block up to the first NUL (the block is 10 bytes longer than
// what was read and zero-filled, so there is always one).
std::string BlockText(HGLOBAL block) {
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return {};
  const size_t size = GlobalSize(block);
  // The size of a global block can exceed what was asked for, so the NUL marks the end of the
  // text. It also means a file holding ab, NUL, cd gives only ab.
  const void* nul = std::memchr(p, 0, size);
  std::string text(p, nul ? size_t(static_cast<const char*>(nul) - p) : size);
  GlobalUnlock(block);
  return text;
}

std::unique_ptr<document::CPage> ImportFile(const char* fileName, HWND owner,
                                            translate::CTranslationSettings& settings, bool rtf) {
  if (!fileName) return nullptr;
  const HGLOBAL block = translate::ReadTranslationFile(owner, fileName, kImportTextBytes, settings);
  if (!block) return nullptr;
  std::string text = BlockText(block);
  // The text is a copy by now, so the block is freed here, ahead of the several ways out below.
  GlobalFree(block);
  if (text.empty()) return nullptr;
  // Rich Text goes on as read, since its paragraphs are marked by control words and not by line
  // ends.
  if (!rtf) {
    std::string paragraphs;
    if (!PlainTextParagraphs(text, paragraphs)) return nullptr;
    text.swap(paragraphs);
  }
  // A nonzero answer means the editor took the text. The null returned then looks the same to the
  // caller as a failed import: there is no page to place.
  if (GetOleUpcalls().insertIntoEditedText(text.data(), text.size(), rtf ? 1 : 0)) return nullptr;
  return rtf ? BuildRtfPage(text) : BuildTextPage(text);
}

}  // namespace

graphics::ColorSpec ImportedTextColor() {
  graphics::ColorSpec colour{};
  const auto* fill = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>();
  // Only a fill of kind none hands over to the line's colour; with no fill at all the colour stays
  // at its zero value.
  const graphics::ColorSpec* held = fill && fill->Kind() == graphics::FILLKIND_NONE
                                        ? HeldColor(foundation::CurrentLineContext())
                                        : HeldColor(foundation::CurrentFillContext());
  if (held) colour = *held;
  // Text in the page's own colour could not be seen: black on a black page turns white, while red
  // on white stays red.
  if (graphics::EqualColorSpecs(colour, PageColor())) colour = graphics::InvertColorSpec(colour);
  return colour;
}

bool PlainTextParagraphs(std::string_view text, std::string& paragraphs) {
  paragraphs.clear();
  // The result is never longer than the input, so this one reservation covers every push_back
  // below, and running out of memory can show only here.
  if (!foundation::TryAllocate([&] { paragraphs.reserve(text.size()); })) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Steps over the LF of a CR LF pair while c still holds the CR, so a, CR, LF, b, LF, c becomes
    // a, CR, b, CR, c. A CR that ends the text has no next character to look at and counts as one
    // paragraph end.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    paragraphs.push_back(c == '\n' ? '\r' : c);
  }
  return true;
}

std::unique_ptr<document::CPage> BuildTextPage(const std::string& text) {
  if (!document::GetActiveView() || text.empty()) return nullptr;
  return text::CreateTextPageFromString(text, PageColor());
}

std::unique_ptr<document::CPage> BuildRtfPage(const std::string& rtf) {
  return BuildPage(rtf, true);
}

std::unique_ptr<document::CPage> ImportTextFile(const char* fileName, HWND owner,
                                                translate::CTranslationSettings& settings) {
  return ImportFile(fileName, owner, settings, false);
}

std::unique_ptr<document::CPage> ImportRtfFile(const char* fileName, HWND owner,
                                               translate::CTranslationSettings& settings) {
  return ImportFile(fileName, owner, settings, true);
}

}  // namespace ole
