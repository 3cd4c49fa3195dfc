/*
 * Halves the shared Answer of 42, so the result is 21.
 */
#include "foundation/answer.h"
#include "geometry/half.h"

int HalfAnswer() {
  return Half(Answer());
}
