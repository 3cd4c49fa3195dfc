// The list base of the framework controls: items shown as a grid of equal
// cells that fits the window (optionally stretched so whole cells fill it),
// scrolled by rows or columns, with a caret item and single, multiple or
// extended selection by mouse and keyboard, auto-scroll while a button is
// held outside, and an abstract drawing of one cell. What the items are, the
// cell size and the options come from the derived class through hooks.
#pragma once

#include <vector>

#include "dialoglib/controlclass.h"

namespace quilmar {

// The per-window list record.
struct ListState {
  int16_t layoutValid = 0;
  int16_t topItem = 0;
  int16_t currentItem = -1;
  int16_t caretItem = 0;
  uint16_t selectFlags = 0;  // bit 0 right button; bit 15 Shift at the last announcement
  int16_t layoutOrder = 2;   // 2 items along rows, 1 down columns
  int16_t inScrollBarUpdate = 0;
  int16_t tallRows = 0, wideColumns = 0, wideColumnsEnd = 0, tallRowsEnd = 0;
  int16_t hasFocus = 0;
  int16_t captureButton = 0, capturing = 0;
  int16_t hGap = 0, vGap = 0;
  int16_t cellWidth = 0, cellHeight = 0;
  int16_t columns = 0, rows = 0;
  int16_t visibleColumns = 0, visibleRows = 0;
  int16_t lastTrackedItem = -1;
  int16_t anchorItem = -1, rangeEndItem = -1, shownRangeEnd = -1;
  std::vector<uint8_t> selection;  // one byte per item unless the mode is single
};

// Cell size requests of GetCellWidth and GetCellHeight.
enum : uint16_t {
  LIST_CELLCOUNT = 0x8000,  // the low 15 bits are a number of cells
  LIST_NEARFIT = 0x4000,    // stretched to fill: as many cells as fit, or one more
  LIST_FIT = 0x2000,        // stretched to fill at as many cells as fit
};
// Cell states of DrawItem.
enum : uint16_t { LIST_CELL = 1, LIST_SELECTED = 2, LIST_CARET = 4 };
// Selection modes of IsMultiSelect.
enum : int16_t { LIST_SINGLE = 0, LIST_MULTIPLE = 1, LIST_EXTENDED = 2 };

class CListControlClass : public CControlClass {
 public:
  CListControlClass();

  int GetWindowExtra() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnEraseBkgnd(WPARAM dc) override;
  LRESULT OnGetDlgCode() override;
  LRESULT OnHScroll(WPARAM code, WORD position, WORD bar) override;
  LRESULT OnVScroll(WPARAM code, WORD position, WORD bar) override;
  LRESULT OnPaint() override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT OnKeyDown(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKeyUp(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnKillFocus(WPARAM next) override;
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnRButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnRButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnRButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnMouseMove(WPARAM keys, LPARAM point) override;
  LRESULT OnTimer(WPARAM id) override;
  LRESULT OnNcHitTest(LPARAM point) override;

  // The options, with the base's defaults.
  virtual int16_t IsMultiSelect();    // a selection mode
  virtual BOOL IsRowOrder();          // 1: items run along rows, else down columns
  virtual BOOL FocusOnClick();        // 1
  virtual BOOL HasCaret();            // 1
  virtual int16_t GetScrollOption();  // 0: items wrap into rows or columns; else one line
  virtual BOOL HasScrollBars();       // 1
  virtual BOOL KeepsScrollBar();      // 0: a scroll bar of range 0..1 even with nothing to scroll
  virtual BOOL SnapHeight();          // 0: spread leftover pixels over the rows, cut the window
  virtual BOOL SnapWidth();           // 0: the same for columns
  virtual BOOL IsMouseOff();          // 0: a left drag notifies the parent (code 2) instead
  virtual uint16_t GetCellWidth();    // a cell size request (0xFFFF)
  virtual uint16_t GetCellHeight();
  virtual int16_t GetCellSpacing();  // in border units (1)
  virtual COLORREF GetGridColor();   // -1: scheme colour 13
  virtual COLORREF GetBackColor();   // -1: scheme colour 13
  virtual BOOL IsRangeLinear();      // 0: a range is a rectangle of rows and columns
  virtual int16_t GetItemCount() = 0;
  // Creates the caret of an item's cell; out: its place in the cell.
  virtual void CreateCellCaret(int16_t item, const RECT& cell, int* x, int* y);
  virtual void DrawItem(HDC dc, int16_t item, const RECT& cell, uint16_t state) = 0;
  virtual void OnSelChange(int16_t item, int16_t state);
  virtual void OnHoverItem(int16_t item);

  // The current window's record (null when it has none).
  [[nodiscard]] ListState* GetListState() const;
  // The item's cell in client coordinates; false when it is outside the
  // visible rows and columns.
  bool CellRect(int16_t item, RECT* rect);
  [[nodiscard]] int16_t ItemAt(int row, int column);
  [[nodiscard]] int RowOf(int item);
  [[nodiscard]] int ColumnOf(int item);
  // -1 without a layout or for an item past the count.
  [[nodiscard]] int16_t IsItemSelected(int16_t item);
  void SetCaretItem(int16_t item, bool select, int16_t state, bool scroll, bool notify);
  void InvalidateItem(int16_t item);
  // Re-reads the item count and lays the window out again.
  void Relayout(bool clear);
  void UpdateScrollBars();
  // The item under a client point (painting and hover), or -1.
  [[nodiscard]] int16_t ItemFromPoint(POINT p);

 private:
  bool Layout(int width, int height);
  RECT CellRectAt(int row, int column);
  bool IsVertical() { return !IsRowOrder(); }
  bool Wraps() { return GetScrollOption() == 0; }
  void ResizeSelection(int count);
  void PlaceCaret();
  void InvalidateRange(int16_t from, int16_t to, int16_t third);
  bool InRange(int16_t item);
  void SelectRange();
  void ClearSelection();
  void StartCapture();
  void EndCapture();
  void Track(int phase, POINT p);
  void Scroll(bool vertical, WPARAM code, WORD position);
  COLORREF Resolve(COLORREF color);

  int16_t m_listWords;
};

}  // namespace quilmar
