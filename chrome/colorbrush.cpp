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

}  // namespace chrome
