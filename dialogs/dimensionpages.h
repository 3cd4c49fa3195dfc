// The filling of the Dimensions dialog's three pages (General, Text Orientation and Text
// Position) from the summary of the selected dimensions, where settings the dimensions
// disagree on show as mixed (a blank field, a check box in its third state, a radio group
// with no button checked, no precision entry), or from the settings for new dimensions, and
// the precision list.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/measurevalue.h"
#include "document/dimension.h"
#include "document/dimensiongather.h"
#include "win/windows.h"

namespace dialogs {

// The pages' controls.
enum : uint16_t {
  DIMCTL_PREFIX = 16,
  DIMCTL_SUFFIX = 17,
  DIMCTL_UNIT = 18,
  DIMCTL_PRECISION = 19,
  DIMCTL_SHOW_EXTENSIONS = 20,
  DIMCTL_SHOW_TEXT = 21,
  DIMCTL_ORIENTATION_FIRST = 22,  // to 26: aligned face up, towards symbol, horizontal,
  DIMCTL_ORIENTATION_LAST = 26,   // horizontal/vertical, custom angle
  DIMCTL_HPOS_FIRST = 27,         // to 30: on text point, left, centred, right
  DIMCTL_HPOS_LAST = 30,
  DIMCTL_VPOS_FIRST = 31,  // to 33: above, on, below the line
  DIMCTL_VPOS_LAST = 33,
  DIMCTL_OUTSIDE_ARROWS = 34,
  DIMCTL_ANGLE_DIAL = 3075,  // the custom angle's dial, in whole degrees
};
// The measurement fields' groups: Gap, Extension, the custom angle, Outside Arrow Length.
enum : uint8_t {
  DIMGROUP_GAP = 10,
  DIMGROUP_EXTENSION = 11,
  DIMGROUP_ANGLE = 12,
  DIMGROUP_ARROW = 13
};

// The summary of the selected dimensions (gathered by document::GatherDimensionAttributes).
using DimensionSummary = document::DimensionAttributes;

// The pages' windows (one may hold all controls) and their measurement fields.
struct DimensionPages {
  HWND general = 0;
  HWND orientation = 0;
  HWND position = 0;
  CMeasureValue* gap = nullptr;
  CMeasureValue* extension = nullptr;
  CMeasureValue* arrowLength = nullptr;
  CMeasureValue* angle = nullptr;
};

// The mixed look of a three-state check box: on sets its three-state style and shows the
// third state; off clears the style and unchecks a box left in the third state.
void ToggleControlStyleFlag(bool on, HWND checkBox);

void FillGeneralPageFromSummary(const DimensionPages& pages, const DimensionSummary& summary);
void FillOrientationFromSummary(const DimensionPages& pages, const DimensionSummary& summary);
void FillPositionFromSummary(const DimensionPages& pages, const DimensionSummary& summary);
// From the settings for new dimensions; the blank states of the fields are left as they are.
void FillGeneralPageFromSettings(const DimensionPages& pages,
                                 const document::DimensionSettings& settings);
void FillOrientationFromSettings(const DimensionPages& pages,
                                 const document::DimensionSettings& settings);
void FillPositionFromSettings(const DimensionPages& pages,
                              const document::DimensionSettings& settings);

// The precision entry of the decimals; none while the pages are filled from a summary whose
// decimals differ.
void SelectPrecisionEntry(const DimensionPages& pages, bool filling,
                          const DimensionSummary& summary, uint8_t decimals);
// The five entries "x" to "x.xxxx" (strings 5376 to 5380) with the locale's decimal separator.
void FillPrecisionList(const DimensionPages& pages);
// The same five entries in any drop-down list (the position is the number of decimals).
void FillPrecisionCombo(HWND list);

}  // namespace dialogs
