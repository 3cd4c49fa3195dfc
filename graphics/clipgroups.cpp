// Clip groups and the software clipper's place in the render context: gathering the paths
// drawn between BeginClipPath and EndClipPath, putting the outline in force as a clip (on
// the device, else through a software clipper), popping it, and the overlap-removal pass.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/matrix.h"
#include "geometry/pathops.h"
#include "geometry/polygonset.h"
#include "graphics/devicecaps.h"
#include "graphics/drawjob.h"
#include "graphics/outputdevice.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::Path;
using geometry::PathPiece;
using geometry::PointL;

namespace {

// Device pixels: flattened to within one pixel.
constexpr geometry::FlattenParams kDeviceFlattening{false, false, 1};

}  // namespace

int16_t CRenderContext::BeginClipPath(uint16_t kind, uint16_t flags) {
  // With a collection already open only a nested group is begun: kind is ignored, and of flags
  // just PATHCOLL_AREAS counts. The kind and flags of the outermost begin decide what EndClipPath
  // does.
  if (m_clipCollection) {
    if (!BeginPathGroup((flags & PATHCOLL_AREAS) != 0, *m_clipCollection)) return 0;
    return static_cast<int16_t>(m_clipCollection->depth);
  }
  // The bounds are pushed before the collection is made, so the failure branch below has to pop
  // them again to keep the stack paired with EndClipPath.
  if (!PushBounds(geometry::kEmptyBounds)) return 0;
  std::unique_ptr<PathCollection> collection = foundation::TryNew<PathCollection>();
  if (!collection || !InitPathCollection(flags, kind, *collection)) {
    PopBounds();
    return 0;
  }
  m_clipCollection = std::move(collection);
  // The index of the top transform at the outermost begin, -1 when there is none. CollectPath
  // applies only the transforms above it.
  m_clipTransformMark = static_cast<int16_t>(int32_t(m_transform.TransformCount()) - 1);
  return static_cast<int16_t>(m_clipCollection->depth);
}

// Needs an open collection, which it uses without a check. The caller's path is rewritten on the
// way when it is in object coordinates. Returns 0 when the path cannot be added, and also when it
// was added but its transform failed.
int16_t CRenderContext::CollectPath(Path& path) {
  PathCollection& c = *m_clipCollection;
  const bool deviceCoords = (m_flags & RCFLAG_DEVICE_COORDS) != 0;
  if (!deviceCoords && !m_boundsStack.empty()) {
    // The outline's bounds in the coordinates of the outermost begin: only the transforms
    // pushed since then are applied.
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    const geometry::TransformList& list = m_transform.Transforms();
    const int32_t last = int32_t(list.count()) - 1;
    if (!geometry::IsRectEmptyL(b) && last > m_clipTransformMark) {
      AffineMatrix m = geometry::kIdentityMatrix;
      // From the innermost transform outwards. With a mark of 0 and three transforms on the list,
      // records 2 and 1 are applied and record 0 is left out. A null record counts as no
      // transform.
      for (int32_t i = last; i > m_clipTransformMark; --i) {
        const geometry::TransformRecord* r = list.records[size_t(i)].get();
        if (r) geometry::MultiplyMatrices(m, r->matrix, m);
      }
      geometry::TransformRect(b, m);
    }
    geometry::UnionBounds(m_boundsStack.back(), b, m_boundsStack.back());
  }
  if (deviceCoords) return AddPathToCollection(path, nullptr, c);
  // Object coordinates to world coordinates; the world-to-device matrix goes with the
  // pieces and is applied when the collection is flattened.
  AffineMatrix worldToDevice = m_transform.WorldToDevice();
  const bool mapped = m_transform.TransformPathToDevice(path, &worldToDevice, true);
  if (!AddPathToCollection(path, &worldToDevice, c)) return 0;
  return mapped ? 1 : 0;
}

// An abort drops the whole collection at whatever depth it stands, not just the innermost group. A
// normal end closes one group and returns 1 while outer groups remain open; only the outermost end
// clips or draws.
int16_t CRenderContext::EndClipPath(bool abort) {
  if (!m_clipCollection) return 0;
  if (abort) {
    m_clipCollection.reset();
    PopBounds();
    m_clipTransformMark = -1;
    return 1;
  }
  if (EndPathGroup(*m_clipCollection) > 0) return 1;
  // The collection leaves the member before it is used, so m_clipCollection is already null while
  // the outline is applied or drawn, and a path drawn then finds no open collection.
  std::unique_ptr<PathCollection> collection = std::move(m_clipCollection);
  int16_t result;
  // A kind-1 collection without a device goes to DrawCompoundOutline as well, which can still
  // gather its bounds and returns 1 when there is no output.
  if (collection->kind == 1 && Device()) {
    result = ApplyClipPath(*collection) ? 1 : 0;
  } else {
    result = DrawCompoundOutline(*collection);
  }
  collection.reset();
  PopBounds();
  m_clipTransformMark = -1;
  return result;
}

// Reads the collection without ending it, so the groups stay open and more paths can follow. 0
// when none is open.
int16_t CRenderContext::GetCollectedPath(Path& out, const geometry::FlattenParams& params) {
  if (!m_clipCollection) return 0;
  return FlattenPathCollection(out, true, params, *m_clipCollection);
}

// The software clipper comes first because its levels are the inner ones: once it exists,
// ApplyClipPath pushes nothing more on the device. When its last level is popped it is dropped,
// and the next call reaches the device's clips.
int16_t CRenderContext::PopClip() {
  if (m_clipper) return PopSoftwareClip();
  if (!Device()) return 0;
  return Device()->PopClip();
}

// The software clipper.

void CRenderContext::DropSoftwareClipper() {
  m_clipper.reset();
}

int16_t CRenderContext::ApplyClipPath(PathCollection& collection) {
  COutputDevice* device = Device();
  if (!device) return 0;
  const CInteriorFill* interior = InteriorFill();
  const uint16_t fillRule = interior ? interior->FillRule() : uint16_t(FILLRULE_ALTERNATE);
  for (auto& group : collection.groups) {
    if (!group) continue;
    for (auto& entry : group->entries) {
      // Each piece is brought into its final coordinates here and its matrix dropped, so that
      // neither the device nor the flattening below applies it a second time.
      if (!entry || !entry->matrix) continue;
      (void)geometry::TransformPathPieceByMatrix(*entry->matrix, entry->piece);
      entry->matrix.reset();
    }
  }
  if (!m_clipper) {
    // The device clips with the fill rule of the current interior fill.
    const int16_t pushed = device->PushClip(collection, MakeDrawState(interior, LineFill()));
    if (pushed) return pushed;
  }
  // The flag forbids the software fallback: the outline is clipped by the device or not at all.
  if (collection.flags & PATHCOLL_DEVICE_CLIP) return 0;
  // Every failure below leaves no clip in force and nothing for PopClip to undo: the
  // enclosing levels keep their clips and the clipper's nesting stays balanced.
  const bool created = !m_clipper;
  // Remembers whether this call made the clipper. On failure only such a clipper is dropped; an
  // older one still holds the clips of the enclosing levels.
  if (created) {
    m_clipper = CSoftwareClipper::Create(*device);
    if (!m_clipper) return 0;
    m_clipper->SetMode(static_cast<uint16_t>((m_clipper->GetMode() & SPANMODE_NON_DISPLAY) | 3));
  }
  auto fail = [&]() -> int16_t {
    if (created) DropSoftwareClipper();
    return 0;
  };
  Path flat;
  if (!FlattenPathCollection(flat, false, kDeviceFlattening, collection)) return fail();
  // An outline without points clips to the two pixels (0, 0) and (0, 1).
  const PointL degenerate[2] = {{0, 0}, {0, 1}};
  bool anyPoints = false;
  for (auto& piece : flat.pieces) {
    if (!piece) continue;
    // Replaces empty polylines and curves one by one. Empty pieces of other kinds stay as they are
    // and do not count towards anyPoints.
    if (piece->points.count == 0 &&
        (piece->kind == geometry::PIECE_POLYLINE || piece->kind == geometry::PIECE_BEZIER)) {
      geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, degenerate, 2, 1, 0, 0, *piece);
    }
    anyPoints = anyPoints || piece->points.count > 0;
  }
  // Reached when the outline has no pieces, or only empty ones of other kinds. The added piece
  // gives the clipper an outline to work with.
  if (!anyPoints) {
    PathPiece* piece = geometry::AddPathPiece(flat);
    if (!piece) return fail();
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, degenerate, 2, 1, 0, 0, *piece);
  }
  geometry::PolygonSet set;
  if (!geometry::FlattenPathToPointLists(flat, set)) return fail();
  const std::vector<geometry::PolygonView> views = geometry::ViewsOf(set);
  // A view count that differs from the polygon count is treated as a failure, so the clip is never
  // built from part of the outline.
  if (views.size() != set.polygons.size()) return fail();
  const int16_t leaf = m_clipper->AddClipRegion(views, fillRule, nullptr);
  if (leaf < 0) return fail();
  // Takes the current clip out of force and keeps its node, -1 when there was none. Each failure
  // after this point has to put it back before calling fail.
  const int16_t previous = m_clipper->SetCurrentClip(-1);
  int16_t node = leaf;
  if (previous >= 0) {
    node = m_clipper->CombineClipRegions(previous, leaf, CLIPCOMBINE_INTERSECT);
    if (node < 0) {
      m_clipper->SetCurrentClip(previous);
      return fail();
    }
  }
  // The enclosing clip is saved even when it is -1, so that each level opened here has one entry
  // for PopSoftwareClip to take back.
  if (!m_clipper->PushSavedClip(previous)) {
    m_clipper->SetCurrentClip(previous);
    return fail();
  }
  m_clipper->SetCurrentClip(node);
  // Pairs with LowerNesting in PopSoftwareClip. With clip B inside clip A, popping B lowers the
  // count from 2 to 1 and brings A's node back; popping A lowers it to 0 and the clipper goes.
  m_clipper->RaiseNesting();
  return 1;
}

// Refuses when a clipper already exists, so the pass never takes over one that holds clip paths.
// The nesting is raised without a saved clip: this level ends by dropping the clipper, not by
// restoring a node.
int16_t CRenderContext::BeginSoftwareClip() {
  if (!Device() || m_clipper) return 0;
  m_clipper = CSoftwareClipper::Create(*Device());
  if (!m_clipper) return 0;
  m_clipper->SetMode(
      static_cast<uint16_t>((m_clipper->GetMode() & SPANMODE_NON_DISPLAY) | SPANMODE_KEEP_ALL));
  m_clipper->RaiseNesting();
  m_flags |= RCFLAG_OVERLAP_PASS;
  return 1;
}

// Drops the clipper whatever its nesting, so it belongs only after a BeginSoftwareClip that
// returned 1; otherwise the clips of ApplyClipPath would go with it.
int16_t CRenderContext::EndSoftwareClip() {
  const bool had = m_clipper != nullptr;
  DropSoftwareClipper();
  m_flags &= static_cast<uint16_t>(~RCFLAG_OVERLAP_PASS);
  return had ? 1 : 0;
}

int16_t CRenderContext::PopSoftwareClip() {
  if (!m_clipper) return 0;
  if (m_clipper->LowerNesting() > 0) {
    m_clipper->SetCurrentClip(m_clipper->PopSavedClip());
  } else {
    DropSoftwareClipper();
  }
  return 1;
}

// Returns 1 in every case, also when there is nothing to draw or flattening fails. A null fill or
// line is drawn as an invisible one. The draw state must be set before the clipper is asked to
// draw.
int16_t CRenderContext::ClippedDeviceDraw(Path& path, const CInteriorFill* fill,
                                          const CLineFill* line, const AffineMatrix* penMatrix) {
  COutputDevice* device = Device();
  if (!(m_flags & RCFLAG_OUTPUT) || !device || !m_clipper) return 1;
  CInvisibleFill noFill;
  CInvisibleLineFill noLine;
  const CInteriorFill& f = fill ? *fill : noFill;
  const CLineFill& l = line ? *line : noLine;
  m_clipper->SetDrawState(MakeDrawState(&f, &l, penMatrix));
  const bool bands = HasDevCap(device->m_caps, DEVCAPS_METAFILE);
  // A failed request leaves the clipper's failure flag set; the drawing goes on.
  if (geometry::HasDrawablePath(path)) {
    geometry::PolygonSet set;
    if (!geometry::FlattenPathToPointLists(path, set)) return 1;
    const std::vector<geometry::PolygonView> views = geometry::ViewsOf(set);
    (void)m_clipper->FillPolygons(views, nullptr, f, l, bands);
    return 1;
  }
  // A path without a drawable area is stroked as an open line, and only its first piece is used.
  if (path.count() == 0 || !path.piece(0) || l.Kind() == LINEFILL_NONE) return 1;
  std::unique_ptr<PathPiece> flat = geometry::GetFlattenedPathPiece(*path.piece(0));
  if (!flat) return 1;
  (void)m_clipper->DrawOpenPath({flat->points.points, flat->points.count}, nullptr, l);
  return 1;
}

// Compound outlines: a collection drawn once as one shape with the context's attributes.

int16_t CRenderContext::DrawCompoundOutline(PathCollection& collection) {
  const bool areas = (collection.flags & PATHCOLL_AREAS) != 0;
  if (m_flags & RCFLAG_GATHER_BOUNDS) {
    // Only an outermost draw starts the bounds afresh; at a greater depth the outline is added to
    // what has been gathered so far.
    if (m_depth == 0) ResetBounds();
    Path flat;
    const geometry::FlattenParams params;
    if (!FlattenPathCollection(flat, true, params, collection)) {
      geometry::FreePath(flat);
      (void)FlattenPathCollection(flat, false, params, collection);
    }
    // The pieces are in device space; a wide pen adds half its width around them.
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, flat);
    const CLineFill* line = LineFill();
    if (!geometry::IsRectEmptyL(b) && line && line->Kind() == LINEFILL_WIDE) {
      const auto& pen = static_cast<const CWideLineFill&>(*line);
      PointL v = {pen.widthX, pen.widthY};
      geometry::TransformVectors(&v, 1, m_transform.WorldToDevice());
      // The extra 1 covers the half lost in the division: a device width of 5 gives 5 / 2 + 1 = 3,
      // a width of 10 gives 6. The sums are 64-bit and clamped, so bounds near the limits do not
      // wrap.
      const int64_t hx = std::llabs(int64_t{v.x}) / 2 + 1, hy = std::llabs(int64_t{v.y}) / 2 + 1;
      b = {geometry::ClampToLong(b.left - hx), geometry::ClampToLong(b.top - hy),
           geometry::ClampToLong(b.right + hx), geometry::ClampToLong(b.bottom + hy)};
    }
    if (!geometry::IsRectEmptyL(b)) {
      const BoundsL world = m_transform.DeviceToWorldRect(b);
      geometry::UnionBounds(m_bounds, world, m_bounds);
    }
  }
  COutputDevice* device = Device();
  if (!(m_flags & RCFLAG_OUTPUT) || !device) return 1;
  const uint16_t gathering = m_flags & RCFLAG_GATHER_BOUNDS;
  // The bounds were added above, so gathering is switched off while the outline is drawn. It comes
  // back at the end of the method; a return placed in between would leave it off.
  m_flags &= static_cast<uint16_t>(~RCFLAG_GATHER_BOUNDS);
  CDrawJob job(*this, nullptr);
  job.Prepare();
  int16_t result;
  // Three routes follow. A device that draws both fill and line, with no clipper, gets the
  // collection itself; one that draws just one of them gets the job's steps; a clipper, or a
  // device that draws neither, leads to DrawPath.
  if (m_clipper || job.Mask() != (DEVICE_DRAWS_FILL | DEVICE_DRAWS_LINE)) {
    Path temp;
    const geometry::FlattenParams params;
    if (!FlattenPathCollection(temp, false, params, collection)) {
      result = 0;
    } else if (!m_clipper && job.Mask() != 0) {
      // The device draws an attribute itself: the job's steps on the device-space path.
      job.SetPath(&temp);
      bool lineFirst = (m_flags & RCFLAG_OVERLAP_PASS) != 0;
      const CLineFill* line = job.Line();
      if (line && line->Kind() == LINEFILL_WIDE &&
          (static_cast<const CWideLineFill*>(line)->flags & WIDEFLAG_STROKE_FIRST)) {
        // The two conditions cancel out: in an overlap pass a line flagged WIDEFLAG_STROKE_FIRST
        // is drawn after the fill, outside the pass before it.
        lineFirst = !lineFirst;
      }
      if (lineFirst) {
        result = job.LineStep();
        // The second step runs only when the first succeeded. Without PATHCOLL_AREAS the fill step
        // is left out and does not count as a failure.
        if (result && areas) result = job.FillStep();
      } else {
        result = areas ? job.FillStep() : int16_t(1);
        if (result) result = job.LineStep();
      }
    } else {
      // Through DrawPath in device coordinates, with the attributes of the outline.
      AttributeSaver saver(*this);
      if (!LineFill()) m_attributes.lineFill.Borrow(StockBlackLine());
      if (!areas) {
        m_attributes.interiorFill.Borrow(StockInvisibleFill() ? StockInvisibleFill()
                                                              : StockSolidFill());
      }
      const uint16_t deviceCoords = m_flags & RCFLAG_DEVICE_COORDS;
      // The flattened path is already in device space, so the context's transforms must not be
      // applied again. Afterwards only this bit is put back, which keeps other flag changes made
      // during the draw.
      m_flags |= RCFLAG_DEVICE_COORDS;
      result = DrawPath(temp);
      m_flags = static_cast<uint16_t>((m_flags & ~RCFLAG_DEVICE_COORDS) | deviceCoords);
    }
  } else {
    const CInteriorFill* fill = areas ? InteriorFill() : StockInvisibleFill();
    result = device->DrawPieces(collection, MakeDrawState(fill, job.Line(), job.PenMatrix()));
  }
  m_flags |= gathering;
  return result;
}

}  // namespace graphics
