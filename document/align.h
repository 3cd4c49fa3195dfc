// Align and distribute: the walk step that moves each selected symbol so that its bounds
// line up with the bounds of the whole selection or with the page, or so that the selected
// symbols follow each other at an even spacing; the step that first measures the selection
// for the distribution modes; and the steps with which the alignment along a path finds the
// path symbol and measures the others.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "geometry/bounds.h"

namespace document {

// The arrange modes.
enum : int16_t {
  ALIGN_LEFT = 25,
  ALIGN_RIGHT = 26,
  ALIGN_BOTTOM = 27,
  ALIGN_TOP = 28,
  ALIGN_VCENTER = 29,
  ALIGN_HCENTER = 30,
  ALIGN_DISTRIBUTE_V = 31,
  ALIGN_DISTRIBUTE_H = 32,
  ALIGN_PAGE_LEFT = 33,
  ALIGN_PAGE_RIGHT = 34,
  ALIGN_PAGE_BOTTOM = 35,
  ALIGN_PAGE_TOP = 36,
  ALIGN_PAGE_VCENTER = 37,
  ALIGN_PAGE_HCENTER = 38,
  ALIGN_PAGE_DISTRIBUTE_V = 39,
  ALIGN_PAGE_DISTRIBUTE_H = 40,
  ALIGN_CENTER = 41,
  ALIGN_PAGE_CENTER = 42,
};

// The property that marks the symbol along which the Align dialog lines the others up.
inline constexpr uint16_t PROP_ALIGN_PATH = 250;

struct AlignSettings {
  int16_t mode = ALIGN_LEFT;
  // Page modes move the selection as one block.
  int16_t asGroup = 0;
  int32_t spacing = 0;
  int32_t nextX = 0;
  int32_t nextY = 0;
  int16_t ordered = 0;
  // The selected symbols in distribution order (used when ordered is set).
  const SymbolList* order = nullptr;
  int32_t totalSize = 0;
};

struct AlignOffset {
  int32_t dx = 0;
  int32_t dy = 0;
};

// The page rectangle the page modes align to: the printable rectangle of the active view's
// page (all zero without one).
geometry::BoundsL AlignPageRect();

// Moves the visited symbol (made private) by the mode's offset. The reference is the
// selection's bounds, the page the printable rectangle of the active view's page (all zero
// without one). 1.
int16_t AlignCurrent(CSelection& selection, const CSymbol* symbol, AlignSettings& settings);
// The offset of the visited symbol with the given bounds for the distribution modes; (0, 0)
// for the others. Without order the start field advances past the symbol.
AlignOffset DistributeOffset(AlignSettings& settings, const CSymbol* symbol,
                             const geometry::BoundsL& bounds);
// Adds the visited symbol's size along the distribution axis to totalSize. 1.
int16_t SumSizeCurrent(CSelection& selection, const CSymbol* symbol, AlignSettings& settings);

// The path search: the first shape symbol marked as the path, else the shape symbol of
// greatest extent (the later one on a tie).
struct AlignPathSearch {
  int32_t extent = 0;
  const CSymbol* path = nullptr;
};
int16_t FindAlignPath(CSelection& selection, const CSymbol* symbol, AlignPathSearch& search);
// Widths (or bounds) of the symbols other than the path, stored backwards from entries[next]
// (next starts at the last entry), so that an array with one entry per such symbol ends up
// back to front. Nothing is stored once next is below 0.
struct PathWidthsRecord {
  int32_t* entries = nullptr;
  int32_t next = -1;
};
int16_t CollectPathWidths(CSelection& selection, const CSymbol* symbol, PathWidthsRecord& record);
struct PathBoundsRecord {
  geometry::BoundsL* entries = nullptr;
  int32_t next = -1;
  int32_t remaining = 0;
};
int16_t CollectPathBounds(CSelection& selection, const CSymbol* symbol, PathBoundsRecord& record);

}  // namespace document
