// The renderer's polygon: one visible face of a scene, with its corners in world and view
// coordinates, its shading colours, its depth range and its projected outline; and the edge
// stepper with which the raster modes walk a projected edge row by row.
//
// View coordinates are the camera's: the camera looks along its negative z axis, so a point
// in front of it has a negative z and a smaller z is farther away. The depth range is the
// smallest and largest view z of the corners; a polygon without corners keeps the empty
// range (+FLT_MAX, -FLT_MAX).
//
// A polygon lives in the storage pool of its polygon list; its arrays are its own blocks,
// and Release gives them and its surface reference back. The pool itself never runs a
// destructor, so every polygon that was built is released exactly once, by its list.
#pragma once

#include <cfloat>
#include <cstdint>

#include "scene3d/scenearray.h"
#include "scene3d/sceneobject.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DCamera;
class C3DRenderState;

// One corner of a polygon (36 bytes).
struct SceneVertex {
  // The corner in world coordinates, where the surface is shaded.
  C3DVector world;
  // The corner's normal in world coordinates until it is shaded; then its colour (red,
  // green and blue in x, y and z).
  C3DVector normalOrColour;
  // The corner in view coordinates: depth, planes and projection.
  C3DVector view;
};
static_assert(sizeof(SceneVertex) == 36);

// A projected outline point in output units.
struct ScenePoint {
  float x;
  float y;
  friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

// A colour of the renderer, each component from 0 to 1 (a shading may exceed 1).
struct SceneColour {
  float red;
  float green;
  float blue;
  friend bool operator==(const SceneColour&, const SceneColour&) = default;
};
static_assert(sizeof(SceneColour) == 12);

enum : uint8_t {
  // The ordering once moved the polygon behind another; it cuts instead of moving it again.
  POLYFLAG_MOVED = 0x01,
  // The polygon carries an edge list: the positions whose edges are not outlined, which
  // also separate its contours when it is handed out.
  POLYFLAG_EDGELIST = 0x02,
  // A line piece without area: vertices in pairs, its ends at outline points 0 and 2.
  POLYFLAG_LINE = 0x04,
  // The plane normal is valid.
  POLYFLAG_NORMAL = 0x08,
  // The flags the renderer owns; the others are kept as they are.
  POLYFLAG_RENDERER = 0x0F,
};

inline constexpr float kEmptyDepthMin = FLT_MAX;
inline constexpr float kEmptyDepthMax = -FLT_MAX;

using C3DVertexArray = C3DArray<SceneVertex>;
using C3DOutlineArray = C3DArray<ScenePoint>;
using C3DPositionArray = C3DArray<uint16_t>;

class ScenePolygon {
 public:
  ScenePolygon() = default;
  ScenePolygon(const ScenePolygon&) = delete;
  ScenePolygon& operator=(const ScenePolygon&) = delete;

  // Empty, with the surface (one reference added) and the renderer's flags cleared.
  void Init(C3DNamedObject* surface);
  // The polygon of one mesh face: corner k takes the world position, normal and view
  // position at indices[k]. With the edge-list flag the indices are taken by absolute value
  // and the positions of the negative ones make the edge list. False when an index lies
  // outside the vertex count or memory runs out; the polygon is then empty.
  [[nodiscard]] bool SetFromFace(const int16_t* indices, uint16_t count,
                                 const C3DVector* worldPositions, const C3DVector* normals,
                                 const C3DVector* viewPositions, uint16_t vertexCount,
                                 C3DNamedObject* surface, bool edgeList);
  // Corner k takes the k-th world and view positions and the one normal. False when memory
  // runs out; the polygon is then empty.
  [[nodiscard]] bool SetFromArrays(const C3DVector* worldPositions, const C3DVector& normal,
                                   const C3DVector* viewPositions, uint16_t count,
                                   C3DNamedObject* surface);
  // The depth range from the view z of the corners.
  void UpdateDepthRange();
  // The outline from the corners' view positions through the pass's camera and output
  // scale; false when the outline cannot be sized.
  [[nodiscard]] bool Project(const C3DRenderState& pass);
  // The smallest and largest outline x and y; both stay as they were without an outline.
  void GetOutlineBounds(ScenePoint& minPoint, ScenePoint& maxPoint) const;
  // Drops the surface reference and frees the arrays; the polygon is empty afterwards.
  void Release();

  float DepthMin() const { return m_depthMin; }
  float DepthMax() const { return m_depthMax; }
  C3DNamedObject* GetSurface() const { return m_surface.Get(); }
  uint8_t Flags() const { return m_flags; }
  void SetFlags(uint8_t flags) { m_flags = flags; }
  bool HasFlag(uint8_t flag) const { return (m_flags & flag) != 0; }
  const C3DVector& PlaneNormal() const { return m_planeNormal; }
  void SetPlaneNormal(const C3DVector& normal) {
    m_planeNormal = normal;
    m_flags |= POLYFLAG_NORMAL;
  }

  C3DVertexArray& Vertices() { return m_vertices; }
  const C3DVertexArray& Vertices() const { return m_vertices; }
  C3DOutlineArray& Outline() { return m_outline; }
  const C3DOutlineArray& Outline() const { return m_outline; }
  C3DPositionArray& EdgeList() { return m_edgeList; }
  const C3DPositionArray& EdgeList() const { return m_edgeList; }
  // One colour in flat mode 3, else one per corner; null until the colours are finished,
  // and null when no memory was left for them. The block belongs to the list's pool.
  const SceneColour* Colours() const { return m_colours; }
  void SetColours(SceneColour* colours) { m_colours = colours; }

 private:
  friend class C3DPolygonListBase;

  float m_depthMin = kEmptyDepthMin;
  float m_depthMax = kEmptyDepthMax;
  foundation::CountedRef<C3DNamedObject> m_surface;
  C3DVector m_planeNormal = {0, 0, 0};
  C3DVertexArray m_vertices;
  C3DOutlineArray m_outline;
  SceneColour* m_colours = nullptr;
  uint8_t m_flags = 0;
  C3DPositionArray m_edgeList;
  // The polygon made from the same pool before this one.
  ScenePolygon* m_nextMade = nullptr;
};

// The x and y of the camera projection of each record's view position, written to the
// matching point; in perspective a record at or behind the eye leaves its point as it was,
// and through an unusable camera no point changes.
void ProjectVertexRecords(const SceneVertex* records, ScenePoint* points, uint16_t count,
                          int32_t sx, int32_t sy, const C3DCamera& camera);

// The vertex at t between a and b: view position, world position and normal-or-colour.
// out may be a or b.
void LerpSceneVertex(const SceneVertex& a, const SceneVertex& b, double t, SceneVertex& out);

// One edge of a projected polygon, walked row by row in integer output units.
struct RowEdgeStepper {
  enum Rule : uint8_t {
    kSteepIncreasing,
    kSteepDecreasing,
    kShallowIncreasing,
    kShallowDecreasing,
  };

  int32_t x = 0;
  int32_t y = 0;
  // Steps left; the walk has ended when it reaches 0.
  int32_t remaining = 0;
  int32_t error = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  int16_t xStep = 1;
  Rule rule = kSteepIncreasing;

  // Prepares the walk from (x0, y0) to (x1, y1). The distances are taken in 64 bits and
  // kept within 32, so ends anywhere in the 32-bit range give a bounded walk.
  void Setup(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // Advances one row and gives the columns covered on the row just left, smaller first.
  void Step(int32_t span[2]);
};

}  // namespace scene3d
