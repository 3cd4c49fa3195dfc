#pragma once
// A type of the layer above, declared instead of included: stopped all the same.
namespace geometry {
struct Doubled;
}  // namespace geometry

inline int Answer(const geometry::Doubled* = nullptr) {
  return 42;
}
