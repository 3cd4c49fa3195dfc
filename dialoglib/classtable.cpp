/*
 * Keeps the class names that calling modules register under positive index numbers and finds them
 * again by owner and index. Entries hang on a linked list from s_head, and s_cache points at the
 * last one found. Code that frees entries has to drop s_cache first, as QMREMOVECLASSINDICES and
 * ClearClassIndices do. QMINDEXEDCLASS takes words of 0 and below to the built-in names instead.
 */
#include "dialoglib/classtable.h"

#include <cstring>

#include "dialoglib/templateitem.h"

namespace quilmar {

namespace {

ClassIndexEntry* s_head = nullptr;
// The last entry found: templates ask for the same few indices in a row.
const ClassIndexEntry* s_cache = nullptr;

ClassIndexEntry* Find(HINSTANCE owner, int16_t index) {
  if (s_cache && s_cache->owner == owner && s_cache->index == index)
    return const_cast<ClassIndexEntry*>(s_cache);
  for (ClassIndexEntry* e = s_head; e; e = e->next)
    if (e->owner == owner && e->index == index) {
      s_cache = e;
      return e;
    }
  return nullptr;
}

void Free(ClassIndexEntry* e) {
  // The handle is read out first because the entry lives inside the block it names.
  HLOCAL block = e->block;
  LocalUnlock(block);
  LocalFree(block);
}

// Frees the entries when the library is unloaded.
struct ClassIndexList {
  ~ClassIndexList() { ClearClassIndices(); }
} s_list;

}  // namespace

const ClassIndexEntry* FindClassIndex(HINSTANCE owner, int16_t index) {
  return index > 0 ? Find(owner, index) : nullptr;
}

uint16_t ClassKindOf(HINSTANCE owner, int16_t classWord) {
  if (classWord == -1 || classWord == -27) return QMCLASSKIND_DIALOG;
  if (classWord > 0) {
    const ClassIndexEntry* e = FindClassIndex(owner, classWord);
    return e ? e->classKind : QMCLASSKIND_CONTROL;
  }
  return QMCLASSKIND_CONTROL;
}

void ClearClassIndices() {
  s_cache = nullptr;
  while (s_head) {
    // The successor is saved before Free releases the memory it is stored in.
    ClassIndexEntry* next = s_head->next;
    Free(s_head);
    s_head = next;
  }
}

}  // namespace quilmar

using namespace quilmar;

WINAPI_BEGIN

LPCSTR QMINDEXEDCLASS(HINSTANCE owner, int16_t classWord) {
  if (classWord > 0) {
    const ClassIndexEntry* e = FindClassIndex(owner, classWord);
    return e ? e->ClassName() : nullptr;
  }
  return BuiltinClassName(classWord);
}

int16_t QMREGISTERCLASSINDEX(HINSTANCE owner, int16_t index, LPCSTR className, uint16_t classKind,
                             QMCREATEPROC createCallback) {
  if (!owner || index <= 0 || !className) return 0;
  // A pair that is registered already keeps its first name, kind and callback.
  if (Find(owner, index)) return 1;
  size_t length = std::strlen(className);
  if (length > 0xFFFF) return 0;
  // One block holds the record and, right behind it, the name with its terminator: a 6-letter name
  // takes 7 extra bytes.
  HLOCAL block =
      LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, UINT(sizeof(ClassIndexEntry) + length + 1));
  if (!block) return 0;
  auto* e = static_cast<ClassIndexEntry*>(LocalLock(block));
  if (!e) {
    LocalFree(block);
    return 0;
  }
  e->owner = owner;
  e->index = index;
  e->classKind = classKind;
  e->createCallback = createCallback;
  e->block = block;
  std::memcpy(e + 1, className, length + 1);
  // The block stays locked while it is listed, so plain pointers to the entry remain valid.
  e->next = s_head;
  s_head = e;
  return 1;
}

int16_t QMREMOVECLASSINDICES(HINSTANCE owner) {
  s_cache = nullptr;
  // link is the address of the pointer leading to the entry, so the head is unlinked like any
  // other.
  ClassIndexEntry** link = &s_head;
  while (*link) {
    ClassIndexEntry* e = *link;
    if (e->owner == owner) {
      *link = e->next;
      Free(e);
    } else {
      link = &e->next;
    }
  }
  return 0;
}

WINAPI_END
