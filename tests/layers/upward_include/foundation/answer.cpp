/*
 * Joins foundation's Answer with geometry's Twice, so foundation needs geometry here.
 */
#include "foundation/answer.h"

#include "geometry/twice.h"

int FoundationAnswer() {
  return Twice(Answer());
}
