// The tab list ("QUILMAR:TABLIST"): a value scale with two fixed end markers
// and any number of movable markers that the user adds by clicking, moves by
// dragging or with the arrows, and removes by dragging them off the scale or
// with Delete; each can show its value.
#pragma once

#include <cstdint>

#include "dialoglib/bufferedclass.h"

namespace quilmar {

// Style bits.
enum : uint16_t {
  TLS_VERT = 0x0001,
  TLS_FLIP = 0x0002,
  TLS_REVERSED = 0x0004,
  TLS_TICKS = 0x0008,
  TLS_SNAPONRELEASE = 0x0010,
  TLS_SNAP = 0x0020,
  TLS_LABELS = 0x0040,
  TLS_NOFOCUS = 0x0080,
};
enum : UINT {
  TLM_GETSEL = WM_USER + 901,
  TLM_SETSEL = WM_USER + 902,
  TLM_DELETESEL = WM_USER + 903,
  TLM_DELETEALL = WM_USER + 904,
  TLM_GETCOUNT = WM_USER + 905,
  TLM_GETRANGE = WM_USER + 906,
  TLM_SETRANGE = WM_USER + 907,
  TLM_SETTICKS = WM_USER + 908,
  TLM_GETTICKS = WM_USER + 909,
  TLM_GETVALUES = WM_USER + 910,
  TLM_GETENDS = WM_USER + 911,
  TLM_GETLASTSEL = WM_USER + 912,
  TLM_GETLASTMOVED = WM_USER + 913,
  TLM_GETLAST = WM_USER + 914,
  TLM_ADDMARKER = WM_USER + 915,
};
enum : uint16_t {
  TLN_MOVED = 1,
  TLN_MOVING = 2,
  TLN_SELCHANGE = 3,
  TLN_SETFOCUS = 4,
  TLN_KILLFOCUS = 5,
  TLN_ADDED = 6,
  TLN_REMOVED = 7,
};

// The argument of TLM_GETVALUES: the array at its third and fourth word,
// the capacity at its fifth.
struct TabListValues {
  int16_t reserved[2];
  int16_t* values;
  int16_t capacity;
};

struct TabListData;

class CTabListClass : public CCachedControlClass {
 public:
  CTabListClass();

  const char* GetClassName() override { return "QUILMAR:TABLIST"; }
  DWORD GetClassStyle() override { return CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW; }
  int GetWindowExtra() override;
  LRESULT OnUserMessage() override;
  LRESULT OnCreate(LPARAM create) override;
  LRESULT OnDestroy() override;
  LRESULT OnGetDlgCode() override { return DLGC_WANTALLKEYS; }
  LRESULT OnKeyDown(WPARAM key, WORD repeat, WORD flags) override;
  LRESULT OnKillFocus(WPARAM next) override;
  LRESULT OnLButtonDown(WPARAM keys, LPARAM point) override;
  LRESULT OnLButtonUp(WPARAM keys, LPARAM point) override;
  LRESULT OnMouseMove(WPARAM keys, LPARAM point) override;
  LRESULT OnSetFocus(WPARAM previous) override;
  LRESULT OnSetFont(WPARAM font, WORD redraw) override;
  LRESULT OnSize(WPARAM type, WORD cx, WORD cy) override;
  LRESULT GetColor(WPARAM code) override;
  LRESULT GetMinSize() override;
  LRESULT SetColor(WPARAM code, LPARAM color) override;
  void Draw(HDC dc, const RECT& client) override;

  [[nodiscard]] bool IsVertical() const { return Style() & TLS_VERT; }
  [[nodiscard]] bool IsFlipped() const { return Style() & TLS_FLIP; }
  [[nodiscard]] bool IsReversed() const { return Style() & TLS_REVERSED; }
  [[nodiscard]] uint16_t GetSnapMode() const { return uint16_t(Style() & 0x0030); }
  [[nodiscard]] bool HasTicks() const { return Style() & TLS_TICKS; }
  [[nodiscard]] bool HasLabels() const { return Style() & TLS_LABELS; }
  [[nodiscard]] bool IsNoFocus() const { return Style() & TLS_NOFOCUS; }

 private:
  [[nodiscard]] TabListData* Data() const;
  void Layout(TabListData& d);
  void Redraw();
  void Notify(uint16_t code);

  int16_t m_tabWords;
};

[[nodiscard]] CTabListClass& TabListClass();

}  // namespace quilmar
