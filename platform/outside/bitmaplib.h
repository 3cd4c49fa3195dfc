// The calling interface of the outside bitmap filter library ZARAVO.DLL and of its two helper
// libraries, the Photo CD library PCDLIB.DLL and the JPEG library JPEG_DLL.DLL. The program
// and the stand-ins in platform/outside both build on this one header.
//
// ZARAVO is reached by ordinal (101 to 108). Images cross it as frames: one locked movable
// global block that starts with the frame store's exchanged header fields (bytes per pixel,
// width at byte 3, height at byte 5, bytes per row, resolution at byte 9), followed by the
// depth type, the colour table and the rows, row 0 at the top. Whoever receives a frame frees
// it with FreeBitmapFrame.
#pragma once

#include <cstdint>
#include <cstring>

#include "win/windows.h"

// Ordinals of ZARAVO.DLL.
enum : uint16_t {
  ZVORD_EXPORT_OPTIONS = 101,
  ZVORD_IMPORT_OPTIONS = 102,
  ZVORD_WRITE = 103,
  ZVORD_PREPARE_READ = 104,
  ZVORD_FORMAT = 105,
  ZVORD_READ = 106,
  ZVORD_OPEN = 107,
  ZVORD_CLOSE = 108,
};

// The format numbers the library lists, in its order.
enum : int16_t {
  ZVFORMAT_BMP = 0,
  ZVFORMAT_GIF = 1,
  ZVFORMAT_JPEG = 2,
  ZVFORMAT_PHOTOCD = 3,
  ZVFORMAT_PCX = 4,
  ZVFORMAT_TARGA = 5,
  ZVFORMAT_TIFF = 6,
  ZVFORMAT_PNG = 7,
  ZVFORMAT_COUNT = 8,
};

// The depth types of a frame (the frame store's).
enum : int16_t {
  ZVDEPTH_MONO = 0,     // 1 bit, most significant bit first, set = white
  ZVDEPTH_GREY = 1,     // 8-bit grey, 0 black
  ZVDEPTH_INDEXED = 2,  // 8-bit index into the colour table
  ZVDEPTH_RGB = 3,      // red, green, blue bytes
};

// The option records the program passes, zero-filled but for the format number.
inline constexpr uint32_t kZvImportOptionBytes = 8;
inline constexpr uint32_t kZvExportOptionBytes = 14;
// The buffers of ordinal 105: the extension's 4 bytes (3 letters and the terminator) and the
// description's.
inline constexpr uint32_t kZvExtensionBytes = 4;
inline constexpr uint32_t kZvDescriptionBytes = 64;
// The info buffer of ordinal 104.
inline constexpr uint32_t kZvInfoBytes = 32;

// The frame block: header fields at their exchanged offsets, then the colour table, then the
// rows.
inline constexpr uint32_t kZvFrameWidthAt = 3;
inline constexpr uint32_t kZvFrameHeightAt = 5;
inline constexpr uint32_t kZvFrameRowBytesAt = 7;
inline constexpr uint32_t kZvFrameResolutionAt = 9;
inline constexpr uint32_t kZvFrameDepthAt = 17;
inline constexpr uint32_t kZvFrameColoursAt = 19;
inline constexpr uint32_t kZvFramePaletteAt = 21;
inline constexpr uint32_t kZvFrameRowsAt = kZvFramePaletteAt + 256 * 3;
// The limits of a frame: fewer rows than 16384, rows of at most 65528 bytes, and at most this
// many bytes of rows in all.
inline constexpr int32_t kZvMaxHeight = 16383;
inline constexpr int32_t kZvMaxRowBytes = 65528;
inline constexpr uint32_t kZvMaxPixelBytes = 64u << 20;

// The message callback: (kind, text) -> 16-bit. Kind 'A' is a message to show the user.
typedef int16_t (*ZvMessageProc)(char kind, const char* text);
// The progress callback: (done, total, flag) -> 0 to stop.
typedef int16_t (*ZvProgressProc)(int32_t done, int32_t total, int16_t flag);

typedef int16_t (*ZvOptionsProc)(uint16_t handle, uint8_t* options, int16_t zero1, int16_t zero2,
                                 uint32_t owner);
typedef int16_t (*ZvWriteProc)(uint16_t handle, const void* frame, int16_t zero1, int16_t zero2,
                               const char* fileName, const uint8_t* options,
                               ZvProgressProc progress, ZvMessageProc message);
typedef int16_t (*ZvPrepareReadProc)(uint16_t handle, const char* fileName, int16_t format,
                                     ZvMessageProc message, uint8_t* info);
typedef int16_t (*ZvFormatProc)(uint16_t handle, int16_t index, char* description, char* extension,
                                int16_t* canImport, int16_t* canExport);
typedef void* (*ZvReadProc)(uint16_t handle, const char* fileName, const uint8_t* options,
                            int32_t value, ZvProgressProc progress, ZvMessageProc message);
typedef uint16_t (*ZvOpenProc)(HWND owner, int16_t zero1, int16_t zero2, int16_t zero3,
                               int16_t zero4, int16_t value1, int16_t value2, int16_t* out);
typedef int16_t (*ZvCloseProc)(uint16_t handle);

// The helper libraries' entries, by name. Each reads or writes a whole file; a read answers a
// frame or null, a write not 0 when the file was written.
inline constexpr const char* kJpegReadEntry = "JPEGREADFILE";
inline constexpr const char* kJpegWriteEntry = "JPEGWRITEFILE";
inline constexpr const char* kPhotoCdReadEntry = "PCDREADFILE";
typedef void* (*JpegReadProc)(const char* fileName, ZvMessageProc message);
typedef int16_t (*JpegWriteProc)(const void* frame, const char* fileName, int16_t quality,
                                 ZvMessageProc message);
typedef void* (*PhotoCdReadProc)(const char* fileName, ZvMessageProc message);

// Typed access to a frame block's header.
inline int16_t ZvFrameField(const void* frame, uint32_t at) {
  int16_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(frame) + at, 2);
  return v;
}
inline void SetZvFrameField(void* frame, uint32_t at, int16_t v) {
  std::memcpy(static_cast<uint8_t*>(frame) + at, &v, 2);
}
inline int16_t ZvFrameWidth(const void* f) {
  return ZvFrameField(f, kZvFrameWidthAt);
}
inline int16_t ZvFrameHeight(const void* f) {
  return ZvFrameField(f, kZvFrameHeightAt);
}
inline uint16_t ZvFrameRowBytes(const void* f) {
  return uint16_t(ZvFrameField(f, kZvFrameRowBytesAt));
}
inline int16_t ZvFrameResolution(const void* f) {
  return ZvFrameField(f, kZvFrameResolutionAt);
}
inline int16_t ZvFrameDepth(const void* f) {
  return ZvFrameField(f, kZvFrameDepthAt);
}
inline uint16_t ZvFrameColours(const void* f) {
  return uint16_t(ZvFrameField(f, kZvFrameColoursAt));
}
inline uint8_t* ZvFramePalette(void* f) {
  return static_cast<uint8_t*>(f) + kZvFramePaletteAt;
}
inline const uint8_t* ZvFramePalette(const void* f) {
  return static_cast<const uint8_t*>(f) + kZvFramePaletteAt;
}
inline uint8_t* ZvFrameRow(void* f, int32_t y) {
  return static_cast<uint8_t*>(f) + kZvFrameRowsAt + uint32_t(y) * ZvFrameRowBytes(f);
}
inline const uint8_t* ZvFrameRow(const void* f, int32_t y) {
  return static_cast<const uint8_t*>(f) + kZvFrameRowsAt + uint32_t(y) * ZvFrameRowBytes(f);
}

// The bytes of one row of the depth and width; 0 for a depth or width a frame cannot have.
inline int32_t ZvRowBytesFor(int16_t depth, int32_t width) {
  if (width < 1 || width > 32767) return 0;
  int32_t bytes = 0;
  switch (depth) {
    case ZVDEPTH_MONO:
      bytes = (width + 7) / 8;
      break;
    case ZVDEPTH_GREY:
    case ZVDEPTH_INDEXED:
      bytes = width;
      break;
    case ZVDEPTH_RGB:
      bytes = width * 3;
      break;
    default:
      return 0;
  }
  return bytes <= kZvMaxRowBytes ? bytes : 0;
}

// The header of a new frame block of the depth and size (within the limits), whose header and
// palette bytes are zero.
inline void SetUpBitmapFrame(void* frame, int16_t depth, int32_t width, int32_t height,
                             int32_t resolution) {
  auto* f = static_cast<uint8_t*>(frame);
  f[0] = f[1] = uint8_t(depth == ZVDEPTH_RGB ? 3 : depth == ZVDEPTH_MONO ? 0 : 1);
  SetZvFrameField(f, kZvFrameWidthAt, int16_t(width));
  SetZvFrameField(f, kZvFrameHeightAt, int16_t(height));
  SetZvFrameField(f, kZvFrameRowBytesAt, int16_t(uint16_t(ZvRowBytesFor(depth, width))));
  // 0 when the file gave none: the receiver decides.
  SetZvFrameField(f, kZvFrameResolutionAt,
                  int16_t(resolution > 0 && resolution <= 32767 ? resolution : 0));
  SetZvFrameField(f, 15, -1);  // no cache file
  SetZvFrameField(f, kZvFrameDepthAt, depth);
  SetZvFrameField(f, kZvFrameColoursAt, int16_t(depth == ZVDEPTH_INDEXED ? 256 : 0));
}

// A new frame block of the depth and size (a resolution of 0 for none), rows zero, the colour count
// 256 for indexed frames; null for sizes beyond the limits or when memory is short.
inline void* NewBitmapFrame(int16_t depth, int32_t width, int32_t height, int32_t resolution) {
  const int32_t rowBytes = ZvRowBytesFor(depth, width);
  if (!rowBytes || height < 1 || height > kZvMaxHeight) return nullptr;
  const uint64_t pixels = uint64_t(rowBytes) * uint64_t(height);
  if (pixels > kZvMaxPixelBytes) return nullptr;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(kZvFrameRowsAt + pixels));
  if (!block) return nullptr;
  auto* f = static_cast<uint8_t*>(GlobalLock(block));
  if (!f) {
    GlobalFree(block);
    return nullptr;
  }
  SetUpBitmapFrame(f, depth, width, height, resolution);
  return f;
}

inline void FreeBitmapFrame(void* frame) {
  if (!frame) return;
  const HGLOBAL block = HGLOBAL(GlobalHandle(frame) & 0xFFFF);
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
}
