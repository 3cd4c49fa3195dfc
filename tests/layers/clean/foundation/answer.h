#pragma once
// Comments and strings may speak of the layers above: namespace geometry { struct Doubled; }
inline const char* AnswerOwner() {
  return "not geometry::Twice but namespace geometry";
}
inline int Answer() {
  return 42;
}
