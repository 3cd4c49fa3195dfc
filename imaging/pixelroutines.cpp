/*
 * Resamples and fills runs of pixels for the five frame depth types, and supplies the colour
 * arithmetic and byte helpers used with them. A dispatcher checks the frame's type, then uses it
 * as the column of FramePixelRoutines to reach the routine for that pixel size. The colour fills
 * first turn red, green and blue into the type's own form, such as a lightness, a table index or
 * inks. Nothing here keeps state, and buffer sizes are the caller's duty.
 */
#include "imaging/pixelroutines.h"

#include <algorithm>
#include <cstring>

#include "foundation/byteorder.h"

namespace imaging {

namespace {

// Source and destination must not overlap, as the pixels go over with memcpy. With step 0x8000 and
// first 0 the positions are 0x4000, 0xC000, 0x14000 and 0x1C000, so source pixels 0, 0, 1 and 1
// are taken; with step 0x20000 they are pixels 1, 3, 5 and so on.
template <int Size>
void Resample(const uint8_t* source, int32_t sourceIndex, uint8_t* destination, int32_t first,
              int32_t end, uint32_t step) {
  if (end <= first) return;
  const uint8_t* from = source + int64_t(sourceIndex) * Size;
  if (step == 0x10000) {
    std::memcpy(destination, from + int64_t(first) * Size, size_t(end - first) * Size);
    return;
  }
  // The half step samples the centres of the source pixels.
  uint32_t position = step * uint32_t(first) + step / 2;
  for (int32_t k = 0; k < end - first; ++k, position += step)
    std::memcpy(destination + int64_t(k) * Size, from + int64_t(position >> 16) * Size, Size);
}

void FillLightness(const FrameHeader&, const uint8_t* rgb, uint8_t* destination, int32_t count) {
  if (count > 0) std::memset(destination, GetRgbLightness(rgb), size_t(count));
}

void FillNearestIndex(const FrameHeader& frame, const uint8_t* rgb, uint8_t* destination,
                      int32_t count) {
  // Without a table an index stands for its grey.
  const uint8_t index =
      frame.colorTable ? FindNearestFrameColor(*frame.colorTable, rgb) : GetRgbLightness(rgb);
  if (count > 0) std::memset(destination, index, size_t(count));
}

void FillRgb(const FrameHeader&, const uint8_t* rgb, uint8_t* destination, int32_t count) {
  FillRgbTriplets(destination, count, foundation::Le16(rgb), rgb[2]);
}

void FillInks(const FrameHeader&, const uint8_t* rgb, uint8_t* destination, int32_t count) {
  const uint8_t inks[4] = {uint8_t(255 - rgb[0]), uint8_t(255 - rgb[1]), uint8_t(255 - rgb[2]), 0};
  for (int32_t i = 0; i < count; ++i) std::memcpy(destination + 4 * int64_t(i), inks, 4);
}

// Whole bytes are written, so the run must start on a byte boundary and the bits after it in its
// last byte change too: 10 pixels set 2 bytes, all 16 bits.
void FillPackedBits(uint32_t value, uint8_t* destination, int32_t count) {
  if (count > 0) std::memset(destination, value ? 0xFF : 0, size_t((count + 7) / 8));
}

void FillBytesOfValue(uint32_t value, uint8_t* destination, int32_t count) {
  if (count > 0) std::memset(destination, uint8_t(value), size_t(count));
}

// Shifting the bytes out one by one keeps the lowest byte first in memory whatever the machine's
// byte order.
template <int Size>
void FillWideValue(uint32_t value, uint8_t* destination, int32_t count) {
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                            uint8_t(value >> 24)};
  for (int32_t i = 0; i < count; ++i) std::memcpy(destination + int64_t(i) * Size, bytes, Size);
}

// Guards the table lookups: the type is used directly as an array index, so each dispatcher asks
// this first.
bool KnownType(const FrameHeader* frame) {
  return frame && frame->depthType >= FRAMETYPE_MONO && frame->depthType <= FRAMETYPE_CMYK;
}

}  // namespace

// The columns must stay in the order of the frame type values. In the type 0 column the first two
// rows work on one byte a pixel, while the value fill writes packed bits.
const FramePixelRoutineTable FramePixelRoutines = {
    {&Resample<1>, &Resample<1>, &Resample<1>, &Resample<3>, &Resample<4>},
    {&FillLightness, &FillLightness, &FillNearestIndex, &FillRgb, &FillInks},
    {&FillPackedBits, &FillBytesOfValue, &FillBytesOfValue, &FillWideValue<3>, &FillWideValue<4>},
};

void CallFramePixelRoutine(const FrameHeader* frame, const uint8_t* source, int32_t sourceIndex,
                           uint8_t* destination, int32_t first, int32_t end, uint32_t step) {
  if (!KnownType(frame)) return;
  FramePixelRoutines.resample[frame->depthType](source, sourceIndex, destination, first, end, step);
}

void FillFrameRunRgb(const FrameHeader* frame, const uint8_t rgb[3], uint8_t* destination,
                     int32_t count) {
  if (!KnownType(frame)) return;
  FramePixelRoutines.fillRgb[frame->depthType](*frame, rgb, destination, count);
}

void FillFrameRunValue(const FrameHeader* frame, uint32_t value, uint8_t* destination,
                       int32_t count) {
  if (!KnownType(frame)) return;
  FramePixelRoutines.fillValue[frame->depthType](value, destination, count);
}

uint8_t GetRgbLightness(const uint8_t* rgb) {
  const uint8_t high = std::max({rgb[0], rgb[1], rgb[2]});
  const uint8_t low = std::min({rgb[0], rgb[1], rgb[2]});
  return uint8_t((high + low) / 2);
}

// The pixel 55, 55, 155 with black 128 gives 200, 200, 100, which black lowers to 100, 100, 50, so
// the result is 75. As black is at most 255, no subtraction goes below zero.
uint8_t GetCmykPixelLightness(const uint8_t* pixel) {
  const uint32_t k = pixel[3];
  uint32_t x[3];
  for (int c = 0; c < 3; ++c) {
    x[c] = 255u - pixel[c];
    if (k) x[c] -= x[c] * k / 255;
  }
  return uint8_t((std::max({x[0], x[1], x[2]}) + std::min({x[0], x[1], x[2]})) / 2);
}

// The largest sum is 3 x 255 x 255 = 195075, so 32 bits cannot overflow.
uint32_t ColorDistanceSquared(uint32_t a, uint32_t b) {
  uint32_t sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t d = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
    sum += uint32_t(d * d);
  }
  return sum;
}

uint16_t FindNearestColorEntry(uint32_t color, const uint32_t* list, uint16_t count) {
  uint32_t best = UINT32_MAX;
  uint16_t index = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const uint32_t d = ColorDistanceSquared(color, list[i]);
    // The start value lets the first entry in. Inexact ties move on to the later entry, but of
    // several exact matches the first is returned, because the loop stops there.
    if (d <= best) {
      best = d;
      index = i;
      if (d == 0) break;
    }
  }
  return index;
}

// A result of 0 can mean a match at entry 0 or no match, so a caller that needs to know must
// compare the entry itself.
uint16_t FindColorEntry(uint32_t color, const uint32_t* list, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    if (list[i] == color) return i;
  return 0;
}

void InvertHugeBytes(uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) destination[i] = uint8_t(~destination[i]);
}

void FillRgbTriplets(uint8_t* destination, int32_t count, uint16_t redGreen, uint8_t blue) {
  const uint8_t triplet[3] = {uint8_t(redGreen), uint8_t(redGreen >> 8), blue};
  for (int32_t i = 0; i < count; ++i) std::memcpy(destination + 3 * int64_t(i), triplet, 3);
}

// The count test lets a caller pass null pointers with a zero count, which memmove itself does not
// promise to accept.
void HugeMove(uint32_t count, const void* source, void* destination) {
  // Memory is flat here, so no piece of the move has a segment boundary to respect.
  if (count) std::memmove(destination, source, count);
}

}  // namespace imaging
