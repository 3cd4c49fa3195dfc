// What the classic controls (plain window procedures drawing with scheme
// colours) share: scheme access for a scope, an off-screen context, text and
// border-unit helpers, and the press-and-release logic of the push button,
// check box and radio button.
#pragma once

#include <cstdint>
#include <string>

#include "quilmar.h"
#include "win/windows.h"

namespace quilmar {

// A scheme accessed for a scope and released at its end; false when the
// scheme cannot be reached (the control then skips its painting).
class SchemeAccess {
 public:
  explicit SchemeAccess(int16_t id);
  ~SchemeAccess();
  SchemeAccess(const SchemeAccess&) = delete;
  SchemeAccess& operator=(const SchemeAccess&) = delete;
  explicit operator bool() const { return m_scheme != nullptr; }
  // Colour k (1 to 16).
  [[nodiscard]] COLORREF Color(int k) const { return m_scheme->color[k - 1]; }
  [[nodiscard]] AttributeScheme* Record() const { return m_scheme; }
  // An override, or colour k where it is QM_SCHEMECOLOR.
  [[nodiscard]] COLORREF Resolve(COLORREF override, int k) const {
    return override == QM_SCHEMECOLOR ? Color(k) : override;
  }

 private:
  int16_t m_id;
  AttributeScheme* m_scheme;
};

// A memory context made like another, with a bitmap, a font and a brush
// selected for a scope.
class OffscreenDC {
 public:
  OffscreenDC(HDC like, HBITMAP bitmap);
  ~OffscreenDC();
  OffscreenDC(const OffscreenDC&) = delete;
  OffscreenDC& operator=(const OffscreenDC&) = delete;
  explicit operator bool() const { return m_dc != 0; }
  [[nodiscard]] HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_oldBitmap = 0, m_oldFont = 0;
};

[[nodiscard]] inline int16_t BorderX() {
  return int16_t(GetSystemMetrics(SM_CXBORDER));
}
[[nodiscard]] inline int16_t BorderY() {
  return int16_t(GetSystemMetrics(SM_CYBORDER));
}

// The window's text.
[[nodiscard]] std::string WindowText(HWND hwnd);
// A font handle, the system font for 0.
[[nodiscard]] HFONT FontOrSystem(HFONT font);
// The extent of text in a font (0: the system font) on the screen.
[[nodiscard]] SIZE ScreenTextExtent(HFONT font, const std::string& text);
// Invalidate (with or without erasing) and update at once.
void Redraw(HWND hwnd, bool erase = true);
void FillSolid(HDC dc, const RECT& rect, COLORREF color);
[[nodiscard]] bool PointInClient(HWND hwnd, LPARAM lp);
// A bitmap of the client's size for the window's off-screen drawing,
// replacing the one at window word `word`; none for an empty size.
void ReplaceOffscreenBitmap(HWND hwnd, int word, int cx, int cy);
// Replaces the style's low word; true when it changed.
bool ReplaceStyleWord(HWND hwnd, WORD low);

// The state word of the classic buttons (window word 0).
enum : uint16_t {
  BST_CHECKMASK = 0x0003,
  BST_PRESSED = 0x0004,  // drawn down
  BST_FOCUS = 0x0008,    // has the focus
  BST_INPRESS = 0x0010,  // a press is in progress
  BST_CAPTURE = 0x0020,  // holds the mouse capture
  BST_MOUSE = 0x0040,    // the press was started by the mouse
};
// The words they share.
inline constexpr int kButtonState = 0;
inline constexpr int kButtonBitmap = 2;
inline constexpr int kButtonFont = 4;
inline constexpr int kButtonScheme = 6;

// The press-and-release logic the classic buttons share. `fire` runs when a
// release fires, before the parent hears of it (WM_COMMAND code 0); it may
// be null. Answers true when the message was one of the press messages,
// with its result in `result`.
using FireAction = void (*)(HWND hwnd);
bool HandlePressMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, FireAction fire,
                        LRESULT* result);
void StartPress(HWND hwnd, bool mouse);
void ReleasePress(HWND hwnd, bool fire, FireAction action);

}  // namespace quilmar
