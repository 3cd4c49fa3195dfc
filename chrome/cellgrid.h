// The cell grid of the program's controls: items shown as equal cells fitted
// to the window, scrolled by rows or columns, with a caret item and single,
// multiple or extended selection by keyboard and mouse, auto-scroll while a
// button is held outside, and one abstract drawing of a cell. The mechanics
// are QUILMAR's list base; this level answers its hooks from the grid's own,
// under the names the program's controls override, and takes the empty and
// gap colours from the program's numbering of scheme colours.
#pragma once

#include <cstdint>

#include "chrome/schemecontrol.h"
#include "dialoglib/listclass.h"

namespace chrome {

// The per-window grid record (layout, top item, current and caret items,
// capture, the pending range, the selection bytes).
using CellGridState = quilmar::ListState;

// Selection modes of GetSelectionMode.
enum : int16_t {
  CELLGRID_SINGLE = quilmar::LIST_SINGLE,
  CELLGRID_MULTIPLE = quilmar::LIST_MULTIPLE,
  CELLGRID_EXTENDED = quilmar::LIST_EXTENDED,
};
// Cell size requests of GetCellWidth and GetCellHeight.
enum : uint16_t {
  CELLGRID_COUNT = quilmar::LIST_CELLCOUNT,
  CELLGRID_NEARFIT = quilmar::LIST_NEARFIT,
  CELLGRID_FIT = quilmar::LIST_FIT,
};
// Cell states of DrawCell.
enum : uint16_t {
  CELLGRID_CELL = quilmar::LIST_CELL,
  CELLGRID_SELECTED = quilmar::LIST_SELECTED,
  CELLGRID_CARET = quilmar::LIST_CARET,
};
// The drag notification of a drag source (WM_COMMAND to the parent).
inline constexpr uint16_t kCellGridDragNotification = 2;

class CCellGridClass : public CSchemeControlClass<quilmar::CListControlClass> {
 public:
  // The hooks, with their defaults. FocusOnClick, HasScrollBars,
  // KeepsScrollBar, IsRangeLinear, GetCellWidth, GetCellHeight, GetItemCount,
  // CreateCellCaret and OnHoverItem keep the list base's names.
  virtual int16_t GetSelectionMode();  // CELLGRID_SINGLE
  virtual BOOL IsVertical();           // 1: items flow down columns
  virtual BOOL ShowsCaret();           // 1
  virtual BOOL Wraps();                // 0: one row or one column
  virtual BOOL FitsWidth();            // 0: spread leftover pixels over columns, cut the window
  virtual BOOL FitsHeight();           // 0
  virtual BOOL IsDragSource();         // 0: a left drag notifies the parent instead
  virtual int16_t GetGapUnits();       // 1 border width
  virtual COLORREF GetGapColor();      // kSchemeColor: scheme colour 13
  virtual COLORREF GetEmptyColor();    // kSchemeColor: scheme colour 13
  virtual void DrawCell(HDC dc, int16_t item, const RECT& cell, uint16_t state) = 0;
  virtual void OnSelectionChanged(int16_t item, int16_t state);

  // The window's record, or null.
  [[nodiscard]] CellGridState* GetState() const { return GetListState(); }

  // The list base's hooks, answered from the grid's.
  int16_t IsMultiSelect() final { return GetSelectionMode(); }
  BOOL IsRowOrder() final { return IsVertical() ? 0 : 1; }
  BOOL HasCaret() final { return ShowsCaret(); }
  int16_t GetScrollOption() final { return Wraps() ? 0 : 1; }
  BOOL SnapWidth() final { return FitsWidth(); }
  BOOL SnapHeight() final { return FitsHeight(); }
  BOOL IsMouseOff() final { return IsDragSource(); }
  int16_t GetCellSpacing() final;
  COLORREF GetGridColor() final { return ResolveColor(GetGapColor(), 13); }
  COLORREF GetBackColor() final { return ResolveColor(GetEmptyColor(), 13); }
  void DrawItem(HDC dc, int16_t item, const RECT& cell, uint16_t state) final {
    DrawCell(dc, item, cell, state);
  }
  void OnSelChange(int16_t item, int16_t state) final { OnSelectionChanged(item, state); }
};

}  // namespace chrome
