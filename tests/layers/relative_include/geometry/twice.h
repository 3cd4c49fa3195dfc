/*
 * Doubles an int inline; the product must fit in an int.
 */
#pragma once
inline int Twice(int v) {
  return 2 * v;
}
