// The metafile record interpreter: a Windows metafile enumerated on a reference DC becomes
// element records of the record store. State records (mapping, modes, colours, saved states)
// are applied to the reference DC; the interpreter keeps its own table of the objects the
// metafile creates; every drawing record becomes an element in device units of the reference
// DC with the pen, brush, text and background in force.
#pragma once

#include <cstdint>
#include <vector>

#include "document/recordstore.h"
#include "nativefile/oldimport.h"
#include "win/metafile.h"

namespace nativefile {

enum : uint8_t {
  METAOBJ_NONE = 0,
  METAOBJ_PEN = 1,
  METAOBJ_BRUSH = 2,
  METAOBJ_FONT = 3,
  METAOBJ_PATTERN_BRUSH = 5,
  METAOBJ_PALETTE = 6,
};

// What a pattern brush paints, as the fill of its elements stands in for it: an 8 x 8 cell
// of two colours, or the average colour of a cell of more.
struct MetaPattern {
  uint8_t rows[8] = {};  // top row first, the leftmost pixel the highest bit; set: colors[1]
  // A monochrome bitmap's cell, painted in the text colour (clear bits) and the background
  // colour (set bits) in force where it is used.
  bool dcColors = false;
  COLORREF colors[2] = {0, 0};
  // More than two colours: the cell's average colour in colors[0].
  bool averaged = false;
};

struct MetaPlayState {
  HLOCAL store = 0;
  document::RecordChain* elements = nullptr;  // every new element is linked in here
  RECT* bounds = nullptr;                     // united with every element's rectangle; may be null
  HGLOBAL objectTypes = 0;                    // one type byte per object slot
  int16_t lastResult = 1;
  LOGPEN pen{};
  LOGBRUSH brush{};
  int16_t patternCode = 0;
  int16_t patternSelected = 0;
  std::vector<MetaPattern> patterns;  // by object slot: the cells of the pattern brushes
  MetaPattern pattern;                // the cell of the selected pattern brush
  uint8_t patternSlotsUsed = 0;       // of the conversion's table of import patterns
  int16_t objectCount = 0;
  LOGFONT font{};
  METAHEADER header{};
  COldFormatImport* conversion = nullptr;  // its font table receives the metafile's fonts
  HDC measuringDC = 0;
  std::vector<PALETTEENTRY> palette;  // of the palette selected last; empty: the default one
};

// The enumeration callback: non-zero to go on, 0 to stop; also stored as the last result.
int CALLBACK PROCESS_META_REC(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                              LPARAM state);

// Plays the metafile into element records linked into chain, their rectangles united into
// bounds (when given, emptied first); the reference DC's state is saved and restored around
// it. 1 when the enumeration ran to the end; on failure the chain made so far is freed.
BOOL EnumMetafileToRecords(HMETAFILE metafile, HDC referenceDC, HDC measuringDC,
                           COldFormatImport& conversion, HLOCAL store, document::RecordChain& chain,
                           RECT* bounds);

}  // namespace nativefile
