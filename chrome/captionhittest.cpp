#include "chrome/captionhittest.h"

namespace chrome {

LRESULT CaptionHitTest(const RECT& strip, POINT point, int edgeWidth) {
  if (!PtInRect(&strip, point)) return HTNOWHERE;
  const int box = edgeWidth > 0 ? 2 * edgeWidth : 0;
  return point.x < int(strip.left) + box ? HTSYSMENU : HTCAPTION;
}

}  // namespace chrome
