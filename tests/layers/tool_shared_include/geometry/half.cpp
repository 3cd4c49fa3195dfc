/*
 * Divides what Twice returns by 4 with truncating integer division.
 */
#include "geometry/half.h"

#include "geometry/twice.h"

int Half(int v) {
  return Twice(v) / 4;
}
