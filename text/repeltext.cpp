/*
 * Makes text that flows inside a shape give way to the outlines of other symbols, with one record
 * per page listing the repelling symbols and the flowing texts. The entry points find or create
 * the page's record and pass it to UpdateRepelRecord, which compares checksums and reflows the
 * texts only on a change that counts. AttachRepelRecord puts that step off: it caches the record
 * in the document's map, and FlushRepelRecord later updates it and drops it if nothing repels.
 */
#include "text/repeltext.h"

#include "document/drawdocument.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/textsymbol.h"
#include "geometry/flatten.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/polygonset.h"
#include "geometry/transform.h"
#include "text/framelink.h"
#include "text/pathdraw.h"
#include "text/textblock.h"

namespace text {

using document::CSymbol;
using document::RepelRecord;

void RepelTextAround(const CSymbol& symbol, const RepelRecord& record) {
  const auto* holder = dynamic_cast<const document::CTextSymbol*>(&symbol);
  auto* block = holder ? const_cast<CTextBlock*>(AsTextBlock(holder->Block())) : nullptr;
  if (!block || !block->Record().flowShape || IsPathText(&block->Record())) return;
  // The plain shape again first.
  foundation::SharedRef<document::CShape> shape = block->Record().flowShape;
  // The shape reference and the transform are held in local copies, because the call below is
  // given the very block whose record they come from. Starting from the whole shape keeps the cuts
  // of earlier passes from adding up.
  geometry::TransformRecord transform;
  geometry::CopyTransform(block->Record().textTransform, transform);
  if (!SetTextBlockFlowShape(shape.Get(), &transform, *block)) return;
  for (const auto& repeller : record.repelling) {
    const document::CShape* outline = document::GetShapeOfShapeSymbol(repeller.Get());
    // A symbol may be listed as repelling and flowing at once; it must not cut its own outline out
    // of its text.
    if (!outline || repeller.Get() == &symbol) continue;
    geometry::Path path;
    geometry::PolygonSet lists;
    // A repeller whose outline cannot be built or flattened is passed over, and the others still
    // take effect. The path is freed on both ways out.
    if (!outline->AppendToPath(path, 0, 0, 1) || !geometry::FlattenPathToPointLists(path, lists)) {
      geometry::FreePath(path);
      continue;
    }
    geometry::FreePath(path);
    // The outline comes without its symbol's transform, so the flattened points are moved by it
    // before they are cut out.
    if (!geometry::IsIdentityTransformRecord(repeller->GetTransform())) {
      for (geometry::PointList& list : lists.polygons)
        geometry::TransformPoints(list.points, list.count, repeller->GetTransform().matrix);
    }
    if (!lists.polygons.empty())
      SubtractPathsFromTextRegion(block->Layout(), lists.polygons.data(), lists.count(),
                                  block->Record());
  }
  // The lines follow the region that is left.
  RecomposeTextBlock(*block);
}

void RepelTextInLayer(const RepelRecord& record) {
  for (const auto& text : record.flowing)
    if (text) RepelTextAround(*text, record);
}

bool UpdateRepelRecord(RepelRecord& record, geometry::BoundsL& repaint) {
  if (record.page) document::PruneRepelRecord(*record.page, record);
  if (!record.dirty) return false;
  // Read ahead of RepelChecksum, which also renews the sum kept in the record; the call at the end
  // of this function relies on that and drops the result.
  const uint32_t before = record.checksum;
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  const uint32_t now = document::RepelChecksum(record, bounds);
  // A changed sum counts only if bit 0 is set in the old or the new one: 6 to 8 is ignored, 7 to 8
  // reflows. This way out does not clear dirty, so a later call compares again.
  if (now == before || ((before & 1) == 0 && (now & 1) == 0)) return false;
  record.dirty = 0;
  RepelTextInLayer(record);
  // The texts' area after the flow as well as before it.
  geometry::BoundsL after = geometry::kEmptyBounds;
  for (const auto& text : record.flowing) {
    if (!text) continue;
    const_cast<CSymbol*>(text.Get())->MarkModified();
    geometry::UnionBounds(after, text->GetBounds(), after);
  }
  geometry::UnionBounds(bounds, after, bounds);
  if (!geometry::IsRectEmptyL(bounds)) geometry::UnionBounds(repaint, bounds, repaint);
  // The sum of what the flow left (the texts' bounds follow their lines), so that the next
  // refresh without a change finds it equal.
  geometry::BoundsL ignored;
  document::RepelChecksum(record, ignored);
  return true;
}

void TrackPageRepel(document::CDrawDocument& document, const document::CPage& page,
                    geometry::BoundsL& repaint) {
  document::RepelRecordMap& map = document.RepelRecords();
  // A page that already has a record is left alone here.
  if (document::FindRepelRecord(map, &page)) return;
  RepelRecord* record = document::NewRepelRecord(map, &page);
  if (!record) return;
  document::FillRepelRecord(page, *record);
  if (record->repelling.empty()) {
    document::DropRepelRecord(&page, map);
    return;
  }
  UpdateRepelRecord(*record, repaint);
}

void UpdateSelectionRepel(const document::CPage& page, document::CSelection& selection,
                          document::CDrawDocument& document, geometry::BoundsL& repaint) {
  document::RepelRecordMap& map = document.RepelRecords();
  RepelRecord* record = document::FindRepelRecord(map, &page);
  if (!record) {
    bool repels = false;
    document::ForEachSelected(
        [&](document::CSelection&, const CSymbol* symbol) -> int16_t {
          // Once a repelling symbol is found the flag stays set, whatever symbols follow.
          repels = repels || document::RepelsText(symbol);
          return repels ? 0 : 1;
        },
        selection);
    if (!repels || !(record = document::NewRepelRecord(map, &page))) return;
    // Filling takes in the whole page, so the selected symbols need not be added one by one as
    // they are for an existing record.
    document::FillRepelRecord(page, *record);
  } else {
    document::ForEachSelected(
        [&](document::CSelection&, const CSymbol* symbol) -> int16_t {
          return document::AddRepelCandidate(*record, symbol);
        },
        selection);
  }
  UpdateRepelRecord(*record, repaint);
  // While a record is cached nothing is dropped here, since the cached pointer may be this very
  // record; FlushRepelRecord drops it then.
  if (record->repelling.empty() && !map.cached) document::DropRepelRecord(&page, map);
}

// The record is kept even when nothing repels yet, and no text is reflowed. On failure the cached
// entry stays as it was.
RepelRecord* AttachRepelRecord(const document::CPage& page, document::CDrawDocument& document) {
  document::RepelRecordMap& map = document.RepelRecords();
  RepelRecord* record = document::FindRepelRecord(map, &page);
  if (!record) {
    record = document::NewRepelRecord(map, &page);
    if (!record) return nullptr;
    document::FillRepelRecord(page, *record);
  }
  map.cached = record;
  return record;
}

int16_t FlushRepelRecord(document::CDrawDocument& document, geometry::BoundsL& repaint) {
  document::RepelRecordMap& map = document.RepelRecords();
  RepelRecord* record = map.cached;
  // Cleared before the record can be dropped, so the map does not keep a pointer to a record that
  // is gone.
  map.cached = nullptr;
  if (!record) return 0;
  UpdateRepelRecord(*record, repaint);
  if (record->repelling.empty()) document::DropRepelRecord(record->page, map);
  return 0;
}

}  // namespace text
