// Attribute changes applied to whole texts and to every selected text symbol: the setters of
// a text record with their change masks, the chain's forms of them (a linked text changes at
// its head), and the per-symbol operations of the selection walks.
//
// The setters change the text record, from which new text takes its attributes; the runs of
// composed text keep theirs until the run passes take them over.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "document/symbol.h"
#include "geometry/bounds.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "text/textrecord.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"

namespace textengine {
class CTextLayout;
}

namespace text {

class CTextBlock;

// Margins beyond this are taken as it.
inline constexpr int32_t kMaxParagraphMargin = 250000000;

// The fields of the mask into a paragraph or font record: margins clamped, and frame text
// takes only the alignments 0, 1, 2, 4 and 5.
void ChangeParagraphByMask(const textengine::ParagraphRecord& given, uint16_t mask, bool frameText,
                           textengine::ParagraphRecord& paragraph);
void ChangeFontByMask(const graphics::FontRecord& given, uint16_t mask, graphics::FontRecord& font);
// The fields of the mask (null: all) into the record's paragraph, font or style, and with
// withRuns into every run of the composed text too (text/runpasses.h). A paragraph's margins
// are clamped, and frame text takes only the alignments 0, 1, 2, 4 and 5. When the runs of a
// font or style cannot all take it, the listener is told the attributes in effect and the
// record's style loses its drop cap. Unless noGrow, frame text grows to fit afterwards.
void ApplyParagraphToTextRecord(textengine::CTextLayout* layout,
                                const textengine::ParagraphRecord& paragraph, const uint16_t* mask,
                                bool noGrow, TextRecord& record, bool withRuns = false);
void ApplyFontToTextRecord(textengine::CTextLayout* layout, const graphics::FontRecord& font,
                           const uint16_t* mask, bool noGrow, TextRecord& record,
                           bool withRuns = false);
void ApplyStyleToTextRecord(textengine::CTextLayout* layout,
                            const textengine::TextStyleRecord& style, const uint16_t* mask,
                            bool noGrow, TextRecord& record, bool withRuns = false);
// The record's font becomes a copy of the font (none for null); nothing else changes.
void SetTextRecordFont(textengine::CTextLayout* layout, const graphics::FontRecord* font,
                       TextRecord& record);

// The same on the head of the block's chain (the block itself when not chained).
void ApplyChainParagraph(const textengine::ParagraphRecord& paragraph, const uint16_t* mask,
                         bool noGrow, CTextBlock& block, bool withRuns = false);
void ApplyChainFont(const graphics::FontRecord& font, const uint16_t* mask, bool noGrow,
                    CTextBlock& block, bool withRuns = false);
// The block's layout made when it has none, then the style on the chain's head.
void ApplyTextStyle(const textengine::TextStyleRecord& style, const uint16_t* mask, bool withRuns,
                    bool noGrow, CTextBlock& block);

// A style with its mask on a text symbol's whole text, runs and all (frame and path text take
// no drop cap); its bounds are measured again. 1 (a symbol without text is passed over).
struct StyleApply {
  uint16_t mask = 0;
  const textengine::TextStyleRecord* style = nullptr;
};
int16_t ApplyTextStyleToSymbol(const StyleApply& data, const document::CSymbol* symbol);
// The outline style (attribute 4) on a text symbol's whole text; the symbol takes the override
// bits 0x0808 of the high word of flags. 1.
int16_t ApplyAttributeToSymbolText(uint32_t flags, const graphics::CLineStyle* outlineStyle,
                                   const document::CSymbol* symbol);

// The per-symbol operations of the selection walks: 1 to go on; out becomes 0 when the
// symbol was changed. Other symbols than text are passed over unless said.
int16_t SetSelectedTextAlignment(int16_t& out, const document::CSymbol* symbol, int16_t alignment);
int16_t SetSelectedTextHyphenation(int16_t& out, const document::CSymbol* symbol, int16_t on);
// Each text takes the paragraph, runs and all, with its leading divided by the symbol's scale,
// so that the leading shows as asked; frame text keeps its leading. The runs no longer used
// are pruned.
struct ParagraphApply {
  uint16_t mask = 0;
  const textengine::ParagraphRecord* paragraph = nullptr;
};
int16_t ApplyParagraphToSymbol(int16_t& out, const document::CSymbol* symbol,
                               const ParagraphApply& data);
// The font goes into the runs too. With flag bit 0 the size is divided by the symbol's scale,
// so that the text keeps its apparent size. A picture applies it to its children, a dimension to
// its label.
struct FontApply {
  uint16_t flags = 0;
  uint16_t mask = 0;
  const graphics::FontRecord* font = nullptr;
};
int16_t ApplyFontToSymbol(const document::CSymbol* symbol, const FontApply& data);
int16_t ApplyBackgroundToSymbol(const document::CSymbol* symbol,
                                const graphics::CInteriorFill* background);
// Counts the symbol and adds its bounds; a linked text adds the bounds of every symbol of its
// chain to the frames' bounds.
struct SelectionBounds {
  int16_t count = 0;
  geometry::BoundsL symbols = geometry::kEmptyBounds;
  geometry::BoundsL frames = geometry::kEmptyBounds;
};
int16_t AddChainBoundsToSelection(SelectionBounds& bounds, const document::CSymbol* symbol);
// The symbol goes into the undo list before the position, a linked text leaves its chain, and
// the symbol leaves its layer list (its bounds added to the area to repaint). 1.
int16_t DeleteSelectedSymbol(document::SymbolList& undoList, document::SymbolList::Position before,
                             document::SymbolList& layer, const document::CSymbol* symbol,
                             geometry::BoundsL& repaint);

// Before a deletion is done again: the text of every symbol the deletion's list holds leaves
// the chain an undo linked it into again; out becomes 0 when one did. 1.
int16_t RedoDeleteUnlinkText(int16_t& out, const document::SymbolList& deleted);

}  // namespace text
