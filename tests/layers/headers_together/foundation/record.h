#pragma once
// Another mapping of the same name in the same namespace: a unit that includes
// both headers does not compile.
namespace foundation {
struct Mapping {
  short mode = 0;
};
}  // namespace foundation
