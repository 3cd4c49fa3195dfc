// Drawing and laying out text set along a path. The text is composed on one line of its
// frame, which gives every character its advance; the characters are then placed along the
// prepared outline (text/pathtext.h) and each is drawn under its own matrix, moved off the
// outline by the side the settings chose: standing on it (its descent on the outline),
// hanging from it, on its baseline, or at a distance of a percentage of its height.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/transform.h"
#include "graphics/rendercontext.h"

namespace document {
class CShape;
}

namespace text {

class CTextBlock;
struct TextRecord;

// One drawn character of path text: where its code stands in the text.
struct PathCharCode {
  int32_t paragraph = 0;
  int32_t code = 0;
};

// The characters that path text places, in text order (adjustments, paragraph markers and
// inline objects are not placed; an adjustment widens the character before it), with their
// advances and runs. False when the frame's text cannot be read.
struct PathCharacters {
  std::vector<uint16_t> codes;
  std::vector<int32_t> advances;
  std::vector<const void*> runs;
  std::vector<PathCharCode> where;
};
bool CollectPathCharacters(CTextBlock& block, PathCharacters& out);
// Each character's distance from the outline across the path (negative above it: the top of
// its cell relative to the placement) and its cell's height, by the side the text sits on.
bool MeasurePathCharacters(graphics::CRenderContext& ctx, const TextRecord& record,
                           const PathCharacters& chars, std::vector<double>& offsets,
                           std::vector<int32_t>& heights);

// Draws the block's path text through the context (gathering bounds into the frame link's
// rectangle while measuring); the placements are kept for the editor's hit tests. Nonzero on
// success; an empty text draws nothing and succeeds.
int16_t DrawPathText(graphics::CRenderContext& ctx, CTextBlock& block, bool measuring);

// Lays the block out along its flow shape's outline under the transform (the identity when
// null) with the path settings; the result of attaching it. A block linked into a chain of
// texts is refused (false) and left as it is: only text that flows in a shape is linked.
bool LayoutTextWithTransform(int16_t startOption, int16_t side, int16_t offset, int16_t reversed,
                             int32_t startIndex, const geometry::TransformRecord* transform,
                             CTextBlock& block);
// Lays the block along the path as its flow shape (no frame region is made of the path, which
// a straight path would not give) with the path settings; when that fails the block is text
// of lines again, composed at the path's start, and the result is false. A linked block is
// refused and left as it is.
bool LayTextAlongPath(const document::CShape& path, int16_t startOption, int16_t side,
                      int16_t offset, CTextBlock& block);
// The block's flow shape under the transform (the identity when null).
bool SetTextBlockFlowShape(const document::CShape* shape,
                           const geometry::TransformRecord* transform, CTextBlock& block);

}  // namespace text
