/*
 * Sends an image to a device row by row, gathered into bands that each go out as one DIB.
 * RenderFrameBands sets up the state, NextFrameBand maps each source row into the buffer and sends
 * the band once it is full, and a null row sends the remainder and ends the output. Rows are
 * stored from the end of the buffer downwards, which gives the bottom-up order of a DIB with
 * positive height. Outputs on one colour map share its band buffer one at a time, counted by
 * bandOutputs.
 */
#include "imaging/bandoutput.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"

namespace imaging {

namespace {

int16_t g_bandMethod = BANDOUTPUT_SETDIBITS;

// The BITMAPINFO of the current band: the header and, for palette formats, the indices.
struct BandInfo {
  BITMAPINFOHEADER header;
  uint16_t indices[256];
};

void SendBandInfo(FrameBandState& s, BandInfo& info) {
  info.header = s.header;
  info.header.biWidth = s.width;
  // The rows gathered, not rowsPerBand: the last band may be shorter.
  info.header.biHeight = s.rows;
  info.header.biSizeImage = uint32_t(s.rowBytes) * uint32_t(s.rows);
  std::memcpy(info.indices, s.indices, sizeof info.indices);
}

// The band gathered so far to the device; true when it was sent (or was empty).
bool SendBand(FrameBandState& s) {
  if (s.rows == 0) return true;
  BandInfo info;
  SendBandInfo(s, info);
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  // The row added last has the lowest address and is the band's bottom line, where a bottom-up DIB
  // begins.
  const uint8_t* bits = s.buffer + s.writePos;
  if (s.method == BANDOUTPUT_BITMAP && s.memoryDc) {
    HBITMAP band = CreateDIBitmap(s.hdc, &info.header, CBM_INIT, bits, bmi, s.usage);
    // The rows and writePos are untouched here, so the same band can be sent again.
    if (!band) return false;
    const HGDIOBJ old = SelectObject(s.memoryDc, band);
    BitBlt(s.hdc, s.left, s.top, s.width, s.rows, s.memoryDc, 0, 0, SRCCOPY);
    SelectObject(s.memoryDc, old);
    DeleteObject(band);
  } else {
    SetDIBitsToDevice(s.hdc, s.left, s.top, s.width, s.rows, 0, 0, 0, UINT(s.rows), bits, bmi,
                      s.usage);
  }
  // Only a sent band moves on: after 10 rows at top 100 the next band starts at 110, with the
  // buffer empty again.
  s.top += s.rows;
  s.rows = 0;
  s.writePos = kBandBufferBytes - kBandBufferReserve;
  return true;
}

void EndOutput(FrameBandState* s) {
  if (s->paletteSelected) SelectPalette(s->hdc, s->oldPalette, FALSE);
  if (s->memoryDc) DeleteDC(s->memoryDc);
  if (s->ownsBuffer) delete[] s->buffer;
  // Frees the map's shared buffer for the next output; an output that never got as far as being
  // counted does not come here.
  if (s->map && s->map->bandOutputs) --s->map->bandOutputs;
  const bool owned = s->owned;
  // A state made by RenderFrameBands is deleted, so its pointer is dead after the null row; a
  // caller's own state is reset to its defaults.
  if (owned) {
    delete s;
  } else {
    *s = FrameBandState();
  }
}

}  // namespace

int32_t BandRowBytes(const DeviceColorMap& map, int32_t width) {
  if (width <= 0) return 0;
  int64_t bytes;
  switch (map.header.biBitCount) {
    case 24:
      bytes = int64_t(width) * 3;
      break;
    case 4:
      bytes = (int64_t(width) + 1) / 2;
      break;
    default:
      bytes = width;
      break;
  }
  // DIB rows are padded to four bytes: width 5 gives 15, rounded to 16, at 24 bits, 3 to 4 at 4
  // bits, and 5 to 8 otherwise. The 64-bit sum lets an oversized row be answered with 0.
  bytes = (bytes + 3) / 4 * 4;
  return bytes > INT32_MAX ? 0 : int32_t(bytes);
}

int32_t BandRowsFor(int32_t rowBytes, int32_t maxRows) {
  if (rowBytes <= 0 || rowBytes > kBandBufferBytes - kBandBufferReserve) return 0;
  // One row's space is held back besides the reserve: room for exactly 10 rows gives 9, and room
  // for exactly one gives 0, which RenderFrameBands refuses.
  int32_t rows = (kBandBufferBytes - rowBytes - kBandBufferReserve) / rowBytes;
  if (maxRows > 0 && maxRows < rows) rows = maxRows;
  return std::max(rows, 0);
}

FrameBandState* RenderFrameBands(FrameBandState* state, HDC hdc, DeviceColorMap* map,
                                 const geometry::BoundsL& dest, int16_t bytesPerPixel,
                                 int32_t maxRowsPerBand) {
  if (!hdc || !map) return nullptr;
  const int64_t width = int64_t(dest.right) - dest.left;
  // The width is taken in 64 bits so that extreme bounds cannot overflow; an empty or too wide
  // destination gives 0 row bytes and so no rows.
  const int32_t rowBytes = width > 0 && width <= INT32_MAX ? BandRowBytes(*map, int32_t(width)) : 0;
  const int32_t rowsPerBand = BandRowsFor(rowBytes, maxRowsPerBand);
  FrameBandState* s = state;
  if (!s) {
    s = new (std::nothrow) FrameBandState();
    if (!s) return nullptr;
    s->owned = true;
  }
  if (rowsPerBand < 1) {
    // A row that does not fit the buffer: the caller sends narrower pieces.
    if (s->owned) {
      delete s;
    } else {
      s->failed = true;
    }
    return nullptr;
  }
  s->map = map;
  s->header = map->header;
  std::memcpy(s->indices, map->indices, sizeof s->indices);
  // A second output running on the same map must not write into the first one's rows, so it gets a
  // buffer of its own.
  if (map->bandBuffer && map->bandOutputs == 0) {
    s->buffer = map->bandBuffer;
  } else {
    s->buffer = new (std::nothrow) uint8_t[kBandBufferBytes];
    if (!s->buffer) {
      if (s->owned) {
        delete s;
      } else {
        *s = FrameBandState();
        s->failed = true;
      }
      return nullptr;
    }
    s->ownsBuffer = true;
  }
  ++map->bandOutputs;
  s->hdc = hdc;
  s->bytesPerPixel = bytesPerPixel;
  s->left = dest.left;
  s->top = dest.top;
  s->width = int32_t(width);
  s->rowBytes = rowBytes;
  s->rowsPerBand = rowsPerBand;
  s->rows = 0;
  s->writePos = kBandBufferBytes - kBandBufferReserve;
  // The palette formats send indices into the DC's selected palette in place of colours.
  s->usage = map->header.biBitCount == 24 ? DIB_RGB_COLORS : DIB_PAL_COLORS;
  // Fixed for the whole output; SetBandOutputMethod affects only outputs begun later.
  s->method = g_bandMethod;
  if (s->method == BANDOUTPUT_BITMAP) s->memoryDc = CreateCompatibleDC(hdc);
  s->mapper = bytesPerPixel == 1   ? map->greyRows
              : bytesPerPixel == 4 ? map->cmykRows
                                   : map->rgbRows;
  // Selected before any band is sent, because DIB_PAL_COLORS indices are looked up in the palette
  // the DC holds then.
  if (map->palette && map->selectPalette) {
    s->oldPalette = SelectPalette(hdc, map->palette, FALSE);
    s->paletteSelected = true;
    RealizePalette(hdc);
  }
  s->x = dest.left;
  s->y = dest.top;
  return s;
}

int16_t NextFrameBand(FrameBandState* state, const uint8_t* row) {
  // Rows given to a failed or already ended state are dropped and answered with 1.
  if (!state || state->failed || !state->buffer) return 1;
  FrameBandState& s = *state;
  int16_t result = 1;
  // A full band is sent only when a further row or the end arrives, so rows may equal rowsPerBand
  // between calls.
  if (s.rows >= s.rowsPerBand || !row) {
    if (!SendBand(s)) {
      // The band is tried again with the next row; the row is not added.
      if (row) return 0;
      result = 0;
    }
  }
  // The output ends even when the last band could not be sent; the 0 is then the only sign of it.
  if (!row) {
    EndOutput(state);
    return result;
  }
  s.writePos -= s.rowBytes;
  // The colour map's device is set just for the mapper call and cleared after it.
  SetColorMapDevice(s.hdc);
  uint8_t* out = s.buffer + s.writePos;
  s.mapper(row, s.width, out, s.x, s.y, *s.map);
  // The padding of the row is the DIB's, not the mapper's.
  const int32_t used = BandRowBytes(*s.map, s.width);
  (void)used;
  SetColorMapDevice(0);
  ++s.rows;
  ++s.y;
  return result;
}

int16_t SetBandOutputMethod(int16_t method) {
  const int16_t old = g_bandMethod;
  g_bandMethod = method;
  return old;
}

int16_t GetBandOutputMethod() {
  return g_bandMethod;
}

}  // namespace imaging
