/*
 * Moves or measures one selected symbol per call, as the steps of a selection walk. AlignCurrent
 * picks the reference and symbol edges by mode and composes the resulting offset with the symbol's
 * transform; the distribution modes get theirs from DistributeOffset. One AlignSettings travels
 * through the calls and carries the running start and total, so these must be set before the walk
 * begins. FindAlignPath returns 0 at a marked path, while the other steps return 1.
 */
#include "document/align.h"

#include <algorithm>

#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/viewrecord.h"

namespace document {

using geometry::BoundsL;

namespace {

// Differences of page coordinates saturate rather than wrap.
int32_t Diff(int64_t a, int64_t b) {
  // The lower limit is INT32_MIN + 1, so a result can be negated without overflow.
  return static_cast<int32_t>(std::clamp<int64_t>(a - b, INT32_MIN + 1, INT32_MAX));
}
// A centre rounds toward zero.
int64_t Mid(int32_t a, int32_t b) {
  return (int64_t{a} + b) / 2;
}

bool Horizontal(int16_t mode) {
  return mode == ALIGN_DISTRIBUTE_H || mode == ALIGN_PAGE_DISTRIBUTE_H;
}
bool Vertical(int16_t mode) {
  return mode == ALIGN_DISTRIBUTE_V || mode == ALIGN_PAGE_DISTRIBUTE_V;
}

int32_t SizeAlong(int16_t mode, const BoundsL& b) {
  return Horizontal(mode) ? Diff(b.right, b.left) : Vertical(mode) ? Diff(b.bottom, b.top) : 0;
}

bool MarkedAsPath(const CSymbol* symbol) {
  return symbol && symbol->Props().HasKey(PROP_ALIGN_PATH);
}

}  // namespace

BoundsL AlignPageRect() {
  CViewRecord* view = GetActiveView();
  CPage* page = view ? view->Page() : nullptr;
  return page ? page->Setup().printable : BoundsL{0, 0, 0, 0};
}

// With ordered set, the place is worked out afresh from the list, whatever order the walk takes:
// start 100, spacing 10 and two symbols of 30 and 20 ahead give 30 + 20 + 2 * 10 + 100 = 170, so a
// symbol whose left is 200 moves by -30. Otherwise symbols follow in walk order, and nextX or
// nextY is the memory between calls.
AlignOffset DistributeOffset(AlignSettings& s, const CSymbol* symbol, const BoundsL& bounds) {
  AlignOffset offset;
  const bool horizontal = Horizontal(s.mode);
  if (!horizontal && !Vertical(s.mode)) return offset;
  const int32_t own = horizontal ? bounds.left : bounds.top;
  int64_t start = horizontal ? s.nextX : s.nextY;
  if (s.ordered && s.order) {
    int64_t sum = 0;
    int64_t n = 0;
    for (SymbolNode* p = s.order->GetHeadPosition(); p; p = SymbolList::Next(p)) {
      if (p->data.Get() == symbol) break;
      if (p->data) sum += SizeAlong(s.mode, p->data->GetBounds(WALK_BOUNDS));
      ++n;
    }
    const int32_t d = Diff(sum + n * s.spacing + start, own);
    (horizontal ? offset.dx : offset.dy) = d;
    return offset;
  }
  (horizontal ? offset.dx : offset.dy) = Diff(start, own);
  // Start 100, size 30 and spacing 10 leave 140 for the next symbol.
  start += int64_t{SizeAlong(s.mode, bounds)} + s.spacing;
  const int32_t next = static_cast<int32_t>(std::clamp<int64_t>(start, INT32_MIN + 1, INT32_MAX));
  (horizontal ? s.nextX : s.nextY) = next;
  return offset;
}

int16_t AlignCurrent(CSelection& selection, const CSymbol*, AlignSettings& s) {
  CSymbol* own = ReplaceCurrentSymbol(selection);
  if (!own) return 1;
  BoundsL b = own->GetBounds();
  const BoundsL& ref = selection.selBounds;
  const BoundsL page = AlignPageRect();
  const bool pageMode =
      (s.mode >= ALIGN_PAGE_LEFT && s.mode <= ALIGN_PAGE_HCENTER) || s.mode == ALIGN_PAGE_CENTER;
  // The selection's bounds stand in for the symbol's, so each symbol gets the same offset and the
  // block keeps its inner arrangement. The page distribution modes, 39 and 40, fall outside
  // pageMode and keep the single bounds.
  if (s.asGroup && pageMode) b = ref;
  AlignOffset o;
  switch (s.mode) {
    case ALIGN_RIGHT:
      o.dx = Diff(ref.right, b.right);
      break;
    case ALIGN_BOTTOM:
      o.dy = Diff(ref.bottom, b.bottom);
      break;
    case ALIGN_TOP:
      o.dy = Diff(ref.top, b.top);
      break;
    case ALIGN_VCENTER:
      o.dy = Diff(Mid(ref.top, ref.bottom), Mid(b.top, b.bottom));
      break;
    case ALIGN_HCENTER:
      o.dx = Diff(Mid(ref.left, ref.right), Mid(b.left, b.right));
      break;
    case ALIGN_DISTRIBUTE_V:
    case ALIGN_DISTRIBUTE_H:
    case ALIGN_PAGE_DISTRIBUTE_V:
    case ALIGN_PAGE_DISTRIBUTE_H:
      o = DistributeOffset(s, own, b);
      break;
    case ALIGN_PAGE_LEFT:
      o.dx = Diff(page.left, b.left);
      break;
    case ALIGN_PAGE_RIGHT:
      o.dx = Diff(page.right, b.right);
      break;
    case ALIGN_PAGE_BOTTOM:
      o.dy = Diff(page.bottom, b.bottom);
      break;
    case ALIGN_PAGE_TOP:
      o.dy = Diff(page.top, b.top);
      break;
    case ALIGN_PAGE_VCENTER:
      o.dy = Diff(Mid(page.top, page.bottom), Mid(b.top, b.bottom));
      break;
    case ALIGN_PAGE_HCENTER:
      o.dx = Diff(Mid(page.left, page.right), Mid(b.left, b.right));
      break;
    case ALIGN_CENTER:
      o.dx = Diff(Mid(ref.left, ref.right), Mid(b.left, b.right));
      o.dy = Diff(Mid(ref.top, ref.bottom), Mid(b.top, b.bottom));
      break;
    case ALIGN_PAGE_CENTER:
      o.dx = Diff(Mid(page.left, page.right), Mid(b.left, b.right));
      o.dy = Diff(Mid(page.top, page.bottom), Mid(b.top, b.bottom));
      break;
    // ALIGN_LEFT has no case of its own and lands here, as does an unlisted mode.
    default:
      o.dx = Diff(ref.left, b.left);
      break;
  }
  geometry::TransformRecord move;
  move.matrix.dx = o.dx;
  move.matrix.dy = o.dy;
  geometry::TransformRecord composed;
  // The move joins the transform the symbol already has instead of replacing it; the composed
  // extras are freed only after SetTransform has used them.
  geometry::ComposeTransforms(own->GetTransform(), move, composed);
  own->SetTransform(composed);
  geometry::FreeTransformExtras(composed.warps);
  selection.changed = 0;
  return 1;
}

int16_t SumSizeCurrent(CSelection&, const CSymbol* symbol, AlignSettings& s) {
  if (!symbol) return 1;
  const int64_t total = int64_t{s.totalSize} + SizeAlong(s.mode, symbol->GetBounds(WALK_BOUNDS));
  s.totalSize = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN + 1, INT32_MAX));
  return 1;
}

// Keeps the best candidate so far in search while looking for a mark. Extent is the larger side,
// so 40 by 90 counts as 90; with extent starting at 0 and a test of >=, a shape of no size can
// still be chosen.
int16_t FindAlignPath(CSelection&, const CSymbol* symbol, AlignPathSearch& search) {
  const CShape* shape = GetShapeOfShapeSymbol(symbol);
  if (!shape || shape->ShapeType() == 0) return 1;
  if (MarkedAsPath(symbol)) {
    search.path = symbol;
    return 0;
  }
  const BoundsL& b = symbol->GetBounds(WALK_BOUNDS);
  const int32_t extent = std::max(Diff(b.right, b.left), Diff(b.bottom, b.top));
  if (extent >= search.extent) {
    search.extent = extent;
    search.path = symbol;
  }
  return 1;
}

int16_t CollectPathWidths(CSelection&, const CSymbol* symbol, PathWidthsRecord& record) {
  if (!symbol || MarkedAsPath(symbol) || !record.entries || record.next < 0) return 1;
  const BoundsL& b = symbol->GetBounds(WALK_BOUNDS);
  // With next at 2, the first symbol goes to entries[2] and the third to entries[0]; next is then
  // -1 and later symbols are dropped.
  record.entries[record.next--] = Diff(b.right, b.left);
  return 1;
}

int16_t CollectPathBounds(CSelection&, const CSymbol* symbol, PathBoundsRecord& record) {
  if (!symbol || MarkedAsPath(symbol) || !record.entries || record.remaining <= 0 ||
      record.next < 0) {
    return 1;
  }
  record.entries[record.next--] = symbol->GetBounds(WALK_BOUNDS);
  // A second limit beside next: remaining 2 with next 5 fills only entries[5] and entries[4].
  --record.remaining;
  return 1;
}

}  // namespace document
