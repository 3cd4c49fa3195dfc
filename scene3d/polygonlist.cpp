/*
 * Pool blocks supply the memory for polygon records and their colours, while a separate array of
 * pointers gives the drawing order. A polygon comes from NewPolygon, which chains it for release,
 * and enters the order through Add. Sort passes the list to the depth sort, which can put two
 * pieces in a polygon's place with ReplaceByTwo. FinishColours projects the outlines and moves the
 * corner colours into the pool; Draw needs both, so it comes last. Clear ends the cycle, and
 * pointers to the records are invalid after it.
 */
#include "scene3d/polygonlist.h"

#include <new>

#include "foundation/alloc.h"
#include "geometry/bounds.h"
#include "geometry/pathpiece.h"
#include "scene3d/depthsort.h"
#include "scene3d/listeddraw.h"
#include "scene3d/renderstate.h"

namespace scene3d {

namespace {

// Every record the pool hands out starts on this boundary.
constexpr size_t kPoolAlignment = alignof(std::max_align_t) < 8 ? 8 : alignof(std::max_align_t);

size_t AlignUp(size_t n) {
  // Adding one less than the boundary and masking the low bits rounds up, which needs a power of
  // two. With a boundary of 16, 20 becomes 32 and 32 stays 32.
  return (n + kPoolAlignment - 1) & ~(kPoolAlignment - 1);
}

// Outlines up to this many points are converted without a heap block.
constexpr uint16_t kLocalPoints = 10;

// The options word of the pieces handed out.
constexpr int16_t kHandOutPieceOptions = 3;

}  // namespace

void* C3DPolygonPool::PoolAlloc(size_t size) {
  if (size == 0) return nullptr;
  if (size <= m_blockSize && m_current >= 0) {
    Block& block = m_blocks[static_cast<size_t>(m_current)];
    // The used count is kept unrounded, so the alignment is applied here, before the next record.
    // With a boundary of 16, a block used to 32760 gives a start of 32768, past its 32767 bytes,
    // and the request falls through to a new block.
    const size_t start = AlignUp(block.used);
    if (start + size <= block.capacity) {
      block.used = start + size;
      return block.data.get() + start;
    }
  }
  const size_t capacity = size > m_blockSize ? size : m_blockSize;
  // Room for the block entry is secured before the data is allocated, so the push_back below has
  // no growth left to fail. Growing the vector moves the entries but not the data they own, so
  // pointers already handed out stay good.
  if (!foundation::TryReserve(m_blocks, m_blocks.size() + 1)) return nullptr;
  uint8_t* data = static_cast<uint8_t*>(foundation::TryRealloc(nullptr, capacity));
  if (!data) return nullptr;
  Block block;
  block.data.reset(data);
  block.used = size;
  block.capacity = capacity;
  m_blocks.push_back(std::move(block));
  // The new block becomes the current one even when it was made for a single large request. It is
  // then full, so the next small request starts another block.
  m_current = static_cast<int32_t>(m_blocks.size() - 1);
  return data;
}

void C3DPolygonPool::TrimPool() {
  if (m_trim) m_current = -1;
}

void C3DPolygonPool::FreePool() {
  m_blocks.clear();
  m_current = -1;
}

int32_t C3DPolygonPool::BlockOf(const void* p) const {
  const auto* byte = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < m_blocks.size(); ++i) {
    const uint8_t* start = m_blocks[i].data.get();
    // The test spans the whole capacity, so an address in the unused rest of a block also finds
    // that block.
    if (byte >= start && byte < start + m_blocks[i].capacity) return static_cast<int32_t>(i);
  }
  return -1;
}

int CompareMaxDepth(const ScenePolygon* a, const ScenePolygon* b) {
  // Returning the sign keeps small differences: depths of 2.25 and 2.0 differ by 0.25, which an
  // int conversion would turn into 0, making them equal.
  const double d = double{a->DepthMax()} - double{b->DepthMax()};
  return d == 0.0 ? 0 : (d > 0.0 ? 1 : -1);
}

C3DPolygonListBase::~C3DPolygonListBase() {
  C3DPolygonListBase::Clear();
}

void C3DPolygonListBase::Clear() {
  // The records live in the pool, so they are released before FreePool. The link is read after
  // Release, which must therefore leave it intact. The comparator and the colours-final flag
  // survive a Clear.
  for (ScenePolygon* p = m_made; p; p = p->m_nextMade) p->Release();
  m_made = nullptr;
  m_polygons.Free();
  m_pool.FreePool();
  m_outOfMemory = false;
}

ScenePolygon* C3DPolygonListBase::NewPolygon(C3DNamedObject* surface) {
  void* memory = m_pool.PoolAlloc(sizeof(ScenePolygon));
  if (!memory) {
    m_outOfMemory = true;
    return nullptr;
  }
  auto* polygon = new (memory) ScenePolygon();
  polygon->Init(surface);
  // Chained before it is listed, so a polygon that is never added, or whose Add fails, is still
  // released by Clear.
  polygon->m_nextMade = m_made;
  m_made = polygon;
  return polygon;
}

bool C3DPolygonListBase::Add(ScenePolygon* polygon) {
  if (!m_polygons.Append(polygon)) {
    m_outOfMemory = true;
    return false;
  }
  return true;
}

bool C3DPolygonListBase::Draw(C3DRenderState& state, int16_t order) {
  if (order != DRAWORDER_LIST && order != DRAWORDER_REVERSE) return false;
  const uint16_t count = GetCount();
  bool complete = true;
  for (uint16_t k = 0; k < count; ++k) {
    // In reverse, a list of 5 is read at 4, 3, 2, 1, 0.
    const ScenePolygon& polygon = *m_polygons[order == DRAWORDER_REVERSE ? count - 1 - k : k];
    // An empty outline has nothing to draw and does not spoil the answer, unlike missing colours
    // below.
    if (polygon.Outline().IsEmpty()) continue;
    if (!polygon.Colours()) {
      complete = false;
      continue;
    }
    const bool drawn = polygon.HasFlag(POLYFLAG_EDGELIST)
                           ? DrawListedEdgeListPolygon(polygon, order, state)
                           : DrawListedPolygon(polygon, order, state);
    if (!drawn) return false;
  }
  return complete;
}

void C3DPolygonList::Clear() {
  C3DPolygonListBase::Clear();
  FreeScratch();
}

bool C3DPolygonList::Sort(C3DRenderState& state, bool resolve, bool sortOverlays) {
  return SortScenePolygons(state, resolve, sortOverlays, *this);
}

bool FinishPolygonColours(ScenePolygon& polygon, int16_t mode, C3DPolygonPool& pool) {
  C3DVertexArray& vertices = polygon.Vertices();
  bool ok = true;
  if (!vertices.IsEmpty()) {
    // In this mode the first corner's colour stands for the whole polygon; otherwise a
    // four-cornered polygon gets four colours. With no corners the existing colours are left alone
    // and the answer is true.
    const uint16_t n = mode == RENDERMODE_POLYGONS ? 1 : vertices.GetCount();
    auto* colours = static_cast<SceneColour*>(pool.PoolAlloc(size_t{n} * sizeof(SceneColour)));
    if (colours) {
      for (uint16_t k = 0; k < n; ++k) {
        // The field is read as a colour here, so it must no longer hold a normal when this runs.
        const C3DVector& c = vertices[k].normalOrColour;
        colours[k] = {c.x, c.y, c.z};
      }
    } else {
      ok = false;
    }
    // A failed allocation stores null, which is what Draw tests to skip the polygon.
    polygon.SetColours(colours);
  }
  vertices.Free();
  return ok;
}

void C3DPolygonList::FinishColours(C3DRenderState& state) {
  if (ColoursFinal()) return;
  for (ScenePolygon* polygon : Polygons()) {
    // An outline that cannot be sized keeps what it had; the colours still follow.
    (void)polygon->Project(state);
    (void)FinishPolygonColours(*polygon, state.GetMode(), Pool());
  }
}

bool C3DPolygonList::ReplaceByTwo(uint16_t index, ScenePolygon* first, ScenePolygon* second) {
  C3DArray<ScenePolygon*>& polygons = Polygons();
  if (index >= polygons.GetCount()) return false;
  if (!polygons.Reserve(static_cast<uint16_t>(polygons.GetCount() + 1))) return false;
  // With depth minimums of 4 for the first and 2 for the second, the second takes index and the
  // first index + 1.
  const bool secondFirst = second->DepthMin() <= first->DepthMin();
  ScenePolygon* const near = secondFirst ? second : first;
  ScenePolygon* const after = secondFirst ? first : second;
  // The insertion comes before the old entry is touched, so a failure leaves the list as it was.
  if (!polygons.InsertAt(static_cast<uint16_t>(index + 1), after)) return false;
  // The replaced polygon stays on the chain of made polygons, so Clear calls Release on it again;
  // Release must bear a second call.
  polygons[index]->Release();
  polygons[index] = near;
  return true;
}

namespace {

// The pieces of one polygon's outline: one per contour for a polygon whose edge list
// separates several, else one of all its points.
bool AppendOutlinePieces(const ScenePolygon& polygon, const geometry::PointL* points, uint16_t n,
                         geometry::Path& path) {
  const auto appendPiece = [&](uint16_t from, uint16_t to, bool firstContour) {
    auto piece = foundation::TryNew<geometry::PathPiece>();
    if (!piece) return false;
    if (!geometry::InitPathPieceFromPolygonPoints(points + from, to - from, 1, *piece)) {
      return false;
    }
    piece->option = kHandOutPieceOptions;
    // The first contour of a polygon with several is marked; a polyline has no degree.
    piece->degree = firstContour ? 1 : 0;
    return geometry::AppendPathPiece(std::move(piece), path);
  };
  const C3DPositionArray& edges = polygon.EdgeList();
  if (!polygon.HasFlag(POLYFLAG_EDGELIST) || edges.GetCount() <= 1) {
    return appendPiece(0, n, false);
  }
  // Each contour runs up to and including the next position; positions that do not move
  // forward within the outline end nothing.
  uint16_t from = 0;
  bool first = true;
  for (const uint16_t position : edges) {
    // With 8 points and positions 3, 3, 7, the pieces are points 0 to 3 and 4 to 7: the repeated 3
    // lies before the new start, 4, and is passed over.
    if (position >= n || position < from) continue;
    if (!appendPiece(from, static_cast<uint16_t>(position + 1), first)) return false;
    first = false;
    from = static_cast<uint16_t>(position + 1);
  }
  // When no position was usable, the whole outline goes out as one piece.
  return !first || appendPiece(0, n, false);
}

}  // namespace

bool C3DOutputPolygonList::Draw(C3DRenderState& /*state*/, int16_t order) {
  const uint16_t count = GetCount();
  geometry::PointL local[kLocalPoints];
  bool complete = true;
  for (uint16_t k = 0; k < count; ++k) {
    // Any order other than reverse means list order here, whereas the base class refuses unknown
    // values.
    const ScenePolygon& polygon = *GetAt(order == DRAWORDER_REVERSE ? count - 1 - k : k);
    const C3DOutlineArray& outline = polygon.Outline();
    if (outline.IsEmpty()) continue;
    if (!polygon.Colours()) {
      complete = false;
      continue;
    }
    // One colour is handed out per polygon, the first of its block, even when the block has one
    // per corner.
    const SceneColour colour = polygon.Colours()[0];
    const uint16_t n = outline.GetCount();
    std::unique_ptr<geometry::PointL[]> heap;
    geometry::PointL* points = local;
    // Ten points still fit the local array, which is reused from polygon to polygon; eleven take a
    // heap block that lasts for this polygon.
    if (n > kLocalPoints) {
      heap = foundation::TryNewArray<geometry::PointL>(n);
      if (!heap) return false;
      points = heap.get();
    }
    for (uint16_t i = 0; i < n; ++i) {
      points[i] = {geometry::RoundToLong(outline[i].x), geometry::RoundToLong(outline[i].y)};
    }
    geometry::Path path;
    if (!AppendOutlinePieces(polygon, points, n, path)) return false;
    // The path and colour are locals of this turn of the loop, so the output function must copy
    // what it wants to keep.
    if (!m_output(path, colour, m_data)) return false;
  }
  return complete;
}

}  // namespace scene3d
