/*
 * Halves by integer division, truncating towards zero: -3 gives -1.
 */
#include "geometry/half.h"

int Half(int v) {
  return v / 2;
}
