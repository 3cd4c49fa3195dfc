/*
 * Supplies the constant 42 inline, so several units may include it.
 */
#pragma once
inline int Answer() {
  return 42;
}
