// Linked symbols: two symbols whose link lists hold each other, so that they behave as one
// unit. A linked symbol is never cloned (every holder keeps pointing at the same object), and
// deleting, moving or undoing one side takes the other into account. The program links a line
// with the label that the line tool's dimensioning mode attaches to it: the line is a shape
// symbol of a straight line, the label a picture holding the text of the measurement, whose
// children carry the locked property so that they are not selected on their own.
#pragma once

#include <cstdint>
#include <memory>

#include "document/selection.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "foundation/sharedobject.h"

namespace document {

class CViewRecord;

// Inserts symbol into the layer list after position (at the tail without one; without a
// list, into the view's current layer). With a name id the insertion is recorded for undo
// (a list position of the new node) in the active history. The symbol's area is repainted in
// the view. When line is a line symbol the two are linked both ways. The new node; null, and
// nothing changed, when memory runs out or there is no list.
SymbolNode* InsertSymbolInLayer(CSymbol* line, CSymbol* symbol, SymbolList* list,
                                SymbolNode* position, uint16_t nameId, CViewRecord* view);
// Takes other out of the symbol's links (the links flag is the caller's to update).
void RemoveLink(const CSymbol* other, CSymbol* symbol);
// Unlinks a line and its label, given in either order; the label's children lose their
// locked mark.
void UnlinkPair(CSymbol* symbol, CSymbol* other);
// A symbol with exactly one link loses it (a label's children their marks too); the partner
// keeps its own link.
void RemoveLinksOfSymbol(CSymbol* symbol);
// Makes each child of the label private and clears its locked property.
void ClearLabelMarks(CSymbol* label);
// A shape symbol of a straight line with exactly one link (and with checkPartner, whose
// partner is a linked label); a picture with exactly one link (and with checkPartner, whose
// partner is a linked line).
bool IsLinkedLine(const CSymbol* symbol, bool checkPartner);
bool IsLinkedLabel(const CSymbol* symbol, bool checkPartner);
// The first symbol of the links (the partner of a line or label), or null.
const CSymbol* LinkPartner(const CSymbol* symbol);
// The link walk's callback that stops at once: ForEachChild then gives the first link.
int16_t StopAtFirstLink(const CSymbol* linked, int16_t value, int16_t value2);
// For a symbol with links: the links flag set when the walk with the callback stops at a link,
// cleared otherwise. A symbol without links is left alone.
void UpdateLinkFlag(CSymbol::ChildCallback callback, CSymbol* symbol);
// Lets go of one holder's reference to a symbol. A line and its label hold each other by
// count: when nothing but their links to each other would hold the pair any more, they let go
// of each other first, so that both go. A pair something else still holds keeps its links.
void ReleaseLinkedRef(foundation::SharedRef<CSymbol>& held);
// Set whenever InsertSymbolInLayer linked two symbols; the owner of the links clears it.
bool LinksChanged();
void SetLinksChanged(bool changed);

// The one mutable door to a linked symbol found through another's links: linked symbols are
// changed in place, since every holder must see the object its partner points at.
inline CSymbol* LinkedForChange(const CSymbol* linked) {
  return const_cast<CSymbol*>(linked);
}

// The tie of a line and its label as an undo step's record: Undo unties the two, Redo ties
// them again. A record of an untying (tied false) works the other way round. The record holds
// both while it lives.
class CUndoSymbolTie : public CUndoRecord {
 public:
  CUndoSymbolTie(const CSymbol* line, const CSymbol* label, uint16_t nameId, bool tied = true);
  CUndoSymbolTie(const CUndoSymbolTie&) = default;
  ~CUndoSymbolTie() override;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 16; }
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

 private:
  int16_t Tie(bool tie);

  foundation::SharedRef<CSymbol> m_line;
  foundation::SharedRef<CSymbol> m_label;
  bool m_tied = true;
};

}  // namespace document
