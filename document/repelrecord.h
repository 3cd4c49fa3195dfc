// What a document keeps per page for text that flows around repelling symbols: the symbols of
// the page that repel text (property 118), the texts of the page that flow in a shape, and a
// checksum of their geometry, so that text is flowed again only when the checksum changed.
// The views of a document share its records.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"

namespace document {

class CPage;
class CShape;

struct RepelRecord {
  const CPage* page = nullptr;
  // Bit 0: the record had repelling symbols when it was computed.
  uint32_t checksum = 0;
  // 1 when the lists changed since the last update.
  int16_t dirty = 0;
  std::vector<foundation::SharedRef<CSymbol>> repelling;
  std::vector<foundation::SharedRef<CSymbol>> flowing;
};

// A document's records by page, and the one attached for the present edit (null for none).
struct RepelRecordMap {
  std::map<const CPage*, std::unique_ptr<RepelRecord>> records;
  RepelRecord* cached = nullptr;
};

// A new record with empty lists stored under the page; null when memory runs out.
RepelRecord* NewRepelRecord(RepelRecordMap& map, const CPage* page);
RepelRecord* FindRepelRecord(RepelRecordMap& map, const CPage* page);
// The record leaves the map (and the cache) and is freed.
void DropRepelRecord(const CPage* page, RepelRecordMap& map);

// Whether the symbol repels text, and whether it is a text flowing in a shape (not along a
// path).
bool RepelsText(const CSymbol* symbol);
bool IsFlowingText(const CSymbol* symbol);
// A repelling symbol joins the repelling list, a flowing text the flowing list, each once;
// the record is marked dirty (whatever the symbol, which may have changed). Always 1.
int16_t AddRepelCandidate(RepelRecord& record, const CSymbol* symbol);
// Every symbol of every layer of the page through AddRepelCandidate; the number of layers.
int16_t FillRepelRecord(const CPage& page, RepelRecord& record);
// Entries that are no longer on the page, or no longer repel or flow, leave the lists (the
// record is then dirty). True when one left.
bool PruneRepelRecord(const CPage& page, RepelRecord& record);

// The 32-bit sum of the unsigned bytes; 0 for null.
uint32_t ByteSum(const uint8_t* bytes, size_t count);
// The byte sum of the shape's points (8 bytes each) plus its 16-bit point count; the count
// alone without points.
uint32_t ShapeGeometrySum(const CShape* shape);
// The checksum of the tracked geometry stored in the record (bit 0 set when it has repelling
// symbols), with the union of the flowing texts' bounds in bounds.
uint32_t RepelChecksum(RepelRecord& record, geometry::BoundsL& bounds);

}  // namespace document
