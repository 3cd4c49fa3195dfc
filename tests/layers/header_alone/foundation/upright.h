/*
 * Adds up a vector's values; an empty vector gives 0.
 */
#pragma once
#include <vector>

inline int Sum(const std::vector<int>& values) {
  int sum = 0;
  for (int v : values) sum += v;
  return sum;
}
