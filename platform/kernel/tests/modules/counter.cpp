// A static library with state of its own; each module that carries it has a copy.
#include "counter.h"

int BumpCounter() {
  static int count = 0;
  return ++count;
}
