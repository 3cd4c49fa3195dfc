// The Text Along a Curve tool: it repositions a text that follows a path. The path shows as
// XOR feedback, a click moves the text's start point, and a double click or Esc completes the
// alignment. A click waits for the double-click time and 200 ms more: a second click within
// it makes the two one double click.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "tools/feedback.h"
#include "tools/tool.h"

namespace document {
class CSymbol;
}

namespace tools {

inline constexpr uint16_t kTextAlongCurveMode = 5671;
// The click timer: its id, and how much longer than the double-click time it waits.
inline constexpr UINT kTextPathTimerId = 1;
inline constexpr UINT kTextPathClickSlack = 200;

enum : uint8_t {
  TEXTPATH_EXPLICIT_PATH = 0x08,  // the path was given, not the text's own
  TEXTPATH_WIREFRAME = 0x40,      // the path shows as a wireframe
};

class CTextPathTool : public CTool {
 public:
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
};

// The path in XOR in the tool's view (the explicit path when one was given).
void DrawTextPathFeedback(CTextPathTool& tool);

}  // namespace tools
