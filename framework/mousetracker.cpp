/*
 * Turns a window's mouse, key and timer messages into press, drag, click and hover calls on an
 * input target. RouteMessage unpacks a message for a Track method, which picks the current or the
 * secondary target and runs one of the steps ButtonDown, MoveTo or ButtonUp. The steps keep the
 * phase of a press in the target's input flags, and the last point, modifiers and click in one
 * state that all trackers share. The space bar and the digit 2 stand in for the two buttons, so
 * key and mouse paths check each other before they begin or end a press.
 */
#include "framework/mousetracker.h"

#include <algorithm>

#include "foundation/waitcursor.h"
#include "framework/tool.h"
#include "win/user.h"

namespace framework {

using geometry::PointL;

namespace {

// Shared by all trackers, so the point and the modifiers carry over when another tracker takes the
// input; ActivateTracker forgets the last click.
TrackerState g_tracking;
bool g_crosshairsShown = false;

bool KeyIsDown(int vk) {
  // The high bit means down; the low bit is the toggle state and must not count.
  return (GetKeyState(vk) & 0x8000) != 0;
}

bool WithinSlop(int32_t stored, int32_t now) {
  // Both ends are inside: with a slop of 2, a press at 100 would hold from 98 to 102 and end at
  // 103.
  return stored - kDragSlop <= now && now <= stored + kDragSlop;
}

int16_t Clamp16(int32_t v) {
  // A plain cast would wrap 32768 to -32768; this gives 32767.
  return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

int16_t LowSigned(LPARAM lParam) {
  // Client coordinates are signed, since a captured mouse can be left of or above the window: a
  // low word of 0xFFFB is -5.
  return static_cast<int16_t>(LOWORD(lParam));
}

int16_t HighSigned(LPARAM lParam) {
  return static_cast<int16_t>(HIWORD(lParam));
}

}  // namespace

TrackerState& Tracking() {
  return g_tracking;
}

void ResetTracking() {
  g_tracking = TrackerState{};
  g_crosshairsShown = false;
}

bool CrosshairsShown() {
  return g_crosshairsShown;
}

void SetCrosshairsShown(bool on) {
  g_crosshairsShown = on;
}

// --- The steps --------------------------------------------------------------------------

void SetInputEnabled(CInputTarget* target, int16_t on) {
  target->SetInputFlag(INPUT_ENABLED, on != 0);
  // The flag is already set, so the target sees its new state here. A target that is not active
  // yet gets no call and learns of the input when it is activated.
  if (target->HasInputFlag(INPUT_ACTIVE)) target->OnEnableChanged();
}

// Chooses by rank: a running wait beats the crosshairs, and these beat the target's own cursor.
void SetTrackerCursor(CInputTarget* target) {
  HCURSOR cursor = target->GetCursor();
  if (foundation::GetWaitCursorNesting() >= 1) {
    cursor = foundation::GetCurrentWaitCursor();
    if (!cursor) cursor = LoadCursor(0, IDC_WAIT);
  } else if (g_crosshairsShown) {
    // A null cursor takes the pointer off the screen while the crosshairs stand for it.
    cursor = 0;
  }
  SetCursor(cursor);
}

// Here which is 1 for Shift and anything else for Ctrl. The new state is stored before the target
// hears of it, and the cursor is chosen again because it may depend on the modifier.
void ModifierChanged(int16_t which, int16_t down, CInputTarget* target) {
  if (which == 1) {
    g_tracking.shiftDown = down;
  } else {
    g_tracking.ctrlDown = down;
  }
  target->OnModifierChanged(which == 1 ? 1 : 0);
  SetTrackerCursor(target);
}

// Compares the modifiers a message carries with the stored ones, which catches a key that changed
// while another window had the keyboard. With TRACK_CONTROL set and ctrlDown 0, the target is told
// that Ctrl went down. It hears this while the old point is still stored.
void SetTrackPoint(uint16_t flags, const TrackPoints& points, CInputTarget* target) {
  if (((flags & TRACK_CONTROL) != 0) != (g_tracking.ctrlDown != 0)) {
    ModifierChanged(0, g_tracking.ctrlDown ? 0 : 1, target);
  }
  if (((flags & TRACK_SHIFT) != 0) != (g_tracking.shiftDown != 0)) {
    ModifierChanged(1, g_tracking.shiftDown ? 0 : 1, target);
  }
  g_tracking.trackPoint = points;
  SetTrackerCursor(target);
}

void PressTarget(HWND window, CInputTarget* target) {
  if (GetFocus() != window) SetFocus(window);
  target->SetInputFlag(INPUT_PRESSED, true);
  target->SetInputFlag(INPUT_DRAGGING | INPUT_SECOND_DRAG, false);
  // The capture brings moves and the button's release to this window even when the pointer has
  // left it.
  SetCapture(window);
  // Holding still begins a drag after half the double-click time, 250 ms for a setting of 500. If
  // no timer can be had, the flag stays clear and only a movement begins the drag.
  if (SetTimer(window, kHoldTimerId, GetDoubleClickTime() / 2, nullptr)) {
    target->SetInputFlag(INPUT_TIMER, true);
  }
}

void ReleaseCapture(HWND window, CInputTarget* target) {
  target->SetInputFlag(INPUT_PRESSED, false);
  // Only the capture this window holds: a press that ended elsewhere leaves another
  // window's capture alone.
  if (GetCapture() == window) ::ReleaseCapture();
  // The flag tells whether the timer is still pending: a tick has cleared it, and it was never set
  // when SetTimer failed.
  if (target->HasInputFlag(INPUT_TIMER)) {
    target->SetInputFlag(INPUT_TIMER, false);
    KillTimer(window, kHoldTimerId);
  }
}

// Runs when the hold timer ticks or when a move leaves the slop square. Both come before a new
// point is stored, so DRAG_BEGIN still sees the point of the press.
void BeginDrag(HWND window, CInputTarget* target) {
  if (GetFocus() != window) SetFocus(window);
  target->SetInputFlag(INPUT_DRAGGING, true);
  target->OnDrag(DRAG_BEGIN);
  SetTrackerCursor(target);
}

void EndDrag(HWND, CInputTarget* target) {
  // Cleared before the call, so input handled while DRAG_END runs no longer finds a drag under
  // way.
  target->SetInputFlag(INPUT_DRAGGING, false);
  target->OnDrag(DRAG_END);
  SetTrackerCursor(target);
}

// The second drag runs inside the first: INPUT_DRAGGING stays set, and MoveTo gives the moves to
// the second one until EndSecondDrag hands them back.
void BeginSecondDrag(HWND, CInputTarget* target) {
  target->SetInputFlag(INPUT_SECOND_DRAG, true);
  target->OnSecondDrag(DRAG_BEGIN);
  SetTrackerCursor(target);
}

void EndSecondDrag(HWND, CInputTarget* target) {
  target->SetInputFlag(INPUT_SECOND_DRAG, false);
  target->OnSecondDrag(DRAG_END);
  SetTrackerCursor(target);
}

int16_t TrackerOnTimer(HWND window, CInputTarget* target, uint16_t timerId) {
  if (timerId != kHoldTimerId) return 0;
  // A window timer repeats until it is killed, and the hold must fire once per press.
  KillTimer(window, kHoldTimerId);
  target->SetInputFlag(INPUT_TIMER, false);
  // A drag begun by a movement leaves the timer running, so the tick can find the drag already
  // under way.
  if (target->HasInputFlag(INPUT_PRESSED) && !target->HasInputFlag(INPUT_DRAGGING)) {
    BeginDrag(window, target);
  }
  return 1;
}

// Decides at the release of a click whether it completes a pair, and records it for the next one.
// With a limit of 500 ms, clicks in one spot at 1000, 1300 and 1500 give single, double, single:
// the second forgets the pair, so the third has no partner.
bool IsDoubleClick(CInputTarget* target) {
  // Unsigned, so the interval stays right when the clock wraps: 0x10 - 0xFFFFFFF0 is 0x20, or 32
  // ms.
  const uint32_t now = static_cast<uint32_t>(GetMessageTime());
  const PointL here = g_tracking.trackPoint.device;
  const PointL last = g_tracking.lastClickPoint;
  const bool paired = target->HasInputFlag(INPUT_DOUBLE_CLICKS) && g_tracking.hasLastClick &&
                      now - g_tracking.lastClickTime < GetDoubleClickTime() &&
                      WithinSlop(last.x, here.x) && WithinSlop(last.y, here.y);
  // A third click after a double click starts a new pair.
  g_tracking.hasLastClick = paired ? 0 : 1;
  g_tracking.lastClickTime = paired ? 0 : now;
  g_tracking.lastClickPoint = here;
  return paired;
}

// Cancels whether or not a button is down, because a shape in progress may exist between clicks.
// The flag keeps an OnCancel that leads back here from running again. The press and drag flags are
// still set while OnCancel runs, and no DRAG_END follows it.
void EndTracking(HWND window, CInputTarget* target) {
  if (!target->HasInputFlag(INPUT_CANCELLING)) {
    target->SetInputFlag(INPUT_CANCELLING, true);
    target->OnCancel();
    target->SetInputFlag(INPUT_CANCELLING, false);
  }
  if (target->HasInputFlag(INPUT_PRESSED)) {
    ReleaseCapture(window, target);
    target->SetInputFlag(INPUT_DRAGGING | INPUT_SECOND_DRAG, false);
  }
}

void ButtonDown(HWND window, int16_t otherButton, uint16_t flags, const TrackPoints& points,
                CInputTarget* target) {
  // Stored first, as this is the point from which MoveTo measures the slop.
  SetTrackPoint(flags, points, target);
  if (otherButton == 0) {
    // The other button counts only during a drag, and once: in other states its press just updates
    // the point and the modifiers.
    PressTarget(window, target);
  } else if (target->HasInputFlag(INPUT_DRAGGING) && !target->HasInputFlag(INPUT_SECOND_DRAG)) {
    BeginSecondDrag(window, target);
  }
}

void MoveTo(HWND window, uint16_t flags, const TrackPoints& points, CInputTarget* target) {
  TrackPoints next = points;
  // A reference to the live state, which SetTrackPoint overwrites below, so whether the pointer
  // moved must be settled before that.
  const TrackPoints& stored = g_tracking.trackPoint;
  bool moved = next.device != stored.device || next.document != stored.document;
  if (moved && target->HasInputFlag(INPUT_PRESSED) && !target->HasInputFlag(INPUT_DRAGGING)) {
    if (WithinSlop(stored.device.x, next.device.x) && WithinSlop(stored.device.y, next.device.y)) {
      // Still inside the square around the press: not a move at all.
      next = stored;
      moved = false;
    } else {
      // The drag begins at the press point; the new point is stored afterwards and goes out as
      // DRAG_MOVE, so the target gets both from one message.
      BeginDrag(window, target);
    }
  }
  // Needed even without a movement, to pick up changed modifiers and refresh the cursor.
  SetTrackPoint(flags, next, target);
  if (!moved) return;
  // Tested first, because INPUT_DRAGGING is set as well during a second drag.
  if (target->HasInputFlag(INPUT_SECOND_DRAG)) {
    target->OnSecondDrag(DRAG_MOVE);
  } else if (target->HasInputFlag(INPUT_DRAGGING)) {
    target->OnDrag(DRAG_MOVE);
  } else {
    target->OnHover();
  }
}

void ButtonUp(HWND window, int16_t otherButton, uint16_t flags, const TrackPoints& points,
              CInputTarget* target) {
  SetTrackPoint(flags, points, target);
  // The release of either button ends the second drag. The other button's release stops after that
  // and the first drag goes on; the first button's release ends both.
  if (target->HasInputFlag(INPUT_SECOND_DRAG)) EndSecondDrag(window, target);
  if (!target->HasInputFlag(INPUT_PRESSED) || otherButton == 1) return;
  if (target->HasInputFlag(INPUT_DRAGGING)) {
    EndDrag(window, target);
    // Comes after DRAG_END, so the target finishes its drag while the window still holds the
    // mouse.
    ReleaseCapture(window, target);
    return;
  }
  ReleaseCapture(window, target);
  // Asked for each click, even one that will only bring the focus back, so that click can still be
  // the first of a pair.
  if (IsDoubleClick(target)) {
    target->OnDoubleClick();
  } else if (GetFocus() == window) {
    target->OnClick();
  } else {
    // PressTarget took the focus, so it was lost while the button was down; this click only
    // fetches it back.
    SetFocus(window);
  }
}

// --- The tracker ------------------------------------------------------------------------

namespace {
CInputTarget* g_defaultSecondary = nullptr;
}  // namespace

// Read when a tracker is built and when SetSecondaryTarget is given null, so trackers that exist
// already keep theirs. The target is not owned and must outlive the trackers that use it.
void SetDefaultSecondaryTarget(CInputTarget* target) {
  g_defaultSecondary = target;
}

CMouseTracker::CMouseTracker(int16_t active)
    : m_active(active),
      m_current(&m_idle),
      m_secondary(g_defaultSecondary ? g_defaultSecondary : &m_idleSecondary) {}

CMouseTracker::~CMouseTracker() {
  // Otherwise the stale pointer would make ActivateTracker refuse to turn on any other tracker.
  if (g_tracking.activeTracker == this) g_tracking.activeTracker = nullptr;
}

CInputTarget* CMouseTracker::PressedTarget() const {
  // Without a press on the secondary target this is the current one, pressed or not, so hover
  // moves reach the current tool.
  return m_secondary->HasInputFlag(INPUT_PRESSED) ? m_secondary : m_current;
}

TrackPoints CMouseTracker::MakeTrackPoints(int32_t x, int32_t y) const {
  TrackPoints points;
  points.device = {x, y};
  points.document = points.device;
  m_mapping.Transform().DeviceToWorldPoints(&points.document, 1);
  return points;
}

void CMouseTracker::TrackButtonDown(HWND window, uint16_t flags, int16_t x, int16_t y) {
  if (!m_active || !m_current->HasInputFlag(INPUT_ENABLED)) return;
  const TrackPoints points = MakeTrackPoints(x, y);
  if (m_current->HasInputFlag(INPUT_PRESSED)) {
    // The keyboard holds the press already (or a second press came during a drag).
    MoveTo(window, flags, points, PressedTarget());
  } else if (m_secondary->HasInputFlag(INPUT_PRESSED)) {
    // While the right button or its key holds the secondary target, the roles are swapped and the
    // left button is the other one.
    ButtonDown(window, 1, flags, points, m_secondary);
  } else {
    ButtonDown(window, 0, flags, points, m_current);
  }
}

void CMouseTracker::TrackButtonUp(HWND window, uint16_t flags, int16_t x, int16_t y) {
  if (!m_current->HasInputFlag(INPUT_ENABLED)) return;
  const TrackPoints points = MakeTrackPoints(x, y);
  // The space bar still holds the press, so letting the button go is only a move; TrackKeyUp ends
  // the press later.
  if (KeyIsDown(VK_SPACE)) {
    MoveTo(window, flags, points, PressedTarget());
  } else if (m_secondary->HasInputFlag(INPUT_PRESSED)) {
    ButtonUp(window, 1, flags, points, m_secondary);
  } else if (m_current->HasInputFlag(INPUT_PRESSED)) {
    ButtonUp(window, 0, flags, points, m_current);
  }
}

void CMouseTracker::TrackMouseMove(HWND window, uint16_t flags, int16_t x, int16_t y) {
  if (!m_current->HasInputFlag(INPUT_ENABLED)) return;
  MoveTo(window, flags, MakeTrackPoints(x, y), PressedTarget());
}

void CMouseTracker::TrackRightButtonDown(HWND window, uint16_t flags, int16_t x, int16_t y) {
  if (!m_active || !m_current->HasInputFlag(INPUT_ENABLED)) return;
  const TrackPoints points = MakeTrackPoints(x, y);
  // The digit key has already made this press, so the message only brings a new point.
  if (KeyIsDown('2')) {
    MoveTo(window, flags, points, PressedTarget());
  } else if (m_current->HasInputFlag(INPUT_PRESSED)) {
    ButtonDown(window, 1, flags, points, m_current);
  } else if (!m_secondaryMode) {
    SwitchToSecondary(window, flags, points);
  }
}

void CMouseTracker::TrackRightButtonUp(HWND window, uint16_t flags, int16_t x, int16_t y) {
  if (!m_active || !m_current->HasInputFlag(INPUT_ENABLED)) return;
  const TrackPoints points = MakeTrackPoints(x, y);
  if (KeyIsDown('2')) {
    MoveTo(window, flags, points, PressedTarget());
  } else if (m_current->HasInputFlag(INPUT_PRESSED)) {
    // The current target holds the first button, so this can end a second drag but not the press
    // itself.
    ButtonUp(window, 1, flags, points, m_current);
  } else if (m_secondary->HasInputFlag(INPUT_PRESSED)) {
    SwitchBack(window, flags, points);
  }
}

void CMouseTracker::SwitchToSecondary(HWND window, uint16_t flags, const TrackPoints& points) {
  // Set first: the current target can tell this release from the end of its use.
  m_secondaryMode = 1;
  m_current->Release();
  m_secondary->Activate(window);
  // Passed as button 0: for the secondary target the right button is the first one, with clicks
  // and drags of its own.
  ButtonDown(window, 0, flags, points, m_secondary);
}

// The release is delivered while the secondary target is still active, so it can finish its click
// or drag; only then does the current target come back. After EndTracking the press flag is clear
// and ButtonUp merely sets the point.
void CMouseTracker::SwitchBack(HWND window, uint16_t flags, const TrackPoints& points) {
  ButtonUp(window, 0, flags, points, m_secondary);
  m_secondary->Release();
  m_secondaryMode = 0;
  m_current->Activate(window);
}

int16_t CMouseTracker::TrackKeyDown(HWND window, uint16_t virtualKey, uint16_t repeat,
                                    uint16_t keyFlags) {
  if (virtualKey == VK_SHIFT) {
    // Auto-repeat sends the key again and again; the stored state lets one change through.
    if (!g_tracking.shiftDown) ModifierChanged(1, 1, m_current);
    return 0;
  }
  if (virtualKey == VK_CONTROL) {
    if (!g_tracking.ctrlDown) ModifierChanged(0, 1, m_current);
    return 0;
  }
  // The target sees other keys first and can keep any of them, Escape and the arrows included,
  // from the tracker.
  if (m_current->OnKey(window, WM_KEYDOWN, virtualKey, repeat, keyFlags)) return 0;

  // Key messages carry no modifier flags, so they are rebuilt from the stored state and
  // SetTrackPoint finds no change.
  const uint16_t flags = static_cast<uint16_t>((g_tracking.shiftDown ? TRACK_SHIFT : 0) |
                                               (g_tracking.ctrlDown ? TRACK_CONTROL : 0));
  TrackPoints points = g_tracking.trackPoint;
  const bool autoRepeat = (keyFlags & 0x4000) != 0;
  // The keys that stand in for the buttons press only a target that input reaches.
  const bool enabled = m_active && m_current->HasInputFlag(INPUT_ENABLED);
  switch (virtualKey) {
    case VK_CLEAR:
    case VK_SPACE:
      // A held key must not press again, and a press that the left mouse button holds stays with
      // the mouse.
      if (enabled && !autoRepeat && !KeyIsDown(VK_LBUTTON)) {
        if (m_secondary->HasInputFlag(INPUT_PRESSED)) {
          ButtonDown(window, 1, flags, points, m_secondary);
        } else if (!m_current->HasInputFlag(INPUT_PRESSED)) {
          ButtonDown(window, 0, flags, points, m_current);
        }
      }
      return 0;
    case VK_ESCAPE:
      EndTracking(window, PressedTarget());
      return 0;
    case '2':
      if (enabled && !autoRepeat && !KeyIsDown(VK_RBUTTON)) {
        if (m_current->HasInputFlag(INPUT_PRESSED)) {
          ButtonDown(window, 1, flags, points, m_current);
        } else if (!m_secondary->HasInputFlag(INPUT_PRESSED) && !m_secondaryMode) {
          SwitchToSecondary(window, flags, points);
        }
      }
      return 0;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
      // The device point stays, but it is mapped again below: if the view's mapping has changed
      // since, the document point differs and MoveTo sees a move.
      break;
    case VK_LEFT:
      points.device.x -= 1;
      break;
    case VK_UP:
      points.device.y -= 1;
      break;
    case VK_RIGHT:
      points.device.x += 1;
      break;
    case VK_DOWN:
      points.device.y += 1;
      break;
    default:
      return 0;
  }
  if (!m_current->HasInputFlag(INPUT_ENABLED)) return 0;
  // The device point stays within what a window message can carry, so that the pointer and
  // the document point never wrap at the edge of the coordinate range.
  points = MakeTrackPoints(Clamp16(points.device.x), Clamp16(points.device.y));
  POINT screen = {static_cast<int16_t>(points.device.x), static_cast<int16_t>(points.device.y)};
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  // Called directly with the point just set, so a mouse move that follows from the new cursor
  // position finds nothing changed.
  MoveTo(window, flags, points, PressedTarget());
  return 0;
}

int16_t CMouseTracker::TrackKeyUp(HWND window, uint16_t virtualKey, uint16_t repeat,
                                  uint16_t keyFlags) {
  // Unlike on key down, the target is asked before Shift and Ctrl are looked at. If it takes their
  // release, the stored state is corrected by the flags of the next mouse message.
  if (m_current->OnKey(window, WM_KEYUP, virtualKey, repeat, keyFlags)) return 0;
  const uint16_t flags = static_cast<uint16_t>((g_tracking.shiftDown ? TRACK_SHIFT : 0) |
                                               (g_tracking.ctrlDown ? TRACK_CONTROL : 0));
  const TrackPoints points = g_tracking.trackPoint;
  switch (virtualKey) {
    case VK_SHIFT:
      if (g_tracking.shiftDown) ModifierChanged(1, 0, m_current);
      break;
    case VK_CONTROL:
      if (g_tracking.ctrlDown) ModifierChanged(0, 0, m_current);
      break;
    case VK_CLEAR:
    case VK_SPACE:
      // If the mouse button is still down it keeps the press, and its own release will end it.
      if (!KeyIsDown(VK_LBUTTON)) {
        if (m_secondary->HasInputFlag(INPUT_PRESSED)) {
          ButtonUp(window, 1, flags, points, m_secondary);
        } else if (m_current->HasInputFlag(INPUT_PRESSED)) {
          ButtonUp(window, 0, flags, points, m_current);
        }
      }
      break;
    case '2':
      if (!KeyIsDown(VK_RBUTTON)) {
        if (m_current->HasInputFlag(INPUT_PRESSED)) {
          ButtonUp(window, 1, flags, points, m_current);
        } else if (m_secondary->HasInputFlag(INPUT_PRESSED)) {
          SwitchBack(window, flags, points);
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

void CMouseTracker::ForwardCharToTarget(HWND window, uint16_t character, uint16_t repeat,
                                        uint16_t keyFlags) {
  m_current->OnKey(window, WM_CHAR, character, repeat, keyFlags);
}

int16_t CMouseTracker::ForwardSysKeyToTarget(HWND window, uint16_t virtualKey, uint16_t repeat,
                                             uint16_t keyFlags) {
  return m_current->OnKey(window, WM_SYSKEYDOWN, virtualKey, repeat, keyFlags);
}

void CMouseTracker::ForwardFocusToTarget(int16_t gained) {
  m_current->OnFocusChanged(gained ? 1 : 0);
}

int16_t CMouseTracker::TrackTimer(HWND window, uint16_t timerId) {
  // The hold timer belongs to whichever target is pressed, which may be the secondary one.
  return PressedTarget()->OnTimer(window, timerId);
}

// True means the message is dealt with and result holds the answer. False also comes back for
// messages acted on here, such as system keys and WM_CANCELMODE.
bool CMouseTracker::RouteMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* result) {
  const uint16_t flags = static_cast<uint16_t>(wParam);
  *result = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      // A press on a guide drags the guide, whatever the tool.
      if (HandleGuidePress(window, flags, LowSigned(lParam), HighSigned(lParam))) return true;
      TrackButtonDown(window, flags, LowSigned(lParam), HighSigned(lParam));
      // Set after the press is handled, while a move clears it only after its own handling: the
      // first move after a press still finds it set.
      g_tracking.buttonJustPressed = 1;
      return true;
    case WM_LBUTTONUP:
      g_tracking.buttonJustPressed = 0;
      TrackButtonUp(window, flags, LowSigned(lParam), HighSigned(lParam));
      return true;
    case WM_MOUSEMOVE:
      TrackMouseMove(window, flags, LowSigned(lParam), HighSigned(lParam));
      g_tracking.buttonJustPressed = 0;
      return true;
    case WM_RBUTTONDOWN:
      TrackRightButtonDown(window, flags, LowSigned(lParam), HighSigned(lParam));
      g_tracking.buttonJustPressed = 1;
      return true;
    case WM_RBUTTONUP:
      g_tracking.buttonJustPressed = 0;
      TrackRightButtonUp(window, flags, LowSigned(lParam), HighSigned(lParam));
      return true;
    case WM_KEYDOWN:
      TrackKeyDown(window, static_cast<uint16_t>(wParam), LOWORD(lParam), HIWORD(lParam));
      return true;
    case WM_KEYUP:
      TrackKeyUp(window, static_cast<uint16_t>(wParam), LOWORD(lParam), HIWORD(lParam));
      return true;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      m_current->OnKey(window, message, static_cast<uint16_t>(wParam), LOWORD(lParam),
                       HIWORD(lParam));
      return false;
    case WM_TIMER:
      g_tracking.buttonJustPressed = 0;
      *result = TrackTimer(window, static_cast<uint16_t>(wParam));
      return true;
    case WM_CANCELMODE:
    case WM_DESTROY:
      // The window loses the mouse (a dialog, another task, its end): nothing it tracked may
      // keep the capture, the hold timer or the other button's target.
      EndPress(window);
      return false;
    default:
      return false;
  }
}

// Cancels the secondary target before switching back; the other way round, the ButtonUp in
// SwitchBack would complete its drag or click. What remains is a press on the current target.
void CMouseTracker::EndPress(HWND window) {
  if (m_secondaryMode) {
    EndTracking(window, m_secondary);
    SwitchBack(window, 0, g_tracking.trackPoint);
  }
  CInputTarget* pressed = PressedTarget();
  if (pressed->HasInputFlag(INPUT_PRESSED)) EndTracking(window, pressed);
}

void CMouseTracker::SetTrackerTarget(HWND window, CInputTarget* target) {
  // The idle target stands in for none, so m_current is never null and needs no checks elsewhere.
  if (!target) target = &m_idle;
  if (target == m_current) return;
  if (m_secondaryMode) {
    EndTracking(window, m_secondary);
    // In secondary mode the current target has been released already; this activates it again, so
    // the Release below has its matching Activate.
    SwitchBack(window, 0, g_tracking.trackPoint);
  }
  if (m_current->HasInputFlag(INPUT_PRESSED)) EndTracking(window, m_current);
  m_current->Release();
  m_current = target;
  // Comes before Activate, so a fresh target starts with its input state in place and gets no
  // OnEnableChanged.
  SetInputEnabled(target, m_active);
  target->Activate(window);
}

void CMouseTracker::SetSecondaryTarget(CInputTarget* target, HWND window) {
  if (!target) target = g_defaultSecondary ? g_defaultSecondary : &m_idleSecondary;
  if (target == m_secondary) return;
  EndTracking(window, m_secondary);
  m_secondary = target;
}

int16_t CMouseTracker::ActivateTracker(int16_t on, HWND window) {
  // Forgotten even when the call is refused below: click points are relative to a window, so
  // clicks in two windows must not pair up.
  g_tracking.hasLastClick = 0;
  g_tracking.lastClickTime = 0;
  // One tracker at a time: turning on is refused while any is active, and turning off unless it is
  // this one. The old tracker must therefore be turned off before the new one is turned on.
  if (on ? g_tracking.activeTracker != nullptr : g_tracking.activeTracker != this) return 0;
  // The tracker's own state decides: a target made current while the tracker was off is
  // already active, and must still get the input when the tracker turns on.
  if ((on != 0) == (m_active != 0)) return 0;
  if (on) {
    m_active = 1;
    g_tracking.activeTracker = this;
    // Activated before input is enabled and, below, disabled before Release, so the target gets
    // OnEnableChanged both times.
    m_current->Activate(window);
    if (!m_current->HasInputFlag(INPUT_ENABLED)) SetInputEnabled(m_current, 1);
  } else {
    // Input goes elsewhere: a press under way ends first.
    EndPress(window);
    if (m_current->HasInputFlag(INPUT_ENABLED)) SetInputEnabled(m_current, 0);
    m_current->Release();
    m_active = 0;
    g_tracking.activeTracker = nullptr;
  }
  return 1;
}

}  // namespace framework
