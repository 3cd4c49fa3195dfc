#pragma once
// A mapping of its own; it compiles alone, and so does the other one.
namespace foundation {
struct Mapping {
  double scale = 1;
};
}  // namespace foundation
