/*
 * Builds the list of shapes under point reshaping and swaps the edited one for undo and redo. A
 * shape enters through AddShapeToReshapeList, which first appends it as it is and then maps the
 * new entries into page coordinates. A compound takes a detour through AddCompoundMembers, which
 * calls back for its members and joins their open outlines, so transforms apply from the innermost
 * symbol outwards. Replaced shapes are stored with SetEntryShape, which also keeps closed paths
 * explicitly closed. Undo records point at the same ReshapeEditState, so the state has to outlive
 * them.
 */
#include "document/reshapelist.h"

#include <algorithm>
#include <utility>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathnodes.h"
#include "document/selection.h"
#include "document/shapeoutline.h"
#include "document/symbol.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "geometry/fitting.h"
#include "geometry/matrix.h"
#include "geometry/pathruns.h"

namespace document {

using geometry::PointL;

namespace {

void StepBusyCursorWhenWaiting() {
  if (foundation::GetWaitCursorNesting() > 0) foundation::GetUpcalls().stepBusyCursor();
}

// A new entry for the shape at the tail of the list; null when memory runs out.
ReshapeEntry* AppendEntry(ReshapeEditState& state, const CShape* shape) {
  std::unique_ptr<ReshapeEntry> entry = foundation::TryNew<ReshapeEntry>();
  if (!entry) return nullptr;
  // On failure the entry is still owned by the local pointer, so it is freed and the list stays as
  // it was.
  if (!InitReshapeEntry(&state, const_cast<CShape*>(shape), *entry)) return nullptr;
  if (!foundation::TryAppend(state.entries, std::move(entry))) return nullptr;
  return state.entries.back().get();
}

}  // namespace

bool InitReshapeEntry(ReshapeEditState* owner, CShape* shape, ReshapeEntry& entry) {
  entry.owner = owner;
  entry.changed = 0;
  entry.shape.Set(shape);
  return AddExplicitClosingNode(entry.shape);
}

// The transform is sorted into three cases: identity leaves the shapes alone, a move or scale
// keeps their class, and anything else, warps included, forces paths. The parameter forcePath is
// raised here and handed on to the members of a compound.
bool AddShapeToReshapeList(ReshapeEditState& state, int16_t forcePath,
                           const geometry::TransformRecord& transform, const CShape* shape) {
  if (!shape) return false;
  const bool nonlinear = !geometry::TransformExtrasEmpty(transform.warps);
  bool simple = false;
  if (nonlinear) {
    forcePath = 1;
  } else {
    const int16_t kind = geometry::ClassifyMatrix(transform.matrix);
    if (kind >= geometry::MATRIXKIND_TRANSLATE && kind <= geometry::MATRIXKIND_SCALE_TRANSLATE) {
      simple = true;
    } else if (kind != geometry::MATRIXKIND_IDENTITY) {
      forcePath = 1;
    }
  }
  // Entries before this index belong to shapes added earlier and already stand in page
  // coordinates; mapping them again would move them twice.
  const size_t first = state.entries.size();
  bool ok;
  if (const CCompoundShape* compound = shape->AsCompound()) {
    ok = AddCompoundMembers(*compound, forcePath, state);
  } else {
    ok = AppendEntry(state, shape) != nullptr;
    // A shape that will stay something other than a path, such as a rectangle that is only moved,
    // clears the flags for the whole list.
    if (ok && !(shape->AsPath() || forcePath)) state.flags = 0;
  }
  // Under the identity with no path asked for, the appended shapes are already where they belong.
  if (!ok || !(forcePath || simple)) return ok;

  for (size_t i = first; i < state.entries.size(); ++i) {
    ReshapeEntry& entry = *state.entries[i];
    if (i > first) StepBusyCursorWhenWaiting();
    // With forcePath set, a rectangle is treated as a path at once and never reaches the branch
    // that keeps its class.
    const int16_t kind = forcePath ? int16_t{SHAPE_PATH} : entry.shape->ShapeType();
    if (kind >= SHAPE_RECT && kind <= SHAPE_LINE) {
      // The shape keeps its class: a moved or scaled rectangle is still a rectangle.
      CShape* own = entry.shape.Mutable();
      if (!own) return false;
      own->Transform(transform.matrix);
      continue;
    }
    if (kind != SHAPE_PATH) continue;
    std::unique_ptr<CShape> converted;
    CPathShape* path = nullptr;
    // A path is mapped in place through the entry's own reference, while another shape is
    // converted first and the entry's old shape stays untouched until SetEntryShape replaces it.
    if (entry.shape->AsPath()) {
      CShape* own = entry.shape.Mutable();
      if (!own) return false;
      path = own->AsPath();
    } else {
      converted.reset(entry.shape->ConvertToPath());
      if (!converted || !converted->AsPath()) return false;
      path = converted->AsPath();
      state.modified = 1;
    }
    if (nonlinear) {
      if (!ApplyNonlinearToPathShape(transform, *path)) return false;
    } else {
      path->Transform(transform.matrix);
    }
    // Runs after the mapping, so the curves are made from the segments as they lie on the page.
    if (state.curveMode) ConvertLinesToCurves(*path);
    // For a path mapped in place this is the same pointer, so only the closing node is seen to; a
    // converted path counts as a replacement and clears changed.
    const bool stored = SetEntryShape(path, entry);
    converted.release();  // the entry holds it now (or released it)
    if (!stored) return false;
  }
  return true;
}

// Only group and text members contribute; other types are passed over. Each member is added under
// its own transform, and the caller then applies the compound's transform to the joined result.
bool AddCompoundMembers(const CCompoundShape& compound, int16_t forcePath,
                        ReshapeEditState& state) {
  state.closed = compound.Closed();
  const size_t first = state.entries.size();
  bool ok = true;
  for (SymbolNode* n = compound.Members().GetHeadPosition(); n && ok; n = SymbolList::Next(n)) {
    const CSymbol* member = n->data.Get();
    if (!member) continue;
    if (member->Type() == SYMTYPE_GROUP) {
      if (const CShape* shape = GetShapeOfShapeSymbol(member)) {
        ok = AddShapeToReshapeList(state, forcePath, member->GetTransform(), shape);
      }
    } else if (member->Type() == SYMTYPE_TEXT) {
      geometry::Path curves;
      if (!GetDocumentUpcalls().textCurves(*member, curves)) continue;  // no curves: nothing to add
      // This reference keeps the built symbol alive while its shape is added; the entry takes its
      // own reference, so the symbol may go at the end of the pass.
      foundation::SharedRef<CSymbol> built(BuildCurveSymbols(curves));
      if (!built) {
        ok = false;
        break;
      }
      if (const CShape* shape = GetShapeOfShapeSymbol(built.Get())) {
        ok = AddShapeToReshapeList(state, forcePath, member->GetTransform(), shape);
      }
    }
  }
  if (!ok) return false;
  int16_t joined = 0;
  // Joining starts at the first entry this compound added, so open outlines of shapes already in
  // the list are not drawn into it.
  return JoinEntryPaths(state, first, IsShapeClosed(&compound) ? 1 : 0, joined);
}

// The first open outline becomes the base, and each later one is appended to it and its entry
// removed. For example, (0,0) (10,0) (10,10) followed by (10,10) (0,10) gives four points, because
// the shared (10,10) is skipped. joined is set but never cleared here, so the caller has to start
// it at 0.
bool JoinEntryPaths(ReshapeEditState& state, size_t start, int16_t closed, int16_t& joined) {
  CPathShape* base = nullptr;
  for (size_t i = start; i < state.entries.size();) {
    ReshapeEntry& entry = *state.entries[i];
    if (IsShapeClosed(entry.shape.Get())) {
      ++i;
      continue;
    }
    // Working on a copy keeps the appended points out of the shape that the entry shared with its
    // symbol.
    std::unique_ptr<CShape> copy(entry.shape ? entry.shape->ConvertToPath() : nullptr);
    if (!copy || !copy->AsPath()) return false;
    CPathShape& path = *copy->AsPath();
    if (!base) {
      base = &path;
      // base points into the shape this entry now holds. It stays valid through the loop because
      // only later entries are erased.
      entry.shape.Set(copy.release());
      ++i;
      continue;
    }
    // A join point that both outlines share is kept once.
    int32_t from = 0;
    if (path.GetPointCount() > 0 && base->GetPointCount() > 0 &&
        path.GetPoint(0) == base->GetPoint(base->GetPointCount() - 1)) {
      from = 1;
    }
    const int32_t add = path.GetPointCount() - from;
    // Reserving for all the points first means that a lack of memory shows before any of this
    // outline is appended.
    if (!base->ReservePoints(base->GetPointCount() + add)) return false;
    for (int32_t k = from; k < path.GetPointCount(); ++k) {
      const bool inserted =
          base->InsertFlaggedPoint(base->GetPointCount(), path.GetNodeKind(k), path.GetPoint(k));
      (void)inserted;  // room was reserved
    }
    // Erasing moves the next entry to index i, which is why i does not advance on this path.
    state.entries.erase(state.entries.begin() + static_cast<std::ptrdiff_t>(i));
    joined = 1;
  }
  // base is null when all the entries were closed already, and then there is nothing to close. An
  // outline that ends where it began only gets the mark added to its last node; otherwise a copy
  // of the first point is appended as the closing node.
  if (closed && base && base->GetPointCount() > 0) {
    const int32_t last = base->GetPointCount() - 1;
    if (base->GetPoint(last) == base->GetPoint(0)) {
      base->SetNodeKind(last,
                        static_cast<uint8_t>(base->GetNodeKind(last) | geometry::NODE_CLOSED));
    } else {
      const uint8_t before = base->GetNodeKind(last);
      // The old last node becomes an inner one, so its kind is reset before the closing node goes
      // behind it. The former kind is put back if the insertion fails.
      base->SetNodeKind(last, 0);
      if (!base->InsertFlaggedPoint(last + 1, geometry::NODE_CLOSED, base->GetPoint(0))) {
        base->SetNodeKind(last, before);
        return false;
      }
    }
  }
  return true;
}

int16_t JoinReshapeEntries(ReshapeEditState& state) {
  int16_t joined = 0;
  // 0 stands for a failed join as well as for nothing appended.
  if (!JoinEntryPaths(state, 0, state.closed, joined)) return 0;
  return joined;
}

// Entries converted before a failure keep their paths. Each conversion goes through SetEntryShape
// and so marks the state modified.
bool ConvertEntriesToPaths(ReshapeEditState& state) {
  for (const std::unique_ptr<ReshapeEntry>& entry : state.entries) {
    if (entry->shape && entry->shape->AsPath()) continue;
    std::unique_ptr<CShape> path(entry->shape ? entry->shape->ConvertToPath() : nullptr);
    if (!path) return false;
    CShape* raw = path.release();
    if (!SetEntryShape(raw, *entry)) return false;
  }
  return true;
}

bool SetEntryShape(CShape* shape, ReshapeEntry& entry) {
  // Identity is judged by pointer: a shape edited in place is not a replacement and leaves both
  // marks alone. The closing node is checked in either case.
  if (entry.shape.Get() != shape) {
    entry.changed = 0;
    if (entry.owner) entry.owner->modified = 1;
    entry.shape.Set(shape);
  }
  return AddExplicitClosingNode(entry.shape);
}

void SetCurrentShape(CShape* shape, int16_t point, int32_t range, ReshapeEditState& state) {
  ReshapeEntry* holder = nullptr;
  // The holder has to be found before currentShape is overwritten, since it is recognised by
  // holding the old current shape. Without a current shape no entry is touched.
  for (const std::unique_ptr<ReshapeEntry>& entry : state.entries) {
    if (state.currentShape && entry->shape.Get() == state.currentShape.Get()) {
      holder = entry.get();
      break;
    }
  }
  state.currentShape.Set(shape);
  if (holder) {
    (void)SetEntryShape(shape, *holder);
    // The explicit closing node may have made the entry's shape a private copy.
    state.currentShape = holder->shape;
  }
  state.currentPoint = point;
  state.currentRange = range;
}

// The caller owns the returned path. Point and range are filled in even when the result is null.
CShape* SnapshotCurrentShape(int16_t& point, int32_t& range, const ReshapeEditState& state) {
  point = state.currentPoint;
  range = state.currentRange;
  return state.currentShape ? state.currentShape->ConvertToPath() : nullptr;
}

bool ApplyNonlinearToPathShape(const geometry::TransformRecord& transform, CPathShape& path) {
  geometry::Path outline;
  if (!path.AppendToPath(outline, 0, 0, 1) || outline.count() == 0) return false;
  geometry::PathPiece& piece = *outline.piece(0);
  if (!geometry::TransformPathPiece(piece, true, transform)) return false;
  // Points that were apart may coincide after the mapping, so the count can shrink before the fit.
  piece.points.count = geometry::RemoveRepeatedPoints(piece.points.points, piece.points.count);
  // Read before AssignPoints replaces the points, and put back on the last node at the end.
  const bool closed = path.HasClosedMark();
  std::unique_ptr<geometry::PointList> fitted =
      geometry::FitCurveToPoints(piece.points.points, piece.points.count, 10, 800);
  // A chain of cubic segments has 3n + 1 points. With 7 points, 0, 3 and 6 become cusps and 1, 2,
  // 4 and 5 controls; any other count falls back to the polyline.
  if (fitted && fitted->count >= 4 && (fitted->count - 1) % 3 == 0) {
    if (!path.AssignPoints(fitted->points, fitted->count)) return false;
    for (int32_t i = 0; i < fitted->count; ++i) {
      path.SetNodeKind(i, i % 3 == 0 ? geometry::NODE_CUSP : geometry::NODE_BEZIER_CONTROL);
    }
  } else {
    // The edit list is in page coordinates: without a fit the mapped points stay as they are,
    // a polyline, rather than the shape jumping back to its untransformed points.
    if (piece.points.count == 0 || !path.AssignPoints(piece.points.points, piece.points.count)) {
      return false;
    }
  }
  // The last node is an anchor in both results, so the mark does not overwrite a control.
  if (closed && path.GetPointCount() > 0) {
    path.SetNodeKind(path.GetPointCount() - 1, geometry::NODE_CLOSED);
  }
  return true;
}

// Pieces with fewer than two points are skipped. Finished shapes wait in owned, so an early return
// frees those not yet handed over.
CShape* BuildCurveShape(const geometry::Path& curves) {
  std::vector<std::unique_ptr<CShape>> owned;
  for (uint16_t i = 0; i < curves.count(); ++i) {
    const geometry::PathPiece* piece = curves.piece(i);
    if (!piece || piece->points.count < 2) continue;
    const bool beziers = piece->kind == geometry::PIECE_BEZIER;
    CPathShape* path = NewPathShape(beziers ? PATHKIND_BEZIER : 0, piece->points.points,
                                    piece->points.count, piece->closed ? 1 : 0);
    if (!path) return nullptr;
    owned.emplace_back(path);
  }
  if (owned.empty()) return nullptr;
  if (owned.size() == 1) return owned[0].release();
  std::unique_ptr<CCompoundShape> compound = foundation::TryNew<CCompoundShape>(1);
  if (!compound) return nullptr;
  for (std::unique_ptr<CShape>& shape : owned) {
    foundation::SharedRef<CSymbol> member(foundation::TryNewShared<CGroupSymbol>(shape.get()));
    if (!member) return nullptr;
    // Ownership passes only once the symbol exists; releasing earlier would leak the shape when no
    // symbol could be made.
    shape.release();
    if (!compound->AppendMember(const_cast<CSymbol*>(member.Get()))) return nullptr;
  }
  return compound.release();
}

CSymbol* BuildCurveSymbols(const geometry::Path& curves) {
  std::unique_ptr<CShape> shape(BuildCurveShape(curves));
  if (!shape) return nullptr;
  std::unique_ptr<CGroupSymbol> symbol = foundation::TryNew<CGroupSymbol>(shape.get());
  if (!symbol) return nullptr;
  shape.release();
  return symbol.release();
}

// The undo record.

namespace {

// Both counters are shared by all records. The maximum only rises.
int16_t g_swapDepth = 0;
int16_t g_swapMaxDepth = 0;

// Selects the symbol again when the selection lost it, wherever it stands on the view's page.
void SelectAgain(CSelection& selection, const CSymbol* symbol) {
  if (selection.IsSelected(symbol)) return;
  // A selection bound to no page falls back to the page of the active view.
  CPage* page = selection.BoundPage();
  if (!page) {
    CViewRecord* view = GetActiveView();
    page = view ? view->Page() : nullptr;
  }
  if (!page) return;
  for (uint32_t l = 0; l < page->LayerCount(); ++l) {
    CLayer* layer = page->LayerAt(l);
    if (!layer) continue;
    SymbolNode* node = layer->Symbols().Find(symbol);
    if (!node) continue;
    if (selection.SelectNode(static_cast<uint16_t>(l), layer->Symbols(), node)) selection.Commit();
    return;
  }
}

}  // namespace

CReshapeUndoRecord::CReshapeUndoRecord(CReshapeDisplay* display, int32_t displayValue,
                                       ReshapeEditState* editState, uint16_t nameId)
    : CUndoRecord(nameId), view(display), value(displayValue), state(editState) {
  // The snapshot also writes savedPoint and savedRange. With a null state the record stays without
  // a shape and Valid() is false.
  if (state) savedShape.Set(SnapshotCurrentShape(savedPoint, savedRange, *state));
}

std::unique_ptr<CUndoRecord> CReshapeUndoRecord::Clone() const {
  if (!Valid()) return nullptr;
  return foundation::TryNew<CReshapeUndoRecord>(*this);
}

uint32_t CReshapeUndoRecord::GetSize() const {
  const CPathShape* path = AsPathShape(savedShape.Get());
  // A saved path of 10 points reports 92 + 80 = 172.
  return 92 + 8u * (path ? path->GetPointCount() : 0u);
}

int16_t CReshapeUndoRecord::Redo(CSelection* selection) {
  // Undo and redo are the same exchange, since after each swap the record holds what the other
  // direction needs.
  return SwapReshapeState(*this, selection);
}

int16_t CReshapeUndoRecord::Undo(CSelection* selection) {
  return SwapReshapeState(*this, selection);
}

// If the record saved point 2 and point 5 is current, undo makes 2 current and saves 5, and redo
// turns that round. The display is refreshed before and after the exchange, also when the swap is
// given up. The external pointers are written through on each swap, so their targets must live as
// long as the record.
int16_t SwapReshapeState(CReshapeUndoRecord& record, CSelection* selection) {
  if (!record.state) return 0;
  ReshapeEditState& state = *record.state;
  if (record.view) record.view->RedisplayReshape(record.value);
  ++g_swapDepth;
  g_swapMaxDepth = std::max(g_swapMaxDepth, g_swapDepth);
  // The destructor lowers the depth on the early return too.
  struct DepthScope {
    ~DepthScope() { --g_swapDepth; }
  } depthScope;

  // A reference of its own keeps the saved shape alive when the record's reference is overwritten
  // below.
  foundation::SharedRef<CShape> restore = record.savedShape;
  const int16_t point = record.savedPoint;
  const int32_t range = record.savedRange;
  int16_t nowPoint = 0;
  int32_t nowRange = 0;
  CShape* now = SnapshotCurrentShape(nowPoint, nowRange, state);
  if (!now && state.currentShape) {
    // Without a copy of what is current the swap could not be taken back: nothing changes.
    if (record.view) record.view->RedisplayReshape(record.value);
    return 0;
  }
  record.savedShape.Set(now);
  record.savedPoint = nowPoint;
  record.savedRange = nowRange;
  SetCurrentShape(const_cast<CShape*>(restore.Get()), point, range, state);
  for (int k = 0; k < 2; ++k) {
    if (record.external[k]) std::swap(*record.external[k], record.externalSaved[k]);
  }
  if (record.externalPoint) std::swap(*record.externalPoint, record.externalPointSaved);
  if (record.view) record.view->RedisplayReshape(record.value);
  if (record.symbol && selection) SelectAgain(*selection, record.symbol);
  return 1;
}

int16_t ReshapeSwapDepth() {
  return g_swapDepth;
}

int16_t ReshapeSwapMaxDepth() {
  return g_swapMaxDepth;
}

}  // namespace document
