// The undo records of symbol edits: records that hold the state of one symbol, or one position
// in a layer's symbol list, and exchange it with the drawing when the history undoes or redoes
// them. A symbol's state is captured as the symbol itself (edits replace a symbol by a private
// copy before they change it, so the record keeps the unchanged object), or as a copy for text
// and for linked symbols, or, for text continued in other text symbols, as the text
// subsystem's state of the whole chain.
//
// Positions are kept as indices from the head of the list rather than as nodes: removing a
// symbol frees its node and undoing the removal makes a new one, so a node kept by an earlier
// record would no longer exist. Undo and redo take the records in order, so an index always
// names the position the record was made for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/selection.h"
#include "document/undohistory.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "graphics/colorrecord.h"

namespace document {

// One text symbol of a chain of linked text: its position, its saved state and whether the
// recorded edit added it (then the item inserts and removes it; otherwise it exchanges it).
struct LinkedTextUndoItem {
  SymbolList* list = nullptr;
  int32_t index = 0;
  foundation::SharedRef<CSymbol> symbol;
  int16_t present = 0;
  const CSymbol* source = nullptr;  // the symbol the item was made for, not held
};

// The state of a chain of linked text, built by the text subsystem and shared by the clones of
// one record (its count is theirs). Every restore inverts the direction of the next.
struct LinkedTextUndoState : foundation::CSharedObject {
  [[nodiscard]] CSharedObject* Clone() const override { return nullptr; }

  int16_t forward = 0;
  // Another state already covered the same chain when this one was built: it restores nothing.
  int16_t covered = 0;
  std::vector<LinkedTextUndoItem> items;
};

// The layout watch a view may keep: shape symbols whose property 118 is set, and text symbols
// whose text continues elsewhere, that undo put back.
struct SelectionWatch {
  int16_t changed = 0;
  SymbolList shapes;
  SymbolList texts;
};
int16_t WatchSymbol(SelectionWatch* watch, const CSymbol* symbol);
int16_t UnwatchSymbol(SelectionWatch* watch, const CSymbol* symbol);

// The base of the records that hold one symbol's state.
class CUndoSymbolRef : public CUndoRecord {
 public:
  ~CUndoSymbolRef() override;

  const CSymbol* Symbol() const { return symbol.Get(); }
  // False when a copy the capture needed could not be made: the record is not stored.
  bool Captured() const { return !m_captureFailed; }
  const LinkedTextUndoState* TextState() const { return textState.Get(); }

  foundation::SharedRef<CSymbol> symbol;
  // Shared by design between the clones of one record; restores change it.
  foundation::CountedRef<LinkedTextUndoState> textState;

 protected:
  explicit CUndoSymbolRef(uint16_t nameId) : CUndoRecord(nameId) {}
  // Captures the symbol's state (forward 1, added 0).
  CUndoSymbolRef(const CSymbol* symbol, uint16_t nameId);
  CUndoSymbolRef(const CUndoSymbolRef& other) = default;

  // A copy the capture needed could not be made: the record is not to be stored.
  bool m_captureFailed = false;

  friend bool CaptureSymbol(const CSymbol* symbol, int16_t forward, int16_t added,
                            CUndoSymbolRef& record);
};

// Saves the symbol's state in the record (see the file comment); false when a copy it needed
// could not be made (the record then keeps what it held).
bool CaptureSymbol(const CSymbol* symbol, int16_t forward, int16_t added, CUndoSymbolRef& record);
// Watches the record's symbol when the active view keeps a watch, then releases it.
void ReleaseRecordSymbol(CUndoSymbolRef& record);
// Restores a chain of linked text and inverts the direction of the next restore.
void RestoreLinkedText(LinkedTextUndoState& state);

// The exchange of the symbol at one position of a layer list.
class CUndoSymbolSwap : public CUndoSymbolRef {
 public:
  CUndoSymbolSwap(SymbolList* list, int32_t index, const CSymbol* symbol, uint16_t nameId);
  CUndoSymbolSwap(SymbolList* list, SymbolNode* node, const CSymbol* symbol, uint16_t nameId);
  CUndoSymbolSwap(const CUndoSymbolSwap&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 24; }
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

  SymbolList* list;
  int32_t index;
};

// The exchange, and with pairInserted the symbol leaving the position also placed just before
// it (redo) and taken out again (undo).
class CUndoSymbolSwapPair : public CUndoSymbolSwap {
 public:
  CUndoSymbolSwapPair(SymbolList* list, int32_t index, const CSymbol* symbol, int16_t pairInserted,
                      uint16_t nameId);
  CUndoSymbolSwapPair(const CUndoSymbolSwapPair&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 26; }
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

  int16_t pairInserted;
};

// The insertion and removal of the symbol at a position: undo and redo toggle between the two.
// Made with added 1 for a symbol just inserted (nothing is captured: undo takes it out again),
// with 0 for one about to be removed (it is captured).
class CUndoListPos : public CUndoSymbolRef {
 public:
  CUndoListPos(int16_t added, SymbolList* list, int32_t index, uint16_t nameId);
  CUndoListPos(const CUndoListPos&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 24; }
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

  SymbolList* list;
  int32_t index;
  int16_t textAdded = 0;
};

// Exchanges the symbol in node's position with the record's state.
int16_t SwapSymbolInNode(CSelection* selection, CUndoSymbolSwap& record);
// Inserts or removes the record's symbol at its position.
int16_t ToggleListPosition(CSelection* selection, CUndoListPos& record);

// The exchange of the transform of the symbol at a position (SwapSymbolTransform): Undo and
// Redo are the same exchange, which is its own inverse.
class CUndoTransform : public CUndoRecord {
 public:
  // Clone gives null when the transform's mesh warps could not be copied.
  CUndoTransform(SymbolList* list, int32_t index, const geometry::TransformRecord& transform,
                 uint16_t nameId);
  CUndoTransform(const CUndoTransform& other);

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 70; }
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

  SymbolList* list;
  int32_t index;
  geometry::TransformRecord transform;

 protected:
  bool m_valid = true;
};

// The same exchange under the name of the transformation commands, with the symbol's bounds
// exchanged beside the transform (SwapSymbolTransformAndBounds).
class CUndoTransformBounds : public CUndoTransform {
 public:
  CUndoTransformBounds(SymbolList* list, int32_t index, const geometry::TransformRecord& transform,
                       const geometry::BoundsL& bounds);
  CUndoTransformBounds(const CUndoTransformBounds&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 86; }
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

  geometry::BoundsL bounds;
};

// The symbol at the record's position made private (the old one's area repainted), its
// transform and the record's exchanged, the node holding the private symbol, which is
// selected again in the selection (when given). 0, nothing changed, without a symbol there or
// when memory runs out.
int16_t SwapSymbolTransform(CSelection* selection, CUndoTransform& record);
// The same without the repaint of the old area, and with the record's bounds and the
// symbol's bounds exchanged too: the symbol is marked changed, so that it measures anew.
int16_t SwapSymbolTransformAndBounds(CSelection* selection, CUndoTransformBounds& record);

// The exchange of a symbol's transform in place, for a symbol that only its editor changes.
class CUndoSymbolTransform : public CUndoRecord {
 public:
  CUndoSymbolTransform(CSymbol* symbol, int32_t value, const geometry::TransformRecord& transform,
                       uint16_t nameId);
  CUndoSymbolTransform(const CUndoSymbolTransform& other);

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 86; }
  int16_t Redo(CSelection* selection) override { return Exchange(selection); }
  int16_t Undo(CSelection* selection) override { return Exchange(selection); }

  foundation::SharedRef<CSymbol> symbol;
  int32_t value;
  geometry::TransformRecord transform;

 private:
  int16_t Exchange(CSelection* selection);
  CSymbol* m_target;
  bool m_valid = true;
};

// The exchange of a line symbol's two end points and transform (SwapLineGeometry), recorded
// when an end of the one selected line is dragged: Undo and Redo are the same exchange. The
// points are the line shape's own (before the transform). The record keeps its reference on
// the symbol; the exchange repaints the symbol's old and new area and marks the selection
// changed, so that its bounds are taken again.
class CUndoLineGeometry : public CUndoRecord {
 public:
  CUndoLineGeometry(CSymbol* symbol, geometry::PointL start, geometry::PointL end,
                    const geometry::TransformRecord& transform, uint16_t nameId);
  CUndoLineGeometry(const CUndoLineGeometry& other);

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 84; }
  int16_t Redo(CSelection* selection) override { return SwapLineGeometry(selection); }
  int16_t Undo(CSelection* selection) override { return SwapLineGeometry(selection); }

  foundation::SharedRef<CSymbol> symbol;
  geometry::PointL points[2];
  geometry::TransformRecord transform;

 private:
  int16_t SwapLineGeometry(CSelection* selection);
  CSymbol* m_target;
  bool m_valid = true;
};

// A move of one symbol in its layer list: the edit moved it from oldIndex to newIndex; Undo
// puts it back at oldIndex, Redo at newIndex again. The record holds the symbol itself (a
// counted reference, so that no other object can take its address), never the list node
// that held it: other records free and make nodes as they replay, but each finds the symbol
// where the steps before it left it. A record made without a symbol, or whose symbol the list
// no longer holds (a replayed record put a private copy in its place), moves whatever stands
// at the index it moves from.
class CUndoReorder : public CUndoRecord {
 public:
  CUndoReorder(SymbolList* list, const CSymbol* symbol, int32_t oldIndex, int32_t newIndex,
               uint16_t nameId);
  CUndoReorder(const CUndoReorder&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 20; }
  // Nothing happens when the two indices are equal (1).
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

  SymbolList* list;
  foundation::SharedRef<CSymbol> symbol;
  int32_t oldIndex;
  int32_t newIndex;
};

// Moves the record's symbol so that it stands at index to of the record's list (taken within
// the list), and selects it in the selection (when given), which keeps its layer order.
// Without the record's symbol in the list the symbol at index from (taken within the list) is
// moved. 0, changing nothing, when the list is empty; 1 otherwise.
int16_t MoveListEntry(CSelection* selection, int32_t from, int32_t to, CUndoReorder& record);

// Moves the symbol at from so that it stands at index to (both taken within the list); false
// when the list has no symbol at from.
bool MoveSymbolInList(SymbolList& list, int32_t from, int32_t to);

// The record of one symbol under Group Edit: a swap of its position and a removal record of the
// same position. Undo and redo both fail, so that a walk that meets it stops; the group-edit
// command replaces its step by one of the two (PickGroupEditRecord).
class CUndoGroupEdit : public CUndoRecord {
 public:
  CUndoGroupEdit(SymbolList* list, int32_t index, const CSymbol* symbol);
  CUndoGroupEdit(const CUndoGroupEdit&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 56; }
  int16_t Redo(CSelection*) override { return 0; }
  int16_t Undo(CSelection*) override { return 0; }

  CUndoSymbolSwap swap;
  CUndoListPos position;
};

// The callback of CollapseLastStep for Group Edit: a clone of the swap embedded in the step's
// first record when both values are 0, of its list position otherwise; null when the first
// record is no group-edit record or the clone fails.
std::unique_ptr<CUndoRecord> PickGroupEditRecord(const CUndoRecord& first, const CUndoRecord& last,
                                                 int16_t value, int16_t value2);

// A change of the colours or the transparent background of a one-bit bitmap symbol's image:
// the symbol's position, and the colours and flag it had before the change (after an undo,
// the ones it had after it). Undo and redo are the same exchange.
class CUndoBitmapColors : public CUndoRecord {
 public:
  CUndoBitmapColors(SymbolList* list, int32_t index, const graphics::ColorSpec& foreground,
                    const graphics::ColorSpec& background, int16_t transparent, uint16_t nameId);
  CUndoBitmapColors(const CUndoBitmapColors&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 34; }
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;

  SymbolList* list;
  int32_t index;
  graphics::ColorSpec foreground;
  graphics::ColorSpec background;
  int16_t transparent;
};

// The exchange: the symbol at the record's position and its image made private, then its
// background, its foreground and its flag each exchanged with the record's where they differ;
// the area repainted and the symbol selected again. 0, nothing changed, when the position holds
// no bitmap symbol or a private copy cannot be made.
int16_t SwapBitmapColors(CSelection* selection, CUndoBitmapColors& record);
// One record of the current colours and flag of every selected bitmap symbol, added to the
// active history under the text id. 1; 0 when a record could not be added.
int16_t RecordBitmapColorUndo(CSelection& selection, uint16_t textId);

// The symbol at index of the list; null past its end.
inline SymbolNode* NodeAtIndex(const SymbolList* list, int32_t index) {
  return list && index >= 0 ? list->FindIndex(static_cast<uint32_t>(index)) : nullptr;
}

}  // namespace document
