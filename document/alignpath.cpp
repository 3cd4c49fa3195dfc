/*
 * Places the selected symbols along one piece of a path and shows or applies the result.
 * AlignAlongPath turns the dialog's state into a mode word and a reverse flag; feedback, layout
 * and apply then share LayOut, which prepares the piece, gathers the widths in a selection walk
 * and turns the positions it gets back into placements. Apply walks the selection again and pairs
 * placements with symbols by order alone, so both walks must skip the same symbols. The
 * PathAlignmentRecord functions keep the picked path and its chosen point, and AsAlignPathRecord
 * passes them to the layout.
 */
#include "document/alignpath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/align.h"
#include "document/groupsymbol.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "geometry/beziers.h"
#include "geometry/fixedtrig.h"
#include "geometry/flatten.h"
#include "geometry/nearest.h"
#include "geometry/pathops.h"
#include "geometry/pathpiece.h"
#include "graphics/rendercontext.h"
#include "win/user.h"

namespace document {

using geometry::BoundsL;
using geometry::PointL;

namespace {

constexpr uint16_t kNoMemoryToAlign = 28746;
// The limit is tested against the whole selection, so a symbol marked as the path counts towards
// these 16384 although it takes no place.
constexpr uint32_t kMostAligned = 0x4000;

// The justification as the path preparation counts it: 0 start, 1 centre, 2 end.
int JustifyIndex(uint16_t mode) {
  switch (mode & ALIGNMODE_JUSTIFY_MASK) {
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}

bool TakesPlace(const CSymbol* symbol) {
  return symbol && !symbol->Props().HasKey(PROP_ALIGN_PATH);
}

// The placed bounds of the symbols that take a place, front to back; false (with tell, the
// message shown) when there are too many or memory runs out.
bool LayOut(uint16_t mode, int16_t reverse, AlignPathRecord& record, CViewRecord& view,
            bool tell = true) {
  // Cleared first, so that a failed layout leaves no placements of an earlier one behind.
  record.placements.clear();
  geometry::PointList points;
  bool closedPiece = false;
  if (!PrepareAlignPath(mode, reverse, record, points, closedPiece)) return false;
  const uint32_t selected = CountSelected(view.selection);
  std::vector<int32_t> widths;
  std::vector<BoundsL> bounds;
  // The room is reserved before the walk, so the push_back calls inside it need no allocation: a
  // walk over the selection adds at most one entry for each selected symbol.
  bool ok = selected >= 1 && selected <= kMostAligned && foundation::TryReserve(widths, selected) &&
            foundation::TryReserve(bounds, selected);
  bool firstClosed = false, first = true;
  if (ok) {
    EnumSelection(
        [&](CSelection&, const CSymbol* symbol) -> int16_t {
          if (first) {
            firstClosed = IsShapeClosed(GetShapeOfShapeSymbol(symbol));
            first = false;
          }
          if (!TakesPlace(symbol)) return 1;
          const BoundsL& b = symbol->GetBounds();
          widths.push_back(geometry::ClampedRectWidthL(b));
          bounds.push_back(b);
          return 1;
        },
        view.selection);
  }
  std::vector<PointL> positions;
  if (ok) {
    PathLayoutRequest request;
    request.points = points.points;
    request.count = points.count;
    request.closed = firstClosed;
    request.mode = mode;
    request.clip = record.clip;
    request.widths = widths.data();
    request.widthCount = static_cast<uint32_t>(widths.size());
    // Positions are matched to bounds by index below, so a layout that returns a different number
    // of them counts as failed.
    ok = GetDocumentUpcalls().alongPathLayout(request, positions) &&
         positions.size() == widths.size() &&
         foundation::TryReserve(record.placements, widths.size());
  }
  if (!ok) {
    if (tell)
      foundation::ShowMessageFmt(kNoMemoryToAlign, foundation::FormatArg(), 0,
                                 MB_OK | MB_ICONEXCLAMATION, 0);
    return false;
  }
  for (size_t i = 0; i < positions.size(); ++i) {
    BoundsL b = bounds[i];
    // The item's start on the path is the bottom left corner of its bounds.
    const PointL offset = {positions[i].x - b.left, positions[i].y - b.bottom};
    geometry::OffsetRectClamped(offset, b);
    record.placements.push_back(b);
  }
  return true;
}

}  // namespace

bool PrepareAlignPath(uint16_t mode, int16_t reverse, const AlignPathRecord& record,
                      geometry::PointList& out, bool& closed) {
  if (record.piece < 0 || !record.path || record.piece >= record.path->count()) return false;
  const geometry::PathPiece* piece = record.path->piece(static_cast<uint16_t>(record.piece));
  if (!piece) return false;
  // Reversing and rotating work on this flattened copy, which leaves the record's path as it was
  // for the next call.
  std::unique_ptr<geometry::PathPiece> flat = geometry::GetFlattenedPathPiece(*piece);
  if (!flat || flat->points.count == 0) return false;
  closed = geometry::IsClosedPiece(*piece);
  out = std::move(flat->points);
  const int32_t n = out.count;
  const int32_t b = std::clamp<int32_t>(record.point, 0, n - 1);
  int32_t start = 0;
  switch (JustifyIndex(mode)) {
    case 0:
      if (reverse) {
        geometry::ReversePointList(out);
        // The chosen point is the first point of its segment. Run backwards, that segment begins
        // at its other end, old point b + 1, which the reversed list holds at n - b - 2: with n =
        // 5 and b = 1, old point 2 sits at index 2.
        start = b == n - 1 ? n - 1 : n - b - 2;
      } else {
        start = b;
      }
      // Only a closed piece can begin at another of its points and keep its outline; an open one
      // keeps its own first point, and start is ignored.
      if (start >= 1 && closed) geometry::RotateClosedPointList(out, start);
      break;
    case 1:
      if (reverse) {
        geometry::ReversePointList(out);
        start = b == 0 ? 0 : n - b - 1;
      } else {
        start = b == n - 2 ? 0 : b + 1;
      }
      if (start >= 1 && closed) geometry::RotateClosedPointList(out, start);
      break;
    default: {
      if (closed) {
        const int32_t h = n / 2, o = n % 2;
        start = b >= h + o ? b - o - h : h + b;
        geometry::RotateClosedPointList(out, start);
      }
      if (reverse) geometry::ReversePointList(out);
      break;
    }
  }
  return true;
}

// Measures the distance of each point from the first in along, then steps through it by the
// widths. Points (0,0), (100,0), (100,50) give 0, 100, 150; widths 40, 60 and 30 total 130, so the
// items start at 0, 40 and 100, or from 10 when centred and from 20 at the end. The centred third
// item, at 110, lies a fifth into the second segment, at (100,10). Without widths it succeeds with
// no positions.
bool LayOutAlongPolyline(const PathLayoutRequest& request, std::vector<PointL>& positions) {
  positions.clear();
  if (!request.points || request.count == 0) return false;
  if (!foundation::TryReserve(positions, request.widthCount)) return false;
  std::vector<double> along;
  if (!foundation::TryReserve(along, request.count)) return false;
  double length = 0;
  along.push_back(0);
  for (uint16_t i = 1; i < request.count; ++i) {
    length += geometry::PointDistanceDouble(request.points[i - 1], request.points[i]);
    along.push_back(length);
  }
  double total = 0;
  // Negative widths count as 0 here and in the placing loop alike, so the total agrees with the
  // steps taken.
  for (uint32_t i = 0; i < request.widthCount; ++i) total += std::max(0, request.widths[i]);
  double at = 0;
  const uint16_t justify = request.mode & ALIGNMODE_JUSTIFY_MASK;
  // Items longer than the path make this negative: total 170 on length 150 gives -10 centred. An
  // open path clamps that to its first point, while a closed one wraps it to 140.
  if (justify == 2) at = (length - total) / 2;
  if (justify == 3) at = length - total;
  const auto pointAt = [&](double d) {
    // A length of 0 must not reach fmod, which would give NaN. fmod keeps the sign of d, hence the
    // correction after it.
    if (request.closed && length > 0) {
      d = std::fmod(d, length);
      if (d < 0) d += length;
    }
    d = std::clamp(d, 0.0, length);
    // Finds the first distance beyond d and steps back one, so repeated points are passed over:
    // with 0, 100, 100, 150 and d = 100, i is 2. At d equal to length there is no later point, and
    // the last one is returned.
    const auto it = std::upper_bound(along.begin(), along.end(), d);
    const size_t i = it == along.begin() ? 0 : size_t(it - along.begin()) - 1;
    if (i + 1 >= along.size()) return request.points[request.count - 1];
    const double seg = along[i + 1] - along[i];
    const double t = seg > 0 ? (d - along[i]) / seg : 0;
    const PointL a = request.points[i], b = request.points[i + 1];
    return PointL{geometry::RoundToLong(a.x + (double(b.x) - a.x) * t),
                  geometry::RoundToLong(a.y + (double(b.y) - a.y) * t)};
  };
  for (uint32_t i = 0; i < request.widthCount; ++i) {
    positions.push_back(pointAt(at));
    at += std::max(0, request.widths[i]);
  }
  return true;
}

// The selection marks are suspended before the layout and must be resumed whether it succeeds or
// not. The result tells only whether the layout was made: without a context it is still 1 with
// nothing drawn.
int16_t AlignAlongPathFeedback(uint16_t mode, int16_t reverse, AlignPathRecord& record) {
  CViewRecord* view = GetActiveView();
  if (!view || CountSelected(view->selection) <= 1) {
    record.piece = -1;
    return 0;
  }
  CSelection* marks = view->SuspendSelectionMarks();
  const bool ok = LayOut(mode, reverse, record, *view);
  if (ok && view->context) {
    for (const BoundsL& b : record.placements) view->context->DrawFeedbackRect(b);
  }
  view->ResumeSelectionMarks(marks);
  return ok ? 1 : 0;
}

// Unlike the feedback and apply forms, this leaves record.piece alone when it declines, so a later
// call can still use the chosen piece.
int16_t AlignAlongPathLayout(uint16_t mode, int16_t reverse, AlignPathRecord& record) {
  record.placements.clear();
  CViewRecord* view = GetActiveView();
  // A walk of the selection in progress (an edit telling its listeners) is not crossed.
  if (!view || view->selection.walking || CountSelected(view->selection) <= 1) return 0;
  return LayOut(mode, reverse, record, *view, false) ? 1 : 0;
}

int16_t AlignAlongPathApply(uint16_t mode, int16_t reverse, AlignPathRecord& record) {
  CViewRecord* view = GetActiveView();
  if (!view || CountSelected(view->selection) <= 1) {
    record.piece = -1;
    return 0;
  }
  CSelection* marks = view->SuspendSelectionMarks();
  int16_t result = 0;
  if (LayOut(mode, reverse, record, *view)) {
    // The placements were made by the same walk, skipping the same symbols.
    size_t next = 0;
    // Uses the same test as change, so that the recorded symbols are the ones that move.
    const auto record_ = [&](CSelection& s, const CSymbol* symbol) -> int16_t {
      return TakesPlace(symbol) ? RecordCurrentTransform(s, symbol) : int16_t{1};
    };
    // Takes the next placement for each symbol that LayOut measured. A null from
    // ReplaceCurrentSymbol returns 0, while a skipped symbol returns 1 and uses up no placement.
    const auto change = [&](CSelection& s, const CSymbol* symbol) -> int16_t {
      if (!TakesPlace(symbol)) return 1;
      if (next >= record.placements.size()) return 1;
      const BoundsL& to = record.placements[next++];
      const BoundsL& from = symbol->GetBounds();
      CSymbol* own = ReplaceCurrentSymbol(s);
      if (!own) return 0;
      own->OffsetL({to.left - from.left, to.top - from.top});
      geometry::UnionBounds(s.savedBounds, own->GetBounds(), s.savedBounds);
      return 1;
    };
    CUndoManager* history = GetActiveHistory();
    if (history) {
      result = history->ApplyEdit(*view, UNDO_ALIGNMENT, record_, change);
    } else {
      // The flag is read as the result after the walk, so one left set by earlier work would
      // report a failure.
      view->selection.outOfMemory = false;
      EnumSelection(change, view->selection);
      result = view->selection.outOfMemory ? 0 : 1;
    }
    // The selection's bounds (and with them its handles) follow the moved symbols.
    view->selection.Commit();
    view->InvalidateChangedArea(view->selection.TakeRepaintArea(), 0);
  }
  view->ResumeSelectionMarks(marks);
  return result;
}

int16_t AlignAlongPath(int16_t apply, AlignAlongPathState& state) {
  uint16_t mode = 0;
  if (state.justification == ALIGNPATH_JUSTIFY_CENTRE) mode = 2;
  if (state.justification == ALIGNPATH_JUSTIFY_END) mode = 3;
  if (state.spacing == 0 || state.spacing == 1) mode |= ALIGNMODE_SPACING;
  // Exactly one of the two conditions turns the path round: one direction with start justification
  // gives 0, one direction with centre or end gives 1, and for another alignTo value these results
  // swap.
  const int16_t reverse = ((state.alignTo == ALIGNPATH_ONE_DIRECTION) !=
                           (state.justification == ALIGNPATH_JUSTIFY_START))
                              ? 1
                              : 0;
  return apply ? AlignAlongPathApply(mode, reverse, state.path)
               : AlignAlongPathFeedback(mode, reverse, state.path);
}

}  // namespace document

namespace document {

// Empties the record first, so each failure leaves it without a path. The outline is built in a
// local path, flattened, and then put through the symbol's transform; it moves into the record
// only once a piece with points has been found.
bool LoadAlignmentPath(PathAlignmentRecord& record, const CSymbol* symbol) {
  FreePathAlignmentRecord(record);
  const CShape* shape = GetShapeOfShapeSymbol(symbol);
  if (!shape) return false;
  geometry::Path path;
  bool ok = foundation::TryAllocate([&] { (void)shape->AppendToPath(path, 0, 0, 0); });
  ok = ok && path.count() > 0 && geometry::FlattenPath(path) &&
       geometry::TransformPathByRecord(path, false, symbol->GetTransform());
  if (!ok) {
    geometry::FreePath(path);
    return false;
  }
  // Only pieces with points count.
  for (uint16_t i = path.count(); i-- > 0;) {
    if (path.piece(i) && path.piece(i)->points.count > 0) {
      record.piece = i;
      break;
    }
  }
  if (record.piece < 0) {
    geometry::FreePath(path);
    return false;
  }
  record.path = std::move(path);
  record.symbol.Share(symbol);
  // The field at is still (0, 0) from the reset; the functions that choose a point fill it.
  record.point = 0;
  return true;
}

void FreePathAlignmentRecord(PathAlignmentRecord& record) {
  geometry::FreePath(record.path);
  record.symbol = {};
  record.piece = -1;
  record.point = 0;
  record.at = {0, 0};
}

// The range and emptiness checks that the point functions rely on: a non-null result has at least
// one point, so points[0] and points[count - 1] exist.
const geometry::PathPiece* CurrentAlignmentPiece(const PathAlignmentRecord& record) {
  if (record.piece < 0 || record.piece >= record.path.count()) return nullptr;
  const geometry::PathPiece* piece = record.path.piece(uint16_t(record.piece));
  return piece && piece->points.count > 0 ? piece : nullptr;
}

void ResetPathPosition(PathAlignmentRecord& record) {
  record.piece = -1;
  for (uint16_t i = record.path.count(); i-- > 0;) {
    if (record.path.piece(i) && record.path.piece(i)->points.count > 0) {
      record.piece = i;
      break;
    }
  }
  record.point = 0;
}

// The search covers the whole path, so the current piece can change from the last one that the
// reset picked. The index names the first point of the nearest segment, while at holds the exact
// place, which may lie between two points.
bool SetAlignmentPointNear(PathAlignmentRecord& record, PointL point) {
  ResetPathPosition(record);
  if (record.piece < 0) return false;
  uint16_t piece = 0, segment = 0;
  PointL nearest = point;
  if (!geometry::FindNearestPolylineSegment(point, &piece, &segment, &nearest, record.path)) {
    // A one-point piece: its point.
    const geometry::PathPiece* p = CurrentAlignmentPiece(record);
    if (!p) return false;
    record.point = 0;
    record.at = p->points[0];
    return true;
  }
  record.piece = piece;
  record.point = segment;
  record.at = nearest;
  return true;
}

bool SetPathStartPoint(PathAlignmentRecord& record) {
  const geometry::PathPiece* p = CurrentAlignmentPiece(record);
  if (!p) return false;
  record.point = 0;
  record.at = p->points[0];
  return true;
}

bool SetPathEndPoint(PathAlignmentRecord& record) {
  const geometry::PathPiece* p = CurrentAlignmentPiece(record);
  if (!p) return false;
  record.point = int32_t(p->points.count) - 1;
  record.at = p->points[p->points.count - 1];
  return true;
}

bool IsAlignmentPathClosed(const PathAlignmentRecord& record) {
  const geometry::PathPiece* p = CurrentAlignmentPiece(record);
  return p && geometry::IsClosedPiece(*p);
}

// The result borrows record.path, so the record must outlive it and not be reloaded meanwhile. The
// fields at and offset are not passed on: the layout sees only the point index.
AlignPathRecord AsAlignPathRecord(const PathAlignmentRecord& record) {
  AlignPathRecord out;
  out.path = &record.path;
  out.piece = CurrentAlignmentPiece(record) ? record.piece : -1;
  out.point = record.point;
  return out;
}

}  // namespace document
