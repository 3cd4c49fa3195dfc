// The slide sorter's grid, painting, selection, drag sorting and scrolling.
#include "ui/showmedia/slidesorter.h"

#include <algorithm>

#include "chrome/sortercellframe.h"
#include "foundation/units.h"
#include "graphics/bitmapref.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "nativefile/thumbnailpart.h"
#include "platform/classlib/winapp.h"

namespace showmedia {

namespace {

// Lays a show's page slides out as rows of cells and lets the user mark, drag and scroll them.
// HandleMessage is the window's way in and passes each message it takes to a handler for keys,
// mouse, painting or scrolling. Painting, hit testing and the drop marker walk the visible cells
// from m_grid.topCell through NextSorterCell, so they agree on where a cell lies. Selection lives
// in the slides' own marked and focus fields, and m_currentCell repeats the focus as an index.
// After the slides change, the thumbnails, the cell count and the current cell must be taken anew,
// which RefreshSorter does.
RECT Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Both comparisons are strict, so rectangles that only share an edge do not meet: a cell ending at
// x = 100 is not drawn for a paint area starting at 100.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// All four edges count as inside, unlike in Meets. A point on an edge shared by two rows therefore
// lies in both cells, and CellAt settles it for the one it walks first.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Draws width nested outlines, each one pixel thick and one pixel further in, as four filled
// strips. The right and bottom of a RECT lie outside it, hence the extra - 1 on those two sides.
void OutlineRect(HDC dc, const RECT& r, COLORREF colour, int width) {
  HBRUSH brush = CreateSolidBrush(colour);
  for (int i = 0; i < width; ++i) {
    RECT edge = Rect(r.left + i, r.top + i, r.right - i, r.top + i + 1);
    FillRect(dc, &edge, brush);
    edge = Rect(r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i);
    FillRect(dc, &edge, brush);
    edge = Rect(r.left + i, r.top + i, r.left + i + 1, r.bottom - i);
    FillRect(dc, &edge, brush);
    edge = Rect(r.right - i - 1, r.top + i, r.right - i, r.bottom - i);
    FillRect(dc, &edge, brush);
  }
  DeleteObject(brush);
}

}  // namespace

// --- The cells -------------------------------------------------------------------------------

CShowSlide* SlideCellList::GetCellItem(int16_t cell) const {
  // HintAt and SelectSorterCell may pass -1 here when no cell was hit, and they test the result
  // for null.
  return m_list ? m_list->PageSlide(cell) : nullptr;
}

int16_t SlideCellList::CountCells() const {
  return m_list ? m_list->PageCount() : 0;
}

// The loop does not stop at the first hit, so if several slides have focus set the highest index
// wins.
int16_t SlideCellList::FindCurrentCell() const {
  int16_t found = -1;
  for (int16_t i = 0; i < CountCells(); ++i)
    if (GetCellItem(i)->focus) found = i;
  return found;
}

// --- The sorter ------------------------------------------------------------------------------

SlideSorter::SlideSorter(int16_t mode) : m_mode(mode) {
  // With borders one pixel wide the thumbnail is 100 by 75 and the cell 126 by 95. AdjustCellSize
  // is virtual, but during construction this class's own version runs, so a derived class that
  // overrides it must apply its sizes itself afterwards.
  const int32_t b = B();
  const int32_t b2 = std::max(GetSystemMetrics(SM_CYBORDER), 1);
  m_thumbnail = Rect(0, 0, 100 * b, 75 * b2);
  AdjustCellSize(m_thumbnail.right, m_thumbnail.bottom);
}

// A sorter destroyed in the middle of a drag still holds the mouse capture, which would keep the
// mouse messages going to its window.
SlideSorter::~SlideSorter() {
  if (m_dragging) ReleaseCapture();
}

// The unit for margins and gaps. The lower limit of 1 keeps them from collapsing to nothing.
int32_t SlideSorter::B() const {
  return std::max(GetSystemMetrics(SM_CXBORDER), 1);
}

void SlideSorter::AdjustCellSize(int32_t width, int32_t height) {
  m_grid.cellWidth = int16_t(width + 26 * B());
  m_grid.cellHeight = int16_t(height + 20 * B());
}

// Looks for the part again on each call, so a part added to the drawing later takes over from the
// sorter's own. The result stays owned by the drawing or by m_ownPart, and callers must not delete
// it.
nativefile::CThumbnailPart* SlideSorter::ThumbnailPart() {
  if (m_show)
    for (const auto& part : m_show->Drawing().Parts())
      if (part && part->Kind() == document::PARTKIND_THUMBNAILS)
        if (auto* thumbnails = dynamic_cast<nativefile::CThumbnailPart*>(part.get()))
          return thumbnails;
  if (!m_ownPart) {
    m_ownPart = std::make_unique<nativefile::CThumbnailPart>();
    m_ownPart->SetSize(m_thumbnail.right, m_thumbnail.bottom);
  }
  return m_ownPart.get();
}

void SlideSorter::ForgetThumbnails() {
  // The entries are made again, each drawn on its first use.
  nativefile::CThumbnailPart* part = m_show ? ThumbnailPart() : m_ownPart.get();
  // With no show the sorter's own part is taken only if it already exists; none is made just to be
  // emptied.
  if (!part) return;
  const document::CPageListPart* pages =
      m_show ? document::FindPageList(m_show->Drawing(), document::PAGELIST_PAGES) : nullptr;
  (void)part->SetCount(0);
  // The count is 16 bits wide, so a longer page list is cut to 65535 entries. Without a page list
  // the part stays at 0 entries.
  if (pages) (void)part->SetCount(uint16_t(std::min<uint32_t>(pages->PageCount(), 0xFFFF)));
}

// Thumbnails are stored by page position, so the page is first found in the list by its address.
// The bitmap belongs to the image in the part: callers draw from it and must not delete it. A page
// that is not listed, or has no usable picture, gives 0.
HBITMAP SlideSorter::Thumbnail(const document::CPage& page) {
  const document::CPageListPart* pages =
      m_show ? document::FindPageList(m_show->Drawing(), document::PAGELIST_PAGES) : nullptr;
  nativefile::CThumbnailPart* part = ThumbnailPart();
  if (!pages || !part) return 0;
  for (uint32_t i = 0; i < pages->PageCount(); ++i) {
    if (pages->PageAt(i) != &page) continue;
    const graphics::ImageRef* image = nativefile::GetPageThumbnail(*part, i, *pages, nullptr);
    // The cast below holds only for images of the GDI bitmap kind, so the kind is tested first.
    if (!image || image->kind != graphics::IMAGEKIND_GDIBITMAP || !image->image) return 0;
    return static_cast<const graphics::BitmapRef*>(image->image.get())->bitmap;
  }
  return 0;
}

int16_t SlideSorter::SetSorterSource(CShowDocument* show, HWND window) {
  // m_show must be set before ForgetThumbnails, which uses it to choose the part to empty and to
  // find the pages to count.
  m_show = show;
  m_window = window;
  ForgetThumbnails();
  m_cells = SlideCellList(show ? &show->slides : nullptr);
  m_grid.count = m_cells.CountCells();
  m_grid.topCell = 0;
  m_currentCell = m_cells.FindCurrentCell();
  if (show) {
    // Setting another sorter on the same show replaces this callback, so the show refreshes the
    // sorter that was set last.
    show->refreshSorter = [this](int16_t cell) { RefreshSorter(cell, true, 1); };
  }
  if (window) {
    RECT client;
    GetClientRect(window, &client);
    LayoutThumbnailGrid(client.right, client.bottom);
    InvalidateRect(window, nullptr, TRUE);
  }
  return m_grid.count > 0 ? 1 : 0;
}

void SlideSorter::LayoutThumbnailGrid(int32_t width, int32_t height) {
  m_grid.count = m_cells.CountCells();
  if (m_grid.count <= 0 && m_window) SetScrollRange(m_window, SB_VERT, 0, 0, TRUE);
  dialogs::LayoutThumbnailGrid(m_grid, width, height, B(), m_window);
  // The scroll range may have shown or hidden the scroll bar, and so changed the width the
  // cells share: they are laid out once more for the client area as it now is.
  if (!m_window) return;
  RECT client{};
  GetClientRect(m_window, &client);
  // The second layout runs only if the client area differs from the size just used, and it is not
  // repeated again.
  if (client.right != width || client.bottom != height)
    dialogs::LayoutThumbnailGrid(m_grid, client.right, client.bottom, B(), m_window);
}

RECT SlideSorter::EmptyCellRect() {
  return RECT{0x7FFF, 0x7FFF, -0x7FFF, -0x7FFF};
}

// Steps rect and column on to the next cell. A reversed rectangle means start at the top left;
// after the last column the walk drops one row. With 3 columns, column runs 1, 2, 3, 1. Once it
// returns false the rectangle is empty again and another call would start over, so loops must stop
// at the first false.
bool SlideSorter::NextSorterCell(int16_t& column, RECT& rect) const {
  const int32_t b = B();
  if (rect.right < rect.left) {
    rect.left = 6 * b + m_grid.gap;
    rect.top = 4 * b;
    rect.right = rect.left + m_grid.cellWidth;
    rect.bottom = rect.top + m_grid.cellHeight;
    column = 1;
  } else if (column < m_grid.columns) {
    OffsetRect(&rect, m_grid.cellWidth + m_grid.gap, 0);
    ++column;
  } else {
    rect.left = 6 * b + m_grid.gap;
    rect.right = rect.left + m_grid.cellWidth;
    OffsetRect(&rect, 0, m_grid.cellHeight);
    column = 1;
    RECT client{0, 0, 0, 0};
    if (m_window) GetClientRect(m_window, &client);
    // A row that is partly visible still counts; the walk ends at the first row wholly outside the
    // client area. Without a window only the caller's own count ends it.
    if (m_window && !Meets(rect, client)) rect = EmptyCellRect();
  }
  return rect.right >= rect.left;
}

// The rectangle is meaningful only when the result is true. On false it is empty or holds the last
// cell the walk reached.
bool SlideSorter::CellRect(int16_t cell, RECT& rect) const {
  rect = EmptyCellRect();
  int16_t column = 0;
  for (int16_t i = m_grid.topCell; i < m_grid.count && NextSorterCell(column, rect); ++i)
    if (i == cell) return true;
  return false;
}

int16_t SlideSorter::CellAt(POINT point) const {
  RECT rect = EmptyCellRect();
  int16_t column = 0;
  for (int16_t i = m_grid.topCell; i < m_grid.count && NextSorterCell(column, rect); ++i)
    if (Inside(rect, point)) return i;
  return -1;
}

// The current slide state is read here, so marks must be changed before the call. A cell without a
// slide draws nothing.
void SlideSorter::DrawCell(HDC dc, const RECT& rect, int16_t cell, int16_t parts) {
  CShowSlide* item = m_cells.GetCellItem(cell);
  if (!item) return;
  const int32_t b = B();
  if ((parts & 2) && item->page) {
    if (HBITMAP picture = Thumbnail(*item->page)) {
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, picture);
      BITMAP info{};
      GetObject(picture, sizeof info, &info);
      // These offsets are half of the 26 and 20 units AdjustCellSize adds, which centres the
      // thumbnail in the cell.
      const int x = rect.left + 13 * b, y = rect.top + 10 * b;
      // A stored thumbnail may have another size than this sorter's; only then is it stretched.
      if (info.bmWidth == m_thumbnail.right && info.bmHeight == m_thumbnail.bottom) {
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
      } else {
        StretchBlt(dc, x, y, m_thumbnail.right, m_thumbnail.bottom, memory, 0, 0, info.bmWidth,
                   info.bmHeight, SRCCOPY);
      }
      // The bitmap must be selected out before the memory DC goes, since it belongs to the
      // thumbnail part and is used again.
      SelectObject(memory, old);
      DeleteDC(memory);
    }
  }
  if (parts & 1) {
    // The cleared band runs from 5 to 9 units inside the left edge and from 2 to 6 below the top.
    // The thumbnail starts at 13 and 10, so clearing the frame never touches it.
    RECT frame = Rect(rect.left + 5 * b, rect.top + 2 * b, rect.right - 5 * b, rect.bottom - 2 * b);
    // The frame's area is cleared first so that a state drawn before leaves nothing.
    OutlineRect(dc, frame, GetSysColor(COLOR_BTNFACE), 4 * int(b));
    // Selected cells are framed, the current one of them pressed; the others' frame is the
    // sorter's ground.
    graphics::CRenderContext ctx;
    if (ctx.InitFromDC(dc)) {
      chrome::DrawSorterCellFrame(ctx, {rect.left, rect.top, rect.right, rect.bottom},
                                  item->focus != 0, item->marked != 0);
      ctx.CloseDC();
    }
  }
}

void SlideSorter::PaintSorter(HDC dc, const RECT& paint) {
  RECT rect = EmptyCellRect();
  int16_t column = 0;
  for (int16_t i = m_grid.topCell; i < m_grid.count && NextSorterCell(column, rect); ++i)
    if (Meets(rect, paint)) DrawCell(dc, rect, i, 3);
}

// Redraws the frames of those visible cells whose state differs from the one recorded in before,
// leaving the thumbnails alone.
void SlideSorter::RepaintFrames(const std::string& before) {
  if (!m_window || !IsWindowVisible(m_window)) return;
  HDC dc = GetDC(m_window);
  RECT rect = EmptyCellRect();
  int16_t column = 0;
  for (int16_t i = m_grid.topCell; i < m_grid.count && NextSorterCell(column, rect); ++i) {
    CShowSlide* item = m_cells.GetCellItem(i);
    // One character per cell: 1 for marked plus 2 for focus, so a marked current cell is '3'.
    // SelectSorterCell builds its record the same way, and both must change together.
    const char state = char('0' + (item->marked ? 1 : 0) + (item->focus ? 2 : 0));
    if (size_t(i) >= before.size() || before[size_t(i)] != state) DrawCell(dc, rect, i, 1);
  }
  ReleaseDC(m_window, dc);
}

// The string has one character for each cell, visible or not: with four slides and the middle two
// marked it is "0110".
void SlideSorter::SelectionChanged(int16_t redraw, int16_t value) {
  std::string marked;
  for (int16_t i = 0; i < m_cells.CountCells(); ++i)
    marked += m_cells.GetCellItem(i)->marked ? '1' : '0';
  if (selectionChanged) selectionChanged(marked, value);
  if (redraw) CurrentSlideChanged(m_cells.GetCellItem(m_currentCell));
}

// A negative cell means the one under the point. The result is 1 only when a cell became the
// current one; taking a mark away with Ctrl gives 0. A click between cells changes no marks, yet
// the listeners are still told.
int16_t SlideSorter::SelectSorterCell(int16_t cell, POINT point, uint16_t keys, int16_t value) {
  if (cell >= m_grid.count) return 0;
  // The states are recorded before anything changes, for RepaintFrames to compare with.
  std::string before;
  for (int16_t i = 0; i < m_cells.CountCells(); ++i) {
    CShowSlide* item = m_cells.GetCellItem(i);
    before += char('0' + (item->marked ? 1 : 0) + (item->focus ? 2 : 0));
  }
  if (cell < 0) cell = CellAt(point);
  int16_t result = 0;
  CShowSlide* clicked = m_cells.GetCellItem(cell);
  CShowSlideList* list = m_cells.List();
  if (clicked && list) {
    if ((keys & MK_CONTROL) && clicked->marked) {
      // The last marked slide cannot be unmarked, so Ctrl clicks never leave the selection empty.
      if (list->CountMarked(0) >= 2) {
        (void)SetMarked(*clicked, 0, true);
        // If the unmarked slide was the current one, the lowest cell still marked takes its place.
        if (clicked->focus) {
          clicked->focus = 0;
          m_currentCell = -1;
          for (int16_t i = 0; i < m_cells.CountCells(); ++i)
            if (m_cells.GetCellItem(i)->marked) {
              m_currentCell = i;
              m_cells.GetCellItem(i)->focus = 1;
              break;
            }
        }
      }
    } else {
      if (keys & MK_SHIFT) {
        // The range runs from the current cell to the clicked one, and cells outside it lose their
        // marks. With cell 2 current, a Shift click on 5 marks 2 to 5; cell 5 is then current, so
        // the next range starts there.
        const int16_t from = m_currentCell < 0 ? cell : m_currentCell;
        const int16_t lo = std::min(from, cell), hi = std::max(from, cell);
        for (int16_t i = 0; i < m_cells.CountCells(); ++i)
          (void)SetMarked(*m_cells.GetCellItem(i), i >= lo && i <= hi ? 1 : 0, true);
      } else if (!(keys & MK_CONTROL)) {
        list->MarkAll(0);
      }
      // Focus is cleared everywhere first so that exactly one slide holds it, as FindCurrentCell
      // expects.
      for (int16_t i = 0; i < m_cells.CountCells(); ++i) m_cells.GetCellItem(i)->focus = 0;
      clicked->focus = 1;
      (void)SetMarked(*clicked, 1, true);
      m_currentCell = cell;
      if (m_show) m_show->currentCell = cell;
      result = 1;
    }
  }
  RepaintFrames(before);
  SelectionChanged(1, value);
  return result;
}

std::string SlideSorter::HintAt(POINT point) const {
  const int16_t cell = CellAt(point);
  CShowSlide* item = m_cells.GetCellItem(cell);
  if (!item)
    return foundation::LoadProgramString(STR_SORTER_HINT, "Click and drag slides to sort.");
  std::string label;
  (void)FormatSlideLabel(label, " ", cell, -1, -1, item);
  return label;
}

void SlideSorter::SorterMouseMove(uint16_t keys, POINT point) {
  // m_savedCursor is set only during a drag, so the arrow does not overwrite the drag cursor.
  if (!m_savedCursor) SetCursor(LoadCursor(0, IDC_ARROW));
  if ((keys & MK_LBUTTON) && m_currentCell >= 0) {
    // The first ten moves with the button down are only counted and the eleventh starts the drag,
    // so a slightly shaky click does not sort slides.
    if (m_moveCounter < kDragMoves) {
      ++m_moveCounter;
      return;
    }
    if (!m_dragging) {
      // With the capture, moves outside the window keep arriving, which the scrolling below
      // depends on.
      SetCapture(m_window);
      HCURSOR drag =
          LoadCursor(AfxGetInstanceHandle(),
                     MAKEINTRESOURCE(m_mode == 3 ? IDC_SORTER_DRAG_OTHER : IDC_SORTER_DRAG));
      if (!drag) drag = LoadCursor(0, IDC_ARROW);
      m_savedCursor = SetCursor(drag);
      // The saved cursor also tells that a drag is on, so it must not stay null when no cursor was
      // set before.
      if (!m_savedCursor) m_savedCursor = LoadCursor(0, IDC_ARROW);
      m_markerCell = -1;
      m_markerSide = -1;
      m_markerShown = false;
      m_dragging = true;
    }
    RECT client{0, 0, 0, 0};
    GetClientRect(m_window, &client);
    if (point.y < client.top) {
      ScrollSorter(SB_LINEUP, 0);
      UpdateWindow(m_window);
    } else if (point.y > client.bottom) {
      ScrollSorter(SB_LINEDOWN, 0);
      UpdateWindow(m_window);
    }
    TrackSorterInsertion(point);
    return;
  }
  if (hint) hint(HintAt(point));
  m_moveCounter = 0;
}

// Inverting the same pixels twice restores them, so one routine both shows and hides the marker.
// m_markerRect must not change between the two calls unless the picture has moved with it.
void SlideSorter::InvertMarker() {
  if (!m_window) return;
  HDC dc = GetDC(m_window);
  PatBlt(dc, m_markerRect.left, m_markerRect.top, m_markerRect.right - m_markerRect.left,
         m_markerRect.bottom - m_markerRect.top, DSTINVERT);
  ReleaseDC(m_window, dc);
  m_markerShown = !m_markerShown;
}

void SlideSorter::TrackSorterInsertion(POINT point) {
  const int16_t cell = CellAt(point);
  if (cell < 0 || !m_show) return;
  RECT rect;
  if (!CellRect(cell, rect)) return;
  // Side 1 is the left half and means before the cell; side 0 means after it. The right half of
  // cell 4 gives target 5.
  const int16_t side = point.x <= (rect.left + rect.right) / 2 ? 1 : 0;
  if (cell == m_markerCell && side == m_markerSide) return;
  // The old marker is hidden while m_markerRect still describes it.
  if (m_markerShown) InvertMarker();
  const int16_t target = int16_t(cell + (side == 0 ? 1 : 0));
  m_markerSide = side;
  // With false the move is only asked about; DropSorterSelection passes true. A refused target
  // sets m_markerCell to -1, so a drop there does nothing.
  if (!CanMoveSelectionTo(target, false, *m_show)) {
    m_markerCell = -1;
    return;
  }
  m_markerCell = cell;
  RECT at = rect;
  if (side == 0) {
    int16_t column = 0;
    RECT next = EmptyCellRect();
    for (int16_t i = m_grid.topCell; i <= cell + 1 && NextSorterCell(column, next); ++i)
      if (i == cell + 1) at = next;
    // If the cell is the last one, at is still its own rectangle. Shifted by one column, it puts
    // the marker on the cell's right.
    if (cell + 1 >= m_grid.count || at.left == rect.left)
      OffsetRect(&at, m_grid.cellWidth + m_grid.gap, 0);
  }
  const int32_t b = B();
  const int32_t middle = (at.left + at.right) / 2;
  m_markerRect = Rect(middle - 5 * b, at.top + 4 * b + 6, middle + 5 * b, at.bottom - 4 * b - 6);
  // Moves the marker from the middle of the cell to the middle of the gap before it. For a cell
  // from 140 to 266 with a gap of 4, 203 - 65 gives 138, halfway between 136 and 140.
  OffsetRect(&m_markerRect, -(m_grid.cellWidth + m_grid.gap) / 2, 0);
  InvertMarker();
}

void SlideSorter::DropSorterSelection() {
  m_moveCounter = 0;
  if (!m_dragging) return;
  SetCursor(m_savedCursor);
  m_savedCursor = 0;
  ReleaseCapture();
  // The marker is hidden before the slides move and the window is repainted.
  if (m_markerShown) InvertMarker();
  m_dragging = false;
  if (m_markerCell >= 0 && m_show) {
    const int16_t target = int16_t(m_markerCell + (m_markerSide == 0 ? 1 : 0));
    if (CanMoveSelectionTo(target, true, *m_show)) {
      // The slides now stand in another order, so the current index and the thumbnails kept by
      // position no longer fit.
      m_currentCell = m_cells.FindCurrentCell();
      ForgetThumbnails();
      SelectionChanged(1, 1);
      if (m_window) InvalidateRect(m_window, nullptr, TRUE);
    }
  }
  m_markerCell = -1;
}

// Scroll positions count rows while topCell counts cells. With 3 columns, going from position 2 to
// 4 moves topCell on by 6. Equal ends of the range mean there is nothing to scroll.
void SlideSorter::ScrollSorter(int16_t code, int16_t position) {
  if (code == SB_ENDSCROLL || !m_window) return;
  int lo = 0, hi = 0;
  GetScrollRange(m_window, SB_VERT, &lo, &hi);
  if (lo == hi) return;
  const int old = GetScrollPos(m_window, SB_VERT);
  int now = old;
  switch (code) {
    case SB_LINEUP:
      now = old - m_lineStep;
      break;
    case SB_LINEDOWN:
      now = old + m_lineStep;
      break;
    case SB_PAGEUP:
      now = old - m_grid.rowsPerPage;
      break;
    case SB_PAGEDOWN:
      now = old + m_grid.rowsPerPage;
      break;
    case SB_THUMBTRACK:
      now = position;
      break;
    case SB_TOP:
      now = lo;
      break;
    case SB_BOTTOM:
      now = hi;
      break;
    default:
      break;
  }
  now = std::clamp(now, lo, hi);
  if (now == old) return;
  SetScrollPos(m_window, SB_VERT, now, TRUE);
  m_grid.topCell = int16_t(std::clamp(m_grid.topCell + m_grid.columns * (now - old), 0,
                                      std::max<int>(m_grid.count - 1, 0)));
  if (m_dragging) {
    // The pointer and the marker go with the content.
    POINT p;
    GetCursorPos(&p);
    SetCursorPos(p.x, p.y + (now > old ? -16 : 16));
    OffsetRect(&m_markerRect, 0, (old - now) * m_grid.cellHeight);
  }
  InvalidateRect(m_window, nullptr, TRUE);
  // Paint messages wait behind other input, so the window is updated at once to keep up with the
  // thumb.
  if (code == SB_THUMBTRACK) UpdateWindow(m_window);
}

// The keys scroll the view and leave the selection as it is. Left and Right move by a row, just as
// Up and Down do.
void SlideSorter::SorterKeyDown(UINT key) {
  int16_t code = -1;
  switch (key) {
    case VK_PRIOR:
      code = SB_PAGEUP;
      break;
    case VK_NEXT:
      code = SB_PAGEDOWN;
      break;
    case VK_END:
      code = SB_BOTTOM;
      break;
    case VK_HOME:
      code = SB_TOP;
      break;
    case VK_LEFT:
    case VK_UP:
      code = SB_LINEUP;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      code = SB_LINEDOWN;
      break;
    default:
      return;
  }
  ScrollSorter(code, 0);
  if (m_window) UpdateWindow(m_window);
}

void SlideSorter::RefreshSorter(int16_t target, bool invalidate, int16_t value) {
  ForgetThumbnails();
  m_grid.count = m_cells.CountCells();
  m_currentCell = m_cells.FindCurrentCell();
  // When no slide has focus, the target becomes the current cell.
  if (m_currentCell < 0) m_currentCell = target;
  if (m_window) {
    RECT client;
    GetClientRect(m_window, &client);
    LayoutThumbnailGrid(client.right, client.bottom);
    if (target >= 0 && m_grid.columns > 0) {
      const int16_t lastVisible = int16_t(m_grid.topCell + m_grid.columns * m_grid.rowsPerPage - 1);
      int rows = 0;
      // Finds how many whole rows bring the target into view, rounded away from the page. With 3
      // columns, 2 rows and top cell 6, the page shows 6 to 11: target 2 gives -6 / 3 = -2 rows,
      // and target 12 gives 3 / 3 = 1.
      if (target < m_grid.topCell)
        rows = (target - m_grid.topCell - m_grid.columns + 1) / m_grid.columns;
      if (target > lastVisible) rows = (target - lastVisible + m_grid.columns - 1) / m_grid.columns;
      if (rows) {
        // The line step is borrowed to scroll several rows at once and must return to 1, since the
        // scroll bar and arrow keys use it too.
        m_lineStep = int16_t(std::abs(rows));
        ScrollSorter(rows < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        m_lineStep = 1;
      }
    }
  }
  SelectionChanged(1, value);
  if (invalidate && m_window) InvalidateRect(m_window, nullptr, TRUE);
}

bool SlideSorter::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result) {
  m_window = window;
  // The coordinates are taken as signed 16-bit values. During a drag the pointer may be above the
  // window, where 0xFFF6 has to read as -10 for the upward scroll to start.
  const POINT point = {int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
  result = 0;
  switch (message) {
    case WM_KEYDOWN:
      SorterKeyDown(UINT(wParam));
      return true;
    case WM_LBUTTONDBLCLK:
      m_inDoubleClick = true;
      OpenCell();
      m_inDoubleClick = false;
      return true;
    case WM_LBUTTONDOWN:
      // The sorter needs the keyboard focus for its scrolling keys to reach it.
      SetFocus(window);
      m_moveCounter = 0;
      (void)SelectSorterCell(-1, point, uint16_t(wParam), 1);
      return true;
    case WM_LBUTTONUP:
      DropSorterSelection();
      return true;
    case WM_MOUSEMOVE:
      SorterMouseMove(uint16_t(wParam), point);
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      PaintSorter(dc, ps.rcPaint);
      EndPaint(window, &ps);
      return true;
    }
    case WM_SIZE:
      LayoutThumbnailGrid(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      // False lets the window's usual handling of the size message go on after the layout.
      return false;
    case WM_VSCROLL:
      ScrollSorter(int16_t(wParam), int16_t(LOWORD(lParam)));
      return true;
    default:
      return false;
  }
}

}  // namespace showmedia
