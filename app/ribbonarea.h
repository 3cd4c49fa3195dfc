// The main window's ribbon area (its item 4): the strip under the toolbox where one ribbon
// shows at a time. A ribbon that comes into the area sends the one there before away, so that
// two ribbons never stand in it together.
#pragma once

#include <cstdint>

namespace app {

inline constexpr uint16_t kRibbonAreaId = 4;

// What stands in the ribbon area.
class CRibbonAreaOccupant {
 public:
  // Another ribbon takes the area: this one hides or closes its window.
  virtual void LeaveRibbonArea() = 0;

 protected:
  ~CRibbonAreaOccupant() = default;
};

// The occupant comes into the area; the one there before (another) leaves first.
void EnterRibbonArea(CRibbonAreaOccupant* occupant);
// The occupant went by itself; the area is empty after it (nothing when another stands there).
void LeftRibbonArea(const CRibbonAreaOccupant* occupant);
CRibbonAreaOccupant* RibbonAreaOccupant();
// The main window laid out again after its ribbon area changed.
void RelayoutRibbonArea();

}  // namespace app
