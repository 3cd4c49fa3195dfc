/*
 * Builds one compound symbol from the selected symbols, or closes a single open outline, as one
 * undo step. ConnectSeveral collects and removes the selected symbols, has OrderForConnect chain
 * the open ones end to end, then puts the new symbol where the front-most one was. CConnectStep
 * brackets the work: its constructor opens the undo group, and Finish closes it and undoes it when
 * the caller reports a failure. For that to work, changes to the drawing have to be recorded in
 * the history as they are made.
 */
#include "document/connect.h"

#include <memory>
#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathshape.h"
#include "document/shape.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "geometry/matrix.h"
#include "geometry/pathruns.h"
#include "graphics/currentattributes.h"

namespace document {

using geometry::PointL;

namespace {

// Also the starting value of the search for the nearest ends: with a strict comparison, an end
// already taken can never win.
constexpr uint32_t kNotAllowed = 0xFFFFFFFF;

void AddBoundsOf(geometry::BoundsL& area, const CSymbol* symbol) {
  geometry::UnionBounds(area, symbol->GetBounds(), area);
}

const CShape* ShapeAt(SymbolNode* node) {
  return GetShapeOfShapeSymbol(SymbolList::GetAt(node));
}

// Whether J lies in I's chain, following the links either way.
bool InOneChain(const ConnectEnd* i, const ConnectEnd* j) {
  // Linking two ends of one chain would make a ring, and the walks along next and previous would
  // never end; the caller skips such pairs.
  for (const ConnectEnd* r = i->next; r; r = r->next) {
    if (r == j) return true;
  }
  for (const ConnectEnd* r = i->previous; r; r = r->previous) {
    if (r == j) return true;
  }
  return false;
}

// A closed copy of an open arc or path; null for other shapes, closed ones and when memory
// runs out (outOfMemory then set).
CShape* ClosedCopy(const CShape& shape, bool& outOfMemory) {
  if (IsShapeClosed(&shape)) return nullptr;
  if (const CEllipseShape* arc = AsEllipseShape(&shape)) {
    if (arc->ArcKind() != ARC_OPEN && arc->ArcKind() != ARC_OPEN_REVERSED) return nullptr;
    // A reversed arc hands its ends over swapped, so that the chord covers the same sweep and not
    // its complement.
    const bool reversed = arc->ArcKind() == ARC_OPEN_REVERSED;
    CShape* chord =
        foundation::TryNewShared<CEllipseShape>(arc->Rect(), reversed ? arc->End() : arc->Start(),
                                                reversed ? arc->Start() : arc->End(), ARC_CHORD);
    if (!chord) outOfMemory = true;
    return chord;
  }
  if (!shape.AsPath()) return nullptr;
  std::unique_ptr<CShape> copy(shape.ConvertToPath());
  CPathShape* path = copy ? copy->AsPath() : nullptr;
  if (!path || path->GetPointCount() == 0) {
    outOfMemory = true;
    return nullptr;
  }
  const int32_t last = path->GetPointCount() - 1;
  // A path whose ends already meet just gets the closing flag. Otherwise the first point is
  // repeated: A, B, C becomes A, B, C, A, where C turns into a plain node and the added A carries
  // the flag.
  if (path->GetPoint(last) == path->GetPoint(0)) {
    path->SetNodeKind(last, static_cast<uint8_t>(path->GetNodeKind(last) | geometry::NODE_CLOSED));
  } else {
    path->SetNodeKind(last, 0);
    if (!path->InsertFlaggedPoint(last + 1, geometry::NODE_CLOSED, path->GetPoint(0))) {
      outOfMemory = true;
      return nullptr;
    }
  }
  return copy.release();
}

// The steps of one command as one undo step; taken back whole when memory ran out.
class CConnectStep {
 public:
  // Opens the undo group; the destructor does not close it, so whoever creates a step must leave
  // through Finish.
  explicit CConnectStep(CViewRecord& view) : m_view(view) {
    m_history = GetActiveHistory();
    if (!m_history) {
      // A history of its own, so that a failed command can still be taken back.
      m_history = &m_local;
      SetActiveHistory(&m_local);
      m_ownHistory = true;
    }
    m_history->BeginUndoGroup();
    SetNextGroupNameId(UNDO_CONNECT);
  }
  ~CConnectStep() {
    // m_local dies with this object, so it must not stay the active history.
    if (m_ownHistory) SetActiveHistory(nullptr);
  }
  CConnectStep(const CConnectStep&) = delete;
  CConnectStep& operator=(const CConnectStep&) = delete;

  int16_t Finish(bool ok) {
    m_history->EndUndoGroup();
    // Undo runs when the history reports that a group was just closed. This step's view is active
    // meanwhile and the previous one is put back; the redo records go, so that the failed command
    // cannot be redone.
    if (!ok && m_history->JustClosed()) {
      CViewRecord* previous = GetActiveView();
      SetActiveView(&m_view);
      m_history->Undo();
      SetActiveView(previous);
      m_history->DiscardRedoRecords();
    }
    m_history->UpdateUndoState();
    m_view.InvalidateChangedArea(m_view.selection.TakeRepaintArea(), 0);
    return ok ? 1 : 0;
  }

 private:
  CViewRecord& m_view;
  CUndoManager* m_history = nullptr;
  CUndoManager m_local;
  bool m_ownHistory = false;
};

int16_t CloseSingleOutline(CViewRecord& view) {
  CConnectStep step(view);
  bool ok = true;
  EnumSelection(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        const CShape* shape = GetShapeOfShapeSymbol(symbol);
        if (!shape) return 1;
        bool outOfMemory = false;
        CShape* closed = ClosedCopy(*shape, outOfMemory);
        // Holds the copy through the early returns below; it is freed there if the symbol never
        // took it.
        const foundation::SharedRef<CShape> closedShape(closed);
        if (outOfMemory) {
          ok = false;
          return 0;
        }
        if (!closedShape) return 1;
        // Recorded before the symbol is replaced, so that undo finds the outline as it was.
        if (!RecordCurrentSymbol(s, symbol)) {
          ok = false;
          return 0;
        }
        CSymbol* own = ReplaceCurrentSymbol(s);
        if (!own || own->Type() != SYMTYPE_GROUP) {
          ok = false;
          return 0;
        }
        static_cast<CGroupSymbol*>(own)->SetShape(closed);
        if (!own->GetAttr3()) {
          own->SetAttr3(graphics::HeldFill(foundation::CurrentFillContext()), 0);
        }
        AddBoundsOf(s.savedBounds, own);
        return 1;
      },
      view.selection);
  return step.Finish(ok && !view.selection.outOfMemory);
}

int16_t ConnectSeveral(CViewRecord& view, int16_t closed) {
  CConnectStep step(view);
  SymbolList collected;
  SymbolList* frontList = nullptr;
  SymbolNode* frontNext = nullptr;
  int16_t frontLayer = 0;
  bool ok = true;
  EnumSelection(
      [&](CSelection& s, const CSymbol* symbol) -> int16_t {
        if (!frontList) {
          // The new symbol takes the place of the front-most one.
          frontList = GetSelectionLayer(s);
          // The node in front of the front-most selected symbol is itself not selected, so it
          // outlives the removals and still marks the place; null means the end of the list.
          frontNext = SymbolList::Next(s.curLayerNode);
          frontLayer = s.curLayer;
        }
        if (GetSymbolType(symbol) == SYMTYPE_TEXT) GetDocumentUpcalls().unlinkText(*symbol);
        // The collected list takes its reference before the symbol leaves the drawing, and the
        // removal is recorded before it happens.
        if (!collected.InsertSharedInList(nullptr, symbol) || !RecordCurrentRemoval(s, symbol)) {
          ok = false;
          return 0;
        }
        DeleteCurrent(s, symbol);
        return 1;
      },
      view.selection);
  ok = ok && !view.selection.outOfMemory && frontList;
  if (ok && collected.GetCount() > 1) {
    ok = OrderForConnect(collected);
    std::unique_ptr<CCompoundShape> compound = foundation::TryNew<CCompoundShape>(closed);
    ok = ok && compound;
    for (SymbolNode* n = collected.GetHeadPosition(); ok && n; n = SymbolList::Next(n)) {
      ok = compound->AppendMember(n->data.Get());
    }
    // The new symbol gets its attributes while it is still this step's alone.
    foundation::SharedRef<CSymbol> symbol;
    CGroupSymbol* own = nullptr;
    if (ok) {
      own = foundation::TryNewShared<CGroupSymbol>(compound.get());
      symbol.Set(own);
      // The symbol now holds the compound, so the unique_ptr gives it up; had the symbol not been
      // made, the unique_ptr would still free it.
      if (own) compound.release();
      ok = own != nullptr;
    }
    if (ok) {
      own->SetAttr1(graphics::HeldLine(foundation::CurrentLineContext()), 0);
      own->SetAttr3(graphics::HeldFill(foundation::CurrentFillContext()), 0);
      SymbolNode* node = frontList->InsertSharedInList(frontNext, own);
      ok = node && RecordListPosition(*frontList, node, UNDO_CONNECT);
      if (ok) {
        ok = view.selection.SelectNode(static_cast<uint16_t>(frontLayer), *frontList, node);
        view.selection.Commit();
        AddBoundsOf(view.selection.savedBounds, own);
      } else if (node) {
        // Without a record, undo would not know of the node, so it is taken out by hand; the rest
        // is left to Finish.
        frontList->RemoveAt(node);
      }
    }
  }
  return step.Finish(ok);
}

}  // namespace

const CEllipseShape* AsEllipseShape(const CShape* shape) {
  return shape && shape->ShapeType() == SHAPE_ELLIPSE ? static_cast<const CEllipseShape*>(shape)
                                                      : nullptr;
}

bool ReverseConnectEnd(ConnectEnd& record) {
  // The list's node gets its own copy of the symbol, so one still held elsewhere, as by an undo
  // record, keeps its direction.
  CSymbol* own = SymbolList::RefAt(record.node).Mutable();
  if (!own || own->Type() != SYMTYPE_GROUP) return false;
  CGroupSymbol* group = static_cast<CGroupSymbol*>(own);
  if (!group->Shape()) return false;
  // The copy is changed before it is given to the symbol.
  CShape* shape = group->Shape()->Duplicate();
  const foundation::SharedRef<CShape> copy(shape);
  if (!shape) return false;
  if (CPathShape* path = shape->AsPath()) {
    path->ReverseNodes();
  } else if (shape->ShapeType() == SHAPE_ELLIPSE) {
    CEllipseShape* arc = static_cast<CEllipseShape*>(shape);
    // Changing the kind along with the ends traces the same arc the other way round.
    arc->SetArc(arc->ArcKind() == ARC_OPEN ? ARC_OPEN_REVERSED : ARC_OPEN, arc->End(),
                arc->Start());
  } else if (shape->ShapeType() == SHAPE_LINE) {
    CLineShape* line = static_cast<CLineShape*>(shape);
    line->SetPoints(line->End(), line->Start());
  }
  group->SetShape(shape);
  std::swap(record.start, record.end);
  std::swap(record.previous, record.next);
  return true;
}

bool OrderForConnect(SymbolList& list) {
  // Records link to each other by pointer, so nothing may be added once the linking starts: a
  // growing vector would move them.
  std::vector<ConnectEnd> ends;
  for (SymbolNode* n = list.GetHeadPosition(); n; n = SymbolList::Next(n)) {
    const CShape* shape = ShapeAt(n);
    if (!shape || IsShapeClosed(shape)) continue;
    ConnectEnd e;
    e.node = n;
    PointL points[2] = {{0, 0}, {0, 0}};
    if (const CPathShape* path = shape->AsPath()) {
      if (path->GetPointCount() > 0) {
        points[0] = path->GetPoint(0);
        points[1] = path->GetPoint(path->GetPointCount() - 1);
      }
    } else {
      PointL handles[8];
      const uint16_t got = shape->GetHandles(handles, 8);
      if (got >= 1) points[0] = points[1] = handles[0];
      if (got >= 2) points[1] = handles[1];
    }
    geometry::TransformPoints(points, 2, SymbolList::GetAt(n)->GetTransform().matrix);
    e.start = points[0];
    e.end = points[1];
    if (!foundation::TryAppend(ends, e)) return false;
  }
  const size_t n = ends.size();
  if (n == 0) return true;
  bool ok = true;
  // Each round adds one link, so n outlines need at most n - 1 rounds. The nearest pair of free
  // ends wins, the first one found on a tie.
  for (size_t round = 0; round + 1 < n; ++round) {
    uint32_t best = kNotAllowed;
    ConnectEnd* bi = nullptr;
    ConnectEnd* bj = nullptr;
    int kind = 0;  // 0 start-start, 1 start-end, 2 end-start, 3 end-end
    for (ConnectEnd& i : ends) {
      for (ConnectEnd& j : ends) {
        if (&i == &j || InOneChain(&i, &j)) continue;
        // A link is possible where both ends are free: no previous means a free start, no next a
        // free end.
        const uint32_t d[4] = {
            !i.previous && !j.previous ? geometry::PointDistance(i.start, j.start) : kNotAllowed,
            !i.previous && !j.next ? geometry::PointDistance(i.start, j.end) : kNotAllowed,
            !i.next && !j.previous ? geometry::PointDistance(i.end, j.start) : kNotAllowed,
            !i.next && !j.next ? geometry::PointDistance(i.end, j.end) : kNotAllowed,
        };
        for (int k = 0; k < 4; ++k) {
          if (d[k] < best) {
            best = d[k];
            bi = &i;
            bj = &j;
            kind = k;
          }
        }
      }
    }
    if (!bi) break;
    if (kind == 0 || kind == 3) {
      // J's whole chain turns round, so that its other end meets I.
      const bool forward = kind == 0;
      // With start to start, J heads its chain and the walk goes along next; with end to end, J is
      // the last and the walk goes back along previous. The neighbour is read first because
      // reversing swaps the links. Afterwards the pair reads start to end (1) or end to start (2).
      for (ConnectEnd* r = bj; r;) {
        ConnectEnd* following = forward ? r->next : r->previous;
        if (!ReverseConnectEnd(*r)) ok = false;
        r = following;
      }
      kind = kind == 0 ? 1 : 2;
    }
    if (kind == 1) {
      bj->next = bi;
      bi->previous = bj;
    } else {
      bi->next = bj;
      bj->previous = bi;
    }
  }
  // The open outlines follow the closed ones in chain order; the nodes move, nothing is
  // allocated.
  for (ConnectEnd& e : ends) {
    // The record without a previous one heads the chain. Moving its nodes one after another to the
    // end of the list leaves the closed outlines in front.
    if (e.previous) continue;
    for (ConnectEnd* r = &e; r; r = r->next) list.MoveBefore(r->node, nullptr);
    break;
  }
  return ok;
}

int16_t ConnectSelection(CViewRecord& view, int16_t closed) {
  // Cleared first, since the flag is read later as this command's own result.
  view.selection.outOfMemory = false;
  const uint32_t count = CountSelected(view.selection);
  if (count == 0) return 1;
  if (count == 1) return closed ? CloseSingleOutline(view) : 1;
  return ConnectSeveral(view, closed);
}

bool IsConnectEnabled(const CViewRecord& view, uint16_t command) {
  const uint32_t count = CountSelected(view.selection);
  return command == CMD_CONNECT_OPEN ? count > 1 : command == CMD_CONNECT_CLOSED && count >= 1;
}

int16_t ExecuteConnectCommand(CViewRecord& view, uint16_t command) {
  if (!IsConnectEnabled(view, command)) return 0;
  return ConnectSelection(view, command == CMD_CONNECT_CLOSED ? 1 : 0);
}

}  // namespace document
