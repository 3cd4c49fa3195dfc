// The calling interface of the outside CGI graphics library ISGDI9.DLL, through which the
// graphics export filters receive the program's pictures, and of the filters' side of it.
// The program and the stand-ins in platform/outside both build on this one header.
//
// Every entry takes the CGI handle first. Entries bound by name (the "_C" names below)
// answer 0 when they succeeded and a CGI error code otherwise; the code is also pushed on
// the handle's error stack, which _CPopErrorStack empties one entry at a time. A few
// entries are bound by ordinal.
#pragma once

#include <cstdint>

#include "win/windows.h"

// A VDC value: 8 bytes, of which the first four are a 32-bit integer.
struct CgiVdc {
  int32_t value;
  int32_t reserved;
};
struct CgiPoint {
  CgiVdc x;
  CgiVdc y;
};
// A colour: three 32-bit values. The program always sends colour indices (the index in
// the first value); a colour table entry and the background are red, green, blue.
struct CgiColor {
  int32_t first;
  int32_t green;
  int32_t blue;
};
static_assert(sizeof(CgiVdc) == 8 && sizeof(CgiPoint) == 16 && sizeof(CgiColor) == 12);

inline CgiVdc MakeCgiVdc(int32_t v) {
  return CgiVdc{v, 0};
}
inline CgiPoint MakeCgiPoint(int32_t x, int32_t y) {
  return CgiPoint{{x, 0}, {y, 0}};
}

// Ordinals.
enum : uint16_t {
  CGIORD_VERSION = 109,            // () -> version word
  CGIORD_ARC_CENTRE = 1039,        // circular arc by centre, open
  CGIORD_ARC_CENTRE_CLOSE = 1040,  // circular arc by centre, closed
  CGIORD_ESCAPE = 1537,            // (handle, code, length, data)
  CGIORD_BIND_OUTPUT = 2819,       // (handle, output file, filter file, 0, set-up, progress)
};
inline constexpr uint16_t kCgiVersion = 0x0300;

// The error codes of the library.
enum : int16_t {
  CGIERR_NONE = 0,
  CGIERR_BAD_HANDLE = 1,
  CGIERR_STATE = 2,     // the call does not fit the state (no device, no picture ...)
  CGIERR_ARGUMENT = 3,  // a null or out-of-range argument
  CGIERR_OUTPUT = 4,    // the output file cannot be written
  CGIERR_FILTER = 5,    // the export filter cannot be loaded or failed
  CGIERR_MEMORY = 6,
};

// The progress record handed to ordinal 2819: 34 bytes in the interface, a typed record here.
typedef int16_t (*CgiProgressProc)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                                   int16_t);
struct CgiProgressRecord {
  uint16_t zero;
  HWND statusWindow;
  CgiProgressProc progress;
  int32_t value;
  uint8_t zeros[20];
};

// The typedefs of the entries, by role.
typedef int16_t (*CgiOpenProc)(int16_t zero1, int16_t zero2);  // -> handle, 0 on failure
typedef int16_t (*CgiHandleProc)(int16_t handle);
typedef int16_t (*CgiPathsProc)(int16_t handle, const char* a, const char* b, const char* c);
typedef int16_t (*CgiTextProc)(int16_t handle, const char* text);
// -> number of entries popped (0 or 1); the code of the entry into *code.
typedef int16_t (*CgiPopErrorProc)(int16_t handle, int16_t count, int16_t* code);
typedef int16_t (*CgiMediaSizeProc)(int16_t handle, const CgiPoint* size, const CgiPoint* corner1,
                                    const CgiPoint* corner2);
typedef int16_t (*CgiModeScaleProc)(int16_t handle, int16_t mode, double scale);
typedef int16_t (*CgiTwoPointsProc)(int16_t handle, const CgiPoint* a, const CgiPoint* b);
typedef int16_t (*CgiColorProc)(int16_t handle, const CgiColor* color);
// First index, count, then count entries of three 32-bit values (red, green, blue).
typedef int16_t (*CgiColorTableProc)(int16_t handle, int16_t first, int16_t count,
                                     const int32_t* rgb);
typedef int16_t (*CgiFontListProc)(int16_t handle, int16_t count, const char* const* names);
typedef int16_t (*CgiWordProc)(int16_t handle, int16_t value);
typedef int16_t (*CgiLongProc)(int16_t handle, int32_t value);
typedef int16_t (*CgiVdcProc)(int16_t handle, const CgiVdc* value);
typedef int16_t (*CgiRealProc)(int16_t handle, double value);
typedef int16_t (*CgiPointsProc)(int16_t handle, int16_t count, const CgiPoint* points);
typedef int16_t (*CgiCircleProc)(int16_t handle, const CgiPoint* centre, const CgiVdc* radius);
typedef int16_t (*CgiEllipseProc)(int16_t handle, const CgiPoint* centre, const CgiPoint* cd1,
                                  const CgiPoint* cd2);
// Centre, the ends of the two conjugate diameters, the vectors to the start and the end.
typedef int16_t (*CgiEllipArcProc)(int16_t handle, const CgiPoint* centre, const CgiPoint* cd1,
                                   const CgiPoint* cd2, const CgiPoint* start, const CgiPoint* end);
typedef int16_t (*CgiEllipArcCloseProc)(int16_t handle, const CgiPoint* centre, const CgiPoint* cd1,
                                        const CgiPoint* cd2, const CgiPoint* start,
                                        const CgiPoint* end, int16_t closeType);
// Centre, the vectors to the two ends, the radius.
typedef int16_t (*CgiArcCentreProc)(int16_t handle, const CgiPoint* centre, const CgiPoint* a,
                                    const CgiPoint* b, const CgiVdc* radius);
typedef int16_t (*CgiArcCentreCloseProc)(int16_t handle, const CgiPoint* centre, const CgiPoint* a,
                                         const CgiPoint* b, const CgiVdc* radius,
                                         int16_t closeType);
typedef int16_t (*CgiPolyBezierProc)(int16_t handle, int16_t zero1, int16_t count,
                                     const CgiPoint* points, int16_t zero2, int16_t continuity);
typedef int16_t (*CgiRoundRectProc)(int16_t handle, const CgiPoint* a, const CgiPoint* b,
                                    const CgiVdc* radiusX, const CgiVdc* radiusY);
typedef int16_t (*CgiTextOutProc)(int16_t handle, const CgiPoint* at, int16_t final,
                                  const char* text);
// The three corners (first cell, diagonal, end of the first row), the cell counts, the local
// colour precision (24: rows of red, green and blue bytes; -1: rows of bits, 1 the colour
// table's entry 1, 0 its entry 0) and the mode.
typedef int16_t (*CgiBeginCellArrayProc)(int16_t handle, const CgiPoint* p, const CgiPoint* q,
                                         const CgiPoint* r, int16_t nx, int16_t ny,
                                         int16_t precision, int16_t mode);
typedef int16_t (*CgiCellArrayProc)(int16_t handle, const CgiPoint* p, const CgiPoint* q,
                                    const CgiPoint* r, int16_t nx, int16_t ny,
                                    const uint8_t* cells);
// Index, width, height, 0, then one bit a pixel, rows of one byte.
typedef int16_t (*CgiPatTableProc)(int16_t handle, int32_t index, int16_t width, int16_t height,
                                   int16_t zero, const uint8_t* bits);
// The four reference values (first x, first y, second x, second y), the two colours and the
// style (0 circular, 2 rectangular, 3 linear).
typedef int16_t (*CgiInterpProc)(int16_t handle, const int32_t* references, const CgiColor* colors,
                                 int16_t style);
typedef int16_t (*CgiOrientationProc)(int16_t handle, const CgiVdc* upX, const CgiVdc* upY,
                                      const CgiVdc* baseX, const CgiVdc* baseY);
typedef int16_t (*CgiUnderlineProc)(int16_t handle, int16_t mode, const CgiColor* color);
typedef int16_t (*CgiVersionProc)();
typedef int16_t (*CgiEscapeProc)(int16_t handle, int16_t code, int16_t length, const void* data);
typedef int16_t (*CgiBindOutputProc)(int16_t handle, const char* outputFile, const char* filterFile,
                                     int16_t zero, uint16_t setup, CgiProgressRecord* progress);

// The entry through which ISGDI9.DLL hands a finished picture to an export filter: the
// binary metafile and the file to write; not 0 when the filter wrote it.
#define FLT_EXPORT_CGM "EXPORTCGM"
typedef int16_t (*FltExportCgmProc)(const uint8_t* metafile, uint32_t size, const char* outputFile);
