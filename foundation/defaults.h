// Shared defaults for the virtual slots a class does not override, and small
// handlers several class families share. Each default ignores its arguments, so
// one template fills a slot of any signature (&DefaultTrue<CView*, int16_t>).
#pragma once

#include <cstdint>

#include "win/wintypes.h"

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

constexpr uint32_t JoinWords(uint16_t low, uint16_t high) {
  return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
}

// Records compared by their 32-bit key field.
template <class Record>
int16_t EqualByKey(const Record* a, const Record* b) {
  return (a && b && a->key == b->key) ? 1 : 0;
}

// Moves rect, keeping its size, so that it lies inside limits: first right and
// down by what lies outside at the left and top, then left and up by what lies
// outside at the right and bottom (a rectangle larger than the limits ends with
// its right and bottom on them). Works on any rectangle with left, top, right and
// bottom fields.
template <class Rect>
void KeepRectInside(const Rect* limits, Rect* rect) {
  if (rect->left < limits->left) {
    const auto d = limits->left - rect->left;
    rect->left += d;
    rect->right += d;
  }
  if (rect->top < limits->top) {
    const auto d = limits->top - rect->top;
    rect->top += d;
    rect->bottom += d;
  }
  if (rect->right > limits->right) {
    const auto d = rect->right - limits->right;
    rect->left -= d;
    rect->right -= d;
  }
  if (rect->bottom > limits->bottom) {
    const auto d = rect->bottom - limits->bottom;
    rect->top -= d;
    rect->bottom -= d;
  }
}

// Asks each child of owner in order whether it may close (QueryClose() non-zero),
// then the owner itself. On a refusal every child asked before it, and the owner
// when it refused itself, hears CancelClose(); the result is then 0.
// Owner provides Children() (a range of child pointers), QueryClose() and
// CancelClose(); children provide the last two.
template <class Owner>
int16_t QueryCloseChildren(Owner* owner) {
  auto& children = owner->Children();
  auto refused = children.end();
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (!(*it)->QueryClose()) {
      refused = it;
      break;
    }
  }
  const bool childRefused = refused != children.end();
  if (!childRefused && owner->QueryClose()) return 1;
  for (auto it = children.begin(); it != refused; ++it) (*it)->CancelClose();
  if (!childRefused) owner->CancelClose();
  return 0;
}

// The same after setting the owner's forced-close flag.
template <class Owner>
int16_t QueryCloseChildrenForced(Owner* owner) {
  owner->m_forcedClose = 1;
  return QueryCloseChildren(owner);
}

// One {32-bit key, 32-bit handle} entry of a handle list.
struct HandleListEntry {
  int32_t key;
  uint32_t handle;
};

constexpr uint16_t HANDLEKIND_LIST = 5;
constexpr int32_t HANDLELIST_END_KEY = 0x7FFFFFFF;

// Replaces each handle by the mapper's translation (mapper->TranslateHandle(kind,
// handle)). At the first entry that translates to 0 the key becomes
// HANDLELIST_END_KEY and the list ends just behind it.
template <class Mapper>
void TranslateHandleList(Mapper* mapper, HandleListEntry* entries, uint16_t* count) {
  for (uint16_t i = 0; i < *count; ++i) {
    entries[i].handle = mapper->TranslateHandle(HANDLEKIND_LIST, entries[i].handle);
    if (entries[i].handle == 0) {
      entries[i].key = HANDLELIST_END_KEY;
      *count = static_cast<uint16_t>(i + 1);
      return;
    }
  }
}

}  // namespace foundation
