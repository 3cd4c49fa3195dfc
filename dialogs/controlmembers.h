// The member objects a dialog holds for those of its template's controls that
// need code: a pane with its own controls, an owner-drawn control, a button
// that brings a pane forward, a control whose messages a member takes. Each is
// bound by the dialog's event map to the control's id; when the library makes
// the control, the member gets EVT_ATTACH with the control's window and binds
// itself to it, and later it gets the control's events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/qmwnd.h"
#include "framework/eventtarget.h"

namespace dialogs {

class CQmDialog;

// A member that draws, measures or compares the items of its control. It is
// attached to the control's window (not subclassed) while the control lives.
class CQmOwnerDrawControl : public CQmWnd, public framework::CEventTarget {
 public:
  // EVT_ATTACH binds the object to the event's window (1 when it was bound),
  // EVT_DETACH unbinds it (1); EVT_QUERY 1; the owner-draw codes go to
  // DrawItem, MeasureItem or CompareItem with the request's structure; every
  // other code 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // An item to draw, measure or compare; 0 by default.
  virtual int16_t DrawItem(DRAWITEMSTRUCT* item);
  virtual int16_t MeasureItem(MEASUREITEMSTRUCT* item);
  virtual int16_t CompareItem(COMPAREITEMSTRUCT* item);
};

// A member that takes its control's messages: EVT_ATTACH subclasses the
// control, so that the messages reach the object's own handling (a derived
// class overrides WindowProc); the control stays subclassed until it goes.
// EVT_DETACH and every other code but the owner-draw ones answer 0.
class CQmMsgMapControl : public CQmOwnerDrawControl {
 public:
  CQmMsgMapControl() { m_creationHook = 1; }

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// A pane of a dialog (a group or a sub-dialog window the library made) with
// the controls inside it, through an event map of its own.
class CQmControl : public CQmWnd, public framework::CEventRouter {
 public:
  // captionFlag nonzero: the pane's text becomes the dialog's caption when the
  // pane is shown.
  CQmControl(const framework::EventMapEntry* eventMap, int16_t captionFlag);
  ~CQmControl() override;

  // EVT_EXECUTE shows the pane as the only one of its group (0 without a
  // window); EVT_ATTACH subclasses the pane's window (1 when it was bound);
  // EVT_DETACH detaches the members of its own map (1); EVT_QUERY 1; every
  // other code 0.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // A pane has nothing of its own to end.
  void Close(int16_t) override {}

  // Enables or disables the pane's window, repainted with its background.
  void EnableControl(int16_t enable);
  int16_t IsDisabled() const { return m_disabled; }
  int16_t CaptionFlag() const { return m_captionFlag; }

 protected:
  // The controls inside the pane attach to its map, draw through it, and send
  // their commands to it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int16_t m_captionFlag;
  int16_t m_disabled = 0;
};

// Makes a pane the only visible one of its group of siblings: back to and with
// the first sibling with WS_GROUP (unless the pane has WS_GROUP itself), then
// forward up to the next one with WS_GROUP. A pane that was hidden is shown,
// and it takes the focus when the focus was inside a sibling it hid.
void HideSiblingPanes(HWND pane);

// A button that brings a pane dialog forward.
class CPaneSelector : public CQmOwnerDrawControl {
 public:
  explicit CPaneSelector(CQmDialog* pane) : m_pane(pane) {}

  // EVT_EXECUTE makes the pane when it has no window (its answer), or answers
  // 1 when it has one; with a nonzero answer the pane takes up the current
  // state, and a pane that was not visible becomes the only visible one of its
  // group, and the button shows pressed. Every other code is the owner-draw
  // member's.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  CQmDialog* Pane() const { return m_pane; }

 private:
  CQmDialog* m_pane;
};

// A member on a control of the class library's kind (edit, list, combo box,
// button): EVT_ATTACH binds it to the control's window, EVT_DETACH unbinds it
// (1 for both); every other code 0.
class CControlMember : public CWnd, public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

// The member of a plain edit control.
class CDialogEdit : public CControlMember {};

// The member of an owner-drawn list or combo box: it also draws and measures
// the items (1). The standard drawing fills the item in the highlight colour
// when selected (else white), draws its content in the matching text colour
// (nothing for an empty list's item -1) and frames the focused item; the
// standard content is the item's text at its top-left. The standard height is
// the control's font's, raised to a minimum or fixed by the variants.
enum : uint8_t { ODLIST_MINIMUM = 0, ODLIST_FIXED = 1 };
class COwnerDrawListMember : public CControlMember {
 public:
  COwnerDrawListMember() = default;
  COwnerDrawListMember(int16_t height, uint8_t rule) : m_height(height), m_rule(rule) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  virtual void MeasureItem(MEASUREITEMSTRUCT* item);
  virtual void DrawItemContent(DRAWITEMSTRUCT* item);
  // The item's text (list or combo box).
  static std::string ItemText(const DRAWITEMSTRUCT& item);

 protected:
  // The item's background in back, its content drawn in these colours, and its focus frame.
  void DrawItemIn(DRAWITEMSTRUCT* item, COLORREF back, COLORREF fore);

 private:
  int16_t m_height = 0;
  uint8_t m_rule = ODLIST_MINIMUM;
};

// The member of a list of pages: the item whose item data is the current index (the current
// page of the active drawing) shows white on red while selected and red on white otherwise,
// the others in the standard colours; each item's text stands at its left, centred in its
// height, and items are as high as the text of the list's own device context. The list's
// other events go on to the dialog's handling.
class CPageListMember : public COwnerDrawListMember {
 public:
  // The current index; none (-2) by default.
  std::function<int32_t()> currentIndex;
  // Where the list's other events go; 0 without it.
  std::function<int16_t(uint16_t id, uint16_t code)> otherEvents;

  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItemContent(DRAWITEMSTRUCT* item) override;
};

// How a layer's item shows: whether the layer is shown and locked, whether it is left out of
// printing (its property 13 is -1), and its own colour when it has one.
struct LayerItemLook {
  bool shown = true;
  bool locked = false;
  bool notPrinted = false;
  bool hasColor = false;
  COLORREF color = 0;
};

// The member of the Layers dialog's list: each item's data is its layer. The colours, the
// name and the height are the page list's; the item's right 42 pixels are cleared and hold the
// layer's flag pictures (of a strip of 14 x 16 pictures: shown, hidden, locked; then the
// 24 x 16 picture of a layer left out of printing, put before them), with a swatch 14 pixels
// wide at the right end in the layer's own colour. The pictures' white is the item's
// background. Without a look for the layer, or without the strip, the name alone.
class CLayerListMember : public CPageListMember {
 public:
  std::function<bool(int32_t layer, LayerItemLook& look)> look;
  HBITMAP pictures = 0;

  void DrawItemContent(DRAWITEMSTRUCT* item) override;
};

// The member of a list whose items carry a number (their item data): the item's text at its
// left, centred in its height, and the number right-aligned in the item's last eight average
// character widths, which are cleared first. The selected item shows in the highlight colours,
// the others in the window's. Items are as high as the text of the list's own device context.
class CNumberListMember : public COwnerDrawListMember {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItemContent(DRAWITEMSTRUCT* item) override;
};

// The window wrapper of a field whose text can stand blank for values that
// disagree: setting the blank state sends nothing, and state 1 (blank) also
// empties the window's text.
class CQmFieldWnd : public CQmWnd {
 public:
  void SetFieldBlankState(uint8_t state);
  uint8_t BlankState() const { return m_blank; }

 private:
  uint8_t m_blank = 0;
};

}  // namespace dialogs
