// Fonts and text: the logical font and text metric records, glyph outlines, and
// the text calls of GDI, with their Windows 3.1 layouts. Records keep their
// 16-bit sizes (LOGFONT 50 bytes, TEXTMETRIC 31), so they are byte-packed.
#pragma once

#include "win/wintypes.h"

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#pragma pack(push, 1)

typedef struct tagLOGFONT {
  int16_t lfHeight;
  int16_t lfWidth;
  int16_t lfEscapement;
  int16_t lfOrientation;
  int16_t lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRIC {
  int16_t tmHeight;
  int16_t tmAscent;
  int16_t tmDescent;
  int16_t tmInternalLeading;
  int16_t tmExternalLeading;
  int16_t tmAveCharWidth;
  int16_t tmMaxCharWidth;
  int16_t tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int16_t tmOverhang;
  int16_t tmDigitizedAspectX;
  int16_t tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

typedef struct tagNEWTEXTMETRIC {
  int16_t tmHeight;
  int16_t tmAscent;
  int16_t tmDescent;
  int16_t tmInternalLeading;
  int16_t tmExternalLeading;
  int16_t tmAveCharWidth;
  int16_t tmMaxCharWidth;
  int16_t tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int16_t tmOverhang;
  int16_t tmDigitizedAspectX;
  int16_t tmDigitizedAspectY;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRIC, *LPNEWTEXTMETRIC;

typedef struct tagENUMLOGFONT {
  LOGFONT elfLogFont;
  char elfFullName[LF_FULLFACESIZE];
  char elfStyle[LF_FACESIZE];
} ENUMLOGFONT, *LPENUMLOGFONT;

typedef struct tagFIXED {
  WORD fract;
  int16_t value;
} FIXED;

typedef struct tagMAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
} MAT2, *LPMAT2;

typedef struct tagPOINTFX {
  FIXED x;
  FIXED y;
} POINTFX, *LPPOINTFX;

typedef struct tagTTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];
} TTPOLYCURVE, *LPTTPOLYCURVE;

typedef struct tagTTPOLYGONHEADER {
  DWORD cb;
  DWORD dwType;
  POINTFX pfxStart;
} TTPOLYGONHEADER, *LPTTPOLYGONHEADER;

typedef struct tagGLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  int16_t gmCellIncX;
  int16_t gmCellIncY;
} GLYPHMETRICS, *LPGLYPHMETRICS;

// The outline metrics of a TrueType font (GetOutlineTextMetrics), in logical units; the
// four names are offsets from the record's start to strings that follow it.
typedef struct tagPANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
} PANOSE;

typedef struct tagOUTLINETEXTMETRIC {
  UINT otmSize;
  TEXTMETRIC otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int16_t otmsCharSlopeRise;
  int16_t otmsCharSlopeRun;
  int16_t otmItalicAngle;
  UINT otmEMSquare;
  int16_t otmAscent;
  int16_t otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int16_t otmMacAscent;
  int16_t otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int16_t otmsStrikeoutPosition;
  int16_t otmsUnderscoreSize;
  int16_t otmsUnderscorePosition;
  UINT otmpFamilyName;
  UINT otmpFaceName;
  UINT otmpStyleName;
  UINT otmpFullName;
} OUTLINETEXTMETRIC, *LPOUTLINETEXTMETRIC;

#pragma pack(pop)

static_assert(sizeof(OUTLINETEXTMETRIC) == 114, "outline metrics record");
static_assert(sizeof(LOGFONT) == 50 && sizeof(TEXTMETRIC) == 31, "Win16 font records");
static_assert(sizeof(NEWTEXTMETRIC) == 41 && sizeof(ENUMLOGFONT) == 146, "enumeration records");
static_assert(sizeof(MAT2) == 16 && sizeof(GLYPHMETRICS) == 12, "glyph records");
static_assert(sizeof(TTPOLYGONHEADER) == 16 && sizeof(TTPOLYCURVE) == 12, "outline records");

// Weights.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

// Character sets.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

// Precisions and quality.
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_LH_ANGLES 0x10
#define CLIP_TT_ALWAYS 0x20
#define CLIP_EMBEDDED 0x80
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

// Pitch and family.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits. TMPF_FIXED_PITCH is set for variable-pitch fonts.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Font types given to enumeration callbacks.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040

// Glyph outlines.
#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define GDI_ERROR 0xFFFFFFFFUL

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ExtTextOut options.
#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawText formats.
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

typedef int (*FONTENUMPROC)(const ENUMLOGFONT* logFont, const NEWTEXTMETRIC* metrics, int fontType,
                            LPARAM data);
// GDI's ordinal 300 (by GetProcAddress on the module "GDI"): the TrueType
// engine's enumeration, without a DC: one face per family without a family
// name, every face of the family with one; TrueType faces only.
typedef int (*ENGINEENUMERATEFONTPROC)(LPCSTR family, FONTENUMPROC proc, LPARAM data);
typedef int (*OLDFONTENUMPROC)(const LOGFONT* logFont, const TEXTMETRIC* metrics, int fontType,
                               LPARAM data);

WINAPI_BEGIN

// Logical fonts. A face that is not installed is drawn in a substitute; a
// positive height is the cell height, a negative one the character height.
WINAPI_EXPORT HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                               BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                               BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                               BYTE pitchAndFamily, LPCSTR face);
WINAPI_EXPORT HFONT CreateFontIndirect(const LOGFONT* logFont);
// Without a family: one face of each family; with one: every face of it.
WINAPI_EXPORT int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data);
WINAPI_EXPORT int EnumFonts(HDC dc, LPCSTR face, OLDFONTENUMPROC proc, LPARAM data);

// Metrics of the DC's font, in logical units.
WINAPI_EXPORT BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
WINAPI_EXPORT int GetTextFace(HDC dc, int count, LPSTR face);
// The DC's font's outline metrics and names: with a null record the bytes they take, else
// that many at most copied; 0 on failure. The strike-out and underscore positions are the
// tops of their bars, above the baseline when positive.
WINAPI_EXPORT UINT GetOutlineTextMetrics(HDC dc, UINT bytes, OUTLINETEXTMETRIC* metrics);
WINAPI_EXPORT DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
WINAPI_EXPORT BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size);
// Win16 widths are 16-bit integers.
WINAPI_EXPORT BOOL GetCharWidth(HDC dc, UINT first, UINT last, int16_t* widths);
// In device units of the DC's font; the escapement does not turn outlines.
WINAPI_EXPORT DWORD GetGlyphOutline(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics,
                                    DWORD bytes, void* buffer, const MAT2* matrix);

// Text state and output.
WINAPI_EXPORT UINT SetTextAlign(HDC dc, UINT align);
WINAPI_EXPORT UINT GetTextAlign(HDC dc);
WINAPI_EXPORT int SetTextCharacterExtra(HDC dc, int extra);
WINAPI_EXPORT int GetTextCharacterExtra(HDC dc);
WINAPI_EXPORT int SetTextJustification(HDC dc, int breakExtra, int breakCount);
WINAPI_EXPORT BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// The advances are 16-bit logical widths, one per character.
WINAPI_EXPORT BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                              UINT count, const int16_t* advances);
// Formatted text for the user interface; returns the height of the text.
WINAPI_EXPORT int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);

WINAPI_END
