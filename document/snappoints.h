// Snap points: while the user drags, the view offers points taken from the selected symbols
// (bounds corners, centres, the pivot, the vertices and end points of shapes, the midpoints
// of their segments and their Bezier control points), in page coordinates, as marks of kind 4
// of the selection's mark list. The view collects them by walking the selection with
// CollectSnapPoints under the options of the snap state.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/selection.h"
#include "document/undohistory.h"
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

// Where the view's snap points go: the list its document keeps and saves, or, for a view
// without one, the marks of its selection.
graphics::CMarkList& SnapPointList(CViewRecord& view);
// A step of ForEachSelected: adds the snap points of one selected symbol to the view's snap
// point list. 1.
int16_t CollectSnapPoints(CViewRecord& view, const CSymbol* symbol);
// Adds a mark of kind 4 at the point unless a valid mark stands exactly there; 1 when added.
// The document's list is then shown (its marks drawn with the view's overlays); the selection's
// marks are drawn at once.
int16_t AddSnapPoint(geometry::PointL point, CViewRecord& view);
// Whether the view's snap point list holds a snap point.
bool HasSnapPoints(const CViewRecord& view);

// The undo step of a change of a document's snap point list: it holds the marks the list had
// before (the list outlives it: both belong to the document), and undoing and redoing exchange
// them with the list's; the snap state's listeners are told.
class CUndoSnapPoints : public CUndoRecord {
 public:
  // The list as it is now, to be put back.
  CUndoSnapPoints(graphics::CMarkList& list, uint16_t name);
  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  uint32_t GetSize() const override;
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;
  // Whether the list holds the marks this record holds.
  bool Matches() const;

 private:
  int16_t Exchange();
  graphics::CMarkList* m_list;
  std::vector<geometry::PointL> m_points;
  std::vector<uint16_t> m_kinds;
};

}  // namespace document
