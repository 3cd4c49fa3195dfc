// The summary of the selection's state that the menus, ribbons and toolbox buttons enable
// themselves from: a visit of every selected symbol gathers which operations they refuse,
// whether they can be connected, joined or flowed as text, whether they share one layer and
// what kind they are, and the tool's rebuild publishes it in SelectionContext.
#pragma once

#include <cstdint>

namespace document {
class CSelection;
class CSymbol;
}  // namespace document

namespace framework {

class CSelectionContext;

// The published selection state bits.
enum : uint16_t {
  SELSUMMARY_HAS_WATCH = 0x0004,      // a selected shape symbol carries property 118
  SELSUMMARY_LACKS_WATCH = 0x0008,    // a selected shape symbol carries none
  SELSUMMARY_LINKED_TEXT = 0x0040,    // a selected text's block is linked
  SELSUMMARY_UNLINKED_TEXT = 0x0080,  // a selected text's block has no link
  SELSUMMARY_ALL_EDITABLE = 0x0100,
  SELSUMMARY_CONNECTABLE = 0x0200,
  SELSUMMARY_NO_COMMON_LAYER = 0x0400,
  SELSUMMARY_FLOWABLE = 0x0800,  // the texts can flow into one another
};

// The kind code of a symbol (shapes by their shape, pictures by their kind; see the source).
int32_t GetSymbolKindCode(const document::CSymbol* symbol);

struct SelectionSummary {
  uint32_t capabilities = 0;
  bool allEditable = true;
  bool connectable = true;
  bool hasWatch = false;
  bool lacksWatch = false;
  bool linkedText = false;
  bool unlinkedText = false;
  bool lastShapeClosed = false;
  bool textSeen = false;
  bool severalTexts = false;
  bool unflowableText = false;
  int32_t commonChain = 0;
  // The first symbol's layer (index + 1), 0 once a symbol of another layer was visited.
  int32_t commonLayer = 0;
  bool first = true;
  uint32_t count = 0;
  const document::CSymbol* single = nullptr;
  // The kind code the symbols agree on, 1 when they differ, 0 before the first.
  int16_t kind = 0;
};

// Adds one selected symbol of the layer (its index in the page) to the summary.
void AccumulateSelectionSummary(SelectionSummary& summary, const document::CSymbol* symbol,
                                int32_t layer);
// The summary of every symbol of the selection (none for null).
SelectionSummary SummariseSelection(document::CSelection* selection);
// The published bits of a finished summary (connectable decided from what was selected).
uint16_t SelectionSummaryBits(const SelectionSummary& summary);
// Publishes the summary in the context: the capability flags and each bit that changed are
// announced; bit 0 of the guide settings flags follows whether anything is selected.
void PublishSelectionSummary(CSelectionContext& context, const SelectionSummary& summary);

}  // namespace framework
