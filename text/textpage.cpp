/*
 * Turns a plain string into a text symbol, and that into a whole page, out of the attributes the
 * contexts currently hold. CreateTextPageFromString picks a colour with StringTextColor, hands it
 * as a solid fill to NewTextSymbolFromContexts and places the symbol on a page of one layer. The
 * block is filled first, then aligned and composed, and only then attached to its symbol.
 * NewMeasureLabelFromContexts takes only the character attributes from the contexts and leaves its
 * block without text. Results are null on failure, and what was built until then is released by
 * its owning pointer.
 */
#include "text/textpage.h"

#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "graphics/attrmakers.h"
#include "graphics/linefill.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "text/textsymbolstream.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"

namespace text {

using foundation::SharedRef;

namespace {

// Null both when the context holds no attribute and when the attribute has no colour;
// StringTextColor then falls back to the first contrast colour.
const graphics::ColorSpec* HeldColor(foundation::CStateContext& context) {
  const auto* attribute = context.GetObjectAs<graphics::CAttribute>();
  return attribute ? attribute->GetForeColor() : nullptr;
}

}  // namespace

graphics::ColorSpec TextPageContrastColor(int index) {
  static const graphics::ColorSpec kContrast[2] = {graphics::MakeRgbColor(0, 0, 0),
                                                   graphics::MakeRgbColor(255, 255, 255)};
  return kContrast[index == 1 ? 1 : 0];
}

graphics::ColorSpec StringTextColor(const graphics::ColorSpec& page) {
  const auto* fill = foundation::CurrentFillContext().GetObjectAs<graphics::CInteriorFill>();
  // Only a fill of kind none sends the choice to the line. A fill context without an interior fill
  // still goes through HeldColor and ends up black if that yields nothing.
  const graphics::ColorSpec* held = fill && fill->Kind() == graphics::FILLKIND_NONE
                                        ? HeldColor(foundation::CurrentLineContext())
                                        : HeldColor(foundation::CurrentFillContext());
  graphics::ColorSpec colour = held ? *held : TextPageContrastColor(0);
  // Black text on a black page becomes white; white text on a white page becomes black; red text
  // on either stays red.
  if (graphics::EqualColorSpecs(colour, page)) {
    const graphics::ColorSpec first = TextPageContrastColor(0);
    colour = graphics::EqualColorSpecs(page, first) ? TextPageContrastColor(1) : first;
  }
  return colour;
}

SharedRef<document::CSymbol> NewTextSymbolFromContexts(
    const std::string& chars, const graphics::CInteriorFill& fill, const geometry::BoundsL& frame,
    const std::function<bool(CTextBlock&)>& fillBlock) {
  textengine::TextStyleRecord style;
  GetTextStyleFromFlags(style);
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  GetCurrentTextAttributes(&paragraph);
  graphics::FontRecord font = CharAttrContext().stored;
  ApplyCharAttrsToFont(&font);
  const std::unique_ptr<graphics::CInvisibleLineFill> noLine = graphics::NewNoLine();
  SharedRef<document::CShape> shape(foundation::TryNewShared<document::CRectShape>(frame, 0));
  SharedRef<document::CSymbol> symbol(foundation::TryNewShared<document::CTextSymbol>());
  // The paragraph record needs its own free call on each way out, here and after the block is
  // made; the other objects go with their pointers.
  if (!noLine || !shape || !symbol) {
    textengine::FreeParagraphRecord(paragraph);
    return {};
  }
  SharedRef<CTextBlock> block(
      foundation::TryNewShared<CTextBlock>(chars.c_str(), &font, &fill, noLine.get(), nullptr,
                                           &paragraph, &style, shape.Get(), nullptr, true));
  textengine::FreeParagraphRecord(paragraph);
  CTextBlock* own = block.Mutable();
  if (!own) return {};
  // Comes before the alignment and the composing, so that text put in by the callback is laid out
  // by the one RecomposeTextBlock below.
  if (fillBlock && !fillBlock(*own)) return {};
  SetTextAlignment(kDefaultAlignment, *own);
  RecomposeTextBlock(*own);
  auto* textSymbol = static_cast<document::CTextSymbol*>(symbol.Mutable());
  AttachTextBlock(own, *textSymbol);
  textSymbol->MarkModified();
  return symbol;
}

SharedRef<document::CSymbol> NewMeasureLabelFromContexts(const foundation::UnitDef& unit,
                                                         const std::string& prefix,
                                                         const std::string& suffix,
                                                         const graphics::CInteriorFill& fill) {
  // A copy, so that applying the character attributes leaves the stored font of the context as it
  // was.
  graphics::FontRecord font = CharAttrContext().stored;
  ApplyCharAttrsToFont(&font);
  // A line of text in plain form, standing at its origin, which the dimension puts on its text
  // point; the label centres it there.
  SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "", &font, &fill, nullptr, nullptr, nullptr, nullptr, nullptr));
  CTextBlock* own = block.Mutable();
  if (!own) return {};
  return SharedRef<document::CSymbol>(
      foundation::TryNewShared<CMeasureLabel>(unit, own, prefix, suffix));
}

std::unique_ptr<document::CPage> CreateTextPageFromString(const std::string& chars,
                                                          const graphics::ColorSpec& page) {
  const graphics::CSolidFill fill(StringTextColor(page), graphics::FILLRULE_ALTERNATE);
  const SharedRef<document::CSymbol> symbol =
      NewTextSymbolFromContexts(chars, fill, kStringTextFrame);
  if (!symbol) return nullptr;
  std::unique_ptr<document::CPage> result = foundation::TryNew<document::CPage>();
  std::unique_ptr<document::CLayer> layer = foundation::TryNew<document::CLayer>();
  // The symbol goes into the layer before the layer is moved into the page, as the local pointer
  // is empty after the move.
  if (!result || !layer || !layer->Symbols().InsertSharedInList(nullptr, symbol.Get()) ||
      !result->AppendLayer(std::move(layer)))
    return nullptr;
  return result;
}

}  // namespace text
