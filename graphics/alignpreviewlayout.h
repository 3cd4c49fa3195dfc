// Where the Align Symbols dialog's preview puts its three sample boxes: their starting
// places in the preview area, how each horizontal and vertical choice moves them (to the
// symbols themselves or to a page inside the area), and the alignment lines that result.
// The boxes are handed to the preview painter (graphics/alignpreview.h) to be drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/bounds.h"
#include "graphics/alignpreview.h"

namespace graphics {

class CRenderContext;

enum : int16_t {
  ALIGNLAYOUT_SYMBOLS = 0,  // "To Symbol"
  ALIGNLAYOUT_PAGE = 1,     // "To Page"
  ALIGNLAYOUT_PATH = 2,     // "To Path": a sample path, no boxes moved
};
// The choices: horizontal 1 left, 2 centre, 3 right, 4 justify; vertical 1 top, 2 middle,
// 3 bottom, 4 justify; 0 none.
enum : int16_t {
  ALIGNCHOICE_NONE = 0,
  ALIGNCHOICE_FIRST = 1,
  ALIGNCHOICE_CENTER = 2,
  ALIGNCHOICE_LAST = 3,
  ALIGNCHOICE_JUSTIFY = 4
};

struct AlignPreviewLayout {
  int16_t kind = ALIGNLAYOUT_SYMBOLS;
  geometry::BoundsL box1{};  // drawn as the star
  geometry::BoundsL box2{};  // the ellipse
  geometry::BoundsL box3{};  // the rectangle
  geometry::BoundsL frame{};
  // Kind 2's nine points; null for the others.
  std::unique_ptr<geometry::PointL[]> wave;
};

// Stores the kind and the frame, makes kind 2's wave, and places the boxes.
void InitAlignPreviewLayout(int16_t kind, const geometry::BoundsL& frame,
                            AlignPreviewLayout& layout);
// The starting places: a quarter of the area each way, box 1 near the top left, box 2 low
// in the middle, box 3 to the right at mid height.
void PlaceAlignPreviewBoxes(AlignPreviewLayout& layout);
// Moves the boxes for the choices; outX is the x of the vertical alignment line, outY the y
// of the horizontal one, each -1 for no choice.
void AlignPreviewToSymbols(int16_t horizontal, int16_t vertical, int32_t& outX, int32_t& outY,
                           AlignPreviewLayout& layout);
void AlignPreviewToPage(int16_t horizontal, int16_t vertical, int32_t& outX, int32_t& outY,
                        AlignPreviewLayout& layout);
// Places the boxes afresh, aligns them by the layout's kind and draws them with their lines.
void RenderAlignPreview(CRenderContext& ctx, int16_t horizontal, int16_t vertical,
                        AlignPreviewLayout& layout);

}  // namespace graphics
