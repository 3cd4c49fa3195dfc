// 16.16 fixed-point arithmetic of the image code (a signed 32-bit value whose
// high word is the integer part), and the number and colour text of its dialogs.
// Results that do not fit 32 bits saturate at +/-0x7FFFFFFF.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace foundation {

using Fixed = int32_t;

int16_t Clamp(int16_t value, int16_t low, int16_t high);
// a / b as 16.16; 0 when b is 0.
Fixed ScaledRatio(int32_t a, int32_t b);
// a * b of two 16.16 values, rounded to nearest (an integer times a fixed value
// gives the scaled integer).
Fixed ScaledProduct(Fixed a, Fixed b);
// Scales the box to the largest size of its own proportions that fits in
// width x height, stores it there and returns the factor.
Fixed FitToBox(int16_t* width, int16_t* height, int16_t boxWidth, int16_t boxHeight);
// Scales a rectangle whose right and bottom are inclusive.
void ScaleRect(RECT* rect, Fixed f);
// A linear tone ramp from (x0, y0) to (x1, y1) into a 256-entry table; entries
// outside 0..255 are not written. Returns x1.
int16_t FillRamp(uint8_t* table, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// Digits after control characters; a "-" makes it negative; stops at 32767.
int16_t ParseSmallInt(const char* text);
char* IntToText(char* out, int16_t value);
// The value with at most decimals decimals (0..9), trailing zeros dropped;
// decimals below 0 give four decimals, and below -1 always with ".".
char* FixedToText(Fixed value, char* out, int16_t decimals);
Fixed TextToFixed(const char* text);
// "r,g,b"; the reverse splits text at its commas (it writes into text) and keeps
// each part within 0..255.
char* RgbToText(const uint8_t triple[3], char* out);
void TextToRgb(char* text, uint8_t triple[3]);

}  // namespace foundation
