// Applying the Transform dialog's sequence of steps to the selection, in place or as copies:
// the kinds of transformation a sequence needs (which the selected symbols may refuse), the
// frames of the copies that the preview outlines, the check that the copies stay near the
// page, and the apply itself, recorded as one undo step "&Undo Transformation".
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/transformsteps.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"

namespace document {
class CPage;
class CSelection;
class CViewRecord;
}  // namespace document

namespace graphics {
class CRenderContext;
}

namespace app {

// What a sequence asks of the symbols: a move, a scale (flips about the axes are scales), a
// rotation (also a flip about any other line), a skew.
enum : uint32_t {
  STEPKIND_MOVE = 1,
  STEPKIND_SCALE = 2,
  STEPKIND_ROTATE = 4,
  STEPKIND_SKEW = 8,
};
uint32_t GetTransformStepKinds(const std::vector<dialogs::TransformStep>& steps);

// The ten points of a selection's frame, in the order of the origin points: the centre, the
// corners and edge middles from top left to bottom right, the pivot.
using HandleFrame = dialogs::OriginPoints;
HandleFrame HandleFrameOfBounds(const geometry::BoundsL& bounds, geometry::PointL pivot);

// The pivot the ribbons and the Transform dialog show for a selection: the centre of its bounds,
// moved by the pivot offset of the symbol when one alone is selected. Valid only with a
// selection, in rotate mode, and when no selected symbol refuses rotating or skewing (bits 2 and
// 3 of restrictions). Kept program-wide by UpdateRibbonPivot.
struct RibbonPivot {
  geometry::PointL point = {0, 0};
  int16_t valid = 0;
};
RibbonPivot& RibbonPivotRecord();
const RibbonPivot& UpdateRibbonPivot(document::CSelection& selection, bool rotateMode,
                                     uint32_t restrictions);
// What the transform ribbons show for a tool's state: 4 in rotate mode; 2 for one selected
// polyline or polygon whose transform has no warps; else 1. available: 0 in rotate mode when
// the selection refuses rotating or skewing, else 1.
int16_t GetTransformToolMode(const document::CSelection& selection, bool rotateMode,
                             uint32_t restrictions, int16_t& available);

// Whether the rectangle of the frame's corners 1 and 8 reaches into the page grown on every
// side by its larger extent. True without a page.
bool CheckPreviewFitsPage(const HandleFrame& frame, const document::CPage* page);

// The most symbols one apply makes.
inline constexpr int64_t kMostTransformCopies = 5000;

// The messages of a refused apply.
enum : uint16_t {
  MSG_TRANSFORM_REFUSED = 28749,
  MSG_TRANSFORM_TOO_MANY = 28750,
  MSG_TRANSFORM_TOO_FAR = 28756,
  HELP_TRANSFORM_REFUSED = 17764,
  HELP_TRANSFORM_TOO_MANY = 17765,
  HELP_TRANSFORM_TOO_FAR = 20075,
};

// The transforms of copies 1 to copies: copy k is the sequence applied to copy k - 1's frame
// (copy 0 the start frame), each composed after the one before; frames gets the frame after
// each copy. The chain's base is put back afterwards.
bool ComputeCopyTransforms(dialogs::CTransformChain& chain, const HandleFrame& start,
                           int32_t copies, std::vector<geometry::TransformRecord>& transforms,
                           std::vector<HandleFrame>& frames);

// The copies whose frames the preview outlines, with whether each is emphasised: the first
// five and the last five (copy 1 and the last emphasised); the copies between are skipped.
struct PreviewFrame {
  int32_t copy = 0;
  bool emphasised = false;
};
std::vector<PreviewFrame> PreviewFrameCopies(int32_t copies);

// Draws the outline of a frame (1 to 3, 3 to 8, 8 to 6, 6 to 1) in XOR.
void DrawHandleFrameOutline(graphics::CRenderContext& ctx, const HandleFrame& frame,
                            bool emphasised);

// The apply: with copies 0 the selection is transformed in place; else copies of the
// selection, each transformed once more than the one before, go on top of the view's layer
// (in one new picture with group) and become the selection. Refused with its message, nothing
// changed: a kind the selection refuses (28749), copies that leave the page far behind
// (28756), more than 5000 new symbols (28750). 1 when applied, 0 when nothing was.
// start is the selection's frame the chain's steps refer to (its base).
int16_t ApplyTransformWithCopies(document::CViewRecord& view, dialogs::CTransformChain& chain,
                                 const HandleFrame& start, int32_t copies, bool group);

}  // namespace app
