/*
 * Answers row measures from a width cached until Forget.
 */
#include "catalog/itemmeasure.h"

#include "win/user.h"

namespace catalog {

void CCatalogItemMeasure::MeasureCatalogItem(HWND list, MEASUREITEMSTRUCT* item) {
  if (!item) return;
  if (!m_measured) {
    RECT client{0, 0, 0, 0};
    if (list && IsWindow(list)) GetClientRect(list, &client);
    m_width = uint16_t(client.right > client.left ? client.right - client.left : 0);
    // Set even when the width came out 0, so a missing window is not asked about again.
    m_measured = true;
  }
  item->itemWidth = m_width;
  item->itemHeight = kCatalogItemHeight;
}

}  // namespace catalog
