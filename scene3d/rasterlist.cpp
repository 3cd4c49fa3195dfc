#include "scene3d/rasterlist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/alloc.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "imaging/framestore.h"
#include "scene3d/camera.h"
#include "scene3d/renderdraw.h"
#include "scene3d/renderstate.h"
#include "scene3d/sceneimage.h"
#include "scene3d/surface.h"

namespace scene3d {

namespace {

constexpr int32_t kEmptyDepth = -1;
// The largest colour component in 16.16 fixed point: 255.0.
constexpr int32_t kMaxFixedColour = 0x00FF0000;

int32_t ClampDepth(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

int32_t FixedColour(float component) {
  const double v = double{component} * 255.0 * 65536.0;
  if (!(v > 0)) return 0;
  return v >= kMaxFixedColour ? kMaxFixedColour : static_cast<int32_t>(v);
}

uint8_t ShadeByte(float component) {
  const int32_t v = geometry::TruncToLong(double{component} * 255.0);
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The device clip of the pass's render context; empty without one.
geometry::BoundsL DeviceClipOf(const C3DRenderState& state) {
  const graphics::CRenderContext* context = state.GetRenderContext();
  return context ? context->GetClipRectDevice() : geometry::kEmptyBounds;
}

int32_t FloorDiv(int64_t a, int32_t b) {
  const int64_t q = a / b;
  return ClampDepth((a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q);
}

// The walk's position: the step count up to the span's start column (see StepRasterEdge).
int64_t StepsToSpanStart(const RasterEdge& edge) {
  const RowEdgeStepper& s = edge.stepper;
  if (s.xStep > 0) {
    return int64_t{edge.stepsAtStart} - s.remaining - (int64_t{edge.span[1]} - edge.span[0]) - 1;
  }
  return int64_t{s.remaining} - edge.stepsAtStart + 1;
}

// One step of the walk with the span and the span's depth.
void StepOntoRow(RasterEdge& edge) {
  edge.stepper.Step(edge.span);
  edge.currentDepth =
      ClampDepth(int64_t{edge.topDepth} + int64_t{edge.depthStep} * StepsToSpanStart(edge));
}

// Whether the edge still takes part after a step: a line edge also with no step left.
bool HasSteps(const RasterEdge& edge) {
  return (edge.flags & RASTEREDGE_LINE) ? edge.stepper.remaining >= 0 : edge.stepper.remaining > 0;
}

// a / b truncated toward zero, in 32 bits when both fit (the quicker division).
int64_t Quotient(int64_t a, int64_t b) {
  if (a >= INT32_MIN && a <= INT32_MAX && b > 0 && b <= INT32_MAX) {
    return static_cast<int32_t>(a) / static_cast<int32_t>(b);
  }
  return a / b;
}

// The order of the span list: by face, then by the middle of the span, then by the slope.
int CompareSpans(const RasterEdge& a, const RasterEdge& b) {
  if (a.polygon != b.polygon) return a.polygon < b.polygon ? -1 : 1;
  const int64_t ma = int64_t{a.span[0]} + a.span[1];
  const int64_t mb = int64_t{b.span[0]} + b.span[1];
  if (ma != mb) return ma < mb ? -1 : 1;
  const int64_t slope = int64_t{b.stepper.dy} * a.stepper.dx * a.stepper.xStep -
                        int64_t{a.stepper.dy} * b.stepper.dx * b.stepper.xStep;
  return slope < 0 ? -1 : (slope > 0 ? 1 : 0);
}

bool SpanBefore(const RasterEdge* a, const RasterEdge* b) {
  return CompareSpans(*a, *b) < 0;
}

// Drops the edges that end with this step, keeping the others in order.
void StepAll(std::vector<RasterEdge*>& edges) {
  size_t kept = 0;
  const size_t n = edges.size();
  for (size_t i = 0; i < n; ++i) {
    // The edges lie apart in the pool: the next ones are fetched while this one steps.
    if (i + 8 < n) __builtin_prefetch(edges[i + 8]);
    RasterEdge* edge = edges[i];
    if (!StepRasterEdge(*edge)) edges[kept++] = edge;
  }
  edges.resize(kept);
}

// Walks the edge down the given rows (at least one) as that many StepRasterEdge calls would,
// with the same position, span, depth and shades; true when the edge ends on the way. A steep
// edge's columns come from its error term at once and a shallow edge steps a row at a time,
// so the rows above the clip cost nothing per pixel; the shades still move a row at a time,
// to give the same sums.
bool SkipRasterRows(RasterEdge& edge, int64_t rows) {
  RowEdgeStepper& s = edge.stepper;
  const bool line = (edge.flags & RASTEREDGE_LINE) != 0;
  if ((edge.flags & RASTEREDGE_ONEROW) || s.rule == RowEdgeStepper::kSteepDecreasing ||
      s.rule == RowEdgeStepper::kShallowDecreasing) {
    for (int64_t i = 0; i < rows; ++i) {
      if (StepRasterEdge(edge)) return true;
    }
    return false;
  }
  if (s.rule == RowEdgeStepper::kSteepIncreasing) {
    // One row a step: the edge ends on the way when its steps run out.
    const int64_t left = int64_t{s.remaining} - rows;
    if (line ? left < 0 : left <= 0) {
      s.remaining = static_cast<int32_t>(std::max<int64_t>(left, -1));
      return true;
    }
    // All the rows but the last at once: the error drops by dx a row and rises by dy each
    // time the walk moves a column, staying within [0, dy).
    const int64_t before = rows - 1;
    const int64_t t = int64_t{s.error} - before * s.dx;
    const int64_t moves = t >= 0 ? 0 : (-t + s.dy - 1) / s.dy;
    s.error = static_cast<int32_t>(t + moves * s.dy);
    s.x = static_cast<int32_t>(s.x + moves * s.xStep);
    s.y = static_cast<int32_t>(s.y + before);
    s.remaining = static_cast<int32_t>(s.remaining - before);
  } else {
    for (int64_t i = 1; i < rows; ++i) {
      int32_t span[2];
      s.Step(span);
      if (!HasSteps(edge)) return true;
    }
  }
  StepOntoRow(edge);
  if (!HasSteps(edge)) return true;
  if (edge.mode == RENDERMODE_RASTER_VERTICES) {
    for (int c = 0; c < 3; ++c) {
      edge.colour[c] = ClampDepth(int64_t{edge.colour[c]} + int64_t{edge.colourStep[c]} * rows);
    }
  } else {
    for (int64_t i = 0; i < rows; ++i) {
      edge.position = {edge.position.x + edge.positionStep.x, edge.position.y + edge.positionStep.y,
                       edge.position.z + edge.positionStep.z};
      edge.normal = {edge.normal.x + edge.normalStep.x, edge.normal.y + edge.normalStep.y,
                     edge.normal.z + edge.normalStep.z};
    }
  }
  return false;
}

}  // namespace

int32_t RasterGridFactor(int32_t dotsPerInch) {
  if (dotsPerInch < 150) return 1;
  if (dotsPerInch <= 300) return 2;
  if (dotsPerInch <= 600) return 3;
  if (dotsPerInch <= 1200) return 5;
  return 7;
}

C3DRasterPolygonList::C3DRasterPolygonList(int32_t width, int32_t height, int32_t xResolution,
                                           int32_t yResolution, int32_t left, int32_t top)
    : m_left(left),
      m_top(top),
      m_width(width),
      m_height(height),
      m_xFactor(RasterGridFactor(xResolution)),
      m_yFactor(RasterGridFactor(yResolution)) {
  SetComparator(nullptr);
  m_columns = width / m_xFactor;
  m_rows = height / m_yFactor;
}

C3DRasterPolygonList::~C3DRasterPolygonList() {
  Clear();
}

void C3DRasterPolygonList::Clear() {
  for (RasterEdge* edge : m_made) edge->surface = nullptr;
  m_made.clear();
  m_heldSurfaces.clear();
  m_surfaces.clear();
  m_buckets.clear();
  m_spans.clear();
  m_lines.clear();
  m_starting.clear();
  m_pending = nullptr;
  m_anyRegistered = false;
  C3DPolygonListBase::Clear();
}

bool C3DRasterPolygonList::HoldSurface(C3DNamedObject* surface) {
  if (!surface || (!m_surfaces.empty() && m_surfaces.back().Get() == surface)) return true;
  if (m_heldSurfaces.count(surface)) return true;
  const bool held = foundation::TryAllocate([&] {
    m_heldSurfaces.insert(surface);
    m_surfaces.emplace_back(surface);
  });
  if (!held) {
    m_heldSurfaces.erase(surface);
    MarkOutOfMemory();
  }
  return held;
}

RasterEdge* C3DRasterPolygonList::NewEdge() {
  void* storage = m_made.size() < kMaxRasterEdges ? Pool().PoolAlloc(sizeof(RasterEdge)) : nullptr;
  RasterEdge* edge = storage ? new (storage) RasterEdge : nullptr;
  if (!edge || !foundation::TryAllocate([&] { m_made.push_back(edge); })) {
    MarkOutOfMemory();
    return nullptr;
  }
  return edge;
}

bool C3DRasterPolygonList::RegisterEdge(RasterEdge& edge, const C3DRenderState& state) {
  int32_t grid[2][2];
  for (int k = 0; k < 2; ++k) {
    grid[k][0] = FloorDiv(int64_t{edge.ends[k][0]} - m_left, m_xFactor);
    grid[k][1] = FloorDiv(int64_t{edge.ends[k][1]} - m_top, m_yFactor);
  }
  edge.stepper.Setup(grid[0][0], grid[0][1], grid[1][0], grid[1][1]);
  edge.stepsAtStart = edge.stepper.remaining;
  const int32_t rows = std::abs(grid[1][1] - grid[0][1]) + 1;
  const float r = static_cast<float>(rows);
  edge.positionStep = {edge.positionStep.x / r, edge.positionStep.y / r, edge.positionStep.z / r};
  if (edge.mode == RENDERMODE_RASTER_VERTICES) {
    for (int32_t& c : edge.colourStep) c /= rows;
  } else {
    edge.normalStep = {edge.normalStep.x / r, edge.normalStep.y / r, edge.normalStep.z / r};
  }
  const int64_t depthDifference = edge.depthChange;
  edge.depthChange = static_cast<int32_t>(depthDifference / rows);
  edge.depthStep =
      static_cast<int32_t>(depthDifference / (int64_t{edge.stepsAtStart} * edge.stepper.xStep));
  edge.currentDepth = edge.topDepth;

  // Rows above the clip are walked past; an edge that starts far above it is set up afresh
  // where it crosses the clip's first row, so that no walk runs over rows nobody sees.
  const geometry::BoundsL clip = DeviceClipOf(state);
  const int32_t clipRow = FloorDiv(int64_t{clip.top} - m_top, m_yFactor);
  const int64_t skipped = int64_t{clipRow} - grid[0][1];
  if (skipped > kMaxWalkedRows) {
    const int64_t total = int64_t{grid[1][1]} - grid[0][1];
    const bool line = (edge.flags & RASTEREDGE_LINE) != 0;
    if (total < skipped || (!line && total == skipped)) return true;
    const int64_t x = grid[0][0] + (int64_t{grid[1][0]} - grid[0][0]) * skipped / total;
    const int64_t depthDelta = int64_t{edge.ends[1][2]} - edge.ends[0][2];
    edge.topDepth = ClampDepth(edge.ends[0][2] + depthDelta * skipped / total);
    const float f = static_cast<float>(skipped);
    edge.position = {edge.position.x + edge.positionStep.x * f,
                     edge.position.y + edge.positionStep.y * f,
                     edge.position.z + edge.positionStep.z * f};
    edge.normal = {edge.normal.x + edge.normalStep.x * f, edge.normal.y + edge.normalStep.y * f,
                   edge.normal.z + edge.normalStep.z * f};
    for (int c = 0; c < 3; ++c) {
      edge.colour[c] = ClampDepth(int64_t{edge.colour[c]} + int64_t{edge.colourStep[c]} * skipped);
    }
    edge.stepper.Setup(static_cast<int32_t>(x), clipRow, grid[1][0], grid[1][1]);
    edge.stepsAtStart = edge.stepper.remaining;
    edge.depthStep = static_cast<int32_t>((int64_t{edge.ends[1][2]} - edge.topDepth) /
                                          (int64_t{edge.stepsAtStart} * edge.stepper.xStep));
    edge.currentDepth = edge.topDepth;
  }
  if (edge.stepper.y < clipRow && SkipRasterRows(edge, int64_t{clipRow} - edge.stepper.y)) {
    return true;
  }
  const int32_t row = edge.stepper.y;
  if (!m_anyRegistered || row < m_firstRow) m_firstRow = row;
  if (!m_anyRegistered || edge.stepper.x < m_smallestColumn) m_smallestColumn = edge.stepper.x;
  m_anyRegistered = true;
  edge.next = m_pending;
  m_pending = &edge;
  return true;
}

bool C3DRasterPolygonList::PrepareRows(const C3DRenderState& state) {
  const geometry::BoundsL clip = DeviceClipOf(state);
  m_firstColumn = std::max(0, FloorDiv(int64_t{clip.left} - m_left, m_xFactor));
  m_columns = std::min(m_columns, FloorDiv(int64_t{clip.right} - clip.left, m_xFactor));
  m_rows = std::min(m_rows, FloorDiv(int64_t{clip.bottom} - clip.top, m_yFactor));
  m_columns = std::clamp(m_columns, 0, C3DImage::kMaxSide);
  m_rows = std::clamp(m_rows, 0, C3DImage::kMaxSide);
  if (!foundation::TryAllocate([&] {
        m_buckets.assign(static_cast<size_t>(m_rows), nullptr);
        m_rowDepths.assign(static_cast<size_t>(m_columns), kEmptyDepth);
        m_spans.reserve(16);
      })) {
    return false;
  }
  // Every pending edge goes into the bucket of its start row; one that starts below the
  // rows drawn is never reached.
  for (RasterEdge* edge = m_pending; edge;) {
    RasterEdge* next = edge->next;
    const int64_t bucket = int64_t{edge->stepper.y} - m_firstRow;
    if (bucket >= 0 && bucket < m_rows) {
      edge->next = m_buckets[static_cast<size_t>(bucket)];
      m_buckets[static_cast<size_t>(bucket)] = edge;
    } else {
      edge->next = nullptr;
    }
    edge = next;
  }
  m_pending = nullptr;
  return true;
}

bool C3DRasterPolygonList::ActivateSpans(std::vector<RasterEdge*>& starting) {
  if (starting.empty()) return true;
  // Sorting the newcomers and merging them in gives the order that inserting them one by
  // one would, in time linear in the active spans; ties keep the older edge first.
  std::stable_sort(starting.begin(), starting.end(), SpanBefore);
  const size_t middle = m_spans.size();
  if (!foundation::TryAllocate(
          [&] { m_spans.insert(m_spans.end(), starting.begin(), starting.end()); })) {
    return false;
  }
  std::inplace_merge(m_spans.begin(), m_spans.begin() + static_cast<std::ptrdiff_t>(middle),
                     m_spans.end(), SpanBefore);
  starting.clear();
  return true;
}

void C3DRasterPolygonList::Plot(int32_t column, int64_t depth, const int32_t colour[3],
                                const C3DVector& position, const C3DVector& normal,
                                const RasterEdge& edge, const C3DRenderState& state) {
  const int64_t index = int64_t{column} - m_firstColumn;
  if (index < 0 || index >= m_columns) return;
  const int32_t z = ClampDepth(depth);
  int32_t& stored = m_rowDepths[static_cast<size_t>(index)];
  if (stored != kEmptyDepth && !(m_lineRule ? stored >= z : stored > z)) return;
  uint8_t* pixel = m_rowColours + 3 * index;
  if (edge.mode == RENDERMODE_RASTER_VERTICES) {
    for (int c = 0; c < 3; ++c)
      pixel[c] = static_cast<uint8_t>(std::clamp(colour[c] >> 16, 0, 255));
  } else {
    SceneColour shade = {0, 0, 0};
    SceneColour diffuse = {0, 0, 0};
    const C3DCamera* camera = state.GetCamera();
    if (const C3DSurface* surface = AsSurface(edge.surface); surface && camera) {
      (void)surface->Shade(position, normal, nullptr, camera->Eye(), state.GetLights(), shade,
                           diffuse);
    }
    pixel[0] = ShadeByte(shade.red);
    pixel[1] = ShadeByte(shade.green);
    pixel[2] = ShadeByte(shade.blue);
  }
  stored = z;
}

void C3DRasterPolygonList::FillSpan(const RasterEdge& left, const RasterEdge& right,
                                    const C3DRenderState& state) {
  const int64_t from = left.span[0];
  const int64_t to = right.span[1];
  const int64_t n = (to > from ? to - from : from - to) + 1;
  const int64_t leftDepth = left.currentDepth;
  const int64_t rightDepth = int64_t{right.currentDepth} +
                             int64_t{right.depthStep} * (int64_t{right.span[1]} - right.span[0]);
  // Only the visible columns are walked; the values start where the first one lies.
  const int64_t first = std::max<int64_t>(from, m_firstColumn);
  const int64_t last = std::min<int64_t>(to, int64_t{m_firstColumn} + m_columns - 1);
  if (first > last) return;
  // The steps of a span of one pixel are never used; divisions are the costly part of a
  // span's set-up, so they are left out there.
  int64_t depthStep = 0;
  int32_t colourStep[3] = {0, 0, 0};
  if (n > 1) {
    depthStep = Quotient(rightDepth - leftDepth, n);
    for (int c = 0; c < 3; ++c) {
      colourStep[c] = static_cast<int32_t>(Quotient(int64_t{right.colour[c]} - left.colour[c], n));
    }
  }
  if (left.mode == RENDERMODE_RASTER_VERTICES) {
    // Colours in fixed point and depths, stepped as integers: the cheap path.
    for (int64_t x = first; x <= last; ++x) {
      const int64_t k = x - from;
      const int32_t z = ClampDepth(leftDepth + depthStep * k);
      int32_t& stored = m_rowDepths[static_cast<size_t>(x - m_firstColumn)];
      if (stored != kEmptyDepth && stored <= z) continue;
      uint8_t* pixel = m_rowColours + 3 * (x - m_firstColumn);
      for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<uint8_t>(
            std::clamp<int64_t>((int64_t{left.colour[c]} + colourStep[c] * k) >> 16, 0, 255));
      }
      stored = z;
    }
    return;
  }
  const float fn = static_cast<float>(n);
  const C3DVector positionStep = {(right.position.x - left.position.x) / fn,
                                  (right.position.y - left.position.y) / fn,
                                  (right.position.z - left.position.z) / fn};
  const C3DVector normalStep = {(right.normal.x - left.normal.x) / fn,
                                (right.normal.y - left.normal.y) / fn,
                                (right.normal.z - left.normal.z) / fn};
  for (int64_t x = first; x <= last; ++x) {
    const int64_t k = x - from;
    const float fk = static_cast<float>(k);
    const C3DVector position = {left.position.x + positionStep.x * fk,
                                left.position.y + positionStep.y * fk,
                                left.position.z + positionStep.z * fk};
    const C3DVector normal = {left.normal.x + normalStep.x * fk, left.normal.y + normalStep.y * fk,
                              left.normal.z + normalStep.z * fk};
    Plot(static_cast<int32_t>(x), leftDepth + depthStep * k, left.colour, position, normal, left,
         state);
  }
}

void C3DRasterPolygonList::DrawLineEdge(const RasterEdge& edge, const C3DRenderState& state) {
  const int64_t first = std::max<int64_t>(edge.span[0], m_firstColumn);
  const int64_t last = std::min<int64_t>(edge.span[1], int64_t{m_firstColumn} + m_columns - 1);
  for (int64_t x = first; x <= last; ++x) {
    const int64_t depth = int64_t{edge.currentDepth} + int64_t{edge.depthStep} * (x - edge.span[0]);
    Plot(static_cast<int32_t>(x), depth, edge.colour, edge.position, edge.normal, edge, state);
  }
}

bool C3DRasterPolygonList::OutputRow(C3DRenderState& state, int32_t row) {
  int32_t i = 0;
  while (i < m_columns) {
    if (m_rowDepths[static_cast<size_t>(i)] <= 0) {
      ++i;
      continue;
    }
    int32_t f = i;
    while (f + 1 < m_columns && m_rowDepths[static_cast<size_t>(f + 1)] > 0) ++f;
    // Rectangles leave out their right and bottom edges: a run covers its cells whole.
    const geometry::BoundsL source = {i, 0, f + 1, 1};
    const int64_t left = int64_t{m_left} + (int64_t{m_firstColumn} + i) * m_xFactor;
    const int64_t right = int64_t{m_left} + (int64_t{m_firstColumn} + f + 1) * m_xFactor;
    const int64_t top = int64_t{m_top} + int64_t{row} * m_yFactor;
    const geometry::BoundsL dest = {geometry::ClampToLong(left), geometry::ClampToLong(top),
                                    geometry::ClampToLong(right),
                                    geometry::ClampToLong(top + m_yFactor)};
    if (!DrawSceneImage(dest, source, *m_rowImage, state)) return false;
    i = f + 1;
  }
  return true;
}

bool C3DRasterPolygonList::Draw(C3DRenderState& state, int16_t) {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  if (!PrepareRows(state)) return false;
  if (m_columns <= 0 || m_rows <= 0) return true;
  auto rowImage = foundation::TryNew<C3DImage>();
  if (!rowImage) return false;
  rowImage->SetFrame(imaging::CreateFrame(imaging::FRAMETYPE_RGB, m_columns, 1, 0));
  if (!rowImage->GetFrame()) return false;
  m_rowImage = rowImage.get();
  const uint16_t flags = context->SetFlags(context->GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
  const geometry::BoundsL clip = DeviceClipOf(state);
  m_spans.clear();
  m_lines.clear();
  m_starting.clear();
  bool result = true;
  for (int32_t i = 0; result && i < m_rows; ++i) {
    for (RasterEdge* edge = m_buckets[static_cast<size_t>(i)]; edge && result; edge = edge->next) {
      StepOntoRow(*edge);
      if (!HasSteps(*edge)) continue;
      std::vector<RasterEdge*>& list = (edge->flags & RASTEREDGE_LINE) ? m_lines : m_starting;
      result = foundation::TryAllocate([&] { list.push_back(edge); });
    }
    result = result && ActivateSpans(m_starting);
    if (!result) break;
    if (!m_spans.empty() || !m_lines.empty()) {
      const int64_t y = (int64_t{i} + m_firstRow) * m_yFactor + m_top;
      if (y >= clip.top && y < clip.bottom) {
        // The frame's one row is in memory for good: it is filled in place.
        uint8_t* pixels = imaging::LoadFrameLine(m_rowImage->GetFrame(), 0, 0, true);
        m_rowColours = pixels;
        std::memset(pixels, 0, static_cast<size_t>(m_columns) * 3);
        std::fill(m_rowDepths.begin(), m_rowDepths.end(), kEmptyDepth);
        m_lineRule = false;
        for (size_t k = 0; k + 1 < m_spans.size();) {
          // The two borders of one face's row lie side by side, left first.
          if (m_spans[k]->polygon == m_spans[k + 1]->polygon) {
            FillSpan(*m_spans[k], *m_spans[k + 1], state);
            k += 2;
          } else {
            k += 1;
          }
        }
        m_lineRule = true;
        for (const RasterEdge* line : m_lines) DrawLineEdge(*line, state);
        m_lineRule = false;
        result = OutputRow(state, i + m_firstRow);
      }
    }
    StepAll(m_spans);
    StepAll(m_lines);
    if (result) result = PollSceneProgress(state);
  }
  (void)context->SetFlags(flags);
  m_rowImage = nullptr;
  m_rowColours = nullptr;
  m_spans.clear();
  m_lines.clear();
  return result;
}

bool MakeRasterEdge(const C3DRenderState& state, RasterEdge& edge, const C3DVector& firstWorld,
                    const C3DVector& secondWorld, const C3DVector& firstShade,
                    const C3DVector& secondShade, const int32_t firstDevice[3],
                    const int32_t secondDevice[3], uint32_t polygon) {
  for (const int32_t* d : {firstDevice, secondDevice}) {
    if (d[0] < -kMaxRasterCoordinate || d[0] > kMaxRasterCoordinate ||
        d[1] < -kMaxRasterCoordinate || d[1] > kMaxRasterCoordinate) {
      return false;
    }
  }
  edge.surface = state.FindMaterial();
  edge.polygon = polygon;
  edge.mode = state.GetMode();
  const bool swap = secondDevice[1] < firstDevice[1];
  if ((edge.flags & RASTEREDGE_LINE) && secondDevice[1] == firstDevice[1]) {
    edge.flags |= RASTEREDGE_ONEROW;
  }
  const C3DVector& upperWorld = swap ? secondWorld : firstWorld;
  const C3DVector& lowerWorld = swap ? firstWorld : secondWorld;
  const C3DVector& upperShade = swap ? secondShade : firstShade;
  const C3DVector& lowerShade = swap ? firstShade : secondShade;
  const int32_t* upper = swap ? secondDevice : firstDevice;
  const int32_t* lower = swap ? firstDevice : secondDevice;
  const geometry::BoundsL clip = DeviceClipOf(state);
  if (lower[1] < clip.top || upper[1] >= clip.bottom) return false;
  edge.position = upperWorld;
  edge.positionStep = {lowerWorld.x - upperWorld.x, lowerWorld.y - upperWorld.y,
                       lowerWorld.z - upperWorld.z};
  for (int k = 0; k < 3; ++k) {
    edge.ends[0][k] = upper[k];
    edge.ends[1][k] = lower[k];
  }
  edge.topDepth = upper[2];
  edge.depthChange = ClampDepth(int64_t{lower[2]} - upper[2]);
  edge.currentDepth = edge.topDepth;
  edge.depthStep = edge.depthChange;
  if (edge.mode == RENDERMODE_RASTER_VERTICES) {
    const float u[3] = {upperShade.x, upperShade.y, upperShade.z};
    const float l[3] = {lowerShade.x, lowerShade.y, lowerShade.z};
    for (int c = 0; c < 3; ++c) {
      edge.colour[c] = FixedColour(u[c]);
      edge.colourStep[c] = FixedColour(l[c]) - edge.colour[c];
    }
  } else {
    edge.normal = upperShade;
    edge.normalStep = {lowerShade.x - upperShade.x, lowerShade.y - upperShade.y,
                       lowerShade.z - upperShade.z};
  }
  return true;
}

bool StepRasterEdge(RasterEdge& edge) {
  if (edge.flags & RASTEREDGE_ONEROW) {
    edge.stepper.remaining = -1;
    return true;
  }
  StepOntoRow(edge);
  if (!HasSteps(edge)) return true;
  // Mode 4 shades nothing per pixel: only its colours move; mode 5 needs the position and
  // normal.
  if (edge.mode == RENDERMODE_RASTER_VERTICES) {
    for (int c = 0; c < 3; ++c)
      edge.colour[c] = ClampDepth(int64_t{edge.colour[c]} + edge.colourStep[c]);
  } else {
    edge.position = {edge.position.x + edge.positionStep.x, edge.position.y + edge.positionStep.y,
                     edge.position.z + edge.positionStep.z};
    edge.normal = {edge.normal.x + edge.normalStep.x, edge.normal.y + edge.normalStep.y,
                   edge.normal.z + edge.normalStep.z};
  }
  return false;
}

C3DRasterPolygonList* RasterListOf(const C3DRenderState& state) {
  return dynamic_cast<C3DRasterPolygonList*>(state.GetPolygonList());
}

bool RegisterRasterEdge(RasterEdge& edge, C3DRenderState& state) {
  C3DRasterPolygonList* list = RasterListOf(state);
  if (!list) return false;
  return list->RegisterEdge(edge, state);
}

bool AddRasterEdge(C3DRenderState& state, const C3DVector& firstWorld, const C3DVector& secondWorld,
                   const C3DVector& firstShade, const C3DVector& secondShade,
                   const int32_t firstDevice[3], const int32_t secondDevice[3], uint32_t polygon,
                   bool line) {
  C3DRasterPolygonList* list = RasterListOf(state);
  if (!list) return false;
  RasterEdge* edge = list->NewEdge();
  // A pool without room skips the edge; the list remembers that it ran out.
  if (!edge || !list->HoldSurface(state.FindMaterial())) return true;
  edge->flags = line ? RASTEREDGE_LINE : 0;
  if (!MakeRasterEdge(state, *edge, firstWorld, secondWorld, firstShade, secondShade, firstDevice,
                      secondDevice, polygon)) {
    edge->surface = nullptr;
    return true;
  }
  return list->RegisterEdge(*edge, state);
}

}  // namespace scene3d
