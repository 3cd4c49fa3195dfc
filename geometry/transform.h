// Transform records: an affine matrix followed by mesh warps, the non-linear envelopes that
// bend outlines through a grid of control points; transform lists, the stack of records a
// render context applies to the object being drawn (last record first).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/pathpiece.h"

namespace geometry {

// A grid of bicubic Bezier (4 x 4 points per patch, neighbours sharing edges) or bilinear
// patches over a source rectangle. Invariant: the grid holds columns x rows points, row by
// row, or nothing (an empty warp maps every point to itself).
struct MeshWarp {
  std::unique_ptr<PointL[]> grid;
  uint16_t patchesAcross = 0;
  uint16_t patchesDown = 0;
  int16_t cubic = 0;
  int16_t spare = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t top = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;

  [[nodiscard]] bool HasGrid() const { return grid != nullptr && columns > 0 && rows > 0; }
  PointL& At(uint16_t column, uint16_t row) { return grid[column + row * columns]; }
  const PointL& At(uint16_t column, uint16_t row) const { return grid[column + row * columns]; }
};

// Entries may be null after a copy ran out of memory; such entries map nothing.
struct WarpList {
  std::vector<std::unique_ptr<MeshWarp>> entries;
  uint16_t count() const { return static_cast<uint16_t>(entries.size()); }
};

struct TransformRecord {
  AffineMatrix matrix = kIdentityMatrix;
  WarpList warps;
};

struct TransformList {
  uint16_t warpedCount = 0;  // records whose warps are not empty
  std::vector<std::unique_ptr<TransformRecord>> records;
  uint16_t count() const { return static_cast<uint16_t>(records.size()); }
};

// The engine's constants: the empty warp and the identity record.
const MeshWarp& EmptyMeshWarp();
const TransformRecord& IdentityTransformRecord();

// Grid points per row (or rows) for a patch count: 3p + 1 cubic, p + 1 bilinear, 0 for 0.
uint16_t MeshWarpGridSize(uint16_t patches, int16_t cubic);

void ConstructTransformRecord(TransformRecord& record);
void InitTransformMatrix(TransformRecord& record);
void InitImportTransform(TransformRecord& record);
void DestroyTransformRecord(TransformRecord& record);
void OffsetTransformRecord(PointD offset, TransformRecord& record);
TransformRecord& CopyTransform(const TransformRecord& source, TransformRecord& destination);
// A fresh record as a copy of source: its matrix and a copy of its warps.
inline TransformRecord& InitTransformCopy(TransformRecord& destination,
                                          const TransformRecord& source) {
  return CopyTransform(source, destination);
}
[[nodiscard]] bool CopyTransformExtras(WarpList& destination, const WarpList& source);
void FreeTransformExtras(WarpList& list);
// True when no entry holds a grid.
[[nodiscard]] bool TransformExtrasEmpty(const WarpList& list);
// True when any of the record's warps holds a grid.
[[nodiscard]] inline bool TransformHasExtras(const TransformRecord& record) {
  return !TransformExtrasEmpty(record.warps);
}
// The record's removable flag: it holds an envelope entry that can be taken away, even one
// left without a grid (a copy that ran out of memory, an empty grid from a file).
[[nodiscard]] inline bool TransformWarpRemovable(const TransformRecord& record) {
  return record.warps.count() != 0;
}
// True when the matrix is the identity and no warp holds a grid.
[[nodiscard]] bool IsIdentityTransformRecord(const TransformRecord& record);
// destination = first, then second; any of the three may be the same record.
void ComposeTransforms(const TransformRecord& first, const TransformRecord& second,
                       TransformRecord& destination);
TransformRecord& ConcatTransform(TransformRecord& record, const TransformRecord& other);

[[nodiscard]] bool AppendTransform(TransformList& list, const TransformRecord& record);
[[nodiscard]] bool PopTransform(TransformList& list);
[[nodiscard]] bool ReplaceLastTransform(TransformList& list, const TransformRecord& record);
[[nodiscard]] bool CopyTransformList(const TransformList& source, TransformList& destination);
void ComputeTransformMatrix(AffineMatrix& destination, const TransformList& list);
// For each record from the last to the first: its matrix, then its warps.
void ApplyNonlinearTransforms(const TransformList& list, uint16_t count, PointL* points);

// The warp's grid mapped by the matrix first unless that is the identity.
void ApplyMeshWarpToPoints(PointL* points, uint16_t count, const AffineMatrix& matrix,
                           const MeshWarp& warp);
// The entries from the first to the last: later warps are appended by composition, so they
// apply after earlier ones, as on path pieces.
void ApplyMeshWarpsToPoints(const WarpList& warps, const AffineMatrix& matrix, uint16_t count,
                            PointL* points);
[[nodiscard]] bool ApplyMeshWarpToPiece(PathPiece& piece, const AffineMatrix& matrix, bool first,
                                        const MeshWarp& warp);
[[nodiscard]] bool ApplyMeshWarpsToPiece(PathPiece& piece, const AffineMatrix& matrix, bool first,
                                         const WarpList& warps);
[[nodiscard]] bool TransformPathPiece(PathPiece& piece, bool first, const TransformRecord& record);
// Maps every grid point by the matrix; the source rectangle stays; no grid, no change.
void TransformMeshWarp(const AffineMatrix& matrix, MeshWarp& warp);

// Warp list editing.
[[nodiscard]] bool CopyMeshWarp(const MeshWarp& source, MeshWarp& destination);
// The entry at index; beyond the count an empty warp is appended and the last entry returned.
MeshWarp* GetMeshWarp(WarpList& list, uint16_t index);
[[nodiscard]] bool AppendPointerToArray(const MeshWarp& warp, WarpList& list);
[[nodiscard]] bool PopMeshWarp(WarpList& list);
[[nodiscard]] bool ReplaceLastMeshWarp(const MeshWarp& warp, WarpList& list);
// Source rectangle and the regular lattice (columns and rows from the patch counts).
[[nodiscard]] bool InitMeshWarpFromRect(const BoundsL& rect, MeshWarp& warp);

// A symbol's array of transform records.
using TransformArray = std::vector<std::unique_ptr<TransformRecord>>;
// Frees every record from the last down, then empties the array.
void DestroyTransformArray(TransformArray& array);
// The entry at index (the last one), or the shared identity record when the index is
// beyond the count (the array is empty).
const TransformRecord& TransformArrayAt(uint16_t index, const TransformArray& array);
const TransformRecord& TransformArrayLast(const TransformArray& array);

}  // namespace geometry
