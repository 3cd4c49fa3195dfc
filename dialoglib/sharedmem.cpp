/*
 * Hands out locked global memory by pointer and finds the handle again from that pointer with
 * GlobalHandle, so callers keep no handle.
 */
#include "dialoglib/sharedmem.h"

#include "win/kernel.h"

namespace quilmar {

namespace {
constexpr UINT kFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
}

void* AllocSharedBlock(uint32_t bytes) {
  if (bytes == 0) return nullptr;
  HGLOBAL h = GlobalAlloc(kFlags, bytes);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  if (!p) GlobalFree(h);
  return p;
}

void FreeSharedBlock(void* block) {
  if (!block) return;
  HGLOBAL h = HGLOBAL(LOWORD(GlobalHandle(block)));
  if (!h) return;
  GlobalUnlock(h);
  GlobalFree(h);
}

void* ReAllocSharedBlock(void* block, uint32_t bytes) {
  if (!block || bytes == 0) return nullptr;
  HGLOBAL h = HGLOBAL(LOWORD(GlobalHandle(block)));
  if (!h) return nullptr;
  // The lock is dropped first, since a locked block could not move to grow.
  GlobalUnlock(h);
  if (!GlobalReAlloc(h, bytes, kFlags)) {
    GlobalLock(h);
    return nullptr;
  }
  return GlobalLock(h);
}

}  // namespace quilmar
