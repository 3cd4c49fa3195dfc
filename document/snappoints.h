// Snap points: while the user drags, the view offers points taken from the selected symbols
// (bounds corners, centres, the pivot, the vertices and end points of shapes, the midpoints
// of their segments and their Bezier control points), in page coordinates, as marks of kind 4
// of the selection's mark list. The view collects them by walking the selection with
// CollectSnapPoints under the options of the snap state.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "foundation/statecontext.h"
#include "geometry/bounds.h"

namespace graphics {
class CRenderContext;
}

namespace document {

class CViewRecord;
class CShape;

// The kind of the marks of snap points.
inline constexpr uint16_t kSnapPointMark = 4;

// The application's snap options (the snap options dialog sets them).
class CSnapState : public foundation::CStateContext {
 public:
  int16_t snapVertices = 0;
  int16_t snapEndPoints = 0;
  int16_t snapMidPoints = 0;
  int16_t snapControlPoints = 0;
  int16_t snapBounds = 0;
  int16_t snapCenter = 0;
  int16_t snapPivot = 0;
  // Bit 0: the listeners are to be told at the next added point.
  uint8_t pending = 0;
  // Bit 0: snap points may be added to the selection (Add Snap Points); set again whenever
  // they are cleared.
  uint16_t flags = kSnapAddAllowed;
  inline static constexpr uint16_t kSnapAddAllowed = 0x0001;
};
CSnapState& GetSnapState();

// A step of ForEachSelected: adds the snap points of one selected symbol to the view's
// selection marks. 1.
int16_t CollectSnapPoints(CViewRecord& view, const CSymbol* symbol);
// Adds a mark of kind 4 at the point unless a valid mark stands exactly there; 1 when added.
int16_t AddSnapPoint(geometry::PointL point, CViewRecord& view);
// Whether the view's selection marks hold a snap point.
bool HasSnapPoints(const CViewRecord& view);

}  // namespace document
