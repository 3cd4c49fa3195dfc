/*
 * Calls Answer without an argument; its null default yields 42.
 */
#include "foundation/answer.h"

int FoundationAnswer() {
  return Answer();
}
