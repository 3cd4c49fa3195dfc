// Undo records of changes outside the symbol lists: the exchange of the OLE item an
// embedded-object symbol holds, and the slide sorter's moves and transition changes. The
// item registry, the slides and their transitions belong to the OLE and slide show layers;
// the records reach them through the upcall table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/olesymbol.h"
#include "document/undohistory.h"

namespace document {

// The items of the active document window: an item that leaves a symbol is taken out, one
// that enters it is registered. Kept by the OLE layer (the upcall activeOleItemRegistry).
class COleItemRegistry {
 public:
  virtual ~COleItemRegistry() = default;
  // The registry knows the items in use by their address. 0 for a null item.
  virtual int16_t Take(const COleItem* item) = 0;
  virtual int16_t Register(const COleItem* item) = 0;
};

// The item an embedded-object symbol held before a change: undo and redo swap it with the
// one the symbol holds now. Made while no document window with an item registry is active,
// it holds nothing (and exchanges nothing).
class CUndoOleChange : public CUndoRecord {
 public:
  CUndoOleChange(COleSymbol* symbol, COleItem* item, uint16_t nameId = UNDO_OLE_CHANGE);
  CUndoOleChange(const CUndoOleChange&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 16; }
  int16_t Redo(CSelection*) override { return Exchange(); }
  int16_t Undo(CSelection*) override { return Exchange(); }

  const COleSymbol* Symbol() const { return m_symbol.Get(); }
  const COleItem* Item() const { return m_item.Get(); }

 private:
  int16_t Exchange();

  // The symbol itself rather than its data: undo and redo change this very object, which
  // the drawing holds, in place.
  foundation::CountedRef<COleSymbol> m_symbol;
  // The item outside the symbol; the record keeps it alive but the registry owns its use.
  foundation::SharedRef<COleItem> m_item;
};

// Records the change of a symbol's item in the active history as a step of its own.
int16_t RecordOleChange(COleSymbol* symbol, COleItem* item, uint16_t nameId = UNDO_OLE_CHANGE);

// The range of slides a sort moved: a 32-bit value and five 16-bit values of the sorter's.
struct SlideSortRange {
  int32_t value = 0;
  int16_t words[5] = {0, 0, 0, 0, 0};
};

class CUndoSlideSort : public CUndoRecord {
 public:
  explicit CUndoSlideSort(const SlideSortRange& range) : CUndoRecord(UNDO_SORT), range(range) {}
  CUndoSlideSort(const CUndoSlideSort&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override { return 18; }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

  SlideSortRange range;
};

// Adds the sort to the active history and marks the document modified.
int16_t RecordSlideSort(const SlideSortRange& range);

// The transition record of a slide before and after a change.
class CUndoTransitionEffect : public CUndoRecord {
 public:
  CUndoTransitionEffect(int16_t slide, std::vector<uint8_t> before, std::vector<uint8_t> after);
  CUndoTransitionEffect(const CUndoTransitionEffect&) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override {
    return static_cast<uint32_t>(6 + m_before.size() + m_after.size());
  }
  int16_t Redo(CSelection*) override;
  int16_t Undo(CSelection*) override;

 private:
  int16_t m_slide;
  std::vector<uint8_t> m_before;
  std::vector<uint8_t> m_after;
};

}  // namespace document
