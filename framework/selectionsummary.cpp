/*
 * Folds the selected symbols one by one into a running summary, turns the finished summary into
 * flag bits and announces what changed. The bits wait until the walk is over, because whether a
 * lone shape is connectable depends on the final count. Publishing compares with the values the
 * context already holds, so equal capabilities and bits raise no notice from it.
 */
#include "framework/selectionsummary.h"

#include "document/dimension.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/propertylist.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "framework/guidesettings.h"
#include "framework/toolcontexts.h"
#include "geometry/pathruns.h"

namespace framework {

namespace {

// Shape kind codes: the rectangle; the ellipse by its arc kind (full, arc, pie); the
// polygon, the line, the path and the compound shape.
int32_t ShapeKindCode(const document::CShape* shape) {
  if (!shape) return 25;
  switch (shape->ShapeType()) {
    case document::SHAPE_RECT:
      return 24;
    case document::SHAPE_ELLIPSE: {
      const auto* ellipse = dynamic_cast<const document::CEllipseShape*>(shape);
      const int16_t arc = ellipse ? ellipse->ArcKind() : -1;
      // Arc kinds 0 to 4 become codes 15 to 19; the -1 of a failed cast falls through to 25.
      return arc >= 0 && arc <= 4 ? 15 + arc : 25;
    }
    case document::SHAPE_POLYGON:
      return 22;
    case document::SHAPE_LINE:
      return 21;
    case document::SHAPE_PATH:
      return 20;
    case document::SHAPE_COMPOUND:
      return 23;
    default:
      return 25;
  }
}

// A path of straight segments only (every node plain).
bool IsPolyline(const document::CShape* shape) {
  const document::CPathShape* path = shape ? shape->AsPath() : nullptr;
  if (!path) return false;
  // One curve node is enough to fail the path, while a path without points passes.
  for (int32_t i = 0; i < path->GetPointCount(); ++i) {
    if (path->GetNodeKind(i) & (geometry::NODE_BEZIER_CONTROL | geometry::NODE_SPLINE))
      return false;
  }
  return true;
}

}  // namespace

int32_t GetSymbolKindCode(const document::CSymbol* symbol) {
  if (!symbol) return 6;
  switch (document::GetSymbolType(symbol)) {
    case document::SYMTYPE_GROUP:
      // Coded by its shape; a symbol that yields no shape gets 25 here, not the 6 of an unknown
      // symbol type.
      return ShapeKindCode(document::GetShapeOfShapeSymbol(symbol));
    case document::SYMTYPE_TEXT:
      return 3;
    case document::SYMTYPE_BITMAP:
      return 4;
    case document::SYMTYPE_OLE:
      return 7;
    case document::SYMTYPE_METAFILE:
      return 2;
    case document::SYMTYPE_DIMENSION: {
      const auto* dimension = dynamic_cast<const document::CDimensionBase*>(symbol);
      const int16_t kind = dimension ? dimension->DimKind() : 0;
      // Kinds 1 to 3 become 34 to 36; another kind, or a failed cast, gives 33.
      return kind >= 1 && kind <= 3 ? 33 + kind : 33;
    }
    default:
      return 6;
  }
}

void AccumulateSelectionSummary(SelectionSummary& s, const document::CSymbol* symbol,
                                int32_t layer) {
  if (!symbol) return;
  ++s.count;
  // Set only while exactly one symbol has been counted; the second clears it and later ones keep
  // it null.
  s.single = s.count == 1 ? symbol : nullptr;
  // Once 1, the kind stays 1. Codes 24, 24, 21 give 24, 24, 1. This relies on GetSymbolKindCode
  // not returning 0 or 1, which are reserved here for "none yet" and "mixed".
  if (s.kind != 1) {
    const int16_t code = int16_t(GetSymbolKindCode(symbol) & 0xFFFF);
    s.kind = s.kind != 0 && s.kind != code ? 1 : code;
  }
  // Flags are joined by OR, so one symbol carrying a flag sets it for the whole selection.
  s.capabilities |= symbol->GetCapabilities();
  if (symbol->Props().IsLocked()) s.allEditable = false;
  // The layer is kept as index + 1 to leave 0 free for "differs": layers 2, 2, 5 give 3, 3, 0, and
  // 0 then matches no later layer.
  if (s.first) {
    s.commonLayer = layer + 1;
    s.first = false;
  } else if (s.commonLayer != layer + 1) {
    s.commonLayer = 0;
  }
  if (document::GetSymbolType(symbol) == document::SYMTYPE_GROUP) {
    int16_t value = 0;
    // A property that is absent and one stored as 0 both count as lacking.
    if (symbol->Props().GetProperty(document::PROP_LAYOUT_WATCH, value) && value != 0) {
      s.hasWatch = true;
    } else {
      s.lacksWatch = true;
    }
    // Overwritten by each shape, so the last one visited decides. The return leaves the text flags
    // and connectable untouched.
    s.lastShapeClosed = document::IsShapeClosed(document::GetShapeOfShapeSymbol(symbol));
    return;
  }
  const document::CTextBlock* block = document::GetSymbolTextBlock(symbol);
  if (!block) {
    s.connectable = false;
    s.unflowableText = true;
    return;
  }
  // Only text flowing in a shape, composed in its frames, can go on into another container;
  // whether it already does (is linked) or not.
  if (!block->IsFlowed() || block->IsPathText() || !block->HasLayout()) {
    s.unflowableText = true;
    return;
  }
  if (block->Link())
    s.linkedText = true;
  else
    s.unlinkedText = true;
  s.connectable = false;
  // The first flowable text takes over the common layer, which is already 0 if the symbols so far
  // were on different layers. Each later text must be on that same layer, or the chain drops to 0
  // for good.
  if (!s.textSeen) {
    s.commonChain = s.commonLayer;
  } else if (s.commonChain != layer + 1) {
    s.commonChain = 0;
  }
  if (s.textSeen) s.severalTexts = true;
  s.textSeen = true;
}

SelectionSummary SummariseSelection(document::CSelection* selection) {
  SelectionSummary summary;
  if (!selection) return summary;
  document::ForEachSelected(
      [&](document::CSelection& s, const document::CSymbol* symbol) -> int16_t {
        AccumulateSelectionSummary(summary, symbol, s.curLayer);
        return 1;
      },
      *selection);
  selection->summaryKind = summary.kind;
  return summary;
}

uint16_t SelectionSummaryBits(const SelectionSummary& s) {
  bool connectable = s.connectable;
  // A single symbol is judged anew from its shape: only an open path with a curve node and more
  // than two points is connectable. For several symbols the value gathered during the walk stands.
  if (s.count == 1) {
    const document::CShape* shape = document::GetShapeOfShapeSymbol(s.single);
    if (!shape) {
      connectable = false;
    } else if (shape->ShapeType() == document::SHAPE_POLYGON ||
               shape->ShapeType() == document::SHAPE_LINE || IsPolyline(shape) ||
               document::IsShapeClosed(shape)) {
      connectable = false;
    } else {
      const document::CPathShape* path = shape->AsPath();
      connectable = path && path->GetPointCount() > 2;
    }
  } else if (s.count == 0) {
    connectable = false;
  }
  uint16_t bits = 0;
  if (s.hasWatch) bits |= SELSUMMARY_HAS_WATCH;
  if (s.lacksWatch) bits |= SELSUMMARY_LACKS_WATCH;
  if (s.linkedText) bits |= SELSUMMARY_LINKED_TEXT;
  if (s.unlinkedText) bits |= SELSUMMARY_UNLINKED_TEXT;
  if (s.allEditable) bits |= SELSUMMARY_ALL_EDITABLE;
  if (connectable) bits |= SELSUMMARY_CONNECTABLE;
  // An empty selection sets this bit too, since commonLayer is still 0, as well as the editable
  // bit, since allEditable starts true.
  if (s.commonLayer == 0) bits |= SELSUMMARY_NO_COMMON_LAYER;
  // A nonzero chain means that a text was seen. It needs either a second text or a closed shape as
  // the last shape visited.
  if (!s.unflowableText && s.commonChain != 0 &&
      (s.severalTexts || (s.textSeen && s.lastShapeClosed)))
    bits |= SELSUMMARY_FLOWABLE;
  return bits;
}

void PublishSelectionSummary(CSelectionContext& context, const SelectionSummary& summary) {
  // Capabilities are announced before the new bits are stored, so when both change the listeners
  // are called twice, the first time with the old stateBits.
  if (summary.capabilities != context.capabilities) {
    context.capabilities = summary.capabilities;
    context.NotifyChange(nullptr);
  }
  const uint16_t bits = SelectionSummaryBits(summary);
  if (bits != context.stateBits) {
    context.stateBits = bits;
    context.NotifyChange(nullptr);
  }
  context.summaryKind = summary.kind;
  CGuideSettings& guides = GuideSettings();
  const bool any = summary.count > 0;
  const bool was = (guides.flags & GUIDEFLAG_SELECTION) != 0;
  guides.flags =
      uint16_t(any ? guides.flags | GUIDEFLAG_SELECTION : guides.flags & ~GUIDEFLAG_SELECTION);
  // Told on every publish while something is selected and once more when the selection empties,
  // but not while it stays empty.
  if (any || was) guides.NotifyChange(nullptr);
}

}  // namespace framework
