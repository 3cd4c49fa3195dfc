/*
 * Gathers points from a symbol and the symbols nested in it into the view's mark list, and undoes
 * changes of such a list. CollectSnapPoints picks a render context and starts a CSnapWalk, which
 * descends pictures, groups and compound shapes; pictures and groups push their transforms, so
 * that Add can map local points to page coordinates. Each point ends in AddSnapPoint, which drops
 * duplicates and tells the listeners when a notice is pending. The options come from the one state
 * GetSnapState returns. CUndoSnapPoints swaps its stored marks with the list's for both undo and
 * redo.
 */
#include "document/snappoints.h"

#include <memory>

#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/shape.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "geometry/pathruns.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"

namespace document {

using geometry::PointL;

CSnapState& GetSnapState() {
  static CSnapState state;
  return state;
}

namespace {

// The list is shown: the view draws its marks with its overlays.
constexpr uint16_t kListShown = graphics::MARKLIST_SHOWN & ~graphics::MARKLIST_DRAWN;

// Integer halves round toward zero.
PointL Centre(const geometry::BoundsL& b) {
  // Summed in 64 bits, since two large edges overflow 32: 2000000000 and 2100000000 give
  // 4100000000, whose half, 2050000000, fits again.
  return {static_cast<int32_t>((int64_t{b.left} + b.right) / 2),
          static_cast<int32_t>((int64_t{b.top} + b.bottom) / 2)};
}

PointL Midpoint(PointL a, PointL b) {
  return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
          static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// Points go through the context's object transform into page coordinates.
class CSnapWalk {
 public:
  CSnapWalk(CViewRecord& view, graphics::CRenderContext& ctx)
      : m_view(view), m_ctx(ctx), m_options(GetSnapState()) {}

  // Maps by the transforms pushed at the moment of the call, so a point must be added between the
  // push and the pop of the symbol whose coordinates it is in.
  void Add(PointL point) {
    m_ctx.Transform().ObjectToWorldPoints(&point, 1);
    AddSnapPoint(point, m_view);
  }
  // Points already in page coordinates.
  void AddPage(PointL point) { AddSnapPoint(point, m_view); }

  void Picture(const CSymbol& picture) {
    // A failed push leaves nothing to pop, so the picture is skipped whole.
    if (!m_ctx.PushTransformRecord(picture.GetTransform())) return;
    const auto& children = static_cast<const CMetafileSymbol&>(picture).Children();
    for (SymbolNode* n = children.GetHeadPosition(); n; n = SymbolList::Next(n)) {
      const CSymbol* child = n->data.Get();
      if (GetSymbolType(child) == SYMTYPE_METAFILE) {
        // Nested pictures recurse inside this push, so their transforms stack up.
        Picture(*child);
      } else if (child) {
        Symbol(*child);
      }
    }
    m_ctx.PopTransform();
  }

  void Symbol(const CSymbol& symbol);
  void Shape(const CShape& shape);
  void Nodes(const CPathShape& path, bool ownPoints);

 private:
  CViewRecord& m_view;
  graphics::CRenderContext& m_ctx;
  const CSnapState& m_options;
};

void CSnapWalk::Symbol(const CSymbol& symbol) {
  const CSnapState& o = m_options;
  if (symbol.Type() == SYMTYPE_GROUP) {
    const CShape* shape = GetShapeOfShapeSymbol(&symbol);
    if (!shape) return;
    // Saves the push and the walk when no option could yield a point; end points alone count only
    // for an open shape.
    if (o.snapVertices || o.snapMidPoints || o.snapControlPoints ||
        (o.snapEndPoints && !IsShapeClosed(shape))) {
      if (!m_ctx.PushTransformRecord(symbol.GetTransform())) return;
      Shape(*shape);
      m_ctx.PopTransform();
    }
    return;
  }
  if (symbol.Type() == SYMTYPE_DIMENSION && (o.snapEndPoints || o.snapMidPoints)) {
    // The dimension's anchors and text point, read through its getters.
    PointL points[3];
    if (DimensionSnapPoints(symbol, points)) {
      // The dimension's own transform is not pushed: its points are mapped by the enclosing
      // transforms alone.
      for (const PointL& p : points) Add(p);
    }
  }
}

void CSnapWalk::Shape(const CShape& shape) {
  if (const CCompoundShape* compound = AsCompoundShape(&shape)) {
    if (const SymbolList* members = shape.MemberSymbols()) {
      for (SymbolNode* n = members->GetHeadPosition(); n; n = SymbolList::Next(n)) {
        // Back through Symbol, so that each member group pushes its own transform.
        if (n->data) Symbol(*n->data);
      }
    }
    (void)compound;
    return;
  }
  if (const CPathShape* path = AsPathShape(&shape)) {
    Nodes(*path, true);
    return;
  }
  // Other shapes are walked as a temporary path. Its control points come from the conversion and
  // not from the user's shape, so false keeps them out.
  std::unique_ptr<CShape> converted(shape.ConvertToPath());
  if (const CPathShape* path = AsPathShape(converted.get())) Nodes(*path, false);
}

// One pass in which mid tells whether the segment ending at the next node is straight. With
// midpoints on and the nodes A, control, control, B, C, the controls clear mid, B gets no midpoint
// but sets mid again, and C adds the midpoint of B and C.
void CSnapWalk::Nodes(const CPathShape& path, bool ownPoints) {
  const CSnapState& o = m_options;
  const uint16_t count = path.GetPointCount();
  if (count == 0) return;
  const bool endMode = o.snapEndPoints && !path.IsClosedFigure();
  // The closing bit is masked off, or a closing node would match no kind below.
  auto kind = [&](int32_t i) { return path.GetNodeKind(i) & ~geometry::NODE_CLOSED; };
  if (endMode || o.snapVertices) Add(path.GetPoint(0));
  bool mid = o.snapMidPoints != 0;
  const bool controls = o.snapControlPoints && ownPoints;
  PointL previous = path.GetPoint(0);
  for (int32_t i = 1; i < count; ++i) {
    const PointL point = path.GetPoint(i);
    const int k = kind(i);
    if (k == geometry::NODE_BEZIER_CONTROL) {
      mid = false;
      if (controls) Add(point);
    } else {
      const bool spline = k == geometry::NODE_SPLINE;
      // Segments into and out of a spline node are both left out: this test stops the first, the
      // next line the second.
      if (mid && !spline) Add(Midpoint(previous, point));
      mid = !spline && o.snapMidPoints;
      if (o.snapVertices) Add(point);
    }
    previous = point;
  }
  // May repeat a point added above, as the last vertex or the only point of the path; AddSnapPoint
  // drops the repeat.
  if (endMode) Add(path.GetPoint(count - 1));
}

}  // namespace

graphics::CMarkList& SnapPointList(CViewRecord& view) {
  graphics::CMarkList* saved = view.SavedPointMarks();
  return saved ? *saved : view.selection.marks;
}

bool HasSnapPoints(const CViewRecord& view) {
  auto& any = const_cast<CViewRecord&>(view);
  // In the saved list any mark counts; the selection's marks can be of other kinds, so there the
  // kind is checked.
  if (const graphics::CMarkList* saved = any.SavedPointMarks()) return saved->Count() > 0;
  const graphics::CMarkList& marks = view.selection.marks;
  for (uint16_t i = 0; i < marks.Count(); ++i)
    if (marks.Kind(i) == kSnapPointMark) return true;
  return false;
}

int16_t AddSnapPoint(PointL point, CViewRecord& view) {
  graphics::CMarkList& marks = SnapPointList(view);
  const bool saved = &marks != &view.selection.marks;
  bool found = false;
  for (uint16_t i = 0; i < marks.Count() && !found; ++i) {
    const PointL p = marks.Position(i);
    // A valid mark of any kind blocks the point, not only a snap point.
    found = graphics::IsValidMarkKind(marks.Kind(i)) && p.x == point.x && p.y == point.y;
  }
  int16_t added = 0;
  if (!found && saved) {
    if (marks.InsertAfter(marks.Count(), kSnapPointMark, &point, 1)) {
      added = 1;
      marks.SetFlags(uint16_t(marks.Flags() | kListShown | graphics::MARKLIST_CHANGED));
    }
  } else if (!found) {
    graphics::CMarkListGuard guard(marks, view.context, 0);
    // Read before the insertion: the new mark is drawn singly only if the others are already on
    // screen.
    const bool drawn = (marks.Flags() & graphics::MARKLIST_DRAWN) != 0;
    if (marks.InsertAfter(marks.Count(), kSnapPointMark, &point, 1)) {
      added = 1;
      if (drawn && view.context) marks.DrawMark(*view.context, marks.Count() - 1);
      view.RedrawMarksInOtherViews();
    }
  }
  CSnapState& state = GetSnapState();
  if (state.pending & 1) {
    // Cleared before the call, so that a listener that adds points itself does not set off a
    // second notice.
    state.pending &= static_cast<uint8_t>(~1);
    state.NotifyChange(nullptr);
  }
  return added;
}

int16_t CollectSnapPoints(CViewRecord& view, const CSymbol* symbol) {
  if (!symbol) return 1;
  graphics::CRenderContext local;
  graphics::CRenderContext* ctx = view.context;
  if (!ctx) {
    // The walk needs the context for its transforms, so one without a device will do.
    local.InitWithoutDevice();
    ctx = &local;
  }
  CSnapWalk walk(view, *ctx);
  if (symbol->Type() == SYMTYPE_METAFILE) {
    walk.Picture(*symbol);
  } else {
    walk.Symbol(*symbol);
  }
  const CSnapState& o = GetSnapState();
  if (o.snapPivot) {
    // The pivot is relative to the centre of the outer bounds, while the centre and corners below
    // use the shape bounds. Bounds of 0 to 100 by 0 to 50 with an offset of (10, -5) give (60,
    // 20).
    PointL c = Centre(symbol->GetBounds());
    const PointL pivot = symbol->PivotOffset();
    walk.AddPage({c.x + pivot.x, c.y + pivot.y});
  }
  const geometry::BoundsL& shape = symbol->GetShapeBounds();
  if (o.snapCenter) walk.AddPage(Centre(shape));
  if (o.snapBounds) {
    walk.AddPage({shape.left, shape.top});
    walk.AddPage({shape.right, shape.top});
    walk.AddPage({shape.right, shape.bottom});
    walk.AddPage({shape.left, shape.bottom});
  }
  return 1;
}

CUndoSnapPoints::CUndoSnapPoints(graphics::CMarkList& list, uint16_t name)
    : CUndoRecord(name), m_list(&list) {
  // Copies the marks as they stand, so the record must be made before the list changes.
  m_points.assign(list.Positions(), list.Positions() + list.Count());
  m_kinds.assign(list.Kinds(), list.Kinds() + list.Count());
}

std::unique_ptr<CUndoRecord> CUndoSnapPoints::Clone() const {
  std::unique_ptr<CUndoSnapPoints> copy;
  if (!foundation::TryAllocate([&] { copy = std::make_unique<CUndoSnapPoints>(*this); }))
    return nullptr;
  return copy;
}

uint32_t CUndoSnapPoints::GetSize() const {
  return uint32_t(sizeof *this + m_points.size() * (sizeof(PointL) + sizeof(uint16_t)));
}

bool CUndoSnapPoints::Matches() const {
  if (m_list->Count() != m_points.size()) return false;
  for (uint16_t i = 0; i < m_list->Count(); ++i) {
    const PointL p = m_list->Position(i);
    if (p.x != m_points[i].x || p.y != m_points[i].y || m_list->Kind(i) != m_kinds[i]) return false;
  }
  return true;
}

// The list's marks are copied first, so running out of memory returns 0 with both sides untouched.
// From list {A, B} and record {A}, one call gives list {A} and record {A, B}; the next call
// reverses it.
int16_t CUndoSnapPoints::Exchange() {
  std::vector<PointL> points;
  std::vector<uint16_t> kinds;
  if (!foundation::TryAllocate([&] {
        points.assign(m_list->Positions(), m_list->Positions() + m_list->Count());
        kinds.assign(m_list->Kinds(), m_list->Kinds() + m_list->Count());
      }))
    return 0;
  m_list->Clear();
  // The signed cast makes the position -1 for the empty list, then 0, 1 and so on, which keeps the
  // stored order.
  for (size_t i = 0; i < m_points.size(); ++i)
    if (!m_list->InsertAfter(int32_t(m_list->Count()) - 1, m_kinds[i], &m_points[i], 1)) break;
  m_list->SetFlags(uint16_t(m_list->Flags() | kListShown | graphics::MARKLIST_CHANGED));
  m_points = std::move(points);
  m_kinds = std::move(kinds);
  CSnapState& state = GetSnapState();
  state.flags = uint16_t(state.flags | CSnapState::kSnapAddAllowed);
  state.NotifyChange(nullptr);
  return 1;
}

int16_t CUndoSnapPoints::Redo(CSelection*) {
  return Exchange();
}

int16_t CUndoSnapPoints::Undo(CSelection*) {
  return Exchange();
}

}  // namespace document
