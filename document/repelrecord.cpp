/*
 * Keeps, for a page, the symbols whose layout property makes text avoid them and the flowed texts
 * on it, and reduces their geometry to one number that can be compared with an earlier one.
 * FillRepelRecord walks the page's layers and hands the symbols to AddRepelCandidate, which sorts
 * them into the record's two lists. PruneRepelRecord later removes entries that no longer qualify
 * or have left the page. These steps raise the dirty mark, and nothing here lowers it.
 * RepelChecksum reads both lists and stores its result in the record.
 */
#include "document/repelrecord.h"

#include <algorithm>
#include <cstring>

#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"

namespace document {

namespace {

void AddLE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Each coordinate counts by its four bytes, not by its value: the box (0, 0, 256, 255) gives 1 +
// 255 = 256, and a coordinate of -1 gives 4 * 255 = 1020.
uint32_t BoundsSum(const geometry::BoundsL& b) {
  std::vector<uint8_t> bytes;
  for (int32_t v : {b.left, b.top, b.right, b.bottom}) AddLE32(bytes, uint32_t(v));
  return ByteSum(bytes.data(), bytes.size());
}

// The transform as stored: the six matrix values, the warp count and the rest of its 54 bytes.
uint32_t TransformSum(const geometry::TransformRecord& t) {
  std::vector<uint8_t> bytes;
  for (double v :
       {t.matrix.m11, t.matrix.m12, t.matrix.m21, t.matrix.m22, t.matrix.dx, t.matrix.dy}) {
    uint64_t raw = 0;
    // Copying the bits lets the double be taken apart bytewise without rounding. 1.0 is
    // 0x3FF0000000000000 and gives 63 + 240 = 303, so an identity matrix without warps sums to
    // 606.
    std::memcpy(&raw, &v, sizeof raw);
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(raw >> (8 * i)));
  }
  const uint16_t warps = t.warps.count();
  bytes.push_back(uint8_t(warps));
  bytes.push_back(uint8_t(warps >> 8));
  return ByteSum(bytes.data(), bytes.size());
}

bool Listed(const std::vector<foundation::SharedRef<CSymbol>>& list, const CSymbol* symbol) {
  return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.Get() == symbol; });
}

bool OnPage(const CPage& page, const CSymbol* symbol) {
  for (uint32_t i = 0; i < page.LayerCount(); ++i) {
    const CLayer* layer = page.LayerAt(i);
    if (layer && layer->Symbols().Find(symbol)) return true;
  }
  return false;
}

}  // namespace

RepelRecord* NewRepelRecord(RepelRecordMap& map, const CPage* page) {
  std::unique_ptr<RepelRecord> record = foundation::TryNew<RepelRecord>();
  if (!record) return nullptr;
  record->page = page;
  // The plain pointer is taken before the move below empties record; the map then owns the object.
  // If the insertion fails, null is returned and no record is handed out.
  RepelRecord* made = record.get();
  if (!foundation::TryAllocate([&] { map.records[page] = std::move(record); })) return nullptr;
  return made;
}

RepelRecord* FindRepelRecord(RepelRecordMap& map, const CPage* page) {
  auto it = map.records.find(page);
  return it == map.records.end() ? nullptr : it->second.get();
}

void DropRepelRecord(const CPage* page, RepelRecordMap& map) {
  auto it = map.records.find(page);
  if (it == map.records.end()) return;
  // The cached pointer has to be cleared before the erase, which destroys the record it would
  // otherwise still point to.
  if (map.cached == it->second.get()) map.cached = nullptr;
  map.records.erase(it);
}

bool RepelsText(const CSymbol* symbol) {
  int16_t value = 0;
  return symbol && symbol->Props().GetProperty(PROP_LAYOUT_WATCH, value) && value != 0;
}

// Text set along a path does not count as flowing, even when its block is flowed.
bool IsFlowingText(const CSymbol* symbol) {
  const CTextBlock* block = GetSymbolTextBlock(symbol);
  return block && block->IsFlowed() && !block->IsPathText();
}

// Only adds: a symbol that has stopped qualifying stays listed until PruneRepelRecord runs, though
// the dirty mark is set for it too. One symbol can enter both lists. The result is 1 in every
// case, including a null symbol and a failed allocation, which leaves the list as it was.
int16_t AddRepelCandidate(RepelRecord& record, const CSymbol* symbol) {
  if (!symbol) return 1;
  // A candidate may have changed: the record is looked at again at its next update.
  record.dirty = 1;
  auto add = [&](std::vector<foundation::SharedRef<CSymbol>>& list) {
    // Prevents duplicates, so filling a record again does not count a symbol twice in the
    // checksum.
    if (Listed(list, symbol)) return;
    foundation::SharedRef<CSymbol> held;
    held.Share(symbol);
    (void)foundation::TryAllocate([&] { list.push_back(std::move(held)); });
  };
  if (RepelsText(symbol)) add(record.repelling);
  if (IsFlowingText(symbol)) add(record.flowing);
  return 1;
}

int16_t FillRepelRecord(const CPage& page, RepelRecord& record) {
  for (uint32_t i = 0; i < page.LayerCount(); ++i) {
    const CLayer* layer = page.LayerAt(i);
    if (!layer) continue;
    for (auto* n = layer->Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      AddRepelCandidate(record, n->data.Get());
  }
  // Set here too, so that a page without symbols still leaves the record marked.
  record.dirty = 1;
  // The layer count, null layers included, is capped to fit the signed 16-bit result: 40000 layers
  // give 32767.
  return int16_t(std::min<uint32_t>(page.LayerCount(), 0x7FFF));
}

bool PruneRepelRecord(const CPage& page, RepelRecord& record) {
  bool pruned = false;
  auto prune = [&](std::vector<foundation::SharedRef<CSymbol>>& list,
                   bool (*keep)(const CSymbol*)) {
    const size_t before = list.size();
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const auto& s) { return !keep(s.Get()) || !OnPage(page, s.Get()); }),
        list.end());
    if (list.size() != before) pruned = true;
  };
  prune(record.repelling, &RepelsText);
  prune(record.flowing, &IsFlowingText);
  // An unchanged record keeps the mark it had; pruning nothing does not clear it.
  if (pruned) record.dirty = 1;
  return pruned;
}

uint32_t ByteSum(const uint8_t* bytes, size_t count) {
  if (!bytes) return 0;
  uint32_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}

uint32_t ShapeGeometrySum(const CShape* shape) {
  if (!shape) return 0;
  const uint16_t count = shape->GetHandleCount();
  // The two bytes of the handle count start the sum. A rectangle with its one handle at (130, 230)
  // gives 1 + 130 + 230 = 361, while a shape without handles gives 0, the same as no shape.
  uint32_t sum = uint32_t(uint8_t(count)) + uint8_t(count >> 8);
  if (count == 0) return sum;
  std::vector<geometry::PointL> points(count);
  const uint16_t got = shape->GetHandles(points.data(), count);
  std::vector<uint8_t> bytes;
  // Bounded by both numbers, since GetHandles may fill fewer points than announced and the vector
  // holds just count of them.
  for (uint16_t i = 0; i < got && i < count; ++i) {
    AddLE32(bytes, uint32_t(points[i].x));
    AddLE32(bytes, uint32_t(points[i].y));
  }
  return sum + ByteSum(bytes.data(), bytes.size());
}

// The bounds returned cover the flowing texts alone and stay empty when there are none; repelling
// symbols enter the sum but not the box. The dirty mark is left as it is.
uint32_t RepelChecksum(RepelRecord& record, geometry::BoundsL& bounds) {
  bounds = geometry::kEmptyBounds;
  uint32_t sum = 0;
  for (const auto& s : record.repelling) {
    if (!s) continue;
    sum += BoundsSum(s->GetBounds());
    sum += ShapeGeometrySum(GetShapeOfShapeSymbol(s.Get()));
    sum += TransformSum(s->GetTransform());
  }
  for (const auto& s : record.flowing) {
    if (!s) continue;
    geometry::UnionBounds(bounds, s->GetBounds(), bounds);
    sum += BoundsSum(s->GetBounds());
    sum += TransformSum(s->GetTransform());
    const CTextBlock* block = GetSymbolTextBlock(s.Get());
    sum += ShapeGeometrySum(block ? block->FlowShape() : nullptr);
  }
  // Doubling frees the lowest bit to tell whether anything repels: a sum of 300 becomes 601 with
  // repelling symbols and 600 without.
  sum = sum * 2 + (record.repelling.empty() ? 0 : 1);
  record.checksum = sum;
  return sum;
}

}  // namespace document
