// The operations that fill the virtual slots a class of a family does not
// override, and the small record handlers several families share. Each default
// ignores its arguments, so one template fills a slot of any signature
// (&DefaultTrue<CView*, int16_t>).
#pragma once

#include <cstdint>

namespace foundation {

template <class... Args>
constexpr int16_t DefaultTrue(Args...) {
  return 1;
}
template <class... Args>
constexpr int16_t DefaultFalse(Args...) {
  return 0;
}
template <class... Args>
constexpr int16_t DefaultTwo(Args...) {
  return 2;
}
// The entries of the tables of functions whose default answer is -1 or -5.
template <class... Args>
constexpr int16_t DefaultMinusOne(Args...) {
  return -1;
}
template <class... Args>
constexpr int16_t DefaultMinusFive(Args...) {
  return -5;
}
template <class... Args>
constexpr void DefaultNothing(Args...) {}

// The one application-wide default object of a family: every class of the family
// that asks gets the same object.
template <class Family>
Family* DefaultSharedObject() {
  static Family s_default;
  return &s_default;
}

template <class A, class B, class C>
constexpr A ReturnFirstArgument(A first, B, C) {
  return first;
}

// MAKELONG as a function, for a slot that passes its two words through.
constexpr uint32_t JoinWords(uint16_t low, uint16_t high) {
  return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
}

// Records compared by their 32-bit key field.
template <class Record>
int16_t EqualByKey(const Record* a, const Record* b) {
  return (a && b && a->key == b->key) ? 1 : 0;
}

// The head of the records whose first three 16-bit fields count and whose
// fourth is the step they grow by.
struct CountedRecord {
  uint16_t counts[3];
  uint16_t step;
};
inline constexpr uint16_t kCountedRecordStep = 32;

// Clears the counts and sets the step to 32; a null record is left alone.
inline void InitCountedRecord(CountedRecord* record) {
  if (record) *record = CountedRecord{{0, 0, 0}, kCountedRecordStep};
}

}  // namespace foundation
