/*
 * Reads the mode of a Mapping, 0 in a default-constructed one.
 */
#include "foundation/record.h"

short ModeOf(const foundation::Mapping& m) {
  return m.mode;
}
