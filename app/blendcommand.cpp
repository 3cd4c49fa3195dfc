/*
 * Builds the symbols between two selected ones. An end pair is loaded from the selection, each end
 * with its outline as a path; a start point may then be moved, and BlendSelection reverses the
 * second end if asked, collects the new symbols in a local list and puts them into the layer only
 * when that list is not empty. The pair and the settings live in the run state, where the Blend
 * dialog uses them too. Callers load the pair, blend, then release it, and they release it after a
 * failed load as well.
 */
#include "app/blendcommand.h"

#include <vector>

#include "app/arrangecommands.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/runstate.h"
#include "document/blend.h"
#include "document/blendmatch.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "framework/tool.h"
#include "geometry/matrix.h"
#include "geometry/pathruns.h"

namespace app {

using document::CSelection;
using document::CShape;
using document::CSymbol;
using foundation::SharedRef;

namespace {

// The symbol's outline as one path in page coordinates; null for a symbol without a shape or
// with a transform that is not affine.
SharedRef<CShape> OutlinePath(const CSymbol& symbol) {
  SharedRef<CShape> path;
  const CShape* shape = document::GetShapeOfShapeSymbol(&symbol);
  if (!shape || geometry::TransformHasExtras(symbol.GetTransform())) return path;
  path = SharedRef<CShape>(shape->ToPath());
  CShape* own = path.Mutable();
  if (!own || !own->AsPath()) return SharedRef<CShape>();
  // With the matrix taken into the points, the outlines of two differently placed symbols can be
  // compared point by point. OutlineSymbol relies on this when it resets the copy's transform.
  if (!geometry::IsIdentityMatrix(symbol.GetTransform().matrix))
    own->TransformShape(symbol.GetTransform().matrix);
  return path;
}

void ClearEnd(BlendEndpoint& end) {
  end = BlendEndpoint{};
}

// Clearing first also sets reversed back to 0, which matches the freshly made, unturned path. A
// symbol without an outline still fills present, layer and symbol, so false does not mean that the
// end is empty.
bool LoadEnd(const CSymbol* symbol, document::SymbolList* layer, BlendEndpoint& end) {
  ClearEnd(end);
  if (!symbol) return false;
  end.present = true;
  end.layer = layer;
  end.listPosition = layer ? layer->Find(symbol) : nullptr;
  end.symbol.Share(symbol);
  end.path = OutlinePath(*symbol);
  return end.path.Get() != nullptr;
}

// A copy of the end symbol that holds its outline with no transform.
SharedRef<CSymbol> OutlineSymbol(const BlendEndpoint& end) {
  SharedRef<CSymbol> copy(end.symbol->Copy());
  CSymbol* own = copy.Mutable();
  // A duplicate, because BlendSelection changes the structure of these outlines while matching
  // them, and the end's own path must stay as it is. It is deleted here only when the symbol copy
  // failed.
  CShape* shape = end.path->Duplicate();
  if (!own || !shape) {
    delete shape;
    return SharedRef<CSymbol>();
  }
  document::SetSymbolShape(own, shape);
  // The path is already in page coordinates; keeping the old transform would apply it a second
  // time.
  own->SetTransform(geometry::IdentityTransformRecord());
  return copy;
}

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct BlendCommandKept : framework::CStatePart {
  BlendSettings settings;
  BlendPair pair;
};

BlendCommandKept& Kept() {
  return RunState<BlendCommandKept>(RunPart::kBlendCommand);
}

}  // namespace

BlendSettings& GetBlendSettings() {
  return Kept().settings;
}

void CurrentBlendValues(int16_t& steps, int16_t& option) {
  BlendSettings& settings = GetBlendSettings();
  // The callback may be unset or may answer false; both values then come from the stored pair, so
  // steps and option stay from the same source.
  if (!settings.dialogValues || !settings.dialogValues(steps, option)) {
    steps = settings.lastSteps;
    option = settings.lastOption;
  }
}

BlendPair& GetBlendPair() {
  return Kept().pair;
}

bool IsTwoSymbolSelection(const CSelection* selection) {
  return selection && document::CountSelected(*selection) == 2;
}

// Both ends are loaded before the result is judged, so a failure of the first never leaves an
// older second end in the pair. With one symbol selected, first and top are the same and the
// answer is false.
bool SetBlendPairFromSelection(CSelection& selection, BlendPair& pair) {
  document::SymbolList* firstLayer = nullptr;
  document::SymbolList* topLayer = nullptr;
  const CSymbol* first = document::GetFirst(selection, &firstLayer);
  const CSymbol* top = GetTopSelectedSymbol(selection, &topLayer);
  const bool a = LoadEnd(first, firstLayer, pair.first);
  const bool b = LoadEnd(top, topLayer, pair.second);
  return a && b && first != top;
}

void ReleaseBlendPair(BlendPair& pair) {
  ClearEnd(pair.first);
  ClearEnd(pair.second);
}

bool SetOutlineStart(BlendEndpoint& end, int32_t start) {
  if (!end.path || start <= 0) return false;
  const document::CPathShape* shown = end.path->AsPath();
  if (!shown) return false;
  const int32_t n = shown->GetPointCount();
  // The usable range for start is 1 to n - 2: point 0 is already first, and point n - 1 only
  // repeats it. A node with either bit of 0x30 set is refused as a control point.
  const uint8_t* kinds = shown->NodeKinds();
  // A closed figure repeats its first point at its end.
  if (n < 3 || start >= n - 1 || !(kinds[n - 1] & geometry::NODE_CLOSED) ||
      (kinds[start] & 0x30) != 0)
    return false;
  // The new order is gathered in vectors before Mutable is called, so nothing is read through
  // shown or kinds once the path may change.
  std::vector<geometry::PointL> points;
  std::vector<uint8_t> nodes;
  for (int32_t i = start; i < n - 1; ++i) {
    points.push_back(shown->GetPoint(i));
    nodes.push_back(uint8_t(kinds[i] & ~geometry::NODE_CLOSED));
  }
  // This pass includes start itself, which closes the figure again. With five points 0 1 2 3 0 and
  // start 2, the first loop gives 2 3 and this one 0 1 2, so the count stays five. The closing
  // flag is stripped from each node and set on the last alone.
  for (int32_t i = 0; i <= start; ++i) {
    points.push_back(shown->GetPoint(i));
    nodes.push_back(uint8_t(kinds[i] & ~geometry::NODE_CLOSED));
  }
  nodes.back() = uint8_t(nodes.back() | geometry::NODE_CLOSED);
  CShape* own = end.path.Mutable();
  document::CPathShape* path = own ? own->AsPath() : nullptr;
  if (!path || !path->AssignPoints(points.data(), int32_t(points.size()))) return false;
  for (size_t i = 0; i < nodes.size(); ++i) path->SetNodeKind(int32_t(i), nodes[i]);
  return true;
}

void SetEndReversed(int16_t option, BlendEndpoint& end) {
  // Any nonzero option counts as 1, so it compares properly with the flag. Repeating a call with
  // the same option does not turn the path back.
  option = option ? 1 : 0;
  if (option == end.reversed || !end.path) return;
  CShape* own = end.path.Mutable();
  document::CPathShape* path = own ? own->AsPath() : nullptr;
  if (!path) return;
  path->ReverseNodes();
  end.reversed = option;
}

bool BothTransformsPlain(const CSymbol& a, const CSymbol& b) {
  return !geometry::TransformHasExtras(a.GetTransform()) &&
         !geometry::TransformHasExtras(b.GetTransform());
}

int16_t BlendSelection(document::CViewRecord& view, int16_t steps, int16_t option,
                       BlendPair& pair) {
  foundation::CWaitCursorScope wait;
  if (steps < 1 || !pair.first.present || !pair.second.present || !pair.first.symbol ||
      !pair.second.symbol)
    return 0;
  if (CDrawView* drawView = dynamic_cast<CDrawView*>(&view)) drawView->RestoreTool(0);
  // Must come before OutlineSymbol duplicates the path below, or the blend would use the unturned
  // outline.
  SetEndReversed(option, pair.second);
  const CSymbol& a = *pair.first.symbol;
  const CSymbol& b = *pair.second.symbol;
  // New symbols wait here, outside the document. When a blend fails halfway the list is emptied,
  // so the count test further down treats it like a blend that made nothing.
  document::SymbolList made;
  const document::BlendAddCallback add = [&made](const SharedRef<CSymbol>& symbol) {
    return made.InsertRefBefore(nullptr, symbol) != nullptr;
  };
  // The test compares pointers: two symbols qualify only when they share one shape object, not
  // when their shapes merely look alike. A reversed blend takes the outline way, since
  // interpolated transforms cannot express a direction.
  const CShape* shapeA = document::GetShapeOfShapeSymbol(&a);
  const bool sameShape = shapeA && shapeA == document::GetShapeOfShapeSymbol(&b);
  if (!option && sameShape && BothTransformsPlain(a, b)) {
    // Two plain copies of one shape: the copies take the interpolated transforms.
    if (!document::BlendByTransform(a, b, uint16_t(steps), add)) made.ReleaseListItems();
  } else {
    // Needs a path in both ends, which a true answer from SetBlendPairFromSelection guarantees.
    SharedRef<CSymbol> outlineA = OutlineSymbol(pair.first);
    SharedRef<CSymbol> outlineB = OutlineSymbol(pair.second);
    CSymbol* ownA = outlineA.Mutable();
    CSymbol* ownB = outlineB.Mutable();
    // The outlines made alike in structure, so that their points correspond.
    CShape* pathA = ownA ? const_cast<CShape*>(document::GetShapeOfShapeSymbol(ownA)) : nullptr;
    CShape* pathB = ownB ? const_cast<CShape*>(document::GetShapeOfShapeSymbol(ownB)) : nullptr;
    if (pathA && pathB && pathA->AsPath() && pathB->AsPath() &&
        document::MatchPathStructure(*pathA->AsPath(), *pathB->AsPath())) {
      if (!document::BlendByPaths(*ownA, *ownB, uint16_t(steps), add)) made.ReleaseListItems();
    }
  }
  if (made.GetCount() == 0) return 0;
  CSelection& selection = view.selection;
  {
    CTransformBracket bracket(view, 0);
    document::SymbolList* layer = pair.second.layer;
    if (!layer) return 0;
    document::SymbolNode* position = layer->Find(&b);
    ForEachSelectedSymbolFrom(view, *layer, position, made, 1);
    // Recorded before the loop below adds the two ends to the selection this call is given.
    RecordUndoBySymbolCopy(selection, document::UNDO_BLEND);
    // The two ends join the new symbols in the selection.
    for (const BlendEndpoint* end : {&pair.first, &pair.second})
      if (end->layer)
        if (document::SymbolNode* node = end->layer->Find(end->symbol.Get()))
          selection.SelectInList(*end->layer, node);
    selection.Commit();
    const geometry::BoundsL area = selection.TakeRepaintArea();
    if (!geometry::IsRectEmptyL(area)) view.InvalidateChangedArea(area, 0);
  }
  // Sent after the block has closed, so the transform bracket has ended before listeners look at
  // the selection. The caller's pair is still loaded at this moment.
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

int16_t CBlendNowCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (id != CMD_BLEND_NOW) return 0;
  if (code != framework::EVT_QUERY && code != framework::EVT_EXECUTE) return 0;
  document::CViewRecord* view = document::GetActiveView();
  // The query answers on the number of symbols alone; a symbol without an outline is found out
  // only on execution, which then returns 0.
  if (!view || !IsTwoSymbolSelection(&view->selection)) return 0;
  if (code == framework::EVT_QUERY) return 1;
  BlendPair& pair = GetBlendPair();
  int16_t done = 0;
  if (SetBlendPairFromSelection(view->selection, pair)) {
    int16_t steps = 1, option = 0;
    CurrentBlendValues(steps, option);
    done = BlendSelection(*view, steps, option, pair);
  }
  ReleaseBlendPair(pair);
  return done;
}

}  // namespace app
