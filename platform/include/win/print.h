// Printing: documents and pages on printer DCs, the abort procedure, the
// printer escapes, and the device-mode record and entries of printer drivers.
#pragma once

#include "win/gdi.h"

#pragma pack(push, 2)

typedef struct tagDOCINFO {
  int16_t cbSize;  // 10 in Win16 (two far pointers); checked only for being positive
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // null: the printer's port
} DOCINFO, *LPDOCINFO;

#define CCHDEVICENAME 32

// The Windows 3.1 device-mode record (68 bytes) followed by dmDriverExtra
// bytes of the driver's own.
typedef struct tagDEVMODE {
  char dmDeviceName[CCHDEVICENAME];
  UINT dmSpecVersion;
  UINT dmDriverVersion;
  UINT dmSize;
  UINT dmDriverExtra;
  DWORD dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
} DEVMODE, *LPDEVMODE;

#pragma pack(pop)

static_assert(sizeof(DEVMODE) == 68, "Win16 device-mode record");

#define DM_SPECVERSION 0x030A

#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A4 9
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

// ExtDeviceMode modes.
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

// Dialog results the driver entries return.
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#endif

// Printing results.
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

// Printer escapes.
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define PASSTHROUGH 19
#define GETTECHNOLOGY 20
#define SETLINECAP 21
#define SETLINEJOIN 22
#define SETMITERLIMIT 23
#define POSTSCRIPT_DATA 37
#define POSTSCRIPT_IGNORE 38
#define GETFACENAME 513
#define BEGIN_PATH 4096
#define CLIP_TO_PATH 4097
#define END_PATH 4098
#define EXT_DEVICE_CAPS 4099
#define SET_POLY_MODE 4104

typedef BOOL(CALLBACK* ABORTPROC)(HDC dc, int16_t error);

// The entries of a printer driver module, found with GetProcAddress.
typedef int16_t(CALLBACK* LPFNEXTDEVICEMODE)(HWND window, HMODULE driver, LPDEVMODE output,
                                             LPSTR device, LPSTR port, LPDEVMODE input,
                                             LPSTR profile, WORD mode);
typedef void(CALLBACK* LPFNDEVMODE)(HWND window, HMODULE driver, LPSTR device, LPSTR port);

WINAPI_BEGIN

// The job number (above 0), or SP_ERROR.
WINAPI_EXPORT int StartDoc(HDC dc, const DOCINFO* info);
WINAPI_EXPORT int StartPage(HDC dc);
WINAPI_EXPORT int EndPage(HDC dc);
WINAPI_EXPORT int EndDoc(HDC dc);
WINAPI_EXPORT int AbortDoc(HDC dc);
WINAPI_EXPORT int SetAbortProc(HDC dc, ABORTPROC proc);
// A printer DC takes the settings a device-mode record names (orientation, paper, copies,
// resolution, colours) for the pages that follow, between two pages of an open document or
// outside one, as a job-local setting: the driver's defaults stay as they are. A null record
// gives the DC back to its printer's defaults, which it then follows at each page. The DC,
// or 0 inside a page, for a DC that is no printer's and for a record that is not one.
WINAPI_EXPORT HDC ResetDC(HDC dc, const DEVMODE* devMode);

WINAPI_END
