// The coordinates panel: up to four measurement fields beside the drawing that show, while a
// tool tracks the mouse or a symbol is selected, a position, a second point or a size, a
// length and angle, or a scale. The tool names the panel's mode; the panel labels its fields
// from the mode's string (256 + mode: a title, four cartesian and four polar labels), gives
// them the length or the angle unit of its units record and fills them. Typed values are read
// back as points. The window that hosts the panel's controls is the Coordinates dialog's; the
// panel only needs the four fields (edits 8193, 8449, 8705 and 8961, each with its label
// before it and its spin buttons after it).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/measuresettings.h"
#include "foundation/unitparse.h"
#include "foundation/units.h"
#include "geometry/bounds.h"
#include "win/windows.h"

namespace dialogs {

inline constexpr uint16_t kCoordinateFieldIds[4] = {8193, 8449, 8705, 8961};
inline constexpr uint16_t kCoordinateModeStrings = 256;
enum : int16_t {
  COORDMODE_RANGE = 10,
  COORDMODE_SIZE = 11,
  COORDMODE_LENGTH_ANGLE = 12,
  COORDMODE_SCALE = 13,
  COORDMODE_ROTATE = 14,
  COORDMODE_POSITION = 15,
  COORDMODE_CLICK = 16,
  COORDMODE_DOUBLE_CLICK = 17,
  COORDMODE_RULER_ORIGIN = 18,
  COORDMODE_X_GUIDE = 19,
  COORDMODE_Y_GUIDE = 20,
};
// The forms: cartesian, polar with angles in radians, any other polar with degrees.
enum : int16_t { COORDFORM_CARTESIAN = 0, COORDFORM_POLAR_RADIANS = 1, COORDFORM_POLAR = 2 };

// One field: its label, its edit, whether it holds a length (bit 0 of flags, else an angle)
// and the value it shows.
class CCoordinateField : public foundation::MeasureSpinnerRecord {
 public:
  void StoreValue(int32_t value) override;
  bool IsLength() const { return (lengthFlags & 1) != 0; }

  HWND label = 0;
  HWND edit = 0;
  HWND spin = 0;
  uint16_t lengthFlags = 1;
  int32_t value = 0;
  foundation::MeasureFieldRecord record;
};

class CCoordinatesPanel {
 public:
  CCoordinatesPanel();

  // The panel's window: its four fields found by id. [OnxQA] ShowCoords is read here, once
  // for the panel's life (from the product's settings, or WIN.INI when that has no name).
  void Attach(HWND window);
  HWND Window() const { return m_window; }

  int16_t Form() const { return m_form; }
  int16_t Mode() const { return m_mode; }
  bool DisplayOn() const { return m_display != 0; }
  CCoordinateField& Field(int index) { return m_fields[index]; }
  foundation::MeasureSettings& Units() { return m_units; }
  bool Updating() const { return m_updating; }
  // A field's text was typed into: the next read parses it again.
  void OnFieldEdited(int index);

  // The units record's length and angle units as the fields take them.
  void OnFieldUnitChanged(int index);

  friend void ShowCoordinates(CCoordinatesPanel& panel, bool force, int16_t form, int16_t mode);
  friend void ShowCoordinatesAndValues(CCoordinatesPanel& panel, bool force, int16_t form,
                                       int16_t mode, geometry::PointL first,
                                       geometry::PointL second, const geometry::BoundsL& rect,
                                       int32_t angle);

 private:
  HWND m_window = 0;
  int16_t m_form = COORDFORM_CARTESIAN;
  int16_t m_mode = 0;
  int16_t m_display = 1;
  bool m_updating = false;
  CCoordinateField m_fields[4];
  foundation::MeasureSettings m_units{0};
};

// Labels the fields for a mode and a form (both taken modulo 256); unless forced, nothing
// happens when neither changed.
void ShowCoordinates(CCoordinatesPanel& panel, bool force, int16_t form, int16_t mode);
// Fills the fields for the panel's mode from the tool's points, rectangle and angle.
void ShowCoordinateValues(geometry::PointL first, geometry::PointL second,
                          const geometry::BoundsL& rect, int32_t angle, CCoordinatesPanel& panel);
// Both, with the panel marked as being updated meanwhile.
void ShowCoordinatesAndValues(CCoordinatesPanel& panel, bool force, int16_t form, int16_t mode,
                              geometry::PointL first, geometry::PointL second,
                              const geometry::BoundsL& rect, int32_t angle);
// One field's value as a length or an angle (the field switches units when that changes).
void SetCoordinateField(CCoordinatesPanel& panel, int index, int32_t value, bool isLength);
// One field's value as it stands (a number without conversion).
void RefreshCoordinateField(CCoordinatesPanel& panel, int index, int32_t value);
// The typed values as points: the first point, the second point and the work point.
void ReadCoordinates(geometry::PointL& first, geometry::PointL& second, geometry::PointL& work,
                     CCoordinatesPanel& panel);

}  // namespace dialogs
