// The base of every framework control: a font and a colour scheme per window
// and the common control messages (WM_USER+100 to +108), with the control
// colour schemes the framework controls draw with and the small services they
// share.
#pragma once

#include <cstdint>

#include "dialoglib/windowclass.h"

namespace quilmar {

// A font and sixteen colours, numbered 0 to 15: colour k is colour k + 1 of
// the built-in attribute scheme with the same id.
struct ControlColorScheme {
  HFONT font = 0;
  COLORREF color[16] = {};
};

// Builds records 0 (fixed colours) and 1 (the system's) from the built-in
// attribute schemes, which must exist already; run when the library starts.
void CreateControlColorSchemes();
// The record of a scheme id, or record 0 when the id has none (null only
// before the records are built).
[[nodiscard]] const ControlColorScheme* LookupWithDefault(int16_t schemeId);

class CControlClass : public CWindowClass {
 public:
  CControlClass();

  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnGetFont() override;
  LRESULT OnSetFont(WPARAM font, WORD redraw) override;

  // The common control messages.
  virtual LRESULT GetColor(WPARAM code);                // WM_USER+102
  virtual LRESULT ControlMessage105();                  // WM_USER+105
  virtual LRESULT GetMinSize() = 0;                     // WM_USER+107: MAKELONG(cx, cy)
  virtual LRESULT GetScheme();                          // WM_USER+100
  virtual LRESULT Refresh(WPARAM value);                // WM_USER+108
  virtual LRESULT SetColor(WPARAM code, LPARAM color);  // WM_USER+103
  virtual LRESULT ControlMessage104(LPARAM value);      // WM_USER+104
  virtual LRESULT SetScheme(WPARAM id);                 // WM_USER+101
  virtual LRESULT SetStyle(WPARAM style, WORD redraw);  // WM_USER+106

 protected:
  // The current window's font and scheme words, and the scheme they select.
  [[nodiscard]] HFONT Font() const;
  [[nodiscard]] int16_t SchemeId() const;
  [[nodiscard]] const ControlColorScheme& Scheme() const;
  // Colour k (0 to 15) of the current window's scheme.
  [[nodiscard]] COLORREF SchemeColor(int k) const;
  [[nodiscard]] DWORD Style() const { return DWORD(GetWindowLong(Window(), GWL_STYLE)); }

 private:
  int16_t m_controlWords;
};

// The minimum size of a control from its window text: the extent in its font
// plus ten border widths each way, MAKELONG(cx, cy); 0 without text.
[[nodiscard]] LRESULT GetTextMinSize(HWND hwnd, HFONT font);

// The selection mark of a colour cell: a hollow rectangle of a one-pixel pen,
// three border widths inside the rectangle.
void DrawSelectionMark(HDC dc, const RECT& rect, COLORREF color);

}  // namespace quilmar
