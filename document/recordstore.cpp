/*
 * Allocates fixed-size records out of movable global blocks and gives access to their fields, to
 * the rings that link them and to the bounds they carry. A record is known by an address, and each
 * field access locks its block anew, so no pointer into a block is kept between calls.
 * NewStoreRecord hands out slots and the Add functions fill them; FreeStoreRecord releases what a
 * record owns, member records included, along with its slot. The store's descriptor holds the
 * current block, the list of blocks with freed slots and the mode, which decides whether a freed
 * slot can be used again.
 */
#include "document/recordstore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/byteorder.h"

namespace document {
namespace {

// Filled with zeros at creation. In block mode (mode above 1) freeBlocks heads a list, linked
// through BLK_NEXT, of blocks with freed slots. In the other modes chainHead and chainCount are
// the ring of freed records. usedInBlock counts the slots handed out from currentBlock, freed ones
// included, and blockCapacity is that block's size in records.
struct StoreDescriptor {
  HGLOBAL currentBlock;
  RecordAddress chainHead;
  uint16_t chainCount;
  uint8_t mode;
  uint8_t mode2;
  uint16_t allocFlags;
  uint16_t usedInBlock;
  uint16_t blockCapacity;
  uint16_t perBlock;
  HGLOBAL freeBlocks;
};
static_assert(sizeof(StoreDescriptor) <= 32, "the descriptor is a 32-byte local block");

// Block header fields.
enum : uint16_t { BLK_CAPACITY = 0, BLK_FREE = 2, BLK_RECSIZE = 4, BLK_NEXT = 6 };

// Safety bound for walking chains read from records: no chain is longer than
// the records a store can hold.
constexpr uint32_t kMaxChainWalk = 0x01000000;

class LockedStore {
 public:
  explicit LockedStore(HLOCAL h) : m_h(h), m_d(static_cast<StoreDescriptor*>(LocalLock(h))) {}
  ~LockedStore() {
    if (m_d) LocalUnlock(m_h);
  }
  StoreDescriptor* operator->() const { return m_d; }
  explicit operator bool() const { return m_d != nullptr; }

 private:
  HLOCAL m_h;
  StoreDescriptor* m_d;
};

// Keeps a block locked while it lives, so GlobalFree has to wait until the object is out of scope.
// A null handle or a failed lock gives a null pointer and size 0, and Has then fails. Word and
// SetWord check nothing; callers test Get or Has first.
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL h)
      : m_h(h), m_p(h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr) {
    m_size = m_p ? GlobalSize(h) : 0;
  }
  ~LockedBlock() {
    if (m_p) GlobalUnlock(m_h);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  uint8_t* Get() const { return m_p; }
  DWORD Size() const { return m_size; }
  bool Has(uint32_t offset, uint32_t bytes) const { return m_p && offset + bytes <= m_size; }
  uint16_t Word(uint16_t off) const { return foundation::Le16(m_p + off); }
  void SetWord(uint16_t off, uint16_t v) { foundation::PutLe16(m_p + off, v); }

 private:
  HGLOBAL m_h;
  uint8_t* m_p;
  DWORD m_size;
};

// The high word of an address is the block handle, the low word the byte offset in it: 0x12340020
// is offset 0x20 in block 0x1234. Address 0 has a null handle, so reads through it give 0 and
// writes do nothing.
HGLOBAL BlockOf(RecordAddress r) {
  return HGLOBAL(r >> 16);
}
uint16_t OffsetOf(RecordAddress r) {
  return uint16_t(r & 0xFFFF);
}
RecordAddress MakeAddress(HGLOBAL block, uint16_t offset) {
  return (uint32_t(block) << 16) | offset;
}

int16_t g_penWidths[32];

void RemoveFromFreeChain(StoreDescriptor* d, HGLOBAL block) {
  HGLOBAL prev = 0;
  for (HGLOBAL cur = d->freeBlocks; cur;) {
    HGLOBAL next;
    {
      LockedBlock b(cur);
      if (!b.Get()) return;
      next = b.Word(BLK_NEXT);
      if (cur == block) {
        b.SetWord(BLK_NEXT, 0);
        if (prev) {
          LockedBlock p(prev);
          if (p.Get()) p.SetWord(BLK_NEXT, next);
        } else {
          d->freeBlocks = next;
        }
        return;
      }
    }
    prev = cur;
    cur = next;
  }
}

// The records of a chain, in order, collected before any of them is changed.
std::vector<RecordAddress> CollectChain(const RecordChain& chain) {
  std::vector<RecordAddress> out;
  RecordAddress r = chain.head;
  // The walk ends at a zero link, after count records or when the ring is back at its head,
  // whichever comes first.
  for (uint32_t i = 0; r && i < chain.count && i < kMaxChainWalk; ++i) {
    out.push_back(r);
    r = NextRecord(r);
    if (r == chain.head) break;
  }
  return out;
}

uint16_t MemberChainOffset(uint8_t kind) {
  if (kind == 2) return REC_SPECIFIC;
  if (kind == 17 || kind == 20 || kind == 27 || kind == 28) return 39;
  return 0;
}

// Kinds whose word at 39 is a block handle that FreeStoreRecord has to release. Other records keep
// plain numbers there, as those of AddArcRecord do.
bool OwnsPointBlock(uint8_t kind) {
  return kind == 1 || kind == 8 || kind == 16 || kind == 19 || kind == 23 || kind == 24;
}

void FreeHandleField(RecordAddress record, uint16_t offset) {
  HGLOBAL h = HGLOBAL(GetRecordWord(record, offset));
  if (h) GlobalFree(h);
  SetRecordWord(record, offset, 0);
}

// Kinds 25 and 29 keep a run table (recordstore.h): the elements that the
// first entry's data list are freed, then every entry's data, then the table.
void ReleaseRunTable(RecordAddress record, HLOCAL store) {
  // The cast through uint16_t keeps a handle above 0x7FFF from being sign-extended, since
  // GetRecordWord returns a signed word.
  HGLOBAL table = HGLOBAL(uint16_t(GetRecordWord(record, REC_SPECIFIC)));
  SetRecordWord(record, REC_SPECIFIC, 0);
  if (!table) return;
  // The handles are copied out so that the table is unlocked again before anything is freed.
  std::vector<HGLOBAL> data;
  {
    LockedBlock t(table);
    if (t.Get()) {
      const size_t count = RunTableEntryCount(t.Get(), t.Size());
      for (size_t i = 0; i < count; ++i)
        data.push_back(
            HGLOBAL(t.Word(uint16_t(RUNTABLE_HEADER + RUNTABLE_ENTRY * i + RUNENTRY_DATA))));
    }
  }
  if (!data.empty() && data[0]) {
    HGLOBAL list = 0;
    uint16_t listed = 0;
    {
      LockedBlock first(data[0]);
      if (first.Has(0, RUNDATA_ELEMENT_TABLE + 2) && first.Get()[0] == kRunDataElements) {
        listed = first.Word(RUNDATA_ELEMENT_COUNT);
        list = HGLOBAL(first.Word(RUNDATA_ELEMENT_TABLE));
      }
    }
    std::vector<RecordAddress> elements;
    {
      LockedBlock l(list);
      for (uint32_t i = 0; i < listed && l.Has(i * kRunElementEntry, 4); ++i) {
        const uint32_t a = foundation::Le32(l.Get() + i * kRunElementEntry);
        if (a) elements.push_back(a);
      }
    }
    for (RecordAddress a : elements) FreeStoreRecord(a, store);
    if (list) GlobalFree(list);
  }
  for (HGLOBAL h : data) {
    if (h) GlobalFree(h);
  }
  GlobalFree(table);
}

}  // namespace

HLOCAL CreateRecordStore(UINT allocFlags, uint16_t expectedCount) {
  HLOCAL h = LocalAlloc(LHND, 32);
  if (!h) return 0;
  LockedStore d(h);
  if (!d) {
    LocalFree(h);
    return 0;
  }
  d->mode = d->mode2 = 5;
  d->allocFlags = allocFlags;
  uint32_t n = expectedCount;
  // Splits the expected records over n / 48 + 1 blocks, rounded up, so that a block holds at most
  // 48. For 100 that is 102 / 3 = 34 records in each of three blocks; for 40 it is one block of
  // 40.
  d->perBlock = n == 0 ? 24 : uint16_t((n + n / 48) / (n / 48 + 1));
  return h;
}

uint16_t RecordsPerBlock(HLOCAL store) {
  LockedStore d(store);
  return d ? d->perBlock : 0;
}

// Decides what later calls of FreeStoreRecord do with a slot: above 1 it goes back to its block
// for reuse, otherwise onto the descriptor's ring, from which NewStoreRecord takes nothing.
void SetRecordStoreMode(HLOCAL store, uint8_t mode) {
  LockedStore d(store);
  if (d) d->mode = mode;
}

// Answers whether the store had a block size, and 0 when it cannot be locked. In block mode only
// the current block is looked at, and it stays if a record in it is still in use.
BOOL DestroyRecordStore(HLOCAL store) {
  BOOL result = 0;
  {
    LockedStore d(store);
    if (!d) return 0;
    result = d->perBlock > 0;
    if (d->mode > 1) {
      if (HGLOBAL cur = d->currentBlock) {
        bool allFree = false;
        {
          LockedBlock b(cur);
          if (b.Get()) {
            uint16_t cap = b.Word(BLK_CAPACITY);
            // Slots never handed out are not in BLK_FREE and are added here. With capacity 24, 10
            // slots handed out and all 10 freed, 10 + 14 = 24 and the block can go.
            uint16_t freeCount = uint16_t(b.Word(BLK_FREE) + (d->blockCapacity - d->usedInBlock));
            b.SetWord(BLK_FREE, freeCount);
            allFree = freeCount >= cap;
          }
        }
        if (allFree) {
          RemoveFromFreeChain(d.operator->(), cur);
          GlobalFree(cur);
        }
        d->currentBlock = 0;
      }
    } else {
      RecordChain chain{d->chainHead, d->chainCount};
      std::vector<HGLOBAL> blocks;
      // The blocks are gathered before the first one is freed, as the links lie inside them. Each
      // is listed once, however many of its records are on the ring.
      for (RecordAddress r : CollectChain(chain)) {
        HGLOBAL b = BlockOf(r);
        if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
      }
      for (HGLOBAL b : blocks) {
        if (b == d->currentBlock) d->currentBlock = 0;
        GlobalFree(b);
      }
      if (d->currentBlock) GlobalFree(d->currentBlock);
      d->chainHead = 0;
      d->chainCount = 0;
    }
  }
  LocalFree(store);
  return result;
}

// Gives a slot filled with zeros and linked to nothing, taking freed slots before new ones. 0
// means that no slot could be had.
RecordAddress NewStoreRecord(HLOCAL store) {
  LockedStore d(store);
  if (!d) return 0;
  while (HGLOBAL fb = d->freeBlocks) {
    LockedBlock b(fb);
    if (!b.Get()) break;
    uint16_t cap = b.Word(BLK_CAPACITY);
    for (uint16_t i = 0; i < cap; ++i) {
      uint16_t off = uint16_t(kBlockHeaderSize + i * kRecordSize);
      if (!b.Has(off, kRecordSize)) break;
      if (b.Get()[off] == kFreeRecordKind) {
        std::memset(b.Get() + off, 0, kRecordSize);
        uint16_t freeCount = uint16_t(b.Word(BLK_FREE) - 1);
        b.SetWord(BLK_FREE, freeCount);
        // The block is the head of the list, so once its last free slot is taken, moving
        // freeBlocks on is enough to remove it.
        if (freeCount == 0) {
          d->freeBlocks = b.Word(BLK_NEXT);
          b.SetWord(BLK_NEXT, 0);
        }
        return MakeAddress(fb, off);
      }
    }
    // A block on the free chain without a free slot: take it off and go on.
    d->freeBlocks = b.Word(BLK_NEXT);
    b.SetWord(BLK_NEXT, 0);
  }
  // Slots of the current block are handed out in order, and freeing one does not lower
  // usedInBlock; a freed slot comes back only through the list above.
  if (!d->currentBlock || d->usedInBlock >= d->blockCapacity) {
    if (d->perBlock == 0) return 0;
    HGLOBAL h = GlobalAlloc(UINT(d->allocFlags | GMEM_MOVEABLE | GMEM_ZEROINIT),
                            DWORD(kBlockHeaderSize) + DWORD(d->perBlock) * kRecordSize);
    if (!h) return 0;
    LockedBlock b(h);
    if (!b.Get()) {
      GlobalFree(h);
      return 0;
    }
    b.SetWord(BLK_CAPACITY, d->perBlock);
    b.SetWord(BLK_FREE, 0);
    b.SetWord(BLK_RECSIZE, kRecordSize);
    b.SetWord(BLK_NEXT, 0);
    // A full block that was current before is no longer recorded in the descriptor. Its records'
    // addresses still lead to it, and the first one freed puts it on the free list.
    d->currentBlock = h;
    d->usedInBlock = 0;
    d->blockCapacity = d->perBlock;
  }
  uint16_t off = uint16_t(kBlockHeaderSize + d->usedInBlock * kRecordSize);
  ++d->usedInBlock;
  return MakeAddress(d->currentBlock, off);
}

// Frees the record with all it owns and recurses into its member records. A slot already marked
// free is passed over.
void FreeStoreRecord(RecordAddress record, HLOCAL store) {
  uint8_t kind = GetRecordKind(record);
  if (!record || kind == kFreeRecordKind) return;
  bool blockMode;
  {
    LockedStore d(store);
    if (!d) return;
    blockMode = d->mode > 1;
  }
  // What the record owns.
  uint8_t flags = GetRecordByte(record, REC_FLAGS);
  // In block mode a record flagged as sharing its data leaves the data block alone; in the other
  // modes the flag is not looked at.
  if (!(blockMode && (flags & RECFLAG_SHARED_DATA))) FreeHandleField(record, REC_DATA_BLOCK);
  if (OwnsPointBlock(kind)) FreeHandleField(record, 39);
  FreeHandleField(record, REC_NAME);
  if (kind == 5 || kind == 12) FreeHandleField(record, REC_SPECIFIC);
  if (kind == 22) {
    if (auto h = HGDIOBJ(GetRecordWord(record, REC_SPECIFIC))) DeleteObject(h);
    SetRecordWord(record, REC_SPECIFIC, 0);
  }
  if (kind == 25 || kind == 29) ReleaseRunTable(record, store);
  if (kind == 29) FreeHandleField(record, 44);
  // The chains are moved into locals and emptied in the record before their members are freed, so
  // the record no longer leads to them while they go.
  RecordChain extraChain{};
  if (kind == 27 || kind == 28) {
    extraChain = GetRecordChain(record, 45);
    SetRecordChain(record, 45, RecordChain{});
  }
  RecordChain members{};
  if (uint16_t off = MemberChainOffset(kind)) {
    members = GetRecordChain(record, off);
    SetRecordChain(record, off, RecordChain{});
  }
  if (extraChain.head) FreeChain(store, extraChain);

  // NewStoreRecord recognises a reusable slot by this mark, and a member that leads back to this
  // record now ends at the test at the top.
  SetRecordByte(record, REC_KIND, kFreeRecordKind);
  HGLOBAL block = BlockOf(record);
  {
    LockedStore d(store);
    if (blockMode) {
      bool freeBlock = false;
      {
        LockedBlock b(block);
        if (b.Get()) {
          uint16_t freeCount = uint16_t(b.Word(BLK_FREE) + 1);
          b.SetWord(BLK_FREE, freeCount);
          // Only freed slots are counted, so the count reaches the capacity just when every slot
          // has been handed out and freed. A block with slots never used stays.
          if (freeCount >= b.Word(BLK_CAPACITY)) {
            freeBlock = true;
          } else if (freeCount == 1) {
            // The first freed slot puts the block on the list; with more it is there already,
            // until NewStoreRecord brings the count back to 0.
            b.SetWord(BLK_NEXT, d->freeBlocks);
            d->freeBlocks = block;
          }
        }
      }
      if (freeBlock) {
        // Comes after the scope above, because the block must be unlocked before it is freed. The
        // free list and currentBlock let go of it first.
        RemoveFromFreeChain(d.operator->(), block);
        if (d->currentBlock == block) d->currentBlock = 0;
        GlobalFree(block);
      }
    } else {
      RecordChain chain{d->chainHead, d->chainCount};
      LinkStoreRecord(chain, record);
      d->chainHead = chain.head;
      d->chainCount = chain.count;
    }
  }
  // Works from the local copy, as the record's own block may be gone by now.
  if (members.head) FreeChain(store, members);
}

// An address or offset outside the block gives 0, which a caller cannot tell from a stored 0.
// Fields also lie at odd offsets such as 39, so the word and long accessors use the little-endian
// helpers and not a pointer cast.
uint8_t GetRecordByte(RecordAddress r, uint16_t offset) {
  LockedBlock b(BlockOf(r));
  return b.Has(uint32_t(OffsetOf(r)) + offset, 1) ? b.Get()[OffsetOf(r) + offset] : 0;
}

int16_t GetRecordWord(RecordAddress r, uint16_t offset) {
  LockedBlock b(BlockOf(r));
  int16_t v = 0;
  if (b.Has(uint32_t(OffsetOf(r)) + offset, 2))
    v = int16_t(foundation::Le16(b.Get() + OffsetOf(r) + offset));
  return v;
}

uint32_t GetRecordLong(RecordAddress r, uint16_t offset) {
  LockedBlock b(BlockOf(r));
  uint32_t v = 0;
  if (b.Has(uint32_t(OffsetOf(r)) + offset, 4))
    v = foundation::Le32(b.Get() + OffsetOf(r) + offset);
  return v;
}

bool SetRecordByte(RecordAddress r, uint16_t offset, uint8_t value) {
  LockedBlock b(BlockOf(r));
  if (!b.Has(uint32_t(OffsetOf(r)) + offset, 1)) return false;
  b.Get()[OffsetOf(r) + offset] = value;
  return true;
}

bool SetRecordWord(RecordAddress r, uint16_t offset, int16_t value) {
  LockedBlock b(BlockOf(r));
  if (!b.Has(uint32_t(OffsetOf(r)) + offset, 2)) return false;
  foundation::PutLe16(b.Get() + OffsetOf(r) + offset, uint16_t(value));
  return true;
}

bool SetRecordLong(RecordAddress r, uint16_t offset, uint32_t value) {
  LockedBlock b(BlockOf(r));
  if (!b.Has(uint32_t(OffsetOf(r)) + offset, 4)) return false;
  foundation::PutLe32(b.Get() + OffsetOf(r) + offset, value);
  return true;
}

// A chain takes six bytes in a record, the head at offset and the count at offset + 4. In kinds 27
// and 28 the member chain fills 39 to 44 and the second one begins at 45.
RecordChain GetRecordChain(RecordAddress r, uint16_t offset) {
  return RecordChain{GetRecordLong(r, offset), uint16_t(GetRecordWord(r, uint16_t(offset + 4)))};
}

void SetRecordChain(RecordAddress r, uint16_t offset, const RecordChain& chain) {
  SetRecordLong(r, offset, chain.head);
  SetRecordWord(r, uint16_t(offset + 4), int16_t(chain.count));
}

uint8_t GetRecordKind(RecordAddress record) {
  return GetRecordByte(record, REC_KIND);
}

RecordAddress NextRecord(RecordAddress record) {
  return GetRecordLong(record, REC_NEXT);
}
RecordAddress PrevRecord(RecordAddress record) {
  return GetRecordLong(record, REC_PREV);
}

// Adds at the end of a ring in which the head's REC_PREV is the last record. Adding C to A and B
// links B to C, C to A and A back to C, with A still the head. The record must not be in another
// ring, as its links are overwritten.
void LinkStoreRecord(RecordChain& chain, RecordAddress record) {
  if (!record) return;
  if (!chain.head || chain.count == 0) {
    SetRecordLong(record, REC_NEXT, record);
    SetRecordLong(record, REC_PREV, record);
    chain.head = record;
    chain.count = 1;
    return;
  }
  RecordAddress last = PrevRecord(chain.head);
  if (!last) last = chain.head;
  SetRecordLong(last, REC_NEXT, record);
  SetRecordLong(record, REC_PREV, last);
  SetRecordLong(record, REC_NEXT, chain.head);
  SetRecordLong(chain.head, REC_PREV, record);
  ++chain.count;
}

// The record must belong to this chain, because the count goes down whatever its links say. Taking
// out the head makes its successor the head.
void UnlinkRecord(RecordAddress record, RecordChain& chain) {
  if (!record || chain.count == 0) return;
  RecordAddress next = NextRecord(record);
  RecordAddress prev = PrevRecord(record);
  if (next == record || !next || !prev) {
    if (chain.head == record) chain.head = 0;
  } else {
    SetRecordLong(prev, REC_NEXT, next);
    SetRecordLong(next, REC_PREV, prev);
    if (chain.head == record) chain.head = next;
  }
  --chain.count;
  if (chain.count == 0) chain.head = 0;
  SetRecordLong(record, REC_NEXT, 0);
  SetRecordLong(record, REC_PREV, 0);
}

// Calls f until it answers 0 and returns that record, or 0 when the walk ends without one. The
// next link is read after the call, so f must not free or unlink the record it is given.
RecordAddress ForEachInChain(RecordChainFunc f, RecordAddress start, void* argument) {
  RecordAddress r = start;
  for (uint32_t i = 0; r && i < kMaxChainWalk; ++i) {
    if (!f(r, argument)) return r;
    r = NextRecord(r);
    if (r == start) break;
  }
  return 0;
}

BOOL FreeChain(HLOCAL store, RecordChain& chain) {
  std::vector<RecordAddress> records = CollectChain(chain);
  // The caller's chain is empty before the first record goes, so it does not point at freed
  // records.
  chain = RecordChain{};
  for (RecordAddress r : records) FreeStoreRecord(r, store);
  return 1;
}

bool IsMetaRecordKindDrawing(uint8_t kind) {
  switch (kind) {
    case 1:
    case 3:
    case 9:
    case 10:
    case 11:
    case 13:
    case 15:
    case 16:
    case 17:
    case 24:
    case 27:
    case 28:
      return true;
    default:
      return false;
  }
}

// The kinds listed keep their bounds without a pen margin: WidenByMargins and ShrinkByMargins
// leave them alone, and the second stage of PrepareRecord gives them margins of 0.
bool RecordKindHasPenMargins(uint8_t kind) {
  switch (kind) {
    case 2:
    case 5:
    case 22:
    case 25:
    case 26:
    case 29:
    case 30:
      return false;
    default:
      return true;
  }
}

namespace {

RecordAddress NewRecordOfKind(HLOCAL store, uint8_t kind) {
  RecordAddress r = NewStoreRecord(store);
  if (r) SetRecordByte(r, REC_KIND, kind);
  return r;
}

HGLOBAL CopyToBlock(const void* bytes, DWORD size, UINT flags) {
  // At least one byte is asked for, since a movable block of size 0 would be a discarded one.
  HGLOBAL h = GlobalAlloc(UINT(flags | GMEM_MOVEABLE), size ? size : 1);
  if (!h) return 0;
  void* p = GlobalLock(h);
  if (!p) {
    GlobalFree(h);
    return 0;
  }
  if (size) std::memcpy(p, bytes, size);
  GlobalUnlock(h);
  return h;
}

UINT StoreFlags(HLOCAL store) {
  LockedStore d(store);
  return d ? d->allocFlags : 0;
}

}  // namespace

// The smallest rectangle around the points becomes the bounds; fewer than two points give no
// record. The block of points is freed with the record only for the kinds in OwnsPointBlock.
RecordAddress AddPointsRecord(HLOCAL store, uint8_t kind, const Point16* points, int16_t count) {
  if (!points || count < 2) return 0;
  Rect16 bounds;
  EmptyRect16(bounds);
  for (int16_t i = 0; i < count; ++i) {
    bounds.left = std::min(bounds.left, points[i].x);
    bounds.top = std::min(bounds.top, points[i].y);
    bounds.right = std::max(bounds.right, points[i].x);
    bounds.bottom = std::max(bounds.bottom, points[i].y);
  }
  // Two points become kind 6, whatever kind was asked for, and need no block: the start and the
  // difference fit in the record. (10, 20) to (15, 12) is stored as 10, 20 and 5, -8.
  if (count == 2) {
    RecordAddress r = NewRecordOfKind(store, 6);
    if (!r) return 0;
    SetRecordWord(r, REC_POS_X, points[0].x);
    SetRecordWord(r, REC_POS_Y, points[0].y);
    SetRecordWord(r, 34, int16_t(points[1].x - points[0].x));
    SetRecordWord(r, 36, int16_t(points[1].y - points[0].y));
    SetRecordBounds(r, bounds);
    return r;
  }
  HGLOBAL data = CopyToBlock(points, DWORD(count) * 4, StoreFlags(store));
  if (!data) return 0;
  RecordAddress r = NewRecordOfKind(store, kind);
  if (!r) {
    GlobalFree(data);
    return 0;
  }
  SetRecordWord(r, 39, int16_t(data));
  SetRecordWord(r, 41, count);
  SetRecordBounds(r, bounds);
  return r;
}

RecordAddress AddRectRecord(HLOCAL store, uint8_t kind, const Rect16& rect, int16_t value) {
  RecordAddress r = NewRecordOfKind(store, kind);
  if (!r) return 0;
  SetRecordWord(r, REC_POS_X, rect.left);
  SetRecordWord(r, REC_POS_Y, rect.top);
  // Width and height are at least 1, also when sides are equal or crossed: left 10 and right 10
  // store 1. The bounds keep the rectangle as given.
  SetRecordWord(r, 43, int16_t(std::max(1, rect.right - rect.left)));
  SetRecordWord(r, 45, int16_t(std::max(1, rect.bottom - rect.top)));
  SetRecordWord(r, 47, value);
  SetRecordBounds(r, rect);
  return r;
}

RecordAddress AddArcRecord(HLOCAL store, uint8_t kind, const Rect16& rect,
                           const int16_t values[4]) {
  RecordAddress r = NewRecordOfKind(store, kind);
  if (!r) return 0;
  for (int i = 0; i < 4; ++i) SetRecordWord(r, uint16_t(39 + 2 * i), values[i]);
  SetRecordWord(r, 47, rect.left);
  SetRecordWord(r, 49, rect.top);
  SetRecordWord(r, 51, rect.right);
  SetRecordWord(r, 53, rect.bottom);
  SetRecordBounds(r, rect);
  return r;
}

RecordAddress AddTextRecord(HLOCAL store, uint8_t kind, Point16 position, const char* text,
                            int16_t length, uint8_t flagsNibble, uint8_t byte36, int16_t value39,
                            int16_t value43, uint8_t byte51) {
  if (!text || length < 0) return 0;
  std::vector<char> copy(text, text + length);
  // The terminator is not part of the stored length: 5 bytes of text make a block of 6 and a 5 at
  // offset 37.
  copy.push_back(0);
  HGLOBAL data = CopyToBlock(copy.data(), DWORD(copy.size()), StoreFlags(store));
  if (!data) return 0;
  RecordAddress r = NewRecordOfKind(store, kind);
  if (!r) {
    GlobalFree(data);
    return 0;
  }
  SetRecordByte(r, REC_FLAGS, flagsNibble & 0x0F);
  SetRecordWord(r, REC_POS_X, position.x);
  SetRecordWord(r, REC_POS_Y, position.y);
  SetRecordWord(r, 34, int16_t(data));
  SetRecordByte(r, 36, byte36);
  SetRecordWord(r, 37, length);
  SetRecordWord(r, 39, value39);
  SetRecordWord(r, 41, 0);
  SetRecordWord(r, 43, value43);
  SetRecordByte(r, 51, byte51);
  return r;
}

RecordAddress AddImageRecord(HLOCAL store, uint8_t kind, const RecordImageInfo& image) {
  RecordAddress r = NewRecordOfKind(store, kind);
  if (!r) return 0;
  SetRecordByte(r, REC_FLAGS, 16);
  SetRecordLong(r, 34, image.imageRef);
  SetRecordWord(r, 36, 0);
  SetRecordWord(r, 38, 0);
  // Bounds here name the last column and row, not the one after: a width of 640 gives 639.
  int16_t lastCol = int16_t(image.width - 1), lastRow = int16_t(image.height - 1);
  SetRecordWord(r, 40, lastCol);
  SetRecordWord(r, 42, lastRow);
  SetRecordBounds(r, Rect16{0, 0, lastCol, lastRow});
  SetRecordWord(r, 44, image.bitsPerPixel);
  SetRecordWord(r, 46, image.bytesPerRow);
  SetRecordWord(r, 48, image.planes);
  SetRecordWord(r, 50, image.height);
  SetRecordWord(r, 52, image.width);
  return r;
}

RecordAddress AddChainRecord(HLOCAL store, uint8_t kind, const RecordChain& chain, uint8_t byte40) {
  RecordAddress r = NewRecordOfKind(store, kind);
  if (!r) return 0;
  if (kind == 2) {
    SetRecordChain(r, 34, chain);
    SetRecordByte(r, 40, byte40);
  } else {
    SetRecordChain(r, 39, chain);
  }
  return r;
}

// The sides are crossed over, 32767 at the left and top and -32767 at the right and bottom, so
// that the first union with a real rectangle takes its sides.
void EmptyRect16(Rect16& r) {
  r.left = r.top = 0x7FFF;
  r.right = r.bottom = int16_t(0x8001);
}

// Each side comes from the same side of a and b only, so target may be one of them, as in
// AccumulateRecordBounds. 0 means that the result is still empty.
BOOL UnionRect16(Rect16& target, const Rect16& a, const Rect16& b) {
  target.left = std::min(a.left, b.left);
  target.top = std::min(a.top, b.top);
  target.right = std::max(a.right, b.right);
  target.bottom = std::max(a.bottom, b.bottom);
  return target.left <= target.right && target.top <= target.bottom;
}

void DeflateRect16(Rect16& r, int16_t l, int16_t t, int16_t rt, int16_t b) {
  r.left = int16_t(r.left + l);
  r.top = int16_t(r.top + t);
  r.right = int16_t(r.right - rt);
  r.bottom = int16_t(r.bottom - b);
}

Rect16 GetRecordBounds(RecordAddress record) {
  Rect16 r;
  EmptyRect16(r);
  LockedBlock b(BlockOf(record));
  uint32_t off = uint32_t(OffsetOf(record)) + REC_BOUNDS;
  if (!b.Has(off, 8)) return r;
  r.left = int16_t(foundation::Le16(b.Get() + off));
  r.top = int16_t(foundation::Le16(b.Get() + off + 2));
  r.right = int16_t(foundation::Le16(b.Get() + off + 4));
  r.bottom = int16_t(foundation::Le16(b.Get() + off + 6));
  return r;
}

void SetRecordBounds(RecordAddress record, const Rect16& r) {
  SetRecordWord(record, REC_BOUNDS, r.left);
  SetRecordWord(record, REC_BOUNDS + 2, r.top);
  SetRecordWord(record, REC_BOUNDS + 4, r.right);
  SetRecordWord(record, REC_BOUNDS + 6, r.bottom);
}

namespace {
Rect16 Margins(RecordAddress record) {
  return Rect16{GetRecordWord(record, REC_MARGINS), GetRecordWord(record, REC_MARGINS + 2),
                GetRecordWord(record, REC_MARGINS + 4), GetRecordWord(record, REC_MARGINS + 6)};
}
}  // namespace

// Grows outer by the full bounds and inner by the bounds without the pen margins. Kind 2 has its
// inner rectangle stored relative to its position: 5 at offset 41 with x 100 means a left side of
// 105.
void AccumulateRecordBounds(RecordAddress record, Rect16& inner, Rect16& outer) {
  Rect16 bounds = GetRecordBounds(record);
  UnionRect16(outer, outer, bounds);
  uint8_t kind = GetRecordKind(record);
  Rect16 in = bounds;
  if (kind == 2) {
    int16_t x = GetRecordWord(record, REC_POS_X), y = GetRecordWord(record, REC_POS_Y);
    in = Rect16{int16_t(GetRecordWord(record, 41) + x), int16_t(GetRecordWord(record, 43) + y),
                int16_t(GetRecordWord(record, 45) + x), int16_t(GetRecordWord(record, 47) + y)};
  } else if (RecordKindHasPenMargins(kind)) {
    Rect16 m = Margins(record);
    DeflateRect16(in, m.left, m.top, m.right, m.bottom);
  }
  UnionRect16(inner, inner, in);
}

// ShrinkByMargins undoes this as long as the margins stay the same: 10 to 50 with margins of 2
// becomes 8 to 52 and then 10 to 50 again.
void WidenByMargins(RecordAddress record) {
  if (!RecordKindHasPenMargins(GetRecordKind(record))) return;
  Rect16 b = GetRecordBounds(record), m = Margins(record);
  DeflateRect16(b, int16_t(-m.left), int16_t(-m.top), int16_t(-m.right), int16_t(-m.bottom));
  SetRecordBounds(record, b);
}

void ShrinkByMargins(RecordAddress record) {
  if (!RecordKindHasPenMargins(GetRecordKind(record))) return;
  Rect16 b = GetRecordBounds(record), m = Margins(record);
  DeflateRect16(b, m.left, m.top, m.right, m.bottom);
  SetRecordBounds(record, b);
}

void SetPenWidthTable(const int16_t widths[32]) {
  std::memcpy(g_penWidths, widths, sizeof g_penWidths);
}

// A stage below 2 sets up pen width, margins, bounds and colours; from 2 on only the margins are
// computed again, from the pen width stored earlier.
void PrepareRecord(RecordAddress record, int16_t stage) {
  uint8_t kind = GetRecordKind(record);
  uint8_t flags = GetRecordByte(record, REC_FLAGS);
  if (stage < 2) {
    if (kind == 12 || kind == 5) {
      SetRecordByte(record, REC_FLAGS, flags & 0x0F);
      for (int i = 0; i < 4; ++i) SetRecordWord(record, uint16_t(REC_MARGINS + 2 * i), 0);
      SetRecordByte(record, 51, 0);
      if (kind == 12) SetRecordByte(record, REC_KIND, 5);
      return;
    }
    // The top five flag bits are the index into the pen table: flags 0x1B give 3.
    int16_t width = g_penWidths[(flags >> 3) & 0x1F];
    SetRecordWord(record, REC_PEN_WIDTH, width);
    // Rounded up: a width of 5 gives 3. For kinds with pen margins the bounds go in by this amount
    // and come out again through WidenByMargins at the end, so only rectangles too narrow for the
    // pen change: 10 to 14 collapses to 12 and ends as 9 to 15.
    int16_t half = int16_t((width + 1) / 2);
    for (int i = 0; i < 4; ++i) SetRecordWord(record, uint16_t(REC_MARGINS + 2 * i), half);
    Rect16 b = GetRecordBounds(record);
    // Shrink without letting the rectangle invert: the sides meet in the middle.
    if (b.right - b.left < 2 * half) {
      b.left = b.right = int16_t((b.left + b.right) / 2);
    } else {
      b.left = int16_t(b.left + half);
      b.right = int16_t(b.right - half);
    }
    if (b.bottom - b.top < 2 * half) {
      b.top = b.bottom = int16_t((b.top + b.bottom) / 2);
    } else {
      b.top = int16_t(b.top + half);
      b.bottom = int16_t(b.bottom - half);
    }
    SetRecordBounds(record, b);
    if (kind == 2) {
      Rect16 inner, outer;
      EmptyRect16(inner);
      EmptyRect16(outer);
      RecordChain members = GetRecordChain(record, REC_SPECIFIC);
      for (RecordAddress m : CollectChain(members)) AccumulateRecordBounds(m, inner, outer);
      if (members.count) SetRecordBounds(record, outer);
    } else {
      // Replaces the pen index in the flags, so the width has to be stored before this; the second
      // stage reads it from REC_PEN_WIDTH.
      SetRecordByte(record, REC_FLAGS, uint8_t((flags & 7) | RECFLAG_PREPARED));
      if (kind == 11) SetRecordWord(record, 47, 120);
      if (kind == 6) {
        SetRecordWord(record, 38, 0);
        SetRecordWord(record, 40, 0);
      }
    }
    uint32_t color = (IsMetaRecordKindDrawing(kind) && GetRecordByte(record, 34))
                         ? GetRecordLong(record, 35)
                         : GetRecordLong(record, REC_COLOR);
    // A second colour that differs from the first in every case: 0x00FFFFFF gets 0 and any other
    // gets 0x00FFFFFF.
    SetRecordLong(record, 56, color == 0x00FFFFFF ? 0 : 0x00FFFFFF);
    for (uint16_t i = 0; i < 6; ++i) SetRecordByte(record, uint16_t(62 + i), 0);
    WidenByMargins(record);
    return;
  }
  int16_t margin = 0;
  if (RecordKindHasPenMargins(kind)) {
    // Rounded down here: a width of 5 gives 2, and an extra 4 from byte 63 makes it 6. The bounds
    // are not touched, so they match the new margins only if they were shrunk by the old ones
    // before and are widened again afterwards.
    margin = int16_t(GetRecordWord(record, REC_PEN_WIDTH) / 2);
    bool extra = (kind == 6 && GetRecordByte(record, 42)) ||
                 (!IsMetaRecordKindDrawing(kind) && GetRecordByte(record, 62));
    if (extra) margin = int16_t(margin + GetRecordByte(record, 63));
  }
  for (int i = 0; i < 4; ++i) SetRecordWord(record, uint16_t(REC_MARGINS + 2 * i), margin);
}

// With both origins at 0 the conversion only scales, which suits distances. The old origins come
// back packed, x in the low word and y in the high one, and the int16_t casts restore negative
// values: 0xFFF6 is -10.
BOOL LPtoDPNoOrigin(HDC dc, POINT* points, int16_t count) {
  DWORD windowOrg = SetWindowOrg(dc, 0, 0);
  DWORD viewportOrg = SetViewportOrg(dc, 0, 0);
  BOOL ok = LPtoDP(dc, points, count);
  SetWindowOrg(dc, int16_t(LOWORD(windowOrg)), int16_t(HIWORD(windowOrg)));
  SetViewportOrg(dc, int16_t(LOWORD(viewportOrg)), int16_t(HIWORD(viewportOrg)));
  return ok;
}

// Counts characters, not bytes, as AnsiNext steps over a double-byte character at once. One that
// starts before byteLength counts whole: two double-byte characters with a length of 3 give 2.
int16_t CountRecordChars(const char* text, int16_t byteLength) {
  if (!text) return 0;
  int16_t count = 0;
  const char* p = text;
  while (*p && p - text < byteLength) {
    p = AnsiNext(p);
    ++count;
  }
  return count;
}

}  // namespace document
