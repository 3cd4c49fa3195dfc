// The renderer's drawing operations: what it does not hand to a caller it puts on the pass's
// render context through these, and each polls the context's progress callback after it has
// drawn, so that a long render can be cancelled. Points are 32-bit coordinates of the render
// context (drawing units unless a function says device); colours are float triples 0..1.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "scene3d/scenepolygon.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DRenderState;

// The rounding of the renderer's float values: half away from zero (values up to 0.00001
// count as not positive), saturating at the ends of the 32-bit coordinate range; NaN gives 0.
int32_t RoundSceneValue(double v);

// The progress callback's answer: false when the render is to stop (true without one).
[[nodiscard]] bool PollSceneProgress(C3DRenderState& state);
// While the polygons of a pass are gathered: polls the callback for every 1024th polygon
// number, so that a scene of many thousand faces can be cancelled before its ordering.
[[nodiscard]] inline bool PollWhileGathering(C3DRenderState& state, uint32_t polygonNumber) {
  return (polygonNumber & 1023u) != 1023u || PollSceneProgress(state);
}

// The open two-point line; false when it cannot be drawn or the render is cancelled.
[[nodiscard]] bool DrawSceneLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                 C3DRenderState& state);
// A closed outline of the points in the context's current attributes.
[[nodiscard]] bool DrawScenePolygon(const geometry::PointL* points, uint16_t count,
                                    C3DRenderState& state);
// In render mode 3 the closed area in the context's interior fill, outlined in the first
// colour (the line fill is the context's again afterwards); other modes draw nothing. An
// area wholly outside the pass's clip draws nothing.
[[nodiscard]] bool DrawSceneShadedPolygon(C3DRenderState& state, uint16_t count,
                                          const geometry::PointL* points,
                                          const SceneColour* colours);
// Several closed contours drawn as one area in the interior fill. Each contour runs up to
// and including the next end; ends that lie beyond the points or do not move forward end
// nothing, and without a usable end the points make one contour.
[[nodiscard]] bool DrawSceneCompoundPolygon(const geometry::PointL* points, uint16_t count,
                                            const uint16_t* ends, uint16_t endCount,
                                            C3DRenderState& state);
// The compound area in the first colour, under the rules of DrawSceneShadedPolygon.
[[nodiscard]] bool DrawSceneCompoundShadedPolygon(C3DRenderState& state, const uint16_t* ends,
                                                  uint16_t endCount, const geometry::PointL* points,
                                                  uint16_t count, const SceneColour* colours);

class C3DImage;

// The source rectangle of the image's frame stretched into the destination (device units when
// the context draws in device coordinates), both without their right and bottom edges, as a
// plain copy. False when the image has no frame or the drawing fails; the progress callback
// is left to the caller, which draws a row of runs at a time.
[[nodiscard]] bool DrawSceneImage(const geometry::BoundsL& destination,
                                  const geometry::BoundsL& source, C3DImage& image,
                                  C3DRenderState& state);

// Transforms the vertices from the level to projected coordinates into projected (the
// vertices stay as they are), then gives each its rounded x and y mapped to device units
// and its depth z x 2^30 rounded, three values a vertex in device. Always true.
bool ProjectToDevice(const C3DVector* vertices, C3DVector* projected, int32_t* device,
                     uint16_t count, int16_t level, C3DRenderState& state);
// Points of the drawing mapped to device units in place; as vectors (no translation) with
// the flag.
void MapPointsToDevice(geometry::PointL* points, uint16_t count, bool vectors,
                       C3DRenderState& state);

}  // namespace scene3d
