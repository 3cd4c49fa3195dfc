/*
 * Keeps a list of pictures with optional captions and supplies the list base with their count,
 * cell size, options and the drawing of one cell. Parents drive it through PLM_ messages: a
 * changed picture or caption runs Measure, which derives one common cell size from the items, and
 * then RefreshList, which has the base lay out the grid again. One class object serves its
 * windows, so per-window state sits in a PictListData reached through the window's extra bytes,
 * made in OnCreate and freed in OnDestroy. Parents told of a deletion may destroy the window, so
 * the record is fetched again afterwards.
 */
#include "dialoglib/pictlist.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialoglib/pictures.h"
#include "dialoglib/sortercell.h"
#include "dialoglib/windowwords.h"
#include "quilmar.h"

namespace quilmar {

// One entry of the list. At most one of picture and strip is set, and the picture sizes stay 0
// until a load succeeds. An owner-drawn item is painted by the parent, which also hears of its
// deletion.
struct PictListItem {
  int16_t index = 0;
  int16_t kind = 0;
  int16_t contentHeight = 0, contentWidth = 0;
  int16_t pictureHeight = 0, pictureWidth = 0;
  int16_t textHeight = 0, textWidth = 0;
  int16_t ownerDrawn = 0;
  uint32_t itemData = 0;
  std::unique_ptr<CPicture> picture;     // kinds 1 to 4
  std::unique_ptr<CCachedBitmap> strip;  // kinds 5 and 6
  int stripCell = 0;
  bool hasText = false;
  std::string text;
  COLORREF color = 0;
  int16_t alignment = 0;
};

// Cell sizes here are of the content, without the frame. The minimum is what the creator or
// PLM_SETCELLSIZE asked for; cellWidth and cellHeight are Measure's result, which starts from that
// minimum. rows and columns serve GetMinSize alone, as the grid shown comes from the base's
// layout.
struct PictListData {
  int16_t minCellWidth = 5, minCellHeight = 5;
  int16_t rows = 1, columns = 1;
  int16_t cellWidth = 5, cellHeight = 5;
  std::vector<std::unique_ptr<PictListItem>> items;
  HBITMAP cellBitmap = 0;
  int16_t bitmapWidth = 0, bitmapHeight = 0;
};

namespace {

void Renumber(PictListData& d) {
  for (size_t i = 0; i < d.items.size(); ++i) d.items[i]->index = int16_t(i);
}

// The index a message names (-1 = the last item when `lastForMinus`), or -1.
int IndexOf(const PictListData& d, WPARAM w, bool lastForMinus) {
  const int n = int(d.items.size());
  // The cast turns 0xFFFF into -1. With 4 items that gives 3 when lastForMinus is set and -1
  // otherwise; an empty list gives -1 either way.
  int i = int16_t(w);
  if (i == -1 && lastForMinus) i = n - 1;
  return i >= 0 && i < n ? i : -1;
}

}  // namespace

CPictureListClass& PictureListClass() {
  static CPictureListClass s_class;
  return s_class;
}

// The base's size becomes the offset of this class's pointer. The call is qualified because a
// virtual one would reach the override below, which would read m_pictWords before it is set.
CPictureListClass::CPictureListClass()
    : m_pictWords(int16_t(CListControlClass::GetWindowExtra())) {}

int CPictureListClass::GetWindowExtra() {
  return m_pictWords + kPointerBytes;
}

PictListData* CPictureListClass::Data() const {
  return reinterpret_cast<PictListData*>(GetWindowPtr(Window(), m_pictWords));
}

int16_t CPictureListClass::IsMultiSelect() {
  return (Style() & PLS_MULTIPLE) ? LIST_MULTIPLE : LIST_SINGLE;
}
BOOL CPictureListClass::IsRowOrder() {
  return !(Style() & PLS_COLUMNS);
}
BOOL CPictureListClass::HasCaret() {
  return !(Style() & PLS_NOCARET);
}
int16_t CPictureListClass::GetScrollOption() {
  return (Style() & PLS_SCROLLLINE) ? 1 : 0;
}
BOOL CPictureListClass::HasScrollBars() {
  return !(Style() & PLS_NOSCROLLBARS);
}
BOOL CPictureListClass::SnapHeight() {
  return (Style() & PLS_SNAPHEIGHT) != 0;
}
BOOL CPictureListClass::SnapWidth() {
  return (Style() & PLS_SNAPWIDTH) != 0;
}
BOOL CPictureListClass::IsMouseOff() {
  return (Style() & PLS_MOUSEOFF) != 0;
}
int16_t CPictureListClass::GetCellSpacing() {
  return 1;
}

// The cell frame on each side.
SIZE CPictureListClass::CellFrame() {
  // Flat cells have an outline and a gap of one border width each. For the raised look the sorter
  // cell itself is asked, with the client area as a sample, and the offset of its inner rectangle
  // is the frame.
  if (Style() & PLS_FLAT)
    return SIZE{int16_t(2 * GetSystemMetrics(SM_CXBORDER)),
                int16_t(2 * GetSystemMetrics(SM_CYBORDER))};
  RECT client;
  GetClientRect(Window(), &client);
  const SorterCell cell =
      InitSorterCellColors(client, uint16_t(CELL_NOFRAME | CELL_THIN), CELL_RAISED);
  const RECT inner = GetSorterCellInnerRect(cell);
  return SIZE{int16_t(inner.left - client.left), int16_t(inner.top - client.top)};
}

uint16_t CPictureListClass::GetCellWidth() {
  const PictListData* d = Data();
  const int w = (d ? d->cellWidth : 5) + 2 * CellFrame().cx;
  // The cap of 0x1FFF leaves the top three bits free for the LIST_ flags. Content of 40 with a
  // frame of 2 gives 44, sent as 0x202C when cells may stretch and as 0x002C with PLS_EXACTCELLS.
  const uint16_t size = uint16_t(std::clamp(w, 1, 0x1FFF));
  return (Style() & PLS_EXACTCELLS) ? size : uint16_t(LIST_FIT | size);
}

uint16_t CPictureListClass::GetCellHeight() {
  const PictListData* d = Data();
  const int h = (d ? d->cellHeight : 5) + 2 * CellFrame().cy;
  const uint16_t size = uint16_t(std::clamp(h, 1, 0x1FFF));
  return (Style() & PLS_EXACTCELLS) ? size : uint16_t(LIST_FIT | size);
}

COLORREF CPictureListClass::GetGridColor() {
  return COLORREF(GetColor((Style() & PLS_FLAT) ? 23 : 6));
}
COLORREF CPictureListClass::GetBackColor() {
  return COLORREF(GetColor((Style() & PLS_FLAT) ? 23 : 7));
}

int16_t CPictureListClass::GetItemCount() {
  const PictListData* d = Data();
  return d ? int16_t(std::min<size_t>(d->items.size(), 0x7FFF)) : 0;
}

LRESULT CPictureListClass::GetColor(WPARAM code) {
  switch (code) {
    case 2:
      return LRESULT(SchemeColor(8));
    case 6:
      return LRESULT(SchemeColor(14));
    case 7:
      return LRESULT(SchemeColor(12));
    case 8:
      return LRESULT(SchemeColor(13));
    case 9:
      return LRESULT(SchemeColor(11));
    case 23:
      return LRESULT(RGB(255, 255, 255));
    default:
      return QCM_NOCOLOR;
  }
}

LRESULT CPictureListClass::GetMinSize() {
  const PictListData* d = Data();
  if (!d) return 0;
  const int s = GetSystemMetrics(SM_CXBORDER);
  const SIZE frame = CellFrame();
  // One border closes the grid and another goes with each cell: with a border of 1, content of 40,
  // a frame of 2 and 3 columns this is 1 + 45 * 3 = 136.
  int cx = s + (s + d->cellWidth + 2 * frame.cx) * d->columns;
  int cy = s + (s + d->cellHeight + 2 * frame.cy) * d->rows;
  if (!(Style() & PLS_NOSCROLLBARS)) {
    // The bar runs the way the list grows: vertical for wrapped rows or a single column,
    // horizontal for wrapped columns or a single row. Measure makes the same choice, and the two
    // have to agree.
    const bool columns = (Style() & PLS_COLUMNS) != 0, line = (Style() & PLS_SCROLLLINE) != 0;
    if (columns && line)
      cx += GetSystemMetrics(SM_CXVSCROLL);
    else if (columns || line)
      cy += GetSystemMetrics(SM_CYHSCROLL);
    else
      cx += GetSystemMetrics(SM_CXVSCROLL);
  }
  return LRESULT(MAKELONG(std::min(cx, 32767), std::min(cy, 32767)));
}

LRESULT CPictureListClass::OnCreate(LPARAM create) {
  HWND hwnd = Window();
  SetWindowPtr(hwnd, m_pictWords, 0);
  if (auto* d = new (std::nothrow) PictListData) {
    SetWindowPtr(hwnd, m_pictWords, reinterpret_cast<LONG_PTR>(d));
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(create);
    if (cs && cs->lpCreateParams) {
      // Five words: height, width, rows, columns and a flag that the size includes the frame. With
      // the flag set, a width of 60 and a frame of 2 leave a content width of 56.
      const auto* v = static_cast<const int16_t*>(cs->lpCreateParams);
      const SIZE frame = v[4] ? CellFrame() : SIZE{0, 0};
      d->minCellHeight = int16_t(std::max<int>(1, v[0] - 2 * frame.cy));
      d->minCellWidth = int16_t(std::max<int>(1, v[1] - 2 * frame.cx));
      d->rows = int16_t(std::clamp<int>(v[2], 1, 1000));
      d->columns = int16_t(std::clamp<int>(v[3], 1, 1000));
    }
    d->cellWidth = d->minCellWidth;
    d->cellHeight = d->minCellHeight;
  }
  // The record is in place before the base runs, so hooks called from there already see the cell
  // size.
  return CListControlClass::OnCreate(create);
}

LRESULT CPictureListClass::OnDestroy() {
  if (PictListData* d = Data()) {
    if (d->cellBitmap) DeleteObject(d->cellBitmap);
    SetWindowPtr(Window(), m_pictWords, 0);
    std::unique_ptr<PictListData> owned(d);
  }
  return CListControlClass::OnDestroy();
}

void CPictureListClass::RefreshList() {
  Relayout(false);
}

// Remeasures the items and sets the common cell size. It does not touch the layout; callers follow
// it with RefreshList, except when an item is appended with -1.
void CPictureListClass::Measure(PictListData& d) {
  HWND hwnd = Window();
  HDC dc = GetDC(hwnd);
  HFONT font = Font();
  HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ(0);
  RECT client;
  GetClientRect(hwnd, &client);
  const SIZE frame = CellFrame();
  int limitW = client.right - 2 * frame.cx, limitH = client.bottom - 2 * frame.cy;
  if (!(Style() & PLS_NOSCROLLBARS)) {
    const DWORD ws = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    // A bar not yet shown will take its share of the client area when it comes, so it is deducted
    // beforehand; once shown, the client size already excludes it.
    if (IsRowOrder() == (GetScrollOption() == 0)) {
      if (!(ws & WS_VSCROLL)) limitW -= GetSystemMetrics(SM_CXVSCROLL);
    } else if (!(ws & WS_HSCROLL)) {
      limitH -= GetSystemMetrics(SM_CYHSCROLL);
    }
  }
  // Starting from the minimum instead of the last result lets the cells shrink again after a large
  // item goes.
  int cw = d.minCellWidth, ch = d.minCellHeight;
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  for (auto& item : d.items) {
    SIZE text{0, 0};
    if (item->hasText && !item->text.empty())
      GetTextExtentPoint(dc, item->text.c_str(), int(item->text.size()), &text);
    item->textWidth = int16_t(std::min<long>(text.cx, 32767));
    item->textHeight = int16_t(std::min<long>(text.cy, 32767));
    int w = item->pictureWidth, h = item->pictureHeight;
    if (item->hasText) {
      // A caption at the top or bottom is stacked with the picture, a fully centred one lies over
      // it, and one at the left or right stands beside it. For a 32 by 32 picture, 60 by 16 text
      // and borders of 1 this gives 60 by 50, 60 by 32 and 94 by 32.
      const int vertical = item->alignment & 0x0C, horizontal = item->alignment & 0x03;
      if (vertical == 0 || vertical == DT_BOTTOM) {
        h += 2 * by + text.cy;
        w = std::max<int>(w, text.cx);
      } else if (horizontal == DT_CENTER) {
        w = std::max<int>(w, text.cx);
        h = std::max<int>(h, text.cy);
      } else {
        w += 2 * bx + text.cx;
        h = std::max<int>(h, text.cy);
      }
    }
    w = std::clamp(w, 0, std::max(0, limitW));
    h = std::clamp(h, 0, std::max(0, limitH));
    item->contentWidth = int16_t(w);
    item->contentHeight = int16_t(h);
    cw = std::max(cw, w);
    ch = std::max(ch, h);
  }
  if (font) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  d.cellWidth = int16_t(std::min(cw, 0x1FFF));
  d.cellHeight = int16_t(std::min(ch, 0x1FFF));
}

// Replaces the item's picture; a null spec just removes it. On failure false is returned and the
// item stays in the list with no picture and a picture size of 0. kind may remain set then, so
// drawing tests the picture and strip pointers.
bool CPictureListClass::SetPicture(PictListData& d, int index, const PictureSpec* spec) {
  PictListItem& item = *d.items[size_t(index)];
  item.picture.reset();
  item.strip.reset();
  item.kind = 0;
  item.pictureWidth = item.pictureHeight = 0;
  if (!spec) return true;
  HINSTANCE instance = HINSTANCE(GetWindowWord(Window(), GWW_HINSTANCE));
  LPCSTR name = MAKEINTRESOURCE(uint16_t(spec->resource));
  item.kind = spec->kind;
  switch (spec->kind) {
    case 1:
      item.picture = std::make_unique<CIconPicture>();
      break;
    case 2:
      item.picture = std::make_unique<CMetafilePicture>();
      break;
    case 3:
      item.picture = std::make_unique<CBitmapPicture>();
      break;
    case 4:
      if (spec->cellWidth <= 0 || spec->cellHeight <= 0) return false;
      item.picture = std::make_unique<CBitmapPicture>(spec->cellWidth, spec->cellHeight);
      break;
    case 5:
    case 6: {
      int16_t w = spec->cellWidth, h = spec->cellHeight;
      if (spec->kind == 5) {
        HBITMAP b = LoadBitmap(instance, name);
        BITMAP bm{};
        if (b) GetObject(b, sizeof bm, &bm);
        if (b) DeleteObject(b);
        w = int16_t(bm.bmWidth), h = int16_t(bm.bmHeight);
      }
      if (w <= 0 || h <= 0) return false;
      item.strip = std::make_unique<CCachedBitmap>(w, h);
      if (!item.strip->Load(instance, name)) {
        item.strip.reset();
        return false;
      }
      if (spec->kind == 6) {
        // Cells are numbered along the strip's rows.
        HBITMAP b = LoadBitmap(instance, name);
        BITMAP bm{};
        if (b) GetObject(b, sizeof bm, &bm);
        if (b) DeleteObject(b);
        // A strip 96 wide with cells of 32 has 3 per row, so row 1, column 2 is cell 5. The max
        // keeps the count at one for a bitmap narrower than a cell.
        const int perRow = std::max(1, int(bm.bmWidth) / w);
        item.stripCell = spec->row * perRow + spec->column;
      }
      item.pictureWidth = w;
      item.pictureHeight = h;
      return true;
    }
    default:
      item.kind = 0;
      return false;
  }
  if (!item.picture->Load(instance, name)) {
    item.picture.reset();
    return false;
  }
  if (spec->kind == 4) {
    static_cast<CBitmapPicture*>(item.picture.get())->SelectCell(spec->column, spec->row);
    item.pictureWidth = spec->cellWidth;
    item.pictureHeight = spec->cellHeight;
  } else {
    const SIZE s = item.picture->DrawnSize();
    item.pictureWidth = int16_t(std::clamp<long>(s.cx, 0, 32767));
    item.pictureHeight = int16_t(std::clamp<long>(s.cy, 0, 32767));
  }
  return true;
}

LRESULT CPictureListClass::OnUserMessage() {
  PictListData* d = Data();
  if (!d) return CListControlClass::OnUserMessage();
  const WPARAM w = WParam();
  const LPARAM l = LParam();
  HWND hwnd = Window();
  ListState* list = GetListState();
  switch (Message()) {
    case PLM_GETITEMDATA: {
      const int i = IndexOf(*d, w, true);
      return i < 0 ? 0 : LRESULT(d->items[size_t(i)]->itemData);
    }
    case PLM_SETITEMDATA: {
      const int i = IndexOf(*d, w, true);
      if (i >= 0) d->items[size_t(i)]->itemData = uint32_t(l);
      return 0;
    }
    case PLM_GETCURSEL:
      if (IsMultiSelect() != LIST_SINGLE || !list) return -1;
      return list->currentItem;
    case PLM_SETCURSEL: {
      // -1 clears the selection through a relayout. A valid index is selected and scrolled into
      // view without a notification to the parent.
      if (int16_t(w) == -1) {
        Relayout(true);
        return 0;
      }
      const int i = IndexOf(*d, w, false);
      if (i >= 0) SetCaretItem(int16_t(i), true, 1, true, false);
      return 0;
    }
    case PLM_SETPICTURE: {
      const int i = IndexOf(*d, w, false);
      if (i < 0) return 0;
      SetPicture(*d, i, reinterpret_cast<const PictureSpec*>(l));
      Measure(*d);
      RefreshList();
      return 0;
    }
    case PLM_SETTEXT: {
      const int i = IndexOf(*d, w, false);
      if (i < 0) return 0;
      PictListItem& item = *d->items[size_t(i)];
      const auto* text = reinterpret_cast<const PictListText*>(l);
      // A missing record or text pointer takes the caption away, while an empty string keeps
      // hasText set and so still moves the picture aside. The mask further down keeps the
      // horizontal and vertical DT_ bits.
      item.hasText = text && text->text;
      item.text = item.hasText ? std::string(text->text) : std::string();
      item.color = text ? text->color : 0;
      item.alignment = text ? int16_t(text->alignment & 0x0F) : 0;
      Measure(*d);
      RefreshList();
      return 0;
    }
    case PLM_SETOWNERDRAW: {
      const int i = IndexOf(*d, w, true);
      if (i < 0) return 0;
      d->items[size_t(i)]->ownerDrawn = int16_t(l != 0);
      if (int16_t(w) != -1) RefreshList();
      return 0;
    }
    case PLM_INSERTITEM: {
      const int n = int(d->items.size());
      const int at = int16_t(w) == -1 ? n : int16_t(w);
      if (at < 0 || at > n || n >= 0x7FFF) return 0;
      auto item = std::make_unique<PictListItem>();
      item->ownerDrawn = int16_t((Style() & PLS_OWNERDRAW) != 0);
      d->items.insert(d->items.begin() + at, std::move(item));
      Renumber(*d);
      SetPicture(*d, at, reinterpret_cast<const PictureSpec*>(l));
      Measure(*d);
      // Appending with -1 skips the relayout, so a long list can be filled without laying it out
      // for every item; the new items are laid out at the next refresh, such as PLM_REFRESH.
      if (int16_t(w) != -1) RefreshList();
      return 1;
    }
    case PLM_DELETEITEM: {
      const int i = IndexOf(*d, w, false);
      if (i < 0) return 0;
      if (d->items[size_t(i)]->ownerDrawn) {
        DELETEITEMSTRUCT del{0, UINT(GetDlgCtrlID(hwnd)), UINT(i), hwnd,
                             d->items[size_t(i)]->itemData};
        if (HWND parent = GetParent(hwnd))
          SendMessage(parent, WM_DELETEITEM, del.CtlID, LPARAM(&del));
        // The parent was told while the item still existed, so it could use the item's data. Its
        // handler may have destroyed the window or removed items, so the window, the record and
        // the index are checked again before the erase.
        if (!IsWindow(hwnd) || (d = Data()) == nullptr || i >= int(d->items.size())) return 0;
      }
      d->items.erase(d->items.begin() + i);
      Renumber(*d);
      Measure(*d);
      InvalidateRect(hwnd, nullptr, TRUE);
      RefreshList();
      return 1;
    }
    case PLM_RESETCONTENT: {
      std::vector<std::unique_ptr<PictListItem>> items;
      // The items are moved out first: handlers of WM_DELETEITEM then see an empty list, and
      // changes they make to it do not disturb this loop.
      items.swap(d->items);
      HWND parent = GetParent(hwnd);
      for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]->ownerDrawn || !parent) continue;
        DELETEITEMSTRUCT del{0, UINT(GetDlgCtrlID(hwnd)), UINT(i), hwnd, items[i]->itemData};
        SendMessage(parent, WM_DELETEITEM, del.CtlID, LPARAM(&del));
      }
      if (!IsWindow(hwnd) || (d = Data()) == nullptr) return 0;
      Measure(*d);
      RefreshList();
      return 1;
    }
    case PLM_GETCOUNT:
      return LRESULT(d->items.size());
    case PLM_GETSELITEMS: {
      if (IsMultiSelect() == LIST_SINGLE) return -1;
      auto* out = reinterpret_cast<PictListSelection*>(l);
      const int n = int(d->items.size());
      // The buffer needs room for one byte per item; otherwise nothing is written and 0 is
      // returned. IsItemSelected can give -1, which the comparison below turns into 0.
      if (!out || !out->selected || out->capacity < n) return 0;
      for (int i = 0; i < n; ++i) out->selected[i] = uint8_t(IsItemSelected(int16_t(i)) > 0);
      return 1;
    }
    case PLM_SETCELLSIZE: {
      const SIZE frame = w ? CellFrame() : SIZE{0, 0};
      d->minCellWidth = int16_t(std::clamp<int>(int16_t(LOWORD(l)) - 2 * frame.cx, 1, 0x1FFF));
      d->minCellHeight = int16_t(std::clamp<int>(int16_t(HIWORD(l)) - 2 * frame.cy, 1, 0x1FFF));
      Measure(*d);
      RefreshList();
      return 0;
    }
    case PLM_REDRAWITEM: {
      int i = int16_t(w);
      if (i == -1 && list) i = list->currentItem;
      if (i < 0 || i >= int(d->items.size())) return 0;
      RECT r;
      if (CellRect(int16_t(i), &r)) InvalidateRect(hwnd, &r, TRUE);
      return 0;
    }
    case PLM_REFRESH:
      RefreshList();
      return 0;
    default:
      return CListControlClass::OnUserMessage();
  }
}

LRESULT CPictureListClass::OnLButtonDblClk(WPARAM keys, LPARAM point) {
  // Kept in a local because the window may be gone when the base handler returns. The parent is
  // told after the base has dealt with the click, so it finds the list already up to date.
  HWND hwnd = Window();
  LRESULT result = CListControlClass::OnLButtonDblClk(keys, point);
  if (IsWindow(hwnd)) NotifyParentCommand(hwnd, QCN_DBLCLK);
  return result;
}

LRESULT CPictureListClass::OnLButtonUp(WPARAM keys, LPARAM point) {
  HWND hwnd = Window();
  LRESULT result = CListControlClass::OnLButtonUp(keys, point);
  if (IsWindow(hwnd)) NotifyParentCommand(hwnd, QCN_CLICKED);
  return result;
}

LRESULT CPictureListClass::OnSetFont(WPARAM font, WORD redraw) {
  LRESULT result = CListControlClass::OnSetFont(font, redraw);
  if (PictListData* d = Data()) {
    // Caption sizes depend on the font, so the cell size has to be derived again before the
    // layout.
    Measure(*d);
    RefreshList();
  }
  return result;
}

void CPictureListClass::OnSelChange(int16_t, int16_t) {
  NotifyParentCommand(Window(), 1);
}

// Composes the cell in an off-screen bitmap and copies it over in one step, so no half-drawn cell
// shows. LIST_SELECTED changes the look; the caret bit is not drawn here.
void CPictureListClass::DrawItem(HDC target, int16_t index, const RECT& cellRect, uint16_t state) {
  PictListData* d = Data();
  if (!d || index < 0 || index >= int(d->items.size())) return;
  const PictListItem& item = *d->items[size_t(index)];
  const int w = cellRect.right - cellRect.left, h = cellRect.bottom - cellRect.top;
  if (w <= 0 || h <= 0) return;
  if (!d->cellBitmap || d->bitmapWidth < w || d->bitmapHeight < h) {
    if (d->cellBitmap) DeleteObject(d->cellBitmap);
    // Takes the larger of old and new in both directions, so cells of varying shape do not remake
    // the bitmap in turn: 40 by 30 held and 36 by 50 wanted makes 40 by 50.
    d->bitmapWidth = int16_t(std::max<int>(w, d->bitmapWidth));
    d->bitmapHeight = int16_t(std::max<int>(h, d->bitmapHeight));
    d->cellBitmap = CreateCompatibleBitmap(target, d->bitmapWidth, d->bitmapHeight);
    if (!d->cellBitmap) return;
  }
  HDC dc = CreateCompatibleDC(target);
  HGDIOBJ oldBitmap = SelectObject(dc, d->cellBitmap);
  const bool selected = (state & LIST_SELECTED) != 0;
  const RECT cell{0, 0, int16_t(w), int16_t(h)};
  RECT inner;
  if (Style() & PLS_FLAT) {
    FillRect(dc, &cell, HBRUSH(GetStockObject(WHITE_BRUSH)));
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    // An unselected cell gets a white outline, invisible on white, so the inner area is the same
    // in both states and matches CellFrame.
    HPEN pen = CreatePen(PS_SOLID, 1, selected ? COLORREF(GetColor(6)) : RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen),
            oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, bx, by, w - bx, h - by);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    inner = RECT{int16_t(2 * bx), int16_t(2 * by), int16_t(w - 2 * bx), int16_t(h - 2 * by)};
  } else {
    SorterCell sc = InitSorterCellColors(cell, uint16_t(CELL_NOFRAME | CELL_THIN),
                                         selected ? CELL_CHECKED : CELL_RAISED);
    DrawSorterCell(dc, sc);
    inner = GetSorterCellInnerRect(sc);
  }
  HWND hwnd = Window();
  if (item.ownerDrawn) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = 0;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemID = UINT(index);
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    // Coordinates are relative to the cell, as hDC is the off-screen context and not the window's.
    dis.rcItem = RECT{1, 1, int16_t(w - 1), int16_t(h - 1)};
    dis.itemData = item.itemData;
    if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
  } else {
    uint16_t place = PIC_HCENTER | PIC_VCENTER;
    if (item.hasText) {
      const int vertical = item.alignment & 0x0C, horizontal = item.alignment & 0x03;
      // The picture goes to the edge opposite the caption. DT_BOTTOM with DT_CENTER gives
      // PIC_HCENTER alone: picture at the top, centred, with the caption below. These cases must
      // stay in step with those in Measure.
      place = uint16_t(vertical == 0 ? PIC_BOTTOM : vertical == DT_BOTTOM ? 0 : PIC_VCENTER);
      place |= uint16_t(horizontal == 0 ? PIC_RIGHT : horizontal == DT_RIGHT ? 0 : PIC_HCENTER);
    }
    if (item.picture) item.picture->Draw(dc, inner, place, 1, 1);
    if (item.strip) item.strip->Draw(dc, inner, item.kind == 6 ? item.stripCell : 0, place);
    if (item.hasText && !item.text.empty()) {
      HFONT font = Font();
      HGDIOBJ oldFont = font ? SelectObject(dc, font) : HGDIOBJ(0);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, item.color);
      RECT r = inner;
      // DT_VCENTER and DT_BOTTOM need single-line text to work, and DT_NOPREFIX shows an ampersand
      // as it is.
      DrawText(dc, item.text.c_str(), int(item.text.size()), &r,
               UINT(item.alignment) | DT_SINGLELINE | DT_NOPREFIX);
      if (font) SelectObject(dc, oldFont);
    }
  }
  BitBlt(target, cellRect.left, cellRect.top, w, h, dc, 0, 0, SRCCOPY);
  // The bitmap is kept for the next cell, so it leaves the context before that is deleted; a
  // bitmap still selected could not be deleted later.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
}

}  // namespace quilmar
