// The faces of the unit primitives: each is turned into one or more closed polygon meshes
// (its parts) with the mesh builders, as finely as the size it is drawn at asks. All shapes
// stand on the origin with their axis along y: the cone's base circle (radius 0.5) at
// y = -0.5 under its apex (0, 0.5, 0), the cylinder from y = -0.5 to 0.5, the sphere of
// radius 0.5, the box of half size 0.5, the pyramid's base corners on the cone's base
// circle.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/sharedobject.h"
#include "scene3d/matrix.h"

namespace scene3d {

class C3DBoxFaces;
class C3DPolygonMesh;
class C3DRenderState;

using C3DMeshParts = std::vector<foundation::CountedRef<C3DPolygonMesh>>;

// The fewest segments around a curved primitive.
inline constexpr int32_t kMinSegments = 8;
// The most: the cylinder's side holds two rings of vertices in one vector array, and every
// primitive's cap one ring. A finer tessellation could not be built.
inline constexpr int32_t kMaxSegments = 2730;
// A sphere the rule would give more segments than this gets kCoarseSphereSegments.
inline constexpr int32_t kMaxSphereSegments = 52;
inline constexpr int32_t kCoarseSphereSegments = 32;

// The segments around a primitive drawn under the matrix (its linear part only), so that no
// chord lies farther than the tolerance from the true circle: even, at least 8. The sphere
// counts half turns and takes 32 above 52. A count the rule cannot give (a tolerance of 0
// or below, a degenerate matrix) is 8; one above kMaxSegments is kMaxSegments.
[[nodiscard]] int32_t PrimitiveSegmentCount(const C3DMatrix& matrix, int32_t tolerance,
                                            bool sphere);

// The cone in n segments: its side, then (when the side was built) its base. Each part
// that was built is appended; false when a part could not be built.
[[nodiscard]] bool TessellateByAngleSteps(int32_t n, C3DMeshParts& parts);
// The cylinder: its side, then the bottom and the top cap.
[[nodiscard]] bool TessellateCylinder(int32_t n, C3DMeshParts& parts);
// The sphere: one mesh of 2n segments around and n from pole to pole.
[[nodiscard]] bool TessellateSphere(int32_t n, C3DMeshParts& parts);
// The six faces of the unit box, into the empty slots of the set.
[[nodiscard]] bool BuildSharedBoxFaces(C3DBoxFaces& faces);
// The pyramid of the side count: a triangle per side, then the base. Side counts below 3
// make no solid and those above a ring's capacity no base: nothing is built for either.
[[nodiscard]] bool TessellatePyramid(int32_t sides, C3DMeshParts& parts);

// Renders the parts in order until one answers false; false without parts.
[[nodiscard]] bool RenderMeshParts(const C3DMeshParts& parts, C3DRenderState& state);

}  // namespace scene3d
