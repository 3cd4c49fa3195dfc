// Pixel rows between the five frame depth types: every change of pixel format in the image
// code goes through ConvertFrameRow, and whole frames through ConvertFrame. 24-bit and
// 32-bit colour reaches 8-bit indices by error diffusion, to the 6 x 6 x 6 cube and to the
// 3-3-2 layout; the error of each row flows into the next through one error row kept between
// calls of the same length.
//
// Grey of a colour here: (30 R + 59 G + 11 B) / 100, truncated. A cyan, magenta, yellow,
// black pixel stands for the colour (255 - C) - K (255 - C) / 256 per ink; one written from a
// colour has black 0.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/framestore.h"

namespace imaging {

// Converts count pixels from one depth type to another; palettes may be null. Where the types
// differ, an indexed side without a palette is taken as grey; where they are equal the row is
// copied, palettes and all. Nothing happens for a null row or a type that is none of the
// five. A count of 0 for one of the dithering pairs (types 3 and 4 to type 2) frees the error
// row.
void ConvertFrameRow(const uint8_t* source, int16_t sourceType,
                     const FrameColorTable* sourcePalette, uint8_t* destination,
                     int16_t destinationType, const FrameColorTable* destinationPalette,
                     int32_t count);
// A row of the frame's type and palette as red, green, blue; nothing for a null frame.
void GetFrameRowRgb(const FrameHeader* frame, const uint8_t* source, uint8_t* destination,
                    int32_t count);

using FrameProgressProc = void (*)(int16_t row, int16_t height, int16_t reserved);
// A new frame of another type with the same width, height and resolution, converted row by
// row from the top (progress, when given, hears (row, height, 0) before each row); null
// when the frame or its colour table cannot be made. An indexed result gets a grey ramp from
// 1-bit and grey frames, the source's table (or the default one) from an indexed frame, the
// default cube from RGB frames and the 3-3-2 table from CMYK frames, so that its indices mean
// the colours the dither chose. The result is damaged when the source is.
FramePtr ConvertFrame(FrameHeader* frame, int16_t newType, FrameProgressProc progress);

// The indices that stand for black and white in a palette: the first exact (0, 0, 0) and
// (255, 255, 255), else the darkest and the lightest entry, the first of equals. The last
// palette's answer is kept.
struct PaletteBlackWhite {
  uint8_t black = 0;
  uint8_t white = 0;
};
PaletteBlackWhite FindPaletteBlackWhite(const FrameColorTable& palette);

// The error row of both dithers: three signed 16-bit errors a pixel (red, green, blue) for a
// row of length pixels, with room for the pixel left of the first; kept between calls of the
// same length.
struct DitherErrorRow {
  std::vector<int16_t> errors;
  int32_t length = 0;  // 0: none held
};
const DitherErrorRow& GetDitherErrorRow();

}  // namespace imaging
