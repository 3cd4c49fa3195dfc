// Path collections: the pieces of several shapes gathered into groups, so that they can
// be used as one compound area (a clip, or one compound shape). Groups nest while clip
// groups are open; each group becomes one flattened piece when the collection is
// consumed. Every piece entry owns a copy of its piece and of its optional matrix.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/flatten.h"
#include "geometry/matrix.h"
#include "geometry/path.h"

namespace graphics {

enum : uint16_t {
  PATHCOLL_AREAS = 0x0001,          // every group closed when flattened; DrawPieces fills it
  PATHCOLL_CLOSED_GROUPS = 0x0002,  // each closed piece added becomes a group of its own
  PATHCOLL_DEVICE_CLIP = 0x0004,    // a clip the device refuses is not done in software
};

struct PathPieceEntry {
  geometry::PathPiece piece;
  std::unique_ptr<geometry::AffineMatrix> matrix;  // applied when the group is flattened
};

struct PathGroup {
  uint16_t previousGroup = 0;
  uint16_t previousNesting = 0;
  // Null entries (a piece copy that ran out of memory) are skipped when flattening.
  std::vector<std::unique_ptr<PathPieceEntry>> entries;
};

struct PathCollection {
  uint16_t kind = 0;
  uint16_t flags = 0;
  uint16_t depth = 0;
  uint16_t nesting = 0;
  uint16_t currentGroup = 0;
  std::vector<std::unique_ptr<PathGroup>> groups;

  uint16_t groupCount() const { return uint16_t(groups.size()); }
};

// Empties the collection, stores flags and kind and opens the first group.
[[nodiscard]] int16_t InitPathCollection(uint16_t flags, uint16_t kind, PathCollection& collection);
// Unless forced, an existing current group absorbs the call (its nesting rises); else a
// new group becomes current. 0 when memory runs out.
[[nodiscard]] int16_t BeginPathGroup(bool forceNew, PathCollection& collection);
// Returns the depth left (0: the outermost group was closed); the group that was current
// before is current again when the nesting reaches 0.
uint16_t EndPathGroup(PathCollection& collection);
[[nodiscard]] int16_t AddPathToCollection(const geometry::Path& path,
                                          const geometry::AffineMatrix* matrix,
                                          PathCollection& collection);
[[nodiscard]] int16_t AddPieceToCollection(const geometry::PathPiece& piece,
                                           const geometry::AffineMatrix* matrix,
                                           PathCollection& collection);
[[nodiscard]] int16_t AddPathToGroup(const geometry::Path& path,
                                     const geometry::AffineMatrix* matrix, PathGroup& group);
[[nodiscard]] int16_t AppendPieceToGroup(const geometry::PathPiece& piece,
                                         const geometry::AffineMatrix* matrix, PathGroup& group);
// One piece per group with pieces, appended to out: poly-Bezier outlines with keepCurves,
// else polylines. Every group but the first is closed, the first too with
// PATHCOLL_AREAS. False when a group cannot be converted.
[[nodiscard]] int16_t FlattenPathCollection(geometry::Path& out, bool keepCurves,
                                            const geometry::FlattenParams& params,
                                            const PathCollection& collection);
// Flatten one group into the out piece: a polygon or polyline, or one poly-Bezier outline. 1
// when a piece was made, 0 when the group gives too few points for one, -1 when memory ran
// out.
[[nodiscard]] int16_t GroupToPolylinePiece(geometry::PathPiece& out, int16_t closed,
                                           bool applyMatrices,
                                           const geometry::FlattenParams& params,
                                           const PathGroup& group);
[[nodiscard]] int16_t GroupToBezierPiece(geometry::PathPiece& out, int16_t closed,
                                         bool applyMatrices, const PathGroup& group);
void FreePathGroup(PathGroup& group);
void FreePathCollection(PathCollection& collection);

}  // namespace graphics
