/*
 * Counts an empty vector through CountOf, so the result is 0.
 */
#include "foundation/leaning.h"

#include <vector>

int CountNone() {
  return CountOf({});
}
