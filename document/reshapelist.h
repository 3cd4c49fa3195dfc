// The edit list of point reshaping: one entry per shape being reshaped, each shape already
// moved into page coordinates by its symbol's transform (and turned into a path where the
// transform or the editing needs one), so that the points the user sees and drags are the
// points stored. Members of a compound shape enter as their own entries and their open
// outlines are joined into one path. The undo record of a reshape step swaps the shape being
// edited, with the tool's selected point and range, in and out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/pathshape.h"
#include "document/shape.h"
#include "document/undohistory.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/path.h"
#include "geometry/transform.h"

namespace document {

class CCompoundShape;
struct ReshapeEditState;

struct ReshapeEntry {
  ReshapeEditState* owner = nullptr;
  foundation::SharedRef<CShape> shape;
  // Cleared whenever the entry receives a different shape.
  int16_t changed = 0;
};

// The bits of ReshapeEditState::flags.
enum : uint16_t {
  RESHAPEFLAG_PATHS = 0x0001,  // survives only while every entry added is (or became) a path
};

struct ReshapeEditState {
  uint16_t flags = 0;
  // Set when a shape had to become a path, or an entry received another shape.
  int16_t modified = 0;
  std::vector<std::unique_ptr<ReshapeEntry>> entries;
  // The shape being edited, and the tool's selected point and selection with it.
  foundation::SharedRef<CShape> currentShape;
  int16_t currentPoint = 0;
  int32_t currentRange = 0;
  // Curve Reshape: straight segments of every shape that enters become curves.
  int16_t curveMode = 0;
  // The closed flag of the compound whose members are being joined.
  int16_t closed = 0;
};

// Sets the owner, clears changed and takes a reference on the shape; a closed path gets its
// explicit closing node. False when that node could not be made (the entry still holds the
// shape).
[[nodiscard]] bool InitReshapeEntry(ReshapeEditState* owner, CShape* shape, ReshapeEntry& entry);

// Adds a symbol's shape under the symbol's transform (see reshapelist.cpp). False when memory
// ran out for an entry or a conversion; the entries added before stay.
[[nodiscard]] bool AddShapeToReshapeList(ReshapeEditState& state, int16_t forcePath,
                                         const geometry::TransformRecord& transform,
                                         const CShape* shape);
// Every member of the compound (text members through their curves), then their open
// outlines joined into one path.
[[nodiscard]] bool AddCompoundMembers(const CCompoundShape& compound, int16_t forcePath,
                                      ReshapeEditState& state);
// Concatenates the open shapes of the entries from index start on into the first of them (a
// path copy); closed shapes stay entries of their own. A join point shared by two outlines
// is kept once. With closed, the joined path is closed. joined is set when anything was
// appended. False when a shape gives no path or memory runs out.
[[nodiscard]] bool JoinEntryPaths(ReshapeEditState& state, size_t start, int16_t closed,
                                  int16_t& joined);
// JoinEntryPaths over the whole list with the state's closed flag; 1 when anything was
// appended.
int16_t JoinReshapeEntries(ReshapeEditState& state);
// Every entry that is not a path receives its path form. False at the first shape that gives
// none (the walk stops there).
[[nodiscard]] bool ConvertEntriesToPaths(ReshapeEditState& state);
// Stores the shape in the entry (a different one clears changed and sets the owner's
// modified) and makes a closed path's closing node explicit; false when that node could not
// be made.
bool SetEntryShape(CShape* shape, ReshapeEntry& entry);
// The entry that holds the current shape receives the shape, which becomes current with the
// point and range.
void SetCurrentShape(CShape* shape, int16_t point, int32_t range, ReshapeEditState& state);
// A path copy of the current shape (null without one or without memory), and the current
// point and range.
[[nodiscard]] CShape* SnapshotCurrentShape(int16_t& point, int32_t& range,
                                           const ReshapeEditState& state);
// Re-shapes a path under a transform with mesh warps: its flattened outline mapped through
// the transform, repeated points removed and Bezier curves fitted to the result; when no fit
// can be made the mapped points stay as a polyline. False (the path unchanged) when the
// outline cannot be mapped.
[[nodiscard]] bool ApplyNonlinearToPathShape(const geometry::TransformRecord& transform,
                                             CPathShape& path);

// A path shape (one piece) or a compound of path shape symbols built from curve data; null
// when there is nothing to build or memory runs out.
[[nodiscard]] CShape* BuildCurveShape(const geometry::Path& curves);
// Symbols of type 1 holding path shapes (one piece) or a compound of them, built from curve
// data; null when there is nothing to build or memory runs out.
[[nodiscard]] CSymbol* BuildCurveSymbols(const geometry::Path& curves);

// The view whose reshape display the undo record refreshes around its swap.
class CReshapeDisplay {
 public:
  virtual ~CReshapeDisplay() = default;
  virtual void RedisplayReshape(int32_t value) = 0;
};

class CReshapeUndoRecord : public CUndoRecord {
 public:
  // Captures the state's current shape (a path copy), point and range; Valid() is false when
  // the copy could not be made.
  CReshapeUndoRecord(CReshapeDisplay* view, int32_t value, ReshapeEditState* state,
                     uint16_t nameId = UNDO_RESHAPE);
  CReshapeUndoRecord(const CReshapeUndoRecord& other) = default;

  [[nodiscard]] std::unique_ptr<CUndoRecord> Clone() const override;
  // 92 and eight bytes per point of the saved shape.
  uint32_t GetSize() const override;
  int16_t Redo(CSelection* selection) override;
  int16_t Undo(CSelection* selection) override;
  bool Valid() const { return static_cast<bool>(savedShape); }

  CReshapeDisplay* view = nullptr;
  int32_t value = 0;
  ReshapeEditState* state = nullptr;
  foundation::SharedRef<CShape> savedShape;
  int16_t savedPoint = 0;
  int32_t savedRange = 0;
  // Up to two of the tool's 16-bit variables and one of its points, exchanged with their
  // saved values (null pointers: none).
  int16_t* external[2] = {nullptr, nullptr};
  int16_t externalSaved[2] = {0, 0};
  geometry::PointL* externalPoint = nullptr;
  geometry::PointL externalPointSaved = {0, 0};
  // Selected again after the swap (null: none).
  const CSymbol* symbol = nullptr;
};

// The swap of undo and redo: the record's saved shape, point and range become current and
// the current ones are saved in their place. 0 when the current shape could not be copied
// (nothing changes then).
int16_t SwapReshapeState(CReshapeUndoRecord& record, CSelection* selection);
// How deep swaps are nested now, and the deepest they were.
int16_t ReshapeSwapDepth();
int16_t ReshapeSwapMaxDepth();

}  // namespace document
