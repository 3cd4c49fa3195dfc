// The picture list ("QUILMAR:PICTLIST"): a grid of cells on the list base,
// each holding a picture (icon, metafile, bitmap or a cell of a strip) and an
// optional line of text, or drawn by the parent, with item data as in a list
// box and single or multiple selection.
#pragma once

#include <cstdint>

#include "dialoglib/listclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  PLS_COLUMNS = 0x0001,
  PLS_SCROLLLINE = 0x0002,
  PLS_SNAPHEIGHT = 0x0004,
  PLS_SNAPWIDTH = 0x0008,
  PLS_MULTIPLE = 0x0010,
  PLS_NOSCROLLBARS = 0x0020,
  PLS_EXACTCELLS = 0x0040,
  PLS_OWNERDRAW = 0x0080,
  PLS_FLAT = 0x0100,
  PLS_NOCARET = 0x0200,
  PLS_MOUSEOFF = 0x0400,
};
enum : UINT {
  PLM_GETITEMDATA = WM_USER + 26,  // LB_GETITEMDATA
  PLM_SETITEMDATA = WM_USER + 27,  // LB_SETITEMDATA
  PLM_GETCURSEL = WM_USER + 1000,
  PLM_SETCURSEL = WM_USER + 1001,
  PLM_SETPICTURE = WM_USER + 1002,
  PLM_SETTEXT = WM_USER + 1004,
  PLM_SETOWNERDRAW = WM_USER + 1005,
  PLM_INSERTITEM = WM_USER + 1006,
  PLM_DELETEITEM = WM_USER + 1007,
  PLM_RESETCONTENT = WM_USER + 1008,
  PLM_GETCOUNT = WM_USER + 1009,
  PLM_GETSELITEMS = WM_USER + 1010,
  PLM_SETCELLSIZE = WM_USER + 1011,
  PLM_REDRAWITEM = WM_USER + 1012,
  PLM_REFRESH = WM_USER + 1013,
};

// The argument of PLM_SETPICTURE and PLM_INSERTITEM: kind 1 icon, 2
// metafile, 3 bitmap, 4 a cell of a bitmap, 5 a masked strip, 6 a cell of a
// masked strip drawn transparently; the cell fields serve kinds 4 and 6.
struct PictureSpec {
  int16_t kind;
  int16_t resource;
  int16_t cellWidth, cellHeight;
  uint8_t column, row;
  int16_t reserved;
};
// The argument of PLM_SETTEXT.
struct PictListText {
  const char* text;
  COLORREF color;
  int16_t alignment;  // DrawText bits: 0/1/2 left, centred, right; 0/4/8 top, centred, bottom
};
// The argument of PLM_GETSELITEMS.
struct PictListSelection {
  int16_t reserved[2];
  uint8_t* selected;
  int16_t capacity;
};

struct PictListData;

class CPictureListClass : public CListControlClass {
 public:
  CPictureListClass();

  const char* GetClassName() override { return "QUILMAR:PICTLIST"; }
  DWORD GetClassStyle() override {
    return CS_GLOBALCLASS | CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnSetFont(WPARAM font, WORD redraw) override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override;

  int16_t IsMultiSelect() override;
  BOOL IsRowOrder() override;
  BOOL HasCaret() override;
  int16_t GetScrollOption() override;
  BOOL HasScrollBars() override;
  BOOL SnapHeight() override;
  BOOL SnapWidth() override;
  BOOL IsMouseOff() override;
  uint16_t GetCellWidth() override;
  uint16_t GetCellHeight() override;
  int16_t GetCellSpacing() override;
  COLORREF GetGridColor() override;
  COLORREF GetBackColor() override;
  int16_t GetItemCount() override;
  void DrawItem(HDC dc, int16_t item, const RECT& cell, uint16_t state) override;
  void OnSelChange(int16_t item, int16_t state) override;

 private:
  [[nodiscard]] PictListData* Data() const;
  [[nodiscard]] SIZE CellFrame();
  void Measure(PictListData& d);
  void RefreshList();
  bool SetPicture(PictListData& d, int index, const PictureSpec* spec);

  int16_t m_pictWords;
};

[[nodiscard]] CPictureListClass& PictureListClass();

}  // namespace quilmar
