// The outline font manager "ATM": a module found by GetModuleHandle("ATM")
// whose ten entry points are bound by name with GetProcAddress. It serves the
// Type 1 faces listed in the [Fonts] section of ATM.INI in the Windows
// directory ("face[,BOLD|ITALIC|BOLDITALIC]=pfm file,pfb file").
//
// Coordinates and matrices are 16.16 fixed point. ATMGetOutline hands the
// outline of a character of the DC's font to four callbacks, in the glyph
// space of one em mapped through the matrix.
#pragma once

#include "win/wintypes.h"

typedef struct tagATMFIXEDPOINT {
  int32_t x;
  int32_t y;
} ATMFIXEDPOINT, *LPATMFIXEDPOINT;

// x' = a x + c y + tx, y' = b x + d y + ty.
typedef struct tagATMFIXEDMATRIX {
  int32_t a, b, c, d, tx, ty;
} ATMFIXEDMATRIX, *LPATMFIXEDMATRIX;

// Each callback answers TRUE to go on; FALSE stops the outline with ATM_CANCELLED.
typedef BOOL (*ATMMOVETOPROC)(const ATMFIXEDPOINT* point, LPVOID data);
typedef BOOL (*ATMLINETOPROC)(const ATMFIXEDPOINT* point, LPVOID data);
typedef BOOL (*ATMCURVETOPROC)(const ATMFIXEDPOINT* c1, const ATMFIXEDPOINT* c2,
                               const ATMFIXEDPOINT* point, LPVOID data);
typedef BOOL (*ATMCLOSEPATHPROC)(LPVOID data);

// Results.
#define ATM_NOERR 0
#define ATM_INVALIDFONT (-1)
#define ATM_NOCHAR (-2)
#define ATM_CANCELLED (-3)
#define ATM_BADPARAMETER (-4)
#define ATM_NOTSUPPORTED (-5)

// The ten entry points, as the program declares the pointers it binds.
typedef WORD (*ATMGETVERSIONPROC)(void);
// TRUE when the face is an installed Type 1 face; *fromOutline is set TRUE then.
typedef BOOL (*ATMFONTAVAILABLEPROC)(LPCSTR face, int16_t weight, BYTE italic, BYTE underline,
                                     BYTE strikeOut, BOOL* fromOutline);
typedef int16_t (*ATMXYSHOWTEXTPROC)(HDC dc, int16_t x, int16_t y, LPCSTR text, int16_t count);
typedef int16_t (*ATMGETOUTLINEPROC)(HDC dc, char character, const ATMFIXEDMATRIX* matrix,
                                     ATMMOVETOPROC moveTo, ATMLINETOPROC lineTo,
                                     ATMCURVETOPROC curveTo, ATMCLOSEPATHPROC closePath,
                                     LPVOID data);
typedef int16_t (*ATMFILLSTARTPROC)(HDC dc);
typedef int16_t (*ATMFILLMOVETOPROC)(const ATMFIXEDPOINT* point);
typedef int16_t (*ATMFILLLINETOPROC)(const ATMFIXEDPOINT* point);
typedef int16_t (*ATMFILLCURVETOPROC)(const ATMFIXEDPOINT* c1, const ATMFIXEDPOINT* c2,
                                      const ATMFIXEDPOINT* point);
typedef int16_t (*ATMFILLCLOSEPATHPROC)(void);
typedef int16_t (*ATMFILLENDPROC)(void);
