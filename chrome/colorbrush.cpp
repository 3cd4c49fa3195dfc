#include "chrome/colorbrush.h"

#include "graphics/ditherbrush.h"
#include "graphics/engine.h"

namespace chrome {

bool HasDisplayPalette() {
  return graphics::Engine().enginePalette != 0;
}

void RealizeDisplayPalette(HDC dc) {
  const HPALETTE palette = graphics::Engine().enginePalette;
  if (!palette || !dc) return;
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
}

HBRUSH CreateColorBrush(HDC dc, COLORREF color) {
  if (HasDisplayPalette()) return graphics::CreateDitherBrush(dc, color);
  return CreateSolidBrush(color);
}

void ReleaseColorBrush(HBRUSH brush) {
  // A solid brush has no pattern, so the one release serves both kinds.
  graphics::FreeDitherBrush(brush);
}

void DrawPointerGlyph(HDC dc, const RECT& rect, COLORREF color) {
  if (!dc) return;
  const int32_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  const int32_t w = right - left, h = bottom - top;
  const int32_t shaftX = left + (2 * w + 5) / 10;
  auto at = [](int32_t x, int32_t y) { return POINT{int16_t(x), int16_t(y)}; };
  const POINT corners[7] = {
      at(left, bottom),
      at(left, top + h / 2),
      at(shaftX, top + (3 * h + 5) / 10),
      at(shaftX, top + (8 * h + 5) / 10),
      at(right, top),
      at(right, top + h / 5),
      at(left + w / 5, bottom),
  };
  HBRUSH brush = CreateSolidBrush(color);
  if (!brush) return;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const int oldMode = SetPolyFillMode(dc, WINDING);
  Polygon(dc, corners, 7);
  SetPolyFillMode(dc, oldMode);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
}

}  // namespace chrome
