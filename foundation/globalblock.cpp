/*
 * Collects bytes in one movable global block that stays locked between appends. Each append
 * unlocks it, resizes it to the exact new total, locks it again and copies behind the earlier
 * bytes, so the locked address may change with every append.
 */
#include "foundation/globalblock.h"

#include <cstring>

#include "win/kernel.h"

namespace foundation {

uint32_t AppendToGlobalBlock(GlobalBlockTarget& target, const void* source, uint32_t count) {
  if (!count) return 0;
  // Keeps the sum within 32 bits: at position 0xFFFFFFF0 a count of 15 passes and 16 is refused.
  if (!source || count > UINT32_MAX - target.position) return 0;
  const uint32_t size = target.position + count;
  if (target.block) GlobalUnlock(target.block);
  const HGLOBAL grown = target.block ? GlobalReAlloc(target.block, size, GMEM_MOVEABLE)
                                     : GlobalAlloc(GMEM_MOVEABLE, size);
  if (!grown) {
    // The old block stays as it was, locked again.
    target.locked = target.block ? static_cast<uint8_t*>(GlobalLock(target.block)) : nullptr;
    return 0;
  }
  auto* locked = static_cast<uint8_t*>(GlobalLock(grown));
  // Stored before the lock is checked, since the old handle may no longer be valid after the
  // resize.
  target.block = grown;
  target.locked = locked;
  if (!locked) return 0;
  std::memcpy(locked + target.position, source, count);
  target.position = size;
  return count;
}

void FreeGlobalBlockTarget(GlobalBlockTarget& target) {
  if (target.block) {
    GlobalUnlock(target.block);
    GlobalFree(target.block);
  }
  target = GlobalBlockTarget{};
}

}  // namespace foundation
