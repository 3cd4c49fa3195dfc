// The colour and transparency changes of the single selected bitmap symbol: the foreground or
// background colour of its one-bit image, or its transparent background. The image is made
// private to the symbol first (a frame image becomes a raster record for a colour, every image
// does for transparency), one CUndoBitmapColors is recorded, then the change is made. The view
// brackets (selection marks, the tool's feedback) are the caller's.
#pragma once

#include <cstdint>

#include "graphics/colorrecord.h"

namespace document {

class CSelection;

enum : uint16_t {
  BITMAPCHANGE_FOREGROUND = 0,
  BITMAPCHANGE_BACKGROUND = 1,
  BITMAPCHANGE_TRANSPARENT = 2,
  BITMAPCHANGE_OPAQUE = 3,
};

// The undo text of the change ("&Undo Style Change"; redo 24629).
inline constexpr uint16_t kBitmapColorUndoText = 24628;

// 1 when the symbol changed; 0 when not exactly one symbol is selected, it is no bitmap symbol
// with a one-bit image (colours) or with an image (transparency), the value is already the
// image's, or memory runs out (nothing recorded or changed then).
int16_t ChangeSingleBitmapColors(CSelection& selection, uint16_t change,
                                 const graphics::ColorSpec& color);

}  // namespace document
