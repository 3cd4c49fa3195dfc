// The measure of the rows of the catalog's owner-drawn item list: every row is as wide as the
// list window's client area, taken at the first measure, and 18 pixels high.
#pragma once

#include <cstdint>

#include "win/windows.h"

namespace catalog {

inline constexpr uint16_t kCatalogItemHeight = 18;

class CCatalogItemMeasure {
 public:
  // WM_MEASUREITEM of the list: the item gets the width and the height; nothing for a null
  // item. The width of a window that is not there is 0.
  void MeasureCatalogItem(HWND list, MEASUREITEMSTRUCT* item);
  // The width is taken again at the next measure.
  void Forget() { m_measured = false; }

 private:
  bool m_measured = false;
  uint16_t m_width = 0;
};

}  // namespace catalog
