// Text set along a path: the path-text object that a text record holds while its characters
// follow the outline of its flow shape instead of standing in lines. The outline is kept as a
// polyline with the length of every segment; the characters' advances are handed over after
// each composition, and one matrix per character is produced that translates the character
// to its place on the path and turns it to follow the path.
//
// Placement modes (bits 0-1 of the flags): from the path's start, back from its end, centred
// on its middle, or spread over the whole path. Orientation (bits 4-5): upright, rotated
// along the path, skewed along it (the baseline follows, vertical strokes stay upright) or
// skewed across it (vertical strokes lean, the baseline stays level). A character keeps its
// advance as the chord from its start to its end point on the path.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/pathpiece.h"

namespace text {

enum : uint16_t {
  PATHPLACE_FROM_START = 0,
  PATHPLACE_FROM_END = 1,
  PATHPLACE_CENTRED = 2,
  PATHPLACE_SPREAD = 3,
  PATHPLACE_MODE_MASK = 0x0003,
  PATHORIENT_UPRIGHT = 0x0000,
  PATHORIENT_ROTATED = 0x0010,
  PATHORIENT_SKEW_ALONG = 0x0020,
  PATHORIENT_SKEW_ACROSS = 0x0030,
  PATHORIENT_MASK = 0x0030,
};

// The most characters a placement array the object makes itself may hold.
inline constexpr int32_t kMaxPathCharacters = 1364;

struct PathTextObject {
  // The path as the outline gave it (kind 4: the points are a polyline already), and its
  // flattened points.
  uint16_t kind = geometry::PIECE_POLYLINE;
  bool closed = false;
  std::vector<geometry::PointL> source;
  std::vector<geometry::PointL> points;
  // 1 once BuildPathPlacement succeeded.
  int16_t prepared = 0;
  std::vector<int32_t> advances;
  // One length per segment (points - 1) and their sum.
  std::vector<double> segmentLengths;
  double totalLength = 0;
  // From the start segment's first point to where placement starts.
  double positionInSegment = 0;
  // Centred: from the start of the middle character to the middle of the text.
  int32_t centringOffset = 0;
  // Spread: between character starts.
  double spreadStep = 0;
  int32_t segmentIndex = 0;
  int32_t startCharacter = 0;
  uint16_t flags = 0;
  // The baseline's distance from the path, perpendicular to it.
  int32_t baselineOffset = 0;
  int64_t totalAdvance = 0;
  geometry::PointL startPoint{0x7FFFFFFF, 0x7FFFFFFF};
  int16_t startPointSet = 0;
  // The matrices of the last placement, kept for hit tests of the editor.
  std::vector<geometry::AffineMatrix> placements;
};

// A new object on a path piece's points (kind 4 for a polyline) with the flags; null when
// memory runs out.
bool InitPathTextObject(PathTextObject& object, const geometry::PointL* points, int32_t count,
                        uint16_t kind, bool closed, uint16_t flags);
// Flattens the path when it is not a polyline, transforms it unless the transform is null or
// the identity, measures its segments and finds where placement starts. 0 (not prepared) for
// a path of fewer than two points or when memory runs out.
int16_t BuildPathPlacement(const geometry::AffineMatrix* transform, PathTextObject& object);
// Keeps the characters' advances and what follows from them: the start character and the
// centring offset, the spread step (the path's length over the count with fit, else between
// the middles of the first and last character). 0 when they cannot be kept.
int16_t SetPathTextAdvances(const int32_t* advances, int32_t count, bool fit,
                            PathTextObject& object);
// The user's start point: placement starts in the segment that passes nearest to it (the
// smallest detour; ties keep the earlier segment), at the point's distance from that
// segment's first point. The open point (0x7FFFFFFF, 0x7FFFFFFF) takes the start point off.
int16_t SetTextPathStart(geometry::PointL point, PathTextObject& object);
// One matrix per character into given (room for every character), or into the object's own
// placements when given is null (refused beyond kMaxPathCharacters). Null when the object is
// not prepared, the count is refused or memory runs out.
geometry::AffineMatrix* PlaceTextOnPath(geometry::AffineMatrix* given, PathTextObject& object);
// The three walks: from the path's start (or the start point, or the middle), back from the
// end, and spread. count matrices from index first.
void PlaceCharsForward(geometry::AffineMatrix* matrices, int32_t first, int32_t count,
                       PathTextObject& object);
void PlaceCharsBackward(geometry::AffineMatrix* matrices, int32_t count, PathTextObject& object);
void PlaceCharsSpread(geometry::AffineMatrix* matrices, int32_t count, PathTextObject& object);
// The point at a straight-line distance from a point, further along (back along) the path
// from the segment given, which moves on with the walk. A distance of 0 or less walks 100
// units; past the path's end the last segment is extended.
void WalkPathForward(geometry::PointD& out, geometry::PointD from, int32_t& segment,
                     double distance, const PathTextObject& object);
void WalkPathBackward(geometry::PointD& out, geometry::PointD from, int32_t& segment,
                      double distance, const PathTextObject& object);
// The point at an arc length along the path (past the end, on the last segment extended);
// segment receives the segment it lies in.
void PointAtPathDistance(geometry::PointD& out, int32_t& segment, double distance,
                         const PathTextObject& object);
// Turns the character's matrix to follow the chord from start to end by the orientation and
// moves it by the baseline offset perpendicular to the chord.
void OrientCharOnPath(geometry::AffineMatrix& matrix, geometry::PointD start, geometry::PointD end,
                      const PathTextObject& object);
// The octagonal distance: the larger coordinate difference plus half the smaller.
double ApproxDistance(geometry::PointD a, geometry::PointD b);

}  // namespace text
