/*
 * Counts an object's holders and deletes it with the last one; a count at kImmortal is frozen for
 * both calls.
 */
#include "foundation/sharedobject.h"

namespace foundation {

CSharedObject* CSharedObject::AddRef(CSharedObject* object) {
  if (object && object->m_refCount != kImmortal) ++object->m_refCount;
  return object;
}

void CSharedObject::Release(CSharedObject* object) {
  if (!object || object->m_refCount == kImmortal) return;
  // Counts 0 and 1 both lead to deletion.
  if (object->m_refCount >= 2) {
    --object->m_refCount;
    return;
  }
  object->m_refCount = 0;
  delete object;
}

}  // namespace foundation
