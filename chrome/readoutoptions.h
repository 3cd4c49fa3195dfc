// The options of the coordinate readout: the coordinate system (0 Cartesian,
// 1 Polar in radians, 2 Polar in degrees) and the readout mode (10 Range, 11
// Width/Height, 12 Length/Angle; tools set 13 to 15 for readouts of their
// own), with the popup menu of the ribbons (menu 35 "Coordinate Draw
// Options") that chooses them. A change is announced on the options' own
// context.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "win/windows.h"

namespace chrome {

inline constexpr uint16_t kReadoutOptionsMenu = 35;
// The items of menu 35, all of group 48: the low byte is the value they choose.
enum : uint16_t {
  READOUT_GROUP = 48,
  READOUT_CARTESIAN = 12288,
  READOUT_POLAR_RADIANS = 12289,
  READOUT_POLAR_DEGREES = 12290,
  READOUT_RANGE = 12298,
  READOUT_WIDTH_HEIGHT = 12299,
  READOUT_LENGTH_ANGLE = 12300,
  READOUT_COORDINATES = 12328,
};

class CReadoutOptions : public foundation::CStateContext {
 public:
  CReadoutOptions() = default;
  ~CReadoutOptions() override;

  // The value is the low byte of a command or value. SetCoordinateSystem: 1
  // when it changed (stored, marked and announced), 0 when it was stored
  // already or the menu cannot be loaded. SetReadoutMode: the argument's high
  // byte when the mode is stored already, otherwise as SetCoordinateSystem.
  int16_t SetCoordinateSystem(uint16_t commandOrValue);
  int16_t SetReadoutMode(uint16_t commandOrValue);
  // Menu 35, loaded on first use with the stored choices marked; 0 when it
  // cannot be loaded.
  HMENU GetOptionsMenu();

  int16_t CoordinateSystem() const { return m_system; }
  int16_t ReadoutMode() const { return m_mode; }
  // Back to the state at start-up, the menu freed (tests and the program's end).
  void Reset();

 private:
  // Both stored choices checked in the popup: the menu's items are all of one
  // group, so the system's radio choice is made first and the mode's item
  // checked after it.
  void MarkChoices();

  int16_t m_system = 0;
  int16_t m_mode = 10;
  HMENU m_menu = 0;
};

CReadoutOptions& ReadoutOptions();

// For every item of the menu whose id divided by 256 is the group: the item of
// id group * 256 + (value mod 256) checked, the others unchecked. The number
// of items of the menu.
int16_t CheckMenuRadioGroup(HMENU menu, uint16_t group, uint16_t value);

// The shared options' setters, as the tools call them.
int16_t SetCoordinateSystem(uint16_t commandOrValue);
int16_t SetReadoutMode(uint16_t commandOrValue);

}  // namespace chrome
