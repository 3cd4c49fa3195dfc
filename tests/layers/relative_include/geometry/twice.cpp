/*
 * Passes foundation's 42 through Twice, so the result is 84.
 */
#include "geometry/twice.h"

#include "foundation/answer.h"

int GeometryAnswer() {
  return Twice(Answer());
}
