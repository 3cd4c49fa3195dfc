// The Text Along a Curve tool: it repositions a text that follows a path. The path shows as
// XOR feedback, a click moves the text's start point, and a double click or Esc completes the
// alignment. A click waits for the double-click time and 200 ms more: a second click within
// it makes the two one double click.
//
// Attached for a fit (AttachFit, as Text To Path does), the tool also lays the text along the
// path: a drag moves the alignment point along the path and fits the text on release, Tab
// cycles the justification, and the Path Fit panel and the tool's commands change the
// settings (tools/textpathfit.h).
#pragma once

#include <cstdint>

#include "document/alignpath.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "tools/feedback.h"
#include "tools/textpathfit.h"
#include "tools/tool.h"

namespace document {
class CSymbol;
}

namespace tools {

inline constexpr uint16_t kTextAlongCurveMode = 5671;
// The click timer: its id, and how much longer than the double-click time it waits.
inline constexpr UINT kTextPathTimerId = 1;
inline constexpr UINT kTextPathClickSlack = 200;
// The refit timer: the offset spinner's steps fit the text once they pause this long.
inline constexpr UINT kTextPathRefitTimerId = 2;
inline constexpr UINT kTextPathRefitDelay = 300;

enum : uint8_t {
  TEXTPATH_EXPLICIT_PATH = 0x08,  // the path was given, not the text's own
  TEXTPATH_WIREFRAME = 0x40,      // the path shows as a wireframe
};

// The tool's mouse menu: its commands 12290 to 12296, which the right button drops at the
// pointer.
inline constexpr uint16_t kTextPathMenuTemplate = 218;

class CTextPathTool : public CTool {
 public:
  // mouseMenu: the target of the right button while the tool is current.
  explicit CTextPathTool(framework::CInputTarget* mouseMenu = nullptr)
      : CTool(nullptr, mouseMenu) {}
  ~CTextPathTool() override;

  // The path to show, and whether it is the text's own (explicit clear) or one given.
  void SetPath(const document::CSymbol* path, bool explicitPath);

  void Activate(HWND window) override;
  void Release() override;
  // TextPathClick: the click's rectangle is kept; a click while the first one's timer runs is
  // the second click of a double click (the timer is killed), else the timer starts.
  void OnClick() override;
  // Unless a guide takes the press: the feedback goes and the view's default tool comes back.
  void OnCancel() override;
  // CompleteTextPath: the feedback goes, the path's bounds and position values are kept
  // (-1, -1 for a path of no extent) and the view's default tool comes back.
  void OnDoubleClick() override;
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;

  // The click timer ran out: the click was a single one, and the text's start moves to it.
  void OnClickTimer();

  // The fit: analyses the selection, takes the text and the path, snaps the alignment point
  // and fits (in edit mode the fit waits for the first change). 0 when the selection cannot
  // be fitted; the view then has its default tool back.
  int16_t AttachFit();
  // Finishes a pending refit and forgets the text and the path.
  void DetachFit();
  // The refit timer starts again (or starts); when it runs out the text is fitted again.
  void ScheduleRefit();
  // OnTextPathTimer: the timer is killed; while the tool is current and fits a text, the kept
  // point snaps again and the text is fitted, one undo step.
  void OnRefitTimer();
  UINT RefitTimer() const { return m_refitTimer; }
  void KillRefitTimer();
  bool Fitting() const { return m_fitting; }
  void OnDrag(int16_t phase) override;
  int16_t OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                uint16_t keyFlags) override;
  HCURSOR GetCursor() override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  uint8_t FitFlags() const { return m_fitFlags; }
  void SetFitFlag(uint8_t flag, bool on) {
    m_fitFlags = uint8_t(on ? (m_fitFlags | flag) : (m_fitFlags & ~flag));
  }
  TextPathFit& FitSettings() { return m_fit; }
  const TextPathFit& FitSettings() const { return m_fit; }
  const document::CSymbol* FitText() const { return m_text.Get(); }
  const document::CSymbol* FitPath() const { return m_fitPath.Get(); }
  document::PathAlignmentRecord& PathRecord() { return m_record; }
  geometry::PointL KeptPoint() const { return m_kept; }
  int32_t KeptPiece() const { return m_keptPiece; }
  int32_t KeptIndex() const { return m_keptIndex; }
  // Snaps to the path near the point, the feedback following; the kept point is unchanged.
  void SnapTextPathPoint(geometry::PointL point);
  // Takes the record's point as the kept point.
  void KeepSnappedPoint();
  // The justification's cursor and feedback kind.
  void FollowJustification();
  // The fit panel's remembered presses.
  uint16_t& PanelPress(int group) { return m_panelPress[group]; }
  uint16_t PanelPress(int group) const { return m_panelPress[group]; }
  // The tool the view had before the fit.
  framework::CToolBase* StoredTool() const { return m_storedTool; }
  void SetStoredTool(framework::CToolBase* tool) { m_storedTool = tool; }
  // The path's wireframe display ends.
  void EndPathWireframe();

  // The path the tool shows: the explicit one when one was given, else the text's.
  const document::CSymbol* Path() const { return m_path; }
  UINT PendingTimer() const { return m_timer; }
  const geometry::BoundsL& ClickRect() const { return m_clickRect; }
  const geometry::BoundsL& PathBounds() const { return m_pathBounds; }
  int16_t PositionValue() const { return m_position; }
  int16_t CompanionValue() const { return m_companion; }
  uint8_t Flags() const { return m_flags; }
  const CFeedback& Anchor() const { return m_anchor; }
  int16_t SingleClicks() const { return m_singleClicks; }

 private:
  void KillClickTimer();
  void ErasePathFeedback();
  UINT m_refitTimer = 0;

  const document::CSymbol* m_path = nullptr;
  CFeedback m_anchor;
  geometry::BoundsL m_clickRect = {0, 0, 0, 0};
  UINT m_timer = 0;
  geometry::BoundsL m_pathBounds = {0, 0, 0, 0};
  int16_t m_position = 0;
  int16_t m_companion = 0;
  uint8_t m_flags = 0;
  int16_t m_singleClicks = 0;
  bool m_feedbackShown = false;
  // The fit.
  bool m_fitting = false;
  uint8_t m_fitFlags = 0;
  foundation::SharedRef<document::CSymbol> m_text;
  foundation::SharedRef<document::CSymbol> m_fitPath;
  document::PathAlignmentRecord m_record;
  TextPathFit m_fit;
  geometry::PointL m_kept = {0, 0};
  int32_t m_keptPiece = -1;
  int32_t m_keptIndex = -1;
  geometry::PointL m_lastDrag = {0, 0};
  CFeedback m_fitMark;
  bool m_fitMarkShown = false;
  graphics::CursorHolder m_cursor;
  uint16_t m_panelPress[4] = {12289, 12544, 13057, 13312};
  framework::CToolBase* m_storedTool = nullptr;
};

// The path in XOR in the tool's view (the explicit path when one was given).
void DrawTextPathFeedback(CTextPathTool& tool);

}  // namespace tools
