// The Dimension tool: one drag measures a line between two points, a second drag (or the
// pointer moving with the button up) places the dimension's text, and the release adds the
// dimension as one undo step. The kind is the tool's option: Horizontal, Vertical or Aligned.
// Escape between the drags discards the dimension.
#pragma once

#include <cstdint>

#include "document/dimension.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "tools/tool.h"

namespace tools {

inline constexpr uint16_t MODE_DIMENSION = 5672;
// The hints of the second step.
inline constexpr uint16_t kDimensionTextHints[3] = {32127, 32128, 32129};

// The kind of dimension an option value makes: its low four bits 1 and 2 as they stand,
// anything else aligned (3).
int16_t DimensionKindOfOption(uint16_t option);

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

  uint16_t OptionValue() const { return m_option; }
  void SetOptionValue(uint16_t option) { m_option = option; }
  // 0 idle, 1 drawing the measured line, 2 placing the text.
  int16_t Step() const { return m_step; }
  const document::CDimensionSymbol* Dimension() const { return m_dimension.Get(); }
  // The point the drag is at: the tracked point, held to 15 degrees from the origin while the
  // angle option is on in the first step.
  geometry::PointL DimensionPoint() const;

 private:
  void DrawFeedback();
  void ToggleOptions(int16_t ctrl);
  void EndSteps();
  document::CDimensionSymbol* CreateDimensionSymbol() const;

  uint16_t m_option = document::DIMKIND_ALIGNED;
  int16_t m_step = 0;
  int16_t m_moved = 0;
  int16_t m_toggledAngle = 0;
  foundation::SharedRef<document::CDimensionSymbol> m_dimension;
};

}  // namespace tools
