// What the mouse tracker drives: a target answers the input operations that the tracker makes
// of a window's mouse, key and timer messages (press, click, double click, drag phases, a drag
// of the other button, hover moves, modifier changes, cancel, timer ticks), tells the cursor
// to show and draws its feedback when the view repaints. Tools are targets; so are the
// tracker's own idle targets, which do nothing.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace graphics {
class CRenderContext;
}

namespace framework {

class CToolView;

// The input flags of a target.
enum : uint8_t {
  INPUT_ACTIVE = 0x01,         // the active target of its tracker (Activate to Release)
  INPUT_ENABLED = 0x02,        // its tracker is active: input reaches it
  INPUT_PRESSED = 0x04,        // the first button is down on it and the mouse is captured
  INPUT_DRAGGING = 0x08,       // a drag of the first button is under way
  INPUT_SECOND_DRAG = 0x10,    // the other button was pressed during the drag
  INPUT_TIMER = 0x20,          // the hold timer of the press runs
  INPUT_DOUBLE_CLICKS = 0x40,  // double clicks are recognised
  INPUT_CANCELLING = 0x80,     // OnCancel runs (no re-entry)
};

// The drag phases of OnDrag and OnSecondDrag.
enum : int16_t {
  DRAG_BEGIN = 0,
  DRAG_MOVE = 1,
  DRAG_END = 2,
};

class CInputTarget {
 public:
  // doubleClicks gives INPUT_DOUBLE_CLICKS; every other flag starts clear.
  explicit CInputTarget(int16_t doubleClicks = 0)
      : m_inputFlags(doubleClicks ? INPUT_DOUBLE_CLICKS : 0) {}
  CInputTarget(const CInputTarget&) = delete;
  CInputTarget& operator=(const CInputTarget&) = delete;
  virtual ~CInputTarget() = default;

  // A running drag or a shape in progress ends without its result.
  virtual void OnCancel() {}
  // The first button went up without a drag in a focused window.
  virtual void OnClick() {}
  // A click completed a double click.
  virtual void OnDoubleClick() {}
  // INPUT_ENABLED changed while the target is active.
  virtual void OnEnableChanged() {}
  // The pointer moved with no button pressed.
  virtual void OnHover() {}
  virtual void OnDrag(int16_t phase) { (void)phase; }
  virtual void OnSecondDrag(int16_t phase) { (void)phase; }
  // 1 Shift, 0 Ctrl; the new state is in ShiftDown() or CtrlDown().
  virtual void OnModifierChanged(int16_t shift) { (void)shift; }
  // A timer of the window ticked: by default the tracker's hold timer (1 when the timer
  // was the tracker's).
  virtual int16_t OnTimer(HWND window, uint16_t timerId);
  virtual void Reserved(int16_t value) { (void)value; }
  // The cursor the target asks for at the tracked point (the pointer by default).
  virtual HCURSOR GetCursor();
  // A key message; nonzero when the target handled it.
  virtual int16_t OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                        uint16_t keyFlags);
  // The window of the target's tracker gained (1) or lost (0) the keyboard focus.
  virtual void OnFocusChanged(int16_t gained) { (void)gained; }
  virtual void PaintFeedback(CToolView* view, graphics::CRenderContext* ctx) {
    (void)view, (void)ctx;
  }
  virtual void OnViewRepaint(CToolView* view) { (void)view; }
  virtual void Release() { SetInputFlag(INPUT_ACTIVE, false); }
  virtual void Activate(HWND window) {
    (void)window;
    SetInputFlag(INPUT_ACTIVE, true);
  }

  uint8_t InputFlags() const { return m_inputFlags; }
  bool HasInputFlag(uint8_t flag) const { return (m_inputFlags & flag) != 0; }
  void SetInputFlag(uint8_t flag, bool on) {
    m_inputFlags = static_cast<uint8_t>(on ? m_inputFlags | flag : m_inputFlags & ~flag);
  }

 private:
  uint8_t m_inputFlags;
};

}  // namespace framework
