// The list base. Sections: hooks and the record; geometry and layout;
// scroll bars, scrolling and the caret; painting; selection; keyboard;
// mouse and focus.
#include "dialoglib/listclass.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "dialoglib/windowwords.h"
#include "quilmar.h"

namespace quilmar {

namespace {

constexpr UINT kTrackTimer = 1;
constexpr UINT kTrackInside = 100, kTrackOutside = 1;

bool ShiftDown() {
  return GetKeyState(VK_SHIFT) < 0;
}
bool ControlDown() {
  return GetKeyState(VK_CONTROL) < 0;
}

int Div(int a, int b) {
  return b ? a / b : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Hooks and the record.

CListControlClass::CListControlClass() : m_listWords(int16_t(CControlClass::GetWindowExtra())) {}

int CListControlClass::GetWindowExtra() {
  return m_listWords + kPointerBytes;
}

int16_t CListControlClass::IsMultiSelect() {
  return LIST_SINGLE;
}
BOOL CListControlClass::IsRowOrder() {
  return 1;
}
BOOL CListControlClass::FocusOnClick() {
  return 1;
}
BOOL CListControlClass::HasCaret() {
  return 1;
}
int16_t CListControlClass::GetScrollOption() {
  return 0;
}
BOOL CListControlClass::HasScrollBars() {
  return 1;
}
BOOL CListControlClass::KeepsScrollBar() {
  return 0;
}
BOOL CListControlClass::SnapHeight() {
  return 0;
}
BOOL CListControlClass::SnapWidth() {
  return 0;
}
BOOL CListControlClass::IsMouseOff() {
  return 0;
}
uint16_t CListControlClass::GetCellWidth() {
  return 0xFFFF;
}
uint16_t CListControlClass::GetCellHeight() {
  return 0xFFFF;
}
int16_t CListControlClass::GetCellSpacing() {
  return 1;
}
COLORREF CListControlClass::GetGridColor() {
  return QM_SCHEMECOLOR;
}
COLORREF CListControlClass::GetBackColor() {
  return QM_SCHEMECOLOR;
}
BOOL CListControlClass::IsRangeLinear() {
  return 0;
}
void CListControlClass::OnSelChange(int16_t, int16_t) {}
void CListControlClass::OnHoverItem(int16_t) {}

void CListControlClass::CreateCellCaret(int16_t, const RECT& cell, int* x, int* y) {
  CreateCaret(Window(), HBITMAP(1), std::max(cell.right - cell.left - 2, 1), 1);
  *x = 1;
  *y = cell.bottom - cell.top - 1;
}

ListState* CListControlClass::GetListState() const {
  if (!Window()) return nullptr;
  return reinterpret_cast<ListState*>(GetWindowPtr(Window(), m_listWords));
}

COLORREF CListControlClass::Resolve(COLORREF color) {
  return color == QM_SCHEMECOLOR ? SchemeColor(13) : color;
}

LRESULT CListControlClass::OnCreate(LPARAM create) {
  std::unique_ptr<ListState> s(new (std::nothrow) ListState);
  SetWindowPtr(Window(), m_listWords, reinterpret_cast<LONG_PTR>(s.release()));
  return CControlClass::OnCreate(create);
}

LRESULT CListControlClass::OnDestroy() {
  if (ListState* s = GetListState()) {
    SetWindowPtr(Window(), m_listWords, 0);
    std::unique_ptr<ListState> owned(s);
  }
  return CControlClass::OnDestroy();
}

LRESULT CListControlClass::OnGetDlgCode() {
  return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// ---------------------------------------------------------------------------
// Geometry and layout.

int CListControlClass::RowOf(int item) {
  ListState* s = GetListState();
  if (!s) return 0;
  return s->layoutOrder == 2 ? Div(item, s->columns) : (s->rows ? item % s->rows : 0);
}

int CListControlClass::ColumnOf(int item) {
  ListState* s = GetListState();
  if (!s) return 0;
  return s->layoutOrder == 2 ? (s->columns ? item % s->columns : 0) : Div(item, s->rows);
}

int16_t CListControlClass::ItemAt(int row, int column) {
  ListState* s = GetListState();
  if (!s) return -1;
  int item = IsVertical() ? column * s->rows + row : row * s->columns + column;
  return int16_t(std::clamp(item, -32768, 32767));
}

RECT CListControlClass::CellRectAt(int row, int column) {
  ListState* s = GetListState();
  const int dr = row - RowOf(s->topItem), dc = column - ColumnOf(s->topItem);
  auto along = [](int d, int gap, int size, int wide, int* from, int* to) {
    const int pitch = gap + size;
    if (d < wide) {
      *from = gap + d * (pitch + 1);
      *to = *from + size + 1;
    } else {
      *from = gap + (pitch + 1) * wide + pitch * (d - wide);
      *to = *from + size;
    }
  };
  int l, r, t, b;
  along(dc, s->hGap, s->cellWidth, s->wideColumns, &l, &r);
  along(dr, s->vGap, s->cellHeight, s->tallRows, &t, &b);
  auto c = [](int v) { return int16_t(std::clamp(v, -32768, 32767)); };
  return RECT{c(l), c(t), c(r), c(b)};
}

bool CListControlClass::CellRect(int16_t item, RECT* rect) {
  ListState* s = GetListState();
  if (!s || !s->layoutValid) return false;
  const int row = RowOf(item), column = ColumnOf(item);
  *rect = CellRectAt(row, column);
  return row - RowOf(s->topItem) <= s->visibleRows &&
         column - ColumnOf(s->topItem) <= s->visibleColumns;
}

int16_t CListControlClass::ItemFromPoint(POINT p) {
  ListState* s = GetListState();
  if (!s || !s->layoutValid) return -1;
  auto cell = [](int c, int end, int gap, int size, int wide, int top) {
    if (c > end) return Div(c - end, gap + size) + top + wide;
    return Div(c - gap, gap + size + 1) + top;
  };
  int row = cell(p.y, s->tallRowsEnd, s->vGap, s->cellHeight, s->tallRows, RowOf(s->topItem));
  int column =
      cell(p.x, s->wideColumnsEnd, s->hGap, s->cellWidth, s->wideColumns, ColumnOf(s->topItem));
  if (row < 0 || column < 0 || row >= s->rows || column >= s->columns) return -1;
  int16_t item = ItemAt(row, column);
  return item >= 0 && item < GetItemCount() ? item : -1;
}

void CListControlClass::ResizeSelection(int count) {
  ListState* s = GetListState();
  if (!s) return;
  if (count <= 0) {
    s->selection.clear();
    return;
  }
  s->selection.resize(size_t(count), 0);
}

bool CListControlClass::Layout(int width, int height) {
  ListState* s = GetListState();
  if (!s || width <= 0 || height <= 0) return false;
  s->layoutValid = 0;
  const int units = GetCellSpacing();
  s->hGap = int16_t(units * GetSystemMetrics(SM_CXBORDER));
  s->vGap = int16_t(units * GetSystemMetrics(SM_CYBORDER));

  // One axis: the number of whole cells and their size; whether they fill it
  // exactly.
  auto axis = [](int extent, int gap, uint16_t request, bool fits, int* visible, int* size,
                 bool* exact) {
    *exact = false;
    *visible = 0;
    *size = 0;
    if (request & LIST_CELLCOUNT) {
      *visible = request & 0x7FFF;
      *size = *visible ? (extent - gap) / *visible - gap : 0;
      *exact = true;
    } else if ((request & (LIST_NEARFIT | LIST_FIT)) && fits) {
      const int nominal = request & 0x1FFF;
      const int n = gap + nominal > 0 ? (extent - gap) / (gap + nominal) : 0;
      if (n > 0) {
        const int v = (extent - gap) / n - gap;
        *visible = n, *size = v;
        if (!(request & LIST_FIT)) {
          const int t = (extent - gap) / (n + 1) - gap;
          if (nominal - t <= v - nominal) *visible = n + 1, *size = t;
        }
        *exact = true;
      }
    } else {
      *size = request & 0x1FFF;
      *visible = gap + *size > 0 ? (extent - gap) / (gap + *size) : 0;
    }
    if (*visible <= 0) *visible = 0, *size = 0;
  };
  int visibleColumns, cellWidth, visibleRows = 0, cellHeight = 0;
  bool exactWidth, exactHeight = false;
  axis(width, s->hGap, GetCellWidth(), SnapWidth(), &visibleColumns, &cellWidth, &exactWidth);
  if (visibleColumns > 0)
    axis(height, s->vGap, GetCellHeight(), SnapHeight(), &visibleRows, &cellHeight, &exactHeight);
  s->visibleColumns = int16_t(std::min(visibleColumns, 32767));
  s->visibleRows = int16_t(std::min(visibleRows, 32767));
  s->cellWidth = int16_t(std::clamp(cellWidth, 0, 32767));
  s->cellHeight = int16_t(std::clamp(cellHeight, 0, 32767));
  if (s->cellWidth <= 0 || s->cellHeight <= 0 || s->visibleColumns <= 0 || s->visibleRows <= 0)
    return false;

  s->tallRows = s->wideColumns = s->wideColumnsEnd = s->tallRowsEnd = 0;
  if (exactWidth && SnapWidth()) {
    int wide = width - (s->hGap + s->cellWidth) * s->visibleColumns - s->hGap;
    if (wide < 0 || wide > s->visibleColumns) wide = 0;
    s->wideColumns = int16_t(wide);
    s->wideColumnsEnd = int16_t(s->hGap + (s->hGap + s->cellWidth + 1) * wide);
  }
  if (exactHeight && SnapHeight()) {
    int tall = height - (s->vGap + s->cellHeight) * s->visibleRows - s->vGap;
    if (tall < 0 || tall > s->visibleRows) tall = 0;
    s->tallRows = int16_t(tall);
    s->tallRowsEnd = int16_t(s->vGap + (s->vGap + s->cellHeight + 1) * tall);
  }

  const int n = std::max<int>(GetItemCount(), 0);
  const bool vertical = IsVertical();
  if (Wraps() && vertical) {
    s->rows = s->visibleRows;
    s->columns = int16_t((n + s->rows - 1) / s->rows);
    s->layoutOrder = 1;
  } else if (Wraps()) {
    s->columns = s->visibleColumns;
    s->rows = int16_t((n + s->columns - 1) / s->columns);
    s->layoutOrder = 2;
  } else if (vertical) {
    s->columns = 1, s->rows = int16_t(n);
    s->layoutOrder = 2;
  } else {
    s->rows = 1, s->columns = int16_t(n);
    s->layoutOrder = 1;
  }
  const int columnLimit = std::max(0, s->columns - s->visibleColumns);
  const int rowLimit = std::max(0, s->rows - s->visibleRows);
  s->topItem = ItemAt(std::min(RowOf(s->caretItem), rowLimit),
                      std::min(ColumnOf(s->caretItem), columnLimit));
  if (IsMultiSelect() != LIST_SINGLE && int(s->selection.size()) != n) ResizeSelection(n);
  if (s->currentItem > n - 1) s->currentItem = int16_t(n - 1);
  s->layoutValid = 1;
  return true;
}

void CListControlClass::Relayout(bool clear) {
  ListState* s = GetListState();
  if (!s) return;
  const int n = std::max<int>(GetItemCount(), 0);
  if (IsMultiSelect() != LIST_SINGLE) ResizeSelection(n);
  if (clear) {
    std::fill(s->selection.begin(), s->selection.end(), 0);
    s->currentItem = -1;
  } else if (s->currentItem > n - 1) {
    s->currentItem = int16_t(n - 1);
  }
  RECT w;
  GetWindowRect(Window(), &w);
  SendSelf(WM_SIZE, SIZE_RESTORED, MAKELPARAM(w.right - w.left, w.bottom - w.top));
}

// ---------------------------------------------------------------------------
// Scroll bars, scrolling and the caret.

void CListControlClass::UpdateScrollBars() {
  ListState* s = GetListState();
  if (!s || !s->layoutValid || !HasScrollBars()) return;
  HWND hwnd = Window();
  const DWORD style = Style();
  RECT client;
  GetClientRect(hwnd, &client);
  if (style & WS_HSCROLL) client.bottom = int16_t(client.bottom + GetSystemMetrics(SM_CYHSCROLL));
  if (style & WS_VSCROLL) client.right = int16_t(client.right + GetSystemMetrics(SM_CXVSCROLL));
  int bar = SB_HORZ, range = 0;
  if (GetItemCount() > 0 && Layout(client.right, client.bottom)) {
    const bool vertical = IsVertical(), wraps = Wraps();
    if (vertical && wraps)
      bar = SB_HORZ, range = (s->columns - s->visibleColumns) * s->rows;
    else if (vertical)
      bar = SB_VERT, range = s->rows - s->visibleRows;
    else if (wraps)
      bar = SB_VERT, range = (s->rows - s->visibleRows) * s->columns;
    else
      bar = SB_HORZ, range = s->columns - s->visibleColumns;
    range = std::clamp(range, 0, 32767);
  }
  s->inScrollBarUpdate = 1;
  if (range > 0) {
    SetScrollPos(hwnd, bar, s->topItem, FALSE);
    SetScrollRange(hwnd, bar, 0, range, TRUE);
  } else if (KeepsScrollBar()) {
    SetScrollPos(hwnd, bar, 0, FALSE);
    SetScrollRange(hwnd, bar, 0, 1, TRUE);
  } else {
    SetScrollRange(hwnd, bar, 0, 0, TRUE);
  }
  const int other = bar == SB_HORZ ? SB_VERT : SB_HORZ;
  if (Style() & (other == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))
    SetScrollRange(hwnd, other, 0, 0, TRUE);
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  if ((s = GetListState())) s->inScrollBarUpdate = 0;
}

void CListControlClass::PlaceCaret() {
  ListState* s = GetListState();
  HWND hwnd = Window();
  if (!s || !HasCaret() || GetFocus() != hwnd) return;
  RECT cell, client, both;
  GetClientRect(hwnd, &client);
  if (s->layoutValid && CellRect(s->caretItem, &cell) && IntersectRect(&both, &cell, &client)) {
    int x = 0, y = 0;
    CreateCellCaret(s->caretItem, cell, &x, &y);
    SetCaretPos(cell.left + x, cell.top + y);
    ShowCaret(hwnd);
  } else {
    HideCaret(hwnd);
  }
}

LRESULT CListControlClass::OnSize(WPARAM, WORD cx, WORD cy) {
  LRESULT r = Default();
  ListState* s = GetListState();
  HWND hwnd = Window();
  if (!s || int16_t(cx) <= 0 || int16_t(cy) <= 0 || s->inScrollBarUpdate) return r;
  UpdateScrollBars();
  if (!(s = GetListState())) return r;
  RECT client;
  GetClientRect(hwnd, &client);
  int shrinkX = 0, shrinkY = 0;
  const int units = GetCellSpacing();
  const uint16_t cw = GetCellWidth(), ch = GetCellHeight();
  if (SnapWidth() && !(cw & 0xE000)) {
    int g = units * GetSystemMetrics(SM_CXBORDER), pitch = g + (cw & 0x1FFF);
    if (pitch > 0) shrinkX = (client.right - g) % pitch;
  }
  if (SnapHeight() && !(ch & 0xE000)) {
    int g = units * GetSystemMetrics(SM_CYBORDER), pitch = g + (ch & 0x1FFF);
    if (pitch > 0) shrinkY = (client.bottom - g) % pitch;
  }
  if (shrinkX > 0 || shrinkY > 0) {
    RECT w;
    GetWindowRect(hwnd, &w);
    SetWindowPos(hwnd, 0, 0, 0, w.right - w.left - std::max(shrinkX, 0),
                 w.bottom - w.top - std::max(shrinkY, 0),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(hwnd, &client);
  }
  Layout(client.right, client.bottom);
  PlaceCaret();
  return r;
}

void CListControlClass::Scroll(bool vertical, WPARAM code, WORD position) {
  ListState* s = GetListState();
  if (!s || !s->layoutValid || s->layoutOrder != (vertical ? 2 : 1)) return;
  HWND hwnd = Window();
  const int current = vertical ? RowOf(s->topItem) : ColumnOf(s->topItem);
  const int limit = vertical ? std::max(0, s->rows - s->visibleRows)
                             : std::max(0, s->columns - s->visibleColumns);
  const int page = vertical ? s->visibleRows : s->visibleColumns;
  int next = current;
  switch (code) {
    case SB_LINEUP:
      next = std::max(current - 1, 0);
      break;
    case SB_LINEDOWN:
      next = std::min(current + 1, limit);
      break;
    case SB_PAGEUP:
      next = std::max(current - page, 0);
      break;
    case SB_PAGEDOWN:
      next = std::min(current + page, limit);
      break;
    case SB_TOP:
      next = 0;
      break;
    case SB_BOTTOM:
      next = limit;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = std::min(vertical ? RowOf(int16_t(position)) : ColumnOf(int16_t(position)), limit);
      next = std::max(next, 0);
      break;
    default:
      return;
  }
  if (next == current) return;
  const int d = current - next;
  const int uneven = vertical ? s->tallRows : s->wideColumns;
  if (uneven || std::abs(d) >= page) {
    InvalidateRect(hwnd, nullptr, FALSE);
  } else {
    RECT client;
    GetClientRect(hwnd, &client);
    const int gap = vertical ? s->vGap : s->hGap, size = vertical ? s->cellHeight : s->cellWidth;
    const int amount = d * (gap + size);
    ScrollWindow(hwnd, vertical ? 0 : amount, vertical ? amount : 0, nullptr, nullptr);
    if (amount < 0 && !(vertical ? SnapHeight() : SnapWidth())) {
      RECT strip = client;
      if (vertical) {
        int rest = (client.bottom - gap - client.top) % (gap + size);
        strip.top = int16_t(client.bottom + amount - rest);
      } else {
        int rest = (client.right - gap - client.left) % (gap + size);
        strip.left = int16_t(client.right + amount - rest);
      }
      InvalidateRect(hwnd, &strip, FALSE);
    }
  }
  const int16_t top = vertical ? ItemAt(next, 0) : ItemAt(0, next);
  SetScrollPos(hwnd, vertical ? SB_VERT : SB_HORZ, top, TRUE);
  s->topItem = top;
  PlaceCaret();
}

LRESULT CListControlClass::OnHScroll(WPARAM code, WORD position, WORD) {
  Scroll(false, code, position);
  return 0;
}

LRESULT CListControlClass::OnVScroll(WPARAM code, WORD position, WORD) {
  Scroll(true, code, position);
  return 0;
}

// ---------------------------------------------------------------------------
// Painting.

LRESULT CListControlClass::OnEraseBkgnd(WPARAM dc) {
  RECT client;
  GetClientRect(Window(), &client);
  HBRUSH b = CreateSolidBrush(Resolve(GetBackColor()));
  SetBrushOrg(HDC(dc), 0, 0);
  FillRect(HDC(dc), &client, b);
  DeleteObject(b);
  return 1;
}

bool CListControlClass::InRange(int16_t item) {
  ListState* s = GetListState();
  if (!s || IsMultiSelect() != LIST_EXTENDED || s->anchorItem < 0 || s->rangeEndItem < 0)
    return false;
  if (IsRangeLinear())
    return item >= std::min(s->anchorItem, s->rangeEndItem) &&
           item <= std::max(s->anchorItem, s->rangeEndItem);
  const int r = RowOf(item), c = ColumnOf(item);
  const int r0 = RowOf(s->anchorItem), r1 = RowOf(s->rangeEndItem);
  const int c0 = ColumnOf(s->anchorItem), c1 = ColumnOf(s->rangeEndItem);
  return r >= std::min(r0, r1) && r <= std::max(r0, r1) && c >= std::min(c0, c1) &&
         c <= std::max(c0, c1);
}

LRESULT CListControlClass::OnPaint() {
  HWND hwnd = Window();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  ListState* s = GetListState();
  if (s && s->layoutValid && IsWindowVisible(hwnd)) {
    const int oldMode = SetMapMode(dc, MM_TEXT);
    HBRUSH gapBrush = CreateSolidBrush(Resolve(GetGridColor()));
    HBRUSH emptyBrush = CreateSolidBrush(Resolve(GetBackColor()));
    UnrealizeObject(gapBrush);
    UnrealizeObject(emptyBrush);
    const int topRow = RowOf(s->topItem), topColumn = ColumnOf(s->topItem);
    SetBrushOrg(dc, -(s->hGap + s->cellWidth) * topColumn, -(s->vGap + s->cellHeight) * topRow);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT area = ps.rcPaint;
    area.right = int16_t(std::min<int>(area.right, client.right - s->hGap));
    area.bottom = int16_t(std::min<int>(area.bottom, client.bottom - s->vGap));
    auto cellAt = [](int c, int end, int gap, int size, int wide, int top) {
      if (c > end) return Div(c - end, gap + size) + top + wide;
      return Div(c - gap, gap + size + 1) + top;
    };
    const int r0 =
        std::max(0, cellAt(area.top, s->tallRowsEnd, s->vGap, s->cellHeight, s->tallRows, topRow));
    const int c0 = std::max(
        0, cellAt(area.left, s->wideColumnsEnd, s->hGap, s->cellWidth, s->wideColumns, topColumn));
    int r1 = cellAt(area.bottom - 1, s->tallRowsEnd, s->vGap, s->cellHeight, s->tallRows, topRow);
    int c1 =
        cellAt(area.right - 1, s->wideColumnsEnd, s->hGap, s->cellWidth, s->wideColumns, topColumn);
    r1 = std::min(r1, topRow + s->visibleRows);
    c1 = std::min(c1, topColumn + s->visibleColumns);
    if (Wraps() && IsVertical()) r1 = std::min<int>(r1, s->rows - 1);
    if (Wraps() && !IsVertical()) c1 = std::min<int>(c1, s->columns - 1);
    const int count = GetItemCount();
    for (int r = r0; r <= r1; ++r) {
      if (r >= s->rows) {
        // Every row from here on lies below the grid: one fill covers them.
        RECT below = CellRectAt(r, c0);
        const RECT last = CellRectAt(r1, c1);
        below.right = int16_t(last.right + s->hGap);
        below.bottom = int16_t(last.bottom + s->vGap);
        if (c0 == topColumn) below.left = int16_t(below.left - s->hGap);
        if (r == topRow) below.top = int16_t(below.top - s->vGap);
        FillRect(dc, &below, emptyBrush);
        break;
      }
      // Neighbouring empty cells are filled as one rectangle: cells follow
      // each other gap by gap, so the run covers what each would, and a list
      // of tiny cells in a large window is not filled pixel by pixel.
      RECT empty{};
      bool pending = false;
      auto flush = [&] {
        if (pending) FillRect(dc, &empty, emptyBrush);
        pending = false;
      };
      for (int c = c0; c <= c1; ++c) {
        RECT cell = CellRectAt(r, c);
        const bool onGrid = r < s->rows && c < s->columns;
        const int16_t item = onGrid ? ItemAt(r, c) : -1;
        if (item >= 0 && item < count) {
          flush();
          if (s->hGap || s->vGap) {
            HGDIOBJ old = SelectObject(dc, gapBrush);
            const int g = s->hGap, v = s->vGap, w = cell.right - cell.left;
            PatBlt(dc, cell.left - g, cell.top - v, w + 2 * g, v, PATCOPY);
            PatBlt(dc, cell.left - g, cell.bottom, w + 2 * g, v, PATCOPY);
            PatBlt(dc, cell.left - g, cell.top, g, cell.bottom - cell.top, PATCOPY);
            PatBlt(dc, cell.right, cell.top, g, cell.bottom - cell.top, PATCOPY);
            SelectObject(dc, old);
          }
          uint16_t state = LIST_CELL;
          if (IsItemSelected(item) == 1 || InRange(item)) state |= LIST_SELECTED;
          if (item == s->caretItem) state |= LIST_CARET;
          DrawItem(dc, item, cell, state);
          if (!(s = GetListState())) break;
        } else {
          // Past the grid's last column the rest of the row is empty too.
          const bool restEmpty = c >= s->columns;
          const int16_t right =
              int16_t((restEmpty && c < c1 ? CellRectAt(r, c1).right : cell.right) + s->hGap);
          if (!pending) {
            empty = cell;
            empty.bottom = int16_t(empty.bottom + s->vGap);
            if (c == topColumn) empty.left = int16_t(empty.left - s->hGap);
            if (r == topRow) empty.top = int16_t(empty.top - s->vGap);
            pending = true;
          }
          empty.right = right;
          if (restEmpty) break;
        }
      }
      flush();
      if (!s) break;
    }
    DeleteObject(gapBrush);
    DeleteObject(emptyBrush);
    SetMapMode(dc, oldMode);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

// ---------------------------------------------------------------------------
// Selection.

int16_t CListControlClass::IsItemSelected(int16_t item) {
  ListState* s = GetListState();
  if (!s || !s->layoutValid || item >= GetItemCount()) return -1;
  if (item == -1) return s->currentItem;
  if (item < 0) return -1;
  if (IsMultiSelect() != LIST_SINGLE && size_t(item) < s->selection.size())
    return s->selection[size_t(item)] ? 1 : 0;
  return item == s->currentItem ? 1 : 0;
}

void CListControlClass::InvalidateItem(int16_t item) {
  RECT r;
  if (CellRect(item, &r)) InvalidateRect(Window(), &r, FALSE);
}

void CListControlClass::SetCaretItem(int16_t item, bool select, int16_t state, bool scroll,
                                     bool notify) {
  ListState* s = GetListState();
  if (!s || !s->layoutValid || item < 0 || item >= GetItemCount()) return;
  HWND hwnd = Window();
  const int16_t oldCaret = s->caretItem;
  s->caretItem = item;
  if (oldCaret != item) InvalidateItem(oldCaret);
  if (select) {
    const int16_t old = s->currentItem;
    s->currentItem = item;
    if (IsMultiSelect() != LIST_SINGLE) {
      if (size_t(item) < s->selection.size()) s->selection[size_t(item)] = state ? 1 : 0;
    } else if (item != old && old >= 0) {
      InvalidateItem(old);
      OnSelChange(old, state ? 0 : 1);
    }
    if (notify) {
      if (!(s = GetListState())) return;
      s->selectFlags = uint16_t((s->selectFlags & 0x7FFF) | (ShiftDown() ? 0x8000 : 0));
      OnSelChange(item, state);
    }
  }
  if (!(s = GetListState()) || !IsWindow(hwnd)) return;
  if (!scroll) {
    InvalidateItem(item);
    return;
  }
  const int16_t top = s->topItem;
  if (s->layoutOrder == 2) {
    if (item < s->topItem)
      SendMessage(hwnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(item, 0));
    else if (item >= s->topItem + s->columns * s->visibleRows)
      SendMessage(hwnd, WM_VSCROLL, SB_THUMBPOSITION,
                  MAKELPARAM(std::max(0, item + s->columns * (1 - s->visibleRows)), 0));
  } else {
    if (item < s->topItem)
      SendMessage(hwnd, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(item, 0));
    else if (item >= s->topItem + s->rows * s->visibleColumns)
      SendMessage(hwnd, WM_HSCROLL, SB_THUMBPOSITION,
                  MAKELPARAM(std::max(0, item + s->rows * (1 - s->visibleColumns)), 0));
  }
  if (!(s = GetListState())) return;
  if (s->topItem == top) {
    InvalidateItem(item);
    PlaceCaret();
  }
}

void CListControlClass::InvalidateRange(int16_t from, int16_t to, int16_t third) {
  if (from < 0 || to < 0) return;
  if (IsRangeLinear()) {
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) InvalidateItem(int16_t(i));
    if (third >= 0) InvalidateItem(third);
    return;
  }
  RECT a, b, u;
  CellRect(from, &a);
  CellRect(to, &b);
  UnionRect(&u, &a, &b);
  if (third >= 0) {
    RECT c;
    CellRect(third, &c);
    UnionRect(&u, &u, &c);
  }
  InvalidateRect(Window(), &u, FALSE);
}

void CListControlClass::ClearSelection() {
  ListState* s = GetListState();
  if (!s) return;
  for (size_t i = 0; i < s->selection.size(); ++i)
    if (s->selection[i]) SetCaretItem(int16_t(i), true, 0, false, false);
}

void CListControlClass::SelectRange() {
  ListState* s = GetListState();
  if (!s || s->anchorItem < 0 || s->rangeEndItem < 0) return;
  const int16_t anchor = s->anchorItem, end = s->rangeEndItem;
  if (IsRangeLinear()) {
    const int step = end >= anchor ? 1 : -1;
    for (int i = anchor;; i += step) {
      SetCaretItem(int16_t(i), true, 1, false, false);
      if (i == end) break;
    }
  } else {
    const int r0 = std::min(RowOf(anchor), RowOf(end)), r1 = std::max(RowOf(anchor), RowOf(end));
    const int c0 = std::min(ColumnOf(anchor), ColumnOf(end)),
              c1 = std::max(ColumnOf(anchor), ColumnOf(end));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) SetCaretItem(ItemAt(r, c), true, 1, false, false);
  }
  SetCaretItem(end, true, 1, true, true);
  if ((s = GetListState())) s->anchorItem = s->rangeEndItem = s->shownRangeEnd = -1;
}

// ---------------------------------------------------------------------------
// Keyboard.

LRESULT CListControlClass::OnKeyDown(WPARAM key, WORD, WORD) {
  ListState* s = GetListState();
  if (!s || !s->layoutValid) return 0;
  const int16_t mode = IsMultiSelect();
  const int count = GetItemCount();
  const int k = s->caretItem;
  const bool vertical = IsVertical();
  int t = -1;
  switch (key) {
    case VK_SHIFT:
      if (mode == LIST_EXTENDED) s->anchorItem = s->shownRangeEnd = int16_t(k);
      return 0;
    case VK_SPACE:
      if (mode == LIST_MULTIPLE)
        SetCaretItem(int16_t(k), true, IsItemSelected(int16_t(k)) == 1 ? 0 : 1, true, true);
      return 0;
    case VK_PRIOR:
    case VK_NEXT: {
      const int lines = s->layoutOrder == 1 ? s->visibleColumns - 1 : s->visibleRows - 1;
      const int page = std::max(lines, 1) * (s->layoutOrder == 1 ? s->rows : s->columns);
      if (key == VK_PRIOR)
        t = std::max(k - page, 0);
      else
        t = k + page < count - 1 ? k + page : count - 1;
      break;
    }
    case VK_HOME:
      t = 0;
      break;
    case VK_END:
      t = count - 1;
      break;
    case VK_LEFT:
      t = !vertical ? k - 1 : s->columns > 1 ? k - s->visibleRows : -1;
      break;
    case VK_RIGHT:
      t = !vertical ? k + 1 : s->columns > 1 ? k + s->visibleRows : -1;
      break;
    case VK_UP:
      t = vertical ? k - 1 : s->rows > 1 ? k - s->visibleColumns : -1;
      break;
    case VK_DOWN:
      t = vertical ? k + 1 : s->rows > 1 ? k + s->visibleColumns : -1;
      break;
    default:
      return 0;
  }
  if (t < 0 || t >= count) return 0;
  if (mode == LIST_EXTENDED) {
    if (!ShiftDown()) {
      ClearSelection();
      if (!(s = GetListState())) return 0;
      InvalidateRange(s->anchorItem, s->rangeEndItem, -1);
      s->anchorItem = s->shownRangeEnd = int16_t(t);
    }
    s->rangeEndItem = int16_t(t);
    InvalidateRange(s->shownRangeEnd, s->rangeEndItem, s->anchorItem);
    SetCaretItem(int16_t(t), false, 1, true, false);
    if ((s = GetListState())) s->shownRangeEnd = int16_t(t);
  } else {
    SetCaretItem(int16_t(t), mode != LIST_MULTIPLE, 1, true, true);
  }
  return 0;
}

LRESULT CListControlClass::OnKeyUp(WPARAM key, WORD, WORD) {
  ListState* s = GetListState();
  if (s && s->layoutValid && IsMultiSelect() == LIST_EXTENDED) {
    const bool navigation = key == VK_SPACE || key == VK_PRIOR || key == VK_NEXT || key == VK_END ||
                            key == VK_HOME || key == VK_LEFT || key == VK_UP || key == VK_RIGHT ||
                            key == VK_DOWN;
    if (key == VK_SHIFT || (navigation && !ShiftDown())) SelectRange();
  }
  return Default();
}

// ---------------------------------------------------------------------------
// Mouse and focus.

void CListControlClass::StartCapture() {
  ListState* s = GetListState();
  if (!s) return;
  HWND hwnd = Window();
  s->captureButton = 1;
  if (s->capturing) return;
  s->capturing = 1;
  SetCapture(hwnd);
  if (FocusOnClick()) SetFocus(hwnd);
  SetTimer(hwnd, kTrackTimer, kTrackInside, nullptr);
}

void CListControlClass::EndCapture() {
  ListState* s = GetListState();
  if (!s || !s->captureButton) return;
  s->captureButton = s->capturing = 0;
  ReleaseCapture();
  KillTimer(Window(), kTrackTimer);
}

void CListControlClass::Track(int phase, POINT p) {
  ListState* s = GetListState();
  if (!s || !s->layoutValid) return;
  const int16_t mode = IsMultiSelect();
  const bool release = phase == 2;
  int16_t item = -1;
  if (!release) {
    RECT client;
    GetClientRect(Window(), &client);
    const int topRow = RowOf(s->topItem), topColumn = ColumnOf(s->topItem);
    int row, column;
    if (p.y < 0)
      row = s->layoutOrder == 2 ? topRow - 1 : topRow;
    else if (p.y >= client.bottom)
      row = s->layoutOrder == 2 ? topRow + s->visibleRows : topRow + s->visibleRows - 1;
    else {
      const int e = s->vGap + s->cellHeight + 1;
      row = (s->tallRows && p.y <= e * s->tallRows)
                ? Div(p.y, e)
                : Div(p.y - e * s->tallRows, s->vGap + s->cellHeight) + s->tallRows;
      row += topRow;
    }
    if (p.x < 0)
      column = s->layoutOrder == 1 ? topColumn - 1 : topColumn;
    else if (p.x >= client.right)
      column =
          s->layoutOrder == 1 ? topColumn + s->visibleColumns : topColumn + s->visibleColumns - 1;
    else {
      const int e = s->hGap + s->cellWidth + 1;
      column = (s->wideColumns && p.x <= e * s->wideColumns)
                   ? Div(p.x, e)
                   : Div(p.x - e * s->wideColumns, s->hGap + s->cellWidth) + s->wideColumns;
      column += topColumn;
    }
    row = std::clamp(row, 0, std::max(s->rows - 1, 0));
    column = std::clamp(column, 0, std::max(s->columns - 1, 0));
    item = ItemAt(row, column);
    if (item == s->lastTrackedItem) return;
    s->lastTrackedItem = item;
  }
  const bool press = phase == 0 || phase == 3;
  switch (mode) {
    case LIST_SINGLE:
      if (!release) SetCaretItem(item, true, 1, true, true);
      break;
    case LIST_MULTIPLE:
      if (press)
        SetCaretItem(item, true, IsItemSelected(item) == 1 ? 0 : 1, true, true);
      else if (!release)
        SetCaretItem(item, false, 1, true, false);
      break;
    default:
      if (press) {
        if (!ControlDown()) ClearSelection();
        if (!(s = GetListState())) return;
        // The pressed item is the range's first end too, so that a click
        // without a move selects it.
        s->anchorItem = s->shownRangeEnd = s->rangeEndItem = item;
        InvalidateItem(item);
        SetCaretItem(item, false, 1, true, false);
      } else if (release) {
        SelectRange();
      } else {
        s->rangeEndItem = item;
        InvalidateRange(s->shownRangeEnd, s->rangeEndItem, s->anchorItem);
        SetCaretItem(item, false, 1, true, true);
        if ((s = GetListState())) s->shownRangeEnd = item;
      }
      break;
  }
}

LRESULT CListControlClass::OnLButtonDown(WPARAM, LPARAM point) {
  if (ListState* s = GetListState()) {
    s->lastTrackedItem = -1;
    s->selectFlags = 0;
    StartCapture();
    Track(0, PointOf(point));
  }
  return Default();
}

LRESULT CListControlClass::OnLButtonDblClk(WPARAM, LPARAM point) {
  if (ListState* s = GetListState()) {
    s->lastTrackedItem = -1;
    s->selectFlags = 0;
    StartCapture();
    Track(3, PointOf(point));
  }
  return Default();
}

LRESULT CListControlClass::OnRButtonDown(WPARAM, LPARAM point) {
  ListState* s = GetListState();
  if (s && !IsMouseOff()) {
    s->lastTrackedItem = -1;
    s->selectFlags = 1;
    StartCapture();
    Track(0, PointOf(point));
  }
  return Default();
}

LRESULT CListControlClass::OnRButtonDblClk(WPARAM, LPARAM point) {
  ListState* s = GetListState();
  if (s && !IsMouseOff()) {
    s->lastTrackedItem = -1;
    s->selectFlags = 1;
    StartCapture();
    Track(3, PointOf(point));
  }
  return Default();
}

LRESULT CListControlClass::OnLButtonUp(WPARAM, LPARAM point) {
  if (ListState* s = GetListState()) {
    Track(2, PointOf(point));
    if ((s = GetListState())) s->lastTrackedItem = -1;
    EndCapture();
  }
  return Default();
}

LRESULT CListControlClass::OnRButtonUp(WPARAM, LPARAM point) {
  ListState* s = GetListState();
  if (s && !IsMouseOff()) {
    Track(2, PointOf(point));
    if ((s = GetListState())) s->lastTrackedItem = -1;
    EndCapture();
  }
  return Default();
}

LRESULT CListControlClass::OnMouseMove(WPARAM keys, LPARAM point) {
  ListState* s = GetListState();
  if (s && IsMouseOff()) {
    if (keys == MK_LBUTTON) NotifyParentCommand(Window(), 2);
    return Default();
  }
  if (s && s->capturing) {
    RECT client;
    GetClientRect(Window(), &client);
    POINT p = PointOf(point);
    SetTimer(Window(), kTrackTimer, PtInRect(&client, p) ? kTrackInside : kTrackOutside, nullptr);
    Track(1, p);
  }
  return Default();
}

LRESULT CListControlClass::OnTimer(WPARAM id) {
  ListState* s = GetListState();
  if (id != kTrackTimer || !s || IsMouseOff() || !s->capturing) return 0;
  HWND hwnd = Window();
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  RECT client;
  GetClientRect(hwnd, &client);
  SetTimer(hwnd, kTrackTimer, PtInRect(&client, p) ? kTrackInside : kTrackOutside, nullptr);
  Track(4, p);
  return 0;
}

LRESULT CListControlClass::OnNcHitTest(LPARAM point) {
  ListState* s = GetListState();
  if (s && s->layoutValid) {
    POINT p = PointOf(point);
    ScreenToClient(Window(), &p);
    RECT client;
    GetClientRect(Window(), &client);
    if (PtInRect(&client, p)) OnHoverItem(ItemFromPoint(p));
  }
  return Default();
}

LRESULT CListControlClass::OnSetFocus(WPARAM) {
  if (ListState* s = GetListState()) {
    s->hasFocus = 1;
    InvalidateItem(s->caretItem);
    PlaceCaret();
  }
  return Default();
}

LRESULT CListControlClass::OnKillFocus(WPARAM) {
  if (ListState* s = GetListState()) {
    if (IsMultiSelect() == LIST_EXTENDED && s->anchorItem >= 0 && s->rangeEndItem >= 0)
      InvalidateRect(Window(), nullptr, FALSE);
    s->anchorItem = s->rangeEndItem = s->shownRangeEnd = -1;
    EndCapture();
    if ((s = GetListState())) {
      s->hasFocus = 0;
      if (s->caretItem == -1 && GetItemCount() > 0) s->caretItem = 0;
      InvalidateItem(s->caretItem);
    }
    if (HasCaret()) {
      HideCaret(Window());
      DestroyCaret();
    }
  }
  return Default();
}

}  // namespace quilmar
