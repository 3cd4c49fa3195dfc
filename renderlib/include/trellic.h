/* TRELLIC, the rendering library: what a client program calls to load, query, draw and save
 * drawing files. Load the library with LoadLibrary("TRELLIC.FLT"), which looks for it in the
 * client's own directory, then in the Windows and system directories (C:\WINDOWS and
 * C:\WINDOWS\SYSTEM), then along the PATH, never in the current directory. Find each entry
 * with GetProcAddress by its name (upper case as below; names are matched without regard to
 * case) or by its ordinal; the typedefs PFN_<NAME> give each entry's type.
 *
 * A drawing is named by the 32-bit value LOADDRAWING answers and a symbol by the 32-bit value
 * ENUMSYMBOLS, SYMBOLFROMPOINT or SYMBOLFROMID answer for that drawing; neither is an
 * address. A value the library did not hand out, one of another drawing, or one of a freed
 * drawing finds nothing: the entry answers its failure value. Pages and layers are numbered
 * from 1 within the drawing's page list and its current page. Coordinates are device units
 * of the mapping of the most recent DRAWPAGE (before the first, 25400 drawing units to the
 * display's inch), kept within -32767..32767. BOOL answers are 1 for success, 0 for
 * failure. Text buffers receive at most size - 1 characters and a terminating zero; a null
 * buffer or a size below 1 receives nothing and the entry answers 0.
 *
 * The header compiles as C89 and every later C, and as C++. */
#ifndef TRELLIC_H
#define TRELLIC_H

#include "win/gdi.h"
#include "win/wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t HDRAWING;
typedef uint32_t HSYMBOL;

/* Called by ENUMSYMBOLS for each symbol with the caller's data; nonzero stops the walk. */
typedef int16_t (*TRELLICENUMPROC)(HSYMBOL symbol, LPARAM data);

#define TRELLIC_VERSION 0x00010000UL

/* DRAWPAGE flags. */
#define TRELLIC_DRAW_PAINT 0x0001      /* paint the rectangle with the page's fill first */
#define TRELLIC_DRAW_BACKGROUND 0x0002 /* draw the background page beneath the page */

/* SYMBOLFROMPOINT: *layer set to this searches every layer from the top one down. */
#define TRELLIC_ALL_LAYERS 2

/* The drawing: 0 when the file cannot be read. */
HDRAWING LOADDRAWING(LPCSTR path);
/* Writes the drawing back to the file it was loaded from, through a new file beside it that
 * takes the name only once written whole; reserved is not used. */
BOOL SAVEDRAWING(HDRAWING drawing, DWORD reserved);
/* Frees the drawing and every symbol value handed out for it. */
BOOL FREEDRAWING(HDRAWING drawing);
/* 0x00010000: major version 1, minor version 0. */
DWORD GETONXRENDERVERSION(void);

/* Draws the current page scaled to fit dest (device units of hdc) and centred in it, clipped
 * to clip when that is not null. */
BOOL DRAWPAGE(HDRAWING drawing, HDC hdc, LPRECT dest, LPRECT clip, WORD flags);
/* The size (0, 0, width, height) of the current page's content in device units of hdc, and
 * the device's units per inch. */
BOOL GETSYMBOLUNION(HDRAWING drawing, HDC hdc, LPRECT size, WORD* unitsPerInch);

/* Pages and layers; counts and numbers answer -1 for an unknown drawing. */
int16_t GETNUMBEROFPAGES(HDRAWING drawing);
int16_t GETCURRENTPAGE(HDRAWING drawing);
BOOL SETCURRENTPAGE(HDRAWING drawing, int16_t page);
int16_t GETNUMBEROFLAYERS(HDRAWING drawing);
int16_t GETCURRENTLAYER(HDRAWING drawing);
BOOL SETCURRENTLAYER(HDRAWING drawing, int16_t layer);
BOOL SHOWLAYER(HDRAWING drawing, int16_t layer, BOOL show);
BOOL SHOWCURRENTLAYER(HDRAWING drawing, BOOL show);
BOOL SHOWALLLAYERS(HDRAWING drawing, BOOL show);
BOOL GETPAGENAME(HDRAWING drawing, int16_t page, LPSTR buffer, int16_t size);
BOOL GETLAYERNAME(HDRAWING drawing, int16_t layer, LPSTR buffer, int16_t size);

/* Symbols of the current layer. */
HSYMBOL ENUMSYMBOLS(HDRAWING drawing, TRELLICENUMPROC callback, LPARAM data, BOOL backwards);
BOOL SHOWALLSYMBOLS(HDRAWING drawing, BOOL show);
HSYMBOL SYMBOLFROMPOINT(HDRAWING drawing, LPPOINT point, int16_t* layer, HSYMBOL start);
HSYMBOL SYMBOLFROMID(HDRAWING drawing, int16_t id);
BOOL MOVESYMBOLTOTOP(HDRAWING drawing, HSYMBOL symbol);
BOOL MOVESYMBOLTOBOTTOM(HDRAWING drawing, HSYMBOL symbol);
BOOL STEPSYMBOLUP(HDRAWING drawing, HSYMBOL symbol);
BOOL STEPSYMBOLDOWN(HDRAWING drawing, HSYMBOL symbol);

/* Single symbols. */
BOOL ISVALIDSYMBOL(HDRAWING drawing, HSYMBOL symbol);
BOOL ISSYMBOLVISIBLE(HDRAWING drawing, HSYMBOL symbol);
BOOL SHOWSYMBOL(HDRAWING drawing, HSYMBOL symbol, BOOL show);
BOOL GETSYMBOLRECT(HDRAWING drawing, HSYMBOL symbol, LPRECT rect);
BOOL GETSYMBOLNAME(HDRAWING drawing, HSYMBOL symbol, LPSTR buffer, int16_t size);
BOOL GETPROPERTY(HDRAWING drawing, HSYMBOL symbol, LPCSTR name, LPSTR buffer, int16_t size);
BOOL SETPROPERTY(HDRAWING drawing, HSYMBOL symbol, LPCSTR name, LPCSTR value);
BOOL GETSYMBOLID(HDRAWING drawing, HSYMBOL symbol, int16_t* id);
BOOL SETSYMBOLID(HDRAWING drawing, HSYMBOL symbol, int16_t id);

/* The fill of a symbol's gradient: its colours, its angle in tenths of a degree and its two
 * position values (0 to 100); the words at offsets 8 and 12 are not used. 18 bytes. */
#pragma pack(push, 2)
typedef struct GradientFillSpec {
  COLORREF start;
  COLORREF end;
  uint16_t unused1;
  int16_t angle;
  uint16_t unused2;
  uint16_t position1;
  uint16_t position2;
} GradientFillSpec;
#pragma pack(pop)

/* A symbol's placement: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy, with dx and dy in
 * device units. */
typedef struct SymbolTransform {
  double m11, m12, m21, m22, dx, dy;
} SymbolTransform;

/* Fill types: 2 solid, 5 gradient, 6 none (other kinds as the drawing has them). */
#define TRELLIC_FILL_SOLID 2
#define TRELLIC_FILL_GRADIENT 5
#define TRELLIC_FILL_NONE 6

/* The current page's fill: its type and colours; a page without a fill of its own (the pages of
 * older drawings, those the editor adds) is white paper, a solid fill of white. SETPAGECOLOR
 * gives it a solid fill of colour1 for types 2 and 5, no fill for 6 and removes its fill for any
 * other type, always without a line; colour2 is not used. */
BOOL GETPAGECOLOR(HDRAWING drawing, int16_t* type, COLORREF* colour1, COLORREF* colour2);
BOOL SETPAGECOLOR(HDRAWING drawing, int16_t type, COLORREF colour1, COLORREF colour2);
/* A symbol's fill and line. The setters answer 0 and change nothing when the symbol locks
 * its fill (or line); SETGRADIENTSYMBOLFILL gives a solid fill of the start colour. */
BOOL GETSYMBOLFILLTYPE(HDRAWING drawing, HSYMBOL symbol, int16_t* type);
BOOL GETSOLIDSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, COLORREF* colour);
BOOL SETSOLIDSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, COLORREF colour);
BOOL GETGRADIENTSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, GradientFillSpec* spec);
BOOL SETGRADIENTSYMBOLFILL(HDRAWING drawing, HSYMBOL symbol, const GradientFillSpec* spec);
BOOL SETINVISIBLESYMBOLFILL(HDRAWING drawing, HSYMBOL symbol);
BOOL GETSYMBOLLINECOLOR(HDRAWING drawing, HSYMBOL symbol, COLORREF* colour);
BOOL SETSYMBOLLINECOLOR(HDRAWING drawing, HSYMBOL symbol, COLORREF colour);
/* A symbol's placement, in device units of the last DRAWPAGE: its matrix, a move, a turn
 * (tenths of a degree) or a shear about a point, a scaling about a point. */
BOOL GETTRANSFORM(HDRAWING drawing, HSYMBOL symbol, SymbolTransform* out);
BOOL SETTRANSFORM(HDRAWING drawing, HSYMBOL symbol, const SymbolTransform* in);
BOOL MOVESYMBOL(HDRAWING drawing, HSYMBOL symbol, LPPOINT delta);
BOOL ROTATESYMBOL(HDRAWING drawing, HSYMBOL symbol, int16_t angle, LPPOINT centre);
BOOL SCALESYMBOL(HDRAWING drawing, HSYMBOL symbol, LPPOINT origin, double sx, double sy);
BOOL SHEARSYMBOL(HDRAWING drawing, HSYMBOL symbol, int16_t angle, LPPOINT origin, int16_t axis);

/* The graphics import-filter interface a page-layout host uses. Its results: */
#define FILTERERR_NOT_MY_FILE 5301
#define FILTERERR_OUTPUT_FAILED 5311
#define FILTERERR_BUSY 5359
/* The host's description of a file: the library reads only the NUL-terminated path that
 * begins at byte 16. */
typedef struct FilterFileSpec {
  BYTE hostData[16];
  char path[260];
} FilterFileSpec;
/* What OUTPUTGR gives the host: the metafile bits of a memory metafile, the picture's
 * rectangle (0, 0, width, height) in metafile units, the units per inch, and a flag byte whose
 * bits 1 and 2 the filter clears. 13 bytes. */
#pragma pack(push, 1)
typedef struct FilterPicture {
  uint16_t metafileBits;
  int16_t left, top, right, bottom;
  uint16_t unitsPerInch;
  BYTE flags;
} FilterPicture;
#pragma pack(pop)
/* 0 when the file is a drawing (only its header is read), FILTERERR_NOT_MY_FILE when it is
 * not, FILTERERR_BUSY during another filter call. */
int16_t ISTHISMYFILE(const FilterFileSpec* spec);
/* Draws page 1 of the file into hdc (its window origin and extent, clipped to its clip box),
 * or with hdc 0 records it into a metafile: the file metafileName, or one in memory handed
 * over in picture. 0, FILTERERR_OUTPUT_FAILED or FILTERERR_BUSY. */
int16_t OUTPUTGR(HDC hdc, WORD reserved, const FilterFileSpec* spec, LPCSTR metafileName,
                 FilterPicture* picture, LPVOID reserved2);
/* 0x0100, with *a = 0, *b = 2, *c = 2. */
WORD GETFILTERVERSION(DWORD reserved, WORD* a, WORD* b, WORD* c);
/* The filter's about box, owned by parent; 0 when it is closed. */
int16_t GETFILTERPREF(WORD w, HWND parent, LPVOID reserved);

/* The editor's conversion of 3D scenes: a global block of symbols in the clipboard form of
 * the drawing format, each 3D scene symbol of its list replaced in a new block of that form by
 * the shaded polygons that draw it. 0 when the block cannot be read, a scene cannot be
 * converted, or the result cannot be written; the caller frees both blocks. */
HGLOBAL READANDCONVERT3DSCENE(HGLOBAL symbols);

/* A signed decimal of at most 32767 after optional blanks and '-': stores it in *value (when
 * value is not null) and answers the position after the digits. */
LPCSTR STRTOINT(LPCSTR text, int16_t* value);

typedef HDRAWING (*PFN_LOADDRAWING)(LPCSTR);
typedef BOOL (*PFN_SAVEDRAWING)(HDRAWING, DWORD);
typedef BOOL (*PFN_FREEDRAWING)(HDRAWING);
typedef DWORD (*PFN_GETONXRENDERVERSION)(void);
typedef BOOL (*PFN_DRAWPAGE)(HDRAWING, HDC, LPRECT, LPRECT, WORD);
typedef BOOL (*PFN_GETSYMBOLUNION)(HDRAWING, HDC, LPRECT, WORD*);
typedef int16_t (*PFN_GETNUMBEROFPAGES)(HDRAWING);
typedef int16_t (*PFN_GETCURRENTPAGE)(HDRAWING);
typedef BOOL (*PFN_SETCURRENTPAGE)(HDRAWING, int16_t);
typedef int16_t (*PFN_GETNUMBEROFLAYERS)(HDRAWING);
typedef int16_t (*PFN_GETCURRENTLAYER)(HDRAWING);
typedef BOOL (*PFN_SETCURRENTLAYER)(HDRAWING, int16_t);
typedef BOOL (*PFN_SHOWLAYER)(HDRAWING, int16_t, BOOL);
typedef BOOL (*PFN_SHOWCURRENTLAYER)(HDRAWING, BOOL);
typedef BOOL (*PFN_SHOWALLLAYERS)(HDRAWING, BOOL);
typedef BOOL (*PFN_GETPAGENAME)(HDRAWING, int16_t, LPSTR, int16_t);
typedef BOOL (*PFN_GETLAYERNAME)(HDRAWING, int16_t, LPSTR, int16_t);
typedef HSYMBOL (*PFN_ENUMSYMBOLS)(HDRAWING, TRELLICENUMPROC, LPARAM, BOOL);
typedef BOOL (*PFN_SHOWALLSYMBOLS)(HDRAWING, BOOL);
typedef HSYMBOL (*PFN_SYMBOLFROMPOINT)(HDRAWING, LPPOINT, int16_t*, HSYMBOL);
typedef HSYMBOL (*PFN_SYMBOLFROMID)(HDRAWING, int16_t);
typedef BOOL (*PFN_MOVESYMBOLTOTOP)(HDRAWING, HSYMBOL);
typedef BOOL (*PFN_MOVESYMBOLTOBOTTOM)(HDRAWING, HSYMBOL);
typedef BOOL (*PFN_STEPSYMBOLUP)(HDRAWING, HSYMBOL);
typedef BOOL (*PFN_STEPSYMBOLDOWN)(HDRAWING, HSYMBOL);
typedef BOOL (*PFN_ISVALIDSYMBOL)(HDRAWING, HSYMBOL);
typedef BOOL (*PFN_ISSYMBOLVISIBLE)(HDRAWING, HSYMBOL);
typedef BOOL (*PFN_SHOWSYMBOL)(HDRAWING, HSYMBOL, BOOL);
typedef BOOL (*PFN_GETSYMBOLRECT)(HDRAWING, HSYMBOL, LPRECT);
typedef BOOL (*PFN_GETSYMBOLNAME)(HDRAWING, HSYMBOL, LPSTR, int16_t);
typedef BOOL (*PFN_GETPROPERTY)(HDRAWING, HSYMBOL, LPCSTR, LPSTR, int16_t);
typedef BOOL (*PFN_SETPROPERTY)(HDRAWING, HSYMBOL, LPCSTR, LPCSTR);
typedef BOOL (*PFN_GETSYMBOLID)(HDRAWING, HSYMBOL, int16_t*);
typedef BOOL (*PFN_SETSYMBOLID)(HDRAWING, HSYMBOL, int16_t);
typedef LPCSTR (*PFN_STRTOINT)(LPCSTR, int16_t*);
typedef HGLOBAL (*PFN_READANDCONVERT3DSCENE)(HGLOBAL);
typedef int16_t (*PFN_ISTHISMYFILE)(const FilterFileSpec*);
typedef int16_t (*PFN_OUTPUTGR)(HDC, WORD, const FilterFileSpec*, LPCSTR, FilterPicture*, LPVOID);
typedef WORD (*PFN_GETFILTERVERSION)(DWORD, WORD*, WORD*, WORD*);
typedef int16_t (*PFN_GETFILTERPREF)(WORD, HWND, LPVOID);
typedef BOOL (*PFN_GETPAGECOLOR)(HDRAWING, int16_t*, COLORREF*, COLORREF*);
typedef BOOL (*PFN_SETPAGECOLOR)(HDRAWING, int16_t, COLORREF, COLORREF);
typedef BOOL (*PFN_GETSYMBOLFILLTYPE)(HDRAWING, HSYMBOL, int16_t*);
typedef BOOL (*PFN_GETSOLIDSYMBOLFILL)(HDRAWING, HSYMBOL, COLORREF*);
typedef BOOL (*PFN_SETSOLIDSYMBOLFILL)(HDRAWING, HSYMBOL, COLORREF);
typedef BOOL (*PFN_GETGRADIENTSYMBOLFILL)(HDRAWING, HSYMBOL, GradientFillSpec*);
typedef BOOL (*PFN_SETGRADIENTSYMBOLFILL)(HDRAWING, HSYMBOL, const GradientFillSpec*);
typedef BOOL (*PFN_SETINVISIBLESYMBOLFILL)(HDRAWING, HSYMBOL);
typedef BOOL (*PFN_GETSYMBOLLINECOLOR)(HDRAWING, HSYMBOL, COLORREF*);
typedef BOOL (*PFN_SETSYMBOLLINECOLOR)(HDRAWING, HSYMBOL, COLORREF);
typedef BOOL (*PFN_GETTRANSFORM)(HDRAWING, HSYMBOL, SymbolTransform*);
typedef BOOL (*PFN_SETTRANSFORM)(HDRAWING, HSYMBOL, const SymbolTransform*);
typedef BOOL (*PFN_MOVESYMBOL)(HDRAWING, HSYMBOL, LPPOINT);
typedef BOOL (*PFN_ROTATESYMBOL)(HDRAWING, HSYMBOL, int16_t, LPPOINT);
typedef BOOL (*PFN_SCALESYMBOL)(HDRAWING, HSYMBOL, LPPOINT, double, double);
typedef BOOL (*PFN_SHEARSYMBOL)(HDRAWING, HSYMBOL, int16_t, LPPOINT, int16_t);

#ifdef __cplusplus
}
#endif

#endif /* TRELLIC_H */
