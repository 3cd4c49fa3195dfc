// The polygon and star tool: regular polygons drawn from the centre to a corner (To Corner),
// from the centre to the middle of a side (To Side) or along one side (Single Side); with the
// star option a further drag sets the star's inner radius.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "tools/creationtool.h"

namespace tools {

// The polygon choices (the buttons of the polygon group) and the modes.
enum : uint16_t {
  POLYGON_TO_CORNER = 1294,
  POLYGON_TO_SIDE = 1295,
  POLYGON_SINGLE_SIDE = 1296,
  MODE_TO_CORNER_POLYGON = 5684,
  MODE_TO_SIDE_POLYGON = 5685,
  MODE_SINGLE_SIDE_POLYGON = 5686,
  MODE_STAR_POLYGON = 5687,
};

// The centre of the regular polygon with n sides of which p -> q is one; side puts it on the
// other side of the line. p itself for coincident points.
geometry::PointL PolygonCentreFromSide(geometry::PointL p, geometry::PointL q, uint16_t sides,
                                       int16_t side);
// The distance from c to r in percent of the distance from c to p, rounded half away from
// zero; 0 when p lies on c.
uint16_t StarRatio(geometry::PointL c, geometry::PointL p, geometry::PointL r);

class CPolygonTool : public CCreationTool {
 public:
  CPolygonTool();

  void Activate(HWND window) override;
  void OnDrag(int16_t phase) override;
  // After a star's first step a click is its second: the inner radius runs to the click.
  void OnClick() override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t BeginsMultiStep() override;
  int16_t ContinueShape(int16_t& keepOrigin) override;
  void UpdateMultiStep() override;
  void DrawDragFeedback(int16_t phase) override;
  int16_t IsStepFinal() override;
  document::CShape* BuildMultiStepShape(geometry::TransformRecord& transform) override;
  void EndMultiStep() override;
  // Shift while drawing: To Corner and To Side switch into each other (the hint shown follows
  // to the other method's matching hint); with Single Side the reverse direction toggles.
  void OnModifierChanged(int16_t key) override;

  uint16_t Choice() const { return m_choice; }
  // A current tool shows the new mode at once.
  void SetChoice(uint16_t choice);
  // The commands of the polygon buttons are their choices.
  void TakeCommandChoice(uint16_t command) override;
  // The number of sides, kept in the shape options (the Draw ribbon's Sides field follows it).
  static uint16_t Sides();
  // Brought into 3..100 and kept in the profile (framework::SetPolygonSides); the shape
  // options' listeners hear of a change.
  static void SetSides(uint16_t sides);
  static bool StarOption();
  // The mode of the choice and the star option.
  uint16_t ModeId() const;
  // The creation options of a method: the angle always, the reverse direction with Single
  // Side only.
  static uint8_t ChoiceOptionBits(uint16_t choice);
  // The polygon's centre from the first two points of the path.
  geometry::PointL Centre() const;
  // The choice the feedback was last drawn with.
  uint16_t DrawnChoice() const { return m_drawnChoice; }

 private:
  void ShowMode();
  uint16_t m_choice = POLYGON_TO_CORNER;
  uint16_t m_drawnChoice = POLYGON_TO_CORNER;
  int16_t m_shiftAtStep = 0;
  bool m_showSecondHint = false;
  bool m_started = false;
};

}  // namespace tools
