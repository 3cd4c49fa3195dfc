// A path: a counted array of separately allocated pieces that the path owns. An entry may be
// null only after a copy ran out of memory; every operation skips null entries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/pathpiece.h"

namespace geometry {

// The most pieces a path holds (its count is 16-bit).
inline constexpr uint32_t kMaxPathPieces = 0xFFFF;

struct Path {
  std::vector<std::unique_ptr<PathPiece>> pieces;

  uint16_t count() const { return static_cast<uint16_t>(pieces.size()); }
  PathPiece* piece(uint16_t i) const { return pieces[i].get(); }
};

// Adds a new empty piece (an open polyline) and returns it; null at the piece limit or when
// memory runs out.
PathPiece* AddPathPiece(Path& path);
// Appends a piece the path then owns; false when the path is full or memory runs out (the
// path unchanged, the piece freed).
[[nodiscard]] bool AppendPathPiece(std::unique_ptr<PathPiece> piece, Path& path);
// Frees the pieces from the last to the first and empties the path.
void FreePath(Path& path);
// Frees the destination, then makes it a deep copy (pieces copied with CopyPathPiece); a
// piece that cannot be copied is a null entry, and without room for the pieces the copy
// stays empty.
void CopyPath(const Path& source, Path& destination);

}  // namespace geometry
