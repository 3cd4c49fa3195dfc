// The colour swatch ("QUILMAR:COLSWATCH"): one colour in a framed cell with
// an optional label in black or white, whichever reads better on it; a plain
// cell, one whose label is edited in place, a toggle, or one radio choice
// among the swatches of its dialog group.
#pragma once

#include "dialoglib/controlclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  CSS_BOTTOM = 0x0001,
  CSS_VCENTER = 0x0003,
  CSS_RIGHT = 0x0010,
  CSS_CENTER = 0x0030,
  CSS_EDITTEXT = 0x0100,
  CSS_CHECK = 0x0200,
  CSS_RADIO = 0x0300,
  CSS_KINDMASK = 0x0300,
};
enum : UINT { CSM_SETCOLOR = WM_USER + 801, CSM_GETCOLOR = WM_USER + 802 };

// White for a dark colour (30 R + 59 G + 11 B below 12750), else black.
[[nodiscard]] COLORREF ContrastColor(COLORREF color);

struct SwatchData;

class CColorSwatchClass : public CControlClass {
 public:
  CColorSwatchClass();

  const char* GetClassName() override { return "QUILMAR:COLSWATCH"; }
  DWORD GetClassStyle() override {
    return CS_GLOBALCLASS | CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCommand(WPARAM id, WORD control, WORD code) override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnCtlColor(WPARAM dc, WORD control, WORD type) override;
  LRESULT OnDestroy() override;
  LRESULT OnEraseBkgnd(WPARAM dc) override;
  LRESULT OnGetDlgCode() override;
  LRESULT OnKillFocus(WPARAM next) override;
  LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnPaint() override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override;

  virtual UINT GetTextVAlign();
  virtual UINT GetTextHAlign();
  virtual uint16_t GetSwatchKind();

 protected:
  // The brushes of the swatch's colour: the fill that painting makes on its
  // DC, the one an editable swatch keeps for its EDIT, and how both are let
  // go. Here solid brushes (the edit's of the nearest colour) and
  // DeleteObject; a derived class may dither them.
  virtual HBRUSH CreateFillBrush(HDC dc, COLORREF color);
  virtual HBRUSH CreateEditBrush(COLORREF color);
  virtual void ReleaseBrush(HBRUSH brush);

 private:
  SwatchData* Data() const;
  SwatchData* DataOf(HWND hwnd) const;
  void SetSwatchColor(COLORREF color);
  void ClearGroup();
  RECT LabelRect();

  int16_t m_swatchWords;
};

[[nodiscard]] CColorSwatchClass& ColorSwatchClass();

}  // namespace quilmar
