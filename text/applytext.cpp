/*
 * Applies paragraph, font, style, background and other text attributes to symbols, and keeps text
 * chains right when symbols are deleted. A change to a text symbol goes through ChangeHead to the
 * head of its chain, then into the head's record, into its runs and, where allowed, into the size
 * of its frame. Pictures pass fonts and backgrounds on to their children, and dimensions handle
 * them in their own way. Masks choose the fields that change, and a null mask in the record
 * functions means all of them. Incoming records are const, so values that need scaling or clamping
 * are adjusted in copies, which are freed afterwards.
 */
#include "text/applytext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/transformqueries.h"
#include "foundation/sharedobject.h"
#include "graphics/taskcontext.h"
#include "text/frametext.h"
#include "text/runpasses.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textdraw.h"
#include "textengine/textlayout.h"

namespace text {

using document::CSymbol;
using textengine::ParagraphRecord;

namespace {

// The distance from 1.0 to the next larger double, so Scaled ignores only a difference of the last
// rounding step.
constexpr double kScaleEpsilon = 2.220446049250313e-16;

// The old bounds are copied first because into is both an operand and the destination of the
// union.
void Unite(geometry::BoundsL& into, const geometry::BoundsL& add) {
  const geometry::BoundsL was = into;
  geometry::UnionBounds(was, add, into);
}

// Zero counts as unscaled too, since the callers divide by the factor when this is true.
bool Scaled(double s) {
  return std::fabs(s - 1.0) > kScaleEpsilon && s != 0.0;
}

// Clamping comes before the cast because converting an out-of-range double to int32_t is
// undefined: 3e9 becomes 2147483647, and -2.7 becomes -2.
int32_t Truncated(double v) {
  return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// The text block of a text symbol, as the text layer's (a block is never copied on write).
CTextBlock* BlockOf(const CSymbol* symbol) {
  return const_cast<CTextBlock*>(AsTextBlock(document::GetSymbolTextBlock(symbol)));
}

// The common pattern: the change on the head of the symbol's chain, which a reference keeps
// alive meanwhile, then the symbol marked modified.
template <class Change>
bool ChangeHead(const CSymbol* symbol, Change change) {
  CTextBlock* block =
      symbol && symbol->Type() == document::SYMTYPE_TEXT ? BlockOf(symbol) : nullptr;
  // False tells the caller that nothing was touched: the symbol is null, is not a text symbol, or
  // has no text block.
  if (!block) return false;
  block->TakeStoredText();
  CTextBlock& head = ChainHeadOf(*block);
  const foundation::SharedRef<document::CTextBlock> hold(&head);
  change(head);
  const_cast<CSymbol*>(symbol)->MarkModified();
  return true;
}

// Runs that could not all take a font or style: the listener learns what is in effect, and
// the text loses its drop cap.
void DropCapFailed(textengine::CTextLayout* layout, TextRecord& record) {
  (void)NotifyTextAttributes(layout, record);
  if (record.style) textengine::SetStyleFont(nullptr, *record.style);
}

// Only frame text that is not plain grows, and only if the caller did not forbid it.
void Grow(textengine::CTextLayout* layout, bool noGrow, TextRecord& record) {
  if (!noGrow && !record.plain && IsFrameText(&record)) GrowFrameToFitText(layout, record);
}

// A picture of a box and a text (a length label): the box fits the text's bounds again.
void RefitLabelBox(const CSymbol* symbol) {
  // Takes the first text child and the first group child and gives the group a new rectangle
  // computed from the text. If either is missing, or there is no render context to measure with,
  // the box stays as it is.
  auto* picture = dynamic_cast<document::CMetafileSymbol*>(const_cast<CSymbol*>(symbol));
  if (!picture) return;
  document::SymbolList& children = picture->EditChildren();
  CTextBlock* text = nullptr;
  document::CGroupSymbol* box = nullptr;
  for (auto at = children.GetHeadPosition(); at; at = document::SymbolList::Next(at)) {
    const CSymbol* child = document::SymbolList::GetAt(at);
    if (!text && child && child->Type() == document::SYMTYPE_TEXT) text = BlockOf(child);
    if (!box && child && child->Type() == document::SYMTYPE_GROUP)
      box = dynamic_cast<document::CGroupSymbol*>(document::SymbolList::RefAt(at).Mutable());
  }
  graphics::CRenderContext* ctx = graphics::GetTaskRenderContext();
  if (!text || !box || !ctx) return;
  geometry::BoundsL bounds;
  ComputeTextBounds(*ctx, *text, 0, 0, bounds);
  // Empty bounds would collapse the box, so it keeps its old shape.
  if (geometry::IsRectEmptyL(bounds)) return;
  if (auto* rect = foundation::TryNewShared<document::CRectShape>(bounds, 0)) box->SetShape(rect);
  picture->MarkModified();
}

}  // namespace

// Copies from given to p only the fields whose mask bits are set; the others keep their values in
// p.
void ChangeParagraphByMask(const ParagraphRecord& given, uint16_t m, bool frameText,
                           ParagraphRecord& p) {
  // Margins are limited from above only; negative ones pass unchanged.
  const int32_t right = std::min(given.rightMargin, kMaxParagraphMargin);
  const int32_t left = std::min(given.leftMargin, kMaxParagraphMargin);
  // Frame text is placed by its alignment around its anchor: it cannot be justified.
  const int16_t a = given.alignment;
  // An alignment that does not fit is dropped on its own, while the other masked fields still
  // apply.
  const bool alignmentFits = !frameText || a == 0 || a == 1 || a == 2 || a == 4 || a == 5;
  if (m & textengine::PARAMASK_RIGHT_MARGIN) p.rightMargin = right;
  if (m & textengine::PARAMASK_LEFT_MARGIN) p.leftMargin = left;
  if ((m & textengine::PARAMASK_ALIGNMENT) && alignmentFits) p.alignment = a;
  if (m & textengine::PARAMASK_EXTRA) p.extraValue = given.extraValue;
  if (m & textengine::PARAMASK_SPACE_BEFORE) p.spaceBefore = given.spaceBefore;
  if (m & textengine::PARAMASK_SPACE_AFTER) p.spaceAfter = given.spaceAfter;
  if (m & textengine::PARAMASK_LEADING) p.leading = std::max(given.leading, 0);
  if (m & textengine::PARAMASK_ATTACHED_CODE) p.attachedCode = given.attachedCode;
  if (m & textengine::PARAMASK_ATTACHED_A) p.attachedA = given.attachedA;
  if (m & textengine::PARAMASK_ATTACHED_SYMBOL) {
    // The old symbol goes first, so a null attachedSymbol in given clears the one in p. Otherwise
    // p gets a clone of its own and does not share given's symbol. attachedB becomes 15 in both
    // cases and is not taken from given.
    p.attachedSymbol.Release();
    if (given.attachedSymbol)
      p.attachedSymbol.Set(static_cast<document::CSymbol*>(given.attachedSymbol->Clone()));
    p.attachedB = 15;
  }
  if (m & textengine::PARAMASK_TABS)
    (void)textengine::SetParagraphTabs(given.tabs.get(), given.tabs ? given.tabCount : 0, p);
  if (m & textengine::PARAMASK_PARAGRAPH_WORD) p.paragraphWord = given.paragraphWord;
  if (m & textengine::PARAMASK_FIRST_INDENT) p.firstIndent = given.firstIndent;
}

void ChangeFontByMask(const graphics::FontRecord& given, uint16_t m, graphics::FontRecord& f) {
  if (m & textengine::FONTMASK_SIZE) f.height = given.height;
  if (m & textengine::FONTMASK_WIDTH) f.width = given.width;
  if (m & textengine::FONTMASK_WEIGHT) f.weight = given.weight;
  if (m & textengine::FONTMASK_ANGLE) f.angle = given.angle;
  // Replaces one style bit and leaves the rest: with f.style 5, given.style 2 and only the
  // underline bit in the mask, the result is 7.
  const auto bit = [&](uint16_t maskBit, uint16_t styleBit) {
    if (m & maskBit) f.style = uint16_t((f.style & ~styleBit) | (given.style & styleBit));
  };
  bit(textengine::FONTMASK_ITALIC, 1);
  bit(textengine::FONTMASK_UNDERLINE, 2);
  bit(textengine::FONTMASK_STRIKEOUT, 4);
  if (m & textengine::FONTMASK_FACE) {
    std::memcpy(f.faceName, given.faceName, sizeof f.faceName);
    // The copy takes the whole array, so the last byte is forced to zero to keep the name
    // terminated even if the source fills it. The font class travels with the face name under the
    // same mask bit.
    f.faceName[sizeof f.faceName - 1] = '\0';
    f.fontClass = given.fontClass;
  }
  if (m & textengine::FONTMASK_CHARSET) f.charSet = given.charSet;
}

// Changes the record first, then the runs if withRuns is set, and grows the frame last, when both
// hold the new values. A record without a paragraph leaves its runs alone as well, unlike the font
// and style versions, which still change the runs.
void ApplyParagraphToTextRecord(textengine::CTextLayout* layout, const ParagraphRecord& given,
                                const uint16_t* mask, bool noGrow, TextRecord& r, bool withRuns) {
  if (r.paragraph) {
    const uint16_t m = mask ? *mask : 0xFFFF;
    ChangeParagraphByMask(given, m, IsFrameText(&r), *r.paragraph);
    if (withRuns) {
      // The runs take the clamped margins as the record did.
      ParagraphRecord clamped;
      textengine::CopyParagraphRecord(clamped, given);
      clamped.rightMargin = std::min(given.rightMargin, kMaxParagraphMargin);
      clamped.leftMargin = std::min(given.leftMargin, kMaxParagraphMargin);
      (void)ApplyParagraphToSelectionRuns(layout, clamped, mask, r);
      // This copy is released by hand, so an early return added above must free it too.
      textengine::FreeParagraphRecord(clamped);
    }
  }
  Grow(layout, noGrow, r);
}

void ApplyFontToTextRecord(textengine::CTextLayout* layout, const graphics::FontRecord& given,
                           const uint16_t* mask, bool noGrow, TextRecord& r, bool withRuns) {
  if (r.font) ChangeFontByMask(given, mask ? *mask : 0xFFFF, *r.font);
  // A failure counts only when runs were asked for; the change already made to the record's font
  // stays.
  if (withRuns && !ApplyFontToSelectionRuns(layout, given, mask, r)) DropCapFailed(layout, r);
  Grow(layout, noGrow, r);
}

void ApplyStyleToTextRecord(textengine::CTextLayout* layout,
                            const textengine::TextStyleRecord& given, const uint16_t* mask,
                            bool noGrow, TextRecord& r, bool withRuns) {
  if (r.style) {
    // Without a mask the whole style is replaced, and the old drop cap font is freed before the
    // copy overwrites it. given must therefore not be the record's own style.
    if (!mask) {
      textengine::FreeTextStyleFont(*r.style);
      textengine::CopyTextStyle(given, *r.style);
    } else {
      const uint16_t m = *mask;
      if (m & textengine::STYLEMASK_FLAGS) r.style->flags = given.flags;
      if (m & textengine::STYLEMASK_WORD_SPACING) r.style->wordSpacing = given.wordSpacing;
      if (m & textengine::STYLEMASK_TRACKING) r.style->tracking = given.tracking;
      if (m & textengine::STYLEMASK_VALUE16) r.style->value16 = given.value16;
      if (m & textengine::STYLEMASK_DROP_CAP)
        textengine::SetStyleFont(given.dropCapFont.get(), *r.style);
    }
  }
  if (withRuns && !ApplyStyleToSelectionRuns(layout, given, mask, r)) DropCapFailed(layout, r);
  Grow(layout, noGrow, r);
}

// A null font leaves the record without one; ApplyFontToTextRecord then changes only the runs.
void SetTextRecordFont(textengine::CTextLayout* layout, const graphics::FontRecord* font,
                       TextRecord& record) {
  (void)layout;
  record.font = font ? textengine::DuplicateFontRecord(*font) : nullptr;
}

// The head's layout and record are used whichever member of the chain is passed in.
void ApplyChainParagraph(const ParagraphRecord& paragraph, const uint16_t* mask, bool noGrow,
                         CTextBlock& block, bool withRuns) {
  CTextBlock& head = ChainHeadOf(block);
  ApplyParagraphToTextRecord(head.Layout(), paragraph, mask, noGrow, head.Record(), withRuns);
}

void ApplyChainFont(const graphics::FontRecord& font, const uint16_t* mask, bool noGrow,
                    CTextBlock& block, bool withRuns) {
  CTextBlock& head = ChainHeadOf(block);
  ApplyFontToTextRecord(head.Layout(), font, mask, noGrow, head.Record(), withRuns);
}

// withRuns comes before noGrow and block comes last, unlike in ApplyChainParagraph and
// ApplyChainFont. Both flags are bool, so swapping them compiles without an error.
void ApplyTextStyle(const textengine::TextStyleRecord& style, const uint16_t* mask, bool withRuns,
                    bool noGrow, CTextBlock& block) {
  // A block without a layout gets one built before the style is applied; the paragraph and font
  // versions take the head's layout as they find it.
  if (!block.Layout()) (void)BuildTextLayout(block);
  CTextBlock& head = ChainHeadOf(block);
  ApplyStyleToTextRecord(head.Layout(), style, mask, noGrow, head.Record(), withRuns);
}

// Returns 1 whether or not anything changed, so the result does not tell if the symbol had text.
int16_t ApplyTextStyleToSymbol(const StyleApply& data, const CSymbol* symbol) {
  if (!data.style) return 1;
  (void)ChangeHead(symbol, [&](CTextBlock& head) {
    textengine::TextStyleRecord copy;
    textengine::CopyTextStyle(*data.style, copy);
    uint16_t mask = data.mask;
    const TextRecord& r = head.Record();
    // Frame text and path text take no drop cap, so that bit is removed from a local mask and the
    // rest of the style still applies.
    if (IsFrameText(&r) || IsPathText(&r)) mask &= uint16_t(~textengine::STYLEMASK_DROP_CAP);
    ApplyTextStyle(copy, &mask, true, true, head);
    textengine::FreeTextStyleFont(copy);
  });
  return 1;
}

int16_t ApplyAttributeToSymbolText(uint32_t flags, const graphics::CLineStyle* outlineStyle,
                                   const CSymbol* symbol) {
  if (ChangeHead(symbol,
                 [&](CTextBlock& head) { (void)SetChainAttributeRef4(outlineStyle, head); })) {
    auto* own = const_cast<CSymbol*>(symbol);
    constexpr uint16_t kTaken = 0x0808;
    // Two override bits, 0x0800 and 0x0008, are taken from the upper half of flags, and the others
    // stay. With overrides 0x0009 and flags 0x08000000, the result is 0x0801.
    own->SetAttrOverrides(uint16_t((own->AttrOverrides() & ~kTaken) | ((flags >> 16) & kTaken)));
  }
  return 1;
}

// out is written only on success, as 0, and the return value is 1 either way. The caller must set
// out beforehand to be able to see that nothing changed.
int16_t SetSelectedTextAlignment(int16_t& out, const CSymbol* symbol, int16_t alignment) {
  if (ChangeHead(symbol, [&](CTextBlock& head) { SetTextAlignment(alignment, head); })) out = 0;
  return 1;
}

int16_t SetSelectedTextHyphenation(int16_t& out, const CSymbol* symbol, int16_t on) {
  if (ChangeHead(symbol, [&](CTextBlock& head) { head.Record().hyphenation = on; })) out = 0;
  return 1;
}

// Reports through out as SetSelectedTextAlignment does, leaving it alone when there is no
// paragraph or no text.
int16_t ApplyParagraphToSymbol(int16_t& out, const CSymbol* symbol, const ParagraphApply& data) {
  if (!data.paragraph) return 1;
  const bool changed = ChangeHead(symbol, [&](CTextBlock& head) {
    ParagraphRecord copy;
    textengine::CopyParagraphRecord(copy, *data.paragraph);
    uint16_t mask = data.mask;
    const double s = document::GetObjectScaleFactor(symbol);
    // Leading is divided by the symbol's scale so that it has the requested size once scaled: 100
    // at scale 2 is stored as 50.
    if (Scaled(s)) copy.leading = Truncated(double(copy.leading) / s);
    // Frame text keeps its own leading, so the bit is cleared before the record and the runs see
    // the mask.
    if (IsFrameText(&head.Record())) mask &= uint16_t(~textengine::PARAMASK_LEADING);
    ApplyChainParagraph(copy, &mask, false, head, true);
    textengine::FreeParagraphRecord(copy);
    // Pruning waits until the runs have taken their new values.
    PruneRunList(head.Layout(), head.Record());
  });
  if (changed) out = 0;
  return 1;
}

// Returns 1 if the symbol, or for a picture at least one child, took the font, and 0 otherwise.
int16_t ApplyFontToSymbol(const CSymbol* symbol, const FontApply& data) {
  if (!symbol || !data.font) return 0;
  switch (symbol->Type()) {
    case document::SYMTYPE_TEXT:
      return ChangeHead(symbol,
                        [&](CTextBlock& head) {
                          graphics::FontRecord copy = *data.font;
                          const double s = document::GetObjectScaleFactor(symbol);
                          // Bit 0 of flags asks for the height to be corrected for the symbol's
                          // scale. Adding half the scale before dividing rounds a positive height
                          // to the nearest unit: 25 at scale 2 gives (25 + 1) / 2 = 13.
                          if ((data.flags & 1) && Scaled(s))
                            copy.height = Truncated((double(copy.height) + 0.5 * s) / s);
                          ApplyChainFont(copy, &data.mask, false, head, true);
                          PruneRunList(head.Layout(), head.Record());
                        })
                 ? 1
                 : 0;
    case document::SYMTYPE_METAFILE: {
      const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(symbol);
      if (!picture) return 0;
      // Every child is visited even after one has succeeded, and pictures inside pictures are
      // reached by the recursion.
      int16_t any = 0;
      for (auto at = picture->Children().GetHeadPosition(); at; at = document::SymbolList::Next(at))
        any = int16_t(ApplyFontToSymbol(document::SymbolList::GetAt(at), data) | any);
      // The text may have a new size now, so the box is fitted only after all children have been
      // changed.
      RefitLabelBox(symbol);
      return any;
    }
    case document::SYMTYPE_DIMENSION:
      // A dimension takes the font as an attribute of its own; the mask and flags in data play no
      // part here, and the result is 1.
      const_cast<CSymbol*>(symbol)->SetAttr5(data.font, 0x40000000u);
      return 1;
    default:
      return 0;
  }
}

// Follows the same path as ApplyFontToSymbol, with the same meaning of the result, except that a
// dimension hands the background to its text symbol.
int16_t ApplyBackgroundToSymbol(const CSymbol* symbol, const graphics::CInteriorFill* background) {
  if (!symbol) return 0;
  switch (symbol->Type()) {
    case document::SYMTYPE_TEXT:
      return ChangeHead(symbol,
                        [&](CTextBlock& head) {
                          (void)SetChainBackground(background, head);
                          PruneRunList(head.Layout(), head.Record());
                        })
                 ? 1
                 : 0;
    case document::SYMTYPE_METAFILE: {
      const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(symbol);
      if (!picture) return 0;
      int16_t any = 0;
      for (auto at = picture->Children().GetHeadPosition(); at; at = document::SymbolList::Next(at))
        any = int16_t(ApplyBackgroundToSymbol(document::SymbolList::GetAt(at), background) | any);
      RefitLabelBox(symbol);
      return any;
    }
    case document::SYMTYPE_DIMENSION: {
      const auto* dimension = dynamic_cast<const document::CDimensionSymbol*>(symbol);
      // A dimension without text has nothing to take the background and reports 0.
      return dimension && dimension->Text() ? ApplyBackgroundToSymbol(dimension->Text(), background)
                                            : 0;
    }
    default:
      return 0;
  }
}

// Gathers two unions: symbols covers just the symbols passed in, while frames also covers the
// owners of all blocks chained to them. A null symbol is not counted.
int16_t AddChainBoundsToSelection(SelectionBounds& bounds, const CSymbol* symbol) {
  if (!symbol) return 1;
  ++bounds.count;
  Unite(bounds.symbols, symbol->GetBounds());
  const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol));
  const TextChainCell* cell = block ? block->ChainCell() : nullptr;
  // Text outside a chain, and a symbol without text, adds its own bounds to frames, so frames
  // covers it too.
  if (!cell) {
    Unite(bounds.frames, symbol->GetBounds());
    return 1;
  }
  uint32_t at = 0;
  // ChainHead sets the position in at and ChainNext moves it on, so both calls must share the
  // variable. Members without an owner add nothing.
  for (const CTextBlock* member = ChainHead(&at, cell); member; member = ChainNext(at, cell)) {
    if (const CSymbol* owner = member->Owner()) Unite(bounds.frames, owner->GetBounds());
  }
  return 1;
}

int16_t DeleteSelectedSymbol(document::SymbolList& undoList, document::SymbolList::Position before,
                             document::SymbolList& layer, const CSymbol* symbol,
                             geometry::BoundsL& repaint) {
  if (!symbol) return 1;
  // The symbol is still used after it leaves the lists' care, so this reference keeps it alive to
  // the end of the function.
  const foundation::SharedRef<CSymbol> hold(const_cast<CSymbol*>(symbol));
  (void)undoList.InsertSharedInList(before, symbol);
  // Only a block that is in a chain needs unlinking, and the extra reference keeps it alive while
  // the chain lets go of it.
  if (CTextBlock* block = BlockOf(symbol); block && block->ChainCell()) {
    const foundation::SharedRef<document::CTextBlock> keep(block);
    UnlinkTextBlock(*block);
  }
  // The bounds are read after the unlinking and before the symbol leaves the layer, and are added
  // to what repaint already covers.
  Unite(repaint, symbol->GetBounds());
  layer.RemoveAt(layer.Find(symbol));
  return 1;
}

// Takes the text of each deleted symbol out of its chain again. Symbols without text or outside a
// chain are passed over, and out becomes 0 only if at least one block was unlinked.
int16_t RedoDeleteUnlinkText(int16_t& out, const document::SymbolList& deleted) {
  for (auto at = deleted.GetHeadPosition(); at; at = document::SymbolList::Next(at)) {
    CTextBlock* block = BlockOf(document::SymbolList::GetAt(at));
    if (!block || !block->ChainCell()) continue;
    const foundation::SharedRef<document::CTextBlock> keep(block);
    UnlinkTextBlock(*block);
    out = 0;
  }
  return 1;
}

}  // namespace text
