// Closing an owner with children (a frame and its documents, a document and its
// views): each is asked in turn, and a refusal takes back what was granted.
#pragma once

#include <cstdint>

namespace foundation {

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

}  // namespace foundation
