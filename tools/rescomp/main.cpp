/*
 * Prints a not-built notice to stderr and exits with status 1.
 */
#include <cstdio>
int main() {
  std::fprintf(stderr, "rescomp: not built yet\n");
  return 1;
}
