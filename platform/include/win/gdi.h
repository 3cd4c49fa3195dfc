/* GDI: device contexts, drawing objects, mapping modes, regions, palettes,
 * bitmaps and DIBs, and the drawing calls, with their Windows 3.1 meaning.
 * Coordinates are 16-bit: every coordinate parameter is truncated to its low
 * 16 bits, as GDI receives them. */
#pragma once

#include "win/wintypes.h"

/* The low byte is red, the next green, the third blue. The high byte tells the kind of colour: 0
   for a plain RGB value, 1 for a palette index, 2 for an RGB value matched against the logical
   palette. */
typedef DWORD COLORREF;
typedef COLORREF* LPCOLORREF;

/* Each component is cut to a byte first, so 256 becomes 0 instead of spilling into the next
   colour. RGB(255, 128, 0) gives 0x000080FF. */
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000UL | RGB(r, g, b))
/* The cast to WORD keeps a negative or large index out of the high byte, which must stay 1. Index
   5 gives 0x01000005. */
#define PALETTEINDEX(i) ((COLORREF)(0x01000000UL | (DWORD)(WORD)(i)))
#define GetRValue(rgb) ((BYTE)(rgb))
/* Narrowing to WORD drops blue before the shift: 0x000080FF becomes 0x80FF, then 0x80. */
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
/* The BYTE cast after the shift removes the kind byte, so PALETTERGB values yield their blue as
   well. */
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
/* RGB leaves the high byte zero, so no colour it builds can equal this failure value. */
#define CLR_INVALID 0xFFFFFFFFUL

/* Win16 records keep their 16-bit layout: fields are packed on 2-byte boundaries. */
#pragma pack(push, 2)

typedef struct tagLOGPEN {
  UINT lopnStyle;
  /* Only x is the pen width, in logical units; y is not used. */
  POINT lopnWidth;
  /* Two-byte packing puts this at offset 6. Natural alignment would move it to 8 and grow the
     record from 10 to 12 bytes. */
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  /* Read according to lbStyle: an HS_ value for a hatched brush, ignored for solid and null ones. */
  int16_t lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

typedef struct tagBITMAP {
  int16_t bmType;
  int16_t bmWidth;
  int16_t bmHeight;
  /* Bytes in one row of one plane, rounded up to an even number: a monochrome row of 20 pixels
     needs 3 bytes and takes 4. */
  int16_t bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  /* A native pointer, so the record's size follows the host: 10 bytes of fields plus 4 or 8. The
     size checks below leave this record out; use sizeof rather than a fixed 14. */
  void* bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagBITMAPFILEHEADER {
  UINT bfType;
  /* Lies at offset 2, as in a .BMP file. Without the packing it would move to 4, and a header read
     straight from a file would be misread. */
  DWORD bfSize;
  UINT bfReserved1;
  UINT bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER;

#pragma pack(pop)

/* Blue comes first, the reverse of COLORREF and PALETTEENTRY, so colours must be converted field
   by field and not by a cast. */
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  /* With a positive height the rows are stored bottom row first. Each row is padded to a multiple
     of 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16. */
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  /* Zero means the full table for the depth at 8 bits per pixel or less, for example 256 entries
     at 8 bits. Code that finds the bits behind the table must handle that case. */
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  /* The first element of a longer table. A 16-colour header needs 40 + 16 * 4 = 104 bytes, not
     sizeof(BITMAPINFO), which is 44. */
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  /* The first of palNumEntries entries. A 256-entry palette takes 4 + 256 * 4 = 1028 bytes. */
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

/* The sums are 2 + 4 + 4 and 2 + 4 + 2, so they depend on a 16-bit UINT, a 4-byte POINT and the
   packing above. */
WINAPI_CHECK(sizeof(LOGPEN) == 10 && sizeof(LOGBRUSH) == 8, "Win16 pen and brush records");
WINAPI_CHECK(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4, "DIB header records");
WINAPI_CHECK(sizeof(BITMAPFILEHEADER) == 14 && sizeof(PALETTEENTRY) == 4, "file records");
WINAPI_CHECK(sizeof(LOGPALETTE) == 8, "palette record");

/* Pens. */
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

/* Brushes. */
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

/* Stock objects. */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
/* Stock numbers go from 8 to 10: no object is named for 9, so a loop over the range must allow for
   the gap. */
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

/* Background modes, fill modes, stretch modes. */
#define TRANSPARENT 1
#define OPAQUE 2
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
/* The same values as BLACKONWHITE, WHITEONBLACK and COLORONCOLOR under other names. The
   background, fill and stretch modes share small numbers, so a constant passed to the wrong setter
   still compiles. */
#define STRETCH_ANDSCANS 1
#define STRETCH_ORSCANS 2
#define STRETCH_DELETESCANS 3

/* Binary raster operations. */
#define R2_BLACK 1
/* The value minus one is a truth table with bit number pen * 2 + destination. R2_COPYPEN is 13,
   and 12 is binary 1100: set exactly where the pen bit is 1. R2_XORPEN gives 6, binary 0110. */
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

/* Ternary raster operations. */
#define SRCCOPY 0x00CC0020UL
/* Bits 16 to 23 are a truth table in which pattern is F0, source CC and destination AA. SRCPAINT
   is CC | AA = EE, SRCAND is CC & AA = 88, and PATPAINT is F0 | 33 | AA = FB. */
#define SRCPAINT 0x00EE0086UL
#define SRCAND 0x008800C6UL
#define SRCINVERT 0x00660046UL
#define SRCERASE 0x00440328UL
#define NOTSRCCOPY 0x00330008UL
#define NOTSRCERASE 0x001100A6UL
#define MERGECOPY 0x00C000CAUL
#define MERGEPAINT 0x00BB0226UL
/* The table F0 does not depend on the source, so this code suits PatBlt, as do PATINVERT,
   DSTINVERT, BLACKNESS and WHITENESS. */
#define PATCOPY 0x00F00021UL
#define PATPAINT 0x00FB0A09UL
#define PATINVERT 0x005A0049UL
#define DSTINVERT 0x00550009UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL

/* Mapping modes. */
#define MM_TEXT 1
/* From here to MM_TWIPS the units are fixed physical sizes (0.1 mm, 0.01 mm, 0.01 inch, 0.001
   inch, 1/1440 inch) and y grows upwards, unlike MM_TEXT. */
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
/* Equal units on both axes: GDI shrinks one viewport extent to keep them so. Set the window extent
   before the viewport extent. */
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

/* Regions. */
#define ERROR 0
/* An empty region is a success; only 0 reports failure. Test against ERROR, not for a region with
   area. */
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
/* The first source minus the second, so here the order of the sources matters. */
#define RGN_DIFF 4
#define RGN_COPY 5

/* Bitmaps and DIBs. */
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define DIB_RGB_COLORS 0
/* The colour table then holds 16-bit indices into the DC's logical palette instead of RGBQUADs:
   256 entries take 512 bytes, not 1024, and the bits of a packed DIB start earlier. */
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x00000004L

/* Palettes. */
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
#define SYSPAL_STATIC 1
#define SYSPAL_NOSTATIC 2

/* GetObject kinds are implied by the handle; GetDeviceCaps indices. */
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
/* Colour depth is BITSPIXEL times PLANES: 1 bit on 4 planes is 4 bits, or 16 colours. Reading
   either index alone can mislead. */
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
/* Turns point sizes into pixels: 12 points at 96 per inch are 12 * 96 / 72 = 16 pixels. */
#define LOGPIXELSY 90
/* This index and the next two mean something only when RASTERCAPS includes RC_PALETTE. */
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

/* Answers for TECHNOLOGY. They share their prefix with the DrawText formats, where 1 is DT_CENTER
   and here DT_RASDISPLAY. */
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define CC_NONE 0
#define CC_CIRCLES 0x0001
#define CC_PIE 0x0002
#define CC_CHORD 0x0004
#define CC_ELLIPSES 0x0008
#define CC_WIDE 0x0010
#define CC_STYLED 0x0020
#define CC_WIDESTYLED 0x0040
#define CC_INTERIORS 0x0080
#define CC_ROUNDRECT 0x0100

#define LC_NONE 0
#define LC_POLYLINE 0x0002
#define LC_MARKER 0x0004
#define LC_POLYMARKER 0x0008
#define LC_WIDE 0x0010
#define LC_STYLED 0x0020
#define LC_WIDESTYLED 0x0040
#define LC_INTERIORS 0x0080

/* Bits of POLYGONALCAPS, not palette entry flags: PC_POLYGON and PC_RESERVED are both 1. */
#define PC_NONE 0
#define PC_POLYGON 0x0001
#define PC_RECTANGLE 0x0002
#define PC_WINDPOLYGON 0x0004
#define PC_SCANLINE 0x0008
#define PC_WIDE 0x0010
#define PC_STYLED 0x0020
#define PC_WIDESTYLED 0x0040
#define PC_INTERIORS 0x0080

#define CP_NONE 0
#define CP_RECTANGLE 0x0001
#define CP_REGION 0x0002

#define TC_OP_CHARACTER 0x0001
#define TC_OP_STROKE 0x0002
#define TC_CP_STROKE 0x0004
#define TC_CR_90 0x0008
#define TC_CR_ANY 0x0010
#define TC_SF_X_YINDEP 0x0020
#define TC_SA_DOUBLE 0x0040
#define TC_SA_INTEGER 0x0080
#define TC_SA_CONTIN 0x0100
#define TC_EA_DOUBLE 0x0200
#define TC_IA_ABLE 0x0400
#define TC_UA_ABLE 0x0800
#define TC_SO_ABLE 0x1000
#define TC_RA_ABLE 0x2000
#define TC_VA_ABLE 0x4000
#define TC_RESERVED 0x8000

#define RC_NONE 0
#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

/* Escapes. */
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETCOLORTABLE 4
#define GETCOLORTABLE 5
#define QUERYESCSUPPORT 8
#define MFCOMMENT 15

/* Called for each point of the line except the end point. Coordinates arrive as 16-bit values. */
typedef void(CALLBACK* LINEDDAPROC)(int16_t x, int16_t y, LPARAM data);

WINAPI_BEGIN

/* Device contexts. */
WINAPI_EXPORT HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
WINAPI_EXPORT HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
/* A new memory DC holds a 1 by 1 monochrome bitmap, so a bitmap must be selected before drawing is
   of use. */
WINAPI_EXPORT HDC CreateCompatibleDC(HDC dc);
WINAPI_EXPORT BOOL DeleteDC(HDC dc);
WINAPI_EXPORT int SaveDC(HDC dc);
/* A savedDC of -1 restores the latest SaveDC. An older number also discards the states saved after
   it. */
WINAPI_EXPORT BOOL RestoreDC(HDC dc, int savedDC);
WINAPI_EXPORT int GetDeviceCaps(HDC dc, int index);
WINAPI_EXPORT int Escape(HDC dc, int escape, int inBytes, LPCSTR inData, void* outData);
WINAPI_EXPORT DWORD GetDCOrg(HDC dc);

/* Objects. */
WINAPI_EXPORT HGDIOBJ GetStockObject(int index);
/* Returns the object it replaces. Keep that and select it back before deleting the new one, since
   an object must not be deleted while a DC holds it. */
WINAPI_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
WINAPI_EXPORT BOOL DeleteObject(HGDIOBJ object);
/* The record written depends on the kind of object; for a palette it is just a 16-bit entry count. */
WINAPI_EXPORT int GetObject(HGDIOBJ object, int bytes, void* buffer);
WINAPI_EXPORT BOOL UnrealizeObject(HGDIOBJ object);
WINAPI_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
WINAPI_EXPORT HPEN CreatePenIndirect(const LOGPEN* pen);
WINAPI_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
WINAPI_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color);
WINAPI_EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap);
WINAPI_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
/* The packed DIB in the block (header, colour table, bits) is copied. */
WINAPI_EXPORT HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage);

/* Attributes. */
WINAPI_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
WINAPI_EXPORT COLORREF GetBkColor(HDC dc);
WINAPI_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
WINAPI_EXPORT COLORREF GetTextColor(HDC dc);
WINAPI_EXPORT int SetBkMode(HDC dc, int mode);
WINAPI_EXPORT int GetBkMode(HDC dc);
WINAPI_EXPORT int SetROP2(HDC dc, int rop2);
WINAPI_EXPORT int GetROP2(HDC dc);
WINAPI_EXPORT int SetPolyFillMode(HDC dc, int mode);
WINAPI_EXPORT int GetPolyFillMode(HDC dc);
WINAPI_EXPORT int SetStretchBltMode(HDC dc, int mode);
WINAPI_EXPORT int GetStretchBltMode(HDC dc);
WINAPI_EXPORT DWORD SetBrushOrg(HDC dc, int x, int y);
WINAPI_EXPORT DWORD GetBrushOrg(HDC dc);
WINAPI_EXPORT COLORREF GetNearestColor(HDC dc, COLORREF color);

/* Mapping modes and coordinates. The DWORD results pack x (or cx) in the low word. */
WINAPI_EXPORT int SetMapMode(HDC dc, int mode);
WINAPI_EXPORT int GetMapMode(HDC dc);
/* Returns the previous origin. Negative parts need a cast of each word to int16_t: (-1, 2) comes
   back as 0x0002FFFF. */
WINAPI_EXPORT DWORD SetWindowOrg(HDC dc, int x, int y);
WINAPI_EXPORT DWORD GetWindowOrg(HDC dc);
WINAPI_EXPORT DWORD SetWindowExt(HDC dc, int x, int y);
WINAPI_EXPORT DWORD GetWindowExt(HDC dc);
WINAPI_EXPORT DWORD SetViewportOrg(HDC dc, int x, int y);
WINAPI_EXPORT DWORD GetViewportOrg(HDC dc);
WINAPI_EXPORT DWORD SetViewportExt(HDC dc, int x, int y);
WINAPI_EXPORT DWORD GetViewportExt(HDC dc);
WINAPI_EXPORT DWORD OffsetWindowOrg(HDC dc, int x, int y);
WINAPI_EXPORT DWORD OffsetViewportOrg(HDC dc, int x, int y);
/* Each extent is multiplied before it is divided: 300 with 2 over 3 becomes 200. A denominator
   must not be zero. */
WINAPI_EXPORT DWORD ScaleWindowExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom);
WINAPI_EXPORT DWORD ScaleViewportExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom);
WINAPI_EXPORT BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
WINAPI_EXPORT BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE old);
WINAPI_EXPORT BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
WINAPI_EXPORT BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old);
WINAPI_EXPORT BOOL GetWindowOrgEx(HDC dc, LPPOINT p);
WINAPI_EXPORT BOOL GetWindowExtEx(HDC dc, LPSIZE s);
WINAPI_EXPORT BOOL GetViewportOrgEx(HDC dc, LPPOINT p);
WINAPI_EXPORT BOOL GetViewportExtEx(HDC dc, LPSIZE s);
/* Converts in place: (x - window origin) * viewport extent / window extent + viewport origin. With
   origins 10 and 5 and extents 100 and 200, 60 becomes 50 * 2 + 5 = 105. */
WINAPI_EXPORT BOOL LPtoDP(HDC dc, LPPOINT points, int count);
WINAPI_EXPORT BOOL DPtoLP(HDC dc, LPPOINT points, int count);

/* Clipping. */
WINAPI_EXPORT int SelectClipRgn(HDC dc, HRGN region);
/* Takes logical units and can only shrink the clip area, whereas SelectClipRgn replaces it with a
   region in device units. */
WINAPI_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
WINAPI_EXPORT int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
WINAPI_EXPORT int OffsetClipRgn(HDC dc, int x, int y);
WINAPI_EXPORT int GetClipBox(HDC dc, LPRECT rect);
WINAPI_EXPORT BOOL PtVisible(HDC dc, int x, int y);
WINAPI_EXPORT BOOL RectVisible(HDC dc, const RECT* rect);

/* Regions. */
WINAPI_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
WINAPI_EXPORT HRGN CreateRectRgnIndirect(const RECT* rect);
WINAPI_EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
WINAPI_EXPORT HRGN CreateEllipticRgnIndirect(const RECT* rect);
WINAPI_EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
WINAPI_EXPORT HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
WINAPI_EXPORT HRGN CreatePolyPolygonRgn(const POINT* points, const int16_t* counts, int polygons,
                                        int fillMode);
WINAPI_EXPORT void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
/* dest must already be a valid region, as its contents are replaced and no handle is created. It
   may also be one of the sources. */
WINAPI_EXPORT int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
WINAPI_EXPORT BOOL EqualRgn(HRGN a, HRGN b);
WINAPI_EXPORT int OffsetRgn(HRGN region, int x, int y);
WINAPI_EXPORT int GetRgnBox(HRGN region, LPRECT rect);
WINAPI_EXPORT BOOL PtInRegion(HRGN region, int x, int y);
WINAPI_EXPORT BOOL RectInRegion(HRGN region, const RECT* rect);
WINAPI_EXPORT BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
WINAPI_EXPORT BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
WINAPI_EXPORT BOOL InvertRgn(HDC dc, HRGN region);
WINAPI_EXPORT BOOL PaintRgn(HDC dc, HRGN region);

/* Lines and shapes. */
WINAPI_EXPORT DWORD MoveTo(HDC dc, int x, int y);
WINAPI_EXPORT BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
WINAPI_EXPORT DWORD GetCurrentPosition(HDC dc);
/* Draws up to but not including the end point, then makes that the current position, so joined
   segments do not paint a shared point twice. */
WINAPI_EXPORT BOOL LineTo(HDC dc, int x, int y);
WINAPI_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count);
WINAPI_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);
WINAPI_EXPORT BOOL PolyPolygon(HDC dc, const POINT* points, const int16_t* counts, int polygons);
WINAPI_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
WINAPI_EXPORT BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int w, int h);
WINAPI_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
/* The start and end points only give directions from the centre and need not lie on the ellipse.
   The curve runs counterclockwise. */
WINAPI_EXPORT BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart,
                       int xEnd, int yEnd);
WINAPI_EXPORT BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart,
                         int xEnd, int yEnd);
WINAPI_EXPORT BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart,
                       int xEnd, int yEnd);
WINAPI_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
WINAPI_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
WINAPI_EXPORT void InvertRect(HDC dc, const RECT* rect);
WINAPI_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
WINAPI_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
WINAPI_EXPORT void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data);

/* Blits. */
WINAPI_EXPORT BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
WINAPI_EXPORT BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc,
                          int ySrc, DWORD rop);
/* Source and destination extents of opposite sign mirror the image on that axis. */
WINAPI_EXPORT BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc,
                              int ySrc, int srcWidth, int srcHeight, DWORD rop);
WINAPI_EXPORT BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip,
                            HRGN update, LPRECT updateRect);

/* Bitmaps and DIBs. */
WINAPI_EXPORT HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                   const void* bits);
WINAPI_EXPORT HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
/* Takes its format from the bitmap of a memory DC. A fresh memory DC therefore yields a monochrome
   bitmap; pass the screen or window DC for colour. */
WINAPI_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
WINAPI_EXPORT HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height);
WINAPI_EXPORT HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init,
                                     const void* bits, const BITMAPINFO* info, UINT usage);
WINAPI_EXPORT LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* bits);
WINAPI_EXPORT LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits);
/* A size in 0.1 mm units kept for the program's own use; it does not change the pixel dimensions. */
WINAPI_EXPORT DWORD SetBitmapDimension(HBITMAP bitmap, int width, int height);
WINAPI_EXPORT DWORD GetBitmapDimension(HBITMAP bitmap);
/* The same, in and out through SIZE records (the old dimension into old when not null). */
WINAPI_EXPORT BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, SIZE* old);
WINAPI_EXPORT BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size);
/* With null bits it fills in the header only, which lets a caller size the buffer first. The
   bitmap must not be selected into a DC. */
WINAPI_EXPORT int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits,
                            BITMAPINFO* info, UINT usage);
WINAPI_EXPORT int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines,
                            const void* bits, const BITMAPINFO* info, UINT usage);
WINAPI_EXPORT int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc,
                                    UINT startScan, UINT scanLines, const void* bits,
                                    const BITMAPINFO* info, UINT usage);
WINAPI_EXPORT int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc,
                                int srcWidth, int srcHeight, const void* bits,
                                const BITMAPINFO* info, UINT usage, DWORD rop);

/* Palettes. */
WINAPI_EXPORT HPALETTE CreatePalette(const LOGPALETTE* palette);
/* Selecting does not map the colours; RealizePalette must follow before drawing with them. */
WINAPI_EXPORT HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
WINAPI_EXPORT UINT RealizePalette(HDC dc);
WINAPI_EXPORT UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                                     PALETTEENTRY* entries);
WINAPI_EXPORT UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                                     const PALETTEENTRY* entries);
WINAPI_EXPORT UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
WINAPI_EXPORT BOOL ResizePalette(HPALETTE palette, UINT entries);
WINAPI_EXPORT UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
WINAPI_EXPORT UINT GetSystemPaletteUse(HDC dc);

WINAPI_END
