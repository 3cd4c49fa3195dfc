#pragma once
// Uses std::vector without including it: it compiles only after an includer's <vector>.
inline int CountOf(const std::vector<int>& values) {
  return int(values.size());
}
