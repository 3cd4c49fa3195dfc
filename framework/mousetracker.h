// The mouse tracker: what turns a window's mouse, key and timer messages into the input
// operations of a target. Every drawing view embeds one, and so does each ruler control; a
// tracker drives one current target (the view's tool) and one secondary target (the target of
// the other button). It keeps the program-wide track point in device and document
// coordinates, recognises double clicks, begins a drag when the pointer leaves a small square
// around the press or the button is held still, lets the keyboard stand in for the mouse and
// shows the target's cursor.
//
// Only one tracker is active at a time: the one of the active view. The track point, the last
// click, the modifier state and buttonJustPressed are shared by all trackers.
#pragma once

#include <cstdint>

#include "framework/inputtarget.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "win/wintypes.h"

namespace framework {

class CMouseTracker;

// A position in both coordinate systems the targets use.
struct TrackPoints {
  geometry::PointL device;
  geometry::PointL document;
};

// The state every tracker shares.
struct TrackerState {
  // The last position given to a target.
  TrackPoints trackPoint;
  // The last click, for double clicks. hasLastClick is 0 while there is none (at start, after
  // a double click and when a tracker turns on or off), so that a first click early on the
  // clock never pairs with a click that did not happen.
  geometry::PointL lastClickPoint;
  uint32_t lastClickTime = 0;
  int16_t hasLastClick = 0;
  // The modifier state last reported to a target.
  int16_t shiftDown = 0;
  int16_t ctrlDown = 0;
  CMouseTracker* activeTracker = nullptr;
  // Set by the view after a button-down message, cleared by the others: while it is set,
  // tools do not move the pointer themselves.
  int16_t buttonJustPressed = 0;
};
TrackerState& Tracking();
// Everything back as at start-up (tests).
void ResetTracking();

// The modifier bits that travel with every event, as in the mouse messages.
enum : uint16_t {
  TRACK_SHIFT = 0x0004,
  TRACK_CONTROL = 0x0008,
};

// The hold timer of a press, and how far (device units, both axes) the pointer may move from
// the press before a drag begins.
inline constexpr uint16_t kHoldTimerId = 1;
inline constexpr int32_t kDragSlop = 4;

// The target of the other button for the tools that name none (null: the idle target). The
// program sets it once at start-up; trackers made afterwards, and every tool made current,
// take it.
void SetDefaultSecondaryTarget(CInputTarget* target);

class CMouseTracker {
 public:
  explicit CMouseTracker(int16_t active = 0);
  ~CMouseTracker();
  CMouseTracker(const CMouseTracker&) = delete;
  CMouseTracker& operator=(const CMouseTracker&) = delete;

  // The window's messages, with their flags and 16-bit device point.
  void TrackButtonDown(HWND window, uint16_t flags, int16_t x, int16_t y);
  void TrackButtonUp(HWND window, uint16_t flags, int16_t x, int16_t y);
  void TrackMouseMove(HWND window, uint16_t flags, int16_t x, int16_t y);
  void TrackRightButtonDown(HWND window, uint16_t flags, int16_t x, int16_t y);
  void TrackRightButtonUp(HWND window, uint16_t flags, int16_t x, int16_t y);
  // Always 0.
  int16_t TrackKeyDown(HWND window, uint16_t virtualKey, uint16_t repeat, uint16_t keyFlags);
  int16_t TrackKeyUp(HWND window, uint16_t virtualKey, uint16_t repeat, uint16_t keyFlags);
  // The pressed target's answer.
  int16_t TrackTimer(HWND window, uint16_t timerId);

  // What the owning window's message map does with a message: the eight input messages go
  // to the entry points above (buttonJustPressed set after a button-down, cleared by the
  // others); WM_CANCELMODE and WM_DESTROY end whatever is tracked, so that no capture or
  // timer outlives them; WM_SYSKEYDOWN and WM_SYSKEYUP reach the current target's OnKey and
  // then the window's default processing (the system menu's keys). True, with the result, when
  // the message needs nothing more.
  bool RouteMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Characters reach the current target as its OnKey with WM_CHAR; the message counts as
  // handled whatever the target answers.
  void ForwardCharToTarget(HWND window, uint16_t character, uint16_t repeat, uint16_t keyFlags);
  // A system key reaches the current target as its OnKey with WM_SYSKEYDOWN; 0 when the
  // target leaves the key to the window's default processing.
  int16_t ForwardSysKeyToTarget(HWND window, uint16_t virtualKey, uint16_t repeat,
                                uint16_t keyFlags);

  // The focus of the owning window came (1) or went (0): the current target hears of it.
  void ForwardFocusToTarget(int16_t gained);

  // Makes target (null: the idle target) the current target: the old one's tracking ends
  // and it is released, the new one is enabled as the tracker is active and activated.
  void SetTrackerTarget(HWND window, CInputTarget* target);
  // Makes target (null: the program's default secondary target, else the idle one) the
  // target of the other button.
  void SetSecondaryTarget(CInputTarget* target, HWND window);
  // Gives (on) or takes the input; nonzero when something changed. Only one tracker is on.
  int16_t ActivateTracker(int16_t on, HWND window);

  CInputTarget* CurrentTarget() const { return m_current; }
  CInputTarget* SecondaryTarget() const { return m_secondary; }
  // The secondary target while it is pressed, else the current target.
  CInputTarget* PressedTarget() const;
  int16_t IsActive() const { return m_active; }
  // Nonzero while the other button drives the secondary target, from the moment the current
  // target is released for it until it is activated again.
  int16_t SecondaryMode() const { return m_secondaryMode; }
  bool IsIdleTarget(const CInputTarget* target) const {
    return target == &m_idle || target == &m_idleSecondary;
  }

  // Converts device points of the window into document points; the view keeps it in step
  // with its zoom and scroll.
  graphics::CRenderContext& Mapping() { return m_mapping; }
  TrackPoints MakeTrackPoints(int32_t x, int32_t y) const;

 private:
  void SwitchToSecondary(HWND window, uint16_t flags, const TrackPoints& points);
  void SwitchBack(HWND window, uint16_t flags, const TrackPoints& points);
  // Ends a press of either target (the other button's target handing back first).
  void EndPress(HWND window);

  int16_t m_active;
  int16_t m_secondaryMode = 0;
  CInputTarget m_idle;
  CInputTarget m_idleSecondary;
  CInputTarget* m_current;
  CInputTarget* m_secondary;
  graphics::CRenderContext m_mapping;
  // Constructed with the tracker; nothing here draws with it.
  graphics::CRenderContext m_secondContext;
};

// The steps of tracking, which tools use too.
// Sets INPUT_ENABLED; an active target hears of it through OnEnableChanged.
void SetInputEnabled(CInputTarget* target, int16_t on);
// Ends whatever the target tracks: OnCancel (never re-entered), then the capture and the
// timer go and the drag flags clear, without an OnDrag end.
void EndTracking(HWND window, CInputTarget* target);
// The modifier changes the flags show are reported, then the track point is stored and the
// cursor shown.
void SetTrackPoint(uint16_t flags, const TrackPoints& points, CInputTarget* target);
void PressTarget(HWND window, CInputTarget* target);
// Clears INPUT_PRESSED, releases the window's capture and kills a running hold timer.
void ReleaseCapture(HWND window, CInputTarget* target);
void BeginDrag(HWND window, CInputTarget* target);
void EndDrag(HWND window, CInputTarget* target);
void BeginSecondDrag(HWND window, CInputTarget* target);
void EndSecondDrag(HWND window, CInputTarget* target);
// Whether the click that just ended completes a double click; records it as the last click.
bool IsDoubleClick(CInputTarget* target);
// which 1 Shift, 0 Ctrl.
void ModifierChanged(int16_t which, int16_t down, CInputTarget* target);
// Shows the busy cursor while a wait cursor is up, no cursor while crosshairs are shown,
// else the target's cursor (which the target is always asked for).
void SetTrackerCursor(CInputTarget* target);
// The hold timer: 1 for timer 1 (a press held still begins its drag), 0 for another timer.
int16_t TrackerOnTimer(HWND window, CInputTarget* target, uint16_t timerId);

// The event steps of one button.
void ButtonDown(HWND window, int16_t otherButton, uint16_t flags, const TrackPoints& points,
                CInputTarget* target);
void MoveTo(HWND window, uint16_t flags, const TrackPoints& points, CInputTarget* target);
void ButtonUp(HWND window, int16_t otherButton, uint16_t flags, const TrackPoints& points,
              CInputTarget* target);

// View > Show Crosshairs: while on, the pointer is hidden over the views and each view's
// crosshair follows the tracked point.
bool CrosshairsShown();
void SetCrosshairsShown(bool on);

}  // namespace framework
