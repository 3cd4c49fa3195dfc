/*
 * Returns Half(0) as the exit code, so zero means success.
 */
#include "geometry/half.h"

int main() {
  return Half(0);
}
