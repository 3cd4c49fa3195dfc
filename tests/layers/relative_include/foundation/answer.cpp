#include "foundation/answer.h"

// A lower library reaching up by a path beside the source.
#include "../geometry/twice.h"

int FoundationAnswer() {
  return Twice(Answer());
}
