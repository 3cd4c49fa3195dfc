#include "chrome/cellgrid.h"

#include <algorithm>

namespace chrome {

int16_t CCellGridClass::GetSelectionMode() {
  return CELLGRID_SINGLE;
}
BOOL CCellGridClass::IsVertical() {
  return 1;
}
BOOL CCellGridClass::ShowsCaret() {
  return 1;
}
BOOL CCellGridClass::Wraps() {
  return 0;
}
BOOL CCellGridClass::FitsWidth() {
  return 0;
}
BOOL CCellGridClass::FitsHeight() {
  return 0;
}
BOOL CCellGridClass::IsDragSource() {
  return 0;
}
int16_t CCellGridClass::GetGapUnits() {
  return 1;
}
COLORREF CCellGridClass::GetGapColor() {
  return kSchemeColor;
}
COLORREF CCellGridClass::GetEmptyColor() {
  return kSchemeColor;
}
void CCellGridClass::OnSelectionChanged(int16_t, int16_t) {}

// The gaps are counted in pixels of 16 bits: a negative count is no gap, and
// a count whose gap would not fit stops at the largest that does.
int16_t CCellGridClass::GetCellSpacing() {
  const int border = std::max({GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER), 1});
  return int16_t(std::clamp<int>(GetGapUnits(), 0, 0x7FFF / border));
}

}  // namespace chrome
