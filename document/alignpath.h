// Alignment along a path: the Align dialog places the selected symbols one after another
// along a path the user picked, from a chosen point of it. The path's chosen piece is
// flattened, turned to run in the chosen direction and to start at the chosen point; the
// symbols' widths are laid out along it; the result is shown as feedback or applied as one
// undo step named "&Undo Alignment". A symbol marked as the path (property 250) takes no
// place and does not move.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/path.h"
#include "geometry/pointlist.h"

namespace document {

class CSymbol;

// The dialog's choices.
enum : int16_t {
  ALIGNPATH_ONE_DIRECTION = 120,  // the align-to value that turns the direction round
  ALIGNPATH_JUSTIFY_START = 30,
  ALIGNPATH_JUSTIFY_CENTRE = 31,
  ALIGNPATH_JUSTIFY_END = 32,
};

// The mode word's bits.
enum : uint16_t {
  ALIGNMODE_JUSTIFY_MASK = 0x0003,  // 0 start, 2 centre, 3 end
  ALIGNMODE_SPACING = 0x0010,
};

// The picked path: its pieces, the chosen piece (-1 none) and the chosen point of it, an
// optional clip rectangle, and the placements last laid out (for the feedback).
struct AlignPathRecord {
  const geometry::Path* path = nullptr;
  int32_t piece = -1;
  int32_t point = 0;
  const geometry::BoundsL* clip = nullptr;
  std::vector<geometry::BoundsL> placements;
};

struct AlignAlongPathState {
  int16_t alignTo = 0;
  int16_t justification = ALIGNPATH_JUSTIFY_START;
  int16_t spacing = 0;
  AlignPathRecord path;
};

// The mode word and reverse flag from the dialog's state, then the feedback (apply 0) or the
// change (apply 1).
int16_t AlignAlongPath(int16_t apply, AlignAlongPathState& state);
// Both need more than one selected symbol in the active view; otherwise the record's piece
// becomes -1 and nothing happens (0). The feedback draws the placed bounds inverted on the
// view's context (drawing them again erases them); the apply form moves the symbols as one
// undo step. 1 when the layout was made.
int16_t AlignAlongPathFeedback(uint16_t mode, int16_t reverse, AlignPathRecord& record);
int16_t AlignAlongPathApply(uint16_t mode, int16_t reverse, AlignPathRecord& record);
// The layout alone: the record's placements, nothing drawn or changed and no message when it
// cannot be made (0, no placements), nor while the selection is being walked.
int16_t AlignAlongPathLayout(uint16_t mode, int16_t reverse, AlignPathRecord& record);

// The chosen piece flattened, in the mode's direction and from its start point; false without
// a chosen piece or memory.
[[nodiscard]] bool PrepareAlignPath(uint16_t mode, int16_t reverse, const AlignPathRecord& record,
                                    geometry::PointList& out, bool& closed);

// The along-path layout of widths on a polyline (the call up alongPathLayout, the text
// engine's): for each width the point of the path where the item's start goes.
// LayOutAlongPolyline, its default, walks the polyline by length, justified by the mode (a
// closed path wraps round).
struct PathLayoutRequest {
  const geometry::PointL* points = nullptr;
  uint16_t count = 0;
  bool closed = false;
  uint16_t mode = 0;
  const geometry::BoundsL* clip = nullptr;
  const int32_t* widths = nullptr;
  uint32_t widthCount = 0;
};
[[nodiscard]] bool LayOutAlongPolyline(const PathLayoutRequest& request,
                                       std::vector<geometry::PointL>& positions);

// The path that the Align dialog and the text path tool align to: the symbol, its shape's
// outline flattened in drawing coordinates, the current piece (-1 none; the last piece of the
// path once loaded), the point index within that piece, the alignment point and the offset.
struct PathAlignmentRecord {
  foundation::SharedRef<CSymbol> symbol;
  geometry::Path path;
  int32_t piece = -1;
  int32_t point = 0;
  geometry::PointL at = {0, 0};
  int16_t offset = 0;
};
// Takes the symbol's shape as the path; false (the record without a path, piece -1) for a
// symbol without a shape outline.
bool LoadAlignmentPath(PathAlignmentRecord& record, const CSymbol* symbol);
void FreePathAlignmentRecord(PathAlignmentRecord& record);
// Back to the last piece, point 0.
void ResetPathPosition(PathAlignmentRecord& record);
// The nearest point on the path's segments to the point: piece, point index (of the segment's
// first point) and the point. False without a path.
bool SetAlignmentPointNear(PathAlignmentRecord& record, geometry::PointL point);
// The first or the last point of the current piece.
bool SetPathStartPoint(PathAlignmentRecord& record);
bool SetPathEndPoint(PathAlignmentRecord& record);
// Whether the record's path is closed (its current piece), and the record's points of it.
bool IsAlignmentPathClosed(const PathAlignmentRecord& record);
const geometry::PathPiece* CurrentAlignmentPiece(const PathAlignmentRecord& record);
// The view of the record as the along-path layout takes it.
AlignPathRecord AsAlignPathRecord(const PathAlignmentRecord& record);

}  // namespace document
