// The Reduce Points dialog's fitting: the tolerance its slider gives (from 25 % of the
// smaller side of the source symbol's bounds at position 0, falling toward "More points"),
// taken into the symbol's own coordinates; the base's shape fitted within it as the working
// symbol's shape, always from the base so that no fit depends on the one before; and the
// point counts the dialog shows.
#pragma once

#include <cstdint>

#include "document/symbol.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "win/windows.h"

namespace dialogs {

enum : uint16_t {
  REDUCE_CURRENT_COUNT = 10,
  REDUCE_ADJUSTED_COUNT = 11,
  REDUCE_SLIDER = 12,
};
// The slider's position (the library's value message).
inline constexpr UINT kSliderGetValue = WM_USER + 651;

// 25.2525 / (slider + 1.0101) x (the smaller of width and height) x 0.01, truncated; 0 for
// bounds without width or height.
int32_t ReducePointsTolerance(const geometry::BoundsL& bounds, int32_t slider);
// The tolerance as a vector (t, t) mapped back through the linear part of the symbol's
// matrix: the larger of its two components.
int32_t ToleranceInSymbolSpace(int32_t tolerance, const geometry::AffineMatrix& matrix);

// The point count of the shape a shape symbol holds; 0 for any other symbol.
uint16_t GetSymbolPointCount(const document::CSymbol* symbol);

// Fits the base's shape within the slider's tolerance (taken from the source's bounds and
// matrix) and makes the fitted copy the working symbol's shape; the base keeps its own. A path
// is fitted; a compound gets copies of its path members (in nested compounds too) fitted, the
// walk sharing the rest once a fit fails; other shapes are left as they are. False when a
// shape symbol is missing or a fit failed.
bool ReduceSymbolPoints(const document::CSymbol& source, const document::CSymbol& base,
                        document::CSymbol& working, int32_t slider);

// The working symbol's count into control 11 and, with showCurrent, the base's into 10.
void ShowPointCounts(HWND dialog, bool showCurrent, const document::CSymbol& base,
                     const document::CSymbol& working);

}  // namespace dialogs
