/*
 * Adds, frees and deep-copies the pieces a Path owns, reporting a full path or a failed allocation
 * through the return value where there is one.
 */
#include "geometry/path.h"

#include "foundation/alloc.h"

namespace geometry {

PathPiece* AddPathPiece(Path& path) {
  if (path.pieces.size() >= kMaxPathPieces) return nullptr;
  std::unique_ptr<PathPiece> piece = foundation::TryNew<PathPiece>();
  if (!piece) return nullptr;
  // Taken before the move empties piece; the path owns the object, so the caller must not delete
  // it.
  PathPiece* raw = piece.get();
  if (!foundation::TryAppend(path.pieces, std::move(piece))) return nullptr;
  return raw;
}

bool AppendPathPiece(std::unique_ptr<PathPiece> piece, Path& path) {
  if (!piece || path.pieces.size() >= kMaxPathPieces) return false;
  return foundation::TryAppend(path.pieces, std::move(piece));
}

void FreePath(Path& path) {
  while (!path.pieces.empty()) path.pieces.pop_back();
  path.pieces.shrink_to_fit();
}

void CopyPath(const Path& source, Path& destination) {
  // Without this test a self-copy would free the source first.
  if (&source == &destination) return;
  FreePath(destination);
  // Without room for the piece pointers the copy stays empty.
  if (!foundation::TryReserve(destination.pieces, source.pieces.size())) return;
  for (const auto& piece : source.pieces) {
    // Stays null if the source slot is null or allocation fails, so later pieces keep their
    // indexes.
    std::unique_ptr<PathPiece> copy;
    if (piece) {
      copy = foundation::TryNew<PathPiece>();
      if (copy) CopyPathPiece(*piece, *copy);
    }
    destination.pieces.push_back(std::move(copy));
  }
}

}  // namespace geometry
