/*
 * Applies transform records to points and path pieces: a record's matrix acts first, then its mesh
 * warps from first to last, while a list of records runs from the last to the first. A warp finds
 * the patch under a point, works out a local position in 1024ths and evaluates the patch's grid
 * points there. Records and lists own their warps, so copying is deep and may run out of memory; a
 * null entry can then keep the place of what was lost. Appending, popping and replacing records
 * also adjusts warpedCount.
 */
#include "geometry/transform.h"

#include "foundation/alloc.h"
#include "geometry/fitting.h"
#include "geometry/flatten.h"
#include "geometry/pathops.h"
#include "geometry/steppers.h"

namespace geometry {

namespace {

std::unique_ptr<PointL[]> NewGrid(uint32_t n) {
  return foundation::TryNewArray<PointL>(n);
}

std::unique_ptr<MeshWarp> CloneWarp(const MeshWarp& w) {
  std::unique_ptr<MeshWarp> copy = foundation::TryNew<MeshWarp>();
  if (copy && !CopyMeshWarp(w, *copy) && w.HasGrid()) return nullptr;
  return copy;
}

inline int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// The patch index and local parameter (0..1024) of one coordinate.
void Locate(int64_t v, int64_t origin, int64_t size, uint16_t patches, uint16_t gridSize,
            bool cubic, int32_t& index, int32_t& t) {
  int32_t k = 0;
  if (patches > 1 && size > 0) {
    const int64_t d = Clamp64(v - origin, 0, size);
    // Dividing by size + 1 keeps the far edge in the last patch: with size 100 and 2 patches, d =
    // 100 gives 200 / 101 = 1. An index of 2 would read past the grid.
    k = static_cast<int32_t>(d * patches / (size + 1));
  }
  index = cubic ? 3 * k : k;
  int64_t start, span;
  if (patches <= 1) {
    start = origin;
    span = size;
  } else {
    // Cubic patch 1 of 2 has index 3 in a grid of 7 points, so with size 100 it starts 3 * 100 / 6
    // = 50 past the origin.
    start = int64_t{index} * size / (gridSize - 1) + origin;
    span = size / patches;
  }
  // A flat rectangle, or one with fewer units than patches, leaves no span to divide by.
  if (span <= 0) {
    t = 0;
    return;
  }
  // Points outside the rectangle are pinned to its edge. Half the span is added to round to
  // nearest: 1 unit into a span of 50 gives (25 + 1024) / 50 = 20.
  const int64_t d = Clamp64(v - start, 0, span);
  t = static_cast<int32_t>((span / 2 + d * 1024) / span);
}

inline int32_t Lerp(int32_t a, int32_t b, int32_t t) {
  // Worked in 64 bits because two 32-bit values can differ by more than 32 bits hold. From 10 to
  // 20 at t = 512 gives 15.
  return ClampToLong(a + ((int64_t{b} - a) * t + 512) / 1024);
}

// Needs a warp that passed UsableGrid: Locate stops at the last patch, and only matching grid
// sizes keep the reads at c + 3 and r + 3, or c + 1 and r + 1, inside the grid.
PointL WarpPoint(const MeshWarp& w, PointL p) {
  int32_t c, r, tu, tv;
  const bool cubic = w.cubic != 0;
  Locate(p.x, w.left, w.width, w.patchesAcross, w.columns, cubic, c, tu);
  Locate(p.y, w.top, w.height, w.patchesDown, w.rows, cubic, r, tv);
  if (cubic) {
    // Four columns are evaluated down at tv, and the results become the control points of one
    // curve evaluated across at tu.
    PointL across[4];
    for (int i = 0; i < 4; ++i) {
      const uint16_t col = static_cast<uint16_t>(c + i);
      EvaluateCubicBezier(across[i], tv, w.At(col, r), w.At(col, r + 1), w.At(col, r + 2),
                          w.At(col, r + 3));
    }
    PointL out;
    EvaluateCubicBezier(out, tu, across[0], across[1], across[2], across[3]);
    return out;
  }
  const PointL a = w.At(c, r), b = w.At(c, r + 1), d = w.At(c + 1, r), e = w.At(c + 1, r + 1);
  const PointL left{Lerp(a.x, b.x, tv), Lerp(a.y, b.y, tv)};
  const PointL right{Lerp(d.x, e.x, tv), Lerp(d.y, e.y, tv)};
  return PointL{Lerp(left.x, right.x, tu), Lerp(left.y, right.y, tu)};
}

// A grid that does not match its patch counts (as a damaged file could give) is not used.
bool UsableGrid(const MeshWarp& w) {
  return w.HasGrid() && w.patchesAcross > 0 && w.patchesDown > 0 &&
         w.columns == MeshWarpGridSize(w.patchesAcross, w.cubic) &&
         w.rows == MeshWarpGridSize(w.patchesDown, w.cubic);
}

}  // namespace

const MeshWarp& EmptyMeshWarp() {
  static const MeshWarp empty;
  return empty;
}

const TransformRecord& IdentityTransformRecord() {
  static const TransformRecord identity;
  return identity;
}

uint16_t MeshWarpGridSize(uint16_t patches, int16_t cubic) {
  if (patches == 0) return 0;
  // Computed in 32 bits so that overflow shows: 21844 cubic patches need 65533 points, but 21845
  // need 65536 and give 0, meaning no grid.
  const uint32_t n = cubic ? 3u * patches + 1 : patches + 1u;
  return n > 0xFFFF ? 0 : static_cast<uint16_t>(n);
}

void ConstructTransformRecord(TransformRecord& r) {
  InitTransformMatrix(r);
  FreeTransformExtras(r.warps);
}
void InitTransformMatrix(TransformRecord& r) {
  r.matrix = kIdentityMatrix;
}
void InitImportTransform(TransformRecord& r) {
  ConstructTransformRecord(r);
}
void DestroyTransformRecord(TransformRecord& r) {
  FreeTransformExtras(r.warps);
}

// The warps are left alone, so on a warped record the shift takes effect before the bending.
void OffsetTransformRecord(PointD offset, TransformRecord& r) {
  r.matrix.dx += offset.x;
  r.matrix.dy += offset.y;
}

void FreeTransformExtras(WarpList& list) {
  while (!list.entries.empty()) list.entries.pop_back();
  list.entries.shrink_to_fit();
}

bool TransformExtrasEmpty(const WarpList& list) {
  for (const auto& e : list.entries) {
    // Null and gridless entries both count as empty, so a list can have entries and still give
    // true.
    if (e && e->HasGrid()) return false;
  }
  return true;
}

bool IsIdentityTransformRecord(const TransformRecord& record) {
  return IsIdentityMatrix(record.matrix) && TransformExtrasEmpty(record.warps);
}

bool CopyTransformExtras(WarpList& destination, const WarpList& source) {
  if (&destination == &source) return true;
  // The copy is built aside, so a failed reservation leaves destination as it was. A warp that
  // fails later becomes a null entry: the list is still installed in order, but the result is
  // false.
  WarpList copy;
  if (!foundation::TryReserve(copy.entries, source.entries.size())) return false;
  bool whole = true;
  for (const auto& e : source.entries) {
    copy.entries.push_back(e ? CloneWarp(*e) : nullptr);
    if (e && !copy.entries.back()) whole = false;
  }
  destination.entries = std::move(copy.entries);
  return whole;
}

TransformRecord& CopyTransform(const TransformRecord& source, TransformRecord& destination) {
  if (&source == &destination) return destination;
  // A warp that cannot be copied is a null entry, which maps nothing.
  (void)CopyTransformExtras(destination.warps, source.warps);
  destination.matrix = source.matrix;
  return destination;
}

TransformRecord& ConcatTransform(TransformRecord& r, const TransformRecord& other) {
  // Copies first: other may be r itself.
  const AffineMatrix second = other.matrix;
  WarpList appended;
  if (TransformHasExtras(other)) (void)CopyTransformExtras(appended, other.warps);
  // Without grids the two matrices merge into one. With grids, r's matrix acts before its warps
  // and cannot hold a step that follows them, so second maps the last warp's grid points, which
  // shape that warp's output.
  if (!TransformHasExtras(r)) {
    if (!IsIdentityMatrix(second)) PremultiplyMatrix(second, r.matrix);
  } else if (!IsIdentityMatrix(second) && !r.warps.entries.empty() && r.warps.entries.back()) {
    TransformMeshWarp(second, *r.warps.entries.back());
  }
  for (auto& e : appended.entries) r.warps.entries.push_back(std::move(e));
  return r;
}

void ComposeTransforms(const TransformRecord& first, const TransformRecord& second,
                       TransformRecord& destination) {
  // A separate record lets destination be first or second, as both are read before it is written.
  TransformRecord work;
  CopyTransform(first, work);
  ConcatTransform(work, second);
  destination.matrix = work.matrix;
  destination.warps.entries = std::move(work.warps.entries);
}

bool AppendTransform(TransformList& list, const TransformRecord& record) {
  if (list.records.size() >= 0xFFFF) return false;
  // A record whose copy failed is not pushed: an empty entry would count its warps without
  // having them.
  std::unique_ptr<TransformRecord> copy = foundation::TryNew<TransformRecord>();
  if (!copy) return false;
  CopyTransform(record, *copy);
  if (TransformHasExtras(record) && !TransformHasExtras(*copy)) return false;
  if (!foundation::TryAppend(list.records, std::move(copy))) return false;
  // Raised only once the append has succeeded, so a failure above leaves the count unchanged.
  if (TransformHasExtras(record)) ++list.warpedCount;
  return true;
}

bool PopTransform(TransformList& list) {
  if (list.records.empty()) return false;
  const TransformRecord* last = list.records.back().get();
  if (last && TransformHasExtras(*last) && list.warpedCount > 0) --list.warpedCount;
  list.records.pop_back();
  if (list.records.empty()) list.records.shrink_to_fit();
  return true;
}

bool ReplaceLastTransform(TransformList& list, const TransformRecord& record) {
  if (list.records.empty() || !list.records.back()) {
    if (!list.records.empty()) list.records.pop_back();
    return AppendTransform(list, record);
  }
  TransformRecord& last = *list.records.back();
  if (TransformHasExtras(last) && list.warpedCount > 0) --list.warpedCount;
  CopyTransform(record, last);
  // Tests the stored copy rather than record, since the copy may have lost its grids for want of
  // memory.
  if (TransformHasExtras(last)) ++list.warpedCount;
  return true;
}

bool CopyTransformList(const TransformList& source, TransformList& destination) {
  if (&source == &destination) return true;
  TransformList copy;
  copy.warpedCount = source.warpedCount;
  if (!foundation::TryReserve(copy.records, source.records.size())) return false;
  for (const auto& r : source.records) {
    std::unique_ptr<TransformRecord> c;
    if (r) {
      // A record that cannot be allocated stays as a null entry, which ComputeTransformMatrix and
      // ApplyNonlinearTransforms skip. False comes only from the reservation, before destination
      // changes.
      c = foundation::TryNew<TransformRecord>();
      if (c) CopyTransform(*r, *c);
    }
    copy.records.push_back(std::move(c));
  }
  destination.warpedCount = copy.warpedCount;
  destination.records = std::move(copy.records);
  return true;
}

void ComputeTransformMatrix(AffineMatrix& destination, const TransformList& list) {
  AffineMatrix m = kIdentityMatrix;
  // For records A then B the result maps a point by B first, then by A. Warps do not enter it.
  for (size_t i = list.records.size(); i-- > 0;) {
    if (list.records[i]) PremultiplyMatrix(list.records[i]->matrix, m);
  }
  destination = m;
}

void ApplyNonlinearTransforms(const TransformList& list, uint16_t count, PointL* points) {
  for (size_t i = list.records.size(); i-- > 0;) {
    const TransformRecord* r = list.records[i].get();
    if (!r) continue;
    TransformPoints(points, count, r->matrix);
    // The points already carry the record's matrix, so the identity goes in here; passing the
    // matrix would apply it again.
    ApplyMeshWarpsToPoints(r->warps, kIdentityMatrix, count, points);
  }
}

void TransformMeshWarp(const AffineMatrix& matrix, MeshWarp& warp) {
  if (!warp.HasGrid()) return;
  const uint32_t n = uint32_t{warp.columns} * warp.rows;
  // The count passed on has 16 bits, so big grids go in runs: 300 x 300 = 90000 points take one of
  // 65535 and one of 24465.
  for (uint32_t i = 0; i < n; i += 0xFFFF) {
    const uint32_t chunk = n - i < 0xFFFF ? n - i : 0xFFFF;
    TransformPoints(warp.grid.get() + i, static_cast<uint16_t>(chunk), matrix);
  }
}

void ApplyMeshWarpToPoints(PointL* points, uint16_t count, const AffineMatrix& matrix,
                           const MeshWarp& warp) {
  if (!UsableGrid(warp)) {
    TransformPoints(points, count, matrix);
    return;
  }
  const MeshWarp* w = &warp;
  MeshWarp mapped;
  // The matrix acts on the grid, not the points, so it takes effect after the warp. A copy is
  // mapped because warp is const; if copying fails, the points stay unchanged.
  if (!IsIdentityMatrix(matrix)) {
    if (!CopyMeshWarp(warp, mapped)) return;
    TransformMeshWarp(matrix, mapped);
    w = &mapped;
  }
  for (uint16_t i = 0; i < count; ++i) points[i] = WarpPoint(*w, points[i]);
}

void ApplyMeshWarpsToPoints(const WarpList& warps, const AffineMatrix& matrix, uint16_t count,
                            PointL* points) {
  if (warps.entries.empty()) {
    TransformPoints(points, count, matrix);
    return;
  }
  for (const auto& e : warps.entries) {
    // Each entry gets the same matrix, so one that is not the identity acts once per entry.
    ApplyMeshWarpToPoints(points, count, matrix, e ? *e : EmptyMeshWarp());
  }
}

bool ApplyMeshWarpToPiece(PathPiece& piece, const AffineMatrix& matrix, bool first,
                          const MeshWarp& warp) {
  if (!UsableGrid(warp)) return TransformPathPieceByMatrix(matrix, piece);
  if (!warp.cubic) {
    if (!SimplifyPathPiece(piece)) return false;
  } else if (first) {
    // A warp moves points only, so the first cubic one flattens the curves beforehand. The backup
    // is needed because a failed step may already have changed the piece, and simplifying must
    // start from the original.
    PathPiece backup;
    CopyPathPiece(piece, backup);
    if (PathPieceToBeziers(piece) && FlattenPathPiece(piece, FlattenParams{true, true, 1})) {
      piece.points.count = RemoveRepeatedPoints(piece.points.points, piece.points.count);
    } else {
      CopyPathPiece(backup, piece);
      if (!SimplifyPathPiece(piece)) return false;
    }
  }
  ApplyMeshWarpToPoints(piece.points.points, piece.points.count, matrix, warp);
  return true;
}

bool ApplyMeshWarpsToPiece(PathPiece& piece, const AffineMatrix& matrix, bool first,
                           const WarpList& warps) {
  if (warps.entries.empty()) return TransformPathPieceByMatrix(matrix, piece);
  bool ok = true;
  for (size_t i = 0; i < warps.entries.size() && ok; ++i) {
    const MeshWarp& w = warps.entries[i] ? *warps.entries[i] : EmptyMeshWarp();
    ok = ApplyMeshWarpToPiece(piece, matrix, first && i == 0, w);
  }
  return ok;
}

bool TransformPathPiece(PathPiece& piece, bool first, const TransformRecord& record) {
  if (!TransformPathPieceByMatrix(record.matrix, piece)) return false;
  if (TransformExtrasEmpty(record.warps)) return true;
  return ApplyMeshWarpsToPiece(piece, kIdentityMatrix, first, record.warps);
}

bool CopyMeshWarp(const MeshWarp& source, MeshWarp& destination) {
  if (&source == &destination) return true;
  std::unique_ptr<PointL[]> grid;
  if (source.HasGrid()) {
    const uint32_t n = uint32_t{source.columns} * source.rows;
    grid = NewGrid(n);
    if (!grid) {
      // On failure destination becomes an empty warp rather than keeping its old grid.
      destination = MeshWarp{};
      return false;
    }
    for (uint32_t i = 0; i < n; ++i) grid[i] = source.grid[i];
  }
  destination.grid = std::move(grid);
  destination.patchesAcross = source.patchesAcross;
  destination.patchesDown = source.patchesDown;
  destination.cubic = source.cubic ? 1 : 0;
  destination.spare = source.spare;
  destination.width = source.width;
  destination.height = source.height;
  destination.left = source.left;
  destination.top = source.top;
  destination.columns = destination.grid ? source.columns : 0;
  destination.rows = destination.grid ? source.rows : 0;
  return true;
}

// The result may be null, from a null entry or a failed allocation. At 65535 entries nothing is
// appended. The list keeps ownership.
MeshWarp* GetMeshWarp(WarpList& list, uint16_t index) {
  if (index < list.entries.size()) return list.entries[index].get();
  if (list.entries.size() >= 0xFFFF)
    return list.entries.empty() ? nullptr : list.entries.back().get();
  if (!foundation::TryAppend(list.entries, foundation::TryNew<MeshWarp>())) return nullptr;
  return list.entries.back().get();
}

// The list receives its own copy and the caller keeps warp; one without a grid is appended too.
bool AppendPointerToArray(const MeshWarp& warp, WarpList& list) {
  if (list.entries.size() >= 0xFFFF) return false;
  std::unique_ptr<MeshWarp> copy = foundation::TryNew<MeshWarp>();
  if (!copy || (!CopyMeshWarp(warp, *copy) && warp.HasGrid())) return false;
  return foundation::TryAppend(list.entries, std::move(copy));
}

bool PopMeshWarp(WarpList& list) {
  if (list.entries.empty()) return false;
  list.entries.pop_back();
  if (list.entries.empty()) list.entries.shrink_to_fit();
  return true;
}

bool ReplaceLastMeshWarp(const MeshWarp& warp, WarpList& list) {
  if (list.entries.empty()) return AppendPointerToArray(warp, list);
  if (!list.entries.back()) list.entries.back() = foundation::TryNew<MeshWarp>();
  if (!list.entries.back()) return false;
  return CopyMeshWarp(warp, *list.entries.back());
}

bool InitMeshWarpFromRect(const BoundsL& rect, MeshWarp& warp) {
  warp.left = rect.left;
  warp.top = rect.top;
  warp.width = RectWidthL(rect);
  warp.height = RectHeightL(rect);
  // The patch counts and cubic must be set before the call, as the grid size comes from them.
  warp.columns = MeshWarpGridSize(warp.patchesAcross, warp.cubic);
  warp.rows = MeshWarpGridSize(warp.patchesDown, warp.cubic);
  warp.grid.reset();
  if (warp.columns == 0 || warp.rows == 0) {
    warp.columns = warp.rows = 0;
    return true;
  }
  warp.grid = NewGrid(uint32_t{warp.columns} * warp.rows);
  if (!warp.grid) {
    warp.columns = warp.rows = 0;
    return false;
  }
  for (uint16_t j = 0; j < warp.rows; ++j) {
    for (uint16_t i = 0; i < warp.columns; ++i) {
      // One or more patches mean at least two columns and rows, so neither divisor is zero. Left
      // 0, width 300 and one cubic patch put the columns at 0, 100, 200 and 300.
      warp.At(i, j) = PointL{ClampToLong(warp.left + int64_t{warp.width} * i / (warp.columns - 1)),
                             ClampToLong(warp.top + int64_t{warp.height} * j / (warp.rows - 1))};
    }
  }
  return true;
}

void DestroyTransformArray(TransformArray& array) {
  while (!array.empty()) {
    if (array.back()) DestroyTransformRecord(*array.back());
    array.pop_back();
  }
}

const TransformRecord& TransformArrayAt(uint16_t index, const TransformArray& array) {
  // A null entry is treated like a missing one. Otherwise the reference is to the array's own
  // record and lasts only as long as that does.
  if (index >= array.size() || !array[index]) return IdentityTransformRecord();
  return *array[index];
}

const TransformRecord& TransformArrayLast(const TransformArray& array) {
  if (array.empty()) return IdentityTransformRecord();
  return TransformArrayAt(uint16_t(array.size() - 1), array);
}

}  // namespace geometry
