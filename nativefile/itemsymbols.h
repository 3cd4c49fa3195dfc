// The builders of imported symbols. An element of an older drawing (a record of the record
// store) becomes a shape, bitmap or text symbol with the line, line ends and interior fill its
// attribute bytes give; the shapes of a CGM picture get their pen and fill from the picture's
// attribute state.
//
// The attribute fields of an element record, beside those elementconvert.h lists:
//   flags bit 3    the paint sub-kind: solid, gradient and image fills and the paint of a pen
//                  fill overlapping portions (fill rule 2)
//   55             shapes: the pen height (0 or less takes the pen width at 60)
//   57             shapes: the join style (low nibble) and the cap style (high nibble)
//   72             shapes: the line ends, the start's number in the high nibble and the
//                  finish's in the low nibble (0 none)
//   81             shapes: the pen's 16-bit angle value, stored as it stands
//   36             rasters: the part of the raster shown (4 x 16: its first column and row,
//                  its last column and row)
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/recordstore.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/symbolfill.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "imaging/imagedata.h"
#include "nativefile/elementconvert.h"
#include "nativefile/importedtext.h"
#include "nativefile/oldimport.h"

namespace nativefile {

enum : uint16_t {
  EREC_LINE_HEIGHT = 55,
  EREC_JOIN_CAP = 57,
  EREC_LINE_ENDS = 72,
  EREC_PEN_VALUE = 81,
  EREC_SOURCE_RECT = 36,
};
inline constexpr uint8_t ERECFLAG_PAINT_SUBKIND = 0x08;

// An element's COLORREF as an RGB colour.
graphics::ColorSpec ItemColor(uint32_t colorref);
// An element value in drawing units: v x scale, saturated to 32 bits before it is narrowed.
int32_t ScaleItemValue(double v, double scale);

// The line-end shape of a nibble of the line-ends byte (0 none).
uint16_t ItemLineEndStyle(uint8_t nibble);
// The line ends of the byte; null for 0 (and when memory runs out).
[[nodiscard]] std::unique_ptr<graphics::CShapeLineEnds> MakeItemLineEnds(uint8_t lineEnds);

// The line and the interior fill of an element; null only when memory runs out.
[[nodiscard]] std::unique_ptr<graphics::CLineFill> MakeItemLine(document::RecordAddress item,
                                                                const COldFormatImport& state);
[[nodiscard]] std::unique_ptr<graphics::CInteriorFill> MakeItemFill(document::RecordAddress item,
                                                                    const COldFormatImport& state);
// Give the symbol (which keeps a copy) that line or fill.
void SetItemLine(document::RecordAddress item, document::CSymbol& symbol,
                 const COldFormatImport& state);
void SetItemFill(document::RecordAddress item, document::CSymbol& symbol,
                 const COldFormatImport& state);

// A symbol fill's background colour, and its option 1: the colour is painted under the tiles.
void SetFillBackgroundColor(const graphics::ColorSpec& color, document::CSymbolFill& fill);
void SetFillOption(uint16_t option, bool on, document::CSymbolFill& fill);

// The text symbol of an imported text: the text layer's own when it is installed
// (importcalls.h) and the block is not kept, set where the imported block would stand, else
// one holding the block. Null when memory runs out.
[[nodiscard]] foundation::SharedRef<document::CSymbol> ImportedTextSymbol(
    const foundation::SharedRef<CImportedText>& text, bool keepBlock = false);

// The symbol of an element from exactly one of shape, image and text (the symbol shares it):
// a shape symbol with the element's line ends, line and (closed)
// fill, a bitmap symbol of the image, a text symbol of the block. A closed shape takes the
// symbol fill that the state holds (compounds of kinds 27 and 28): in place of its fill for a
// fill style below 128, else on a copy made as the second symbol, over the first one's own
// pattern or hatch; the state's symbol fill is consumed either way. 1; symbol null when
// memory runs out or nothing was given.
int16_t BuildItemSymbol(document::RecordAddress item,
                        foundation::SharedRef<document::CSymbol>& symbol, COldFormatImport& state,
                        bool closed, const foundation::SharedRef<document::CShape>& shape,
                        const foundation::SharedRef<imaging::CImageData>& image,
                        const foundation::SharedRef<CImportedText>& text,
                        foundation::SharedRef<document::CSymbol>& second);

// ---------------------------------------------------------------------------------------------
// CGM pictures

// The attribute state of a CGM picture that its shapes are given: VDC to drawing units, the
// line, edge and interior values as the picture last set them, and the colour table.
struct CgmAttributes {
  double xScale = 1.0;
  double yScale = 1.0;
  int16_t lineType = 1;
  double lineWidth = 0.0;  // VDC units
  int16_t lineColor = 1;
  int16_t lineCap = 1;
  int16_t lineJoin = 1;
  int16_t edgeType = 1;
  double edgeWidth = 0.0;
  int16_t edgeColor = 1;
  int16_t edgeVisibility = 0;
  int16_t edgeCap = 1;
  int16_t interiorStyle = 0;
  int16_t fillColor = 1;
  int16_t hatchIndex = 1;
  int16_t patternIndex = 1;
  int16_t auxiliaryColor = 0;
  // Red, green and blue of each colour index; an index outside the table is black.
  std::vector<uint32_t> colors;  // COLORREF values
  // Interpolated interiors: the kind, the reference point (mapped like a VDC point) and the
  // two colour indices.
  int16_t interpolatedKind = 0;
  geometry::PointL interpolatedReference = {0, 0};
  int16_t interpolatedColors[2] = {0, 0};
};

// The colour of an index of the table.
graphics::ColorSpec CgmColor(const CgmAttributes& cgm, int32_t index);
// A LINE TYPE or EDGE TYPE as the engine's dash style.
int16_t CgmLineStyle(int16_t type);
// The line cap and join codes as the pen's cap and join.
uint8_t CgmCapStyle(int16_t code);
uint8_t CgmJoinStyle(int16_t code);
// The built-in hatch (0 to 5) of a HATCH INDEX, or -1 for the indices of line families.
int16_t CgmBuiltInHatch(int16_t index);
// The line families of a HATCH INDEX that is no built-in hatch: one or two, each an angle in
// tenths of a degree and a spacing in drawing units, with the flag word.
std::vector<graphics::HatchEntry> CgmHatchFamilies(int16_t index);
// The built-in pattern of a PATTERN INDEX: |index| mod 31.
int32_t CgmPatternNumber(int16_t index);

// The pen of an unfilled shape (LINE TYPE 0: no line), its interior none; and the edge and
// interior of a filled one. Text symbols and pictures are left as they are.
void SetCgmLineAttributes(const CgmAttributes& cgm, document::CSymbol& symbol);
void SetCgmFillAttributes(const CgmAttributes& cgm, document::CSymbol& symbol);

}  // namespace nativefile
