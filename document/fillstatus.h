// The Fill Status summary of the selection: one walk over the selected symbols, highest layer
// first, gathers a flag byte that says which fill rules and which orders of fill and wide line
// the selection holds and where the two settings do not apply; the "Fill Status" popup menu
// (menu 15) greys, enables and checks its four items (5633 to 5636) from it.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace document {

class CSelection;
class CSymbol;

enum : uint8_t {
  FILLSTATUS_HAS_FILL_OVERLAPS = 0x01,   // a fillable symbol of fill rule 2
  FILLSTATUS_HAS_SKIP_OVERLAPS = 0x02,   // a fillable symbol of fill rule 1
  FILLSTATUS_HAS_FILL_BEFORE = 0x04,     // a wide line that paints the fill first
  FILLSTATUS_HAS_FILL_AFTER = 0x08,      // a wide line that paints the fill last
  FILLSTATUS_NO_OVERLAP_SETTING = 0x10,  // a symbol that is not fillable
  FILLSTATUS_NO_ORDER_SETTING = 0x20,    // a symbol without a wide line that is no picture
};

// A picture, or a shape symbol whose path or compound shape is closed.
bool IsFillStatusFillable(const CSymbol& symbol);
// The walk's step for one symbol: adds its bits to the flags; 0 (stop the walk) once both
// "not applicable" bits are set, else 1. A null symbol changes nothing.
int16_t ClassifyFillStatus(const CSymbol* symbol, uint8_t* flags);
// The flags of every selected symbol, highest layer first (0 for an empty selection).
uint8_t CollectFillStatus(CSelection& selection);

// The menu state of one item: enabled, and checked.
struct FillStatusItem {
  uint16_t command = 0;
  bool enabled = false;
  bool checked = false;
};
// The four items (5633 to 5636, in order) for the flags; with no symbol selected all four
// are greyed.
void FillStatusItems(bool anySelected, uint8_t flags, FillStatusItem out[4]);
// Greys, enables and checks the four items of the popup from the selection (null or empty:
// all greyed).
void InitFillStatusMenu(HMENU menu, CSelection* selection);

}  // namespace document
