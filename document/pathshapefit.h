// Two steps of the edit command that walks the path shapes of two symbols in pairs and fits
// each shape of the one into the frame of the other: taking a shape into a path record, and
// collapsing a path shape onto its centre mapped from one rectangle into another.
#pragma once

#include <cstdint>
#include <vector>

#include "document/pathshape.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"

namespace document {

// One shape of a path record, held by a shared reference, with the command's two words.
struct PathRecordHolder {
  uint16_t word0 = 0;
  uint16_t word1 = 0;
  foundation::SharedRef<CShape> shape;
};

// The shapes the command works through, in the order it took them.
struct PathRecord {
  std::vector<PathRecordHolder> holders;
};

// Empties the record, then, with a shape, holds the shape in it. 1 when the record now holds
// the shape; 0 without a shape or when memory runs out (the record is then empty and the
// shape's count as before).
int16_t TakeShapeIntoPathRecord(const CShape* shape, PathRecord& record);

// Every point of the symbol's path shape becomes the centre of the path's bounds mapped from
// the source rectangle into the target rectangle (MulDivRound per axis). A source side below
// 1 counts as 1; the target's sides are taken as they are (inverted ones mirror). The path is
// made private to the symbol first. The changed path, or null when the symbol holds no path
// shape or the private copy cannot be made.
CPathShape* CollapseShapeToMappedCentre(CSymbol* symbol, const geometry::BoundsL& source,
                                        const geometry::BoundsL& target);

}  // namespace document
