// Symbols from traced bitmap contours: the Bitmap Trace command follows the colour boundaries
// of a bitmap symbol and hands each contour it finds (pixel points, a fill colour and a line
// colour) to TraceContourCallback, which makes it a path (straight segments, or Bezier curves
// in curve mode), maps it from the bitmap's pixels onto the symbol's place in the drawing,
// draws it at once and adds it as a shape symbol to the job's list. It keeps the window
// responsive during a long trace, lets Esc cancel it and stops it when memory or the symbol
// limit runs out.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/pointlist.h"

namespace document {

class CBitmapSymbol;
class CViewRecord;

// The job's status word.
enum : int16_t {
  TRACE_RUNNING = 0,
  TRACE_OUT_OF_MEMORY = 4096,
  TRACE_TOO_MANY_SYMBOLS = 4097,
  TRACE_CANCELLED = 4098,
};

// The most symbols one trace makes.
inline constexpr uint32_t kMostTracedSymbols = 5000;

struct CTraceJob {
  // The job is current while its view's selection names it as its owner.
  CViewRecord* view = nullptr;
  const CBitmapSymbol* bitmap = nullptr;
  int16_t noise = 0;
  int16_t status = TRACE_RUNNING;
  SymbolList symbols;
};

// The trace ribbon's line or curve switch.
bool TraceCurveMode();
void SetTraceCurveMode(bool curves);

// One contour (points null: the colours of the last symbol made). 1 to go on, 0 to stop (the
// status then says why, unless the job stopped being current).
int16_t TraceContourCallback(uint32_t fillColor, uint32_t lineColor, int32_t count,
                             const geometry::PointL* points, CTraceJob& job);
// Drops a contour no bigger than the noise (count set to 0), keeps short ones, and thins the
// others.
void FilterTraceContour(geometry::PointList& points, int16_t noise);
// The matrix from the bitmap's source pixels onto its bounds in the drawing; false (identity)
// when the source rectangle has no width or height.
bool TraceToDocumentMatrix(const CBitmapSymbol& bitmap, geometry::AffineMatrix& out);

}  // namespace document
