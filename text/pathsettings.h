// The settings of text set along its flow shape's outline, as the text record keeps them: on
// which side of the outline the text sits and how far from it, where along the outline it
// starts and in which direction it runs. Attaching text to a path prepares the outline (the
// shape's first piece under the text transform, flattened, turned so that the text runs the
// way the side rules choose and rotated to start where the start option says), makes the
// record's path-text object on it and gives the frame one line as high as the text.
//
// The side rules keep the side and offset as set and choose the position mode from them: 0 and
// 1 put the text on one side or the other, 3 at the offset's distance, with the encoded
// offset 100 + offset or -offset by the side and direction. The older file version folds side
// and offset into the encoded value alone (path state 3 until it is decoded).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "text/textrecord.h"

namespace document {
class CShape;
}
namespace textengine {
class CTextLayout;
}

namespace text {

// The path-text start options (their low two bits).
enum : int16_t {
  PATHSTART_FIRST = 0,
  PATHSTART_LAST = 1,
  PATHSTART_MIDDLE = 2,
  PATHSTART_AS_PREPARED = 3,
};

// The outline a text is set along: its points (a closed outline repeats its first point at the
// end) and whether it is closed.
struct PreparedPath {
  std::vector<geometry::PointL> points;
  bool closed = false;
};

// Sets the text along the shape's outline with the settings; the record keeps the shape as its
// flow shape. False (the record without path text) when the outline cannot be prepared or the
// frame cannot be made.
bool AttachTextToPath(textengine::CTextLayout* layout, const document::CShape& shape,
                      int16_t startOption, int16_t side, int16_t offset, int16_t reversed,
                      int32_t startIndex, int16_t composeFlag, TextRecord& record);
// The shape's outline prepared for the record's settings (see above). device is the transform
// the side of an open outline is judged in (the measuring context's when null).
bool PreparePathForText(PreparedPath& out, int32_t startIndex, const document::CShape& shape,
                        int16_t startOption, TextRecord& record,
                        const geometry::AffineMatrix* device = nullptr);
// True when the outline is to be reversed. A closed outline of a path or compound shape
// (kinds 5 and 6) of non-negative area takes the forward rule, every other closed one the
// backward rule; an open one takes the backward rule when its end lies at least as far from
// the device origin as its start, else the forward rule.
bool ChoosePathTextSide(const PreparedPath& piece, int16_t shapeKind, TextRecord& record,
                        const geometry::AffineMatrix& device);
bool SetPathTextSideForward(TextRecord& record);
bool SetPathTextSideBackward(TextRecord& record);
// Reads side and offset from an encoded offset of the older version; the result is the flow
// shape's closed test for a folded offset below 100, else the offset.
int16_t DecodePathTextOffset(int16_t flip, TextRecord& record);
// Whether the polygon's signed area (the last point joined back to the first) is at least 0.
bool IsPathAreaNonNegative(const geometry::PointL* points, int32_t count);
// The frame of path text: unless keep and the record has runs, as high as twice the largest
// run size (twice the text's size without one), one line long enough for any text.
bool ResetPathTextFrame(textengine::CTextLayout* layout, int16_t keep, TextRecord& record);
// Keeps the placements of the last layout; the first after an older file's reading (text kind
// 5) also sets the start point from the outline point the start option names.
void StorePathPoints(std::vector<geometry::AffineMatrix>&& placements,
                     std::vector<uint8_t>&& angles, const geometry::PointL* outline, int32_t count,
                     TextRecord& record);
// Frees the path-text object, the placements and the angles.
void FreePathText(TextRecord& record);

}  // namespace text
