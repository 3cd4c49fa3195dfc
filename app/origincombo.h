// The origin box of the Transform and Replace dialogs: an owner-drawn drop-down list of the ten
// origin points of a selection, each item a small picture of where the point lies on the
// selection's frame (a centre, a handle, the pivot) and its name.
#pragma once

#include <cstdint>

#include "dialogs/controlmembers.h"
#include "win/windows.h"

namespace app {

// The least height of an item.
inline constexpr int16_t kOriginItemHeight = 20;

class COriginComboBox : public dialogs::CQmOwnerDrawControl {
 public:
  int16_t DrawItem(DRAWITEMSTRUCT* item) override;
  int16_t MeasureItem(MEASUREITEMSTRUCT* item) override;
};

// The picture of origin index (0 the centre, 1 to 8 the handles from top left to bottom right,
// 9 the pivot) drawn in the 20 x 16 box whose top left corner is given.
void DrawOriginPicture(HDC dc, int16_t x, int16_t y, int16_t index, COLORREF ink);

// The ten origins of a step (number and name) in an origin box, one of them selected (the
// first when the index is out of range), and room for the dropped list to show them all.
void FillOriginCombo(HWND combo, int16_t selected);
// Gives a drop-down combo box's list room for the number of items below its field.
void GiveComboListRoom(HWND combo, int items);

}  // namespace app
