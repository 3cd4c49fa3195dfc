// Questions about a symbol's transform that the text symbols, the Align dialog and the
// toolbox ask: how much the symbol is scaled, whether it is rotated or of a shape that only
// point editing can change, and whether the single selected symbol is an unrotated rectangle
// or ellipse that a shape tool may work on.
#pragma once

#include <cstdint>

namespace document {

class CSymbol;

// The vertical scale of the symbol's matrix (its mesh warps left out): the length of the
// image of a vertical unit. 1 for a missing symbol and for an identity transform.
double GetObjectScaleFactor(const CSymbol* symbol);
// A path or compound shape, or a matrix that rotates or skews. False for a missing symbol.
bool IsRotatedOrComplexShape(const CSymbol* symbol);
// The availability tests of the ellipse and rectangle tools (both arguments unused): exactly
// one symbol selected in the active view, neither rotated nor complex, with an ellipse
// (resp. rectangle) shape.
int16_t IsSingleUnrotatedEllipseSelected(int16_t a, int16_t b);
int16_t IsSingleUnrotatedRectSelected(int16_t a, int16_t b);

}  // namespace document
