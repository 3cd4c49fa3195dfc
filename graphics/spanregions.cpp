// The span engine's memory and region store: block chains, region descriptors in their
// sorted list, region bodies with their sort orders and pass-through masks, and the clip
// node table.
#include <algorithm>

#include "graphics/spanengine.h"
#include "graphics/spanlayout.h"

namespace graphics {

using namespace span;
using geometry::BoundsL;
using geometry::PointL;
using geometry::PolygonView;

namespace {

// Quicksort of vertex numbers by one coordinate; runs of 15 or fewer are finished by
// insertion sort, and the loop keeps the larger partition so the stack stays shallow.
void SortOrder(uint8_t* order, uint16_t count, const uint8_t* points, bool byX) {
  // Slots are read through the order table, so a slot's key changes when its number is moved; the
  // points themselves stay where they are.
  auto key = [&](uint16_t slot) {
    const PointL p = LoadPoint(points + 8u * LoadU16(order + 2u * slot));
    return byX ? p.x : p.y;
  };
  auto swap = [&](uint16_t a, uint16_t b) {
    const uint16_t va = LoadU16(order + 2u * a);
    StoreU16(order + 2u * a, LoadU16(order + 2u * b));
    StoreU16(order + 2u * b, va);
  };
  // Signed 32-bit bounds let hi and j go below zero. With a count of 0, hi is -1 and both loops
  // below are skipped.
  int32_t lo = 0, hi = int32_t(count) - 1;
  while (hi - lo >= 15) {
    // The pivot is held as a value because the swaps may move its vertex to another slot. Both
    // inner scans stop at keys equal to it, which keeps i and j inside lo..hi without a range
    // test.
    const int32_t pivot = key(static_cast<uint16_t>(lo + (hi - lo) / 2));
    int32_t i = lo, j = hi;
    while (i <= j) {
      while (key(static_cast<uint16_t>(i)) < pivot) ++i;
      while (key(static_cast<uint16_t>(j)) > pivot) --j;
      if (i <= j) swap(static_cast<uint16_t>(i++), static_cast<uint16_t>(j--));
    }
    // The smaller side goes to the recursive call and the larger one stays in this loop, so each
    // level of recursion handles at most about half the entries of the one above.
    if (j - lo < hi - i) {
      SortOrder(order + 2u * lo, static_cast<uint16_t>(j - lo + 1), points, byX);
      lo = i;
    } else {
      SortOrder(order + 2u * i, static_cast<uint16_t>(hi - i + 1), points, byX);
      hi = j;
    }
  }
  // By now lo..hi holds at most 15 entries; the partitions split off before are already sorted.
  // Vertices with equal keys end up in no promised order, since the partitioning does not preserve
  // it.
  for (int32_t i = lo + 1; i <= hi; ++i) {
    const uint16_t v = LoadU16(order + 2u * i);
    const PointL pv = LoadPoint(points + 8u * v);
    const int32_t kv = byX ? pv.x : pv.y;
    int32_t j = i - 1;
    while (j >= lo && key(static_cast<uint16_t>(j)) > kv) {
      StoreU16(order + 2u * (j + 1), LoadU16(order + 2u * j));
      --j;
    }
    StoreU16(order + 2u * (j + 1), v);
  }
}

// The pass-through bits of one contour: a vertex's bit is set when its next vertex has
// the same scan coordinate, or when its coordinate lies strictly between the nearest
// different one before it and its next vertex's; a one-point contour has its bit set.
void ComputeMask(uint8_t* mask, const uint8_t* points, uint16_t first, uint16_t length, bool byX) {
  // The index wraps around the contour, so i + length - 1 names the vertex before i and i + 1 the
  // one after it, across the closing edge too.
  auto key = [&](uint32_t i) {
    const PointL p = LoadPoint(points + 8u * (first + i % length));
    return byX ? p.x : p.y;
  };
  // Bits are numbered over the whole body, so a word can hold the end of one contour and the start
  // of the next. The bit is therefore ORed in, which needs a mask that was zero to begin with.
  auto set = [&](uint32_t i) {
    const uint32_t v = first + i;
    uint8_t* word = mask + 2u * (v / 16);
    StoreU16(word, static_cast<uint16_t>(LoadU16(word) | (1u << (v % 16))));
  };
  if (length == 0) return;
  // A start whose predecessor differs gives every vertex its nearest different one.
  uint32_t start = length;
  for (uint32_t i = 0; i < length; ++i) {
    if (key(i) != key(i + length - 1)) {
      start = i;
      break;
    }
  }
  // No vertex differs from its predecessor, so the contour is flat in this coordinate, and every
  // vertex has a next one with the same value. A one-point contour ends here as well.
  if (start == length) {
    for (uint32_t i = 0; i < length; ++i) set(i);
    return;
  }
  int32_t before = key(start + length - 1);
  for (uint32_t n = 0; n < length; ++n) {
    const uint32_t i = (start + n) % length;
    const int32_t k = key(i);
    const int32_t next = key(i + 1);
    // With the values 0, 5, 5, 9 the walk starts at vertex 0 with before = 9. Vertex 1 is marked
    // because the next value is also 5, vertex 2 because 0 < 5 < 9; vertices 0 and 3 are turning
    // points and stay clear. In a flat extreme such as 0, 5, 5 the last vertex of the flat stretch
    // stays clear, so the turn still counts once.
    if (next == k || (before < k && k < next) || (before > k && k > next)) set(i);
    // The value moves on only when the walk leaves a flat stretch, so every vertex of the stretch
    // is compared with the value that led into it.
    if (key(i + 1) != k) before = k;
  }
}

}  // namespace

SpanEngine::SpanEngine() = default;

SpanEngine::~SpanEngine() {
  Free();
}

// Each block is made only if the one before it exists, so the single test of the persistent chain
// further down catches a failure at any step. Free then releases whatever was made.
bool SpanEngine::Init(const DeviceCapsBlock& caps) {
  Free();
  m_failed = 0;
  m_currentClip = -1;
  m_regionCount = 0;
  m_descriptorHead = 0;
  m_descriptorPages = 0;
  // The table must start zeroed, because Free walks all 255 entries and takes a nonzero one for a
  // page to release.
  m_pageTable = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kSpanMaxDescriptorPages * 2);
  HGLOBAL page =
      m_pageTable ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DescriptorPage)) : HGLOBAL(0);
  if (page) {
    LockedBlock<DescriptorPage> p(page);
    p->count = 1;
    // The sentinel gets page 0, slot 0, which is index 0, the value of m_descriptorHead.
    // InsertDescriptor links new entries behind it, so an insertion has a predecessor even in an
    // empty list.
    p->slots[0] = Descriptor{kDescriptorEnd, 0, 0, -1, 0, {geometry::kMinCoord, 0, 0, 0}, 0};
    LockedBlock<HGLOBAL> table(m_pageTable);
    table.get()[0] = page;
    m_descriptorPages = 1;
  }
  if (page) {
    m_clipNodes = GlobalAlloc(GMEM_MOVEABLE, sizeof(TableHeader) + kSpanClipNodeStep * 6);
    if (m_clipNodes) {
      LockedBlock<TableHeader> header(m_clipNodes);
      *header.get() = {static_cast<uint16_t>(sizeof(TableHeader) + kSpanClipNodeStep * 6), 0,
                       kSpanClipNodeStep};
    }
  }
  if (m_clipNodes) m_persistentChain = NewChain();
  if (!m_persistentChain) {
    Free();
    m_failed = 1;
    return false;
  }
  m_technology = caps.technology;
  // 0x60 is keep-filled with the non-display bit, and 0x61 adds area fill. 0x13 is area fill, the
  // raster-display bit and keep-none.
  switch (m_technology) {
    case 0:
      SetMode(0x60);
      break;
    case 1:
      SetMode(0x13);
      break;
    default:
      SetMode(0x61);
      break;
  }
  return true;
}

// Handles are cleared as their blocks go, so a second call finds nothing to release; Init relies
// on this when it starts and when it fails.
void SpanEngine::Free() {
  FreeOperationBlocks();
  ReleaseBlock(m_clipNodes);
  ReleaseBlock(m_regionMap);
  // The pages are reachable only through the table, so they must go before it.
  if (m_pageTable) {
    HGLOBAL* table = static_cast<HGLOBAL*>(GlobalLock(m_pageTable));
    for (uint16_t i = 0; table && i < kSpanMaxDescriptorPages; ++i) ReleaseBlock(table[i]);
    if (table) GlobalUnlock(m_pageTable);
  }
  ReleaseBlock(m_pageTable);
  m_descriptorPages = 0;
  for (HGLOBAL& page : m_edgePages) ReleaseBlock(page);
  m_edgePageCount = 0;
  ReleaseBlock(m_recordBuffer);
  ReleaseBlock(m_outlineBuffer);
  ReleaseBlock(m_crossings);
  ReleaseBlock(m_scanRecords);
  FreeChain(m_persistentChain);
  FreeChain(m_temporaryChain);
  // Held runs are tied to region numbers, and those start again at 0 with the next region; runs
  // left here could be taken for a new region's.
  m_clipRuns.reset();
  m_currentClip = -1;
  m_regionCount = 0;
}

uint16_t SpanEngine::SetMode(uint16_t mode) {
  const uint16_t previous = GetMode();
  m_areaFill = mode & SPANMODE_AREA_FILL;
  m_rasterDisplay = mode & SPANMODE_RASTER_DISPLAY;
  m_pretest = mode & SPANMODE_PRETEST;
  m_keepPolicy = mode & SPANMODE_KEEP_MASK;
  // m_rasterDisplay must be set before this line. SetMode(0x03) stores keep policy 0x10, and
  // GetMode then returns 0x13; SetMode(0x01) stores 0x20 and reads back as 0x21. The stored policy
  // is thus nonzero, and handing back a returned mode restores it exactly.
  if (m_keepPolicy == 0) m_keepPolicy = m_rasterDisplay ? SPANMODE_KEEP_NONE : SPANMODE_KEEP_FILLED;
  m_nonDisplay = mode & SPANMODE_NON_DISPLAY;
  return previous;
}

uint16_t SpanEngine::GetMode() const {
  return static_cast<uint16_t>(m_areaFill | m_rasterDisplay | m_pretest | m_keepPolicy |
                               m_nonDisplay);
}

// Block chains.

HGLOBAL SpanEngine::NewChain() {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kSpanChainBlockBytes);
  if (!block) return 0;
  // The used count includes the 8 header bytes and the free offset does not, so used equals free
  // offset + 8. AllocBlock and ReleaseBody change both by the same amount to keep it so.
  LockedBlock<ChainHeader> header(block);
  *header.get() = {0, kSpanChainBlockBytes, kChainHeaderBytes, 0};
  return block;
}

void SpanEngine::FreeChain(HGLOBAL& head) {
  while (head) {
    HGLOBAL next = 0;
    if (auto* header = static_cast<ChainHeader*>(GlobalLock(head))) {
      // The link lives inside the block, so it has to be read before the block is released.
      next = header->next;
      GlobalUnlock(head);
    }
    ReleaseBlock(head);
    head = next;
  }
}

// Only the head block of the chain is tried: the piece is put into its free end, or a new head is
// started, or the head is grown. Room left in older blocks is not used again.
uint32_t SpanEngine::AllocBlock(uint16_t chain, uint32_t size) {
  // The largest size let through is 65520; with the header that makes a block of 65528 bytes,
  // which the 16-bit header fields can still hold.
  if (size >= 0xFFF1) return 0;
  HGLOBAL& head = chain == SPANCHAIN_TEMPORARY ? m_temporaryChain : m_persistentChain;
  if (!head) return 0;
  ChainHeader h;
  {
    LockedBlock<ChainHeader> header(head);
    if (!header) return 0;
    h = *header.get();
    // A fresh block of 2048 bytes has 8 in use, so it takes up to 2040 more before it is full.
    if (uint32_t(h.capacity) >= uint32_t(h.used) + size) {
      const uint16_t offset = h.freeOffset;
      header->used = static_cast<uint16_t>(h.used + size);
      header->freeOffset = static_cast<uint16_t>(h.freeOffset + size);
      return MakeReference(head, offset);
    }
  }
  // A block with less than 2048 bytes in use is grown once rather than left with a gap. With 1900
  // used, a request for 500 grows it to 2400; the next request that does not fit finds 2400 > 2047
  // and starts a new block.
  if (h.used > 2047 || uint32_t(h.used) + size > kSpanMaxBlockBytes) {
    const uint32_t bytes = std::max<uint32_t>(size + kChainHeaderBytes, kSpanChainBlockBytes);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return 0;
    LockedBlock<ChainHeader> header(block);
    *header.get() = {head, static_cast<uint16_t>(bytes),
                     static_cast<uint16_t>(size + kChainHeaderBytes), static_cast<uint16_t>(size)};
    // Earlier references stay good when the head changes, since each carries the handle of its own
    // block.
    head = block;
    return MakeReference(block, 0);
  }
  // Grown in place: the handle and every offset in the block stay valid.
  const uint32_t bytes = uint32_t(h.used) + size;
  // The scoped lock above has ended, so the block may move while it grows, and the header is read
  // again through a new lock. A failed growth leaves the header as it was.
  if (!GlobalReAlloc(head, bytes, 0)) return 0;
  LockedBlock<ChainHeader> header(head);
  if (!header) return 0;
  const uint16_t offset = header->freeOffset;
  header->capacity = static_cast<uint16_t>(bytes);
  header->used = static_cast<uint16_t>(bytes);
  header->freeOffset = static_cast<uint16_t>(offset + size);
  return MakeReference(head, offset);
}

// Each pointer obtained here needs one UnlockReference, and it holds only while the block stays
// locked. For block 0x12 and offset 100 the result lies 108 bytes into the block.
uint8_t* SpanEngine::LockReference(uint32_t reference) {
  HGLOBAL block = ReferenceBlock(reference);
  if (!block) return nullptr;
  auto* base = static_cast<uint8_t*>(GlobalLock(block));
  return base ? base + kChainHeaderBytes + ReferenceOffset(reference) : nullptr;
}

void SpanEngine::UnlockReference(uint32_t reference) {
  if (ReferenceBlock(reference)) GlobalUnlock(ReferenceBlock(reference));
}

// This rewinds the head block to the start of the body, so it also gives up everything allocated
// there after it; call it only for the newest body. With free offset 500 and a body at 300, used
// drops from 508 to 308. A body in an older block stays until the chain is freed.
void SpanEngine::ReleaseBody(uint32_t reference) {
  if (!reference || ReferenceBlock(reference) != m_persistentChain) return;
  LockedBlock<ChainHeader> header(m_persistentChain);
  if (!header) return;
  const uint16_t offset = ReferenceOffset(reference);
  // An offset beyond the free end was already given back by an earlier rewind.
  if (offset > header->freeOffset) return;
  header->used = static_cast<uint16_t>(header->used - (header->freeOffset - offset));
  header->freeOffset = offset;
}

bool SpanEngine::ChainBlockHeader(HGLOBAL block, uint16_t out[4]) const {
  LockedBlock<ChainHeader> header(block);
  if (!header) return false;
  out[0] = header->next;
  out[1] = header->capacity;
  out[2] = header->used;
  out[3] = header->freeOffset;
  return true;
}

// Descriptors.

uint16_t SpanEngine::AllocDescriptor() {
  if (!m_pageTable || m_descriptorPages == 0) return kDescriptorEnd;
  LockedBlock<HGLOBAL> table(m_pageTable);
  if (!table) return kDescriptorEnd;
  // Slots are handed out in order and are not returned one by one, so only the last page can have
  // room.
  const uint16_t last = static_cast<uint16_t>(m_descriptorPages - 1);
  {
    LockedBlock<DescriptorPage> page(table.get()[last]);
    if (page && page->count < kSpanDescriptorsPerPage) {
      const uint16_t slot = page->count++;
      // Slot 3 of page 0 gives 0x0300.
      return static_cast<uint16_t>(last | (slot << 8));
    }
  }
  // Page numbers stop at 254, which keeps 255 in the low byte free as the end mark.
  if (m_descriptorPages >= kSpanMaxDescriptorPages) return kDescriptorEnd;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DescriptorPage));
  if (!block) return kDescriptorEnd;
  {
    LockedBlock<DescriptorPage> page(block);
    page->count = 1;
  }
  table.get()[m_descriptorPages] = block;
  // The new page's number is also the finished index, because its slot 0, already counted above,
  // puts zero in the high byte.
  return m_descriptorPages++;
}

namespace {

// Walks descriptors, keeping the page of the current one locked.
class DescriptorCursor {
 public:
  explicit DescriptorCursor(HGLOBAL pageTable) : m_table(pageTable) {}
  ~DescriptorCursor() { Release(); }
  DescriptorCursor(const DescriptorCursor&) = delete;
  DescriptorCursor& operator=(const DescriptorCursor&) = delete;

  // The pointer is good only until a call asks for a descriptor on another page, since that
  // unlocks the current page. Callers copy what they need or call At again.
  Descriptor* At(uint16_t index) {
    if (IsDescriptorEnd(index) || !m_table) return nullptr;
    const uint8_t page = DescriptorPageOf(index);
    if (!m_page || page != m_pageNumber) {
      Release();
      m_handle = m_table.get()[page];
      m_page = m_handle ? static_cast<DescriptorPage*>(GlobalLock(m_handle)) : nullptr;
      m_pageNumber = page;
    }
    return m_page ? &m_page->slots[DescriptorSlotOf(index)] : nullptr;
  }

 private:
  void Release() {
    if (m_page) GlobalUnlock(m_handle);
    m_page = nullptr;
  }
  LockedBlock<HGLOBAL> m_table;
  HGLOBAL m_handle = 0;
  DescriptorPage* m_page = nullptr;
  uint8_t m_pageNumber = 0;
};

}  // namespace

// The list is kept in ascending order of the left bound. A new entry goes before the first one
// whose left is equal or greater: adding 20 to 10, 20, 30 puts it right after 10.
void SpanEngine::InsertDescriptor(uint16_t index) {
  DescriptorCursor cursor(m_pageTable);
  Descriptor* added = cursor.At(index);
  if (!added) return;
  const int32_t left = added->bounds.left;
  uint16_t at = m_descriptorHead;
  for (;;) {
    Descriptor* d = cursor.At(at);
    if (!d) return;
    // The link is copied now because fetching the next descriptor may unlock this one's page.
    const uint16_t next = d->next;
    Descriptor* n = cursor.At(next);
    if (!n || n->bounds.left >= left) {
      // The predecessor is fetched again, as looking at the next entry may have switched pages.
      d = cursor.At(at);
      d->next = index;
      cursor.At(index)->next = next;
      return;
    }
    at = next;
  }
}

bool SpanEngine::DescriptorBounds(std::span<BoundsL> out, uint16_t& count) const {
  count = 0;
  DescriptorCursor cursor(m_pageTable);
  const Descriptor* head = cursor.At(m_descriptorHead);
  if (!head) return false;
  for (uint16_t at = head->next; !IsDescriptorEnd(at);) {
    const Descriptor* d = cursor.At(at);
    if (!d) return false;
    // Counting goes on when the output is full, so two places and five regions give two bounds and
    // a count of 5. The caller can size a second call from that.
    if (count < out.size()) out[count] = d->bounds;
    ++count;
    at = d->next;
  }
  return true;
}

// Bodies.

uint32_t SpanEngine::BuildPolygonBody(std::span<const PolygonView> polygons, bool rows,
                                      bool columns) {
  uint32_t points = 0, contours = 0;
  for (const PolygonView& p : polygons) {
    // Empty polygons are left out here and in the copy loop below; both must skip the same ones,
    // or the contour starts would not match the size computed.
    if (p.empty()) continue;
    points += static_cast<uint32_t>(p.size());
    ++contours;
    if (points > 0xFFFF) return 0;
  }
  // Contours of 4 and 3 points take 10 + 56 + 28 + 4 + 6 = 104 bytes: header, points, two orders,
  // two masks, three starts. No points at all still give a body of 10 bytes.
  const uint32_t bytes = PolygonBodyBytes(points, contours);
  if (!bytes) return 0;
  // The allocation limit is reached long before 65535 points: a single contour fits up to 5347
  // points, which take 65514 bytes.
  const uint32_t reference = AllocBlock(SPANCHAIN_PERSISTENT, bytes);
  if (!reference) return 0;
  uint8_t* body = LockReference(reference);
  if (!body) return 0;
  // ComputeMask only sets bits, so the masks must start at zero.
  std::memset(body, 0, bytes);
  StoreU16(body, BODY_POLYGONS);
  StoreU16(body + 4, static_cast<uint16_t>(points));
  StoreU16(body + 6, static_cast<uint16_t>(contours));
  StoreU16(body + 8,
           static_cast<uint16_t>((rows ? BODYORDER_ROWS : 0) | (columns ? BODYORDER_COLUMNS : 0)));
  // The view works out its offsets from the stored counts, so the header has to be written first.
  const BodyView view = BodyView::Of(body);
  uint8_t* pointsAt = body + kBodyHeaderBytes;
  uint8_t* starts = const_cast<uint8_t*>(view.contourStarts());
  uint32_t at = 0, contour = 0;
  for (const PolygonView& p : polygons) {
    if (p.empty()) continue;
    if (contours >= 2) StoreU16(starts + 2u * contour++, static_cast<uint16_t>(at));
    std::memcpy(pointsAt + 8u * at, p.data(), 8u * p.size());
    at += static_cast<uint32_t>(p.size());
  }
  // One entry past the last contour holds the total, so a length is the difference of two
  // neighbours: 4 and 3 points store 0, 4, 7.
  if (contours >= 2) StoreU16(starts + 2u * contour, static_cast<uint16_t>(at));
  auto fill = [&](bool byX) {
    uint8_t* order = const_cast<uint8_t*>(byX ? view.columnOrder() : view.rowOrder());
    // The sort permutes vertex numbers, not points, so neighbours in the point array remain
    // neighbours on the contour.
    for (uint16_t i = 0; i < points; ++i) StoreU16(order + 2u * i, i);
    SortOrder(order, static_cast<uint16_t>(points), pointsAt, byX);
    uint8_t* mask = const_cast<uint8_t*>(byX ? view.columnMask() : view.rowMask());
    for (uint16_t c = 0; c < std::max<uint32_t>(contours, 1); ++c) {
      uint16_t first = 0, length = static_cast<uint16_t>(points);
      if (contours >= 2) {
        first = LoadU16(starts + 2u * c);
        length = static_cast<uint16_t>(LoadU16(starts + 2u * (c + 1)) - first);
      }
      ComputeMask(mask, pointsAt, first, length, byX);
    }
  };
  // An order not asked for stays zero, and its bit in the header stays clear.
  if (rows) fill(false);
  if (columns) fill(true);
  UnlockReference(reference);
  return reference;
}

uint32_t SpanEngine::BuildPolylineBody(PolygonView points, bool rows, bool columns) {
  const uint32_t bytes = PolylineBodyBytes(static_cast<uint32_t>(points.size()));
  if (!bytes) return 0;
  const uint32_t reference = AllocBlock(SPANCHAIN_PERSISTENT, bytes);
  if (!reference) return 0;
  uint8_t* body = LockReference(reference);
  if (!body) return 0;
  const uint16_t n = static_cast<uint16_t>(points.size());
  StoreU16(body, BODY_POLYLINE);
  StoreU16(body + 2, 0);
  StoreU16(body + 4, n);
  StoreU16(body + 6, 0);
  StoreU16(body + 8,
           static_cast<uint16_t>((rows ? BODYORDER_ROWS : 0) | (columns ? BODYORDER_COLUMNS : 0)));
  if (n) std::memcpy(body + kBodyHeaderBytes, points.data(), 8u * n);
  const BodyView view = BodyView::Of(body);
  // The body is not zeroed beforehand, so both order tables are filled with the plain vertex
  // sequence, and only the ones asked for are then sorted.
  for (int pass = 0; pass < 2; ++pass) {
    const bool byX = pass == 1;
    uint8_t* order = const_cast<uint8_t*>(byX ? view.columnOrder() : view.rowOrder());
    for (uint16_t i = 0; i < n; ++i) StoreU16(order + 2u * i, i);
    if (byX ? columns : rows) SortOrder(order, n, body + kBodyHeaderBytes, byX);
  }
  UnlockReference(reference);
  return reference;
}

// Clip regions and nodes.

int16_t SpanEngine::AppendClipNode(uint8_t op, uint16_t left, uint16_t right) {
  if (!m_clipNodes) return -1;
  TableHeader h;
  {
    LockedBlock<TableHeader> header(m_clipNodes);
    if (!header) return -1;
    h = *header.get();
  }
  // The table grows by 8 nodes at a time and stops at 10896, the last multiple of 8 within the
  // limit; its 65382 bytes still fit the 16-bit size field.
  if (h.used >= h.capacity) {
    const uint32_t capacity = uint32_t(h.capacity) + kSpanClipNodeStep;
    if (capacity > kSpanClipNodeLimit) return -1;
    const uint32_t bytes = sizeof(TableHeader) + 6 * capacity;
    if (!GlobalReAlloc(m_clipNodes, bytes, GMEM_MOVEABLE)) return -1;
    h.capacity = static_cast<uint16_t>(capacity);
    h.bytes = static_cast<uint16_t>(bytes);
  }
  // The block may have moved while growing, so it is locked again here. The header copy is written
  // back only after the node is in place.
  LockedBlock<uint8_t> block(m_clipNodes);
  if (!block) return -1;
  auto* nodes = reinterpret_cast<ClipNode*>(block.get() + sizeof(TableHeader));
  nodes[h.used] = ClipNode{op, 0, left, right};
  const uint16_t index = h.used++;
  std::memcpy(block.get(), &h, sizeof h);
  return static_cast<int16_t>(index);
}

uint16_t SpanEngine::ClipNodeCount() const {
  LockedBlock<TableHeader> header(m_clipNodes);
  return header ? header->used : 0;
}

uint16_t SpanEngine::ClipNodeCapacity() const {
  LockedBlock<TableHeader> header(m_clipNodes);
  return header ? header->capacity : 0;
}

int16_t SpanEngine::AddClipRegion(std::span<const PolygonView> polygons, uint16_t fillRule,
                                  const BoundsL* bounds) {
  BoundsL b = geometry::kEmptyBounds;
  if (bounds) {
    b = *bounds;
  } else {
    for (const PolygonView& p : polygons) {
      for (const PointL& q : p) {
        b.left = std::min(b.left, q.x);
        b.top = std::min(b.top, q.y);
        b.right = std::max(b.right, q.x);
        b.bottom = std::max(b.bottom, q.y);
      }
    }
  }
  // Region numbers are stored as int16_t, so the last one given out is 32766.
  if (m_regionCount >= 0x7FFF) {
    m_failed = 1;
    return -1;
  }
  const uint32_t body = BuildPolygonBody(polygons, true, true);
  if (!body) {
    m_failed = 1;
    return -1;
  }
  const uint16_t index = AllocDescriptor();
  if (IsDescriptorEnd(index)) {
    // Nothing was allocated in the chain since this body, so the rewind gives back exactly its
    // bytes.
    ReleaseBody(body);
    m_failed = 1;
    return -1;
  }
  const int16_t number = static_cast<int16_t>(m_regionCount);
  {
    DescriptorCursor cursor(m_pageTable);
    Descriptor* d = cursor.At(index);
    *d = Descriptor{kDescriptorEnd,
                    REGION_CLIP,
                    static_cast<uint8_t>(RULE_CLOSED | (fillRule != 1 ? RULE_WINDING : 0)),
                    number,
                    0,
                    b,
                    body};
  }
  ++m_regionCount;
  InsertDescriptor(index);
  // A leaf keeps its region number in the left field; the right field is unused. Node index and
  // region number drift apart once combinations are added.
  const int16_t node = AppendClipNode(CLIPOP_LEAF, static_cast<uint16_t>(number), 0);
  if (node < 0) m_failed = 1;
  return node;
}

int16_t SpanEngine::CombineClipRegions(int16_t left, int16_t right, uint16_t type) {
  const uint16_t used = ClipNodeCount();
  const bool needsRight = type != CLIPCOMBINE_COPY;
  if (left < 0 || left >= used || (needsRight && (right < 0 || right >= used))) {
    m_failed = 1;
    return -1;
  }
  ClipNode l, r{};
  {
    LockedBlock<uint8_t> block(m_clipNodes);
    if (!block) {
      m_failed = 1;
      return -1;
    }
    const auto* nodes = reinterpret_cast<const ClipNode*>(block.get() + sizeof(TableHeader));
    l = nodes[left];
    if (needsRight) r = nodes[right];
  }
  uint8_t op;
  // The types and the node operations are numbered differently: 2 is union here but difference in
  // a node, so the value cannot be stored directly.
  switch (type) {
    case CLIPCOMBINE_INTERSECT:
      op = CLIPOP_INTERSECT;
      break;
    case CLIPCOMBINE_UNION:
      op = CLIPOP_UNION;
      break;
    case CLIPCOMBINE_XOR:
      op = CLIPOP_XOR;
      break;
    case CLIPCOMBINE_DIFFERENCE:
      op = CLIPOP_DIFFERENCE;
      break;
    case CLIPCOMBINE_COPY: {
      // The copy gets its own index but the same operands, so it shares the regions and nodes
      // below it.
      const int16_t node = AppendClipNode(l.op, l.left, l.right);
      if (node < 0) m_failed = 1;
      return node;
    }
    default:
      m_failed = 1;
      return -1;
  }
  // A leaf operand names its region directly.
  const bool leftLeaf = (l.op & CLIPOP_MASK) == CLIPOP_LEAF;
  const bool rightLeaf = (r.op & CLIPOP_MASK) == CLIPOP_LEAF;
  // The flag tells a reader whether the field is a node index or a region number. If nodes 0 and 1
  // are leaves of regions 0 and 1 and node 2 intersects them, the union of nodes 2 and 0 becomes
  // op 0x0B with left 2, a node, and right 0, a region.
  if (!leftLeaf) op |= CLIPOP_LEFT_NODE;
  if (!rightLeaf) op |= CLIPOP_RIGHT_NODE;
  const int16_t node = AppendClipNode(op, leftLeaf ? l.left : static_cast<uint16_t>(left),
                                      rightLeaf ? r.left : static_cast<uint16_t>(right));
  if (node < 0) m_failed = 1;
  return node;
}

// The node is stored as given, so pass -1 or an index returned by this engine since its last Init.
int16_t SpanEngine::SetCurrentClip(int16_t node) {
  const int16_t previous = m_currentClip;
  m_currentClip = node;
  return previous;
}

}  // namespace graphics
