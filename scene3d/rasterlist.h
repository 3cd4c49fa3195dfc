// The scanline renderer of the raster modes: render mode 4 shades the corners of every face
// and interpolates the colours (Gouraud), mode 5 interpolates the normals and shades every
// pixel (Phong). The geometries cut their faces into projected edges, which the raster list
// collects; drawing walks the grid row by row, fills the spans between the edges of each
// face through a depth buffer of one row, draws the line edges over them and sends each
// finished row to the render context as runs of drawn pixels.
//
// All coordinates are device units of the render context; the grid is coarser than the
// device on high-resolution devices (one cell of x factor by y factor device pixels). Only
// one row of colours and depths exists at a time.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "scene3d/polygonlist.h"
#include "scene3d/scenepolygon.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DImage;
class C3DNamedObject;
class C3DRenderState;

// Device pixels per grid cell for a resolution in dots per inch.
int32_t RasterGridFactor(int32_t dotsPerInch);

// Edges whose device ends lie farther out than this (twice what a device can address) come
// from a degenerate projection or a view far beyond the drawing; they are not made, so that
// no walk runs over millions of rows or columns.
inline constexpr int32_t kMaxRasterCoordinate = 1 << 16;
// An edge that starts more grid rows than this above the clip is not walked down to it: its
// walk starts where it crosses the clip's first row.
inline constexpr int64_t kMaxWalkedRows = 1024;

// The most edges one render makes: four sides for each of the most polygons a polygon list
// holds, so that a scene the polygon modes can draw draws as pixels too. Beyond it the list
// counts as out of memory.
inline constexpr uint32_t kMaxRasterEdges = 4u * kMaxSceneArrayCount;

enum : uint8_t {
  // Drawn by itself over the spans, not as the border of one.
  RASTEREDGE_LINE = 0x01,
  // A line edge that starts and ends on one row.
  RASTEREDGE_ONEROW = 0x02,
};

// One projected edge of a face. What every row reads comes first, so that a walk over the
// active edges touches as few cache lines as it can.
struct RasterEdge {
  RowEdgeStepper stepper;
  uint8_t flags = 0;
  int16_t mode = 0;
  // The columns the edge covers on the current row, smaller first.
  int32_t span[2] = {0, 0};
  // The stepper's remaining count after set-up.
  int32_t stepsAtStart = 0;
  // The depth at the upper end, the depth at the start of the current row's span, the depth
  // step along the edge's columns, and the depth's change over the edge.
  int32_t topDepth = 0;
  int32_t currentDepth = 0;
  int32_t depthStep = 0;
  int32_t depthChange = 0;
  // The face's number in the pass.
  uint32_t polygon = 0;
  // Mode 4: the colour in 16.16 fixed point (0 to 255 each) at the upper end and its step
  // per row.
  int32_t colour[3] = {0, 0, 0};
  int32_t colourStep[3] = {0, 0, 0};
  // Mode 5: the world position and the normal at the upper end, with their steps per row.
  C3DVector position = {0, 0, 0};
  C3DVector positionStep = {0, 0, 0};
  C3DVector normal = {0, 0, 0};
  C3DVector normalStep = {0, 0, 0};
  // Held by the list (one count for all its edges of the surface), not by the edge.
  C3DNamedObject* surface = nullptr;
  RasterEdge* next = nullptr;
  // The two ends in device units (x, y, depth), upper first, until the edge is registered.
  int32_t ends[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

class C3DRasterPolygonList final : public C3DPolygonListBase {
 public:
  // The area of width x height device pixels from (left, top), and the resolutions of the
  // device that give the grid factors.
  C3DRasterPolygonList(int32_t width, int32_t height, int32_t xResolution, int32_t yResolution,
                       int32_t left, int32_t top);
  ~C3DRasterPolygonList() override;

  // Releases the surface of every edge made and forgets them, then clears the base.
  void Clear() override;
  bool Sort(C3DRenderState&, bool, bool) override { return true; }
  void FinishColours(C3DRenderState&) override {}
  // The row loop. False when the row buffers cannot be had, a run cannot be drawn or the
  // progress callback asked to stop (after the row it was asked on).
  [[nodiscard]] bool Draw(C3DRenderState& state, int16_t order) override;

  // A cleared edge from the pool (no surface, no flags); null when the pool has no room,
  // and the list is then marked out of memory.
  [[nodiscard]] RasterEdge* NewEdge();
  // Keeps the surface alive until the list is cleared, one count however many edges use
  // it: a pass makes more edges than a 16-bit count can tell. False, and the list marked
  // out of memory, when the list cannot remember it.
  [[nodiscard]] bool HoldSurface(C3DNamedObject* surface);
  // Converts the edge to the grid, skips the rows above the clip and puts it in the pending
  // chain.
  bool RegisterEdge(RasterEdge& edge, const C3DRenderState& state);

  // Fills the buckets from the pending chain and sizes the rows to the clip; false when a
  // buffer cannot be had.
  [[nodiscard]] bool PrepareRows(const C3DRenderState& state);
  // Sends the runs of drawn pixels of the row to the context; false at the first run that
  // cannot be drawn.
  [[nodiscard]] bool OutputRow(C3DRenderState& state, int32_t row);

  int32_t XFactor() const { return m_xFactor; }
  int32_t YFactor() const { return m_yFactor; }
  int32_t Columns() const { return m_columns; }
  int32_t Rows() const { return m_rows; }
  int32_t FirstRow() const { return m_firstRow; }
  int32_t FirstColumn() const { return m_firstColumn; }
  int32_t Left() const { return m_left; }
  int32_t Top() const { return m_top; }
  bool HasPending() const { return m_pending != nullptr; }

 private:
  void FillSpan(const RasterEdge& left, const RasterEdge& right, const C3DRenderState& state);
  void DrawLineEdge(const RasterEdge& edge, const C3DRenderState& state);
  void Plot(int32_t column, int64_t depth, const int32_t colour[3], const C3DVector& position,
            const C3DVector& normal, const RasterEdge& edge, const C3DRenderState& state);
  // The edges that start on the row join the span list in its order.
  bool ActivateSpans(std::vector<RasterEdge*>& starting);

  std::vector<RasterEdge*> m_made;
  // The surfaces of the edges made, each held once.
  std::vector<foundation::CountedRef<C3DNamedObject>> m_surfaces;
  std::unordered_set<const C3DNamedObject*> m_heldSurfaces;
  std::vector<RasterEdge*> m_buckets;
  RasterEdge* m_pending = nullptr;
  int32_t m_left;
  int32_t m_top;
  int32_t m_firstRow = 0;
  int32_t m_firstColumn = 0;
  int32_t m_smallestColumn = 0;
  int32_t m_width;
  int32_t m_height;
  int32_t m_columns;
  int32_t m_rows;
  int32_t m_xFactor;
  int32_t m_yFactor;
  bool m_lineRule = false;
  bool m_anyRegistered = false;
  // The row being drawn: colours (the row image's one row) and depths of the visible
  // columns.
  uint8_t* m_rowColours = nullptr;
  std::vector<int32_t> m_rowDepths;
  std::vector<RasterEdge*> m_spans;
  std::vector<RasterEdge*> m_lines;
  std::vector<RasterEdge*> m_starting;
  C3DImage* m_rowImage = nullptr;
};

// Fills the edge from one side of a face: the world positions, the shade inputs (colours
// from 0 to 1 in mode 4, normals in mode 5) and the device points (x, y, depth) of both
// ends, and the face's number. The upper end is the one with the smaller y (the first for a
// line edge on one row). False when the side lies outside the clip rows, or so far out that
// it cannot be walked; the caller then drops it.
[[nodiscard]] bool MakeRasterEdge(const C3DRenderState& state, RasterEdge& edge,
                                  const C3DVector& firstWorld, const C3DVector& secondWorld,
                                  const C3DVector& firstShade, const C3DVector& secondShade,
                                  const int32_t firstDevice[3], const int32_t secondDevice[3],
                                  uint32_t polygon);
// One side of a face made and registered with the pass's raster list: a record from the
// list's pool, built by MakeRasterEdge, registered when it was accepted and released when
// not. False only when the pass has no raster list.
bool AddRasterEdge(C3DRenderState& state, const C3DVector& firstWorld, const C3DVector& secondWorld,
                   const C3DVector& firstShade, const C3DVector& secondShade,
                   const int32_t firstDevice[3], const int32_t secondDevice[3], uint32_t polygon,
                   bool line);
// Registers the edge with the pass's raster list (true), or answers false when the pass's
// list is none.
bool RegisterRasterEdge(RasterEdge& edge, C3DRenderState& state);
// One row on; true when the edge has ended.
bool StepRasterEdge(RasterEdge& edge);
// The raster list of the pass, or null.
C3DRasterPolygonList* RasterListOf(const C3DRenderState& state);

}  // namespace scene3d
