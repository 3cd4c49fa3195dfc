// The Dimension tool: one drag measures a line between two points, a second drag (or the
// pointer moving with the button up) places the dimension's text, and the release adds the
// dimension as one undo step. The kind is the tool's option: Horizontal, Vertical or Aligned.
// Escape between the drags discards the dimension.
#pragma once

#include <cstdint>

#include "document/dimension.h"
#include "foundation/sharedobject.h"
#include "foundation/statecontext.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"
#include "tools/tool.h"

namespace tools {

inline constexpr uint16_t MODE_DIMENSION = 5672;
// The hints of the second step.
inline constexpr uint16_t kDimensionTextHints[3] = {32127, 32128, 32129};

// The kind of dimension an option value makes: its low four bits 1 and 2 as they stand,
// anything else aligned (3).
int16_t DimensionKindOfOption(uint16_t option);

// The dimension direction option: bits 0-1 of the dimension options word (bit 0 on, bit 1 the
// option does not apply), toggled by Shift while a dimension drag runs. While it is on, a
// dimension's text point keeps to the dimension's direction rule.
foundation::CStateContext& DimensionOptionsContext();
uint16_t& DimensionOptionsWord();
bool DimensionDirectionOn();
// The state bit becomes 1 exactly when both bits were 0; the context is told.
void ToggleDimensionDirection();
// Clears the not-applying bit; the context is told (sender given) when it changed.
void MakeDimensionDirectionApply(const foundation::CStateListener* sender);

class CDimensionTool : public CTool {
 public:
  CDimensionTool();
  ~CDimensionTool() override;

  void Activate(HWND window) override;
  void Release() override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  void OnModifierChanged(int16_t key) override;
  void OnCancel() override;
  void OnHover() override;
  void OnDoubleClick() override;
  void OnViewRepaint(framework::CToolView* view) override;
  void UpdateEditState() override;
  // The cursor of the tool's mode: the kind of its option picks one of three cursors, after the
  // symbol-snap and control mark cursors give way to the tool's variants of them.
  HCURSOR GetCursor() override;
  // The cursors of the kinds 1, 2 and 3, then the snap and control mark variants (loaded by
  // whoever gives them, destroyed with the tool).
  graphics::CursorHolder& KindCursor(int16_t kind) { return m_cursors[kind - 1]; }
  graphics::CursorHolder& SnapCursor() { return m_snapCursor; }
  graphics::CursorHolder& ControlMarkCursor() { return m_controlCursor; }

  uint16_t OptionValue() const { return m_option; }
  void SetOptionValue(uint16_t option) { m_option = option; }
  // The Horizontal, Vertical and Aligned buttons (5120 to 5122) give the kinds 1 to 3.
  void TakeCommandChoice(uint16_t command) override {
    if (command >= 5120 && command <= 5122) m_option = uint16_t(command - 5119);
  }
  // 0 idle, 1 drawing the measured line, 2 placing the text.
  int16_t Step() const { return m_step; }
  const document::CDimensionSymbol* Dimension() const { return m_dimension.Get(); }
  // The point the drag is at: the tracked point, held to 15 degrees from the origin while the
  // angle option is on in the first step, and in the second by the dimension's direction rule
  // while the direction option is on.
  geometry::PointL DimensionPoint() const;

 private:
  void DrawFeedback();
  void ToggleOptions(int16_t ctrl, int16_t shift);
  void EndSteps();
  document::CDimensionSymbol* CreateDimensionSymbol() const;

  graphics::CursorHolder m_cursors[3];
  graphics::CursorHolder m_snapCursor;
  graphics::CursorHolder m_controlCursor;
  uint16_t m_option = document::DIMKIND_ALIGNED;
  int16_t m_step = 0;
  int16_t m_moved = 0;
  int16_t m_toggledAngle = 0;
  int16_t m_toggledDirection = 0;
  foundation::SharedRef<document::CDimensionSymbol> m_dimension;
};

}  // namespace tools
