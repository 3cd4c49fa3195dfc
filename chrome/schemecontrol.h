// The scheme level of the program's own framework controls. The window-class
// framework itself (class objects, WNDCLASSPROC, the current message, window
// extra bytes by level) is QUILMAR's; this level sits on one of its control
// bases and gives the program's controls what they add to it: their names for
// the registration values and the common control messages, the palette
// message's handler, the program's numbering of scheme colours (1 to 16) and
// the record of which scheme each control window uses.
#pragma once

#include <cstdint>

#include "dialoglib/controlclass.h"

namespace chrome {

// A colour word that stands for a colour of the window's scheme.
inline constexpr COLORREF kSchemeColor = 0xFFFFFFFF;
// What WM_USER+102 answers for a colour kind the control does not know.
inline constexpr LRESULT kUnknownColorKind = -2;

// The common control messages by name.
enum : UINT {
  SCM_GETSCHEME = WM_USER + 100,
  SCM_SETSCHEME = WM_USER + 101,
  SCM_GETCOLOR = WM_USER + 102,
  SCM_SETCOLOR = WM_USER + 103,
  SCM_SETSTYLE = WM_USER + 106,
  SCM_GETPREFERREDSIZE = WM_USER + 107,
  SCM_REDRAW = WM_USER + 108,
};

// The scheme id each control window was created with or last given; the
// controls keep it from WM_CREATE until WM_DESTROY.
void RecordWindowScheme(HWND hwnd, int16_t schemeId);
void ForgetWindowScheme(HWND hwnd);
// False when the window has no record.
[[nodiscard]] bool RecordedWindowScheme(HWND hwnd, int16_t* schemeId);

// Base is quilmar::CControlClass or one of the QUILMAR bases derived from it.
template <class Base>
class CSchemeControlClass : public Base {
 public:
  // Registration values. The class extra bytes hold the class object.
  virtual const char* GetWndClassName() = 0;
  virtual int GetClsExtra();
  // Part of the table; nothing asks for it.
  virtual LRESULT GetReservedValue();
  const char* GetClassName() final { return GetWndClassName(); }
  int GetClassExtra() final { return GetClsExtra(); }
  // CS_GLOBALCLASS, CS_HREDRAW, CS_VREDRAW.
  DWORD GetClassStyle() override;

  // The common control messages, WM_USER+100 to +108.
  virtual LRESULT GetSchemeColor(WPARAM kind);
  virtual LRESULT SetSchemeColor(WPARAM kind, LPARAM color);
  virtual LRESULT GetPreferredSize() = 0;
  virtual LRESULT GetSchemeId();
  virtual LRESULT SetSchemeId(WPARAM id);
  virtual LRESULT SetStyleBits(WPARAM bits, WORD redraw);
  LRESULT GetColor(WPARAM kind) final { return GetSchemeColor(kind); }
  LRESULT SetColor(WPARAM kind, LPARAM color) final { return SetSchemeColor(kind, color); }
  LRESULT GetMinSize() final { return GetPreferredSize(); }
  LRESULT GetScheme() final { return GetSchemeId(); }
  LRESULT SetScheme(WPARAM id) final { return SetSchemeId(id); }
  LRESULT SetStyle(WPARAM bits, WORD redraw) final { return SetStyleBits(bits, redraw); }

  // WM_PALETTEISCHANGING, which QUILMAR's handler table does not have.
  virtual LRESULT OnPaletteIsChanging(WPARAM window, WORD lo, WORD hi);
  // A class that overrides it hands on what it does not handle.
  BOOL PreTranslate(LRESULT* result) override;

  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;

 protected:
  // Colour k (1 to 16) of the current window's scheme; 0 for another k.
  [[nodiscard]] COLORREF SchemeColorOf(int k) const;
  // The colour word itself, or colour k of the scheme for kSchemeColor.
  [[nodiscard]] COLORREF ResolveColor(COLORREF color, int k) const;
};

}  // namespace chrome
