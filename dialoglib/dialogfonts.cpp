/*
 * Creates the shared fonts when the user count leaves 0 and deletes them when it returns there, so
 * a dialog font from FontForCode lasts only as long as there are users. A dialog becomes a user by
 * having FontHolderProc put before its own window procedure, and its WM_NCDESTROY gives the use
 * back.
 */
#include "dialoglib/dialogfonts.h"

#include <cstring>
#include <map>

#include "dialoglib/templateitem.h"
#include "dialoglib/windowwords.h"
#include "win/font.h"
#include "win/gdi.h"

namespace quilmar {

namespace {

int s_users = 0;
bool s_examined = false;
bool s_shiftJis = false;
HFONT s_dialogFont = 0;  // code -6
HFONT s_largeFont = 0;   // code -5 on a Shift-JIS system

// A cell height of so many points on the screen, as a positive height.
int16_t CellHeight(int points) {
  HDC dc = GetDC(0);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(0, dc);
  // At 96 dots per inch 8 points give 96 * 8 / 72 = 10, cut down from 10.67.
  return int16_t(dpi * points / 72);
}

HFONT MakeFont(const char* face, int points, int16_t weight, BYTE charset, BYTE precision,
               BYTE family) {
  LOGFONT lf{};
  lf.lfHeight = CellHeight(points);
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = precision;
  lf.lfPitchAndFamily = family;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

void CreateDialogFonts() {
  if (s_dialogFont) return;
  if (s_shiftJis) {
    // The Mincho face, written in Shift-JIS.
    static const char kMincho[] = "\x96\xBE\x92\xA9";
    s_dialogFont = MakeFont(kMincho, 8, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0);
    s_largeFont = MakeFont(kMincho, 10, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0);
  } else {
    s_dialogFont = MakeFont("Helv", 8, FW_BOLD, ANSI_CHARSET, 0, FF_SWISS);
  }
}

void DeleteDialogFonts() {
  if (s_dialogFont) DeleteObject(s_dialogFont);
  if (s_largeFont) DeleteObject(s_largeFont);
  s_dialogFont = s_largeFont = 0;
  // Lets the next first user examine the character set anew.
  s_examined = false;
}

// The dialogs that hold the fonts, with the procedure each had before.
std::map<HWND, WNDPROC>& Holders() {
  static std::map<HWND, WNDPROC> m;
  return m;
}

LRESULT CALLBACK FontHolderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = Holders().find(hwnd);
  // A window no longer in the map, as after ResetDialogFonts, falls to DefWindowProc.
  WNDPROC old = it == Holders().end() ? DefWindowProc : it->second;
  if (msg != WM_NCDESTROY || it == Holders().end()) return CallWindowProc(old, hwnd, msg, wp, lp);
  // The dialog's windows have gone with their children: its use ends.
  Holders().erase(it);
  SetWindowPtr(hwnd, GWL_WNDPROC, LONG_PTR(old));
  LRESULT r = CallWindowProc(old, hwnd, msg, wp, lp);
  // Given up only after the old procedure has returned, so this dialog's use covers its handling
  // of the message.
  ReleaseDialogFontUser();
  return r;
}

}  // namespace

void AddDialogFontUser() {
  if (s_users++ == 0) {
    // Comes first, because the character set decides which fonts are made.
    ExamineSystemCharset();
    CreateDialogFonts();
  }
}

void ReleaseDialogFontUser() {
  // A release that comes after ResetDialogFonts finds 0 and is ignored.
  if (s_users > 0 && --s_users == 0) DeleteDialogFonts();
}

void HoldDialogFontsWith(HWND dialog) {
  WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowPtr(dialog, GWL_WNDPROC));
  if (!proc || proc == &FontHolderProc || Holders().count(dialog)) return;
  // The map entry comes before the switch, so FontHolderProc finds the old procedure from its
  // first message on. The test above keeps a dialog from being counted twice.
  Holders()[dialog] = proc;
  SetWindowPtr(dialog, GWL_WNDPROC, LONG_PTR(&FontHolderProc));
  AddDialogFontUser();
}

void ResetDialogFonts() {
  // The old procedure is put back only where FontHolderProc is still the outermost, since a
  // procedure set later would otherwise be dropped.
  for (auto& [dialog, proc] : Holders())
    if (IsWindow(dialog) && GetWindowPtr(dialog, GWL_WNDPROC) == LONG_PTR(&FontHolderProc))
      SetWindowPtr(dialog, GWL_WNDPROC, LONG_PTR(proc));
  Holders().clear();
  s_users = 0;
  DeleteDialogFonts();
}

int DialogFontUsers() {
  return s_users;
}

bool IsDialogFont(HFONT font) {
  return font && (font == s_dialogFont || font == s_largeFont);
}

bool ShiftJisSystem() {
  return s_shiftJis;
}

void ExamineSystemCharset() {
  if (s_examined) return;
  s_examined = true;
  LOGFONT lf{};
  if (GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf) > 0)
    s_shiftJis = lf.lfCharSet == SHIFTJIS_CHARSET;
}

HFONT FontForCode(int16_t code) {
  switch (code) {
    case FONT_DIALOG:
      return s_dialogFont;
    case FONT_ANSIVAR:
      // s_largeFont is made only on a Shift-JIS system and exists only while there are users;
      // otherwise the stock font serves.
      return s_shiftJis && s_largeFont ? s_largeFont : HFONT(GetStockObject(ANSI_VAR_FONT));
    case FONT_ANSIFIXED:
      return HFONT(GetStockObject(ANSI_FIXED_FONT));
    case FONT_OEMFIXED:
      return HFONT(GetStockObject(OEM_FIXED_FONT));
    case FONT_SYSTEMFIXED:
      return HFONT(GetStockObject(SYSTEM_FIXED_FONT));
    case FONT_SYSTEM:
      return HFONT(GetStockObject(SYSTEM_FONT));
    default:
      return 0;
  }
}

}  // namespace quilmar
