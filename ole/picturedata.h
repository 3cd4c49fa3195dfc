// Picture data of embedded-object symbols made from metafile pictures: the size a
// METAFILEPICT suggests, the metafile picture data of a clipboard or file block, and the
// picture sources of other subsystems (a metafile and its rectangle) made into pictures,
// symbols and fitted drawings.
#pragma once

#include <cstdint>

#include "document/metafiledata.h"
#include "document/olesymbol.h"
#include "document/pictureitem.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "win/metafile.h"
#include "win/windows.h"

namespace graphics {
class CRenderContext;
}

namespace ole {

// Picture data that is a list of typed values: the drawing stream's placeholder of an item
// written as tokens, passed through unchanged.
using CValuePictureData = document::CPictureTokens;

// The picture's rectangle in 1/25400 inch (left and top 0) from a METAFILEPICT's mapping mode
// and extents: the two scalable modes with positive extents take them in 0.01 mm; negative
// extents only suggest a shape, whose larger side is then one inch; any other mode or a zero
// extent is one inch square.
geometry::BoundsL MetafilePictureBounds(int16_t mappingMode, int16_t xExtent, int16_t yExtent);

// The metafile picture data of a METAFILEPICT block (its own copy of the metafile), sized by
// MetafilePictureBounds; null when the block is short, holds no metafile or memory runs out.
[[nodiscard]] document::CMetafileData* MetafileDataFromPict(HGLOBAL pict);

// A picture that another subsystem keeps: a metafile and its rectangle, and the symbol made
// of it.
struct PictureSource {
  HMETAFILE metafile = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  foundation::SharedRef<document::CSymbol> symbol;
};

// The source's metafile as picture data: MM_ANISOTROPIC, extents right - left + 1 and
// bottom - top + 1 in 16 bits; null without a metafile or memory.
[[nodiscard]] document::CMetafileData* MetafileFromSource(const PictureSource& source);
// Releases the symbol the source held and makes a new one over MetafileFromSource; null
// when the source has no picture.
const document::CSymbol* MakeSourceSymbol(PictureSource& source);
// The matrix that draws a picture of the bounds into the target, scaled alike on both axes:
// a picture wider than tall fills the target's width and is centred vertically, any other
// fills its height and is centred horizontally. A size of 0 counts as 1.
geometry::AffineMatrix FitPictureMatrix(const geometry::BoundsL& picture,
                                        const geometry::BoundsL& target);
// Draws the source's picture fitted into the target; 1 when it drew (or had nothing to draw).
int16_t DrawSourceFitted(const PictureSource& source, graphics::CRenderContext& ctx,
                         const geometry::BoundsL& target);

}  // namespace ole
