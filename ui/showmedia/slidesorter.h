// The slide sorter: the pages of a drawing as a scrolling grid of slide cells, each a
// thumbnail of its page in a frame that shows its selection. Clicks select (Shift a range,
// Ctrl one more or one less), a drag of the selection sorts the slides, the scroll bar and
// the keys scroll, and the hint line names the slide under the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/thumbnailgrid.h"
#include "document/page.h"
#include "nativefile/thumbnailpart.h"
#include "showmedia/showupkeep.h"
#include "win/windows.h"

namespace showmedia {

enum : uint16_t { STR_SORTER_HINT = 25000 };
enum : uint16_t { IDC_SORTER_DRAG = 240, IDC_SORTER_DRAG_OTHER = 241 };
// Moves with the button down before a drag begins.
inline constexpr int16_t kDragMoves = 10;

// The cells of a sorter: one per page slide of the show's list.
class SlideCellList {
 public:
  explicit SlideCellList(CShowSlideList* list = nullptr) : m_list(list) {}
  CShowSlideList* List() const { return m_list; }
  CShowSlide* GetCellItem(int16_t cell) const;
  int16_t CountCells() const;
  int16_t LastCellIndex() const { return int16_t(CountCells() - 1); }
  // The highest cell whose item is current; -1 for none.
  int16_t FindCurrentCell() const;

 private:
  CShowSlideList* m_list;
};

class SlideSorter {
 public:
  explicit SlideSorter(int16_t mode = 1);
  virtual ~SlideSorter();
  SlideSorter(const SlideSorter&) = delete;
  SlideSorter& operator=(const SlideSorter&) = delete;

  // Frame margins around a thumbnail: width + 26 b, height + 20 b.
  virtual void AdjustCellSize(int32_t width, int32_t height);
  // parts bit 1 the thumbnail, bit 0 the frame.
  virtual void DrawCell(HDC dc, const RECT& rect, int16_t cell, int16_t parts);
  virtual void SelectionChanged(int16_t redraw, int16_t value);
  virtual void OpenCell() {}
  virtual void PageSetup() {}
  virtual void Print() {}
  virtual void CurrentSlideChanged(CShowSlide*) {}

  // The show whose slides the window shows (null: empty); 0 when there are no slides.
  int16_t SetSorterSource(CShowDocument* show, HWND window);
  CShowDocument* Show() const { return m_show; }
  // Thumbnails are drawn again on the next paint.
  void ForgetThumbnails();

  // The window's messages; true when the sorter took one (result set).
  bool HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  void LayoutThumbnailGrid(int32_t width, int32_t height);
  // The first call takes an empty rectangle (EmptyCellRect) and the top cell's counter 0.
  bool NextSorterCell(int16_t& column, RECT& rect) const;
  static RECT EmptyCellRect();
  // The rectangle of a visible cell; false when it is not visible.
  bool CellRect(int16_t cell, RECT& rect) const;
  // The cell under the point (edges included), -1 for none.
  int16_t CellAt(POINT point) const;
  void PaintSorter(HDC dc, const RECT& paint);
  int16_t SelectSorterCell(int16_t cell, POINT point, uint16_t keys, int16_t value);
  void SorterMouseMove(uint16_t keys, POINT point);
  void TrackSorterInsertion(POINT point);
  void DropSorterSelection();
  void ScrollSorter(int16_t code, int16_t position);
  void SorterKeyDown(UINT key);
  void RefreshSorter(int16_t target, bool invalidate, int16_t value);
  // The label of the cell under the point, or the sorter's hint between cells.
  std::string HintAt(POINT point) const;

  std::function<void(const std::string&)> hint;
  // After a change of the selection: the marked-slides string (one character per cell).
  std::function<void(const std::string& marked, int16_t value)> selectionChanged;

  HWND Window() const { return m_window; }
  const dialogs::ThumbnailGrid& Grid() const { return m_grid; }
  const SlideCellList& Cells() const { return m_cells; }
  int16_t CurrentCell() const { return m_currentCell; }
  bool Dragging() const { return m_dragging; }
  int16_t MarkerCell() const { return m_markerCell; }
  int16_t MarkerSide() const { return m_markerSide; }
  int16_t MoveCounter() const { return m_moveCounter; }
  int16_t LineStep() const { return m_lineStep; }

 private:
  void InvertMarker();
  void RepaintFrames(const std::string& before);
  HBITMAP Thumbnail(const document::CPage& page);
  // The drawing's thumbnail part, or the sorter's own when the drawing has none.
  nativefile::CThumbnailPart* ThumbnailPart();
  int32_t B() const;

  int16_t m_mode;
  dialogs::ThumbnailGrid m_grid;
  RECT m_thumbnail{0, 0, 0, 0};
  CShowDocument* m_show = nullptr;
  SlideCellList m_cells;
  HWND m_window = 0;
  int16_t m_currentCell = -1;
  int16_t m_lineStep = 1;
  bool m_dragging = false;
  bool m_inDoubleClick = false;
  HCURSOR m_savedCursor = 0;
  int16_t m_markerCell = -1;
  int16_t m_markerSide = -1;
  RECT m_markerRect{0, 0, 0, 0};
  bool m_markerShown = false;
  int16_t m_moveCounter = 0;
  std::unique_ptr<nativefile::CThumbnailPart> m_ownPart;
};

}  // namespace showmedia
