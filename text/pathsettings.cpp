/*
 * Readies an outline for text and keeps the path settings of a text record in step with it.
 * AttachTextToPath drives the work: it stores the settings, has PreparePathForText copy, transform
 * and orient the outline's points, builds the placement object from them and recomposes the frame.
 * The side rules run inside that preparation and read side, offset and direction from the record,
 * so those must be stored first. A failed attach frees the path object but leaves the new settings
 * in the record.
 */
#include "text/pathsettings.h"

#include <algorithm>
#include <cmath>

#include "document/rectshape.h"
#include "document/shape.h"
#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/pointlist.h"
#include "graphics/rendercontext.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathcaret.h"
#include "textengine/engineresult.h"
#include "textengine/layoutobject.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace text {

using geometry::PointL;

namespace {

constexpr int16_t kOffsetMode = 3;
constexpr int16_t kOffsetBase = 100;
constexpr int16_t kOlderEncoding = 3;

// The distance from the origin the side of an open outline is judged by: the larger
// coordinate's magnitude plus 7/16 of the smaller's (half less a sixteenth).
double OriginDistance(double x, double y) {
  const double a = std::fabs(x), b = std::fabs(y);
  const double big = std::max(a, b), small = std::min(a, b);
  return big + small / 2 - small / 16;
}

bool FlowShapeClosed(const TextRecord& record) {
  return record.flowShape && record.flowShape->IsClosedFigure();
}

// Both side rules but for the decoding, the path state and the result.
void ApplySideRule(TextRecord& r) {
  const bool reversed = r.pathReversed != 0;
  const int16_t offset = r.pathOffset;
  // Direction swaps the two encodings: an offset of 20 on side 0 is written as -20, or as 120 when
  // reversed, and on side 1 the other way round. Without an offset the encoded value stays as it
  // was, and reversed text keeps its mode too.
  switch (r.pathSide) {
    case 0:
      if (!reversed) r.pathPositionMode = 1;
      if (offset != 0) {
        r.pathPositionMode = kOffsetMode;
        r.encodedPathOffset = reversed ? int16_t(offset + kOffsetBase) : int16_t(-offset);
      }
      break;
    case 1:
      if (!reversed) r.pathPositionMode = 0;
      if (offset != 0) {
        r.pathPositionMode = kOffsetMode;
        r.encodedPathOffset = reversed ? int16_t(-offset) : int16_t(offset + kOffsetBase);
      }
      break;
    default:
      r.encodedPathOffset = offset;
      break;
  }
}

void Reverse(PreparedPath& p) {
  std::reverse(p.points.begin(), p.points.end());
}

// A closed outline rewritten to start at point o (its last point repeating the new first).
void RotateAt(PreparedPath& p, int32_t o) {
  // Open outlines, point 0 and indexes out of range are left alone, so callers can pass whatever
  // their arithmetic gives.
  if (!p.closed || o <= 0 || size_t(o) >= p.points.size()) return;
  geometry::PointList list;
  if (!geometry::CPointList::Append(list, p.points.data(), int32_t(p.points.size()))) return;
  geometry::RotateClosedPointList(list, o);
  p.points.assign(list.begin(), list.end());
}

}  // namespace

bool IsPathAreaNonNegative(const PointL* points, int32_t count) {
  double sum = 0;
  // Sums twice the signed area, joining the last point to the first. The square (0,0), (10,0),
  // (10,10), (0,10) gives 200 and passes; the same corners in reverse give -200. A null or empty
  // list counts as non-negative.
  for (int32_t i = 0; points && i < count; ++i) {
    const PointL& a = points[i];
    const PointL& b = points[(i + 1) % count];
    sum += double(a.x) * b.y - double(a.y) * b.x;
  }
  return 0.5 * sum >= 0;
}

int16_t DecodePathTextOffset(int16_t flip, TextRecord& r) {
  const int16_t e = r.encodedPathOffset;
  const bool reversed = r.pathReversed != 0;
  const bool closed = FlowShapeClosed(r);
  const bool sameWay = (flip && reversed) || (!flip && !reversed);
  // The writer of the older version folds side 0 into e = offset + 100 and side 1 into
  // e = -offset, whichever way the text runs: an offset decodes to the side it was written
  // from. Only an encoded 0 (no offset, the mode placed the text) takes the side from the
  // shape and the direction.
  int16_t result;
  if (e < 0) {
    r.pathOffset = int16_t(-e);
    r.pathSide = 1;
    result = closed ? 1 : 0;
  } else if (e < kOffsetBase) {
    r.pathOffset = int16_t(-e);
    // For an encoded 0 on a closed shape, side 1 is taken unless flip is 0 and the text is
    // reversed, which gives side 0. On an open shape side 0 needs flip and reversed to agree.
    if (closed) {
      r.pathSide = 1;
      if (!flip && (reversed != (r.pathOffset != 0))) r.pathSide = 0;
    } else {
      r.pathSide = sameWay ? 0 : 1;
    }
    result = closed ? 1 : 0;
  } else {
    r.pathOffset = int16_t(e - kOffsetBase);
    r.pathSide = 0;
    result = int16_t(e - kOffsetBase);
  }
  // Turned only now, because the side above was chosen from the old direction.
  if (flip) r.pathReversed = int16_t(!reversed);
  return result;
}

// True tells PreparePathForText to reverse the points. The older encoding must be decoded before
// pathState is overwritten; that decoding also flips pathReversed, so a text stored with 0 ends at
// 1 and returns false.
bool SetPathTextSideForward(TextRecord& r) {
  if (r.pathState == kOlderEncoding) DecodePathTextOffset(1, r);
  ApplySideRule(r);
  r.pathState = 1;
  return r.pathReversed == 0;
}

bool SetPathTextSideBackward(TextRecord& r) {
  if (r.pathState == kOlderEncoding) DecodePathTextOffset(0, r);
  ApplySideRule(r);
  r.pathState = 2;
  return r.pathReversed != 0;
}

bool ChoosePathTextSide(const PreparedPath& piece, int16_t shapeKind, TextRecord& r,
                        const geometry::AffineMatrix& device) {
  if (piece.points.empty()) return SetPathTextSideBackward(r);
  if (piece.closed) {
    int32_t n = int32_t(piece.points.size());
    if (n > 1 && piece.points.front().x == piece.points.back().x &&
        piece.points.front().y == piece.points.back().y)
      --n;
    if ((shapeKind == document::SHAPE_PATH || shapeKind == document::SHAPE_COMPOUND) &&
        IsPathAreaNonNegative(piece.points.data(), n))
      return SetPathTextSideForward(r);
    return SetPathTextSideBackward(r);
  }
  const auto distance = [&](const PointL& p) {
    const double x = p.x * device.m11 + p.y * device.m21 + device.dx;
    const double y = p.x * device.m12 + p.y * device.m22 + device.dy;
    return OriginDistance(x, y);
  };
  // Text not marked reversed runs from the end nearer the device origin: under an identity matrix,
  // (0,0) to (100,0) goes backward and keeps its order, while (100,0) to (0,0) goes forward and is
  // turned round. A tie goes backward.
  if (distance(piece.points.back()) >= distance(piece.points.front()))
    return SetPathTextSideBackward(r);
  return SetPathTextSideForward(r);
}

bool PreparePathForText(PreparedPath& out, int32_t s, const document::CShape& shape,
                        int16_t startOption, TextRecord& r, const geometry::AffineMatrix* device) {
  out = PreparedPath{};
  geometry::Path outline;
  if (!GetShapeOutline(shape, outline) || !outline.piece(0)) return false;
  const geometry::PathPiece& first = *outline.piece(0);
  if (first.points.count == 0) return false;
  out.closed = geometry::IsClosedPiece(first);
  if (!foundation::TryAllocate([&] {
        out.points.assign(first.points.begin(), first.points.end());
        // A closed list must repeat its first point at the end: the index arithmetic below counts
        // on n being one more than the corners.
        if (out.closed && (out.points.front().x != out.points.back().x ||
                           out.points.front().y != out.points.back().y))
          out.points.push_back(out.points.front());
      }))
    return false;
  if (!geometry::IsIdentityMatrix(r.textTransform.matrix))
    geometry::TransformPoints(out.points.data(), uint16_t(out.points.size()),
                              r.textTransform.matrix);
  // Noted before the side is chosen, since that overwrites pathState. StorePathPoints acts on this
  // kind later.
  if (r.pathState == kOlderEncoding) r.kind = TEXTKIND_PATH_RESTART;
  geometry::AffineMatrix judged = geometry::kIdentityMatrix;
  if (device) {
    judged = *device;
  } else {
    textengine::CMeasureContext measure;
    if (measure.Get()) judged = measure.Get()->Transform().ObjectToDevice();
  }
  const bool reverse = ChoosePathTextSide(out, shape.ShapeType(), r, judged);
  const int32_t n = int32_t(out.points.size());
  int32_t o = 0;
  // On a closed outline s names the stretch from point s to s + 1. Take corners P0 to P3, so n is
  // 5, and s = 1. First starts with that stretch: at P1, or when reversed at index 5 - 1 - 1 - 1 =
  // 2 of the turned list, which is P2. Last ends with it: the start is P2, or P1 when reversed.
  switch (startOption & 3) {
    case PATHSTART_FIRST:
      if (reverse) {
        Reverse(out);
        o = n - s - 1;
        o = o == 0 ? n - 1 : o - 1;
      } else {
        o = s;
      }
      RotateAt(out, o);
      break;
    case PATHSTART_LAST:
      if (reverse) {
        Reverse(out);
        o = s == 0 ? 1 : n - s - 1;
      } else {
        o = s == n - 2 ? 0 : s + 1;
      }
      RotateAt(out, o);
      break;
    case PATHSTART_MIDDLE: {
      const int32_t h = n / 2, c = (n + 1) / 2;
      o = s < c ? s + h : s - c;
      // Rotated before reversing, because turning the list round keeps its middle point in place:
      // with n 5 and s 1, o is 3 and P1 lands at index 2 either way.
      RotateAt(out, o);
      if (reverse) Reverse(out);
      break;
    }
    default:
      break;
  }
  // An s of -1 makes the first prepared point the start. During an attach pathText is still null
  // here, so AttachTextToPath passes the start on itself.
  if (s == -1) {
    r.pathStart = out.points.front();
    if (r.pathText) SetTextPathStart(r.pathStart, *r.pathText);
  }
  return true;
}

bool ResetPathTextFrame(textengine::CTextLayout* layout, int16_t keep, TextRecord& r) {
  if (!r.frameLink || !r.frameLink->descriptor) return false;
  geometry::BoundsL rect = r.frameLink->descriptor->rect;
  // The height is kept only on request and when the text has runs; otherwise the frame gets twice
  // the tallest font: 24 under a top of 10 gives a bottom of 58.
  if (!(keep && r.runs)) {
    int32_t largest = 0;
    if (r.runs) {
      for (size_t i = 0; i < r.runs->Count(); ++i) {
        const textengine::CTextRun* run = r.runs->At(i);
        if (run && run->m_font) largest = std::max(largest, run->m_font->height);
      }
    }
    if (largest <= 0 && r.font) largest = r.font->height;
    if (largest > 0) rect.bottom = geometry::ClampToLong(int64_t(rect.top) + 2 * int64_t(largest));
  }
  // One line as long as any text: the characters are placed along the path, not in lines.
  rect.right = geometry::ClampToLong(int64_t(rect.left) + kUnboundedFrameWidth);
  if (rect.bottom <= rect.top) rect.bottom = geometry::ClampToLong(int64_t(rect.top) + 100);
  textengine::CTextMeasureScope scope(layout);
  document::CRectShape frameShape(rect, 0);
  geometry::Path path;
  if (!GetShapeOutline(frameShape, path) ||
      !SetFrameRegionFromPath(layout, path, nullptr, 1, *r.frameLink))
    return false;
  textengine::TextFrame* frame = LinkFrame(layout, *r.frameLink);
  textengine::FrameChange* changes = nullptr;
  return frame &&
         textengine::RecomposeFrame(layout->Context(), frame, &changes) == textengine::ENGINE_OK;
}

bool AttachTextToPath(textengine::CTextLayout* layout, const document::CShape& shape,
                      int16_t startOption, int16_t side, int16_t offset, int16_t reversed,
                      int32_t startIndex, int16_t composeFlag, TextRecord& r) {
  // With pathState still at the older encoding, this value is decoded during the preparation and
  // replaces the pathOffset and pathSide stored here.
  r.encodedPathOffset = offset;
  r.pathOffset = offset;
  r.pathStartIndex = startIndex;
  r.pathReversed = reversed;
  r.pathStartOption = startOption;
  r.pathSide = side;
  r.pathPositionMode = side;
  FreePathText(r);
  PreparedPath prepared;
  if (!PreparePathForText(prepared, startIndex, shape, startOption, r)) return false;
  r.pathText = foundation::TryNew<PathTextObject>();
  const uint16_t mode =
      uint16_t((startOption & 3) == PATHSTART_AS_PREPARED ? PATHPLACE_FROM_START : startOption & 3);
  if (!r.pathText ||
      !InitPathTextObject(*r.pathText, prepared.points.data(), int32_t(prepared.points.size()),
                          geometry::PIECE_POLYLINE, prepared.closed,
                          uint16_t(mode | PATHORIENT_ROTATED)) ||
      !BuildPathPlacement(nullptr, *r.pathText)) {
    FreePathText(r);
    return false;
  }
  if (r.pathStart.x != kNoPathStart || r.pathStart.y != kNoPathStart)
    SetTextPathStart(r.pathStart, *r.pathText);
  if (!ResetPathTextFrame(layout, composeFlag, r)) {
    FreePathText(r);
    return false;
  }
  r.flowShape.Share(&shape);
  // The selection of the text is highlighted along the path.
  if (layout) layout->m_pathSelection = &InvertPathSelection;
  return true;
}

void StorePathPoints(std::vector<geometry::AffineMatrix>&& placements,
                     std::vector<uint8_t>&& angles, const PointL* outline, int32_t count,
                     TextRecord& r) {
  // A restart is looked at only when no placements are stored, as after FreePathText. With 7
  // outline points the start becomes point 6 for last, 3 for middle and 0 otherwise, and the kind
  // then goes back to ordinary so that it happens once.
  if (!r.pathPoints.empty()) {
    r.pathPoints.clear();
  } else if (r.pathText && r.kind == TEXTKIND_PATH_RESTART && outline && count > 0) {
    int32_t index = 0;
    switch (r.pathStartOption & 3) {
      case PATHSTART_LAST:
        index = count - 1;
        break;
      case PATHSTART_MIDDLE:
        index = count / 2;
        break;
      default:
        break;
    }
    // The start point is the outline point the option names.
    r.pathStart = outline[index];
    SetTextPathStart(r.pathStart, *r.pathText);
    r.kind = TEXTKIND_ORDINARY;
  }
  r.pathPoints = std::move(placements);
  // Stops at 32767 while the vector keeps every matrix, so the count can be the smaller.
  r.pathPointCount = int16_t(std::min<size_t>(r.pathPoints.size(), INT16_MAX));
  r.pathAngles = std::move(angles);
}

void FreePathText(TextRecord& r) {
  // Drops what was computed but not the settings or the flow shape, from which the text can be
  // attached again.
  r.pathText.reset();
  r.pathPoints.clear();
  r.pathAngles.clear();
  r.pathPointCount = 0;
}

}  // namespace text
