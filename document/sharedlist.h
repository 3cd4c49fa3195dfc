// A doubly linked list whose nodes each hold one counted reference. Positions
// are node pointers, stable while the node lives; null means "no position".
#pragma once

#include <cstdint>

#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "foundation/sharedslots.h"
#include "foundation/smallblocks.h"

namespace document {

template <class T>
class SharedList {
 public:
  struct Node : foundation::SmallBlockAllocated {
    Node* next = nullptr;
    Node* prev = nullptr;
    foundation::SharedRef<T> data;
  };
  using Position = Node*;

  SharedList() = default;
  // A copy that runs out of memory holds the first part of the other's items.
  SharedList(const SharedList& other) {
    for (Node* n = other.m_head; n; n = n->next) {
      if (!InsertReference(nullptr, n->data)) break;
    }
  }
  SharedList& operator=(const SharedList& other) {
    if (this != &other) {
      SharedList copy(other);
      Swap(copy);
    }
    return *this;
  }
  // Destroying a list (ReleaseSharedList; deleting one made with new, DeleteSharedList)
  // releases every item first.
  ~SharedList() { ReleaseListItems(); }

  // Before pos, or at the tail without one; the node takes a reference (also on an object
  // that only const holders reach: its data still changes only through Mutable()). Null when
  // memory runs out: the object is then not held (one never held is still the caller's).
  Position InsertSharedInList(Position pos, const T* object) {
    Position n = InsertReference(pos, foundation::SharedRef<T>());
    if (n) n->data.Share(object);
    return n;
  }

  // After pos, or at the head without one.
  Position InsertSharedAfter(Position pos, const T* object) {
    if (!pos) return InsertSharedInList(m_head, object);
    return InsertSharedInList(pos->next, object);
  }

  // Another holder of what ref holds (also an object that only const holders reach),
  // before pos or at the tail without one; null when memory runs out.
  Position InsertRefBefore(Position pos, const foundation::SharedRef<T>& ref) {
    return InsertReference(pos, ref);
  }

  // Moves node to stand before pos (at the tail without one), keeping its reference; no
  // allocation. Nothing happens when node is pos.
  void MoveBefore(Position node, Position pos) {
    if (!node || node == pos) return;
    (node->prev ? node->prev->next : m_head) = node->next;
    (node->next ? node->next->prev : m_tail) = node->prev;
    node->next = node->prev = nullptr;
    if (!pos) {
      node->prev = m_tail;
      (m_tail ? m_tail->next : m_head) = node;
      m_tail = node;
    } else {
      node->next = pos;
      node->prev = pos->prev;
      (pos->prev ? pos->prev->next : m_head) = node;
      pos->prev = node;
    }
  }

  // The node at index from the head (0 the head); null past the end.
  Position FindIndex(uint32_t index) const {
    Node* n = m_head;
    while (n && index-- > 0) n = n->next;
    return n;
  }
  // The index of the node from the head; -1 when it is not in the list.
  int32_t IndexOf(Position pos) const {
    int32_t i = 0;
    for (Node* n = m_head; n; n = n->next, ++i)
      if (n == pos) return i;
    return -1;
  }

  // Releases every reference from head to tail, each node leaving the list once its
  // reference is released (one walk, each node still in the cache).
  void ReleaseListItems() {
    while (m_head) {
      m_head->data.Release();
      Node* next = m_head->next;
      delete m_head;
      m_head = next;
      if (m_head) m_head->prev = nullptr;
      --m_count;
    }
    m_tail = nullptr;
    m_count = 0;
  }

  // Releases the node's reference and removes it; returns the next position.
  Position RemoveAt(Position pos) {
    if (!pos) return nullptr;
    Node* next = pos->next;
    (pos->prev ? pos->prev->next : m_head) = pos->next;
    (pos->next ? pos->next->prev : m_tail) = pos->prev;
    --m_count;
    delete pos;
    return next;
  }

  Position Find(const T* object, Position start = nullptr) const {
    for (Node* n = start ? start : m_head; n; n = n->next)
      if (n->data.Get() == object) return n;
    return nullptr;
  }

  Position GetHeadPosition() const { return m_head; }
  Position GetTailPosition() const { return m_tail; }
  static Position Next(Position pos) { return pos ? pos->next : nullptr; }
  static Position Prev(Position pos) { return pos ? pos->prev : nullptr; }
  // The node's object; without a node, what the shared empty slot holds (null).
  static const T* GetAt(Position pos) {
    return foundation::ReadSharedSlot<T>(pos ? &pos->data : nullptr);
  }
  // The node's reference: its Mutable() is the door to change the object.
  static foundation::SharedRef<T>& RefAt(Position pos) { return pos->data; }
  uint32_t GetCount() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }

  void Swap(SharedList& other) {
    std::swap(m_head, other.m_head);
    std::swap(m_tail, other.m_tail);
    std::swap(m_count, other.m_count);
  }

 private:
  // A new node before pos (at the tail without one) holding a copy of the reference; null
  // when memory runs out.
  Position InsertReference(Position pos, const foundation::SharedRef<T>& ref) {
    Node* n = foundation::TryNew<Node>().release();
    if (!n) return nullptr;
    if (!pos) {
      n->prev = m_tail;
      (m_tail ? m_tail->next : m_head) = n;
      m_tail = n;
    } else {
      n->next = pos;
      n->prev = pos->prev;
      (pos->prev ? pos->prev->next : m_head) = n;
      pos->prev = n;
    }
    ++m_count;
    n->data = ref;
    return n;
  }

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  uint32_t m_count = 0;  // 32 bits: a layer may hold more than 65535 symbols
};

}  // namespace document
