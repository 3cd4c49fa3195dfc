#include "geometry/path.h"

#include <new>

namespace geometry {

PathPiece* AddPathPiece(Path& path) {
  if (path.pieces.size() >= kMaxPathPieces) return nullptr;
  std::unique_ptr<PathPiece> piece(new (std::nothrow) PathPiece);
  if (!piece) return nullptr;
  PathPiece* raw = piece.get();
  path.pieces.push_back(std::move(piece));
  return raw;
}

bool AppendPathPiece(std::unique_ptr<PathPiece> piece, Path& path) {
  if (!piece || path.pieces.size() >= kMaxPathPieces) return false;
  try {
    path.pieces.push_back(std::move(piece));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void FreePath(Path& path) {
  while (!path.pieces.empty()) path.pieces.pop_back();
  path.pieces.shrink_to_fit();
}

void CopyPath(const Path& source, Path& destination) {
  if (&source == &destination) return;
  FreePath(destination);
  destination.pieces.reserve(source.pieces.size());
  for (const auto& piece : source.pieces) {
    std::unique_ptr<PathPiece> copy;
    if (piece) {
      copy.reset(new (std::nothrow) PathPiece);
      if (copy) CopyPathPiece(*piece, *copy);
    }
    destination.pieces.push_back(std::move(copy));
  }
}

}  // namespace geometry
