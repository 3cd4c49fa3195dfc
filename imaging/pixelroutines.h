// The per-pixel routines of the five frame depth types, picked from one table by the frame's
// type (resampling a run, filling a run with a colour or a pixel value); the colour arithmetic
// that the converters and the display code share (lightness, distances, colour lists); and the
// byte primitives of the image code that the standard library does not already give
// (inverting, filling colour triplets, moves across any distance with overlap).
//
// The 1-byte routines serve types 0, 1 and 2; for 1-bit frames they work on the unpacked row
// that GetFrameLine hands out, one byte a pixel, 0 or 255.
#pragma once

#include <cstdint>

#include "imaging/framestore.h"

namespace imaging {

// Destination pixels first..end - 1 each take the source pixel at sourceIndex plus the
// 16.16 position step x first + step / 2, stepped by step; a step of exactly 1.0 copies the
// run as one block. The destination is written from its start.
using FrameResampleRoutine = void (*)(const uint8_t* source, int32_t sourceIndex,
                                      uint8_t* destination, int32_t first, int32_t end,
                                      uint32_t step);
// count pixels of one colour given as red, green, blue.
using FrameFillRgbRoutine = void (*)(const FrameHeader& frame, const uint8_t* rgb,
                                     uint8_t* destination, int32_t count);
// count pixels of one pixel value (for 1-bit frames a packed run).
using FrameFillValueRoutine = void (*)(uint32_t value, uint8_t* destination, int32_t count);

// One row per operation, one column per depth type.
struct FramePixelRoutineTable {
  FrameResampleRoutine resample[5];
  FrameFillRgbRoutine fillRgb[5];
  FrameFillValueRoutine fillValue[5];
};
extern const FramePixelRoutineTable FramePixelRoutines;

// The dispatchers: nothing for a null frame or one whose type is none of the five.
// A pixel value: type 0 zero or not; types 1 and 2 the low byte; type 3 red, green, blue from
// the lowest byte up; type 4 the four bytes in memory order from the lowest byte up.
void CallFramePixelRoutine(const FrameHeader* frame, const uint8_t* source, int32_t sourceIndex,
                           uint8_t* destination, int32_t first, int32_t end, uint32_t step);
// Types 0 and 1 write the colour's lightness, type 2 the frame's nearest colour-table index,
// type 3 the colour, type 4 its inks with black 0.
void FillFrameRunRgb(const FrameHeader* frame, const uint8_t rgb[3], uint8_t* destination,
                     int32_t count);
void FillFrameRunValue(const FrameHeader* frame, uint32_t value, uint8_t* destination,
                       int32_t count);

// (max + min) / 2 of red, green and blue, truncated.
uint8_t GetRgbLightness(const uint8_t* rgb);
// The lightness of a cyan, magenta, yellow, black pixel: each ink X = 255 - C, less
// X x K / 255 when there is black, then (max + min) / 2.
uint8_t GetCmykPixelLightness(const uint8_t* pixel);
// The squared distance of the three low bytes of two colours.
uint32_t ColorDistanceSquared(uint32_t a, uint32_t b);
// The entry of a colour list (three low bytes compared, the high byte ignored) nearest to
// the colour: the later of equal distances wins, and an exact match ends the search. 0 for an
// empty list.
uint16_t FindNearestColorEntry(uint32_t color, const uint32_t* list, uint16_t count);
// The first entry whose whole 32-bit value equals the colour; 0 when none does.
uint16_t FindColorEntry(uint32_t color, const uint32_t* list, uint16_t count);

// Every byte replaced by its complement.
void InvertHugeBytes(uint8_t* destination, uint32_t count);
// count 3-byte entries: the red and green word (red in its low byte) and the blue byte.
void FillRgbTriplets(uint8_t* destination, int32_t count, uint16_t redGreen, uint8_t blue);
// count bytes from source to destination, whatever the distance, overlapping ranges
// included; a zero count does nothing.
void HugeMove(uint32_t count, const void* source, void* destination);

}  // namespace imaging
